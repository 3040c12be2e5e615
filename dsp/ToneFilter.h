#pragma once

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

// The two integrator states of a trapezoidal state-variable filter.
struct StateVariableState
{
    float s1 = 0.0f, s2 = 0.0f;
};

// One channel's tone filter in one placement: its low-pass and its high-pass.
struct ToneFilterState
{
    StateVariableState lowPass, highPass;
};

// One step of a trapezoidal state-variable filter with gain g, damping k and norm
// a = 1 / (1 + g (g + k)); returns the band output and leaves the low output in `low`.
inline float stateVariableStep (StateVariableState& state, float g, float a, float x, float& low) noexcept
{
    const float band = a * state.s1 + g * a * (x - state.s2);
    low = state.s2 + g * band;
    state.s1 = 2.0f * band - state.s1;
    state.s2 = 2.0f * low - state.s2;
    return band;
}

// The tilted signal: x blended toward the low-pass below tone 0 and toward the high-pass above it.
// Both filters run whatever the tilt, so a tone change never starts them from stale states. A
// state that has turned non-finite empties the filter, which then passes its input for the sample.
inline float tiltFilter (ToneFilterState& state, const ToneCoefficients& c, float x) noexcept
{
    float lowPass = 0.0f, highLow = 0.0f;
    stateVariableStep (state.lowPass, c.lowPassG, c.lowPassNorm, x, lowPass);
    const float highBand = stateVariableStep (state.highPass, c.highPassG, c.highPassNorm, x, highLow);
    const float highPass = x - c.damping * highBand - highLow;

    const float y = c.tilt < 0.0f ? x - c.tilt * (lowPass - x) : x + c.tilt * (highPass - x);

    if (! std::isfinite (y))
    {
        state = {};
        return std::isfinite (x) ? x : 0.0f;
    }

    return y;
}
