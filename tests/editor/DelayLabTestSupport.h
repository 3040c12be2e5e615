#pragma once

#include "MainPageTestSupport.h"

#include <cmath>
#include <functional>

namespace EditorTesting
{
    // The editor in a desktop window with helpers for its Delay Lab: output published into the
    // display rings as the audio thread does, the panel's timer step, renderings.
    struct DelayLabFixture : public MainPageFixture
    {
        DeepEditPanel& panel() { return editor->deepEditPanel; }
        DelayDisplay& display() { return editor->deepEditPanel.delayDisplay; }

        // One output sample pair per index, published as processBlock publishes its output.
        void publishOutput (const std::function<std::pair<float, float> (int)>& sample,
                            int numSamples = KorvidAudioProcessor::scopeSize)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto [left, right] = sample (i);
                processor->publishOutputSample (left, right);
            }
        }

        static float sine (int i, double hz, float amplitude, double sampleRate = 44100.0)
        {
            return amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate));
        }

        // The Delay Lab's timer step, run at once instead of waiting for the timer.
        void tick() { panel().timerCallback(); }

        void showView (int mode)
        {
            display().displayMode = mode;
            display().literalSnapshotValid = false;
        }

        juce::Point<int> displayCentre() { return display().getLocalBounds().getCentre(); }

        // The point of the display, clear of the page controls along its bottom edge.
        juce::Point<float> pointOnDisplayTop()
        {
            return pointOn (display(), { 0, 40 - display().getHeight() / 2 });
        }

        void clickDisplay (juce::ModifierKeys::Flags button)
        {
            const auto at = pointOnDisplayTop();
            mouse.pause();
            mouse.click (at, button);
        }
    };

    // A tiny transparent child that counts how often its parent's area around it is painted.
    struct PaintProbe : public juce::Component
    {
        PaintProbe() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    inline int minChannel (juce::Colour c)
    {
        return juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
    }

    // The pixels in which two renderings of the same size differ, within an area of them.
    inline int countDifferingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        area = area.getIntersection (a.getBounds());
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }

    inline int countDifferingPixels (const juce::Image& a, const juce::Image& b)
    {
        return countDifferingPixels (a, b, a.getBounds());
    }
}
