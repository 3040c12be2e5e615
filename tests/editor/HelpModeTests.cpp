/*
 * Checks which help text each listed control of the plug-in window carries with help mode off and
 * on, and how long the tooltip window waits before it shows one. Three functions build tables that
 * pair pointers into a live editor with literal texts, and the fixture compares them with what the
 * controls report. That comparison needs no open page and no pointer. The delay and value-box
 * tests go through the real tooltip window, so there the application has to be in front, the
 * control on the page being shown, and the message loop running.
 */
#include "MainPageTestSupport.h"

#include <iostream>
#include <set>

using namespace EditorTesting;

namespace
{
    // The same words stand in the help button's row of mainPageHelp, so a change of wording has to
    // be made in both places. This copy serves the checks that walk the whole window or ask the
    // tooltip window.
    const juce::String helpButtonText = "HELP MODE: enable detailed parameter tooltips. This is the only tooltip "
                                        "shown while Help mode is off.";

    // The tooltip window's delays, and the half second after it hides a tip in which it shows
    // the next one at once.
    constexpr double helpTooltipDelayMs = 80.0, tooltipDelayMs = 550.0, tipJustHiddenMs = 500.0;

    // Every component in the window that can carry a tooltip, inside panels and overlays too.
    void collectTooltipClients (juce::Component& parent, std::vector<juce::Component*>& found)
    {
        // The parent itself is not examined, just what lies below it. Hidden children are in the
        // list as well, so a page or overlay that is not showing is searched like the open one.
        for (auto* child : parent.getChildren())
        {
            // TooltipClient is not derived from Component, so the cast goes across from one base
            // of the control to another. A control passes when it is able to carry a text, even if
            // it has none at the moment, which is what a check for empty texts needs.
            if (dynamic_cast<juce::TooltipClient*> (child) != nullptr)
                found.push_back (child);

            // The search goes on below a control that was itself taken: a slider is a tooltip
            // client, and so is the value box inside it.
            collectTooltipClients (*child, found);
        }
    }

    // Reads the text from the control itself and not through the tooltip window, so it works for
    // controls on closed pages and while another application is in front. The cast is to a
    // reference and throws std::bad_cast for a component that is no tooltip client, so just such
    // controls may stand in the tables.
    juce::String tooltipOf (juce::Component& control)
    {
        return dynamic_cast<juce::TooltipClient&> (control).getTooltip();
    }

    // One row of a help table: its text and the controls that carry it (both buttons of a delay
    // transform row). An empty text marks controls that never explain themselves.
    struct HelpRow
    {
        // Borrowed from the editor, never owned. expectHelp follows each pointer without a test,
        // so none may be null, and a table must not be kept once the editor or one of its listed
        // controls is gone.
        std::vector<juce::Component*> controls;
        juce::String text;
    };

    using HelpTable = std::vector<HelpRow>;

