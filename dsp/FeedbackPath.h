#pragma once

#include "BbdChannelState.h"
#include "DelayBlockSnapshot.h"
#include "DelayLines.h"
#include "SwitchRamps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The repeat gate's settings for one block.
struct GateSettings
{
    static constexpr int repeatsMode = 0, timeMode = 1;

    bool enabled = false;
    int mode = repeatsMode;
    double repeats = 8.0;          // at least 1
    double timeSamples = 0.0;
    double holdSamples = 0.0;
    float releaseCoefficient = 1.0f;
};

// Unchanged up to full scale, approaching 2 above it: the line content stays bounded whatever
// the loop gain.
inline float softLimit (float x) noexcept
{
    const float magnitude = std::abs (x);

    if (magnitude <= 1.0f)
        return x;

    return std::copysign (1.0f + std::tanh (magnitude - 1.0f), x);
}

// The bucket-brigade's extra loop gain at high feedback: 1 up to 0.68, 2.05 from 0.97 on.
inline float bbdFeedbackBoost (float feedback) noexcept
{
    const float h = std::clamp ((feedback - 0.68f) / 0.29f, 0.0f, 1.0f);
    return 1.0f + 1.05f * h * h;
}

// What each delay line records in each sample: the input plus the echo just read, scaled by the
// falloff-shaped feedback gain and opened or closed by the repeat gate; freeze replaces it all by
// a loop of what is already in the line.
class FeedbackPath
{
public:
    std::int64_t onsetSampleCount[2] {};   // samples since the last input onset
    bool onsetArmed[2] {};
    float gateGain[2] { 1.0f, 1.0f };
    float dcBlockerCoefficient = 0.0f;
    float bbdLimiterReleaseCoefficient = 0.0f;

    void prepare (double sampleRate) noexcept;

    // Once per block; the release time becomes a coefficient here, never per sample.
    void setGate (bool enabled, int mode, float repeats, float timeMs, float holdMs, float releaseMs) noexcept;

    const GateSettings& getGate() const noexcept { return gate; }

    // The gate's window after an onset, in samples: a number of repeats of the channel's delay, or
    // a time, plus the hold. The output stage's fade-out ends at the same point.
    double gateWindow (double effectiveDelay) const noexcept
    {
        const double span = gate.mode == GateSettings::repeatsMode ? gate.repeats * effectiveDelay
                                                                    : gate.timeSamples;
        return span + gate.holdSamples;
    }

    // Onset detection on the channel's input, then one step of its gate gain.
    float updateGate (int channel, double effectiveDelay, float input) noexcept
    {
        detectOnset (channel, input);
        auto& gain = gateGain[channel];
        const auto count = onsetSampleCount[channel];

        if (gate.enabled)
        {
            const float open = gateWindow (effectiveDelay) >= static_cast<double> (count) ? 1.0f : 0.0f;
            gain += (open - gain) * (open > gain ? 0.02f : gate.releaseCoefficient);
        }
        else
        {
            gain += (1.0f - gain) * 0.01f;
        }

        return gain;
    }

    // An onset restarts the count and arms the detector, which the input must fall quiet to
    // disarm, so a continuous input gives a single onset.
    void detectOnset (int channel, float input) noexcept
    {
        const float level = std::abs (input);
        auto& count = onsetSampleCount[channel];
        auto& armed = onsetArmed[channel];

        // Selects rather than branches, and & and | rather than && and ||, which GCC turns into
        // branches: noise around the thresholds makes the outcome unpredictable from sample to
        // sample.
        const bool onset = ! armed & (level > 0.002f);
        count = onset ? 0 : count + 1;
        armed = onset | (armed & ! (level < 0.0007f));
    }

    // With the gate off, the gains stand where their next step changes nothing: `updateGate`
    // would only count onsets.
    bool gateGainsAreSteady() const noexcept
    {
        return ! gate.enabled && gateGain[0] + (1.0f - gateGain[0]) * 0.01f == gateGain[0]
            && gateGain[1] + (1.0f - gateGain[1]) * 0.01f == gateGain[1];
    }

