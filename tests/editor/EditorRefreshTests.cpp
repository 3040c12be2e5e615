/*
 * Checks what the editor's refresh does to the main page: knob glow after a press, modulation
 * offsets on the knobs, note readouts, and the swap of controls with the timing mode. Paints are
 * counted by a look-and-feel placed on a single knob, while glow and modulation are read from the
 * knobs' properties and the editor's glow list. The refresh runs from the message loop, so a test
 * that expects a change pumps until it shows, and one that expects none waits out a refresh or a
 * fixed time.
 */
#include "MainPageTestSupport.h"

#include <thread>

using namespace EditorTesting;

namespace
{
    // The editor's look-and-feel, counting how often it draws each rotary knob.
    struct CountingLookAndFeel : public OmbraLookAndFeel
    {
        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider& slider) override
        {
            // Counts first and then draws as the editor's own look-and-feel does, so the knob
            // looks the same while it is watched.
            ++paints[&slider];
            OmbraLookAndFeel::drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle, slider);
        }

        std::map<const juce::Slider*, int> paints;
    };

    struct EditorRefresh : public MainPageFixture
    {
        CountingLookAndFeel countingLookAndFeel;

        // Paints of the knob while the message loop runs for the given time.
        int paintsDuring (juce::Slider& knob, int milliseconds)
        {
            // Only paints within this stretch count. A knob without any gives 0, because the map
            // adds a missing entry with that value.
            countingLookAndFeel.paints.clear();
            pumpMessages (milliseconds);
            return countingLookAndFeel.paints[&knob];
        }

        // The look-and-feel change repaints the knob once, and that paint is not the refresh's.
        // On a loaded machine it can land well after the change, so it is waited for.
        void countPaintsOf (juce::Slider& knob)
        {
            knob.setLookAndFeel (&countingLookAndFeel);
            pumpMessagesUntil ([&] { return countingLookAndFeel.paints[&knob] > 0; }, 3000);
            // This wait also brings the knob's indicator up to the current source value, so that a
            // late update is not counted as a paint of the test's own.
            waitForRefresh();
        }

        // Matrix row 1 routes LFO 1 to a destination (1-based, as the choice stores it).
        void routeFirstLfo (int destination, float depthPercent)
        {
            setParameter (KorvidAudioProcessor::modParamID (0, "Enabled"), 1.0f);
            setParameter (KorvidAudioProcessor::modParamID (0, "Source"), 1.0f);
            setParameter (KorvidAudioProcessor::modParamID (0, "Destination"), static_cast<float> (destination));
            setParameter (KorvidAudioProcessor::modParamID (0, "Depth"), depthPercent);
        }

        void setFirstLfo (float value) { processor->sourceValues[0].store (value); }

        static bool assignedOn (juce::Slider& knob)
        {
            return knob.getProperties().getWithDefault (OmbraLookAndFeel::modAssignedProperty, false);
        }

        static double deltaOn (juce::Slider& knob)
        {
            return knob.getProperties().getWithDefault (OmbraLookAndFeel::modDeltaProperty, 0.0);
        }

        // The glow's end on the clock of getMillisecondCounterHiRes(), or 0 for a knob without the
        // property.
        static double glowUntil (juce::Slider& knob)
        {
            return knob.getProperties().getWithDefault (OmbraLookAndFeel::glowUntilProperty, 0.0);
        }

        // Looks in the editor's list and not at the end time, so it stays true until the entry has
        // been taken off.
        bool isGlowing (juce::Slider& knob)
        {
            return std::any_of (editor->glowList.begin(), editor->glowList.end(),
                                [&knob] (const auto& entry) { return entry.get() == &knob; });
        }
    };
}

//==================================================================================================
// Knob glow

TEST_F (EditorRefresh, ReleasingAKnobGlowsItForItsTimeAndThenTheRefreshLeavesItAlone)
{
    auto& knob = editor->feedbackLKnob;
    countPaintsOf (knob);
    EXPECT_EQ (paintsDuring (knob, 250), 0) << "an untouched knob is never repainted";

    click (knob);
    const double now = juce::Time::getMillisecondCounterHiRes();
    // The glow lasts 450 ms from the click. The clock is read after the click, so the real end is
    // slightly earlier, which the tolerance allows for.
    EXPECT_NEAR (glowUntil (knob), now + 450.0, 30.0);
    ASSERT_TRUE (isGlowing (knob));

    EXPECT_GE (paintsDuring (knob, 300), 2) << "a glowing knob repaints on every tick";
    // Together with the 300 ms above this makes 700 ms, well past the end of the glow.
    pumpMessages (400);
    EXPECT_TRUE (editor->glowList.empty());
    EXPECT_EQ (paintsDuring (knob, 250), 0) << "once the glow has gone the knob is left alone";
}

