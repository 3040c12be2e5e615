/*
 * Edits the modulation setup: clears a matrix row, assigns a source to one, and copies or swaps
 * the settings of two internal sources. Sources share one flat zero-based numbering, LFOs first,
 * then wanders, then sequencers; the helpers split it into kind and index and build parameter IDs
 * from it. The three actions check their indices before they create an ActionTransaction, so a
 * rejected call creates none. Within one kind, settingsOfKind names what travels and
 * transferParameterValue moves each value; across kinds, copySourceTiming takes over.
 */
#include "ActionTransaction.h"
#include "KorvidAudioProcessor.h"

namespace
{
    // Zero is valid here. This numbering runs one below the value a row's Source parameter holds,
    // because that parameter's choice 0 comes before the internal sources.
    bool isInternalSource (int internalSource)
    {
        return juce::isPositiveAndBelow (internalSource, numInternalSources);
    }

    // Every setting of one kind, in the order a copy or swap handles them. The sequencer's
    // AutoRandom switch is a playing mode, not a setting, and never travels.
    juce::StringArray settingsOfKind (KorvidAudioProcessor::SourceKind kind)
    {
        switch (kind)
        {
            case KorvidAudioProcessor::SourceKind::lfo:
                // These suffixes must match the IDs in the parameter layout.
                // transferParameterValue skips an ID it cannot find, so a misspelt or forgotten
                // suffix would leave that setting behind without any error.
                return { "Wave", "Rate", "Sync", "Division", "PlaySync", "Phase",
                         "Unipolar", "Retrigger", "Fade", "Offset", "SmoothRandom" };

            case KorvidAudioProcessor::SourceKind::wander:
                return { "Rate", "Sync", "Division", "Feel", "Smooth", "Range", "Unipolar", "Retrigger", "Offset" };

            // The sequencer list is built below the switch because its step entries depend on
            // numSeqSteps.
            case KorvidAudioProcessor::SourceKind::seq:
                break;
        }

        juce::StringArray settings { "Division", "Bipolar", "Retrigger", "PlaySync", "Slew" };

        for (int step = 0; step < numSeqSteps; ++step)
            settings.add (KorvidAudioProcessor::seqStepSuffix (step));

        return settings;
    }
}

//==================================================================================================
KorvidAudioProcessor::SourceKind KorvidAudioProcessor::sourceKindOf (int internalSource)
{
    // There is no range check: a negative number counts as an LFO and anything past the wanders as
    // a sequencer, so callers must validate first.
    if (internalSource < numLfos)
        return SourceKind::lfo;

    return internalSource < numLfos + numWanders ? SourceKind::wander : SourceKind::seq;
}

// Subtracts the counts of the kinds that come earlier, so flat source numLfos + numWanders becomes
// sequencer 0.
int KorvidAudioProcessor::sourceIndexWithinKind (int internalSource)
{
    switch (sourceKindOf (internalSource))
    {
        case SourceKind::lfo:    return internalSource;
        case SourceKind::wander: return internalSource - numLfos;
        case SourceKind::seq:    break;
    }

    return internalSource - numLfos - numWanders;
}

juce::String KorvidAudioProcessor::sourceParamID (int internalSource, const juce::String& suffix)
{
    const int index = sourceIndexWithinKind (internalSource);

    switch (sourceKindOf (internalSource))
    {
        case SourceKind::lfo:    return lfoParamID (index, suffix);
        case SourceKind::wander: return wanderParamID (index, suffix);
        case SourceKind::seq:    break;
    }

    return seqParamID (index, suffix);
}

juce::String KorvidAudioProcessor::getInternalSourceName (int internalSource)
{
    // Out-of-range numbers are clamped to the first or last internal source. The + 1 steps over
    // choice 0, so source 0 reads choice 1.
    return getSourceChoices()[juce::jlimit (0, numInternalSources - 1, internalSource) + 1];
}

//==================================================================================================
void KorvidAudioProcessor::clearModRow (int rowIndex)
{
    if (! juce::isPositiveAndBelow (rowIndex, numModRows))
        return;

    // The depth stays, so a source assigned later comes back at the depth the row had.
    const ActionTransaction transaction (parameters, undoManager, "Clear Mod " + juce::String (rowIndex + 1));

    // Zero switches the row off and selects the first entry of both choice lists, which are also
    // the defaults in the layout.
    for (const auto* suffix : { "Enabled", "Source", "Destination" })
        setParameterValue (modParamID (rowIndex, suffix), 0.0f);
}

void KorvidAudioProcessor::assignSourceToModRow (int rowIndex, int internalSource)
{
    if (! juce::isPositiveAndBelow (rowIndex, numModRows) || ! isInternalSource (internalSource))
        return;

    const ActionTransaction transaction (parameters, undoManager,
                                         "Assign " + getInternalSourceName (internalSource)
                                             + " to Mod " + juce::String (rowIndex + 1));

    // The source is written before the switch, so a row that was off is not enabled with its old
    // source. Internal source 0 is stored as 1.
    setParameterValue (modParamID (rowIndex, "Source"), (float) (internalSource + 1));
    setParameterValue (modParamID (rowIndex, "Enabled"), 1.0f);
}

void KorvidAudioProcessor::copyOrSwapSources (int fromSource, int toSource, bool swap)
{
    if (fromSource == toSource || ! isInternalSource (fromSource) || ! isInternalSource (toSource))
        return;

    const auto from = getInternalSourceName (fromSource);
    const auto to = getInternalSourceName (toSource);
    const auto kind = sourceKindOf (fromSource);

    if (kind != sourceKindOf (toSource))
    {
        // Across kinds only the timing travels, so a swap is a copy too.
        const ActionTransaction transaction (parameters, undoManager, "Copy " + from + " timing to " + to);
        copySourceTiming (fromSource, toSource);
        return;
    }

    const ActionTransaction transaction (parameters, undoManager,
                                         swap ? "Swap " + from + " and " + to : "Copy " + from + " to " + to);

    // Two sources of one kind share their ranges, so the normalised value copies exactly.
    for (const auto& setting : settingsOfKind (kind))
        transferParameterValue (sourceParamID (fromSource, setting), sourceParamID (toSource, setting), swap);
}

void KorvidAudioProcessor::transferParameterValue (const juce::String& fromID, const juce::String& toID, bool swap)
{
    auto* from = parameters.getParameter (fromID);
    auto* to = parameters.getParameter (toID);

    // If either parameter is missing, neither is written, so a swap cannot be left half done.
    if (from == nullptr || to == nullptr)
        return;

    // Both values are read before the first write. In a swap of 0.2 and 0.7 the target takes 0.2,
    // and the saved 0.7 can still go back the other way.
    const float fromValue = from->getValue();
    const float toValue = to->getValue();

    const auto give = [] (juce::RangedAudioParameter& parameter, float normalised)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalised);
        parameter.endChangeGesture();
    };

    give (*to, fromValue);

    if (swap)
        give (*from, toValue);
}
