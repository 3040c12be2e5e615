/*
 * Builds the panel's child controls from constant tables and binds them to their parameters. Each
 * table row passes through addKnobCell, which has addCell make the caption and store the cell,
 * then styles the control, adds it to the panel and attaches it; choice boxes take the same path
 * through addChoiceCell. The attachment comes last because it writes the parameter's current value
 * into a control that must be ready for it. Cells are stored in the order they are added, and
 * their page numbers and captions later decide when they are visible.
 */
#include "DeepEditPanel.h"

#include "editor/ContextSlider.h"
#include "editor/ControlTooltip.h"
#include "editor/OmbraLookAndFeel.h"
#include "processor/KorvidAudioProcessor.h"

// The Delay Lab's controls: the page tabs, one cell per parameter in the order of the pages, GATE ON
// and the three delay-time-change buttons.
namespace
{
    using P = DeepEditPage::Index;

    // Alpha 0xb2 makes the caption strip about 70 percent opaque, so the display stays faintly
    // visible behind the text.
    const juce::Colour captionBackground { 0xb2101622 };

    // One row of the tables below. The pointers refer to string literals, so they stay valid for
    // the whole run. The caption is what findCell and isCellShown match, paramID is what the
    // attachment binds, and a suffix brings its own leading space.
    struct KnobEntry
    {
        int page;
        const char* caption;
        const char* paramID;
        const char* suffix;
        const char* help;
    };

    // The character knobs are split in two so that TONE ROUTING can be added between them. Knobs
    // and choice boxes are stored in separate vectors, so the split affects the order of the child
    // components, not the order within knobCells.
    constexpr KnobEntry characterKnobsBeforeToneRouting[] = {
        { P::character, "DELAY SLEW", "delaySlew", "",
          "Controls how quickly REPITCH mode can move the delay read head toward a newly requested delay time. Low values react quickly; high values glide for longer." },
        { P::character, "SMOOTHING", "smoothing", "",
          "Adds additional smoothing to delay-time movement. This mainly affects REPITCH mode and deliberately trades immediacy for softer movement." },
        { P::character, "STEREO SPREAD", "stereoSpread", "",
          "Changes wet mid/side width inside the delay path. Centre is unchanged stereo, negative values narrow it and positive values widen it." },
        { P::character, "CROSSFEED", "crossfeed", "",
          "Feeds progressively more of the opposite delay channel into each channel's feedback loop. PING PONG overrides this with full alternating feedback." },
        { P::character, "SMEAR", "smear", "",
          "Softens and blurs repeat detail with an increasingly dark one-pole smoothing stage. Zero is completely clean." },
    };

    constexpr KnobEntry characterKnobsAfterToneRouting[] = {
        { P::character, "RESONANCE", "resonance", "",
          "Resonance of the DJ-style Tone filter (2-pole). Zero is smooth; higher values add a resonant peak at the filter cutoff. It has no effect while Tone is centred." },
        { P::character, "DIFFUSION", "diffusion", "",
          "Smears each repeat through a chain of all-pass filters. Low values soften the attack of every echo; high values blur the repeats into a dense, reverb-like wash. Zero is clean." },
    };

    constexpr KnobEntry bbdKnobs[] = {
        { P::bbd, "BBD AGE", "bbdAge", "",
          "A macro for ageing the virtual BBD: increases bandwidth loss, non-linearity and accumulated imperfection. It has no effect while BUCKET BRIGADE is off." },
        { P::bbd, "CLOCK RATE", "clockRate", "",
          "Changes the virtual BBD clock character. Lower settings push the model toward a darker, more obviously bucket-brigade response." },
        { P::bbd, "CLOCK INSTABILITY", "clockInstability", "",
          "Adds stochastic micro-instability to BBD delay timing. Unlike WOW or FLUTTER this is irregular clock motion." },
        { P::bbd, "BUCKET LOSS", "bucketLoss", "",
          "Controls signal loss accumulated by the virtual bucket stages. Higher settings make repeats progressively weaker and darker." },
        { P::bbd, "NOISE", "noise", "",
          "Adds low-level BBD noise into the feedback path while BUCKET BRIGADE is enabled." },
        { P::bbd, "SATURATION", "saturation", "",
          "Controls non-linear saturation in the BBD. Zero is clean; higher values increasingly compress and colour repeats." },
    };

    // Both knobs exist from the start, each bound to its own parameter. limiterView only picks the
    // visible one, so switching between them changes neither value.
    constexpr KnobEntry limiterSwitchingKnobs[] = {
        { P::bbd, "COMPANDER", "bbdCompander", "",
          "Vintage-style compander around the BBD: compresses into the bucket line and expands out of it. Adds the classic breathing and pumping of vintage BBD echoes and pushes BBD noise down in quiet passages. Right-click to show the BBD LIMITER." },
        { P::bbd, "BBD LIMITER", "bbdLimiter", " dB",
          "Ceiling for the regenerating BBD feedback loop (default -6 dB, maximum -0.3 dB). High Feedback lets the BBD bloom into self-oscillation; this sets where it settles. Right-click to return to the COMPANDER." },
    };

