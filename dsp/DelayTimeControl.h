#pragma once

#include "DelayLines.h"
#include "TimeChangeState.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

// What one block asks of the delay time.
struct DelayTimeRequest
{
    double delayMs[2] { 500.0, 500.0 };   // after modulation and sync
    float slew = 0.08f, smoothing = 0.12f;
    bool bucketBrigade = false;
    int bbdStages = 3;
    int timeChangeMode = 1;
    bool stateRestored = false;           // the restored-state request, already taken
};

// Turns each block's delay times into read positions under the three time-change modes:
// Repitch glides the read position (the pitch bends), Jump and Fade crossfade between two taps.
class DelayTimeControl
{
public:
    static constexpr int repitch = 0, jump = 1, fade = 2;

    juce::SmoothedValue<double> delayTimeSmoother[2];
    double repitchPosition[2] {}, repitchVelocity[2] {};
    double repitchOmega = 0.0;
    TimeChangeState delayTimeState[2];
    int lastTimeChangeMode = -1;
    double lastSmoothingSeconds = -1.0;

    // Puts both channels at their initial delays with no ramp, crossfade or pending target.
    void prepare (double sampleRate, double initialDelayLeft, double initialDelayRight) noexcept;

    // The block's smoothing time, limits, targets, mode change, restored-state crossfade and
    // target update, in that order.
    void updateBlock (const DelayTimeRequest&, double maxDelay) noexcept;

    // Every channel settles on its latest target: no glide, no crossfade, a follower that can
    // hold no leftover value. For a panic, once the lines are silent.
    void settleOnTargets() noexcept;

    double getMinDelay() const noexcept { return minDelay; }
    double getCrossfadeLength() const noexcept { return crossfadeLength; }

    // One sample of a channel: the read under the time-change mode, with the motion offset added
    // to every tap. effectiveDelay receives the delay actually read.
    forcedinline float readChannel (int channel, const DelayLines& lines, double offset, double& effectiveDelay,
                                    int ahead = 0) noexcept
    {
        auto& state = delayTimeState[channel];

        if (mode == repitch && ! state.crossfadeRunning())
        {
            const double s = delayTimeSmoother[channel].getNextValue();
            double& position = repitchPosition[channel];
            double& velocity = repitchVelocity[channel];

            // A critically damped glide behind the linear smoother, never faster than 0.75
            // samples per sample: the line plays at 0.25 .. 1.75 times normal speed.
            const double v = velocity + (s - position) * repitchOmega * repitchOmega
                             - 2.0 * repitchOmega * velocity;
            velocity = juce::jlimit (-0.75, 0.75, v);
            position += velocity;

            effectiveDelay = lines.clampDelay (position + offset);
            return lines.readClamped (channel, effectiveDelay, ahead);
        }

        if (! state.crossfadeRunning() && state.pendingDelay >= 0.0)
            startCrossfade (state, state.pendingDelay, crossfadeLength);

        if (state.crossfadeRunning())
        {
            const double x = juce::jlimit (0.0, 1.0, state.fadeProgress);
            const float angle = static_cast<float> (x) * juce::MathConstants<float>::halfPi;
            const double delayOut = lines.clampDelay (state.previousDelay + offset);
            const double delayIn = lines.clampDelay (state.currentDelay + offset);

            effectiveDelay = delayOut + (delayIn - delayOut) * x;
            state.fadeProgress = std::min (state.fadeProgress + 1.0 / std::max (state.fadeLength, 1.0), 1.0);
            return lines.readClamped (channel, delayIn, ahead) * std::sin (angle)
                 + lines.readClamped (channel, delayOut, ahead) * std::cos (angle);
        }

        effectiveDelay = lines.clampDelay (state.currentDelay + offset);
        return lines.readClamped (channel, effectiveDelay, ahead);
    }

    // The delay a channel reads in every sample of a run without motion, when it reads a single
    // tap that stays put (Jump or Fade with no crossfade running or queued); otherwise -1.
    double fixedTap (int channel, const DelayLines& lines) const noexcept
    {
        const auto& state = delayTimeState[channel];

        if (mode == repitch || state.crossfadeRunning() || state.pendingDelay >= 0.0)
            return -1.0;

        return lines.clampDelay (state.currentDelay + 0.0);
    }

    // A lower bound of every read delay of the next numSamples samples, before the motion
    // offset: the taps of a crossfade, the one queued behind it, and a Repitch glide that moves
    // at most 0.75 samples per sample.
    double shortestDelayAhead (int numSamples) const noexcept
    {
        double shortest = std::numeric_limits<double>::max();

        for (int c = 0; c < 2; ++c)
        {
            const auto& state = delayTimeState[c];
            shortest = std::min ({ shortest, state.previousDelay, state.currentDelay });

            if (mode == repitch)
                shortest = std::min (shortest, repitchPosition[c] - 0.75 * numSamples);

            if (state.pendingDelay >= 0.0)
                shortest = std::min (shortest, state.pendingDelay);
        }

        return shortest;
    }

private:
    double sampleRate = 44100.0;
    double minDelay = 1.0;
    double crossfadeLength = 64.0;
    int mode = jump;

    static void startCrossfade (TimeChangeState& state, double newDelay, double length) noexcept
    {
        state.previousDelay = state.currentDelay;
        state.currentDelay = state.targetDelay = newDelay;
        state.fadeProgress = 0.0;
        state.pendingDelay = -1.0;
        state.fadeLength = length;
    }

    void retimeSmoothers (double seconds) noexcept;
    double limitTarget (int channel, double ms, double maxDelay) noexcept;
    double heardPosition (int channel, int modeRule, double newTarget) const noexcept;
    void settleAt (int channel, double position) noexcept;
    void changeMode (int newMode, const double targets[2]) noexcept;
    void crossfadeToRestoredState (const double targets[2]) noexcept;
    void followTargets (const double targets[2]) noexcept;
};
