/*
 * Checks how a delay line gets from one delay time to another, either by gliding its read position
 * (repitch) or by crossfading from the old tap to the new one (jump and fade). The tests settle an
 * Engine at one delay, change the delay, the mode or the whole state, run more audio, and then
 * read the output or the per-channel delay state. Positions are in samples, so 250 ms at 44.1 kHz
 * is 250 * 44.1 = 11025.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    constexpr int repitch = 0, jump = 1, fade = 2;

    // A patch that records a steady level into both lines and plays the echoes alone: while both
    // taps of a crossfade read the same level, the equal-power gains show as a swell above it.
    Engine& steadyEchoes (Engine& engine, int mode, float ms)
    {
        engine.wetOnly();
        engine.set ("timeChangeMode", static_cast<float> (mode));
        engine.setDelays (ms);
        // The delay is set before the run, and 1.2 s is more than twice the 500 ms used by the
        // callers, so the lines hold 0.25 at both the old and the new tap. A line still partly
        // silent would distort the swell.
        engine.run (constant (static_cast<size_t> (engine.sampleRate * 1.2), 0.25f));
        return engine;
    }

    size_t samplesAbove (const std::vector<float>& x, float level)
    {
        return static_cast<size_t> (std::count_if (x.begin(), x.end(), [level] (float v) { return v > level; }));
    }
}

TEST (TimeChange, JumpAndFadeCrossfadeOverTheirLengthsWithEqualPowerGains)
{
    struct Case { double rate; int mode; size_t length; };
    const Case cases[] = { { 44100.0, jump, 441 }, { 44100.0, fade, 1323 }, { 48000.0, jump, 480 }, { 96000.0, fade, 2880 } };

    for (const auto& c : cases)
    {
        Engine engine (c.rate);
        steadyEchoes (engine, c.mode, 500.0f);
        engine.setDelays (250.0f);
        // 100 ms outlasts the longest crossfade in the table, 30 ms, so the last sample is back at
        // the steady level. The input stays at 0.25 to keep the two taps equal.
        const auto out = engine.run (constant (samplesFor (100.0, c.rate), 0.25f));

        // sin + cos of the crossfade angle exceeds 1 everywhere but at its two ends.
        const auto swell = samplesAbove (out.left, 0.25f * 1.0001f);
        // Jump lasts 10 ms and fade 30 ms: 0.01 * 44100 = 441, 0.03 * 96000 = 2880. The 2 %
        // tolerance, about 9 samples in 441, allows for the samples at the ends that do not clear
        // the threshold.
        EXPECT_NEAR (static_cast<double> (swell), static_cast<double> (c.length), 0.02 * c.length) << c.rate << " mode " << c.mode;
        // Halfway through, both gains are 0.7071, so the sum peaks at 0.25 * 1.4142 = 0.354.
        EXPECT_NEAR (peak (out.left), 0.25f * std::sqrt (2.0f), 1.0e-3f);
        EXPECT_NEAR (out.left.back(), 0.25f, 1.0e-5f);
    }
}

TEST (TimeChange, RepitchGlidesNoFasterThanThreeQuartersOfASamplePerSample)
{
    Engine engine (44100.0, 1);
    engine.set ("timeChangeMode", static_cast<float> (repitch));
    engine.setDelays (500.0f);
    engine.runSilence (1.0, 512);
    engine.setDelays (250.0f);

    const double target = 250.0 * 44.1;
    double last = engine->delayTime.repitchPosition[0];
    double fastest = 0.0;
    size_t samplesToArrive = 0;

    // Counting starts at 1 because 0 in samplesToArrive means not there yet. Runs of one sample
    // make each difference the movement over a single sample.
    for (size_t i = 1; i < 44100; ++i)
    {
        engine.run (Stereo (1), 1);
        const double now = engine->delayTime.repitchPosition[0];
        fastest = std::max (fastest, std::abs (now - last));
        last = now;

        if (samplesToArrive == 0 && std::abs (now - target) < 0.5)
            samplesToArrive = i;
    }

    EXPECT_LE (fastest, 0.75 + 1.0e-12);
    // The glide covers 22050 - 11025 = 11025 samples, which at 0.75 per sample takes at least
    // 11025 / 0.75 = 14700.
    EXPECT_GE (samplesToArrive, 14700u);
    EXPECT_NEAR (last, target, 0.01);
    EXPECT_GE (engine->delayTime.delayTimeState[0].fadeProgress, 1.0) << "a glide, no crossfade";
}

// Re-timing the smoothers must not jump a ramp under way to its target (the framework's reset
// does): the ramp goes on from where it stands.
TEST (TimeChange, NewSmoothingTimeContinuesARampFromWhereItStands)
{
    Engine engine (44100.0);
    engine.set ("timeChangeMode", static_cast<float> (repitch));
    engine.set ("delaySlew", 1.0f);   // a 0.37 s ramp
    engine.setDelays (500.0f);
    engine.runSilence (1.0);
    engine.setDelays (250.0f);
    engine.runSilence (0.1);

    auto& smoother = engine->delayTime.delayTimeSmoother[0];
    const double before = smoother.getCurrentValue();
    // The ramp must still be far from its target here. Otherwise a smoother that snapped to the
    // target would also pass the no-jump check below.
    ASSERT_GT (before, 250.0 * 44.1 + 1000.0);

    engine.set ("delaySlew", 0.5f);
    engine.run (Stereo (1), 1);
    // One sample of ramp moves the value by far less than 10, while a snap to the target would
    // move it by more than 1000.
    EXPECT_NEAR (smoother.getCurrentValue(), before, 10.0) << "no jump";
    EXPECT_NEAR (smoother.getTargetValue(), 250.0 * 44.1, 0.01);
    EXPECT_TRUE (smoother.isSmoothing());
}

TEST (TimeChange, ChangeOfLessThanHalfASampleStartsNoCrossfade)
{
    Engine engine (44100.0);
    engine.setDelays (500.0f);
    engine.runSilence (0.2);
    engine.set ("delayL", 500.01f);   // 0.441 samples
    engine.runSilence (0.02);

    const auto& state = engine->delayTime.delayTimeState[0];
    // The request is recorded in targetDelay while currentDelay, the tap being read, stays put.
    // The 0.01 tolerance is fine enough to tell the two apart, as they differ by 0.441.
    EXPECT_NEAR (state.targetDelay, 500.01 * 44.1, 0.01);
    EXPECT_NEAR (state.currentDelay, 500.0 * 44.1, 0.01);
    EXPECT_GE (state.fadeProgress, 1.0);
}

TEST (TimeChange, TargetsArrivingDuringACrossfadeWaitAsOnePendingTarget)
{
    Engine engine (44100.0, 64);
    engine.set ("timeChangeMode", static_cast<float> (fade));
    engine.setDelays (500.0f);
    engine.runSilence (0.2);

    engine.setDelays (400.0f);
    engine.run (Stereo (64));
    engine.setDelays (300.0f);
    engine.run (Stereo (64));
    engine.setDelays (200.0f);
    // Three blocks of 64 make 192 samples, well inside the 1323 of the first fade, so both later
    // targets arrive while it runs. The 200 ms request replaces the waiting 300 ms one.
    engine.run (Stereo (64));

    const auto& state = engine->delayTime.delayTimeState[0];
    EXPECT_NEAR (state.currentDelay, 400.0 * 44.1, 0.01);
    EXPECT_NEAR (state.pendingDelay, 200.0 * 44.1, 0.01);

    // With the 192 samples already run this makes 1325, two past the end of the first fade, so the
    // second has only just begun. Its previousDelay of 400 ms shows that 300 ms was skipped.
    engine.run (Stereo (1323 - 3 * 64 + 2), 1);   // the first crossfade ends, the pending one starts
    EXPECT_NEAR (state.currentDelay, 200.0 * 44.1, 0.01);
    EXPECT_NEAR (state.previousDelay, 400.0 * 44.1, 0.01);
    EXPECT_LT (state.fadeProgress, 1.0);
    // A pendingDelay of -1 means that no target is waiting.
    EXPECT_EQ (state.pendingDelay, -1.0);
}

TEST (TimeChange, SwitchingModeMidGlideKeepsTheReadPosition)
{
    Engine engine (44100.0);
    engine.set ("timeChangeMode", static_cast<float> (repitch));
    engine.setDelays (500.0f);
    engine.runSilence (0.5);
    engine.setDelays (250.0f);
    engine.runSilence (0.1);

    const double midGlide = engine->delayTime.repitchPosition[0];
    ASSERT_GT (midGlide, 250.0 * 44.1 + 100.0);

    engine.set ("timeChangeMode", static_cast<float> (jump));
    engine.run (Stereo (1), 1);

    const auto& state = engine->delayTime.delayTimeState[0];
    // The comparison is exact because the glide position is handed over unchanged. Starting from
    // 500 ms or from the target instead would be heard as a click.
    EXPECT_EQ (state.previousDelay, midGlide) << "the crossfade starts where the glide stood";
    EXPECT_NEAR (state.currentDelay, 250.0 * 44.1, 0.01);
    EXPECT_EQ (state.fadeLength, 441.0);
}

TEST (TimeChange, RestoredStateCrossfadesToItsDelayTimesEvenInRepitch)
{
    Engine source (44100.0);
    source.set ("delayL", 250.0f);
    source.set ("delayR", 300.0f);
    source.set ("timeChangeMode", static_cast<float> (repitch));
    juce::MemoryBlock state;
    source->getStateInformation (state);

    Engine engine (44100.0);
    engine.set ("timeChangeMode", static_cast<float> (repitch));
    engine.setDelays (500.0f);
    engine.runSilence (0.5);
    engine->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    engine.run (Stereo (1), 1);

    for (int c = 0; c < 2; ++c)
    {
        const auto& s = engine->delayTime.delayTimeState[c];
        // A restore has its own length, 15 ms or 0.015 * 44100 = 661.5 samples. That differs from
        // jump (441) and fade (1323), so the value shows which path started the crossfade.
        EXPECT_EQ (s.fadeLength, 661.5);
        EXPECT_NEAR (s.previousDelay, 500.0 * 44.1, 0.01);
        EXPECT_NEAR (s.currentDelay, (c == 0 ? 250.0 : 300.0) * 44.1, 0.01);
        // The repitch position has to land on the new delay at once. Left at 500 ms, it would have
        // a glide to make after the crossfade.
        EXPECT_EQ (engine->delayTime.repitchPosition[c], s.currentDelay) << "no glide follows";
    }

    // The flag is down again after one processed sample, so the restore is handled once and not
    // again in later blocks.
    EXPECT_FALSE (engine->stateRestored.load());
}

// Crossfading a tap with itself would swell the echo by 3 dB.
TEST (TimeChange, RestoredStateWithTheSameDelayTimesLeavesTheEchoAlone)
{
    for (const int mode : { repitch, jump, fade })
    {
        Engine engine (44100.0);
        steadyEchoes (engine, mode, 500.0f);

        juce::MemoryBlock state;
        engine->getStateInformation (state);
        engine->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        // 50 ms is over three times the 15 ms restore crossfade, so a swell to 0.354 would fall
        // inside this output.
        const auto out = engine.run (constant (samplesFor (50.0, 44100.0), 0.25f));

        EXPECT_LE (peak (out.left), 0.25f * 1.0001f) << "mode " << mode;
        EXPECT_GE (engine->delayTime.delayTimeState[0].fadeProgress, 1.0);
    }
}
