#include "ActionTransaction.h"
#include "KorvidAudioProcessor.h"
#include "ParameterReading.h"

// Opens no transaction: the step painter decides how a stroke groups into undo steps.
void KorvidAudioProcessor::setSeqStep (int seqIndex, int stepIndex, float value)
{
    if (! juce::isPositiveAndBelow (seqIndex, numSeqs) || ! juce::isPositiveAndBelow (stepIndex, numSeqSteps))
        return;

    setParameterValue (seqParamID (seqIndex, seqStepSuffix (stepIndex)), juce::jlimit (0.0f, 1.0f, value));
}

// A stroke spans many mouse events, so the transaction cannot live in one scope as the other
// actions' do; the two calls do what ActionTransaction's constructor and destructor do.
void KorvidAudioProcessor::beginSeqPaintStroke (int seqIndex)
{
    if (! juce::isPositiveAndBelow (seqIndex, numSeqs))
        return;

    parameters.copyState();
    undoManager.beginNewTransaction ("Paint SEQ " + juce::String (seqIndex + 1));
}

void KorvidAudioProcessor::endSeqPaintStroke()
{
    parameters.copyState();

    // A stroke that changed no step recorded nothing, and its name would still be waiting for
    // the next change from anywhere (host automation, say) to be recorded under it.
    if (undoManager.getNumActionsInCurrentTransaction() == 0)
        undoManager.beginNewTransaction();
}

void KorvidAudioProcessor::setSeqAutoRandomise (int seqIndex, bool on)
{
    if (! juce::isPositiveAndBelow (seqIndex, numSeqs))
        return;

    // The live steps start from the painted pattern, so a sequencer switched to auto-randomise
    // goes on playing it until the audio thread first redraws them.
    for (int step = 0; step < numSeqSteps; ++step)
    {
        const auto* painted = seqParams[seqIndex].steps[step];
        seqLiveSteps[seqIndex][step].store (painted != nullptr ? painted->load() : 0.5f);
    }

    const auto name = "SEQ " + juce::String (seqIndex + 1) + (on ? " auto-randomise on" : " auto-randomise off");
    const ActionTransaction transaction (parameters, undoManager, name);
    setParameterValue (seqParamID (seqIndex, "AutoRandom"), on ? 1.0f : 0.0f);
}

bool KorvidAudioProcessor::isSeqAutoRandom (int seqIndex) const
{
    return juce::isPositiveAndBelow (seqIndex, numSeqs) && ParameterReading::isOn (seqParams[seqIndex].autoRandom);
}

// The audio thread fades the channel's wet output out, then empties its line.
void KorvidAudioProcessor::killTail (int channel)
{
    const int side = channel == 0 ? 0 : 1;
    tailKilled[side].store (true, std::memory_order_relaxed);
    clearRequested[side].store (true, std::memory_order_relaxed);
}

// A pending clear stays: the line is still emptied once the fade allows it.
void KorvidAudioProcessor::releaseTailKill (int channel)
{
    tailKilled[channel == 0 ? 0 : 1].store (false, std::memory_order_relaxed);
}
