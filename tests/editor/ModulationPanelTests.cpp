/*
 * Exercises the modulation page inside a live editor: layout, source selection, help texts,
 * undoable actions, lane switching, meters and rendering. The tests reach the panel by three
 * routes: mouse and key events through the window, direct calls such as setSection or
 * popupFinished, and parameter writes standing in for the host or undo. Results are read back from
 * parameters, undo names, control states and rendered pixels. Some of the page follows a parameter
 * only on its timer pass, so tick() comes between such a write and the check. A page must be
 * opened before its controls can take real clicks or keyboard focus.
 */
#include "ModulationPageSupport.h"

#include "editor/panels/modulation/SourceDragDescription.h"

using namespace EditorTesting;

namespace
{
    using Rect = juce::Rectangle<int>;
    using ModulationPanelPage = ModulationPageFixture;

    // One editor size with the geometry expected from it. A step is the distance between the left
    // edges of neighbours, so step minus width is the gap: 376 - 371 leaves 5 pixels between tabs.
    struct SizeCase
    {
        int editorWidth, editorHeight;
        Rect panel;
        int tabWidth, tabStep, meterWidth, meterStep;
        Rect page;
        Rect lfoBlocks[4];
        int lanePitch, laneWidth;
    };

    // Gives c's rectangle in outer's coordinates however deeply c is nested, where getBounds()
    // would be relative to c's direct parent only. Cards sit inside a page inside the panel, so
    // pixel checks on a panel image need this.
    Rect boundsIn (juce::Component& outer, juce::Component& c)
    {
        return outer.getLocalArea (&c, c.getLocalBounds());
    }
}

TEST_F (ModulationPanelPage, LaysOutTabsMetersPagesBlocksAndLanesInWholePixels)
{
    // The rectangles are relative to each control's parent. In the first case the page spans 1502
    // of the panel's 1518 pixels, 8 in from each side, and a lane spans 1492, 5 in from each side.
    // The lane pitch stays 46 in both cases: lane 16 starts at 5 + 15 * 46 = 695 and ends at 739,
    // which still fits the smaller page height of 748.
    const SizeCase cases[] = {
        { 1540, 1000, { 11, 87, 1518, 902 }, 371, 376, 147, 150, { 8, 106, 1502, 788 },
          { { 4, 4, 742, 385 }, { 756, 4, 742, 385 }, { 4, 399, 742, 385 }, { 756, 399, 742, 385 } }, 46, 1492 },
        { 1300, 960, { 11, 87, 1278, 862 }, 311, 316, 123, 126, { 8, 106, 1262, 748 },
          { { 4, 4, 622, 365 }, { 636, 4, 622, 365 }, { 4, 379, 622, 365 }, { 636, 379, 622, 365 } }, 46, 1252 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.editorWidth);
        // Both cases resize the same editor, so the second one also proves that an already laid
        // out page follows a later size change.
        editor->setSize (c.editorWidth, c.editorHeight);
        // An ASSERT, since the sizes below are derived from the panel's: with a wrong panel they
        // would just fail in a long list.
        ASSERT_EQ (panel.getBounds(), c.panel);

        juce::TextButton* tabs[] = { &panel.lfoTab, &panel.wanderTab, &panel.seqTab, &panel.matrixTab };

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (tabs[i]->getBounds(), Rect (8 + i * c.tabStep, 8, c.tabWidth, 34)) << "tab " << i;

        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (panel.sourceMeters[(size_t) i].getBounds(), Rect (8 + i * c.meterStep, 47, c.meterWidth, 54))
                << "meter " << i;

        // Three of these pages are hidden at this point, yet they must have their bounds already,
        // so that a page is in place when its tab opens it.
        for (auto* page : { &panel.lfoPage, &panel.wanderPage, &panel.seqPage, &panel.matrixPage })
            EXPECT_EQ (page->getBounds(), c.page);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (panel.lfoSections[(size_t) i].card.getBounds(), c.lfoBlocks[i]) << "LFO " << i + 1;
            // The Wander cards share the two by two grid of the LFO cards, hence the same expected
            // rectangles.
            EXPECT_EQ (panel.wanderSections[(size_t) i].card.getBounds(), c.lfoBlocks[i]) << "Wander " << i + 1;
        }

        for (int r = 0; r < 16; ++r)
        {
            auto& row = panel.matrixRows[(size_t) r];
            EXPECT_EQ (row.area.getBounds(), Rect (5, 5 + r * c.lanePitch, c.laneWidth, c.lanePitch - 2)) << "lane " << r + 1;
            // The lane's area keeps its own copy of the source box's rectangle. It must be renewed
            // with every layout, or the outline drawn during a drag would miss the box.
            EXPECT_EQ (row.area.sourceBoxBounds, row.sourceBox.getBounds());
        }

        auto& lane = panel.matrixRows[0];
        EXPECT_EQ (lane.enabledToggle.getBounds(), Rect (4, 2, 74, 40));
        EXPECT_EQ (lane.sourceBox.getBounds(), Rect (84, 3, 114, 38));
        EXPECT_EQ (lane.destinationBox.getBounds(), Rect (202, 3, 172, 38));
        // The slider takes what the fixed-width controls leave: 1492 - 384 = 1108 pixels from x =
        // 380, ending at 1488, 4 short of the lane's right edge.
        EXPECT_EQ (lane.depthSlider.getBounds(), Rect (380, 2, c.laneWidth - 384, 40));
    }
}

