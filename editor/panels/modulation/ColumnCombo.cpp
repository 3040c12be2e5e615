#include "ColumnCombo.h"

std::vector<PopupColumn> ColumnCombo::groupMenu (const juce::PopupMenu& menu)
{
    std::vector<PopupColumn> groups (1);

    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            continue;

        if (item.isSectionHeader)
            groups.push_back ({ item.text, {} });
        else
            groups.back().items.push_back (item);
    }

    return groups;
}

int ColumnCombo::columnsFor (const std::vector<PopupColumn>& groups, int height)
{
    int columns = 1, fill = 0;

    for (const auto& group : groups)
    {
        const int g = group.rows();

        if (g <= 0)
            continue;

        if (fill > 0 && fill + g > height)
        {
            ++columns;
            fill = 0;
        }

        fill += g;
    }

    return columns;
}

ColumnCombo::Packing ColumnCombo::packColumns (const std::vector<PopupColumn>& groups)
{
    int total = 0, largest = 1;

    for (const auto& group : groups)
    {
        total += group.rows();
        largest = juce::jmax (largest, group.rows());
    }

    if (total == 0 || groups.size() < 3)
        return {};

    // As many columns as a height of at least 12 rows needs, then the lowest height that still
    // fits the groups in that many.
    const int limit = juce::jmax (largest, 12);
    const int columns = columnsFor (groups, limit);
    const int lowest = juce::jmax (largest, (total + columns - 1) / columns);

    for (int height = lowest; height < limit; ++height)
        if (columnsFor (groups, height) == columns)
            return { height, columns };

    return { limit, columns };
}

juce::PopupMenu ColumnCombo::buildColumnMenu (const std::vector<PopupColumn>& groups, int height, int selectedId)
{
    std::vector<juce::PopupMenu::Item> entries;
    int fill = 0;

    for (const auto& group : groups)
    {
        const int g = group.rows();

        if (g <= 0)
            continue;

        if (fill > 0)
        {
            if (fill + g > height)
            {
                entries.back().shouldBreakAfter = true;
                fill = 0;
            }
            else
            {
                juce::PopupMenu::Item separator;
                separator.isSeparator = true;
                entries.push_back (std::move (separator));
            }
        }

        if (group.header.isNotEmpty())
        {
            juce::PopupMenu::Item heading (group.header);
            heading.isSectionHeader = true;
            entries.push_back (std::move (heading));
        }

        for (auto item : group.items)
        {
            item.isTicked = item.itemID == selectedId;
            entries.push_back (std::move (item));
        }

        fill += g;
    }

    juce::PopupMenu menu;

    for (auto& entry : entries)
        menu.addItem (std::move (entry));

    return menu;
}

void ColumnCombo::showPopup()
{
    const auto groups = groupMenu (*getRootMenu());
    const auto packing = packColumns (groups);

    if (packing.columns == 0)
    {
        ComboBox::showPopup();
        return;
    }

    const int selectedId = getSelectedId();
    auto menu = buildColumnMenu (groups, packing.height, selectedId);
    menu.setLookAndFeel (&getLookAndFeel());

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea (getScreenBounds())
                             .withItemThatMustBeVisible (selectedId)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (juce::jmax (packing.columns, 1));

    menu.showMenuAsync (options, [box = SafePointer<ColumnCombo> (this)] (int result)
    {
        if (box != nullptr)
            box->popupFinished (result);
    });
}

void ColumnCombo::popupFinished (int result)
{
    // What the framework's own popup does when it closes: the box no longer shows it open.
    hidePopup();
    chooseItem (result);
}

// The framework's own arrow-key step notifies the box's listeners later, from the message loop,
// so the attachment would write the parameter only after the user-selection action had run. The
// same step is taken here, and chosen as the popup's items are.
bool ColumnCombo::keyPressed (const juce::KeyPress& key)
{
    const bool back = key == juce::KeyPress::upKey || key == juce::KeyPress::leftKey;
    const bool forward = key == juce::KeyPress::downKey || key == juce::KeyPress::rightKey;

    if (! back && ! forward)
        return ComboBox::keyPressed (key);

    chooseItem (itemIdNextTo (forward ? 1 : -1));
    return true;
}

void ColumnCombo::chooseItem (int itemId)
{
    // Nothing chosen (a dismissed popup, a key at the end of the list) or the item already shown
    // changes nothing.
    if (itemId == 0 || itemId == getSelectedId())
        return;

    // Synchronous, so the attachment has written the parameter before the user-selection action
    // runs and the lane's parameters change in the order the user made them.
    setSelectedId (itemId, juce::sendNotificationSync);

    if (onUserSelection)
        onUserSelection();
}

// The next enabled item in that direction from the selected one, as the framework's box steps;
// 0 past either end.
int ColumnCombo::itemIdNextTo (int direction) const
{
    for (int i = getSelectedItemIndex() + direction; juce::isPositiveAndBelow (i, getNumItems()); i += direction)
        if (isItemEnabled (getItemId (i)))
            return getItemId (i);

    return 0;
}

void fillColumnCombo (juce::ComboBox& box, const juce::StringArray& items,
                      const std::vector<std::pair<int, juce::String>>& headings)
{
    box.clear (juce::dontSendNotification);

    for (int i = 0; i < items.size(); ++i)
    {
        for (const auto& [index, heading] : headings)
            if (index == i && heading.isNotEmpty())
                box.addSectionHeading (heading);

        if (items[i].isNotEmpty())
            box.addItem (items[i], i + 1);
    }
}
