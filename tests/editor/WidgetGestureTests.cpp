/*
 * Plays mouse gestures on single widgets and counts the callbacks they set off. A window struct
 * holds the widget, its counters and a MouseDriver aimed at it; a test presses, drags and
 * releases, pumps messages where a delayed action may still be due, and then compares the counters
 * and the widget's state. The right-press rules that three button types share run as one typed
 * suite. The remaining tests cover a slider's text reading, the loading and recolouring of the
 * embedded icons, and the logo's click area.
 */
#include "EditorTestSupport.h"

#include "BinaryData.h"
#include "editor/IconButtonSupport.h"
#include "editor/panels/modulation/RouteToggle.h"

using namespace EditorTesting;

namespace
{
    constexpr auto left = juce::ModifierKeys::leftButtonModifier;
    constexpr auto right = juce::ModifierKeys::rightButtonModifier;

    // Counts every callback of a widget, so a test can say which ran and that nothing else did.
    struct CallbackCounts
    {
        int rightClick = 0, rightDoubleClick = 0, leftClick = 0, leftDoubleClick = 0, click = 0;
    };

    // The callbacks capture this, so a window has to stay at the address where it was built.
    struct ContextSliderWindow
    {
        explicit ContextSliderWindow (bool withRightDoubleClick)
        {
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (0.0, 1.0);
            // 0.8 differs from the double-click value of 0.5, so a reset shows up in the value,
            // and an unchanged 0.8 proves that a gesture left the knob alone.
            slider.setValue (0.8, juce::dontSendNotification);
            // What a parameter attachment installs: a double-click returns to the default.
            slider.setDoubleClickReturnValue (true, 0.5);
            slider.setBounds (0, 0, 200, 200);

            slider.onRightClick = [this] { ++counts.rightClick; };
            slider.onLeftClick = [this] { ++counts.leftClick; };
            slider.onLeftDoubleClick = [this] { ++counts.leftDoubleClick; };

            // Whether this callback exists decides the timing of a single right click: with it the
            // click is held back, without it the click runs at once.
            if (withRightDoubleClick)
                slider.onRightDoubleClick = [this] { ++counts.rightDoubleClick; };
        }

        ContextSlider slider;
        CallbackCounts counts;
        // Declared after the slider, so it is built once the slider exists and is destroyed before
        // it.
        MouseDriver mouse { slider };
        const juce::Point<float> centre { 100.0f, 100.0f };
    };

    // An icon button alone in a desktop window, its clicks counted.
    template <typename ButtonType>
    struct IconButtonWindow
    {
        // The arguments go straight to the button's constructor: icon data and size for
        // SvgActionButton, nothing for the other two types.
        template <typename... ConstructorArguments>
        explicit IconButtonWindow (bool withRightClick, ConstructorArguments... arguments)
            : button (arguments...)
        {
            button.setBounds (0, 0, 60, 60);
            button.onClick = [this] { ++counts.click; };

            if (withRightClick)
                button.onRightClick = [this] { ++counts.rightClick; };
        }

        // The tests unpack these four members by position with a structured binding, so adding or
        // reordering one means changing each of those bindings too.
        ButtonType button;
        CallbackCounts counts;
        MouseDriver mouse { button };
        const juce::Point<float> centre { 30.0f, 30.0f };
    };
}

//==================================================================================================
TEST (ContextSliderGestures, LeftClicksRunTheirCallbacksAndStillReachTheSlider)
{
    ContextSliderWindow w (true);
    w.mouse.doubleClick (w.centre, left);

    // The first press counts as the click and the second only as the double click, so leftClick
    // stays at 1.
    EXPECT_EQ (w.counts.leftClick, 1);
    EXPECT_EQ (w.counts.leftDoubleClick, 1);
    EXPECT_EQ (w.counts.rightClick + w.counts.rightDoubleClick, 0);
    EXPECT_DOUBLE_EQ (w.slider.getValue(), 0.5);   // the slider's own double-click reset

    w.mouse.pause();
    w.mouse.press (w.centre, left);
    w.mouse.dragTo (w.centre.translated (0.0f, -60.0f));
    w.mouse.release (w.centre.translated (0.0f, -60.0f));
    EXPECT_GT (w.slider.getValue(), 0.5);          // a left drag turns the knob
    // A press that goes on to become a drag counts as a left click as well, which takes the total
    // from 1 to 2.
    EXPECT_EQ (w.counts.leftClick, 2);
}

