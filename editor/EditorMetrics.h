#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Sizes that the editor's layout and its background painting both derive from the window width.
namespace EditorMetrics
{
    // L: the logo's width, 24.5 % of the window up to 325 px.
    inline int logoWidthFor (int windowWidth)
    {
        return juce::jmin (static_cast<int> (static_cast<float> (windowWidth) * 0.245f), 325);
    }

    // D: the width of each knob block beside the Delay Lab, and of the header's logo part.
    inline int blockWidthFor (int windowWidth)
    {
        const auto product = static_cast<float> (juce::jmax (windowWidth - 12, 0)) * 0.245f;
        return juce::jlimit (245, 345, static_cast<int> (product));
    }

    // Nearest integer, a half going to the even neighbour.
    inline int nearest (double value)
    {
        return static_cast<int> (std::nearbyint (value));
    }
}
