/*
 * Runs the processor's matrix scramble and randomise, LFO and wander timing, single LFO and step
 * sequencer actions, and judges them by the raw parameter values they leave. Tests arrange a
 * starting point first, because arranging writes parameters and drops the undo history, and only
 * then record what the action is compared with. A seeded generator makes the outcomes repeatable,
 * so draws can be counted or replayed, and loops of several runs are used where one run may happen
 * to leave a value unmoved.
 */
#include "EditActionFixture.h"
#include "dsp/RandomDraws.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    using Processor = KorvidAudioProcessor;

    // One routing in raw parameter units. The row counts from zero, a destination of 0 is Off, and
    // depth is signed. The values are floats so that they go straight into arrange.
    struct MatrixRow
    {
        int row;
        float source, destination, depth;
    };

    // Helpers that read the matrix by column or check it row by row, on top of the fixture's
    // snapshots and draw counter.
    class ModulationActions : public EditActionTest
    {
    protected:
        juce::String rowID (int row, const char* suffix) const { return Processor::modParamID (row, suffix); }

        // Rows that are not listed keep what they hold, so a second call with the other switch
        // state adds to the first. Going through arrange also leaves the undo history empty for
        // the action under test.
        void arrangeRows (std::initializer_list<MatrixRow> rows, bool enabled)
        {
            for (const auto& r : rows)
                arrange ({ { rowID (r.row, "Enabled"), enabled ? 1.0f : 0.0f }, { rowID (r.row, "Source"), r.source },
                           { rowID (r.row, "Destination"), r.destination }, { rowID (r.row, "Depth"), r.depth } });
        }

        // Values come back in the order of rows, so two columns read over the same list can be
        // compared position by position. With magnitude set the sign is dropped, which lets a
        // depth match before and after a flip.
        std::vector<float> column (const std::vector<int>& rows, const char* suffix, bool magnitude = false) const
        {
            std::vector<float> values;

            for (const int row : rows)
                values.push_back (magnitude ? std::abs (raw (rowID (row, suffix))) : raw (rowID (row, suffix)));

            return values;
        }

        // Takes a copy, so the caller's column keeps its order. Comparing two sorted columns asks
        // whether the same values are present, duplicates included, wherever they ended up: 1, 5,
        // 9, 11, 3 and 11, 1, 3, 9, 5 both become 1, 3, 5, 9, 11.
        static std::vector<float> sorted (std::vector<float> values)
        {
            std::sort (values.begin(), values.end());
            return values;
        }

        // Counts enabled rows wherever they are. With rows 0 and 2 on it gives 2, and
        // expectRandomMatrixOf (2) then fails at row 1, which is how a gap among the filled rows
        // is caught.
        int enabledRowCount() const
        {
            int count = 0;

            for (int row = 0; row < numModRows; ++row)
                count += raw (rowID (row, "Enabled")) > 0.5f ? 1 : 0;

            return count;
        }

        // Rows 1 to filled are routed from an internal source, every later row is cleared.
        void expectRandomMatrixOf (int filled) const
        {
            for (int row = 0; row < numModRows; ++row)
            {
                SCOPED_TRACE (rowID (row, ""));

                if (row < filled)
                {
                    EXPECT_EQ (raw (rowID (row, "Enabled")), 1.0f);
                    // The lower bound rules out an empty source and the upper one keeps external
                    // sources out, such as the 11 used in the scramble test.
                    EXPECT_GE (raw (rowID (row, "Source")), 1.0f);
                    EXPECT_LE (raw (rowID (row, "Source")), 10.0f);
                    EXPECT_GE (raw (rowID (row, "Destination")), 1.0f);
                    // A depth near zero is a legal draw, so only the limits are checked.
                    EXPECT_GE (raw (rowID (row, "Depth")), -80.0f);
                    EXPECT_LE (raw (rowID (row, "Depth")), 80.0f);
                }
                else
                {
                    // Cleared means exact zeros in the four fields. A source left behind in a row
                    // that is merely switched off fails here.
                    for (const auto* suffix : { "Enabled", "Source", "Destination", "Depth" })
                        EXPECT_EQ (raw (rowID (row, suffix)), 0.0f) << suffix;
                }
            }
        }
    };
}

