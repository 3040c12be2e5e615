/*
 * Draws the sixteen steps of one sequencer as bars and lets the mouse paint them. The step values
 * live in the processor: painting writes them there and drawing reads them back through
 * currentValue. refreshIfChanged compares the live values with lastDrawn and invalidates just the
 * bands that moved; paint then draws the steps and records their values. bandValues holds the
 * value a band was measured for, so paint can tell when a step has moved again since.
 */
#include "StepPaintEditor.h"

#include "processor/KorvidAudioProcessor.h"

#include <cmath>
#include <limits>

StepPaintEditor::StepPaintEditor()
{
    setOpaque (true);   // the frame's picture holds what lies behind it
}

void StepPaintEditor::setSequencer (KorvidAudioProcessor* processorToUse, int index)
{
    processor = processorToUse;
    seqIndex = juce::jlimit (0, 1, index);
    repaint();
}

float StepPaintEditor::currentValue (int step) const
{
    // The processor's reader gives the live steps while auto-randomise is on, else the painted
    // ones, and 0.5 for anything it cannot find.
    return processor != nullptr ? processor->getSeqStepDisplayValue (seqIndex, step) : 0.5f;
}

// The stroke is opened before the first step is set and closed in mouseUp, so one press, drag and
// release make one stroke for the processor.
void StepPaintEditor::mouseDown (const juce::MouseEvent& e)
{
    if (processor != nullptr)
        processor->beginSeqPaintStroke (seqIndex);

    paintStepAt (e.position);
}

void StepPaintEditor::mouseDrag (const juce::MouseEvent& e)
{
    paintStepAt (e.position);
}

void StepPaintEditor::mouseUp (const juce::MouseEvent&)
{
    if (processor != nullptr)
        processor->endSeqPaintStroke();
}

void StepPaintEditor::paintStepAt (juce::Point<float> position)
{
    if (processor == nullptr)
        return;

    const auto w = static_cast<float> (juce::jmax (getWidth() - 4, 0));
    const auto h = static_cast<float> (juce::jmax (getHeight() - 4, 0));
    // Clamping to the frame lets a drag that leaves it go on painting the nearest step and level.
    const float x = juce::jlimit (2.0f, w + 2.0f, position.x);
    const float y = juce::jlimit (2.0f, h + 2.0f, position.y);

    // At width 324, x = 100 gives 98 / 320 * 16 = 4.9, so step 4. The right edge gives 16, which
    // the clamp brings back to 15. The inner jmax avoids dividing by zero.
    const int step = juce::jlimit (0, 15, static_cast<int> ((x - 2.0f) / juce::jmax (w, 1.0f) * 16.0f));
    const float level = juce::jlimit (0.0f, 1.0f, (h + 2.0f - y) / juce::jmax (h, 1.0f));

    processor->setSeqStep (seqIndex, step, level);
    repaint();
}

void StepPaintEditor::refreshIfChanged()
{
    if (processor == nullptr)
        return;

    // Whether the window is on screen is a question to the display server, so it is asked only
    // once a step has moved.
    bool knownShowing = false;

    for (int step = 0; step < 16; ++step)
    {
        const auto index = static_cast<size_t> (step);
        const float value = currentValue (step);

        // A NaN never compares equal, so an undrawn step counts as changed.
        if (! (value == lastDrawn[index]))
        {
            // lastDrawn is untouched here, so a change met while hidden is found again on a later
            // call.
            if (! knownShowing && ! (knownShowing = isShowing()))
                return;

            bandValues[index] = value;
            repaint (columnBand (step, lastDrawn[index], value));
        }
    }
}

// Gathers the bands refreshIfChanged would ask for, without a repaint, a showing test or any
// change of state.
juce::RectangleList<int> StepPaintEditor::changedArea() const
{
    juce::RectangleList<int> area;

    for (int step = 0; step < 16; ++step)
    {
        const float value = currentValue (step);

        if (! (value == lastDrawn[static_cast<size_t> (step)]))
            area.add (columnBand (step, lastDrawn[static_cast<size_t> (step)], value));
    }

    return area;
}

float StepPaintEditor::barTop (float value) const
{
    const auto H = static_cast<float> (getHeight());
    return (H - 7.0f) + (14.0f - H) * value;
}

