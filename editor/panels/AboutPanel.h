#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OmbraLookAndFeel;

// The About / Reference overlay. The editor opens it over its full area (a right click on the
// logo) and refreshes its note table when it does.
class AboutPanel : public juce::Component
{
public:
    explicit AboutPanel (OmbraLookAndFeel&);

    void setPage (int newPage);
    void open();
    void close();
    void applyHelpTooltips (bool helpEnabled);

    // Until the panel's pages and buttons exist, any click closes the overlay again.
    void mouseUp (const juce::MouseEvent&) override;

    OmbraLookAndFeel& lookAndFeel;
    juce::TableListBox noteTable { "Korvid Note Hz ms" };
    int page = 0;
    bool helpEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
