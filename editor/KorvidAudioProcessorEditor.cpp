/*
 * Builds and takes down the plug-in window and switches between its two pages. The constructor
 * adds the controls, ties them to the processor's parameters, installs the actions, restores the
 * size and shows the main page, and only then arms size storing and starts the timer. Each page
 * method sets modulationPageVisible first, since updateOutputSection and
 * updateTimingModeVisibility decide by it what may be seen. Those two settle which of the controls
 * sharing a role is shown: output or limiter knob, FREE or SYNC delay knobs. The control lists
 * near the middle drive set-up, page switching and teardown alike.
 */
#include "KorvidAudioProcessorEditor.h"

#include "BinaryData.h"
#include "processor/ParameterReading.h"

// The order of the steps matters. Knobs and combo box are set up before createAttachments, which
// pushes the current parameter values into them, and installActionCallbacks comes after it, so
// those first values do not arrive as if they were edits made through the actions.
KorvidAudioProcessorEditor::KorvidAudioProcessorEditor (KorvidAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit),
      processor (processorToEdit)
{
    setLookAndFeel (&lookAndFeel);
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    logoImage = juce::ImageCache::getFromMemory (BinaryData::KorvidLogo_png, BinaryData::KorvidLogo_pngSize);
    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::KorvidChevron_png, BinaryData::KorvidChevron_pngSize);

    addAndMakeVisible (logoHitArea);
    logoHitArea.onRightClick = [this] { openAboutPanel(); };

    addHeaderAndMainButtons();

    // Every knob press anywhere in the window, panels included, reaches the editor (knob glow).
    addMouseListener (this, true);

    createIconButtons();
    installNavigationCallbacks();
    addTimingModeBox();
    addKnobsAndLabels();
    addPanels();
    createAttachments();
    installActionCallbacks();

    applyHelpMode();   // help is off: every tooltip but the "?" button's starts empty

    restoreWindowSize();
    updateTimingModeVisibility();
    // Also repeats the timing-mode step, because it makes the controls of both modes visible
    // first.
    showMainPage();

    // Only resizes after construction are the user's; the ones above must not be stored.
    sizePersistenceArmed = true;
    // A tick every 50 ms, that is 20 per second.
    startTimer (50);
}

KorvidAudioProcessorEditor::~KorvidAudioProcessorEditor()
{
    // The timer stops first so that no refresh can run on a half-dismantled editor.
    stopTimer();
    // Must run here, while the editor still has its size and settingsFile is alive.
    storeWindowSize();

    // The look-and-feel is a member and dies with the editor: nothing may point at it by then.
    timingModeBox.setLookAndFeel (nullptr);

    for (auto* knob : allKnobs())
        knob->setLookAndFeel (nullptr);

    for (auto* button : lookAndFeelButtons())
        button->setLookAndFeel (nullptr);

    // The editor's own pointer has to go as well: its Component base is destroyed after the
    // members, so it would outlive lookAndFeel.
    setLookAndFeel (nullptr);
}

//==================================================================================================
// Construction steps

void KorvidAudioProcessorEditor::addMainControl (juce::Component& control)
{
    // getLookAndFeel also reports an inherited or default look, so this sets ours just where it is
    // not yet in effect. Once set, the pointer must be cleared in the destructor, which finds the
    // buttons through lookAndFeelButtons.
    if (&control.getLookAndFeel() != &lookAndFeel)
        control.setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (control);
}

void KorvidAudioProcessorEditor::addHeaderAndMainButtons()
{
    for (auto* button : lookAndFeelButtons())
        addMainControl (*button);

    helpButton.getProperties().set (OmbraLookAndFeel::helpButtonProperty, true);
    panicButton.getProperties().set (OmbraLookAndFeel::panicProperty, true);
    // PANIC is a momentary command and has no on state to hold, unlike FREEZE or PING PONG.
    panicButton.setClickingTogglesState (false);
}

void KorvidAudioProcessorEditor::createIconButtons()
{
    diceButton = std::make_unique<DiceButton>();   // the embedded dice icon
    undoRedoButton = std::make_unique<SvgActionButton> (BinaryData::undo_left_square_iconset_svg,
                                                        BinaryData::undo_left_square_iconset_svgSize);
    undoRedoButton->setSecondaryIcon (BinaryData::undo_right_round_square_iconset_svg,
                                      BinaryData::undo_right_round_square_iconset_svgSize);
    addAndMakeVisible (*diceButton);
    addAndMakeVisible (*undoRedoButton);
}