TEST_F (EditorRefresh, ATextBoxPressGlowsItsKnobWhileButtonsAndLinearSlidersNeverGlow)
{
    auto& e = *editor;
    // The text box is a child of its slider, so the press lands on the child and has to be traced
    // back to the knob.
    auto* textBox = findTextBox (e.toneRKnob);
    ASSERT_NE (textBox, nullptr);

    click (*textBox);
    EXPECT_TRUE (isGlowing (e.toneRKnob));

    // The tone knob would still be glowing, so the list is emptied for the check at the end.
    e.glowList.clear();
    click (e.panicButton);
    click (e.freezeButton);

    // The test after this one shows that rotary sliders added to the same panel do glow, so it is
    // the linear style that keeps this one out.
    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    e.deepEditPanel.addAndMakeVisible (linear);
    linear.setBounds (e.deepEditPanel.getLocalBounds().withSizeKeepingCentre (200, 30));
    click (linear);

    EXPECT_TRUE (e.glowList.empty());
}

TEST_F (EditorRefresh, KnobsInsideThePanelsGlowAndOneDestroyedWhileGlowingIsDropped)
{
    auto& panel = editor->deepEditPanel;
    // The caller owns the knob; the panel only has it as a child.
    const auto knobInPanel = [&panel] (int offsetFromCentre)
    {
        auto knob = std::make_unique<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
        panel.addAndMakeVisible (*knob);
        knob->setBounds (panel.getLocalBounds().withSizeKeepingCentre (100, 120).translated (offsetFromCentre, 0));
        return knob;
    };
    // The centres are 120 apart and the knobs 100 wide, which leaves a gap of 20, so each click
    // reaches just one of them.
    auto kept = knobInPanel (-60);
    auto destroyed = knobInPanel (60);

    click (*kept);
    click (*destroyed);
    ASSERT_TRUE (isGlowing (*kept));
    ASSERT_TRUE (isGlowing (*destroyed));

    // Both glow on for longer than any test runs, so only its destruction takes a knob off the list.
    for (auto* knob : { kept.get(), destroyed.get() })
        knob->getProperties().set (OmbraLookAndFeel::glowUntilProperty, juce::Time::getMillisecondCounterHiRes() + 600000.0);

    // A component leaves its parent when it is destroyed. The editor's list is shortened later,
    // from the message loop, hence the wait.
    destroyed.reset();   // the panel rebuilt its controls
    EXPECT_TRUE (pumpMessagesUntil ([this] { return editor->glowList.size() == 1; }, 5000));
    EXPECT_TRUE (isGlowing (*kept));
}

//==================================================================================================
// Modulation indicators

TEST_F (EditorRefresh, IndicatorsShowTheMatrixOnTheKnobsAndTheirLinkedPartners)
{
    auto& e = *editor;
    routeFirstLfo (3, 50.0f);   // Feedback L
    setFirstLfo (0.4f);

    // One refresh sets every knob's indicator: once one shows, the others show what they will.
    ASSERT_TRUE (pumpMessagesUntil ([&e] { return assignedOn (e.feedbackLKnob); }, 5000));
    // Half depth halves the offset again: 0.4 * 0.5 * 0.5 = 0.1.
    EXPECT_NEAR (deltaOn (e.feedbackLKnob), 0.1, 1.0e-6);
    EXPECT_FALSE (assignedOn (e.feedbackRKnob));
    EXPECT_FALSE (assignedOn (e.toneLKnob));

    // The route still names only the left side; the link alone makes the right knob show the same
    // offset.
    setParameter ("linkFeedback", 1.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&e] { return assignedOn (e.feedbackRKnob); }, 5000));
    EXPECT_NEAR (deltaOn (e.feedbackRKnob), 0.1, 1.0e-6);

    setParameter (KorvidAudioProcessor::modParamID (0, "Enabled"), 0.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&e] { return ! assignedOn (e.feedbackLKnob); }, 5000));
    // The partner lost its mark in the same refresh, so it needs no wait of its own.
    EXPECT_FALSE (assignedOn (e.feedbackRKnob));
    EXPECT_EQ (deltaOn (e.feedbackLKnob), 0.0);
}

TEST_F (EditorRefresh, AnIndicatorRepaintsOnlyWhenItsOffsetMovesBeyondTheTolerance)
{
    auto& knob = editor->mixRKnob;
    routeFirstLfo (8, 100.0f);   // Dry/Wet R; the offset is half the source value
    setFirstLfo (0.2f);
    // The source value is set before this call, so its closing wait leaves the indicator at 0.100
    // before any counting starts.
    countPaintsOf (knob);
    ASSERT_NEAR (deltaOn (knob), 0.100, 1.0e-6);

    setFirstLfo (0.202f);   // 0.101
    EXPECT_EQ (paintsDuring (knob, 200), 0);
    EXPECT_NEAR (deltaOn (knob), 0.100, 1.0e-6);

    // The knob still carries 0.100, and 0.103 is far enough from it. The next count of 0 shows
    // that a settled offset causes no further paints.
    setFirstLfo (0.206f);   // 0.103
    EXPECT_GE (paintsDuring (knob, 200), 1);
    EXPECT_NEAR (deltaOn (knob), 0.103, 1.0e-6);
    EXPECT_EQ (paintsDuring (knob, 200), 0);
}

