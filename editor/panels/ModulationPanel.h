#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KorvidAudioProcessor;
class OmbraLookAndFeel;

// The MODULATION page: the editor shows it in place of the main page, reads its current section
// for the header dice and tells it when a restored state may have changed the timing controls.
class ModulationPanel : public juce::Component
{
public:
    ModulationPanel (KorvidAudioProcessor&, OmbraLookAndFeel&);

    void updateTimingControlVisibility();
    void applyHelpTooltips (bool helpEnabled);

    KorvidAudioProcessor& processor;
    OmbraLookAndFeel& lookAndFeel;
    int currentSection = 0;   // 0 LFOs, 1 WANDER, 2 SEQ, 3 MATRIX
    bool helpEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanel)
};
