#include "DraggingHandCursor.h"

namespace
{
    // An open hand seen from the back, the fingers spread at the top and the thumb at the left:
    // 'X' black, 'o' white, '.' transparent.
    constexpr int handSize = 16;
    constexpr const char* openHand[handSize] = {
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
}

juce::Image draggingHandImage()
{
    juce::Image image (juce::Image::ARGB, handSize, handSize, true);

    for (int y = 0; y < handSize; ++y)
        for (int x = 0; x < handSize; ++x)
            if (openHand[y][x] != '.')
                image.setPixelAt (x, y, openHand[y][x] == 'X' ? juce::Colours::black : juce::Colours::white);

    return image;
}

juce::MouseCursor draggingHandCursor()
{
    static const juce::Image hand = draggingHandImage();
    return { hand, draggingHandHotSpot.x, draggingHandHotSpot.y };
}
