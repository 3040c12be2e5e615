#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A transparent area over the header logo. Only a right-button release does anything.
class LogoHitArea : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    LogoHitArea() = default;

    std::function<void()> onRightClick;

    void mouseUp (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoHitArea)
};
