#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "OpaqueSurface.h"
#include "SourceDragGesture.h"

#include <array>
#include <functional>

class KorvidAudioProcessor;

// A small live trace of one internal source's last 64 values. A click selects the source, a
// drag carries it (copy, or swap with the right button) onto a card, another meter or a matrix
// lane, and a dropped source copies or swaps onto this one.
class SourceMeter : public juce::Component,
                    public juce::SettableTooltipClient,
                    public juce::DragAndDropTarget
{
public:
    SourceMeter();

    std::function<void()> onClick;
    std::function<void (int sourceIndex, bool swap)> onSourceDropped;
    KorvidAudioProcessor* processor = nullptr;
    int sourceIndex = 0;
    juce::String label;
    std::array<float, 64> history {};
    int writeIndex = 0;   // the next slot, which also holds the oldest value
    bool selected = false;
    bool dropHighlight = false;
    SourceDragGesture gesture;

    // The frame and the centre line over what lies behind them; the trace, the label and the
    // outline are drawn over it each time.
    OpaqueSurface surface;

    void setSource (KorvidAudioProcessor*, int sourceIndex, const juce::String& label);

    // Records the source's published value. The meter repaints only when its trace moves: once
    // the whole ring holds one value, pushing that value again draws nothing new.
    void pushValue();
    void setSelected (bool shouldBeSelected);

    void paint (juce::Graphics&) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    static constexpr int dragThreshold = 4;   // pixels a press moves before it drags

private:
    void paintFrame (juce::Graphics&);

    int repeatsOfNewest = 63;   // pushes equal to the one before; a fresh ring is one value
};
