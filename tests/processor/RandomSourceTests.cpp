/*
 * Pins the processor's random streams to exact values by running them beside an independent
 * generator. Draws go through RandomDraws and advance the processor's own generator objects, so
 * the number and order of draws decide what comes next. The last test leaves the processor out and
 * seeds generators directly to reach the top of the range.
 */
#include "dsp/RandomDraws.h"
#include "processor/KorvidAudioProcessor.h"
#include "support/GeneratorSeeds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{
    // The generator every stream is defined by: 48-bit linear congruential, drand48's multiplier
    // and increment, a draw being the upper 32 of the 48 bits.
    struct ReferenceGenerator
    {
        std::uint64_t state;

        std::uint32_t next()
        {
            // The product may wrap at 64 bits, as the mask keeps only the low 48. State 1 becomes
            // 0x5DEECE678, and the draw is 0x5DEEC.
            state = (state * 0x5DEECE66DULL + 0xBULL) & 0xFFFFFFFFFFFFULL;
            return static_cast<std::uint32_t> (state >> 16);
        }

        float nextUnit()
        {
            // A float holds 24 significant bits, so 0xFFFFFFFF rounds up to 4294967296 and u
            // becomes 1; the cap brings it back below 1.
            const float u = static_cast<float> (next()) / 4294967296.0f;
            return std::min (u, 0.99999988f);
        }
    };
}

TEST (RandomSources, EachStreamStartsFromItsOwnSeed)
{
    const auto processor = std::make_unique<KorvidAudioProcessor>();

    struct Case { juce::Random& random; std::uint64_t seed; };
    Case cases[] = { { processor->dspRandomState, 0x4B564E45 },
                     { processor->modulationRandomState, 0x4B564D4F },
                     { processor->actionRandomState, 0x4B56524E },
                     { processor->seqRandomState, 0x4B565351 } };

    for (auto& c : cases)
    {
        ReferenceGenerator reference { c.seed };
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (RandomDraws::unit (c.random), reference.nextUnit()) << "seed " << c.seed << " draw " << i;
    }
}

TEST (RandomSources, TwoProcessorsGiveTheSameStreamsAndTheStreamsDiffer)
{
    const auto first = std::make_unique<KorvidAudioProcessor>();
    const auto second = std::make_unique<KorvidAudioProcessor>();
    int differences = 0;

    for (int i = 0; i < 10; ++i)
    {
        const float a = RandomDraws::unit (first->actionRandomState);
        EXPECT_EQ (a, RandomDraws::unit (second->actionRandomState));
        differences += (a != RandomDraws::unit (first->dspRandomState)) ? 1 : 0;
    }

    EXPECT_EQ (differences, 10);
}

// The framework's float draw gives 0.99999994 for the raw draw 0xFFFFFF00, above the largest
// value the streams are defined with: every draw derived from it stays below its bound.
TEST (RandomSources, DrawsStayBelowTheirBoundsAlsoWhereTheFrameworkDrawIsAboveTheCap)
{
    const auto seed = GeneratorSeeds::seedBeforeDraw (0xFFFFFF00u);
    ASSERT_EQ (juce::Random (seed).nextFloat(), 0.99999994f);

    // One generator per function, since a draw moves it past the prepared seed.
    juce::Random forUnit (seed), forBipolar (seed), forBetween (seed);
    EXPECT_EQ (RandomDraws::unit (forUnit), 0.99999988f);
    EXPECT_LT (RandomDraws::bipolar (forBipolar), 1.0f);
    // Floats just below 3 lie 2^-22 apart, so 2 + 0.99999988 falls halfway and rounds to 3 in a
    // plain float sum: capping the unit draw is not enough here.
    EXPECT_LT (RandomDraws::between (forBetween, 2.0f, 3.0f), 3.0f);

    juce::Random stream (0x4B56524E);
    for (int i = 0; i < 100000; ++i)
    {
        ASSERT_LT (RandomDraws::unit (stream), 1.0f);
        ASSERT_LT (RandomDraws::index (stream, 7), 7);
        ASSERT_LT (RandomDraws::between (stream, 2.0f, 3.0f), 3.0f);
    }
}
