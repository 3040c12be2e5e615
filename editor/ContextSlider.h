#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A slider with separate actions for a left click, a left double-click, a right click and a right
// double-click, and typed delay times. Right-button presses, drags, releases and double-clicks
// never reach the slider's own handling: they would move the knob without a gesture, or run
// the attachment's double-click reset next to the right double-click action.
class ContextSlider : public juce::Slider,
                      private juce::Timer
{
public:
    ContextSlider();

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextSlider)
};
