#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

// Points HOME at a new empty folder for as long as it lives, and back afterwards. The
// framework's per-user folders on Linux (documents, application data, the settings files) all
// follow HOME, so nothing a test does can reach the real user's files.
//
// ctest starts many test programs at once. The folder gets a random name and is created only if
// no folder of that name exists, so no two programs ever share one, and only the process that
// made it removes it: a forked child that unwinds leaves its parent's home alone.
class TemporaryHome
{
public:
    TemporaryHome()
        : previous (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : ""),
          hadPrevious (std::getenv ("HOME") != nullptr),
          folder (makeUniqueFolder()),
          creator (getpid())
    {
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (getpid() != creator)
            return;

        if (hadPrevious)
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    const juce::File& path() const noexcept { return folder; }

private:
    // Without a home of its own a test would work in the real user's folders: better not to run.
    static juce::File makeUniqueFolder()
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("korvid-home-XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (pattern.data()) == nullptr)
        {
            std::perror ("Could not make a temporary home");
            std::abort();
        }

        return juce::File (pattern);
    }

    const juce::String previous;
    const bool hadPrevious;
    const juce::File folder;
    const pid_t creator;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