TEST_F (EditorRefresh, InSyncTheSyncKnobsCarryTheDelayIndicators)
{
    auto& e = *editor;
    routeFirstLfo (1, 100.0f);   // Delay L
    setFirstLfo (0.2f);
    ASSERT_TRUE (pumpMessagesUntil ([&e] { return std::abs (deltaOn (e.delayLKnob) - 0.1) < 1.0e-6; }, 5000));

    // The mode changes before the new source value is set, so 0.6 is shown on the sync knob alone,
    // as 0.3. The free knob keeps the 0.1 it got from 0.2.
    setParameter ("timingMode", 1.0f);
    setFirstLfo (0.6f);
    ASSERT_TRUE (pumpMessagesUntil ([&e] { return assignedOn (e.syncDivLKnob); }, 5000));

    EXPECT_TRUE (assignedOn (e.syncDivLKnob));
    EXPECT_NEAR (deltaOn (e.syncDivLKnob), 0.3, 1.0e-6);
    EXPECT_NEAR (deltaOn (e.delayLKnob), 0.1, 1.0e-6) << "the hidden free knob keeps its last indicator";
    EXPECT_FALSE (assignedOn (e.syncDivRKnob));
}

//==================================================================================================
// Readouts and timing mode

TEST_F (EditorRefresh, NoteReadoutsAndIndicatorsRefreshOnlyWhileTheMainPageShows)
{
    auto& e = *editor;
    setParameter ("delayL", 500.0f);
    setParameter ("delayR", 2.5f);
    const auto readoutShows = [&e] (double ms) {
        return e.delayLReadout.getText() == "NOTE " + KorvidAudioProcessor::delayMsToNoteName (ms);
    };
    EXPECT_TRUE (pumpMessagesUntil ([&] { return readoutShows (500.0); }, 5000));
    // The left readout has been waited for by its text; a further refresh makes sure that the
    // right one is done as well.
    waitForRefresh();
    EXPECT_EQ (e.delayLReadout.getText(), "NOTE " + KorvidAudioProcessor::delayMsToNoteName (500.0));
    EXPECT_EQ (e.delayRReadout.getText(), "NOTE " + KorvidAudioProcessor::delayMsToNoteName (2.5));

    e.showModulationPage();
    setParameter ("delayL", 250.0f);
    routeFirstLfo (5, 100.0f);   // Tone L
    setFirstLfo (1.0f);
    // The delay, the route and the source have all changed by now, so a refresh that reached the
    // main page would show in the two checks below.
    waitForRefresh();
    EXPECT_EQ (e.delayLReadout.getText(), "NOTE " + KorvidAudioProcessor::delayMsToNoteName (500.0));
    EXPECT_FALSE (assignedOn (e.toneLKnob));

    // The changes made meanwhile are not lost: the readout and the indicator catch up once the
    // page shows again.
    e.showMainPage();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return readoutShows (250.0) && assignedOn (e.toneLKnob); }, 5000));
    EXPECT_EQ (e.delayLReadout.getText(), "NOTE " + KorvidAudioProcessor::delayMsToNoteName (250.0));
    EXPECT_TRUE (assignedOn (e.toneLKnob));
}

TEST_F (EditorRefresh, ATimingModeChangeFromTheHostSwapsTheKnobsAndTheirRows)
{
    auto& e = *editor;
    const int freeRowY = e.halveLButton.getY();

    // The parameter is set on a thread other than the message thread, as a host may do. After
    // join() the change is complete, and the editor takes it up when messages are pumped.
    std::thread host ([this] { processor->setParameterValue ("timingMode", 1.0f); });
    host.join();
    // Waits for both the visible knob and the moved row, so that the checks do not fall between
    // the two steps.
    ASSERT_TRUE (pumpMessagesUntil ([&e, freeRowY] { return e.syncDivLKnob.isVisible() && e.halveLButton.getY() != freeRowY; }, 5000));

    EXPECT_TRUE (e.syncDivLKnob.isVisible());
    EXPECT_TRUE (e.syncDivRKnob.isVisible());
    EXPECT_FALSE (e.delayLKnob.isVisible());
    EXPECT_FALSE (e.delayRReadout.isVisible());
    EXPECT_EQ (e.halveLButton.getY(), freeRowY - 30);

    // Undo brings FREE back the same way, once the parameter tree has taken the host's change
    // into the history (on its own timer).
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor->undoManager.canUndo(); }, 5000));
    processor->performUndo();
    ASSERT_TRUE (pumpMessagesUntil ([&e, freeRowY] { return e.delayLKnob.isVisible() && e.halveLButton.getY() == freeRowY; }, 5000));
    EXPECT_TRUE (e.delayLKnob.isVisible());
    EXPECT_EQ (e.halveLButton.getY(), freeRowY);
}
