#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives a control its tooltip, and a slider's value box the same one.
//
// The number under a knob is a label of its own that the framework gives the slider's tooltip
// only when it builds the box, so a later tooltip would leave the box silent (or still
// explaining after help is switched off). When the framework builds the box again (a new
// look-and-feel, a colour or a text-box style) it copies the slider's tooltip, which this has
// set to the same text, so the box keeps it.
void setControlTooltip (juce::SettableTooltipClient& control, const juce::String& text);
