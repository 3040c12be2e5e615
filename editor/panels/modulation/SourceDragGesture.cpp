/*
 * Starts a drag by handing a source's index and swap flag, as text, to the nearest drag container,
 * and reads such text back to turn away a widget's own source.
 */
#include "SourceDragGesture.h"

#include "SourceDragDescription.h"

bool SourceDragGesture::startDrag (juce::Component& source, const juce::MouseEvent& e, int sourceIndex,
                                   const juce::ScaledImage& image, const juce::Point<int>* imageOffset)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&source);

    if (container == nullptr)
        return false;

    // Set only once a container is found, so a failed start can be tried again.
    dragStarted = true;
    container->startDragging (makeSourceDragDescription (sourceIndex, swapDrag), &source, image, false, imageOffset,
                              &e.source);
    return true;
}

bool isOtherSourceDescription (const juce::var& description, int ownSource)
{
    int source = 0;
    bool swap = false;
    return parseSourceDragDescription (description, source, swap) && source != ownSource;
}
