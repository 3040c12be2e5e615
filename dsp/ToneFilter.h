#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The tone control's filters for one channel, as the block derives them: the prewarped integrator
// gains of a low-pass and a high-pass, the tilt between them (-1 all low-pass, +1 all high-pass)
// and the resonance.
struct ToneCoefficients
{
    float lowPassG = 1.0f, highPassG = 0.001f;
    float tilt = 0.0f;
    float damping = 2.0f;        // 1 / Q
    float resonanceGain = 1.0f;  // 1 / sqrt (max (Q, 1)), applied inside the feedback loop only

    // Derived from the gains and the damping, so that a filter step needs no division.
    float lowPassNorm = 1.0f, highPassNorm = 1.0f;

    void updateNorms() noexcept
    {
        lowPassNorm = norm (lowPassG, damping);
        highPassNorm = norm (highPassG, damping);
    }

    static float norm (float g, float damping) noexcept { return 1.0f / (1.0f + g * (g + damping)); }

    bool operator== (const ToneCoefficients& o) const noexcept
    {
        return lowPassG == o.lowPassG && highPassG == o.highPassG && tilt == o.tilt && damping == o.damping
            && resonanceGain == o.resonanceGain;
    }

    // Both channels' norms in one pass over the four filters, which the compiler runs as one
    // vector division: the same values as each channel's updateNorms().
    static void updateNorms (ToneCoefficients& left, ToneCoefficients& right) noexcept
    {
        const float g[4] { left.lowPassG, right.lowPassG, left.highPassG, right.highPassG };
        const float damping[4] { left.damping, right.damping, left.damping, right.damping };
        float norms[4];

        for (int i = 0; i < 4; ++i)
            norms[i] = norm (g[i], damping[i]);

        left.lowPassNorm = norms[0];
        right.lowPassNorm = norms[1];
        left.highPassNorm = norms[2];
        right.highPassNorm = norms[3];
    }
};

// The prewarped gain of a trapezoidal filter at `cutoff` Hz, the cutoff limited to 5 Hz .. 0.45 of
// the rate so that the tangent stays finite.
float tptCoefficient (double cutoff, double sampleRate) noexcept;

// Tone -1 is a 220 Hz low-pass, 0 leaves the signal, +1 is a 5200 Hz high-pass; resonance 0..1
// raises Q from 0.5 to 8. Rates below 8 kHz count as 8 kHz.
ToneCoefficients computeToneCoefficients (float tone, float resonance, double sampleRate) noexcept;

// One placement's tone filters for both channels: the trapezoidal state-variable low-passes of
// left and right in lanes 0 and 1, their high-passes in lanes 2 and 3, each lane with its two
// integrator states. Side by side, one pass over the four lanes runs all four filters, which the
// compiler turns into a few vector operations.
struct ToneFilterBank
{
    static constexpr int lanes = 4;
    float s1[lanes] {}, s2[lanes] {};

    void clearChannel (int channel) noexcept
    {
        s1[channel] = s2[channel] = s1[channel + 2] = s2[channel + 2] = 0.0f;
    }
};

// What a placement's tone filters derive from the settings alone, the same at both placements:
// a run whose settings move derives it once per sample for both, one whose settings hold once.
//
// A filter's output is an affine function of its newest input: band = B + g a x and
// low = L + g g a x, with B and L from the states alone. Written that way the input reaches the
// output through one multiply and one add instead of the filter's whole chain, which the rest of
// the sample waits on; the states advance beside it. `slope` is the tilted signal's gain on the
// input before the placement's weight: y - x = weight (slope x + offset), with the low-pass minus
// the input below tone 0 and the high-pass minus the input (x - k band - low - x) above it, each
// scaled by the tilt.
//
// The states advance by increments: s1 + (2 (a - 1) s1 + 2 g a (x - s2)) and
// s2 + (2 g a s1 + 2 g g a (x - s2)), the same values as 2 band - s1 and 2 low - s2. From one
// sample's states to the next that is a multiply and two adds instead of the filter's whole
// chain, which each sample would otherwise wait on; and each state keeps its full precision,
// as the increments are formed apart from it (a - 1 is taken as -g (g + k) a, which stays exact
// where a is within rounding of 1).
struct ToneShape
{
    static constexpr int lanes = ToneFilterBank::lanes;
    float g[lanes], a[lanes], ga[lanes], gga[lanes];
    float twoAMinusOne[lanes], twoGa[lanes], twoGga[lanes];   // 2 (a - 1), 2 g a, 2 g g a
    float negativeTilt[2], damping[2], slope[2];
    bool towardLowPass[2];

