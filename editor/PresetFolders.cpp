#include "KorvidAudioProcessorEditor.h"
#include "processor/PresetFileAccess.h"

namespace
{
    juce::File presetsFolderUnder (const juce::File& base, const char* makerFolder)
    {
        return base.getChildFile (makerFolder).getChildFile ("Korvid").getChildFile ("Presets");
    }
}

// The folder is not created here: the preset browser creates it when it opens.
juce::File KorvidAudioProcessorEditor::getUserPresetFolder()
{
    const auto folder = presetsFolderUnder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                            "Ombrastel Audio");
    copyLegacyPresets (folder);
    return folder;
}

// Earlier versions kept presets in the application-data folder. Each one that the user folder
// does not hold yet is copied over; nothing is ever overwritten, moved or deleted, and a failed
// copy is simply tried again next time.
void KorvidAudioProcessorEditor::copyLegacyPresets (const juce::File& target)
{
    const auto legacy = presetsFolderUnder (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory),
                                            "Ombrastel");

    if (! legacy.isDirectory() || legacy.getFullPathName().equalsIgnoreCase (target.getFullPathName()))
        return;

    // Hidden files are no presets: an interrupted save of an earlier version left its temporary
    // file there under the preset extension.
    for (const auto& file : legacy.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                                   "*.korvid"))
    {
        const auto destination = target.getChildFile (file.getFileName());

        if (destination.getFullPathName().isEmpty() || destination.exists())
            continue;

        // Read as every preset is read, so a FIFO, a device or a huge file is never copied, and
        // written whole or not at all, so a full disk leaves no truncated copy that would stand
        // in the way of the next attempt.
        const auto content = readPresetFileBytes (file);

        if (! content.isEmpty() && target.createDirectory().wasOk())
            writePresetFile (destination, content);
    }
}
