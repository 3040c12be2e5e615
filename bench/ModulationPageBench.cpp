#include "PlayingTransport.h"
#include "WindowComposer.h"
#include "editor/KorvidAudioProcessorEditor.h"
#include "tests/dsp/ModulationSourceFullPatch.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <memory>

// The modulation page's 40 ms refresh in the editor's window at its default size (a 1518 x 902
// page) with every source running: the page's timer step, then what the window composes for
// the region it marked, the editor's own background and every see-through layer under it
// included. Between ticks the processor runs 40 ms of audio so the LFOs move, the Wanders drift
// and both sequencers step; that time is not counted.
//
// The editor goes on the desktop, as the step painters refresh only while showing: run this
// with a display (Xvfb will do).
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;   // four blocks make one 40 ms tick

    struct RunningPage
    {
        explicit RunningPage (int section)
        {
            processor->setPlayHead (&transport);
            ModulationFullPatch::apply (*processor);
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);

            editor.reset (static_cast<KorvidAudioProcessorEditor*> (processor->createEditorIfNeeded()));
            editor->addToDesktop (0);
            editor->setVisible (true);
            editor->showModulationPage();
            panel().stopTimer();   // ticked by hand
            panel().setSection (section);

            window = std::make_unique<WindowComposer> (*editor);
            window->composeWhole();   // the first paint fills every cache
        }

        ~RunningPage()
        {
            window.reset();
            editor.reset();
            processor->setPlayHead (nullptr);
        }

        ModulationPanel& panel() { return editor->modulationPanel; }

        void runAudioForOneTick()
        {
            for (int b = 0; b < 4; ++b)
            {
                buffer.clear();
                processor->processBlock (buffer, midi);
            }
        }

        bool paintedAnyPainter (const juce::RectangleList<int>& painted)
        {
            for (auto& s : panel().seqSections)
                if (painted.intersects (editor->getLocalArea (&s.stepPainter, s.stepPainter.getLocalBounds())))
                    return true;

            return false;
        }

        TemporaryHome home;   // the editor's settings file stays out of the user's folders
        PlayingTransport transport;
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        std::unique_ptr<KorvidAudioProcessorEditor> editor;
        std::unique_ptr<WindowComposer> window;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
    };

    // The mean tick; "painterTicks" is the share of ticks in which a sequencer's pattern
    // changed (both sequencers redraw their random steps once a loop, 1 s at 1/32 and 120 BPM).
    void modulationPageTick (benchmark::State& state)
    {
        if (! WindowComposer::displayAvailable (state))
            return;

        RunningPage page (static_cast<int> (state.range (0)));
        double painterTicks = 0.0;

        for (auto _ : state)
        {
            state.PauseTiming();
            page.runAudioForOneTick();
            state.ResumeTiming();

            page.panel().timerCallback();
            const auto painted = page.window->compose();
            painterTicks += page.paintedAnyPainter (painted) ? 1.0 : 0.0;
        }

        state.counters["painterTicks"] = benchmark::Counter (painterTicks, benchmark::Counter::kAvgIterations);
    }

    // The heaviest tick of the SEQ page: both sequencers show a new pattern at once. A painter
    // repaints the band of each step between its old and its new level, so the old pattern is
    // drawn at random like the new one (range 0); range 1 swings every step across the whole
    // height, which repaints both painters whole.
    void modulationPageTickWithNewPatterns (benchmark::State& state)
    {
        if (! WindowComposer::displayAvailable (state))
            return;

        RunningPage page (2);
        const bool fullSwing = state.range (0) != 0;
        juce::Random oldPatterns (1234);

        for (auto _ : state)
        {
            state.PauseTiming();
            for (auto& s : page.panel().seqSections)
                for (int step = 0; step < 16; ++step)
                    s.stepPainter.lastDrawn[static_cast<size_t> (step)]
                        = fullSwing ? (s.stepPainter.processor->getSeqStepDisplayValue (s.stepPainter.seqIndex, step) < 0.5f ? 1.0f : 0.0f)
                                    : oldPatterns.nextFloat();
            state.ResumeTiming();

            page.panel().timerCallback();
            page.window->compose();
        }
    }

    // A left click on an LFO card, through the window's peer as the mouse sends it, and what the
    // window composes for it: each click moves the selection from one card to the other.
    void modulationPageCardClick (benchmark::State& state)
    {
        if (! WindowComposer::displayAvailable (state))
            return;

        RunningPage page (0);
        auto* peer = page.editor->getPeer();
        juce::int64 time = juce::Time::currentTimeMillis();
        int card = 0;

        const auto clickCard = [&] (int index)
        {
            auto& target = page.panel().lfoSections[static_cast<size_t> (index)].card;
            const auto at = page.editor->getLocalPoint (&target, juce::Point<int> (6, target.getHeight() / 2)).toFloat();

            for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, time += 20);

            time += 1000;   // never one double click with the click before
        };

        clickCard (1);
        page.window->compose();

        for (auto _ : state)
        {
            clickCard (card);
            page.window->compose();
            card = 1 - card;
        }

        if (page.panel().selectedSource != 1 - card)
            state.SkipWithError ("the clicks did not select the cards");
    }

    // The whole page drawn again, as after a section switch: the chevron tiles come from their
    // cache.
    void modulationPageFullRepaint (benchmark::State& state)
    {
        if (! WindowComposer::displayAvailable (state))
            return;

        RunningPage page (static_cast<int> (state.range (0)));

        for (auto _ : state)
        {
            page.panel().repaint();
            page.window->compose();
        }
    }
}

// 0 LFOs, 1 WANDER, 2 SEQ, 3 MATRIX.
BENCHMARK (modulationPageTick)->Arg (0)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond);
BENCHMARK (modulationPageTickWithNewPatterns)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (modulationPageCardClick)->Unit (benchmark::kMillisecond);
BENCHMARK (modulationPageFullRepaint)->Arg (0)->Arg (2)->Unit (benchmark::kMillisecond);
