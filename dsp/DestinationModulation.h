#pragma once

#include "DivisionTables.h"

// Destination indices (the Destination choice minus one), in the order of destinationParamIDs.
namespace Destination
{
    enum Index : int
    {
        delayL, delayR, feedbackL, feedbackR, toneL, toneR, mixL, mixR, delaySlew, smoothing,
        stereoSpread, crossfeed, smear, bbdAge, clockRate, clockInstability, bucketLoss, noise,
        saturation, resonance, repeatPitch, pitchWindow, pitchWindowMs, spin, wow, flutter, drift,
        fadeIn, fadeOut, duck, falloffCurve,
        count
    };

    static_assert (count == numModDestinations);
}

// What the editor draws on a modulated knob: the summed modulation offset of each destination in
// normalised units (-1..1) and whether any counting row targets it or its linked partner.
struct DestinationModulation
{
    float amount[numModDestinations] {};
    bool assigned[numModDestinations] {};
};
