/*
 * Fills the modulation page's tabs, meters, LFO and Wander cards, sequencer containers and matrix
 * lanes, and connects them to the processor. Each build method takes a zero-based index, styles
 * its controls, adds them to their parent and then creates the attachments, which from there on
 * carry values between control and parameter. Actions that are not one control's value, such as
 * dice, drops and lane clearing, go through callbacks that capture the index and call the
 * processor. Selection and tab clicks go back to the panel itself. Look-and-feel pointers handed
 * out along the way are gathered again by lookAndFeelControls.
 */
#include "ModulationPanel.h"

#include "editor/JuceCompat.h"
#include "editor/OmbraLookAndFeel.h"
#include "processor/KorvidAudioProcessor.h"

// Building the page's blocks: every control's text, style, items, suffix and look-and-feel, the
// parameter it is attached to, and the callbacks of the cards, dice, lanes and meters.

namespace
{
    using P = KorvidAudioProcessor;

    constexpr float captionHeight = 13.5f;
    constexpr float headerHeight = 17.0f;

    // The numbers run one ahead of the page's source indices: LFOs 0-3 start at 1, Wanders 4-7 at
    // 5 and sequencers 8-9 at 9. Position 0 is left free for the entry that applyLaneAutoEnable
    // reads as no source.
    const std::vector<std::pair<int, juce::String>> sourceHeadings {
        { 1, "LFO" }, { 5, "WANDER" }, { 9, "STEP SEQ" }, { 11, "EXTERNAL" }
    };

    // These positions follow the order of getDestinationChoices, so a choice inserted there shifts
    // each heading after it. TONE, for instance, covers position 20 alone, because PITCH begins at
    // 21.
    const std::vector<std::pair<int, juce::String>> destinationHeadings {
        { 1, "DELAY" }, { 9, "CHARACTER" }, { 14, "BUCKET BRIGADE" }, { 20, "TONE" },
        { 21, "PITCH" }, { 24, "MOTION" }, { 28, "FADE & DYNAMICS" }
    };

    void setCaption (juce::Label& label, const juce::String& text, float height)
    {
        label.setText (text, juce::dontSendNotification);
        styleLabel (label, height);
    }

    void setHeader (juce::Label& label, const juce::String& text)
    {
        // setCaption comes first because it runs styleLabel; the bold font set afterwards is then
        // the one that stays.
        setCaption (label, text, headerHeight);
        label.setFont (juce::Font (FontOptions (headerHeight, juce::Font::bold)));
    }

    // A press on a caption of a source card reaches the card, so it selects and drags.
    void addPassThroughLabel (juce::Component& card, juce::Label& label)
    {
        label.setInterceptsMouseClicks (false, false);
        card.addAndMakeVisible (label);
    }

    // numCaptions is deduced from both the label array and the text list, so five labels given
    // four texts fail to compile instead of leaving a caption blank.
    template <size_t numCaptions>
    void addCaptions (juce::Component& card, std::array<juce::Label, numCaptions>& captions,
                      const char* const (&texts)[numCaptions])
    {
        for (size_t c = 0; c < numCaptions; ++c)
        {
            setCaption (captions[c], texts[c], captionHeight);
            addPassThroughLabel (card, captions[c]);
        }
    }

    // The attachment puts the parameter's current value into the control while it is being
    // constructed, so the control must be ready by then. A combo box above all needs its items
    // first: the normalised value is scaled by the item count less one, so 0.5 in a box of five
    // items selects index 2. The attachment listens to the control and has to be destroyed before
    // it.
    template <typename Attachment, typename Control>
    std::unique_ptr<Attachment> attach (KorvidAudioProcessor& processor, const juce::String& paramID, Control& control)
    {
        return std::make_unique<Attachment> (processor.parameters, paramID, control);
    }
}

//==================================================================================================
void ModulationPanel::useLookAndFeel (juce::Component& control)
{
    // getLookAndFeel also searches the parents and ends at the default one, so this compares what
    // the control would really draw with. A control that already resolves to the page's
    // look-and-feel is spared a second change notification.
    if (&control.getLookAndFeel() != &lookAndFeel)
        control.setLookAndFeel (&lookAndFeel);
}

void ModulationPanel::configureModulationKnob (juce::Slider& knob, const juce::String& suffix)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The false means not read-only, so a value can also be typed into the box under the knob.
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 56, 17);
    knob.setTextValueSuffix (suffix);
    useLookAndFeel (knob);
}

