/*
 * Drives a KorvidAudioProcessorEditor through its pages, overlays and parameter attachments, and
 * reads the results straight from its components. The helpers at the top sort controls by when
 * they should show: on the main page, in the header on both pages, or according to the timing
 * mode. The page tests switch page, by clicking tabs or by direct calls, and then check those
 * groups again. The attachment tests go both ways, from control to parameter and from parameter to
 * control, and then check how the knobs and buttons are set up.
 */
#include "EditorTestSupport.h"

using namespace EditorTesting;

namespace
{
    // Lists controls whose visibility depends on the page alone. The delay and sync knobs, the
    // readouts, the output knob and the limiter threshold are left out, because timing mode or
    // limiter view also decides whether they show; the tests check those separately.
    std::vector<juce::Component*> mainPageOnlyControls (KorvidAudioProcessorEditor& e)
    {
        return { &e.panicButton, &e.timingModeBox, &e.feedbackLKnob, &e.feedbackRKnob, &e.toneLKnob, &e.toneRKnob,
                 &e.mixLKnob, &e.mixRKnob, &e.linkTimeButton, &e.linkFeedbackButton, &e.linkToneButton,
                 &e.linkMixButton, &e.bucketBrigadeButton, &e.freezeButton, &e.pingPongButton,
                 &e.halveLButton, &e.doubleLButton, &e.tripleLButton, &e.quadrupleLButton,
                 &e.halveRButton, &e.doubleRButton, &e.tripleRButton, &e.quadrupleRButton,
                 &e.inputLevelKnob, &e.inputLabel, &e.outputLabel, &e.deepEditPanel };
    }

    // The dice and undo/redo buttons are held by smart pointers, so the editor must have created
    // them before this list is built. A null entry would be dereferenced in expectVisible.
    std::vector<juce::Component*> headerControls (KorvidAudioProcessorEditor& e)
    {
        return { &e.logoHitArea, &e.mainTabButton, &e.modulationTabButton, &e.helpButton, e.diceButton.get(),
                 e.undoRedoButton.get(), &e.loadPresetButton, &e.savePresetButton, &e.initButton };
    }

    // isVisible() reports a component's own flag and ignores its parents, so this works on an
    // editor that was never put on the desktop. The context and bounds in the message tell which
    // control failed and on which page.
    void expectVisible (const std::vector<juce::Component*>& controls, bool visible, const char* context)
    {
        for (auto* control : controls)
            EXPECT_EQ (control->isVisible(), visible) << context << ": " << control->getName()
                                                      << " at " << control->getBounds().toString();
    }

    // Checks both sets of time controls together: with free true the delay knobs and readouts show
    // and the sync knobs are hidden, with false the reverse. It holds for the main page; on the
    // modulation page both sets are hidden, so it can't be used there.
    void expectFreeTimingControls (KorvidAudioProcessorEditor& e, bool free)
    {
        EXPECT_EQ (e.delayLKnob.isVisible(), free);
        EXPECT_EQ (e.delayRKnob.isVisible(), free);
        EXPECT_EQ (e.delayLReadout.isVisible(), free);
        EXPECT_EQ (e.delayRReadout.isVisible(), free);
        EXPECT_EQ (e.syncDivLKnob.isVisible(), ! free);
        EXPECT_EQ (e.syncDivRKnob.isVisible(), ! free);
    }
}

using EditorPages = EditorFixture;

TEST_F (EditorPages, OpensOnTheMainPageWithFreeTimingTheOutputKnobAndNoOverlay)
{
    auto& e = *editor;
    EXPECT_FALSE (e.modulationPageVisible);
    EXPECT_TRUE (e.mainTabButton.getToggleState());
    EXPECT_FALSE (e.modulationTabButton.getToggleState());
    expectVisible (headerControls (e), true, "header");
    expectVisible (mainPageOnlyControls (e), true, "main page");
    expectFreeTimingControls (e, true);
    EXPECT_TRUE (e.outputLevelKnob.isVisible());
    EXPECT_FALSE (e.limiterThresholdKnob.isVisible());
    EXPECT_FALSE (e.modulationPanel.isVisible());
    EXPECT_FALSE (e.presetBrowser.isVisible());
    EXPECT_FALSE (e.aboutPanel.isVisible());
    EXPECT_EQ (e.outputLabel.getText(), "OUTPUT");
    EXPECT_EQ (e.inputLabel.getText(), "INPUT");
}

// Uses no fixture, because the fixture builds its editor along with the processor, and here the
// timing mode and the mute must be set before the editor exists. No messages are pumped either, so
// the constructor itself has to show the stored state.
TEST (EditorPagesOnAStoredState, ANewEditorShowsTheSyncKnobsAndTheOutputMuteAtOnce)
{
    auto processor = std::make_unique<KorvidAudioProcessor>();
    processor->setParameterValue ("timingMode", 1.0f);
    processor->outputMuted = true;

    auto editor = std::make_unique<KorvidAudioProcessorEditor> (*processor);
    expectFreeTimingControls (*editor, false);
    EXPECT_EQ (editor->timingModeBox.getSelectedItemIndex(), 1);
    EXPECT_EQ (editor->outputLabel.getText(), "OUTPUT - MUTED");
    // The editor was built on a reference to the processor, so it has to go first.
    editor.reset();
}

