#include "DraggingHandCursor.h"

namespace
{
    // A closed hand seen from the back, four bent fingers over the palm and the thumb at the
    // left, drawn pixel by pixel: white with a black edge, so that it reads on any ground.
    constexpr const char* grabbingHand[16] = {
        "................",
        "................",
        "................",
        "....XX.XX.XX....",
        "...XooXooXooXX..",
        "...XooXooXooXoX.",
        ".XXXooooooooXoX.",
        "XooXoooooooooooX",
        "XoooooooooooooX.",
        ".XooooooooooooX.",
        "..XoooooooooooX.",
        "..XooooooooooX..",
        "...XoooooooooX..",
        "....XoooooooX...",
        "....XoooooooX...",
        "................",
    };

    juce::Image drawGrabbingHand()
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true);

        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (grabbingHand[y][x] != '.')
                    image.setPixelAt (x, y, grabbingHand[y][x] == 'X' ? juce::Colours::black : juce::Colours::white);

        return image;
    }
}

juce::MouseCursor draggingHandCursor()
{
    static const juce::Image hand = drawGrabbingHand();
    return { hand, 8, 8 };
}
