#include "EditorTestSupport.h"

using namespace EditorTesting;

namespace
{
    const juce::Colour deepBackground { 0xff050913 };
    const juce::Colour headerLine { 0xff30323a };

    // Mean colour of a rectangle of an image.
    juce::Colour meanColour (const juce::Image& image, juce::Rectangle<int> area)
    {
        double r = 0, g = 0, b = 0;
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                r += c.getRed();
                g += c.getGreen();
                b += c.getBlue();
                ++n;
            }

        return juce::Colour (static_cast<juce::uint8> (r / n), static_cast<juce::uint8> (g / n), static_cast<juce::uint8> (b / n));
    }

    bool anyPixelDiffers (const juce::Image& image, juce::Rectangle<int> area, juce::Colour from)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! coloursClose (image.getPixelAt (x, y), from, 0))
                    return true;

        return false;
    }
}

using EditorPainting = EditorFixture;

TEST_F (EditorPainting, MainPageShowsHeaderLineLogoAndTintedChevrons)
{
    const auto image = render (*editor);
    saveSnapshot (image, "main-page-1540x1000");

    // The header band right of the logo's fade is the plain deep background; its bottom line is grey.
    EXPECT_TRUE (pixelIs (image, 1530, 5, deepBackground));
    EXPECT_TRUE (pixelIs (image, 700, 75, headerLine));
    EXPECT_TRUE (pixelIs (image, 1535, 75, headerLine));

    // The logo banner shows the word inside the logo area, and its continuation (the echo
    // chevrons after the word) runs on to the right of it, fading out under the tabs.
    EXPECT_TRUE (anyPixelDiffers (image, { 0, 0, 325, 75 }, deepBackground));
    EXPECT_TRUE (anyPixelDiffers (image, { 326, 5, 42, 50 }, deepBackground));
    EXPECT_FALSE (anyPixelDiffers (image, { 575, 0, 1, 14 }, deepBackground));   // the fade has ended

    // The upper half of the body is tinted towards cyan, the lower half towards magenta.
    const int centre = editor->displayCentreY;
    const auto upper = meanColour (image, { 0, 90, 10, centre - 150 });
    const auto lower = meanColour (image, { 0, centre + 120, 10, editor->getHeight() - centre - 130 });
    EXPECT_GT (upper.getBlue() - upper.getRed(), lower.getBlue() - lower.getRed());
}

TEST_F (EditorPainting, ModulationPageShowsThePlainDiagonalGradient)
{
    editor->showModulationPage();
    const auto image = render (*editor);
    saveSnapshot (image, "modulation-page-1540x1000");

    EXPECT_TRUE (pixelIs (image, 1, 77, juce::Colour (0xff231c3e), 2));
    EXPECT_TRUE (pixelIs (image, 1538, 998, juce::Colour (0xff050a14), 2));
    EXPECT_TRUE (pixelIs (image, 700, 75, headerLine));
}

TEST_F (EditorPainting, WithoutLogoTheHeaderIsOnlyTheDarkFillAndTheLine)
{
    editor->logoImage = {};
    editor->backgroundCache = {};
    const auto image = render (*editor);

    EXPECT_FALSE (anyPixelDiffers (image, { 0, 0, 360, 75 }, deepBackground));
    EXPECT_TRUE (pixelIs (image, 10, 75, headerLine));
}

TEST_F (EditorPainting, BackgroundCacheFollowsPageAndDisplayScale)
{
    render (*editor);
    EXPECT_EQ (editor->backgroundCache.getBounds(), juce::Rectangle<int> (0, 0, 1540, 1000));
    EXPECT_FALSE (editor->backgroundCachePage);

    render (*editor, 2.0f);
    EXPECT_EQ (editor->backgroundCache.getBounds(), juce::Rectangle<int> (0, 0, 3080, 2000));
    EXPECT_FLOAT_EQ (editor->backgroundCacheScale, 2.0f);

    editor->showModulationPage();
    render (*editor);
    EXPECT_TRUE (editor->backgroundCachePage);
    EXPECT_FLOAT_EQ (editor->backgroundCacheScale, 1.0f);
}
