#include "DelayDisplay.h"

#include "editor/JuceCompat.h"
#include "processor/KorvidAudioProcessor.h"

#include <algorithm>
#include <cmath>

// The spectrum analysis shared by the Spectrum and Spectrogram views, and the Spectrum view:
// 256 bands spaced logarithmically from 20 Hz to the top band frequency, each the loudest bin it
// covers, 0 dBFS of a sine at the top and -90 dB at the bottom.
namespace
{
    constexpr float bandRelease = 0.22f;     // a falling band closes this share of the gap per step
    constexpr float peakHoldFall = 0.006f;   // per step
    constexpr float floorDb = -90.0f;

    // The window is normalised to a mean of 1, so a full-scale sine peaks at half the transform size.
    constexpr float fullScaleMagnitude = 512.0f;

    float levelOfMagnitude (float magnitude)
    {
        const float m = juce::jmax (magnitude, 0.0f) / fullScaleMagnitude;
        const float db = m > 0.0f ? juce::jmax (20.0f * std::log10 (m), -100.0f) : -100.0f;
        return juce::jlimit (0.0f, 1.0f, (db - floorDb) / -floorDb);
    }

    // Through the 256 band points; closed down to the bottom edge for the filled area.
    juce::Path buildSpectrumPath (const float* levels, bool closed, juce::Rectangle<float> area)
    {
        const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        const auto bandPoint = [&] (int j)
        {
            return juce::Point<float> (x + (static_cast<float> (j) + 0.5f) / DelayDisplay::numBands * w, y + h - h * levels[j]);
        };

        juce::Path path;
        path.preallocateSpace (3 * (DelayDisplay::numBands + 3));

        if (closed)
        {
            path.startNewSubPath (x, y + h);
            path.lineTo (bandPoint (0));
        }
        else
        {
            path.startNewSubPath (bandPoint (0));
        }

        for (int j = 1; j < DelayDisplay::numBands; ++j)
            path.lineTo (bandPoint (j));

        if (closed)
        {
            path.lineTo (x + w, y + h);
            path.closeSubPath();
        }

        return path;
    }
}

void DelayDisplay::updateSpectrum()
{
    processor.getScopeSamples (scopeLeft, scopeRight, fftSize);

    const double rate = juce::jmax (processor.currentSampleRate.load(), 8000.0);
    const double ratio = topBandFrequency() / 20.0;
    const double binsPerHz = fftSize / rate;
    const float* channels[] = { scopeLeft, scopeRight };

    for (int channel = 0; channel < 2; ++channel)
    {
        std::fill (std::begin (fftBuffer), std::end (fftBuffer), 0.0f);
        std::copy (channels[channel], channels[channel] + fftSize, fftBuffer);
        window.multiplyWithWindowingTable (fftBuffer, static_cast<size_t> (fftSize));
        fft.performFrequencyOnlyForwardTransform (fftBuffer, true);

        for (int j = 0; j < numBands; ++j)
        {
            const double low = 20.0 * std::pow (ratio, j / static_cast<double> (numBands));
            const double high = 20.0 * std::pow (ratio, (j + 1) / static_cast<double> (numBands));
            const int k0 = juce::jlimit (1, fftSize / 2 - 1, static_cast<int> (std::floor (low * binsPerHz)));
            const int k1 = juce::jmax (k0, juce::jmin (static_cast<int> (std::ceil (high * binsPerHz)), fftSize / 2 - 1));

            const float level = levelOfMagnitude (*std::max_element (fftBuffer + k0, fftBuffer + k1 + 1));
            float& stored = bandLevels[channel][j];
            stored = level > stored ? level : stored + (level - stored) * bandRelease;
        }
    }

    for (int j = 0; j < numBands; ++j)
        peakHoldLeft[j] = juce::jmax (peakHoldLeft[j] - peakHoldFall, bandLevels[0][j]);
}

void DelayDisplay::drawSpectrumView (juce::Graphics& g, juce::Rectangle<float> area)
{
    drawViewTitle (g, "SPECTRUM  L / R", area);

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const double top = topBandFrequency();
    const double logSpan = std::log (top / 20.0);

    // Frequencies above the top band would sit right of the plot (sample rates below 40 kHz).
    g.setFont (juce::Font (FontOptions (10.0f)));

    for (const int hz : { 50, 100, 200, 500, 1000, 2000, 5000, 10000 })
    {
        if (hz > top)
            continue;

        const float xf = x + w * static_cast<float> (std::log (hz / 20.0) / logSpan);
        g.setColour (juce::Colour (0x295f697e));
        g.fillRect (juce::Rectangle<float> (std::trunc (xf), y, 1.0f, h));
        g.setColour (juce::Colour (0x73a0aac0));
        g.drawText (frequencyLabel (hz), textBox (xf + 3.0f, y + h - 14.0f, 40.0f, 12.0f),
                    juce::Justification::centredLeft, false);
    }

    g.setColour (juce::Colour (0x1f5f697e));

    for (const float db : { -18.0f, -36.0f, -54.0f, -72.0f })
        g.fillRect (juce::Rectangle<float> (x, std::trunc (y + h - (db - floorDb) / -floorDb * h), w, 1.0f));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x8c24d6ff), x, y, juce::Colour (0x0524d6ff), x, y + h, false));
    g.fillPath (buildSpectrumPath (bandLevels[0], true, area));

    g.setColour (juce::Colour (0xe624d6ff));
    g.strokePath (buildSpectrumPath (bandLevels[0], false, area), juce::PathStrokeType (1.3f));
    g.setColour (juce::Colour (0xd9ef3eff));
    g.strokePath (buildSpectrumPath (bandLevels[1], false, area), juce::PathStrokeType (1.3f));
    g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x59)));
    g.strokePath (buildSpectrumPath (peakHoldLeft, false, area), juce::PathStrokeType (0.7f));
}
