/*
 * Paints a rotary slider in layers, from the body up to the pointer. The drawing entry point turns
 * the given rectangle into one geometry value, the slider position into an angle and the slider's
 * properties into colours, glow and modulation marks, then hands these to the helpers. The helpers
 * keep no state between paints. The glow is worked out from the clock at paint time, so a fade
 * advances only when the slider is repainted.
 */
#include "OmbraLookAndFeel.h"

#include "ColourMath.h"

#include <cmath>

namespace
{
    constexpr double glowMilliseconds = 450.0;

    const juce::Colour bodyTop { 0xff46474e };
    const juce::Colour bodyBottom { 0xff121319 };
    const juce::Colour bodyOutline { 0xff484a52 };

    struct KnobGeometry
    {
        // The left and top edges are those of the square around the body, and the diameter is the
        // body's, without the arcs and rings outside it.
        float diameter, left, top, centreX, centreY;

        juce::Point<float> pointAt (float angle, float radius) const
        {
            // Angles run clockwise from twelve o'clock, as in the framework's arcs. The cosine is
            // subtracted because y grows downwards, so angle 0 lies straight above the centre.
            return { centreX + radius * std::sin (angle), centreY - radius * std::cos (angle) };
        }

        juce::Rectangle<float> ringBounds (float outset) const
        {
            // The outset counts on both sides. The lower limit keeps a large negative outset from
            // giving a negative size.
            const float size = juce::jmax (diameter + 2.0f * outset, 0.0f);
            return { left - outset, top - outset, size, size };
        }
    };

    KnobGeometry knobGeometry (int x, int y, int width, int height)
    {
        const float w = static_cast<float> (width), h = static_cast<float> (height);
        const float d = 0.76f * juce::jmin (w, h);
        const float left = static_cast<float> (x) + 0.5f * (w - d);
        // Only 0.3 of the spare height goes above the body, so the knob sits higher than the
        // middle: a 100 by 100 area gives diameter 76, left 12, top 7.2 and a centre at 50, 45.2.
        const float top = static_cast<float> (y) + 0.3f * (h - d);
        return { d, left, top, left + 0.5f * d, top + 0.5f * d };
    }

    // 1 while the knob is held, then fading to 0 over the glow time after its release.
    float glowStrength (const juce::Slider& slider)
    {
        if (slider.isMouseButtonDown())
            return 1.0f;

        // The property is an end time on the same millisecond counter that is read below. A
        // missing one reads as 0, which has already passed and gives no glow.
        const double until = slider.getProperties().getWithDefault (OmbraLookAndFeel::glowUntilProperty, 0.0);
        const double remaining = until - juce::Time::getMillisecondCounterHiRes();
        // With 225 ms left the strength is 0.5; an end time further ahead than the glow time is
        // held at 1.
        return remaining > 0.0 ? static_cast<float> (juce::jmin (remaining / glowMilliseconds, 1.0)) : 0.0f;
    }

