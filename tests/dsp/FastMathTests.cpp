#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The inline approximations against the exact values (the library's double-precision functions),
// swept densely over the ranges the engine uses them in. Each must stay within 1e-6 relative.
namespace
{
    constexpr double tolerance = 1.0e-6;

    double relativeError (float approximation, double exact)
    {
        return std::abs (static_cast<double> (approximation) - exact) / std::abs (exact);
    }

    // The largest relative error of `approximation` over `steps` geometric steps from `from` to `to`.
    double worstOverGeometricSweep (double from, double to, int steps, const std::function<double (float)>& error)
    {
        double worst = 0.0;
        const double ratio = std::pow (to / from, 1.0 / steps);
        double x = from;

        for (int i = 0; i <= steps; ++i, x *= ratio)
            worst = std::max (worst, error (static_cast<float> (x)));

        return worst;
    }
}

// The compander's gains: the compressor raises 4 e (e >= 1e-4) to -0.5 k, the expander to
// h / (1 - h) with h = 0.5 k, for k from 0 to 1; envelopes far above full scale included.
TEST (FastMath, PowStaysWithinOneMillionthOverTheCompanderRange)
{
    for (double exponent = -0.5; exponent <= 1.0 + 1e-9; exponent += 1.0 / 64.0)
    {
        const auto y = static_cast<float> (exponent);
        const double worst = worstOverGeometricSweep (4.0e-4, 4.0e3, 200000, [y] (float x) {
            return relativeError (FastMath::pow (x, y), std::pow (static_cast<double> (x), static_cast<double> (y)));
        });

        EXPECT_LT (worst, tolerance) << "exponent " << y;
    }
}

TEST (FastMath, PowIsExactAtThePivotAndAtWholeExponents)
{
    for (float y : { -0.5f, -0.25f, 0.0f, 1.0f / 3.0f, 1.0f })
        EXPECT_EQ (FastMath::pow (1.0f, y), 1.0f) << y;

    for (float x : { 4.0e-4f, 0.25f, 3.0f, 1000.0f })
        EXPECT_EQ (FastMath::pow (x, 1.0f), x) << x;
}

TEST (FastMath, Log2IsAccurateAcrossEveryInterval)
{
    double worst = 0.0;

    for (double x = 1.0e-4; x < 1.0e4; x *= 1.0 + 1.0e-5)
    {
        const auto xf = static_cast<float> (x);
        worst = std::max (worst, std::abs (FastMath::log2 (xf) - std::log2 (static_cast<double> (xf))));
    }

    EXPECT_LT (worst, 1.0e-9);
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
