#pragma once

#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Signals and measures shared by the tests of the bucket-brigade model and motion.
namespace CharacterTest
{
    using EngineTest::Stereo;

    // A sine that continues where the last stretch ended, so that a signal played in pieces
    // (a switch changed between them) has no step of its own.
    class Tone
    {
    public:
        Tone (double hz, float peak, double rate)
            : increment (juce::MathConstants<double>::twoPi * hz / rate), amplitude (peak), sampleRate (rate) {}

        Stereo next (double seconds)
        {
            Stereo s (static_cast<size_t> (std::lround (seconds * sampleRate)));

            for (size_t i = 0; i < s.size(); ++i, phase += increment)
                s.left[i] = s.right[i] = amplitude * static_cast<float> (std::sin (phase));

            return s;
        }

    private:
        double phase = 0.0;
        double increment;
        float amplitude;
        double sampleRate;
    };

    // A click with nothing at the Nyquist frequency, three samples long, centred on `at`: a
    // model that samples every second or third sample never misses it.
    inline Stereo click (size_t numSamples, size_t at, float amplitude)
    {
        Stereo s (numSamples);

        const float shape[] { 0.5f, 1.0f, 0.5f };

        for (size_t k = 0; k < 3; ++k)
            s.left[at + k - 1] = s.right[at + k - 1] = amplitude * shape[k];

        return s;
    }

    inline float rms (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;

        for (size_t i = from; i < to; ++i)
            sum += static_cast<double> (x[i]) * x[i];

        return static_cast<float> (std::sqrt (sum / static_cast<double> (to - from)));
    }

    // The largest step between neighbouring samples: a click shows as a step far above the
    // signal's own.
    inline float largestStep (const std::vector<float>& x, size_t from = 1)
    {
        float step = 0.0f;

        for (size_t i = std::max<size_t> (from, 1); i < x.size(); ++i)
            step = std::max (step, std::abs (x[i] - x[i - 1]));

        return step;
    }
}
