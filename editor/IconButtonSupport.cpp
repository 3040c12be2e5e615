#include "IconButtonSupport.h"

#include "Palette.h"

void loadRecolouredIcon (std::unique_ptr<juce::Drawable>& target, const void* svgData, int size)
{
    // Emptied first, so that rejected data cannot leave the previous icon showing.
    target.reset();

    if (svgData == nullptr || size <= 0)
        return;

    target = juce::Drawable::createFromImageData (svgData, static_cast<size_t> (size));

    if (target != nullptr)
    {
        target->replaceColour (juce::Colour (0xff000000), Palette::magenta);
        target->replaceColour (juce::Colour (0xff1c274c), Palette::magenta);
    }
}

namespace
{
    bool involvesRightButton (const juce::MouseEvent& e) noexcept
    {
        return e.mods.isRightButtonDown();
    }

    // Hovered or idle, never pressed.
    void showReleasedButtonState (juce::Button& button)
    {
        button.setState (button.isMouseOver() ? juce::Button::buttonOver : juce::Button::buttonNormal);
    }
}

bool beginRightPress (juce::Button& button, const juce::MouseEvent& e, bool& rightPressFlag, bool takesRightPress)
{
    rightPressFlag = involvesRightButton (e) && takesRightPress;

    if (rightPressFlag)
        showReleasedButtonState (button);

    return rightPressFlag;
}

bool isFrameworkDrag (const juce::MouseEvent& e, bool rightPressFlag)
{
    return ! rightPressFlag && ! involvesRightButton (e);
}

// A right press that the button did not take went to the framework and drew the button pressed;
// its swallowed release must not leave it so either.
bool endRightPress (juce::Button& button, const juce::MouseEvent& e, bool& rightPressFlag)
{
    if (! rightPressFlag && ! involvesRightButton (e))
        return false;

    rightPressFlag = false;
    showReleasedButtonState (button);
    return true;
}
