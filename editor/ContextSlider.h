#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A slider with separate actions for a left click, a left double-click, a right click and a right
// double-click, and typed delay times. Right-button presses, drags, releases and double-clicks
// never reach the slider's own handling: they would move the knob without a gesture, or run
// the attachment's double-click reset next to the right double-click action.
//
// A right press on the value box under the dial runs the same right-click actions as one on
// the dial; left presses there stay the box's own (they open its text editor).
class ContextSlider : public juce::Slider,
                      private juce::Timer
{
public:
    ContextSlider();
    ~ContextSlider() override;

    std::function<void()> onRightClick;
    std::function<void()> onRightDoubleClick;
    std::function<void()> onLeftClick;          // every single left press
    std::function<void()> onLeftDoubleClick;    // the second or later press of a multiple click
    bool isDelayTimeField = false;              // typed text is read as a delay time
    bool rightClickPending = false;             // a single right click waits out the double-click window

    // How long a single right click waits for a second one when both actions exist.
    static constexpr int rightClickDelayMs = 500;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    double getValueFromText (const juce::String& text) override;

private:
    void timerCallback() override;
    void handleRightPress (int numberOfClicks);

    // The value box is a label of its own, and the framework hands a press on it to the label
    // alone, which ignores the right button: the dial would never hear of it. This listens to
    // the slider and everything in it, so it also hears a box that the framework builds anew.
    struct ValueBoxRightPresses : public juce::MouseListener
    {
        explicit ValueBoxRightPresses (ContextSlider& sliderToServe) : slider (sliderToServe) {}
        void mouseDown (const juce::MouseEvent&) override;
        bool isValueBox (const juce::Component*) const;

        ContextSlider& slider;
    };

    ValueBoxRightPresses valueBoxRightPresses { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextSlider)
};
