#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the modulation page's source cards, source meters and matrix lanes share: the families of
// the ten internal sources (0-3 LFO, 4-7 Wander, 8-9 SEQ), their colours, and the text that
// travels with a dragged source.
namespace SourceFamilies
{
    enum Family { lfo = 0, wander = 1, seq = 2 };

    // Below 4 LFO, below 8 Wander, anything else SEQ.
    inline int familyOf (int internalSource) noexcept
    {
        return internalSource < 4 ? lfo : internalSource < 8 ? wander : seq;
    }

    inline juce::Colour colourOf (int internalSource) noexcept
    {
        switch (familyOf (internalSource))
        {
            case lfo:    return juce::Colour (0xff24d6ff);
            case wander: return juce::Colour (0xffef3eff);
            default:     return juce::Colour (0xff9c83bc);
        }
    }

    inline bool sameFamily (int a, int b) noexcept { return familyOf (a) == familyOf (b); }

    inline const juce::Colour swapColour { 0xffffd36b };
}

// "kvmod:" + the source index in decimal + ":" + "swap" or "copy".
juce::var makeSourceDragDescription (int sourceIndex, bool swap);

// Accepts exactly three ":"-separated tokens, the first "kvmod", the index 0..9. The index reads
// like a C integer conversion (leading white space and a sign, digits up to the first other
// character, none at all reading as 0); sourceIndex gets it even when it is then refused. A third
// token "swap" means swap, any other text copy.
bool parseSourceDragDescription (const juce::var& description, int& sourceIndex, bool& swap);
