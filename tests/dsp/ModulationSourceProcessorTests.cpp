/*
 * Runs a complete KorvidAudioProcessor block by block and checks what its modulation sources
 * publish. The fixture prepares the processor and silences the input; a test then sets parameters
 * or host fields, calls runBlock and reads the slots through getSourceValue or looks at the
 * processor's state directly. Settings have to be in place before the block that should use them,
 * and after a reset the slots read 0 until a block has run. Where exact numbers depend on random
 * draws or on history, a test keeps a twin in step: a juce::Random with the same seed, or a second
 * processor given the same calls.
 */
#include "dsp/EngineMath.h"
#include "dsp/RandomDraws.h"
#include "processor/KorvidAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
    // Slot numbers as getSourceValue takes them. Only the first LFO and Wander are named: the LFOs
    // fill slots 0 to 3 and the Wanders 4 to 7, so a change in their number shifts everything
    // after them.
    enum Source { lfo1 = 0, wander1 = 4, seq1 = 8, seq2 = 9, modWheel = 10, velocity = 11, aftertouch = 12, inputEnv = 13 };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    class ModulationSources : public testing::Test
    {
    protected:
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        juce::AudioBuffer<float> input { 2, blockSize };

        // Also called by hand inside a test to start over. It restarts the sources and silences
        // the buffer but keeps the same processor object, so parameters set earlier are not put
        // back here.
        void SetUp() override
        {
            processor->prepareToPlay (sampleRate, blockSize);
            processor->resetModulationSources();
            input.clear();
        }

        // Takes values in the parameter's own units, such as a wave index or a percentage, not
        // normalised to 0..1.
        void set (const juce::String& id, float value) { processor->setParameterValue (id, value); }
        void runBlock() { processor->updateModulationSources (blockSize, input); }
        float value (int source) const { return processor->getSourceValue (source); }

        // The position goes in together with the two flags, so that the block is run as one with a
        // playing host and a supplied position.
        void playHostAt (double ppq)
        {
            processor->hostPlaying = true;
            processor->ppqPositionValid = true;
            processor->ppqPosition = ppq;
        }

        // Every source held at its own constant value, so each published slot names its source.
        void giveEverySourceItsOwnValue()
        {
            // The square contributes +1 and the offset takes off 10 % per LFO, giving 0.9, 0.8,
            // 0.7 and 0.6. At 0.01 Hz one block covers about 0.0001 of a cycle, so the wave is
            // still in its first half when it is read.
            for (int i = 0; i < numLfos; ++i)
            {
                set (KorvidAudioProcessor::lfoParamID (i, "Wave"), 4.0f);   // Square: +1 at the start
                set (KorvidAudioProcessor::lfoParamID (i, "Sync"), 0.0f);
                set (KorvidAudioProcessor::lfoParamID (i, "Rate"), 0.01f);
                set (KorvidAudioProcessor::lfoParamID (i, "Unipolar"), 0.0f);
                set (KorvidAudioProcessor::lfoParamID (i, "Offset"), -10.0f * (i + 1));
            }

            // A range of 0 removes the random walk from the output, which leaves the offset alone:
            // 0.05, 0.1, 0.15 and 0.2.
            for (int i = 0; i < numWanders; ++i)
            {
                set (KorvidAudioProcessor::wanderParamID (i, "Range"), 0.0f);
                set (KorvidAudioProcessor::wanderParamID (i, "Unipolar"), 0.0f);
                set (KorvidAudioProcessor::wanderParamID (i, "Offset"), 5.0f * (i + 1));
            }

            // All steps of a sequencer share one value, 0.3 or 0.4, so the result does not depend
            // on which step is playing. Without slew that value is reached within the first block.
            for (int i = 0; i < numSeqs; ++i)
            {
                set (KorvidAudioProcessor::seqParamID (i, "Slew"), 0.0f);
                set (KorvidAudioProcessor::seqParamID (i, "Bipolar"), 0.0f);
                for (int step = 0; step < numSeqSteps; ++step)
                    set (KorvidAudioProcessor::seqParamID (i, KorvidAudioProcessor::seqStepSuffix (step)), 0.3f + 0.1f * i);
            }

            processor->modWheelValue = 0.11f;
            processor->velocityValue = 0.12f;
            processor->aftertouchValue = 0.13f;
            // A full-scale peak makes the follower rise from 0 to 0.45 in one block, a value no
            // other slot has.
            input.setSample (1, 7, -1.0f);
        }
    };
}

