/*
 * Drives the modulation sources and the matrix through whole processed blocks and checks the
 * published source values, the displayed delay times and the echoes heard. MIDI events and the
 * play head's position go in, a block is run, and the results are read afterwards, so nothing can
 * be checked before the block that publishes it. Several tests keep one engine through a table of
 * blocks, because held values and the envelope carry over from block to block. The last test
 * counts allocations while all of this runs together.
 */
#include "EngineTestSupport.h"
#include "ModulationSourceFullPatch.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

// The modulation sources and the matrix as a host drives them: MIDI and a play head into
// processBlock, published values and delay times out.

namespace
{
    // Positions in the published values, counted from 0. The choice values below are one higher,
    // since choice 0 is "Off": the mod wheel is 10 here and 11 as a row's source.
    enum Source { lfo1 = 0, seq1 = 8, seq2 = 9, modWheel = 10, velocity = 11, aftertouch = 12, inputEnv = 13 };
    enum SourceChoice { modWheelChoice = 11 };
    enum DestinationChoice { delayLChoice = 1, feedbackLChoice = 3 };

    using EngineTest::Engine;

    // The destination is the parameter's choice value, so callers pass delayLChoice and not the
    // index Destination::delayL.
    void setRow (Engine& engine, int row, int source, int destination, float depth)
    {
        engine->setParameterValue (KorvidAudioProcessor::modParamID (row, "Enabled"), 1.0f);
        engine->setParameterValue (KorvidAudioProcessor::modParamID (row, "Source"), static_cast<float> (source));
        engine->setParameterValue (KorvidAudioProcessor::modParamID (row, "Destination"), static_cast<float> (destination));
        engine->setParameterValue (KorvidAudioProcessor::modParamID (row, "Depth"), depth);
    }

    // Sends the controller and runs one block of 512 samples, after which the new value and what
    // it moves have been published. Rows that should act in that block must be set before.
    void setModWheel (Engine& engine, int value)
    {
        engine.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, value), 0);
        engine.runSilence (512.0 / engine.sampleRate);
    }

    // The first sample at or after `from` whose magnitude reaches half of the impulse.
    long firstEchoAfter (const EngineTest::Stereo& output, size_t from, bool left)
    {
        const auto& x = left ? output.left : output.right;

        for (size_t i = from; i < x.size(); ++i)
            if (std::abs (x[i]) >= 0.5f)
                return static_cast<long> (i - from);

        // With no echo the caller's + 1 turns this into a delay of 0, which fails the comparisons.
        return -1;
    }

    long echoDelayInSamples (Engine& engine, bool left)
    {
        // Three seconds must outlast the longest delay measured; the linked right side in free
        // timing reaches about 2.5 s.
        const size_t length = static_cast<size_t> (3.0 * engine.sampleRate);
        const auto output = engine.run (EngineTest::impulse (length, 0, 1.0f));
        // The search begins at sample 1 to skip the impulse at 0, and the offset it returns counts
        // from there, hence the + 1: an echo at 24000 is found as 23999.
        return firstEchoAfter (output, 1, left) + 1;
    }
}

TEST (ModulationSourcesInEngine, MidiValuesArePublishedAndHeldAcrossBlocks)
{
    // The three numbers are the values expected after the block, on any MIDI channel. Of two notes
    // in a block the later velocity counts, 20 and not 100; the empty block must leave everything
    // as it was; key pressure replaces channel pressure.
    struct Block { std::vector<juce::MidiMessage> messages; float wheel, velocity, aftertouch; };
    const Block blocks[] = {
        { { juce::MidiMessage::controllerEvent (5, 1, 64) }, 64.0f / 127.0f, 0.0f, 0.0f },
        { { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (2, 64, (juce::uint8) 20) },
          64.0f / 127.0f, 20.0f / 127.0f, 0.0f },
        { { juce::MidiMessage::channelPressureChange (3, 90) }, 64.0f / 127.0f, 20.0f / 127.0f, 90.0f / 127.0f },
        { {}, 64.0f / 127.0f, 20.0f / 127.0f, 90.0f / 127.0f },
        { { juce::MidiMessage::aftertouchChange (1, 60, 30), juce::MidiMessage::controllerEvent (1, 1, 0) },
          0.0f, 20.0f / 127.0f, 30.0f / 127.0f },
    };

    Engine engine (48000.0);

    for (size_t b = 0; b < std::size (blocks); ++b)
    {
        for (const auto& message : blocks[b].messages)
            engine.midi.addEvent (message, 0);

        engine.runSilence (512.0 / 48000.0);
        EXPECT_NEAR (engine->getSourceValue (modWheel), blocks[b].wheel, 1.0e-6f) << "block " << b;
        EXPECT_NEAR (engine->getSourceValue (velocity), blocks[b].velocity, 1.0e-6f) << "block " << b;
        EXPECT_NEAR (engine->getSourceValue (aftertouch), blocks[b].aftertouch, 1.0e-6f) << "block " << b;
    }
}

