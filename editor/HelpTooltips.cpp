/*
 * Writes the help texts into the controls, or blanks them, when the "?" button changes state.
 * toggleHelpMode copies the button's state into helpEnabled and sets the hover delay;
 * applyHelpMode then rewrites the editor's own tooltips and hands the flag to the four panels. The
 * editor's constructor calls applyHelpMode directly to set the starting state. helpText reads
 * helpEnabled for each text in the editor's table, so the flag must be up to date before
 * applyHelpMode runs.
 */
#include "KorvidAudioProcessorEditor.h"

#include "ControlTooltip.h"

#include <utility>

// Help mode: while the "?" button is on, every control of the editor and its panels carries a
// help text and tooltips appear after a short hover; while it is off, only "?" explains itself.

namespace
{
    // The longer delay equals the 550 ms that the tooltipWindow member is constructed with. The
    // constructor applies the texts but no delay, so until the first click on "?" the member's own
    // value counts; keep the two equal, or switching help on and off again would end at a
    // different delay from the one at the start.
    constexpr int tooltipDelayMs = 550, helpTooltipDelayMs = 80;

    const char* const helpButtonText = "HELP MODE: enable detailed parameter tooltips. This is the only tooltip "
                                       "shown while Help mode is off.";
}

// Runs as the onClick of the "?" button. It reads the state from the button instead of inverting
// helpEnabled, so the flag cannot drift from what the button shows, and a second call for the same
// state just writes the same texts again.
void KorvidAudioProcessorEditor::toggleHelpMode()
{
    helpEnabled = helpButton.getToggleState();   // the click has already flipped it
    // On gives 80 ms, off gives 550 ms. One tooltip window serves the editor, so the tip of "?"
    // itself also comes up faster while help is on.
    tooltipWindow.setMillisecondsBeforeTipAppears (helpEnabled ? helpTooltipDelayMs : tooltipDelayMs);
    applyHelpMode();
}

// The editor's own texts first, then each panel's.
void KorvidAudioProcessorEditor::applyHelpMode()
{
    // The delay display is a member of deepEditPanel but gets its text here, before the panel's
    // own call. A text that the panel set on the same component would therefore replace the
    // editor's.
    applyHelpTooltips();
    // The panels receive the flag as an argument and do not go through helpText. A new panel with
    // help texts needs its own call here, or it would not follow the "?" button.
    deepEditPanel.applyHelpTooltips (helpEnabled);
    modulationPanel.applyHelpTooltips (helpEnabled);
    presetBrowser.applyHelpTooltips (helpEnabled);
    aboutPanel.applyHelpTooltips (helpEnabled);
}

// Help is switched off by handing out an empty string, for which JUCE shows no tip. The controls
// thus need no separate step to remove a tooltip: the same pass that writes the texts also clears
// them.
juce::String KorvidAudioProcessorEditor::helpText (const juce::String& text) const
{
    return helpEnabled ? text : juce::String();
}