    // The editor's own texts. "?" keeps its text while help is off.
    HelpTable mainPageHelp (KorvidAudioProcessorEditor& e)
    {
        // Each row is a braced list of controls followed by their text. The four transform rows at
        // the end name a left and a right button, so one text is checked on both.
        return {
            { { &e.logoHitArea },
              "KORVID LOGO: right-click to open About / Reference, including the Note / Hz / ms conversion "
              "chart and delay-history guide." },
            { { &e.deepEditPanel.delayDisplay },
              "KORVID DELAY DISPLAY: Left-click cycles Literal -> Hybrid -> Waveform -> Spectrum -> Vectorscope "
              "-> Spectrogram -> Echo Orbit -> Literal. Hybrid/Waveform use the real wet-delay peak history at "
              "a fixed amplitude scale. The default time window is one host-tempo bar (16 display "
              "beat-divisions); mouse-wheel down zooms to one beat-division and mouse-wheel up zooms out to 64 "
              "bars. LEFT is cyan above the exact centre axis and RIGHT is magenta below it. Right-click from "
              "any Delay Lab page returns to DISPLAY." },
            { { &e.timingModeBox },
              "TIMING MODE: FREE stores and displays delay time in milliseconds. You may type ms, seconds, an "
              "explicit Hz value, or a musical note name; Hz/note input is converted to one waveform period in "
              "ms. SYNC uses host-tempo divisions." },
            { { &e.delayLKnob },
              "LEFT FREE DELAY: low knob positions are short delays and high positions are long delays. The "
              "field always displays ms. Type 65 for 65 ms, 65Hz for a 15.385 ms period, or a note such as C2 / "
              "A3+17c to convert that note period to ms." },
            { { &e.delayRKnob },
              "RIGHT FREE DELAY: same ms-first behaviour as LEFT. Note pitch runs inversely to delay time: "
              "shorter delay = higher note; longer delay = lower note." },
            { { &e.syncDivLKnob },
              "LEFT SYNC DIVISION: Host-tempo delay length. /2, X2, X3 and X4 transform the current musical "
              "delay length." },
            { { &e.syncDivRKnob },
              "RIGHT SYNC DIVISION: Host-tempo delay length for the lower/right delay field." },
            { { &e.feedbackLKnob },
              "LEFT FEEDBACK: amount returned around the left feedback loop. Fade > Falloff Curve shapes repeat "
              "decay." },
            { { &e.feedbackRKnob },
              "RIGHT FEEDBACK: amount returned around the right feedback loop." },
            { { &e.toneLKnob },
              "LEFT TONE: DJ-style feedback filter. Centre neutral; left low-passes/darkens; right "
              "high-passes/thins. Character > Tone Routing chooses its location." },
            { { &e.toneRKnob },
              "RIGHT TONE: DJ-style filter for the right/lower delay path." },
            { { &e.mixLKnob },
              "LEFT DRY/WET: blends dry and delayed signal. Right-click toggles delay bypass; double-right "
              "kills the current tail; double-left resets. LINK extends these gestures to both channels." },
            { { &e.mixRKnob },
              "RIGHT DRY/WET: same gestures as LEFT. With LINK enabled, bypass/tail gestures apply to both "
              "channels." },
            { { &e.inputLevelKnob },
              "INPUT LEVEL: global input gain before dry and delay paths. Right-click mutes input; any later "
              "left/right click or value movement releases the mute. Double-left resets level and mute state." },
            { { &e.outputLevelKnob },
              "OUTPUT LEVEL: final Korvid gain. Right-click changes this physical control to LIMITER. "
              "Double-right toggles output mute; double-left resets Output, Limiter and mute state." },
            { { &e.limiterThresholdKnob },
              "LIMITER: final output ceiling in dBFS. Right-click returns this physical control to OUTPUT. "
              "Double-right toggles output mute; double-left resets Output, Limiter and mute state." },
            { { &e.linkTimeButton },
              "LINK TIME: mirrors delay-time edits between LEFT and RIGHT. In SYNC mode it links musical "
              "divisions." },
            { { &e.linkFeedbackButton },
              "LINK FEEDBACK: mirrors Feedback edits between LEFT and RIGHT." },
            { { &e.linkToneButton },
              "LINK TONE: mirrors DJ-style Tone edits between LEFT and RIGHT." },
            { { &e.linkMixButton },
              "LINK DRY/WET: mirrors Dry/Wet edits between LEFT and RIGHT." },
            { { &e.bucketBrigadeButton },
              "BUCKET BRIGADE: enables the BBD model. Every repeat passes through a clocked bucket-brigade "
              "line: darker, warmer and saturating, and at high Feedback it can bloom into controlled "
              "self-oscillation (bounded by the BBD LIMITER). The BBD tab controls stages, age, clock, loss, "
              "noise, saturation and the compander / BBD limiter." },
            { { &e.panicButton },
              "PANIC: instantly silences every echo. The wet path fades out over 5 ms, then all delay lines, "
              "BBD, diffusion, filters and pitch stages are wiped. Settings are not changed." },
            { { &e.freezeButton },
              "FREEZE: captures the current delay memory as a synced recirculating loop, rejects new input from "
              "buffer and audible dry output, and still lets delay-time changes transform the frozen loop via "
              "Repitch/Jump/Fade." },
            { { &e.pingPongButton },
              "PING PONG: crosses left/right feedback completely so repeats alternate between channels." },
            { { e.diceButton.get() },
              "RANDOMISE: left-click randomises the active Main/Modulation page. Right-click invokes the "
              "broader alternate action." },
            { { e.undoRedoButton.get() },
              "UNDO / REDO: left-click Undo; right-click Redo." },
            { { &e.modulationTabButton },
              "MODULATION: four LFOs, four Wander sources, two paintable 16-step Sequencers and a 16-row "
              "signed-depth Matrix." },
            { { &e.mainTabButton },
              "MAIN: return to Korvid's delay controls and Delay Lab." },
            { { &e.loadPresetButton },
              "LOAD PRESET: opens Korvid's modeless auditioning browser. Single-click auditions; LOAD commits; "
              "CANCEL restores the pre-browser state." },
            { { &e.savePresetButton },
              "SAVE PRESET: opens the in-plugin modeless browser in Save mode; no blocking operating-system "
              "file dialog is used." },
            { { &e.initButton },
              "INIT: restores a plain clean stereo delay with no Wow, Repeat Pitch, Fade, Gate, BBD, Smear or "
              "hidden movement. Time changes default to tape-style Repitch." },
            { { &e.helpButton },
              "HELP MODE: enable detailed parameter tooltips. This is the only tooltip shown while Help mode is "
              "off." },
            { { &e.halveLButton, &e.halveRButton },
              "/2: halve this channel's delay time. In SYNC mode Korvid chooses the nearest supported musical "
              "division." },
            { { &e.doubleLButton, &e.doubleRButton },
              "X2: double this channel's delay time." },
            { { &e.tripleLButton, &e.tripleRButton },
              "X3: triple this channel's delay time." },
            { { &e.quadrupleLButton, &e.quadrupleRButton },
              "X4: quadruple this channel's delay time." },
        };
    }

