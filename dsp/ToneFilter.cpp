#include "ToneFilter.h"

#include <algorithm>

namespace
{
    constexpr double pi = 3.141592653589793;
}

float tptCoefficient (double cutoff, double sampleRate) noexcept
{
    return static_cast<float> (std::tan (pi * std::clamp (cutoff, 5.0, 0.45 * sampleRate) / sampleRate));
}

ToneCoefficients computeToneCoefficients (float tone, float resonance, double sampleRate) noexcept
{
    const double rate = std::max (sampleRate, 8000.0);
    const double t = std::clamp (static_cast<double> (tone), -1.0, 1.0);

    // 18 kHz down to 220 Hz below tone 0; 18 Hz up to 5200 Hz above it.
    const double lowCutoff = t < 0.0 ? 18000.0 * std::pow (0.012222222222222223, -t) : 18000.0;
    const double highCutoff = t > 0.0 ? 18.0 * std::pow (288.8888888888889, t) : 18.0;

    // Full strength from |tone| = 0.015 on, so the centre detent is flat but a touch off it is not.
    const double tilt = (t > 0.0 ? 1.0 : t < 0.0 ? -1.0 : 0.0) * std::min (std::abs (t) / 0.015, 1.0);

    const double q = std::clamp (static_cast<double> (resonance), 0.0, 1.0);
    const double quality = 7.5 * q * q + 0.5;

    ToneCoefficients c;
    c.lowPassG = tptCoefficient (lowCutoff, rate);
    c.highPassG = tptCoefficient (highCutoff, rate);
    c.tilt = static_cast<float> (tilt);
    c.damping = static_cast<float> (1.0 / quality);
    c.resonanceGain = static_cast<float> (1.0 / std::sqrt (std::max (quality, 1.0)));
    c.updateNorms();
    return c;
}
