#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// An icon button with a right-press action (the editor's undo/redo button: left click undo,
// right press redo). While the right button is held the toggle state is on and the secondary
// icon shows.
class SvgActionButton : public juce::Button
{
public:
    SvgActionButton (const void* svgData, int svgDataSize);

    // The data size travels with the data; an icon is never read past its end.
    void setSecondaryIcon (const void* svgData, int svgDataSize);

    std::function<void()> onRightClick;
    std::unique_ptr<juce::Drawable> primaryIcon;
    std::unique_ptr<juce::Drawable> secondaryIcon;
    bool rightButtonDown = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgActionButton)
};
