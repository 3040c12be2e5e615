#pragma once

#include <juce_core/juce_core.h>

// A preset file is outside input: whatever sits in the preset folder under the preset extension
// may be a FIFO, a device, a link to one, or something far too large. Every reader of preset
// files goes through this one bounded read.

// A real preset is about 11 KB; anything much larger is not one of ours and is never read.
constexpr juce::int64 maxPresetFileBytes = 1 << 20;

// True for a regular file, also behind a link; false for a FIFO, a device, a folder or nothing.
bool isRegularFile (const juce::File&);

// The whole content of a regular file of at most maxPresetFileBytes. Empty for a missing file, a
// folder, a FIFO or device (even behind a link), a larger file or a failed read.
juce::MemoryBlock readPresetFileBytes (const juce::File&);
