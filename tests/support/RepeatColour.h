#pragma once

#include <juce_core/juce_core.h>

#include <complex>
#include <vector>

// How the colour of an echo's repeats changes: measured on a click's repeats at whole multiples
// of the delay, for the engine's own tests and for those through the hosted plug-in alike.
namespace RepeatColour
{
    // The magnitude of one frequency in a Hann-windowed stretch of signal.
    inline double magnitudeAt (const std::vector<float>& x, size_t from, size_t to, double hz, double sampleRate)
    {
        std::complex<double> sum;
        const auto length = static_cast<double> (to - from);

        for (size_t i = from; i < to; ++i)
        {
            const double n = static_cast<double> (i - from);
            const double window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * n / length);
            sum += window * x[i] * std::polar (1.0, -juce::MathConstants<double>::twoPi * hz * n / sampleRate);
        }

        return std::abs (sum);
    }

    // The darkness of repeats 1 .. count: the level at 1 kHz over the level at 6 kHz, in a window
    // of +-halfWindow samples around each multiple of the delay. It grows when every pass
    // low-passes the echo again and stays put when the repeats are copies.
    inline std::vector<double> darknessOfRepeats (const std::vector<float>& x, size_t delay, size_t halfWindow,
                                                  size_t count, double sampleRate)
    {
        std::vector<double> darkness;

        for (size_t k = 1; k <= count; ++k)
        {
            const auto from = k * delay - halfWindow, to = k * delay + halfWindow;
            darkness.push_back (magnitudeAt (x, from, to, 1000.0, sampleRate) / magnitudeAt (x, from, to, 6000.0, sampleRate));
        }

        return darkness;
    }
}
