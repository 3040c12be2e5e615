/*
 * Drives the main page by simulated clicks and parameter changes and checks what reaches the
 * processor, the undo history, the labels and the visible knobs. Single and double right clicks
 * share some knobs, so tests of a single right click there wait out the double-click window before
 * they look at the result. Parameters are read back by id, while mutes, tail kills and clear or
 * panic requests are flags on the processor. Table-driven tests reuse one editor for their rows
 * and set the state each row depends on before clicking.
 */
#include "MainPageTestSupport.h"

using namespace EditorTesting;

namespace
{
    struct MainPageActions : public MainPageFixture
    {
        // Switches are read as floats, 0 for off and 1 for on, so the middle separates them.
        bool parameterIsOn (const juce::String& id) { return parameterValue (id) > 0.5f; }

        // Waits out the double-click window of a knob that has both right-click actions.
        static void waitForSingleRightClick() { pumpMessages (ContextSlider::rightClickDelayMs + 150); }
    };
}

//==================================================================================================
// Header

TEST_F (MainPageActions, DiceRandomisesWhatThePageShowsAsOneNamedUndoStep)
{
    auto& e = *editor;
    struct Case { bool modulationPage; int section; juce::ModifierKeys::Flags button; const char* undoName; };

    // The second row sets section 3 while the main page shows, and the main page's name must still
    // win. For the step sequencers both buttons give the same name, while for the matrix the right
    // button scrambles instead of randomising.
    for (const auto& c : { Case { false, 0, leftButton, "Randomise Korvid" },
                           Case { false, 3, rightButton, "Randomise Korvid + modulation" },
                           Case { true, 0, leftButton, "Randomise LFO timing" },
                           Case { true, 0, rightButton, "Randomise LFO timing + mode" },
                           Case { true, 1, leftButton, "Randomise Wander timing" },
                           Case { true, 1, rightButton, "Randomise Wander timing + mode" },
                           Case { true, 2, leftButton, "Randomise step sequencers" },
                           Case { true, 2, rightButton, "Randomise step sequencers" },
                           Case { true, 3, leftButton, "Randomise modulation matrix" },
                           Case { true, 3, rightButton, "Scramble modulation matrix" } })
    {
        if (c.modulationPage)
            e.showModulationPage();
        else
            e.showMainPage();

        // The section is set directly, without a click on the panel, and the dice reads it when
        // clicked.
        e.modulationPanel.currentSection = c.section;
        // With an empty history, the name read below can only come from this row's click.
        processor->undoManager.clearUndoHistory();

        click (*e.diceButton, c.button);
        EXPECT_EQ (undoName(), c.undoName) << "section " << c.section;
        EXPECT_FALSE (processor->undoManager.canRedo());
    }
}

TEST_F (MainPageActions, UndoButtonUndoesOnALeftClickAndRedoesOnARightClick)
{
    auto& e = *editor;
    processor->undoManager.clearUndoHistory();
    const float feedbackBefore = parameterValue ("feedbackL");

    click (*e.diceButton);
    const float feedbackRandomised = parameterValue ("feedbackL");
    // If the random value happened to equal the old one, the undo and redo checks below would
    // prove nothing.
    ASSERT_NE (feedbackRandomised, feedbackBefore);

    click (*e.undoRedoButton);
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), feedbackBefore);
    // The knob has to follow the undone parameter, not just the parameter itself.
    EXPECT_FLOAT_EQ (static_cast<float> (e.feedbackLKnob.getValue()), feedbackBefore);

    click (*e.undoRedoButton, rightButton);
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), feedbackRandomised);

    // Nothing left to redo: a second right click changes nothing.
    click (*e.undoRedoButton, rightButton);
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), feedbackRandomised);
}

