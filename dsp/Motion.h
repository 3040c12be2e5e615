#pragma once

#include "FastMath.h"
#include "RandomDraws.h"

#include <algorithm>
#include <cmath>

// The five motion depths, each 0..1: the modulated parameter values of a block, or the raw ones
// at preparation.
struct MotionDepths
{
    float spin = 0.0f, wow = 0.0f, flutter = 0.0f, drift = 0.0f, clockInstability = 0.0f;
};

// The delay time moving by itself, as the transport of a tape or drum echo never runs quite
// steady: spin (0.07 Hz, the channels in opposite directions), wow (0.31 Hz, in step), flutter
// (6.7 Hz, the channels 1.4 radians apart), a slow random drift per channel, and while the
// bucket-brigade model is engaged, filtered clock noise. The depths are the only controls; the
// rates are fixed. The result is an offset in samples added to each channel's read position.
class Motion
{
public:
    static constexpr int spinIndex = 0, wowIndex = 1, flutterIndex = 2, driftIndex = 3, clockIndex = 4;

    float motionSmoothed[5] {};
    double spinPhase = 0.0, wowPhase = 0.0, flutterPhase = 0.0;
    float driftWalk[2] {}, driftSmoothed[2] {};
    float clockNoiseState[2] {};
    bool bbdEnabledLastBlock = false;

    float motionSmoothingCoefficient = 0.0f, driftSmoothingCoefficient = 0.0f, clockNoiseCoefficient = 0.0f;

    // A component counts as active above this smoothed depth; an inactive one contributes
    // nothing and draws no random number.
    static constexpr float activeDepth = 0.00001f;

    // Everything from rest, the depths already at their values, so nothing glides at the start.
    void prepare (double sampleRate, const MotionDepths& initial) noexcept;

    // Once per block: the depths to smooth toward, and the clock noise starting from rest when
    // the model is engaged afresh, so that noise of an earlier engagement does not carry over.
    void setBlock (const MotionDepths& depths, bool bucketBrigadeOn, float bucketBrigadeRampNow) noexcept;

    // Every depth stands at its target and none is active (the clock noise counts only while
    // the bucket-brigade ramp, fixed at `bbdRamp`, is up): a step then changes no depth, gives
    // both offsets 0 and draws nothing; only the phases move on.
    bool isAtRest (float bbdRamp) const noexcept
    {
        for (int m = 0; m < 5; ++m)
        {
            const bool counts = m != clockIndex || bbdRamp > 0.0f;

            if (motionSmoothed[m] != targets[m] || (counts && motionSmoothed[m] > activeDepth))
                return false;
        }

        return true;
    }

    // A panic silences the clock noise.
    void resetClockNoise() noexcept { clockNoiseState[0] = clockNoiseState[1] = 0.0f; }

    // One sample: smoothing, then the offsets of both channels in samples. `bbdRamp` is this
    // sample's bucket-brigade ramp value, which fades the clock noise in and out. Random draws in
    // this order, each only while its component is active: drift left, drift right, clock noise
    // left, clock noise right.
    void next (float bbdRamp, juce::Random& random, double offset[2]) noexcept
    {
        RandomDraws::InlineRandom generator (random);
        next (bbdRamp, generator, offset);
        generator.storeIn (random);
    }

    // The four sines a sample reads: spin, wow and flutter's left and right, each a function of
    // its phase alone.
    static constexpr int sineCount = 4;

    static float spinSine (double phase) noexcept { return FastMath::sin (static_cast<float> (phase)); }
    static float wowSine (double phase) noexcept { return FastMath::sin (static_cast<float> (phase)); }
    static float flutterSine (double phase, float offset) noexcept { return FastMath::sin (static_cast<float> (phase) + offset); }

    // The sines computed when needed, from the phases as they stand.
    struct SinesOfPhases
    {
        float spin (const Motion& m) const noexcept { return spinSine (m.spinPhase); }
        float wow (const Motion& m) const noexcept { return wowSine (m.wowPhase); }
        float flutterLeft (const Motion& m) const noexcept { return flutterSine (m.flutterPhase, 0.7f); }
        float flutterRight (const Motion& m) const noexcept { return flutterSine (m.flutterPhase, -0.7f); }
    };

    // One sample's sines, computed ahead by computeSinesAhead.
    struct SinesAhead
    {
        const float* values;

        float spin (const Motion&) const noexcept { return values[0]; }
        float wow (const Motion&) const noexcept { return values[1]; }
        float flutterLeft (const Motion&) const noexcept { return values[2]; }
        float flutterRight (const Motion&) const noexcept { return values[3]; }
    };