// Shows that a scramble deals existing values anew instead of drawing new ones: sources and
// destinations may change rows, while a depth stays in its row and may only change sign.
TEST_F (ModulationActions, ScrambleRedealsSourcesAndDestinationsOfTheEnabledRowsOnly)
{
    // Rows 0, 2, 3, 7, 11 enabled, one with an external source and one with an Off destination;
    // rows 1 and 4 disabled but filled.
    arrangeRows ({ { 0, 1, 3, 40.0f }, { 2, 5, 0, -20.5f }, { 3, 9, 12, 80.0f }, { 7, 11, 31, 10.0f }, { 11, 3, 7, -100.0f } }, true);
    // These rows hold non-zero values so that a scramble reaching into disabled rows would show up
    // in changedSince.
    arrangeRows ({ { 1, 4, 6, 30.0f }, { 4, 2, 2, -5.0f } }, false);
    const std::vector<int> enabled { 0, 2, 3, 7, 11 };
    const auto sources = sorted (column (enabled, "Source"));
    const auto destinations = sorted (column (enabled, "Destination"));
    // Left unsorted on purpose, since the size of a depth must stay in its own row: row 2 starts
    // at -20.5 and must still measure 20.5 afterwards.
    const auto depthSizes = column (enabled, "Depth", true);
    const auto before = snapshot();

    processor->scrambleModulationMatrix();

    EXPECT_EQ (sorted (column (enabled, "Source")), sources);
    EXPECT_EQ (sorted (column (enabled, "Destination")), destinations);
    EXPECT_EQ (column (enabled, "Depth", true), depthSizes);
    // For n enabled rows the count matches two shuffles of n - 1 draws and one sign draw per row,
    // here 4 + 4 + 5 = 13.
    EXPECT_EQ (drawsTaken(), 3 * 5 - 2);
    EXPECT_EQ (undoSteps(), juce::StringArray ("Scramble modulation matrix"));

    // Enabled is absent from this list, so a scramble that altered a row's switch would fail, as
    // would a change to rows 1 and 4.
    juce::StringArray allowed;
    for (const int row : enabled)
        allowed.addArray ({ rowID (row, "Source"), rowID (row, "Destination"), rowID (row, "Depth") });
    expectOnlyAmong (changedSince (before), allowed);
}

// A single scramble may deal a value back to where it was, so the flags collect evidence over ten
// runs and one sighting is enough.
TEST_F (ModulationActions, RepeatedScramblesMoveValuesAndFlipSigns)
{
    // The depths start positive, so a negative one later can only come from a sign flip.
    arrangeRows ({ { 0, 1, 3, 40.0f }, { 1, 5, 0, 20.0f }, { 2, 9, 12, 60.0f }, { 3, 2, 30, 10.0f } }, true);
    const std::vector<int> rows { 0, 1, 2, 3 };
    const auto firstSources = column (rows, "Source");
    const auto firstDestinations = column (rows, "Destination");
    bool sourcesMoved = false, destinationsMoved = false, offMoved = false, signFlipped = false;

    for (int run = 0; run < 10; ++run)
    {
        processor->scrambleModulationMatrix();
        // Compared with the arranged order and not with the previous run, so a later return to
        // that order does not cancel what was seen.
        sourcesMoved |= column (rows, "Source") != firstSources;
        destinationsMoved |= column (rows, "Destination") != firstDestinations;
        offMoved |= raw (rowID (1, "Destination")) != 0.0f;
        for (const float depth : column (rows, "Depth"))
            signFlipped |= depth < 0.0f;
    }

    EXPECT_TRUE (sourcesMoved);
    EXPECT_TRUE (destinationsMoved);
    EXPECT_TRUE (offMoved);   // an Off destination is dealt like any other
    EXPECT_TRUE (signFlipped);
}

// With one row there is nothing to exchange, and 3 * 1 - 2 leaves a single draw for the sign. The
// sign may go either way, hence the absolute value.
TEST_F (ModulationActions, ScrambleOfOneRowKeepsItsRoutingAndTakesOneDraw)
{
    arrangeRows ({ { 6, 7, 19, -33.3f } }, true);

    processor->scrambleModulationMatrix();

    EXPECT_EQ (raw (rowID (6, "Source")), 7.0f);
    EXPECT_EQ (raw (rowID (6, "Destination")), 19.0f);
    EXPECT_FLOAT_EQ (std::abs (raw (rowID (6, "Depth"))), 33.3f);
    EXPECT_EQ (drawsTaken(), 1);
}