// At the default size: an LFO block's header and timing rows, and its knob row as the timing
// and wave change (the row follows on the next refresh).
TEST_F (ModulationPanelPage, LfoBlockRowsFollowSyncAndWave)
{
    // The knob row shares 718 pixels, the 742 of the card less 12 at each side, in whole-pixel
    // columns: 239 for three, 179 for four, 143 for five. A knob is centred in its column, so
    // PHASE starts at 12 + (239 - 138) / 2 = 62.
    auto& lfo = panel.lfoSections[0];
    EXPECT_EQ (lfo.header.getBounds(), Rect (12, 8, 70, 34));
    EXPECT_EQ (lfo.dice.getBounds(), Rect (695, 9, 34, 32));
    EXPECT_EQ (lfo.syncButton.getBounds(), Rect (84, 11, 54, 28));
    EXPECT_EQ (lfo.retrigButton.getBounds(), Rect (276, 11, 64, 28));
    EXPECT_EQ (lfo.shapeBox.getBounds(), Rect (64, 51, 176, 28));
    EXPECT_EQ (lfo.rateCaption().getText(), "DIV");
    EXPECT_EQ (lfo.rateCaption().getBounds(), Rect (256, 50, 36, 30));
    EXPECT_EQ (lfo.divisionBox.getBounds(), Rect (292, 51, 150, 28));
    EXPECT_TRUE (lfo.divisionBox.isVisible());
    EXPECT_FALSE (lfo.rateKnob.isVisible());
    EXPECT_FALSE (lfo.smoothKnob.isVisible());

    // Synced Sine: PHASE, FADE, OFFSET in three 239-wide columns with 128-pixel knobs.
    EXPECT_EQ (lfo.captions[2].getBounds(), Rect (12, 156, 239, 20));
    EXPECT_EQ (lfo.phaseKnob.getBounds(), Rect (62, 176, 138, 128));
    EXPECT_EQ (lfo.offsetKnob.getBounds(), Rect (540, 176, 138, 128));

    // This wave needs the SMOOTH knob, which joins as the fourth column and narrows the others to
    // 179. PHASE stays in the first column but moves left, from 62 to 32.
    setParameter ("lfo1Wave", 6.0f);
    tick();
    EXPECT_TRUE (lfo.smoothKnob.isVisible());
    EXPECT_EQ (lfo.smoothCaption.getBounds(), Rect (12 + 3 * 179, 156, 179, 20));
    EXPECT_EQ (lfo.phaseKnob.getBounds(), Rect (12 + (179 - 138) / 2, 176, 138, 128));

    // Unsynced, the rate leaves the timing row: its caption changes text and moves down to head
    // the knob row, pushing the other knobs one column right.
    setParameter ("lfo1Sync", 0.0f);
    tick();
    EXPECT_TRUE (lfo.rateKnob.isVisible());
    EXPECT_FALSE (lfo.divisionBox.isVisible());
    EXPECT_EQ (lfo.rateCaption().getText(), "RATE");
    EXPECT_EQ (lfo.rateCaption().getBounds(), Rect (12, 156, 143, 20));   // first of five columns
    EXPECT_EQ (lfo.rateKnob.getBounds(), Rect (12 + (143 - 137) / 2, 176, 137, 128));

    setParameter ("lfo1Wave", 0.0f);
    tick();
    EXPECT_FALSE (lfo.smoothKnob.isVisible());
    EXPECT_FALSE (lfo.smoothCaption.isVisible());
    // The signature starts with the LFO letters and ends with the four Wander letters, F for free
    // and S for synced. LFO 1 was freed above, the other LFOs are still synced and the Wanders
    // start free.
    EXPECT_EQ (panel.timingSignature, "F-S-S-S-FFFF");
}