    ToneShape() = default;

    forcedinline ToneShape (const ToneCoefficients& left, const ToneCoefficients& right) noexcept
        : g { left.lowPassG, right.lowPassG, left.highPassG, right.highPassG },
          a { left.lowPassNorm, right.lowPassNorm, left.highPassNorm, right.highPassNorm }
    {
        const float laneDamping[lanes] { left.damping, right.damping, left.damping, right.damping };

        for (int i = 0; i < lanes; ++i)
        {
            ga[i] = g[i] * a[i];
            gga[i] = g[i] * ga[i];
            twoAMinusOne[i] = -2.0f * (g[i] * (g[i] + laneDamping[i])) * a[i];
            twoGa[i] = 2.0f * ga[i];
            twoGga[i] = 2.0f * gga[i];
        }

        const ToneCoefficients* tone[2] { &left, &right };

        for (int c = 0; c < 2; ++c)
        {
            const float tilt = tone[c]->tilt;
            const int h = c + 2;
            negativeTilt[c] = -tilt;
            damping[c] = tone[c]->damping;
            towardLowPass[c] = tilt < 0.0f;
            slope[c] = towardLowPass[c] ? -tilt * (gga[c] - 1.0f) : -tilt * (damping[c] * ga[h] + gga[h]);
        }
    }
};

// One sample of both channels through a placement's tone filters, in place: each x moves toward
// its tilted signal (toward the low-pass below tone 0, toward the high-pass above it) by its
// channel's weight. Both filters run whatever the tilt, so a tone change never starts them from
// stale states.
//
// A channel whose filter states have turned non-finite is emptied and passes its input.
struct ToneTilt
{
    static constexpr int lanes = ToneFilterBank::lanes;
    const ToneShape& shape;
    float inputGain[2], weight[2];

    // `settings` must outlive the tilt: a run keeps its shapes for the whole run.
    forcedinline ToneTilt (const ToneShape& settings, const float channelWeight[2]) noexcept
        : shape (settings)
    {
        for (int c = 0; c < 2; ++c)
        {
            weight[c] = channelWeight[c];
            inputGain[c] = 1.0f + weight[c] * shape.slope[c];
        }
    }

    forcedinline void apply (ToneFilterBank& bank, float x[2]) const noexcept
    {
        const auto& [g, a, ga, gga, twoAMinusOne, twoGa, twoGga, negativeTilt, damping, slope, towardLowPass] = shape;
        const float in[lanes] { x[0], x[1], x[0], x[1] };
        float s1[lanes], s2[lanes], bandOffset[lanes], lowOffset[lanes];

        // Worked on local copies of the states, which nothing else can alias: that is what lets
        // the compiler run the four lanes as one.
        for (int i = 0; i < lanes; ++i)
        {
            s1[i] = bank.s1[i];
            s2[i] = bank.s2[i];
        }

        for (int i = 0; i < lanes; ++i)
        {
            bandOffset[i] = a[i] * s1[i] - ga[i] * s2[i];
            lowOffset[i] = s2[i] + g[i] * bandOffset[i];

            const float towardInput = in[i] - s2[i];
            bank.s1[i] = s1[i] + (twoAMinusOne[i] * s1[i] + twoGa[i] * towardInput);
            bank.s2[i] = s2[i] + (twoGa[i] * s1[i] + twoGga[i] * towardInput);
        }

        for (int c = 0; c < 2; ++c)
        {
            const int h = c + 2;
            const float offset = towardLowPass[c] ? negativeTilt[c] * lowOffset[c]
                                                  : negativeTilt[c] * (damping[c] * bandOffset[h] + lowOffset[h]);
            const float y = inputGain[c] * x[c] + weight[c] * offset;

            if (! std::isfinite (y))
            {
                bank.clearChannel (c);
                x[c] = std::isfinite (x[c]) ? x[c] : 0.0f;
                continue;
            }

            x[c] = y;
        }
    }
};
