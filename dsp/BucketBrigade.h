#pragma once

#include "BbdBlockSettings.h"
#include "BbdChannelState.h"
#include "FastMath.h"
#include "FusedMultiplyAdd.h"
#include "RandomDraws.h"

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
    // takes them from draws made ahead (see drawNoiseAhead). A channel whose input is not finite,
    // or whose output the model could not keep finite, starts again: whatever it left in the
    // filters and envelopes is never used.
    template <typename Draws>
    void processBucketBrigade (BbdChannelState state[2], const float input[2], float k, Draws& random,
                               float output[2]) const noexcept
    {
        const float in[1][2] { { input[0], input[1] } };
        float out[1][2], lowBoost[1][2];
        runModel (state, in, &k, 1, random, out, lowBoost);

        for (int c = 0; c < 2; ++c)
            output[c] = isFinite (input[c]) && isFinite (out[0][c]) ? out[0][c] : resetChannel (state[c]);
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

    // The same with the draws inline. The sample's draws are made first, in the order the model
    // would make them, and the model runs on them: the stage passes run it the same way, and
    // so both take the one compiled form of the model, rounding alike.
    void process (float signal[2], float feedback[2], float ramp, float compander, BbdChannelState state[2],
                  RandomDraws::InlineRandom& random) noexcept
    {
        float draws[2];
        int count = 0;

        if (ramp > 0.0f)
            for (int c = 0; c < 2; ++c)
                if (isFinite (signal[c]) && clockTicksNext (state[c].holdCounter))
                    draws[count++] = RandomDraws::bipolar (random);

        RandomDraws::DrawsMadeAhead ahead { draws, count };
        process (signal, feedback, ramp, compander, state, ahead);
    }

    // The same with the draws made ahead.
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
    // in `compander`. `removeLowBoostEach` takes the low boost out of each sample's feedback right
    // after it.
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

        for (int start = 0; start < numSamples; start += maxRunLength)
            processEngagedRun (signal + start, feedback + start, compander + start,
                               std::min (maxRunLength, numSamples - start), ramp, removeLowBoostEach, state, random);
    }

    // The noise draws one sample of the model will make, made now, in the order the model makes
    // them: a caller that runs the model later over a run of samples, while another stage draws
    // from the same generator in each sample before it, keeps the generator's order this way.
    // `holdCounters` follow the channels' clock counters through the run.
    void drawNoiseAhead (int holdCounters[2], RandomDraws::InlineRandom& random, float* draws,
                         int& count) const noexcept
    {
        for (int c = 0; c < 2; ++c)
            if (clockTicks (holdCounters[c]))
                draws[count++] = RandomDraws::bipolar (random);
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

    // The model is worked over a run of samples in five passes. Its recursive parts (the
    // envelopes, the clock and the filters) go sample by sample; the powers of the compander and
    // the saturation curve, which no later sample waits for, go over the whole run four values
    // to an SSE operation, so that the processor overlaps their long chains of arithmetic. (The
    // two channels of one sample alone would fill half a register, which GCC 12 mostly leaves
    // scalar, and would still wait on each other sample's chain.) Each value takes the same
    // operations as when the run is one sample long, so the output is the same bit for bit
    // however a block is cut into runs.
    static constexpr int maxRunLength = 128;
    static constexpr int maxRunValues = 2 * maxRunLength + FastMath::lanes;   // with a last partial group

    // The values one pass leaves for the next, both channels of a sample side by side. The
    // clock's values are kept for the clocks alone, in the order they tick.
    struct RunValues
    {
        bool ticks[maxRunValues];
        int clocks = 0;
        float x[maxRunValues];                    // each clock's input
        float compressorBase[maxRunValues], compressorExponent[maxRunValues];
        float draw[maxRunValues];
        float clocked[maxRunValues];              // what the held sample becomes
        float y[maxRunValues], lowBoost[maxRunValues];
        float expanderBase[maxRunValues], expanderExponent[maxRunValues];
    };

    template <typename Draws>
    void processEngagedRun (float signal[][2], float feedback[][2], const float* compander, int numSamples,
                            float ramp, bool removeLowBoostEach, BbdChannelState state[2], Draws& random) noexcept
    {
        const BbdChannelState stateAtStart[2] { state[0], state[1] };
        const Draws drawsAtStart = random;
        float model[maxRunLength][2], lowBoost[maxRunLength][2];

        // A channel that breaks starts again in that sample, and the samples after it see it
        // reset: such a run is done again sample by sample.
        if (! runModel (state, signal, compander, numSamples, random, model, lowBoost))
        {
            state[0] = stateAtStart[0];
            state[1] = stateAtStart[1];
            random = drawsAtStart;

            for (int i = 0; i < numSamples; ++i)
            {
                processBucketBrigade (state, signal[i], compander[i], random, model[i]);
                lowBoost[i][0] = state[0].lowBoostPart;
                lowBoost[i][1] = state[1].lowBoostPart;
            }
        }

        for (int i = 0; i < numSamples; ++i)
        {
            if (engaged)
                followLevels (signal[i], model[i]);

            crossfade (signal[i], feedback[i], model[i], ramp);

            if (removeLowBoostEach)
                for (int c = 0; c < 2; ++c)
                    feedback[i][c] -= ramp * lowBoost[i][c];
        }
    }

    // The model over `numSamples` samples (at most maxRunLength) of `input`, to `y`; `lowBoost`
    // receives each sample's low boost. False if a channel broke in the run: its input or its
    // output was not finite. Compiled for fused multiply-add where the processor has it, as its
    // two passes over groups are (FusedMultiplyAdd.h): the envelopes and filters are chains of
    // multiplies and adds from one sample to the next.
    template <typename Draws>
    KORVID_FMA_CLONES
    bool runModel (BbdChannelState state[2], const float (*input)[2], const float* k, int numSamples, Draws& random,
                   float (*y)[2], float (*lowBoost)[2]) const noexcept
    {
        RunValues v;
        const int values = 2 * numSamples;
        const int groups = (values + FastMath::lanes - 1) / FastMath::lanes;
        bool finite = true;

        // Local copies, which nothing the passes write can alias: they stay in registers.
        BbdChannelState local[2] { state[0], state[1] };

        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < 2; ++c)
                finite = clockStep (local[c], input[i][c], k[i], random, v, 2 * i + c) && finite;

        // The last groups' unused values: a power of 1 to the 0, in silence.
        const int clockGroups = (v.clocks + FastMath::lanes - 1) / FastMath::lanes;

        for (int t = v.clocks; t < clockGroups * FastMath::lanes; ++t)
        {
            v.x[t] = v.draw[t] = 0.0f;
            v.compressorBase[t] = 1.0f;
            v.compressorExponent[t] = 0.0f;
        }

        for (int j = values; j < groups * FastMath::lanes; ++j)
        {
            v.y[j] = v.lowBoost[j] = 0.0f;
            v.expanderBase[j] = 1.0f;
            v.expanderExponent[j] = 0.0f;
        }

        for (int g = 0; g < clockGroups; ++g)
            clockedSamples (v, g * FastMath::lanes);

        int clock = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            // Without the compander the expander's power is 0, its gain 1.
            const bool companding = k[i] > 0.001f;
            const float h = 0.5f * k[i];
            const float exponent = companding ? h / (1.0f - h) : 0.0f;

            for (int c = 0; c < 2; ++c)
                filterStep (local[c], companding, exponent, v, 2 * i + c, clock);
        }

        for (int g = 0; g < groups; ++g)
            expand (v, g * FastMath::lanes);

        for (int i = 0; i < numSamples; ++i)
        {
            for (int c = 0; c < 2; ++c)
            {
                const int j = 2 * i + c;
                y[i][c] = v.y[j];
                lowBoost[i][c] = isFinite (v.lowBoost[j]) ? v.lowBoost[j] : 0.0f;
                finite = finite && isFinite (v.y[j]);
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            state[c] = local[c];
            state[c].lowBoostPart = lowBoost[numSamples - 1][c];
        }

        return finite;
    }

    // False for NaN and both infinities; a comparison, so that a loop of them vectorises.
    static bool isFinite (float v) noexcept { return std::abs (v) <= std::numeric_limits<float>::max(); }

    // An envelope that rises with the attack and falls with the release coefficient.
    float followEnvelope (float& envelope, float level) const noexcept
    {
        envelope += (level - envelope) * FastMath::select (level > envelope, companderAttackCoefficient, companderReleaseCoefficient);
        return envelope;
    }

    // Both compander halves pivot on an envelope of 0.25, where their gain is 1: the power's base
    // is 4 e. The floor on the envelope keeps the base positive and normal, where the inline power
    // holds: no zero, negative or subnormal base reaches it. A NaN envelope passes through to the
    // gain, and an infinite one comes only from an infinite output: either way the channel resets.
    static float companderBase (float envelope) noexcept
    {
        return FastMath::atLeast (4.0f * envelope, 4.0f * 0.0001f);
    }

    // The clock's count moves on by a sample and comes round every holdSamples samples: the
    // model and the draws made ahead for it count alike.
    bool clockTicks (int& counter) const noexcept
    {
        if (++counter < settings.holdSamples)
            return false;

        counter = 0;
        return true;
    }

    // Whether the clock ticks in the next sample, without moving its count.
    bool clockTicksNext (int counter) const noexcept { return counter + 1 >= settings.holdSamples; }

    // One value of the first pass: the compressor's envelope follows every sample (its gain
    // matters only at the clocks, where the compressed signal is sampled), and the clock ticks
    // when its count comes round. A broken sample neither ticks nor draws; the draws keep their
    // order in the shared generator, left before right. False if the input is broken.
    template <typename Draws>
    bool clockStep (BbdChannelState& state, float input, float k, Draws& random, RunValues& v, int j) const noexcept
    {
        const bool broken = ! isFinite (input);
        const float x = broken ? 0.0f : input;
        const bool companding = k > 0.001f;

        if (companding)
            followEnvelope (state.compressorEnvelope, std::abs (x));

        v.ticks[j] = ! broken && clockTicks (state.holdCounter);

        if (v.ticks[j])
        {
            const int t = v.clocks++;
            v.x[t] = x;
            v.compressorBase[t] = companderBase (state.compressorEnvelope);
            v.compressorExponent[t] = companding ? -0.5f * k : 0.0f;   // 0: a gain of 1
            v.draw[t] = RandomDraws::bipolar (random);
        }

        return ! broken;
    }

    // The clock's sample for one group of clocks: the compressed input with its
    // noise, which grows with the signal up to |x| = 0.25 and is silent in silence, through the
    // saturation curve. At k = 1 the compressor halves level differences in decibels.
    // A function of its own: inlined into the loop over the groups, its four-value loops would be
    // unrolled before the vectoriser sees them.
    [[gnu::noinline]] KORVID_FMA_CLONES void clockedSamples (RunValues& v, int from) const noexcept
    {
        constexpr int n = FastMath::lanes;
        float gain[n], compressed[n], noiseLevel[n], driven[n];
        FastMath::pow (v.compressorBase + from, v.compressorExponent + from, gain);

        for (int c = 0; c < n; ++c)
            gain[c] = FastMath::atMost (FastMath::atLeast (gain[c], 0.0625f), 16.0f);

        for (int c = 0; c < n; ++c)
        {
            compressed[c] = v.x[from + c] * gain[c];
            noiseLevel[c] = 4.0f * std::abs (compressed[c]);
        }

        for (int c = 0; c < n; ++c)
            noiseLevel[c] = FastMath::atMost (noiseLevel[c], 1.0f);

        for (int c = 0; c < n; ++c)
        {
            const float noise = v.draw[from + c] * settings.noiseAmount * noiseLevel[c];
            driven[c] = (compressed[c] + noise) * settings.drive;
        }

        FastMath::tanh (driven, v.clocked + from);

        for (int c = 0; c < n; ++c)
            v.clocked[from + c] *= settings.makeupGain;
    }

    // One value of the third pass: between clocks the held sample keeps its value, so the model
    // runs at the sample rate divided by holdSamples; then the filters, and the expander's
    // envelope.
    void filterStep (BbdChannelState& state, bool companding, float expanderExponent, RunValues& v, int j,
                     int& clock) const noexcept
    {
        if (v.ticks[j])
            state.heldSample = v.clocked[clock++];

        v.y[j] = filter (state);
        v.lowBoost[j] = state.lowBoostPart;

        if (companding)
            followEnvelope (state.expanderEnvelope, std::abs (v.y[j]));

        v.expanderBase[j] = companderBase (state.expanderEnvelope);
        v.expanderExponent[j] = expanderExponent;
    }

    // The expander for one group of values: at k = 1 it doubles level differences in decibels.
    // A function of its own for the same reason as clockedSamples.
    [[gnu::noinline]] KORVID_FMA_CLONES static void expand (RunValues& v, int from) noexcept
    {
        constexpr int n = FastMath::lanes;
        float gain[n];
        FastMath::pow (v.expanderBase + from, v.expanderExponent + from, gain);

        for (int c = 0; c < n; ++c)
            gain[c] = FastMath::atMost (FastMath::atLeast (gain[c], 0.015625f), 4.0f);

        for (int c = 0; c < n; ++c)
        {
            v.y[from + c] *= gain[c];
            v.lowBoost[from + c] *= gain[c];
        }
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
