#include "processor/KorvidAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <utility>
#include <memory>

// processBlock at 48 kHz stereo in 512-sample blocks. "xRealTime" is seconds of audio processed
// per second of CPU time.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // A host transport that plays, so the stages that follow it stay engaged.
    struct PlayingTransport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setIsPlaying (true);
            return info;
        }
    };

    void defaultPatch (KorvidAudioProcessor&) {}

    // Every stage of the delay engine core at work: the Repitch follower, the bucket-brigade
    // parts of the feedback path, ping-pong, the gate with both fades, ducking and the levels.
    void everyStagePatch (KorvidAudioProcessor& p)
    {
        const std::pair<const char*, float> settings[] = {
            { "timeChangeMode", 0.0f }, { "bucketBrigade", 1.0f }, { "pingPong", 1.0f },
            { "gateEnabled", 1.0f }, { "gateRepeats", 6.0f }, { "fadeIn", 40.0f }, { "fadeOut", 300.0f },
            { "duck", 0.5f }, { "falloffCurve", 0.4f }, { "feedbackL", 0.8f }, { "feedbackR", 0.8f },
            { "inputLevel", 3.0f }, { "outputLevel", 6.0f },
        };

        for (const auto& [id, value] : settings)
            p.setParameterValue (id, value);
    }

    void processBlocks (benchmark::State& state, const std::function<void (KorvidAudioProcessor&)>& patch)
    {
        auto processor = std::make_unique<KorvidAudioProcessor>();
        PlayingTransport transport;
        processor->setPlayHead (&transport);
        patch (*processor);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);

        // One second of input, played in a loop: sparse clicks over quiet noise.
        juce::AudioBuffer<float> input (2, static_cast<int> (sampleRate));
        juce::Random random (1);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (c, i, (i % 12000 == 0 ? 0.8f : 0.0f) + 0.01f * (random.nextFloat() - 0.5f));

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;

        for (auto _ : state)
        {
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, input, c, position, blockSize);

            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            position = (position + blockSize) % (input.getNumSamples() - blockSize);
        }

        state.counters["xRealTime"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                          benchmark::Counter::kIsRate);
        processor->setPlayHead (nullptr);
    }
}

BENCHMARK_CAPTURE (processBlocks, defaultPatch, defaultPatch);
BENCHMARK_CAPTURE (processBlocks, everyStageOfTheEngineCore, everyStagePatch);

int main (int argc, char** argv)
{
    // The parameter tree needs a message manager, as it has in a host.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
