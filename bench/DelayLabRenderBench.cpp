#include "WindowComposer.h"
#include "editor/KorvidAudioProcessorEditor.h"
#include "tests/editor/EchoingToneBursts.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

// One tick of the Delay Lab with its display in each view, in the editor's window at its default
// size (1540 x 1000): the panel's 50 ms timer step, then what the window composes for the region
// it marked, the editor's own painting under it included. Every tick repaints here, the Literal
// view included, which in use repaints only when its inputs change. "percentOfTick" is the share
// of the 50 ms between ticks; 10 % is a tenth of one core.
//
// The editor goes on the desktop, as the display only advances while it is showing: run this
// with a display (Xvfb will do).

namespace
{
    constexpr double tickSeconds = 0.05;
    using Clock = std::chrono::steady_clock;

    struct BenchedDelayLab
    {
        explicit BenchedDelayLab (int mode)
        {
            EchoingToneBursts::run (*processor);
            editor.reset (static_cast<KorvidAudioProcessorEditor*> (processor->createEditorIfNeeded()));
            editor->addToDesktop (0);
            editor->setVisible (true);
            editor->deepEditPanel.stopTimer();   // ticked by hand
            editor->deepEditPanel.delayDisplay.displayMode = mode;

            window = std::make_unique<WindowComposer> (*editor);
            window->composeWhole();   // the first paint fills every cache
        }

        ~BenchedDelayLab()
        {
            window.reset();
            editor.reset();
            processor.reset();
        }

        TemporaryHome home;   // the editor's settings file stays out of the user's folders
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        std::unique_ptr<KorvidAudioProcessorEditor> editor;
        std::unique_ptr<WindowComposer> window;
    };

    void delayLabTick (benchmark::State& state, int mode)
    {
        if (! WindowComposer::displayAvailable (state))
            return;

        BenchedDelayLab lab (mode);
        auto& panel = lab.editor->deepEditPanel;
        auto& display = panel.delayDisplay;
        const auto start = Clock::now();

        for (auto _ : state)
        {
            display.literalSnapshotValid = false;
            panel.timerCallback();
            lab.window->compose();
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