TEST (ModulationSourcesInEngine, InputEnvelopeReadsTheBlockInputBeforeProcessing)
{
    // The envelope moves 45 % of the way up to a higher peak and loses 8 % per block when the peak
    // is below it: 0.45 * 0.5 = 0.225, later 0.34875 * 0.92 = 0.32085. Peaks above 1 count as 1,
    // so 2.0 lifts 0.295182 by 0.45 * 0.704818 to 0.61235.
    struct Block { float peak; float envelope; };
    const Block blocks[] = { { 0.5f, 0.225f }, { 0.5f, 0.34875f }, { 0.0f, 0.32085f }, { 0.0f, 0.2951820f },
                             { 2.0f, 0.6123501f }, { 1.5f, 0.7867926f }, { 0.0f, 0.7238492f } };

    Engine engine (48000.0);
    engine.set ("mixL", 1.0f);   // the output no longer holds the input
    engine.set ("mixR", 1.0f);

    for (const auto& b : blocks)
    {
        EngineTest::Stereo input (512);
        // A single negative sample in the right channel alone, so the envelope has to take
        // magnitudes and look at both channels.
        input.right[200] = -b.peak;
        engine.run (input);
        EXPECT_NEAR (engine->getSourceValue (inputEnv), b.envelope, 2.0e-6f) << "peak " << b.peak;
    }
}

TEST (ModulationSourcesInEngine, SequencersStepAtTheirDivisionWithTheHost)
{
    Engine engine (48000.0);
    auto& head = engine.attachPlayHead();
    head.playing = true;

    engine.set ("seq1Division", 2.0f);   // "1/8", SEQ 1 unipolar
    // Without slew the value is at the painted step within the block; otherwise it would still be
    // gliding there from the previous position.
    engine.set ("seq1Slew", 0.0f);
    engine.set ("seq2Slew", 0.0f);       // "1/16", SEQ 2 bipolar

    const auto painted = [&engine] (int seq, int step)
    {
        return KorvidAudioProcessor::readRawParameter (engine->parameters,
                                                       KorvidAudioProcessor::seqParamID (seq, KorvidAudioProcessor::seqStepSuffix (step)));
    };

    // The positions jump, so the step must follow from the host position and not from counting
    // blocks. At 13.0 the first sequence is at 26 mod 16 = step 10, the second at 52 mod 16 = step
    // 4.
    for (const double ppq : { 0.0, 0.5, 0.75, 2.25, 7.5, 8.0, 13.0 })
    {
        head.ppq = ppq;
        engine.runSilence (512.0 / 48000.0);

        const int step1 = static_cast<int> (std::floor (ppq / 0.5)) % 16;
        const int step2 = static_cast<int> (std::floor (ppq / 0.25)) % 16;
        EXPECT_NEAR (engine->getSourceValue (seq1), painted (0, step1), 1.0e-6f) << ppq;
        // The painted steps run from 0 to 1, and the bipolar sequence spreads them over -1 to 1.
        EXPECT_NEAR (engine->getSourceValue (seq2), 2.0f * painted (1, step2) - 1.0f, 1.0e-6f) << ppq;
    }
}

