#pragma once

#include <algorithm>
#include <cmath>

// Small conversions shared by the engine's stages. None of them runs per sample on a parameter:
// the stages call them in prepareToPlay or once per block.
namespace EngineMath
{
    // The coefficient of a one-pole follower with time constant `seconds`: a state y follows x
    // by y += (x - y) c. Computed in double precision, stored in single.
    inline float onePoleCoefficient (double seconds, double sampleRate) noexcept
    {
        return static_cast<float> (1.0 - std::exp (-1.0 / std::max (seconds * sampleRate, 1.0)));
    }

    // A level in decibels as a gain; -100 dB and below is silence.
    inline float decibelsToGain (float decibels) noexcept
    {
        return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
    }

    // One bad sample from the host must never reach a line, a filter or an envelope.
    inline float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }

    // The number of steps of a linear ramp lasting `seconds`.
    inline int rampSteps (double seconds, double sampleRate) noexcept
    {
        return static_cast<int> (std::floor (seconds * sampleRate));
    }
}
