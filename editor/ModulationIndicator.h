#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Shows a parameter's live modulation on its knob (the knob properties the look-and-feel draws).
// The knob is left alone, and not repainted, while its assigned flag stays the same and the
// amount moves by no more than the tolerance. True when the knob was rewritten.
bool showModulationOnKnob (juce::Slider& knob, bool assigned, float amount);

constexpr double modulationIndicatorTolerance = 0.002;
