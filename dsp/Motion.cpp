/*
 * Sets up the motion state for a sample rate and takes in new depths block by block. prepare
 * derives the rate-dependent steps and coefficients and clears the running state, while setBlock
 * stores target depths and watches for the bucket brigade switching on.
 */
#include "Motion.h"

#include "EngineMath.h"

#include <juce_core/juce_core.h>

namespace
{
    // The fixed rates as radians per second: 0.07, 0.31 and 6.7 Hz.
    constexpr double spinRadiansPerSecond = 0.4398229715025711;
    constexpr double wowRadiansPerSecond = 1.9477874452256718;
    constexpr double flutterRadiansPerSecond = 42.09734155810323;
}

void Motion::prepare (double newSampleRate, const MotionDepths& initial) noexcept
{
    sampleRate = newSampleRate;
    sampleRateFloat = static_cast<float> (sampleRate);

    const double filterRate = std::max (sampleRate, 1000.0);
    motionSmoothingCoefficient = EngineMath::onePoleCoefficient (0.04, sampleRate);
    driftSmoothingCoefficient = static_cast<float> (1.0 - std::exp (-juce::MathConstants<double>::twoPi * 4.0 / sampleRate));
    // This is the exponential itself, about 0.998 at 48 kHz, whereas the drift coefficient above
    // is one minus it, about 0.0005; the two forms are not interchangeable.
    clockNoiseCoefficient = static_cast<float> (
        std::exp (-juce::MathConstants<double>::twoPi * std::min (0.45 * filterRate, 18.0) / filterRate));

    spinIncrement = spinRadiansPerSecond / sampleRate;
    wowIncrement = wowRadiansPerSecond / sampleRate;
    flutterIncrement = flutterRadiansPerSecond / sampleRate;

    // The targets must be filled before they are copied below, so that the smoothed depths start
    // at their targets instead of gliding up from old values.
    setBlock (initial, false, 0.0f);

    for (int m = 0; m < 5; ++m)
        motionSmoothed[m] = targets[m];

    spinPhase = wowPhase = flutterPhase = 0.0;

    for (int c = 0; c < 2; ++c)
        driftWalk[c] = driftSmoothed[c] = clockNoiseState[c] = 0.0f;

    bbdEnabledLastBlock = false;
}

void Motion::setBlock (const MotionDepths& depths, bool bucketBrigadeOn, float bucketBrigadeRampNow) noexcept
{
    targets[spinIndex] = depths.spin;
    targets[wowIndex] = depths.wow;
    targets[flutterIndex] = depths.flutter;
    targets[driftIndex] = depths.drift;
    targets[clockIndex] = depths.clockInstability;

    // Noise restarts only on a switch from off to on with the ramp at zero. Switching back on
    // while the ramp is still at 0.3 keeps the running noise.
    if (bucketBrigadeOn && ! bbdEnabledLastBlock && bucketBrigadeRampNow <= 0.0f)
        resetClockNoise();

    bbdEnabledLastBlock = bucketBrigadeOn;
}
