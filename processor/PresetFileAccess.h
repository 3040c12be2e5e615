#pragma once

#include <juce_core/juce_core.h>

// A preset file is outside input, and the only copy of a user's sound. Reading must cope with
// whatever sits in the preset folder under the preset extension: a FIFO, a device, a link to one,
// or something far too large. Writing must never leave a preset half written. Every reader and
// writer of preset files goes through this one bounded read and this one write.

// A real preset is about 11 KB; anything much larger is not one of ours and is never read.
constexpr juce::int64 maxPresetFileBytes = 1 << 20;

// True for a regular file, also behind a link; false for a FIFO, a device, a folder or nothing.
bool isRegularFile (const juce::File&);

// The whole content of a regular file of at most maxPresetFileBytes. Empty for a missing file, a
// folder, a FIFO or device (even behind a link), a larger file or a failed read.
juce::MemoryBlock readPresetFileBytes (const juce::File&);

// Makes the file hold exactly the content: the content goes whole into a new hidden file beside
// it, reaches the disk, and only then takes the file's place in one rename. False, with the old
// file byte for byte as it was and nothing left beside it, when any step fails (a full disk, a
// file-size limit, a read-only folder) or when the file is a folder.
bool writePresetFile (const juce::File&, const juce::MemoryBlock& content);
