#pragma once

#include <gtest/gtest.h>

#include "XServerAtoms.h"
#include "editor/KorvidAudioProcessorEditor.h"
#include "support/TemporaryHome.h"

#include <memory>

// The framework's own step of its message loop. The loop that runs for a given time is compiled
// only with modal loops, which the plug-in's build leaves out, so the tests run the step themselves.
namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace EditorTesting
{
    // A processor with its editor, destroyed in the order a host does: editor first.
    struct EditorFixture : public ::testing::Test
    {
        // Each test starts without a remembered window size, whatever the tests before it did.
        TemporaryHome home;
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        std::unique_ptr<KorvidAudioProcessorEditor> editor = std::make_unique<KorvidAudioProcessorEditor> (*processor);

        void TearDown() override
        {
            editor.reset();
            processor.reset();
        }

        void setParameter (const juce::String& id, float value)
        {
            processor->setParameterValue (id, value);
        }

        float parameterValue (const juce::String& id)
        {
            return processor->parameters.getRawParameterValue (id)->load();
        }
    };

    inline juce::Image render (juce::Component& component, float scale = 1.0f)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    }

    // Keeps a rendering next to the test run for a person to look at; gives back where.
    inline juce::File saveSnapshot (const juce::Image& image, const juce::String& name)
    {
        auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("editor-snapshots");
        folder.createDirectory();
        auto file = folder.getChildFile (name + ".png");
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return file;
    }

    // Runs the message loop for a while. What is already posted is delivered first, however late
    // a loaded machine lets this thread run.
    inline void pumpMessages (int milliseconds)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}

        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // Dispatches messages until `done` holds or `timeoutMilliseconds` have passed: for what the
    // editor does on its timer after a change from another thread, which a loaded machine can
    // delay by more than a few ticks. True if `done` came to hold.
    template <typename Condition>
    bool pumpMessagesUntil (Condition done, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);

        while (! done())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }

    inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 0)
    {
        const auto actual = image.getPixelAt (x, y);

        if (coloursClose (actual, expected, tolerance))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                             << ", expected " << expected.toDisplayString (true);
    }

    // Sends mouse events through a desktop window's peer, so that the framework counts clicks,
    // tracks buttons and dispatches double-clicks exactly as it does for a real mouse. Event
    // times are synthetic and advance by a second between gestures, so separate gestures never
    // merge into one multiple click.
    class MouseDriver
    {
    public:
        explicit MouseDriver (juce::Component& windowToDrive) : window (windowToDrive)
        {
            if (! window.isOnDesktop())
                window.addToDesktop (0);

            window.setVisible (true);
        }

        void press (juce::Point<float> position, juce::ModifierKeys::Flags button)
        {
            lastButton = button;
            send (position, juce::ModifierKeys (button));
        }

        void dragTo (juce::Point<float> position)
        {
            send (position, juce::ModifierKeys (lastButton));
        }

        void release (juce::Point<float> position)
        {
            send (position, juce::ModifierKeys());
        }

        void click (juce::Point<float> position, juce::ModifierKeys::Flags button)
        {
            press (position, button);
            release (position);
        }

        void doubleClick (juce::Point<float> position, juce::ModifierKeys::Flags button)
        {
            click (position, button);
            click (position, button);
        }

        // Starts a new gesture well outside the double-click interval of the last one.
        void pause() { time += 1000; }

    private:
        void send (juce::Point<float> position, juce::ModifierKeys mods)
        {
            // The framework asks the window system where the pointer is (hover state), so the
            // real pointer goes where the synthetic event happens.
            juce::Desktop::setMousePosition (window.localPointToGlobal (position).roundToInt());
            time += 20;
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, time);
        }

        juce::Component& window;
        juce::ModifierKeys::Flags lastButton = juce::ModifierKeys::leftButtonModifier;
        static inline juce::int64 time = juce::Time::currentTimeMillis();
    };
}
