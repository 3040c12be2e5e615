/*
 * Checks that edit actions on the processor enter the undo history as steps with their own names,
 * and that undo and redo restore exact state. A snapshot is taken on each side of an action, the
 * undo list is compared with the expected names, and snapshots are compared again after stepping
 * back and forth. Parameter changes reach the state tree only when it is flushed, by its timer or
 * by copyState, so the tests flush by hand where that matters. The last test turns the idea round:
 * calls with unusable indices must leave state, random draws and the open transaction as they
 * were.
 */
#include "EditActionFixture.h"

#include <functional>

namespace
{
    using Processor = KorvidAudioProcessor;

    // Pairs a call with the undo description it must produce. Indices in the calls count from 0
    // while the names count from 1, so randomiseSeq (1) is "Randomise SEQ 2".
    struct NamedAction
    {
        const char* undoName;
        std::function<void (Processor&)> run;
    };

    // Every named action, each from a starting point on which it changes something (see
    // EveryActionIsOneNamedUndoStepAtOnce).
    const NamedAction namedActions[] = {
        { "Randomise Korvid", [] (Processor& p) { p.randomiseDelay(); } },
        { "Randomise Korvid + modulation", [] (Processor& p) { p.randomiseDelayAndModulation(); } },
        { "Init Korvid", [] (Processor& p) { p.initialiseAll(); } },
        { "Scramble modulation matrix", [] (Processor& p) { p.scrambleModulationMatrix(); } },
        { "Randomise modulation matrix", [] (Processor& p) { p.randomiseModulationMatrix(); } },
        { "Randomise Wander timing", [] (Processor& p) { p.randomiseWanderTiming (false); } },
        { "Randomise Wander timing + mode", [] (Processor& p) { p.randomiseWanderTiming (true); } },
        { "Randomise LFO timing", [] (Processor& p) { p.randomiseLfoTiming (false); } },
        { "Randomise LFO timing + mode", [] (Processor& p) { p.randomiseLfoTiming (true); } },
        { "Randomise step sequencers", [] (Processor& p) { p.randomiseStepSequencers(); } },
        { "Randomise SEQ 2", [] (Processor& p) { p.randomiseSeq (1); } },
        { "Randomise LFO 4", [] (Processor& p) { p.randomiseLfo (3); } },
        { "Clear Mod 1", [] (Processor& p) { p.clearModRow (0); } },
        { "Assign Wander 2 to Mod 16", [] (Processor& p) { p.assignSourceToModRow (15, 5); } },
        { "Copy LFO 1 to LFO 3", [] (Processor& p) { p.copyOrSwapSources (0, 2, false); } },
        { "Swap SEQ 1 and SEQ 2", [] (Processor& p) { p.copyOrSwapSources (8, 9, true); } },
        { "Copy SEQ 1 timing to LFO 2", [] (Processor& p) { p.copyOrSwapSources (8, 1, false); } },
        { "SEQ 2 auto-randomise on", [] (Processor& p) { p.setSeqAutoRandomise (1, true); } },
    };

    class UndoSteps : public EditActionTest
    {
    protected:
        // Away from the defaults wherever an action above would otherwise change nothing.
        void arrangeChangeableState()
        {
            // Clearing Mod 1 needs a filled first row, and copying LFO 1 to LFO 3 needs the two to
            // differ, hence the changed rate. Without such differences the before and after
            // snapshots would be equal.
            arrange ({ { "feedbackL", 0.7f }, { "lfo1Rate", 3.0f },
                       { "mod1Enabled", 1.0f }, { "mod1Source", 1.0f }, { "mod1Destination", 3.0f }, { "mod1Depth", 40.0f },
                       { "mod2Enabled", 1.0f }, { "mod2Source", 5.0f }, { "mod2Destination", 7.0f }, { "mod2Depth", -20.0f } });
        }
    };
}

TEST_F (UndoSteps, EveryActionIsOneNamedUndoStepAtOnce)
{
    for (const auto& action : namedActions)
    {
        SCOPED_TRACE (action.undoName);
        // A new processor for each action, so that the history compared below cannot hold a step
        // from the previous one.
        processor = std::make_unique<Processor>();
        arrangeChangeableState();

        const auto before = snapshot();
        action.run (*processor);
        const auto after = snapshot();

        // Guards the undo check below, which would pass for an action that did nothing.
        ASSERT_NE (after, before);
        // No waiting for the tree's timer: the step exists as soon as the action returns.
        ASSERT_EQ (undoSteps(), juce::StringArray (action.undoName));

        ASSERT_TRUE (processor->performUndo());
        EXPECT_EQ (snapshot(), before);
        // A second undo must find nothing, which shows that the action was not split and that
        // arranging the state left no step behind.
        EXPECT_FALSE (processor->performUndo());

        // If undo left a parameter out of step with the tree, this flush would record a new
        // change, and a new change discards the redo history.
        processor->parameters.copyState();   // what the tree's timer does next
        ASSERT_TRUE (processor->performRedo());
        EXPECT_EQ (snapshot(), after);
    }
}

