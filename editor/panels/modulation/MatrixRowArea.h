#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One matrix lane: the parent of its four controls and the target of a dragged source, which it
// passes on as the source index (the swap flag means nothing to a lane). While a source hovers,
// the lane is tinted in the source's family colour and the box the drop will set is outlined.
class MatrixRowArea : public juce::Component,
                      public juce::DragAndDropTarget
{
public:
    std::function<void (int sourceIndex)> onSourceDropped;
    juce::Rectangle<int> sourceBoxBounds;   // copied by the page's layout
    bool dropHighlight = false;
    juce::Colour highlightColour;

    void paintOverChildren (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
};
