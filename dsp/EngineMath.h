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

    // The largest input sample the engine takes as audio: +100 dBFS. Nothing that carries sound
    // comes near it, while at the highest input and output levels it keeps every stage many
    // orders of magnitude inside the range of a float. A sample beyond it is broken, like an
    // infinity or a NaN: one of those from the host overflowed the output stage or left the
    // limiter releasing from it for many seconds.
    inline constexpr float largestUsableSample = 1.0e5f;

    // One broken sample from the host must never reach a line, a filter or an envelope: it reads
    // as silence. A NaN fails the comparison too.
    inline float usableOrSilence (float x) noexcept
    {
        return std::abs (x) <= largestUsableSample ? x : 0.0f;
    }

    // The number of steps of a linear ramp lasting `seconds`.
    inline int rampSteps (double seconds, double sampleRate) noexcept
    {
        return static_cast<int> (std::floor (seconds * sampleRate));
    }
}