    // The Delay Lab: every cell by its caption (whose label never carries help), GATE ON, the
    // delay-time-change buttons and the page tabs.
    HelpTable delayLabHelp (KorvidAudioProcessorEditor& e)
    {
        auto& panel = e.deepEditPanel;

        // The captions are the keys that findCell looks the cells up by, so a renamed cell has to
        // be renamed here too. The 34 entries become 68 rows below, two for each cell.
        const std::pair<const char*, const char*> cellTexts[] {
            { "DELAY SLEW",
              "Controls how quickly REPITCH mode can move the delay read head toward a newly requested delay "
              "time. Low values react quickly; high values glide for longer." },
            { "SMOOTHING",
              "Adds additional smoothing to delay-time movement. This mainly affects REPITCH mode and "
              "deliberately trades immediacy for softer movement." },
            { "STEREO SPREAD",
              "Changes wet mid/side width inside the delay path. Centre is unchanged stereo, negative values "
              "narrow it and positive values widen it." },
            { "CROSSFEED",
              "Feeds progressively more of the opposite delay channel into each channel's feedback loop. PING "
              "PONG overrides this with full alternating feedback." },
            { "SMEAR",
              "Softens and blurs repeat detail with an increasingly dark one-pole smoothing stage. Zero is "
              "completely clean." },
            { "TONE ROUTING",
              "Chooses where the DJ-style TONE filter operates: inside the feedback loop, on the final wet "
              "output, or both." },
            { "RESONANCE",
              "Resonance of the DJ-style Tone filter (2-pole). Zero is smooth; higher values add a resonant "
              "peak at the filter cutoff. It has no effect while Tone is centred." },
            { "DIFFUSION",
              "Smears each repeat through a chain of all-pass filters. Low values soften the attack of every "
              "echo; high values blur the repeats into a dense, reverb-like wash. Zero is clean." },
            { "BBD STAGES",
              "Selects the virtual Bucket Brigade stage count. Higher stage counts increase the BBD "
              "colour/bandwidth trade-off." },
            { "BBD AGE",
              "A macro for ageing the virtual BBD: increases bandwidth loss, non-linearity and accumulated "
              "imperfection. It has no effect while BUCKET BRIGADE is off." },
            { "CLOCK RATE",
              "Changes the virtual BBD clock character. Lower settings push the model toward a darker, more "
              "obviously bucket-brigade response." },
            { "CLOCK INSTABILITY",
              "Adds stochastic micro-instability to BBD delay timing. Unlike WOW or FLUTTER this is irregular "
              "clock motion." },
            { "BUCKET LOSS",
              "Controls signal loss accumulated by the virtual bucket stages. Higher settings make repeats "
              "progressively weaker and darker." },
            { "NOISE",
              "Adds low-level BBD noise into the feedback path while BUCKET BRIGADE is enabled." },
            { "SATURATION",
              "Controls non-linear saturation in the BBD. Zero is clean; higher values increasingly compress "
              "and colour repeats." },
            { "COMPANDER",
              "Vintage-style compander around the BBD: compresses into the bucket line and expands out of it. "
              "Adds the classic breathing and pumping of vintage BBD echoes and pushes BBD noise down in quiet "
              "passages. Right-click to show the BBD LIMITER." },
            { "BBD LIMITER",
              "Ceiling for the regenerating BBD feedback loop (default -6 dB, maximum -0.3 dB). High Feedback "
              "lets the BBD bloom into self-oscillation; this sets where it settles. Right-click to return to "
              "the COMPANDER." },
            { "WINDOW MODE",
              "Controls what happens when accumulated repeat pitch reaches the Pitch Window boundary." },
            { "REPEAT PITCH",
              "Pitch change applied per trip around the feedback loop. +12 raises every repeat by an octave; "
              "-12 drops every repeat by an octave." },
            { "PITCH WINDOW",
              "Bounds the total accumulated pitch excursion used by Repeat Pitch before the selected Window "
              "Mode takes over." },
            { "PITCH GRAIN",
              "Analysis/crossfade window used by the feedback pitch shifter. Short values are tighter and more "
              "grainy; longer values are smoother." },
            { "MODE",
              "Choose whether Gate closes after a fixed number of audible delay repeats or after a fixed "
              "elapsed time." },
            { "REPEATS",
              "Number of audible delayed occurrences allowed while Gate is enabled in Repeats mode." },
            { "TIME",
              "Maximum elapsed delayed-output time while Gate is enabled in Time mode." },
            { "HOLD",
              "Adds a hold period after the Repeats/Time limit before the gate closes." },
            { "RELEASE",
              "Controls how quickly gated delayed output closes after the allowed repeats/time and Hold period "
              "have elapsed." },
            { "SPIN",
              "Slow stereo-opposed delay-time movement that makes the two delay fields appear to rotate around "
              "one another." },
            { "WOW",
              "Slow periodic delay-clock modulation. Zero is the clean default." },
            { "FLUTTER",
              "Faster delay-clock modulation for tape/BBD-like flutter. Zero is the clean default." },
            { "DRIFT",
              "Slow stochastic delay-time wandering. Unlike WOW it is not a repeating waveform." },
            { "FADE IN",
              "Fades delayed output in after a new signal starts a delay sequence. Zero disables the fade and "
              "is the normal-delay default." },
            { "FADE OUT",
              "When Gate is enabled, begins fading the wet delay before the gated sequence reaches its end. "
              "Zero disables this output fade." },
            { "DUCK",
              "Reduces delayed output while input is present, allowing the dry signal to remain clear. Zero "
              "disables ducking." },
            { "FALLOFF CURVE",
              "Bipolar repeat-decay curve from -1.00 to +1.00. 0.00 at 12 o'clock is neutral. Negative values "
              "make repeats fall away faster; positive values retain them longer. The display uses the same "
              "curve as repeat brightness." },
        };

        HelpTable rows;

        for (const auto& [caption, text] : cellTexts)
        {
            auto* cell = panel.findCell (caption);

            // This function returns a table, and the ASSERT macros compile only in functions
            // returning void. So a missing cell is recorded as a failure and skipped, which also
            // lets the remaining cells be checked.
            if (cell == nullptr)
            {
                ADD_FAILURE() << "no cell " << caption;
                continue;
            }

            rows.push_back ({ { cell->control.get() }, text });
            // A row without text is a check too: with help on, expectHelp demands an empty tooltip
            // here, so a text that ends up on the caption instead of the control is noticed.
            rows.push_back ({ { cell->label.get() }, {} });
        }

        // The elements of timeChangeButtons are pointers already, hence no address operator. Their
        // index decides the text: 0 is REPITCH, 1 is JUMP and 2 is FADE.
        const HelpRow buttons[] {
            { { &panel.gateOnButton },
              "GATE ON: Enables the repeat/time limiter. Repeats mode counts audible repeats; Time mode limits "
              "the delayed output by elapsed time." },
            { { panel.timeChangeButtons[0] },
              "REPITCH: Tape-style delay-time change. The read position glides continuously, so "
              "automating/modulating delay time creates pitch movement rather than discrete jumps." },
            { { panel.timeChangeButtons[1] },
              "JUMP: Move immediately to the new delay tap with no glide." },
            { { panel.timeChangeButtons[2] },
              "FADE: Crossfade between old and new delay taps to change time without tape-style repitching." },
        };

        rows.insert (rows.end(), std::begin (buttons), std::end (buttons));

        // The names have to stand in the order of the page buttons, because the loop below uses
        // one index for both. It also runs to numPages, so a page added to the panel needs its
        // name added here, or the loop reads past the end of this array.
        const char* const pages[] { "DISPLAY", "CHARACTER", "BBD", "PITCH", "GATE", "MOTION", "FADE" };

        // The name is made a juce::String first, since two character pointers cannot be added. For
        // i = 2 the text becomes "BBD: open this Delay Lab page. Right-click the display returns
        // to DISPLAY."
        for (int i = 0; i < DeepEditPanel::numPages; ++i)
            rows.push_back ({ { panel.pageButtons[i] },
                              juce::String (pages[i]) + ": open this Delay Lab page. Right-click the display "
                                                        "returns to DISPLAY." });

        return rows;
    }

