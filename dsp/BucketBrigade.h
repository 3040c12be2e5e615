#pragma once

#include "BbdBlockSettings.h"
#include "BbdChannelState.h"
#include "FastMath.h"
#include "processor/RandomDraws.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The bucket-brigade model: the echo is compressed, sampled and held at the model's clock,
// saturated with signal-dependent noise, band-limited, darkened by the line's losses and expanded
// again. The switch cross-fades it in and out; a level match keeps the clean signal from jumping
// up when the model, quieter than it, is switched off.
class BucketBrigade
{
public:
    // The level match. The followers run only while the switch is on.
    float bbdInputLevel = 0.0f, bbdOutputLevel = 0.0f;
    float bbdLevelMatchGain = 1.0f;
    bool bbdWasOn = false;
    std::int64_t bbdOnSamples = 0;

    // The model's level relative to the clean signal, last measured while there was signal to
    // measure: in silence both followers fall to nothing and their ratio means nothing.
    float measuredLevelMatch = 1.0f;

    float companderAttackCoefficient = 0.0f, companderReleaseCoefficient = 0.0f;
    float bbdLevelCoefficient = 0.0f, bbdLevelMatchCoefficient = 0.0f;

    BbdBlockSettings settings;

    // Below this input level (-80 dB) the level match is not measured.
    static constexpr float negligibleLevel = 1.0e-4f;

    void prepare (double sampleRate) noexcept;

    // The followers and the match start again from rest: after a panic, and in preparation.
    void resetLevelMatch() noexcept;

    // Once per block, before the sample loop: this block's settings, and the level match when
    // the switch has just changed.
    void setBlock (const BbdParameters&, bool switchedOn) noexcept;

    // One sample of the model for both channels (`input` to `output`); k is the compander
    // amount. Each step runs for both channels before the next, so that their two long chains of
    // dependent operations overlap instead of following each other.
    void processBucketBrigade (BbdChannelState state[2], const float input[2], float k, juce::Random& random,
                               float output[2]) const noexcept
    {
        RandomDraws::InlineRandom generator (random);
        processBucketBrigade (state, input, k, generator, output);
        generator.storeIn (random);
    }

    // The same with the draws inline, for a caller that holds the generator over a block, or
    // takes them from draws made ahead (see drawNoiseAhead).
    template <typename Draws>
    void processBucketBrigade (BbdChannelState state[2], const float input[2], float k, Draws& random,
                               float output[2]) const noexcept
    {
        // Whatever a non-finite sample would leave in the filters and envelopes is never used.
        bool broken[2];
        float x[2];

        for (int c = 0; c < 2; ++c)
        {
            broken[c] = ! std::isfinite (input[c]);
            x[c] = broken[c] ? 0.0f : input[c];
        }

        const bool companding = k > 0.001f;

        // The compressor's envelope follows every sample; its gain matters only at the clocks,
        // where the compressed signal is sampled.
        if (companding)
            for (int c = 0; c < 2; ++c)
                followEnvelope (state[c].compressorEnvelope, std::abs (x[c]));

        // Left before right: the noise draws keep their order in the shared generator.
        for (int c = 0; c < 2; ++c)
            if (! broken[c])
                clock (state[c], x[c], companding ? k : 0.0f, random);

        for (int c = 0; c < 2; ++c)
            output[c] = filter (state[c]);

        if (companding)
        {
            for (int c = 0; c < 2; ++c)
            {
                const float g = expanderGain (state[c], output[c], k);
                output[c] *= g;
                state[c].lowBoostPart *= g;
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            if (! std::isfinite (state[c].lowBoostPart))
                state[c].lowBoostPart = 0.0f;

            if (broken[c] || ! std::isfinite (output[c]))
                output[c] = resetChannel (state[c]);
        }
    }

    // Stage 10 of a sample: `signal` enters as the post-diffusion echo and leaves as the output
    // path; `feedback` receives the feedback path. `ramp` is this sample's switch-ramp value.
    void process (float signal[2], float feedback[2], float ramp, float compander,
                  BbdChannelState state[2], juce::Random& random) noexcept
    {
        RandomDraws::InlineRandom generator (random);
        process (signal, feedback, ramp, compander, state, generator);
        generator.storeIn (random);
    }

    // The same with the draws inline, or made ahead.
    template <typename Draws>
    void process (float signal[2], float feedback[2], float ramp, float compander, BbdChannelState state[2],
                  Draws& random) noexcept
    {
        if (ramp > 0.0f)
        {
            float model[2];
            processBucketBrigade (state, signal, compander, random, model);

            if (engaged)
                followLevels (signal, model);

            // The clean part of the crossfade keeps the level match: a match still returning to
            // unity when the model is engaged again would otherwise jump there in one sample.
            const float match = bbdLevelMatchGain;

            for (int c = 0; c < 2; ++c)
            {
                feedback[c] = signal[c] + ramp * (model[c] - signal[c]);
                signal[c] = match * signal[c] + ramp * (model[c] - match * signal[c]);
            }

            return;
        }

        feedback[0] = signal[0];
        feedback[1] = signal[1];

        // Fully off: the clean output returns from the model's level to unity.
        if (bbdLevelMatchGain < 0.9999f)
        {
            signal[0] *= bbdLevelMatchGain;
            signal[1] *= bbdLevelMatchGain;
            bbdLevelMatchGain += (1.0f - bbdLevelMatchGain) * bbdLevelMatchCoefficient;
        }
    }

    // The noise draws one sample of the model will make, made now, in the order the model makes
    // them: a caller that runs the model later over a run of samples, while another stage draws
    // from the same generator in each sample before it, keeps the generator's order this way.
    // `holdCounters` follow the channels' clock counters through the run.
    void drawNoiseAhead (int holdCounters[2], RandomDraws::InlineRandom& random, float* draws,
                         int& count) const noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            if (++holdCounters[c] < settings.holdSamples)
                continue;

            holdCounters[c] = 0;
            draws[count++] = RandomDraws::bipolar (random);
        }
    }

    // The model's 0.33 low boost is heard at the output but not recirculated: the first step of
    // the feedback path.
    static void removeLowBoost (float feedback[2], const BbdChannelState state[2], float ramp) noexcept
    {
        if (ramp > 0.0f)
            for (int c = 0; c < 2; ++c)
                feedback[c] -= ramp * state[c].lowBoostPart;
    }

