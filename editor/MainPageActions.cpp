#include "KorvidAudioProcessorEditor.h"

#include "dsp/DivisionTables.h"
#include "processor/ParameterReading.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr double minimumDelayMs = 0.05, maximumDelayMs = 8000.0;

    // The sync division whose length lies nearest to factor times the given division's length,
    // measured as a ratio (so /2 of a dotted value may land on a triplet). A tie keeps the
    // division that comes first in the list.
    int transformedSyncDivision (int division, double factor)
    {
        const double target = factor * clampedDivision (syncDivisionQuarters, division);
        int best = 0;
        double bestDistance = std::numeric_limits<double>::infinity();

        for (int i = 0; i < numSyncDivisions; ++i)
        {
            const double distance = std::abs (std::log (syncDivisionQuarters[i] / target));

            if (distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }

        return best;
    }

    int otherChannel (int channel) { return channel == 0 ? 1 : 0; }
}

// Every control's action, installed once the attachments exist.
void KorvidAudioProcessorEditor::installActionCallbacks()
{
    installHeaderActions();
    installLevelKnobActions();
    installDryWetActions();
    installDelayTimeActions();
    installLinks();
    installPanelCallbacks();

    // The audio thread fades the output and then wipes every delay, filter and pitch state.
    panicButton.onClick = [this] { processor.panicRequested = true; };
}

//==================================================================================================
// Header

void KorvidAudioProcessorEditor::installHeaderActions()
{
    diceButton->onClick = [this] { randomiseCurrentPage (false); };
    diceButton->onRightClick = [this] { randomiseCurrentPage (true); };
    undoRedoButton->onClick = [this] { processor.performUndo(); };
    undoRedoButton->onRightClick = [this] { processor.performRedo(); };
    initButton.onClick = [this] { initialiseEverything(); };
}

// The dice randomises what the page shows: the delay on MAIN, the open section on MODULATION.
// Its right click is the broader variant.
void KorvidAudioProcessorEditor::randomiseCurrentPage (bool alternative)
{
    if (! modulationPageVisible)
    {
        if (alternative)
            processor.randomiseDelayAndModulation();
        else
            processor.randomiseDelay();

        return;
    }

    switch (modulationPanel.currentSection)
    {
        case 0:  processor.randomiseLfoTiming (alternative); break;
        case 1:  processor.randomiseWanderTiming (alternative); break;
        case 2:  processor.randomiseStepSequencers(); break;
        case 3:
            if (alternative)
                processor.scrambleModulationMatrix();
            else
                processor.randomiseModulationMatrix();
            break;
        default: break;
    }
}

void KorvidAudioProcessorEditor::initialiseEverything()
{
    processor.initialiseAll();

    limiterView = false;
    updateOutputSection();
    inputLabel.setText ("INPUT", juce::dontSendNotification);

    resetDelayDisplay();
    updateTimingModeVisibility();
    deepEditPanel.updateControlVisibility();
}

// Back to the Delay Lab's first page, showing the Literal view at one bar.
void KorvidAudioProcessorEditor::resetDelayDisplay()
{
    auto& display = deepEditPanel.delayDisplay;
    display.displayMode = 0;
    display.zoomIndex = 4;
    display.literalSnapshotValid = false;
    display.repaint();

    deepEditPanel.setPage (0);
}

//==================================================================================================
// Input and output sections

void KorvidAudioProcessorEditor::installLevelKnobActions()
{
    // The input knob has no right double-click, so its right click acts at once.
    inputLevelKnob.onRightClick = [this] { setInputMuted (! processor.inputMuted.load()); };
    inputLevelKnob.onLeftClick = [this] { releaseInputMute(); };
    inputLevelKnob.onLeftDoubleClick = [this] { resetInputLevel(); };
    inputLevelKnob.onValueChange = [this] { releaseInputMute(); };

    for (auto* knob : { &outputLevelKnob, &limiterThresholdKnob })
    {
        knob->onRightClick = [this]
        {
            limiterView = ! limiterView;
            updateOutputSection();
            resized();
        };

        knob->onRightDoubleClick = [this]
        {
            processor.outputMuted = ! processor.outputMuted.load();
            updateOutputSection();
        };

        knob->onLeftDoubleClick = [this] { resetOutputSection(); };
        knob->onValueChange = [this] { releaseOutputMute(); };
    }
}

void KorvidAudioProcessorEditor::setInputMuted (bool muted)
{
    processor.inputMuted = muted;
    inputLabel.setText (muted ? "INPUT - MUTED" : "INPUT", juce::dontSendNotification);
}

void KorvidAudioProcessorEditor::releaseInputMute()
{
    if (processor.inputMuted.load())
        setInputMuted (false);
}

void KorvidAudioProcessorEditor::releaseOutputMute()
{
    if (processor.outputMuted.load())
    {
        processor.outputMuted = false;
        updateOutputSection();
    }
}

