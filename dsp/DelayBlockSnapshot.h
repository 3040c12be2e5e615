#pragma once

// The block's derived gains and coefficients. Each block builds one; the per-sample loop moves
// linearly from the previous block's copy to this one, so a change of any of these values (a
// mute included) becomes a ramp over one block instead of a step.
struct DelayBlockSnapshot
{
    bool valid = false;
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    float mixLeft = 0.5f, mixRight = 0.5f;
    float feedbackLeft = 0.0f, feedbackRight = 0.0f;   // already shaped by the falloff curve
    float crossfeedAmount = 0.0f;
    float stereoWidth = 1.0f;
    float smearAmount = 0.0f;                           // the smear stage interpolates it itself
    float limiterThresholdGain = 1.0f;
    float toneAtFeedback = 1.0f, toneAtOutput = 0.0f;
    float diffusionAmount = 0.0f;
    float diffusionCoefficient = 0.45f;
    float bbdLimiterGain = 0.5f;
    float companderAmount = 0.0f;

    // True when every interpolated field is the same in both, so that interpolating between them
    // would give `current` in every sample.
    bool sameValuesAs (const DelayBlockSnapshot& o) const noexcept
    {
        return inputGain == o.inputGain && outputGain == o.outputGain && mixLeft == o.mixLeft
            && mixRight == o.mixRight && feedbackLeft == o.feedbackLeft && feedbackRight == o.feedbackRight
            && crossfeedAmount == o.crossfeedAmount && stereoWidth == o.stereoWidth
            && limiterThresholdGain == o.limiterThresholdGain && toneAtFeedback == o.toneAtFeedback
            && toneAtOutput == o.toneAtOutput && diffusionAmount == o.diffusionAmount
            && diffusionCoefficient == o.diffusionCoefficient && bbdLimiterGain == o.bbdLimiterGain
            && companderAmount == o.companderAmount;
    }

    // previous + g (current - previous) for every field the loop reads per sample.
    static DelayBlockSnapshot interpolate (const DelayBlockSnapshot& previous,
                                           const DelayBlockSnapshot& current, float g) noexcept
    {
        const auto mix = [g] (float a, float b) { return a + g * (b - a); };

        DelayBlockSnapshot s = current;
        s.inputGain = mix (previous.inputGain, current.inputGain);
        s.outputGain = mix (previous.outputGain, current.outputGain);
        s.mixLeft = mix (previous.mixLeft, current.mixLeft);
        s.mixRight = mix (previous.mixRight, current.mixRight);
        s.feedbackLeft = mix (previous.feedbackLeft, current.feedbackLeft);
        s.feedbackRight = mix (previous.feedbackRight, current.feedbackRight);
        s.crossfeedAmount = mix (previous.crossfeedAmount, current.crossfeedAmount);
        s.stereoWidth = mix (previous.stereoWidth, current.stereoWidth);
        s.limiterThresholdGain = mix (previous.limiterThresholdGain, current.limiterThresholdGain);
        s.toneAtFeedback = mix (previous.toneAtFeedback, current.toneAtFeedback);
        s.toneAtOutput = mix (previous.toneAtOutput, current.toneAtOutput);
        s.diffusionAmount = mix (previous.diffusionAmount, current.diffusionAmount);
        s.diffusionCoefficient = mix (previous.diffusionCoefficient, current.diffusionCoefficient);
        s.bbdLimiterGain = mix (previous.bbdLimiterGain, current.bbdLimiterGain);
        s.companderAmount = mix (previous.companderAmount, current.companderAmount);
        return s;
    }
};
