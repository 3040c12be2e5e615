#include "KnobLink.h"

KnobLink::KnobLink (juce::Slider& leftKnob, juce::Slider& rightKnob)
    : knobs { &leftKnob, &rightKnob }
{
    for (int channel = 0; channel < 2; ++channel)
    {
        knobs[channel]->onDragStart = [this, channel] { ++editDepth[channel]; };
        knobs[channel]->onDragEnd = [this, channel] { editDepth[channel] = juce::jmax (0, editDepth[channel] - 1); };
    }
}

// A knob that outlives the link (the editor destroyed in the middle of a drag ends that drag as
// the knob goes) must not call back into it.
KnobLink::~KnobLink()
{
    for (auto* knob : knobs)
    {
        knob->onDragStart = nullptr;
        knob->onDragEnd = nullptr;
    }
}

bool KnobLink::isUserEditing (int channel) const noexcept
{
    return editDepth[channel != 0 ? 1 : 0] > 0;
}

void KnobLink::knobValueChanged (int channel)
{
    const int own = channel != 0 ? 1 : 0;

    if (! isUserEditing (own) || isEngaged == nullptr || ! isEngaged())
        return;

    // The partner's own callback then sees no edit of its own there, so nothing is copied back.
    knobs[1 - own]->setValue (knobs[own]->getValue(), juce::sendNotificationSync);
}