TEST_F (MainPageActions, InitResetsEveryParameterTheMutesTheOutputPlaceAndTheDelayLab)
{
    auto& e = *editor;
    setParameter ("feedbackL", 0.9f);
    setParameter ("delayR", 1234.0f);
    setParameter ("timingMode", 1.0f);
    setParameter ("outputLevel", -12.0f);
    // The mutes are flags outside the parameters, so resetting the parameters alone would leave
    // them on.
    processor->inputMuted = true;
    processor->outputMuted = true;
    e.limiterView = true;
    // Writing limiterView changes only the flag. This call applies it to the knobs and the label,
    // so that Init has a real limiter view to undo.
    e.updateOutputSection();
    // The mute was set behind the editor's back, so the label has to be put into the matching
    // state by hand.
    e.inputLabel.setText ("INPUT - MUTED", juce::dontSendNotification);
    e.deepEditPanel.delayDisplay.displayMode = 5;
    e.deepEditPanel.delayDisplay.zoomIndex = 9;
    e.deepEditPanel.delayDisplay.literalSnapshotValid = true;
    e.deepEditPanel.setPage (3);

    click (e.initButton);

    EXPECT_EQ (undoName(), "Init Korvid");
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), 0.46f);
    EXPECT_FLOAT_EQ (parameterValue ("delayR"), 661.3f);
    EXPECT_FLOAT_EQ (parameterValue ("timingMode"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue ("outputLevel"), 0.0f);
    EXPECT_FALSE (processor->inputMuted.load());
    EXPECT_FALSE (processor->outputMuted.load());
    // Init only raises a request for emptying the delay lines. The test runs no audio, so the flag
    // is still up here.
    EXPECT_TRUE (processor->delayLinesClearRequested.load());

    EXPECT_FALSE (e.limiterView);
    EXPECT_TRUE (e.outputLevelKnob.isVisible());
    EXPECT_FALSE (e.limiterThresholdKnob.isVisible());
    EXPECT_EQ (e.outputLabel.getText(), "OUTPUT");
    EXPECT_EQ (e.inputLabel.getText(), "INPUT");
    // The timing mode went from 1 back to 0, so the free time knob has to replace the division
    // knob again.
    EXPECT_TRUE (e.delayLKnob.isVisible());
    EXPECT_FALSE (e.syncDivLKnob.isVisible());

    EXPECT_EQ (e.deepEditPanel.delayDisplay.displayMode, 0);
    EXPECT_EQ (e.deepEditPanel.delayDisplay.zoomIndex, 4);
    EXPECT_FALSE (e.deepEditPanel.delayDisplay.literalSnapshotValid);
    EXPECT_EQ (e.deepEditPanel.currentPage, 0);
}

TEST_F (MainPageActions, PanicRaisesOnlyThePanicRequest)
{
    setParameter ("feedbackL", 0.8f);
    // Cleared after the parameter change, so that a step found below could only come from the
    // panic click.
    processor->undoManager.clearUndoHistory();

    click (editor->panicButton);

    EXPECT_TRUE (processor->panicRequested.load());
    // The button works as a trigger and must not stay lit after the click.
    EXPECT_FALSE (editor->panicButton.getToggleState());
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), 0.8f);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (MainPageActions, DelayDisplayRightClickReturnsTheDelayLabToItsDisplayPage)
{
    auto& display = editor->deepEditPanel.delayDisplay;
    display.displayMode = 6;
    display.zoomIndex = 0;
    display.literalSnapshotValid = true;
    editor->deepEditPanel.setPage (4);

    // Calling an empty std::function throws, so the test stops here if the handler was not set.
    ASSERT_TRUE (display.onRightClick != nullptr);
    display.onRightClick();

    // Mode 0, zoom 4, no snapshot and page 0 are the same state that Init leaves behind.
    EXPECT_EQ (display.displayMode, 0);
    EXPECT_EQ (display.zoomIndex, 4);
    EXPECT_FALSE (display.literalSnapshotValid);
    EXPECT_EQ (editor->deepEditPanel.currentPage, 0);
}

//==================================================================================================
// Input and output sections

TEST_F (MainPageActions, InputKnobRightClickMutesAndAnyLaterTouchReleasesTheMute)
{
    auto& e = *editor;

    click (e.inputLevelKnob, rightButton);   // no double-click action: it acts at once
    EXPECT_TRUE (processor->inputMuted.load());
    EXPECT_EQ (e.inputLabel.getText(), "INPUT - MUTED");

    click (e.inputLevelKnob, rightButton);
    EXPECT_FALSE (processor->inputMuted.load());
    EXPECT_EQ (e.inputLabel.getText(), "INPUT");

    click (e.inputLevelKnob, rightButton);
    // A plain left click is enough to release the mute, even though it doesn't move the knob.
    click (e.inputLevelKnob);
    EXPECT_FALSE (processor->inputMuted.load());
    EXPECT_EQ (e.inputLabel.getText(), "INPUT");

    click (e.inputLevelKnob, rightButton);
    setParameter ("inputLevel", -6.0f);   // any change of the level, automation included
    EXPECT_FALSE (processor->inputMuted.load());
    EXPECT_EQ (e.inputLabel.getText(), "INPUT");

    click (e.inputLevelKnob, rightButton);
    doubleClick (e.inputLevelKnob);
    EXPECT_FALSE (processor->inputMuted.load());
    EXPECT_EQ (e.inputLabel.getText(), "INPUT");
    // The level was -6 from the step above, so 0 shows that the double click also reset the value.
    EXPECT_FLOAT_EQ (parameterValue ("inputLevel"), 0.0f);
}

