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
        lowPassNorm = 1.0f / (1.0f + lowPassG * (lowPassG + damping));
        highPassNorm = 1.0f / (1.0f + highPassG * (highPassG + damping));
    }

    bool operator== (const ToneCoefficients& o) const noexcept
    {
        return lowPassG == o.lowPassG && highPassG == o.highPassG && tilt == o.tilt && damping == o.damping
            && resonanceGain == o.resonanceGain;
    }

    static ToneCoefficients interpolate (const ToneCoefficients& a, const ToneCoefficients& b, float g) noexcept
    {
        ToneCoefficients c;
        c.lowPassG = a.lowPassG + g * (b.lowPassG - a.lowPassG);
        c.highPassG = a.highPassG + g * (b.highPassG - a.highPassG);
        c.tilt = a.tilt + g * (b.tilt - a.tilt);
        c.damping = a.damping + g * (b.damping - a.damping);
        c.resonanceGain = a.resonanceGain + g * (b.resonanceGain - a.resonanceGain);
        c.updateNorms();
        return c;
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

// The tilted signals of both channels: each x blended toward its low-pass below tone 0 and toward
// its high-pass above it. Both filters run whatever the tilt, so a tone change never starts them
// from stale states. A channel whose filter states have turned non-finite is emptied and passes
// its input for the sample.
forcedinline void tiltFilter (ToneFilterBank& bank, const ToneCoefficients& left, const ToneCoefficients& right,
                              const float x[2], float y[2]) noexcept
{
    constexpr int lanes = ToneFilterBank::lanes;
    const float in[lanes] { x[0], x[1], x[0], x[1] };
    const float g[lanes] { left.lowPassG, right.lowPassG, left.highPassG, right.highPassG };
    const float a[lanes] { left.lowPassNorm, right.lowPassNorm, left.highPassNorm, right.highPassNorm };
    float s1[lanes], s2[lanes], band[lanes], low[lanes];

    // Worked on local copies of the states, which nothing else can alias: that is what lets the
    // compiler run the four lanes as one.
    for (int i = 0; i < lanes; ++i)
    {
        s1[i] = bank.s1[i];
        s2[i] = bank.s2[i];
    }

    // band = a s1 + g a (x - s2); low = s2 + g band; then both integrators advance.
    for (int i = 0; i < lanes; ++i)
    {
        band[i] = a[i] * s1[i] + g[i] * a[i] * (in[i] - s2[i]);
        low[i] = s2[i] + g[i] * band[i];
        s1[i] = 2.0f * band[i] - s1[i];
        s2[i] = 2.0f * low[i] - s2[i];
    }

    for (int i = 0; i < lanes; ++i)
    {
        bank.s1[i] = s1[i];
        bank.s2[i] = s2[i];
    }

    const ToneCoefficients* tone[2] { &left, &right };

    for (int c = 0; c < 2; ++c)
    {
        const float lowPass = low[c];
        const float highPass = x[c] - tone[c]->damping * band[c + 2] - low[c + 2];
        const float tilt = tone[c]->tilt;
        y[c] = tilt < 0.0f ? x[c] - tilt * (lowPass - x[c]) : x[c] + tilt * (highPass - x[c]);

        if (! std::isfinite (y[c]))
        {
            bank.clearChannel (c);
            y[c] = std::isfinite (x[c]) ? x[c] : 0.0f;
        }
    }
}
