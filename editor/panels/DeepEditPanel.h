#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "DelayDisplay.h"

class KorvidAudioProcessor;
class OmbraLookAndFeel;

// The Delay Lab in the centre of the main page. The editor places its knob columns around the
// vertical centre of the delay display, so the display's bounds follow the panel's own layout:
// a tab row, a title strip, then the display.
class DeepEditPanel : public juce::Component
{
public:
    DeepEditPanel (KorvidAudioProcessor&, OmbraLookAndFeel&);

    void setPage (int page);
    void updateControlVisibility();
    void applyHelpTooltips (bool helpEnabled);

    void resized() override;

    KorvidAudioProcessor& processor;
    OmbraLookAndFeel& lookAndFeel;
    DelayDisplay delayDisplay;

    static constexpr int numPages = 7;
    int currentPage = 0;
    bool helpEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeepEditPanel)
};
