#pragma once

#include <juce_core/juce_core.h>

// The read-only essay of the About panel's DELAY HISTORY page: where echo effects came from, the
// three kinds of unit in its pictures, how delay times relate to notes, and what the three
// delay-time change modes do.
juce::String getDelayHistoryText();
