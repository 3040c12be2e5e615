/*
 * Checks the randomise and initialise actions for the values they write, the parameters they may
 * touch, the random draws they take and what the host is told. Exact results are checked by
 * replaying the same seed through a reference generator, broader ones by range and by a list of
 * permitted IDs. Draws are counted from construction, so a test that measures several actions
 * separately builds a new processor for each.
 */
#include "EditActionFixture.h"
#include "dsp/RandomDraws.h"

#include <cmath>
#include <functional>

namespace
{
    using Processor = KorvidAudioProcessor;

    class RandomiseActions : public EditActionTest
    {
    protected:
        // The grid step of a parameter, in its own units. The ID must exist, since the lookup
        // result is used directly.
        float interval (const char* id) const
        {
            return processor->parameters.getParameter (id)->getNormalisableRange().interval;
        }

        // A value written through setParameterValue lands on the nearest grid point.
        void expectWritten (const char* id, float drawnValue) const
        {
            // With an interval of 0.01, a draw of 0.4567 is stored as 0.46. That is 0.0033 away
            // and inside the 0.00501 allowed. The small extra term absorbs float rounding at the
            // midpoint between two grid points.
            EXPECT_NEAR (raw (id), drawnValue, 0.5f * interval (id) + 1.0e-5f) << id;
        }

        void expectWithin (const juce::String& id, float low, float high) const
        {
            EXPECT_GE (raw (id), low) << id;
            EXPECT_LE (raw (id), high) << id;
        }

        void expectOnGrid (const juce::String& id, float gridStep) const
        {
            // Dividing by the step turns grid points into whole numbers, so the tolerance below is
            // a thousandth of a step whatever the step size.
            const float steps = raw (id) / gridStep;
            EXPECT_NEAR (steps, std::round (steps), 1.0e-3f) << id;
        }

        // Every parameter at the top of its range, so that no guard of an action is met.
        void arrangeEverythingAtMaximum()
        {
            // The host-side value is normalised, so 1.0 is the top of the range for switches,
            // choices and continuous parameters alike.
            for (auto* parameter : processor->getParameters())
                parameter->setValueNotifyingHost (1.0f);

            // Pending values are written to the tree before the history is cleared. The other way
            // round they would be recorded afterwards and appear as an undo step in the test.
            processor->parameters.copyState();
            processor->undoManager.clearUndoHistory();
        }
    };

    // The twelve parameters a delay randomise may change. The combined action is held to the same
    // set plus its modulation targets.
    const juce::StringArray delayAndMotionIDs { "delayL", "delayR", "feedbackL", "feedbackR", "toneL", "toneR",
                                                "mixL", "mixR", "spin", "wow", "flutter", "drift" };
}

// Each call of next() consumes a number, so the sequence of checks is the sequence of draws and
// must not be rearranged.
TEST_F (RandomiseActions, RandomiseDelayDrawsTwelveValuesInTheirOrderAndRanges)
{
    juce::Random reference (actionSeed);
    const auto next = [&reference] { return RandomDraws::unit (reference); };
    const auto before = snapshot();

    processor->randomiseDelay();

    // Both delay times are compared in normalised form, where the draw itself is the expected
    // value and no unit conversion is needed.
    EXPECT_NEAR (processor->parameters.getParameter ("delayL")->getValue(), next(), 1.0e-5f);
    EXPECT_NEAR (processor->parameters.getParameter ("delayR")->getValue(), next(), 1.0e-5f);
    expectWritten ("feedbackL", 0.82f * next());
    expectWritten ("feedbackR", 0.82f * next());
    // Scaling and shifting centres the tone on zero: the range is -0.9 to 0.9, and a draw of 0.25
    // gives -0.45.
    expectWritten ("toneL", 1.8f * next() - 0.9f);
    expectWritten ("toneR", 1.8f * next() - 0.9f);
    // The mix stays between 0.25 and 0.8, so a draw of 0.5 gives 0.525.
    expectWritten ("mixL", 0.55f * next() + 0.25f);
    expectWritten ("mixR", 0.55f * next() + 0.25f);
    expectWritten ("spin", 0.6f * next());
    expectWritten ("wow", 0.5f * next());
    expectWritten ("flutter", 0.35f * next());
    expectWritten ("drift", 0.5f * next());

    EXPECT_EQ (drawsTaken(), 12);
    expectOnlyAmong (changedSince (before), delayAndMotionIDs);
}