    // The mini displays of all kinds share one text in which just the kind differs. Called with
    // "Wander" it begins "MINI DISPLAY: live history of this Wander (pre-Matrix depth)."
    juce::String meterHelp (const char* kind)
    {
        return juce::String ("MINI DISPLAY: live history of this ") + kind
             + " (pre-Matrix depth). Click to select it and open its page. Drag onto another mini display to "
               "copy these settings there; right-drag onto one of the same kind to swap the two. Between "
               "different kinds only the shared settings (Free/Sync, rate, a matching division, polarity, "
               "retrigger, play sync, offset) are copied. Drag onto a Matrix row to use it as that row's source.";
    }

    // The modulation page: the rows of a block kind hold for every block of that kind. Captions,
    // headers and the Wander cards have no help.
    HelpTable modulationPageHelp (KorvidAudioProcessorEditor& e)
    {
        auto& p = e.modulationPanel;

        HelpTable rows {
            { { &p.lfoTab },
              "LFOs: four cyclic modulation sources. All four default to 1/1 with playback sync enabled; LFO 2 "
              "remains bipolar while the others are unipolar." },
            { { &p.wanderTab },
              "WANDER: four organic stochastic modulation sources with a distinct magenta history trace in the "
              "source strip." },
            { { &p.seqTab },
              "SEQ: two paintable 16-step modulation sources. Drag across the editor to paint multiple step "
              "values in one gesture." },
            { { &p.matrixTab },
              "MATRIX: 16 signed-depth modulation lanes. Selecting a complete Source + Target activates the "
              "lane; clearing either deactivates it." },
        };

        // The ten meters lie in one array, ordered by kind: indices 0 to 3 are LFOs, 4 to 7 are
        // Wanders, and 8 and 9 are Sequencers. Index 7 still fails i < 4 and passes i < 8, so it
        // gets the Wander text.
        for (int i = 0; i < 10; ++i)
            rows.push_back ({ { &p.sourceMeters[(size_t) i] },
                              meterHelp (i < 4 ? "LFO" : i < 8 ? "Wander" : "Sequencer") });

        // The section has to be taken by reference. The rows store the addresses of its members,
        // and with a copy they would point into a temporary that ends with each pass of the loop.
        // The same holds for the loops over the other blocks.
        for (auto& s : p.lfoSections)
        {
            rows.insert (rows.end(), {
                { { &s.shapeBox },
                  "LFO SHAPE: compact shape list with a drawn waveform icon beside each item. Shapes are Sine, "
                  "Triangle, Saw Up, Saw Down, Square, Sample & Hold and Smooth Random." },
                { { &s.rateKnob },
                  "LFO RATE: free-running frequency in Hz. Visible only when SYNC is off." },
                { { &s.syncButton },
                  "SYNC: use musical divisions instead of Hz. Korvid LFOs default to synced." },
                { { &s.divisionBox },
                  "RATE / DIV: tempo-synchronised LFO period, ordered longest to shortest. Long periods include 64, "
                  "32, 24, 16, 8, 6, 4, 3 and 2 bars, followed by 1/1 through 1/32 divisions." },
                { { &s.playSyncButton },
                  "PLAY SYNC: lock LFO phase to host transport/PPQ while playing. Disable for tempo-related speed "
                  "with free-running phase." },
                { { &s.phaseKnob },
                  "PHASE: starting/host-locked phase offset from 0-360 degrees." },
                { { &s.uniButton },
                  "UNI: map this source to 0..1 instead of bipolar -1..1." },
                { { &s.retrigButton },
                  "RETRIG: restart this LFO on incoming MIDI note-on." },
                { { &s.fadeKnob },
                  "FADE: fade-in time after retrigger or transport restart." },
                { { &s.offsetKnob },
                  "OFFSET: shift the modulation source centre before Matrix routing." },
                { { &s.smoothKnob },
                  "SMOOTH RANDOM SMOOTH: extra low-pass smoothing applied only when the LFO shape is Smooth Random. "
                  "0% preserves the normal continuously interpolated random path; higher values make the motion "
                  "progressively more languid." },
                { { &s.dice },
                  "RANDOMISE: randomise this LFO's shape/timing/phase while keeping Sync, Play Sync, polarity and "
                  "retrigger identity." },
                { { &s.card },
                  "LFO CARD: click to select. Drag onto another LFO card or mini display to copy these settings; "
                  "right-drag onto an LFO to swap the two. Onto a Wander only the shared timing settings are "
                  "copied. Drop on a Matrix row to use it as that row's source." },
            });
            // The card is missing from this row because an LFO card has a text of its own above.
            rows.push_back ({ { &s.header, &s.smoothCaption }, {} });

            for (auto& caption : s.captions)
                rows.push_back ({ { &caption }, {} });
        }

        // Some captions match those of an LFO but the texts differ, for example UNI and OFFSET, so
        // the two kinds cannot share their rows.
        for (auto& s : p.wanderSections)
        {
            rows.insert (rows.end(), {
                { { &s.rateKnob },
                  "WANDER RATE: free target-change speed. Wander is stochastic rather than a repeated waveform." },
                { { &s.syncButton },
                  "SYNC: switch Wander between free Hz timing and musical/bar periods." },
                { { &s.periodBox },
                  "PERIOD: compact tempo-synchronised Wander period list." },
                { { &s.feelKnob },
                  "FEEL: how aggressively each newly chosen Wander target moves away from the previous target." },
                { { &s.smoothKnob },
                  "SMOOTH: interpolation toward each random target. Higher values drift more gently." },
                { { &s.rangeKnob },
                  "RANGE: maximum Wander excursion before Matrix depth is applied." },
                { { &s.uniButton },
                  "UNI: constrain Wander to 0..1 rather than bipolar motion." },
                { { &s.retrigButton },
                  "RETRIG: restart Wander state on incoming MIDI note-on." },
                { { &s.offsetKnob },
                  "OFFSET: shift Wander output before Matrix routing." },
            });
            // Here the card belongs with the header among the controls without a text, unlike the
            // card of an LFO.
            rows.push_back ({ { &s.header, &s.card }, {} });

            for (auto& caption : s.captions)
                rows.push_back ({ { &caption }, {} });
        }

        // The slew slider is a juce::Slider like the knobs, so expectHelp looks for its value box
        // as well. The step painter is checked for its own tooltip alone.
        for (auto& s : p.seqSections)
        {
            rows.insert (rows.end(), {
                { { &s.stepRateBox },
                  "STEP RATE: tempo division for the 16-step modulation sequence." },
                { { &s.slewSlider },
                  "SMOOTH: glide between steps. 0% is hard stepping; higher values smooth the sequence into a "
                  "curve." },
                { { &s.bipolarButton },
                  "BIPOLAR: map painted step values to -1..+1. Off keeps them unipolar 0..1." },
                { { &s.noteRetrigButton },
                  "NOTE RETRIG: restart the sequence from step 1 on MIDI note-on." },
                { { &s.syncPlayButton },
                  "SYNC PLAY: lock step position to host PPQ/transport while playing." },
                { { &s.dice },
                  "RANDOMISE: left-click replaces all 16 painted values now. Right-click toggles AUTO: a fresh "
                  "random pattern every time the sequence loops (the dice glows and reads AUTO)." },
                { { &s.stepPainter },
                  "STEP PAINTER: click or drag horizontally across the 16-step lane to paint values. Vertical mouse "
                  "position sets each step level." },
            });
            rows.push_back ({ { &s.header, &s.stepRateCaption, &s.smoothCaption }, {} });
        }

        // Each lane adds four rows and all of them have a text, so no row of empty captions
        // follows as it does for the other blocks.
        for (auto& s : p.matrixRows)
            rows.insert (rows.end(), {
                { { &s.enabledToggle },
                  "ACTIVE: tick to enable this modulation lane. Right-click clears the lane's Source and Target and "
                  "switches it off. Clearing Source or Target automatically disables the lane." },
                { { &s.sourceBox },
                  "SOURCE: choose an LFO, Wander, Sequencer or external modulation source, or drop a mini display "
                  "from the header onto this row. A complete Source + Target automatically activates the lane." },
                { { &s.destinationBox },
                  "TARGET: choose a Korvid parameter to modulate. Delay L / Delay R are mode-aware: in FREE they "
                  "modulate milliseconds; in SYNC they modulate the selected musical division. Clearing Target "
                  "automatically disables this Matrix lane." },
                { { &s.depthSlider },
                  "DEPTH: signed modulation amount. Positive follows the source; negative moves in the opposite "
                  "direction." },
            });

        return rows;
    }

