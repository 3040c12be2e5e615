#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The open hand shown over things that can be dragged: the framework's own dragging-hand
// picture and hot spot, drawn here from a text picture. On Linux the framework decodes its copy
// from a small embedded GIF with a loader that reads two bytes before its buffer (undefined
// behaviour, which the sanitizer build stops on), so no picture is decoded at run time.
juce::MouseCursor draggingHandCursor();

// The cursor's 16 x 16 picture: a black edge round a white hand, transparent elsewhere.
juce::Image draggingHandImage();

// The pixel of the picture that points: the middle of the palm, one row above the centre.
constexpr juce::Point<int> draggingHandHotSpot { 8, 7 };
