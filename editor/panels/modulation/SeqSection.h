#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "StepPaintEditor.h"
#include "editor/DiceButton.h"

#include <memory>

// The controls of one step-sequencer block on the modulation page. Sequencers are dragged only
// from their meters, so the block's root is a plain container.
struct SeqSection
{
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    juce::Component container;
    juce::Label header, stepRateCaption, smoothCaption;
    juce::ComboBox stepRateBox;
    juce::Slider slewSlider;
    StepPaintEditor stepPainter;
    juce::TextButton bipolarButton { "BIPOLAR" }, noteRetrigButton { "NOTE RETRIG" }, syncPlayButton { "SYNC PLAY" };
    DiceButton dice;   // left click randomises the steps, right click toggles AUTO

    std::unique_ptr<ComboBoxAttachment> divisionAttachment;
    std::unique_ptr<SliderAttachment> slewAttachment;
    std::unique_ptr<ButtonAttachment> bipolarAttachment, retriggerAttachment, playSyncAttachment;
};
