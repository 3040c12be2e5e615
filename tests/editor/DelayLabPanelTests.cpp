/*
 * Drives the Delay Lab panel inside the editor and checks which controls each page shows, where
 * they stand, and how they follow parameters, modulation and help mode. The fixture finds cells by
 * name and reads the properties the panel leaves on its knobs. Clicks and setPage calls take
 * effect at once and are mostly checked directly. Parameter and modulation changes reach the panel
 * later, through the message loop, so those tests wait for the expected state with a time limit
 * before they go on.
 */
#include "DelayLabTestSupport.h"

using namespace EditorTesting;

namespace
{
    struct DelayLabPanel : public DelayLabFixture
    {
        // Finds a cell whether or not its page is showing, so a test may take a reference on one
        // page and go on using it after a page change.
        ControlCell& cell (const char* name)
        {
            auto* found = panel().findCell (name);
            EXPECT_NE (found, nullptr) << name;
            return *found;
        }

        juce::Component& control (const char* name) { return *cell (name).control; }

        // Gives knobs before choice boxes, the order in which delayLabPages() lists them, so a
        // page can be compared as a whole. A cell counts if either half shows, so a caption left
        // standing without its control makes the comparison fail.
        std::vector<juce::String> visibleCellNames()
        {
            std::vector<juce::String> names;

            for (const auto* cells : { &panel().knobCells, &panel().choiceCells })
                for (const auto& c : *cells)
                    if (c->control->isVisible() || c->label->isVisible())
                        names.push_back (c->name);

            return names;
        }

        // Cyan title pixels in the strip between the tabs and the display.
        int titlePixels()
        {
            // The panel is rendered by itself, so the strip, which is in panel coordinates,
            // indexes the image directly.
            const auto image = render (panel());
            const auto strip = titleStrip();
            int count = 0;

            for (int y = strip.getY(); y < strip.getBottom(); ++y)
                for (int x = strip.getX(); x < strip.getRight(); ++x)
                    count += isTitleCyan (image.getPixelAt (x, y)) ? 1 : 0;

            return count;
        }

        // A component that is no tooltip client reads as having no text, so it would fail the
        // check made while help is on.
        juce::String tooltipOf (juce::Component& component)
        {
            auto* client = dynamic_cast<juce::TooltipClient*> (&component);
            return client != nullptr ? client->getTooltip() : juce::String();
        }

        // Matrix row 1 routes LFO 1 to a destination (1-based, as the choice stores it).
        void routeFirstLfo (int destination, float depthPercent)
        {
            setParameter (KorvidAudioProcessor::modParamID (0, "Enabled"), 1.0f);
            setParameter (KorvidAudioProcessor::modParamID (0, "Source"), 1.0f);
            setParameter (KorvidAudioProcessor::modParamID (0, "Destination"), static_cast<float> (destination));
            setParameter (KorvidAudioProcessor::modParamID (0, "Depth"), depthPercent);
        }

        // An absent property reads as false, so this cannot tell a knob that was never marked from
        // one whose route was switched off.
        static bool assignedOn (juce::Component& knob)
        {
            return knob.getProperties().getWithDefault (OmbraLookAndFeel::modAssignedProperty, false);
        }

        static double deltaOn (juce::Component& knob)
        {
            return knob.getProperties().getWithDefault (OmbraLookAndFeel::modDeltaProperty, 0.0);
        }
    };
}

//==================================================================================================
// Pages

