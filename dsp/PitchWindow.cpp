#include "PitchWindow.h"

#include <algorithm>
#include <cmath>

namespace
{
    double wrapIntoWindow (double total, double h)
    {
        // fmod keeps the dividend's sign; +h lands on -h.
        const double r = std::fmod (total + h, 2.0 * h);
        return r >= 0.0 ? r - h : 2.0 * h + r - h;
    }

    // A triangle fold: the total bounces between the window's edges.
    double reflectIntoWindow (double total, double h)
    {
        double e = std::fmod (total + h, 4.0 * h);

        if (e < 0.0)
            e += 4.0 * h;

        return e <= 2.0 * h ? e - h : 3.0 * h - e;
    }

    // Every hundredth of a semitone maps to a fixed pseudo-random pitch in the window. The
    // hundredths are counted in 64 bits: an unbounded total overflows 32 within minutes at
    // short delays, which would freeze every later repeat on one pitch.
    double randomInWindow (double total, double h)
    {
        const auto hundredths = std::llround (total * 100.0);
        const float g = std::sin (static_cast<float> (hundredths) * 12.9898005f + 78.2330017f) * 43758.546875f;
        return -h + 2.0 * h * static_cast<double> (g - std::floor (g));
    }
}

float foldPitch (double total, float window, int mode) noexcept
{
    const double h = window;

    if (! (h > 0.0))
        return 0.0f;   // a window without width holds nothing but the unshifted pitch

    switch (mode)
    {
        case PitchWindowMode::clamp:   return static_cast<float> (std::clamp (total, -h, h));
        case PitchWindowMode::wrap:    return static_cast<float> (wrapIntoWindow (total, h));
        case PitchWindowMode::reflect: return static_cast<float> (reflectIntoWindow (total, h));
        default:                       return static_cast<float> (randomInWindow (total, h));
    }
}

float pitchWindowStepForRepeat (std::int64_t repeat, float semitones, float window, int mode) noexcept
{
    const auto before = static_cast<double> (repeat) * semitones;
    const auto after = static_cast<double> (repeat + 1) * semitones;
    return foldPitch (after, window, mode) - foldPitch (before, window, mode);
}
