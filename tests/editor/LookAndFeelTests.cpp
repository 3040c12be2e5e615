/*
 * Paints knobs, buttons, boxes and menu items through a look and feel into blank images, then
 * compares single pixels, or counts of pixels of one hue, with values worked out from the layout.
 * The drawing tests share one path: put properties or state on a component, call a drawing method
 * directly, then sample points chosen to fall inside one ring, outline or icon. Those points
 * depend on the component size used, so a size and its coordinates have to change together. The
 * last two tests cover the dice button's badge and the parameter functions that wrap a change in a
 * host gesture.
 */
#include "EditorTestSupport.h"

#include "editor/EditorParameters.h"

using namespace EditorTesting;

namespace
{
    // GoogleTest builds a new fixture for each test, so nothing set on the look and feel carries
    // over to the next one. The aliases further down only give this fixture several suite names,
    // which groups the tests in the output.
    struct LookAndFeelFixture : public ::testing::Test
    {
        OmbraLookAndFeel lookAndFeel;

        // Runs the callback on a blank image and returns that image. The Graphics object is local,
        // so it is gone and its drawing finished before the caller reads a pixel.
        template <typename Draw>
        juce::Image draw (int width, int height, Draw&& drawing)
        {
            // The last argument clears the image to transparent. The checks for an alpha of 0 rely
            // on it, because they take an untouched pixel as proof that nothing was drawn there.
            juce::Image image (juce::Image::ARGB, width, height, true);
            juce::Graphics g (image);
            drawing (g);
            return image;
        }
    };

    // The two hue tests can't both hold, as one wants red below 110 and the other above 200. The
    // alpha limit drops faint edge pixels. The text grey (218, 216, 228) fits neither, so item
    // text isn't counted as icon.
    bool isCyanish (juce::Colour c) { return c.getAlpha() > 100 && c.getRed() < 110 && c.getGreen() > 150 && c.getBlue() > 200; }
    bool isMagentaish (juce::Colour c) { return c.getAlpha() > 100 && c.getRed() > 200 && c.getGreen() < 150 && c.getBlue() > 200; }

    // The right and bottom edges are excluded: { 5, 2, 32, 20 } covers columns 5 to 36 and rows 2
    // to 21. The predicate is a plain function pointer, so a lambda with captures won't fit.
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, bool (*predicate) (juce::Colour))
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += predicate (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    }
}

//==================================================================================================
using LookAndFeelColours = LookAndFeelFixture;

TEST_F (LookAndFeelColours, DefaultsCoverSlidersBoxesMenusAndButtons)
{
    struct Case { int id; juce::uint32 argb; };

    for (const auto& c : { Case { juce::Slider::textBoxTextColourId, 0xffdad8e4 },
                           Case { juce::Slider::textBoxBackgroundColourId, 0xff23252b },
                           Case { juce::Slider::textBoxOutlineColourId, 0xff5c5e68 },
                           Case { juce::Slider::thumbColourId, 0xffef3eff },
                           Case { juce::ComboBox::backgroundColourId, 0xff1a1b22 },
                           Case { juce::ComboBox::outlineColourId, 0xff494b54 },
                           Case { juce::ComboBox::textColourId, 0xffdad8e4 },
                           Case { juce::PopupMenu::backgroundColourId, 0xff11141e },
                           Case { juce::PopupMenu::textColourId, 0xffdad8e4 },
                           Case { juce::TextButton::textColourOffId, 0xffdad8e4 },
                           Case { juce::TextButton::textColourOnId, 0xffffffff },
                           Case { juce::ToggleButton::textColourId, 0xffdad8e4 } })
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;

    // Purple at three quarters of its brightness: every channel scales by 0.75.
    const auto highlight = lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // The tolerance of 1 leaves room for rounding: a blue of 147 scales to 110.25, which no 8-bit
    // channel can hold.
    EXPECT_TRUE (coloursClose (highlight, juce::Colour (69, 39, 110), 1)) << highlight.toDisplayString (true);
    EXPECT_EQ (highlight.getAlpha(), 255);
}

TEST_F (LookAndFeelColours, StyledLabelsAreCentredInTheTextColour)
{
    juce::Label label;
    styleLabel (label, 15.5f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), Palette::text);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 15.5f);
    EXPECT_FALSE (label.getFont().isBold());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
}

//==================================================================================================
using LookAndFeelButtons = LookAndFeelFixture;