TEST_F (DelayLabPanel, ANewPanelShowsTheDisplayPageAloneAndItsTimerRunsOnlyWhileShown)
{
    EXPECT_EQ (panel().currentPage, DeepEditPage::display);
    EXPECT_TRUE (panel().pageButtons[0]->getToggleState());

    for (int i = 1; i < DeepEditPanel::numPages; ++i)
        EXPECT_FALSE (panel().pageButtons[i]->getToggleState());

    EXPECT_TRUE (visibleCellNames().empty());
    EXPECT_FALSE (panel().gateOnButton.isVisible());
    EXPECT_TRUE (panel().getPageTitle().isEmpty());
    EXPECT_EQ (titlePixels(), 0);
    // The pages list 8 + 8 + 4 + 4 + 4 + 4 = 32 cells. BBD LIMITER and TIME, which take the places
    // of COMPANDER and REPEATS, make it 34.
    EXPECT_EQ (panel().knobCells.size() + panel().choiceCells.size(), 34u);

    EXPECT_TRUE (panel().isTimerRunning());
    // No messages are pumped between these calls, so the timer has to start and stop within the
    // page switch itself.
    editor->showModulationPage();
    EXPECT_FALSE (panel().isTimerRunning());
    editor->showMainPage();
    EXPECT_TRUE (panel().isTimerRunning());
}

TEST_F (DelayLabPanel, TheTabsSelectTheirPageAndPagesOutOfRangeAreLimited)
{
    click (*panel().pageButtons[DeepEditPage::bbd]);
    EXPECT_EQ (panel().currentPage, DeepEditPage::bbd);

    // Compares each tab with its expected state, so the DISPLAY tab staying lit beside the new one
    // would fail too.
    for (int i = 0; i < DeepEditPanel::numPages; ++i)
        EXPECT_EQ (panel().pageButtons[i]->getToggleState(), i == DeepEditPage::bbd);

    // This title has no space before its colon, unlike the other pages' titles, and the comparison
    // is exact.
    EXPECT_EQ (panel().getPageTitle(), "DELAY LAB: BUCKET BRIGADE DELAY");
    EXPECT_GT (titlePixels(), 100);

    panel().setPage (DeepEditPage::pitch);
    EXPECT_EQ (panel().getPageTitle(), "DELAY LAB : PITCH");

    // A page number outside the range goes to the nearer end: -3 gives the first page and 42 the
    // last.
    panel().setPage (-3);
    EXPECT_EQ (panel().currentPage, DeepEditPage::display);
    panel().setPage (42);
    EXPECT_EQ (panel().currentPage, DeepEditPage::fade);
    EXPECT_EQ (panel().getPageTitle(), "DELAY LAB : FADE");
}

TEST_F (DelayLabPanel, EachPageShowsItsOwnCellsInTheirGrid)
{
    // The table names COMPANDER and REPEATS but not BBD LIMITER or TIME, so it holds only in the
    // panel's starting limiter view and gate mode.
    for (const auto& p : delayLabPages())
    {
        panel().setPage (p.page);
        EXPECT_EQ (visibleCellNames(), p.cells) << panel().pageNames[p.page];
    }

    // At the default size the controls area is (17, 69, 792, 783): columns 198 wide, the lowest
    // row standing on y 842, the one above on 700. The choice boxes come first.
    panel().setPage (DeepEditPage::character);
    // A box is inset by 8 on both sides of its column, 17 + 8 = 25 and 198 - 16 = 182, and begins
    // 106 above the foot of its row: 700 - 106 = 594.
    EXPECT_EQ (control ("TONE ROUTING").getBounds(), juce::Rectangle<int> (25, 594, 182, 32));
    // Captions are inset by 6, here in the second column: 17 + 198 + 6 = 221. They end where the
    // knob begins, 568 + 22 = 590.
    EXPECT_EQ (cell ("DELAY SLEW").label->getBounds(), juce::Rectangle<int> (221, 568, 186, 22));
    // Knobs are 110 square, centred in their column and standing on the row's foot. The fourth
    // column starts at 17 + 3 * 198 = 611, and (198 - 110) / 2 = 44 more gives 655.
    EXPECT_EQ (control ("STEREO SPREAD").getBounds(), juce::Rectangle<int> (655, 590, 110, 110));
    EXPECT_EQ (control ("CROSSFEED").getBounds(), juce::Rectangle<int> (61, 732, 110, 110));
    EXPECT_EQ (control ("DIFFUSION").getBounds(), juce::Rectangle<int> (655, 732, 110, 110));

    panel().setPage (DeepEditPage::pitch);
    // Four cells need only the lowest row, and the same offsets apply there: 842 - 106 = 736 for
    // the box, 842 - 110 = 732 for the knob.
    EXPECT_EQ (control ("WINDOW MODE").getBounds(), juce::Rectangle<int> (25, 736, 182, 32));
    EXPECT_EQ (control ("PITCH GRAIN").getBounds(), juce::Rectangle<int> (655, 732, 110, 110));

    panel().setPage (DeepEditPage::fade);
    EXPECT_EQ (control ("FALLOFF CURVE").getBounds(), juce::Rectangle<int> (655, 732, 110, 110));
    // The three buttons are 116 wide and start 120 apart, so they run from 235 to 475 + 116 = 591.
    // Their middle is 413, the middle of the controls area: 17 + 792 / 2.
    EXPECT_EQ (panel().timeChangeButtons[0]->getBounds(), juce::Rectangle<int> (235, 667, 116, 32));
    EXPECT_EQ (panel().timeChangeButtons[2]->getBounds(), juce::Rectangle<int> (475, 667, 116, 32));
}

