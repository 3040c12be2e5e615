#pragma once

#include "MainPageTestSupport.h"
#include "XTestPointer.h"

namespace EditorTesting
{
    // The IDs of the watched parameters, in the order they are written while the log lives.
    struct ParameterWriteLog : private juce::AudioProcessorParameter::Listener
    {
        ParameterWriteLog (KorvidAudioProcessor& processor, std::initializer_list<const char*> ids)
        {
            for (auto* id : ids)
                if (auto* parameter = processor.parameters.getParameter (id))
                {
                    parameter->addListener (this);
                    watched.push_back (parameter);
                }
        }

        ~ParameterWriteLog() override
        {
            for (auto* parameter : watched)
                parameter->removeListener (this);
        }

        juce::StringArray written;

    private:
        void parameterValueChanged (int index, float) override
        {
            for (auto* parameter : watched)
                if (parameter->getParameterIndex() == index)
                    written.add (parameter->getParameterID());
        }

        void parameterGestureChanged (int, bool) override {}

        std::vector<juce::RangedAudioParameter*> watched;
    };

    // The editor in a desktop window with its MODULATION page shown.
    struct ModulationPageFixture : public MainPageFixture
    {
        ModulationPanel& panel = editor->modulationPanel;

        // The editor fits the test display whole, so a drag between two controls needs no
        // sliding of the window.
        void SetUp() override
        {
            editor->showModulationPage();
            editor->setTopLeftPosition (0, 0);
        }

        // What the page's 40 ms timer does, without waiting for it.
        void tick() { panel.timerCallback(); }

        void arrange (std::initializer_list<std::pair<const char*, float>> settings)
        {
            for (const auto& [id, value] : settings)
                setParameter (id, value);

            processor->parameters.copyState();
            processor->undoManager.clearUndoHistory();
        }

        // A press, a drag in steps and a release, with the given button held.
        void dragBetween (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys::Flags button,
                          std::function<void()> whileOverTarget = {})
        {
            mouse.pause();
            mouse.press (from, button);

            for (int step = 1; step <= 8; ++step)
                mouse.dragTo (from + (to - from) * (static_cast<float> (step) / 8.0f));

            if (whileOverTarget)
                whileOverTarget();

            mouse.release (to);
        }

        juce::Point<float> centreOf (juce::Component& c)
        {
            return editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        }

        // Opens the box's popup and chooses the item with that text, with the display's own
        // pointer, as a person does.
        void chooseFromPopup (juce::ComboBox& box, const juce::String& itemText)
        {
            XTestPointer pointer;
            ASSERT_TRUE (pointer.isAvailable());
            pointer.moveTo (box.getScreenBounds().getCentre());
            pointer.press();
            pointer.release();

            juce::Component* menu = nullptr;
            ASSERT_TRUE (pumpMessagesUntil ([&] { return (menu = openPopupMenu()) != nullptr; }, 5000));

            // The framework takes a release as a choice only once its popup has been open 250 ms.
            pumpMessages (300);
            auto* item = popupMenuItem (*menu, itemText);
            ASSERT_NE (item, nullptr) << itemText;
            pointer.moveTo (item->getScreenBounds().getCentre());
            pumpMessages (50);
            pointer.press();
            pumpMessages (50);
            pointer.release();
        }

        static juce::Component* openPopupMenu()
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isShowing())
                    return window;

            return nullptr;
        }

        // An item of an open popup found by its text, as assistive technology finds it.
        static juce::Component* popupMenuItem (juce::Component& menu, const juce::String& text)
        {
            for (auto* item : menu.getChildren())
                if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                    return item;

            return nullptr;
        }
    };
}