TEST_F (LookAndFeelButtons, FillFollowsToggleHoverAndPress)
{
    // The fill is the expected colour at the button's centre. Pressing is tried only together with
    // hovering, in both toggle states.
    struct Case { bool toggled, highlighted, down; juce::Colour fill; };

    for (const auto& c : { Case { false, false, false, juce::Colour (25, 26, 31) },
                           Case { false, true, false, juce::Colour (56, 57, 61) },
                           Case { false, true, true, juce::Colour (47, 48, 51) },
                           Case { true, false, false, juce::Colour (66, 37, 105) },
                           Case { true, true, true, juce::Colour (77, 56, 105) } })
    {
        juce::TextButton button ("B");
        button.setSize (60, 30);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        const auto image = draw (60, 30, [&] (juce::Graphics& g)
        {
            // Red is passed as the background colour on purpose. None of the expected fills
            // contains it, so the test also fails if the look and feel starts to use this
            // argument.
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down);
        });

        // This drawing call paints no caption, so the centre of the 60 x 30 button shows the bare
        // fill.
        EXPECT_TRUE (pixelIs (image, 30, 15, c.fill, 1)) << c.toggled << c.highlighted << c.down;

        // The outline lies inside the rectangle from x 0.5: 1.4 px of magenta at 0.9 when
        // toggled, else 1 px of dark grey, so pixel column 1 mixes outline and fill.
        const auto outline = c.toggled ? c.fill.interpolatedWith (Palette::magenta, 0.9f * 230.0f / 255.0f)
                                       : c.fill.interpolatedWith (juce::Colour (0xff4b4d53), 0.5f);
        // At half height the sample is clear of the corners. A 1 px outline spans x 0.5 to 1.5 and
        // covers half of column 1, so the idle fill (25, 26, 31) and the grey (75, 77, 83) mix to
        // about (50, 52, 57). The 1.4 px outline reaches 1.9, hence the factor 0.9.
        EXPECT_TRUE (pixelIs (image, 1, 15, outline, 4));
    }
}

TEST_F (LookAndFeelButtons, PressedPanicButtonShowsTheRedOverlayAndAFullRedOutline)
{
    juce::TextButton panic ("PANIC");
    panic.setSize (80, 32);
    // The look and feel picks the panic style by this property, not by the caption, so a button
    // without it is drawn in the normal colours.
    panic.getProperties().set (OmbraLookAndFeel::panicProperty, true);

    const juce::Colour red (0xffff5c5c);

    // Pressed: base fill, red at 0.3 over it, and a 1.4 px outline of full red.
    const auto pressedFill = juce::Colour (109, 61, 63);
    // The expected fill builds on the hovered and pressed fill of the test above: 47 + 0.3 * (255
    // - 47) gives 109 for red, and 48 + 0.3 * (92 - 48) gives 61 for green. A change to the base
    // fill therefore moves these numbers too.
    const auto pressed = draw (80, 32, [&] (juce::Graphics& g) { lookAndFeel.drawButtonBackground (g, panic, {}, true, true); });
    EXPECT_TRUE (pixelIs (pressed, 40, 16, pressedFill, 2));
    EXPECT_TRUE (pixelIs (pressed, 1, 16, pressedFill.interpolatedWith (red, 0.9f), 4));

    // Idle: red at 0.1 over the base fill, the outline at 0.8.
    const auto idleFill = juce::Colour (48, 32, 37);
    // The same sum on the idle fill (25, 26, 31) with a weight of 0.1 gives 25 + 23 = 48 for red.
    const auto idle = draw (80, 32, [&] (juce::Graphics& g) { lookAndFeel.drawButtonBackground (g, panic, {}, false, false); });
    EXPECT_TRUE (pixelIs (idle, 40, 16, idleFill, 2));
    // An alpha of 0.8 is 204 of 255. Times the 0.9 of the column that the outline covers, it
    // leaves 0.72 of red over the fill.
    EXPECT_TRUE (pixelIs (idle, 1, 16, idleFill.interpolatedWith (red, 0.9f * 204.0f / 255.0f), 4));
}