TEST_F (DelayLabPanel, TheGatePageStandsInFourColumnsEvenWhenNarrow)
{
    panel().setPage (DeepEditPage::gate);
    panel().setSize (600, panel().getHeight());

    // Controls area 566 wide from x 17: columns of 141.
    const int bottom = panel().getHeight() - 17;
    // The box keeps its insets in the narrower column, 141 - 16 = 125. GATE ON shares that column
    // and starts 12 below the box: -116 + 32 + 12 = -72.
    EXPECT_EQ (control ("MODE").getBounds(), juce::Rectangle<int> (25, bottom - 116, 125, 32));
    EXPECT_EQ (panel().gateOnButton.getBounds(), juce::Rectangle<int> (25, bottom - 72, 125, 32));
    // Knobs keep their size and are centred, (141 - 110) / 2 = 15 in whole pixels. They end 10
    // above the bottom of the controls area: -120 + 110.
    EXPECT_EQ (control ("REPEATS").getBounds(), juce::Rectangle<int> (17 + 141 + 15, bottom - 120, 110, 110));
    EXPECT_EQ (control ("HOLD").getBounds(), juce::Rectangle<int> (17 + 282 + 15, bottom - 120, 110, 110));
    EXPECT_EQ (control ("RELEASE").getBounds(), juce::Rectangle<int> (17 + 423 + 15, bottom - 120, 110, 110));
}

TEST_F (DelayLabPanel, ARightClickOnTheCompanderShowsTheLimiterInItsPlaceAndTheChoiceOutlivesAPageChange)
{
    panel().setPage (DeepEditPage::bbd);
    auto& compander = control ("COMPANDER");
    auto& limiter = control ("BBD LIMITER");
    const auto place = compander.getBounds();

    click (compander, rightButton);
    EXPECT_TRUE (panel().limiterView);
    EXPECT_FALSE (compander.isVisible());
    EXPECT_TRUE (limiter.isVisible());
    EXPECT_EQ (limiter.getBounds(), place);
    EXPECT_FLOAT_EQ (parameterValue ("bbdCompander"), 0.0f) << "a right click does not turn the knob";

    // The view belongs to the panel and not to the page, so on the return to this page the limiter
    // has to be chosen over the compander again.
    panel().setPage (DeepEditPage::gate);
    panel().setPage (DeepEditPage::bbd);
    EXPECT_TRUE (limiter.isVisible());

    // The click now goes to the limiter, as the compander is hidden; a right click on either knob
    // turns the view over.
    click (limiter, rightButton);
    EXPECT_FALSE (panel().limiterView);
    EXPECT_TRUE (compander.isVisible());
    EXPECT_FALSE (limiter.isVisible());
}

