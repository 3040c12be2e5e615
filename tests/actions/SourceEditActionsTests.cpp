/*
 * Checks edits that clear, assign, copy or swap modulation sources, and the readers that report
 * their state. Sources share one index: 0 to 3 are LFOs, 4 to 7 Wanders, 8 and 9 sequencers.
 * Between two sources of one kind a copy carries all listed settings and a swap exchanges them.
 * Across kinds just the timing is translated to what the target has, in one direction, even when a
 * swap is requested. The tests read the same suffixes from both sources and compare the values by
 * position.
 */
#include "EditActionFixture.h"

#include <vector>

namespace
{
    using Processor = KorvidAudioProcessor;

    const juce::StringArray lfoSettings { "Wave", "Rate", "Sync", "Division", "PlaySync", "Phase",
                                          "Unipolar", "Retrigger", "Fade", "Offset", "SmoothRandom" };
    const juce::StringArray wanderSettings { "Rate", "Sync", "Division", "Feel", "Smooth", "Range",
                                             "Unipolar", "Retrigger", "Offset" };

    // AutoRandom is not in this list because neither a copy nor a swap carries it. The steps are
    // appended through seqStepSuffix, so their IDs follow the processor's own naming.
    juce::StringArray seqSettings()
    {
        juce::StringArray settings { "Division", "Bipolar", "Retrigger", "PlaySync", "Slew" };
        for (int step = 0; step < numSeqSteps; ++step)
            settings.add (Processor::seqStepSuffix (step));
        return settings;
    }

    // IDs keep the order of the suffixes. Two sources of one kind therefore give lists that match
    // position by position, which the value comparisons below rely on.
    juce::StringArray idsOfSource (int internalSource, const juce::StringArray& suffixes)
    {
        juce::StringArray ids;
        for (const auto& suffix : suffixes)
            ids.add (Processor::sourceParamID (internalSource, suffix));
        return ids;
    }

    class SourceEditActions : public EditActionTest
    {
    protected:
        std::vector<float> values (const juce::StringArray& ids) const
        {
            std::vector<float> result;
            for (const auto& id : ids)
                result.push_back (raw (id));
            return result;
        }
    };
}

TEST_F (SourceEditActions, ClearModRowSwitchesTheRowOffAndKeepsItsDepth)
{
    arrange ({ { "mod3Enabled", 1.0f }, { "mod3Source", 4.0f }, { "mod3Destination", 9.0f }, { "mod3Depth", 55.0f } });
    const auto before = snapshot();

    // The argument is a zero-based index, so 2 is the row shown as Mod 3.
    processor->clearModRow (2);

    EXPECT_EQ (raw ("mod3Enabled"), 0.0f);
    EXPECT_EQ (raw ("mod3Source"), 0.0f);
    EXPECT_EQ (raw ("mod3Destination"), 0.0f);
    EXPECT_FLOAT_EQ (raw ("mod3Depth"), 55.0f);
    EXPECT_EQ (undoSteps(), juce::StringArray ("Clear Mod 3"));
    expectOnlyAmong (changedSince (before), { "mod3Enabled", "mod3Source", "mod3Destination" });
}

TEST_F (SourceEditActions, AssigningASourceMakesADisabledRowActiveAtOnce)
{
    arrange ({ { "mod16Destination", 12.0f }, { "mod16Depth", 30.0f } });

    processor->assignSourceToModRow (15, 5);

    // In a matrix row 0 means no source, so the stored value is the source index plus one: index
    // 5, Wander 2, is stored as 6.
    EXPECT_EQ (raw ("mod16Source"), 6.0f);
    EXPECT_EQ (raw ("mod16Enabled"), 1.0f);
    EXPECT_EQ (raw ("mod16Destination"), 12.0f);
    EXPECT_FLOAT_EQ (raw ("mod16Depth"), 30.0f);
    EXPECT_EQ (undoSteps(), juce::StringArray ("Assign Wander 2 to Mod 16"));

    // Index 9 is the last source and becomes 10, the top of the range that the matrix randomiser
    // uses.
    processor->assignSourceToModRow (0, 9);
    EXPECT_EQ (raw ("mod1Source"), 10.0f);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Assign SEQ 2 to Mod 1");
}