    // The same with the draws inline, for a caller that holds the generator over a block, and
    // the sines from `sines`: by default those of the phases as they stand.
    template <typename Sines = SinesOfPhases>
    void next (float bbdRamp, RandomDraws::InlineRandom& random, double offset[2], const Sines& sines = {}) noexcept
    {
        for (int m = 0; m < 5; ++m)
            motionSmoothed[m] += (targets[m] - motionSmoothed[m]) * motionSmoothingCoefficient;

        computeMotionOffsets (motionSmoothed[spinIndex], motionSmoothed[wowIndex], motionSmoothed[flutterIndex],
                              motionSmoothed[driftIndex], random, sines, offset);

        const float clock = motionSmoothed[clockIndex];

        if (bbdRamp > 0.0f && clock > activeDepth)
        {
            const float c = clockNoiseCoefficient;

            for (auto& state : clockNoiseState)
                state = c * state + (1.0f - c) * RandomDraws::bipolar (random);

            const double k = sampleRate * (static_cast<double> (clock) * 0.0015) * bbdRamp;
            offset[0] += k * clockNoiseState[0];
            offset[1] += k * clockNoiseState[1];
        }
    }

    // The sines of the next `numSamples` samples, for a run that advances the phases once per
    // sample: the same values each sample would compute, only all together, where the compiler
    // runs several at once. The phases themselves do not move.
    void computeSinesAhead (float sines[][sineCount], int numSamples) const noexcept
    {
        double spin = spinPhase, wow = wowPhase, flutter = flutterPhase;
        double phases[maxSamplesAhead][3];

        for (int i = 0; i < numSamples; ++i)
        {
            phases[i][0] = spin;
            phases[i][1] = wow;
            phases[i][2] = flutter;
            advance (spin, spinIncrement);
            advance (wow, wowIncrement);
            advance (flutter, flutterIncrement);
        }

        for (int i = 0; i < numSamples; ++i)
        {
            sines[i][0] = spinSine (phases[i][0]);
            sines[i][1] = wowSine (phases[i][1]);
            sines[i][2] = flutterSine (phases[i][2], 0.7f);
            sines[i][3] = flutterSine (phases[i][2], -0.7f);
        }
    }

    static constexpr int maxSamplesAhead = 128;

    // Spin, wow, flutter and drift for the smoothed depths, in samples.
    template <typename Sines>
    void computeMotionOffsets (float spin, float wow, float flutter, float drift, RandomDraws::InlineRandom& random,
                               const Sines& sines, double offset[2]) noexcept
    {
        float left = 0.0f, right = 0.0f;   // seconds

        if (spin > activeDepth)
        {
            const float k = sines.spin (*this) * spin * 0.004f;
            left += k;
            right -= k;
        }

        if (wow > activeDepth)
        {
            const float k = sines.wow (*this) * wow * 0.006f;
            left += k;
            right += k;
        }

        if (flutter > activeDepth)
        {
            left += sines.flutterLeft (*this) * flutter * 0.0015f;
            right += sines.flutterRight (*this) * flutter * 0.0015f;
        }

        if (drift > activeDepth)
        {
            // A leaky walk: the leak keeps it near 0, so typical excursions stay far below 8 ms.
            for (auto& walk : driftWalk)
                walk = std::clamp (RandomDraws::bipolar (random) * 0.0012f + walk * 0.9995f, -1.0f, 1.0f);

            for (int c = 0; c < 2; ++c)
                driftSmoothed[c] += (driftWalk[c] - driftSmoothed[c]) * driftSmoothingCoefficient;

            left += drift * driftSmoothed[0] * 0.008f;
            right += drift * driftSmoothed[1] * 0.008f;
        }

        offset[0] = static_cast<double> (left * sampleRateFloat);
        offset[1] = static_cast<double> (right * sampleRateFloat);
    }

    // After the sample's output: each phase moves on and wraps past 2 pi.
    void advancePhases() noexcept
    {
        advance (spinPhase, spinIncrement);
        advance (wowPhase, wowIncrement);
        advance (flutterPhase, flutterIncrement);
    }

private:
    double sampleRate = 44100.0;
    float sampleRateFloat = 44100.0f;
    float targets[5] {};
    double spinIncrement = 0.0, wowIncrement = 0.0, flutterIncrement = 0.0;

    static void advance (double& phase, double increment) noexcept
    {
        phase += increment;

        if (phase > 6.283185307179586)
            phase -= 6.283185307179586;
    }
};
