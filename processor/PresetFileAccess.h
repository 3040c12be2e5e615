#pragma once

#include <juce_core/juce_core.h>

// A preset file is outside input, and the only copy of a user's sound. Reading must cope with
// whatever sits in the preset folder under the preset extension: a FIFO, a device, a link to one,
// something far too large, or a file swapped for one of those while it is being opened. Writing
// must never leave a preset half written. Every reader and writer of preset files goes through
// these two functions, the one place that talks to the system's file calls directly.

// A real preset is about 11 KB; anything much larger is not one of ours and is never read.
constexpr juce::int64 maxPresetFileBytes = 1 << 20;

// The whole content of a regular file of at most maxPresetFileBytes, also behind a link. Empty for
// a missing or empty file, a folder, a FIFO or device, a larger file or a failed read. Never waits
// for a FIFO's writer.
juce::MemoryBlock readPresetFileBytes (const juce::File&);

// Makes the file hold exactly the content: the content goes whole into a new hidden file beside
// it, reaches the disk, and only then takes the file's place in one rename. False, with the old
// file byte for byte as it was and nothing left beside it, when any step fails (a full disk, a
// file-size limit, a read-only folder) or when the file is a folder.
bool writePresetFile (const juce::File&, const juce::MemoryBlock& content);
