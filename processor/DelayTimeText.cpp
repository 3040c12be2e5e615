#include "KorvidAudioProcessor.h"

// Placeholder until the delay-time text conversions land: typed text is refused.

double KorvidAudioProcessor::parseDelayTimeText (const juce::String&, double fallbackMs) { return fallbackMs; }
double KorvidAudioProcessor::noteNameToMs (const juce::String&) { return -1.0; }
juce::String KorvidAudioProcessor::delayMsToNoteName (double) { return "--"; }
