#include "DelayLabTestSupport.h"

using namespace EditorTesting;

// The number under a dial is a label of its own. A right press on it acts as one on a dial that
// has right-click actions; left clicks stay the box's own and open its text editor.
namespace
{
    struct ValueBoxGestures : public DelayLabFixture
    {
        juce::Slider& delayLabKnob (const char* caption)
        {
            auto* cell = panel().findCell (caption);
            EXPECT_NE (cell, nullptr) << caption;
            return *cell->knob();
        }

        static juce::Label& valueBoxOf (juce::Slider& knob)
        {
            auto* valueBox = findTextBox (knob);
            EXPECT_NE (valueBox, nullptr) << knob.getName();
            return *valueBox;
        }

        void rightClickValueBox (juce::Slider& knob) { click (valueBoxOf (knob), rightButton); }
    };
}

TEST_F (ValueBoxGestures, ARightPressOnTheCompanderOrLimiterValueBoxSwapsTheViewAsTheDialDoes)
{
    panel().setPage (DeepEditPage::bbd);
    auto& compander = delayLabKnob ("COMPANDER");
    auto& limiter = delayLabKnob ("BBD LIMITER");
    const auto place = compander.getBounds();

    rightClickValueBox (compander);
    EXPECT_TRUE (panel().limiterView);
    EXPECT_FALSE (compander.isVisible());
    EXPECT_TRUE (limiter.isVisible());
    EXPECT_EQ (limiter.getBounds(), place);
    EXPECT_EQ (valueBoxOf (compander).getCurrentTextEditor(), nullptr) << "a right click opens no text editor";

    // A look-and-feel change builds every value box anew; the new one is heard as well.
    editor->sendLookAndFeelChange();
    rightClickValueBox (limiter);
    EXPECT_FALSE (panel().limiterView);
    EXPECT_TRUE (compander.isVisible());
    EXPECT_FALSE (limiter.isVisible());
    EXPECT_EQ (valueBoxOf (limiter).getCurrentTextEditor(), nullptr);

    EXPECT_FLOAT_EQ (parameterValue ("bbdCompander"), 0.0f) << "a right click does not turn the knob";
    EXPECT_FLOAT_EQ (parameterValue ("bbdLimiter"), -6.0f);
}

TEST_F (ValueBoxGestures, LeftPressesOnTheCompanderValueBoxStayTheBoxsOwnAndADoubleClickOpensItsTextEditor)
{
    panel().setPage (DeepEditPage::bbd);
    auto& compander = delayLabKnob ("COMPANDER");
    auto& valueBox = valueBoxOf (compander);

    dragUp (valueBox, 60.0f);
    EXPECT_FLOAT_EQ (parameterValue ("bbdCompander"), 0.0f) << "a drag on the box does not turn the dial";
    EXPECT_EQ (valueBox.getCurrentTextEditor(), nullptr);

    doubleClick (valueBox);
    auto* textEditor = valueBox.getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    EXPECT_FALSE (panel().limiterView);

    textEditor->setText ("0.25", false);
    valueBox.hideEditor (false);
    EXPECT_NEAR (parameterValue ("bbdCompander"), 0.25f, 1.0e-4f);
    EXPECT_TRUE (compander.isVisible());
}

// The main page's dials with right-click actions: the same fault, the same mend.
TEST_F (ValueBoxGestures, ARightPressOnAMainPageValueBoxRunsItsDialsRightClickActions)
{
    auto& e = *editor;

    rightClickValueBox (e.inputLevelKnob);   // no double-click action: at once
    EXPECT_TRUE (processor->inputMuted.load());

    rightClickValueBox (e.mixLKnob);         // waits out the double-click window first
    EXPECT_TRUE (pumpMessagesUntil ([this] { return parameterValue ("bypassL") > 0.5f; }, 5000));

    doubleClick (valueBoxOf (e.outputLevelKnob), rightButton);
    EXPECT_TRUE (processor->outputMuted.load());
    pumpMessages (ContextSlider::rightClickDelayMs + 150);
    EXPECT_FALSE (e.limiterView) << "a right double click runs only its own action";
    EXPECT_EQ (valueBoxOf (e.outputLevelKnob).getCurrentTextEditor(), nullptr);
}