TEST_F (DelayLabPanel, TheModeBoxSwapsRepeatsForTimeOnTheSameChangeAndSoDoesTheHost)
{
    panel().setPage (DeepEditPage::gate);
    auto& box = *cell ("MODE").choiceBox();
    const auto column1 = control ("REPEATS").getBounds();

    // As the box's menu does it: the listeners hear of the change one after the other.
    box.setSelectedItemIndex (1, juce::sendNotificationSync);
    // The synchronous notification has run the listeners by now, so the parameter and both knobs
    // are checked without pumping messages. Item 1 shows TIME, item 0 REPEATS.
    EXPECT_FLOAT_EQ (parameterValue ("gateMode"), 1.0f);
    EXPECT_TRUE (control ("TIME").isVisible());
    EXPECT_FALSE (control ("REPEATS").isVisible());
    EXPECT_EQ (control ("TIME").getBounds(), column1);
    EXPECT_TRUE (cell ("TIME").label->isVisible());

    setParameter ("gateMode", 0.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return control ("REPEATS").isVisible(); }, 3000));
    EXPECT_FALSE (control ("TIME").isVisible());
    EXPECT_EQ (control ("REPEATS").getBounds(), column1);
}

TEST_F (DelayLabPanel, JumpSetsTheTimeChangeModeAndLeavesOnlyItselfLit)
{
    const auto& buttons = panel().timeChangeButtons;
    panel().setPage (DeepEditPage::fade);
    // The mode's value is the index of the lit button. Starting from 0 makes sure that the click
    // on button 1 is a real change.
    setParameter ("timeChangeMode", 0.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return buttons[0]->getToggleState(); }, 3000));

    // The parameter tree takes changes into the open undo step on a timer of its own.
    const auto treeValue = [this] { return static_cast<int> (processor->parameters.state.getChildWithProperty ("id", "timeChangeMode")["value"]); };
    // The starting value must be in the tree before the transaction below is opened, or it could
    // still arrive inside that step.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return treeValue() == 0; }, 3000));

    processor->undoManager.beginNewTransaction ("Before");
    click (*buttons[1]);
    // Once the tree holds 1, the click's change is in the undo history, so finding "Before" there
    // means that it joined the open step.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return treeValue() == 1; }, 3000));

    EXPECT_FLOAT_EQ (parameterValue ("timeChangeMode"), 1.0f);
    EXPECT_FALSE (buttons[0]->getToggleState());
    EXPECT_TRUE (buttons[1]->getToggleState());
    EXPECT_FALSE (buttons[2]->getToggleState());
    EXPECT_EQ (undoName(), "Before") << "the change names no undo step of its own";

    setParameter ("timeChangeMode", 2.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return buttons[2]->getToggleState(); }, 3000));
    EXPECT_FALSE (buttons[1]->getToggleState());
}

TEST_F (DelayLabPanel, GateOnFollowsItsParameterAndAClickSetsIt)
{
    panel().setPage (DeepEditPage::gate);
    auto& button = panel().gateOnButton;
    const auto off = render (button);

    // As the host, a preset or undo sets it: the button lights up, and goes out again.
    setParameter ("gateEnabled", 1.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return button.getToggleState(); }, 3000));
    // More than half of the button's pixels must change, so a new text colour or outline alone
    // would not count as lit.
    EXPECT_GT (countDifferingPixels (off, render (button)), button.getWidth() * button.getHeight() / 2) << "drawn lit";

    setParameter ("gateEnabled", 0.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! button.getToggleState(); }, 3000));
    EXPECT_EQ (countDifferingPixels (off, render (button)), 0) << "drawn as before";

    // The button is off at this point, so the click turns it on. The parameter and the toggle
    // state are both checked without waiting.
    click (button);
    EXPECT_FLOAT_EQ (parameterValue ("gateEnabled"), 1.0f);
    EXPECT_TRUE (button.getToggleState());
}

//==================================================================================================
// Modulation indicators and help