TEST_F (ModulationSources, PublishesEverySourceInItsOwnSlot)
{
    giveEverySourceItsOwnValue();
    runBlock();

    // Slot order: four LFOs, four Wanders, two sequencers, mod wheel, velocity, aftertouch, input
    // envelope. As the values all differ, two swapped slots cannot pass.
    const float expected[numModSources] = { 0.9f, 0.8f, 0.7f, 0.6f, 0.05f, 0.1f, 0.15f, 0.2f,
                                            0.3f, 0.4f, 0.11f, 0.12f, 0.13f, 0.45f };

    for (int source = 0; source < numModSources; ++source)
        EXPECT_NEAR (value (source), expected[source], 1.0e-5f) << "source " << source;
}

TEST_F (ModulationSources, SourceIndicesOutsideTheListReadZero)
{
    giveEverySourceItsOwnValue();
    runBlock();

    // -1 and 14 are the nearest indices on either side of the valid range 0 to 13.
    for (const int source : { -1, 14, 1000 })
        EXPECT_EQ (value (source), 0.0f) << source;
}

TEST_F (ModulationSources, InputEnvelopeRisesFastAndFallsSlowly)
{
    // Peak of each block (the sign and the channel do not matter), and the follower afterwards.
    struct Block { float peak; int channel; float envelope; };
    // The rows form one continuous run, each starting from the envelope the row before left.
    // Rising adds 45 % of the distance: 0.225 + 0.45 * (0.5 - 0.225) = 0.34875. Falling keeps 92
    // %: 0.34875 * 0.92 = 0.32085. Reordering or inserting a row changes the expected values after
    // it.
    const Block blocks[] = {
        { 0.5f, 0, 0.225f },        // 45 % of the way up
        { -0.5f, 1, 0.34875f },
        { 0.0f, 0, 0.32085f },      // 8 % of the way down
        { 0.0f, 0, 0.2951820f },
        { 2.0f, 1, 0.6123501f },    // limited to 1, though the rise is chosen on the true peak
        { 1.5f, 0, 0.7867926f },
        { 0.0f, 0, 0.7238492f },
    };

    for (const auto& b : blocks)
    {
        // Without this the peak of an earlier row, perhaps in the other channel, would still be in
        // the buffer and count again.
        input.clear();
        input.setSample (b.channel, 100, b.peak);
        runBlock();
        EXPECT_NEAR (value (inputEnv), b.envelope, 2.0e-6f) << "peak " << b.peak;
    }
}

// Broken samples: not finite, or beyond any audio signal's range.
TEST_F (ModulationSources, BrokenInputSamplesDoNotReachTheInputEnvelope)
{
    // The bad sample and the true peak in one channel or in two, in the body of the block or in
    // a short block's last samples.
    struct Case { int numSamples; int badChannel, badIndex; int peakChannel, peakIndex; };
    const Case cases[] = { { 512, 0, 3, 1, 9 }, { 512, 1, 300, 1, 17 }, { 37, 0, 36, 0, 35 }, { 1, 0, 0, 1, 0 } };

    // One float step past the limit, to test the boundary itself and not just values far beyond
    // it.
    const float beyondTheRange = std::nextafter (EngineMath::largestUsableSample, 1.0e6f);

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), beyondTheRange, -1.0e30f,
                             std::numeric_limits<float>::max() })
        for (const auto& c : cases)
        {
            // The expected value holds only for a follower that starts at 0, so each combination
            // begins with a fresh start and an empty buffer.
            SetUp();
            input.setSample (c.badChannel, c.badIndex, bad);
            input.setSample (c.peakChannel, c.peakIndex, -0.5f);

            // Only the true peak may count: 0.45 * 0.5 = 0.225. A bad sample taken as a peak and
            // limited to 1 would give 0.45 instead.
            processor->updateModulationSources (c.numSamples, input);
            EXPECT_NEAR (value (inputEnv), 0.225f, 1.0e-6f)
                << bad << " in a block of " << c.numSamples;

            // The follower feeds its own last value into the next block, so a NaN or infinity kept
            // in its state would still show after a silent block.
            input.clear();
            runBlock();
            EXPECT_TRUE (std::isfinite (value (inputEnv)));
        }
}

