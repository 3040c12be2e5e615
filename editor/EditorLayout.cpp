/*
 * Turns the window size into bounds for the editor's components. A layout pass places the header,
 * then either the modulation panel or the main page, and finishes with the overlays. The main page
 * hangs on the vertical centre of the Delay Lab's display, so that panel must get its bounds
 * before the knobs, link buttons and level section are derived from it.
 */
#include "KorvidAudioProcessorEditor.h"

#include "EditorMetrics.h"

// Window layout. All coordinates are logical pixels; integer divisions truncate toward zero.
namespace
{
    constexpr int headerHeight = 88;

    struct WindowMetrics
    {
        int width, height;
        int logoWidth;      // L
        int blockWidth;     // D: the width of each knob block and the header's left part
        int bodyHeight;

        static WindowMetrics of (int w, int h)
        {
            return { w, h, EditorMetrics::logoWidthFor (w), EditorMetrics::blockWidthFor (w),
                     juce::jmax (0, h - headerHeight) };
        }
    };

    // The main page's knob size: the body height shared by five rows of knobs, within 118..148.
    int knobSizeFor (int bodyHeight)
    {
        // The branches meet without a jump: a body of 588 gives q 116 and size 118, and from 738
        // on the size stays at 148.
        const int q = juce::jmax (0, bodyHeight - 8) / 5;
        return q < 116 ? 118 : juce::jmin (q + 2, 148);
    }

    struct LevelKnobSize
    {
        int width, height;
    };

    LevelKnobSize levelKnobSizeFor (int blockWidth)
    {
        const int v = blockWidth / 3;

        // The sizes join without a jump: v 79 gives 95 by 88 and v 80 gives 96 by 88.
        if (v >= 80)
            return { juce::jmin (v + 16, 122), juce::jmin (v + 8, 112) };

        return { v >= 76 ? juce::jmin (v + 16, 122) : 92, 88 };
    }

    // One row of four delay-transform buttons sharing the row's width, 2 px in from each slot edge.
    void layoutTransformRow (std::initializer_list<juce::Button*> buttons, int x, int y, int rowWidth)
    {
        juce::Rectangle<int> row (x, y, rowWidth, 25);
        // Truncation can leave up to 3 px free at the right: a row of 102 has slots of 25 and
        // buttons of 21.
        const int slot = rowWidth / 4;

        for (auto* button : buttons)
        {
            const auto cell = row.removeFromLeft (slot);
            button->setBounds (cell.getX() + 2, y, juce::jmax (0, cell.getWidth() - 4), 25);
        }
    }

    // A knob column: the left and right knob of one pair and their LINK button.
    void layoutColumn (juce::Component& upperKnob, juce::Component& lowerKnob, juce::Component& linkButton,
                       int columnX, int columnWidth, int centreY, int knobSize, int linkY)
    {
        // Both knobs grow away from centreY, so the gap between them stays 101 px at any size, as
        // in the TIMING column.
        upperKnob.setBounds (columnX + 20, centreY - knobSize - 65, columnWidth - 28, knobSize);
        lowerKnob.setBounds (columnX + 20, centreY + 36, columnWidth - 28, knobSize);
        linkButton.setBounds (columnX + 24, linkY, columnWidth - 36, 31);
    }
}

void KorvidAudioProcessorEditor::resized()
{
    layoutHeader();

    // The main page is not laid out here, so its components keep their earlier bounds until
    // layoutMainPage runs.
    if (modulationPageVisible)
    {
        const auto m = WindowMetrics::of (getWidth(), getHeight());
        modulationPanel.setBounds (11, 87, juce::jmax (0, m.width - 22), juce::jmax (0, m.bodyHeight - 10));
        layoutOverlays();
        return;
    }

    layoutMainPage();
    layoutOverlays();
    repaint();
}

void KorvidAudioProcessorEditor::layoutHeader()
{
    const auto m = WindowMetrics::of (getWidth(), getHeight());
    const int d = m.blockWidth;

    logoHitArea.setBounds (0, 0, m.logoWidth, 76);
    mainTabButton.setBounds (d + 24, 14, 154, 44);
    modulationTabButton.setBounds (d + 188, 14, 154, 44);

    const int room = m.width - d - 352;
    // The 188 covers the three icon buttons, the gaps and an 18 px right margin. A room of 500
    // leaves 312, so each preset button is 104 wide.
    const int presetRoom = room - 10 > 390 ? room - 188 : 212;
    const int presetWidth = juce::jlimit (88, 150, presetRoom / 3);

    // Right-aligns the group, but never lets it start closer than 10 px to the modulation tab.
    int x = juce::jmax (d + 352, m.width - 3 * presetWidth - 188);

    for (juce::Component* iconButton : std::initializer_list<juce::Component*> { diceButton.get(), undoRedoButton.get() })
    {
        // A missing button takes no slot, so the buttons after it close up to the left.
        if (iconButton != nullptr)
        {
            iconButton->setBounds (x, 14, 46, 44);
            x += 50;
        }
    }

    helpButton.setBounds (x, 14, 46, 44);
    loadPresetButton.setBounds (x + 54, 14, presetWidth, 44);
    savePresetButton.setBounds (x + 62 + presetWidth, 14, presetWidth, 44);
    initButton.setBounds (x + 70 + 2 * presetWidth, 14, presetWidth, 44);
}

