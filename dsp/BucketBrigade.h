#pragma once

#include "BbdBlockSettings.h"
#include "BbdChannelState.h"
#include "FastMath.h"
#include "processor/RandomDraws.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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
    // amount.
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
        Lanes lanes;
        lanes.load (state);
        float y[Lanes::width];
        const auto reset = step (lanes, input, k, random, y);
        lanes.store (state);

        for (int c = 0; c < 2; ++c)
            output[c] = reset.channel[c] ? resetChannel (state[c]) : y[c];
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

            crossfade (signal, feedback, model, ramp);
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

    // `process` over a run of samples with the same switch ramp, each sample's compander amount
    // in `compander`. The model's state stays in lanes through the run, stored once at its end.
    // `removeLowBoostEach` takes the low boost out of each sample's feedback right after it.
    template <typename Draws>
    void processRun (float signal[][2], float feedback[][2], const float* compander, int numSamples, float ramp,
                     bool removeLowBoostEach, BbdChannelState state[2], Draws& random) noexcept
    {
        if (! (ramp > 0.0f))
        {
            for (int i = 0; i < numSamples; ++i)
                process (signal[i], feedback[i], ramp, compander[i], state, random);

            return;
        }

        Lanes lanes;
        lanes.load (state);

        for (int i = 0; i < numSamples; ++i)
        {
            float model[Lanes::width];
            const auto reset = step (lanes, signal[i], compander[i], random, model);

            if (reset.any())
            {
                lanes.store (state);

                for (int c = 0; c < 2; ++c)
                    if (reset.channel[c])
                        model[c] = resetChannel (state[c]);

                lanes.load (state);
            }

            if (engaged)
                followLevels (signal[i], model);

            crossfade (signal[i], feedback[i], model, ramp);

            if (removeLowBoostEach)
                for (int c = 0; c < 2; ++c)
                    feedback[i][c] -= ramp * lanes.lowBoostPart[c];
        }

        lanes.store (state);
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

    // The model's running state with the two channels side by side, left in lane 0 and right in
    // lane 1, so that each step of the model is one operation for both. The idle lanes run the
    // model on silence and are never stored.
    struct Lanes
    {
        static constexpr int width = FastMath::lanes;

        float heldSample[width] {}, lowPassState[width] {}, lowState[width] {}, lowBoostPart[width] {};
        float stage1State1[width] {}, stage1State2[width] {}, stage2State1[width] {}, stage2State2[width] {};
        float compressorEnvelope[width] {}, expanderEnvelope[width] {};
        int holdCounter[width] {};

        void load (const BbdChannelState state[2]) noexcept
        {
            for (int c = 0; c < 2; ++c)
            {
                heldSample[c] = state[c].heldSample;
                lowPassState[c] = state[c].lowPassState;
                lowState[c] = state[c].lowState;
                lowBoostPart[c] = state[c].lowBoostPart;
                stage1State1[c] = state[c].stage1State1;
                stage1State2[c] = state[c].stage1State2;
                stage2State1[c] = state[c].stage2State1;
                stage2State2[c] = state[c].stage2State2;
                compressorEnvelope[c] = state[c].compressorEnvelope;
                expanderEnvelope[c] = state[c].expanderEnvelope;
                holdCounter[c] = state[c].holdCounter;
            }
        }

        void store (BbdChannelState state[2]) const noexcept
        {
            for (int c = 0; c < 2; ++c)
            {
                state[c].heldSample = heldSample[c];
                state[c].lowPassState = lowPassState[c];
                state[c].lowState = lowState[c];
                state[c].lowBoostPart = lowBoostPart[c];
                state[c].stage1State1 = stage1State1[c];
                state[c].stage1State2 = stage1State2[c];
                state[c].stage2State1 = stage2State1[c];
                state[c].stage2State2 = stage2State2[c];
                state[c].compressorEnvelope = compressorEnvelope[c];
                state[c].expanderEnvelope = expanderEnvelope[c];
                state[c].holdCounter = holdCounter[c];
            }
        }
    };

    // Which of the two channels must start again.
    struct Resets
    {
        bool channel[2];
        bool any() const noexcept { return channel[0] || channel[1]; }
    };

    // False for NaN and both infinities; a comparison, so that a loop of them vectorises.
    static bool isFinite (float v) noexcept { return std::abs (v) <= std::numeric_limits<float>::max(); }

    // One sample of the model in lanes, `input` to `y`. A channel whose input is not finite, or
    // whose output the model could not keep finite, must start again: whatever it left in the
    // filters and envelopes is never used.
    template <typename Draws>
    [[gnu::always_inline]] Resets step (Lanes& lanes, const float input[2], float k, Draws& random, float (&y)[Lanes::width]) const noexcept
    {
        bool broken[2];
        float x[Lanes::width] {};   // the idle lanes see silence

        for (int c = 0; c < 2; ++c)
        {
            broken[c] = ! isFinite (input[c]);
            x[c] = broken[c] ? 0.0f : input[c];
        }

        const bool companding = k > 0.001f;

        // The compressor's envelope follows every sample; its gain matters only at the clocks,
        // where the compressed signal is sampled.
        if (companding)
            for (int c = 0; c < Lanes::width; ++c)
                followEnvelope (lanes.compressorEnvelope[c], std::abs (x[c]));

        clock (lanes, x, broken, companding ? k : 0.0f, random);
        filter (lanes, y);

        if (companding)
            expand (lanes, y, k);

        for (int c = 0; c < Lanes::width; ++c)
            lanes.lowBoostPart[c] = isFinite (lanes.lowBoostPart[c]) ? lanes.lowBoostPart[c] : 0.0f;

        return { { broken[0] || ! isFinite (y[0]), broken[1] || ! isFinite (y[1]) } };
    }

    // An envelope that rises with the attack and falls with the release coefficient.
    float followEnvelope (float& envelope, float level) const noexcept
    {
        const float coefficient = level > envelope ? companderAttackCoefficient : companderReleaseCoefficient;
        envelope += (level - envelope) * coefficient;
        return envelope;
    }

    // Both compander halves pivot on an envelope of 0.25, where their gain is 1. At k = 1 the
    // compressor halves level differences in decibels and the expander doubles them. The floor
    // on the envelope keeps the power's base positive and normal; a NaN envelope passes through
    // to the gain, and the channel resets.
    static void companderGains (const float (&envelope)[Lanes::width], float exponent, float lowest, float highest,
                                float (&gain)[Lanes::width]) noexcept
    {
        float base[Lanes::width], exponents[Lanes::width];

        for (int c = 0; c < Lanes::width; ++c)
        {
            base[c] = FastMath::atLeast (4.0f * envelope[c], 4.0f * 0.0001f);
            exponents[c] = exponent;
        }

        FastMath::pow (base, exponents, gain);

        for (int c = 0; c < Lanes::width; ++c)
            gain[c] = FastMath::atMost (FastMath::atLeast (gain[c], lowest), highest);
    }

    void expand (Lanes& lanes, float (&y)[Lanes::width], float k) const noexcept
    {
        for (int c = 0; c < Lanes::width; ++c)
            followEnvelope (lanes.expanderEnvelope[c], std::abs (y[c]));

        const float h = 0.5f * k;
        float gain[Lanes::width];
        companderGains (lanes.expanderEnvelope, h / (1.0f - h), 0.015625f, 4.0f, gain);

        for (int c = 0; c < Lanes::width; ++c)
        {
            y[c] *= gain[c];
            lanes.lowBoostPart[c] *= gain[c];
        }
    }

    // The clock: between clocks the held sample keeps its value, so the model runs at the sample
    // rate divided by holdSamples. The channels' counters tick together unless one has started
    // again; when either ticks, both lanes' clocked samples are computed and a lane that did not
    // tick keeps its held sample. The noise grows with the signal up to |x| = 0.25 and is silent
    // in silence; a broken channel neither ticks nor draws.
    template <typename Draws>
    void clock (Lanes& lanes, const float (&x)[Lanes::width], const bool broken[2], float k,
                Draws& random) const noexcept
    {
        const int holdSamples = settings.holdSamples;
        int ticks[Lanes::width];

        for (int c = 0; c < Lanes::width; ++c)
        {
            const int next = lanes.holdCounter[c] + 1;
            ticks[c] = next >= holdSamples ? 1 : 0;
            lanes.holdCounter[c] = ticks[c] != 0 ? 0 : next;
        }

        for (int c = 0; c < 2; ++c)
            ticks[c] = broken[c] ? 0 : ticks[c];

        if (ticks[0] == 0 && ticks[1] == 0)
            return;

        float gain[Lanes::width] { 1.0f, 1.0f, 1.0f, 1.0f };

        if (k > 0.0f)
            companderGains (lanes.compressorEnvelope, -0.5f * k, 0.0625f, 16.0f, gain);

        // Left before right: the noise draws keep their order in the shared generator.
        float draw[Lanes::width] {};

        for (int c = 0; c < 2; ++c)
            if (ticks[c] != 0)
                draw[c] = RandomDraws::bipolar (random);

        float compressed[Lanes::width], noiseLevel[Lanes::width];

        for (int c = 0; c < Lanes::width; ++c)
        {
            compressed[c] = x[c] * gain[c];
            noiseLevel[c] = 4.0f * std::abs (compressed[c]);
        }

        for (int c = 0; c < Lanes::width; ++c)
            noiseLevel[c] = FastMath::atMost (noiseLevel[c], 1.0f);

        float driven[Lanes::width];

        for (int c = 0; c < Lanes::width; ++c)
        {
            const float noise = draw[c] * settings.noiseAmount * noiseLevel[c];
            driven[c] = (compressed[c] + noise) * settings.drive;
        }

        float clocked[Lanes::width];
        FastMath::tanh (driven, clocked);

        for (int c = 0; c < Lanes::width; ++c)
            clocked[c] *= settings.makeupGain;

        for (int c = 0; c < Lanes::width; ++c)
            lanes.heldSample[c] = ticks[c] != 0 ? clocked[c] : lanes.heldSample[c];
    }

    // The anti-alias stages, the age/clock loss and the 220 Hz low part with its 0.33 boost.
    void filter (Lanes& lanes, float (&y)[Lanes::width]) const noexcept
    {
        float band[Lanes::width], v[Lanes::width];
        antiAlias (lanes.stage1State1, lanes.stage1State2, lanes.heldSample, band);
        antiAlias (lanes.stage2State1, lanes.stage2State2, band, v);

        const float p = settings.lowPassCoefficient;
        const float q = settings.lowCoefficient;

        for (int c = 0; c < Lanes::width; ++c)
        {
            lanes.lowPassState[c] = (1.0f - p) * v[c] + p * lanes.lowPassState[c];
            const float w = lanes.lowPassState[c];
            lanes.lowState[c] = q * lanes.lowState[c] + (1.0f - q) * w;
            lanes.lowBoostPart[c] = settings.lossGain * 0.33f * lanes.lowState[c];
            y[c] = (w + 0.33f * lanes.lowState[c]) * settings.lossGain;
        }
    }

    // One trapezoidal state-variable low-pass stage.
    void antiAlias (float (&s1)[Lanes::width], float (&s2)[Lanes::width], const float (&input)[Lanes::width],
                    float (&low)[Lanes::width]) const noexcept
    {
        const float g = settings.antiAliasG;
        const float a = settings.antiAliasA;

        for (int c = 0; c < Lanes::width; ++c)
        {
            const float band = a * s1[c] + g * a * (input[c] - s2[c]);
            low[c] = s2[c] + g * band;
            s1[c] = 2.0f * band - s1[c];
            s2[c] = 2.0f * low[c] - s2[c];
        }
    }

    // The sample's crossfade between the clean signal and the model. The clean part keeps the
    // level match: a match still returning to unity when the model is engaged again would
    // otherwise jump there in one sample.
    void crossfade (float signal[2], float feedback[2], const float model[], float ramp) const noexcept
    {
        const float match = bbdLevelMatchGain;

        for (int c = 0; c < 2; ++c)
        {
            feedback[c] = signal[c] + ramp * (model[c] - signal[c]);
            signal[c] = match * signal[c] + ramp * (model[c] - match * signal[c]);
        }
    }

    void followLevels (const float clean[2], const float model[2]) noexcept
    {
        bbdInputLevel += (0.5f * (std::abs (clean[0]) + std::abs (clean[1])) - bbdInputLevel) * bbdLevelCoefficient;
        bbdOutputLevel += (0.5f * (std::abs (model[0]) + std::abs (model[1])) - bbdOutputLevel) * bbdLevelCoefficient;
        ++bbdOnSamples;
    }
};
