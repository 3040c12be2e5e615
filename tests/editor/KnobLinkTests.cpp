/*
 * Checks that a pair link copies a knob's value to its partner when the user moves the knob, and
 * not when the parameter itself changes. Tests switch the links on and give each pair two
 * different values. They then act either through the editor's knobs (drag, wheel, typed text,
 * double click) or through the processor (preset, host state, randomise, undo, automation). After
 * a knob edit a linked pair has to be equal; after a processor change the two sides have to keep
 * their own values.
 */
#include "MainPageTestSupport.h"

#include <thread>

using namespace EditorTesting;

namespace
{
    // The slider pointers are borrowed from the editor, so a pair must not outlive it.
    struct LinkedPair
    {
        juce::Slider* left;
        juce::Slider* right;
        const char* leftID;
        const char* rightID;
    };

    // Left and right values that no copy in either direction could leave as they are.
    const std::pair<const char*, float> differentSides[] = {
        { "delayL", 300.0f }, { "delayR", 700.0f }, { "feedbackL", 0.2f }, { "feedbackR", 0.6f },
        { "toneL", -0.4f }, { "toneR", 0.3f }, { "mixL", 0.25f }, { "mixR", 0.8f },
        { "syncDivL", 4.0f }, { "syncDivR", 12.0f }
    };

    struct KnobLinks : public MainPageFixture
    {
        // The sync division knobs are left out: they are shown in place of the free delay knobs
        // and have a test of their own.
        std::vector<LinkedPair> freePairs()
        {
            auto& e = *editor;
            return { { &e.delayLKnob, &e.delayRKnob, "delayL", "delayR" },
                     { &e.feedbackLKnob, &e.feedbackRKnob, "feedbackL", "feedbackR" },
                     { &e.toneLKnob, &e.toneRKnob, "toneL", "toneR" },
                     { &e.mixLKnob, &e.mixRKnob, "mixL", "mixR" } };
        }

        void linkEverything()
        {
            for (const auto* id : { "linkTime", "linkFeedback", "linkTone", "linkMix" })
                setParameter (id, 1.0f);
        }

        // Works with links on only because parameter changes are not copied: otherwise setting
        // delayL to 300 and then delayR to 700 would leave both at 700.
        void setDifferentSides()
        {
            for (const auto& [id, value] : differentSides)
                setParameter (id, value);
        }

        // The tolerance is far below the smallest gap between two sides, 0.4 for feedback, so a
        // copied value cannot pass. The context tells apart several calls within one test.
        void expectDifferentSides (const char* context)
        {
            for (const auto& [id, value] : differentSides)
                EXPECT_NEAR (parameterValue (id), value, 1.0e-4f) << context << ": " << id;
        }

        // Builds the state in a second processor, so the one under test doesn't hold these values
        // beforehand. The links are saved as on, so loading the state doesn't switch them off and
        // hide a copy.
        juce::MemoryBlock stateWithDifferentSides()
        {
            auto source = std::make_unique<KorvidAudioProcessor>();

            for (const auto* id : { "linkTime", "linkFeedback", "linkTone", "linkMix" })
                source->setParameterValue (id, 1.0f);

            for (const auto& [id, value] : differentSides)
                source->setParameterValue (id, value);

            juce::MemoryBlock blob;
            source->getStateInformation (blob);
            return blob;
        }
    };
}

//==================================================================================================
// The user's own edits are copied

TEST_F (KnobLinks, DraggingALinkedKnobMovesItsPartnerInBothDirections)
{
    linkEverything();

    for (const auto& pair : freePairs())
    {
        for (const bool fromLeft : { true, false })
        {
            // The previous drag left the pair equal, so each direction needs its sides set apart
            // again.
            setDifferentSides();
            auto& dragged = fromLeft ? *pair.left : *pair.right;
            const auto* draggedID = fromLeft ? pair.leftID : pair.rightID;
            const auto* partnerID = fromLeft ? pair.rightID : pair.leftID;
            const float before = parameterValue (draggedID);

            dragUp (dragged, 40.0f);

            // In every pair the right side starts higher. A right knob that took over its
            // partner's value would therefore fall, and fail here even though the pair is equal.
            EXPECT_GT (parameterValue (draggedID), before) << draggedID;
            EXPECT_FLOAT_EQ (parameterValue (partnerID), parameterValue (draggedID)) << draggedID << " -> " << partnerID;
        }
    }
}

TEST_F (KnobLinks, WheelTypedValueAndDoubleClickResetAreCopiedToo)
{
    auto& e = *editor;
    linkEverything();

    setDifferentSides();
    wheel (e.feedbackRKnob, 0.2f);
    EXPECT_GT (parameterValue ("feedbackR"), 0.6f);
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), parameterValue ("feedbackR"));

    setDifferentSides();
    typeInto (e.toneLKnob, "0.55");
    EXPECT_NEAR (parameterValue ("toneL"), 0.55f, 1.0e-4f);
    EXPECT_NEAR (parameterValue ("toneR"), 0.55f, 1.0e-4f);

    // The free delay knobs read typed text as a delay time: a note or a frequency works as well.
    setDifferentSides();
    typeInto (e.delayRKnob, "1.25 s");
    EXPECT_NEAR (parameterValue ("delayR"), 1250.0f, 0.006f);
    EXPECT_NEAR (parameterValue ("delayL"), 1250.0f, 0.006f);

    setDifferentSides();
    // The default of 0.5 differs from both starting values, 0.25 and 0.8, so both sides must have
    // moved to pass.
    doubleClick (e.mixRKnob);
    EXPECT_FLOAT_EQ (parameterValue ("mixR"), 0.5f);
    EXPECT_FLOAT_EQ (parameterValue ("mixL"), 0.5f);
}