TEST (ContextSliderGestures, SingleRightClickWaitsOutTheDoubleClickWindowWhenBothActionsExist)
{
    ContextSliderWindow w (true);
    w.mouse.click (w.centre, right);
    // No messages have been pumped since the click, so the single action can only be pending here.
    EXPECT_EQ (w.counts.rightClick, 0);
    EXPECT_TRUE (w.slider.rightClickPending);

    // The extra 150 ms gives the delayed click time to be delivered after its wait has run out.
    pumpMessages (ContextSlider::rightClickDelayMs + 150);
    EXPECT_EQ (w.counts.rightClick, 1);
    EXPECT_EQ (w.counts.rightDoubleClick, 0);
    EXPECT_FALSE (w.slider.rightClickPending);
    EXPECT_DOUBLE_EQ (w.slider.getValue(), 0.8);
}

TEST (ContextSliderGestures, RightDoubleClickRunsOnlyItsActionAndNeverTheSliderReset)
{
    ContextSliderWindow w (true);
    w.mouse.doubleClick (w.centre, right);
    // Waiting past the delay matters here: a single click left pending by the first press would
    // run now and spoil the zero below.
    pumpMessages (ContextSlider::rightClickDelayMs + 150);

    EXPECT_EQ (w.counts.rightDoubleClick, 1);
    EXPECT_EQ (w.counts.rightClick, 0);
    EXPECT_EQ (w.counts.leftClick + w.counts.leftDoubleClick, 0);
    EXPECT_DOUBLE_EQ (w.slider.getValue(), 0.8);
}

TEST (ContextSliderGestures, WithoutADoubleClickActionEveryRightPressIsASingleClickAtOnce)
{
    ContextSliderWindow w (false);
    w.mouse.click (w.centre, right);
    // Read without pumping messages, so the action must have run during the click itself.
    EXPECT_EQ (w.counts.rightClick, 1);

    // The second press lands inside the double-click interval: still one more single click.
    w.mouse.click (w.centre, right);
    EXPECT_EQ (w.counts.rightClick, 2);
    EXPECT_DOUBLE_EQ (w.slider.getValue(), 0.8);
}

TEST (ContextSliderGestures, RightDragNeitherTurnsTheKnobNorRunsAnotherCallback)
{
    ContextSliderWindow w (false);
    w.mouse.press (w.centre, right);
    w.mouse.dragTo (w.centre.translated (0.0f, -80.0f));
    // This move goes sideways as well as up, because the slider's rotary style turns on both axes.
    w.mouse.dragTo (w.centre.translated (30.0f, -120.0f));
    w.mouse.release (w.centre.translated (30.0f, -120.0f));

    EXPECT_DOUBLE_EQ (w.slider.getValue(), 0.8);
    // The one count belongs to the press; the two drags and the release add nothing.
    EXPECT_EQ (w.counts.rightClick, 1);
    EXPECT_EQ (w.counts.leftClick, 0);
}

TEST (ContextSliderGestures, DestroyingASliderWithAPendingRightClickRunsNothing)
{
    // Kept outside the window's scope, so it can still be read after the slider and its counters
    // are gone.
    int runs = 0;
    {
        ContextSliderWindow w (true);
        w.slider.onRightClick = [&runs] { ++runs; };
        w.mouse.click (w.centre, right);
    }
    // The slider is already destroyed when the delay runs out, so a callback that outlived it
    // would show up in runs.
    pumpMessages (ContextSlider::rightClickDelayMs + 150);
    EXPECT_EQ (runs, 0);
}

TEST (ContextSliderText, DelayFieldsKeepTheCurrentValueForUnreadableText)
{
    ContextSlider slider;
    slider.setRange (0.05, 8000.0);
    slider.setValue (437.5, juce::dontSendNotification);

    slider.isDelayTimeField = true;
    // The current value comes back, where a plain numeric conversion of this text would give 0.
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("not a time"), 437.5);

    slider.isDelayTimeField = false;
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("250"), 250.0);
}