TEST_F (ModulationSources, MidiValuesCarryOverANewPreparationAndEverythingElseRestarts)
{
    giveEverySourceItsOwnValue();
    runBlock();
    // A live step unlike the painted 0.4 of SEQ 2, to tell whether a new preparation overwrites
    // the live pattern.
    processor->seqLiveSteps[1][3].store (0.77f);

    processor->prepareToPlay (sampleRate, blockSize);
    processor->resetModulationSources();

    // The MIDI slots read 0 here too. Their stored values survive the reset, but they are
    // published again only by the next block.
    for (int source = 0; source < numModSources; ++source)
        EXPECT_EQ (value (source), 0.0f) << "source " << source;

    // -1 means that no step has been played yet.
    EXPECT_EQ (processor->seqLastStep[0], -1);
    EXPECT_EQ (processor->inputEnvelope, 0.0f);
    EXPECT_EQ (processor->seqLiveSteps[1][3].load(), 0.77f);

    input.clear();
    runBlock();
    EXPECT_FLOAT_EQ (value (modWheel), 0.11f);
    EXPECT_FLOAT_EQ (value (velocity), 0.12f);
    EXPECT_FLOAT_EQ (value (aftertouch), 0.13f);
}

TEST_F (ModulationSources, DrawsComeFromOneGeneratorInSourceOrder)
{
    // Entering the locked mode resets each of the four default LFOs (three draws each); then each
    // Wander takes its first step (one draw each).
    playHostAt (0.0);
    runBlock();

    // Seeded like the processor's own generator, so it yields the same sequence as long as both
    // make the same draws in the same order.
    juce::Random reference { 0x4B564D4F };
    float expectedSampleHold[numLfos];

    for (auto& sampleHold : expectedSampleHold)
    {
        // Only the first of the three draws is compared. The other two are made and dropped to
        // keep the reference aligned for the next LFO and for the Wanders after it.
        sampleHold = RandomDraws::bipolar (reference);
        RandomDraws::bipolar (reference);
        RandomDraws::bipolar (reference);
    }

    for (int i = 0; i < numLfos; ++i)
        EXPECT_EQ (processor->lfoStates[i].sampleHoldValue, expectedSampleHold[i]) << "LFO " << i + 1;

    // The reference carries on where the LFO loop stopped, so this loop has to come second. From a
    // walk at 0, the first target is the draw times the feel of 0.5 times the largest step of 1.5;
    // at 0.75 or less in size it never meets the limit of 1.
    for (int i = 0; i < numWanders; ++i)
        EXPECT_FLOAT_EQ (processor->wanderStates[i].target, RandomDraws::bipolar (reference) * 0.5f * 1.5f)
            << "Wander " << i + 1;
}

