/*
 * Groups one LFO's widgets with the parameter attachments that drive them; the panel keeps four,
 * and its layout and help code walk through them.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "SourceCard.h"
#include "editor/DiceButton.h"

#include <array>
#include <memory>

// The controls of one LFO block on the modulation page, all children of its source card.
struct LfoSection
{
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    SourceCard card;
    juce::Label header;
    std::array<juce::Label, 5> captions;   // SHAPE, the rate caption, PHASE, FADE, OFFSET
    juce::Label smoothCaption;
    juce::ComboBox shapeBox, divisionBox;
    juce::Slider rateKnob, phaseKnob, fadeKnob, offsetKnob, smoothKnob;
    juce::TextButton syncButton { "SYNC" }, playSyncButton { "PLAY SYNC" }, uniButton { "UNI" },
                     retrigButton { "RETRIG" };
    DiceButton dice;

    // Members are destroyed in reverse order, so the attachments stay below the controls: each one
    // must let go of its control while that still exists.
    std::unique_ptr<ComboBoxAttachment> waveAttachment, divisionAttachment;
    std::unique_ptr<SliderAttachment> rateAttachment, phaseAttachment, fadeAttachment, offsetAttachment,
                                      smoothRandomAttachment;
    std::unique_ptr<ButtonAttachment> syncAttachment, playSyncAttachment, unipolarAttachment, retriggerAttachment;

    // Layout moves this caption between the timing row and the knob row.
    juce::Label& rateCaption() noexcept { return captions[1]; }
};
