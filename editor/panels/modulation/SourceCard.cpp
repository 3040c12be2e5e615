/*
 * Draws a modulation source's card and turns mouse gestures on it into clicks, outgoing drags and
 * received drops. The still face is painted through the cached surface, then the glow goes over it
 * and the hint over the child controls. A drag carries the source index and a swap flag as text.
 * The receiving card parses that text on entry, keeps the result in its hover fields for the glow
 * and the hint, and parses it again on the drop before calling onSourceDropped.
 */
#include "SourceCard.h"

#include "SourceDragDescription.h"
#include "editor/ColourMath.h"
#include "editor/DraggingHandCursor.h"
#include "editor/JuceCompat.h"
#include "processor/KorvidAudioProcessor.h"

namespace
{
    constexpr float cornerSize = 9.0f;

    // Keeps one pixel clear on each side: a 300 by 120 card gives 298 by 118 at (1, 1). The clamp
    // stops a card of size zero from getting a negative frame.
    juce::Rectangle<float> cardFrame (int width, int height)
    {
        return { 1.0f, 1.0f, static_cast<float> (juce::jmax (width - 2, 0)), static_cast<float> (juce::jmax (height - 2, 0)) };
    }
}

SourceCard::SourceCard()
{
    setMouseCursor (draggingHandCursor());
    setOpaque (true);   // the face's picture holds what lies behind it

    // A click focuses the card itself. Otherwise the framework hands the focus to the first
    // control on the card (the dice or SYNC), which Return then presses, and which repaints.
    setWantsKeyboardFocus (true);
}

// mouseDrag turns this on, but mouseUp does not turn it off: ending the glow takes a call with
// false. The surface needs no invalidate(), because the glow is not part of its picture.
void SourceCard::setDragSourceActive (bool active)
{
    if (dragSourceActive == active)
        return;

    dragSourceActive = active;
    repaint();
}

//==================================================================================================
void SourceCard::paint (juce::Graphics& g)
{
    surface.paint (g, *this, [this] (juce::Graphics& faceGraphics) { paintFace (faceGraphics); });
    paintGlow (g, cardFrame (getWidth(), getHeight()));
}

// Runs when the surface needs drawing, not at every paint, so hover state must stay out of it.
// After a change of sourceIndex the old colour can remain until surface.invalidate() is called.
void SourceCard::paintFace (juce::Graphics& g)
{
    const auto frame = cardFrame (getWidth(), getHeight());
    const auto family = SourceFamilies::colourOf (sourceIndex);

    g.setColour (juce::Colour (0x99080b14));
    g.fillRoundedRectangle (frame, cornerSize);

    // The tint fades to nothing at y = 47, where the 46-pixel header that starts at y = 1 ends, so
    // its lower edge and corners do not show.
    g.setGradientFill (juce::ColourGradient (family.withAlpha (static_cast<juce::uint8> (0x29)), 1.0f, 1.0f,
                                             family.withAlpha (static_cast<juce::uint8> (0)), 1.0f, 47.0f, false));
    g.fillRoundedRectangle (frame.withHeight (46.0f), cornerSize);

    g.setColour (family.withAlpha (static_cast<juce::uint8> (0xbf)));
    g.fillRoundedRectangle (11.0f, 2.0f, 44.0f, 2.5f, 1.2f);

    g.setColour (juce::Colour (0x80484c58));
    g.drawRoundedRectangle (frame, cornerSize, 1.0f);
}

// A hovering drop glows in the hint's colour, the card a drag started from more faintly in its
// own.
void SourceCard::paintGlow (juce::Graphics& g, juce::Rectangle<float> frame)
{
    if (! dropHover && ! dragSourceActive)
        return;

    const auto glow = dropHover ? hintColour() : SourceFamilies::colourOf (sourceIndex);
    const double fillAlpha = dropHover ? 0.07 : 0.04;
    const double ringAlpha = dropHover ? 0.34 : 0.2;

    g.setColour (ColourMath::withAlphaFraction (glow, fillAlpha));
    g.fillRoundedRectangle (frame, cornerSize);

    // The rings are 2.2 wide but only 1.6 apart, so they overlap into a soft edge. For a drop the
    // strength falls from 0.34 at the frame to 0.0425 at i = 7, inset by 11.2.
    for (int i = 0; i < 8; ++i)
    {
        const auto inset = 1.6f * static_cast<float> (i);
        const juce::Rectangle<float> ring (1.0f + inset, 1.0f + inset,
                                           juce::jmax (frame.getWidth() - 2.0f * inset, 0.0f),
                                           juce::jmax (frame.getHeight() - 2.0f * inset, 0.0f));
        g.setColour (ColourMath::withAlphaFraction (glow, (1.0 - i / 8.0) * ringAlpha));
        g.drawRoundedRectangle (ring, cornerSize, 2.2f);
    }
}