//==================================================================================================
// The right-press handling the two icon buttons and the lane switch share: a right press runs
// only the right action, once, on the press; neither it nor its drag draws the button pressed;
// its release fires no click and leaves no toggle state; a left click is the framework's.
template <typename ButtonType>
class RightPressGestures : public ::testing::Test
{
protected:
    // Returned by pointer because the window's callbacks hold its address.
    static std::unique_ptr<IconButtonWindow<ButtonType>> makeWindow (bool withRightClick)
    {
        // The constexpr branch is needed: a plain if would compile both constructor calls for each
        // button type, including the one that does not fit it.
        if constexpr (std::is_same_v<ButtonType, SvgActionButton>)
            return std::make_unique<IconButtonWindow<ButtonType>> (withRightClick, BinaryData::undo_left_square_iconset_svg,
                                                                   BinaryData::undo_left_square_iconset_svgSize);
        else
            return std::make_unique<IconButtonWindow<ButtonType>> (withRightClick);
    }

    // The flag has a different name in DiceButton, so the overloads give the typed tests one way
    // to read it. A type added to the list below needs its own overload.
    static bool rightPressFlag (const DiceButton& b) { return b.rightClickHandled; }
    static bool rightPressFlag (const SvgActionButton& b) { return b.rightButtonDown; }
    static bool rightPressFlag (const RouteToggle& b) { return b.rightButtonDown; }
};

using RightPressWidgets = ::testing::Types<DiceButton, SvgActionButton, RouteToggle>;
TYPED_TEST_SUITE (RightPressGestures, RightPressWidgets);

TYPED_TEST (RightPressGestures, RightPressRunsOnlyTheRightActionAndLeftClickFiresOnClick)
{
    // The fixture's base type depends on the template parameter, so its members are reached
    // through this.
    auto w = this->makeWindow (true);
    auto& [button, counts, mouse, centre] = *w;

    mouse.press (centre, right);
    EXPECT_EQ (counts.rightClick, 1);
    EXPECT_TRUE (this->rightPressFlag (button));
    EXPECT_FALSE (button.isDown());
    mouse.dragTo (centre.translated (5.0f, 5.0f));
    // Checked again after the drag, since a button also updates its pressed state while the mouse
    // moves.
    EXPECT_FALSE (button.isDown());
    mouse.release (centre.translated (5.0f, 5.0f));
    // Lets queued callbacks run first, so that a late click would be counted.
    pumpMessages (20);

    EXPECT_EQ (counts.click, 0);
    EXPECT_EQ (counts.rightClick, 1);
    EXPECT_FALSE (this->rightPressFlag (button));
    EXPECT_FALSE (button.isDown());
    EXPECT_FALSE (button.getToggleState());   // none of them toggles itself on a right press

    mouse.pause();
    mouse.click (centre, left);
    pumpMessages (20);
    EXPECT_EQ (counts.click, 1);
    EXPECT_EQ (counts.rightClick, 1);
}

TYPED_TEST (RightPressGestures, ARightPressWithoutAnActionFiresNothingAndLeavesNoPressedState)
{
    auto w = this->makeWindow (false);
    auto& [button, counts, mouse, centre] = *w;

    mouse.press (centre, right);
    mouse.dragTo (centre.translated (4.0f, 0.0f));
    mouse.release (centre.translated (4.0f, 0.0f));
    pumpMessages (20);

    // The right count is not compared, since no callback was installed that could raise it.
    EXPECT_EQ (counts.click, 0);
    EXPECT_FALSE (button.isDown());
    EXPECT_FALSE (button.getToggleState());
}

TEST (SvgActionButtonGestures, HoldingTheRightButtonShowsTheSecondaryIconAndRunsTheActionOnce)
{
    IconButtonWindow<SvgActionButton> w (true, BinaryData::undo_left_square_iconset_svg,
                                         BinaryData::undo_left_square_iconset_svgSize);
    auto& [button, counts, mouse, centre] = w;
    button.setSecondaryIcon (BinaryData::undo_right_round_square_iconset_svg,
                             BinaryData::undo_right_round_square_iconset_svgSize);

    mouse.press (centre, right);
    EXPECT_EQ (counts.rightClick, 1);
    // With a secondary icon set, the toggle state is on while the right button is held and off
    // again after the release. The test follows the icon through this state and compares no
    // pixels.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (button.rightButtonDown);
    EXPECT_FALSE (button.isDown());

    mouse.dragTo (centre.translated (6.0f, 6.0f));
    EXPECT_FALSE (button.isDown());
    mouse.release (centre.translated (6.0f, 6.0f));
    pumpMessages (20);

    EXPECT_EQ (counts.rightClick, 1);
    EXPECT_EQ (counts.click, 0);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (button.isDown());

    mouse.pause();
    mouse.click (centre, left);
    pumpMessages (20);
    EXPECT_EQ (counts.click, 1);
    EXPECT_EQ (counts.rightClick, 1);
}