TEST_F (RandomiseActions, RandomiseDelayAndModulationRoutesTheFirstSixRowsAndClearsTheRest)
{
    // Rows 9 and 16 lie beyond the six that get routed, so their values must be wiped. The
    // switches and the slew are settings the action must leave alone, which the final check
    // confirms.
    arrange ({ { "mod9Enabled", 1.0f }, { "mod9Source", 12.0f }, { "mod9Destination", 4.0f }, { "mod9Depth", 50.0f },
               { "mod16Enabled", 1.0f }, { "mod16Source", 3.0f }, { "mod16Destination", 31.0f }, { "mod16Depth", -90.0f },
               { "lfo2Sync", 0.0f }, { "wander3Unipolar", 0.0f }, { "seq1AutoRandom", 1.0f }, { "seq2Slew", 55.0f } });
    const auto before = snapshot();

    processor->randomiseDelayAndModulation();

    for (int row = 0; row < numModRows; ++row)
    {
        const auto id = [row] (const char* suffix) { return Processor::modParamID (row, suffix); };
        SCOPED_TRACE (id (""));

        // The number of routed rows is fixed here, unlike in the matrix randomiser, where it
        // varies from run to run.
        if (row < 6)
        {
            EXPECT_EQ (raw (id ("Enabled")), 1.0f);
            expectWithin (id ("Source"), 1.0f, 10.0f);
            expectWithin (id ("Destination"), 1.0f, 31.0f);
            expectWithin (id ("Depth"), -80.0f, 80.0f);
        }
        else
        {
            for (const auto* suffix : { "Enabled", "Source", "Destination", "Depth" })
                EXPECT_EQ (raw (id (suffix)), 0.0f) << suffix;
        }
    }

    for (int i = 0; i < 4; ++i)
    {
        const auto lfo = [i] (const char* suffix) { return Processor::lfoParamID (i, suffix); };
        expectWithin (lfo ("Phase"), 0.0f, 360.0f);
        expectWithin (lfo ("Fade"), 0.0f, 3.0f);
        expectWithin (lfo ("Offset"), -30.0f, 30.0f);
        expectWithin (lfo ("SmoothRandom"), 0.0f, 100.0f);

        const auto wander = [i] (const char* suffix) { return Processor::wanderParamID (i, suffix); };
        expectWithin (wander ("Feel"), 20.0f, 95.0f);
        expectWithin (wander ("Smooth"), 35.0f, 100.0f);
        expectWithin (wander ("Range"), 25.0f, 100.0f);
        expectWithin (wander ("Offset"), -25.0f, 25.0f);
    }

    // A range check would miss an unsnapped step, so the steps are tested against their grid of a
    // thousandth.
    for (int seq = 0; seq < numSeqs; ++seq)
        for (const auto& step : seqStepIDs (seq))
            expectOnGrid (step, 0.001f);

    // A copy, because the shared list must stay as it is for the other test.
    auto allowed = delayAndMotionIDs;
    allowed.addArray (idsOf (Processor::lfoParamID, numLfos,
                             { "Rate", "Division", "Wave", "Phase", "Fade", "Offset", "SmoothRandom" }));
    allowed.addArray (idsOf (Processor::wanderParamID, numWanders, { "Rate", "Division", "Feel", "Smooth", "Range", "Offset" }));
    allowed.addArray (seqStepIDs (0));
    allowed.addArray (seqStepIDs (1));
    allowed.addArray (idsOf (Processor::modParamID, numModRows, { "Enabled", "Source", "Destination", "Depth" }));
    expectOnlyAmong (changedSince (before), allowed);
}

