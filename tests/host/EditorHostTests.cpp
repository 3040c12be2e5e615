#include "HostFixture.h"
#include "editor/XServerAtoms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The plug-in's editor opens inside a window of the host's; both need the window manager's atoms
// of the display, interned before either side opens it.
[[maybe_unused]] static const bool windowManagerAtomsInterned = XServerAtoms::internWindowManagerAtoms();

namespace juce
{
    // One step of the framework's message loop (the timed loop is compiled only with modal loops).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // A host's plug-in window: the editor shown on the desktop for a while, then closed.
    void openAndCloseEditor (juce::AudioPluginInstance& instance, int showMilliseconds)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        juce::Component window;
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        pumpMessages (showMilliseconds);

        EXPECT_EQ (editor->getWidth(), 1540);
        EXPECT_EQ (editor->getHeight(), 1000);

        window.removeChildComponent (editor.get());
        editor.reset();
        EXPECT_EQ (instance.getActiveEditor(), nullptr);
    }

    // Runs blocks of a quiet sine on its own thread until stopped, as a host's audio thread does.
    class AudioThread
    {
    public:
        AudioThread (juce::AudioPluginInstance& instanceToRun, int blockSize)
            : instance (instanceToRun), buffer (2, blockSize)
        {
            worker = std::thread ([this] { run(); });
        }

        ~AudioThread()
        {
            running = false;
            worker.join();
        }

        int blocksProcessed() const { return blocks.load(); }

    private:
        void run()
        {
            juce::MidiBuffer midi;
            double phase = 0.0;

            while (running)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.0627)
                    for (int channel = 0; channel < 2; ++channel)
                        buffer.setSample (channel, i, 0.25f * static_cast<float> (std::sin (phase)));

                instance.processBlock (buffer, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        }

        juce::AudioPluginInstance& instance;
        juce::AudioBuffer<float> buffer;
        std::atomic<bool> running { true };
        std::atomic<int> blocks { 0 };
        std::thread worker;
    };
}

TEST (HostedEditor, OpensAndClosesRepeatedly)
{
    auto instance = KorvidHost::load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    for (int round = 0; round < 4; ++round)
        openAndCloseEditor (*instance, 150);
}

TEST (HostedEditor, OpensAndClosesWhileAudioRuns)
{
    auto instance = KorvidHost::load (48000.0, 256);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 256);

    {
        AudioThread audio (*instance, 256);

        for (int round = 0; round < 5; ++round)
        {
            openAndCloseEditor (*instance, 120);

            // The host automates a parameter between windows, also while the next one opens.
            if (auto* feedback = KorvidHost::findParameter (*instance, "feedbackL"))
                feedback->setValueNotifyingHost (0.1f * static_cast<float> (round));
        }

        EXPECT_GT (audio.blocksProcessed(), 20);
    }

    instance->releaseResources();
}
