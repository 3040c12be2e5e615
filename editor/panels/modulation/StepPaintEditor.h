#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "OpaqueSurface.h"

#include <array>
#include <limits>

class KorvidAudioProcessor;

// The sixteen steps of one sequencer as bars that the mouse paints: a press or drag sets the
// step under the pointer to the pointer's height. It shows the painted steps, or the live random
// ones while the sequencer's auto-randomise is on. One stroke, press to release, is one undo
// step.
class StepPaintEditor : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    StepPaintEditor();

    void setSequencer (KorvidAudioProcessor*, int index);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    void paintStepAt (juce::Point<float> position);

    // Repaints, while on screen, what a shown step that differs from the last paint changes:
    // the band of its column between the old and the new bar top. Below the lower top both
    // pictures hold the bar, above the higher one neither does, so the rest stays as drawn.
    void refreshIfChanged();

    // The area refreshIfChanged repaints; empty when every step shows what the last paint drew.
    juce::RectangleList<int> changedArea() const;

    KorvidAudioProcessor* processor = nullptr;
    int seqIndex = 0;

    // NaN until the first paint, so the first refresh always paints.
    std::array<float, 16> lastDrawn = makeUndrawn();

    // The frame over what lies behind it; the bars and the grid are drawn over it each time.
    OpaqueSurface surface;

private:
    void paintFrame (juce::Graphics&);
    float currentValue (int step) const;
    float barTop (float value) const;
    juce::Rectangle<int> columnBand (int step, float fromValue, float toValue) const;
    juce::Rectangle<int> column (int step) const;   // everything the step draws, at any value

    // The value each step's band was last repainted for. A paint that finds another value (it
    // moved between the refresh and the paint) repaints that step's whole column once more.
    std::array<float, 16> bandValues = makeUndrawn();

    static std::array<float, 16> makeUndrawn()
    {
        std::array<float, 16> values;
        values.fill (std::numeric_limits<float>::quiet_NaN());
        return values;
    }
};