TEST_F (LookAndFeelButtons, TextButtonFontsScaleWithHeightUnlessMarked)
{
    juce::TextButton plain, header, help;
    header.getProperties().set (OmbraLookAndFeel::modSectionHeaderProperty, true);
    help.getProperties().set (OmbraLookAndFeel::helpButtonProperty, true);

    // Holds a pointer because JUCE components can't be copied into a table.
    struct Case { juce::TextButton* button; int height; float fontHeight; bool bold; };

    // The middle height gives the ratio: 16 is 0.4 of 40. At that ratio heights of 12 and 60 would
    // give 4.8 and 24, but the font is held at 13 and 18. The marked buttons have a fixed bold
    // size, which for the header stays 17 at both heights.
    for (const auto& c : { Case { &plain, 12, 13.0f, false }, Case { &plain, 40, 16.0f, false },
                           Case { &plain, 60, 18.0f, false }, Case { &header, 12, 17.0f, true },
                           Case { &header, 60, 17.0f, true }, Case { &help, 44, 25.0f, true } })
    {
        const auto font = lookAndFeel.getTextButtonFont (*c.button, c.height);
        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight) << c.height;
        EXPECT_EQ (font.isBold(), c.bold);
    }
}

//==================================================================================================
using LookAndFeelMenus = LookAndFeelFixture;

namespace
{
    // Draws one 200 x 24 item that is neither a separator nor the parent of a submenu. No icon
    // drawable and no text colour are passed, so an icon in the result can only come from the
    // item's text.
    juce::Image drawMenuItem (OmbraLookAndFeel& lookAndFeel, const juce::String& text, bool active, bool highlighted,
                              bool ticked)
    {
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, active, highlighted, ticked, false, text, {},
                                       nullptr, nullptr);
        return image;
    }
}

TEST_F (LookAndFeelMenus, WaveShapeItemsShowTheirIconOnTheMenuBackground)
{
    const auto item = drawMenuItem (lookAndFeel, "S&H", true, false, false);
    // Column 190 lies near the right edge, beyond the short text, so the pixel shows background
    // only. The image starts out transparent, which means the item has to paint that background
    // itself.
    EXPECT_TRUE (pixelIs (item, 190, 2, juce::Colour (0xff11141e)));
    EXPECT_GT (countPixels (item, { 5, 2, 32, 20 }, isCyanish), 10);

    const auto highlighted = drawMenuItem (lookAndFeel, "S&H", true, true, false);
    EXPECT_TRUE (pixelIs (highlighted, 190, 2, lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId)));
}

TEST_F (LookAndFeelMenus, OnlyExactWaveShapeNamesGetAnIcon)
{
    EXPECT_TRUE (OmbraLookAndFeel::isWaveShapeName ("Smooth Random"));

    // The three texts differ from real names by case, by a trailing space and by an extra word, so
    // a comparison that ignores case, trims or matches a prefix fails here.
    for (const auto* text : { "s&h", "S&H ", "Sine wave" })
    {
        EXPECT_FALSE (OmbraLookAndFeel::isWaveShapeName (text));
        const auto item = drawMenuItem (lookAndFeel, text, true, false, false);
        // The search covers the whole item, not just the icon area, so an icon drawn at another
        // place is found as well.
        EXPECT_EQ (countPixels (item, { 0, 0, 200, 24 }, isCyanish), 0) << text;
    }
}

TEST_F (LookAndFeelMenus, TickedItemsShowAMagentaDotAndInactiveOnesFade)
{
    const auto ticked = drawMenuItem (lookAndFeel, "Sine", true, false, true);
    // The dot sits 12 px from the right edge at half height. The wide tolerance checks the hue
    // rather than the exact shade.
    EXPECT_TRUE (pixelIs (ticked, 200 - 12, 12, Palette::magenta, 40));

    // Takes the strongest green in the icon area instead of a pixel count, because fading changes
    // how bright the icon is and not where it lies. Green is high in the cyan line and only 20 in
    // the menu background.
    const auto brightestGreen = [] (const juce::Image& image)
    {
        int best = 0;

        for (int y = 2; y < 22; ++y)
            for (int x = 5; x < 37; ++x)
                best = juce::jmax (best, static_cast<int> (image.getPixelAt (x, y).getGreen()));

        return best;
    };

    const auto active = drawMenuItem (lookAndFeel, "Square", true, false, false);
    const auto inactive = drawMenuItem (lookAndFeel, "Square", false, false, false);
    // An active maximum of 210 demands less than 140 when inactive. If neither item had an icon,
    // both maxima would be the background's 20, and 20 < 13 fails, so the test can't pass on empty
    // drawings.
    EXPECT_LT (brightestGreen (inactive), brightestGreen (active) * 2 / 3);
}

