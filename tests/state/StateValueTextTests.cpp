/*
 * Checks StateValueText::readNumber in two ways: against a table of spellings with the number or
 * the empty result each must give, and by sending floats through juce::var's text form and back.
 */
#include "processor/StateValueText.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>

TEST (StateValueText, ReadsDecimalNumbersAndNothingElse)
{
    // Two characters, 61 zeros and the 5 make 64, the longest text accepted here, worth 5e-62. One
    // more zero makes 65, which is refused although the number is just as well formed.
    const auto sixtyFourCharacters = "0." + std::string (61, '0') + "5";
    const auto sixtyFiveCharacters = "0." + std::string (62, '0') + "5";

    struct Case { std::string text; std::optional<double> expected; };
    const Case cases[] = {
        { "0", 0.0 }, { "0.5", 0.5 }, { "-3", -3.0 }, { "+2", 2.0 }, { ".5", 0.5 }, { "5.", 5.0 },
        { "437.5", 437.5 }, { "1e38", 1e38 }, { "1E+05", 1e5 }, { "-2.5e-3", -2.5e-3 }, { "-1e30", -1e30 },
        { "9999999999999999999999999999999999999999", 1e40 },
        { sixtyFourCharacters, 5e-62 },

        { "", {} }, { "-", {} }, { "+", {} }, { ".", {} }, { "-.", {} }, { "e5", {} }, { "1e", {} },
        { "1e+", {} }, { "1e100", {} }, { "1e-100", {} }, { "nan", {} }, { "inf", {} }, { "-inf", {} },
        { " 1", {} }, { "1 ", {} }, { "0x10", {} }, { "1,5", {} }, { "1.2.3", {} }, { "--1", {} },
        { "+-1", {} }, { "1e5.5", {} }, { "1_000", {} }, { "\xd9\xa1", {} }, { sixtyFiveCharacters, {} },
        { std::string (100000, '9'), {} },
    };

    for (const auto& c : cases)
    {
        // The quotes make leading and trailing spaces visible, and the cut keeps the text of
        // 100,000 nines out of the message.
        SCOPED_TRACE ("\"" + c.text.substr (0, 80) + "\"");
        EXPECT_EQ (StateValueText::readNumber (c.text.c_str()), c.expected);
    }

    EXPECT_EQ (StateValueText::readNumber (nullptr), std::nullopt);
}

// A parameter's value is a float written as the framework writes a double; reading it back must
// give exactly that float again, or a saved state would not restore byte for byte.
TEST (StateValueText, ReadsEveryNumberTheWriterMakesFromAFloatExactly)
{
    std::vector<float> values { 437.5f, 0.46f, -60.0f, 0.0001f, 1234.5678f, 8000.0f, 0.05f, -0.0f,
                                FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1.0e-5f, 1.0e6f, 0.985f };
    // The fixed seed makes a failure repeatable.
    juce::Random random (7);
    for (int i = 0; i < 2000; ++i)
        values.push_back ((random.nextFloat() - 0.5f) * std::pow (10.0f, (float) random.nextInt ({ -12, 12 })));

    for (const auto value : values)
    {
        const auto text = juce::var (value).toString();
        SCOPED_TRACE (text);
        const auto number = StateValueText::readNumber (text.toRawUTF8());
        // An ASSERT, because the lines below dereference the number.
        ASSERT_TRUE (number.has_value());
        EXPECT_EQ (static_cast<float> (*number), value);
        // Stricter than the float comparison: a double slightly off could still round to the same
        // float, but would be written differently.
        EXPECT_EQ (juce::var (*number).toString(), text);
    }
}
