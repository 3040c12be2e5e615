#include "editor/KorvidAudioProcessorEditor.h"
#include "tests/editor/EchoingToneBursts.h"
#include "tests/editor/XServerAtoms.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

// One tick of the Delay Lab with its display in each view: the panel's 50 ms timer step, then a
// full software rendering of the panel at the editor's default size (1540 x 1000). Every tick
// repaints here, the Literal view included, which in use repaints only when its inputs change.
// "percentOfTick" is the share of the 50 ms between ticks; 10 % is a tenth of one core.
//
// The editor goes on the desktop, as the display only advances while it is showing: run this
// with a display (Xvfb will do).

// Before main, so before the framework opens its display (a bare server lacks these atoms).
[[maybe_unused]] static const bool windowManagerAtomsInterned = XServerAtoms::internWindowManagerAtoms();

namespace
{
    constexpr double tickSeconds = 0.05;
    using Clock = std::chrono::steady_clock;

    struct BenchedDelayLab
    {
        BenchedDelayLab()
        {
            EchoingToneBursts::run (*processor);
            editor = std::make_unique<KorvidAudioProcessorEditor> (*processor);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        ~BenchedDelayLab()
        {
            editor.reset();
            processor.reset();
        }

        TemporaryHome home;   // the editor's settings file stays out of the user's folders
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        std::unique_ptr<KorvidAudioProcessorEditor> editor;
    };

    void delayLabTick (benchmark::State& state, int mode)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            state.SkipWithError ("needs a display");
            return;
        }

        BenchedDelayLab lab;
        auto& panel = lab.editor->deepEditPanel;
        auto& display = panel.delayDisplay;
        display.displayMode = mode;

        juce::Image frame (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
        const auto start = Clock::now();

        for (auto _ : state)
        {
            display.literalSnapshotValid = false;
            panel.timerCallback();

            juce::Graphics g (frame);
            panel.paintEntireComponent (g, true);
        }

        const double perTick = std::chrono::duration<double> (Clock::now() - start).count()
                               / static_cast<double> (std::max<benchmark::IterationCount> (state.iterations(), 1));
        state.counters["percentOfTick"] = 100.0 * perTick / tickSeconds;
    }
}

BENCHMARK_CAPTURE (delayLabTick, literal, DisplayMode::literal)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (delayLabTick, hybrid, DisplayMode::hybrid)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (delayLabTick, waveform, DisplayMode::waveform)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (delayLabTick, spectrum, DisplayMode::spectrum)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (delayLabTick, vectorscope, DisplayMode::vectorscope)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (delayLabTick, spectrogram, DisplayMode::spectrogram)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (delayLabTick, echoOrbit, DisplayMode::echoOrbit)->Unit (benchmark::kMillisecond);
