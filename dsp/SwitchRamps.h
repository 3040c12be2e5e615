#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// This sample's value of every switch ramp.
struct SwitchRampValues
{
    float transport = 1.0f, freeze = 0.0f, pingPong = 0.0f, bucketBrigade = 0.0f,
          repeatPitch = 0.0f, octaveVoice = 0.0f;
};

// The switches that bring a stage in or out: each crossfades over a linear ramp instead of
// stepping, so switching never clicks.
struct SwitchStates
{
    bool freeze = false, pingPong = false, bucketBrigade = false, repeatPitch = false, octaveVoice = false;
};

class SwitchRamps
{
public:
    juce::SmoothedValue<float> transportRamp, freezeRamp, pingPongRamp, bucketBrigadeRamp,
                               repeatPitchRamp, octaveVoiceRamp;

    // The switched stages start where the switches stand, so the first block is already in its
    // final state; the octave voice always fades in and the transport starts running.
    void prepare (double sampleRate, const SwitchStates& initial) noexcept;

    void setTargets (const SwitchStates& on, bool transportRunning) noexcept
    {
        freezeRamp.setTargetValue (on.freeze ? 1.0f : 0.0f);
        pingPongRamp.setTargetValue (on.pingPong ? 1.0f : 0.0f);
        bucketBrigadeRamp.setTargetValue (on.bucketBrigade ? 1.0f : 0.0f);
        repeatPitchRamp.setTargetValue (on.repeatPitch ? 1.0f : 0.0f);
        octaveVoiceRamp.setTargetValue (on.octaveVoice ? 1.0f : 0.0f);
        transportRamp.setTargetValue (transportRunning ? 1.0f : 0.0f);
    }

    // One step of every ramp, in this order.
    SwitchRampValues next() noexcept
    {
        SwitchRampValues v;
        v.transport = transportRamp.getNextValue();
        v.freeze = freezeRamp.getNextValue();
        v.pingPong = pingPongRamp.getNextValue();
        v.bucketBrigade = bucketBrigadeRamp.getNextValue();
        v.repeatPitch = repeatPitchRamp.getNextValue();
        v.octaveVoice = octaveVoiceRamp.getNextValue();
        return v;
    }

    // No ramp moves: each stands at its target, 0 or 1, and stays there for the whole block
    // (the targets change only between blocks).
    bool areAtRest() const noexcept
    {
        return ! (transportRamp.isSmoothing() || freezeRamp.isSmoothing() || pingPongRamp.isSmoothing()
                  || bucketBrigadeRamp.isSmoothing() || repeatPitchRamp.isSmoothing()
                  || octaveVoiceRamp.isSmoothing());
    }

    // The values every step returns while the ramps are at rest.
    SwitchRampValues restingValues() const noexcept
    {
        return { transportRamp.getTargetValue(), freezeRamp.getTargetValue(), pingPongRamp.getTargetValue(),
                 bucketBrigadeRamp.getTargetValue(), repeatPitchRamp.getTargetValue(),
                 octaveVoiceRamp.getTargetValue() };
    }
};
