/*
 * Checks how a modulation choice list is split into headed groups and packed into popup columns.
 * fillColumnCombo puts choices and headings into the box, groupMenu reads the groups back from its
 * root menu, packColumns picks a height and a column count, and buildColumnMenu makes the menu
 * that columnsOf flattens for comparison. The expected figures depend on the processor's choice
 * lists, so a choice added there can shift the heading indexes and the packing.
 */
#include <gtest/gtest.h>

#include "editor/panels/modulation/ColumnCombo.h"
#include "processor/KorvidAudioProcessor.h"

namespace
{
    using Headings = std::vector<std::pair<int, juce::String>>;

    // Each number is the index of the choice the heading goes before. Index 0 is "Off", which has
    // no heading, and the LFOs take 1 to 4, so "WANDER" is at 5.
    const Headings sourceHeadings { { 1, "LFO" }, { 5, "WANDER" }, { 9, "STEP SEQ" }, { 11, "EXTERNAL" } };
    const Headings destinationHeadings { { 1, "DELAY" }, { 9, "CHARACTER" }, { 14, "BUCKET BRIGADE" },
                                         { 20, "TONE" }, { 21, "PITCH" }, { 24, "MOTION" },
                                         { 28, "FADE & DYNAMICS" } };

    // The popup's columns as lists of entries: "-" a separator, "#TEXT" a heading, "TEXT*" a
    // ticked item.
    std::vector<juce::StringArray> columnsOf (const juce::PopupMenu& menu)
    {
        std::vector<juce::StringArray> columns (1);

        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();
            columns.back().add (item.isSeparator ? juce::String ("-")
                                : item.isSectionHeader ? "#" + item.text
                                : item.text + (item.isTicked ? "*" : ""));

            // The flag sits on the last item of a column, so the item is added above before a new
            // column is opened.
            if (item.shouldBreakAfter)
                columns.emplace_back();
        }

        return columns;
    }

    struct FilledBox
    {
        FilledBox (const juce::StringArray& items, const Headings& headings)
        {
            fillColumnCombo (box, items, headings);
            groups = ColumnCombo::groupMenu (*box.getRootMenu());
        }

        ColumnCombo box;
        std::vector<PopupColumn> groups;
    };

    // A group's rows are its heading and items, without separators: the LFO group is 1 + 4 = 5,
    // "Off" alone is 1.
    std::vector<int> rowsOf (const std::vector<PopupColumn>& groups)
    {
        std::vector<int> rows;

        for (const auto& group : groups)
            rows.push_back (group.rows());

        return rows;
    }
}

TEST (ColumnCombo, HeadingsTakeNoIndexSoItemIdsAreTheChoiceIndexPlusOne)
{
    ColumnCombo box;
    const auto choices = KorvidAudioProcessor::getDestinationChoices();
    fillColumnCombo (box, choices, destinationHeadings);

    ASSERT_EQ (box.getNumItems(), choices.size());

    for (int i = 0; i < choices.size(); ++i)
    {
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), choices[i]);
    }

    // Each heading sits just before the item it names.
    const std::pair<juce::String, juce::String> before[] = {
        { "DELAY", "Delay L" }, { "CHARACTER", "Delay Slew" }, { "BUCKET BRIGADE", "BBD Age" },
        { "TONE", "Tone Res." }, { "PITCH", "Repeat Pitch" }, { "MOTION", "Spin" }, { "FADE & DYNAMICS", "Fade In" } };
    const auto groups = ColumnCombo::groupMenu (*box.getRootMenu());
    ASSERT_EQ (groups.size(), 8u);
    EXPECT_EQ (groups[0].items.front().text, "Off");

    // Group 0 is the unheaded "Off", so group g belongs to entry g - 1.
    for (size_t g = 1; g < groups.size(); ++g)
    {
        EXPECT_EQ (groups[g].header, before[g - 1].first);
        EXPECT_EQ (groups[g].items.front().text, before[g - 1].second);
    }
}

TEST (ColumnCombo, SourcePopupPacksIntoTwoColumnsElevenHigh)
{
    FilledBox source (KorvidAudioProcessor::getSourceChoices(), sourceHeadings);
    EXPECT_EQ (rowsOf (source.groups), (std::vector<int> { 1, 5, 5, 3, 5 }));
    // Groups are placed in order, and one that no longer fits opens the next column. At 12 rows
    // that gives 1 + 5 + 5 = 11 and 3 + 5 = 8, two columns; at 10 the second 5 no longer fits,
    // which makes three.
    EXPECT_EQ (ColumnCombo::columnsFor (source.groups, 12), 2);
    EXPECT_EQ (ColumnCombo::columnsFor (source.groups, 10), 3);

    const auto packing = ColumnCombo::packColumns (source.groups);
    // The lowest height that still manages with the two columns possible at 12.
    EXPECT_EQ (packing.height, 11);
    EXPECT_EQ (packing.columns, 2);

    // 7 is the item id to tick: index 6, "Wander 2".
    const auto columns = columnsOf (ColumnCombo::buildColumnMenu (source.groups, packing.height, 7));
    ASSERT_EQ (columns.size(), 2u);
    EXPECT_EQ (columns[0], juce::StringArray ({ "Off", "-", "#LFO", "LFO 1", "LFO 2", "LFO 3", "LFO 4", "-",
                                                "#WANDER", "Wander 1", "Wander 2*", "Wander 3", "Wander 4" }));
    EXPECT_EQ (columns[1], juce::StringArray ({ "#STEP SEQ", "SEQ 1", "SEQ 2", "-", "#EXTERNAL", "Mod Wheel",
                                                "Velocity", "Aftertouch", "Input Env" }));
}

