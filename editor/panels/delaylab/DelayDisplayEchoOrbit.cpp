/*
 * Draws the echoes as dots that travel towards a fixed line at the top, where an echo falls due.
 * drawEchoOrbitView gathers tempo, phase and switches into an Orbit, which the helpers share for
 * the frame. It draws the rings and ticks first, then the echoes over them, and the line and texts
 * last. The turning comes from orbitPhase, which is read here but not advanced.
 */
#include "DelayDisplay.h"

#include "editor/ColourMath.h"
#include "editor/JuceCompat.h"
#include "editor/Palette.h"
#include "processor/KorvidAudioProcessor.h"

#include <cmath>

// The echoes of the next two bars on two rings that turn once per bar: the left channel's on the
// outer ring, the right's on the inner, each echo as large and bright as its level. The rings
// pulse with the output level.
namespace
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr int maxOrbitEchoes = 24;

    // phase counts in turns, so 0.25 is a quarter of a bar; the other measures are pixels and
    // milliseconds.
    struct Orbit
    {
        float cx, cy, barMs, phase;
        bool pingPong, freeze;

        juce::Point<float> pointAt (float angle, float radius) const
        {
            // Angle 0 is at the top and angles grow clockwise, because y grows downwards on
            // screen: a quarter turn lies to the right of the centre.
            return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
        }
    };

    float peakOf (const float* samples, int count)
    {
        float peak = 0.0f;

        for (int i = 0; i < count; ++i)
            peak = juce::jmax (peak, std::abs (samples[i]));

        return peak;
    }

    void drawRing (juce::Graphics& g, const Orbit& o, float radius, juce::Colour colour, float level)
    {
        // Peaks above 1 are cut off, which keeps the line between 1 and 6 pixels wide and its
        // alpha between 0.1 and 0.35.
        const float l = juce::jmin (level, 1.0f);
        g.setColour (ColourMath::withAlphaFraction (colour, l * 0.25f + 0.1f));
        g.drawEllipse (o.cx - radius, o.cy - radius, 2.0f * radius, 2.0f * radius, l * 5.0f + 1.0f);
    }

    void drawTicks (juce::Graphics& g, const Orbit& o, float outerRadius)
    {
        // Sixteen ticks divide the bar, with every fourth one longer for a beat. The phase is left
        // out, so they stand still while the echoes move.
        for (int j = 0; j < 16; ++j)
        {
            const bool beat = j % 4 == 0;
            const float angle = static_cast<float> (j) * twoPi / 16.0f;
            const auto from = o.pointAt (angle, outerRadius + 6.0f);
            const auto to = o.pointAt (angle, outerRadius + 6.0f + (beat ? 10.0f : 4.0f));
            g.setColour (ColourMath::withAlphaFraction (juce::Colour (0xffa0aac0), beat ? 0.4 : 0.18));
            g.drawLine ({ from, to }, 1.0f);
        }
    }

    // While frozen every echo keeps the full level, so none fades out of the two bars.
    void drawOrbitEchoes (juce::Graphics& g, const Orbit& o, double periodMs, float feedback, float radius, juce::Colour c)
    {
        float level = 1.0f;

        // With a bar of 2000 ms and a period of 500 ms, eight echoes fit into the two bars, and
        // the fifth lands on the place of the first. The count limit also ends the loop when the
        // period is 0.
        for (int k = 1; k <= maxOrbitEchoes && k * periodMs <= 2.0 * o.barMs; ++k)
        {
            // At a feedback of 0.46 the sixth echo has level 0.021 and is drawn; the seventh, at
            // 0.009, ends the loop.
            if (! o.freeze && level < 0.02f)
                break;

            const float shown = o.freeze ? 1.0f : level;
            // An echo a quarter of a bar ahead starts at the right and reaches the top when the
            // phase is 0.25.
            const float angle = static_cast<float> (k * periodMs / o.barMs) * twoPi - twoPi * o.phase;
            const auto centre = o.pointAt (angle, radius);
            const float diameter = 9.0f * shown + 3.0f;

            // A faint halo three times as wide goes under the dot; at full level they measure 36
            // and 12 pixels.
            g.setColour (ColourMath::withAlphaFraction (c, 0.1f * shown));
            g.fillEllipse (juce::Rectangle<float> (3.0f * diameter, 3.0f * diameter).withCentre (centre));
            g.setColour (ColourMath::withAlphaFraction (c, 0.7f * shown + 0.25f));
            g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));

            // A ping-pong period spans both delays, so the feedback counts twice: 0.5 gives levels
            // 1, 0.25, 0.0625.
            level *= o.pingPong ? feedback * feedback : feedback;
        }
    }
}

