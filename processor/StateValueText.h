#pragma once

#include <optional>

// Numbers in a restored state are read here rather than by the framework, whose number reader
// overflows a signed integer on long digit strings and takes "nan" and "inf".
namespace StateValueText
{
    // Longer than any number text a writer of doubles makes.
    constexpr int maxLength = 64;

    // The number the whole text holds: an optional sign, decimal digits with an optional point,
    // an optional exponent of one or two digits, at most maxLength characters; always finite.
    // Empty for anything else.
    std::optional<double> readNumber (const char* text) noexcept;
}
