#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class KorvidAudioProcessor;

// The Delay Lab's live delay display. This is the part the editor uses: its right-click callback
// and the state that the editor's reset writes. The views themselves are drawn by the display's
// own implementation.
class DelayDisplay : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    explicit DelayDisplay (KorvidAudioProcessor&);

    std::function<void()> onRightClick;
    bool literalSnapshotValid = false;

    KorvidAudioProcessor& processor;
    int displayMode = 0;   // 0 Literal .. 6 Echo Orbit
    int zoomIndex = 4;     // one bar

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayDisplay)
};
