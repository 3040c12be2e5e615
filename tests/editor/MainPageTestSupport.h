#pragma once

#include "EditorTestSupport.h"

namespace EditorTesting
{
    constexpr auto leftButton = juce::ModifierKeys::leftButtonModifier;
    constexpr auto rightButton = juce::ModifierKeys::rightButtonModifier;

    // An editor in a desktop window, driven through real mouse events at its controls.
    struct MainPageFixture : public EditorFixture
    {
        MouseDriver mouse { *editor };

        // The window is wider than the test display: it slides left until the control is on it,
        // so the pointer the framework asks about can really be there.
        juce::Point<float> pointOn (juce::Component& control, juce::Point<int> offsetFromCentre = {})
        {
            const auto local = editor->getLocalPoint (&control, control.getLocalBounds().getCentre() + offsetFromCentre);
            const auto displayWidth = juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getWidth();
            editor->setTopLeftPosition (juce::jmin (0, displayWidth / 2 - local.x), 0);
            return local.toFloat();
        }

        void click (juce::Component& control, juce::ModifierKeys::Flags button = leftButton)
        {
            const auto at = pointOn (control);
            mouse.pause();
            mouse.click (at, button);
        }

        void doubleClick (juce::Component& control, juce::ModifierKeys::Flags button = leftButton)
        {
            const auto at = pointOn (control);
            mouse.pause();
            mouse.doubleClick (at, button);
        }

        // A left drag straight up by the given distance, which turns a knob clockwise.
        void dragUp (juce::Component& knob, float distance)
        {
            const auto from = pointOn (knob);
            const auto to = from.translated (0.0f, -distance);
            mouse.pause();
            mouse.press (from, leftButton);
            mouse.dragTo (from.translated (0.0f, -distance / 2.0f));
            mouse.dragTo (to);
            mouse.release (to);
        }

        // One notch of the mouse wheel over the control.
        void wheel (juce::Component& control, float deltaY)
        {
            const auto at = pointOn (control);
            mouse.pause();
            juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
            editor->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at,
                                                 juce::Time::currentTimeMillis(), details);
        }

        // Types into a knob's text box and presses return, as a user does.
        void typeInto (juce::Slider& knob, const juce::String& text)
        {
            auto* box = findTextBox (knob);
            ASSERT_NE (box, nullptr);
            box->showEditor();
            ASSERT_NE (box->getCurrentTextEditor(), nullptr);
            box->getCurrentTextEditor()->setText (text, false);
            box->hideEditor (false);
        }

        static juce::Label* findTextBox (juce::Slider& knob)
        {
            for (auto* child : knob.getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    return label;

            return nullptr;
        }

        // Long enough for a few ticks of the editor's 50 ms refresh, also on a busy machine.
        static void waitForRefresh() { pumpMessages (200); }

        juce::String undoName() const
        {
            return processor->undoManager.getUndoDescription();
        }
    };
}