void ModulationPanel::configureChoiceBox (juce::ComboBox& box, const juce::StringArray& choices)
{
    // Item IDs start at 1 because JUCE keeps ID 0 for no selection; choice 0 therefore has ID 1
    // but still item index 0, which is what the attachments work with.
    box.addItemList (choices, 1);
    useLookAndFeel (box);
}

// The knobs come as pointers because an initializer_list copies its elements and a slider cannot
// be copied. Each suffix brings its own leading space.
void ModulationPanel::addKnobs (juce::Component& parent,
                                std::initializer_list<std::pair<juce::Slider*, const char*>> knobs)
{
    for (auto [knob, suffix] : knobs)
    {
        configureModulationKnob (*knob, suffix);
        parent.addAndMakeVisible (*knob);
    }
}

void ModulationPanel::addToggles (juce::Component& parent, std::initializer_list<juce::Button*> toggles)
{
    for (auto* toggle : toggles)
    {
        useLookAndFeel (*toggle);
        // A JUCE button does not flip its state on a click by default, and the button attachment
        // writes the toggle state, so without this a click would leave the parameter as it was.
        toggle->setClickingTogglesState (true);
        parent.addAndMakeVisible (*toggle);
    }
}

void ModulationPanel::addTabs()
{
    const std::pair<juce::TextButton*, int> tabs[] = { { &lfoTab, 0 }, { &wanderTab, 1 }, { &seqTab, 2 },
                                                       { &matrixTab, 3 } };

    for (auto [tab, section] : tabs)
    {
        tab->setLookAndFeel (&lookAndFeel);
        tab->getProperties().set (OmbraLookAndFeel::modSectionHeaderProperty, true);
        addAndMakeVisible (*tab);
        // The init-capture makes a plain copy of section, since C++17 does not let a lambda
        // capture a structured binding directly.
        tab->onClick = [this, section = section] { setSection (section); };
    }
}

void ModulationPanel::addMeters()
{
    // The order is that of the source indices: L1 is 0, W1 is 4 and S1 is 8. The same index goes
    // to setSource, selectSource and the drop callback.
    static const char* const names[] = { "L1", "L2", "L3", "L4", "W1", "W2", "W3", "W4", "S1", "S2" };

    for (int i = 0; i < 10; ++i)
    {
        auto& meter = sourceMeters[static_cast<size_t> (i)];
        meter.setSource (&processor, i, names[i]);
        meter.onClick = [this, i] { selectSource (i); };
        // from is the source that was dragged and i the one it was dropped on; swap tells an
        // exchange from a one-way copy.
        meter.onSourceDropped = [this, i] (int from, bool swap)
        {
            processor.copyOrSwapSources (from, i, swap);
            refreshStepPainters();   // a copied or swapped sequencer has other steps
        };
        addAndMakeVisible (meter);
    }

    // Agrees with selectedSource, which starts at 0; the meter is marked directly, without going
    // through selectSource.
    sourceMeters[0].setSelected (true);
}

