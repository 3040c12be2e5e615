/*
 * Fetches the newest samples of both channels and plots each pair as a small square, rotated by 45
 * degrees so that equal channels form a vertical line. The grid and the labels go down first, the
 * samples over them, and the correlation meter last. The meter is measured from the same samples
 * as the plot, so the two agree within a frame. The sample buffers are members that updateSpectrum
 * also fills, so they have to be fetched again before each drawing.
 */
#include "DelayDisplay.h"

#include "editor/ColourMath.h"
#include "editor/JuceCompat.h"
#include "editor/Palette.h"
#include "processor/KorvidAudioProcessor.h"

#include <cmath>

// Mid upwards against side to the right for the newest samples, the newest brightest, and a meter
// of the channels' correlation from -1 (magenta, left) to +1 (cyan, right).
namespace
{
    // Scales the sum and the difference so that the turn to mid and side keeps a sample's distance
    // from the centre.
    constexpr float rootHalf = 0.7071f;

    void drawGrid (juce::Graphics& g, float cx, float cy, float r)
    {
        g.setColour (juce::Colour (0x385f697e));
        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.0f);
        g.drawLine (cx, cy - r, cx, cy + r, 0.8f);
        g.drawLine (cx - r, cy, cx + r, cy, 0.8f);

        // The diagonals end on the circle; a signal in one channel only falls along one of them.
        const float d = 0.707f * r;
        g.setColour (juce::Colour (0x1f5f697e));
        g.drawLine (cx - d, cy - d, cx + d, cy + d, 0.8f);
        g.drawLine (cx + d, cy - d, cx - d, cy + d, 0.8f);
    }

    // The correlation is not clamped here, so it has to arrive within -1 to +1 for the bar to stay
    // in its track.
    void drawCorrelationMeter (juce::Graphics& g, float cx, float bottom, float correlation)
    {
        const float top = bottom - 12.0f;
        g.setColour (juce::Colour (0xff1e2432));
        g.fillRoundedRectangle (cx - 110.0f, top, 220.0f, 6.0f, 3.0f);

        const float end = cx + 110.0f * correlation;
        g.setColour ((correlation >= 0.0f ? Palette::cyan : Palette::magenta).withAlpha (static_cast<juce::uint8> (0xe6)));
        // The bar grows from the centre: -0.5 starts it 55 to the left and makes it 56 wide. The
        // extra 1 leaves a sliver visible at zero.
        g.fillRoundedRectangle (juce::jmin (cx, end), top, std::abs (110.0f * correlation) + 1.0f, 6.0f, 3.0f);

        g.setFont (juce::Font (FontOptions (10.0f)));
        g.setColour (juce::Colour (0xa0aac0).withAlpha (static_cast<juce::uint8> (0x99)));
        g.drawText ("-1", juce::Rectangle<float> (cx - 132.0f, top, 20.0f, 6.0f).toNearestInt(),
                    juce::Justification::centredRight, false);
        g.drawText ("+1", juce::Rectangle<float> (cx + 112.0f, top, 20.0f, 6.0f).toNearestInt(),
                    juce::Justification::centredLeft, false);
    }
}

// The sum of the products divided by the root of both energies, so level does not matter: a right
// channel at half the left gives +1, an inverted one -1.
float DelayDisplay::measureCorrelation (const float* left, const float* right, int numSamples)
{
    double lr = 0.0, ll = 0.0, rr = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        lr += static_cast<double> (left[i]) * right[i];
        ll += static_cast<double> (left[i]) * left[i];
        rr += static_cast<double> (right[i]) * right[i];
    }

    const double root = std::sqrt (ll * rr);
    // Silence in either channel makes the root zero; it reads as uncorrelated instead of dividing
    // by zero.
    return root > 1.0e-9 ? static_cast<float> (lr / root) : 0.0f;
}

void DelayDisplay::drawVectorscopeView (juce::Graphics& g, juce::Rectangle<float> area)
{
    drawViewTitle (g, "VECTORSCOPE  M / S", area);
    processor.getScopeSamples (scopeLeft, scopeRight, vectorscopeSamples);

    const float cx = area.getCentreX(), cy = area.getCentreY();
    const float r = 0.46f * juce::jmin (area.getWidth(), area.getHeight());
    drawGrid (g, cx, cy, r);

    // At 0.74 of the radius the labels sit just beyond the ends of the diagonals.
    const float labelX = std::trunc (cx - 0.74f * r), labelY = std::trunc (cy - 0.74f * r);
    g.setFont (juce::Font (FontOptions (11.0f, juce::Font::bold)));
    g.setColour (juce::Colour (0xcc24d6ff));
    g.drawText ("L", textBox (labelX - 14.0f, labelY - 14.0f, 14.0f, 14.0f), juce::Justification::centred, false);
    g.setColour (juce::Colour (0xccef3eff));
    g.drawText ("R", textBox (cx + 0.74f * r, labelY - 14.0f, 14.0f, 14.0f), juce::Justification::centred, false);

    // The colour follows the side signal: cyan where the left channel leads, magenta where the right does.
    for (int i = 0; i < vectorscopeSamples; ++i)
    {
        const float left = scopeLeft[i], right = scopeRight[i];
        // A sample of 1 on the left alone gives side -0.71 and mid 0.71, up and to the left,
        // towards the L label.
        const float side = (right - left) * rootHalf, mid = (left + right) * rootHalf;
        // Full scale on both channels gives a mid of 1.41, so loud samples are held at 1.2 radii.
        const float px = cx + juce::jlimit (-1.2f, 1.2f, side) * r;
        const float py = cy - juce::jlimit (-1.2f, 1.2f, mid) * r;
        // The colour is fully cyan at a side of -0.25 and fully magenta at +0.25, with an even mix
        // at zero.
        const auto colour = Palette::cyan.interpolatedWith (Palette::magenta, juce::jlimit (0.0f, 1.0f, 2.0f * side + 0.5f));

        // The alpha rises with the index from 0.08 to just under 0.63, and later samples are
        // painted over earlier ones.
        g.setColour (ColourMath::withAlphaFraction (colour, static_cast<float> (i) / vectorscopeSamples * 0.55f + 0.08f));
        g.fillRect (px - 0.8f, py - 0.8f, 1.6f, 1.6f);
    }

    drawCorrelationMeter (g, cx, area.getBottom(), measureCorrelation (scopeLeft, scopeRight, vectorscopeSamples));
}
