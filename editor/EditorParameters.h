#pragma once

#include <juce_core/juce_core.h>

class KorvidAudioProcessor;

// Parameter helpers of the editor and its panels, for choice and switch parameters whose values
// are whole numbers. An ID that the tree does not hold is ignored.
void setParameterWithGesture (KorvidAudioProcessor&, const juce::String& paramID, int value);
float readParameterOrDefault (KorvidAudioProcessor&, const juce::String& paramID, float fallback);
