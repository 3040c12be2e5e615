#include "PresetFileReading.h"

#include <filesystem>

// The check follows links, so a link to /dev/zero counts as the device it points at.
bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
}

juce::MemoryBlock readPresetFileBytes (const juce::File& file)
{
    juce::MemoryBlock content;

    // Only a regular file is read: a FIFO or a device would block or never end.
    if (! isRegularFile (file) || file.getSize() > maxPresetFileBytes)
        return content;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return content;

    // Read one byte past the limit so that a file that grew since the size check is caught.
    stream.readIntoMemoryBlock (content, maxPresetFileBytes + 1);
    if ((juce::int64) content.getSize() > maxPresetFileBytes)
        content.reset();

    return content;
}
