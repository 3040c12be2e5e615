/*
 * Turns the sample rate and each block's gate settings into sample counts and one-pole
 * coefficients, so prepare must run before setGate.
 */
#include "FeedbackPath.h"

#include "EngineMath.h"

#include <juce_core/juce_core.h>

void FeedbackPath::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (int c = 0; c < 2; ++c)
    {
        onsetSampleCount[c] = 0;
        onsetArmed[c] = false;
        gateGain[c] = 1.0f;
    }

    // Pole of a high-pass with its corner near 7 Hz: about 0.99908 at 48 kHz.
    dcBlockerCoefficient = static_cast<float> (std::exp (-juce::MathConstants<double>::twoPi * 7.0 / sampleRate));
    bbdLimiterReleaseCoefficient = EngineMath::onePoleCoefficient (0.06, sampleRate);
}

void FeedbackPath::setGate (bool enabled, int mode, float repeats, float timeMs, float holdMs, float releaseMs) noexcept
{
    gate.enabled = enabled;
    gate.mode = juce::jlimit (0, 1, mode);
    gate.repeats = std::max (static_cast<double> (repeats), 1.0);
    gate.timeSamples = timeMs * 0.001 * sampleRate;
    gate.holdSamples = holdMs * 0.001 * sampleRate;
    // The 1 ms floor keeps the divisor above zero; 100 ms at 48 kHz gives about 0.00021.
    gate.releaseCoefficient = static_cast<float> (
        1.0 - std::exp (-1.0 / (std::max (static_cast<double> (releaseMs), 1.0) * 0.001 * sampleRate)));
}
