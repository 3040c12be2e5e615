#include "DiceButton.h"

#include "BinaryData.h"
#include "ColourMath.h"
#include "JuceCompat.h"
#include "Palette.h"
#include "IconButtonSupport.h"

DiceButton::DiceButton()
    : DiceButton (BinaryData::dice_2_iconset_svg, BinaryData::dice_2_iconset_svgSize)
{
}

DiceButton::DiceButton (const void* svgData, int svgDataSize)
    : Button ("Randomise")
{
    loadRecolouredIcon (icon, svgData, svgDataSize);
}

void DiceButton::mouseDown (const juce::MouseEvent& e)
{
    if (beginRightPress (*this, e, rightClickHandled, onRightClick != nullptr))
        onRightClick();
    else
        Button::mouseDown (e);
}

void DiceButton::mouseDrag (const juce::MouseEvent& e)
{
    if (isFrameworkDrag (e, rightClickHandled))
        Button::mouseDrag (e);
}

void DiceButton::mouseUp (const juce::MouseEvent& e)
{
    if (! endRightPress (*this, e, rightClickHandled))
        Button::mouseUp (e);
}

void DiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = static_cast<float> (juce::jmax (getWidth() - 2, 0));
    const float h = static_cast<float> (juce::jmax (getHeight() - 2, 0));
    const bool autoOn = getToggleState();
    const juce::Rectangle<float> frame (1.0f, 1.0f, w, h);

    auto fill = autoOn ? Palette::purple.withMultipliedBrightness (0.72f) : juce::Colour (0xff1c1e24);

    if (highlighted)
        fill = ColourMath::liftedTowardsWhite (fill, 1.08);

    if (down)
        fill = ColourMath::loweredTowardsBlack (fill, 1.13);

    if (autoOn)
    {
        for (int k = 3; k >= 1; --k)
        {
            const float inset = 0.5f * static_cast<float> (k);
            g.setColour (ColourMath::withAlphaFraction (Palette::magenta, 0.1 * (4 - k)));
            g.drawRoundedRectangle (frame.reduced (inset), 4.0f, 1.4f * static_cast<float> (k));
        }
    }

    g.setColour (fill);
    g.fillRoundedRectangle (autoOn ? frame.reduced (1.0f) : frame, 4.0f);

    g.setColour (ColourMath::withAlphaFraction (Palette::magenta, autoOn ? 1.0 : highlighted ? 0.92 : 0.62));
    g.drawRoundedRectangle (frame, 4.0f, autoOn ? 1.6f : 1.0f);

    const float inset = h > 30.0f ? 8.0f : 5.0f;
    float iconHeight = juce::jmax (h - 2.0f * inset, 0.0f);

    if (autoOn && h >= 26.0f)
    {
        const float badgeHeight = juce::jmin (h, 11.0f);
        g.setColour (juce::Colour (0xebffffff));
        g.setFont (juce::Font (FontOptions (8.5f, juce::Font::bold)));
        g.drawText ("AUTO", juce::Rectangle<float> (1.0f, h + 1.0f - badgeHeight, w, badgeHeight).toNearestInt(),
                    juce::Justification::centred, true);
        iconHeight = juce::jmax (iconHeight - 6.0f, 0.0f);
    }

    if (icon != nullptr)
        icon->drawWithin (g, { 1.0f + inset, 1.0f + inset, juce::jmax (w - 2.0f * inset, 0.0f), iconHeight },
                          juce::RectanglePlacement::centred, highlighted || autoOn ? 1.0f : 0.88f);
}