TEST_F (ModulationActions, ScrambleWithNoEnabledRowRandomisesTheMatrixInstead)
{
    arrangeRows ({ { 3, 4, 5, 60.0f } }, false);

    // The twin starts from the same generator state and the same row values but calls the
    // randomiser directly. Equal snapshots then show that the fallback spends no draw of its own
    // before randomising.
    auto twin = std::make_unique<Processor>();
    twin->setParameterValue (rowID (3, "Source"), 4.0f);
    twin->setParameterValue (rowID (3, "Destination"), 5.0f);
    twin->setParameterValue (rowID (3, "Depth"), 60.0f);
    twin->randomiseModulationMatrix();

    processor->scrambleModulationMatrix();

    EXPECT_EQ (undoSteps(), juce::StringArray ("Randomise modulation matrix"));
    // snapshot() reads through the fixture's processor member, so the twin is swapped in to be
    // read and swapped out again before the comparison.
    std::swap (processor, twin);
    const auto expected = snapshot();
    std::swap (processor, twin);
    EXPECT_EQ (snapshot(), expected);
}

TEST_F (ModulationActions, RandomiseMatrixFillsTheFirstRowsAndClearsTheRest)
{
    // Sources 12 and 14 and depths beyond 80 lie outside what the randomiser may write, so
    // leftovers cannot pass as fresh draws.
    arrangeRows ({ { 0, 12, 4, 90.0f }, { 9, 3, 9, -95.0f }, { 15, 14, 31, 100.0f } }, true);
    int smallestCount = numModRows, largestCount = 0;

    for (int run = 0; run < 20; ++run)
    {
        // drawsTaken counts from construction, so the cost of one run is a difference.
        const int drawsBefore = drawsTaken();
        processor->randomiseModulationMatrix();
        const int filled = enabledRowCount();

        SCOPED_TRACE ("run " + std::to_string (run));
        // Needed before the row checks, because a fully cleared matrix would satisfy
        // expectRandomMatrixOf (0).
        ASSERT_GE (filled, 1);
        expectRandomMatrixOf (filled);
        // One draw plus three for each filled row, so 4 filled rows cost 13.
        EXPECT_EQ (drawsTaken() - drawsBefore, 1 + 3 * filled);

        smallestCount = std::min (smallestCount, filled);
        largestCount = std::max (largestCount, filled);
    }

    EXPECT_LT (smallestCount, largestCount);
}