//==================================================================================================
void ModulationPanel::buildLfoSection (int i)
{
    auto& s = lfoSections[static_cast<size_t> (i)];
    // Builds the parameter ID from the zero-based index and a suffix. The suffixes used below must
    // match the processor's parameters exactly: for an unknown ID, JUCE asserts in a debug build
    // and the control stays unconnected.
    const auto id = [i] (const char* suffix) { return P::lfoParamID (i, suffix); };

    lfoPage.addAndMakeVisible (s.card);
    s.card.sourceIndex = i;
    s.card.onClick = [this, i] { selectSource (i); };
    s.card.onSourceDropped = [this, i] (int from, bool swap) { processor.copyOrSwapSources (from, i, swap); };

    setHeader (s.header, "LFO " + juce::String (i + 1));
    addPassThroughLabel (s.card, s.header);

    addCaptions (s.card, s.captions, { "SHAPE", "RATE / DIV", "PHASE", "FADE", "OFFSET" });

    setCaption (s.smoothCaption, "SMOOTH", 12.5f);
    addPassThroughLabel (s.card, s.smoothCaption);

    configureChoiceBox (s.shapeBox, P::getLfoWaveChoices());
    s.shapeBox.setName (OmbraLookAndFeel::waveShapeSelectorName);
    configureChoiceBox (s.divisionBox, P::getLfoDivisionChoices());
    s.card.addAndMakeVisible (s.shapeBox);
    s.card.addAndMakeVisible (s.divisionBox);

    addKnobs (s.card, { { &s.rateKnob, " Hz" }, { &s.phaseKnob, " deg" }, { &s.fadeKnob, " s" },
                        { &s.offsetKnob, " %" }, { &s.smoothKnob, " %" } });
    addToggles (s.card, { &s.syncButton, &s.playSyncButton, &s.uniButton, &s.retrigButton });

    // The dice is an action, not a switch, so it is kept out of addToggles and has no attachment.
    // Parameters changed by a throw reach the knobs and boxes through the attachments below.
    useLookAndFeel (s.dice);
    s.card.addAndMakeVisible (s.dice);
    s.dice.onClick = [this, i] { processor.randomiseLfo (i); };

    using S = LfoSection;
    // The attachments come last, when the boxes have their items and the buttons can toggle, so
    // the first values land in finished controls.
    s.waveAttachment = attach<S::ComboBoxAttachment> (processor, id ("Wave"), s.shapeBox);
    s.rateAttachment = attach<S::SliderAttachment> (processor, id ("Rate"), s.rateKnob);
    s.syncAttachment = attach<S::ButtonAttachment> (processor, id ("Sync"), s.syncButton);
    s.divisionAttachment = attach<S::ComboBoxAttachment> (processor, id ("Division"), s.divisionBox);
    s.playSyncAttachment = attach<S::ButtonAttachment> (processor, id ("PlaySync"), s.playSyncButton);
    s.phaseAttachment = attach<S::SliderAttachment> (processor, id ("Phase"), s.phaseKnob);
    s.unipolarAttachment = attach<S::ButtonAttachment> (processor, id ("Unipolar"), s.uniButton);
    s.retriggerAttachment = attach<S::ButtonAttachment> (processor, id ("Retrigger"), s.retrigButton);
    s.fadeAttachment = attach<S::SliderAttachment> (processor, id ("Fade"), s.fadeKnob);
    s.offsetAttachment = attach<S::SliderAttachment> (processor, id ("Offset"), s.offsetKnob);
    s.smoothRandomAttachment = attach<S::SliderAttachment> (processor, id ("SmoothRandom"), s.smoothKnob);
}

void ModulationPanel::buildWanderSection (int i)
{
    auto& s = wanderSections[static_cast<size_t> (i)];
    // The Wanders follow the four LFOs among the sources, so Wander 3, with i = 2, is source 6.
    // The card, selection and drops use this number, while the parameter IDs and the heading count
    // from i.
    const int source = 4 + i;
    const auto id = [i] (const char* suffix) { return P::wanderParamID (i, suffix); };

    wanderPage.addAndMakeVisible (s.card);
    s.card.sourceIndex = source;
    s.card.onClick = [this, source] { selectSource (source); };
    s.card.onSourceDropped = [this, source] (int from, bool swap) { processor.copyOrSwapSources (from, source, swap); };

    setHeader (s.header, "WANDER " + juce::String (i + 1));
    addPassThroughLabel (s.card, s.header);

    addCaptions (s.card, s.captions, { "RATE / PERIOD", "FEEL", "SMOOTH", "RANGE", "OFFSET" });

    configureChoiceBox (s.periodBox, P::getWanderPeriodChoices());
    s.card.addAndMakeVisible (s.periodBox);

    addKnobs (s.card, { { &s.rateKnob, " Hz" }, { &s.feelKnob, " %" }, { &s.smoothKnob, " %" },
                        { &s.rangeKnob, " %" }, { &s.offsetKnob, " %" } });
    addToggles (s.card, { &s.syncButton, &s.uniButton, &s.retrigButton });

    using S = WanderSection;
    s.rateAttachment = attach<S::SliderAttachment> (processor, id ("Rate"), s.rateKnob);
    s.syncAttachment = attach<S::ButtonAttachment> (processor, id ("Sync"), s.syncButton);
    // The period box is driven by the parameter with the suffix Division; the ID must keep that
    // word although the caption says period.
    s.divisionAttachment = attach<S::ComboBoxAttachment> (processor, id ("Division"), s.periodBox);
    s.feelAttachment = attach<S::SliderAttachment> (processor, id ("Feel"), s.feelKnob);
    s.smoothAttachment = attach<S::SliderAttachment> (processor, id ("Smooth"), s.smoothKnob);
    s.rangeAttachment = attach<S::SliderAttachment> (processor, id ("Range"), s.rangeKnob);
    s.unipolarAttachment = attach<S::ButtonAttachment> (processor, id ("Unipolar"), s.uniButton);
    s.retriggerAttachment = attach<S::ButtonAttachment> (processor, id ("Retrigger"), s.retrigButton);
    s.offsetAttachment = attach<S::SliderAttachment> (processor, id ("Offset"), s.offsetKnob);
}

