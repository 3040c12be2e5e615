#include "dsp/Wander.h"
#include "dsp/RandomDraws.h"
#include "ModulationSourceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ModulationTestBlocks;

namespace
{
    WanderSettings bipolarWander (float rateHz, float feelPercent)
    {
        WanderSettings settings;
        settings.rateHz = rateHz;
        settings.feelPercent = feelPercent;
        settings.unipolar = false;
        return settings;
    }

    // The generators agree from here on only when both made the same number of draws.
    bool sameDrawsMade (juce::Random& used, juce::Random& reference, int expectedDraws)
    {
        for (int draw = 0; draw < expectedDraws; ++draw)
            RandomDraws::unit (reference);

        return RandomDraws::unit (used) == RandomDraws::unit (reference);
    }
}

TEST (WanderSource, WithoutFeelTheWalkNeverMoves)
{
    WanderState state;
    juce::Random random (1);
    WanderSettings settings;   // unipolar, full range: the resting walk reads 0.5
    settings.feelPercent = 0.0f;
    settings.rateHz = 2.0f;

    for (int block = 0; block < 2000; ++block)
        ASSERT_FLOAT_EQ (Wander::advance (state, settings, freeRunning(), random), 0.5f) << block;
}

TEST (WanderSource, FullFeelStepsByUpToOneAndAHalfInsideTheRange)
{
    WanderState state { 0.0f, 0.0f, 1.0 };   // one sample before the first step is due
    juce::Random random (21), reference (21);
    const auto settings = bipolarWander (200.0f, 100.0f);   // 240 samples per step, one per block
    float expectedTarget = 0.0f;
    bool hitALimit = false;

    for (int block = 0; block < 500; ++block)
    {
        Wander::advance (state, settings, freeRunning (240), random);
        const float previous = expectedTarget;
        expectedTarget = std::clamp (expectedTarget + RandomDraws::bipolar (reference) * 1.5f, -1.0f, 1.0f);

        ASSERT_EQ (state.target, expectedTarget) << block;
        ASSERT_LE (std::abs (state.target - previous), 1.5f);
        hitALimit = hitALimit || std::abs (state.target) == 1.0f;
    }

    EXPECT_TRUE (hitALimit);
}

TEST (WanderSource, TakesOneStepAtOnceAndThenOnePerPeriod)
{
    struct Case { float rateHz; int blockSize; int blocks; int steps; };
    const Case cases[] = {
        { 2.0f, 512, 1000, 22 },      // 512000 samples over 24000 per step, plus the first
        { 2.0f, 4096, 100, 18 },      // several blocks per step
        { 250.0f, 4096, 10, 214 },    // the fastest rate: 192 samples per step, 21 per block
        { 0.005f, 512, 100, 1 },      // the slowest: one step, then 200 s of gliding
    };

    for (const auto& c : cases)
    {
        WanderState state;
        juce::Random random (5), reference (5);
        const auto settings = bipolarWander (c.rateHz, 50.0f);

        for (int block = 0; block < c.blocks; ++block)
            Wander::advance (state, settings, freeRunning (c.blockSize), random);

        EXPECT_TRUE (sameDrawsMade (random, reference, c.steps)) << "rate " << c.rateHz;
    }
}

TEST (WanderSource, SyncedPeriodFollowsTheTempo)
{
    WanderState state;
    juce::Random random (5), reference (5);
    auto settings = bipolarWander (0.08f, 50.0f);
    settings.sync = true;
    settings.division = 2;   // "1/4": one beat, 2 steps per second at 120 BPM

    for (int block = 0; block < 375; ++block)   // 4 s at 48 kHz
        Wander::advance (state, settings, freeRunning (512), random);

    EXPECT_TRUE (sameDrawsMade (random, reference, 9));
}

TEST (WanderSource, RetriggerRestartsTheWalkFromTheCentre)
{
    for (const bool transport : { true, false })
    {
        WanderState state;
        juce::Random random (9);
        auto settings = bipolarWander (0.01f, 100.0f);
        settings.retrigger = true;
        settings.smoothPercent = 0.0f;

        for (int block = 0; block < 10; ++block)
            Wander::advance (state, settings, freeRunning(), random);

        juce::Random reference = random;
        const auto block = transport ? withTransportRestart (freeRunning()) : withNoteOn (freeRunning());
        const float value = Wander::advance (state, settings, block, random);

        // Back to 0, and the reset takes its first step at once: one draw from the centre.
        const float expectedTarget = RandomDraws::bipolar (reference) * 1.5f;
        EXPECT_FLOAT_EQ (state.target, std::clamp (expectedTarget, -1.0f, 1.0f));
        EXPECT_NEAR (value, state.target, 1.0e-4f);   // without smoothing the glide is instant
    }
}

TEST (WanderSource, RetriggerOffIgnoresNotesAndTransport)
{
    WanderState state;
    juce::Random random (9);
    const auto settings = bipolarWander (0.01f, 100.0f);

    for (int block = 0; block < 10; ++block)
        Wander::advance (state, settings, freeRunning(), random);

    const float targetBefore = state.target;
    Wander::advance (state, settings, withNoteOn (withTransportRestart (freeRunning())), random);

    EXPECT_EQ (state.target, targetBefore);
}

TEST (WanderSource, SmoothingGlidesWithItsTimeConstant)
{
    WanderState state;
    juce::Random random (3);
    auto settings = bipolarWander (0.005f, 100.0f);
    settings.smoothPercent = 100.0f;   // 2.501 s

    Wander::advance (state, settings, freeRunning (48000), random);   // the first step, then 1 s of glide

    EXPECT_NEAR (state.current, state.target * (1.0f - std::exp (-1.0f / 2.501f)), 1.0e-5f);
}

TEST (WanderSource, RangeAndOffsetShapeTheOutput)
{
    struct Case { bool unipolar; float range; float offset; float walk; float expected; };
    const Case cases[] = {
        { false, 50.0f,    0.0f,  1.0f,  0.5f },
        { false, 100.0f,  50.0f,  1.0f,  1.0f },    // limited to 1
        { false, 100.0f, -50.0f, -1.0f, -1.0f },    // limited to -1
        { true,  100.0f,   0.0f, -1.0f,  0.0f },
        { true,  50.0f,   20.0f,  0.0f,  0.45f },
        { true,  100.0f, -100.0f, 1.0f,  0.0f },
    };

    for (const auto& c : cases)
    {
        WanderState state { c.walk, c.walk, 1.0e9 };   // no step due, nothing to glide toward
        juce::Random random (1);
        auto settings = bipolarWander (1.0f, 0.0f);
        settings.unipolar = c.unipolar;
        settings.rangePercent = c.range;
        settings.offsetPercent = c.offset;

        EXPECT_FLOAT_EQ (Wander::advance (state, settings, freeRunning(), random), c.expected)
            << c.unipolar << " " << c.range << " " << c.offset << " " << c.walk;
    }
}
