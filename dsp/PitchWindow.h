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

// The index of the repeat now passing the feedback path, from the samples since the last input
// onset and the delay in samples. The onset detector re-arms at every near-zero of the input, so
// the last onset of a burst lies anywhere from its start (a burst that never rests) to its end
// (ordinary material). For a burst up to half the delay long, the echo of repeat k then passes
// between k + 0.5 and k + 1.5 delay periods after that onset, whichever it was: rounded, less
// the period the first echo spends in the line, that is k.
inline std::int64_t repeatIndexSinceOnset (std::int64_t samplesSinceOnset, double delaySamples) noexcept
{
    const double periods = static_cast<double> (samplesSinceOnset) / (delaySamples > 1.0 ? delaySamples : 1.0);
    const auto rounded = static_cast<std::int64_t> (periods + 0.5);
    return rounded > 0 ? rounded - 1 : 0;
}
