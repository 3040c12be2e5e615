#pragma once

#include "DelayBlockSnapshot.h"
#include "EngineMath.h"
#include "FastMath.h"
#include "FeedbackPath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

// Dry and wet gains of the dry/wet law: both at unity at 0.5; below it the wet falls, above it
// the dry.
struct DryWetGains
{
    float dry = 1.0f, wet = 1.0f;
};

inline DryWetGains equalGainMix (float m) noexcept
{
    m = std::min (std::max (m, 0.0f), 1.0f);
    return { std::min (1.0f, 2.0f * (1.0f - m)), std::min (1.0f, 2.0f * m) };
}

// What the output stage needs of one block, besides the snapshot.
struct OutputBlockSettings
{
    float tailFadeTarget[2] { 1.0f, 1.0f };
    float duck = 0.0f;
    float fadeInMs = 0.0f;
    float fadeOutSamples = 1.0f;
    bool fadeOutActive = false;
};

// Turns each channel's echo (the wet signal) and the input (the dry signal) into the output
// sample: input level, tail fades, a wet gain made of mix, bypass, ducking and the gate's fades,
// the dry/wet law, output level, and a stereo-linked peak limiter with hold.
class OutputStage
{
public:
    float tailFade[2] { 1.0f, 1.0f };
    float tailFadeStep = 0.0f;
    juce::SmoothedValue<float> bypassRampLeft, bypassRampRight;
    float duckEnvelope[2] {};
    float duckAttackCoefficient = 0.0f, duckReleaseCoefficient = 0.0f;
    float fadeInSmoothed = 0.0f;
    float motionSmoothingCoefficient = 0.0f;
    float wetGainSmoothed[2] {};
    float wetGainCoefficient = 0.0f;
    float limiterEnvelope = 0.0f;
    int limiterHoldCounter = 0;
    int limiterHoldSamples = 0;
    float limiterThresholdSmoothed = 1.0f;
    float limiterReleaseCoefficient = 0.0f, limiterThresholdCoefficient = 0.0f;

    void prepare (double sampleRate, float fadeInMs, float limiterThresholdGain) noexcept;

    // Starts every envelope and smoother again from rest: after a panic none may keep a value
    // that a broken signal left in it.
    void resetEnvelopes (float fadeInMs, float limiterThresholdGain) noexcept;

    void setBypassTargets (bool bypassLeft, bool bypassRight) noexcept
    {
        bypassRampLeft.setTargetValue (bypassLeft ? 0.0f : 1.0f);
        bypassRampRight.setTargetValue (bypassRight ? 0.0f : 1.0f);
    }

    void setBlock (const OutputBlockSettings& settings) noexcept { block = settings; }

    bool tailFadesAreClosed() const noexcept { return tailFade[0] <= 0.0f && tailFade[1] <= 0.0f; }

    // Both fades stand at their targets: stepping them changes nothing until the next block.
    bool tailFadesAreAtRest() const noexcept
    {
        return tailFade[0] == block.tailFadeTarget[0] && tailFade[1] == block.tailFadeTarget[1];
    }

