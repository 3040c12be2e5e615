#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <limits>

// Every random draw of the system goes through these helpers. juce::Random::nextFloat can
// return 0.99999994 in this framework version; the streams are defined with the largest value
// 1 - epsilon (0.99999988), so the draw is capped here once for every user.
namespace RandomDraws
{
    constexpr float largestUnitDraw = 1.0f - std::numeric_limits<float>::epsilon();

    inline float unit (juce::Random& random) noexcept
    {
        return std::min (random.nextFloat(), largestUnitDraw);
    }

    // 2u - 1: -1 up to just below 1.
    inline float bipolar (juce::Random& random) noexcept
    {
        return 2.0f * unit (random) - 1.0f;
    }

    // a + (b - a) u: never reaches b.
    inline float between (juce::Random& random, float a, float b) noexcept
    {
        return a + (b - a) * unit (random);
    }

    inline int index (juce::Random& random, int count) noexcept
    {
        return random.nextInt (count);
    }

    inline bool coin (juce::Random& random) noexcept
    {
        return random.nextBool();
    }
}
