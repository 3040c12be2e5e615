#include "DelayDisplay.h"

#include "editor/ColourMath.h"
#include "editor/JuceCompat.h"

#include <cmath>

// The spectrogram keeps its picture in an image the size of the content area. Each timer step
// moves it two pixels to the left and paints one new column of the current band levels, the
// highest band at the top, so the view scrolls 40 pixels a second without redrawing the image.
namespace
{
    const juce::Colour spectrogramBackground { 0xff040610 };

    // Dark blue through purple and magenta to cyan, and white at the loudest.
    juce::Colour spectrogramColour (float level)
    {
        struct Segment { float from, width; juce::uint32 low, high; };
        static constexpr Segment segments[] = {
            { 0.0f, 0.33f, 0xff040610, 0xff5c3492 },
            { 0.33f, 0.29f, 0xff5c3492, 0xffef3eff },
            { 0.62f, 0.23f, 0xffef3eff, 0xff24d6ff },
            { 0.85f, 0.15f, 0xff24d6ff, 0xffffffff },
        };

        int s = 0;

        while (s < 3 && level >= segments[s + 1].from)
            ++s;

        const auto& segment = segments[s];
        const float t = juce::jlimit (0.0f, 1.0f, (level - segment.from) / segment.width);
        return juce::Colour (segment.low).interpolatedWith (juce::Colour (segment.high), t);
    }

    // The band a row shows, the top row the highest: the integer part of
    // (1 - row / (height - 1)) x (numBands - 1), worked out in whole numbers. In floating point the
    // product lands just below the whole number it should be in some rows, one band too low.
    int bandOfRow (int row, int height, int numBands)
    {
        const int lastRow = juce::jmax (height - 1, 1);
        return juce::jlimit (0, numBands - 1, (lastRow - row) * (numBands - 1) / lastRow);
    }
}

void DelayDisplay::drawSpectrogramColumn()
{
    if (! spectrogramImage.isValid())
        return;

    const int width = spectrogramImage.getWidth(), height = spectrogramImage.getHeight();
    spectrogramImage.moveImageSection (0, 0, 2, 0, width - 2, height);

    const juce::Image::BitmapData column (spectrogramImage, width - 2, 0, 2, height, juce::Image::BitmapData::writeOnly);

    for (int row = 0; row < height; ++row)
    {
        const int band = bandOfRow (row, height, numBands);
        const auto colour = spectrogramColour (juce::jmax (bandLevels[0][band], bandLevels[1][band]));
        column.setPixelColour (0, row, colour);
        column.setPixelColour (1, row, colour);
    }
}

void DelayDisplay::drawSpectrogramView (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A new size restarts the picture.
    const int width = juce::jmax (juce::roundToInt (area.getWidth()), 8);
    const int height = juce::jmax (juce::roundToInt (area.getHeight()), 8);

    if (! spectrogramImage.isValid() || spectrogramImage.getWidth() != width || spectrogramImage.getHeight() != height)
    {
        spectrogramImage = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        spectrogramImage.clear (spectrogramImage.getBounds(), spectrogramBackground);
    }

    g.drawImageAt (spectrogramImage, juce::roundToInt (area.getX()), juce::roundToInt (area.getY()));

    const float y = area.getY(), h = area.getHeight();
    const double top = topBandFrequency();
    g.setFont (juce::Font (FontOptions (10.0f)));
    g.setColour (ColourMath::withAlphaFraction (juce::Colour (0xffa0aac0), 0.45));

    // As in the spectrum, no label for a frequency above the top band.
    for (const int hz : { 100, 1000, 10000 })
    {
        if (hz > top)
            continue;

        const float yf = y + h - static_cast<float> (std::log (hz / 20.0) / std::log (top / 20.0)) * h;
        g.drawText (frequencyLabel (hz), textBox (14.0f, yf - 6.0f, 40.0f, 12.0f),
                    juce::Justification::centredLeft, false);
    }

    drawViewTitle (g, "SPECTROGRAM", area);
}
