/*
 * Pins down what hosts and saved sessions depend on: parameter IDs, order, ranges and defaults,
 * the choice texts and the tables of note lengths. The ParameterLayout tests each build a new
 * processor; two of them walk ExpectedParameters::rows and compare it with what the processor
 * registered. The plain tests below cover static helpers and tables, and only the destination test
 * among them needs a processor. Adding or removing a parameter means changing the layout, the
 * table and the count of 247 together.
 */
#include "processor/KorvidAudioProcessor.h"
#include "ExpectedParameters.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using ExpectedParameters::Kind;

    // Float is what remains when no other type matches, so an unknown parameter class, or a null
    // pointer, is also reported as Float.
    Kind kindOf (juce::AudioProcessorParameter* parameter)
    {
        if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr) return Kind::Choice;
        if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr) return Kind::Bool;
        if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr) return Kind::Int;
        return Kind::Float;
    }

    class ParameterLayout : public testing::Test
    {
    protected:
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
    };
}

TEST_F (ParameterLayout, HostSeesExactlyTheTableInHostOrder)
{
    const auto& hostParameters = processor->getParameters();
    // Both counts must match before the rows are compared: a parameter missing from the table
    // would otherwise go unnoticed, since the loop visits only the table's rows.
    ASSERT_EQ (hostParameters.size(), 247);
    ASSERT_EQ (std::size (ExpectedParameters::rows), 247u);

    for (const auto& row : ExpectedParameters::rows)
    {
        SCOPED_TRACE (row.id);
        // A juce::Array gives null for an index outside it, so a wrong row.index ends in the null
        // check below and not in a bad read.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[row.index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterIndex(), row.index);
        EXPECT_EQ (parameter->getParameterID(), juce::String (row.id));
        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_EQ (parameter->getVersionHint(), row.version);
        EXPECT_EQ (kindOf (parameter), row.kind);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getLabel(), juce::String());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        // Skew gets an absolute tolerance wider than the four float steps allowed for the range's
        // ends and interval.
        EXPECT_NEAR (range.skew, row.skew, 1.0e-5f);
        EXPECT_FALSE (range.symmetricSkew);

        // The framework reports the default after snapping it to the interval (1/7 reads as
        // 0.143), so defaults are compared within half an interval.
        const float defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        // With an interval of 0.001 the tolerance is 0.0006; with an interval of 1 it is 0.5001,
        // still too small to accept a neighbouring value.
        EXPECT_NEAR (defaultValue, row.defaultValue, row.interval * 0.5f + 1.0e-4f);

        if (row.kind == Kind::Choice)
        {
            // Only the number of entries is compared here; the texts of seven lists are checked in
            // ChoiceLists.
            EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (parameter)->choices.size(), row.numChoices);
        }
    }
}

TEST_F (ParameterLayout, FreshProcessorHoldsEveryDefaultAsItsRawValue)
{
    for (const auto& row : ExpectedParameters::rows)
    {
        SCOPED_TRACE (row.id);
        // Raw values are already in the parameter's own units, so they meet row.defaultValue
        // without the conversion that the host's normalised default needs.
        auto* raw = processor->parameters.getRawParameterValue (row.id);
        ASSERT_NE (raw, nullptr);
        EXPECT_NEAR (raw->load(), row.defaultValue, row.interval * 0.5f + 1.0e-4f);
    }
}

TEST_F (ParameterLayout, StepDefaultsAreExactSevenths)
{
    // The layout gives the single-precision sevenths; the framework snaps a reported default to
    // the 0.001 grid (1/7 reads 0.143), so only the ramp's ends can be compared exactly.
    const auto exactDefault = [this] (const char* id)
    {
        auto* parameter = processor->parameters.getParameter (id);
        return parameter->getNormalisableRange().convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (parameter)->getDefaultValue());
    };

    EXPECT_EQ (exactDefault ("seq1Step08"), 1.0f);
    EXPECT_EQ (exactDefault ("seq2Step06"), 0.0f);
    // 1/7 is 0.142857 and reads as 0.143, and 3/7 is 0.428571 and reads as 0.429. The larger gap,
    // 0.00043, fits within half of the 0.001 step.
    EXPECT_NEAR (exactDefault ("seq1Step02"), 1.0f / 7.0f, 0.0005f);
    EXPECT_NEAR (exactDefault ("seq2Step01"), 3.0f / 7.0f, 0.0005f);
}

