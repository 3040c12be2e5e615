/*
 * Tests the static conversions between delay times and text in both directions, without creating a
 * processor. Each function reports failure in its own way: parseDelayTimeText returns the fallback
 * it was given, noteNameToMs returns -1 and delayMsToNoteName returns "--". Readable input to
 * parseDelayTimeText is limited to 0.05 to 8000 ms. The last test joins the two directions and
 * bounds the error of a round trip.
 */
#include "processor/KorvidAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // The bytes are declared as UTF-8 because juce::String expects plain ASCII from a bare char
    // pointer.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Compares to three significant figures, as the results are usually quoted.
    void expectToThreeFigures (double actual, double expected, const juce::String& text)
    {
        // The tolerance is half a percent: an expected 2.27 accepts about 2.259 to 2.281, which
        // includes A4's exact 1000 / 440 = 2.2727 ms.
        EXPECT_NEAR (actual, expected, std::abs (expected) * 0.005) << "typed \"" << text << "\"";
    }
}

TEST (DelayTimeText, ParsesMillisecondsSecondsHertzAndNotes)
{
    struct Case { juce::String typed; double ms; };
    // Hertz and notes become one period, 1000 / frequency. A unit without digits counts as 0 and
    // is clamped to 0.05 ms. A lone "A" is read as octave 0: 27.5 Hz, 36.4 ms. In "A-1-20c" the
    // first minus belongs to the octave and the second to the cents, so 72.7 ms grows to 73.6 ms.
    const Case cases[] = {
        { "250", 250 }, { "250ms", 250 }, { "250 ms", 250 }, { "250 MS", 250 }, { "  250  ", 250 },
        { "0.5s", 500 }, { "0.5 S", 500 },
        { "10hz", 100 }, { "10 Hz", 100 }, { "440 HZ", 2.27 },
        { "ms", 0.05 }, { "s", 0.05 }, { "0", 0.05 }, { "-3", 0.05 },
        { "9000", 8000 }, { "9 s", 8000 },
        { "1 2", 1 },
        { "A4", 2.27 }, { "a4", 2.27 }, { "NOTE A4", 2.27 }, { "note a4", 2.27 },
        { "NOTE 250", 250 },
        { "Bb3", 4.29 }, { "AB4", 2.41 },
        { utf8 ("A\xe2\x99\xaf" "4"), 2.15 },    // U+266F sharp sign
        { utf8 ("E\xe2\x99\xad" "2"), 12.9 },    // U+266D flat sign
        { "E#4", 2.86 }, { "Cb4", 4.05 },        // the accidental is not checked against the letter
        { "C#-1", 115 },
        { "A", 36.4 },
        { "A4+17c", 2.25 }, { "A4 +17c", 2.25 },
        { "A-1+20c", 71.9 }, { "A-1-20c", 73.6 },
        { "D-3-6c", 437 }, { "NOTE D-3-6c", 437 },
        { "C-9", 8000 },                          // a note far below the range is clamped
    };

    for (const auto& c : cases)
        expectToThreeFigures (KorvidAudioProcessor::parseDelayTimeText (c.typed, 123.0), c.ms, c.typed);
}

TEST (DelayTimeText, FallsBackOnTextItCannotRead)
{
    // Zero or negative hertz has no usable period and falls back, whereas zero or negative
    // milliseconds are clamped. A space may stand before the cents' sign but not after it, and
    // cents need an explicit octave.
    const char* const cases[] = {
        "", "   ", "0 hz", "-5 Hz", "hz", "12,5", "1e3", "5 sec", "abc", "H4", "NOTE", "NOTE ",
        "A4 + 17c", "A+20c", "A4c", "A4x", "A-", "A4+1x7c",
        // Octaves that overflow an int, or a double's frequency range, are no note.
        "C99999999999999999999", "C-99999999999999999999", "C-99999",
    };

    for (const auto* typed : cases)
        EXPECT_EQ (KorvidAudioProcessor::parseDelayTimeText (typed, 123.0), 123.0) << "typed \"" << typed << "\"";
}

TEST (DelayTimeText, NoteNameToMsRefusesWhatIsNoNote)
{
    for (const auto* text : { "", "H4", "4", "A4 + 17c", "A+20c", "A4c", "A-", "A4.5", "A 4 4" })
        EXPECT_EQ (KorvidAudioProcessor::noteNameToMs (text), -1.0) << text;

    EXPECT_NEAR (KorvidAudioProcessor::noteNameToMs ("A4"), 1000.0 / 440.0, 1.0e-12);
    // Blanks around the name are accepted. 6.875 Hz is 440 Hz six octaves down.
    EXPECT_NEAR (KorvidAudioProcessor::noteNameToMs (" A-2 "), 1000.0 / 6.875, 1.0e-9);   // MIDI -3
}

TEST (DelayTimeText, NamesDelayTimesByTheirNoteAndCents)
{
    struct Case { double ms; const char* name; };
    // The nearest note is chosen and the rest given in cents: 10 ms is 100 Hz, MIDI 43.35, hence
    // G2 and +35c. A remainder of zero is left out, as in "A4". The smallest denormal is positive,
    // but its frequency overflows to infinity.
    const Case cases[] = {
        { 1000.0 / 440.0, "A4" },
        { 10, "G2+35c" },
        { 100, "D#-1+49c" },
        { 122, "C-1+4c" },
        { 130, "B-2-6c" },
        { 437.5, "D-3-6c" },
        { 500, "C-3-38c" },
        { 1000, "C-4-38c" },
        { 8000, "C-7-38c" },
        { 0.05, "D#10+8c" },
        { 0, "--" },
        { -5, "--" },
        { std::numeric_limits<double>::quiet_NaN(), "--" },
        { std::numeric_limits<double>::infinity(), "--" },
        { -std::numeric_limits<double>::infinity(), "--" },
        { std::numeric_limits<double>::denorm_min(), "--" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (KorvidAudioProcessor::delayMsToNoteName (c.ms), juce::String (c.name)) << c.ms << " ms";
}

TEST (DelayTimeText, EveryShownNoteParsesBackToItsDelayTime)
{
    // Log-spaced over the whole delay range, endpoints included.
    constexpr int steps = 20000;
    for (int i = 0; i <= steps; ++i)
    {
        const auto ms = 0.05 * std::pow (8000.0 / 0.05, i / double (steps));
        const auto shown = "NOTE " + KorvidAudioProcessor::delayMsToNoteName (ms);
        // With -1 as the fallback, a name that cannot be read gives a relative error above 1 and
        // fails below.
        const auto parsed = KorvidAudioProcessor::parseDelayTimeText (shown, -1.0);

        // Names carry whole cents, so rounding is off by up to half a cent: 2^(0.5 / 1200) - 1 is
        // about 2.89e-4, just inside the limit.
        ASSERT_LT (std::abs (parsed - ms) / ms, 3.0e-4) << ms << " ms shown as " << shown;
    }
}
