#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Raw-value pointers into the parameter tree, cached once at construction so the audio thread
// never looks a parameter up by its ID. A pointer whose parameter is missing stays null and
// reads as 0 (see ParameterReading.h).

using RawParameter = std::atomic<float>*;

struct LfoParameterPointers
{
    RawParameter wave = nullptr, rate = nullptr, sync = nullptr, division = nullptr,
                 playSync = nullptr, phase = nullptr, unipolar = nullptr, retrigger = nullptr,
                 fade = nullptr, offset = nullptr, smoothRandom = nullptr;
};

struct WanderParameterPointers
{
    RawParameter rate = nullptr, sync = nullptr, division = nullptr, feel = nullptr,
                 smooth = nullptr, range = nullptr, unipolar = nullptr, retrigger = nullptr,
                 offset = nullptr;
};

struct SeqParameterPointers
{
    RawParameter division = nullptr, bipolar = nullptr, retrigger = nullptr, playSync = nullptr,
                 slew = nullptr, autoRandom = nullptr;
    RawParameter steps[16] {};
};

struct ModRowParameterPointers
{
    RawParameter enabled = nullptr, source = nullptr, destination = nullptr, depth = nullptr;
};

struct MainParameterPointers
{
    RawParameter timingMode = nullptr, bypassL = nullptr, bypassR = nullptr, linkTime = nullptr,
                 linkFeedback = nullptr, linkTone = nullptr, linkMix = nullptr,
                 bucketBrigade = nullptr, freeze = nullptr, pingPong = nullptr,
                 bbdStages = nullptr, toneMode = nullptr, pitchWindowMode = nullptr,
                 gateEnabled = nullptr, gateMode = nullptr, gateRepeats = nullptr,
                 gateTime = nullptr, gateHold = nullptr, gateRelease = nullptr,
                 timeChangeMode = nullptr, inputLevel = nullptr, outputLevel = nullptr,
                 limiterThreshold = nullptr, diffusion = nullptr, bbdCompander = nullptr,
                 bbdLimiter = nullptr;

    // The sync divisions are kept as parameter objects: in SYNC timing the engine works on
    // their normalised values in place of those of the delay times.
    juce::RangedAudioParameter* syncDivL = nullptr;
    juce::RangedAudioParameter* syncDivR = nullptr;
};