TEST_F (UndoSteps, TwoQuickActionsStayTwoStepsAndUndoInOrder)
{
    arrangeChangeableState();
    const auto start = snapshot();

    processor->randomiseDelay();
    const auto afterFirst = snapshot();
    processor->clearModRow (1);

    // The list runs from newest to oldest, and row index 1 appears as Mod 2.
    EXPECT_EQ (undoSteps(), juce::StringArray ("Clear Mod 2", "Randomise Korvid"));

    ASSERT_TRUE (processor->performUndo());
    // Only the row clearing may be gone here; had the two actions shared a transaction, this undo
    // would jump straight back to the start.
    EXPECT_EQ (snapshot(), afterFirst);
    ASSERT_TRUE (processor->performUndo());
    EXPECT_EQ (snapshot(), start);
}

TEST_F (UndoSteps, AControlChangeJustBeforeAnActionKeepsItsOwnStep)
{
    arrangeChangeableState();

    // What a knob attachment does: an unnamed transaction, then the change, which the tree
    // would only record on its timer.
    processor->undoManager.beginNewTransaction();
    processor->setParameterValue ("wow", 0.3f);
    processor->randomiseLfo (0);

    // The pending change to wow must be written to the tree before the action opens its
    // transaction, or both would end up in one step.
    ASSERT_EQ (undoSteps().size(), 2);
    EXPECT_EQ (undoSteps()[0], "Randomise LFO 1");

    ASSERT_TRUE (processor->performUndo());
    // Undoing the LFO action must not take the earlier control change with it.
    EXPECT_FLOAT_EQ (raw ("wow"), 0.3f);
}

TEST_F (UndoSteps, IndicesOutOfRangeChangeNothingDrawNothingAndOpenNoTransaction)
{
    // Each call lies just outside a valid range: sequencers 0 to 1, LFOs 0 to 3, rows 0 to 15,
    // sources 0 to 9, steps 0 to 15. Copying source 3 onto itself is refused as well.
    const std::function<void (Processor&)> guardedCalls[] = {
        [] (Processor& p) { p.randomiseSeq (2); },
        [] (Processor& p) { p.randomiseSeq (-1); },
        [] (Processor& p) { p.randomiseLfo (4); },
        [] (Processor& p) { p.randomiseLfo (-1); },
        [] (Processor& p) { p.clearModRow (-1); },
        [] (Processor& p) { p.clearModRow (16); },
        [] (Processor& p) { p.assignSourceToModRow (16, 0); },
        [] (Processor& p) { p.assignSourceToModRow (-1, 0); },
        [] (Processor& p) { p.assignSourceToModRow (0, 10); },
        [] (Processor& p) { p.assignSourceToModRow (0, -1); },
        [] (Processor& p) { p.copyOrSwapSources (3, 3, false); },
        [] (Processor& p) { p.copyOrSwapSources (10, 0, true); },
        [] (Processor& p) { p.copyOrSwapSources (0, 10, false); },
        [] (Processor& p) { p.copyOrSwapSources (-1, 0, false); },
        [] (Processor& p) { p.setSeqStep (2, 0, 0.5f); },
        [] (Processor& p) { p.setSeqStep (-1, 0, 0.5f); },
        [] (Processor& p) { p.setSeqStep (0, 16, 0.5f); },
        [] (Processor& p) { p.setSeqStep (0, -1, 0.5f); },
        [] (Processor& p) { p.setSeqAutoRandomise (2, true); },
        [] (Processor& p) { p.setSeqAutoRandomise (-1, false); },
    };

    arrangeChangeableState();
    // Marker values in the first and last live steps. If setSeqStep (-1, 0, 0.5f) clamped its
    // index to 0, the 0.25 would become 0.5.
    processor->seqLiveSteps[0][0].store (0.25f);
    processor->seqLiveSteps[1][15].store (0.75f);

    int call = 0;
    for (const auto& guarded : guardedCalls)
    {
        SCOPED_TRACE ("call " + std::to_string (call++));
        processor->undoManager.beginNewTransaction ("Open before");
        const auto before = snapshot();

        guarded (*processor);
        // Flushes first, so that a parameter change still waiting for the timer would be in the
        // tree too.
        processor->parameters.copyState();

        EXPECT_EQ (snapshot(), before);
        EXPECT_EQ (drawsTaken(), 0);
        EXPECT_EQ (processor->seqLiveSteps[0][0].load(), 0.25f);
        EXPECT_EQ (processor->seqLiveSteps[1][15].load(), 0.75f);

        // Had the call named a transaction, the next change would land in that one.
        processor->setParameterValue ("spin", raw ("spin") > 0.5f ? 0.1f : 0.9f);
        // Writes spin into whichever transaction is open. Its value moves across 0.5, so there is
        // a real change to record on each pass.
        processor->parameters.copyState();
        EXPECT_EQ (processor->undoManager.getUndoDescription(), "Open before");
    }
}