TEST_F (DelayLabPanel, TheShownPagesKnobsFollowTheirModulationsFlagAndItsAmountBeyondTheTolerance)
{
    routeFirstLfo (13, 100.0f);   // Smear
    // The matrix's source 1 is index 0 here. At full depth the offset is half the source value, so
    // 0.4 gives 0.2.
    processor->sourceValues[0].store (0.4f);
    auto& smear = control ("SMEAR");

    // Nothing is expected to change, so there is no condition to wait for and a refresh is waited
    // out instead.
    waitForRefresh();
    EXPECT_FALSE (assignedOn (smear)) << "the DISPLAY page leaves the knobs alone";

    panel().setPage (DeepEditPage::character);
    // No messages have run since setPage, so the page switch itself must bring the knobs up to
    // date.
    EXPECT_TRUE (assignedOn (smear));
    EXPECT_NEAR (deltaOn (smear), 0.2, 1.0e-6);

    // The offset moves by only 0.0015, which is within the tolerance, so the knob keeps 0.2. The
    // next value lies 0.005 away from that and is taken over.
    processor->sourceValues[0].store (0.403f);   // 0.2015
    waitForRefresh();
    EXPECT_NEAR (deltaOn (smear), 0.2, 1.0e-6);

    processor->sourceValues[0].store (0.41f);    // 0.205
    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (deltaOn (smear) - 0.205) < 1.0e-6; }, 3000));

    // The assigned flag alone changes the indicator: with the source at rest at 0 the amount
    // stays 0 while the route is switched off and on again.
    processor->sourceValues[0].store (0.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return deltaOn (smear) == 0.0; }, 3000));
    const auto assignedLook = render (smear);

    setParameter (KorvidAudioProcessor::modParamID (0, "Enabled"), 0.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! assignedOn (smear); }, 3000)) << "no longer assigned";
    const auto unassignedLook = render (smear);
    EXPECT_GT (countDifferingPixels (assignedLook, unassignedLook), 100) << "the knob's modulation ring goes";

    setParameter (KorvidAudioProcessor::modParamID (0, "Enabled"), 1.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return assignedOn (smear); }, 3000)) << "assigned again";
    EXPECT_EQ (countDifferingPixels (assignedLook, render (smear)), 0);

    // Not modulation destinations: these knobs never carry the properties.
    for (const char* name : { "DIFFUSION", "COMPANDER", "BBD LIMITER", "REPEATS", "TIME", "HOLD", "RELEASE" })
        EXPECT_EQ (cell (name).modDestination, -1) << name;

    // Asks for the property itself, because assignedOn() would also return false for one that is
    // present but off. DIFFUSION is on the page being shown, so the refreshes above had the chance
    // to mark it.
    EXPECT_FALSE (control ("DIFFUSION").getProperties().contains (OmbraLookAndFeel::modAssignedProperty));
}

TEST_F (DelayLabPanel, HelpModeGivesEveryControlItsTextAndTakesItAwayAgain)
{
    // Gathers the controls of all pages, hidden ones included, since help must not depend on the
    // page that is open.
    std::vector<juce::Component*> controls { &panel().gateOnButton };

    for (auto* tab : panel().pageButtons)
        controls.push_back (tab);

    for (auto* button : panel().timeChangeButtons)
        controls.push_back (button);

    for (const auto* cells : { &panel().knobCells, &panel().choiceCells })
        for (const auto& c : *cells)
            controls.push_back (c->control.get());

    for (auto* c : controls)
        EXPECT_TRUE (tooltipOf (*c).isEmpty()) << c->getName();

    panel().applyHelpTooltips (true);
    EXPECT_TRUE (panel().helpEnabled);

    for (auto* c : controls)
        EXPECT_FALSE (tooltipOf (*c).isEmpty()) << c->getName();

    EXPECT_EQ (tooltipOf (*panel().pageButtons[DeepEditPage::fade]),
               "FADE: open this Delay Lab page. Right-click the display returns to DISPLAY.");
    EXPECT_EQ (tooltipOf (*panel().timeChangeButtons[1]), "JUMP: Move immediately to the new delay tap with no glide.");
    EXPECT_EQ (tooltipOf (control ("NOISE")), "Adds low-level BBD noise into the feedback path while BUCKET BRIGADE is enabled.");
    EXPECT_TRUE (cell ("NOISE").label->getTooltip().isEmpty()) << "captions never carry help";

    panel().applyHelpTooltips (false);

    for (auto* c : controls)
        EXPECT_TRUE (tooltipOf (*c).isEmpty()) << c->getName();
}
