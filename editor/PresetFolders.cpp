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

    auto found = legacy.findChildFiles (juce::File::findFiles, false, "*.korvid");
    // Only regular files are copied: reading a FIFO or a device that happens to carry the preset
    // extension would block the window or never end.
    found.removeIf ([] (const juce::File& file) { return ! isRegularFile (file); });

    if (found.isEmpty())
        return;

    target.createDirectory();

    for (const auto& file : found)
    {
        const auto destination = target.getChildFile (file.getFileName());

        if (destination.getFullPathName().isNotEmpty() && ! destination.exists())
            file.copyFileTo (destination);
    }
}
