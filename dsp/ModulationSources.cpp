#include "processor/KorvidAudioProcessor.h"

// Placeholder until the modulation sources land: every source stays at 0.

void KorvidAudioProcessor::updateModulationSources (int, const juce::AudioBuffer<float>&) noexcept {}
void KorvidAudioProcessor::resetModulationSources() noexcept {}
