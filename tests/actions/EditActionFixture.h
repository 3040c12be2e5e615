#pragma once

#include "processor/KorvidAudioProcessor.h"
#include "support/HostNotifications.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

// A fresh processor with the tools every edit-action test needs: a snapshot of every raw
// parameter value, the IDs that changed since one, the undo history and the number of draws
// taken from actionRandomState since construction.
class EditActionTest : public testing::Test
{
protected:
    using Snapshot = std::map<juce::String, float>;
    using Setting = std::pair<juce::String, float>;

    static constexpr juce::int64 actionSeed = 0x4B56524E;   // 'KVRN'

    std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();

    float raw (const juce::String& id) const
    {
        const auto* value = processor->parameters.getRawParameterValue (id);
        EXPECT_NE (value, nullptr) << id;
        return value != nullptr ? value->load() : 0.0f;
    }

    // Sets up a starting point that is not part of what a test measures: written, recorded and
    // then dropped from the undo history.
    void arrange (std::initializer_list<Setting> settings)
    {
        for (const auto& [id, value] : settings)
            processor->setParameterValue (id, value);

        processor->parameters.copyState();
        processor->undoManager.clearUndoHistory();
    }

    Snapshot snapshot() const
    {
        Snapshot values;

        for (auto* parameter : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values[ranged->getParameterID()] = raw (ranged->getParameterID());

        return values;
    }

    juce::StringArray changedSince (const Snapshot& before) const
    {
        juce::StringArray changed;

        for (const auto& [id, value] : snapshot())
            if (before.at (id) != value)
                changed.add (id);

        return changed;
    }

    // Every ID in changed must be one of allowed.
    static void expectOnlyAmong (const juce::StringArray& changed, const juce::StringArray& allowed)
    {
        for (const auto& id : changed)
            EXPECT_TRUE (allowed.contains (id)) << id << " changed";
    }

    int drawsTaken() const
    {
        juce::Random reference (actionSeed);

        for (int draws = 0; draws < 100000; ++draws)
        {
            if (reference.getSeed() == processor->actionRandomState.getSeed())
                return draws;

            reference.nextInt();
        }

        return -1;
    }

    juce::StringArray undoSteps() const { return processor->undoManager.getUndoDescriptions(); }

    // The IDs of one family: every suffix for every index from 0 to count - 1.
    template <typename IdBuilder>
    static juce::StringArray idsOf (IdBuilder&& build, int count, const juce::StringArray& suffixes)
    {
        juce::StringArray ids;

        for (int i = 0; i < count; ++i)
            for (const auto& suffix : suffixes)
                ids.add (build (i, suffix));

        return ids;
    }

    static juce::StringArray seqStepIDs (int seqIndex)
    {
        juce::StringArray ids;

        for (int step = 0; step < numSeqSteps; ++step)
            ids.add (KorvidAudioProcessor::seqParamID (seqIndex, KorvidAudioProcessor::seqStepSuffix (step)));

        return ids;
    }
};