TEST_F (LookAndFeelMenus, WaveIconsDrawTheirShapes)
{
    // Inner frame of a 64 x 40 area: left 2, width 60, centre line 20, amplitude 11.56.
    const auto icon = [this] (const char* name)
    {
        return draw (64, 40, [name] (juce::Graphics& g)
        {
            OmbraLookAndFeel::drawWaveShapeIcon (g, { 0.0f, 0.0f, 64.0f, 40.0f }, name, Palette::cyan);
        });
    };

    // Each level is 12 px wide, and a positive level lies below the centre line. The first runs
    // from x 2 to 14 at 20 - 0.6 * 11.56 = 13.1, the fourth from 38 to 50 at 20 + 0.7 * 11.56 =
    // 28.1.
    const auto sampleAndHold = icon ("S&H");
    EXPECT_GT (sampleAndHold.getPixelAt (8, 13).getAlpha(), 100);    // first level, -0.6
    EXPECT_GT (sampleAndHold.getPixelAt (14, 17).getAlpha(), 100);   // the vertical step down to 0.2
    EXPECT_GT (sampleAndHold.getPixelAt (44, 28).getAlpha(), 100);   // fourth level, 0.7
    // This is the height of the first level in the column of the fourth. It must be empty, or the
    // line would not have moved.
    EXPECT_EQ (sampleAndHold.getPixelAt (44, 13).getAlpha(), 0);

    // A quarter of the width is 2 + 15 = 17, where the crest reaches 20 - 11.56 = 8.4. Three
    // quarters is 47, with the trough at 31.6.
    const auto sine = icon ("Sine");
    EXPECT_GT (sine.getPixelAt (17, 8).getAlpha(), 100);              // crest a quarter of the way in
    EXPECT_GT (sine.getPixelAt (47, 31).getAlpha(), 100);             // trough at three quarters
}

//==================================================================================================
using LookAndFeelComboBoxes = LookAndFeelFixture;

TEST_F (LookAndFeelComboBoxes, TextStartsAfterTheWaveIconOnlyInTheWaveSelector)
{
    // The wave selector is recognised by its component name, which is the constructor argument
    // here.
    juce::ComboBox plain, waves (OmbraLookAndFeel::waveShapeSelectorName);
    juce::Label plainLabel, wavesLabel;
    plain.setSize (200, 30);
    waves.setSize (200, 30);

    lookAndFeel.positionComboBoxText (plain, plainLabel);
    lookAndFeel.positionComboBoxText (waves, wavesLabel);

    EXPECT_EQ (plainLabel.getBounds(), juce::Rectangle<int> (2, 1, 176, 28));
    // Both labels end at x 178, which keeps 22 px free for the arrow. The icon takes its 36 px
    // from the start of the text only: 38 - 2 = 36 and 176 - 140 = 36.
    EXPECT_EQ (wavesLabel.getBounds(), juce::Rectangle<int> (38, 1, 140, 28));
    EXPECT_FLOAT_EQ (wavesLabel.getFont().getHeight(), 13.0f);
    EXPECT_EQ (wavesLabel.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (plain).getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 13.0f);
}

TEST_F (LookAndFeelComboBoxes, BoxesDrawBackgroundOutlineArrowAndTheWaveIcon)
{
    juce::ComboBox waves (OmbraLookAndFeel::waveShapeSelectorName);
    // Colours that a component looks up resolve through its own look and feel, so the box needs
    // this one and not the default.
    waves.setLookAndFeel (&lookAndFeel);
    waves.addItemList ({ "Sine", "Square" }, 1);
    // Item ids start at 1, so 2 selects "Square". With nothing selected there would be no wave
    // name to draw an icon for.
    waves.setSelectedId (2, juce::dontSendNotification);
    waves.setSize (200, 30);

    const auto image = draw (200, 30, [&] (juce::Graphics& g)
    {
        lookAndFeel.drawComboBox (g, 200, 30, false, 0, 0, 200, 30, waves);
    });

    EXPECT_TRUE (pixelIs (image, 100, 3, juce::Colour (0xff1a1b22)));
    EXPECT_TRUE (pixelIs (image, 1, 15, juce::Colour (0xff1a1b22).interpolatedWith (juce::Colour (0xff494b54), 0.5f), 3));
    // The arrow lies in the 22 px that the label leaves free to the right of x 178.
    EXPECT_TRUE (pixelIs (image, 183, 14, juce::Colour (0xffaaa6bc), 2));
    EXPECT_GT (countPixels (image, { 5, 1, 30, 28 }, isCyanish), 10);
    EXPECT_EQ (countPixels (image, { 40, 1, 140, 28 }, isCyanish), 0);
    // JUCE expects components to let go of a custom look and feel before that object is destroyed.
    waves.setLookAndFeel (nullptr);
}

