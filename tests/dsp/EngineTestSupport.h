#pragma once

#include "processor/KorvidAudioProcessor.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// A small harness around the processor, as a host drives it: prepare, then blocks of a stereo
// buffer in place. Signals are plain vectors per channel.
namespace EngineTest
{
    // A host transport with tempo, playing state and position, each of which may be withheld.
    struct TestPlayHead : juce::AudioPlayHead
    {
        bool supplied = true;
        std::optional<double> bpm = 120.0;
        bool playing = false;
        std::optional<double> ppq;

        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! supplied)
                return {};

            PositionInfo info;

            if (bpm)
                info.setBpm (*bpm);

            info.setIsPlaying (playing);

            if (ppq)
                info.setPpqPosition (*ppq);

            return info;
        }
    };

    struct Stereo
    {
        std::vector<float> left, right;

        explicit Stereo (size_t numSamples = 0) : left (numSamples, 0.0f), right (numSamples, 0.0f) {}
        size_t size() const { return left.size(); }
    };

    inline Stereo silence (double seconds, double sampleRate)
    {
        return Stereo (static_cast<size_t> (std::lround (seconds * sampleRate)));
    }

    inline Stereo impulse (size_t numSamples, size_t at, float amplitude)
    {
        Stereo s (numSamples);
        s.left[at] = s.right[at] = amplitude;
        return s;
    }

    inline Stereo constant (size_t numSamples, float level)
    {
        Stereo s (numSamples);
        std::fill (s.left.begin(), s.left.end(), level);
        std::fill (s.right.begin(), s.right.end(), level);
        return s;
    }

    inline size_t samplesFor (double ms, double sampleRate)
    {
        return static_cast<size_t> (std::lround (ms * 0.001 * sampleRate));
    }

    class Engine
    {
    public:
        explicit Engine (double initialSampleRate = 44100.0, int initialBlockSize = 512)
        {
            prepare (initialSampleRate, initialBlockSize);
        }

        KorvidAudioProcessor& operator*() { return *processor; }
        KorvidAudioProcessor* operator->() { return processor.get(); }

        void prepare (double newSampleRate, int newBlockSize)
        {
            sampleRate = newSampleRate;
            blockSize = newBlockSize;
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);
        }

        void set (const char* id, float value) { processor->setParameterValue (id, value); }

        // Echoes only: full wet (no dry), no feedback, unless a test says otherwise.
        void wetOnly()
        {
            set ("mixL", 1.0f);
            set ("mixR", 1.0f);
            set ("feedbackL", 0.0f);
            set ("feedbackR", 0.0f);
        }

        void setDelays (float ms)
        {
            set ("delayL", ms);
            set ("delayR", ms);
        }

        // Runs the signal through the processor in blocks, in place, and returns it.
        Stereo run (Stereo signal, int block = 0)
        {
            const int size = block > 0 ? block : blockSize;
            const auto total = static_cast<int> (signal.size());

            for (int start = 0; start < total; start += size)
            {
                const int n = std::min (size, total - start);
                float* channels[] = { signal.left.data() + start, signal.right.data() + start };
                juce::AudioBuffer<float> buffer (channels, 2, n);
                juce::MidiBuffer midiForBlock;
                std::swap (midiForBlock, midi);
                processor->processBlock (buffer, midiForBlock);
            }

            return signal;
        }

        Stereo runSilence (double seconds, int block = 0) { return run (silence (seconds, sampleRate), block); }

        // A host transport from now on, playing or not as the test sets it.
        TestPlayHead& attachPlayHead()
        {
            processor->setPlayHead (&playHead);
            return playHead;
        }

        // Both lines full of a loop whose gain exceeds 1: the bucket-brigade boost on top of the
        // highest feedback, with a transport that plays.
        void runawayFeedback()
        {
            attachPlayHead().playing = true;
            set ("bucketBrigade", 1.0f);
            set ("feedbackL", 0.985f);
            set ("feedbackR", 0.985f);
            set ("falloffCurve", 1.0f);
            set ("inputLevel", 12.0f);
        }

        // MIDI for the next block only.
        juce::MidiBuffer midi;

        double sampleRate = 44100.0;
        int blockSize = 512;
        TestPlayHead playHead;   // outlives the processor that may point at it
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
    };

    // Full-scale noise for the first `burst` samples, silence after.
    inline Stereo noiseBurst (size_t numSamples, size_t burst, int seed)
    {
        juce::Random noise (seed);
        Stereo s (numSamples);

        for (size_t i = 0; i < std::min (burst, numSamples); ++i)
            s.left[i] = s.right[i] = noise.nextFloat() * 2.0f - 1.0f;

        return s;
    }

    inline float peak (const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
    {
        float p = 0.0f;

        for (size_t i = from; i < std::min (to, x.size()); ++i)
            p = std::max (p, std::abs (x[i]));

        return p;
    }

    inline bool allFinite (const Stereo& s)
    {
        for (size_t i = 0; i < s.size(); ++i)
            if (! std::isfinite (s.left[i]) || ! std::isfinite (s.right[i]))
                return false;

        return true;
    }

    inline bool allZero (const Stereo& s)
    {
        for (size_t i = 0; i < s.size(); ++i)
            if (s.left[i] != 0.0f || s.right[i] != 0.0f)
                return false;

        return true;
    }

    constexpr double commonRates[] { 44100.0, 48000.0, 96000.0 };
}
