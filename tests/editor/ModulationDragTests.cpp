#include "ModulationPageSupport.h"

using namespace EditorTesting;

// Real drags under the test display: synthetic mouse events through the editor's window, the
// framework's drag container doing the rest.
namespace
{
    struct ModulationDrag : ModulationPageFixture
    {
        bool dragEnded()
        {
            for (auto& s : panel.lfoSections)
                if (s.card.dragSourceActive)
                    return false;

            return ! panel.isDragAndDropActive();
        }

        // Somewhere on the card that is no control: the middle of its header row.
        juce::Point<float> grabPoint (SourceCard& card)
        {
            return editor->getLocalPoint (&card, juce::Point<int> (card.getWidth() / 2 + 80, 24)).toFloat();
        }
    };

    struct CardDropCase
    {
        juce::ModifierKeys::Flags button;
        const char* hint;
        juce::uint32 hintColour;
        const char* undoName;
        bool swapped;
    };
}

// LFO 2 onto LFO 4: a right drag swaps, a left one copies; the card under the pointer says so
// while it hovers.
TEST_F (ModulationDrag, CardOntoCardSwapsOrCopies)
{
    const CardDropCase cases[] = {
        { rightButton, "SWAP   LFO 2   <->   LFO 4", 0xffffd36b, "Swap LFO 2 and LFO 4", true },
        { leftButton, "COPY   LFO 2   ->   LFO 4", 0xff24d6ff, "Copy LFO 2 to LFO 4", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hint);
        arrange ({ { "lfo2Phase", 90.0f }, { "lfo4Phase", 270.0f } });
        auto& from = panel.lfoSections[1].card;
        auto& to = panel.lfoSections[3].card;

        juce::String hintWhileOver;
        juce::Colour hintColour;
        bool sourceMarked = false;

        dragBetween (grabPoint (from), grabPoint (to), c.button, [&]
        {
            hintWhileOver = to.hintText();
            sourceMarked = from.dragSourceActive;
            hintColour = to.hintColour();
            saveSnapshot (render (to), c.swapped ? "modulation-drop-hint-swap" : "modulation-drop-hint-copy");
        });

        EXPECT_EQ (hintWhileOver, c.hint);
        EXPECT_EQ (hintColour.getARGB(), c.hintColour);
        EXPECT_TRUE (sourceMarked);

        processor->parameters.copyState();
        EXPECT_EQ (undoName(), c.undoName);
        EXPECT_FLOAT_EQ (parameterValue ("lfo4Phase"), 90.0f);
        EXPECT_FLOAT_EQ (parameterValue ("lfo2Phase"), c.swapped ? 270.0f : 90.0f);

        ASSERT_TRUE (pumpMessagesUntil ([this] { return dragEnded(); }, 5000));
        EXPECT_FALSE (to.dropHover);
        EXPECT_TRUE (to.hintText().isEmpty());
    }
}

TEST_F (ModulationDrag, AWanderOntoAnLfoCopiesTheTimingOnly)
{
    arrange ({ { "wander1Sync", 1.0f }, { "wander1Feel", 80.0f }, { "lfo1Sync", 0.0f } });
    juce::String hint;

    // From the W1 meter, which every page shows, onto LFO 1's card.
    dragBetween (centreOf (panel.sourceMeters[4]), grabPoint (panel.lfoSections[0].card), leftButton,
                 [&] { hint = panel.lfoSections[0].card.hintText(); });

    processor->parameters.copyState();
    EXPECT_EQ (hint, "COPY TIMING   Wander 1   ->   LFO 1");
    EXPECT_EQ (undoName(), "Copy Wander 1 timing to LFO 1");
    EXPECT_FLOAT_EQ (parameterValue ("lfo1Sync"), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue ("wander1Feel"), 80.0f);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return dragEnded(); }, 5000));
}

// The SEQ 2 meter onto lane 5: the lane is tinted purple-grey with its source box outlined, and
// the drop assigns SEQ 2 and switches the lane on.
TEST_F (ModulationDrag, MeterOntoALaneAssignsItsSource)
{
    panel.setSection (3);
    auto& lane = panel.matrixRows[4];
    bool highlighted = false;
    juce::Colour tint;

    dragBetween (centreOf (panel.sourceMeters[9]), centreOf (lane.depthSlider), leftButton, [&]
    {
        highlighted = lane.area.dropHighlight;
        tint = lane.area.highlightColour;
        saveSnapshot (render (lane.area), "modulation-lane-drop");
    });

    EXPECT_TRUE (highlighted);
    EXPECT_EQ (tint.getARGB(), 0xff9c83bcu);
    EXPECT_FALSE (lane.area.dropHighlight);
    processor->parameters.copyState();
    EXPECT_EQ (undoName(), "Assign SEQ 2 to Mod 5");
    EXPECT_FLOAT_EQ (parameterValue ("mod5Source"), 10.0f);
    EXPECT_FLOAT_EQ (parameterValue ("mod5Enabled"), 1.0f);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return dragEnded(); }, 5000));
}

// A card drags only past 5 pixels, a meter past 4; a card dropped on itself does nothing.
TEST_F (ModulationDrag, DragsStartPastTheirThresholdAndNeverOntoThemselves)
{
    struct Case { juce::Component* widget; juce::Point<float> from; float distance; bool drags; };
    auto& card = panel.lfoSections[0].card;
    const Case cases[] = {
        { &card, grabPoint (card), 5.0f, false },
        { &card, grabPoint (card), 6.0f, true },
        { &panel.sourceMeters[2], centreOf (panel.sourceMeters[2]), 4.0f, false },
        { &panel.sourceMeters[2], centreOf (panel.sourceMeters[2]), 5.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.distance);
        bool dragging = false;
        mouse.pause();
        mouse.press (c.from, leftButton);
        mouse.dragTo (c.from.translated (c.distance, 0.0f));
        dragging = panel.isDragAndDropActive();
        EXPECT_FALSE (card.dropHover);   // its own source never hovers it
        mouse.release (c.from.translated (c.distance, 0.0f));
        EXPECT_EQ (dragging, c.drags);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return dragEnded(); }, 5000));
    }

    EXPECT_TRUE (processor->undoManager.getUndoDescriptions().isEmpty());
}

// The right button drags, never draws a lane switch pressed and never flips it.
TEST_F (ModulationDrag, RightDragOnALaneSwitchLeavesItReleased)
{
    panel.setSection (3);
    auto& toggle = panel.matrixRows[0].enabledToggle;
    const auto at = centreOf (toggle);

    mouse.pause();
    mouse.press (at, rightButton);
    mouse.dragTo (at.translated (3.0f, 1.0f));
    EXPECT_NE (toggle.getState(), juce::Button::buttonDown);
    mouse.release (at.translated (3.0f, 1.0f));

    EXPECT_NE (toggle.getState(), juce::Button::buttonDown);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FALSE (toggle.rightButtonDown);
}