TEST_F (SourceEditActions, CopyWithinAKindCopiesEverySettingAndLeavesTheSourceAlone)
{
    // The settings are the suffixes that must arrive, and sourceSettings moves the source away
    // from its defaults, so that a copy which misses a setting leaves a visible difference.
    struct Case { int from, to; juce::StringArray settings; std::vector<Setting> sourceSettings; const char* undoName; };
    const Case cases[] = {
        { 0, 2, lfoSettings,
          { { "lfo1Wave", 4 }, { "lfo1Rate", 7.5f }, { "lfo1Sync", 0 }, { "lfo1Division", 13 }, { "lfo1PlaySync", 0 },
            { "lfo1Phase", 90 }, { "lfo1Unipolar", 0 }, { "lfo1Retrigger", 1 }, { "lfo1Fade", 2.5f },
            { "lfo1Offset", -12.3f }, { "lfo1SmoothRandom", 44.4f } },
          "Copy LFO 1 to LFO 3" },
        { 5, 6, wanderSettings,
          { { "wander2Rate", 1.25f }, { "wander2Sync", 1 }, { "wander2Division", 10 }, { "wander2Feel", 12.5f },
            { "wander2Smooth", 3 }, { "wander2Range", 40 }, { "wander2Unipolar", 0 }, { "wander2Retrigger", 1 },
            { "wander2Offset", 66.6f } },
          "Copy Wander 2 to Wander 3" },
        { 9, 8, seqSettings(),
          { { "seq2Division", 6 }, { "seq2Retrigger", 1 }, { "seq2PlaySync", 0 }, { "seq2Slew", 77.7f },
            { "seq2Step05", 0.123f }, { "seq2AutoRandom", 1 } },
          "Copy SEQ 2 to SEQ 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.undoName);
        processor = std::make_unique<Processor>();
        for (const auto& setting : c.sourceSettings)
            arrange ({ setting });

        const auto fromIDs = idsOfSource (c.from, c.settings);
        const auto toIDs = idsOfSource (c.to, c.settings);
        // Read back from the processor instead of taken from the table, so snapping to a
        // parameter's grid cannot cause a mismatch.
        const auto sourceValues = values (fromIDs);
        const auto before = snapshot();

        processor->copyOrSwapSources (c.from, c.to, false);

        EXPECT_EQ (values (toIDs), sourceValues);
        EXPECT_EQ (values (fromIDs), sourceValues);
        EXPECT_EQ (undoSteps(), juce::StringArray (c.undoName));
        // The source's own IDs are not allowed either, so a copy that writes to both sides fails.
        // In the sequencer case AutoRandom is on at the source to prove that it stays behind.
        expectOnlyAmong (changedSince (before), toIDs);   // SEQ 1's AutoRandom stays off
    }
}

TEST_F (SourceEditActions, SwappingSequencersExchangesSettingsButNotAutoRandomOrLiveSteps)
{
    arrange ({ { "seq1Division", 1 }, { "seq1Retrigger", 1 }, { "seq1Slew", 20 }, { "seq1Step16", 0.5f },
               { "seq2PlaySync", 0 }, { "seq1AutoRandom", 1 } });
    // The two live values differ, so an exchange of live steps would be visible below.
    processor->seqLiveSteps[0][2].store (0.9f);
    processor->seqLiveSteps[1][2].store (0.1f);
    // Both sides are read before the swap, then each is compared with the other's old values.
    const auto first = values (idsOfSource (8, seqSettings()));
    const auto second = values (idsOfSource (9, seqSettings()));

    processor->copyOrSwapSources (8, 9, true);

    EXPECT_EQ (values (idsOfSource (8, seqSettings())), second);
    EXPECT_EQ (values (idsOfSource (9, seqSettings())), first);
    EXPECT_EQ (raw ("seq1AutoRandom"), 1.0f);
    EXPECT_EQ (raw ("seq2AutoRandom"), 0.0f);
    EXPECT_EQ (processor->seqLiveSteps[0][2].load(), 0.9f);
    EXPECT_EQ (processor->seqLiveSteps[1][2].load(), 0.1f);
    EXPECT_EQ (undoSteps(), juce::StringArray ("Swap SEQ 1 and SEQ 2"));
}

TEST_F (SourceEditActions, TimingCopiesAcrossKindsMatchDivisionsByLength)
{
    // Expected holds target settings after the copy, including those that must not move. The
    // numbers for divisions are menu positions, which differ between kinds, so a plain copy of the
    // number would be wrong: "1/4" is 11 for an LFO and 0 for a SEQ.
    struct Case
    {
        const char* what;
        int from, to;
        std::vector<Setting> arranged, expected;
    };

    // Divisions: LFO 9 "1/1", 11 "1/4", 12 "1/4T", 13 "1/8", 15 "1/16"; Wander 4 "1/1", 5 "1 bar",
    // 6 "2 bars"; SEQ 0 "1/4", 1 "1/4T", 2 "1/8", 4 "1/16".
    const Case cases[] = {
        { "synced LFO on 1/4 to SEQ", 0, 8, { { "lfo1Division", 11 } }, { { "seq1Division", 0 } } },
        { "synced LFO on 1/4T to SEQ", 0, 8, { { "lfo1Division", 12 } }, { { "seq1Division", 1 } } },
        { "synced LFO on 1/1 has no step rate", 0, 8, { { "lfo1Division", 9 } }, { { "seq1Division", 4 } } },
        { "free LFO keeps the step rate", 0, 8, { { "lfo1Sync", 0 }, { "lfo1Division", 11 } }, { { "seq1Division", 4 } } },
        { "Wander 1 bar to LFO is 1/1", 4, 0, { { "wander1Division", 5 }, { "lfo1Division", 3 } }, { { "lfo1Division", 9 } } },
        { "LFO 1/1 to Wander takes the first match", 0, 4, { { "lfo1Division", 9 }, { "wander1Division", 0 } },
          { { "wander1Division", 4 } } },
        { "LFO 1/4T to Wander: no period, the rest copied", 0, 5,
          { { "lfo1Division", 12 }, { "lfo1Sync", 0 }, { "lfo1Rate", 5 }, { "lfo1Unipolar", 0 }, { "lfo1Retrigger", 1 },
            { "lfo1Offset", -42.5f }, { "wander2Sync", 1 } },
          { { "wander2Division", 6 }, { "wander2Sync", 0 }, { "wander2Rate", 2 }, { "wander2Unipolar", 0 },
            { "wander2Retrigger", 1 }, { "wander2Offset", -42.5f } } },
        { "SEQ to LFO: synced, step rate, inverse polarity", 8, 1,
          { { "seq1Division", 2 }, { "seq1Bipolar", 1 }, { "seq1Retrigger", 1 }, { "seq1PlaySync", 0 },
            { "lfo2Sync", 0 }, { "lfo2Unipolar", 1 }, { "lfo2Rate", 3 }, { "lfo2Offset", 12 } },
          { { "lfo2Sync", 1 }, { "lfo2Division", 13 }, { "lfo2Unipolar", 0 }, { "lfo2Retrigger", 1 },
            { "lfo2PlaySync", 0 }, { "lfo2Rate", 3 }, { "lfo2Offset", 12 } } },
        { "Wander to SEQ keeps play sync", 4, 9,
          { { "wander1Sync", 1 }, { "wander1Division", 2 }, { "wander1Unipolar", 0 }, { "seq2PlaySync", 0 } },
          { { "seq2PlaySync", 0 }, { "seq2Division", 0 }, { "seq2Bipolar", 1 } } },
        { "Wander to LFO keeps play sync", 7, 3, { { "lfo4PlaySync", 0 } }, { { "lfo4PlaySync", 0 } } },
    };

    // Indexed by the source kind of the target, so the order here must follow the enum: LFO,
    // Wander, SEQ. Each row lists what a timing copy may write. Wander has no PlaySync entry, and
    // a SEQ stores polarity as Bipolar, the inverse of Unipolar, and has no rate or offset.
    const juce::StringArray timingOf[] = { { "Sync", "Rate", "Division", "Unipolar", "Retrigger", "PlaySync", "Offset" },
                                           { "Sync", "Rate", "Division", "Unipolar", "Retrigger", "Offset" },
                                           { "Division", "Bipolar", "Retrigger", "PlaySync" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Snapshot results[2];

        // Each case runs once as a copy and once as a swap, from the same arranged start on a
        // fresh processor.
        for (const bool swap : { false, true })
        {
            processor = std::make_unique<Processor>();
            for (const auto& setting : c.arranged)
                arrange ({ setting });
            const auto before = snapshot();

            processor->copyOrSwapSources (c.from, c.to, swap);

            // A division without a counterpart leaves the target's own: an LFO on "1/4T" keeps
            // Wander 2 at 6, while sync, polarity, retrigger and offset still arrive. Where two
            // entries have the same length the first wins, so "1/1" gives Wander 4 and not 5. A
            // SEQ at 2, "1/8", sets LFO 2 to 13 and switches its sync on.
            for (const auto& [id, value] : c.expected)
                EXPECT_FLOAT_EQ (raw (id), value) << id;

            const auto targetKind = static_cast<int> (Processor::sourceKindOf (c.to));
            // Settings of the source are not in the list, so even a requested swap must leave it
            // alone.
            expectOnlyAmong (changedSince (before), idsOfSource (c.to, timingOf[targetKind]));
            results[swap ? 1 : 0] = snapshot();
        }

        EXPECT_EQ (results[1], results[0]);   // a swap across kinds is a copy
    }
}

TEST_F (SourceEditActions, TimingCopyIsNamedAfterBothSources)
{
    // The swap flag is set, yet the step is named a copy, because the two sources are of different
    // kinds.
    processor->copyOrSwapSources (8, 1, true);
    EXPECT_EQ (undoSteps(), juce::StringArray ("Copy SEQ 1 timing to LFO 2"));
}

TEST_F (SourceEditActions, TransferPassesAGestureEvenForAnEqualValue)
{
    HostNotifications host;
    processor->addListener (&host);

    // Both rates are still at their defaults and so equal, but the host is notified all the same,
    // inside a gesture.
    processor->transferParameterValue ("lfo1Rate", "lfo3Rate", false);
    EXPECT_EQ (host.changes, 1);
    EXPECT_EQ (host.gestureBegins, 1);

    // An unknown ID on either side cancels the whole transfer. The count stays at 1, so the valid
    // side is not written either, although a swap was requested.
    processor->transferParameterValue ("lfo1Rate", "noSuchParameter", true);
    processor->transferParameterValue ("noSuchParameter", "lfo1Rate", true);
    EXPECT_EQ (host.changes, 1);

    // In a swap both values have to be read before the first write, or both sides would end up
    // with the same number.
    arrange ({ { "wander1Feel", 10 }, { "wander2Feel", 90 } });
    processor->transferParameterValue ("wander1Feel", "wander2Feel", true);
    EXPECT_FLOAT_EQ (raw ("wander1Feel"), 90.0f);
    EXPECT_FLOAT_EQ (raw ("wander2Feel"), 10.0f);

    // The listener lives on this test's stack, while the fixture's processor lasts longer.
    processor->removeListener (&host);
}

TEST_F (SourceEditActions, SourceNamesAndIDs)
{
    struct Case { int source; const char* name; const char* feelOrWaveID; };
    // Names clamp the index, so -3 gives the first source and 12 the last. The IDs are checked
    // just for valid indices, and nullptr marks the cases without one.
    const Case cases[] = { { -3, "LFO 1", nullptr }, { 0, "LFO 1", "lfo1Wave" }, { 3, "LFO 4", "lfo4Wave" },
                           { 4, "Wander 1", "wander1Feel" }, { 5, "Wander 2", "wander2Feel" },
                           { 8, "SEQ 1", "seq1Slew" }, { 9, "SEQ 2", "seq2Slew" }, { 12, "SEQ 2", nullptr } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Processor::getInternalSourceName (c.source), c.name) << c.source;

        if (c.feelOrWaveID != nullptr)
        {
            const auto kind = Processor::sourceKindOf (c.source);
            // Picks a setting that one kind has and the other two lack, so an ID built for the
            // wrong kind cannot match.
            const char* suffix = kind == Processor::SourceKind::lfo ? "Wave" : kind == Processor::SourceKind::wander ? "Feel" : "Slew";
            EXPECT_EQ (Processor::sourceParamID (c.source, suffix), c.feelOrWaveID);
        }
    }
}

TEST_F (SourceEditActions, ReadersFallBackForIndicesOutOfRange)
{
    // Each pair breaks one limit: the sequencer or the step, above or below. The fallback is the
    // middle value 0.5, not 0.
    for (const auto& [seq, step] : std::initializer_list<std::pair<int, int>> { { 2, 0 }, { 0, 16 }, { -1, 0 }, { 0, -1 } })
        EXPECT_EQ (processor->getSeqStepDisplayValue (seq, step), 0.5f) << seq << ", " << step;

    EXPECT_FALSE (processor->isLfoSynced (-1));
    EXPECT_FALSE (processor->isLfoSynced (4));
    EXPECT_EQ (processor->getLfoWave (4), 0);
    EXPECT_FALSE (processor->isWanderSynced (4));
    EXPECT_EQ (processor->getRawParameterPointer ("noSuchParameter"), nullptr);
    // The lookup returns the parameter's own atomic and no copy, so a caller that keeps the
    // pointer sees later changes.
    EXPECT_EQ (processor->getRawParameterPointer ("mod16Depth"), processor->parameters.getRawParameterValue ("mod16Depth"));
}

TEST_F (SourceEditActions, ReadersFollowTheParameters)
{
    // The defaults differ by kind: an LFO starts synced and a Wander starts free. The arrangement
    // below reverses both.
    EXPECT_TRUE (processor->isLfoSynced (0));
    EXPECT_FALSE (processor->isWanderSynced (3));

    arrange ({ { "lfo2Sync", 0 }, { "lfo2Wave", 5 }, { "wander4Sync", 1 }, { "seq1Step04", 0.25f } });
    EXPECT_FALSE (processor->isLfoSynced (1));
    EXPECT_EQ (processor->getLfoWave (1), 5);
    EXPECT_TRUE (processor->isWanderSynced (3));

    // The painted step, then the live step while auto-randomise plays.
    processor->seqLiveSteps[0][3].store (0.8f);
    // Auto-randomise is still off, so the painted 0.25 is shown although the live step already
    // holds 0.8.
    EXPECT_FLOAT_EQ (processor->getSeqStepDisplayValue (0, 3), 0.25f);
    arrange ({ { "seq1AutoRandom", 1 } });
    EXPECT_FLOAT_EQ (processor->getSeqStepDisplayValue (0, 3), 0.8f);
}