TEST_F (KnobLinks, OnlyALinkThatIsOnCopiesAndOnlyWithinItsOwnPair)
{
    auto& e = *editor;
    setParameter ("linkTone", 1.0f);
    setDifferentSides();

    // The tone link is on but feedback's is not, so feedbackR has to stay at 0.6.
    dragUp (e.feedbackLKnob, 40.0f);
    EXPECT_FLOAT_EQ (parameterValue ("feedbackR"), 0.6f);

    dragUp (e.toneRKnob, 40.0f);
    EXPECT_FLOAT_EQ (parameterValue ("toneL"), parameterValue ("toneR"));
    EXPECT_FLOAT_EQ (parameterValue ("mixL"), 0.25f);
    EXPECT_FLOAT_EQ (parameterValue ("delayL"), 300.0f);
}

TEST_F (KnobLinks, InSyncTheTimeLinkCopiesTheDivisionsAndLeavesTheFreeTimesAlone)
{
    auto& e = *editor;
    setParameter ("linkTime", 1.0f);
    setParameter ("timingMode", 1.0f);
    setDifferentSides();
    // The refresh shows the sync knobs in place of the free ones.
    ASSERT_TRUE (pumpMessagesUntil ([&e] { return e.syncDivLKnob.isVisible(); }, 5000));

    dragUp (e.syncDivLKnob, 60.0f);

    EXPECT_GT (parameterValue ("syncDivL"), 4.0f);
    EXPECT_FLOAT_EQ (parameterValue ("syncDivR"), parameterValue ("syncDivL"));
    EXPECT_FLOAT_EQ (parameterValue ("delayL"), 300.0f);
    EXPECT_FLOAT_EQ (parameterValue ("delayR"), 700.0f);
}

//==================================================================================================
// Changes that come from the parameter are never copied

TEST_F (KnobLinks, APresetOrHostStateWithDifferentSidesLoadsAsSavedWhileEveryLinkIsOn)
{
    linkEverything();
    const auto blob = stateWithDifferentSides();

    auto file = home.path().getChildFile ("different sides.korvid");
    ASSERT_TRUE (file.replaceWithData (blob.getData(), blob.getSize()));
    ASSERT_TRUE (processor->loadPresetFile (file));
    expectDifferentSides ("preset file");

    // The preset load already left the expected values in place. Moving both delays to 1000 makes
    // the check depend on the restore that follows.
    setParameter ("delayL", 1000.0f);
    setParameter ("delayR", 1000.0f);
    processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    expectDifferentSides ("host state");

    // The same state restored while the modulation page hides the knobs, and from the host's
    // own thread, whose changes reach the knobs later on the message thread.
    editor->showModulationPage();
    setParameter ("delayL", 1000.0f);
    std::thread hostThread ([&] { processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize())); });
    // Joining first means the whole state is set before messages are pumped. Pumping then lets the
    // knobs take the changes, so a late copy would show up in the check.
    hostThread.join();
    pumpMessages (200);
    expectDifferentSides ("host state from another thread");
}

TEST_F (KnobLinks, UndoRandomiseAndAutomationLeaveThePartnersAlone)
{
    linkEverything();
    setDifferentSides();

    processor->randomiseDelay();
    EXPECT_NE (parameterValue ("feedbackL"), parameterValue ("feedbackR"));
    EXPECT_NE (parameterValue ("toneL"), parameterValue ("toneR"));
    EXPECT_NE (parameterValue ("mixL"), parameterValue ("mixR"));
    EXPECT_NE (parameterValue ("delayL"), parameterValue ("delayR"));

    // A single undo has to bring back both sides of every pair, again without a copy between them.
    processor->performUndo();
    expectDifferentSides ("undo of randomise");

    // Automation arrives from the host's audio or automation thread.
    std::thread automation ([this]
    {
        for (int step = 0; step < 50; ++step)
            processor->setParameterValue ("feedbackL", 0.2f + 0.01f * static_cast<float> (step));
    });
    automation.join();
    pumpMessages (200);

    // The last step is 49, so the knob should show 0.2 + 0.49 = 0.69. Reading the knob rather than
    // the parameter proves that the automation reached the editor, where a copy to feedbackR could
    // have started.
    EXPECT_NEAR (editor->feedbackLKnob.getValue(), 0.69, 1.0e-3);
    EXPECT_FLOAT_EQ (parameterValue ("feedbackR"), 0.6f);
}
