#include "StepPaintEditor.h"

#include "processor/KorvidAudioProcessor.h"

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
    const float x = juce::jlimit (2.0f, w + 2.0f, position.x);
    const float y = juce::jlimit (2.0f, h + 2.0f, position.y);

    const int step = juce::jlimit (0, 15, static_cast<int> ((x - 2.0f) / juce::jmax (w, 1.0f) * 16.0f));
    const float level = juce::jlimit (0.0f, 1.0f, (h + 2.0f - y) / juce::jmax (h, 1.0f));

    processor->setSeqStep (seqIndex, step, level);
    repaint();
}

void StepPaintEditor::refreshIfChanged()
{
    if (processor != nullptr && isShowing() && shownStepsChanged())
        repaint();
}

bool StepPaintEditor::shownStepsChanged() const
{
    // A NaN never compares equal, so an undrawn step counts as changed.
    for (int step = 0; step < 16; ++step)
        if (! (currentValue (step) == lastDrawn[static_cast<size_t> (step)]))
            return true;

    return false;
}

void StepPaintEditor::paint (juce::Graphics& g)
{
    const auto W = static_cast<float> (getWidth());
    const auto H = static_cast<float> (getHeight());
    const float w = juce::jmax (W - 4.0f, 0.0f);
    const float h = juce::jmax (H - 4.0f, 0.0f);

    g.setColour (juce::Colour (0xb8080c16));
    g.fillRoundedRectangle (2.0f, 2.0f, w, h, 3.0f);
    g.setColour (juce::Colour (0x61484c58));
    g.drawRoundedRectangle (2.0f, 2.0f, w, h, 3.0f, 1.0f);

    if (processor == nullptr)
        return;

    const float s = w / 16.0f;
    const float b = juce::jmax (s - 4.0f, 2.0f);
    const float bottom = H - 6.0f;

    for (int i = 0; i < 16; ++i)
    {
        const float v = currentValue (i);
        lastDrawn[static_cast<size_t> (i)] = v;
        const float x = 2.0f + static_cast<float> (i) * s;

        if (bottom > 6.0f)
        {
            g.setColour (juce::Colour (0x3d484c58));
            g.fillRect (juce::Rectangle<float> (static_cast<float> (juce::roundToInt (x)), 6.0f, 1.0f, bottom - 6.0f));
        }

        const float top = (H - 7.0f) + (14.0f - H) * v;
        g.setColour (juce::Colour (0x29ef3eff));
        g.fillRect (juce::Rectangle<float> (x + 2.0f, top, b, bottom - top));
        g.setColour (juce::Colour (0xf2ef3eff));
        g.fillEllipse (x + s / 2.0f - 3.5f, top - 3.5f, 7.0f, 7.0f);
    }
}
