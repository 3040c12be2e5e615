#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// The parameter tree, the editor and the VST3 host all need a message manager on the thread
// that runs the tests, as a host's main thread would have.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
