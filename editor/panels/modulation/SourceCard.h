#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "OpaqueSurface.h"
#include "SourceDragGesture.h"

#include <functional>

// The framed card behind an LFO or Wander block: a click selects its source, a drag carries it
// (copy, or swap with the right button) and a dropped source copies or swaps onto it. While a
// source hovers, the card glows and says what the drop will do.
class SourceCard : public juce::Component,
                   public juce::SettableTooltipClient,
                   public juce::DragAndDropTarget
{
public:
    SourceCard();

    int sourceIndex = 0;
    std::function<void (int sourceIndex, bool swap)> onSourceDropped;
    std::function<void()> onClick;
    bool dropHover = false;
    bool hoverSwapSameFamily = false;
    bool dragSourceActive = false;
    SourceDragGesture gesture;
    int hoverSourceIndex = -1;

    // The card's fill, header, accent and outline over what lies behind them; the glow is drawn
    // over it each time.
    OpaqueSurface surface;

    void setDragSourceActive (bool active);

    // What the hint says for the hovering source, empty when none hovers.
    juce::String hintText() const;
    juce::Colour hintColour() const;
    static juce::Image makeDragImage (int sourceIndex, bool swap);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    static constexpr int dragThreshold = 5;   // pixels a press moves before it drags

private:
    void paintFace (juce::Graphics&);
    void paintGlow (juce::Graphics&, juce::Rectangle<float> frame);
};
