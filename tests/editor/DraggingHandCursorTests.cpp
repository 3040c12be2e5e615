/*
 * Compares the image from draggingHandImage() with a picture drawn in text, and the hot spot with
 * a fixed point, so that a single changed pixel is reported with its position.
 */
#include <gtest/gtest.h>

#include "editor/DraggingHandCursor.h"

// The framework's dragging hand on Linux, pixel for pixel: 'X' opaque black, 'o' opaque white,
// '.' fully transparent.
TEST (DraggingHandCursor, IsTheFrameworksOpenHandWithItsHotSpot)
{
    const char* const expected[16] = {
        ".......XX.......",
        "...XX.XooXXX....",
        "..XooXXooXooX...",
        "..XooXXooXooX.X.",
        "...XooXooXooXXoX",
        "...XooXooXooXooX",
        ".XX.XoooooooXooX",
        "XooXXooooooooooX",
        "XoooXoooooooooX.",
        ".XooooooooooooX.",
        "..XoooooooooooX.",
        "..XooooooooooX..",
        "...XoooooooooX..",
        "....XoooooooX...",
        ".....XooooooX...",
        ".....XooooooX...",
    };

    const auto image = draggingHandImage();
    // A wrong size ends the test here, before the loop reads pixels at fixed coordinates.
    ASSERT_EQ (image.getWidth(), 16);
    ASSERT_EQ (image.getHeight(), 16);
    EXPECT_TRUE (image.hasAlphaChannel());

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The values are ARGB with alpha in the top byte, so a '.' must have zero colour
            // channels as well.
            const auto want = expected[y][x] == 'X' ? 0xff000000u : expected[y][x] == 'o' ? 0xffffffffu : 0x00000000u;
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), want) << "pixel (" << x << ", " << y << ")";
        }

    EXPECT_EQ (draggingHandHotSpot, juce::Point<int> (8, 7));
}
