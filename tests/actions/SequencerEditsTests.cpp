/*
 * Covers painting sequencer steps, how paint strokes are grouped for undo, the live copy of the
 * steps used with auto-randomise, and the flags that cut a delay tail. Painted values become
 * undoable when copyState or the end of a stroke records them, so tests do one of these before
 * reading the history. A name in that history shows which transaction a change was recorded in.
 */
#include "EditActionFixture.h"

namespace
{
    class SequencerEdits : public EditActionTest
    {
    protected:
        // The live steps are stored apart from the parameters. They are copied and not
        // recalculated, so exact equality is expected.
        void expectLiveStepsArePainted (int seq) const
        {
            for (int step = 0; step < numSeqSteps; ++step)
                EXPECT_EQ (processor->seqLiveSteps[seq][step].load(),
                           raw (KorvidAudioProcessor::seqParamID (seq, KorvidAudioProcessor::seqStepSuffix (step))))
                    << "step " << step;
        }

        // Painted values are clamped to 0 to 1, so -1 can never match one and a step that was not
        // refreshed stands out.
        void scribbleOverLiveSteps (int seq)
        {
            for (auto& step : processor->seqLiveSteps[seq])
                step.store (-1.0f);
        }
    };
}

// Indexes count from zero while IDs count from one, so sequencer 1, step 15 is seq2Step16. Values
// are clamped and rounded to thousandths: 1.7 becomes 1, a third becomes 0.333 and 0.6666 becomes
// 0.667.
TEST_F (SequencerEdits, PaintedStepsAreClampedAndSnappedToTheGrid)
{
    struct Case { int seq, step; float painted; const char* id; float stored; };
    const Case cases[] = {
        { 0, 0, 1.7f, "seq1Step01", 1.0f },
        { 1, 15, -0.2f, "seq2Step16", 0.0f },
        { 0, 6, 1.0f / 3.0f, "seq1Step07", 0.333f },
        { 1, 9, 0.6666f, "seq2Step10", 0.667f },
    };

    for (const auto& c : cases)
    {
        processor->setSeqStep (c.seq, c.step, c.painted);
        EXPECT_FLOAT_EQ (raw (c.id), c.stored) << c.id;
    }
}

// setSeqStep opens no transaction itself. Both steps go into the one opened here, so a single undo
// takes both back.
TEST_F (SequencerEdits, PaintingJoinsTheTransactionThatIsOpen)
{
    const auto before = snapshot();
    processor->undoManager.beginNewTransaction ("Paint steps");
    processor->setSeqStep (0, 2, 0.9f);
    processor->setSeqStep (0, 3, 0.1f);
    processor->parameters.copyState();

    EXPECT_EQ (undoSteps(), juce::StringArray ("Paint steps"));
    ASSERT_TRUE (processor->performUndo());
    EXPECT_EQ (snapshot(), before);
}

// A stroke after an action is a step of its own: undoing it leaves the action's result, and the
// steps painted before the stroke began stay with the action before.
TEST_F (SequencerEdits, PaintStrokeIsOneNamedUndoStepAfterTheActionBefore)
{
    processor->randomiseLfo (2);
    const auto afterRandomise = snapshot();

    processor->beginSeqPaintStroke (1);
    processor->setSeqStep (1, 0, 0.9f);
    processor->setSeqStep (1, 1, 0.8f);
    processor->parameters.copyState();   // the tree's timer firing mid-stroke
    // Painted after the flush, yet it must still belong to the same stroke. The single undo below
    // would otherwise leave part of the stroke in place.
    processor->setSeqStep (1, 2, 0.7f);
    processor->endSeqPaintStroke();

    // The newest step comes first.
    EXPECT_EQ (undoSteps(), juce::StringArray ("Paint SEQ 2", "Randomise LFO 3"));
    ASSERT_TRUE (processor->performUndo());
    EXPECT_EQ (snapshot(), afterRandomise);

    processor->beginSeqPaintStroke (0);
    processor->setSeqStep (0, 5, 0.25f);
    processor->endSeqPaintStroke();
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Paint SEQ 1");
}