TEST_F (MainPageActions, OutputKnobRightClickSwitchesToTheLimiterOnlyAfterTheDoubleClickWindow)
{
    auto& e = *editor;

    click (e.outputLevelKnob, rightButton);
    // Nothing may change yet, as a second click could still turn this into a double click.
    EXPECT_FALSE (e.limiterView);
    waitForSingleRightClick();

    EXPECT_TRUE (e.limiterView);
    EXPECT_TRUE (e.limiterThresholdKnob.isVisible());
    EXPECT_FALSE (e.outputLevelKnob.isVisible());
    EXPECT_EQ (e.outputLabel.getText(), "LIMITER");

    // The limiter knob takes the place of the output knob and needs the same right click, or there
    // would be no way back.
    click (e.limiterThresholdKnob, rightButton);
    waitForSingleRightClick();
    EXPECT_FALSE (e.limiterView);
    EXPECT_TRUE (e.outputLevelKnob.isVisible());
    EXPECT_EQ (e.outputLabel.getText(), "OUTPUT");
}

TEST_F (MainPageActions, OutputKnobRightDoubleClickTogglesTheMuteAndAValueChangeReleasesIt)
{
    auto& e = *editor;

    doubleClick (e.outputLevelKnob, rightButton);
    // The wait gives a leftover single-click action time to fire. If the double click had not
    // cancelled it, the limiter view would be on below.
    waitForSingleRightClick();
    EXPECT_TRUE (processor->outputMuted.load());
    EXPECT_FALSE (e.limiterView);
    EXPECT_EQ (e.outputLabel.getText(), "OUTPUT - MUTED");

    doubleClick (e.outputLevelKnob, rightButton);
    EXPECT_FALSE (processor->outputMuted.load());
    EXPECT_EQ (e.outputLabel.getText(), "OUTPUT");

    doubleClick (e.outputLevelKnob, rightButton);
    setParameter ("outputLevel", -3.0f);
    EXPECT_FALSE (processor->outputMuted.load());
    EXPECT_EQ (e.outputLabel.getText(), "OUTPUT");
}

