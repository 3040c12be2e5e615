/*
 * Asks the processor for a width-dependent number of peak values per channel and fills each
 * channel's envelope twice, a wide body and a narrow core on top. One path builder serves both
 * channels and both layers, with side choosing the direction and reach the height. The strength
 * scales the alpha of everything drawn, so a caller can dim the whole view. The history must be
 * fetched before the envelopes are built, since they read the member buffers it fills.
 */
#include "DelayDisplay.h"

#include "editor/ColourMath.h"
#include "editor/Palette.h"
#include "processor/KorvidAudioProcessor.h"

#include <cmath>

// The output peak history over the zoom window: the left channel as a glowing envelope above the
// centre axis, the right below it, at a fixed scale (a peak of 1.0 reaches 94 % of the half height).
namespace
{
    struct EnvelopeGeometry
    {
        float x0, x1, cy, halfHeight;
    };

    // The outline starts and ends on the axis, so the fill is closed along it. The count must be
    // at least 2, because the spacing divides by count - 1. A side of -1 goes up, as y grows
    // downwards.
    juce::Path peakEnvelopePath (const float* values, int count, const EnvelopeGeometry& e, float side, float reach)
    {
        juce::Path path;
        // Three stored values per path element: a marker and two coordinates.
        path.preallocateSpace (3 * (count + 3));
        path.startNewSubPath (e.x0, e.cy);

        for (int i = 0; i < count; ++i)
        {
            const float px = e.x0 + (e.x1 - e.x0) * static_cast<float> (i) / static_cast<float> (count - 1);
            // Peaks above 1.0 are flattened at the limit. A value of 0.5 with a half height of 100
            // and a reach of 0.94 stands 47 from the axis.
            path.lineTo (px, e.cy + side * juce::jlimit (0.0f, 1.0f, values[i]) * e.halfHeight * reach);
        }

        path.lineTo (e.x1, e.cy);
        path.closeSubPath();
        return path;
    }

    // Position 0 is the axis and 1 is endY, so the same stops work upwards and downwards.
    juce::ColourGradient verticalGradient (const EnvelopeGeometry& e, float endY,
                                           std::initializer_list<std::pair<double, juce::Colour>> stops)
    {
        juce::ColourGradient gradient;
        gradient.point1 = { e.x0, e.cy };
        gradient.point2 = { e.x0, endY };
        gradient.isRadial = false;

        for (const auto& [position, colour] : stops)
            gradient.addColour (position, colour);

        return gradient;
    }

    // A body fading out from the axis, and a brighter, whiter core close to it.
    void fillPeakEnvelope (juce::Graphics& g, const float* values, int count, const EnvelopeGeometry& e,
                           float side, juce::Colour c, float strength)
    {
        const auto at = [c, strength] (double alpha) { return ColourMath::withAlphaFraction (c, alpha * strength); };

        // The gradient runs to the full half height although the path stops at 94 % of it, where
        // the alpha is already down to about 0.02, so the tallest peaks end without a hard edge.
        g.setGradientFill (verticalGradient (e, e.cy + side * e.halfHeight,
                                             { { 0.0, at (0.92) }, { 0.12, at (0.82) }, { 0.28, at (0.62) },
                                               { 0.5, at (0.34) }, { 0.72, at (0.14) }, { 0.88, at (0.045) },
                                               { 1.0, c.withAlpha (static_cast<juce::uint8> (0)) } }));
        g.fillPath (peakEnvelopePath (values, count, e, side, 0.94f));

        const auto lightened = ColourMath::liftedTowardsWhite (c, 1.35);
        // The core's gradient also ends a little beyond its path, at 0.42 against 0.36 of the half
        // height.
        g.setGradientFill (verticalGradient (e, e.cy + side * 0.42f * e.halfHeight,
                                             { { 0.0, ColourMath::withAlphaFraction (juce::Colours::white, 0.28 * strength) },
                                               { 0.35, ColourMath::withAlphaFraction (lightened, 0.19 * strength) },
                                               { 0.75, at (0.045) },
                                               { 1.0, c.withAlpha (static_cast<juce::uint8> (0)) } }));
        g.fillPath (peakEnvelopePath (values, count, e, side, 0.36f));
    }
}

void DelayDisplay::drawWaveformView (juce::Graphics& g, juce::Rectangle<float> area, float strength)
{
    EnvelopeGeometry e;
    e.x0 = area.getX() + 4.0f;
    e.x1 = area.getRight() - 4.0f;
    e.cy = std::floor (area.getY() + area.getHeight() / 2.0f) + 0.5f;
    e.halfHeight = 0.46f * area.getHeight();

    // One and a half points per unit of width: an area 400 wide leaves 392 and gives 588 points.
    // The minimum of 64 also keeps the path's division valid.
    const int count = juce::jlimit (64, maxHistoryPoints, juce::roundToInt ((e.x1 - e.x0) * 1.5f));
    processor.getWetHistory (historyLeft, historyRight, getZoomWindowSeconds(), count);

    fillPeakEnvelope (g, historyLeft, count, e, -1.0f, Palette::cyan, strength);
    fillPeakEnvelope (g, historyRight, count, e, 1.0f, Palette::magenta, strength);

    // Drawn last, so the axis stays visible over the bright base of both envelopes.
    g.setColour (ColourMath::withAlphaFraction (juce::Colour (0xffa0aac0), 0.12 * strength));
    g.drawLine (e.x0, e.cy, e.x1, e.cy, 0.65f);
}
