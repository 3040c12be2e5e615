/*
 * Gathers the drawn parameter values and both delay times into one EchoTrainInputs, fits a
 * TrainGeometry to the area, and draws the axis, the repeats and the labels from those two.
 * Ping-pong takes one alternating train; otherwise each channel gets its own, with crossfeed marks
 * on top. Both train functions work out only a repeat's time, colour and brightness and leave the
 * arc and its dot to drawRepeat. The time span has to be settled before any repeat is drawn,
 * because it sets the horizontal scale.
 */
#include "DelayDisplay.h"

#include "editor/ColourMath.h"
#include "editor/JuceCompat.h"
#include "editor/Palette.h"
#include "processor/KorvidAudioProcessor.h"

#include <cmath>

// The echo train: one arc per repeat from the dry signal at the left edge to the repeat's time,
// the left channel above the centre axis and the right below it, brightness falling with the
// feedback and the falloff curve, height growing along the train.
namespace
{
    constexpr float upwards = -1.0f, downwards = 1.0f;

    struct EchoTrainInputs
    {
        // Milliseconds, the same unit as the fades and TrainGeometry's span.
        double delayL, delayR;
        // falloffPower is already an exponent, not the raw curve value, and motion is a weighted
        // sum of several modulation amounts.
        float feedbackL, feedbackR, falloffPower, repeatPitch, pitchWindow, motion, stereoSpread, crossfeed;
        float fadeIn, fadeOut, bbdAge, bucketLoss;
        bool pingPong, freeze, bucketBrigade;
    };

    struct TrainGeometry
    {
        // Left and right ends, the axis, and the height available on each side of it; spread
        // multiplies those heights.
        float x0, x1, cy, upper, lower, spread;
        double span;   // milliseconds across the width

        // Times outside the span stick to the ends. With x0 = 3, x1 = 403 and a span of 1000 ms,
        // 250 ms lands at 103. The span must not be zero.
        float xAt (double timeMs) const
        {
            return x0 + (x1 - x0) * static_cast<float> (juce::jlimit (0.0, 1.0, timeMs / span));
        }

        float sideHeight (float side) const { return spread * (side < 0.0f ? upper : lower); }
    };

    // One repeat: its number k (1-based) in a train of `count`, its time and its side.
    struct Repeat
    {
        int k, count;
        double timeMs;
        float side;
        juce::Colour colour;
        float brightness;
    };

    // The height grows with the repeat's place in the train, is scaled by the accumulated pitch
    // and is then shifted by a motion wobble.
    float repeatHeight (const EchoTrainInputs& in, const TrainGeometry& geometry, const Repeat& r)
    {
        const float k = static_cast<float> (r.k);
        // A negative window would put jlimit's lower bound above its upper one.
        const float window = juce::jmax (in.pitchWindow, 0.0f);
        // The pitch adds up over the repeats until the window stops it, and 48 units double the
        // height. A repeatPitch of 12 and a window of 24 give 36 at the third repeat, held to 24,
        // so the scale is 2^0.5, about 1.41.
        const float pitchScale = std::pow (2.0f, juce::jlimit (-window, window, k * in.repeatPitch) / 48.0f);
        // In a train of 4 the first factor runs from 0.385 at k = 1 to 1.0 at k = 4. The sine
        // depends on k alone, so a repeat keeps its wobble from one frame to the next while the
        // inputs stay the same.
        const float v = (k / static_cast<float> (r.count) * 0.82f + 0.18f) * juce::jlimit (0.65f, 1.55f, pitchScale)
                        + std::sin (1.73f * k) * in.motion * 0.12f;
        return juce::jlimit (0.08f, 0.98f, v) * geometry.sideHeight (r.side);
    }

