#include "SvgActionButton.h"

#include "ColourMath.h"
#include "Palette.h"
#include "IconButtonSupport.h"

SvgActionButton::SvgActionButton (const void* svgData, int svgDataSize)
    : Button ("UndoRedo")
{
    loadRecolouredIcon (primaryIcon, svgData, svgDataSize);
}

void SvgActionButton::setSecondaryIcon (const void* svgData, int svgDataSize)
{
    loadRecolouredIcon (secondaryIcon, svgData, svgDataSize);
}

void SvgActionButton::mouseDown (const juce::MouseEvent& e)
{
    if (! beginRightPress (*this, e, rightButtonDown, onRightClick != nullptr))
    {
        Button::mouseDown (e);
        return;
    }

    setToggleState (true, juce::dontSendNotification);   // the secondary icon while it is held
    onRightClick();
    repaint();
}

void SvgActionButton::mouseDrag (const juce::MouseEvent& e)
{
    if (isFrameworkDrag (e, rightButtonDown))
        Button::mouseDrag (e);
}

void SvgActionButton::mouseUp (const juce::MouseEvent& e)
{
    if (! endRightPress (*this, e, rightButtonDown))
    {
        Button::mouseUp (e);
        return;
    }

    setToggleState (false, juce::dontSendNotification);
    repaint();
}

void SvgActionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = static_cast<float> (juce::jmax (getWidth() - 2, 0));
    const float h = static_cast<float> (juce::jmax (getHeight() - 2, 0));
    const juce::Rectangle<float> frame (1.0f, 1.0f, w, h);

    auto fill = highlighted ? juce::Colour (0xff2c2e34) : juce::Colour (0xff1c1e24);

    if (down)
        fill = ColourMath::loweredTowardsBlack (fill, 1.13);

    g.setColour (fill);
    g.fillRoundedRectangle (frame, 4.0f);
    g.setColour (ColourMath::withAlphaFraction (Palette::magenta, highlighted ? 0.92 : 0.62));
    g.drawRoundedRectangle (frame, 4.0f, 1.0f);

    auto* shown = getToggleState() && secondaryIcon != nullptr ? secondaryIcon.get() : primaryIcon.get();

    if (shown != nullptr)
        shown->drawWithin (g, { 8.0f, 8.0f, juce::jmax (w - 14.0f, 0.0f), juce::jmax (h - 14.0f, 0.0f) },
                           juce::RectanglePlacement::centred, highlighted ? 1.0f : 0.88f);
}
