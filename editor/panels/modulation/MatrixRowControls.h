#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ColumnCombo.h"
#include "MatrixRowArea.h"
#include "RouteToggle.h"

#include <memory>

// One lane of the modulation matrix: its switch, source and destination boxes and depth slider,
// all children of the lane's drop area.
struct MatrixRowControls
{
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    MatrixRowArea area;
    RouteToggle enabledToggle;
    ColumnCombo sourceBox, destinationBox;
    juce::Slider depthSlider;

    std::unique_ptr<ButtonAttachment> enabledAttachment;
    std::unique_ptr<ComboBoxAttachment> sourceAttachment, destinationAttachment;
    std::unique_ptr<SliderAttachment> depthAttachment;
};
