#include "KorvidAudioProcessor.h"
#include "PresetFileReading.h"
#include "StateBlob.h"

bool KorvidAudioProcessor::loadPresetFile (const juce::File& file)
{
    const auto content = readPresetFileBytes (file);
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
