#include "StateValueText.h"

#include <charconv>
#include <system_error>

namespace
{
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    // The number of digits at text[index] onwards, never past maxLength.
    int countDigits (const char* text, int& index) noexcept
    {
        const auto start = index;
        while (index < StateValueText::maxLength && isDigit (text[index]))
            ++index;
        return index - start;
    }
}

std::optional<double> StateValueText::readNumber (const char* text) noexcept
{
    if (text == nullptr)
        return {};

    int index = 0;
    if (text[index] == '+' || text[index] == '-')
        ++index;

    // from_chars takes a minus sign but no plus sign.
    const auto* numberStart = text + (text[0] == '+' ? 1 : 0);

    auto numDigits = countDigits (text, index);
    if (index < maxLength && text[index] == '.')
    {
        ++index;
        numDigits += countDigits (text, index);
    }

    if (numDigits == 0)
        return {};

    if (index < maxLength && (text[index] == 'e' || text[index] == 'E'))
    {
        ++index;
        if (index < maxLength && (text[index] == '+' || text[index] == '-'))
            ++index;

        // With at most two exponent digits in so short a text, the number always fits a double.
        const auto exponentDigits = countDigits (text, index);
        if (exponentDigits == 0 || exponentDigits > 2)
            return {};
    }

    // Every byte before text[index] is part of the number, so text[index] is still inside the text.
    if (text[index] != 0)
        return {};

    double value = 0.0;
    const auto [rest, error] = std::from_chars (numberStart, text + index, value);
    if (error != std::errc() || rest != text + index)
        return {};

    return value;
}