TEST (ModulationSourcesInEngine, LockedLfoSitsWhereTheHostPositionPutsIt)
{
    // The phase is the position divided by 4 plus the offset of a quarter cycle: 3.0 gives 0.75 +
    // 0.25, which wraps to 0; 4.0 gives 0.25; 5.0 gives 0.5, where wave 4 has flipped to -1.
    struct Case { int wave; double ppq; float expected; };
    const Case cases[] = {
        { 0, 3.0, 0.0f }, { 1, 3.0, -1.0f }, { 2, 3.0, -1.0f }, { 3, 3.0, 1.0f }, { 4, 3.0, 1.0f },   // phase 0
        { 0, 4.0, 1.0f }, { 1, 4.0, 0.0f }, { 2, 4.0, -0.5f }, { 3, 4.0, 0.5f }, { 4, 5.0, -1.0f },
    };

    Engine engine (48000.0);
    auto& head = engine.attachPlayHead();
    head.playing = true;
    engine.set ("lfo1Unipolar", 0.0f);
    engine.set ("lfo1Phase", 90.0f);   // "1/1" by default: 4 quarter notes per cycle

    for (const auto& c : cases)
    {
        engine.set ("lfo1Wave", static_cast<float> (c.wave));
        head.ppq = c.ppq;
        engine.runSilence (512.0 / 48000.0);
        EXPECT_NEAR (engine->getSourceValue (lfo1), c.expected, 1.0e-6f) << "wave " << c.wave << " at " << c.ppq;
    }
}

TEST (ModulationSourcesInEngine, ModWheelRowMovesTheLeftDelayInFreeTiming)
{
    for (const bool linked : { false, true })
    {
        Engine engine (48000.0);
        engine.wetOnly();
        engine.set ("linkTime", linked ? 1.0f : 0.0f);
        setRow (engine, 0, modWheelChoice, delayLChoice, 100.0f);
        setModWheel (engine, 64);

        // The parameter keeps its base value while the matrix moves the delay, so the expected
        // time can be worked out from it after the block. The sum is capped at 1, the top of the
        // range.
        const auto moved = [&engine] (const char* id)
        {
            auto* parameter = engine->parameters.getParameter (id);
            const auto& range = parameter->getNormalisableRange();
            return range.snapToLegalValue (range.convertFrom0to1 (std::min (1.0f, parameter->getValue() + 0.5f * 64.0f / 127.0f)));
        };

        const double expectedLeft = moved ("delayL");
        const double expectedRight = linked ? moved ("delayR") : 661.3;

        EXPECT_NEAR (engine->getDisplayDelayMs (0), expectedLeft, 1.0e-3) << linked;
        EXPECT_NEAR (engine->getDisplayDelayMs (1), expectedRight, 1.0e-3) << linked;

        engine.runSilence (2.0);   // let the delay time settle on the new target
        // 48 samples make a millisecond at this rate. The echo is measured as well as the display,
        // so that a right number over a wrong delay would show.
        EXPECT_NEAR (echoDelayInSamples (engine, true), expectedLeft * 48.0, 2.0) << linked;
        EXPECT_NEAR (echoDelayInSamples (engine, false), expectedRight * 48.0, 2.0) << linked;
    }
}

TEST (ModulationSourcesInEngine, ModWheelRowMovesTheLeftSyncDivisionInSyncTiming)
{
    // Half depth at full wheel: a quarter of the range, 4.25 divisions. Left "1/4" (9) becomes
    // "1/2T" (13, 4/3 beats); a linked right "1/8" (6) becomes "1/4T" (10, 2/3 beats).
    for (const bool linked : { false, true })
    {
        Engine engine (48000.0);
        engine.wetOnly();
        engine.set ("timingMode", 1.0f);
        engine.set ("linkTime", linked ? 1.0f : 0.0f);
        setRow (engine, 0, modWheelChoice, delayLChoice, 50.0f);
        setModWheel (engine, 127);

        // A beat lasts 500 ms here, the tempo of 120 BPM that applies with no play head attached.
        // The left side comes to about 666.7 ms, or 32000 samples.
        const double expectedLeft = 4.0 / 3.0 * 500.0;
        const double expectedRight = linked ? 2.0 / 3.0 * 500.0 : 250.0;

        EXPECT_NEAR (engine->getDisplayDelayMs (0), expectedLeft, 1.0e-6) << linked;
        EXPECT_NEAR (engine->getDisplayDelayMs (1), expectedRight, 1.0e-6) << linked;

        engine.runSilence (1.0);
        EXPECT_NEAR (echoDelayInSamples (engine, true), expectedLeft * 48.0, 2.0) << linked;
        EXPECT_NEAR (echoDelayInSamples (engine, false), expectedRight * 48.0, 2.0) << linked;
    }
}