// Goes through the whole table in either mode, so a control left out of it keeps whatever tooltip
// it had. The table holds addresses of this editor's members and must not become static: a second
// editor would then write to the controls of the first, which may be gone. Each literal becomes a
// juce::String through the const char* constructor, which expects plain ASCII, so write an arrow
// as -> in new entries.
void KorvidAudioProcessorEditor::applyHelpTooltips()
{
    // The delay display lies inside the Delay Lab, but its text is the editor's. The icon
    // buttons are skipped while they do not exist.
    const std::pair<juce::SettableTooltipClient*, const char*> helpTexts[] {
        { &logoHitArea,
          "KORVID LOGO: right-click to open About / Reference, including the Note / Hz / ms "
          "conversion chart and delay-history guide." },
        { &deepEditPanel.delayDisplay,
          "KORVID DELAY DISPLAY: Left-click cycles Literal -> Hybrid -> Waveform -> Spectrum -> "
          "Vectorscope -> Spectrogram -> Echo Orbit -> Literal. Hybrid/Waveform use the real "
          "wet-delay peak history at a fixed amplitude scale. The default time window is one "
          "host-tempo bar (16 display beat-divisions); mouse-wheel down zooms to one "
          "beat-division and mouse-wheel up zooms out to 64 bars. LEFT is cyan above the exact "
          "centre axis and RIGHT is magenta below it. Right-click from any Delay Lab page returns "
          "to DISPLAY." },
        { &timingModeBox,
          "TIMING MODE: FREE stores and displays delay time in milliseconds. You may type ms, "
          "seconds, an explicit Hz value, or a musical note name; Hz/note input is converted to "
          "one waveform period in ms. SYNC uses host-tempo divisions." },
        { &delayLKnob,
          "LEFT FREE DELAY: low knob positions are short delays and high positions are long "
          "delays. The field always displays ms. Type 65 for 65 ms, 65Hz for a 15.385 ms period, "
          "or a note such as C2 / A3+17c to convert that note period to ms." },
        { &delayRKnob,
          "RIGHT FREE DELAY: same ms-first behaviour as LEFT. Note pitch runs inversely to delay "
          "time: shorter delay = higher note; longer delay = lower note." },
        { &syncDivLKnob,
          "LEFT SYNC DIVISION: Host-tempo delay length. /2, X2, X3 and X4 transform the current "
          "musical delay length." },
        { &syncDivRKnob,
          "RIGHT SYNC DIVISION: Host-tempo delay length for the lower/right delay field." },
        { &feedbackLKnob,
          "LEFT FEEDBACK: amount returned around the left feedback loop. Fade > Falloff Curve "
          "shapes repeat decay." },
        { &feedbackRKnob,
          "RIGHT FEEDBACK: amount returned around the right feedback loop." },
        { &toneLKnob,
          "LEFT TONE: DJ-style feedback filter. Centre neutral; left low-passes/darkens; right "
          "high-passes/thins. Character > Tone Routing chooses its location." },
        { &toneRKnob,
          "RIGHT TONE: DJ-style filter for the right/lower delay path." },
        { &mixLKnob,
          "LEFT DRY/WET: blends dry and delayed signal. Right-click toggles delay bypass; "
          "double-right kills the current tail; double-left resets. LINK extends these gestures "
          "to both channels." },
        { &mixRKnob,
          "RIGHT DRY/WET: same gestures as LEFT. With LINK enabled, bypass/tail gestures apply to "
          "both channels." },
        { &inputLevelKnob,
          "INPUT LEVEL: global input gain before dry and delay paths. Right-click mutes input; "
          "any later left/right click or value movement releases the mute. Double-left resets "
          "level and mute state." },
        { &outputLevelKnob,
          "OUTPUT LEVEL: final Korvid gain. Right-click changes this physical control to LIMITER. "
          "Double-right toggles output mute; double-left resets Output, Limiter and mute state." },
        { &limiterThresholdKnob,
          "LIMITER: final output ceiling in dBFS. Right-click returns this physical control to "
          "OUTPUT. Double-right toggles output mute; double-left resets Output, Limiter and mute "
          "state." },
        { &linkTimeButton,
          "LINK TIME: mirrors delay-time edits between LEFT and RIGHT. In SYNC mode it links "
          "musical divisions." },
        { &linkFeedbackButton,
          "LINK FEEDBACK: mirrors Feedback edits between LEFT and RIGHT." },
        { &linkToneButton,
          "LINK TONE: mirrors DJ-style Tone edits between LEFT and RIGHT." },
        { &linkMixButton,
          "LINK DRY/WET: mirrors Dry/Wet edits between LEFT and RIGHT." },
        { &bucketBrigadeButton,
          "BUCKET BRIGADE: enables the BBD model. Every repeat passes through a clocked "
          "bucket-brigade line: darker, warmer and saturating, and at high Feedback it can bloom "
          "into controlled self-oscillation (bounded by the BBD LIMITER). The BBD tab controls "
          "stages, age, clock, loss, noise, saturation and the compander / BBD limiter." },
        { &panicButton,
          "PANIC: instantly silences every echo. The wet path fades out over 5 ms, then all delay "
          "lines, BBD, diffusion, filters and pitch stages are wiped. Settings are not changed." },
        { &freezeButton,
          "FREEZE: captures the current delay memory as a synced recirculating loop, rejects new "
          "input from buffer and audible dry output, and still lets delay-time changes transform "
          "the frozen loop via Repitch/Jump/Fade." },
        { &pingPongButton,
          "PING PONG: crosses left/right feedback completely so repeats alternate between "
          "channels." },
        { diceButton.get(),
          "RANDOMISE: left-click randomises the active Main/Modulation page. Right-click invokes "
          "the broader alternate action." },
        { undoRedoButton.get(),
          "UNDO / REDO: left-click Undo; right-click Redo." },
        { &modulationTabButton,
          "MODULATION: four LFOs, four Wander sources, two paintable 16-step Sequencers and a "
          "16-row signed-depth Matrix." },
        { &mainTabButton,
          "MAIN: return to Korvid's delay controls and Delay Lab." },
        { &loadPresetButton,
          "LOAD PRESET: opens Korvid's modeless auditioning browser. Single-click auditions; LOAD "
          "commits; CANCEL restores the pre-browser state." },
        { &savePresetButton,
          "SAVE PRESET: opens the in-plugin modeless browser in Save mode; no blocking "
          "operating-system file dialog is used." },
        { &initButton,
          "INIT: restores a plain clean stereo delay with no Wow, Repeat Pitch, Fade, Gate, BBD, "
          "Smear or hidden movement. Time changes default to tape-style Repitch." },
        { &halveLButton,
          "/2: halve this channel's delay time. In SYNC mode Korvid chooses the nearest supported "
          "musical division." },
        { &halveRButton,
          "/2: halve this channel's delay time. In SYNC mode Korvid chooses the nearest supported "
          "musical division." },
        { &doubleLButton,
          "X2: double this channel's delay time." },
        { &doubleRButton,
          "X2: double this channel's delay time." },
        { &tripleLButton,
          "X3: triple this channel's delay time." },
        { &tripleRButton,
          "X3: triple this channel's delay time." },
        { &quadrupleLButton,
          "X4: quadruple this channel's delay time." },
        { &quadrupleRButton,
          "X4: quadruple this channel's delay time." },
    };

    // Just the two icon buttons can be null here, because they are held by unique_ptr; the other
    // entries are addresses of members. Their pointers are read afresh on each call, so a button
    // created after one call gets its text on the next.
    for (const auto& [control, text] : helpTexts)
        if (control != nullptr)
            setControlTooltip (*control, helpText (text));

    // Kept out of the table because helpText would blank it while help is off, which is when a
    // user needs to learn what "?" does.
    helpButton.setTooltip (helpButtonText);
}
