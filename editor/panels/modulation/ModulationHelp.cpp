/*
 * Switches the page's help texts on or off in one pass over the tabs, meters, sections and matrix
 * rows. Fixed texts go through setHelp, while the meters get theirs from meterHelp because the
 * wording depends on the source. Texts are set whether or not a control is visible, so a later
 * change of page or timing mode needs no new call. The panel's constructor makes the first call,
 * with help off, once the sections and rows are built.
 */
#include "ModulationPanel.h"

#include "editor/ControlTooltip.h"

// Help mode: every control of the page carries its help text as its tooltip while help is on,
// and an empty tooltip while it is off. Captions, headers, the Wander cards and the sequencer
// containers have none.

namespace
{
    // Buttons, sliders, boxes and the page's own widgets all take a tooltip the same way; a
    // slider's value box takes its slider's.
    void setHelp (juce::SettableTooltipClient& control, bool on, const char* text)
    {
        // The const char* constructor of juce::String expects plain ASCII, so the texts write
        // ranges with a hyphen and use no typographic signs.
        setControlTooltip (control, on ? juce::String (text) : juce::String());
    }

    // Names the source's family inside an otherwise common text. The index counts sources across
    // the whole page, so 5 gives "live history of this Wander" and 8 gives "live history of this
    // Sequencer".
    juce::String meterHelp (int sourceIndex)
    {
        // The tests run in order, so the second sees only 4 and above. The bounds 4 and 8 match
        // the offsets that blockOf subtracts to find a section.
        const char* kind = sourceIndex < 4 ? "LFO" : sourceIndex < 8 ? "Wander" : "Sequencer";
        // The leading juce::String turns each + into a concatenation; two bare const char*
        // operands could not be added.
        return juce::String ("MINI DISPLAY: live history of this ") + kind
             + " (pre-Matrix depth). Click to select it and open its page. Drag onto another mini display to copy "
               "these settings there; right-drag onto one of the same kind to swap the two. Between different kinds "
               "only the shared settings (Free/Sync, rate, a matching division, polarity, retrigger, play sync, "
               "offset) are copied. Drag onto a Matrix row to use it as that row's source.";
    }
}

