/*
 * Runs signals through a whole Engine and checks the gains applied at its output: dry/wet mix,
 * limiter, mutes, bypass, ducking and fades. State carries over from one run to the next, so
 * consecutive runs form one continuous timeline, and an echo can land in a later run than its
 * impulse. Where gains glide, silence is run first so they settle before the measured signal.
 * Levels are read from the output, or from wetGainSmoothed where the dry signal or the echoes
 * would blur them.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    // -0.3 dB as a linear gain, about 0.966.
    const float ceilingGain = std::pow (10.0f, -0.3f / 20.0f);
}

TEST (OutputStage, DryWetLawKeepsBothAtUnityInTheMiddle)
{
    struct Case { float mix, dry, wet; };
    // Each side stays at 1 up to the middle and then falls linearly: mix 0.25 gives wet 2 x 0.25 =
    // 0.5, and mix 0.75 gives dry 2 x 0.25 = 0.5.
    const Case cases[] = { { 0.0f, 1.0f, 0.0f }, { 0.25f, 1.0f, 0.5f }, { 0.5f, 1.0f, 1.0f },
                           { 0.75f, 0.5f, 1.0f }, { 1.0f, 0.0f, 1.0f } };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            Engine engine (rate);
            engine.set ("feedbackL", 0.0f);
            engine.set ("mixL", c.mix);
            engine.set ("delayL", 100.0f);
            engine.runSilence (0.2);

            // The dry impulse comes out at sample 0 and its echo at d, so one run measures both
            // gains separately. The 10 extra samples keep index d inside the output.
            const size_t d = samplesFor (100.0, rate);
            const auto out = engine.run (impulse (d + 10, 0, 0.5f));
            EXPECT_NEAR (out.left[0], 0.5f * c.dry, 1.0e-5f) << "mix " << c.mix << " at " << rate;
            EXPECT_NEAR (out.left[d], 0.5f * c.wet, 1.0e-5f) << "mix " << c.mix << " at " << rate;

            const auto law = equalGainMix (c.mix);
            EXPECT_FLOAT_EQ (law.dry, c.dry);
            EXPECT_FLOAT_EQ (law.wet, c.wet);
        }
}

TEST (OutputStage, LimiterHoldsTheOutputBelowTheCeilingWithRunawayFeedback)
{
    for (const double rate : commonRates)
    {
        Engine engine (rate);
        engine.runawayFeedback();
        engine.set ("outputLevel", 12.0f);
        engine.set ("mixL", 0.6f);
        engine.setDelays (20.0f);

        const auto samples = static_cast<size_t> (rate * 2.0);
        const auto out = engine.run (noiseBurst (samples, samples / 4, 11));
        // The peak covers the whole run, including the first samples, so even a brief overshoot
        // while the limiter engages fails.
        EXPECT_LE (std::max (peak (out.left), peak (out.right)), ceilingGain) << rate;
    }
}

TEST (OutputStage, LimiterCatchesASinglePeakAndHoldsTheGain)
{
    Engine engine (44100.0);
    // With no wet signal, the output is the input times the limiter's gain.
    engine.set ("mixL", 0.0f);
    engine.set ("mixR", 0.0f);
    engine.runSilence (0.5);

    auto in = constant (44100, 0.5f);
    // Only this sample exceeds the ceiling. The 0.5 that follows would pass unchanged, so any
    // reduction seen there is gain still held from the peak.
    in.left[0] = in.right[0] = 1.2f;
    const auto out = engine.run (in);

    const float gain = ceilingGain / 1.2f;
    EXPECT_NEAR (gain, 0.805f, 1.0e-3f);
    // The peak itself must already land on the ceiling, so the gain has to drop on the same
    // sample. The following 0.5 then reads about 0.403 until the hold ends.
    EXPECT_NEAR (out.left[0], 1.2f * gain, 1.0e-5f);
    EXPECT_NEAR (out.left[samplesFor (15.0, 44100.0) - 2], 0.5f * gain, 1.0e-4f) << "held for 15 ms";
    EXPECT_GT (out.left[samplesFor (100.0, 44100.0)], 0.5f * gain + 0.02f) << "released afterwards";
    EXPECT_NEAR (out.left.back(), 0.5f, 1.0e-3f);
}

TEST (OutputStage, MutesRampOverOneBlock)
{
    // A block of 1 is the edge case: the whole ramp is a single sample, which must already be 0.
    for (const int block : { 1, 64, 256 })
    {
        Engine engine (48000.0, block);
        engine.set ("mixL", 0.0f);
        engine.set ("mixR", 0.0f);
        engine.run (constant (static_cast<size_t> (block) * 4, 0.25f));

        engine->outputMuted.store (true);
        const auto out = engine.run (constant (static_cast<size_t> (block) * 2, 0.25f));

        // The factor uses i + 1, so the first sample is already lowered (63/64 for a block of 64)
        // and the last one reaches exactly 0.
        for (int i = 0; i < block; ++i)
            EXPECT_NEAR (out.left[static_cast<size_t> (i)], 0.25f * (1.0f - static_cast<float> (i + 1) / static_cast<float> (block)), 1.0e-6f)
                << "block " << block << ", sample " << i;

        EXPECT_EQ (peak (out.left, static_cast<size_t> (block)), 0.0f);
    }
}

TEST (OutputStage, InputMuteSilencesTheDryAndTheLinesButNotTheRecordedEchoes)
{
    Engine engine (44100.0);
    engine.set ("feedbackL", 0.0f);
    engine.set ("delayL", 100.0f);
    engine.runSilence (0.2);
    engine.run (impulse (512, 0, 0.5f));
    engine->inputMuted.store (true);

    const auto out = engine.run (constant (samplesFor (300.0, 44100.0), 0.3f));
    // The impulse went in 512 samples before this run, so its 4410-sample delay ends at index
    // 3898.
    EXPECT_NEAR (out.left[4410 - 512], 0.5f, 1.0e-4f) << "the recorded echo plays on";
    // The window skips the first 1024 samples, where the mute takes hold, and stops before the
    // echo at 3898.
    EXPECT_EQ (peak (out.left, 1024, 4410 - 600), 0.0f) << "no dry signal";
    // Input let through while the mute takes hold would return from index 4410 on, so the check
    // starts 1024 samples after that.
    EXPECT_EQ (peak (out.left, 4410 + 1024), 0.0f) << "nothing new reached the line";
}

TEST (OutputStage, BypassBringsBackTheDrySignalAndTheEchoesThatKeptRunning)
{
    Engine engine (44100.0);
    engine.wetOnly();
    engine.set ("feedbackL", 0.9f);
    engine.set ("delayL", 50.0f);
    engine.runSilence (0.2);
    engine.set ("bypassL", 1.0f);
    // The impulse enters after bypass is switched on, and the run ends 10 ms before its first
    // echo, so the gain is down by then.
    engine.run (impulse (samplesFor (40.0, 44100.0), 0, 0.5f));

    EXPECT_LT (engine->outputStage.wetGainSmoothed[0], 1.0e-3f) << "15 ms ramp plus the 2.5 ms smoothing";
    EXPECT_GT (engine->outputStage.wetGainSmoothed[1], 0.999f) << "the right channel is not bypassed";

    const auto bypassed = engine.run (silence (0.3, 44100.0));
    // The input is silent, so anything heard here would be an echo leaking through.
    EXPECT_LT (peak (bypassed.left), 1.0e-3f);

    engine.set ("bypassL", 0.0f);
    const auto back = engine.run (silence (0.2, 44100.0));
    // At 0.9 feedback per 50 ms, the echo 400 ms after the impulse is still about 0.5 x 0.9^7 =
    // 0.24, well above the threshold.
    EXPECT_GT (peak (back.left), 0.05f) << "the echoes ran on while bypassed";
}

TEST (OutputStage, DuckingLowersTheWetGainWhileTheInputPlays)
{
    Engine engine (44100.0);
    engine.set ("duck", 1.0f);
    engine.runSilence (0.2);
    engine.run (constant (samplesFor (100.0, 44100.0), 0.5f));
    EXPECT_LT (engine->outputStage.wetGainSmoothed[0], 0.01f);

    engine.runSilence (1.0);
    EXPECT_NEAR (engine->outputStage.wetGainSmoothed[0], 0.5f, 1.0e-3f) << "back to the mix after the release";
}

TEST (OutputStage, FadeInRaisesTheWetGainLinearlyAfterAnOnset)
{
    Engine engine (44100.0);
    engine.wetOnly();
    engine.set ("fadeIn", 500.0f);
    engine.setDelays (10.0f);
    engine.runSilence (0.2);

    // A steady input has one onset, at its start. The wet gain follows the 22,050-sample ramp
    // about 110 samples late (its 2.5 ms smoothing).
    size_t elapsed = 0;

    for (const size_t at : { 5512u, 11025u, 16537u })
    {
        // Feeds only the samples missing up to the next checkpoint, so the input stays unbroken
        // and no second onset restarts the ramp. At 5512 the expected gain is 5402 / 22050 =
        // 0.245.
        engine.run (constant (at - elapsed, 0.25f));
        elapsed = at;
        EXPECT_NEAR (engine->outputStage.wetGainSmoothed[0], static_cast<float> (at - 110) / 22050.0f, 2.0e-3f) << at;
    }

    engine.run (constant (samplesFor (300.0, 44100.0), 0.25f));
    EXPECT_NEAR (engine->outputStage.wetGainSmoothed[0], 1.0f, 1.0e-4f);
}

TEST (OutputStage, FadeOutEndsTheWetGainAtTheGateWindow)
{
    struct Case { bool gateEnabled; float at38000, at43200, at48500; };
    // The fade starts at 38,400, so the three points fall just before it, halfway through it and
    // after the window's end. Without the gate there is no window, and fadeOut changes nothing.
    const Case cases[] = { { true, 1.0f, 0.5f, 0.0f }, { false, 1.0f, 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        // Four repeats of 250 ms at 48 kHz: a window of 48,000 samples, the last 9,600 fading.
        Engine engine (48000.0);
        engine.wetOnly();
        engine.set ("gateEnabled", c.gateEnabled ? 1.0f : 0.0f);
        engine.set ("gateRepeats", 4.0f);
        engine.set ("fadeOut", 200.0f);
        engine.setDelays (250.0f);
        engine.runSilence (0.2);

        engine.run (constant (38000, 0.25f));
        EXPECT_NEAR (engine->outputStage.wetGainSmoothed[0], c.at38000, 1.0e-4f) << "gate " << c.gateEnabled;
        engine.run (constant (43200 - 38000, 0.25f));
        // The tolerance is wider here because the smoothed gain trails the moving fade: 2.5 ms is
        // 120 samples, or 0.0125 of a 9,600-sample fade.
        EXPECT_NEAR (engine->outputStage.wetGainSmoothed[0], c.at43200, 0.02f) << "gate " << c.gateEnabled;
        engine.run (constant (48500 - 43200, 0.25f));
        EXPECT_NEAR (engine->outputStage.wetGainSmoothed[0], c.at48500, 1.0e-3f) << "gate " << c.gateEnabled;
    }
}