TEST_F (ParameterLayout, DelayDefaultsFollowTheSkewedRange)
{
    auto* delayL = processor->parameters.getParameter ("delayL");
    // The position in the range is (437.5 - 0.05) / (8000 - 0.05) = 0.0547, and raising it to the
    // skew of 0.35 gives about 0.362.
    const float expected = std::pow ((437.5f - 0.05f) / (8000.0f - 0.05f), 0.35f);
    EXPECT_NEAR (delayL->getDefaultValue(), expected, 1.0e-5f);
    EXPECT_GT (delayL->getDefaultValue(), 0.3f);   // a linear range would give 0.055
}

TEST (ParameterIds, BuildersCountFromOne)
{
    // Callers pass array indices from 0, and the builders add one for the ID: index 3 gives
    // wander4.
    EXPECT_EQ (KorvidAudioProcessor::lfoParamID (0, "Rate"), "lfo1Rate");
    EXPECT_EQ (KorvidAudioProcessor::wanderParamID (3, "Feel"), "wander4Feel");
    EXPECT_EQ (KorvidAudioProcessor::seqParamID (1, "Step" + juce::String ("07")), "seq2Step07");
    EXPECT_EQ (KorvidAudioProcessor::modParamID (15, "Depth"), "mod16Depth");
    // The builder does not check the index, so a caller has to keep it in range.
    EXPECT_EQ (KorvidAudioProcessor::modParamID (16, "Depth"), "mod17Depth");   // names nothing
    // Step numbers are padded to two digits, unlike the numbers of LFOs, wanders, sequencers and
    // rows.
    EXPECT_EQ (KorvidAudioProcessor::seqStepSuffix (0), "Step01");
    EXPECT_EQ (KorvidAudioProcessor::seqStepSuffix (15), "Step16");
}

TEST (ParameterRanges, CentredRangeMapsTheCentreToTheMiddle)
{
    struct Case { float start, end, centre, interval, skew; };
    // The skew is log(0.5) / log(p), where p is the centre's linear position. For 0 to 10 with
    // centre 1, p is 0.1 and the skew 0.30103, since 0.1 raised to it is 0.5.
    const Case cases[] = { { 0.01f, 20.0f, 0.5f, 0.001f, 0.186904f },
                           { 0.0f, 10.0f, 1.0f, 0.01f, 0.301030f },
                           { 0.005f, 2.0f, 0.08f, 0.001f, 0.211267f } };

    for (const auto& c : cases)
    {
        const auto range = KorvidAudioProcessor::makeCentredRange (c.start, c.end, c.centre, c.interval);
        EXPECT_NEAR (range.skew, c.skew, 1.0e-6f);
        EXPECT_NEAR (range.convertTo0to1 (c.centre), 0.5f, 1.0e-5f);
        EXPECT_FLOAT_EQ (range.interval, c.interval);
        EXPECT_FALSE (range.symmetricSkew);
    }
}

//==================================================================================================
// The choice lists are stored by index: their texts and order are a file format too.

