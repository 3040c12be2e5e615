#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class OmbraLookAndFeel;

// The About / Reference overlay, with two pages: a chart of every note from C0 to B8 with its
// frequency and period (click a cell to copy it, or copy the whole chart), and a short history
// of delay effects with pictures of three kinds of echo unit. It holds no processor data.
//
// The editor opens it over its full area (a right click on the logo) and refreshes its note
// table when it does; the "X" button closes it. The page and the last hint survive closing.
class AboutPanel : public juce::Component,
                   public juce::TableListBoxModel
{
public:
    explicit AboutPanel (OmbraLookAndFeel&);
    ~AboutPanel() override;

    void setPage (int newPage);
    void open();
    void close();
    void copyTable();
    void applyHelpTooltips (bool helpEnabled);

    // Table model.
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    juce::String getCellText (int row, int columnId) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    OmbraLookAndFeel& lookAndFeel;
    juce::Rectangle<int> panelBounds;   // the visible panel inside the overlay
    juce::Label titleLabel, hintLabel, footerLabel;
    juce::TextButton noteTableButton { "NOTE / Hz / ms" }, historyButton { "DELAY HISTORY" };
    juce::TextButton closeButton { "X" }, copyTableButton { "COPY TABLE" };
    juce::TableListBox noteTable { "Korvid Note Hz ms", this };
    juce::TextEditor historyText;
    juce::ImageComponent firstPicture, secondPicture, thirdPicture;
    int page = 0;   // 0 the note chart, 1 the history
    bool helpEnabled = false;

private:
    void setUpLabels();
    void setUpButtons();
    void setUpNoteTable();
    void setUpHistoryText();
    void loadPicturesOnce();

    void layoutNoteChartPage (juce::Rectangle<int> content);
    void layoutHistoryPage (juce::Rectangle<int> content);

    std::array<juce::Component*, 6> lookAndFeelChildren();

    // The three pictures are large: they are decoded the first time the panel is shown, not
    // when the editor is built.
    bool picturesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