TEST (SvgActionButtonIcons, TheSecondaryIconIsReadWithinTheGivenSize)
{
    const auto* redo = BinaryData::undo_right_round_square_iconset_svg;
    const int redoSize = BinaryData::undo_right_round_square_iconset_svgSize;

    // An exact copy without any terminating byte after it loads.
    juce::MemoryBlock exact (redo, static_cast<size_t> (redoSize));
    SvgActionButton button (BinaryData::undo_left_square_iconset_svg, BinaryData::undo_left_square_iconset_svgSize);
    button.setSecondaryIcon (exact.getData(), redoSize);
    // This successful load has to come first: it makes the null after the next call show that a
    // failed load drops the earlier icon.
    EXPECT_NE (button.secondaryIcon, nullptr);

    // Half the document is no document: nothing past the given size is read.
    button.setSecondaryIcon (redo, redoSize / 2);
    EXPECT_EQ (button.secondaryIcon, nullptr);

    button.setSecondaryIcon (nullptr, 0);
    EXPECT_EQ (button.secondaryIcon, nullptr);
    // None of the three calls, good or failed, touches the primary icon.
    EXPECT_NE (button.primaryIcon, nullptr);
}

TEST (IconLoading, TheEmbeddedIconsAreRecolouredToMagenta)
{
    struct Icon { const char* data; int size; };

    for (const auto& icon : { Icon { BinaryData::dice_2_iconset_svg, BinaryData::dice_2_iconset_svgSize },
                              Icon { BinaryData::undo_left_square_iconset_svg, BinaryData::undo_left_square_iconset_svgSize },
                              Icon { BinaryData::undo_right_round_square_iconset_svg,
                                     BinaryData::undo_right_round_square_iconset_svgSize } })
    {
        std::unique_ptr<juce::Drawable> drawable;
        loadRecolouredIcon (drawable, icon.data, icon.size);
        // Stops the test here on a failed load, because the drawable is dereferenced below.
        ASSERT_NE (drawable, nullptr);

        // The image starts fully transparent, so pixels the icon does not cover have alpha 0 and
        // are left out of both counts.
        juce::Image image (juce::Image::ARGB, 48, 48, true);
        {
            juce::Graphics g (image);
            drawable->drawWithin (g, { 0.0f, 0.0f, 48.0f, 48.0f }, juce::RectanglePlacement::centred, 1.0f);
        }

        int magentaPixels = 0, otherOpaquePixels = 0;

        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
            {
                const auto c = image.getPixelAt (x, y);

                // Only fully opaque pixels are judged; the soft edges of the drawing are blended
                // and would blur the colour comparison.
                if (c.getAlpha() == 255)
                    ++(coloursClose (c, Palette::magenta, 1) ? magentaPixels : otherOpaquePixels);
            }

        // Guards the next check, which an icon that drew nothing would also pass.
        EXPECT_GT (magentaPixels, 20);
        EXPECT_EQ (otherOpaquePixels, 0);
    }

    std::unique_ptr<juce::Drawable> broken;
    // 11 is the length of the text without its terminating zero.
    loadRecolouredIcon (broken, "not an icon", 11);
    EXPECT_EQ (broken, nullptr);
}

TEST (LogoHitAreaGestures, OnlyARightReleaseRunsItsAction)
{
    LogoHitArea area;
    area.setBounds (0, 0, 100, 50);
    int runs = 0;
    area.onRightClick = [&runs] { ++runs; };
    MouseDriver mouse (area);

    // The left click goes first, so the count must still be 0 before the right click raises it to
    // 1.
    mouse.click ({ 20.0f, 20.0f }, left);
    EXPECT_EQ (runs, 0);

    mouse.pause();
    mouse.click ({ 20.0f, 20.0f }, right);
    EXPECT_EQ (runs, 1);
}
