#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Small colour operations that the drawing code states channel by channel, so that the exact
// integer results do not depend on the framework's HSB round trips.
namespace ColourMath
{
    // A fraction of full opacity as a byte: nearest integer, ties to even, limited to 0..255.
    inline juce::uint8 alphaByte (double fraction) noexcept
    {
        if (fraction <= 0.0)
            return 0;

        if (fraction >= 1.0)
            return 255;

        return static_cast<juce::uint8> (std::nearbyint (fraction * 255.0));
    }

    inline juce::Colour withAlphaFraction (juce::Colour colour, double fraction) noexcept
    {
        return colour.withAlpha (alphaByte (fraction));
    }

    // Applies a function to red, green and blue; alpha is kept.
    template <typename ChannelFunction>
    juce::Colour mapChannels (juce::Colour colour, ChannelFunction&& channel) noexcept
    {
        const auto apply = [&] (juce::uint8 c)
        {
            return static_cast<juce::uint8> (juce::jlimit (0, 255, static_cast<int> (channel (static_cast<double> (c)))));
        };

        return juce::Colour (apply (colour.getRed()), apply (colour.getGreen()), apply (colour.getBlue()),
                             colour.getAlpha());
    }

    // Each channel becomes the integer part of 255 - (255 - c) / divisor.
    inline juce::Colour liftedTowardsWhite (juce::Colour colour, double divisor) noexcept
    {
        return mapChannels (colour, [divisor] (double c) { return 255.0 - (255.0 - c) / divisor; });
    }

    // Each channel becomes the integer part of c / divisor.
    inline juce::Colour loweredTowardsBlack (juce::Colour colour, double divisor) noexcept
    {
        return mapChannels (colour, [divisor] (double c) { return c / divisor; });
    }
}