    // Adds two ways of checking to the main page fixture: reading texts straight from the
    // controls, and moving the pointer and watching the tooltip window. The helpers use ASSERT
    // macros in places, and a failed ASSERT leaves just the helper it stands in. The calling test
    // is marked as failed but carries on with its next line.
    struct HelpModeFixture : public MainPageFixture
    {
        // Searches again at every call instead of keeping the list, because controls can be
        // replaced while the editor lives: a look-and-feel change destroys the value boxes and
        // builds new ones.
        std::vector<juce::Component*> everyTooltipClient()
        {
            std::vector<juce::Component*> found;
            collectTooltipClients (*editor, found);
            return found;
        }

        // Walks the whole window, so it also finds a text on a control that stands in no table. It
        // can hold just while help is off. The message names the control, its bounds and its
        // parent, since a component without a name would be hard to find otherwise.
        void expectOnlyTheHelpButtonExplainsItself()
        {
            for (auto* control : everyTooltipClient())
                EXPECT_EQ (tooltipOf (*control), control == &editor->helpButton ? helpButtonText : juce::String())
                    << "component " << control->getName() << " at " << control->getBounds().toString()
                    << " in " << (control->getParentComponent() != nullptr ? control->getParentComponent()->getName() : "");
        }

        // The click toggles help mode; the argument is the state expected afterwards, not a state
        // to set. Calling it with true while help is already on would switch help off and fail.
        void switchHelp (bool on)
        {
            click (editor->helpButton);
            ASSERT_EQ (editor->helpEnabled, on);
        }

        // Every control of the table carries its text while help is on and none while it is off,
        // and so does the value box under each knob and slider.
        void expectHelp (const HelpTable& table, bool helpOn)
        {
            for (const auto& row : table)
                for (auto* control : row.controls)
                {
                    // The condition as a whole chooses between the two texts, since || binds
                    // tighter than the question mark. With help off, the left delay knob is
                    // expected to be empty, while the help button still has to show its row's
                    // text.
                    const auto expected = helpOn || control == &editor->helpButton ? row.text : juce::String();
                    // The start of the text tells the rows apart when a control has no name. For
                    // the logo the 40 characters are "KORVID LOGO: right-click to open About /"; a
                    // shorter text is used whole.
                    const auto where = control->getName() + " \"" + row.text.substring (0, 40) + "\"";
                    EXPECT_EQ (tooltipOf (*control), expected) << where;

                    // A pointer resting on the number is over the value box and not over the
                    // slider, so the box needs the text itself.
                    if (auto* slider = dynamic_cast<juce::Slider*> (control))
                    {
                        auto* valueBox = findTextBox (*slider);
                        // Guards the access on the next line. It also makes a value box a
                        // condition for any slider put in a table, and a slider without one ends
                        // the check of that table there.
                        ASSERT_NE (valueBox, nullptr) << where;
                        EXPECT_EQ (valueBox->getTooltip(), expected) << "value box of " << where;
                    }
                }
        }

        // The tables are built anew at each call, so their pointers are those of the editor as it
        // stands now. A cell that findCell does not know is therefore reported again at every
        // call.
        void expectEveryTable (bool helpOn)
        {
            for (const auto& table : { mainPageHelp (*editor), delayLabHelp (*editor), modulationPageHelp (*editor) })
                expectHelp (table, helpOn);
        }

        // The counterpart of HelpRow for a single control, used for the overlays. The pointer is
        // borrowed from the editor here too.
        struct Text { juce::Component* control; juce::String text; };

