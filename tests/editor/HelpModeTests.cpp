#include "MainPageTestSupport.h"

#include <iostream>
#include <set>

using namespace EditorTesting;

namespace
{
    const juce::String helpButtonText = "HELP MODE: enable detailed parameter tooltips. This is the only tooltip "
                                        "shown while Help mode is off.";

    // Every component in the window that can carry a tooltip, inside panels and overlays too.
    void collectTooltipClients (juce::Component& parent, std::vector<juce::Component*>& found)
    {
        for (auto* child : parent.getChildren())
        {
            if (dynamic_cast<juce::TooltipClient*> (child) != nullptr)
                found.push_back (child);

            collectTooltipClients (*child, found);
        }
    }

    juce::String tooltipOf (juce::Component& control)
    {
        return dynamic_cast<juce::TooltipClient&> (control).getTooltip();
    }

    struct HelpModeFixture : public MainPageFixture
    {
        std::vector<juce::Component*> everyTooltipClient()
        {
            std::vector<juce::Component*> found;
            collectTooltipClients (*editor, found);
            return found;
        }

        void expectOnlyTheHelpButtonExplainsItself()
        {
            for (auto* control : everyTooltipClient())
                EXPECT_EQ (tooltipOf (*control), control == &editor->helpButton ? helpButtonText : juce::String())
                    << "component " << control->getName() << " at " << control->getBounds().toString()
                    << " in " << (control->getParentComponent() != nullptr ? control->getParentComponent()->getName() : "");
        }

        struct Text { juce::Component* control; juce::String text; };

        // A control of each panel with its help text: the switch reaches every panel.
        std::vector<Text> panelTexts()
        {
            auto& e = *editor;
            return {
                { &e.deepEditPanel.gateOnButton,
                  "GATE ON: Enables the repeat/time limiter. Repeats mode counts audible repeats; Time mode limits "
                  "the delayed output by elapsed time." },
                { e.deepEditPanel.pageButtons[6],
                  "FADE: open this Delay Lab page. Right-click the display returns to DISPLAY." },
                { e.deepEditPanel.findCell ("BBD LIMITER")->control.get(),
                  "Ceiling for the regenerating BBD feedback loop (default -6 dB, maximum -0.3 dB). High Feedback "
                  "lets the BBD bloom into self-oscillation; this sets where it settles. Right-click to return to "
                  "the COMPANDER." },
                { &e.modulationPanel.lfoSections[0].syncButton,
                  "SYNC: use musical divisions instead of Hz. Korvid LFOs default to synced." },
                { &e.modulationPanel.matrixRows[15].depthSlider,
                  "DEPTH: signed modulation amount. Positive follows the source; negative moves in the opposite "
                  "direction." },
                { &e.modulationPanel.sourceMeters[9],
                  "MINI DISPLAY: live history of this Sequencer (pre-Matrix depth). Click to select it and open its "
                  "page. Drag onto another mini display to copy these settings there; right-drag onto one of the "
                  "same kind to swap the two. Between different kinds only the shared settings (Free/Sync, rate, a "
                  "matching division, polarity, retrigger, play sync, offset) are copied. Drag onto a Matrix row to "
                  "use it as that row's source." },
                { &e.presetBrowser.cancelButton,
                  "CANCEL closes the browser. During auditioning it restores the complete state from before the "
                  "browser opened." },
                { &e.presetBrowser.nameEditor,
                  "PRESET NAME: Enter the name used when saving a Korvid .korvid user preset." },
                { &e.aboutPanel.closeButton, "Close the Korvid About / Reference panel." },
            };
        }

        void expectPanelTexts (bool helpOn)
        {
            for (const auto& t : panelTexts())
                EXPECT_EQ (tooltipOf (*t.control), helpOn ? t.text : juce::String()) << t.text;
        }

        // The framework shows tooltips only while the application is in front; a click on an
        // empty spot of the window brings it there.
        void bringWindowToFront()
        {
            const auto at = pointOn (*editor, emptySpot());
            mouse.pause();
            mouse.click (at, leftButton);
            ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Process::isForegroundProcess(); }, 5000));
        }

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

        // Rests the pointer on a control, coming from a spot without a tooltip, and waits for the
        // tooltip window. The time from the arrival to the tooltip, or -1 when none appeared.
        double millisecondsUntilTooltipShows (juce::Component& control)
        {
            hover (*editor, emptySpot().translated (0, 40));
            pumpMessages (300);
            EXPECT_FALSE (editor->tooltipWindow.isVisible());

            const auto start = juce::Time::getMillisecondCounterHiRes();
            hover (control, { 3, 2 });

            if (! pumpMessagesUntil ([this] { return editor->tooltipWindow.isVisible(); }, 5000))
                return -1.0;

            return juce::Time::getMillisecondCounterHiRes() - start;
        }
    };
}

TEST_F (HelpModeFixture, WithHelpOffOnlyTheHelpButtonHasATooltip)
{
    bringWindowToFront();
    EXPECT_FALSE (editor->helpEnabled);
    EXPECT_FALSE (editor->helpButton.getToggleState());
    expectPanelTexts (false);
    expectOnlyTheHelpButtonExplainsItself();

    // What the tooltip window would show for each, as the pointer rests on it.
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->helpButton), helpButtonText);
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->delayLKnob), "");
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->logoHitArea), "");
}

