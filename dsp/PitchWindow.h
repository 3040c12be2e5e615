#pragma once

#include <cstdint>

// How the accumulated transposition of an echo train is folded into the pitch window.
namespace PitchWindowMode
{
    enum : int { clamp = 0, wrap = 1, reflect = 2, random = 3 };
}

// The last step computed for a channel, reused while the repeat index and the settings stay.
struct PitchWindowCache
{
    std::int64_t repeatIndex = -1;   // -1: none
    float semitones = 0.0f;
    float window = 0.0f;
    int mode = -1;                   // -1: none
    float step = 0.0f;
};

// Folds an accumulated transposition `total` into -window..window by the mode's rule; any mode
// other than Clamp, Wrap and Reflect is Random. The total is a double: a long echo train at a
// short delay adds up far beyond what a float holds to a hundredth of a semitone.
float foldPitch (double total, float window, int mode) noexcept;

// The transposition of the repeat with index `repeat` (0 for the first pass of an echo through
// the feedback path): the difference between the folded totals after and before it.
float pitchWindowStepForRepeat (std::int64_t repeat, float semitones, float window, int mode) noexcept;

// The index of the repeat now passing the feedback path, from the samples since the input onset
// and the delay in samples: whole delay periods since the onset, less the one the first echo
// spends in the line, so the first echo is repeat 0.
inline std::int64_t repeatIndexSinceOnset (std::int64_t samplesSinceOnset, double delaySamples) noexcept
{
    const auto periods = static_cast<std::int64_t> (static_cast<double> (samplesSinceOnset)
                                                    / (delaySamples > 1.0 ? delaySamples : 1.0));
    return periods > 0 ? periods - 1 : 0;
}