// Wanders start free where LFOs start synced, so this runs the switch in the opposite direction.
// The signature then has its S in third place among the last four letters.
TEST_F (ModulationPanelPage, WanderSyncSwapsTheRateKnobForThePeriodBox)
{
    auto& wander = panel.wanderSections[2];
    EXPECT_FALSE (wander.periodBox.isVisible());
    EXPECT_EQ (wander.rateCaption().getText(), "RATE");

    setParameter ("wander3Sync", 1.0f);
    tick();
    EXPECT_TRUE (wander.periodBox.isVisible());
    EXPECT_FALSE (wander.rateKnob.isVisible());
    EXPECT_EQ (wander.rateCaption().getText(), "PERIOD");
    EXPECT_EQ (wander.periodBox.getBounds(), Rect (76, 51, 160, 28));
    EXPECT_EQ (panel.timingSignature, "S-S-S-S-FFSF");
}

// Sources 0 to 3 are LFOs, 4 to 7 Wanders, and 8 and 9 sequencers. Selecting a source also opens
// its section, while setSection() leaves the selected source alone, so the two may differ.
TEST_F (ModulationPanelPage, SectionAndSourceAreClampedAndKeepTheirInvariants)
{
    struct Case { bool select; int argument; int section; int source; };
    // The cases run in order on one panel and each inherits the state left before it. For example,
    // 12 is clamped to source 9, a sequencer, which opens section 2; -5 then becomes source 0 and
    // returns to section 0.
    const Case cases[] = {
        { false, -1, 0, 0 }, { false, 9, 3, 0 }, { false, 2, 2, 0 },
        { true, 12, 2, 9 }, { true, -5, 0, 0 }, { true, 6, 1, 6 }, { true, 5, 1, 5 },
    };

    juce::Component* pages[] = { &panel.lfoPage, &panel.wanderPage, &panel.seqPage, &panel.matrixPage };
    juce::Button* tabs[] = { &panel.lfoTab, &panel.wanderTab, &panel.seqTab, &panel.matrixTab };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.select ? "selectSource " : "setSection ") + juce::String (c.argument));

        if (c.select)
            panel.selectSource (c.argument);
        else
            panel.setSection (c.argument);

        EXPECT_EQ (panel.currentSection, c.section);
        EXPECT_EQ (panel.selectedSource, c.source);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (pages[i]->isVisible(), i == c.section);
            EXPECT_EQ (tabs[i]->getToggleState(), i == c.section);
        }

        // Compared through the meter's own index, so exactly the selected meter is marked and a
        // mark left on the previous one would fail.
        for (auto& meter : panel.sourceMeters)
            EXPECT_EQ (meter.selected, meter.sourceIndex == c.source);
    }
}