void KorvidAudioProcessorEditor::installNavigationCallbacks()
{
    // The page methods set the toggle state of both tabs themselves, without notification, as a
    // notified change would count as a click and call back into these handlers.
    mainTabButton.onClick = [this] { showMainPage(); };
    modulationTabButton.onClick = [this] { showModulationPage(); };
    // Needed for toggleHelpMode, which reads the state the click has left in the button.
    helpButton.setClickingTogglesState (true);
    helpButton.onClick = [this] { toggleHelpMode(); };
    loadPresetButton.onClick = [this] { openPresetBrowserForLoad(); };
    savePresetButton.onClick = [this] { openPresetBrowserForSave(); };
}

void KorvidAudioProcessorEditor::addTimingModeBox()
{
    // The items must exist before the attachment is made, because it picks an entry by position:
    // with two items, the lowest parameter value selects FREE and the highest SYNC. IDs start at 1
    // since JUCE reserves 0 for no selection.
    timingModeBox.addItemList ({ "FREE", "SYNC" }, 1);
    timingModeBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (timingModeBox);
}

void KorvidAudioProcessorEditor::addKnobsAndLabels()
{
    for (auto* knob : { &delayLKnob, &delayRKnob, &feedbackLKnob, &feedbackRKnob,
                        &toneLKnob, &toneRKnob, &mixLKnob, &mixRKnob })
    {
        configureKnob (*knob, {});
        addAndMakeVisible (*knob);
    }

    delayLKnob.isDelayTimeField = true;
    delayRKnob.isDelayTimeField = true;

    // These two are plain juce::Slider objects, not ContextSlider, and so cannot join the braced
    // list of the loop above.
    for (auto* knob : { &syncDivLKnob, &syncDivRKnob })
    {
        configureSyncDivisionSlider (*knob);
        addAndMakeVisible (*knob);
    }

    // The list type is spelled out because ContextSlider and juce::Slider pointers in one braced
    // list give the compiler no common type to deduce.
    for (juce::Component* rightChannelKnob : std::initializer_list<juce::Component*> {
             &delayRKnob, &syncDivRKnob, &feedbackRKnob, &toneRKnob, &mixRKnob })
        rightChannelKnob->getProperties().set (OmbraLookAndFeel::invertChannelColoursProperty, true);

    for (auto* readout : { &delayLReadout, &delayRReadout })
    {
        styleLabel (*readout, 15.5f);
        addAndMakeVisible (*readout);
    }

    for (auto* knob : { &inputLevelKnob, &outputLevelKnob, &limiterThresholdKnob })
    {
        configureKnob (*knob, " dB");
        addAndMakeVisible (*knob);
    }

    styleLabel (inputLabel, 14.5f);
    styleLabel (outputLabel, 14.5f);
    inputLabel.setText ("INPUT", juce::dontSendNotification);
    outputLabel.setText ("OUTPUT", juce::dontSendNotification);
    addAndMakeVisible (inputLabel);
    addAndMakeVisible (outputLabel);
    // Undoes the addAndMakeVisible of the loop above. The limiter and output knobs take turns, and
    // updateOutputSection shows one of them according to limiterView.
    limiterThresholdKnob.setVisible (false);
}

void KorvidAudioProcessorEditor::addPanels()
{
    addAndMakeVisible (deepEditPanel);
    addChildComponent (modulationPanel);
    addChildComponent (presetBrowser);
    addChildComponent (aboutPanel);
    // The preset browser's state-restored callback is installed with the main page's actions
    // (MainPageActions.cpp).
}

