#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Measurements on rendered audio: levels, and the frequency of the strongest partial.
namespace SignalMeasures
{
    inline double rms (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        to = std::min (to, x.size());

        for (size_t i = from; i < to; ++i)
            sum += static_cast<double> (x[i]) * x[i];

        return to > from ? std::sqrt (sum / static_cast<double> (to - from)) : 0.0;
    }

    inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

    inline double energy (const std::vector<float>& x, size_t from, size_t to)
    {
        const double level = rms (x, from, to);
        return level * level * static_cast<double> (std::min (to, x.size()) - from);
    }

    // A Hann-windowed stretch of a signal, ready for spectral measurements.
    class WindowedStretch
    {
    public:
        WindowedStretch (const std::vector<float>& x, size_t from, size_t to, double rate) : sampleRate (rate)
        {
            to = std::min (to, x.size());
            const double n = static_cast<double> (to - from);

            for (size_t i = from; i < to; ++i)
                samples.push_back ((0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i - from) / n)) * x[i]);
        }

        // The amplitude of a sine of this frequency in the stretch.
        double magnitudeAt (double frequency) const
        {
            const double omega = 2.0 * pi * frequency / sampleRate;
            const double stepRe = std::cos (omega), stepIm = -std::sin (omega);
            double phasorRe = 1.0, phasorIm = 0.0, re = 0.0, im = 0.0;

            for (const double v : samples)
            {
                re += v * phasorRe;
                im += v * phasorIm;
                const double nextRe = phasorRe * stepRe - phasorIm * stepIm;
                phasorIm = phasorRe * stepIm + phasorIm * stepRe;
                phasorRe = nextRe;
            }

            return std::sqrt (re * re + im * im) / (0.25 * static_cast<double> (samples.size()));
        }

        // The strongest frequency between `low` and `high`: a coarse scan, then a fine one around
        // the best coarse step.
        double dominantFrequency (double low, double high) const
        {
            const auto bestIn = [this] (double start, double end, double step)
            {
                double best = start, bestMagnitude = -1.0;

                for (double f = start; f <= end; f += step)
                    if (const double m = magnitudeAt (f); m > bestMagnitude)
                    {
                        bestMagnitude = m;
                        best = f;
                    }

                return best;
            };

            const double coarse = bestIn (low, high, 2.0);
            return bestIn (coarse - 2.0, coarse + 2.0, 0.1);
        }

        // The strongest amplitude within `relativeWidth` of a frequency: a grain pitch shifter
        // places its partial near, not exactly at, the ideal shift.
        double peakMagnitudeNear (double frequency, double relativeWidth) const
        {
            double best = 0.0;

            for (double f = frequency * (1.0 - relativeWidth); f <= frequency * (1.0 + relativeWidth); f += 0.25)
                best = std::max (best, magnitudeAt (f));

            return best;
        }

    private:
        static constexpr double pi = 3.141592653589793;
        std::vector<double> samples;
        double sampleRate;
    };
}