// Clicking meter W3 on the LFOs page opens WANDER and frames Wander 3 in magenta; a click on LFO
// card 2 moves the frame without a page change; a right click selects nothing.
TEST_F (ModulationPanelPage, ClicksSelectSourcesAndTheFrameFollows)
{
    click (panel.sourceMeters[6]);
    EXPECT_EQ (panel.currentSection, 1);
    EXPECT_EQ (panel.selectedSource, 6);

    // click() may have slid the window left to bring the meter under the pointer; this puts it
    // back at the origin.
    editor->setTopLeftPosition (0, 0);
    auto image = render (panel);
    const auto frame = boundsIn (panel, panel.wanderSections[2].card);
    // The frame is sampled at the middle of the card's top edge, clear of the corners.
    EXPECT_TRUE (pixelIs (image, frame.getCentreX(), frame.getY(), juce::Colour (0xffef3eff), 40));
    saveSnapshot (image, "modulation-wander");

    // On the card's header row, between its toggles and its dice: no control of its own.
    auto& card = panel.lfoSections[1].card;
    // pointOn() adds this offset to the card's centre, so the y terms cancel to 24 and x becomes
    // half the width plus 80: 451 on a 742-wide card, between RETRIG, ending at 340, and the dice
    // at 695.
    const juce::Point<int> header (80, 24 - card.getHeight() / 2);
    // The tab changes the page only, so Wander 3 is still selected when the right click arrives.
    // The card clicks are spelled out because click() can aim only at a control's centre.
    click (panel.lfoTab);
    mouse.pause();
    mouse.click (pointOn (card, header), rightButton);
    EXPECT_EQ (panel.selectedSource, 6);

    mouse.pause();
    mouse.click (pointOn (card, header), leftButton);
    EXPECT_EQ (panel.currentSection, 0);
    EXPECT_EQ (panel.selectedSource, 1);
}

TEST_F (ModulationPanelPage, HelpTextsAppearOnlyInHelpMode)
{
    auto& lfo = panel.lfoSections[0];
    // Controls of different classes from all four sections, held through the tooltip base class
    // they share. Several are on pages not shown, so help must reach hidden controls too.
    const std::vector<juce::SettableTooltipClient*> sample { &panel.lfoTab, &panel.sourceMeters[9], &lfo.syncButton,
                                                             &lfo.shapeBox, &lfo.smoothKnob, &lfo.card,
                                                             &panel.wanderSections[3].feelKnob,
                                                             &panel.seqSections[1].stepPainter,
                                                             &panel.seqSections[0].dice,
                                                             &panel.matrixRows[15].destinationBox,
                                                             &panel.matrixRows[0].enabledToggle };

    for (auto* control : sample)
        EXPECT_TRUE (control->getTooltip().isEmpty());

    panel.applyHelpTooltips (true);

    for (auto* control : sample)
        EXPECT_TRUE (control->getTooltip().isNotEmpty());

    EXPECT_EQ (lfo.syncButton.getTooltip(), "SYNC: use musical divisions instead of Hz. Korvid LFOs default to synced.");
    EXPECT_TRUE (panel.sourceMeters[9].getTooltip().startsWith ("MINI DISPLAY: live history of this Sequencer (pre-Matrix"));
    EXPECT_TRUE (panel.sourceMeters[4].getTooltip().startsWith ("MINI DISPLAY: live history of this Wander "));
    // Help mode still leaves these without a text: an LFO card has one, a Wander card has none.
    EXPECT_TRUE (panel.wanderSections[0].card.getTooltip().isEmpty());
    EXPECT_TRUE (lfo.header.getTooltip().isEmpty());

    panel.applyHelpTooltips (false);

    for (auto* control : sample)
        EXPECT_TRUE (control->getTooltip().isEmpty());
}

//==================================================================================================
// The page's actions, each one named undo step.

TEST_F (ModulationPanelPage, LfoDiceRandomisesOnlyTheShapeAndTimingOfItsLfo)
{
    // Gives the four switches known values and clears the undo history, so the name read below can
    // come only from the dice.
    arrange ({ { "lfo3Sync", 0.0f }, { "lfo3PlaySync", 0.0f }, { "lfo3Unipolar", 1.0f }, { "lfo3Retrigger", 1.0f } });
    click (panel.lfoSections[2].dice);

    EXPECT_EQ (undoName(), "Randomise LFO 3");
    EXPECT_EQ (parameterValue ("lfo3Sync"), 0.0f);
    EXPECT_EQ (parameterValue ("lfo3PlaySync"), 0.0f);
    EXPECT_EQ (parameterValue ("lfo3Unipolar"), 1.0f);
    EXPECT_EQ (parameterValue ("lfo3Retrigger"), 1.0f);
}

