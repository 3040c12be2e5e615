#include "RouteToggle.h"

#include "editor/IconButtonSupport.h"

void RouteToggle::mouseDown (const juce::MouseEvent& e)
{
    rightButtonDown = involvesRightButton (e);

    if (! rightButtonDown)
    {
        ToggleButton::mouseDown (e);
        return;
    }

    showReleasedButtonState (*this);

    if (onRightClick)
        onRightClick();
}

// The framework's drag handling would draw the switch pressed while the right button is held.
void RouteToggle::mouseDrag (const juce::MouseEvent& e)
{
    if (! rightButtonDown && ! involvesRightButton (e))
        ToggleButton::mouseDrag (e);
}

void RouteToggle::mouseUp (const juce::MouseEvent& e)
{
    if (rightButtonDown || involvesRightButton (e))
    {
        rightButtonDown = false;
        showReleasedButtonState (*this);
        return;
    }

    ToggleButton::mouseUp (e);
}
