#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>

// The inline approximations against the exact values (the library's double-precision functions),
// swept densely over the ranges the engine uses them in. Each must stay within 1e-6 relative.
namespace
{
    constexpr double tolerance = 1.0e-6;

    double relativeError (float approximation, double exact)
    {
        return std::abs (static_cast<double> (approximation) - exact) / std::abs (exact);
    }
}

// Spin and wow take phases 0 .. 2 pi, flutter the phase plus and minus 0.7; the sweep runs a
// little wider, through every float near the zeros at 0, pi and 2 pi, where a relative error
// is hardest to keep.
TEST (FastMath, SinStaysWithinOneMillionthOverTheMotionPhases)
{
    const auto error = [] (float x) {
        const double exact = std::sin (static_cast<double> (x));
        return exact == 0.0 ? std::abs (static_cast<double> (FastMath::sin (x))) : relativeError (FastMath::sin (x), exact);
    };

    double worst = 0.0;

    for (int i = 0; i <= 4000000; ++i)
        worst = std::max (worst, error (static_cast<float> (-1.0 + 9.0 * i / 4000000.0)));

    for (const double zero : { 3.141592653589793, 6.283185307179586 })
    {
        float x = std::nextafter (static_cast<float> (zero), 0.0f);

        for (int i = 0; i < 20000; ++i, x = std::nextafter (x, 0.0f)) {}

        for (int i = 0; i < 40000; ++i, x = std::nextafter (x, 10.0f))
            worst = std::max (worst, error (x));
    }

    for (float x = 1.0e-30f; x < 1.0e-2f; x *= 1.001f)
        worst = std::max ({ worst, error (x), error (-x) });

    EXPECT_LT (worst, tolerance);
    EXPECT_EQ (FastMath::sin (0.0f), 0.0f);
}
