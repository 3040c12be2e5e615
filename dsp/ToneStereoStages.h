#pragma once

#include "DelayBlockSnapshot.h"
#include "ToneFilter.h"

#include <cmath>

// The small stages that shape the echoes between the delay-line read and the feedback write:
// smear, stereo spread, the exchange between the channels (crossfeed and ping-pong) and the tone
// filters in the feedback path and at the wet output. Diffusion runs on the processor's two
// DiffuserChains (DiffuserChain.h).
class ToneStereoStages
{
public:
    float smearState[2] {};
    ToneFilterBank toneFeedbackState, toneOutputState;

    // Every state back to rest, as after preparation and after a panic.
    void clear() noexcept;

    // The smear stage runs in a block while the previous or the current block asks for smear;
    // otherwise the signals and its states stay untouched.
    void setSmearRuns (bool runs) noexcept { smearRuns = runs; }

    // A one-pole low-pass blended into each read: x + a (k s + (1 - k) x - x), written as
    // (1 - a k) x + a k s so that the read reaches the output through one multiply and one add.
    void smear (const DelayBlockSnapshot& s, float x[2]) noexcept
    {
        if (! smearRuns)
            return;

        const float k = s.smearCoefficient;
        const float ak = s.smearAmount * k;

        for (int c = 0; c < 2; ++c)
        {
            auto& state = smearState[c];

            if (! std::isfinite (state))
                state = 0.0f;

            const float input = x[c];
            x[c] = (1.0f - ak) * input + ak * state;
            state = k * state + (1.0f - k) * input;
        }
    }

    // Mid/side width: 0 mono, 1 unchanged, 2 the side signal doubled.
    static void spread (float width, float x[2]) noexcept
    {
        const float mid = (x[0] + x[1]) * 0.5f;
        const float side = (x[0] - x[1]) * 0.5f * width;
        x[0] = mid + side;
        x[1] = mid - side;
    }

    // Crossfeed 0.5 makes both feedback signals the mono sum; ping-pong fully on exchanges them
    // outright, whatever the crossfeed. Crossfeed c, then ping-pong p: each side keeps
    // (1 - c)(1 - p) of itself and takes c (1 - p) + p of the other.
    static void exchangeChannels (float crossfeed, float pingPong, float f[2]) noexcept
    {
        const float own = (1.0f - crossfeed) * (1.0f - pingPong);
        const float other = crossfeed * (1.0f - pingPong) + pingPong;
        const float left = own * f[0] + other * f[1];
        const float right = own * f[1] + other * f[0];
        f[0] = left;
        f[1] = right;
    }

    // Inside the loop a resonant setting is attenuated by 1/sqrt(Q), so repeats do not build up.
    forcedinline static ToneTilt feedbackTilt (const DelayBlockSnapshot& s, const ToneShape& shape) noexcept
    {
        const float weight[2] { s.toneAtFeedback * s.toneLeft.resonanceGain, s.toneAtFeedback * s.toneRight.resonanceGain };
        return { shape, weight };
    }

    // At the output the resonance is heard at full strength.
    forcedinline static ToneTilt outputTilt (const DelayBlockSnapshot& s, const ToneShape& shape) noexcept
    {
        const float weight[2] { s.toneAtOutput, s.toneAtOutput };
        return { shape, weight };
    }

    void filterFeedback (const DelayBlockSnapshot& s, float x[2]) noexcept
    {
        if (s.toneAtFeedback > 0.0f)
        {
            const ToneShape shape (s.toneLeft, s.toneRight);
            feedbackTilt (s, shape).apply (toneFeedbackState, x);
        }
    }

    void filterOutput (const DelayBlockSnapshot& s, float x[2]) noexcept
    {
        if (s.toneAtOutput > 0.0f)
        {
            const ToneShape shape (s.toneLeft, s.toneRight);
            outputTilt (s, shape).apply (toneOutputState, x);
        }
    }

private:
    bool smearRuns = false;
};

// The smear low-pass pole for the block: 18 kHz at smear 0 down to 900 Hz at smear 1, at rates of
// at least 1 kHz.
float smearCoefficient (float smear, double sampleRate) noexcept;