    float dcBlock (BbdChannelState& state, float x) const noexcept
    {
        float y = state.dcState * dcBlockerCoefficient + (x - state.dcPreviousInput);
        state.dcPreviousInput = x;

        if (! std::isfinite (y))
            y = 0.0f;

        state.dcState = y;
        return y;
    }

    // Holds the line input near the threshold while the bucket-brigade ramp is up.
    float applyBbdLimiter (BbdChannelState& state, float x, float threshold, float ramp) const noexcept
    {
        const float level = std::abs (x);
        auto& envelope = state.lineLimiterEnvelope;

        const float released = envelope + (level - envelope) * bbdLimiterReleaseCoefficient;
        envelope = level > envelope ? level : released;

        const float gain = envelope > threshold ? threshold / envelope : 1.0f;
        return x * (1.0f + ramp * (gain - 1.0f));
    }

    // The feedback sum, skipped by the caller while freeze stands fully on. `signal` holds the
    // feedback-path signals of both channels and `input` the inputs after the input gain; the two
    // line inputs come back in `line`.
    void process (float signal[2], const float input[2], const double effectiveDelay[2],
                  const DelayBlockSnapshot& s, const SwitchRampValues& ramps,
                  BbdChannelState bbd[2], float line[2]) noexcept
    {
        // The gate follows the input alone, so it may step before the sum that it opens.
        for (int c = 0; c < 2; ++c)
            updateGate (c, effectiveDelay[c], input[c]);

        sum (signal, input, s, ramps, bbd, gateGain, line);
    }

    // The sum itself, with the gate gains of this sample: the bucket-brigade's DC blocker and
    // boost, the feedback gain and the input, and the bucket-brigade's line limiter.
    void sum (float signal[2], const float input[2], const DelayBlockSnapshot& s, const SwitchRampValues& ramps,
              BbdChannelState bbd[2], const float gates[2], float line[2]) const noexcept
    {
        const float feedback[2] { s.feedbackLeft, s.feedbackRight };
        float boost[2] { 1.0f, 1.0f };

        if (ramps.bucketBrigade > 0.0f)
        {
            for (int c = 0; c < 2; ++c)
            {
                signal[c] += ramps.bucketBrigade * (dcBlock (bbd[c], signal[c]) - signal[c]);
                boost[c] = 1.0f + ramps.bucketBrigade * ramps.transport * (bbdFeedbackBoost (feedback[c]) - 1.0f);
            }
        }

        // Ping-pong feeds the left line the mono input and the right line none, so an echo
        // starts on the left and alternates.
        const float p = ramps.pingPong;
        line[0] = input[0] + p * ((input[0] + input[1]) * 0.5f - input[0])
                + feedback[0] * signal[0] * boost[0] * gates[0];
        line[1] = (1.0f - p) * input[1] + feedback[1] * signal[1] * boost[1] * gates[1];

        if (ramps.bucketBrigade > 0.0f)
            for (int c = 0; c < 2; ++c)
                line[c] = applyBbdLimiter (bbd[c], line[c], s.bbdLimiterGain, ramps.bucketBrigade);
    }

    // Fully frozen, each line records exactly what was read from it (after smear and spread), so
    // the content loops at the current delay with no input, no feedback gain and no gate. The gate
    // gains handed to the output stage move to 1 the same way.
    void blendFreeze (float line[2], const float loopSignal[2], float freeze, float gateOut[2]) const noexcept
    {
        blendFreeze (line, loopSignal, freeze, gateGain, gateOut);
    }

    // The same with the gate gains of a given sample.
    static void blendFreeze (float line[2], const float loopSignal[2], float freeze, const float gates[2],
                             float gateOut[2]) noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            gateOut[c] = gates[c];

            if (freeze > 0.0f)
            {
                line[c] += freeze * (loopSignal[c] - line[c]);
                gateOut[c] += freeze * (1.0f - gates[c]);
            }
        }
    }

    // The tail fade acts on the line input too, so a tail kill also empties the line and a
    // frozen loop.
    static void writeLines (DelayLines& lines, const float line[2], const float tailFade[2]) noexcept
    {
        for (int c = 0; c < 2; ++c)
            lines.write (c, softLimit (tailFade[c] * line[c]));
    }

private:
    double sampleRate = 44100.0;
    GateSettings gate;
};