    // Linear 5 ms fades toward this block's targets.
    void stepTailFades() noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            const float target = block.tailFadeTarget[c];
            tailFade[c] = tailFade[c] > target ? std::max (tailFade[c] - tailFadeStep, target)
                                               : std::min (tailFade[c] + tailFadeStep, target);
        }
    }

    // The input after the input gain: the dry signal, the detectors' input and the line input.
    static void readInput (float inputGain, float left, float right, float in[2]) noexcept
    {
        in[0] = inputGain * EngineMath::usableOrSilence (left);
        in[1] = inputGain * EngineMath::usableOrSilence (right);
    }

    // One output sample pair from the output-path signals `echo`, the gate gains handed on by
    // the feedback path, the inputs and the freeze ramp's value, with this sample's tail fades
    // and onset counts (the loop that runs stage by stage hands them in from its buffers).
    // Always inlined: as a call it costs a sixth of the whole sample.
    forcedinline void process (const DelayBlockSnapshot& s, const float echo[2], const float gate[2], const float in[2],
                  float freeze, const double effectiveDelay[2], const FeedbackPath& feedback,
                  const float fades[2], const std::int64_t onsetCounts[2], float out[2]) noexcept
    {
        fadeInSmoothed += (block.fadeInMs - fadeInSmoothed) * motionSmoothingCoefficient;
        const float fadeInSamples = std::max (fadeInSmoothed * 0.001f * sampleRateFloat, 1.0f);
        const float mix[2] { s.mixLeft, s.mixRight };
        const float bypass[2] { bypassRampLeft.getNextValue(), bypassRampRight.getNextValue() };

        for (int c = 0; c < 2; ++c)
        {
            const float wet = gate[c] * echo[c];
            const auto onsetCount = static_cast<float> (onsetCounts[c]);

            const float fadeInGain = fadeInSmoothed <= 0.01f ? 1.0f
                                                             : std::clamp (onsetCount / fadeInSamples, 0.0f, 1.0f);
            const float target = mix[c] * bypass[c] * duckGain (c, in[c]) * fadeInGain
                               * fadeOutGain (onsetCounts[c], freeze, effectiveDelay[c], feedback) * fades[c];
            wetGainSmoothed[c] += (target - wetGainSmoothed[c]) * wetGainCoefficient;

            float o = 0.0f;

            if (freeze < 1.0f)
            {
                const auto law = equalGainMix (wetGainSmoothed[c]);
                o = in[c] * law.dry + wet * law.wet;
            }

            // Fully frozen, the output is the loop scaled by the mix and bypass alone.
            if (freeze > 0.0f)
                o += freeze * (wet * mix[c] * bypass[c] - o);

            out[c] = o * s.outputGain;
        }

        limit (s.limiterThresholdGain, out);
    }

    // True when the wet gain of both channels stands still for the rest of the block: no
    // freeze, no ducking, no fade in or out under way, the bypass ramps and tail fades (which the
    // caller has found at rest) at their targets, and the smoothed gain at the point where its
    // next step changes nothing. `process` would then compute the same gain in every sample.
    bool wetGainIsSteady (const DelayBlockSnapshot& s, float freeze) const noexcept
    {
        if (freeze > 0.0f || block.duck != 0.0f || block.fadeOutActive
            || bypassRampLeft.isSmoothing() || bypassRampRight.isSmoothing()
            || fadeInSmoothed > 0.01f
            || fadeInSmoothed + (block.fadeInMs - fadeInSmoothed) * motionSmoothingCoefficient != fadeInSmoothed)
            return false;

        const float mix[2] { s.mixLeft, s.mixRight };
        const float bypass[2] { bypassRampLeft.getTargetValue(), bypassRampRight.getTargetValue() };

        for (int c = 0; c < 2; ++c)
        {
            const float target = mix[c] * bypass[c] * tailFade[c];

            if (wetGainSmoothed[c] + (target - wetGainSmoothed[c]) * wetGainCoefficient != wetGainSmoothed[c])
                return false;
        }

        return true;
    }

    // One sample while the wet gain is steady: what `process` gives, without the steps that
    // change nothing. The ducking envelopes still follow the input, so that ducking raised later
    // starts from where they stand.
    void processSteady (const DelayBlockSnapshot& s, const float echo[2], const float gate[2], const float in[2],
                        bool thresholdSteady, float out[2]) noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            duckGain (c, in[c]);
            const auto law = equalGainMix (wetGainSmoothed[c]);
            out[c] = (in[c] * law.dry + gate[c] * echo[c] * law.wet) * s.outputGain;
        }

        limit (s.limiterThresholdGain, out, ! thresholdSteady);
    }

    // The limiter's smoothed threshold stands where its next step toward `thresholdGain`
    // changes nothing.
    bool limiterThresholdIsSteady (float thresholdGain) const noexcept
    {
        return limiterThresholdSmoothed + (thresholdGain - limiterThresholdSmoothed) * limiterThresholdCoefficient
            == limiterThresholdSmoothed;
    }

    // The wet output falls linearly to 0 over the last fade-out time of the gate window.
    float fadeOutGain (std::int64_t onsetCount, float freeze, double effectiveDelay, const FeedbackPath& feedback) const noexcept
    {
        if (freeze >= 1.0f || ! block.fadeOutActive)
            return 1.0f;

        const double window = feedback.gateWindow (effectiveDelay);
        const auto count = static_cast<double> (onsetCount);

        if (count <= window - block.fadeOutSamples)
            return 1.0f;

        return static_cast<float> (std::clamp ((window - count) / block.fadeOutSamples, 0.0, 1.0));
    }

private:
    float sampleRateFloat = 44100.0f;
    OutputBlockSettings block;

    float duckGain (int channel, float input) noexcept
    {
        const float level = std::min (std::abs (input) * 2.5f, 1.0f);
        auto& envelope = duckEnvelope[channel];
        envelope += (level - envelope) * FastMath::select (level > envelope, duckAttackCoefficient, duckReleaseCoefficient);
        return 1.0f - block.duck * envelope;
    }

    // Instantaneous attack: the envelope never falls below the current peak, so the output never
    // exceeds the smoothed threshold.
    void limit (float thresholdGain, float out[2], bool thresholdMoves = true) noexcept
    {
        if (thresholdMoves)
            limiterThresholdSmoothed += (thresholdGain - limiterThresholdSmoothed) * limiterThresholdCoefficient;

        const float peak = std::max (std::abs (out[0]), std::abs (out[1]));

        // A new peak restarts the hold; while it holds the envelope stays, then it releases. Chosen
        // by selects rather than branches: which case applies follows the signal, and a branch on it
        // would be mispredicted whenever the output hovers around its envelope.
        const bool rising = peak >= limiterEnvelope;
        const bool holding = limiterHoldCounter > 0;
        const float released = limiterEnvelope + (peak - limiterEnvelope) * limiterReleaseCoefficient;
        limiterEnvelope = rising ? peak : (holding ? limiterEnvelope : released);
        limiterHoldCounter = rising ? limiterHoldSamples : (holding ? limiterHoldCounter - 1 : 0);

        if (limiterEnvelope > limiterThresholdSmoothed)
        {
            // The clamp only catches the rounding of the gain at the peak itself.
            const float gain = limiterThresholdSmoothed / limiterEnvelope;
            out[0] = std::clamp (out[0] * gain, -limiterThresholdSmoothed, limiterThresholdSmoothed);
            out[1] = std::clamp (out[1] * gain, -limiterThresholdSmoothed, limiterThresholdSmoothed);
        }
    }
};