// A stroke that changes no step (a press on the value a step already has, or no step at all)
// leaves no name behind: the next change from outside, host automation say, is not recorded as
// a paint stroke, and undoing it undoes only that change.
TEST_F (SequencerEdits, PaintStrokeThatChangesNothingNamesNoLaterChange)
{
    struct Case { const char* what; bool paintsAStep; };
    const Case cases[] = { { "the value already there", true }, { "no step", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor = std::make_unique<KorvidAudioProcessor>();
        // Step 4 has index 3, so painting 0.5 there later writes the value it already holds.
        arrange ({ { "seq1Step04", 0.5f }, { "feedbackL", 0.3f } });
        processor->randomiseLfo (2);
        const auto afterRandomise = snapshot();

        processor->beginSeqPaintStroke (0);

        if (c.paintsAStep)
            processor->setSeqStep (0, 3, 0.5f);

        processor->endSeqPaintStroke();

        // Stands in for a change from outside the stroke. Undoing it must return feedbackL to 0.3
        // and keep the randomised LFO.
        processor->setParameterValue ("feedbackL", 0.7f);
        processor->parameters.copyState();

        EXPECT_FALSE (undoSteps().contains ("Paint SEQ 1")) << undoSteps().joinIntoString (", ");
        ASSERT_TRUE (processor->performUndo());
        EXPECT_EQ (snapshot(), afterRandomise);
    }
}

// Both indexes lie just outside the two sequencers. Had either stroke opened a transaction, the
// step painted afterwards would appear as a second entry instead of joining the LFO step.
TEST_F (SequencerEdits, PaintStrokeOutOfRangeOpensNoTransaction)
{
    processor->randomiseLfo (0);

    for (const int seq : { -1, 2 })
    {
        processor->beginSeqPaintStroke (seq);
        processor->endSeqPaintStroke();
    }

    processor->setSeqStep (0, 0, 0.9f);
    processor->parameters.copyState();
    EXPECT_EQ (undoSteps(), juce::StringArray ("Randomise LFO 1"));
}

TEST_F (SequencerEdits, AutoRandomiseCopiesThePaintedStepsEitherWay)
{
    arrange ({ { "seq2Step03", 0.42f } });

    // The live steps are spoiled before each switch, so on and off must both copy the painted
    // steps anew.
    scribbleOverLiveSteps (1);
    processor->setSeqAutoRandomise (1, true);
    expectLiveStepsArePainted (1);
    EXPECT_TRUE (processor->isSeqAutoRandom (1));
    EXPECT_EQ (undoSteps(), juce::StringArray ("SEQ 2 auto-randomise on"));

    scribbleOverLiveSteps (1);
    processor->setSeqAutoRandomise (1, false);
    expectLiveStepsArePainted (1);
    EXPECT_FALSE (processor->isSeqAutoRandom (1));
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "SEQ 2 auto-randomise off");

    processor->setSeqAutoRandomise (0, true);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "SEQ 1 auto-randomise on");
}

// The switch does not change, so no undo step may appear, but the live steps are still brought
// back to the painted ones.
TEST_F (SequencerEdits, SwitchingOnWhatIsOnOnlyRefreshesTheLiveSteps)
{
    arrange ({ { "seq1AutoRandom", 1 } });
    scribbleOverLiveSteps (0);

    processor->setSeqAutoRandomise (0, true);

    expectLiveStepsArePainted (0);
    EXPECT_TRUE (undoSteps().isEmpty());
}

TEST_F (SequencerEdits, AutoRandomQueryIsFalseOutOfRange)
{
    // Both are on, so a query that clamped a bad index to a valid one would answer true.
    arrange ({ { "seq1AutoRandom", 1 }, { "seq2AutoRandom", 1 } });
    EXPECT_FALSE (processor->isSeqAutoRandom (-1));
    EXPECT_FALSE (processor->isSeqAutoRandom (2));
}

// Channel 0 acts on side 0 and the other values tried, 2 and -1 included, act on side 1. The
// opposite side must stay untouched.
TEST_F (SequencerEdits, KillTailRaisesBothFlagsAndReleaseKeepsThePendingClear)
{
    struct Case { int channel; int side; };
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 2, 1 }, { -1, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("channel " + std::to_string (c.channel));
        processor = std::make_unique<KorvidAudioProcessor>();

        processor->killTail (c.channel);
        EXPECT_TRUE (processor->tailKilled[c.side].load());
        EXPECT_TRUE (processor->clearRequested[c.side].load());
        EXPECT_FALSE (processor->tailKilled[1 - c.side].load());
        EXPECT_FALSE (processor->clearRequested[1 - c.side].load());

        // Releasing lifts the mute but must not withdraw the clear request, or the old tail would
        // be heard again.
        processor->releaseTailKill (c.channel);
        EXPECT_FALSE (processor->tailKilled[c.side].load());
        EXPECT_TRUE (processor->clearRequested[c.side].load());   // the line is still emptied
        EXPECT_TRUE (undoSteps().isEmpty());
    }
}
