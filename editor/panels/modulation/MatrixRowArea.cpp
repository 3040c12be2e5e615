/*
 * Lets a matrix lane accept a dragged source and shows the hover. Entering stores a flag and the
 * source's colour, which paintOverChildren reads; leaving or dropping clears the flag, and each
 * change asks for a repaint. A drop then hands the source index to the callback, if one is set.
 */
#include "MatrixRowArea.h"

#include "SourceDragDescription.h"

void MatrixRowArea::paintOverChildren (juce::Graphics& g)
{
    if (! dropHighlight)
        return;

    const auto w = static_cast<float> (juce::jmax (getWidth() - 2, 0));
    const auto h = static_cast<float> (juce::jmax (getHeight() - 2, 0));
    g.setColour (highlightColour.withAlpha (static_cast<juce::uint8> (0x24)));
    g.fillRoundedRectangle (1.0f, 1.0f, w, h, 3.0f);

    g.setColour (highlightColour.withAlpha (static_cast<juce::uint8> (0xff)));
    g.drawRoundedRectangle (sourceBoxBounds.toFloat().expanded (1.0f), 3.0f, 2.0f);
}

bool MatrixRowArea::isInterestedInDragSource (const SourceDetails& details)
{
    int source = 0;
    bool swap = false;
    return parseSourceDragDescription (details.description, source, swap);
}

void MatrixRowArea::itemDragEnter (const SourceDetails& details)
{
    int source = 0;
    bool swap = false;

    if (! parseSourceDragDescription (details.description, source, swap))
        return;

    dropHighlight = true;
    highlightColour = SourceFamilies::colourOf (source);
    repaint();
}

void MatrixRowArea::itemDragExit (const SourceDetails&)
{
    dropHighlight = false;
    repaint();
}

void MatrixRowArea::itemDropped (const SourceDetails& details)
{
    // JUCE sends no itemDragExit after a drop, so the highlight has to be cleared here too.
    dropHighlight = false;
    repaint();

    int source = 0;
    bool swap = false;

    if (parseSourceDragDescription (details.description, source, swap) && onSourceDropped)
        onSourceDropped (source);
}
