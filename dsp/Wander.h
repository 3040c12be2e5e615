#pragma once

#include "dsp/ModulationSourceContext.h"

#include <juce_core/juce_core.h>

// One Wander: a random walk that takes a step once per period and glides toward it.
// It runs once per block and yields one value for the whole block.

struct WanderState
{
    float current = 0.0f;     // the smoothed walk, -1..1
    float target = 0.0f;      // where the walk has stepped to, -1..1
    double countdown = 0.0;   // samples until the next step
};

struct WanderSettings
{
    float rateHz = 0.08f;
    bool sync = false;
    int division = 6;
    float feelPercent = 50.0f;
    float smoothPercent = 80.0f;
    float rangePercent = 100.0f;
    bool unipolar = true;
    bool retrigger = false;
    float offsetPercent = 0.0f;
};

namespace Wander
{
    // Advances the walk over the block and returns its value for the block, -1..1. A block may
    // take several steps (one draw each); a reset takes one step at once.
    float advance (WanderState&, const WanderSettings&, const ModulationSourceContext&, juce::Random&) noexcept;
}
