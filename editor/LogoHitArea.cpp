/*
 * Forwards right-button releases to onRightClick, which may be left unset.
 */
#include "LogoHitArea.h"

void LogoHitArea::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightClick)
        onRightClick();
}
