#include "MainPageTestSupport.h"

using namespace EditorTesting;

namespace
{
    struct KnobUndo : MainPageFixture {};
}

// A knob gesture is an undo step of its own: after a randomise, one undo takes back the drag
// only, a second undo the randomise.
TEST_F (KnobUndo, DragAfterAnActionIsItsOwnUndoStep)
{
    processor->randomiseDelay();
    const float afterRandomise = parameterValue ("feedbackL");

    dragUp (editor->feedbackLKnob, 40.0f);
    const float afterDrag = parameterValue ("feedbackL");
    ASSERT_NE (afterDrag, afterRandomise);

    processor->parameters.copyState();   // the tree records the drag's change on its timer
    ASSERT_TRUE (processor->performUndo());
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), afterRandomise);

    ASSERT_TRUE (processor->performUndo());
    EXPECT_FLOAT_EQ (parameterValue ("feedbackL"), 0.46f);
}