// With no card here, a sequencer gets neither a click nor a drop callback of its own; sources 8
// and 9 are selected and dropped onto through their meters.
void ModulationPanel::buildSeqSection (int i)
{
    auto& s = seqSections[static_cast<size_t> (i)];
    const auto id = [i] (const char* suffix) { return P::seqParamID (i, suffix); };

    seqPage.addAndMakeVisible (s.container);

    // The captions of a sequencer keep their clicks: there is no card under them to drag.
    setHeader (s.header, "SEQ " + juce::String (i + 1));
    setCaption (s.stepRateCaption, "STEP RATE", captionHeight);
    setCaption (s.smoothCaption, "SMOOTH", captionHeight);

    for (auto* label : { &s.header, &s.stepRateCaption, &s.smoothCaption })
        s.container.addAndMakeVisible (*label);

    configureChoiceBox (s.stepRateBox, P::getSeqRateChoices());
    s.container.addAndMakeVisible (s.stepRateBox);

    s.slewSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    s.slewSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 54, 18);
    s.slewSlider.setTextValueSuffix (" %");
    useLookAndFeel (s.slewSlider);
    s.container.addAndMakeVisible (s.slewSlider);

    addToggles (s.container, { &s.bipolarButton, &s.noteRetrigButton, &s.syncPlayButton });

    // The dice stays out of addToggles because its toggle state shows whether auto-randomise is
    // on. If clicks flipped it, each ordinary throw would change that display.
    useLookAndFeel (s.dice);
    s.container.addAndMakeVisible (s.dice);
    // No attachment made here covers the steps, so the painter has to be told to redraw after a
    // throw.
    s.dice.onClick = [this, i]
    {
        processor.randomiseSeq (i);
        seqSections[static_cast<size_t> (i)].stepPainter.repaint();
    };
    s.dice.onRightClick = [this, i] { toggleSeqAutoRandomise (i); };

    s.stepPainter.setSequencer (&processor, i);
    s.container.addAndMakeVisible (s.stepPainter);

    using S = SeqSection;
    // Two captions differ from the IDs under them: STEP RATE shows the Division parameter and
    // SMOOTH shows Slew.
    s.divisionAttachment = attach<S::ComboBoxAttachment> (processor, id ("Division"), s.stepRateBox);
    s.slewAttachment = attach<S::SliderAttachment> (processor, id ("Slew"), s.slewSlider);
    s.bipolarAttachment = attach<S::ButtonAttachment> (processor, id ("Bipolar"), s.bipolarButton);
    s.retriggerAttachment = attach<S::ButtonAttachment> (processor, id ("Retrigger"), s.noteRetrigButton);
    s.playSyncAttachment = attach<S::ButtonAttachment> (processor, id ("PlaySync"), s.syncPlayButton);
}

void ModulationPanel::buildMatrixRow (int r)
{
    auto& row = matrixRows[static_cast<size_t> (r)];
    const auto id = [r] (const char* suffix) { return P::modParamID (r, suffix); };

    matrixPage.addAndMakeVisible (row.area);

    // The lane number shown counts from 1, while r, used for the parameter ID and the processor
    // calls, counts from 0.
    row.enabledToggle.setButtonText (juce::String (r + 1));
    useLookAndFeel (row.enabledToggle);
    row.enabledToggle.onRightClick = [this, r] { processor.clearModRow (r); };
    row.area.addAndMakeVisible (row.enabledToggle);

    // The choices have to stay in the order of the parameter's values, because the attachments and
    // applyLaneAutoEnable both go by item index, which in JUCE leaves out headings and separators.
    fillColumnCombo (row.sourceBox, P::getSourceChoices(), sourceHeadings);
    fillColumnCombo (row.destinationBox, P::getDestinationChoices(), destinationHeadings);

    for (auto* box : { &row.sourceBox, &row.destinationBox })
    {
        useLookAndFeel (*box);
        row.area.addAndMakeVisible (*box);
    }

    row.depthSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    row.depthSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 46, 17);
    row.depthSlider.setTextValueSuffix (" %");
    useLookAndFeel (row.depthSlider);
    row.area.addAndMakeVisible (row.depthSlider);

    // The assign action sets the source and then switches the lane on: a dropped source is
    // heard at once, even before the lane has a destination.
    row.area.onSourceDropped = [this, r] (int source) { processor.assignSourceToModRow (r, source); };

    using S = MatrixRowControls;
    row.enabledAttachment = attach<S::ButtonAttachment> (processor, id ("Enabled"), row.enabledToggle);
    row.sourceAttachment = attach<S::ComboBoxAttachment> (processor, id ("Source"), row.sourceBox);
    row.destinationAttachment = attach<S::ComboBoxAttachment> (processor, id ("Destination"), row.destinationBox);
    row.depthAttachment = attach<S::SliderAttachment> (processor, id ("Depth"), row.depthSlider);

    // Only the user's own choices switch the lane. A box that follows its parameter (a preset,
    // undo, automation) must not: a state restores its lane children one by one, and a lane
    // saved switched off with a source and a destination would otherwise come back on.
    row.sourceBox.onUserSelection = [this, r] { applyLaneAutoEnable (r); };
    row.destinationBox.onUserSelection = [this, r] { applyLaneAutoEnable (r); };
}

