/*
 * Pins the editor's layout to exact pixel bounds at its default, minimum and maximum sizes, in
 * sync timing mode, on the modulation page and with overlays open. The fixture supplies the
 * editor, a test may resize it or switch its state, and the component bounds are then compared
 * with worked-out figures. Vertical positions in the knob columns are given relative to the centre
 * of the delay display, so that centre has to be taken from the layout under test.
 */
#include "EditorTestSupport.h"

using namespace EditorTesting;

namespace
{
    void expectBounds (KorvidAudioProcessorEditor&, const char* name, const juce::Component& component,
                       juce::Rectangle<int> expected)
    {
        // A non-fatal check, so one misplaced component does not hide the others, and the message
        // names it with its actual bounds.
        EXPECT_EQ (component.getBounds(), expected) << name << " is at " << component.getBounds().toString();
    }

    // The vertical centre of the delay display in editor coordinates.
    int displayCentre (KorvidAudioProcessorEditor& editor)
    {
        // The display's bounds are relative to the Delay Lab panel, hence the panel's own y is
        // added. Halving is in whole pixels and rounds an odd height down.
        const auto display = editor.deepEditPanel.delayDisplay.getBounds();
        return editor.deepEditPanel.getY() + display.getY() + display.getHeight() / 2;
    }
}

using EditorLayout = EditorFixture;

TEST_F (EditorLayout, OpensAtTheDefaultSizeWithinTheResizeLimits)
{
    EXPECT_EQ (editor->getWidth(), 1540);
    EXPECT_EQ (editor->getHeight(), 1000);
    // Fatal, because the lines below dereference the constrainer.
    ASSERT_NE (editor->getConstrainer(), nullptr);
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 1300);
    EXPECT_EQ (editor->getConstrainer()->getMinimumHeight(), 960);
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 1800);
    EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 1200);
}

TEST_F (EditorLayout, HeaderAndDelayLabSitWhereTheDefaultSizePutsThem)
{
    auto& e = *editor;
    expectBounds (e, "logo area", e.logoHitArea, { 0, 0, 325, 76 });
    expectBounds (e, "MAIN", e.mainTabButton, { 369, 14, 154, 44 });
    expectBounds (e, "MODULATION", e.modulationTabButton, { 533, 14, 154, 44 });
    // The buttons to the right of the tabs are placed from the window's right edge: INIT ends at
    // 1372 + 150 = 1522, 18 px short of 1540. The three small ones stand 4 px apart, the wide ones
    // 8 px.
    expectBounds (e, "dice", *e.diceButton, { 902, 14, 46, 44 });
    expectBounds (e, "undo/redo", *e.undoRedoButton, { 952, 14, 46, 44 });
    expectBounds (e, "?", e.helpButton, { 1002, 14, 46, 44 });
    expectBounds (e, "LOAD PRESET", e.loadPresetButton, { 1056, 14, 150, 44 });
    expectBounds (e, "SAVE PRESET", e.savePresetButton, { 1214, 14, 150, 44 });
    expectBounds (e, "INIT", e.initButton, { 1372, 14, 150, 44 });
    // The panel begins 12 px after the 345 px left block and ends at 357 + 826 = 1183, where the
    // right block starts. Its bottom, 951, is 49 px above the window's, which leaves room for the
    // switches.
    expectBounds (e, "Delay Lab", e.deepEditPanel, { 357, 82, 826, 869 });

    // K = 148; the four switches are 146 wide at y 956, centred under the Delay Lab.
    EXPECT_EQ (e.feedbackLKnob.getHeight(), 148);
    // The gaps are 8 px, but 18 px before PANIC. The row runs from 461 to 1079, so its centre is
    // 770, the same as the Delay Lab's 357 + 826 / 2.
    expectBounds (e, "BUCKET BRIGADE", e.bucketBrigadeButton, { 461, 956, 146, 32 });
    expectBounds (e, "FREEZE", e.freezeButton, { 615, 956, 146, 32 });
    expectBounds (e, "PING PONG", e.pingPongButton, { 769, 956, 146, 32 });
    expectBounds (e, "PANIC", e.panicButton, { 933, 956, 146, 32 });
}

