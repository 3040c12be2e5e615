#include "DelayTimeControl.h"

#include "EngineMath.h"

void DelayTimeControl::prepare (double newSampleRate, double initialDelayLeft, double initialDelayRight) noexcept
{
    sampleRate = newSampleRate;
    const double initial[2] { initialDelayLeft, initialDelayRight };

    for (int c = 0; c < 2; ++c)
    {
        delayTimeSmoother[c].reset (EngineMath::rampSteps (0.08, sampleRate));
        delayTimeSmoother[c].setCurrentAndTargetValue (initial[c]);
        delayTimeState[c] = { initial[c], initial[c], initial[c], 1.0, -1.0, 64.0 };
        repitchPosition[c] = initial[c];
        repitchVelocity[c] = 0.0;
    }

    repitchOmega = juce::MathConstants<double>::twoPi * 20.0 / sampleRate;
    lastTimeChangeMode = -1;
    lastSmoothingSeconds = -1.0;
    minDelay = 1.0;
    crossfadeLength = 64.0;
}

void DelayTimeControl::updateBlock (const DelayTimeRequest& request, double maxDelay) noexcept
{
    const double slew = request.slew, smooth = request.smoothing;
    const double smoothingSeconds = 0.35 * slew * slew + 0.002 + 0.15 * smooth * smooth;

    // Re-timing every block would restart ramps for nothing; only a real change counts.
    if (lastSmoothingSeconds < 0.0 || std::abs (smoothingSeconds - lastSmoothingSeconds) > 0.0005)
    {
        retimeSmoothers (smoothingSeconds);
        lastSmoothingSeconds = smoothingSeconds;
    }

    minDelay = 1.0;

    // The bucket-brigade's shortest delay is its stage count clocked at 200 kHz. In floating
    // point: in integers the quotient is 0.
    if (request.bucketBrigade)
    {
        const int stages = 128 << juce::jlimit (0, 6, request.bbdStages);
        minDelay = std::max (1.0, static_cast<double> (stages) / 200000.0 * sampleRate);
    }

    const double targets[2] { limitTarget (0, request.delayMs[0], maxDelay),
                              limitTarget (1, request.delayMs[1], maxDelay) };

    const int newMode = juce::jlimit (0, 2, request.timeChangeMode);

    if (newMode != lastTimeChangeMode)
        changeMode (newMode, targets);

    mode = newMode;

    if (request.stateRestored)
        crossfadeToRestoredState (targets);

    crossfadeLength = std::max ((mode == jump ? 0.01 : 0.03) * sampleRate, 32.0);
    followTargets (targets);
}

// SmoothedValue::reset jumps to the target; the current value is kept across it so that a ramp
// under way continues from where it stands, toward the same target, with the new length.
void DelayTimeControl::retimeSmoothers (double seconds) noexcept
{
    for (auto& smoother : delayTimeSmoother)
    {
        const double current = smoother.getCurrentValue();
        const double target = smoother.getTargetValue();
        smoother.reset (EngineMath::rampSteps (seconds, sampleRate));
        smoother.setCurrentAndTargetValue (current);
        smoother.setTargetValue (target);
    }
}

// The lower limit wins when the two cross. A delay time that is not a number (a broken tempo or
// modulation) must never become a read position: it reads as the shortest delay and the
// follower starts again from there.
double DelayTimeControl::limitTarget (int channel, double ms, double maxDelay) noexcept
{
    const double samples = ms * 0.001 * sampleRate;

    if (! std::isfinite (samples))
    {
        delayTimeSmoother[channel].setCurrentAndTargetValue (minDelay);
        repitchPosition[channel] = minDelay;
        repitchVelocity[channel] = 0.0;
        return minDelay;
    }

    return samples < minDelay ? minDelay : std::min (samples, maxDelay);
}

double DelayTimeControl::heardPosition (int channel, int modeRule, double newTarget) const noexcept
{
    if (modeRule < 0)
        return newTarget;

    if (modeRule == repitch)
        return repitchPosition[channel];

    const auto& state = delayTimeState[channel];

    if (state.crossfadeRunning())
        return state.previousDelay
             + juce::jlimit (0.0, 1.0, state.fadeProgress) * (state.currentDelay - state.previousDelay);

    return state.currentDelay;
}

void DelayTimeControl::settleAt (int channel, double position) noexcept
{
    delayTimeSmoother[channel].setCurrentAndTargetValue (position);
    repitchPosition[channel] = position;
    repitchVelocity[channel] = 0.0;

    auto& state = delayTimeState[channel];
    state.previousDelay = state.currentDelay = state.targetDelay = position;
    state.fadeProgress = 1.0;
    state.pendingDelay = -1.0;
}

// A mode switch continues from the position now heard, so the read position never jumps.
void DelayTimeControl::changeMode (int newMode, const double targets[2]) noexcept
{
    for (int c = 0; c < 2; ++c)
        settleAt (c, heardPosition (c, lastTimeChangeMode, targets[c]));

    lastTimeChangeMode = newMode;
}

// A restored state arrives through a short equal-power crossfade in every mode, Repitch
// included, instead of a glide. A channel whose time does not change by more than half a sample
// is left alone: crossfading a tap with itself would swell the echo by 3 dB.
void DelayTimeControl::crossfadeToRestoredState (const double targets[2]) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        const double heard = heardPosition (c, mode, targets[c]);

        if (std::abs (targets[c] - heard) <= 0.5)
            continue;

        auto& state = delayTimeState[c];
        state.previousDelay = heard;
        state.currentDelay = state.targetDelay = targets[c];
        state.fadeProgress = 0.0;
        state.pendingDelay = -1.0;
        state.fadeLength = std::max (0.015 * sampleRate, 32.0);

        delayTimeSmoother[c].setCurrentAndTargetValue (targets[c]);
        repitchPosition[c] = targets[c];
        repitchVelocity[c] = 0.0;
    }
}

// Repitch hands the target to the smoother; Jump and Fade start a crossfade for a change of
// more than half a sample, or queue it behind the one that runs.
void DelayTimeControl::followTargets (const double targets[2]) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        if (mode == repitch)
        {
            delayTimeSmoother[c].setTargetValue (targets[c]);
            continue;
        }

        auto& state = delayTimeState[c];
        state.targetDelay = targets[c];
        const bool changeCounts = std::abs (targets[c] - state.currentDelay) > 0.5;

        if (state.crossfadeRunning())
            state.pendingDelay = changeCounts ? targets[c] : -1.0;
        else if (changeCounts)
            startCrossfade (state, targets[c], crossfadeLength);
    }
}

void DelayTimeControl::settleOnTargets() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        double target = mode == repitch ? delayTimeSmoother[c].getTargetValue()
                                        : delayTimeState[c].targetDelay;

        if (! std::isfinite (target))
            target = minDelay;

        settleAt (c, target);
    }
}