TEST_F (ModulationSources, SequencerStepsAtItsDivisionWithTheHost)
{
    // SEQ 1 plays its painted ramp, SEQ 2 the shifted ramp as a bipolar value.
    set (KorvidAudioProcessor::seqParamID (0, "Slew"), 0.0f);
    set (KorvidAudioProcessor::seqParamID (1, "Slew"), 0.0f);
    set (KorvidAudioProcessor::seqParamID (1, "Division"), 2.0f);   // "1/8"

    // Reads the step from the parameters, so the loop below tests the timing whatever the default
    // pattern holds.
    const auto painted = [this] (int seq, int step)
    {
        return KorvidAudioProcessor::readRawParameter (processor->parameters,
                                                       KorvidAudioProcessor::seqParamID (seq, KorvidAudioProcessor::seqStepSuffix (step)));
    };

    for (const double ppq : { 0.0, 0.25, 1.75, 3.0, 5.5, 9.0 })
    {
        playHostAt (ppq);
        runBlock();

        // At 9.0 beats SEQ 1 has made 36 steps and plays index 36 - 32 = 4, while SEQ 2 has made
        // 18 and plays index 2. Both have wrapped by then, a different number of times.
        const int step1 = static_cast<int> (std::floor (ppq / 0.25)) % 16;
        const int step2 = static_cast<int> (std::floor (ppq / 0.5)) % 16;
        EXPECT_NEAR (value (seq1), painted (0, step1), 1.0e-6f) << ppq;
        EXPECT_NEAR (value (seq2), 2.0f * painted (1, step2) - 1.0f, 1.0e-6f) << ppq;
    }

    // Still the block at 9.0 beats, where SEQ 2 is on index 2. This ties the default pattern to a
    // literal value, which the comparisons with the parameters above cannot do.
    EXPECT_NEAR (value (seq2), 2.0f * (5.0f / 7.0f) - 1.0f, 1.0e-3f);   // step 3 of the shifted ramp: 5/7
}

TEST_F (ModulationSources, PositionThatIsNotFiniteCountsAsNotSupplied)
{
    // The twin is told that the host plays but is never given a position, so it shows how the
    // sources run without one.
    auto unsupplied = std::make_unique<KorvidAudioProcessor>();
    unsupplied->prepareToPlay (sampleRate, blockSize);
    unsupplied->resetModulationSources();

    // 1.0e300 is finite, yet it has to be treated like the others.
    const double badPositions[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(), 1.0e300 };

    for (const double position : badPositions)
        for (int block = 0; block < 20; ++block)
        {
            playHostAt (position);
            unsupplied->hostPlaying = true;
            runBlock();
            unsupplied->updateModulationSources (blockSize, input);

            for (int source = 0; source < numModSources; ++source)
            {
                // Comparing alone is not enough: two equal infinities would pass the next check.
                ASSERT_TRUE (std::isfinite (value (source)));
                ASSERT_EQ (value (source), unsupplied->getSourceValue (source)) << "source " << source << " at " << position;
            }
        }
}

TEST_F (ModulationSources, TempoThatIsNotFiniteKeepsTheLastHostTempo)
{
    auto steady = std::make_unique<KorvidAudioProcessor>();
    steady->prepareToPlay (sampleRate, blockSize);
    steady->resetModulationSources();
    steady->blockBpm = 90.0;

    // The last good tempo sits in hostBpm while the current block's tempo is NaN. The sources
    // should then run exactly like the twin, whose block tempo is a valid 90.
    processor->hostBpm.store (90.0);
    processor->blockBpm = std::numeric_limits<double>::quiet_NaN();

    // 200 blocks last about 2.13 s, or 3.2 beats at 90 BPM, long enough for a different tempo to
    // show in the synced sources.
    for (int block = 0; block < 200; ++block)
    {
        runBlock();
        steady->updateModulationSources (blockSize, input);

        for (int source = 0; source < numModSources; ++source)
            ASSERT_EQ (value (source), steady->getSourceValue (source)) << "source " << source;
    }
}