// One button with two roles: the left button randomises, the right one flips a parameter that the
// button's toggle state displays. Each right click names its undo step after the state it leads
// to.
TEST_F (ModulationPanelPage, SeqDiceRandomisesOnLeftClickAndTogglesAutoOnRightClick)
{
    panel.setSection (2);
    auto& dice = panel.seqSections[1].dice;

    click (dice, rightButton);
    EXPECT_EQ (undoName(), "SEQ 2 auto-randomise on");
    EXPECT_TRUE (dice.getToggleState());
    EXPECT_EQ (parameterValue ("seq2AutoRandom"), 1.0f);

    click (dice, rightButton);
    EXPECT_EQ (undoName(), "SEQ 2 auto-randomise off");
    EXPECT_FALSE (dice.getToggleState());

    click (panel.seqSections[0].dice);
    EXPECT_EQ (undoName(), "Randomise SEQ 1");

    // AUTO follows the parameter when undo (or a preset, or the host) changes it.
    setParameter ("seq2AutoRandom", 1.0f);
    // The dice shows a parameter change made elsewhere only after the timer pass.
    tick();
    EXPECT_TRUE (dice.getToggleState());
}

// The right press must be taken as a clear alone. If the button also handled it as a normal click,
// the lane would be flipped as well and the undo list would not hold just one entry.
TEST_F (ModulationPanelPage, RightPressOnALaneSwitchClearsTheLaneWithoutFlippingIt)
{
    arrange ({ { "mod5Enabled", 1.0f }, { "mod5Source", 3.0f }, { "mod5Destination", 7.0f }, { "mod5Depth", 40.0f } });
    panel.setSection (3);
    auto& row = panel.matrixRows[4];
    ASSERT_TRUE (row.enabledToggle.getToggleState());

    click (row.enabledToggle, rightButton);
    // copyState() flushes pending parameter values into the state tree, and with them into the
    // undo history, so that the list checked next is complete.
    processor->parameters.copyState();

    EXPECT_EQ (processor->undoManager.getUndoDescriptions(), juce::StringArray ("Clear Mod 5"));
    EXPECT_EQ (parameterValue ("mod5Enabled"), 0.0f);
    EXPECT_EQ (parameterValue ("mod5Source"), 0.0f);
    EXPECT_EQ (parameterValue ("mod5Destination"), 0.0f);
    // Clearing resets the switch, source and destination but keeps the depth.
    EXPECT_EQ (parameterValue ("mod5Depth"), 40.0f);
    EXPECT_EQ (row.sourceBox.getText(), "Off");
    EXPECT_EQ (row.destinationBox.getText(), "Off");
    EXPECT_FALSE (row.enabledToggle.getToggleState());
    EXPECT_FALSE (row.enabledToggle.isDown());

    // Source and destination are both Off here, so a direct click on the switch is not held to the
    // rule that a lane must be complete.
    click (row.enabledToggle);   // a left click flips it
    EXPECT_EQ (parameterValue ("mod5Enabled"), 1.0f);
}

//==================================================================================================
// The lane auto-enable rule: the user's own choices switch a lane, the parameter never does.

TEST_F (ModulationPanelPage, UserChoicesSwitchTheLaneOnWhenCompleteAndOffWhenNot)
{
    // popupFinished() takes the popup's item ID, which counts from 1, while the parameter counts
    // from 0: item 4 stores 3, item 1 stores 0, which is Off. A result of 0 means that nothing was
    // chosen.
    auto& row = panel.matrixRows[1];

    row.destinationBox.popupFinished (4);   // "Feedback L", the source still Off
    EXPECT_EQ (parameterValue ("mod2Destination"), 3.0f);
    EXPECT_EQ (parameterValue ("mod2Enabled"), 0.0f);

    row.sourceBox.popupFinished (6);        // "Wander 1"
    EXPECT_EQ (parameterValue ("mod2Source"), 5.0f);
    EXPECT_EQ (parameterValue ("mod2Enabled"), 1.0f);

    // Neither a dismissed popup nor choosing the current item again may disturb a lane that is on.
    row.sourceBox.popupFinished (0);        // dismissed
    row.sourceBox.popupFinished (6);        // the same item again
    EXPECT_EQ (parameterValue ("mod2Enabled"), 1.0f);

    // Taking away either half makes the lane incomplete, which switches it off.
    row.destinationBox.popupFinished (1);   // "Off"
    EXPECT_EQ (parameterValue ("mod2Enabled"), 0.0f);
}