TEST (ModulationSourcesInEngine, DisplayAmountsSumTheRowsOnADestination)
{
    // With the wheel at full, a row gives half its depth: -100 and -60 make -0.5 - 0.3 = -0.8.
    // Opposite rows cancel to 0 yet the destination still counts as assigned.
    struct Case { float firstDepth; float secondDepth; float amount; };
    const Case cases[] = { { 100.0f, 0.0f, 0.5f }, { 100.0f, 100.0f, 1.0f }, { 100.0f, -100.0f, 0.0f },
                           { -100.0f, -60.0f, -0.8f }, { -100.0f, -100.0f, -1.0f } };

    for (const auto& c : cases)
    {
        Engine engine (48000.0);
        engine.set ("linkFeedback", 1.0f);
        setRow (engine, 0, modWheelChoice, feedbackLChoice, c.firstDepth);
        // The second row is not next to the first, so the sum has to run over the rows in between.
        setRow (engine, 5, modWheelChoice, feedbackLChoice, c.secondDepth);
        setModWheel (engine, 127);

        DestinationModulation modulation;
        engine->getDestinationModulation (modulation);

        EXPECT_NEAR (modulation.amount[Destination::feedbackL], c.amount, 1.0e-6f) << c.firstDepth << " " << c.secondDepth;
        EXPECT_NEAR (modulation.amount[Destination::feedbackR], c.amount, 1.0e-6f);
        EXPECT_TRUE (modulation.assigned[Destination::feedbackL]);
        EXPECT_TRUE (modulation.assigned[Destination::feedbackR]);
        EXPECT_FALSE (modulation.assigned[Destination::delayL]);
    }
}

TEST (ModulationSourcesInEngine, FullModulationPatchAllocatesNothing)
{
    Engine engine (48000.0, 512);
    auto& head = engine.attachPlayHead();
    head.playing = true;
    // The loop below reads the position back to advance it, so it needs a value before the first
    // block.
    head.ppq = 0.0;

    ModulationFullPatch::apply (*engine);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    // Room for the events is reserved once, ahead of the loop that reuses this buffer.
    midi.ensureSize (256);
    // Sizes from a single sample up to 4096, eight times the 512 given to the engine, so that
    // buffers grown on demand would be caught.
    const int blockSizes[] = { 512, 1, 64, 4096, 333, 2048 };

    for (int block = 0; block < 300; ++block)
    {
        const int n = blockSizes[block % 6];
        midi.clear();
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 0);
        // The velocity runs from 1 to 127, since a note-on with velocity 0 means a note-off in
        // MIDI.
        if (block % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) (1 + block % 127)), 0);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, block % 128), 0);

        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, std::sin (0.01f * static_cast<float> (block * n + i)));
        buffer.copyFrom (1, 0, buffer, 0, 0, n);

        // The transport stops for 10 of every 40 blocks, which takes the sources through both
        // states and the changes between them.
        head.playing = block % 40 < 30;
        // At 120 BPM a second is 2 quarter notes. Every 50th block jumps back by 8 as a loop in
        // the host would; the first jump, from about 2.4, lands at a negative position.
        head.ppq = *head.ppq + (block % 50 == 49 ? -8.0 : n / 48000.0 * 2.0);

        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
        // Created after the events, the signal and the view are ready, so that the count covers
        // processBlock and not the test's own preparations.
        const AllocationCounter allocations;
        engine->processBlock (view, midi);
        ASSERT_EQ (allocations.count(), 0u) << "block " << block;
    }
}
