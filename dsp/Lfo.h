#pragma once

#include "dsp/ModulationSourceContext.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One LFO: seven waves, free or tempo-synced rate, a locked mode that follows the host position,
// phase offset, fade-in, offset, unipolar output, note retrigger and a smoothed random wave.
// It runs once per block and yields one value for the whole block.

struct LfoState
{
    double phase = 0.0;                 // free-running phase 0..1, without the phase offset
    float sampleHoldValue = 0.0f;       // the S&H wave, -1..1
    float previousTarget = 0.0f;        // Smooth Random start and end values, -1..1
    float nextTarget = 0.0f;
    float smoothRandomValue = 0.0f;     // output of the Smooth Random smoother
    double fadeLevel = 1.0;             // fade-in gain 0..1
    bool playSyncActive = false;        // locked to the host position in the previous block
    std::int64_t lastCycle = -1;        // cycle index seen while locked, -1 = none yet
};

struct LfoSettings
{
    enum Wave { sine, triangle, sawUp, sawDown, square, sampleAndHold, smoothRandom };

    int wave = sine;
    float rateHz = 0.5f;
    bool sync = true;
    int division = 9;
    bool playSync = true;
    float phaseDegrees = 0.0f;
    bool unipolar = true;
    bool retrigger = false;
    float fadeSeconds = 0.0f;
    float offsetPercent = 0.0f;
    float smoothRandomPercent = 0.0f;
};

namespace Lfo
{
    // Advances the LFO over the block and returns its value for the block, -1..1.
    // Every new cycle and every reset draws from the generator, whatever the wave.
    float advance (LfoState&, const LfoSettings&, const ModulationSourceContext&, juce::Random&) noexcept;

    // The wave's value at phase p (0 <= p < 1) from the state's random values; Smooth Random
    // gives its unsmoothed curve here.
    float waveValue (int wave, float p, const LfoState&) noexcept;
}