juce::Colour SourceCard::hintColour() const
{
    return hoverSwapSameFamily ? SourceFamilies::swapColour : SourceFamilies::colourOf (hoverSourceIndex);
}

// The hint says what copyOrSwapSources will do: swap or copy within a family, copy the timing
// across families whatever the button.
juce::String SourceCard::hintText() const
{
    // Source 2 over card 0 reads SWAP with the right button and COPY with the left; over card 5,
    // another family, both read COPY TIMING.
    if (! dropHover || hoverSourceIndex < 0)
        return {};

    const auto from = KorvidAudioProcessor::getInternalSourceName (hoverSourceIndex);
    const auto to = KorvidAudioProcessor::getInternalSourceName (sourceIndex);

    if (hoverSwapSameFamily)
        return "SWAP   " + from + "   <->   " + to;

    if (SourceFamilies::sameFamily (hoverSourceIndex, sourceIndex))
        return "COPY   " + from + "   ->   " + to;

    return "COPY TIMING   " + from + "   ->   " + to;
}

void SourceCard::paintOverChildren (juce::Graphics& g)
{
    const auto text = hintText();

    if (text.isEmpty())
        return;

    const juce::Font font (FontOptions (16.0f, juce::Font::bold));
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    // Text 200 pixels wide on a 300-pixel card gives a 240-pixel box at x = 30. Longer text stops
    // at a 280-pixel box, and drawText shortens it with an ellipsis.
    const float w = juce::jmin (width - 20.0f, font.getStringWidthFloat (text) + 40.0f);
    const juce::Rectangle<float> box ((width - w) / 2.0f, (height - 38.0f) / 2.0f, w, 38.0f);
    const auto colour = hintColour();

    g.setColour (juce::Colour (0xe0060810));
    g.fillRoundedRectangle (box, 19.0f);
    g.setColour (colour.withAlpha (static_cast<juce::uint8> (0xf2)));
    g.drawRoundedRectangle (box, 19.0f, 1.8f);

    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box.toNearestInt(), juce::Justification::centred, true);
}

juce::Image SourceCard::makeDragImage (int source, bool swap)
{
    juce::Image image (juce::Image::ARGB, 150, 34, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> pill (2.0f, 2.0f, 146.0f, 30.0f);
    const auto colour = swap ? SourceFamilies::swapColour : SourceFamilies::colourOf (source);

    g.setColour (juce::Colour (0xeb080b14));
    g.fillRoundedRectangle (pill, 15.0f);
    g.setColour (colour);
    g.drawRoundedRectangle (pill, 15.0f, 2.0f);
    g.setFont (juce::Font (FontOptions (13.0f, juce::Font::bold)));
    g.drawText ((swap ? "SWAP  " : "COPY  ") + KorvidAudioProcessor::getInternalSourceName (source),
                pill, juce::Justification::centred, true);
    return image;
}

//==================================================================================================
void SourceCard::mouseDown (const juce::MouseEvent& e)
{
    gesture.press (e);
}

void SourceCard::mouseDrag (const juce::MouseEvent& e)
{
    if (! gesture.readyToDrag (e, dragThreshold))
        return;

    // Half the size of the 150 by 34 drag image, negated, which centres it on the pointer; change
    // both together.
    const juce::Point<int> offset (-75, -17);
    // Built after readyToDrag has updated swapDrag, so the label matches the flag that startDrag
    // sends.
    const juce::ScaledImage image (makeDragImage (sourceIndex, gesture.swapDrag), 1.0);

    if (gesture.startDrag (*this, e, sourceIndex, image, &offset))
        setDragSourceActive (true);
}

void SourceCard::mouseUp (const juce::MouseEvent& e)
{
    // release is tested first so that the gesture is reset even when onClick is empty.
    if (gesture.release (e) && onClick)
        onClick();
}

//==================================================================================================
bool SourceCard::isInterestedInDragSource (const SourceDetails& details)
{
    return isOtherSourceDescription (details.description, sourceIndex);
}

void SourceCard::itemDragEnter (const SourceDetails& details)
{
    int source = 0;
    bool swap = false;

    if (! parseSourceDragDescription (details.description, source, swap))
        return;

    dropHover = true;
    hoverSourceIndex = source;
    hoverSwapSameFamily = swap && SourceFamilies::sameFamily (source, sourceIndex);
    repaint();
}

void SourceCard::itemDragExit (const SourceDetails&)
{
    dropHover = false;
    hoverSourceIndex = -1;
    repaint();
}

// itemDragExit may not follow a drop, so the hover state is cleared here too. The callback gets
// the swap flag as it was sent, not hoverSwapSameFamily, which leaves the family rule to the
// receiver.
void SourceCard::itemDropped (const SourceDetails& details)
{
    dropHover = false;
    repaint();

    int source = 0;
    bool swap = false;

    if (parseSourceDragDescription (details.description, source, swap) && onSourceDropped)
        onSourceDropped (source, swap);

    hoverSourceIndex = -1;
}
