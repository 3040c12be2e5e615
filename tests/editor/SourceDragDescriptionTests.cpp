/*
 * Checks the drag text, such as "kvmod:7:swap", from both ends. A table of literal strings goes
 * through parseSourceDragDescription to pin what is accepted and what is left in the outputs; then
 * the indices 0 to 9 are written by makeSourceDragDescription and read back. A last test pins the
 * colour that SourceFamilies gives at the borders of its index ranges.
 */
#include <gtest/gtest.h>

#include "editor/panels/modulation/SourceDragDescription.h"

namespace
{
    // In a refused row an index of 0 means that the output is not checked, while another number is
    // still compared; swap counts only in accepted rows.
    struct ParseCase
    {
        const char* text;
        bool accepted;
        int index;   // what the reader leaves in its index output (checked when accepted)
        bool swap;
    };
}

TEST (SourceDragDescription, ParsesWhatItWritesAndRefusesEverythingElse)
{
    const ParseCase cases[] = {
        { "kvmod:7:swap", true, 7, true },
        { "kvmod:7:copy", true, 7, false },
        { "kvmod:7:anything", true, 7, false },
        { "kvmod:7:", true, 7, false },
        { "kvmod:0:copy", true, 0, false },
        { "kvmod:9:swap", true, 9, true },
        // Short forms that a C conversion reads as 0 or stops early on.
        { "kvmod::copy", true, 0, false },
        { "kvmod:x:copy", true, 0, false },
        { "kvmod: 3:swap", true, 3, true },
        { "kvmod:+4:copy", true, 4, false },
        { "kvmod:-0:copy", true, 0, false },
        { "kvmod:5abc:copy", true, 5, false },
        { "kvmod:007:copy", true, 7, false },
        // Out of range, overflowing, negative.
        { "kvmod:10:copy", false, 10, false },
        { "kvmod:-1:copy", false, -1, false },
        { "kvmod:99999999999999999999:copy", false, 0, false },
        { "kvmod:4294967303:swap", false, 0, false },    // 2^32 + 7 must not wrap to 7
        { "kvmod:-4294967296:copy", false, 0, false },   // -2^32 must not wrap to 0
        // Wrong prefix or wrong number of fields.
        { "KVMOD:3:copy", false, 0, false },
        { "Kvmod:3:copy", false, 0, false },
        { "kvmod:3", false, 0, false },
        { "kvmod:3:copy:extra", false, 0, false },
        { "kvmod:3::copy", false, 0, false },
        { "", false, 0, false },
        { "3:copy", false, 0, false },
    };

    for (const auto& c : cases)
    {
        // No row expects -99, so an accepted row passes only if the parser writes the index
        // itself.
        int index = -99;
        // Starting from the opposite of the expected flag shows in the same way that swap is
        // written: for "kvmod:7:copy" it starts true and must become false.
        bool swap = ! c.swap;
        const bool accepted = parseSourceDragDescription (juce::var (c.text), index, swap);

        EXPECT_EQ (accepted, c.accepted) << c.text;

        if (c.accepted)
        {
            EXPECT_EQ (index, c.index) << c.text;
            EXPECT_EQ (swap, c.swap) << c.text;
        }
        else if (c.index != 0)
        {
            EXPECT_EQ (index, c.index) << c.text;   // written even when refused
        }
    }
}

TEST (SourceDragDescription, EverySourceRoundTripsWithBothButtons)
{
    for (int source = 0; source < 10; ++source)
    {
        for (const bool swap : { false, true })
        {
            const auto description = makeSourceDragDescription (source, swap);
            // Comparing with the literal text keeps writer and reader from changing the format
            // together unnoticed.
            EXPECT_EQ (description.toString(), "kvmod:" + juce::String (source) + (swap ? ":swap" : ":copy"));

            int index = -1;
            bool parsedSwap = ! swap;
            ASSERT_TRUE (parseSourceDragDescription (description, index, parsedSwap));
            EXPECT_EQ (index, source);
            EXPECT_EQ (parsedSwap, swap);
        }
    }
}

TEST (SourceFamilies, IndicesMapToTheirFamilyColours)
{
    // The first and last index of each range, 0 to 3, 4 to 7 and 8 to 9, so a border shifted by
    // one fails.
    const std::pair<int, juce::uint32> cases[] = { { 0, 0xff24d6ff }, { 3, 0xff24d6ff }, { 4, 0xffef3eff },
                                                   { 7, 0xffef3eff }, { 8, 0xff9c83bc }, { 9, 0xff9c83bc } };

    for (const auto& [source, colour] : cases)
        EXPECT_EQ (SourceFamilies::colourOf (source).getARGB(), colour) << source;
}
