#include "dsp/RandomDraws.h"
#include "support/GeneratorSeeds.h"

#include <gtest/gtest.h>

// The inline generator must be the framework's generator draw for draw, capped the same way,
// and hand the stream back so that a juce::Random goes on where it left off.
TEST (InlineRandom, DrawsExactlyWhatTheFrameworkGeneratorDraws)
{
    for (const juce::int64 seed : { juce::int64 { 0x4B564E45 }, juce::int64 { 1 }, juce::int64 { 0 }, juce::int64 { -7 },
                                    juce::int64 { 0x7fffffffffffffff } })
    {
        juce::Random reference (seed);
        juce::Random loaded (seed);
        RandomDraws::InlineRandom generator (loaded);

        for (int i = 0; i < 20000; ++i)
        {
            switch (i % 5)
            {
                case 0:  ASSERT_EQ (RandomDraws::unit (generator), RandomDraws::unit (reference)) << i; break;
                case 1:  ASSERT_EQ (RandomDraws::bipolar (generator), RandomDraws::bipolar (reference)) << i; break;
                case 2:  ASSERT_EQ (generator.nextInt(), reference.nextInt()) << i; break;
                case 3:  ASSERT_EQ (generator.nextInt (1 + i % 97), reference.nextInt (1 + i % 97)) << i; break;
                default: ASSERT_EQ (generator.nextBool(), reference.nextBool()) << i; break;
            }
        }

        generator.storeIn (loaded);
        EXPECT_EQ (loaded.getSeed(), reference.getSeed());
        EXPECT_EQ (loaded.nextFloat(), reference.nextFloat());
    }
}

// The framework's float draw rounds up to 1 for the largest raw draw (and substitutes a value
// for it) and gives 0.99999994 for 0xFFFFFF00; the capped unit draw is the largest unit draw for
// both, inline as from the framework's generator.
TEST (InlineRandom, CapsTheDrawsAtTheTopOfTheRange)
{
    for (const std::uint32_t raw : { 0xFFFFFFFFu, 0xFFFFFF00u })
    {
        const auto seed = GeneratorSeeds::seedBeforeDraw (raw);
        juce::Random reference (seed);
        juce::Random loaded (seed);
        RandomDraws::InlineRandom generator (loaded);

        const float drawn = RandomDraws::unit (generator);
        EXPECT_EQ (drawn, RandomDraws::unit (reference)) << raw;
        EXPECT_EQ (drawn, RandomDraws::largestUnitDraw) << raw;
    }
}

TEST (InlineRandom, LeavesAnUntouchedStreamAsItWas)
{
    juce::Random random (42);
    RandomDraws::InlineRandom generator (random);
    generator.storeIn (random);
    EXPECT_EQ (random.getSeed(), 42);
}
