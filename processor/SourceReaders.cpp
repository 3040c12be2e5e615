#include "KorvidAudioProcessor.h"
#include "ParameterReading.h"

// What the modulation page and the step painter read of the sources. An index out of range
// reads like a missing parameter.

bool KorvidAudioProcessor::isLfoSynced (int lfoIndex) const
{
    return juce::isPositiveAndBelow (lfoIndex, numLfos) && ParameterReading::isOn (lfoParams[lfoIndex].sync);
}

int KorvidAudioProcessor::getLfoWave (int lfoIndex) const
{
    return juce::isPositiveAndBelow (lfoIndex, numLfos) ? ParameterReading::index (lfoParams[lfoIndex].wave) : 0;
}

bool KorvidAudioProcessor::isWanderSynced (int wanderIndex) const
{
    return juce::isPositiveAndBelow (wanderIndex, numWanders)
        && ParameterReading::isOn (wanderParams[wanderIndex].sync);
}

// While auto-randomise is on the sequencer plays its live steps, not the painted ones.
float KorvidAudioProcessor::getSeqStepDisplayValue (int seqIndex, int stepIndex) const
{
    constexpr float middle = 0.5f;

    if (! juce::isPositiveAndBelow (seqIndex, numSeqs) || ! juce::isPositiveAndBelow (stepIndex, numSeqSteps))
        return middle;

    if (isSeqAutoRandom (seqIndex))
        return seqLiveSteps[seqIndex][stepIndex].load();

    const auto* step = seqParams[seqIndex].steps[stepIndex];
    return step != nullptr ? step->load() : middle;
}

std::atomic<float>* KorvidAudioProcessor::getRawParameterPointer (const juce::String& paramID) const
{
    return parameters.getRawParameterValue (paramID);
}
