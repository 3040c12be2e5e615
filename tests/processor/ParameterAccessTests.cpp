/*
 * Tests how the processor's parameters are written by ID and read back, either by ID or through
 * the pointers it caches. Each ParameterAccess test gets a new processor, so it starts from the
 * defaults. Writes go through setParameterValue or setParameterNormalised, and the results are
 * observed in the raw atomic values, in a listener's counts or in the undo manager. The closing
 * ParameterReading test needs no processor: it fixes how a raw float, or a null pointer, is turned
 * into a switch, an index or a number.
 */
#include "processor/KorvidAudioProcessor.h"
#include "processor/ParameterReading.h"
#include "support/HostNotifications.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class ParameterAccess : public testing::Test
    {
    protected:
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();

        // Only for IDs that exist: getRawParameterValue returns null for an unknown one, and the
        // result is dereferenced at once. The value is in the parameter's own units, not
        // normalised.
        float raw (const char* id) { return processor->parameters.getRawParameterValue (id)->load(); }
    };
}

TEST_F (ParameterAccess, SetValueSnapsToTheIntervalAndLimitsToTheRange)
{
    struct Case { const char* id; float written; float stored; };
    // The cases run in turn on one processor, so a write starts from what earlier cases left.
    // Values outside the range land on its nearer end, as 40 repeats become 32 and -4 become 1;
    // values inside go to the nearest step, as 1234.567 becomes 1234.57.
    const Case cases[] = {
        { "feedbackL", 0.46f + 0.00004f, 0.46f },   // less than half an interval above
        { "feedbackL", 2.0f, 0.985f },
        { "gateRepeats", 40.0f, 32.0f },
        { "gateRepeats", -4.0f, 1.0f },
        { "delayL", 1234.567f, 1234.57f },
        { "bbdStages", 5.0f, 5.0f },
        { "pingPong", 1.0f, 1.0f },
        { "limiterThreshold", 3.0f, -0.3f },
    };

    for (const auto& c : cases)
    {
        processor->setParameterValue (c.id, c.written);
        EXPECT_FLOAT_EQ (raw (c.id), c.stored) << c.id << " <- " << c.written;
    }
}

TEST_F (ParameterAccess, SetNormalisedLimitsToZeroOne)
{
    processor->setParameterNormalised ("mixL", 1.5f);
    EXPECT_EQ (raw ("mixL"), 1.0f);
    processor->setParameterNormalised ("mixL", -0.5f);
    EXPECT_EQ (raw ("mixL"), 0.0f);
}

TEST_F (ParameterAccess, EachChangeIsOneHostGestureAndAnUnchangedValueIsNone)
{
    HostNotifications host;
    processor->addListener (&host);

    processor->setParameterValue ("feedbackL", 0.46f);   // already the value
    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (host.gestureBegins, 0);

    processor->setParameterValue ("feedbackL", 0.7f);
    EXPECT_EQ (host.changes, 1);
    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);

    // Unknown IDs are ignored by both setters, so the count stays at the 1 left by the write of
    // 0.7.
    processor->setParameterValue ("noSuchParameter", 1.0f);
    processor->setParameterNormalised ("noSuchParameter", 1.0f);
    EXPECT_EQ (host.changes, 1);

    // The listener is a local and dies before the fixture's processor, so it has to be removed
    // first. The checks above are all non-fatal, so a failed one still reaches this line.
    processor->removeListener (&host);
}

TEST_F (ParameterAccess, WritesOpenNoUndoTransaction)
{
    processor->setParameterValue ("feedbackL", 0.7f);
    // The parameter tree writes pending values into its state lazily; copyState forces that now,
    // so the change reaches the undo manager before the actions are counted.
    processor->parameters.copyState();
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), 1);
    // The empty name shows that the write did not begin a named transaction.
    EXPECT_EQ (processor->undoManager.getCurrentTransactionName(), juce::String());
}

TEST_F (ParameterAccess, ReadRawParameterGivesZeroForUnknownIds)
{
    // Zero stands for an unknown ID here, so a caller cannot tell it from a parameter whose value
    // is 0.
    EXPECT_EQ (KorvidAudioProcessor::readRawParameter (processor->parameters, "noSuchParameter"), 0.0f);
    EXPECT_FLOAT_EQ (KorvidAudioProcessor::readRawParameter (processor->parameters, "delayR"), 661.3f);
}