        // A control of each overlay with its help text: the switch reaches them too.
        std::vector<Text> overlayTexts()
        {
            // Neither overlay has to be open for this, because the texts are read from the
            // controls directly.
            auto& e = *editor;
            return {
                { &e.presetBrowser.cancelButton,
                  "CANCEL closes the browser. During auditioning it restores the complete state from before the "
                  "browser opened." },
                { &e.presetBrowser.nameEditor,
                  "PRESET NAME: Enter the name used when saving a Korvid .korvid user preset." },
                { &e.aboutPanel.closeButton, "Close the Korvid About / Reference panel." },
            };
        }

        void expectOverlayTexts (bool helpOn)
        {
            // The message carries the full expected text, because with help off the expected value
            // is an empty string and would not tell which control failed.
            for (const auto& t : overlayTexts())
                EXPECT_EQ (tooltipOf (*t.control), helpOn ? t.text : juce::String()) << t.text;
        }

        // The framework shows tooltips only while the application is in front; a click on an
        // empty spot of the window brings it there.
        void bringWindowToFront()
        {
            const auto at = pointOn (*editor, emptySpot());
            mouse.pause();
            mouse.click (at, leftButton);
            // The window system brings the window to the front in its own time, so messages are
            // dispatched until that shows, for at most five seconds. The wait ends as soon as the
            // condition holds.
            ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Process::isForegroundProcess(); }, 5000));
        }

        // Given as an offset from the editor's centre, because that is what pointOn and hover
        // take. In a window of 1540 by 1000 the centre is (770, 500), so the result is (-762,
        // -200), which leads back to the point (8, 300). It is worked out at each call and so
        // follows the size of the window.
        juce::Point<int> emptySpot() const
        {
            return juce::Point<int> (8, 300) - editor->getLocalBounds().getCentre();
        }

        // A release with no button down is a plain move of the pointer.
        void hover (juce::Component& control, juce::Point<int> offsetFromCentre = {})
        {
            const auto at = pointOn (control, offsetFromCentre);
            mouse.release (at);
        }

        // The pointer on a spot without a tooltip until no tip shows and the last one is long
        // enough gone that the next one has to wait for the window's delay.
        void restAwayFromTooltips()
        {
            // Lands at (8, 340), 40 pixels below the spot that bringWindowToFront clicks, so the
            // pointer really moves even when it was left there.
            hover (*editor, emptySpot().translated (0, 40));
            EXPECT_TRUE (pumpMessagesUntil ([this] { return ! editor->tooltipWindow.isVisible(); }, 5000));
            // Runs the loop for 500 + 150 = 650 ms. Dispatching messages rather than sleeping
            // keeps the tooltip window's timer going meanwhile, and the check after it makes sure
            // that no tip came up in that time.
            pumpMessages (static_cast<int> (tipJustHiddenMs) + 150);
            EXPECT_FALSE (editor->tooltipWindow.isVisible());
        }

        // Rests the pointer on a control, coming from a spot without a tooltip, and waits for the
        // tooltip window. The time from the arrival to the tooltip, or -1 when none appeared.
        double millisecondsUntilTooltipShows (juce::Component& control)
        {
            // This has to come first. A tip hidden less than half a second ago would let the next
            // one show at once, and the time measured would say nothing about the delay.
            restAwayFromTooltips();

            // The clock starts before the pointer moves, so the result comes out slightly too long
            // rather than too short, and the lower bounds in the tests stay valid.
            const auto start = juce::Time::getMillisecondCounterHiRes();
            hover (control, { 3, 2 });

            // Any visible tip ends the wait, whichever control it belongs to, so a caller that
            // cares about the control has to check it separately. The function returns a number
            // and cannot use ASSERT; a negative result stands for a timeout, and the callers test
            // for it before they compare times.
            if (! pumpMessagesUntil ([this] { return editor->tooltipWindow.isVisible(); }, 5000))
                return -1.0;

            return juce::Time::getMillisecondCounterHiRes() - start;
        }

        // The component that the framework itself takes the pointer to be over. It tells a knob
        // from the value box inside it, which the help text cannot do because both carry the same
        // one.
        static juce::Component* componentUnderPointer()
        {
            return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        }
    };

    // Each table of help texts, held whole.
    struct HelpTableCase
    {
        const char* name;
        // A function and not a finished table: the test cases are listed before any fixture
        // exists, while the rows need pointers into the editor of the running test.
        HelpTable (*table) (KorvidAudioProcessorEditor&);
    };

    // GoogleTest finds this function by its name and argument type and uses it to print the
    // parameter. Without it, a failure message would show the raw bytes of the struct. It has to
    // stay in the same namespace as HelpTableCase to be found.
    void PrintTo (const HelpTableCase& testCase, std::ostream* stream) { *stream << testCase.name; }

    // Joins the fixture with the parameter that GetParam returns. Each table runs as a test of its
    // own, with a fresh processor and editor, so the cases cannot influence each other.
    struct HelpTables : public HelpModeFixture,
                        public ::testing::WithParamInterface<HelpTableCase>
    {
    };
}

TEST_F (HelpModeFixture, WithHelpOffOnlyTheHelpButtonHasATooltip)
{
    // Needed for the getTipFor checks at the end: the tooltip window gives no tip while the
    // application is in the background. The help button's check would fail then, and the two empty
    // results would prove nothing.
    bringWindowToFront();
    EXPECT_FALSE (editor->helpEnabled);
    EXPECT_FALSE (editor->helpButton.getToggleState());
    expectOverlayTexts (false);
    expectEveryTable (false);
    // The tables cover the controls they list, value boxes included; this walk covers whatever
    // else in the window can carry a tooltip.
    expectOnlyTheHelpButtonExplainsItself();

    // What the tooltip window would show for each, as the pointer rests on it.
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->helpButton), helpButtonText);
    // This knob and the logo below both have a text in mainPageHelp, so an empty tip here comes
    // from help being off and not from a missing text.
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->delayLKnob), "");
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->logoHitArea), "");
}