    void drawRepeat (juce::Graphics& g, const EchoTrainInputs& in, const TrainGeometry& geometry, const Repeat& r)
    {
        const float xk = geometry.xAt (r.timeMs);
        const float height = repeatHeight (in, geometry, r);
        const float x0 = geometry.x0, cy = geometry.cy;

        juce::Path arc;
        arc.startNewSubPath (x0, cy);
        // With these control points the curve peaks at about 0.64 of the height, so even a height
        // of 0.98 at the widest spread of 1.45 reaches only about 0.91 of its side.
        arc.cubicTo (x0 + 0.34f * (xk - x0), cy + r.side * 0.98f * height,
                     x0 + 0.72f * (xk - x0), cy + r.side * 0.72f * height,
                     xk, cy);

        // The floor keeps a repeat faintly visible even when a fade has taken its brightness to
        // zero.
        const float alpha = juce::jlimit (0.045f, 0.98f, r.brightness);
        g.setColour (ColourMath::withAlphaFraction (r.colour, alpha));
        // The stroke thins with the brightness, from about 2.5 down to 1.26; a frozen loop has
        // equal repeats and one fixed width.
        g.strokePath (arc, juce::PathStrokeType (in.freeze ? 2.0f : 1.35f * alpha + 1.2f));

        constexpr float dotDiameter = 4.6f;
        // The dot has a higher floor than the arc, so the repeat's time can still be read when its
        // arc has almost gone.
        g.setColour (ColourMath::withAlphaFraction (juce::Colours::white, juce::jlimit (0.12f, 0.9f, alpha)));
        g.fillEllipse (xk - 0.5f * dotDiameter, cy - 0.5f * dotDiameter, dotDiameter, dotDiameter);
    }

    // The fades and the bucket brigade's loss on a repeat's brightness; `end` is where the
    // fade-out ends.
    float shapedBrightness (const EchoTrainInputs& in, float brightness, int k, double timeMs, double end)
    {
        // The test also prevents a division by zero. A repeat at 100 ms under a 400 ms fade-in
        // keeps a quarter of its brightness.
        if (in.fadeIn > 0.0f)
            brightness *= static_cast<float> (juce::jlimit (0.0, 1.0, timeMs / in.fadeIn));

        // With an end of 2000 ms and a fade-out of 500 ms, a repeat at 1750 ms is halved and one
        // at the end drops to zero.
        if (in.fadeOut > 0.0f && timeMs > end - in.fadeOut)
            brightness *= static_cast<float> (juce::jlimit (0.0, 1.0, (end - timeMs) / in.fadeOut));

        // The loss compounds with the repeat number: age and loss both at 1 give a base of 0.42,
        // which at k = 10 is raised to 1.4 and leaves about 0.3.
        if (in.bucketBrigade)
            brightness *= std::pow (juce::jlimit (0.35f, 1.0f, 1.0f - 0.3f * in.bbdAge - 0.28f * in.bucketLoss),
                                    0.14f * static_cast<float> (k));

        return brightness;
    }

    void drawChannelEchoTrain (juce::Graphics& g, const EchoTrainInputs& in, const TrainGeometry& geometry,
                               float side, juce::Colour colour, double delayMs, float feedback, int count)
    {
        // The square root lifts low feedback so that short trains stay readable: 0.25 gives a
        // decay of 0.59. The upper limit makes the train darken even at full feedback.
        const float decay = juce::jlimit (0.08f, 0.985f, 0.82f * std::sqrt (juce::jlimit (0.0f, 1.0f, feedback)) + 0.18f);

        for (int k = 1; k <= count; ++k)
        {
            const double t = k * delayMs;
            const float level = in.freeze ? 1.0f : std::pow (decay, static_cast<float> (k));
            // The level is clamped before the powers. At a falloffPower of 1, a level of 0.25
            // becomes about 0.63; the added 0.1 is the least brightness before the fades.
            const float brightness = 0.88f * std::pow (std::pow (juce::jlimit (0.0f, 1.0f, level), in.falloffPower), 0.36f) + 0.1f;

            // The fade-out ends at this channel's own last repeat, not at the shared span, so a
            // shorter channel fades out before the right edge.
            drawRepeat (g, in, geometry, { k, juce::jmax (count, 1), t, side, colour,
                                           shapedBrightness (in, brightness, k, t, count * delayMs) });
        }
    }