    constexpr KnobEntry pitchKnobs[] = {
        { P::pitch, "REPEAT PITCH", "repeatPitch", " st",
          "Pitch change applied per trip around the feedback loop. +12 raises every repeat by an octave; -12 drops every repeat by an octave." },
        { P::pitch, "PITCH WINDOW", "pitchWindow", " st",
          "Bounds the total accumulated pitch excursion used by Repeat Pitch before the selected Window Mode takes over." },
        { P::pitch, "PITCH GRAIN", "pitchWindowMs", " ms",
          "Analysis/crossfade window used by the feedback pitch shifter. Short values are tighter and more grainy; longer values are smoother." },
    };

    constexpr KnobEntry gateKnobs[] = {
        { P::gate, "REPEATS", "gateRepeats", "",
          "Number of audible delayed occurrences allowed while Gate is enabled in Repeats mode." },
        { P::gate, "TIME", "gateTime", " ms",
          "Maximum elapsed delayed-output time while Gate is enabled in Time mode." },
        { P::gate, "HOLD", "gateHold", " ms",
          "Adds a hold period after the Repeats/Time limit before the gate closes." },
        { P::gate, "RELEASE", "gateRelease", " ms",
          "Controls how quickly gated delayed output closes after the allowed repeats/time and Hold period have elapsed." },
    };

    constexpr KnobEntry motionAndFadeKnobs[] = {
        { P::motion, "SPIN", "spin", "",
          "Slow stereo-opposed delay-time movement that makes the two delay fields appear to rotate around one another." },
        { P::motion, "WOW", "wow", "",
          "Slow periodic delay-clock modulation. Zero is the clean default." },
        { P::motion, "FLUTTER", "flutter", "",
          "Faster delay-clock modulation for tape/BBD-like flutter. Zero is the clean default." },
        { P::motion, "DRIFT", "drift", "",
          "Slow stochastic delay-time wandering. Unlike WOW it is not a repeating waveform." },
        { P::fade, "FADE IN", "fadeIn", " ms",
          "Fades delayed output in after a new signal starts a delay sequence. Zero disables the fade and is the normal-delay default." },
        { P::fade, "FADE OUT", "fadeOut", " ms",
          "When Gate is enabled, begins fading the wet delay before the gated sequence reaches its end. Zero disables this output fade." },
        { P::fade, "DUCK", "duck", "",
          "Reduces delayed output while input is present, allowing the dry signal to remain clear. Zero disables ducking." },
        { P::fade, "FALLOFF CURVE", "falloffCurve", "",
          "Bipolar repeat-decay curve from -1.00 to +1.00. 0.00 at 12 o'clock is neutral. Negative values make repeats fall away faster; positive values retain them longer. The display uses the same curve as repeat brightness." },
    };

    // The choice texts are the parameter's own, so box and parameter can never disagree.
    juce::StringArray choicesOf (KorvidAudioProcessor& processor, const char* paramID)
    {
        // An unknown ID gives null and a parameter of another type fails the cast; both end in an
        // empty list and so in an empty box.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (paramID)))
            return choice->choices;

        return {};
    }
}

//==================================================================================================
void DeepEditPanel::addPageTabs()
{
    // A tab's index is its page number, so pageNames must keep the order of DeepEditPage: the
    // fifth tab has i = 4, which is gate.
    for (int i = 0; i < pageNames.size(); ++i)
    {
        auto* tab = pageButtons.add (std::make_unique<juce::TextButton> (pageNames[i]));
        tab->setLookAndFeel (&lookAndFeel);
        // A click does not toggle the tab by itself. setPage sets the state, so a click on the lit
        // tab cannot turn it off.
        tab->setClickingTogglesState (false);
        tab->onClick = [this, i] { setPage (i); };
        addAndMakeVisible (tab);
    }
}

void DeepEditPanel::addCells()
{
    // The generic lambda takes each table as a reference to an array, which keeps its length for
    // the range loop, so tables of different sizes can share it.
    const auto addKnobs = [this] (const auto& entries)
    {
        for (const auto& entry : entries)
            addKnobCell (entry.page, entry.caption, entry.paramID, entry.suffix, entry.help, std::make_unique<juce::Slider>());
    };

    addKnobs (characterKnobsBeforeToneRouting);
    addChoiceCell (P::character, "TONE ROUTING", "toneMode",
                   "Chooses where the DJ-style TONE filter operates: inside the feedback loop, on the final wet output, or both.");
    addKnobs (characterKnobsAfterToneRouting);

    addChoiceCell (P::bbd, "BBD STAGES", "bbdStages",
                   "Selects the virtual Bucket Brigade stage count. Higher stage counts increase the BBD colour/bandwidth trade-off.");
    addKnobs (bbdKnobs);

    // COMPANDER and BBD LIMITER share one place on the BBD page; a right click on either shows
    // the other at once (there is no right double-click to wait for).
    for (const auto& entry : limiterSwitchingKnobs)
    {
        // These two have to react to a right click, so they are ContextSliders; addKnobCell takes
        // them as plain sliders and sets them up like the other knobs.
        auto knob = std::make_unique<ContextSlider>();
        knob->onRightClick = [this] { toggleLimiterView(); };
        addKnobCell (entry.page, entry.caption, entry.paramID, entry.suffix, entry.help, std::move (knob));
    }

    addChoiceCell (P::pitch, "WINDOW MODE", "pitchWindowMode",
                   "Controls what happens when accumulated repeat pitch reaches the Pitch Window boundary.");
    addKnobs (pitchKnobs);

    addGateOnButton();
    addChoiceCell (P::gate, "MODE", "gateMode",
                   "Choose whether Gate closes after a fixed number of audible delay repeats or after a fixed elapsed time.");
    // Taken right after MODE was added, while it is still the last choice cell. The pointer stays
    // good when the vector grows, because the cell itself lives on the heap.
    gateModeCell = choiceCells.back().get();
    // Listening starts once the box is bound, so the value its attachment sets first does not
    // reach comboBoxChanged.
    gateModeCell->choiceBox()->addListener (this);
    addKnobs (gateKnobs);

    addKnobs (motionAndFadeKnobs);
}

