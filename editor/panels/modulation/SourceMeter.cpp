/*
 * Shows the recent values of one modulation source as a scrolling trace and lets the source be
 * clicked, dragged away or dropped on. pushValue writes the newest value into a ring and asks for
 * a repaint only while the trace still changes; paint reads the ring from writeIndex, oldest
 * first, over the cached frame. The ring, writeIndex and repeatsOfNewest describe one state, so
 * setSource resets all three together.
 */
#include "SourceMeter.h"

#include "SourceDragDescription.h"
#include "editor/JuceCompat.h"
#include "processor/KorvidAudioProcessor.h"

#include <cmath>

namespace
{
    constexpr int ringSize = 64;

    // The frame inside a one-pixel margin, and the centre line the trace swings about.
    struct MeterGeometry
    {
        explicit MeterGeometry (const juce::Component& meter)
            : bw (static_cast<float> (juce::jmax (meter.getWidth() - 2, 0))),
              bh (static_cast<float> (juce::jmax (meter.getHeight() - 2, 0))),
              frame (1.0f, 1.0f, bw, bh),
              cy (bh * 0.5f + 3.0f),
              rx (bw - 3.0f)
        {
        }

        float bw, bh;
        juce::Rectangle<float> frame;
        float cy, rx;   // the centre line's height and right end
    };
}

SourceMeter::SourceMeter()
{
    setOpaque (true);   // the frame's picture holds what lies behind it
}

// A zeroed ring already holds 63 repeats of its newest value, so a source that stays at 0 causes
// no repaint from pushValue. The frame's picture uses no source colour and needs no invalidate()
// here.
void SourceMeter::setSource (KorvidAudioProcessor* processorToUse, int source, const juce::String& text)
{
    processor = processorToUse;
    sourceIndex = source;
    label = text;
    history.fill (0.0f);
    writeIndex = 0;
    repeatsOfNewest = ringSize - 1;
    repaint();
}

void SourceMeter::pushValue()
{
    // A null processor or an index out of range records 0. Relaxed order is enough, as this value
    // is read on its own.
    const float value = processor != nullptr && juce::isPositiveAndBelow (sourceIndex, numModSources)
                            ? processor->sourceValues[sourceIndex].load (std::memory_order_relaxed)
                            : 0.0f;

    // Adding ringSize before the modulo keeps the index from going negative: at writeIndex 0 the
    // newest value is in slot 63.
    const float newest = history[static_cast<size_t> ((writeIndex + ringSize - 1) % ringSize)];
    // The cap keeps a steady source from overflowing the counter; at 64 there is nothing new to
    // draw.
    repeatsOfNewest = value == newest ? juce::jmin (repeatsOfNewest + 1, ringSize) : 0;

    history[static_cast<size_t> (writeIndex)] = value;
    writeIndex = (writeIndex + 1) % ringSize;

    // After 63 repeats the ring holds one value; the push that got it there still moved the trace.
    if (repeatsOfNewest < ringSize)
        repaint();
}

void SourceMeter::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void SourceMeter::paintFrame (juce::Graphics& g)
{
    const MeterGeometry m (*this);

    g.setColour (juce::Colour (0xff080b12));
    g.fillRoundedRectangle (m.frame, 3.0f);
    g.setColour (juce::Colour (0xa6484c58));
    g.drawRoundedRectangle (m.frame, 3.0f, 1.0f);

    // rx is the width less 5 on all but the tiniest meters, so one 10 pixels wide or less gets no
    // centre line rather than an empty or negative rectangle.
    if (m.rx > 5.0f)
    {
        g.setColour (juce::Colour (0x5c464b5b));
        g.fillRect (juce::Rectangle<float> (5.0f, std::floor (m.cy), m.rx - 5.0f, 1.0f));
    }
}

void SourceMeter::paint (juce::Graphics& g)
{
    surface.paint (g, *this, [this] (juce::Graphics& frameGraphics) { paintFrame (frameGraphics); });

    const MeterGeometry m (*this);
    const auto family = SourceFamilies::colourOf (sourceIndex);

    juce::Path trace;

    for (int i = 0; i < ringSize; ++i)
    {
        const float v = juce::jlimit (-1.0f, 1.0f, history[static_cast<size_t> ((writeIndex + i) % ringSize)]);
        // The oldest value lands at x = 5 and the newest at rx. With bh = 50, cy is 28 and a value
        // of 1 rises 16 pixels to y = 12.
        const juce::Point<float> point (5.0f + (m.rx - 5.0f) * static_cast<float> (i) / 63.0f, m.cy - 0.32f * m.bh * v);

        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    g.setColour (family.withAlpha (static_cast<juce::uint8> (0xe6)));
    g.strokePath (trace, juce::PathStrokeType (1.25f));

    g.setColour (juce::Colour (0xbddad8e4));
    g.setFont (juce::Font (FontOptions (14.0f, juce::Font::bold)));
    g.drawText (label, juce::Rectangle<float> (5.0f, 5.0f, juce::jmax (m.bw - 8.0f, 0.0f), juce::jmax (m.bh - 8.0f, 0.0f)),
                juce::Justification::topLeft, true);

    // A hovering drop hides the selection outline until it leaves or lands.
    if (dropHighlight)
    {
        g.setColour (juce::Colour (0xffffe49b));
        g.drawRoundedRectangle (m.frame, 3.0f, 2.0f);
    }
    else if (selected)
    {
        g.setColour (family);
        g.drawRoundedRectangle (m.frame, 3.0f, 1.6f);
    }
}

//==================================================================================================
void SourceMeter::mouseDown (const juce::MouseEvent& e)
{
    gesture.press (e);
}

// No drag image of its own: the framework's picture of the meter follows the pointer. It is
// taken of the see-through meter, so its rounded corners stay clear instead of showing the page.
void SourceMeter::mouseDrag (const juce::MouseEvent& e)
{
    if (! gesture.readyToDrag (e, dragThreshold))
        return;

    // With no image passed, the framework takes its snapshot during the call below, so the flag
    // must be cleared before it and can be restored at once, whether or not a drag began.
    setOpaque (false);
    gesture.startDrag (*this, e, sourceIndex);
    setOpaque (true);
}

void SourceMeter::mouseUp (const juce::MouseEvent& e)
{
    if (gesture.release (e) && onClick)
        onClick();
}

//==================================================================================================
bool SourceMeter::isInterestedInDragSource (const SourceDetails& details)
{
    return isOtherSourceDescription (details.description, sourceIndex);
}

// The framework sends only drags that isInterestedInDragSource accepted, so nothing is parsed
// here.
void SourceMeter::itemDragEnter (const SourceDetails&)
{
    dropHighlight = true;
    repaint();
}

void SourceMeter::itemDragExit (const SourceDetails&)
{
    dropHighlight = false;
    repaint();
}

void SourceMeter::itemDropped (const SourceDetails& details)
{
    dropHighlight = false;
    repaint();

    int source = 0;
    bool swap = false;

    if (parseSourceDragDescription (details.description, source, swap) && onSourceDropped)
        onSourceDropped (source, swap);
}
