#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The grabbing hand shown over things that can be dragged. The framework's own dragging-hand
// cursor is decoded on Linux from a small embedded GIF by a loader that reads two bytes before
// its buffer (undefined behaviour, caught by the sanitizer build); this one is drawn here
// instead, at the same 16 x 16 size and hot spot.
juce::MouseCursor draggingHandCursor();
