#include "SourceDragDescription.h"

#include <limits>

namespace
{
    bool isCSpace (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    // The C library's conversion is undefined once the digits overflow an int. Here the value
    // saturates instead: every result that fits is the same, and a longer digit string only
    // stays out of the valid range.
    int readIndexToken (const juce::String& token) noexcept
    {
        auto p = token.getCharPointer();

        while (isCSpace (*p))
            ++p;

        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        constexpr juce::int64 limit = static_cast<juce::int64> (std::numeric_limits<int>::max()) + 1;
        juce::int64 magnitude = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            magnitude = juce::jmin (limit, magnitude * 10 + (*p - '0'));

        const auto value = negative ? -magnitude : magnitude;
        return static_cast<int> (juce::jlimit (static_cast<juce::int64> (std::numeric_limits<int>::min()),
                                               static_cast<juce::int64> (std::numeric_limits<int>::max()), value));
    }
}

juce::var makeSourceDragDescription (int sourceIndex, bool swap)
{
    return "kvmod:" + juce::String (sourceIndex) + (swap ? ":swap" : ":copy");
}

bool parseSourceDragDescription (const juce::var& description, int& sourceIndex, bool& swap)
{
    // Every ":" splits, so two in a row leave an empty token between them.
    const auto tokens = juce::StringArray::fromTokens (description.toString(), ":", {});

    if (tokens.size() != 3 || tokens[0] != "kvmod")
        return false;

    sourceIndex = readIndexToken (tokens[1]);

    if (! juce::isPositiveAndNotGreaterThan (sourceIndex, 9))
        return false;

    swap = tokens[2] == "swap";
    return true;
}
