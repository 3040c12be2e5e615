#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

    // a + (b - a) u for a < b: never reaches b. Near the top the sum can round up to b (2 + 1 x
    // 0.99999988 rounds to 3), so it is held at the float just below.
    inline float between (juce::Random& random, float a, float b) noexcept
    {
        return std::min (a + (b - a) * unit (random), std::nextafter (b, a));
    }

    inline int index (juce::Random& random, int count) noexcept
    {
        return random.nextInt (count);
    }

    inline bool coin (juce::Random& random) noexcept
    {
        return random.nextBool();
    }

    // The framework's generator as an inline value type, for the audio thread's per-sample
    // draws: juce::Random draws out of line. It loads a juce::Random's seed, produces exactly
    // its draws (the same 48-bit linear congruential step, the same conversions) and stores
    // the seed back, so the stream goes on as if the juce::Random had drawn them itself.
    class InlineRandom
    {
    public:
        explicit InlineRandom (const juce::Random& random) noexcept
            : seed (static_cast<std::uint64_t> (random.getSeed())) {}

        // Only a seed that has moved is stored: setSeed is a call.
        void storeIn (juce::Random& random) const noexcept
        {
            if (static_cast<juce::int64> (seed) != random.getSeed())
                random.setSeed (static_cast<juce::int64> (seed));
        }

        int nextInt() noexcept
        {
            seed = (seed * 0x5deece66dull + 11u) & 0xffffffffffffull;
            return static_cast<int> (static_cast<std::uint32_t> (seed >> 16));
        }

        int nextInt (int maxValue) noexcept
        {
            return static_cast<int> ((static_cast<std::uint64_t> (static_cast<std::uint32_t> (nextInt()))
                                      * static_cast<std::uint64_t> (maxValue)) >> 32);
        }

        bool nextBool() noexcept { return (nextInt() & 0x40000000) != 0; }

        float nextFloat() noexcept
        {
            const auto result = static_cast<float> (static_cast<std::uint32_t> (nextInt()))
                                / (static_cast<float> (std::numeric_limits<std::uint32_t>::max()) + 1.0f);
            return result == 1.0f ? largestUnitDraw : result;
        }

    private:
        std::uint64_t seed;
    };

    inline float unit (InlineRandom& random) noexcept
    {
        return std::min (random.nextFloat(), largestUnitDraw);
    }

    inline float bipolar (InlineRandom& random) noexcept
    {
        return 2.0f * unit (random) - 1.0f;
    }

    // Bipolar draws made earlier, handed out in the order they were made. A consumer that asks
    // for more than were made gets 0 for the rest rather than reading past them.
    struct DrawsMadeAhead
    {
        const float* draws = nullptr;
        int count = 0;
        int taken = 0;
    };

    inline float bipolar (DrawsMadeAhead& ahead) noexcept
    {
        return ahead.taken < ahead.count ? ahead.draws[ahead.taken++] : 0.0f;
    }
}