    // Ping-pong: one train whose repeats alternate between the channels, left first.
    void drawPingPongTrain (juce::Graphics& g, const EchoTrainInputs& in, const TrainGeometry& geometry, int count)
    {
        double t = 0.0;
        float level = 1.0f;

        for (int i = 0; i < count; ++i)
        {
            const bool left = (i % 2) == 0;
            // The delays are added in turn: 300 ms left and 200 ms right put the repeats at 300,
            // 500, 800 and so on.
            t += left ? in.delayL : in.delayR;

            // The first repeat keeps the full level; each later one is multiplied by the feedback
            // of the side it lands on.
            if (i >= 1)
                level *= juce::jlimit (0.0f, 0.995f, left ? in.feedbackL : in.feedbackR);

            const float shown = in.freeze ? 1.0f : juce::jlimit (0.0f, 1.0f, level);
            const float brightness = 0.86f * std::pow (std::pow (shown, in.falloffPower), 0.36f) + 0.12f;

            drawRepeat (g, in, geometry, { i + 1, count, t, left ? upwards : downwards,
                                           left ? Palette::cyan : Palette::magenta,
                                           shapedBrightness (in, brightness, i + 1, t, geometry.span) });
        }
    }

    // Small S-curves across the axis, from cyan to magenta, for the channels feeding each other.
    void drawCrossfeedMarks (juce::Graphics& g, const EchoTrainInputs& in, const TrainGeometry& geometry,
                             int repeatsL, int repeatsR)
    {
        // The shorter train sets the number of marks.
        const int marks = juce::jlimit (2, 6, juce::jmin (repeatsL, repeatsR));
        const float first = geometry.x0 + 18.0f, last = geometry.x1 - 18.0f, cy = geometry.cy;

        for (int j = 1; j <= marks; ++j)
        {
            // Dividing by marks + 1 keeps the marks off both ends: three of them sit at 0.25, 0.5
            // and 0.75.
            const float f = static_cast<float> (j) / static_cast<float> (marks + 1);
            const float q = (0.2f * f + 0.12f) * juce::jmin (geometry.upper, geometry.lower);
            const float xc = first + (last - first) * f;

            juce::Path mark;
            mark.startNewSubPath (xc - 10.0f, cy - q);
            mark.cubicTo (xc + 8.0f, cy - 0.4f * q, xc - 8.0f, cy + 0.4f * q, xc + 10.0f, cy + q);

            g.setColour (ColourMath::withAlphaFraction (Palette::cyan.interpolatedWith (Palette::magenta, f),
                                                        0.14f * in.crossfeed + 0.04f));
            g.strokePath (mark, juce::PathStrokeType (0.55f * in.crossfeed + 0.8f));
        }
    }
}

