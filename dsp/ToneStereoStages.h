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

    // A one-pole low-pass blended into each read.
    void smear (const DelayBlockSnapshot& s, float x[2]) noexcept
    {
        if (! smearRuns)
            return;

        for (int c = 0; c < 2; ++c)
        {
            auto& state = smearState[c];
            state = s.smearCoefficient * state + (1.0f - s.smearCoefficient) * x[c];

            if (! std::isfinite (state))
                state = 0.0f;

            x[c] += s.smearAmount * (state - x[c]);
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
    // outright, whatever the crossfeed.
    static void exchangeChannels (float crossfeed, float pingPong, float f[2]) noexcept
    {
        const float left = f[0] + crossfeed * (f[1] - f[0]);
        const float right = f[1] + crossfeed * (f[0] - f[1]);
        const float original[2] { f[0], f[1] };
        f[0] = left + pingPong * (original[1] - left);
        f[1] = right + pingPong * (original[0] - right);
    }

    // Inside the loop a resonant setting is attenuated by 1/sqrt(Q), so repeats do not build up.
    void filterFeedback (const DelayBlockSnapshot& s, float x[2]) noexcept
    {
        if (! (s.toneAtFeedback > 0.0f))
            return;

        float y[2];
        tiltFilter (toneFeedbackState, s.toneLeft, s.toneRight, x, y);
        x[0] += s.toneAtFeedback * s.toneLeft.resonanceGain * (y[0] - x[0]);
        x[1] += s.toneAtFeedback * s.toneRight.resonanceGain * (y[1] - x[1]);
    }

    // At the output the resonance is heard at full strength.
    void filterOutput (const DelayBlockSnapshot& s, float x[2]) noexcept
    {
        if (! (s.toneAtOutput > 0.0f))
            return;

        float y[2];
        tiltFilter (toneOutputState, s.toneLeft, s.toneRight, x, y);
        x[0] += s.toneAtOutput * (y[0] - x[0]);
        x[1] += s.toneAtOutput * (y[1] - x[1]);
    }

private:
    bool smearRuns = false;
};

// The smear low-pass pole for the block: 18 kHz at smear 0 down to 900 Hz at smear 1, at rates of
// at least 1 kHz.
float smearCoefficient (float smear, double sampleRate) noexcept;
