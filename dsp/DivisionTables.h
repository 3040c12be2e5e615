#pragma once

#include <algorithm>
#include <cstddef>

// Musical lengths of the division lists, in quarter notes (a bar is always 4). T is two thirds
// and D three halves of the plain value. A length L at B beats per minute lasts L x 60 / B s.
// Each user clamps its index into the table (clampedDivision).

inline constexpr int numSyncDivisions = 18;
inline constexpr double syncDivisionQuarters[numSyncDivisions] = {
    0.0625, 1.0 / 24.0, 0.125, 1.0 / 12.0, 0.25, 1.0 / 6.0, 0.5, 1.0 / 3.0, 0.75,
    1.0, 2.0 / 3.0, 1.5, 2.0, 4.0 / 3.0, 3.0, 4.0, 8.0, 16.0
};

inline constexpr int numLfoDivisions = 18;
inline constexpr double lfoDivisionBeats[numLfoDivisions] = {
    256.0, 128.0, 96.0, 64.0, 32.0, 24.0, 16.0, 12.0, 8.0,
    4.0, 2.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125
};

inline constexpr int numWanderPeriods = 12;
inline constexpr double wanderPeriodBeats[numWanderPeriods] = {
    0.25, 0.5, 1.0, 2.0, 4.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0
};

inline constexpr int numSeqRates = 7;
inline constexpr double seqRateBeats[numSeqRates] = {
    1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125
};

template <std::size_t size>
constexpr double clampedDivision (const double (&table)[size], int index) noexcept
{
    return table[static_cast<std::size_t> (std::clamp (index, 0, static_cast<int> (size) - 1))];
}

// The parameter each modulation destination drives, indexed by destination index minus one
// ("Off" drives nothing).
inline constexpr int numModDestinations = 31;
inline constexpr const char* destinationParamIDs[numModDestinations] = {
    "delayL", "delayR", "feedbackL", "feedbackR", "toneL", "toneR", "mixL", "mixR",
    "delaySlew", "smoothing", "stereoSpread", "crossfeed", "smear", "bbdAge", "clockRate",
    "clockInstability", "bucketLoss", "noise", "saturation", "resonance", "repeatPitch",
    "pitchWindow", "pitchWindowMs", "spin", "wow", "flutter", "drift", "fadeIn", "fadeOut",
    "duck", "falloffCurve"
};

inline constexpr int numModSources = 14;   // the sources behind "Off"
inline constexpr int numInternalSources = 10;
inline constexpr int numLfos = 4, numWanders = 4, numSeqs = 2, numSeqSteps = 16, numModRows = 16;