TEST_F (EditorLayout, KnobColumnsStandAroundTheDisplayCentre)
{
    auto& e = *editor;
    const int hc = displayCentre (e);
    const int k = 148;
    EXPECT_EQ (e.displayCentreY, hc + 14);

    // A = B = 345 (TIMING and FEEDBACK columns 172 and 173 wide), C = 838.
    expectBounds (e, "timing box", e.timingModeBox, { 24, hc - k - 117, 136, 32 });
    // Knobs are inset 20 px on the left and 8 px on the right of their column: 172 - 28 = 144 wide
    // here, 173 - 28 = 145 under FEEDBACK. The right channel's knob, readout and transform row
    // repeat the left's k + 101 = 249 px lower.
    expectBounds (e, "delay L", e.delayLKnob, { 20, hc - k - 65, 144, k });
    expectBounds (e, "delay R", e.delayRKnob, { 20, hc + 36, 144, k });
    // The sync knobs share the delay knobs' place, so they are compared with those bounds and not
    // with figures of their own.
    expectBounds (e, "sync L", e.syncDivLKnob, e.delayLKnob.getBounds());
    expectBounds (e, "sync R", e.syncDivRKnob, e.delayRKnob.getBounds());
    expectBounds (e, "readout L", e.delayLReadout, { 17, hc - 66, 150, 20 });
    expectBounds (e, "readout R", e.delayRReadout, { 17, hc + k + 35, 150, 20 });
    expectBounds (e, "/2 L", e.halveLButton, { 22, hc - 34, 32, 25 });
    expectBounds (e, "X4 L", e.quadrupleLButton, { 130, hc - 34, 32, 25 });
    expectBounds (e, "/2 R", e.halveRButton, { 22, hc + k + 67, 32, 25 });
    expectBounds (e, "LINK time", e.linkTimeButton, { 24, hc + k + 109, 136, 31 });
    expectBounds (e, "feedback L", e.feedbackLKnob, { 192, hc - k - 65, 145, k });
    expectBounds (e, "feedback R", e.feedbackRKnob, { 192, hc + 36, 145, k });
    expectBounds (e, "LINK feedback", e.linkFeedbackButton, { 196, hc + k + 109, 137, 31 });
    // The right block starts at 345 + 838 = 1183 and is divided like the left one, giving 1183 +
    // 20 = 1203 for tone and 1183 + 172 + 20 = 1375 for mix.
    expectBounds (e, "tone L", e.toneLKnob, { 1203, hc - k - 65, 144, k });
    expectBounds (e, "LINK tone", e.linkToneButton, { 1207, hc + k + 109, 136, 31 });
    expectBounds (e, "mix R", e.mixRKnob, { 1375, hc + 36, 145, k });
    expectBounds (e, "LINK mix", e.linkMixButton, { 1379, hc + k + 109, 137, 31 });

    // Level knobs: v = 115, 122 x 112, centred 6 px right of the TIMING | FEEDBACK border.
    expectBounds (e, "input label", e.inputLabel, { 117, hc + k + 160, 122, 18 });
    expectBounds (e, "input knob", e.inputLevelKnob, { 117, hc + k + 176, 122, 112 });
    expectBounds (e, "output label", e.outputLabel, { 1300, hc + k + 160, 122, 18 });
    expectBounds (e, "output knob", e.outputLevelKnob, { 1300, hc + k + 176, 122, 112 });
    expectBounds (e, "limiter knob", e.limiterThresholdKnob, e.outputLevelKnob.getBounds());
}

