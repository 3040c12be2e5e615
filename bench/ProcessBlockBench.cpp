#include "processor/KorvidAudioProcessor.h"
#include "tests/dsp/ModulationSourceFullPatch.h"
#include "PlayingTransport.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>

// processBlock at 48 kHz stereo in 512-sample blocks. "xRealTime" is seconds of audio processed
// per second of CPU time.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;


    void defaultPatch (KorvidAudioProcessor&) {}

    // Every stage of the delay engine at work: the Repitch follower, the bucket-brigade model
    // with its compander, noise and saturation and its parts of the feedback path, all motion,
    // ping-pong, the gate with both fades, ducking and the levels, and the character stages,
    // with every modulation source running and all sixteen matrix rows moving their destinations.
    void everyStagePatch (KorvidAudioProcessor& p)
    {
        ModulationFullPatch::apply (p);

        const std::pair<const char*, float> settings[] = {
            { "timeChangeMode", 0.0f }, { "bucketBrigade", 1.0f }, { "pingPong", 1.0f },
            { "gateEnabled", 1.0f }, { "gateRepeats", 6.0f }, { "fadeIn", 40.0f }, { "fadeOut", 300.0f },
            { "duck", 0.5f }, { "falloffCurve", 0.4f }, { "feedbackL", 0.8f }, { "feedbackR", 0.8f },
            { "inputLevel", 3.0f }, { "outputLevel", 6.0f },
            { "bbdCompander", 0.7f }, { "noise", 0.5f }, { "saturation", 0.6f }, { "bucketLoss", 0.3f },
            { "clockInstability", 0.5f },
            { "spin", 0.5f }, { "wow", 0.4f }, { "flutter", 0.3f }, { "drift", 0.6f },
            // Repeat pitch with the octave voice (on while the bucket brigade is), diffusion,
            // spread, smear, crossfeed and resonant tone at both places.
            { "repeatPitch", 7.0f }, { "pitchWindow", 12.0f }, { "diffusion", 0.6f }, { "stereoSpread", 0.3f },
            { "smear", 0.4f }, { "crossfeed", 0.2f }, { "toneMode", 2.0f }, { "toneL", -0.3f }, { "toneR", 0.2f },
            { "resonance", 0.4f },
        };

        for (const auto& [id, value] : settings)
            p.setParameterValue (id, value);
    }

    // A prepared processor with a patch, fed one second of input in a loop: sparse clicks over
    // quiet noise.
    struct BenchedProcessor
    {
        explicit BenchedProcessor (const std::function<void (KorvidAudioProcessor&)>& patch)
        {
            processor->setPlayHead (&transport);
            patch (*processor);
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);

            juce::Random random (1);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    input.setSample (c, i, (i % 12000 == 0 ? 0.8f : 0.0f) + 0.01f * (random.nextFloat() - 0.5f));
        }

        ~BenchedProcessor() { processor->setPlayHead (nullptr); }

        // The next block of the input, in place in the looped input: for stages that only read it.
        juce::AudioBuffer<float> nextInputView()
        {
            const int start = advance();
            return { input.getArrayOfWritePointers(), 2, start, blockSize };
        }

        void processNextBlock()
        {
            const int start = advance();

            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, input, c, start, blockSize);

            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        int advance()
        {
            const int start = position;
            position = (position + blockSize) % (input.getNumSamples() - blockSize);
            return start;
        }

        PlayingTransport transport;   // outlives the processor's pointer to it
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        juce::AudioBuffer<float> input { 2, static_cast<int> (sampleRate) };
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        int position = 0;
    };

    void processBlocks (benchmark::State& state, const std::function<void (KorvidAudioProcessor&)>& patch)
    {
        BenchedProcessor benched (patch);

        for (auto _ : state)
            benched.processNextBlock();

        state.counters["xRealTime"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                          benchmark::Counter::kIsRate);
    }

    using Clock = std::chrono::steady_clock;

    double secondsPerDefaultBlock()
    {
        BenchedProcessor benched (defaultPatch);
        constexpr int blocks = 4000;

        for (int i = 0; i < 200; ++i)
            benched.processNextBlock();

        const auto start = Clock::now();

        for (int i = 0; i < blocks; ++i)
            benched.processNextBlock();

        return std::chrono::duration<double> (Clock::now() - start).count() / blocks;
    }

    // What the block driver spends on modulation once per block, with every source running and
    // all sixteen rows counting: the sources, the matrix and the 31 modulated values.
    // "percentOfDefaultBlock" compares it with a whole block of the default patch.
    void modulationSourcesAndMatrix (benchmark::State& state)
    {
        const double defaultBlock = secondsPerDefaultBlock();
        BenchedProcessor benched (ModulationFullPatch::apply);
        auto& p = *benched.processor;
        float normalised[numModDestinations];
        float modulated[numModDestinations];
        std::int64_t block = 0;

        const auto start = Clock::now();

        for (auto _ : state)
        {
            p.noteOnInBlock = ++block % 50 == 0;   // retriggers now and then
            p.updateModulationSources (blockSize, benched.nextInputView());
            p.readDestinationValues (normalised);
            p.applyModulationMatrix (normalised);

            for (int d = 0; d < numModDestinations; ++d)
                modulated[d] = p.getModulatedValue (d, normalised);

            benchmark::DoNotOptimize (modulated);
        }

        const double perBlock = std::chrono::duration<double> (Clock::now() - start).count()
                                / static_cast<double> (std::max<benchmark::IterationCount> (state.iterations(), 1));
        state.counters["percentOfDefaultBlock"] = 100.0 * perBlock / defaultBlock;
    }
}

BENCHMARK_CAPTURE (processBlocks, defaultPatch, defaultPatch);
BENCHMARK_CAPTURE (processBlocks, everyStageOfTheEngineCore, everyStagePatch);
BENCHMARK_CAPTURE (processBlocks, everySourceAndAllSixteenRows, ModulationFullPatch::apply);
BENCHMARK (modulationSourcesAndMatrix);

int main (int argc, char** argv)
{
    // The parameter tree needs a message manager, as it has in a host.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