//==================================================================================================
// Knob drawing in a 100 x 100 area: diameter 76 at (12, 7.2), centre (50, 45.2), the value arc
// at radius 40.3, the modulation arc at 44.5, the innermost glow ring 2.2 px out.
struct LookAndFeelKnob : public LookAndFeelFixture
{
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    // These are -135 and 135 degrees, measured clockwise from twelve o'clock. A position p points
    // to -135 + 270 * p degrees, so 0.5 is straight up and 0.75 is 67.5 degrees. The arcs leave a
    // gap at the bottom, where the rings can be sampled alone.
    const float start = -2.35619449f, end = 2.35619449f;

    juce::Image knob (float position, int width = 100, int height = 100)
    {
        return draw (width, height, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawRotarySlider (g, 0, 0, width, height, position, start, end, slider);
        });
    }

    // Stores the moment the glow ends, not its length, on the clock of getMillisecondCounterHiRes.
    // The time left keeps shrinking until the knob is drawn, and a negative argument gives a glow
    // that has already ended.
    void glowFor (double milliseconds)
    {
        slider.getProperties().set (OmbraLookAndFeel::glowUntilProperty,
                                    juce::Time::getMillisecondCounterHiRes() + milliseconds);
    }
};

TEST_F (LookAndFeelKnob, LeftChannelKnobHasACyanArcAndAMagentaPointer)
{
    const auto image = knob (0.75f);
    EXPECT_TRUE (isCyanish (image.getPixelAt (50, 5)));       // arc at twelve o'clock
    EXPECT_NEAR (image.getPixelAt (50, 5).getAlpha(), 200, 8);  // 0.85, the 2 px line covering 92 %
    // The pixel centre lies 13.5 px right of the knob's centre and 5.7 px above it, which is the
    // pointer's direction.
    EXPECT_TRUE (isMagentaish (image.getPixelAt (63, 39)));     // pointer at 67.5 degrees
    EXPECT_EQ (image.getPixelAt (50, 86).getAlpha(), 0);        // no glow ring, no modulation ring
    EXPECT_EQ (image.getPixelAt (50, 88).getAlpha(), 0);
}

TEST_F (LookAndFeelKnob, RightChannelKnobSwapsTheAccentColours)
{
    slider.getProperties().set (OmbraLookAndFeel::invertChannelColoursProperty, true);
    const auto image = knob (0.75f);
    EXPECT_TRUE (isMagentaish (image.getPixelAt (50, 5)));
    EXPECT_TRUE (isCyanish (image.getPixelAt (63, 39)));
}

TEST_F (LookAndFeelKnob, AtPositionZeroNoValueArcShows)
{
    const auto image = knob (0.0f);
    EXPECT_EQ (image.getPixelAt (50, 5).getAlpha(), 0);
    // Nine o'clock, 39.5 px left of the centre and so within the arc's line. An arc that ran from
    // the start would pass here before reaching the top.
    EXPECT_EQ (image.getPixelAt (10, 45).getAlpha(), 0);
}

TEST_F (LookAndFeelKnob, GlowFadesWithTheRemainingTime)
{
    // The innermost ring (alpha 0.28 G) covers the pixel below the body's bottom.
    glowFor (10000.0);
    EXPECT_NEAR (knob (0.5f).getPixelAt (50, 85).getAlpha(), 71, 4);
    // Position 0.75 is used because its arc runs past twelve o'clock, while at 0.5 it ends right
    // there. Without a glow the same pixel has an alpha of only about 200.
    EXPECT_EQ (knob (0.75f).getPixelAt (50, 5).getAlpha(), 255);   // the arc at full strength with halos

    glowFor (225.0);
    // Half of 71 with 225 ms left fits a linear fade over the last 450 ms. The tolerance of 4 then
    // allows for roughly 25 ms between setting the time and drawing.
    EXPECT_NEAR (knob (0.5f).getPixelAt (50, 85).getAlpha(), 36, 4);

    glowFor (-10.0);
    EXPECT_EQ (knob (0.5f).getPixelAt (50, 85).getAlpha(), 0);
}