TEST_F (ParameterAccess, EveryCachedPointerIsFilled)
{
    const auto& m = processor->mainParams;
    // The members are listed by hand, so a pointer added to one of these structs is checked only
    // once it is added to its list here.
    for (auto* pointer : { m.timingMode, m.bypassL, m.bypassR, m.linkTime, m.linkFeedback, m.linkTone,
                           m.linkMix, m.bucketBrigade, m.freeze, m.pingPong, m.bbdStages, m.toneMode,
                           m.pitchWindowMode, m.gateEnabled, m.gateMode, m.gateRepeats, m.gateTime,
                           m.gateHold, m.gateRelease, m.timeChangeMode, m.inputLevel, m.outputLevel,
                           m.limiterThreshold, m.diffusion, m.bbdCompander, m.bbdLimiter })
        EXPECT_NE (pointer, nullptr);

    // These two are cached as parameter objects rather than raw values, so they are identified by
    // ID.
    EXPECT_EQ (m.syncDivL->getParameterID(), "syncDivL");
    EXPECT_EQ (m.syncDivR->getParameterID(), "syncDivR");

    for (const auto& lfo : processor->lfoParams)
        for (auto* pointer : { lfo.wave, lfo.rate, lfo.sync, lfo.division, lfo.playSync, lfo.phase,
                               lfo.unipolar, lfo.retrigger, lfo.fade, lfo.offset, lfo.smoothRandom })
            EXPECT_NE (pointer, nullptr);

    for (const auto& wander : processor->wanderParams)
        for (auto* pointer : { wander.rate, wander.sync, wander.division, wander.feel, wander.smooth,
                               wander.range, wander.unipolar, wander.retrigger, wander.offset })
            EXPECT_NE (pointer, nullptr);

    for (const auto& seq : processor->seqParams)
    {
        for (auto* pointer : { seq.division, seq.bipolar, seq.retrigger, seq.playSync, seq.slew, seq.autoRandom })
            EXPECT_NE (pointer, nullptr);
        for (auto* pointer : seq.steps)
            EXPECT_NE (pointer, nullptr);
    }

    for (const auto& row : processor->modRowParams)
        for (auto* pointer : { row.enabled, row.source, row.destination, row.depth })
            EXPECT_NE (pointer, nullptr);

    // The pointers lead to the right parameters, not just to some parameter.
    EXPECT_EQ (processor->lfoParams[2].smoothRandom, processor->parameters.getRawParameterValue ("lfo3SmoothRandom"));
    // Array indices start at 0 and the numbers in IDs at 1: seqParams[1] is seq2 and steps[6] is
    // its Step07. Comparing addresses proves identity even where two parameters hold equal values.
    EXPECT_EQ (processor->seqParams[1].autoRandom, processor->parameters.getRawParameterValue ("seq2AutoRandom"));
    EXPECT_EQ (processor->seqParams[1].steps[6], processor->parameters.getRawParameterValue ("seq2Step07"));
    EXPECT_EQ (processor->modRowParams[15].depth, processor->parameters.getRawParameterValue ("mod16Depth"));
    EXPECT_EQ (processor->mainParams.bbdLimiter, processor->parameters.getRawParameterValue ("bbdLimiter"));
}

TEST (ParameterReading, SwitchIndexAndMissingConventions)
{
    std::atomic<float> value { 0.5f };
    EXPECT_FALSE (ParameterReading::isOn (&value));   // exactly 0.5 is off
    value = 0.51f;
    EXPECT_TRUE (ParameterReading::isOn (&value));
    value = 2.9f;
    EXPECT_EQ (ParameterReading::index (&value), 2);   // truncated, not rounded
    value = -0.9f;
    // Truncation goes towards zero, so -0.9 gives 0 and not -1.
    EXPECT_EQ (ParameterReading::index (&value), 0);

    // A null pointer reads as off or zero; indexOr lets the caller choose another result.
    EXPECT_FALSE (ParameterReading::isOn (nullptr));
    EXPECT_EQ (ParameterReading::index (nullptr), 0);
    EXPECT_EQ (ParameterReading::number (nullptr), 0.0f);
    EXPECT_EQ (ParameterReading::indexOr (nullptr, 9), 9);
}
