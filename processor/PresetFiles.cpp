#include "KorvidAudioProcessor.h"
#include "PresetFileAccess.h"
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

    // Not the framework's replaceWithData: it ignores a failed write into its temporary file and
    // moves the truncated file over the preset all the same.
    return ! state.isEmpty() && writePresetFile (file, state);
}
