#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

// One group of a column popup: the items under one section heading (an empty heading for the
// items before the first one).
struct PopupColumn
{
    juce::String header;
    std::vector<juce::PopupMenu::Item> items;

    int rows() const noexcept { return static_cast<int> (items.size()) + (header.isEmpty() ? 0 : 1); }
};

// A combo box whose popup lays its section groups out side by side in as many columns as a
// height of at least 12 rows needs (never splitting a group), at the lowest height that keeps
// that many columns. A list with fewer than three groups shows the standard popup.
class ColumnCombo : public juce::ComboBox
{
public:
    ColumnCombo() : juce::ComboBox (juce::String()) {}

    // Runs after the user chose an item, from the column popup or with the arrow keys, once the
    // box's listeners (its attachment) have written the parameter. A box that follows its
    // parameter never runs it.
    std::function<void()> onUserSelection;

    void showPopup() override;
    bool keyPressed (const juce::KeyPress&) override;

    struct Packing
    {
        int height = 0;    // rows per column
        int columns = 0;   // 0: show the standard popup
    };

    static std::vector<PopupColumn> groupMenu (const juce::PopupMenu&);
    static int columnsFor (const std::vector<PopupColumn>&, int height);
    static Packing packColumns (const std::vector<PopupColumn>&);
    static juce::PopupMenu buildColumnMenu (const std::vector<PopupColumn>&, int height, int selectedId);

    // The column popup's result: 0 when it was dismissed, else the chosen item id.
    void popupFinished (int result);

private:
    void chooseItem (int itemId);
    int itemIdNextTo (int direction) const;
};

// Clears the box and adds the items with ids index + 1, each heading just before the item whose
// index it names (empty headings and empty items are skipped), so that a heading takes no index.
void fillColumnCombo (juce::ComboBox&, const juce::StringArray& items,
                      const std::vector<std::pair<int, juce::String>>& headings);
