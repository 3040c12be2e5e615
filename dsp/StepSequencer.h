#pragma once

#include "dsp/ModulationSourceContext.h"

#include <juce_core/juce_core.h>

#include <atomic>

// One 16-step sequencer: steps at a tempo-synced rate, slewed, optionally bipolar, following
// the host position while it plays, with auto-randomised live steps redrawn whenever the step
// index falls. It runs once per block and yields one value for the whole block.

struct SeqState
{
    double position = 0.0;   // in steps, 0..16
    float current = 0.0f;    // the slewed output
};

struct SeqSettings
{
    static constexpr int numSteps = 16;

    int division = 4;
    bool bipolar = false;
    bool retrigger = false;
    bool playSync = true;
    float slewPercent = 8.0f;
    bool autoRandom = false;
    float paintedSteps[numSteps] {};
};

// What the sequencer shares with the editor: the live steps it plays while auto-randomising,
// and the step it played in the previous block (-1 = none).
struct SeqPlayback
{
    std::atomic<float> (&liveSteps)[SeqSettings::numSteps];
    int& lastStep;
};

namespace StepSequencer
{
    // Advances the sequencer over the block and returns its value for the block, -1..1.
    float advance (SeqState&, const SeqSettings&, const ModulationSourceContext&, SeqPlayback, juce::Random&) noexcept;
}
