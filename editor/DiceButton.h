#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The randomise button: a recoloured die with an "AUTO" badge while its toggle state is on (the
// owner sets that state; the button never toggles itself). A left click fires onClick, a right
// press runs onRightClick and shows no pressed state.
class DiceButton : public juce::Button
{
public:
    DiceButton();                                      // the embedded dice icon
    DiceButton (const void* svgData, int svgDataSize);

    std::function<void()> onRightClick;
    std::unique_ptr<juce::Drawable> icon;
    bool rightClickHandled = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