// An attachment gives its slider the parameter's range, default and text conversion, which is why
// configureKnob sets no range. The attachments are declared after the controls in the class and
// are therefore destroyed before them, while they can still unregister as listeners.
void KorvidAudioProcessorEditor::createAttachments()
{
    auto& tree = processor.parameters;
    const auto attachSlider = [&tree] (const char* paramID, juce::Slider& slider)
    {
        // The ID must match a parameter of the tree exactly. JUCE asserts on an unknown one in
        // debug builds and otherwise leaves the control unattached.
        return std::make_unique<SliderAttachment> (tree, paramID, slider);
    };

    timingModeAttachment = std::make_unique<ComboBoxAttachment> (tree, "timingMode", timingModeBox);
    delayLAttachment = attachSlider ("delayL", delayLKnob);
    delayRAttachment = attachSlider ("delayR", delayRKnob);
    syncDivLAttachment = attachSlider ("syncDivL", syncDivLKnob);
    syncDivRAttachment = attachSlider ("syncDivR", syncDivRKnob);
    feedbackLAttachment = attachSlider ("feedbackL", feedbackLKnob);
    feedbackRAttachment = attachSlider ("feedbackR", feedbackRKnob);
    toneLAttachment = attachSlider ("toneL", toneLKnob);
    toneRAttachment = attachSlider ("toneR", toneRKnob);
    mixLAttachment = attachSlider ("mixL", mixLKnob);
    mixRAttachment = attachSlider ("mixR", mixRKnob);
    inputLevelAttachment = attachSlider ("inputLevel", inputLevelKnob);
    outputLevelAttachment = attachSlider ("outputLevel", outputLevelKnob);
    limiterThresholdAttachment = attachSlider ("limiterThreshold", limiterThresholdKnob);

    // The button attachment writes the button's toggle state to the parameter on each click.
    // Without this setting a click would leave the state, and so the parameter, as it was.
    for (auto* button : { &linkTimeButton, &linkFeedbackButton, &linkToneButton, &linkMixButton,
                          &bucketBrigadeButton, &freezeButton, &pingPongButton })
        button->setClickingTogglesState (true);

    const auto attachButton = [&tree] (const char* paramID, juce::Button& button)
    {
        return std::make_unique<ButtonAttachment> (tree, paramID, button);
    };

    linkTimeAttachment = attachButton ("linkTime", linkTimeButton);
    linkFeedbackAttachment = attachButton ("linkFeedback", linkFeedbackButton);
    linkToneAttachment = attachButton ("linkTone", linkToneButton);
    linkMixAttachment = attachButton ("linkMix", linkMixButton);
    bucketBrigadeAttachment = attachButton ("bucketBrigade", bucketBrigadeButton);
    freezeAttachment = attachButton ("freeze", freezeButton);
    pingPongAttachment = attachButton ("pingPong", pingPongButton);
}

// Every knob of the main page: a rotary knob with an editable 72 x 20 text box below it.
void KorvidAudioProcessorEditor::configureKnob (juce::Slider& knob, const juce::String& suffix)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 20);
    knob.setTextValueSuffix (suffix);

    if (&knob.getLookAndFeel() != &lookAndFeel)
        knob.setLookAndFeel (&lookAndFeel);
}

// The division knobs show the division's own name, without a suffix.
void KorvidAudioProcessorEditor::configureSyncDivisionSlider (juce::Slider& knob)
{
    configureKnob (knob, {});
}

//==================================================================================================
// Pages and overlays

std::array<juce::Component*, 29> KorvidAudioProcessorEditor::mainPageControls()
{
    // The controls that appear and vanish with the main page, those of both timing modes included.
    // Keep the array size equal to the entries: too many fail to compile, but too few leave null
    // pointers at the end, which the loops over this list would dereference. The level knobs are
    // absent because the output pair also depends on limiterView.
    return { &panicButton, &timingModeBox,
             &delayLKnob, &delayRKnob, &feedbackLKnob, &feedbackRKnob, &toneLKnob, &toneRKnob, &mixLKnob, &mixRKnob,
             &syncDivLKnob, &syncDivRKnob, &delayLReadout, &delayRReadout,
             &linkTimeButton, &linkFeedbackButton, &linkToneButton, &linkMixButton,
             &bucketBrigadeButton, &freezeButton, &pingPongButton,
             &halveLButton, &doubleLButton, &tripleLButton, &quadrupleLButton,
             &halveRButton, &doubleRButton, &tripleRButton, &quadrupleRButton };
}

// Used both to set the look-and-feel and to clear it, so a button added here gets both. The size
// rule of mainPageControls applies here and to allKnobs too.
std::array<juce::Button*, 22> KorvidAudioProcessorEditor::lookAndFeelButtons()
{
    return { &mainTabButton, &modulationTabButton, &helpButton, &loadPresetButton, &savePresetButton, &initButton,
             &linkTimeButton, &linkFeedbackButton, &linkToneButton, &linkMixButton,
             &bucketBrigadeButton, &freezeButton, &pingPongButton, &panicButton,
             &halveLButton, &doubleLButton, &tripleLButton, &quadrupleLButton,
             &halveRButton, &doubleRButton, &tripleRButton, &quadrupleRButton };
}

std::array<juce::Slider*, 13> KorvidAudioProcessorEditor::allKnobs()
{
    return { &delayLKnob, &delayRKnob, &feedbackLKnob, &feedbackRKnob, &toneLKnob, &toneRKnob, &mixLKnob, &mixRKnob,
             &syncDivLKnob, &syncDivRKnob, &inputLevelKnob, &outputLevelKnob, &limiterThresholdKnob };
}

