#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The press, drag and release of a source card or meter: a drag past the widget's threshold
// starts one drag of its source (a swap when the right button took part, else a copy); a
// release without a drag and without the right button is a click.
struct SourceDragGesture
{
    bool swapDrag = false;      // the right button took part in the current gesture
    bool dragStarted = false;   // the current gesture already started a drag

    void press (const juce::MouseEvent& e) noexcept
    {
        dragStarted = false;
        swapDrag = e.mods.isRightButtonDown();
    }

    // Notes the right button; true when no drag has started yet and the pointer is more than
    // `threshold` pixels (rounded) from the press.
    bool readyToDrag (const juce::MouseEvent& e, int threshold) noexcept
    {
        swapDrag = swapDrag || e.mods.isRightButtonDown();
        return ! dragStarted && e.getDistanceFromDragStart() > threshold;
    }

    // Starts one drag of the source from the nearest enclosing drag container; false when there
    // is none.
    bool startDrag (juce::Component& source, const juce::MouseEvent& e, int sourceIndex,
                    const juce::ScaledImage& image = {}, const juce::Point<int>* imageOffset = nullptr);

    // True when the release completes a click.
    bool release (const juce::MouseEvent& e) noexcept
    {
        const bool click = ! dragStarted && ! swapDrag && ! e.mods.isRightButtonDown();
        dragStarted = false;
        return click;
    }
};

// The drop side: whether a description names a source other than the widget's own.
bool isOtherSourceDescription (const juce::var& description, int ownSource);