    void strokeArc (juce::Graphics& g, const KnobGeometry& k, float radius, float from, float to,
                    juce::Colour colour, float thickness, bool rounded)
    {
        juce::Path arc;
        arc.addCentredArc (k.centreX, k.centreY, radius, radius, 0.0f, from, to, true);
        g.setColour (colour);
        // Rounded ends reach past the given angles by half the thickness, while butt ends stop
        // exactly on them.
        g.strokePath (arc, rounded ? juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                                   : juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void drawKnobBody (juce::Graphics& g, const KnobGeometry& k)
    {
        const juce::Rectangle<float> body (k.left, k.top, k.diameter, k.diameter);
        g.setGradientFill (juce::ColourGradient (bodyTop, k.left, k.top, bodyBottom, k.centreX, k.top + k.diameter, false));
        g.fillEllipse (body);
        g.setColour (bodyOutline);
        g.drawEllipse (body, 1.2f);
    }

    void drawGlowRings (juce::Graphics& g, const KnobGeometry& k, juce::Colour primary, float glow)
    {
        // From the faint outer ring inwards: outset 8.8 at 0.07 of the glow, down to outset 2.2 at
        // 0.28. The 2.6 stroke is wider than the 2.2 spacing, so the rings overlap without gaps.
        for (int n = 4; n >= 1; --n)
        {
            g.setColour (ColourMath::withAlphaFraction (primary, (5 - n) * 0.07 * glow));
            g.drawEllipse (k.ringBounds (2.2f * static_cast<float> (n)), 2.6f);
        }
    }

    void drawModulationMarks (juce::Graphics& g, const KnobGeometry& k, juce::Colour primary, float sliderPos,
                              float valueAngle, float startAngle, float endAngle, double delta)
    {
        const auto mod = ColourMath::liftedTowardsWhite (primary, 1.78).interpolatedWith (juce::Colours::white, 0.18f);
        // Clamped before the depth is taken, so the marks show the travel that is left: position
        // 0.9 with an amount of 0.3 stops at 1.0 and gives a depth of 0.2. Half the range already
        // counts as full depth.
        const float modulatedPos = juce::jlimit (0.0f, 1.0f, sliderPos + static_cast<float> (delta));
        const float modulatedAngle = startAngle + modulatedPos * (endAngle - startAngle);
        const double depth = juce::jmin (2.0 * std::abs (static_cast<double> (modulatedPos - sliderPos)), 1.0);

        // Drawn before the early return, so an assigned knob keeps its faint ring even while the
        // amount is zero.
        g.setColour (ColourMath::withAlphaFraction (mod, 0.16));
        g.drawEllipse (k.ringBounds (4.4f), 1.35f);

        if (std::abs (modulatedAngle - valueAngle) <= 0.002f)
            return;

        // Outside the value arc's 0.53, so both stay visible side by side.
        const float radius = 0.585f * k.diameter;
        // A negative amount puts the modulated angle before the value angle, hence the sorting.
        const float from = juce::jmin (valueAngle, modulatedAngle), to = juce::jmax (valueAngle, modulatedAngle);
        strokeArc (g, k, radius, from, to, ColourMath::withAlphaFraction (mod, 0.18 + 0.28 * depth), 7.5f, true);
        strokeArc (g, k, radius, from, to, ColourMath::withAlphaFraction (mod, 0.72 + 0.26 * depth), 3.2f, true);

        // The dot marks the modulated end, which shows the direction that the sorted arc has lost.
        const auto dot = k.pointAt (modulatedAngle, radius);
        g.setColour (ColourMath::withAlphaFraction (mod, 0.92));
        g.fillEllipse (dot.x - 2.7f, dot.y - 2.7f, 5.4f, 5.4f);
    }

    void drawValueArc (juce::Graphics& g, const KnobGeometry& k, juce::Colour primary, float startAngle,
                       float valueAngle, float glow)
    {
        const float radius = 0.53f * k.diameter;

        if (glow > 0.0f)
        {
            strokeArc (g, k, radius, startAngle, valueAngle, ColourMath::withAlphaFraction (primary, 0.16 * glow), 9.0f, true);
            strokeArc (g, k, radius, startAngle, valueAngle, ColourMath::withAlphaFraction (primary, 0.3 * glow), 5.0f, true);
        }

        // Butt ends let the arc finish exactly at the pointer's angle. The stroke goes from 2.0
        // wide at rest to 2.6 at full glow.
        strokeArc (g, k, radius, startAngle, valueAngle, ColourMath::withAlphaFraction (primary, 0.85 + 0.15 * glow),
                   2.0f + 0.6f * glow, false);
    }

    void drawKnobPointer (juce::Graphics& g, const KnobGeometry& k, juce::Colour secondary, float valueAngle, float glow)
    {
        // Both ends lie inside the body, whose radius is 0.5 of the diameter: at 76 the pointer
        // runs from about 3.9 to 25.8 from the centre.
        const juce::Line<float> pointer (k.pointAt (valueAngle, 0.051f * k.diameter), k.pointAt (valueAngle, 0.34f * k.diameter));

        if (glow > 0.0f)
        {
            g.setColour (ColourMath::withAlphaFraction (secondary, 0.18 * glow));
            g.drawLine (pointer, 9.0f);
            g.setColour (ColourMath::withAlphaFraction (secondary, 0.35 * glow));
            g.drawLine (pointer, 5.0f);
        }

        g.setColour (ColourMath::liftedTowardsWhite (secondary, 1.2 + 0.35 * glow));
        g.drawLine (pointer, 2.6f);
    }
}

void OmbraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto k = knobGeometry (x, y, width, height);
    const float valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool inverted = readFlag (slider, invertChannelColoursProperty);
    const auto primary = inverted ? Palette::magenta : Palette::cyan;
    // The pointer takes the opposite channel colour, so swapping the pair keeps it distinct from
    // the arc.
    const auto secondary = inverted ? Palette::cyan : Palette::magenta;
    const float glow = glowStrength (slider);

    drawKnobBody (g, k);

    if (glow > 0.0f)
        drawGlowRings (g, k, primary, glow);

    // Comes after the body and before the value arc and pointer, so those two stay on top where
    // they overlap the marks.
    if (readFlag (slider, modAssignedProperty))
        drawModulationMarks (g, k, primary, sliderPos, valueAngle, rotaryStartAngle, rotaryEndAngle,
                             slider.getProperties().getWithDefault (modDeltaProperty, 0.0));

    drawValueArc (g, k, primary, rotaryStartAngle, valueAngle, glow);
    drawKnobPointer (g, k, secondary, valueAngle, glow);
}
