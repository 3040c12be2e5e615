#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
    void setSequencer (KorvidAudioProcessor*, int index);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    void paintStepAt (juce::Point<float> position);

    // Repaints only when a shown step differs from what the last paint drew, and only while on
    // screen.
    void refreshIfChanged();
    bool shownStepsChanged() const;

    KorvidAudioProcessor* processor = nullptr;
    int seqIndex = 0;

    // NaN until the first paint, so the first refresh always paints.
    std::array<float, 16> lastDrawn = makeUndrawn();

private:
    float currentValue (int step) const;

    static std::array<float, 16> makeUndrawn()
    {
        std::array<float, 16> values;
        values.fill (std::numeric_limits<float>::quiet_NaN());
        return values;
    }
};