private:
    double sampleRate = 44100.0;
    bool engaged = false;   // the switch in this block

    static float resetChannel (BbdChannelState& state) noexcept
    {
        state = {};
        return 0.0f;
    }

    // An envelope that rises with the attack and falls with the release coefficient.
    float followEnvelope (float& envelope, float level) const noexcept
    {
        envelope += (level - envelope) * (level > envelope ? companderAttackCoefficient : companderReleaseCoefficient);
        return envelope;
    }

    // Both compander halves pivot on an envelope of 0.25, where their gain is 1. At k = 1 the
    // compressor halves level differences in decibels and the expander doubles them.
    static float compressorGain (float e, float k) noexcept
    {
        return std::clamp (std::pow (std::max (e, 0.0001f) * 4.0f, -0.5f * k), 0.0625f, 16.0f);
    }

    float expanderGain (BbdChannelState& state, float y, float k) const noexcept
    {
        const float e = followEnvelope (state.expanderEnvelope, std::abs (y));
        const float h = 0.5f * k;
        return std::clamp (std::pow (std::max (e, 0.0001f) * 4.0f, h / (1.0f - h)), 0.015625f, 4.0f);
    }

    // The clock: between clocks the held sample keeps its value, so the model runs at the sample
    // rate divided by holdSamples. The noise grows with the signal up to |x| = 0.25 and is silent
    // in silence.
    template <typename Draws>
    void clock (BbdChannelState& state, float x, float k, Draws& random) const noexcept
    {
        if (++state.holdCounter < settings.holdSamples)
            return;

        state.holdCounter = 0;

        if (k > 0.0f)
            x *= compressorGain (state.compressorEnvelope, k);

        const float noise = RandomDraws::bipolar (random) * settings.noiseAmount * std::min (4.0f * std::abs (x), 1.0f);
        state.heldSample = FastMath::tanh ((x + noise) * settings.drive) * settings.makeupGain;
    }

    // The anti-alias stages, the age/clock loss and the 220 Hz low part with its 0.33 boost.
    float filter (BbdChannelState& state) const noexcept
    {
        const float band = antiAlias (state.stage1State1, state.stage1State2, state.heldSample);
        const float v = antiAlias (state.stage2State1, state.stage2State2, band);

        const float p = settings.lowPassCoefficient;
        state.lowPassState = (1.0f - p) * v + p * state.lowPassState;
        const float w = state.lowPassState;

        const float q = settings.lowCoefficient;
        state.lowState = q * state.lowState + (1.0f - q) * w;
        state.lowBoostPart = settings.lossGain * 0.33f * state.lowState;
        return (w + 0.33f * state.lowState) * settings.lossGain;
    }

    // One trapezoidal state-variable low-pass stage.
    float antiAlias (float& s1, float& s2, float input) const noexcept
    {
        const float g = settings.antiAliasG;
        const float band = settings.antiAliasA * s1 + g * settings.antiAliasA * (input - s2);
        const float low = s2 + g * band;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
        return low;
    }

    void followLevels (const float clean[2], const float model[2]) noexcept
    {
        bbdInputLevel += (0.5f * (std::abs (clean[0]) + std::abs (clean[1])) - bbdInputLevel) * bbdLevelCoefficient;
        bbdOutputLevel += (0.5f * (std::abs (model[0]) + std::abs (model[1])) - bbdOutputLevel) * bbdLevelCoefficient;
        ++bbdOnSamples;
    }
};
