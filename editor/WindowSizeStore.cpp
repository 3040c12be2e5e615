#include "KorvidAudioProcessorEditor.h"

// The window's last size, kept in two places: a per-user settings file shared by every instance
// and both programs, and the parameter tree's root, so that a host project or a preset carries
// it too. The tree's size wins over the file's.
namespace
{
    constexpr int sizeVersion = 4;   // a stored size counts only with this version

    const juce::Identifier treeWidthKey { "uiWidth" }, treeHeightKey { "uiHeight" }, treeVersionKey { "uiSizeVersion" };
    const juce::String fileWidthKey { "editorWidth" }, fileHeightKey { "editorHeight" }, fileVersionKey { "editorSizeVersion" };

    juce::PropertiesFile::Options settingsFileOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Korvid";
        options.filenameSuffix = ".settings";
        options.folderName = "Ombrastel";
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = 1000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }
}

void KorvidAudioProcessorEditor::restoreWindowSize()
{
    settingsFile = std::make_unique<juce::PropertiesFile> (settingsFileOptions());

    int width = defaultWidth, height = defaultHeight;

    if (settingsFile->getIntValue (fileVersionKey, 0) == sizeVersion)
    {
        width = settingsFile->getIntValue (fileWidthKey, defaultWidth);
        height = settingsFile->getIntValue (fileHeightKey, defaultHeight);
    }

    {
        const juce::ScopedLock treeLock (processor.stateTreeLock);
        const auto& tree = processor.parameters.state;

        if (static_cast<int> (tree.getProperty (treeVersionKey, 0)) == sizeVersion)
        {
            width = tree.getProperty (treeWidthKey, width);
            height = tree.getProperty (treeHeightKey, height);
        }
    }

    // A hand-edited file or an old project may hold any size.
    setSize (juce::jlimit (minimumWidth, maximumWidth, width), juce::jlimit (minimumHeight, maximumHeight, height));
    storedWindowSize = { getWidth(), getHeight() };
}

// Only a real change of size is stored. A layout pass at the same size (a restored state that
// switches the timing mode lays the window out again) would otherwise overwrite the size that
// state has just brought for the next editor with the open window's.
void KorvidAudioProcessorEditor::storeWindowSize()
{
    if (! sizePersistenceArmed)
        return;

    const juce::Point<int> size { getWidth(), getHeight() };

    if (size == storedWindowSize)
        return;

    storedWindowSize = size;

    {
        const juce::ScopedLock treeLock (processor.stateTreeLock);
        auto& tree = processor.parameters.state;
        tree.setProperty (treeWidthKey, size.x, nullptr);
        tree.setProperty (treeHeightKey, size.y, nullptr);
        tree.setProperty (treeVersionKey, sizeVersion, nullptr);
    }

    if (settingsFile != nullptr)
    {
        settingsFile->setValue (fileWidthKey, size.x);
        settingsFile->setValue (fileHeightKey, size.y);
        settingsFile->setValue (fileVersionKey, sizeVersion);
        settingsFile->saveIfNeeded();
    }
}