TEST_F (MainPageActions, OutputSectionLeftDoubleClickResetsBothLevelsTheMuteAndTheView)
{
    auto& e = *editor;
    setParameter ("outputLevel", -9.0f);
    setParameter ("limiterThreshold", -12.0f);
    click (e.outputLevelKnob, rightButton);
    waitForSingleRightClick();
    // By now the limiter knob is the visible one. The mute belongs to the output as a whole, so it
    // can be set from either knob.
    doubleClick (e.limiterThresholdKnob, rightButton);
    ASSERT_TRUE (processor->outputMuted.load());
    ASSERT_EQ (e.outputLabel.getText(), "LIMITER - MUTED");

    // One double click on the limiter knob resets the level knob too, though that one is hidden:
    // -9 goes to 0 and -12 to -0.3.
    doubleClick (e.limiterThresholdKnob);

    EXPECT_FLOAT_EQ (parameterValue ("outputLevel"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue ("limiterThreshold"), -0.3f);
    EXPECT_FALSE (processor->outputMuted.load());
    EXPECT_FALSE (e.limiterView);
    EXPECT_TRUE (e.outputLevelKnob.isVisible());
    EXPECT_FALSE (e.limiterThresholdKnob.isVisible());
    EXPECT_EQ (e.outputLabel.getText(), "OUTPUT");
}

//==================================================================================================
// Dry/wet knobs

TEST_F (MainPageActions, DryWetRightClickTogglesBypassAndTheLinkGivesBothChannelsTheNewState)
{
    auto& e = *editor;
    struct Case { bool link; bool leftBefore, rightBefore; int channel; bool leftAfter, rightAfter; };

    // The clicked channel flips, and the link copies its new state instead of flipping the other
    // side too. In the third row left goes from off to on and right stays on; flipping both would
    // switch right off.
    for (const auto& c : { Case { false, false, true, 0, true, true },
                           Case { false, false, false, 1, false, true },
                           Case { true, false, true, 0, true, true },
                           Case { true, true, false, 1, true, true },
                           Case { true, true, true, 0, false, false } })
    {
        setParameter ("linkMix", c.link ? 1.0f : 0.0f);
        setParameter ("bypassL", c.leftBefore ? 1.0f : 0.0f);
        setParameter ("bypassR", c.rightBefore ? 1.0f : 0.0f);

        click (c.channel == 0 ? e.mixLKnob : e.mixRKnob, rightButton);
        EXPECT_FALSE (parameterIsOn ("bypassL") != c.leftBefore || parameterIsOn ("bypassR") != c.rightBefore)
            << "the single right click waits for a possible second one";
        waitForSingleRightClick();

        EXPECT_EQ (parameterIsOn ("bypassL"), c.leftAfter) << "link " << c.link << ", channel " << c.channel;
        EXPECT_EQ (parameterIsOn ("bypassR"), c.rightAfter) << "link " << c.link << ", channel " << c.channel;
    }
}

TEST_F (MainPageActions, DryWetRightDoubleClickKillsTheTailAndMovingTheKnobReleasesIt)
{
    auto& e = *editor;

    doubleClick (e.mixRKnob, rightButton);
    waitForSingleRightClick();
    // Index 0 is the left channel and 1 the right, and without the link only the clicked side is
    // affected.
    EXPECT_FALSE (processor->tailKilled[0].load());
    EXPECT_TRUE (processor->tailKilled[1].load());
    EXPECT_FALSE (processor->clearRequested[0].load());
    EXPECT_TRUE (processor->clearRequested[1].load());
    EXPECT_FALSE (parameterIsOn ("bypassR"));   // the single right click never ran

    setParameter ("mixR", 0.7f);
    EXPECT_FALSE (processor->tailKilled[1].load());
    EXPECT_TRUE (processor->clearRequested[1].load());   // the line is still emptied once faded

    // The request from the first half is still raised, so it is lowered by hand. Otherwise the
    // check for channel 1 below would pass on the old value.
    processor->clearRequested[1] = false;
    setParameter ("linkMix", 1.0f);
    doubleClick (e.mixLKnob, rightButton);
    EXPECT_TRUE (processor->tailKilled[0].load());
    EXPECT_TRUE (processor->tailKilled[1].load());
    EXPECT_TRUE (processor->clearRequested[0].load());
    EXPECT_TRUE (processor->clearRequested[1].load());

    // With the link on, moving either knob lets both tails return.
    setParameter ("mixL", 0.3f);
    // Only the left mix moved, yet both flags fall, because the kill was linked as well.
    EXPECT_FALSE (processor->tailKilled[0].load());
    EXPECT_FALSE (processor->tailKilled[1].load());
}

//==================================================================================================
// Delay transforms

TEST_F (MainPageActions, FreeTransformsScaleTheDelayTimeWithinItsRange)
{
    auto& e = *editor;
    struct Case { juce::TextButton* button; const char* id; float before, after; };

    // The results are held between 0.05 and 8000 ms: half of 0.07 would be 0.035 and stops at
    // 0.05, while 4 * 3000 would be 12000 and stops at 8000. A time already at the top stays where
    // it is.
    for (const auto& c : { Case { &e.halveLButton, "delayL", 1000.0f, 500.0f },
                           Case { &e.halveLButton, "delayL", 0.07f, 0.05f },
                           Case { &e.doubleRButton, "delayR", 300.0f, 600.0f },
                           Case { &e.tripleRButton, "delayR", 100.0f, 300.0f },
                           Case { &e.quadrupleLButton, "delayL", 250.0f, 1000.0f },
                           Case { &e.quadrupleLButton, "delayL", 3000.0f, 8000.0f },
                           Case { &e.doubleRButton, "delayR", 8000.0f, 8000.0f } })
    {
        setParameter (c.id, c.before);
        // Read again for each row, so the comparison covers just this one click.
        const float divisionL = parameterValue ("syncDivL"), divisionR = parameterValue ("syncDivR");
        click (*c.button);
        EXPECT_FLOAT_EQ (parameterValue ("syncDivL"), divisionL);   // FREE leaves the divisions alone
        EXPECT_FLOAT_EQ (parameterValue ("syncDivR"), divisionR);
        EXPECT_NEAR (parameterValue (c.id), c.after, 0.006f) << c.button->getButtonText() << " on " << c.before;
    }
}

TEST_F (MainPageActions, SyncTransformsPickTheNearestDivisionByLength)
{
    auto& e = *editor;
    setParameter ("timingMode", 1.0f);
    ASSERT_TRUE (e.halveLButton.isVisible());

    struct Case { juce::TextButton* button; const char* id; int before, after; };

    // Counted in quarter notes, 1/8D is 0.75 and its half 0.375, which lies nearer to 1/8T (0.333)
    // than to 1/8 (0.5). Twice 1/2T is 2.667 and goes to 1/2D (3), not 1/2 (2). The index doesn't
    // follow the length: 1/64T comes after 1/64 though it is shorter, so halving can raise the
    // index.
    for (const auto& c : { Case { &e.halveLButton, "syncDivL", 0, 1 },        // 1/64 -> 1/64T
                           Case { &e.halveRButton, "syncDivR", 8, 7 },        // 1/8D -> 1/8T
                           Case { &e.doubleLButton, "syncDivL", 13, 14 },     // 1/2T -> 1/2D
                           Case { &e.tripleRButton, "syncDivR", 9, 14 },      // 1/4 -> 1/2D
                           Case { &e.quadrupleLButton, "syncDivL", 12, 16 },  // 1/2 -> 2/1
                           Case { &e.halveLButton, "syncDivL", 9, 6 },        // 1/4 -> 1/8
                           Case { &e.doubleRButton, "syncDivR", 17, 17 },     // 4/1 stays
                           Case { &e.tripleRButton, "syncDivR", 17, 17 },
                           Case { &e.quadrupleRButton, "syncDivR", 17, 17 } })
    {
        setParameter (c.id, static_cast<float> (c.before));
        click (*c.button);
        EXPECT_FLOAT_EQ (parameterValue (c.id), static_cast<float> (c.after))
            << c.button->getButtonText() << " on division " << c.before;
    }

    EXPECT_FLOAT_EQ (parameterValue ("delayL"), 437.5f);   // SYNC leaves the free times alone
}

TEST_F (MainPageActions, TransformsFollowTheTimeLinkLikeAKnobEdit)
{
    auto& e = *editor;
    setParameter ("linkTime", 1.0f);
    setParameter ("delayL", 200.0f);
    setParameter ("delayR", 900.0f);

    // Left is still 200 although right was set to 900 after it, so plain parameter writes aren't
    // mirrored and the click does the linking. Both sides get 3 * 200 = 600; tripling each on its
    // own would give right 2700.
    click (e.tripleLButton);
    EXPECT_NEAR (parameterValue ("delayL"), 600.0f, 0.006f);
    EXPECT_NEAR (parameterValue ("delayR"), 600.0f, 0.006f);

    setParameter ("timingMode", 1.0f);
    setParameter ("syncDivL", 4.0f);
    setParameter ("syncDivR", 12.0f);
    // This time the right side leads, and left jumps from 4 to the right side's result, not to
    // twice its own length.
    click (e.doubleRButton);
    EXPECT_FLOAT_EQ (parameterValue ("syncDivR"), 15.0f);   // 1/2 -> 1/1
    EXPECT_FLOAT_EQ (parameterValue ("syncDivL"), 15.0f);
}

TEST_F (MainPageActions, ChoosingSyncInTheTimingBoxSwapsTheKnobsAndLaysTheRowsOutAgain)
{
    auto& e = *editor;
    const int freeRowY = e.halveLButton.getY();

    // The synchronous notification runs the box's listeners inside this call, so the checks below
    // need no message loop.
    e.timingModeBox.setSelectedItemIndex (1, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (parameterValue ("timingMode"), 1.0f);
    EXPECT_TRUE (e.syncDivLKnob.isVisible());
    EXPECT_FALSE (e.delayLKnob.isVisible());
    EXPECT_FALSE (e.delayLReadout.isVisible());
    // The readouts are hidden in SYNC, and the transform row moves up by 30 px.
    EXPECT_EQ (e.halveLButton.getY(), freeRowY - 30);
}
