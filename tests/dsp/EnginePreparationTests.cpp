/*
 * Checks what prepareToPlay sets up: buffer lengths and coefficients for the rate, clean delay
 * lines, and the starting values of ramps, flags and delay times. Tests that use the Engine
 * harness get a processor already prepared by its constructor. Those that need parameters or flags
 * in place before the first preparation build a bare processor and call prepareToPlay themselves.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

TEST (EnginePreparation, LinesHoldTenSecondsAndAMarginAtEveryRate)
{
    // The length is ten seconds of samples plus 16: 10 x 44100 + 16 = 441016.
    struct Case { double rate; int length; };

    for (const auto& c : { Case { 8000.0, 80016 }, Case { 44100.0, 441016 }, Case { 48000.0, 480016 }, Case { 96000.0, 960016 } })
    {
        Engine engine (c.rate);
        EXPECT_EQ (engine->delayLines.delayLineLength, c.length);
        EXPECT_EQ (static_cast<int> (engine->delayLines.delayLineRight.size()), c.length);
        EXPECT_EQ (engine->currentSampleRate.load(), c.rate);
    }
}

TEST (EnginePreparation, DiffuserLengthsFollowTheRateAndNeverFallBelowEight)
{
    struct Case { double rate; bool right; size_t lengths[4]; };
    // Lengths scale with the rate and drop the fraction: 577 x 8000 / 44100 = 104.7 gives 104. At
    // 1000 Hz, 163 would shrink to 3, so the minimum of 8 takes over.
    const Case cases[] = {
        { 44100.0, false, { 163, 233, 392, 577 } }, { 44100.0, true, { 184, 264, 443, 652 } },
        { 8000.0, false, { 29, 42, 71, 104 } },     { 8000.0, true, { 33, 47, 80, 118 } },
        { 1000.0, false, { 8, 8, 8, 13 } },
    };

    for (const auto& c : cases)
    {
        DiffuserChain chain;
        prepareDiffuser (chain, c.rate, c.right);

        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (chain.buffers[k].size(), c.lengths[k]) << c.rate << (c.right ? " right " : " left ") << k;

        // Dirties one slot and one index to show that clearing resets both and keeps the length.
        // Slot 5 and index 7 fit even the 8-slot buffer of the 1000 Hz case.
        chain.buffers[2][5] = 1.0f;
        chain.indices[2] = 7;
        clearDiffuser (chain);
        EXPECT_EQ (chain.buffers[2][5], 0.0f);
        EXPECT_EQ (chain.indices[2], 0);
        EXPECT_EQ (chain.buffers[2].size(), c.lengths[2]);
    }
}

// Hosts prepare again at another rate without releasing first, and may change rates often.
TEST (EnginePreparation, PreparingAgainAtAnotherRateStartsCleanAtThatRate)
{
    Engine engine (44100.0);
    engine.wetOnly();
    engine.setDelays (100.0f);
    // A delay of 100 ms is 4410 samples here, so after 2000 the impulse is still in the line,
    // waiting to be heard if preparation did not clear it.
    engine.run (impulse (2000, 0, 0.5f));

    for (const double rate : { 96000.0, 48000.0, 44100.0 })
    {
        engine.prepare (rate, 256);
        EXPECT_EQ (peak (engine->delayLines.delayLineLeft), 0.0f);
        engine.runSilence (0.1);

        const size_t d = samplesFor (100.0, rate);
        // Long enough for the first echo only. Its position proves that the delay was recomputed
        // for the new rate, and the silence before it that nothing old remained.
        const auto out = engine.run (impulse (d + 10, 0, 0.5f));
        EXPECT_NEAR (out.left[d], 0.5f, 1.0e-4f) << rate;
        EXPECT_LT (peak (out.left, 0, d), 1.0e-5f) << rate;
    }
}

TEST (EnginePreparation, SwitchedStagesStartWhereTheirSwitchesStand)
{
    KorvidAudioProcessor processor;
    // The switches are set before preparation because the ramps take their starting values from
    // them there.
    processor.setParameterValue ("freeze", 1.0f);
    processor.setParameterValue ("bypassL", 1.0f);
    processor.prepareToPlay (44100.0, 512);

    EXPECT_EQ (processor.switchRamps.freezeRamp.getCurrentValue(), 1.0f) << "no fade-in of the freeze";
    EXPECT_EQ (processor.switchRamps.pingPongRamp.getCurrentValue(), 0.0f);
    EXPECT_EQ (processor.switchRamps.transportRamp.getCurrentValue(), 1.0f);
    // Unlike the freeze ramp, this one starts open although bypassL is on; the blocks below bring
    // it down to 0.
    EXPECT_EQ (processor.outputStage.bypassRampLeft.getCurrentValue(), 1.0f) << "the first block ramps the bypass";

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    buffer.setSample (0, 0, 0.8f);   // frozen at once: the input is not heard
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_EQ (processor.delayLines.delayLineLeft[0], 0.0f) << "nor recorded";

    // Three blocks in all make 1536 samples, or 34.8 ms at 44.1 kHz, well past the 15 ms ramp.
    for (int i = 0; i < 2; ++i)
        processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.outputStage.bypassRampLeft.getCurrentValue(), 0.0f) << "closed after 15 ms";
    EXPECT_EQ (processor.outputStage.bypassRampRight.getCurrentValue(), 1.0f);
}

TEST (EnginePreparation, PendingRestoredStateSurvivesPreparation)
{
    KorvidAudioProcessor processor;
    // Of the four flags raised here, only stateRestored must outlast preparation; losing it would
    // drop a restore that is still waiting to be handled.
    processor.stateRestored.store (true);
    processor.panicRequested.store (true);
    processor.tailKilled[1].store (true);
    processor.outputMuted.store (true);
    processor.prepareToPlay (48000.0, 256);

    EXPECT_TRUE (processor.stateRestored.load());
    EXPECT_FALSE (processor.panicRequested.load());
    EXPECT_FALSE (processor.tailKilled[1].load());
    EXPECT_FALSE (processor.outputMuted.load());
}

TEST (EnginePreparation, InitialDelayUsesTheLastHostTempoInSync)
{
    KorvidAudioProcessor processor;
    processor.setParameterValue ("timingMode", 1.0f);
    // No play head is attached, so the stored tempo is the only source: 60000 / 100 = 600 ms for a
    // quarter note.
    processor.hostBpm.store (100.0);
    processor.prepareToPlay (44100.0, 512);

    EXPECT_DOUBLE_EQ (processor.displayDelayMs[0].load(), 600.0) << "1/4 at 100 BPM";
    EXPECT_DOUBLE_EQ (processor.displayDelayMs[1].load(), 300.0) << "1/8 at 100 BPM";
    // Checked before any block runs: the delay starts on its target of 26460 samples instead of
    // gliding there.
    EXPECT_DOUBLE_EQ (processor.delayTime.delayTimeState[0].currentDelay, 0.6 * 44100.0);

    // In the free mode the tempo no longer counts, and preparing again replaces the synced 600 ms
    // with the delay parameter's own value.
    processor.setParameterValue ("timingMode", 0.0f);
    processor.prepareToPlay (44100.0, 512);
    EXPECT_NEAR (processor.displayDelayMs[0].load(), 437.5, 1.0e-3);
}

TEST (EnginePreparation, ClearingAChannelSilencesOnlyThatLine)
{
    Engine engine (44100.0);
    engine.run (constant (4096, 0.5f));
    // Both lines share one write index. Clearing one channel must leave it alone, or the echoes of
    // the other would move.
    const int writeIndex = engine->delayLines.delayWriteIndex;

    engine->clearDelayChannel (5);   // any channel but 0 is the right one
    EXPECT_EQ (peak (engine->delayLines.delayLineRight), 0.0f);
    EXPECT_GT (peak (engine->delayLines.delayLineLeft), 0.0f);
    EXPECT_EQ (engine->delayLines.delayWriteIndex, writeIndex);

    engine->clearDelayLines();
    EXPECT_EQ (peak (engine->delayLines.delayLineLeft), 0.0f);
}

TEST (EnginePreparation, OnePoleCoefficientFollowsTheRate)
{
    KorvidAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // The coefficient is 1 - exp (-1 / n) for n samples: 0.0025 s x 48000 = 120. A time of 0
    // counts as one sample, which avoids a division by zero.
    EXPECT_FLOAT_EQ (processor.onePoleCoefficient (0.0025), static_cast<float> (1.0 - std::exp (-1.0 / 120.0)));
    EXPECT_FLOAT_EQ (processor.onePoleCoefficient (0.0), static_cast<float> (1.0 - std::exp (-1.0)));
    // At 48 kHz, 720 samples are 15 ms, and a step of 1/240 completes the tail fade in 5 ms.
    EXPECT_EQ (processor.outputStage.limiterHoldSamples, 720);
    EXPECT_NEAR (processor.outputStage.tailFadeStep, 1.0f / 240.0f, 1.0e-9f);
}
