#include "OmbraLookAndFeel.h"

#include <cmath>

namespace
{
    // Points of one wave shape in the icon's inner frame: left edge, width, centre line and
    // amplitude (screen y grows downwards, so a positive level is drawn below the centre).
    struct IconFrame
    {
        float left, width, centre, amplitude;

        juce::Point<float> at (float proportionX, float level) const
        {
            return { left + width * proportionX, centre + amplitude * level };
        }
    };

    juce::Path shapePath (const juce::String& name, const IconFrame& f)
    {
        juce::Path path;
        const auto polyline = [&path] (std::initializer_list<juce::Point<float>> points)
        {
            bool first = true;

            for (auto p : points)
            {
                if (first)
                    path.startNewSubPath (p);
                else
                    path.lineTo (p);

                first = false;
            }
        };

        if (name == "Sine")
        {
            path.startNewSubPath (f.at (0.0f, 0.0f));

            for (int i = 1; i <= 24; ++i)
            {
                const float t = static_cast<float> (i) / 24.0f;
                path.lineTo (f.at (t, -std::sin (juce::MathConstants<float>::twoPi * t)));
            }
        }
        else if (name == "Triangle")
            polyline ({ f.at (0.0f, 0.0f), f.at (0.25f, -1.0f), f.at (0.75f, 1.0f), f.at (1.0f, 0.0f) });
        else if (name == "Saw Up")
            polyline ({ f.at (0.0f, 1.0f), f.at (0.98f, -1.0f), f.at (0.98f, 1.0f) });
        else if (name == "Saw Down")
            polyline ({ f.at (0.0f, -1.0f), f.at (0.98f, 1.0f), f.at (0.98f, -1.0f) });
        else if (name == "Square")
            polyline ({ f.at (0.0f, 1.0f), f.at (0.0f, -1.0f), f.at (0.5f, -1.0f), f.at (0.5f, 1.0f), f.at (1.0f, 1.0f) });
        else if (name == "S&H")
        {
            const float levels[] = { -0.6f, 0.2f, -0.2f, 0.7f, -0.45f };
            path.startNewSubPath (f.at (0.0f, levels[0]));

            for (int k = 0; k < 5; ++k)
            {
                if (k > 0)
                    path.lineTo (f.at (static_cast<float> (k) / 5.0f, levels[k]));

                path.lineTo (f.at (static_cast<float> (k + 1) / 5.0f, levels[k]));
            }
        }
        else
        {
            const float values[] = { 0.1f, -0.25f, 0.45f, -0.1f, -0.55f, 0.2f, 0.0f };
            path.startNewSubPath (f.at (0.0f, values[0]));

            for (int i = 1; i < 7; ++i)
                path.lineTo (f.at (static_cast<float> (i) / 6.0f, values[i]));
        }

        return path;
    }
}

void OmbraLookAndFeel::drawWaveShapeIcon (juce::Graphics& g, juce::Rectangle<float> area,
                                          const juce::String& shapeName, juce::Colour colour)
{
    const float innerWidth = juce::jmax (area.getWidth() - 4.0f, 0.0f);
    const float innerHeight = juce::jmax (area.getHeight() - 6.0f, 0.0f);
    const IconFrame frame { area.getX() + 2.0f, innerWidth, area.getY() + 3.0f + 0.5f * innerHeight,
                            0.34f * innerHeight };

    g.setColour (colour);
    g.strokePath (shapePath (shapeName, frame),
                  juce::PathStrokeType (1.15f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