TEST_F (EditorPages, TabsSwitchPagesAndKeepTheHeader)
{
    auto& e = *editor;
    e.modulationTabButton.triggerClick();
    pumpMessages (20);   // a click's callback runs asynchronously

    EXPECT_TRUE (e.modulationPageVisible);
    EXPECT_TRUE (e.modulationTabButton.getToggleState());
    EXPECT_FALSE (e.mainTabButton.getToggleState());
    EXPECT_TRUE (e.modulationPanel.isVisible());
    expectVisible (headerControls (e), true, "header on MODULATION");
    expectVisible (mainPageOnlyControls (e), false, "MODULATION");
    // Both timing modes' knobs must be hidden here, as must both the output knob and the limiter
    // knob that can take its place.
    expectVisible ({ &e.delayLKnob, &e.delayRKnob, &e.syncDivLKnob, &e.syncDivRKnob, &e.delayLReadout,
                     &e.delayRReadout, &e.outputLevelKnob, &e.limiterThresholdKnob }, false, "MODULATION");

    e.mainTabButton.triggerClick();
    pumpMessages (20);

    EXPECT_FALSE (e.modulationPageVisible);
    EXPECT_FALSE (e.modulationPanel.isVisible());
    expectVisible (mainPageOnlyControls (e), true, "back on MAIN");
    // The mode was not touched meanwhile, so the free controls have to come back and the sync
    // knobs must stay hidden.
    expectFreeTimingControls (e, true);
    EXPECT_TRUE (e.outputLevelKnob.isVisible());
}

TEST_F (EditorPages, ReturningToMainAppliesTimingModeAndLimiterViewChangedMeanwhile)
{
    auto& e = *editor;
    e.showModulationPage();
    setParameter ("timingMode", 1.0f);
    // Writing the field directly changes no component, so the limiter view can take effect only
    // when the main page is shown again.
    e.limiterView = true;

    // Nothing of the main page changes while the modulation page is shown.
    e.updateTimingModeVisibility();
    // Timing mode is already 1, yet the call must not reveal a main page knob on top of the
    // modulation page.
    EXPECT_FALSE (e.syncDivLKnob.isVisible());

    e.showMainPage();
    expectFreeTimingControls (e, false);
    EXPECT_FALSE (e.outputLevelKnob.isVisible());
    EXPECT_TRUE (e.limiterThresholdKnob.isVisible());
    EXPECT_EQ (e.outputLabel.getText(), "LIMITER");
}

TEST_F (EditorPages, OverlaysOpenOverTheWholeWindowInFront)
{
    auto& e = *editor;
    e.openPresetBrowserForLoad();
    EXPECT_TRUE (e.presetBrowser.isVisible());
    EXPECT_EQ (e.presetBrowser.getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.presetBrowser.mode, 2);
    EXPECT_TRUE (e.presetBrowser.presetFolder.getFullPathName().endsWith ("Ombrastel Audio/Korvid/Presets"));

    // The preset browser is still open at this point, so the about panel has to come in front of
    // another overlay as well as the page.
    e.openAboutPanel();
    EXPECT_TRUE (e.aboutPanel.isVisible());
    EXPECT_EQ (e.aboutPanel.getBounds(), e.getLocalBounds());

    // Only always-on-top children (the tooltip window, the resize corner) stay above it.
    const int aboutIndex = e.getIndexOfChildComponent (&e.aboutPanel);

    // Child components are ordered from back to front, so a higher index is nearer the viewer.
    // Starting one past the panel visits just what lies in front of it.
    for (int i = aboutIndex + 1; i < e.getNumChildComponents(); ++i)
        EXPECT_TRUE (e.getChildComponent (i)->isAlwaysOnTop()) << e.getChildComponent (i)->getName();
}

//==================================================================================================
using EditorAttachments = EditorFixture;

TEST_F (EditorAttachments, KnobsAndSwitchesMoveTheirParameters)
{
    auto& e = *editor;
    struct Case { juce::Slider* knob; const char* id; double value; };

    // The limiter and sync knobs are hidden on a freshly opened editor, but their attachments have
    // to work all the same. Values are in the parameter's own units, not normalised to 0..1.
    for (const auto& c : { Case { &e.delayLKnob, "delayL", 1234.5 }, Case { &e.delayRKnob, "delayR", 90.0 },
                           Case { &e.feedbackLKnob, "feedbackL", 0.7 }, Case { &e.feedbackRKnob, "feedbackR", 0.1 },
                           Case { &e.toneLKnob, "toneL", -0.5 }, Case { &e.toneRKnob, "toneR", 0.25 },
                           Case { &e.mixLKnob, "mixL", 0.9 }, Case { &e.mixRKnob, "mixR", 0.2 },
                           Case { &e.syncDivLKnob, "syncDivL", 3.0 }, Case { &e.syncDivRKnob, "syncDivR", 17.0 },
                           Case { &e.inputLevelKnob, "inputLevel", -12.0 }, Case { &e.outputLevelKnob, "outputLevel", 6.0 },
                           Case { &e.limiterThresholdKnob, "limiterThreshold", -6.0 } })
    {
        // Synchronous notification runs the slider's listeners inside setValue, so the parameter
        // can be read on the next line without pumping messages.
        c.knob->setValue (c.value, juce::sendNotificationSync);
        EXPECT_NEAR (parameterValue (c.id), c.value, 1.0e-3) << c.id;
    }

    e.freezeButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (parameterValue ("freeze"), 1.0f);
    // Item indices count from zero like the choice parameter, so index 1 must store 1.0.
    e.timingModeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (parameterValue ("timingMode"), 1.0f);
}