TEST (ColumnCombo, DestinationPopupPacksIntoFiveColumnsTenHigh)
{
    FilledBox destination (KorvidAudioProcessor::getDestinationChoices(), destinationHeadings);
    EXPECT_EQ (rowsOf (destination.groups), (std::vector<int> { 1, 9, 6, 7, 2, 4, 5, 5 }));
    // At 12 rows the columns are 1 + 9, 6, 7 + 2, 4 + 5 and 5. The tallest is 10; at 9 "Off" would
    // need a column to itself, so the height settles at 10.
    EXPECT_EQ (ColumnCombo::columnsFor (destination.groups, 12), 5);
    EXPECT_EQ (ColumnCombo::columnsFor (destination.groups, 9), 6);

    const auto packing = ColumnCombo::packColumns (destination.groups);
    EXPECT_EQ (packing.height, 10);
    EXPECT_EQ (packing.columns, 5);

    const auto columns = columnsOf (ColumnCombo::buildColumnMenu (destination.groups, packing.height, 1));
    ASSERT_EQ (columns.size(), 5u);

    const auto firstAndLast = [] (const juce::StringArray& column)
    {
        return juce::StringArray (column[0], column[column.size() - 1]);
    };

    // Eleven entries fit a height of 10 because the separator is not counted as a row.
    EXPECT_EQ (columns[0].size(), 11);   // Off*, a separator, DELAY and its 8 items
    EXPECT_EQ (columns[0][0], "Off*");
    EXPECT_EQ (columns[0][1], "-");
    EXPECT_EQ (columns[0][2], "#DELAY");
    EXPECT_EQ (firstAndLast (columns[1]), juce::StringArray ("#CHARACTER", "Smear"));
    EXPECT_EQ (columns[2], juce::StringArray ({ "#BUCKET BRIGADE", "BBD Age", "Clock Rate", "Clock Instab.",
                                                "Bucket Loss", "Noise", "Saturation", "-", "#TONE", "Tone Res." }));
    EXPECT_EQ (columns[3], juce::StringArray ({ "#PITCH", "Repeat Pitch", "Pitch Window", "Pitch Grain", "-",
                                                "#MOTION", "Spin", "Wow", "Flutter", "Drift" }));
    EXPECT_EQ (firstAndLast (columns[4]), juce::StringArray ("#FADE & DYNAMICS", "Falloff Curve"));
}

TEST (ColumnCombo, ListsWithFewerThanThreeGroupsUseTheStandardPopup)
{
    FilledBox plain (KorvidAudioProcessor::getLfoWaveChoices(), {});
    // A column count of 0 means no packing. A list without headings, "Off" plus one headed group,
    // and headings without items all stay below three groups.
    EXPECT_EQ (ColumnCombo::packColumns (plain.groups).columns, 0);

    FilledBox twoGroups (KorvidAudioProcessor::getSourceChoices(), { { 1, "ALL" } });
    EXPECT_EQ (ColumnCombo::packColumns (twoGroups.groups).columns, 0);

    FilledBox empty ({}, { { 0, "A" }, { 0, "B" } });
    EXPECT_EQ (ColumnCombo::packColumns (empty.groups).columns, 0);
}

// A group taller than twelve rows sets the height and never splits, even when that leaves a
// column almost empty.
TEST (ColumnCombo, ALongGroupSetsTheColumnHeight)
{
    juce::StringArray items { "Off" };

    for (int i = 0; i < 20; ++i)
        items.add ("Item " + juce::String (i));

    FilledBox box (items, { { 1, "LONG" }, { 16, "SHORT" } });
    // Indexes 1 to 15 and a heading make 16 rows, 16 to 20 and a heading make 6.
    EXPECT_EQ (rowsOf (box.groups), (std::vector<int> { 1, 16, 6 }));

    const auto packing = ColumnCombo::packColumns (box.groups);
    EXPECT_EQ (packing.height, 16);
    // "Off" and the long group would need 1 + 16 = 17 rows; the height is not raised to save that
    // column.
    EXPECT_EQ (packing.columns, 3);

    // Item ids start at 1, so 0 ticks nothing.
    const auto columns = columnsOf (ColumnCombo::buildColumnMenu (box.groups, packing.height, 0));
    ASSERT_EQ (columns.size(), 3u);
    EXPECT_EQ (columns[0], juce::StringArray ({ "Off" }));
    EXPECT_EQ (columns[1].size(), 16);
    EXPECT_EQ (columns[2].size(), 6);
}
