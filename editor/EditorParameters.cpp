/*
 * Writes and reads single parameters by ID; each write is one complete gesture, so a host can
 * record it as one edit.
 */
#include "EditorParameters.h"

#include "processor/KorvidAudioProcessor.h"

void setParameterWithGesture (KorvidAudioProcessor& processor, const juce::String& paramID, int value)
{
    auto* parameter = processor.parameters.getParameter (paramID);

    if (parameter == nullptr)
        return;

    // The host expects 0 to 1: in a linear range from 0 to 4, the value 2 is sent as 0.5.
    const auto& range = parameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (value)));

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

float readParameterOrDefault (KorvidAudioProcessor& processor, const juce::String& paramID, float fallback)
{
    if (auto* raw = processor.parameters.getRawParameterValue (paramID))
        return raw->load();

    return fallback;
}