TEST_F (EditorAttachments, ControlsFollowParameterChanges)
{
    auto& e = *editor;
    // These changes are made on the message thread, where a JUCE attachment updates its control at
    // once. That is why the checks below need no message pumping, unlike tests that change
    // parameters from another thread.
    setParameter ("feedbackR", 0.25f);
    setParameter ("outputLevel", -3.0f);
    setParameter ("linkTone", 1.0f);
    setParameter ("pingPong", 1.0f);
    setParameter ("timingMode", 1.0f);

    EXPECT_NEAR (e.feedbackRKnob.getValue(), 0.25, 1.0e-4);
    EXPECT_NEAR (e.outputLevelKnob.getValue(), -3.0, 1.0e-4);
    EXPECT_TRUE (e.linkToneButton.getToggleState());
    EXPECT_TRUE (e.pingPongButton.getToggleState());
    EXPECT_EQ (e.timingModeBox.getSelectedItemIndex(), 1);
}

TEST_F (EditorAttachments, DoubleClickReturnsEveryKnobToItsParameterDefault)
{
    auto& e = *editor;
    struct Case { juce::Slider* knob; double expected; };

    // Expected values are in the knob's own units, such as -0.3 for the limiter threshold. A
    // normalised default handed to a slider by mistake would fail here.
    for (const auto& c : { Case { &e.inputLevelKnob, 0.0 }, Case { &e.outputLevelKnob, 0.0 },
                           Case { &e.limiterThresholdKnob, -0.3 }, Case { &e.delayLKnob, 437.5 },
                           Case { &e.delayRKnob, 661.3 }, Case { &e.feedbackLKnob, 0.46 }, Case { &e.mixRKnob, 0.5 } })
    {
        // Reads the stored return value without clicking. A real double-click, including its copy
        // to the linked partner, is tested with the knob links.
        EXPECT_TRUE (c.knob->isDoubleClickReturnEnabled());
        EXPECT_NEAR (c.knob->getDoubleClickReturnValue(), c.expected, 1.0e-3);
    }
}

TEST_F (EditorAttachments, KnobsAreSetUpAsRotaryKnobsWithEditableTextBoxes)
{
    auto& e = *editor;

    for (auto* knob : std::initializer_list<juce::Slider*> { &e.delayLKnob, &e.syncDivRKnob, &e.inputLevelKnob })
    {
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (knob->isTextBoxEditable());
        EXPECT_EQ (knob->getTextBoxWidth(), 72);
        EXPECT_EQ (knob->getTextBoxHeight(), 20);
        // Compares addresses, so a different look-and-feel object of the same class would fail
        // too.
        EXPECT_EQ (&knob->getLookAndFeel(), &e.lookAndFeel);
    }

    EXPECT_EQ (e.inputLevelKnob.getTextValueSuffix(), " dB");
    EXPECT_EQ (e.delayLKnob.getTextValueSuffix(), "");
    EXPECT_TRUE (e.delayLKnob.isDelayTimeField);
    EXPECT_TRUE (e.delayRKnob.isDelayTimeField);
    EXPECT_FALSE (e.feedbackLKnob.isDelayTimeField);

    // The right-hand knobs carry the inverted colour flag. The left delay knob is checked below
    // for its absence, so setting the flag on every knob would not pass.
    for (juce::Component* right : std::initializer_list<juce::Component*> {
             &e.delayRKnob, &e.syncDivRKnob, &e.feedbackRKnob, &e.toneRKnob, &e.mixRKnob })
        EXPECT_TRUE (OmbraLookAndFeel::readFlag (*right, OmbraLookAndFeel::invertChannelColoursProperty));

    EXPECT_FALSE (OmbraLookAndFeel::readFlag (e.delayLKnob, OmbraLookAndFeel::invertChannelColoursProperty));
    EXPECT_TRUE (OmbraLookAndFeel::readFlag (e.helpButton, OmbraLookAndFeel::helpButtonProperty));
    EXPECT_TRUE (OmbraLookAndFeel::readFlag (e.panicButton, OmbraLookAndFeel::panicProperty));
    // Panic acts on a click and keeps no on/off state, while help and freeze stay in the state a
    // click puts them in.
    EXPECT_FALSE (e.panicButton.getClickingTogglesState());
    EXPECT_TRUE (e.helpButton.getClickingTogglesState());
    EXPECT_TRUE (e.freezeButton.getClickingTogglesState());
}
