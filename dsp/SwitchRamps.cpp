/*
 * Gives each switch ramp its length and a settled starting value, from which later target changes
 * glide.
 */
#include "SwitchRamps.h"

#include "EngineMath.h"

namespace
{
    void start (juce::SmoothedValue<float>& ramp, double seconds, double sampleRate, bool on) noexcept
    {
        ramp.reset (EngineMath::rampSteps (seconds, sampleRate));
        // Setting current and target together leaves nothing to smooth, so the ramp length applies
        // only from the next target change.
        ramp.setCurrentAndTargetValue (on ? 1.0f : 0.0f);
    }
}

void SwitchRamps::prepare (double sampleRate, const SwitchStates& initial) noexcept
{
    start (freezeRamp, 0.012, sampleRate, initial.freeze);
    start (pingPongRamp, 0.012, sampleRate, initial.pingPong);
    start (bucketBrigadeRamp, 0.012, sampleRate, initial.bucketBrigade);
    start (repeatPitchRamp, 0.012, sampleRate, initial.repeatPitch);
    start (transportRamp, 0.15, sampleRate, true);
    start (octaveVoiceRamp, 0.03, sampleRate, false);
}
