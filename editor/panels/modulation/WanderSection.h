#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "SourceCard.h"

#include <array>
#include <memory>

// The controls of one Wander block on the modulation page, all children of its source card.
struct WanderSection
{
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    SourceCard card;
    juce::Label header;
    std::array<juce::Label, 5> captions;   // the rate caption, FEEL, SMOOTH, RANGE, OFFSET
    juce::ComboBox periodBox;
    juce::Slider rateKnob, feelKnob, smoothKnob, rangeKnob, offsetKnob;
    juce::TextButton syncButton { "SYNC" }, uniButton { "UNI" }, retrigButton { "RETRIG" };

    std::unique_ptr<ComboBoxAttachment> divisionAttachment;
    std::unique_ptr<SliderAttachment> rateAttachment, feelAttachment, smoothAttachment, rangeAttachment,
                                      offsetAttachment;
    std::unique_ptr<ButtonAttachment> syncAttachment, unipolarAttachment, retriggerAttachment;

    juce::Label& rateCaption() noexcept { return captions[0]; }
};
