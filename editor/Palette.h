#pragma once

#include <juce_graphics/juce_graphics.h>

// The seven named colours of the editor and its panels.
namespace Palette
{
    inline const juce::Colour grey { 0xff484c58 };            // frames and outlines of panels
    inline const juce::Colour text { 0xffdad8e4 };            // labels, buttons, boxes, text boxes
    inline const juce::Colour purple { 0xff5c3492 };          // toggled buttons, menu highlight
    inline const juce::Colour magenta { 0xffef3eff };         // accent, right channel, icons
    inline const juce::Colour cyan { 0xff24d6ff };            // left channel, waveform icons
    inline const juce::Colour panel { 0xff101622 };           // panel background
    inline const juce::Colour deepBackground { 0xff050913 };  // header band
}