TEST_F (ModulationSources, SyncedRatesFollowTheHostTempo)
{
    struct Case { double bpm; int division; float lfoHz; float wanderHz; float seqHz; };
    // The three lists have their own order: a higher index makes the LFO faster and the Wander
    // slower. Indices outside a list are limited to its ends, so -5 acts as 0, and 9 gives the
    // sequencer its last rate, 8 steps per beat: 2 beats per second * 8 = 16 Hz.
    const Case cases[] = {
        { 120.0, 9, 0.5f, 0.03125f, 16.0f },   // index 9 lies beyond the sequencer's seven rates
        { 120.0, 0, 2.0f / 256.0f, 8.0f, 2.0f },
        { 90.0, 4, 1.5f / 32.0f, 0.375f, 6.0f },
        { 60.0, -5, 1.0f / 256.0f, 4.0f, 1.0f },
        { 60.0, 40, 8.0f, 1.0f / 256.0f, 8.0f },
    };

    for (const auto& c : cases)
    {
        processor->hostBpm.store (c.bpm);
        EXPECT_FLOAT_EQ (processor->getLfoRateHz (c.division), c.lfoHz) << c.bpm << " " << c.division;
        EXPECT_FLOAT_EQ (processor->getWanderRateHz (c.division), c.wanderHz) << c.bpm << " " << c.division;
        EXPECT_FLOAT_EQ (processor->getSeqRateHz (c.division), c.seqHz) << c.bpm << " " << c.division;
    }
}

TEST_F (ModulationSources, AdvancingEverySourceAllocatesNothing)
{
    for (int i = 0; i < numLfos; ++i)
    {
        set (KorvidAudioProcessor::lfoParamID (i, "Wave"), static_cast<float> (5 + i % 2));
        set (KorvidAudioProcessor::lfoParamID (i, "Retrigger"), 1.0f);
        set (KorvidAudioProcessor::lfoParamID (i, "Fade"), 1.0f);
        set (KorvidAudioProcessor::lfoParamID (i, "SmoothRandom"), 50.0f);
    }

    for (int i = 0; i < numWanders; ++i)
    {
        set (KorvidAudioProcessor::wanderParamID (i, "Rate"), 2.0f);
        set (KorvidAudioProcessor::wanderParamID (i, "Retrigger"), 1.0f);
    }

    for (int i = 0; i < numSeqs; ++i)
    {
        set (KorvidAudioProcessor::seqParamID (i, "AutoRandom"), 1.0f);
        set (KorvidAudioProcessor::seqParamID (i, "Retrigger"), 1.0f);
    }

    input.setSample (0, 0, 0.7f);
    // Counting starts here, after the parameters are set, so only the blocks below are measured.
    const AllocationCounter allocations;

    for (int block = 0; block < 500; ++block)
    {
        // The periods 7, 11, 3 and 2 share no factor, so all combinations of the four flags occur
        // within 7 * 11 * 3 * 2 = 462 blocks, fewer than the 500 that run.
        processor->noteOnInBlock = block % 7 == 0;
        processor->transportRestarted = block % 11 == 0;
        processor->hostPlaying = block % 3 != 0;
        processor->ppqPositionValid = block % 2 == 0;
        // Runs from -3.0 to 46.9 beats, so positions before the start of the song are covered as
        // well.
        processor->ppqPosition = block * 0.1 - 3.0;
        runBlock();
    }

    EXPECT_EQ (allocations.count(), 0u);
}

TEST_F (ModulationSources, AutoRandomPlaysThePaintedStepsUntilThePatternWraps)
{
    set (KorvidAudioProcessor::seqParamID (0, "Slew"), 0.0f);
    processor->setSeqAutoRandomise (0, true);

    const auto painted = [this] (int step)
    {
        return KorvidAudioProcessor::readRawParameter (processor->parameters,
                                                       KorvidAudioProcessor::seqParamID (0, KorvidAudioProcessor::seqStepSuffix (step)));
    };

    // 0.0853 steps per block: the sixteen steps take 188 blocks, then the live steps are redrawn.
    for (int block = 0; block < 187; ++block)
    {
        runBlock();
        // seqLastStep is read after the block and names the step that block has just played.
        ASSERT_NEAR (value (seq1), painted (processor->seqLastStep[0]), 1.0e-6f) << block;
    }

    runBlock();
    EXPECT_EQ (processor->seqLastStep[0], 0);

    int stepsStillPainted = 0;
    for (int step = 0; step < numSeqSteps; ++step)
        stepsStillPainted += processor->seqLiveSteps[0][step].load() == painted (step) ? 1 : 0;

    // One or two redrawn steps may match their painted value by chance; three or more count as a
    // pattern that was not redrawn.
    EXPECT_LT (stepsStillPainted, 3);
}