TEST_F (LookAndFeelKnob, AssignedKnobWithoutOffsetShowsOnlyTheFaintRing)
{
    slider.getProperties().set (OmbraLookAndFeel::modAssignedProperty, true);
    const auto image = knob (0.5f);
    EXPECT_NEAR (image.getPixelAt (50, 87).getAlpha(), 41, 4);   // ring 4.4 px out at 0.16
    // The pixel is 44.1 px from the centre at 122 degrees, which is position 0.95 on the
    // modulation arc.
    EXPECT_EQ (image.getPixelAt (87, 68).getAlpha(), 0);         // no modulation arc
}

TEST_F (LookAndFeelKnob, ModulationArcRunsFromTheValueToTheClampedModulatedPosition)
{
    slider.getProperties().set (OmbraLookAndFeel::modAssignedProperty, true);
    // 0.9 + 0.5 is 1.4, which has to stop at 1. Unclamped, the arc would run on to 243 degrees,
    // through the gap at the bottom.
    slider.getProperties().set (OmbraLookAndFeel::modDeltaProperty, 0.5);
    const auto upwards = knob (0.9f);
    EXPECT_GT (upwards.getPixelAt (87, 68).getAlpha(), 150);     // between 0.9 and the end

    // The arc now runs backwards, from 0.5 to 0.25. The two samples mirror each other about the
    // vertical axis at 34 degrees either side, positions 0.37 and 0.63.
    slider.getProperties().set (OmbraLookAndFeel::modDeltaProperty, -0.25);
    const auto downwards = knob (0.5f);
    EXPECT_GT (downwards.getPixelAt (24, 7).getAlpha(), 150);    // at 0.375, below the value
    EXPECT_EQ (downwards.getPixelAt (75, 7).getAlpha(), 0);      // nothing above it
}

TEST_F (LookAndFeelKnob, WideAreasTakeTheDiameterFromTheHeightAndCentreTheBody)
{
    // The body is 76 px wide around x 100. Columns 45 and 155 lie about 55 px out, beyond the
    // outermost arc at 44.5, and would be covered if the width set the diameter.
    const auto image = knob (0.5f, 200, 100);
    EXPECT_EQ (image.getPixelAt (100, 45).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (45, 45).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (155, 45).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 92).getAlpha(), 0);
}

//==================================================================================================
TEST (DiceButtonDrawing, AutoBadgeShowsFrom28PixelsHigh)
{
    const auto whitePixels = [] (int height)
    {
        DiceButton button;
        button.setSize (46, height);
        button.setToggleState (true, juce::dontSendNotification);
        const auto image = render (button);
        int n = 0;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 46; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                n += c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200 ? 1 : 0;
            }

        return n;
    };

    EXPECT_GT (whitePixels (28), 5);
    // One pixel less in height hides the badge, so 28 itself still shows it. The zero also proves
    // that nothing else on the button is near white.
    EXPECT_EQ (whitePixels (27), 0);
}

//==================================================================================================
TEST (EditorParameterFunctions, SetWithAGestureAndReadWithAFallback)
{
    auto processor = std::make_unique<KorvidAudioProcessor>();

    // Counts gestures as a host would see them. The two empty overrides are there because the base
    // class declares them pure virtual.
    struct GestureCounter : juce::AudioProcessorListener
    {
        int begins = 0, ends = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
    } counter;

    processor->addListener (&counter);
    setParameterWithGesture (*processor, "gateMode", 1);
    setParameterWithGesture (*processor, "timeChangeMode", 7);   // snapped into the range
    // An unknown id must open no gesture, which is why the counts below are 2 and not 3.
    setParameterWithGesture (*processor, "noSuchParameter", 1);
    // The counter is destroyed before the processor, which would otherwise keep a dangling
    // listener.
    processor->removeListener (&counter);

    // The fallback of -1 can't be mistaken for one of the values that were set.
    EXPECT_FLOAT_EQ (readParameterOrDefault (*processor, "gateMode", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ (readParameterOrDefault (*processor, "timeChangeMode", -1.0f), 2.0f);
    EXPECT_FLOAT_EQ (readParameterOrDefault (*processor, "noSuchParameter", -1.0f), -1.0f);
    EXPECT_EQ (counter.begins, 2);
    EXPECT_EQ (counter.ends, 2);
}
