#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a new empty folder for as long as it lives, and back afterwards. The
// framework's per-user folders on Linux (documents, application data, the settings files) all
// follow HOME, so nothing a test does can reach the real user's files.
class TemporaryHome
{
public:
    TemporaryHome()
        : previous (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : ""),
          hadPrevious (std::getenv ("HOME") != nullptr),
          folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("korvid-home-", {}, false))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (hadPrevious)
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    const juce::File& path() const noexcept { return folder; }

private:
    const juce::String previous;
    const bool hadPrevious;
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
