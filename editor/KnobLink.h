#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One LINK of the main page: while it is engaged, a value the user gives either knob of a
// left/right pair is copied to the other knob, whose attachment then moves its parameter.
//
// Only the user's own edits are copied. The framework wraps each of them (a drag, a wheel step,
// a typed value, a double-click reset) in the slider's drag notifications, which this class
// counts. A value change outside them came from the knob's parameter: a preset or host state,
// undo, randomise or automation. Copying those would make a pair saved with different sides
// load as two equal ones.
class KnobLink
{
public:
    KnobLink (juce::Slider& leftKnob, juce::Slider& rightKnob);
    ~KnobLink();

    // Whether the pair is linked at the moment (its LINK button, and what else the pair needs).
    std::function<bool()> isEngaged;

    // Each knob's value-change callback calls this with the knob's channel (0 left, 1 right).
    void knobValueChanged (int channel);

    // True while the user edits the knob of this channel.
    bool isUserEditing (int channel) const noexcept;

private:
    juce::Slider* knobs[2];
    int editDepth[2] { 0, 0 };   // a double-click reset nests inside the press's own drag

    JUCE_DECLARE_NON_COPYABLE (KnobLink)
};
