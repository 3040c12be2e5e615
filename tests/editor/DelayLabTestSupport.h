#pragma once

#include "MainPageTestSupport.h"

#include <cmath>
#include <functional>
#include <vector>

namespace EditorTesting
{
    // What each Delay Lab page shows over the display: its title, its cells (knobs, then choice
    // boxes, each in creation order) and its buttons.
    struct DelayLabPageContents
    {
        int page;
        juce::String title;
        std::vector<juce::String> cells;
        std::vector<juce::String> buttons;
    };

    inline const std::vector<DelayLabPageContents>& delayLabPages()
    {
        static const std::vector<DelayLabPageContents> pages {
            { DeepEditPage::display, {}, {}, {} },
            { DeepEditPage::character, "DELAY LAB : CHARACTER",
              { "DELAY SLEW", "SMOOTHING", "STEREO SPREAD", "CROSSFEED", "SMEAR", "RESONANCE", "DIFFUSION", "TONE ROUTING" }, {} },
            { DeepEditPage::bbd, "DELAY LAB: BUCKET BRIGADE DELAY",
              { "BBD AGE", "CLOCK RATE", "CLOCK INSTABILITY", "BUCKET LOSS", "NOISE", "SATURATION", "COMPANDER", "BBD STAGES" }, {} },
            { DeepEditPage::pitch, "DELAY LAB : PITCH", { "REPEAT PITCH", "PITCH WINDOW", "PITCH GRAIN", "WINDOW MODE" }, {} },
            { DeepEditPage::gate, "DELAY LAB : GATE", { "REPEATS", "HOLD", "RELEASE", "MODE" }, { "GATE ON" } },
            { DeepEditPage::motion, "DELAY LAB : MOTION", { "SPIN", "WOW", "FLUTTER", "DRIFT" }, {} },
            { DeepEditPage::fade, "DELAY LAB : FADE", { "FADE IN", "FADE OUT", "DUCK", "FALLOFF CURVE" }, { "REPITCH", "JUMP", "FADE" } },
        };

        return pages;
    }

    // The cyan of the page titles, told apart from the display's greys and the controls' colours.
    inline bool isTitleCyan (juce::Colour c)
    {
        return c.getBlue() > 150 && c.getGreen() > 120 && c.getRed() < 90;
    }

    // The editor in a desktop window with helpers for its Delay Lab: output published into the
    // display rings as the audio thread does, the panel's timer step, renderings.
    struct DelayLabFixture : public MainPageFixture
    {
        DeepEditPanel& panel() { return editor->deepEditPanel; }
        DelayDisplay& display() { return editor->deepEditPanel.delayDisplay; }

        // The strip between the tabs and the display, where the page title stands.
        juce::Rectangle<int> titleStrip()
        {
            const int top = panel().pageButtons[0]->getBottom();
            return { 0, top, panel().getWidth(), display().getY() - top };
        }

        // The columns of a rendering of the panel in which the title strip has title cyan.
        juce::Range<int> titleInk (const juce::Image& image)
        {
            const auto strip = titleStrip();
            juce::Range<int> ink;

            for (int y = strip.getY(); y < strip.getBottom(); ++y)
                for (int x = strip.getX(); x < strip.getRight(); ++x)
                    if (isTitleCyan (image.getPixelAt (x, y)))
                        ink = ink.isEmpty() ? juce::Range<int> (x, x + 1) : ink.getUnionWith (juce::Range<int> (x, x + 1));

            return ink;
        }

        // GATE ON or one of the delay-time-change buttons, by its text.
        juce::TextButton* findPageButton (const juce::String& text)
        {
            if (panel().gateOnButton.getButtonText() == text)
                return &panel().gateOnButton;

            for (auto* button : panel().timeChangeButtons)
                if (button->getButtonText() == text)
                    return button;

            return nullptr;
        }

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

    // The pixels in which two renderings of the same size differ, within an area of them, by
    // more than `tolerance` in a channel. The same picture drawn at another offset in its window
    // can come out a level apart along its edges.
    inline int countDifferingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 0)
    {
        area = area.getIntersection (a.getBounds());
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += coloursClose (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 0 : 1;

        return count;
    }

    inline int countDifferingPixels (const juce::Image& a, const juce::Image& b)
    {
        return countDifferingPixels (a, b, a.getBounds());
    }
}