// Makes the part that knob and choice cells share: the texts, the page and a visible caption. The
// cell owns the control from here on, but the caller still has to style it, add it to the panel
// and attach it. The returned reference is to the heap object, so it stays valid as more cells are
// added.
ControlCell& DeepEditPanel::addCell (std::vector<std::unique_ptr<ControlCell>>& cells, int page, const char* caption,
                                     const char* help, std::unique_ptr<juce::Component> control)
{
    auto cell = std::make_unique<ControlCell>();
    cell->name = caption;
    cell->helpText = help;
    cell->page = page;

    cell->label = std::make_unique<juce::Label>();
    cell->label->setText (cell->name, juce::dontSendNotification);
    styleLabel (*cell->label, 14.0f);
    cell->label->setColour (juce::Label::backgroundColourId, captionBackground);
    addAndMakeVisible (*cell->label);

    cell->control = std::move (control);
    cells.push_back (std::move (cell));
    return *cells.back();
}

void DeepEditPanel::addKnobCell (int page, const char* caption, const char* paramID, const char* suffix, const char* help,
                                 std::unique_ptr<juce::Slider> knobToUse)
{
    auto& cell = addCell (knobCells, page, caption, help, std::move (knobToUse));
    auto& knob = *cell.knob();
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The component's name is the parameter ID; the caption is kept in the cell and its label.
    knob.setName (paramID);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 20);
    knob.setTextValueSuffix (suffix);
    knob.setLookAndFeel (&lookAndFeel);
    setControlTooltip (knob, cell.helpText);
    addAndMakeVisible (knob);

    // The attachment gives the knob its range and current value and then links it with the
    // parameter in both directions, which is why no range is set above.
    cell.knobAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, paramID, knob);
    // A parameter that is no modulation destination gets -1, which updateModulationIndicators
    // skips.
    cell.modDestination = KorvidAudioProcessor::getDestinationIndex (paramID);
}

void DeepEditPanel::addChoiceCell (int page, const char* caption, const char* paramID, const char* help)
{
    auto& cell = addCell (choiceCells, page, caption, help, std::make_unique<juce::ComboBox>());
    auto& box = *cell.choiceBox();
    // Item ids start at 1 because a ComboBox keeps 0 for no selection.
    box.addItemList (choicesOf (processor, paramID), 1);
    box.setLookAndFeel (&lookAndFeel);
    box.setTooltip (cell.helpText);
    addAndMakeVisible (box);

    // Made only after the items are in, because it selects the parameter's current choice and that
    // item has to exist by then.
    cell.choiceAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processor.parameters, paramID, box);
}

void DeepEditPanel::addGateOnButton()
{
    gateOnButton.setLookAndFeel (&lookAndFeel);
    // Unlike the page tabs, this button has to toggle on a click: the attachment writes its toggle
    // state to the parameter.
    gateOnButton.setClickingTogglesState (true);
    addAndMakeVisible (gateOnButton);
    gateOnAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.parameters, "gateEnabled", gateOnButton);
}

void DeepEditPanel::addTimeChangeButtons()
{
    for (const auto* text : { "REPITCH", "JUMP", "FADE" })
    {
        // The size before adding is the new button's index: 0 for REPITCH, 1 for JUMP, 2 for FADE.
        // The lambda copies it, and it is the mode setTimeChangeMode writes.
        const int index = timeChangeButtons.size();
        auto* button = timeChangeButtons.add (std::make_unique<juce::TextButton> (text));
        button->setLookAndFeel (&lookAndFeel);
        button->setClickingTogglesState (false);
        button->onClick = [this, index] { setTimeChangeMode (index); };
        addAndMakeVisible (button);
    }
}

// limiterView belongs to the panel and not to a parameter, so a new panel starts with COMPANDER.
// Visibility is updated before the layout and the repaint, so both work with the knob that is now
// shown.
void DeepEditPanel::toggleLimiterView()
{
    limiterView = ! limiterView;
    updateControlVisibility();
    resized();
    repaint();
}