// Puts both families through the same steps: without the mode flag Sync must stay as it is, with
// it Sync must be seen in both states for all four sources.
TEST_F (ModulationActions, TimingRandomisersTouchSyncOnlyWithTheMode)
{
    struct Case
    {
        const char* family;
        std::function<void (Processor&, bool)> run;
        juce::String (*id) (int, const juce::String&);
        // The suffixes that may change without the mode flag. Sync, Retrigger, Unipolar and
        // PlaySync are left out, so a change to one of them fails.
        juce::StringArray drawn;
    };
    const Case cases[] = {
        { "LFO", [] (Processor& p, bool mode) { p.randomiseLfoTiming (mode); }, Processor::lfoParamID,
          { "Rate", "Division", "Wave", "Phase", "Fade", "Offset", "SmoothRandom" } },
        { "Wander", [] (Processor& p, bool mode) { p.randomiseWanderTiming (mode); }, Processor::wanderParamID,
          { "Rate", "Division", "Feel", "Smooth", "Range", "Offset" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.family);
        processor = std::make_unique<Processor>();
        // Sync starts off for one source and on for another, so forcing it to either state would
        // be noticed.
        arrange ({ { c.id (0, "Sync"), 0.0f }, { c.id (1, "Sync"), 1.0f }, { c.id (2, "Retrigger"), 1.0f },
                   { c.id (3, "Unipolar"), 0.0f }, { c.id (0, "PlaySync"), 0.0f } });
        const auto before = snapshot();

        c.run (*processor, false);
        expectOnlyAmong (changedSince (before), idsOf (c.id, 4, c.drawn));

        bool syncSeenOn[4] {}, syncSeenOff[4] {};
        auto withMode = idsOf (c.id, 4, c.drawn);
        withMode.addArray (idsOf (c.id, 4, { "Sync" }));

        for (int run = 0; run < 8; ++run)
        {
            c.run (*processor, true);
            // The condition picks the array and the index then picks the source, so each run marks
            // one state per source.
            for (int i = 0; i < 4; ++i)
                (raw (c.id (i, "Sync")) > 0.5f ? syncSeenOn : syncSeenOff)[i] = true;
        }

        // before still dates from ahead of the run without the mode flag, so this covers all nine
        // runs.
        expectOnlyAmong (changedSince (before), withMode);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (syncSeenOn[i] && syncSeenOff[i]) << "source " << i;
    }
}

TEST_F (ModulationActions, LfoTimingAndSingleLfoRandomiserUseTheirOwnRanges)
{
    for (int run = 0; run < 20; ++run)
    {
        processor->randomiseLfoTiming (false);
        for (int lfo = 0; lfo < numLfos; ++lfo)
        {
            EXPECT_LE (raw (Processor::lfoParamID (lfo, "Fade")), 3.0f);
            EXPECT_LE (std::abs (raw (Processor::lfoParamID (lfo, "Offset"))), 30.0f);
        }

        // This LFO was just written with the wider limits. A Fade of 2.7 or an Offset of 28 left
        // over from that would fail the narrower checks below.
        processor->randomiseLfo (run % numLfos);
        EXPECT_LE (raw (Processor::lfoParamID (run % numLfos, "Fade")), 2.0f);
        EXPECT_LE (std::abs (raw (Processor::lfoParamID (run % numLfos, "Offset"))), 25.0f);
    }
}

// The reference generator repeats the action's draws, so the checks depend on their order: moving
// one compares a parameter with a number drawn for another.
TEST_F (ModulationActions, RandomiseLfoDrawsTheShapeFirstAndTouchesOnlyThatLfo)
{
    arrange ({ { "lfo3Sync", 0.0f }, { "lfo3Retrigger", 1.0f } });
    const auto before = snapshot();
    juce::Random reference (actionSeed);

    processor->randomiseLfo (2);

    EXPECT_EQ (raw ("lfo3Wave"), (float) RandomDraws::index (reference, 7));
    const auto& rateRange = processor->parameters.getParameter ("lfo3Rate")->getNormalisableRange();
    // The stored rate is snapped to the parameter's grid, so it may differ from the draw by half
    // an interval plus rounding.
    EXPECT_NEAR (raw ("lfo3Rate"), rateRange.convertFrom0to1 (RandomDraws::unit (reference)), 0.5f * rateRange.interval + 1.0e-5f);
    EXPECT_EQ (raw ("lfo3Division"), (float) RandomDraws::index (reference, 18));
    EXPECT_NEAR (raw ("lfo3Phase"), 360.0f * RandomDraws::unit (reference), 0.5f);
    EXPECT_EQ (undoSteps(), juce::StringArray ("Randomise LFO 3"));
    expectOnlyAmong (changedSince (before), { "lfo3Wave", "lfo3Rate", "lfo3Division", "lfo3Phase", "lfo3Fade",
                                              "lfo3Offset", "lfo3SmoothRandom" });
}

TEST_F (ModulationActions, StepRandomisersWriteOnlyStepsOnTheGrid)
{
    arrange ({ { "seq1Slew", 40.0f }, { "seq2Division", 6.0f } });
    const auto before = snapshot();

    // Index 1 is SEQ 2. The slew and division arranged above are not among the allowed IDs, so
    // only the steps may move.
    processor->randomiseSeq (1);
    expectOnlyAmong (changedSince (before), seqStepIDs (1));
    EXPECT_EQ (undoSteps(), juce::StringArray ("Randomise SEQ 2"));

    processor->randomiseStepSequencers();
    auto bothSequencers = seqStepIDs (0);
    bothSequencers.addArray (seqStepIDs (1));
    expectOnlyAmong (changedSince (before), bothSequencers);

    for (const auto& step : bothSequencers)
    {
        // Scaling puts grid values on whole numbers: 0.333 becomes 333, while 0.3334 would become
        // 333.4 and miss by 0.4.
        const float thousandths = raw (step) * 1000.0f;
        EXPECT_NEAR (thousandths, std::round (thousandths), 1.0e-3f) << step;
    }
}