TEST (ChoiceLists, TextsAndOrder)
{
    struct Case { juce::StringArray actual; juce::StringArray expected; };
    // New entries can go only at the end. One inserted after "LFO 4" would shift the rest, and a
    // stored source of 11 would mean "SEQ 2" instead of "Mod Wheel".
    const Case cases[] = {
        { KorvidAudioProcessor::getSourceChoices(),
          { "Off", "LFO 1", "LFO 2", "LFO 3", "LFO 4", "Wander 1", "Wander 2", "Wander 3", "Wander 4",
            "SEQ 1", "SEQ 2", "Mod Wheel", "Velocity", "Aftertouch", "Input Env" } },
        { KorvidAudioProcessor::getDestinationChoices(),
          { "Off", "Delay L", "Delay R", "Feedback L", "Feedback R", "Tone L", "Tone R", "Mix L", "Mix R",
            "Delay Slew", "Time Smooth", "Stereo Spread", "Crossfeed", "Smear", "BBD Age", "Clock Rate",
            "Clock Instab.", "Bucket Loss", "Noise", "Saturation", "Tone Res.", "Repeat Pitch",
            "Pitch Window", "Pitch Grain", "Spin", "Wow", "Flutter", "Drift", "Fade In", "Fade Out",
            "Duck", "Falloff Curve" } },
        { KorvidAudioProcessor::getSyncDivisionChoices(),
          { "1/64", "1/64T", "1/32", "1/32T", "1/16", "1/16T", "1/8", "1/8T", "1/8D", "1/4", "1/4T",
            "1/4D", "1/2", "1/2T", "1/2D", "1/1", "2/1", "4/1" } },
        { KorvidAudioProcessor::getLfoDivisionChoices(),
          { "64 bars", "32 bars", "24 bars", "16 bars", "8 bars", "6 bars", "4 bars", "3 bars", "2 bars",
            "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" } },
        { KorvidAudioProcessor::getWanderPeriodChoices(),
          { "1/16", "1/8", "1/4", "1/2", "1/1", "1 bar", "2 bars", "4 bars", "8 bars", "16 bars",
            "32 bars", "64 bars" } },
        { KorvidAudioProcessor::getSeqRateChoices(), { "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" } },
        { KorvidAudioProcessor::getLfoWaveChoices(),
          { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Smooth Random" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected);
}

TEST (ChoiceLists, DestinationsDriveTheirParameters)
{
    KorvidAudioProcessor processor;
    const auto names = KorvidAudioProcessor::getDestinationChoices();
    const char* expectedIds[] = { "delayL", "delayR", "feedbackL", "feedbackR", "toneL", "toneR", "mixL",
                                  "mixR", "delaySlew", "smoothing", "stereoSpread", "crossfeed", "smear",
                                  "bbdAge", "clockRate", "clockInstability", "bucketLoss", "noise",
                                  "saturation", "resonance", "repeatPitch", "pitchWindow", "pitchWindowMs",
                                  "spin", "wow", "flutter", "drift", "fadeIn", "fadeOut", "duck",
                                  "falloffCurve" };

    // One entry more than there are targets, because choice 0 is "Off".
    ASSERT_EQ (names.size(), 32);
    // Target d belongs to choice d + 1: "Time Smooth" is choice 10 and drives smoothing at d = 9.
    // The ID table and the cached parameters must keep this order, or a stored destination would
    // move another parameter.
    for (int d = 0; d < 31; ++d)
    {
        EXPECT_STREQ (destinationParamIDs[d], expectedIds[d]);
        ASSERT_NE (processor.destinationParameters[d], nullptr);
        EXPECT_EQ (processor.destinationParameters[d]->getParameterID(), juce::String (expectedIds[d]));
    }
}

TEST (DivisionTables, LengthsInQuarterNotes)
{
    // Each table is indexed like its choice list, so an entry moved in one has to move in the
    // other.
    EXPECT_EQ (syncDivisionQuarters[9], 1.0);     // "1/4": 500 ms at 120 BPM
    EXPECT_EQ (syncDivisionQuarters[11], 1.5);    // "1/4D"
    EXPECT_EQ (syncDivisionQuarters[17], 16.0);   // "4/1": 8000 ms at 120 BPM
    // A triplet lasts two thirds of the plain note: 1/64 is 1/16 of a quarter, and two thirds of
    // that is 1/24.
    EXPECT_EQ (syncDivisionQuarters[1], 1.0 / 24.0);
    // "64 bars" at four quarters to the bar.
    EXPECT_EQ (lfoDivisionBeats[0], 256.0);
    EXPECT_EQ (lfoDivisionBeats[12], 2.0 / 3.0);
    EXPECT_EQ (wanderPeriodBeats[4], wanderPeriodBeats[5]);   // "1/1" and "1 bar"
    EXPECT_EQ (seqRateBeats[5], 1.0 / 6.0);
    EXPECT_EQ (60000.0 / 120.0 * syncDivisionQuarters[9], 500.0);
    // The index is limited to the table: 99 gives the last entry, "4/1", and -3 below gives the
    // first, "1/4".
    EXPECT_EQ (clampedDivision (syncDivisionQuarters, 99), 16.0);
    EXPECT_EQ (clampedDivision (seqRateBeats, -3), 1.0);
}
