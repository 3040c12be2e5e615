#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor is written against the font API of newer framework versions, where a font is built
// from `juce::FontOptions`. The framework in use here (7.0.5) lacks that class, so this stand-in
// converts to the equivalent font. Call sites read `juce::Font (FontOptions (height, style))`.
namespace KorvidCompat
{
    struct FontOptions
    {
        FontOptions (float heightToUse, int styleFlagsToUse = juce::Font::plain) noexcept
            : height (heightToUse), styleFlags (styleFlagsToUse) {}

        operator juce::Font() const { return juce::Font (height, styleFlags); }

        float height;
        int styleFlags;
    };
}

using KorvidCompat::FontOptions;
