#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A matrix lane's Enabled switch. A right press runs onRightClick instead of flipping the
// switch; the right button's drag and release are swallowed and never leave it drawn pressed.
class RouteToggle : public juce::ToggleButton
{
public:
    std::function<void()> onRightClick;
    bool rightButtonDown = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
};