void ModulationPanel::applyHelpTooltips (bool on)
{
    setHelp (lfoTab, on, "LFOs: four cyclic modulation sources. All four default to 1/1 with playback sync enabled; "
                         "LFO 2 remains bipolar while the others are unipolar.");
    setHelp (wanderTab, on, "WANDER: four organic stochastic modulation sources with a distinct magenta history "
                            "trace in the source strip.");
    setHelp (seqTab, on, "SEQ: two paintable 16-step modulation sources. Drag across the editor to paint multiple "
                         "step values in one gesture.");
    setHelp (matrixTab, on, "MATRIX: 16 signed-depth modulation lanes. Selecting a complete Source + Target "
                            "activates the lane; clearing either deactivates it.");

    // The meter's text is a built juce::String, not a literal, so it bypasses setHelp. The family
    // comes from the meter's own sourceIndex, not from its place in the container.
    for (auto& meter : sourceMeters)
        meter.setTooltip (on ? meterHelp (meter.sourceIndex) : juce::String());

    // All four LFOs share these texts, so the wording has to hold for each of them.
    for (auto& s : lfoSections)
    {
        setHelp (s.shapeBox, on, "LFO SHAPE: compact shape list with a drawn waveform icon beside each item. Shapes "
                                 "are Sine, Triangle, Saw Up, Saw Down, Square, Sample & Hold and Smooth Random.");
        // The rate knob and the division box both get a text although only one is visible at a
        // time: updateTimingControlVisibility swaps them without touching tooltips.
        setHelp (s.rateKnob, on, "LFO RATE: free-running frequency in Hz. Visible only when SYNC is off.");
        setHelp (s.syncButton, on, "SYNC: use musical divisions instead of Hz. Korvid LFOs default to synced.");
        setHelp (s.divisionBox, on, "RATE / DIV: tempo-synchronised LFO period, ordered longest to shortest. Long "
                                    "periods include 64, 32, 24, 16, 8, 6, 4, 3 and 2 bars, followed by 1/1 through "
                                    "1/32 divisions.");
        setHelp (s.playSyncButton, on, "PLAY SYNC: lock LFO phase to host transport/PPQ while playing. Disable for "
                                       "tempo-related speed with free-running phase.");
        setHelp (s.phaseKnob, on, "PHASE: starting/host-locked phase offset from 0-360 degrees.");
        setHelp (s.uniButton, on, "UNI: map this source to 0..1 instead of bipolar -1..1.");
        setHelp (s.retrigButton, on, "RETRIG: restart this LFO on incoming MIDI note-on.");
        setHelp (s.fadeKnob, on, "FADE: fade-in time after retrigger or transport restart.");
        setHelp (s.offsetKnob, on, "OFFSET: shift the modulation source centre before Matrix routing.");
        // The knob is shown only while the LFO's wave index is 6, but it keeps its text through
        // changes of shape.
        setHelp (s.smoothKnob, on, "SMOOTH RANDOM SMOOTH: extra low-pass smoothing applied only when the LFO shape "
                                   "is Smooth Random. 0% preserves the normal continuously interpolated random path; "
                                   "higher values make the motion progressively more languid.");
        setHelp (s.dice, on, "RANDOMISE: randomise this LFO's shape/timing/phase while keeping Sync, Play Sync, "
                             "polarity and retrigger identity.");
        // The card is the parent of the controls above, which keep their own texts; this one
        // covers the card's free space.
        setHelp (s.card, on, "LFO CARD: click to select. Drag onto another LFO card or mini display to copy these "
                             "settings; right-drag onto an LFO to swap the two. Onto a Wander only the shared timing "
                             "settings are copied. Drop on a Matrix row to use it as that row's source.");
    }

    // Here the sync state swaps rateKnob with periodBox, and updateTimingControlVisibility leaves
    // the other Wander controls alone.
    for (auto& s : wanderSections)
    {
        setHelp (s.rateKnob, on, "WANDER RATE: free target-change speed. Wander is stochastic rather than a "
                                 "repeated waveform.");
        setHelp (s.syncButton, on, "SYNC: switch Wander between free Hz timing and musical/bar periods.");
        setHelp (s.periodBox, on, "PERIOD: compact tempo-synchronised Wander period list.");
        setHelp (s.feelKnob, on, "FEEL: how aggressively each newly chosen Wander target moves away from the "
                                 "previous target.");
        setHelp (s.smoothKnob, on, "SMOOTH: interpolation toward each random target. Higher values drift more "
                                   "gently.");
        setHelp (s.rangeKnob, on, "RANGE: maximum Wander excursion before Matrix depth is applied.");
        setHelp (s.uniButton, on, "UNI: constrain Wander to 0..1 rather than bipolar motion.");
        setHelp (s.retrigButton, on, "RETRIG: restart Wander state on incoming MIDI note-on.");
        setHelp (s.offsetKnob, on, "OFFSET: shift Wander output before Matrix routing.");
    }

    // Sequencer controls take no part in the timing signature: layoutSeqSections places them the
    // same way in each mode.
    for (auto& s : seqSections)
    {
        setHelp (s.stepRateBox, on, "STEP RATE: tempo division for the 16-step modulation sequence.");
        setHelp (s.slewSlider, on, "SMOOTH: glide between steps. 0% is hard stepping; higher values smooth the "
                                   "sequence into a curve.");
        setHelp (s.bipolarButton, on, "BIPOLAR: map painted step values to -1..+1. Off keeps them unipolar 0..1.");
        setHelp (s.noteRetrigButton, on, "NOTE RETRIG: restart the sequence from step 1 on MIDI note-on.");
        setHelp (s.syncPlayButton, on, "SYNC PLAY: lock step position to host PPQ/transport while playing.");
        // The AUTO state described here is the dice's toggle state, which timerCallback copies
        // from the processor on each tick; switching help does not alter it.
        setHelp (s.dice, on, "RANDOMISE: left-click replaces all 16 painted values now. Right-click toggles AUTO: a "
                             "fresh random pattern every time the sequence loops (the dice glows and reads AUTO).");
        setHelp (s.stepPainter, on, "STEP PAINTER: click or drag horizontally across the 16-step lane to paint "
                                    "values. Vertical mouse position sets each step level.");
    }

    for (auto& row : matrixRows)
    {
        setHelp (row.enabledToggle, on, "ACTIVE: tick to enable this modulation lane. Right-click clears the lane's "
                                        "Source and Target and switches it off. Clearing Source or Target "
                                        "automatically disables the lane.");
        // The drop is handled by the lane's area, the parent of this box, so it works anywhere on
        // the row even though the text sits on the box.
        setHelp (row.sourceBox, on, "SOURCE: choose an LFO, Wander, Sequencer or external modulation source, or "
                                    "drop a mini display from the header onto this row. A complete Source + Target "
                                    "automatically activates the lane.");
        setHelp (row.destinationBox, on, "TARGET: choose a Korvid parameter to modulate. Delay L / Delay R are "
                                         "mode-aware: in FREE they modulate milliseconds; in SYNC they modulate the "
                                         "selected musical division. Clearing Target automatically disables this "
                                         "Matrix lane.");
        setHelp (row.depthSlider, on, "DEPTH: signed modulation amount. Positive follows the source; negative moves "
                                      "in the opposite direction.");
    }
}