// Everything a step draws between two values: its bar's edge and handle at either top, with a
// pixel of margin for the edges' smoothing. An undrawn step (NaN) takes its whole column.
juce::Rectangle<int> StepPaintEditor::columnBand (int step, float fromValue, float toValue) const
{
    const float s = static_cast<float> (juce::jmax (getWidth() - 4, 0)) / 16.0f;
    const float b = juce::jmax (s - 4.0f, 2.0f);
    const float x = 2.0f + static_cast<float> (step) * s;
    // On narrow steps the handle sticks out past its column: with s = 4 it starts 1.5 pixels left
    // of x, so the bounds must follow it rather than the bar.
    const float left = juce::jmin (x, x + s / 2.0f - 3.5f) - 1.0f;
    const float right = juce::jmax (x + s, x + 2.0f + b, x + s / 2.0f + 3.5f) + 1.0f;

    if (std::isnan (fromValue) || std::isnan (toValue))
        return juce::Rectangle<float>::leftTopRightBottom (left, 0.0f, right, static_cast<float> (getHeight()))
                   .getSmallestIntegerContainer();

    // Below the lower of the two tops the bar looks the same before and after, so it is left out.
    // At height 100, a move from 0.2 to 0.5 covers y = 45 to 81.
    const float from = barTop (fromValue), to = barTop (toValue);
    const float top = juce::jmin (from, to) - 4.5f, bottom = juce::jmax (from, to) + 4.5f;
    return juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom).getSmallestIntegerContainer()
               .getIntersection (getLocalBounds());
}

juce::Rectangle<int> StepPaintEditor::column (int step) const
{
    // The NaNs select columnBand's full-height branch, so a column and its bands share the same
    // left and right edges.
    return columnBand (step, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
}

void StepPaintEditor::paintFrame (juce::Graphics& g)
{
    const float w = juce::jmax (static_cast<float> (getWidth()) - 4.0f, 0.0f);
    const float h = juce::jmax (static_cast<float> (getHeight()) - 4.0f, 0.0f);

    g.setColour (juce::Colour (0xb8080c16));
    g.fillRoundedRectangle (2.0f, 2.0f, w, h, 3.0f);
    g.setColour (juce::Colour (0x61484c58));
    g.drawRoundedRectangle (2.0f, 2.0f, w, h, 3.0f, 1.0f);
}

void StepPaintEditor::paint (juce::Graphics& g)
{
    surface.paint (g, *this, [this] (juce::Graphics& frameGraphics) { paintFrame (frameGraphics); });

    if (processor == nullptr)
        return;

    const auto H = static_cast<float> (getHeight());
    const float w = juce::jmax (static_cast<float> (getWidth()) - 4.0f, 0.0f);
    const float s = w / 16.0f;
    const float b = juce::jmax (s - 4.0f, 2.0f);
    const float bottom = H - 6.0f;

    for (int i = 0; i < 16; ++i)
    {
        const auto index = static_cast<size_t> (i);
        const float v = currentValue (i);

        // The clip may cover only the band measured earlier. If that was for 0.2 to 0.5 and the
        // step now stands at 0.8, part of the new bar would be cut off, so the whole column is
        // asked for again.
        if (! std::isnan (lastDrawn[index]) && v != lastDrawn[index] && ! (v == bandValues[index]))
            repaint (column (i));

        lastDrawn[index] = v;
        bandValues[index] = v;

        // A refresh repaints a few bands: the steps outside them are not even drawn.
        if (! g.clipRegionIntersects (column (i)))
            continue;

        const float x = 2.0f + static_cast<float> (i) * s;

        if (bottom > 6.0f)
        {
            g.setColour (juce::Colour (0x3d484c58));
            g.fillRect (juce::Rectangle<float> (static_cast<float> (juce::roundToInt (x)), 6.0f, 1.0f, bottom - 6.0f));
        }

        // For a value of 0 the top is one pixel above bottom, so an empty step still shows a thin
        // bar.
        const float top = barTop (v);
        g.setColour (juce::Colour (0x29ef3eff));
        g.fillRect (juce::Rectangle<float> (x + 2.0f, top, b, bottom - top));
        g.setColour (juce::Colour (0xf2ef3eff));
        g.fillEllipse (x + s / 2.0f - 3.5f, top - 3.5f, 7.0f, 7.0f);
    }
}