TEST_P (HelpTables, EveryControlCarriesItsTextOnlyWhileHelpIsOn)
{
    // Help goes on first and off afterwards, so the second half shows that texts once given are
    // taken away again. A new editor alone would show just that they were not there yet.
    switchHelp (true);
    expectHelp (GetParam().table (*editor), true);

    switchHelp (false);
    expectHelp (GetParam().table (*editor), false);
}

// The function at the end supplies the last part of each test's name, such as "MainPage", in place
// of a running number. GoogleTest requires these names to be unique and made of letters, digits
// and underscores, so the names of the cases cannot contain spaces.
INSTANTIATE_TEST_SUITE_P (HelpMode, HelpTables,
                          ::testing::Values (HelpTableCase { "MainPage", mainPageHelp },
                                             HelpTableCase { "DelayLab", delayLabHelp },
                                             HelpTableCase { "ModulationPage", modulationPageHelp }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (HelpModeFixture, TheHelpButtonSwitchesEveryTextOnAndOffAgain)
{
    // One full cycle of the switch over all the tables, the overlays and the two pages. Besides
    // the texts it compares the button's drawn state with the editor's flag, which are held
    // separately and have to agree.
    auto& e = *editor;
    click (e.helpButton);
    ASSERT_TRUE (e.helpButton.getToggleState());
    EXPECT_TRUE (e.helpEnabled);
    expectOverlayTexts (true);
    expectEveryTable (true);

    // The last two rows expect an empty text although help is on: the chart and the history text
    // can carry a tooltip but have none.
    const Text texts[] {
        { &e.aboutPanel.noteTableButton, "NOTE / Hz / ms: equal-temperament conversion chart using A4 = 440 Hz. "
                                         "Click a cell to copy it." },
        { &e.aboutPanel.historyButton, "DELAY HISTORY: background on delay technology plus the relationship between "
                                       "milliseconds, Hertz and musical pitch." },
        { &e.aboutPanel.copyTableButton, "COPY TABLE: copies the complete Note / Hz / ms conversion chart to the "
                                         "system clipboard." },
        { &e.aboutPanel.closeButton, "Close the Korvid About / Reference panel." },
        { &e.aboutPanel.noteTable, "" },
        { &e.aboutPanel.historyText, "" },
    };

    for (const auto& t : texts)
    {
        ASSERT_NE (t.control, nullptr);
        EXPECT_EQ (tooltipOf (*t.control), t.text) << t.control->getName();
    }

    // Every control of the header and the main page explains itself (the captions and readouts
    // are not controls), each with its own text but for the two rows of delay transforms.
    std::set<juce::String> mainPageTexts;

    // Looks at direct children of the editor alone, so the controls inside the panels and overlays
    // are not counted. Children that are hidden at the moment are included.
    for (auto* child : e.getChildren())
    {
        // A juce::Label is a tooltip client as well, so the first test would let the captions and
        // readouts through; the second one drops them.
        if (dynamic_cast<juce::TooltipClient*> (child) == nullptr || dynamic_cast<juce::Label*> (child) != nullptr)
            continue;

        EXPECT_NE (tooltipOf (*child), "") << child->getName() << " at " << child->getBounds().toString();
        mainPageTexts.insert (tooltipOf (*child));
    }

    // The set keeps each text once, so the eight delay transform buttons count as four. The table
    // of the main page has 36 rows, and without the delay display, which belongs to deepEditPanel,
    // 35 remain. A new control beside them raises this number and needs its row in mainPageHelp.
    EXPECT_EQ (mainPageTexts.size(), 35u);

    // Neither the page nor an overlay changes help mode.
    e.showModulationPage();
    // Both pages and the About panel are visited before the flag is tested, so a change made by
    // any of the three calls would show in the next line.
    e.showMainPage();
    e.openAboutPanel();
    EXPECT_TRUE (e.helpEnabled);
    EXPECT_EQ (tooltipOf (e.aboutPanel.closeButton), "Close the Korvid About / Reference panel.");
    click (e.aboutPanel.closeButton);

    click (e.helpButton);
    EXPECT_FALSE (e.helpEnabled);
    expectOverlayTexts (false);
    expectEveryTable (false);
    // Comes after a complete cycle, so a text left behind on a control outside the tables would be
    // found here.
    expectOnlyTheHelpButtonExplainsItself();
}

// The framework builds a slider's value box again on a look-and-feel change (and on a colour
// or text-box style change); the new box must explain its knob as the old one did.
TEST_F (HelpModeFixture, AValueBoxBuiltAgainStillCarriesItsKnobsText)
{
    // Rebuilds the boxes and proves that it happened; otherwise the test would pass just as well
    // with the old boxes still in place. The one box under the left feedback knob stands for the
    // others, as the look-and-feel change is passed on to all child components.
    const auto rebuildEveryValueBox = [this]
    {
        auto* before = findTextBox (editor->feedbackLKnob);
        // The mark goes with the old box. Comparing pointers would not do, because the new box may
        // be given the memory the old one had.
        before->getProperties().set ("builtBefore", true);
        editor->sendLookAndFeelChange();
        // The box is looked up again, since the pointer taken before the change refers to a
        // component that is destroyed by now.
        ASSERT_FALSE (findTextBox (editor->feedbackLKnob)->getProperties().contains ("builtBefore"));
    };

    // Boxes built while help is off take the text when it comes on...
    rebuildEveryValueBox();
    switchHelp (true);
    expectEveryTable (true);

    // ...and boxes built while it is on keep it, until help goes off again.
    rebuildEveryValueBox();
    expectEveryTable (true);

    // The third order of events: the boxes are rebuilt after help went off, and they must not come
    // back with the text they had before.
    switchHelp (false);
    rebuildEveryValueBox();
    expectEveryTable (false);
}

TEST_F (HelpModeFixture, WithHelpOffTheHelpButtonsTooltipWaitsForTheLongDelay)
{
    // Without this the tooltip window would stay hidden and the wait below would end after five
    // seconds with -1.
    bringWindowToFront();
    const auto elapsed = millisecondsUntilTooltipShows (editor->helpButton);
    // A timeout gives -1, which would fail the next check as well, but with a message that looks
    // like a tip that came too early.
    ASSERT_GE (elapsed, 0.0) << "no tooltip appeared";
    EXPECT_GE (elapsed, 540.0);   // the window's own clock is a few milliseconds coarse
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->helpButton), helpButtonText);
}

