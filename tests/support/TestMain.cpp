#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "TemporaryHome.h"

// The parameter tree, the editor and the VST3 host all need a message manager on the thread
// that runs the tests, as a host's main thread would have.
int main (int argc, char** argv)
{
    // Editors remember their size in a per-user settings file, and the preset folders live in
    // the user's folders: the whole run works in a scratch home instead of the real one.
    const TemporaryHome scratchHome;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