// A reset opens no undo step of its own and is not bracketed by a change gesture.
void KorvidAudioProcessorEditor::resetToDefault (const juce::String& paramID)
{
    if (auto* parameter = processor.parameters.getParameter (paramID))
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void KorvidAudioProcessorEditor::resetInputLevel()
{
    resetToDefault ("inputLevel");
    processor.inputMuted = false;
    inputLabel.setText ("INPUT", juce::dontSendNotification);
}

void KorvidAudioProcessorEditor::resetOutputSection()
{
    resetToDefault ("outputLevel");
    resetToDefault ("limiterThreshold");
    processor.outputMuted = false;
    limiterView = false;
    updateOutputSection();
}

//==================================================================================================
// Dry/wet knobs: bypass, tail kill

void KorvidAudioProcessorEditor::installDryWetActions()
{
    mixLKnob.onRightClick = [this] { toggleBypass (0); };
    mixRKnob.onRightClick = [this] { toggleBypass (1); };
    mixLKnob.onRightDoubleClick = [this] { killTails (0); };
    mixRKnob.onRightDoubleClick = [this] { killTails (1); };
    mixLKnob.onValueChange = [this] { dryWetChanged (0); };
    mixRKnob.onValueChange = [this] { dryWetChanged (1); };
}

// With the dry/wet LINK on both channels take the clicked channel's new state; the other one is
// not flipped on its own.
void KorvidAudioProcessorEditor::toggleBypass (int channel)
{
    const auto* raw = channel == 0 ? processor.mainParams.bypassL : processor.mainParams.bypassR;
    auto* own = processor.parameters.getParameter (channel == 0 ? "bypassL" : "bypassR");
    auto* other = processor.parameters.getParameter (channel == 0 ? "bypassR" : "bypassL");

    if (raw == nullptr || own == nullptr)
        return;

    const float newValue = ParameterReading::number (raw) <= 0.5f ? 1.0f : 0.0f;
    own->setValueNotifyingHost (newValue);

    if (linkMixButton.getToggleState() && other != nullptr)
        other->setValueNotifyingHost (newValue);
}

void KorvidAudioProcessorEditor::killTails (int channel)
{
    processor.killTail (channel);

    if (linkMixButton.getToggleState())
        processor.killTail (otherChannel (channel));
}

// Moving a dry/wet knob lets the echoes of a killed tail return.
void KorvidAudioProcessorEditor::dryWetChanged (int channel)
{
    processor.releaseTailKill (channel);

    if (linkMixButton.getToggleState())
        processor.releaseTailKill (otherChannel (channel));

    mixLink.knobValueChanged (channel);
}

//==================================================================================================
// Delay times: timing mode, transforms

void KorvidAudioProcessorEditor::installDelayTimeActions()
{
    timingModeBox.onChange = [this]
    {
        updateTimingModeVisibility();
        resized();
    };

    const double factors[] = { 0.5, 2.0, 3.0, 4.0 };
    juce::TextButton* leftButtons[] = { &halveLButton, &doubleLButton, &tripleLButton, &quadrupleLButton };
    juce::TextButton* rightButtons[] = { &halveRButton, &doubleRButton, &tripleRButton, &quadrupleRButton };

    for (int i = 0; i < 4; ++i)
    {
        const double factor = factors[i];
        leftButtons[i]->onClick = [this, factor] { applyDelayTransform (0, factor); };
        rightButtons[i]->onClick = [this, factor] { applyDelayTransform (1, factor); };
    }
}

void KorvidAudioProcessorEditor::applyDelayTransform (int channel, double factor)
{
    const bool sync = timingModeBox.getSelectedItemIndex() != 0;
    juce::Slider& knob = sync ? (channel == 0 ? syncDivLKnob : syncDivRKnob)
                              : static_cast<juce::Slider&> (channel == 0 ? delayLKnob : delayRKnob);

    const double newValue = sync ? transformedSyncDivision (juce::roundToInt (knob.getValue()), factor)
                                 : juce::jlimit (minimumDelayMs, maximumDelayMs, knob.getValue() * factor);

    // A transform is the user's own edit of the knob, so the time LINK copies it like a drag, and
    // the host sees it as one gesture.
    const juce::Slider::ScopedDragNotification edit (knob);
    knob.setValue (newValue, juce::sendNotificationSync);
}

//==================================================================================================
// LINK copies

void KorvidAudioProcessorEditor::installLinks()
{
    delayTimeLink.isEngaged = [this]
    {
        return linkTimeButton.getToggleState() && ! modulationPageVisible && timingModeBox.getSelectedItemIndex() == 0;
    };
    syncDivisionLink.isEngaged = [this]
    {
        return linkTimeButton.getToggleState() && timingModeBox.getSelectedItemIndex() == 1;
    };
    feedbackLink.isEngaged = [this] { return linkFeedbackButton.getToggleState(); };
    toneLink.isEngaged = [this] { return linkToneButton.getToggleState(); };
    mixLink.isEngaged = [this] { return linkMixButton.getToggleState(); };

    delayLKnob.onValueChange = [this] { delayTimeLink.knobValueChanged (0); };
    delayRKnob.onValueChange = [this] { delayTimeLink.knobValueChanged (1); };
    syncDivLKnob.onValueChange = [this] { syncDivisionLink.knobValueChanged (0); };
    syncDivRKnob.onValueChange = [this] { syncDivisionLink.knobValueChanged (1); };
    feedbackLKnob.onValueChange = [this] { feedbackLink.knobValueChanged (0); };
    feedbackRKnob.onValueChange = [this] { feedbackLink.knobValueChanged (1); };
    toneLKnob.onValueChange = [this] { toneLink.knobValueChanged (0); };
    toneRKnob.onValueChange = [this] { toneLink.knobValueChanged (1); };
}

//==================================================================================================
// Panels

void KorvidAudioProcessorEditor::installPanelCallbacks()
{
    deepEditPanel.delayDisplay.onRightClick = [this] { resetDelayDisplay(); };

    presetBrowser.onStateRestored = [this]
    {
        updateTimingModeVisibility();
        deepEditPanel.updateControlVisibility();
        modulationPanel.updateTimingControlVisibility();
        repaint();
    };
}
