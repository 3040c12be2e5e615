/*
 * Turns the stage's time constants into per-sample coefficients and puts its smoothers, ramps and
 * limiter at their starting values. Preparing ends in the envelope reset, which also works alone
 * and then leaves coefficients, tail fades and bypass ramps untouched.
 */
#include "OutputStage.h"

void OutputStage::prepare (double sampleRate, float fadeInMs, float limiterThresholdGain) noexcept
{
    sampleRateFloat = static_cast<float> (sampleRate);
    // At 48 kHz a full fade takes 240 samples, 1/240 each; the floor of 1 caps the step at one
    // whole fade.
    tailFadeStep = static_cast<float> (1.0 / std::max (0.005 * sampleRate, 1.0));
    wetGainCoefficient = EngineMath::onePoleCoefficient (0.0025, sampleRate);
    duckAttackCoefficient = EngineMath::onePoleCoefficient (0.005, sampleRate);
    duckReleaseCoefficient = EngineMath::onePoleCoefficient (0.09, sampleRate);
    motionSmoothingCoefficient = EngineMath::onePoleCoefficient (0.04, sampleRate);
    limiterReleaseCoefficient = EngineMath::onePoleCoefficient (0.12, sampleRate);
    limiterThresholdCoefficient = EngineMath::onePoleCoefficient (0.15, sampleRate);
    limiterHoldSamples = static_cast<int> (0.015 * sampleRate);

    tailFade[0] = tailFade[1] = 1.0f;
    block = {};

    // The bypass ramps always start open, whatever the switches say: the first block ramps them.
    for (auto* ramp : { &bypassRampLeft, &bypassRampRight })
    {
        ramp->reset (EngineMath::rampSteps (0.015, sampleRate));
        ramp->setCurrentAndTargetValue (1.0f);
    }

    resetEnvelopes (fadeInMs, limiterThresholdGain);
}

void OutputStage::resetEnvelopes (float fadeInMs, float limiterThresholdGain) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        // From 0 the wet signal rises through the gain smoothing instead of jumping in.
        wetGainSmoothed[c] = 0.0f;
        duckEnvelope[c] = 0.0f;
    }

    fadeInSmoothed = fadeInMs;
    limiterThresholdSmoothed = limiterThresholdGain;
    limiterEnvelope = 0.0f;
    limiterHoldCounter = 0;
}
