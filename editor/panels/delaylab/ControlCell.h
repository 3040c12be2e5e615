#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One labelled control of the Delay Lab, bound to one parameter: a caption over a knob or a
// choice box. The attachments are declared after the control, so they are destroyed before it.
struct ControlCell
{
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::Component> control;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> choiceAttachment;
    juce::String name;       // the caption, by which cells are looked up
    juce::String helpText;   // the tooltip in help mode
    int page = 0;
    int modDestination = -1;   // knobs only: the modulation destination, -1 for none

    juce::Slider* knob() const { return dynamic_cast<juce::Slider*> (control.get()); }
    juce::ComboBox* choiceBox() const { return dynamic_cast<juce::ComboBox*> (control.get()); }

    void setVisible (bool shouldBeVisible)
    {
        label->setVisible (shouldBeVisible);
        control->setVisible (shouldBeVisible);
    }
};
