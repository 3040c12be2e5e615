#include "editor/OmbraLookAndFeel.h"
#include "editor/panels/modulation/ModulationPanel.h"
#include "processor/KorvidAudioProcessor.h"
#include "tests/dsp/ModulationSourceFullPatch.h"
#include "PlayingTransport.h"

#include <benchmark/benchmark.h>

#include <memory>

// The modulation page's 40 ms refresh at the editor's default size (a 1518 x 902 page) with
// every source running: the timer step, then the repaint of what it marked, drawn the way a
// window repaints a region (the page and every child that meets it, clipped to it). Between
// ticks the processor runs 40 ms of audio so the LFOs move, the Wanders drift and both
// sequencers step; that time is not counted.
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

            panel->setBounds (0, 0, 1518, 902);
            panel->stopTimer();   // ticked by hand
            panel->setSection (section);
            canvas = juce::Image (juce::Image::RGB, panel->getWidth(), panel->getHeight(), false);
        }

        ~RunningPage()
        {
            panel.reset();
            processor->setPlayHead (nullptr);
        }

        void runAudioForOneTick()
        {
            for (int b = 0; b < 4; ++b)
            {
                buffer.clear();
                processor->processBlock (buffer, midi);
            }
        }

        // What a tick marks for repainting: the ten meters (their sources move), and on the SEQ
        // page each painter whose shown steps moved. The page is not on screen here, so the
        // painters' own check is asked directly.
        juce::RectangleList<int> tickRegion (bool& paintersChanged) const
        {
            juce::RectangleList<int> region;

            for (auto& meter : panel->sourceMeters)
                region.add (meter.getBounds());

            paintersChanged = false;

            if (panel->currentSection == 2)
            {
                for (auto& s : panel->seqSections)
                {
                    for (const auto& band : s.stepPainter.changedArea())
                        region.add (panel->getLocalArea (&s.stepPainter, band));

                    paintersChanged = paintersChanged || ! s.stepPainter.changedArea().isEmpty();
                }
            }

            return region;
        }

        void repaint (const juce::RectangleList<int>& region)
        {
            juce::Graphics g (canvas);
            g.reduceClipRegion (region);
            panel->paintEntireComponent (g, true);
        }

        PlayingTransport transport;
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        OmbraLookAndFeel lookAndFeel;
        std::unique_ptr<ModulationPanel> panel = std::make_unique<ModulationPanel> (*processor, lookAndFeel);
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        juce::Image canvas;
    };

    // The mean tick; "painterTicks" is the share of ticks in which a sequencer's pattern
    // changed (both sequencers redraw their random steps once a loop, 1 s at 1/32 and 120 BPM).
    void modulationPageTick (benchmark::State& state)
    {
        RunningPage page (static_cast<int> (state.range (0)));
        page.repaint (page.panel->getLocalBounds());   // the first paint fills every cache
        double painterTicks = 0.0;

        for (auto _ : state)
        {
            state.PauseTiming();
            page.runAudioForOneTick();
            state.ResumeTiming();

            page.panel->timerCallback();
            bool paintersChanged = false;
            page.repaint (page.tickRegion (paintersChanged));
            painterTicks += paintersChanged ? 1.0 : 0.0;
        }

        state.counters["painterTicks"] = benchmark::Counter (painterTicks, benchmark::Counter::kAvgIterations);
    }

    // The heaviest tick of the SEQ page: both sequencers show a new pattern at once. A painter
    // repaints the band of each step between its old and its new level, so the old pattern is
    // drawn at random like the new one (range 0); range 1 swings every step across the whole
    // height, which repaints both painters whole.
    void modulationPageTickWithNewPatterns (benchmark::State& state)
    {
        RunningPage page (2);
        page.repaint (page.panel->getLocalBounds());
        const bool fullSwing = state.range (0) != 0;
        juce::Random oldPatterns (1234);

        for (auto _ : state)
        {
            state.PauseTiming();
            for (auto& s : page.panel->seqSections)
                for (int step = 0; step < 16; ++step)
                    s.stepPainter.lastDrawn[static_cast<size_t> (step)]
                        = fullSwing ? (s.stepPainter.processor->getSeqStepDisplayValue (s.stepPainter.seqIndex, step) < 0.5f ? 1.0f : 0.0f)
                                    : oldPatterns.nextFloat();
            state.ResumeTiming();

            page.panel->timerCallback();
            bool paintersChanged = false;
            page.repaint (page.tickRegion (paintersChanged));
        }
    }

    // The whole page drawn again, as after a section switch or a resize within one size: the
    // chevron tiles come from their cache.
    void modulationPageFullRepaint (benchmark::State& state)
    {
        RunningPage page (static_cast<int> (state.range (0)));
        page.repaint (page.panel->getLocalBounds());

        for (auto _ : state)
            page.repaint (page.panel->getLocalBounds());
    }
}

// 0 LFOs, 1 WANDER, 2 SEQ, 3 MATRIX.
BENCHMARK (modulationPageTick)->Arg (0)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond);
BENCHMARK (modulationPageTickWithNewPatterns)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (modulationPageFullRepaint)->Arg (0)->Arg (2)->Unit (benchmark::kMillisecond);
