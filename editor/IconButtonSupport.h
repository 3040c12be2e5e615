#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the two icon buttons (DiceButton, SvgActionButton) share.

// Loads an SVG icon and turns its two dark drawing colours (black and 0xff1c274c) into the
// accent magenta. When the data cannot be parsed the target stays empty.
void loadRecolouredIcon (std::unique_ptr<juce::Drawable>& target, const void* svgData, int size);

// The right button of a press or a release that the icon buttons handle themselves.
inline bool involvesRightButton (const juce::MouseEvent& e) noexcept
{
    return e.mods.isRightButtonDown();
}

// Draws a button as hovered or idle, never pressed: the icon buttons' right presses and their
// releases bypass the framework's press tracking, which would otherwise keep the pressed look.
inline void showReleasedButtonState (juce::Button& button)
{
    button.setState (button.isMouseOver() ? juce::Button::buttonOver : juce::Button::buttonNormal);
}