TEST_F (HelpModeFixture, TheHelpButtonSwitchesEveryTextOnAndOffAgain)
{
    auto& e = *editor;
    click (e.helpButton);
    ASSERT_TRUE (e.helpButton.getToggleState());
    EXPECT_TRUE (e.helpEnabled);
    expectPanelTexts (true);

    const Text texts[] {
        { &e.logoHitArea, "KORVID LOGO: right-click to open About / Reference, including the Note / Hz / ms "
                          "conversion chart and delay-history guide." },
        { &e.deepEditPanel.delayDisplay,
          "KORVID DELAY DISPLAY: Left-click cycles Literal -> Hybrid -> Waveform -> Spectrum -> Vectorscope -> "
          "Spectrogram -> Echo Orbit -> Literal. Hybrid/Waveform use the real wet-delay peak history at a fixed "
          "amplitude scale. The default time window is one host-tempo bar (16 display beat-divisions); mouse-wheel "
          "down zooms to one beat-division and mouse-wheel up zooms out to 64 bars. LEFT is cyan above the exact "
          "centre axis and RIGHT is magenta below it. Right-click from any Delay Lab page returns to DISPLAY." },
        { &e.delayLKnob, "LEFT FREE DELAY: low knob positions are short delays and high positions are long delays. "
                         "The field always displays ms. Type 65 for 65 ms, 65Hz for a 15.385 ms period, or a note "
                         "such as C2 / A3+17c to convert that note period to ms." },
        { MainPageFixture::findTextBox (e.delayLKnob),
          "LEFT FREE DELAY: low knob positions are short delays and high positions are long delays. "
          "The field always displays ms. Type 65 for 65 ms, 65Hz for a 15.385 ms period, or a note "
          "such as C2 / A3+17c to convert that note period to ms." },
        { &e.limiterThresholdKnob, "LIMITER: final output ceiling in dBFS. Right-click returns this physical control "
                                   "to OUTPUT. Double-right toggles output mute; double-left resets Output, Limiter "
                                   "and mute state." },
        { &e.panicButton, "PANIC: instantly silences every echo. The wet path fades out over 5 ms, then all delay "
                          "lines, BBD, diffusion, filters and pitch stages are wiped. Settings are not changed." },
        { e.diceButton.get(), "RANDOMISE: left-click randomises the active Main/Modulation page. Right-click invokes "
                              "the broader alternate action." },
        { e.undoRedoButton.get(), "UNDO / REDO: left-click Undo; right-click Redo." },
        { &e.mainTabButton, "MAIN: return to Korvid's delay controls and Delay Lab." },
        { &e.halveLButton, "/2: halve this channel's delay time. In SYNC mode Korvid chooses the nearest supported "
                           "musical division." },
        { &e.halveRButton, "/2: halve this channel's delay time. In SYNC mode Korvid chooses the nearest supported "
                           "musical division." },
        { &e.quadrupleRButton, "X4: quadruple this channel's delay time." },
        { &e.helpButton, "HELP MODE: enable detailed parameter tooltips. This is the only tooltip shown while Help "
                         "mode is off." },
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

    for (auto* child : e.getChildren())
    {
        if (dynamic_cast<juce::TooltipClient*> (child) == nullptr || dynamic_cast<juce::Label*> (child) != nullptr)
            continue;

        EXPECT_NE (tooltipOf (*child), "") << child->getName() << " at " << child->getBounds().toString();
        mainPageTexts.insert (tooltipOf (*child));
    }

    EXPECT_EQ (mainPageTexts.size(), 35u);

    // Neither the page nor an overlay changes help mode.
    e.showModulationPage();
    e.showMainPage();
    e.openAboutPanel();
    EXPECT_TRUE (e.helpEnabled);
    EXPECT_EQ (tooltipOf (e.aboutPanel.closeButton), "Close the Korvid About / Reference panel.");
    click (e.aboutPanel.closeButton);

    click (e.helpButton);
    EXPECT_FALSE (e.helpEnabled);
    expectPanelTexts (false);
    expectOnlyTheHelpButtonExplainsItself();
}

TEST_F (HelpModeFixture, WithHelpOffTheHelpButtonsTooltipWaitsForTheLongDelay)
{
    bringWindowToFront();
    const auto elapsed = millisecondsUntilTooltipShows (editor->helpButton);
    ASSERT_GE (elapsed, 0.0) << "no tooltip appeared";
    EXPECT_GE (elapsed, 540.0);   // the window's own clock is a few milliseconds coarse
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->helpButton), helpButtonText);
}

TEST_F (HelpModeFixture, WithHelpOnAControlsTooltipAppearsAfterTheShortDelay)
{
    click (editor->helpButton);
    ASSERT_TRUE (editor->helpEnabled);

    const auto elapsed = millisecondsUntilTooltipShows (editor->feedbackLKnob);
    ASSERT_GE (elapsed, 0.0) << "no tooltip appeared";
    EXPECT_LT (elapsed, 540.0);
    EXPECT_EQ (editor->tooltipWindow.getTipFor (editor->feedbackLKnob),
               "LEFT FEEDBACK: amount returned around the left feedback loop. Fade > Falloff Curve shapes repeat decay.");

    editor->setTopLeftPosition (0, 0);
    const auto image = render (*editor);
    std::cout << "Rendered: " << saveSnapshot (image, "main-page-help-on-1540x1000").getFullPathName() << std::endl;

    // The tooltip is drawn over the knob's column and the "?" button is drawn switched on.
    const auto tip = editor->tooltipWindow.getBounds();
    EXPECT_FALSE (tip.isEmpty());
    EXPECT_TRUE (editor->getLocalBounds().contains (tip));
    const auto help = editor->helpButton.getBounds().getCentre().translated (0, 16);
    EXPECT_GT (image.getPixelAt (help.x, help.y).getBlue(), image.getPixelAt (help.x, help.y).getGreen() + 20);
}
