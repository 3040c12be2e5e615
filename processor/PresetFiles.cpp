#include "KorvidAudioProcessor.h"
#include "StateBlob.h"

#include <filesystem>

namespace
{
    // A real preset is about 11 KB. A preset file is outside input: anything much larger is not
    // one of ours and is never read into memory.
    constexpr juce::int64 maxPresetFileBytes = 1 << 20;

    // Only a regular file is read: a FIFO or a device would block or never end.
    bool isRegularFile (const juce::File& file)
    {
        std::error_code error;
        return std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
    }

    // The file's whole content, or an empty block when it cannot be a preset.
    juce::MemoryBlock readPresetBytes (const juce::File& file)
    {
        juce::MemoryBlock content;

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
}

bool KorvidAudioProcessor::loadPresetFile (const juce::File& file)
{
    const auto content = readPresetBytes (file);
    const auto size = static_cast<int> (content.getSize());

    if (size == 0 || StateBlob::readStateXml (content.getData(), size) == nullptr)
        return false;

    setStateInformation (content.getData(), size);
    return true;
}

bool KorvidAudioProcessor::savePresetFile (const juce::File& file)
{
    juce::MemoryBlock state;
    getStateInformation (state);

    // replaceWithData writes a temporary file and moves it over the old one, so a failed write
    // leaves the previous preset in place.
    return ! state.isEmpty() && file.replaceWithData (state.getData(), state.getSize());
}
