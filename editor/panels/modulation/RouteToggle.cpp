#include "RouteToggle.h"

#include "editor/IconButtonSupport.h"

// A right press never flips the switch, whether or not it has an action.
void RouteToggle::mouseDown (const juce::MouseEvent& e)
{
    if (! beginRightPress (*this, e, rightButtonDown, true))
        ToggleButton::mouseDown (e);
    else if (onRightClick)
        onRightClick();
}

void RouteToggle::mouseDrag (const juce::MouseEvent& e)
{
    if (isFrameworkDrag (e, rightButtonDown))
        ToggleButton::mouseDrag (e);
}

void RouteToggle::mouseUp (const juce::MouseEvent& e)
{
    if (! endRightPress (*this, e, rightButtonDown))
        ToggleButton::mouseUp (e);
}
