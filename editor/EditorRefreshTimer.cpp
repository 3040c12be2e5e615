#include "KorvidAudioProcessorEditor.h"

#include "ModulationIndicator.h"

#include <algorithm>

namespace
{
    constexpr double glowMilliseconds = 450.0;
    constexpr double glowExpiryGraceMilliseconds = 60.0;

    bool isRotary (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::Rotary || style == juce::Slider::RotaryHorizontalDrag
            || style == juce::Slider::RotaryVerticalDrag || style == juce::Slider::RotaryHorizontalVerticalDrag;
    }
}

// Every 50 ms: the knob glows on either page; the readouts, indicators and timing-mode
// visibility only while the main page shows them.
void KorvidAudioProcessorEditor::timerCallback()
{
    expireKnobGlows();

    if (modulationPageVisible)
        return;

    refreshNoteReadouts();
    updateKnobModulationIndicators();

    // A timing mode that arrives from the parameter (a preset, the host, undo) reaches the timing
    // box before the parameter's raw value follows, so the box's own callback still saw the old
    // mode. The knobs swap here, and the layout, which moves rows for SYNC, follows them.
    const int appliedMode = lastTimingMode;
    updateTimingModeVisibility();

    if (lastTimingMode != appliedMode)
        resized();
}

//==================================================================================================
// Knob glow

// The knob itself, or its text box or the text box's editor: the first slider among the
// component and its two ancestors decides, and only a rotary one glows.
juce::Slider* KorvidAudioProcessorEditor::findGlowSlider (juce::Component* component)
{
    for (int level = 0; level < 3 && component != nullptr; ++level, component = component->getParentComponent())
        if (auto* slider = dynamic_cast<juce::Slider*> (component))
            return isRotary (slider->getSliderStyle()) ? slider : nullptr;

    return nullptr;
}

void KorvidAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (auto* slider = findGlowSlider (e.eventComponent))
        slider->repaint();
}

void KorvidAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    if (auto* slider = findGlowSlider (e.eventComponent))
    {
        slider->getProperties().set (OmbraLookAndFeel::glowUntilProperty,
                                     juce::Time::getMillisecondCounterHiRes() + glowMilliseconds);
        glowList.emplace_back (slider);
        slider->repaint();
    }
}

// A glowing knob repaints every tick; once its glow has passed it repaints once more, without
// the glow, and leaves the list. A knob destroyed meanwhile just leaves it.
void KorvidAudioProcessorEditor::expireKnobGlows()
{
    if (glowList.empty())
        return;

    const double now = juce::Time::getMillisecondCounterHiRes();

    const auto expired = [now] (const juce::WeakReference<juce::Component>& entry)
    {
        auto* slider = dynamic_cast<juce::Slider*> (entry.get());

        if (slider == nullptr)
            return true;

        slider->repaint();
        const double until = slider->getProperties().getWithDefault (OmbraLookAndFeel::glowUntilProperty, 0.0);
        return now - glowExpiryGraceMilliseconds > until;
    };

    glowList.erase (std::remove_if (glowList.begin(), glowList.end(), expired), glowList.end());
}

//==================================================================================================
// Readouts and modulation indicators

// The free knobs' values are read even while SYNC hides them.
void KorvidAudioProcessorEditor::refreshNoteReadouts()
{
    delayLReadout.setText ("NOTE " + KorvidAudioProcessor::delayMsToNoteName (delayLKnob.getValue()),
                           juce::dontSendNotification);
    delayRReadout.setText ("NOTE " + KorvidAudioProcessor::delayMsToNoteName (delayRKnob.getValue()),
                           juce::dontSendNotification);
}

// A knob repaints only when its modulation starts, stops or moves by more than the tolerance.
void KorvidAudioProcessorEditor::updateKnobModulationIndicators()
{
    DestinationModulation record;
    processor.getDestinationModulation (record);

    const bool sync = timingModeBox.getSelectedItemIndex() == 1;
    const std::pair<juce::Slider*, const char*> indicatorKnobs[] = {
        { sync ? &syncDivLKnob : static_cast<juce::Slider*> (&delayLKnob), "delayL" },
        { sync ? &syncDivRKnob : static_cast<juce::Slider*> (&delayRKnob), "delayR" },
        { &feedbackLKnob, "feedbackL" }, { &feedbackRKnob, "feedbackR" },
        { &toneLKnob, "toneL" }, { &toneRKnob, "toneR" },
        { &mixLKnob, "mixL" }, { &mixRKnob, "mixR" }
    };

    for (const auto& [knob, destinationID] : indicatorKnobs)
    {
        const int j = KorvidAudioProcessor::getDestinationIndex (destinationID);

        if (j < 0)
            continue;

        showModulationOnKnob (*knob, record.assigned[j], record.amount[j]);
    }
}
