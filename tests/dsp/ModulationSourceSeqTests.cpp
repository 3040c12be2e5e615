/*
 * Tests StepSequencer::advance on its own, one call per block, with settings and block contexts
 * built by hand. The Sequencer helper owns everything that lasts between calls: the state, the
 * live steps, the last step played and the random generator. Each call works out a step from the
 * host position or from its own running position, plays the painted or the live value of that step
 * and records the step in lastStep. The live steps are redrawn when that number falls, so the
 * history of earlier calls matters and most cases start with a fresh Sequencer.
 */
#include "dsp/StepSequencer.h"
#include "dsp/RandomDraws.h"
#include "ModulationSourceTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace ModulationTestBlocks;

namespace
{
    constexpr int rateSixteenth = 4;   // "1/16": a quarter of a beat per step

    // Steps 0, 1/15, .. 1 so every step has its own value; no slew to speak of.
    SeqSettings rampSequencer()
    {
        SeqSettings settings;
        settings.division = rateSixteenth;
        settings.slewPercent = 0.0f;

        for (int step = 0; step < SeqSettings::numSteps; ++step)
            settings.paintedSteps[step] = static_cast<float> (step) / 15.0f;

        return settings;
    }

    // Owns what advance reads and writes across blocks. The live steps and lastStep are handed
    // over for writing, so a test can inspect them after each call.
    struct Sequencer
    {
        SeqState state;
        std::atomic<float> liveSteps[SeqSettings::numSteps];
        // Below any real step, so the first step played never looks like a fall and causes no
        // redraw.
        int lastStep = -1;
        // Tests that predict the draws create their own generator with this same seed.
        juce::Random random { 31 };

        Sequencer()
        {
            // 0.5 lies between steps 7 and 8 of the ramp (7/15 and 8/15), so a live value cannot
            // be mistaken for a painted one.
            for (auto& step : liveSteps)
                step.store (0.5f);
        }

        float advance (const SeqSettings& settings, const ModulationSourceContext& block)
        {
            return StepSequencer::advance (state, settings, block, { liveSteps, lastStep }, random);
        }
    };
}

TEST (SeqSource, FollowsTheHostPositionAtItsStepRate)
{
    struct Case { double ppq; int step; };
    // The step is the position divided by 0.25, rounded down and wrapped to 0..15. 9.3 gives 37,
    // which is 37 - 32 = 5. Rounding goes down for negative positions too: -4.1 gives -16.4, then
    // -17, which wraps to 15.
    const Case cases[] = {
        { 0.0, 0 }, { 0.2, 0 }, { 0.25, 1 }, { 1.0, 4 }, { 3.99, 15 }, { 4.0, 0 }, { 9.3, 5 },
        { -0.25, 15 }, { -4.1, 15 }, { -3.9, 0 },   // before the start the pattern runs on backwards
    };

    for (const bool bipolar : { false, true })
        for (const auto& c : cases)
        {
            Sequencer seq;
            auto settings = rampSequencer();
            settings.bipolar = bipolar;

            const float painted = settings.paintedSteps[c.step];
            // Bipolar stretches 0..1 to -1..1: step 4 holds 0.267 and reads -0.467.
            const float expected = bipolar ? 2.0f * painted - 1.0f : painted;

            EXPECT_NEAR (seq.advance (settings, playingAt (c.ppq)), expected, 1.0e-5f) << "ppq " << c.ppq;
            EXPECT_EQ (seq.lastStep, c.step);
            // While following the host the state holds the whole step, not the fraction: at 0.2
            // beats it is 0, not 0.8.
            EXPECT_EQ (seq.state.position, c.step);
        }
}

TEST (SeqSource, RunsFreeAtTheTempoWhenTheHostIsStoppedOrUnsynced)
{
    // At "1/16" and 120 BPM the pattern moves 8 steps per second: 0.0853 steps per 512 samples.
    struct Case { bool playSync; bool hostPlaying; };
    const Case cases[] = { { true, false }, { false, true }, { false, false } };

    for (const auto& c : cases)
    {
        Sequencer seq;
        auto settings = rampSequencer();
        settings.playSync = c.playSync;
        // Beat 100 would be step 400, which wraps to 0. A sequencer that wrongly followed the host
        // would therefore stay on step 0 instead of reaching step 8.
        auto block = playingAt (100.0);
        block.hostPlaying = c.hostPlaying;

        for (int i = 0; i < 100; ++i)
            seq.advance (settings, block);

        // 100 blocks move the pattern by 8.53 steps, which puts it on step 8 without a wrap.
        EXPECT_NEAR (seq.state.position, 100.0 * 512.0 * 8.0 / 48000.0, 1.0e-4);
        EXPECT_EQ (seq.lastStep, 8);
    }
}

TEST (SeqSource, WrapsAfterSixteenSteps)
{
    Sequencer seq;
    const auto settings = rampSequencer();

    for (int i = 0; i < 250; ++i)   // 21.33 steps
        seq.advance (settings, freeRunning());

    // 21.33 - 16 = 5.33: the fraction survives the wrap, so the pattern does not lose time at each
    // round.
    EXPECT_NEAR (seq.state.position, 250.0 * 512.0 * 8.0 / 48000.0 - 16.0, 1.0e-4);
    EXPECT_EQ (seq.lastStep, 5);
}

