/*
 * Sorts mouse presses into callbacks and passes only left-button handling on to the slider. A
 * right press may have to wait on the timer, which a second press cancels, so one pair of clicks
 * never runs both right-click actions.
 */
#include "ContextSlider.h"

#include "processor/KorvidAudioProcessor.h"

namespace
{
    void runIfSet (const std::function<void()>& callback)
    {
        // Calling an empty std::function would throw.
        if (callback)
            callback();
    }
}

ContextSlider::ContextSlider() = default;

void ContextSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        handleRightPress (e.getNumberOfClicks());
        return;
    }

    // The callback runs before the slider sees the press, so before a drag can change the value.
    runIfSet (e.getNumberOfClicks() < 2 ? onLeftClick : onLeftDoubleClick);
    Slider::mouseDown (e);
}

void ContextSlider::handleRightPress (int numberOfClicks)
{
    // Without a double-click action every right press is a single click, including one that
    // the framework counts as the second click of a pair.
    if (! onRightDoubleClick)
    {
        runIfSet (onRightClick);
        return;
    }

    if (numberOfClicks >= 2)
    {
        // Drops the single click that the first press of the pair left waiting.
        stopTimer();
        rightClickPending = false;
        onRightDoubleClick();
        return;
    }

    rightClickPending = true;
    startTimer (rightClickDelayMs);
}

void ContextSlider::timerCallback()
{
    // A JUCE timer repeats until stopped, and this one must fire once.
    stopTimer();

    if (rightClickPending)
    {
        rightClickPending = false;
        runIfSet (onRightClick);
    }
}

void ContextSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        Slider::mouseDrag (e);
}

void ContextSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        Slider::mouseUp (e);
}

void ContextSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        Slider::mouseDoubleClick (e);
}

double ContextSlider::getValueFromText (const juce::String& text)
{
    if (isDelayTimeField)
        return KorvidAudioProcessor::parseDelayTimeText (text, getValue());

    return Slider::getValueFromText (text);
}
