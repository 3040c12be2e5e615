/*
 * Checks how modulation rows move normalised parameter values, what the display is told about it,
 * and how such values turn back into real units. The fixture tests call the processor directly:
 * they store source values by hand, set rows through parameters, then read the base values and let
 * the matrix add to them. The last test takes the whole path instead, from a MIDI controller event
 * through one processed block to the delay time in effect. Along the way a row's share is half the
 * depth fraction times the source value.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    constexpr int modWheelSource = 11;   // "Mod Wheel": driven from MIDI, so the tests control it

    // Each test gets its own processor, and no audio block is run here, so source values stay as
    // setSource stored them.
    class ModulationMatrix : public testing::Test
    {
    protected:
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();

        // Rows count from 0 and depth is in percent. The destination is passed as an index from 0
        // and stored one higher, because choice 0 of the parameter means "Off".
        void setRow (int row, int source, int destination, float depth, bool enabled = true)
        {
            const auto id = [row] (const char* suffix) { return KorvidAudioProcessor::modParamID (row, suffix); };
            processor->setParameterValue (id ("Enabled"), enabled ? 1.0f : 0.0f);
            processor->setParameterValue (id ("Source"), static_cast<float> (source));
            processor->setParameterValue (id ("Destination"), static_cast<float> (destination + 1));
            processor->setParameterValue (id ("Depth"), depth);
        }

        // Source choices start at 1, with 0 for "Off", while the value array starts at 0; passing
        // 0 here would index before its start.
        void setSource (int source, float value) { processor->sourceValues[source - 1].store (value); }

        // The base values must be read first, since the matrix adds to what is already in the
        // array. The results are normalised.
        std::array<float, numModDestinations> evaluate()
        {
            std::array<float, numModDestinations> values {};
            processor->readDestinationValues (values.data());
            processor->applyModulationMatrix (values.data());
            return values;
        }
    };
}

TEST_F (ModulationMatrix, EveryRowIsClampedBeforeTheNextIsAdded)
{
    // From the base 0.5 a full row adds or takes 0.5. For 100, 100, -100 the sum goes 1.0, 1.0
    // (clamped), 0.5; clamping at the end alone would give 1.0.
    struct Case { std::vector<float> depths; float expected; };
    const Case cases[] = {
        { { 100.0f }, 1.0f },
        { { 100.0f, -100.0f }, 0.5f },
        { { -100.0f, 100.0f }, 0.5f },
        { { 100.0f, 100.0f, -100.0f }, 0.5f },   // the first sum was clamped to 1
        { { 50.0f }, 0.75f },
    };

    for (const auto& c : cases)
    {
        // A fresh processor per case, or the three rows of the fourth case would still act on the
        // fifth, which sets a single row.
        processor = std::make_unique<KorvidAudioProcessor>();
        processor->setParameterNormalised ("feedbackL", 0.5f);
        setSource (1, 1.0f);

        for (size_t r = 0; r < c.depths.size(); ++r)
            setRow (static_cast<int> (r), 1, Destination::feedbackL, c.depths[r]);

        EXPECT_FLOAT_EQ (evaluate()[Destination::feedbackL], c.expected) << c.depths.size() << " rows";
    }
}

TEST_F (ModulationMatrix, RowsThatDoNotCountChangeAndMarkNothing)
{
    setSource (1, 1.0f);
    setRow (0, 0, Destination::mixL, 100.0f);                 // source "Off"
    processor->setParameterValue (KorvidAudioProcessor::modParamID (1, "Destination"), 0.0f);   // destination "Off"
    setRow (2, 1, Destination::mixR, 100.0f, false);          // disabled

    const auto values = evaluate();
    EXPECT_FLOAT_EQ (values[Destination::mixL], 0.5f);
    EXPECT_FLOAT_EQ (values[Destination::mixR], 0.5f);

    DestinationModulation display;
    processor->getDestinationModulation (display);

    // Beyond unchanged values, no destination may be marked as assigned, or the display would show
    // a modulation that does nothing.
    for (int d = 0; d < numModDestinations; ++d)
    {
        EXPECT_FALSE (display.assigned[d]) << d;
        EXPECT_EQ (display.amount[d], 0.0f) << d;
    }
}

TEST_F (ModulationMatrix, LinkedPartnersMoveTogetherAndBothShowTheModulation)
{
    // The table names the left side as the row's destination in some cases and the right side in
    // others, so the link is shown to work both ways.
    struct Case { const char* link; int destination, partner; };
    const Case cases[] = { { "linkTime", Destination::delayL, Destination::delayR },
                           { "linkFeedback", Destination::feedbackR, Destination::feedbackL },
                           { "linkTone", Destination::toneL, Destination::toneR },
                           { "linkMix", Destination::mixR, Destination::mixL } };

    for (const auto& c : cases)
    {
        processor = std::make_unique<KorvidAudioProcessor>();
        setSource (3, 0.4f);
        setRow (5, 3, c.destination, 50.0f);
        // Taken while the link is still off, so this is the partner's value without any
        // modulation.
        const float partnerBefore = evaluate()[static_cast<size_t> (c.partner)];
        EXPECT_EQ (processor->getLinkPartner (c.destination), -1) << c.link;

        processor->setParameterValue (c.link, 1.0f);
        EXPECT_EQ (processor->getLinkPartner (c.destination), c.partner);
        EXPECT_EQ (processor->getLinkPartner (c.partner), c.destination);
        // Half of the depth 0.5 times the source 0.4 makes 0.1, and the partner must move by that
        // amount although no row names it.
        EXPECT_NEAR (evaluate()[static_cast<size_t> (c.partner)] - partnerBefore, 0.1f, 1.0e-6f) << c.link;

        DestinationModulation display;
        processor->getDestinationModulation (display);
        EXPECT_TRUE (display.assigned[c.destination]);
        EXPECT_TRUE (display.assigned[c.partner]);
        EXPECT_FLOAT_EQ (display.amount[c.partner], 0.1f);
    }

    EXPECT_EQ (processor->getLinkPartner (Destination::smear), -1);
}

TEST_F (ModulationMatrix, DisplayAmountsSumWithoutTheBaseAndAreClampedOnlyAtTheEnd)
{
    setSource (1, 1.0f);
    setSource (2, -1.0f);
    setRow (0, 1, Destination::duck, 100.0f);
    DestinationModulation one;
    processor->getDestinationModulation (one);
    EXPECT_FLOAT_EQ (one.amount[Destination::duck], 0.5f);

    // The four rows give 0.5 + 0.5 + 0.5 - 0.5 = 1.0. Clamping after each row, as the audio path
    // does, would end at 0.5, so the two sums differ by design of the checks here.
    setRow (1, 1, Destination::duck, 100.0f);
    setRow (2, 1, Destination::duck, 100.0f);
    setRow (3, 2, Destination::duck, 100.0f);   // -0.5 after the sum has passed 1
    DestinationModulation several;
    processor->getDestinationModulation (several);
    EXPECT_FLOAT_EQ (several.amount[Destination::duck], 1.0f);
    EXPECT_TRUE (several.assigned[Destination::duck]);
}

TEST_F (ModulationMatrix, ModulatedValuesCarryTheParametersSkewAndStep)
{
    // The 1.3 lies past the normalised range on purpose: summed values can't be assumed to be in
    // range, and it must come out as 0.985.
    float normalised[numModDestinations] {};
    normalised[Destination::delayL] = 0.5f;
    normalised[Destination::repeatPitch] = 0.61234f;
    normalised[Destination::feedbackL] = 1.3f;

    const auto& delayRange = processor->parameters.getParameter ("delayL")->getNormalisableRange();
    EXPECT_FLOAT_EQ (processor->getModulatedValue (Destination::delayL, normalised),
                     delayRange.snapToLegalValue (delayRange.convertFrom0to1 (0.5f)));
    // The curve written out by hand, independent of the range object: half way up the control is
    // about 1104 ms, far below the middle of the range because of the skew 0.35.
    EXPECT_NEAR (processor->getModulatedValue (Destination::delayL, normalised), 0.05 + 7999.95 * std::pow (0.5, 1.0 / 0.35), 0.006);
    EXPECT_FLOAT_EQ (processor->getModulatedValue (Destination::repeatPitch, normalised), 5.39f);
    EXPECT_FLOAT_EQ (processor->getModulatedValue (Destination::feedbackL, normalised), 0.985f);
    // An index just outside either end of the table gives 0 and must not read the array.
    EXPECT_EQ (processor->getModulatedValue (-1, normalised), 0.0f);
    EXPECT_EQ (processor->getModulatedValue (numModDestinations, normalised), 0.0f);
}

TEST_F (ModulationMatrix, DestinationIndexIsFoundByExactIdOnly)
{
    EXPECT_EQ (KorvidAudioProcessor::getDestinationIndex ("delayL"), 0);
    EXPECT_EQ (KorvidAudioProcessor::getDestinationIndex ("delayR"), 1);
    EXPECT_EQ (KorvidAudioProcessor::getDestinationIndex ("falloffCurve"), 30);
    EXPECT_EQ (KorvidAudioProcessor::getDestinationIndex ("bbdStages"), -1);
    // The comparison respects case, so "DelayR" is not taken for "delayR".
    EXPECT_EQ (KorvidAudioProcessor::getDestinationIndex ("DelayR"), -1);
}

TEST_F (ModulationMatrix, SyncedDelayDestinationsMoveTheDivisionRoundingTiesToEven)
{
    processor->setParameterValue ("timingMode", 1.0f);
    processor->setParameterValue ("syncDivL", 4.0f);   // 1/16
    setSource (1, 0.5f);
    setRow (0, 1, Destination::delayL, 100.0f);

    const auto values = evaluate();
    // The divisions have indices 0 to 17, so index 4 is 4 / 17. The row adds 0.5 * 0.5 = 0.25,
    // which is 4.25 steps, and 8.25 rounds to 8.
    EXPECT_NEAR (values[Destination::delayL], 4.0f / 17.0f + 0.25f, 1.0e-6f);
    EXPECT_DOUBLE_EQ (processor->syncDelayMsFromNormalised (values[Destination::delayL]), 375.0) << "index 8: 1/8D";
    EXPECT_DOUBLE_EQ (processor->syncDelayMsFromNormalised (0.5f), 375.0) << "8.5 rounds to 8";
    // A value above 1 is held at the last division, 16 beats of 500 ms.
    EXPECT_DOUBLE_EQ (processor->syncDelayMsFromNormalised (2.0f), 60000.0 / 120.0 * 16.0);
}

// A row from the mod wheel, played by MIDI, moves the delay time in effect for the block.
TEST (ModulationMatrixInTheEngine, ModWheelRowMovesTheDelayTimeInEffect)
{
    struct Case { bool synced; bool linked; };
    const Case cases[] = { { false, false }, { false, true }, { true, false } };
    const float wheel = 64.0f / 127.0f;
    // The same sum as in the matrix, about 0.252 of the normalised range for wheel value 64.
    const float amount = 0.5f * (100.0f * 0.01f * wheel);

    for (const auto& c : cases)
    {
        Engine engine (44100.0);
        engine.set ("timingMode", c.synced ? 1.0f : 0.0f);
        engine.set ("syncDivL", 4.0f);   // 1/16
        engine.set ("linkTime", c.linked ? 1.0f : 0.0f);
        engine.set ("mod1Enabled", 1.0f);
        engine.set ("mod1Source", static_cast<float> (modWheelSource));
        engine.set ("mod1Destination", 1.0f);   // Delay L
        engine.set ("mod1Depth", 100.0f);
        engine.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 0);

        // The sources publish the wheel's value once they run; until then it is stored here.
        engine->sourceValues[modWheelSource - 1].store (wheel);
        engine.run (Stereo (64));

        if (c.synced)
        {
            EXPECT_DOUBLE_EQ (engine->displayDelayMs[0].load(), 375.0) << "4 + 4.28 steps: 1/8D";
            EXPECT_DOUBLE_EQ (engine->displayDelayMs[1].load(), 250.0) << "the right stays at 1/8";
            continue;
        }

        // The offset is added in the normalised domain and only then converted and snapped,
        // because the skew makes equal steps unequal in milliseconds: 437.5 ms sits near 0.36,
        // moves to about 0.61 and becomes roughly 1980 ms.
        const auto movedMs = [&engine, amount] (const char* id, float base)
        {
            const auto& range = engine->parameters.getParameter (id)->getNormalisableRange();
            return range.snapToLegalValue (range.convertFrom0to1 (range.convertTo0to1 (base) + amount));
        };

        EXPECT_NEAR (engine->displayDelayMs[0].load(), movedMs ("delayL", 437.5f), 0.011) << "linked " << c.linked;
        EXPECT_NEAR (engine->displayDelayMs[1].load(), c.linked ? movedMs ("delayR", 661.3f) : 661.3, 0.011);
    }
}
