#pragma once

#include "DestinationModulation.h"

// Everything a block derives from the parameters before its sample loop, constant over the loop.
struct EngineBlock
{
    float normalised[Destination::count] {};   // after the matrix
    float modulated[Destination::count] {};    // in the parameters' own units
    double delayMs[2] { 500.0, 500.0 };

    bool bucketBrigade = false, freeze = false, pingPong = false, gateEnabled = false;
    bool bypassLeft = false, bypassRight = false;
    int bbdStages = 0, gateMode = 0, toneMode = 0, timeChangeMode = 0;
    bool inputMuted = false, outputMuted = false;

    float operator[] (Destination::Index d) const noexcept { return modulated[d]; }
};