// The arrow keys on a focused box are the user's choices too, and as with the popup the box's
// parameter is written before the lane switches, at once.
TEST_F (ModulationPanelPage, ArrowKeysChooseAsThePopupDoes)
{
    arrange ({ { "mod2Source", 5.0f } });   // "Wander 1", no destination yet
    panel.setSection (3);
    auto& row = panel.matrixRows[1];
    // Focus can be taken only by a control that is showing, hence the page change first. The keys
    // below go to whatever has the focus, so the test stops if the box did not get it.
    row.destinationBox.grabKeyboardFocus();
    ASSERT_TRUE (row.destinationBox.hasKeyboardFocus (false));

    struct Case { int key; float destination; bool enabled; juce::StringArray written; };
    // Each key starts from the destination the previous one left. Going 0 to 1 completes the lane
    // and writes both parameters; 1 to 2 and back keep it complete, so the switch is not written
    // again; 1 to 0 writes both once more. At the top, up writes nothing at all.
    const Case cases[] = {
        { juce::KeyPress::downKey, 1.0f, true, { "mod2Destination", "mod2Enabled" } },   // "Delay L"
        { juce::KeyPress::rightKey, 2.0f, true, { "mod2Destination" } },                  // "Delay R"
        { juce::KeyPress::upKey, 1.0f, true, { "mod2Destination" } },
        { juce::KeyPress::leftKey, 0.0f, false, { "mod2Destination", "mod2Enabled" } },   // "Off"
        { juce::KeyPress::upKey, 0.0f, false, {} },                                        // nothing above
    };

    for (const auto& c : cases)
    {
        // A new log for each key, so its list holds the writes of that key alone. It is read
        // without pumping messages, which proves the writes happen during the key press itself.
        ParameterWriteLog log (*processor, { "mod2Destination", "mod2Enabled" });
        editor->getPeer()->handleKeyPress (juce::KeyPress (c.key));

        EXPECT_EQ (log.written, c.written) << log.written.joinIntoString (", ");
        EXPECT_EQ (parameterValue ("mod2Destination"), c.destination);
        EXPECT_EQ (parameterValue ("mod2Enabled"), c.enabled ? 1.0f : 0.0f);
    }
}

// The column popup opened and an item clicked with the display's pointer: the whole way from the
// click on the box through the popup's own result to the parameter and the lane.
TEST_F (ModulationPanelPage, ChoosingFromTheOpenPopupSetsTheParameterThenSwitchesTheLane)
{
    arrange ({ { "mod2Destination", 3.0f } });   // "Feedback L", the source still Off
    panel.setSection (3);
    auto& row = panel.matrixRows[1];
    // Created after arrange(), whose own writes would otherwise be able to reach the log.
    ParameterWriteLog log (*processor, { "mod2Source", "mod2Enabled" });

    chooseFromPopup (row.sourceBox, "Wander 1");

    // The popup delivers its result later, through the message loop, so the test waits for both
    // writes before it checks their order.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.written.size() == 2; }, 5000)) << log.written.joinIntoString (", ");
    EXPECT_EQ (log.written, juce::StringArray ("mod2Source", "mod2Enabled"));
    EXPECT_EQ (parameterValue ("mod2Source"), 5.0f);
    EXPECT_EQ (parameterValue ("mod2Enabled"), 1.0f);
    EXPECT_TRUE (row.enabledToggle.getToggleState());
    EXPECT_FALSE (row.sourceBox.isPopupActive());
}

// A drop is less strict than the boxes: choosing a source there with the destination Off leaves
// the lane off, but a drop switches it on.
TEST_F (ModulationPanelPage, DroppedSourceSwitchesTheLaneOnEvenWithoutADestination)
{
    auto& row = panel.matrixRows[4];
    // The drop passes a source index counted from 0, and the parameter reserves 0 for Off, so 9 is
    // stored as 10.
    row.area.onSourceDropped (9);
    processor->parameters.copyState();

    EXPECT_EQ (parameterValue ("mod5Source"), 10.0f);
    EXPECT_EQ (parameterValue ("mod5Destination"), 0.0f);
    EXPECT_EQ (parameterValue ("mod5Enabled"), 1.0f);
    EXPECT_EQ (undoName(), "Assign SEQ 2 to Mod 5");
    EXPECT_TRUE (row.enabledToggle.getToggleState());
}