void KorvidAudioProcessorEditor::layoutMainPage()
{
    const auto m = WindowMetrics::of (getWidth(), getHeight());
    const int usable = juce::jmax (m.width - 12, 0);
    const int leftBlock = juce::jmin (usable, m.blockWidth);
    const int rightBlock = juce::jmin (usable - leftBlock, m.blockWidth);
    // The blocks are served first and the centre gets the rest: 1200 usable with blocks of 400
    // leaves 400, and a narrow window shrinks the centre to 0 before the blocks.
    const int centre = usable - leftBlock - rightBlock;
    const int panelHeight = juce::jmax (0, m.bodyHeight - 43);

    // Setting the bounds lays the Delay Lab out at once, so its display is in place below.
    deepEditPanel.setBounds (leftBlock + 12, 82, juce::jmax (0, centre - 12), panelHeight);
    const auto display = deepEditPanel.delayDisplay.getBounds();
    // The display's bounds are relative to the panel, so the panel's own y is added to get editor
    // coordinates.
    const int hc = deepEditPanel.getY() + display.getY() + display.getHeight() / 2;

    const int k = knobSizeFor (m.bodyHeight);
    const bool sync = isSyncLayout();
    const int syncShift = sync ? 30 : 0;
    // Sync mode has no readout row, so what lies below the lower knobs moves up 30 px: with hc 400
    // and k 118, linkY is 597 instead of 627.
    const int linkY = hc + k + 109 - syncShift;

    // TIMING column
    const int half = leftBlock / 2;
    timingModeBox.setBounds (24, hc - k - 117, half - 36, 32);
    delayLKnob.setBounds (20, hc - k - 65, half - 28, k);
    // The division knob lies exactly over the delay knob, so the two would cover each other if
    // both were visible.
    syncDivLKnob.setBounds (delayLKnob.getBounds());
    delayRKnob.setBounds (20, hc + 36, half - 28, k);
    syncDivRKnob.setBounds (delayRKnob.getBounds());

    if (! sync)
    {
        delayLReadout.setBounds (17, hc - 66, half - 22, 20);
        delayRReadout.setBounds (17, hc + k + 35, half - 22, 20);
    }

    // In sync mode the upper row also rises by 30 px, into the space the left readout takes
    // otherwise.
    layoutTransformRow ({ &halveLButton, &doubleLButton, &tripleLButton, &quadrupleLButton },
                        20, sync ? hc - 64 : hc - 34, half - 28);
    layoutTransformRow ({ &halveRButton, &doubleRButton, &tripleRButton, &quadrupleRButton },
                        20, hc + k + 67 - syncShift, half - 28);
    linkTimeButton.setBounds (24, linkY, half - 36, 31);

    // FEEDBACK, TONE and DRY/WET columns
    const int feedbackWidth = leftBlock - half;
    const int rightX = leftBlock + centre;
    const int toneWidth = rightBlock / 2;
    const int mixWidth = rightBlock - toneWidth;
    layoutColumn (feedbackLKnob, feedbackRKnob, linkFeedbackButton, half, feedbackWidth, hc, k, linkY);
    layoutColumn (toneLKnob, toneRKnob, linkToneButton, rightX, toneWidth, hc, k, linkY);
    layoutColumn (mixLKnob, mixRKnob, linkMixButton, rightX + toneWidth, mixWidth, hc, k, linkY);

    // Level section: centred on the borders TIMING | FEEDBACK and TONE | DRY/WET, 6 px right.
    const auto level = levelKnobSizeFor (m.blockWidth);
    const int labelY = hc + k + 160 - syncShift;
    const int knobY = hc + k + 176 - syncShift;
    const int inputX = half - level.width / 2 + 6;
    const int outputX = rightX + toneWidth - level.width / 2 + 6;
    inputLabel.setBounds (inputX, labelY, level.width, 18);
    inputLevelKnob.setBounds (inputX, knobY, level.width, level.height);
    outputLabel.setBounds (outputX, labelY, level.width, 18);
    outputLevelKnob.setBounds (outputX, knobY, level.width, level.height);
    // The limiter knob shares the output knob's place, so a change to one rectangle must be made
    // to both.
    limiterThresholdKnob.setBounds (outputX, knobY, level.width, level.height);
    updateOutputSection();

    // Bottom row: four switches centred under the Delay Lab, PANIC set 18 px apart.
    const int buttonWidth = juce::jmin ((centre > 12 ? centre - 52 : -40) / 4, 146);
    const int rowX = leftBlock + juce::jmax (0, centre - 12) / 2 - (4 * buttonWidth + 34) / 2;
    // The panel starts at y 82, so the row begins 5 px below its bottom edge.
    const int rowY = panelHeight + 87;
    bucketBrigadeButton.setBounds (rowX + 12, rowY, buttonWidth, 32);
    freezeButton.setBounds (rowX + 20 + buttonWidth, rowY, buttonWidth, 32);
    pingPongButton.setBounds (rowX + 28 + 2 * buttonWidth, rowY, buttonWidth, 32);
    panicButton.setBounds (rowX + 46 + 3 * buttonWidth, rowY, buttonWidth, 32);

    displayCentreY = hc + 14;
    updateTimingModeVisibility();
}

void KorvidAudioProcessorEditor::layoutOverlays()
{
    presetBrowser.setBounds (getLocalBounds());

    if (presetBrowser.isVisible())
        presetBrowser.toFront (false);

    aboutPanel.setBounds (getLocalBounds());

    // Raised last, so it ends up above the preset browser when both are visible, and unlike the
    // browser it also takes keyboard focus.
    if (aboutPanel.isVisible())
        aboutPanel.toFront (true);

    // Both pages pass through here, so the size is stored whichever one is showing.
    storeWindowSize();
}
