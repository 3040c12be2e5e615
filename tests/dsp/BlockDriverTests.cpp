/*
 * Drives the processor block by block and checks what happens around the audio itself: refused
 * buffers, MIDI, host tempo and transport, and requests to silence or clear the delay lines. The
 * tests set inputs or atomic request flags, run one or more blocks, then read both the output and
 * the processor's internal state. Several rely on a two-block order, in which one block fades the
 * sound out and the next empties the lines and drops the pending flag. State carries over between
 * blocks, so the order of runs within a test matters.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace EngineTest;

namespace
{
    // A long feedback tail ringing in both lines, the input silent from now on.
    void ringTail (Engine& engine)
    {
        engine.set ("feedbackL", 0.95f);
        engine.set ("feedbackR", 0.95f);
        engine.setDelays (50.0f);
        // Gives the new settings time to take effect before the impulse arrives.
        engine.runSilence (0.1);
        // Half a second spans about ten trips round a 50 ms delay. At a feedback of 0.95 the level
        // is nominally still 0.95^10, about 0.6, so there is plenty left in the lines to clear.
        engine.run (impulse (samplesFor (500.0, engine.sampleRate), 0, 0.5f));
    }

    // Compares with exact zero, because a cleared line holds zeros, whereas a tail that merely
    // decayed would leave small values.
    bool linesAreSilent (KorvidAudioProcessor& processor)
    {
        return peak (processor.delayLines.delayLineLeft) == 0.0f && peak (processor.delayLines.delayLineRight) == 0.0f;
    }

    // Adds the bytes as given, at sample 0. Going round the MidiMessage factories makes it
    // possible to send messages that are cut short or have invalid data bytes.
    void addRaw (juce::MidiBuffer& midi, std::initializer_list<juce::uint8> bytes)
    {
        const std::vector<juce::uint8> data (bytes);
        midi.addEvent (data.data(), static_cast<int> (data.size()), 0);
    }
}

TEST (BlockDriver, LeavesTheBufferAloneBeforePreparationAndForUnusableBuffers)
{
    KorvidAudioProcessor unprepared;
    // The raised flag serves as a probe: a block that was really processed would consume it.
    unprepared.panicRequested.store (true);
    juce::AudioBuffer<float> stereo (2, 64);
    stereo.clear();
    stereo.setSample (0, 3, 0.5f);
    juce::MidiBuffer midi;
    unprepared.processBlock (stereo, midi);
    EXPECT_EQ (stereo.getSample (0, 3), 0.5f);
    EXPECT_TRUE (unprepared.panicRequested.load()) << "no request is consumed";

    Engine engine (44100.0);
    engine->panicRequested.store (true);
    // One channel is too few for the stereo effect, so the marker sample must survive untouched.
    juce::AudioBuffer<float> mono (1, 64);
    mono.clear();
    mono.setSample (0, 3, 0.5f);
    engine->processBlock (mono, midi);
    EXPECT_EQ (mono.getSample (0, 3), 0.5f);

    juce::AudioBuffer<float> empty (2, 0);
    engine->processBlock (empty, midi);
    // Covers both refused blocks at once, the mono one and the one with no samples.
    EXPECT_TRUE (engine->panicRequested.load());
}

TEST (BlockDriver, OutputDoesNotDependOnTheBlockSize)
{
    auto input = impulse (44100, 100, 0.5f);

    // Adds a sine burst to the impulse, about 70 Hz at this rate, so that block edges also fall
    // inside a continuous signal.
    for (size_t i = 2000; i < 6000; ++i)
        input.left[i] = input.right[i] = 0.2f * std::sin (0.01f * static_cast<float> (i));

    Engine reference (44100.0, 512);
    const auto expected = reference.run (input, 512);

    for (const int block : { 1, 13, 4096, 8192 })   // the last two are larger than prepared
    {
        Engine engine (44100.0, 512);
        const auto out = engine.run (input, block);
        // Exact equality, with no tolerance: a smoother or ramp that advanced per block instead of
        // per sample would show up here.
        EXPECT_EQ (out.left, expected.left) << "block " << block;
        EXPECT_EQ (out.right, expected.right) << "block " << block;
    }
}

TEST (BlockDriver, MidiSetsTheModulationInputsAndIgnoresTheRest)
{
    Engine engine (44100.0);

    juce::MidiBuffer& midi = engine.midi;
    // Sent on channel 5 while the notes use channel 1, so the mod wheel must be accepted whatever
    // its channel.
    midi.addEvent (juce::MidiMessage::controllerEvent (5, 1, 64), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 2, 100), 1);   // not the mod wheel
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 2);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, static_cast<juce::uint8> (20)), 3);
    // Release velocity 90 must not replace the 20 of the last note-on.
    midi.addEvent (juce::MidiMessage::noteOff (1, 62, static_cast<juce::uint8> (90)), 4);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 90), 5);
    engine.run (Stereo (64));

    EXPECT_FLOAT_EQ (engine->modWheelValue, 64.0f / 127.0f);
    EXPECT_FLOAT_EQ (engine->velocityValue, 20.0f / 127.0f) << "the last note-on wins; note-offs leave it";
    EXPECT_TRUE (engine->noteOnInBlock);
    EXPECT_FLOAT_EQ (engine->aftertouchValue, 90.0f / 127.0f);

    // Polyphonic aftertouch feeds the same value as channel pressure, so 33 replaces the earlier
    // 90.
    midi.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 33), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (0)), 1);   // a note-off in disguise
    engine.run (Stereo (64));
    EXPECT_FLOAT_EQ (engine->aftertouchValue, 33.0f / 127.0f);
    // The flag describes one block only: the notes of the previous run must not keep it set, and a
    // note-on with velocity 0 must not set it.
    EXPECT_FALSE (engine->noteOnInBlock);
    EXPECT_FLOAT_EQ (engine->velocityValue, 20.0f / 127.0f);
}

TEST (BlockDriver, MidiDataBytesAreReadOnlyWhenPresentAndMaskedToSevenBits)
{
    Engine engine (44100.0);
    addRaw (engine.midi, { 0x90, 0x3C });          // a note-on cut short: no velocity byte
    addRaw (engine.midi, { 0xB0, 0x01 });          // a controller without its value
    addRaw (engine.midi, { 0xA0, 0x3C });          // polyphonic aftertouch without its value
    engine.run (Stereo (64));
    EXPECT_FALSE (engine->noteOnInBlock);
    EXPECT_EQ (engine->modWheelValue, 0.0f);
    EXPECT_EQ (engine->aftertouchValue, 0.0f);

    // Only the low seven bits count: 0x81 becomes controller 1 and 0xC0 becomes 64.
    addRaw (engine.midi, { 0xB0, 0x81, 0xC0 });    // controller 1 with both data bytes' high bit set
    // Channel pressure with 0xA0, which masks to 32.
    addRaw (engine.midi, { 0xD0, 0xA0 });
    engine.run (Stereo (64));
    EXPECT_FLOAT_EQ (engine->modWheelValue, 64.0f / 127.0f);
    EXPECT_FLOAT_EQ (engine->aftertouchValue, 32.0f / 127.0f);
}

TEST (BlockDriver, HostTempoIsClampedAndAnUnusableTempoKeepsTheLastOne)
{
    struct Case { std::optional<double> bpm; double expected; };
    // The order matters, since each case starts from the tempo the last one left. 500 is clamped
    // to 400, and the three unusable tempos after it must keep that 400; the closing 90 shows that
    // updates still get through.
    const Case cases[] = {
        { 133.0, 133.0 }, { 10.0, 20.0 }, { 500.0, 400.0 },
        { std::numeric_limits<double>::quiet_NaN(), 400.0 },
        { std::numeric_limits<double>::infinity(), 400.0 },
        { std::nullopt, 400.0 },
        { 90.0, 90.0 },
    };

    Engine engine (44100.0);
    // The tempo in use before a host has reported one.
    EXPECT_EQ (engine->blockBpm, 120.0);
    auto& head = engine.attachPlayHead();

    for (const auto& c : cases)
    {
        head.bpm = c.bpm;
        engine.run (Stereo (64));
        EXPECT_EQ (engine->blockBpm, c.expected);
        EXPECT_EQ (engine->hostBpm.load(), c.expected);
    }

    engine->setPlayHead (nullptr);
    engine.run (Stereo (64));
    EXPECT_EQ (engine->blockBpm, 90.0) << "no play head keeps the last tempo";
    EXPECT_FALSE (engine->playHeadValid);
}

TEST (BlockDriver, TransportStartAndJumpsAreRestartsButAnExactEighthIsNot)
{
    // 6000 samples at 48 kHz and 120 BPM are exactly 0.25 quarter notes: the predictions are exact.
    Engine engine (48000.0, 6000);
    auto& head = engine.attachPlayHead();
    head.ppq = 0.0;
    engine.run (Stereo (6000));
    EXPECT_FALSE (engine->transportRestarted) << "stopped";

    // The position stays at 0, so it is the change from stopped to playing that counts as the
    // restart here.
    head.playing = true;
    engine.run (Stereo (6000));
    EXPECT_TRUE (engine->transportRestarted) << "playback started";
    EXPECT_DOUBLE_EQ (engine->predictedPpq, 0.25);

    struct Step { double ppq; bool restart; };
    // Each block moves the prediction on by 0.25. After 0.25 it is 0.5, so 0.625 is off by exactly
    // an eighth and tolerated. The next prediction is 0.875, and 1.000001 is off by 0.125001,
    // which is a restart. The return to 0 is a jump backwards.
    const Step steps[] = { { 0.25, false }, { 0.5 + 0.125, false }, { 0.875 + 0.125001, true }, { 0.0, true } };

    for (const auto& step : steps)
    {
        // Set again before each block, so that a release by one restart cannot be mistaken for the
        // result of the next step.
        engine->tailKilled[1].store (true);
        head.ppq = step.ppq;
        engine.run (Stereo (6000));
        EXPECT_EQ (engine->transportRestarted, step.restart) << step.ppq;
        EXPECT_EQ (engine->tailKilled[1].load(), ! step.restart) << "a restart releases the tail kills";
    }

    // An unusable position must be marked invalid, and the prediction becomes NaN with it, leaving
    // no number to compare the next position with.
    head.ppq = std::numeric_limits<double>::quiet_NaN();
    engine.run (Stereo (6000));
    EXPECT_FALSE (engine->ppqPositionValid);
    EXPECT_TRUE (std::isnan (engine->predictedPpq));
}

TEST (BlockDriver, TransportStopEmptiesTheLinesSoNoEchoReturns)
{
    Engine engine (44100.0);
    auto& head = engine.attachPlayHead();
    head.playing = true;
    ringTail (engine);

    // Stopping takes two blocks: the first fades the output while the lines still hold their
    // echoes, the second empties them. Clearing at once would cut the sound off mid-wave.
    head.playing = false;
    engine.run (Stereo (512));
    EXPECT_TRUE (engine->stopPending);
    // 5 ms is about 221 samples at 44.1 kHz, well within the 512 of this block.
    EXPECT_EQ (engine->outputStage.tailFade[0], 0.0f) << "5 ms fades inside the block";

    engine.run (Stereo (512));
    EXPECT_FALSE (engine->stopPending);
    EXPECT_TRUE (linesAreSilent (*engine));

    // Playback reopens the output, so an echo left in the lines would be heard now.
    head.playing = true;
    EXPECT_TRUE (allZero (engine.runSilence (2.0))) << "echoes in flight never return";
}

TEST (BlockDriver, PanicFadesOutThenClearsEveryStateAndTheEffectResumes)
{
    Engine engine (48000.0);
    ringTail (engine);
    engine->panicRequested.store (true);

    const auto fading = engine.run (Stereo (512));
    // Looks only at the samples after the fade: 5 ms at 48 kHz is 240 samples, so the check starts
    // at index 241.
    EXPECT_EQ (peak (fading.left, samplesFor (5.0, 48000.0) + 1), 0.0f) << "silent within 5 ms";
    EXPECT_FALSE (engine->panicRequested.load());
    // The request is consumed as soon as the fade starts; from then on the pending flag carries
    // the panic over to the block that clears.
    EXPECT_TRUE (engine->panicPending);

    engine.run (Stereo (512));
    EXPECT_FALSE (engine->panicPending);
    EXPECT_TRUE (linesAreSilent (*engine));
    EXPECT_EQ (engine->outputStage.limiterEnvelope, 0.0f);
    EXPECT_TRUE (allZero (engine.runSilence (2.0))) << "no echo returns";

    const auto resumed = engine.run (impulse (samplesFor (60.0, 48000.0), 0, 0.5f));
    // The delay is still the 50 ms set by ringTail, so the echo of the new impulse is due at
    // sample 2400.
    EXPECT_GT (std::abs (resumed.left[samplesFor (50.0, 48000.0)]), 0.2f);
}

// Whatever a broken value left in a smoother or an envelope, a panic starts them all again.
TEST (BlockDriver, PanicRecoversFromPoisonedEnvelopesAndFollowers)
{
    Engine engine (44100.0);
    engine.set ("timeChangeMode", 0.0f);
    engine.set ("duck", 0.5f);
    engine.runSilence (0.1);

    // NaN suits this test because it spreads: a smoother that computes its next value from the
    // last one can never leave it by itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine->outputStage.duckEnvelope[0] = nan;
    engine->outputStage.wetGainSmoothed[1] = nan;
    engine->outputStage.limiterEnvelope = nan;
    engine->delayTime.repitchPosition[0] = static_cast<double> (nan);
    engine->delayTime.repitchVelocity[1] = static_cast<double> (nan);
    engine->panicRequested.store (true);
    // 50 ms leaves room for both the fade and the clear before the new impulse is sent.
    engine.runSilence (0.05);

    const auto out = engine.run (impulse (44100, 0, 0.5f));
    EXPECT_TRUE (allFinite (out));
    // The first sample shows that the dry signal passes at its own level again, with no gain left
    // broken.
    EXPECT_NEAR (out.left[0], 0.5f, 1.0e-3f);
    EXPECT_GT (std::abs (out.left[samplesFor (437.5, 44100.0)]), 0.2f) << "echoes again at the delay";
}

TEST (BlockDriver, ClearRequestWaitsForItsChannelsTailFade)
{
    Engine engine (44100.0);
    ringTail (engine);

    engine->clearRequested[0].store (true);
    engine.runSilence (0.2);
    // The request alone must not cut a sounding tail; it stays raised for as long as the channel
    // is audible.
    EXPECT_TRUE (engine->clearRequested[0].load()) << "untouched while the fade is open";
    EXPECT_GT (peak (engine->delayLines.delayLineLeft), 0.0f);

    // Killing the tail is what closes the fade, and that in turn lets the waiting request go ahead
    // one block later.
    engine->tailKilled[0].store (true);
    engine.run (Stereo (512));
    EXPECT_TRUE (engine->clearRequested[0].load()) << "the fade closes during this block";
    engine.run (Stereo (512));
    EXPECT_FALSE (engine->clearRequested[0].load());
    EXPECT_EQ (peak (engine->delayLines.delayLineLeft), 0.0f);
    EXPECT_GT (peak (engine->delayLines.delayLineRight), 0.0f) << "the other channel keeps its echoes";

    engine->tailKilled[0].store (false);
    // With the kill lifted the left output is open again, so the silence comes from the empty line
    // and not from a closed fade.
    EXPECT_EQ (peak (engine.runSilence (1.0).left), 0.0f);
}

TEST (BlockDriver, LineClearRequestEmptiesBothLinesAtTheStartOfTheNextBlock)
{
    Engine engine (44100.0);
    ringTail (engine);

    engine->requestDelayLinesClear();
    // Starts listening at the first sample of the next block, so the lines must be emptied before
    // that block is rendered.
    EXPECT_TRUE (allZero (engine.runSilence (1.0))) << "no fade to wait for, no echo after";
    EXPECT_FALSE (engine->delayLinesClearRequested.load());
}

// INIT asks from the message thread while audio runs on its own thread: the clear must happen
// inside the audio thread's next block, and nothing of the old echoes may come back.
TEST (BlockDriver, LineClearRequestedWhileAudioRunsLeavesTheLinesSilent)
{
    Engine engine (48000.0, 256);
    ringTail (engine);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        // From here until the join, only this thread may run the engine; the test thread touches
        // nothing but the atomic request.
        while (running.load())
            engine.run (Stereo (256));
    });

    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    engine->requestDelayLinesClear();

    // The audio thread lowers the flag, so leaving this loop means that it has taken the request.
    while (engine->delayLinesClearRequested.load())
        std::this_thread::yield();

    running.store (false);
    // Joining first hands the engine back to the test thread, which can then run it without a data
    // race.
    audio.join();

    EXPECT_TRUE (allZero (engine.runSilence (1.0)));
}

TEST (BlockDriver, StandaloneProgramCountsAsAlwaysPlaying)
{
    struct Case { juce::AudioProcessor::WrapperType wrapper; bool linesCleared; };
    // The same stopped transport has two outcomes: under VST3 the lines are emptied, while the
    // standalone program keeps its echoes.
    const Case cases[] = { { juce::AudioProcessor::wrapperType_Standalone, false },
                           { juce::AudioProcessor::wrapperType_VST3, true } };

    for (const auto& c : cases)
    {
        // JUCE reads this setting when a processor is constructed, so it must be in place before
        // the engine is created. It is reset straight afterwards so that processors made later do
        // not inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        Engine engine (44100.0);
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        // The standalone program's play head reports a position but never playing: here a
        // transport that played and then stopped.
        auto& head = engine.attachPlayHead();
        head.ppq = 0.0;
        head.playing = true;
        ringTail (engine);
        head.playing = false;
        // Long enough for a stop to fade out and clear the lines, so lines that still ring
        // afterwards were deliberately left alone.
        engine.runSilence (0.2);

        EXPECT_EQ (linesAreSilent (*engine), c.linesCleared) << c.wrapper;
        // The ramp's end position tells the cases apart: closed at 0 after a real stop, fully open
        // at 1 when the stop is ignored.
        EXPECT_EQ (engine->switchRamps.transportRamp.getCurrentValue(), c.linesCleared ? 0.0f : 1.0f);
        EXPECT_EQ (engine->hostPlaying, ! c.linesCleared);
        EXPECT_FALSE (engine->transportRestarted);
    }
}