// A constant draw count keeps later results independent of the settings an action met. If a draw
// were skipped because a switch is on, the actions after it would receive different numbers.
TEST_F (RandomiseActions, EveryActionTakesItsFixedNumberOfDrawsWhateverTheSettings)
{
    struct Case { const char* action; std::function<void (Processor&)> run; int draws; };
    // The counts add up from the parts. LFO timing takes 7 values for 4 LFOs, wander timing 6 for
    // 4 wanders, and the mode flag adds one per source. The combined action takes 12 + 28 + 24 +
    // 32 for delay, LFOs, wanders and steps, plus 3 for each of 6 rows, which makes 114.
    const Case cases[] = {
        { "randomiseDelay", [] (Processor& p) { p.randomiseDelay(); }, 12 },
        { "randomiseDelayAndModulation", [] (Processor& p) { p.randomiseDelayAndModulation(); }, 114 },
        { "initialiseAll", [] (Processor& p) { p.initialiseAll(); }, 0 },
        { "randomiseWanderTiming", [] (Processor& p) { p.randomiseWanderTiming (false); }, 24 },
        { "randomiseWanderTiming + mode", [] (Processor& p) { p.randomiseWanderTiming (true); }, 28 },
        { "randomiseLfoTiming", [] (Processor& p) { p.randomiseLfoTiming (false); }, 28 },
        { "randomiseLfoTiming + mode", [] (Processor& p) { p.randomiseLfoTiming (true); }, 32 },
        { "randomiseStepSequencers", [] (Processor& p) { p.randomiseStepSequencers(); }, 32 },
        { "randomiseSeq", [] (Processor& p) { p.randomiseSeq (1); }, 16 },
        { "randomiseLfo", [] (Processor& p) { p.randomiseLfo (2); }, 7 },
        { "clearModRow", [] (Processor& p) { p.clearModRow (4); }, 0 },
        { "assignSourceToModRow", [] (Processor& p) { p.assignSourceToModRow (4, 9); }, 0 },
        { "copy", [] (Processor& p) { p.copyOrSwapSources (4, 7, false); }, 0 },
        { "swap", [] (Processor& p) { p.copyOrSwapSources (0, 1, true); }, 0 },
        { "timing copy", [] (Processor& p) { p.copyOrSwapSources (2, 9, true); }, 0 },
        { "setSeqAutoRandomise", [] (Processor& p) { p.setSeqAutoRandomise (0, true); }, 0 },
        { "setSeqStep", [] (Processor& p) { p.setSeqStep (0, 3, 0.2f); }, 0 },
    };

    // Two opposite starting points, so that a draw depending on a current value or switch gives a
    // different count in one of them.
    for (const bool atMaximum : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.action) + (atMaximum ? " from maximum" : " from defaults"));
            // Restarts the generator as well as the parameters, otherwise draws of earlier cases
            // would be included.
            processor = std::make_unique<Processor>();

            if (atMaximum)
                arrangeEverythingAtMaximum();

            c.run (*processor);
            EXPECT_EQ (drawsTaken(), c.draws);
        }
    }
}

TEST_F (RandomiseActions, TheSameActionsOnFreshProcessorsGiveTheSameValues)
{
    // The actions share one generator, so each result depends on those before it and a stray draw
    // early on would shift what follows.
    const auto runAll = [] (Processor& p)
    {
        p.randomiseDelayAndModulation();
        p.scrambleModulationMatrix();
        p.randomiseLfoTiming (true);
        p.randomiseWanderTiming (true);
        p.randomiseLfo (1);
        p.randomiseDelay();
    };

    const auto defaults = snapshot();
    runAll (*processor);
    const auto first = snapshot();
    // Without this the test would also pass if the actions did nothing.
    EXPECT_NE (first, defaults);

    processor = std::make_unique<Processor>();
    runAll (*processor);
    EXPECT_EQ (snapshot(), first);
}

TEST_F (RandomiseActions, InitialiseAllNotifiesEveryParameterEvenAtItsDefault)
{
    HostNotifications host;
    processor->addListener (&host);
    // The mutes are flags outside the parameter list, so snapshot() does not cover them. They are
    // raised here so that lowering them can be observed.
    processor->inputMuted = true;
    processor->outputMuted = true;
    const auto defaults = snapshot();

    processor->initialiseAll();

    const int parameterCount = processor->getParameters().size();
    // The processor already sits at its defaults, so an action that skipped unchanged parameters
    // would report too few changes. A begin and an end per parameter show that the gestures are
    // balanced.
    EXPECT_EQ (host.changes, parameterCount);
    EXPECT_EQ (host.gestureBegins, parameterCount);
    EXPECT_EQ (host.gestureEnds, parameterCount);
    EXPECT_FALSE (processor->inputMuted.load());
    EXPECT_FALSE (processor->outputMuted.load());
    EXPECT_TRUE (processor->delayLinesClearRequested.load());   // emptied by the next block
    EXPECT_EQ (snapshot(), defaults);
    EXPECT_TRUE (undoSteps().isEmpty());   // nothing changed, so nothing to undo

    // The listener is a local that dies before the fixture's processor, so it has to be detached
    // first.
    processor->removeListener (&host);
}

TEST_F (RandomiseActions, InitialiseAllReturnsEveryParameterToItsDefault)
{
    const auto defaults = snapshot();
    processor->randomiseDelayAndModulation();
    // Besides moving settings the randomiser leaves alone, this drops the randomise step from the
    // history, so only the initialise step remains to be listed at the end.
    arrange ({ { "timingMode", 1.0f }, { "bbdStages", 5.0f }, { "gateEnabled", 1.0f }, { "seq2AutoRandom", 1.0f },
               { "outputLevel", -12.0f } });

    processor->initialiseAll();

    EXPECT_EQ (snapshot(), defaults);
    EXPECT_EQ (undoSteps(), juce::StringArray ("Init Korvid"));
}