// The tooltip window looks under the pointer every 123 ms, so a tip shows on its second look
// after the delay: 123 to 246 ms after the arrival with the short delay, 615 to 738 ms with the
// long one, later still on a loaded machine. Times below a look apart cannot be told apart.
TEST_F (HelpModeFixture, TheTooltipDelayIsShortWhileHelpIsOnAndLongAgainOnceItIsOff)
{
    // Help has to be on before the pointer arrives, both for the short delay and because the knob
    // has no text otherwise.
    switchHelp (true);
    const auto shortWait = millisecondsUntilTooltipShows (editor->feedbackLKnob);
    ASSERT_GE (shortWait, 0.0) << "no tooltip appeared";
    EXPECT_GE (shortWait, helpTooltipDelayMs);
    // Lies between the latest regular time with the short delay, 246 ms, and the earliest with the
    // long one, 615 ms. That leaves 204 ms for a slow machine, while a tip that waited for the
    // long delay still fails.
    EXPECT_LT (shortWait, 450.0);
    // Makes sure that the tip measured belongs to the knob itself and not to the value box under
    // it.
    EXPECT_EQ (componentUnderPointer(), &editor->feedbackLKnob);
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->feedbackLKnob),
               "LEFT FEEDBACK: amount returned around the left feedback loop. Fade > Falloff Curve shapes repeat decay.");

    editor->setTopLeftPosition (0, 0);
    // No messages are dispatched between the end of the wait and this rendering, so the timer of
    // the tooltip window cannot hide the tip before the picture is taken.
    const auto image = render (*editor);
    std::cout << "Rendered: " << saveSnapshot (image, "main-page-help-on-1540x1000").getFullPathName() << std::endl;

    // The tooltip is drawn over the knob's column and the "?" button is drawn switched on.
    const auto tip = editor->tooltipWindow.getBounds();
    // The size is checked on its own because an empty rectangle could lie inside the editor just
    // as well and would satisfy the next line.
    EXPECT_FALSE (tip.isEmpty());
    EXPECT_TRUE (editor->getLocalBounds().contains (tip));
    // A point 16 pixels below the middle of the button. The picture is rendered at scale 1, so
    // positions in the editor and pixels in the image are the same.
    const auto help = editor->helpButton.getBounds().getCentre().translated (0, 16);
    // Compares two channels of one pixel instead of naming a colour, so slight changes of shade do
    // not matter. With a green value of 100, blue has to be at least 121.
    EXPECT_GT (image.getPixelAt (help.x, help.y).getBlue(), image.getPixelAt (help.x, help.y).getGreen() + 20);

    // Off again: the "?" button's own tip waits for the long delay once more.
    switchHelp (false);
    // The helper first rests away from every control until the earlier tip is long gone, so the
    // tip shown with help on cannot shorten this wait.
    const auto longWait = millisecondsUntilTooltipShows (editor->helpButton);
    ASSERT_GE (longWait, 0.0) << "no tooltip appeared";
    // The bound is 550 - 10 = 540 ms. There is no upper bound, because a loaded machine may delay
    // the tip by any amount.
    EXPECT_GE (longWait, tooltipDelayMs - 10.0);
    std::cout << "Tooltip after " << shortWait << " ms with help on, " << longWait << " ms with help off" << std::endl;
}

// The pointer resting on the number under a knob shows the knob's help, on every page.
TEST_F (HelpModeFixture, HoveringAValueBoxShowsItsKnobsHelp)
{
    auto& e = *editor;
    switchHelp (true);

    // The value box is looked up at each call, after the test has opened the page it is on. The
    // ASSERT lines leave just this function object, so the remaining knobs are still tried after
    // one has failed.
    const auto expectTipOnValueBox = [this] (juce::Slider& knob, const juce::String& text)
    {
        auto* valueBox = findTextBox (knob);
        ASSERT_NE (valueBox, nullptr);
        ASSERT_GE (millisecondsUntilTooltipShows (*valueBox), 0.0) << "no tooltip on the box of " << text;
        // The knob and its box carry the same text, so the text alone would also match when the
        // pointer had missed the box and rested on the knob.
        EXPECT_EQ (componentUnderPointer(), valueBox);
        EXPECT_EQ (editor->tooltipWindow.getTipFor (*valueBox), text);
    };

    expectTipOnValueBox (e.mixRKnob, "RIGHT DRY/WET: same gestures as LEFT. With LINK enabled, bypass/tail gestures "
                                     "apply to both channels.");

    // Reading a text works on a closed page, but the pointer can rest just on a control that is
    // showing, so the page is opened before the cell is used.
    e.deepEditPanel.setPage (DeepEditPage::bbd);
    expectTipOnValueBox (*e.deepEditPanel.findCell ("COMPANDER")->knob(),
                         "Vintage-style compander around the BBD: compresses into the bucket line and expands out "
                         "of it. Adds the classic breathing and pumping of vintage BBD echoes and pushes BBD noise "
                         "down in quiet passages. Right-click to show the BBD LIMITER.");

    // The index into lfoSections starts at zero, so the box tried next is that of the third LFO's
    // phase knob.
    e.showModulationPage();
    expectTipOnValueBox (e.modulationPanel.lfoSections[2].phaseKnob,
                         "PHASE: starting/host-locked phase offset from 0-360 degrees.");
    // Section 3 is the one with the Matrix rows and has to be showing before the pointer can rest
    // on a depth slider. The row tried is the eighth lane.
    e.modulationPanel.setSection (3);
    expectTipOnValueBox (e.modulationPanel.matrixRows[7].depthSlider,
                         "DEPTH: signed modulation amount. Positive follows the source; negative moves in the "
                         "opposite direction.");
}