//==================================================================================================
// A lane with both a source and a destination is on; clearing either switches it off.
void ModulationPanel::applyLaneAutoEnable (int r)
{
    auto& row = matrixRows[static_cast<size_t> (r)];
    // Index 0 is the empty entry and -1 means nothing is selected, so both count as cleared.
    // Source 5 with destination 0 gives false, and source 5 with destination 9 gives true.
    const bool active = row.sourceBox.getSelectedItemIndex() > 0 && row.destinationBox.getSelectedItemIndex() > 0;

    // The rule is applied afresh on each choice, so a complete lane that was switched off by hand
    // comes back on when its source is changed to another one. The notification is needed: without
    // it the toggle would move but the parameter would not.
    if (active != row.enabledToggle.getToggleState())
        row.enabledToggle.setToggleState (active, juce::sendNotification);   // the attachment writes Enabled
}

void ModulationPanel::toggleSeqAutoRandomise (int i)
{
    auto& s = seqSections[static_cast<size_t> (i)];
    processor.setSeqAutoRandomise (i, ! processor.isSeqAutoRandom (i));
    // The state is read back from the processor, so the dice shows what is really in force. It is
    // set silently because a notification counts as a click in JUCE and would run onClick,
    // throwing new steps.
    s.dice.setToggleState (processor.isSeqAutoRandom (i), juce::dontSendNotification);
    s.stepPainter.repaint();   // now the live steps, or the painted ones again
}

void ModulationPanel::refreshStepPainters()
{
    // Both painters are asked, since a swap between S1 and S2 changes the steps of both.
    for (auto& s : seqSections)
        s.stepPainter.refreshIfChanged();
}

// Every control given the page's look-and-feel, so the destructor can take it back.
std::vector<juce::Component*> ModulationPanel::lookAndFeelControls()
{
    // This list has to match the build methods: 4 tabs, 12 controls for each LFO, 9 for each
    // Wander, 6 for each sequencer and 4 for each lane, 164 in all. A control styled there but
    // left out here would keep its pointer to the look-and-feel when the others give theirs up.
    std::vector<juce::Component*> controls { &lfoTab, &wanderTab, &seqTab, &matrixTab };

    for (auto& s : lfoSections)
        controls.insert (controls.end(), { &s.shapeBox, &s.divisionBox, &s.rateKnob, &s.phaseKnob, &s.fadeKnob,
                                           &s.offsetKnob, &s.smoothKnob, &s.syncButton, &s.playSyncButton,
                                           &s.uniButton, &s.retrigButton, &s.dice });

    for (auto& s : wanderSections)
        controls.insert (controls.end(), { &s.periodBox, &s.rateKnob, &s.feelKnob, &s.smoothKnob, &s.rangeKnob,
                                           &s.offsetKnob, &s.syncButton, &s.uniButton, &s.retrigButton });

    for (auto& s : seqSections)
        controls.insert (controls.end(), { &s.stepRateBox, &s.slewSlider, &s.bipolarButton, &s.noteRetrigButton,
                                           &s.syncPlayButton, &s.dice });

    for (auto& row : matrixRows)
        controls.insert (controls.end(), { &row.enabledToggle, &row.sourceBox, &row.destinationBox,
                                           &row.depthSlider });

    // The pointers own nothing; they refer to members of the panel and are good only while it
    // exists.
    return controls;
}