// A state restores its lane children in saved order (Depth, Destination, Enabled, Source): a lane
// saved off with a source and a destination must come back off with the editor open.
TEST_F (ModulationPanelPage, AStateWithADisabledCompleteLaneLoadsDisabled)
{
    // A second processor, with no editor, writes the state, so the saved switch is exactly the
    // value set here.
    KorvidAudioProcessor saved;
    saved.setParameterValue ("mod3Source", 2.0f);
    saved.setParameterValue ("mod3Destination", 4.0f);
    saved.setParameterValue ("mod3Enabled", 0.0f);
    juce::MemoryBlock blob;
    saved.getStateInformation (blob);

    processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    // Lets updates queued by the restore reach the controls. A lane switched on late by one of
    // them would show up in the checks below.
    pumpMessages (100);
    tick();

    auto& row = panel.matrixRows[2];
    EXPECT_EQ (row.sourceBox.getText(), "LFO 2");
    EXPECT_EQ (row.destinationBox.getText(), "Feedback R");
    EXPECT_FALSE (row.enabledToggle.getToggleState());
    EXPECT_EQ (parameterValue ("mod3Enabled"), 0.0f);

    // Automation or undo that completes a switched-off lane leaves it off too.
    setParameter ("mod3Source", 0.0f);
    // The write of 0 before this one broke the lane up, so this one really completes it, from
    // parameters alone.
    setParameter ("mod3Source", 5.0f);
    pumpMessages (100);
    EXPECT_EQ (parameterValue ("mod3Enabled"), 0.0f);
}

//==================================================================================================
TEST_F (ModulationPanelPage, TimerFeedsTheMetersFromThePublishedValues)
{
    processor->sourceValues[5].store (0.7f);
    processor->sourceValues[12].store (0.4f);   // Aftertouch: no meter shows it
    // Each pass adds one entry to every meter's history, so two passes leave writeIndex at 2.
    // Messages must not be pumped in this test, or the page's own timer could add more.
    tick();
    tick();

    // writeIndex is the slot to be filled next in a ring of 64. Adding 63 steps back one without
    // going negative: 2 gives 65 % 64 = 1, and 0 gives 63.
    const auto newest = [] (const SourceMeter& m) { return m.history[(size_t) ((m.writeIndex + 63) % 64)]; };
    EXPECT_FLOAT_EQ (newest (panel.sourceMeters[5]), 0.7f);
    // The neighbouring meter stays at zero, so each one reads its own source's value.
    EXPECT_FLOAT_EQ (newest (panel.sourceMeters[4]), 0.0f);
    EXPECT_EQ (panel.sourceMeters[5].writeIndex, 2);
}

// Each section rendered for a person to look at, with the selected block framed in its family
// colour and the current tab in the toggled purple.
TEST_F (ModulationPanelPage, RendersEverySection)
{
    // One step and one lane are filled in so that the sequencer and matrix pages have something to
    // show.
    setParameter ("seq1Step03", 1.0f);
    setParameter ("mod1Source", 1.0f);
    setParameter ("mod1Destination", 1.0f);
    const char* const names[] = { "modulation-lfos", "modulation-wander", "modulation-seq", "modulation-matrix" };
    // Selecting one of these sources opens its section by itself: 0, 5 and 8 lead to sections 0, 1
    // and 2. The matrix has no source of its own, so -1 makes the loop open it directly and skip
    // the frame check.
    const int sources[] = { 0, 5, 8, -1 };

    for (int section = 0; section < 4; ++section)
    {
        if (sources[section] >= 0)
            panel.selectSource (sources[section]);
        else
            panel.setSection (section);

        tick();
        const auto image = render (panel);
        saveSnapshot (image, names[section]);

        if (sources[section] >= 0)
        {
            // The block is looked up from the source, then placed in panel coordinates to match
            // the image.
            const auto frame = boundsIn (panel, panel.blockOf (sources[section]));
            EXPECT_TRUE (pixelIs (image, frame.getCentreX(), frame.getY(),
                                  SourceFamilies::colourOf (sources[section]), 45)) << names[section];
        }
    }

    std::cout << "snapshots in "
              << juce::File::getCurrentWorkingDirectory().getChildFile ("editor-snapshots").getFullPathName() << "\n";
}
