#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// The preset and editor tests keep every file they write in a TemporaryHome, and ctest runs many
// test programs at once: a home that two programs share is deleted under one of them by the other.
namespace
{
    // Blocks until every writer of the pipe has closed it.
    void waitForClose (int readEnd)
    {
        char ignored;
        while (read (readEnd, &ignored, 1) > 0) {}
    }

    pid_t forkChild (const std::function<void()>& body)
    {
        const auto child = fork();
        if (child == 0)
        {
            body();
            _exit (0);
        }
        return child;
    }

    bool exitedCleanly (pid_t child)
    {
        int status = 0;
        return waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
}

TEST (TemporaryHomes, ProgramsStartedTogetherEachGetAHomeOfTheirOwn)
{
    constexpr int programs = 16;
    int start[2], reports[2], finish[2];
    ASSERT_EQ (pipe (start), 0);
    ASSERT_EQ (pipe (reports), 0);
    ASSERT_EQ (pipe (finish), 0);

    std::vector<pid_t> children;

    for (int i = 0; i < programs; ++i)
        children.push_back (forkChild ([&]
        {
            close (start[1]);
            close (finish[1]);
            waitForClose (start[0]);   // all of them at once

            const TemporaryHome home;
            const auto line = home.path().getFullPathName().toStdString() + "\n";
            if (write (reports[1], line.data(), line.size()) != static_cast<ssize_t> (line.size()))
                _exit (1);
            close (reports[1]);

            waitForClose (finish[0]);   // every home stays until all were reported
        }));

    close (start[0]);
    close (reports[1]);
    close (finish[0]);
    close (start[1]);

    std::string reported;
    char chunk[4096];
    for (ssize_t got; (got = read (reports[0], chunk, sizeof (chunk))) > 0;)
        reported.append (chunk, static_cast<size_t> (got));
    close (reports[0]);

    // Every child has reported and closed its end; all homes exist side by side now.
    const auto homes = juce::StringArray::fromLines (juce::String (reported).trimEnd());
    ASSERT_EQ (homes.size(), programs);
    EXPECT_EQ (std::set<juce::String> (homes.begin(), homes.end()).size(), static_cast<size_t> (programs));

    for (const auto& home : homes)
        EXPECT_TRUE (juce::File (home).isDirectory()) << home;

    close (finish[1]);
    for (const auto child : children)
        EXPECT_TRUE (exitedCleanly (child));

    for (const auto& home : homes)
        EXPECT_FALSE (juce::File (home).exists()) << "each program removes its own home";
}

TEST (TemporaryHomes, OnlyTheProcessThatMadeAHomeRemovesIt)
{
    auto home = std::make_unique<TemporaryHome>();
    const auto folder = home->path();

    // A forked child that unwinds, for instance out of a fixture, destroys its copy of the home.
    EXPECT_TRUE (exitedCleanly (forkChild ([&] { home.reset(); })));
    EXPECT_TRUE (folder.isDirectory());

    home.reset();
    EXPECT_FALSE (folder.exists());
}