void DelayDisplay::drawEchoOrbitView (juce::Graphics& g, juce::Rectangle<float> area)
{
    drawViewTitle (g, "ECHO ORBIT  1 BAR", area);

    Orbit o;
    o.cx = area.getCentreX();
    o.cy = area.getCentreY();
    // Four beats of 60000 ms make 240000, so 120 BPM gives 2000 ms. The tempo limits match those
    // in getZoomWindowSeconds.
    o.barMs = static_cast<float> (240000.0 / juce::jlimit (20.0, 400.0, processor.hostBpm.load()));
    o.phase = static_cast<float> (orbitPhase);
    o.pingPong = drawnSwitch (DrawnParameter::pingPong);
    o.freeze = drawnSwitch (DrawnParameter::freeze);

    // For a smaller side of 300 pixels the outer radius is 132, leaving 18 up to the edge; the
    // beat ticks take 16 of them.
    const float outer = 0.44f * juce::jmin (area.getWidth(), area.getHeight());
    const float inner = 0.68f * outer;

    // scopeLeft and scopeRight are shared work buffers, so their contents hold just until the next
    // use.
    processor.getScopeSamples (scopeLeft, scopeRight, orbitLevelSamples);
    drawRing (g, o, outer, Palette::cyan, peakOf (scopeLeft, orbitLevelSamples));
    drawRing (g, o, inner, Palette::magenta, peakOf (scopeRight, orbitLevelSamples));
    drawTicks (g, o, outer);

    const double delayL = processor.getDisplayDelayMs (0), delayR = processor.getDisplayDelayMs (1);
    const float feedbackL = juce::jlimit (0.0f, 0.995f, drawnValue (DrawnParameter::feedbackL));
    const float feedbackR = juce::jlimit (0.0f, 0.995f, drawnValue (DrawnParameter::feedbackR));

    // Ping-pong: each channel's echoes come back after both delays, through the other's feedback.
    if (o.pingPong)
    {
        drawOrbitEchoes (g, o, delayL + delayR, feedbackR, outer, Palette::cyan);
        drawOrbitEchoes (g, o, delayL + delayR, feedbackL, inner, Palette::magenta);
    }
    else
    {
        drawOrbitEchoes (g, o, delayL, feedbackL, outer, Palette::cyan);
        drawOrbitEchoes (g, o, delayR, feedbackR, inner, Palette::magenta);
    }

    g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0xd9)));
    // The line starts just inside the inner ring and ends 6 pixels beyond the outer one, where the
    // top tick begins.
    g.drawLine (o.cx, o.cy - inner + 6.0f, o.cx, o.cy - outer - 6.0f, 1.6f);

    g.setFont (juce::Font (FontOptions (10.0f, juce::Font::bold)));
    g.setColour (juce::Colour (0xa0aac0).withAlpha (static_cast<juce::uint8> (0xb2)));
    g.drawText ("NOW", textBox (o.cx - 20.0f, o.cy - outer - 30.0f, 40.0f, 12.0f), juce::Justification::centred, false);
    g.drawText (juce::String (delayL, 1) + " ms  L", textBox (o.cx - 80.0f, o.cy - 16.0f, 160.0f, 14.0f),
                juce::Justification::centred, false);
    g.drawText (juce::String (delayR, 1) + " ms  R", textBox (o.cx - 80.0f, o.cy + 2.0f, 160.0f, 14.0f),
                juce::Justification::centred, false);
}