void KorvidAudioProcessorEditor::showMainPage()
{
    // Has to come first: with the flag still true, updateOutputSection would hide both output
    // knobs and updateTimingModeVisibility would return at once.
    modulationPageVisible = false;
    mainTabButton.setToggleState (true, juce::dontSendNotification);
    modulationTabButton.setToggleState (false, juce::dontSendNotification);

    modulationPanel.setVisible (false);
    deepEditPanel.setVisible (true);

    for (auto* control : mainPageControls())
        control->setVisible (true);

    inputLevelKnob.setVisible (true);
    inputLabel.setVisible (true);
    outputLabel.setVisible (true);

    updateOutputSection();
    // Forces the next call to act. In SYNC mode, for example, the loop above has just shown the
    // FREE knobs again; with lastTimingMode still 1 the call would see no change and leave both
    // sets visible.
    lastTimingMode = -1;
    updateTimingModeVisibility();

    resized();
    repaint();
}

// Leaves lastTimingMode alone. A mode change made while this page is up is not applied to the
// knobs until showMainPage resets that field.
void KorvidAudioProcessorEditor::showModulationPage()
{
    modulationPageVisible = true;
    mainTabButton.setToggleState (false, juce::dontSendNotification);
    modulationTabButton.setToggleState (true, juce::dontSendNotification);

    deepEditPanel.setVisible (false);
    modulationPanel.setVisible (true);

    for (auto* control : mainPageControls())
        control->setVisible (false);

    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &inputLevelKnob, &outputLevelKnob, &limiterThresholdKnob, &inputLabel, &outputLabel })
        control->setVisible (false);

    resized();
    repaint();
}

void KorvidAudioProcessorEditor::openAboutPanel()
{
    // The overlay is fitted to the present window size before it opens, since the window may have
    // been resized in the meantime.
    aboutPanel.setBounds (0, 0, getWidth(), getHeight());
    aboutPanel.open();
}

void KorvidAudioProcessorEditor::openPresetBrowserForLoad()
{
    presetBrowser.setBounds (0, 0, getWidth(), getHeight());
    presetBrowser.openForLoad (getUserPresetFolder());
}

void KorvidAudioProcessorEditor::openPresetBrowserForSave()
{
    presetBrowser.setBounds (0, 0, getWidth(), getHeight());
    presetBrowser.openForSave (getUserPresetFolder());
}

//==================================================================================================
// Output section and timing-mode visibility

void KorvidAudioProcessorEditor::updateOutputSection()
{
    // On the main page exactly one of the two knobs is visible, on the modulation page neither.
    outputLevelKnob.setVisible (! modulationPageVisible && ! limiterView);
    limiterThresholdKnob.setVisible (! modulationPageVisible && limiterView);

    juce::String text (limiterView ? "LIMITER" : "OUTPUT");

    // The mute flag belongs to the processor and is atomic, hence the load. With the limiter in
    // view and the output muted the label reads "LIMITER - MUTED".
    if (processor.outputMuted.load())
        text << " - MUTED";

    outputLabel.setText (text, juce::dontSendNotification);
}

bool KorvidAudioProcessorEditor::isSyncLayout() const
{
    // The two-way mode is read as a number and split at the midpoint: 0 gives FREE, 1 gives SYNC.
    return ParameterReading::number (processor.mainParams.timingMode) >= 0.5f;
}

void KorvidAudioProcessorEditor::updateTimingModeVisibility()
{
    if (modulationPageVisible)
        return;

    const int mode = isSyncLayout() ? 1 : 0;

    // Makes repeated calls cheap: raising and repainting happen on a real change of mode.
    if (mode == lastTimingMode)
        return;

    lastTimingMode = mode;
    const bool sync = mode == 1;

    for (juce::Component* freeControl : std::initializer_list<juce::Component*> {
             &delayLKnob, &delayRKnob, &delayLReadout, &delayRReadout })
    {
        freeControl->setVisible (! sync);

        // Passing false raises the control without taking the keyboard focus from wherever the
        // user is typing.
        if (! sync)
            freeControl->toFront (false);
    }

    for (auto* syncKnob : { &syncDivLKnob, &syncDivRKnob })
    {
        syncKnob->setVisible (sync);

        if (sync)
            syncKnob->toFront (false);
    }

    repaint();
}