TEST_F (EditorLayout, MinimumWidthNarrowsTheBlocksAndLevelKnobs)
{
    editor->setSize (1300, 960);
    auto& e = *editor;

    // D = 315: A = B = 315, C = 658; v = 105 gives level knobs 121 wide.
    expectBounds (e, "Delay Lab", e.deepEditPanel, { 327, 82, 646, 829 });
    EXPECT_EQ (e.inputLevelKnob.getWidth(), 121);
    EXPECT_EQ (e.outputLevelKnob.getWidth(), 121);
    EXPECT_EQ (e.toneLKnob.getX(), 315 + 658 + 20);
    expectBounds (e, "logo area", e.logoHitArea, { 0, 0, 318, 76 });
    expectBounds (e, "MAIN", e.mainTabButton, { 339, 14, 154, 44 });
}

TEST_F (EditorLayout, MaximumSizeKeepsTheHeaderAndBlocksAtTheirLargest)
{
    editor->setSize (1800, 1200);
    auto& e = *editor;

    expectBounds (e, "logo area", e.logoHitArea, { 0, 0, 325, 76 });
    expectBounds (e, "MAIN", e.mainTabButton, { 369, 14, 154, 44 });
    expectBounds (e, "INIT", e.initButton, { 1632, 14, 150, 44 });
    // The side blocks do not grow past their default width, so the Delay Lab takes all the extra
    // space: 826 + 260 = 1086 wide and 869 + 200 = 1069 high.
    expectBounds (e, "Delay Lab", e.deepEditPanel, { 357, 82, 1086, 1069 });
    EXPECT_EQ (e.feedbackLKnob.getHeight(), 148);
    EXPECT_EQ (e.panicButton.getWidth(), 146);
}

TEST_F (EditorLayout, SyncMovesTheTransformRowsLinksAndLevelsUpWithoutRebuildingTheBackground)
{
    auto& e = *editor;
    const int hc = displayCentre (e);
    const int k = e.feedbackLKnob.getHeight();
    render (e);
    // The first render fills the cache. Only the address of its pixels is kept, to be compared
    // later and never read through.
    const auto* cachedPixels = juce::Image::BitmapData (e.backgroundCache, juce::Image::BitmapData::readOnly).data;

    setParameter ("timingMode", 1.0f);
    e.resized();

    // Each row checked here sits 30 px higher than in the default timing mode, for example hc - 64
    // against hc - 34. Both hc and k were taken before the switch, so a display that moved would
    // show up as well.
    EXPECT_EQ (e.halveLButton.getY(), hc - 64);
    EXPECT_EQ (e.halveRButton.getY(), hc + k + 37);
    EXPECT_EQ (e.linkTimeButton.getY(), hc + k + 79);
    EXPECT_EQ (e.linkMixButton.getY(), hc + k + 79);
    EXPECT_EQ (e.inputLabel.getY(), hc + k + 130);
    EXPECT_EQ (e.outputLevelKnob.getY(), hc + k + 146);

    // Rendering again gives the editor the chance to rebuild its background. An unchanged pixel
    // address shows that it kept the cached image.
    render (e);
    EXPECT_EQ (juce::Image::BitmapData (e.backgroundCache, juce::Image::BitmapData::readOnly).data, cachedPixels);
}

TEST_F (EditorLayout, ModulationPageFillsTheBodyBelowTheHeader)
{
    editor->showModulationPage();
    // The page leaves 11 px at the left, right and bottom: 1540 - 22 = 1518 wide, and 1000 - 87 -
    // 11 = 902 high.
    EXPECT_EQ (editor->modulationPanel.getBounds(), juce::Rectangle<int> (11, 87, 1518, 902));

    editor->setSize (1300, 960);
    EXPECT_EQ (editor->modulationPanel.getBounds(), juce::Rectangle<int> (11, 87, 1278, 862));
}

TEST_F (EditorLayout, OverlaysFollowTheWindowSizeWhileOpen)
{
    editor->openAboutPanel();
    editor->openPresetBrowserForLoad();
    // Both overlays are open before the resize, so their bounds can only match if the layout also
    // reaches overlays already showing. The visibility checks show that neither the second opening
    // nor the resize closed one.
    editor->setSize (1700, 1100);

    EXPECT_TRUE (editor->aboutPanel.isVisible());
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    EXPECT_EQ (editor->aboutPanel.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->presetBrowser.getBounds(), editor->getLocalBounds());
}
