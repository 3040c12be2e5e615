#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class KorvidAudioProcessor;

// The preset overlay. The editor sets it to its full area before opening it, keeps it there while
// the window changes size, and is told through onStateRestored when a preset was applied.
class PresetBrowser : public juce::Component
{
public:
    explicit PresetBrowser (KorvidAudioProcessor&);

    std::function<void()> onStateRestored;

    void openForLoad (const juce::File& folder);
    void openForSave (const juce::File& folder);
    void close();
    void applyHelpTooltips (bool helpEnabled);

    // Until the browser's list and buttons exist, any click closes the overlay again.
    void mouseUp (const juce::MouseEvent&) override;

    KorvidAudioProcessor& processor;
    int mode = 0;   // 0 closed, 1 save, 2 load
    juce::File presetFolder;
    bool helpEnabled = false;

private:
    void open (int newMode, const juce::File& folder);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
