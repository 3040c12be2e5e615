/*
 * Plays impulses, noise and steady signals through the whole engine and checks how the repeats
 * decay, freeze, stay bounded and pass the gate. A typical test sets parameters on an Engine, runs
 * silence so that they take hold, plays an input and reads the output at multiples of the delay,
 * or looks into the delay lines and gate state. The soft limit and the feedback boost are checked
 * alone, as plain functions. In the freeze tests the order counts: the impulse must be in the line
 * before freeze is set.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    // The echo amplitudes of an impulse at k = 1 .. count delay periods.
    std::vector<float> echoTrain (const Stereo& out, size_t delay, int count)
    {
        std::vector<float> train;

        // Index 0 would be the impulse itself, so k starts at 1 and echo k lands in train[k - 1].
        // The access is unchecked: out must hold more than count * delay samples.
        for (int k = 1; k <= count; ++k)
            train.push_back (out.left[static_cast<size_t> (k) * delay]);

        return train;
    }
}

TEST (FeedbackPath, EachRepeatDecaysByTheFeedbackShapedByTheFalloffCurve)
{
    // The expected ratio is the feedback raised to the power 2^-curve: 0.985 squared is 0.970225
    // at curve -1, 0.985 itself at 0, its square root at 1.
    struct Case { float curve; double ratio; };
    const Case cases[] = { { -1.0f, 0.970225 }, { 0.0f, 0.985 }, { 1.0f, std::sqrt (0.985) } };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            Engine engine (rate);
            engine.wetOnly();
            engine.set ("feedbackL", 0.985f);
            engine.set ("falloffCurve", c.curve);
            engine.setDelays (50.0f);
            engine.runSilence (0.2);

            const size_t d = samplesFor (50.0, rate);
            const auto train = echoTrain (engine.run (impulse (6 * d + 10, 0, 0.25f)), d, 5);

            // Dividing neighbouring echoes takes the level of the first one out of the comparison.
            for (size_t k = 1; k < train.size(); ++k)
                EXPECT_NEAR (train[k] / train[k - 1], c.ratio, 1.0e-5) << rate << " Hz, curve " << c.curve << ", repeat " << k;
        }
}

TEST (FeedbackPath, SoftLimitLeavesFullScaleAloneAndBoundsWhatIsAbove)
{
    // Up to 1 the value passes unchanged; above it the excess goes through tanh, so 1.5 gives 1 +
    // tanh (0.5), about 1.462, with the sign kept.
    struct Case { float in, out; };
    const Case cases[] = {
        { 0.9f, 0.9f }, { 1.0f, 1.0f }, { -1.0f, -1.0f },
        { 1.5f, 1.0f + std::tanh (0.5f) }, { -1.5f, -(1.0f + std::tanh (0.5f)) },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (softLimit (c.in), c.out) << c.in;

    EXPECT_NEAR (softLimit (1.5f), 1.462f, 5.0e-4f);
    // In float the tanh of a large excess rounds to 1, so the limit 2 itself can be reached and
    // the check must allow it.
    EXPECT_LE (softLimit (1000.0f), 2.0f);
}

TEST (FeedbackPath, BucketBrigadeBoostActsOnlyAtHighFeedback)
{
    // The rise is quadratic between 0.68 and 0.97: 0.825 is halfway, and 0.5 squared times 1.05
    // gives 0.2625 above 1. Beyond 0.97 the boost stays at 2.05.
    struct Case { float feedback, boost; };
    const Case cases[] = { { 0.0f, 1.0f }, { 0.68f, 1.0f }, { 0.825f, 1.2625f }, { 0.97f, 2.05f }, { 0.995f, 2.05f } };

    for (const auto& c : cases)
        EXPECT_NEAR (bbdFeedbackBoost (c.feedback), c.boost, 1.0e-5f) << c.feedback;
}

// With the boost the loop gain exceeds 1; the limiter of the line input and the soft limit keep
// the line content bounded.
TEST (FeedbackPath, LineContentStaysBoundedWithTheBucketBrigadeBoost)
{
    Engine engine (48000.0);
    engine.runawayFeedback();
    engine.setDelays (30.0f);

    const auto out = engine.run (noiseBurst (48000 * 3, 48000, 7));
    EXPECT_TRUE (allFinite (out));

    // The stored line content is measured, not the output, because the bound concerns what
    // circulates in the loop.
    for (const auto* line : { &engine->delayLines.delayLineLeft, &engine->delayLines.delayLineRight })
        EXPECT_LT (peak (*line), 2.0f);
}

TEST (FeedbackPath, FreezeLoopsTheLineWithoutDecayAndIgnoresTheInput)
{
    for (const double rate : commonRates)
    {
        Engine engine (rate);
        engine.wetOnly();
        engine.setDelays (100.0f);
        engine.runSilence (0.2);

        const size_t d = samplesFor (100.0, rate);
        engine.run (impulse (d / 2, 0, 0.5f));   // the impulse is in the line, not yet heard
        engine.set ("freeze", 1.0f);

        Stereo noisyInput (20 * d);
        juce::Random noise (3);

        for (size_t i = 0; i < noisyInput.size(); ++i)
            noisyInput.left[i] = noisyInput.right[i] = 0.1f * (noise.nextFloat() - 0.5f);

        const auto out = engine.run (noisyInput);

        // The first pass after the 12 ms freeze ramp and every later one: the same amplitude,
        // nothing of the noisy input.
        for (size_t k = 1; k < 19; ++k)
        {
            // The impulse went in d / 2 samples before this run, so its passes fall half a period
            // after the multiples of d. With d = 4410 the first one checked is at 6615.
            const size_t at = k * d + d / 2;
            EXPECT_NEAR (out.left[at], 0.5f, 1.0e-6f) << rate << " Hz, pass " << k;
            EXPECT_EQ (out.left[at - 5], 0.0f);
        }
    }
}

TEST (FeedbackPath, TailKillEmptiesAFrozenLoop)
{
    Engine engine (44100.0);
    engine.wetOnly();
    engine.setDelays (100.0f);
    engine.runSilence (0.2);
    engine.run (impulse (100, 0, 0.5f));
    engine.set ("freeze", 1.0f);
    engine.runSilence (0.5);
    // Without this, a loop that had never held the impulse would pass the test as well.
    ASSERT_GT (peak (engine->delayLines.delayLineLeft), 0.4f);

    engine->tailKilled[0].store (true);
    engine.runSilence (0.2);
    // The kill is released before listening, so the silence below comes from an emptied line and
    // not from an output still faded down.
    engine->tailKilled[0].store (false);
    EXPECT_EQ (peak (engine.runSilence (1.0).left), 0.0f) << "the fade multiplies the line input too";
}

TEST (FeedbackPath, FrozenLoopIsHeardAtTheMixLevelWithoutTheDrySignal)
{
    Engine engine (44100.0);
    // With no feedback an unfrozen line would give a single echo; the second pass checked below
    // exists because freeze keeps the loop going.
    engine.set ("feedbackL", 0.0f);
    engine.setDelays (100.0f);
    engine.runSilence (0.2);
    engine.run (impulse (10, 0, 0.5f));
    engine.set ("freeze", 1.0f);

    const auto out = engine.run (constant (44100, 0.3f));   // a dry signal that must not be heard
    EXPECT_NEAR (out.left[4410 - 10 + 4410], 0.25f, 1.0e-6f) << "mix 0.5 halves the loop";
    EXPECT_EQ (out.left[4410 - 10 + 4410 - 100], 0.0f);
}

TEST (FeedbackPath, GatePassesTheChosenRepeatsThenCloses)
{
    // Mode 0 opens the gate for repeats times the delay plus the hold: 2 * 250 + 260 = 760 ms lets
    // echo 3 at 750 ms through but not echo 4 at 1000 ms. Mode 1 takes gateTime plus the hold
    // instead.
    struct Case { int mode; float repeats, timeMs, holdMs, delayMs; int lastEcho; };
    const Case cases[] = {
        { 0, 8.0f, 4000.0f, 0.0f, 500.0f, 8 },
        { 0, 3.0f, 4000.0f, 0.0f, 250.0f, 3 },
        { 0, 2.0f, 4000.0f, 260.0f, 250.0f, 3 },   // the hold adds one more echo
        { 1, 8.0f, 4000.0f, 1000.0f, 1000.0f, 5 },  // a 5 s window, whatever the delay
    };

    for (const auto& c : cases)
    {
        Engine engine (44100.0);
        engine.wetOnly();
        engine.set ("feedbackL", 0.9f);
        engine.set ("gateEnabled", 1.0f);
        engine.set ("gateMode", static_cast<float> (c.mode));
        engine.set ("gateRepeats", c.repeats);
        engine.set ("gateTime", c.timeMs);
        engine.set ("gateHold", c.holdMs);
        engine.set ("gateRelease", 10.0f);
        engine.setDelays (c.delayMs);
        engine.runSilence (0.2);

        const size_t d = samplesFor (c.delayMs, 44100.0);
        const auto train = echoTrain (engine.run (impulse (static_cast<size_t> (c.lastEcho + 3) * d, 0, 0.25f)),
                                      d, c.lastEcho + 2);

        // The impulse of 0.25 decays by 0.9 per repeat; the bound of 0.2 accepts a loss of up to a
        // fifth, as the last echo may fall right at the end of the window.
        for (int k = 1; k <= c.lastEcho; ++k)
            EXPECT_GT (train[static_cast<size_t> (k - 1)], 0.2f * std::pow (0.9f, k - 1)) << "echo " << k << " passes";

        for (int k = c.lastEcho + 1; k <= c.lastEcho + 2; ++k)
            EXPECT_LT (train[static_cast<size_t> (k - 1)], 1.0e-3f) << "echo " << k << " is gated";
    }
}

TEST (FeedbackPath, ContinuousInputGivesOneOnsetSoTheGateClosesOnce)
{
    Engine engine (44100.0);
    engine.set ("gateEnabled", 1.0f);
    engine.set ("gateRepeats", 2.0f);
    engine.setDelays (100.0f);
    engine.run (constant (samplesFor (800.0, 44100.0), 0.1f));

    EXPECT_LT (engine->feedbackPath.gateGain[0], 1.0e-3f);
    // The 800 ms of input are 35280 samples, so a count above 20000 shows that the steady signal
    // did not keep restarting it.
    EXPECT_GT (engine->feedbackPath.onsetSampleCount[0], 20000);

    engine.runSilence (0.05);
    engine.run (impulse (2000, 0, 0.5f));
    EXPECT_LT (engine->feedbackPath.onsetSampleCount[0], 2000) << "a new onset after the input rested";
    EXPECT_GT (engine->feedbackPath.gateGain[0], 0.99f);
}