TEST (SeqSource, NoteRetriggerRestartsThePatternButTheTransportDoesNot)
{
    auto settings = rampSequencer();
    settings.retrigger = true;

    Sequencer seq;
    for (int i = 0; i < 50; ++i)
        seq.advance (settings, freeRunning());

    // About 4.27 steps in, far enough from 0 for a restart to be noticed.
    const double position = seq.state.position;
    seq.advance (settings, withTransportRestart (freeRunning()));
    EXPECT_GT (seq.state.position, position);

    seq.advance (settings, withNoteOn (freeRunning()));
    // The note sets the position to 0 before the block moves it, so one block's advance of 0.085
    // steps remains.
    EXPECT_NEAR (seq.state.position, 512.0 * 8.0 / 48000.0, 1.0e-6);
    EXPECT_EQ (seq.lastStep, 0);
}

TEST (SeqSource, SlewGlidesBetweenStepsWithItsTimeConstant)
{
    Sequencer seq;
    auto settings = rampSequencer();
    settings.slewPercent = 100.0f;   // 0.3502 s

    // The glide starts at 0 and covers about 3 % of the way to 2/15 in one block of 512 samples,
    // which gives roughly 0.004.
    const float first = seq.advance (settings, playingAt (0.5));   // step 2, from 0
    EXPECT_NEAR (first, (2.0f / 15.0f) * (1.0f - std::exp (-512.0f / (0.3502f * 48000.0f))), 1.0e-6f);
}

TEST (SeqSource, AutoRandomRedrawsTheLiveStepsOnlyWhenTheStepFalls)
{
    Sequencer seq;
    juce::Random reference { 31 };
    auto settings = rampSequencer();
    settings.autoRandom = true;

    // A model of the live steps, changed only when the test itself sees the step number fall.
    float expectedLive[SeqSettings::numSteps];
    std::fill (std::begin (expectedLive), std::end (expectedLive), 0.5f);
    int redraws = 0;

    for (int i = 0; i < 400; ++i)   // 34 steps: two wraps
    {
        // Has to be read before the call, which overwrites lastStep. In the first block it is -1,
        // so arriving at step 0 is no fall.
        const int stepBefore = seq.lastStep;
        const float value = seq.advance (settings, freeRunning());

        if (seq.lastStep < stepBefore)
        {
            // One draw per step, in step order. A draw made at any other time would put the two
            // generators out of line and fail a later comparison.
            for (auto& live : expectedLive)
                live = RandomDraws::unit (reference);
            ++redraws;
        }

        for (int step = 0; step < SeqSettings::numSteps; ++step)
            ASSERT_EQ (seq.liveSteps[step].load(), expectedLive[step]) << "block " << i;

        // The expected pattern is already the new one in the block that wraps, so the redraw has
        // to come before the value is read.
        ASSERT_NEAR (value, expectedLive[seq.lastStep], 1.0e-4f);
    }

    // Makes sure that the run really passed both wraps, at steps 16 and 32.
    EXPECT_EQ (redraws, 2);
}

TEST (SeqSource, AutoRandomRedrawsOnARetriggerAndOnAHostJumpBack)
{
    auto settings = rampSequencer();
    settings.autoRandom = true;
    settings.retrigger = true;

    Sequencer seq;
    // Going from -1 to step 8 is a move forward, so the live steps keep their starting value.
    seq.advance (settings, playingAt (2.0));   // step 8
    const float before = seq.liveSteps[0].load();

    // Beat 2.5 is step 10. The jump skips step 9, but only a lower step number triggers a redraw.
    seq.advance (settings, playingAt (2.5));   // forward: kept
    EXPECT_EQ (seq.liveSteps[0].load(), before);

    seq.advance (settings, playingAt (1.0));   // back to step 4: redrawn
    const float afterJump = seq.liveSteps[0].load();
    EXPECT_NE (afterJump, before);

    seq.advance (settings, freeRunning());
    // With the host stopped, the note is what takes the pattern back. It lands on step 0, below
    // the step played before, and so meets the same condition as the jump.
    seq.advance (settings, withNoteOn (freeRunning()));   // back to step 0: redrawn
    EXPECT_NE (seq.liveSteps[0].load(), afterJump);
}

TEST (SeqSource, PaintedStepsPlayWhileAutoRandomIsOff)
{
    Sequencer seq;
    auto settings = rampSequencer();

    // The same length as the redraw test, so the pattern wraps twice here and leaves the live
    // steps alone each time.
    for (int i = 0; i < 400; ++i)
    {
        const float value = seq.advance (settings, freeRunning());
        ASSERT_NEAR (value, settings.paintedSteps[seq.lastStep], 1.0e-4f);
    }

    for (auto& live : seq.liveSteps)
        EXPECT_EQ (live.load(), 0.5f);
}