void DelayDisplay::drawEchoTrainView (juce::Graphics& g, juce::Rectangle<float> area)
{
    using P = DrawnParameter::Index;
    const bool bucketBrigade = drawnSwitch (P::bucketBrigade);

    EchoTrainInputs in;
    in.delayL = processor.getDisplayDelayMs (0);
    in.delayR = processor.getDisplayDelayMs (1);
    in.feedbackL = drawnValue (P::feedbackL);
    in.feedbackR = drawnValue (P::feedbackR);
    // A curve of +1 gives a power of 0.5 and a slower fall in brightness, -1 gives 2 and a faster
    // one, and 0 gives 1.
    in.falloffPower = std::pow (2.0f, -juce::jlimit (-1.0f, 1.0f, drawnValue (P::falloffCurve)));
    in.repeatPitch = drawnValue (P::repeatPitch);
    in.pitchWindow = drawnValue (P::pitchWindow);
    in.motion = 0.55f * drawnValue (P::wow) + 0.35f * drawnValue (P::spin) + 0.25f * drawnValue (P::flutter)
                + 0.45f * drawnValue (P::drift);
    in.stereoSpread = drawnValue (P::stereoSpread);
    in.crossfeed = drawnValue (P::crossfeed);
    in.pingPong = drawnSwitch (P::pingPong);
    in.fadeIn = drawnValue (P::fadeIn);
    in.fadeOut = drawnValue (P::fadeOut);
    in.freeze = drawnSwitch (P::freeze);
    in.bucketBrigade = bucketBrigade;
    in.bbdAge = bucketBrigade ? drawnValue (P::bbdAge) : 0.0f;
    in.bucketLoss = bucketBrigade ? drawnValue (P::bucketLoss) : 0.0f;

    const int repeatsL = countVisibleRepeats (in.feedbackL, in.delayL);
    const int repeatsR = countVisibleRepeats (in.feedbackR, in.delayR);
    // The single train carries the repeats of both channels.
    const int pingPongRepeats = juce::jlimit (2, 32, repeatsL + repeatsR);

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    TrainGeometry geometry;
    // The half pixel centres the thin axis line on a pixel row at a scale of 1, instead of
    // smearing it over two.
    geometry.cy = std::floor (y + h / 2.0f) + 0.5f;
    geometry.x0 = x + 3.0f;
    geometry.x1 = x + w - 6.0f;
    geometry.upper = geometry.cy - y - 8.0f;
    geometry.lower = y + h - geometry.cy - 8.0f;
    geometry.spread = juce::jlimit (0.55f, 1.45f, 1.0f + 0.32f * in.stereoSpread);

    double span = 0.0;

    // This must add the delays in the same order as drawPingPongTrain, or its last repeat would
    // miss the right edge. Five repeats of 300 and 200 ms span 1300 ms.
    if (in.pingPong)
        for (int i = 0; i < pingPongRepeats; ++i)
            span += (i % 2) == 0 ? in.delayL : in.delayR;
    else
        span = juce::jmax (repeatsR * in.delayR, repeatsL * in.delayL);

    // xAt divides by the span, so zero delays must not reach it.
    geometry.span = juce::jmax (span, 1.0);

    g.setColour (juce::Colour (0x5f697e).withAlpha (static_cast<juce::uint8> (0x21)));
    g.drawLine (geometry.x0, geometry.cy, geometry.x1, geometry.cy, 0.8f);

    if (in.pingPong)
    {
        drawPingPongTrain (g, in, geometry, pingPongRepeats);
    }
    else
    {
        // Both channels share one time scale, so equal times line up above and below the axis.
        drawChannelEchoTrain (g, in, geometry, upwards, Palette::cyan, in.delayL, in.feedbackL, repeatsL);
        drawChannelEchoTrain (g, in, geometry, downwards, Palette::magenta, in.delayR, in.feedbackR, repeatsR);

        // The marks have an alpha of 0.04 even at zero crossfeed, so this test is what hides them.
        if (in.crossfeed > 0.01f)
            drawCrossfeedMarks (g, in, geometry, repeatsL, repeatsR);
    }

    g.setFont (juce::Font (FontOptions (16.0f, juce::Font::bold)));
    g.setColour (juce::Colour (0xf224d6ff));
    g.drawText ("L", textBox (x + 5.0f, y + 2.0f, 30.0f, 22.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xf2ef3eff));
    g.drawText ("R", textBox (x + 5.0f, y + h - 25.0f, 30.0f, 22.0f), juce::Justification::centredLeft, false);

    if (in.freeze)
    {
        g.setFont (juce::Font (FontOptions (10.0f, juce::Font::bold)));
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0xad)));
        g.drawText ("FROZEN LOOP", textBox (x + w - 100.0f, geometry.cy - 9.0f, 94.0f, 18.0f),
                    juce::Justification::centredRight, false);
    }
}
