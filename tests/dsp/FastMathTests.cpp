#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// The compander raises 4 e, its envelope e floored at 1e-4 and far above full scale, to powers
// of -0.5 .. 0 (compressor) and 0 .. 1 (expander). The sweep takes each exponent of the table
// through every base in a dense geometric series, four different bases to a call, so that a
// lane that borrowed from its neighbour would show.
TEST (FastMath, LanePowStaysWithinOneMillionthOverTheCompanderRange)
{
    const float exponents[] = { -0.5f, -0.45f, -0.35f, -1.0f / 3.0f, -0.25f, -0.1f, -0.001f, 0.0f, 0.001f, 0.1f,
                                0.25f, 1.0f / 3.0f, 0.5f, 0.53846f, 0.6f, 0.7f, 0.8f, 0.9f, 0.999f, 1.0f };
    constexpr double lowestBase = 4.0e-4, highestBase = 1.0e3;
    constexpr int steps = 400000;
    const double ratio = std::pow (highestBase / lowestBase, 1.0 / steps);

    double worst = 0.0;
    float worstBase = 0.0f, worstExponent = 0.0f;

    for (const float y : exponents)
    {
        double base = lowestBase;

        for (int i = 0; i <= steps; i += FastMath::lanes)
        {
            float x[FastMath::lanes], ys[FastMath::lanes], result[FastMath::lanes];

            for (int c = 0; c < FastMath::lanes; ++c, base *= ratio)
            {
                x[c] = static_cast<float> (base);
                ys[c] = c % 2 == 0 ? y : -0.5f * y;   // neighbours with other exponents
            }

            FastMath::pow (x, ys, result);

            for (int c = 0; c < FastMath::lanes; ++c)
            {
                const double error = relativeError (result[c], std::pow (static_cast<double> (x[c]),
                                                                         static_cast<double> (ys[c])));
                if (error > worst)
                {
                    worst = error;
                    worstBase = x[c];
                    worstExponent = ys[c];
                }
            }
        }
    }

    EXPECT_LT (worst, tolerance) << worstBase << " ^ " << worstExponent;
}

// At the pivot the compander's gain is exactly 1, as is any base to the power 0; a NaN base
// stays NaN, so that the model sees a broken channel and resets it.
TEST (FastMath, LanePowIsExactAtThePivotAndPassesNaNOn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float x[FastMath::lanes] { 1.0f, 1.0f, 123.0f, nan };
    const float y[FastMath::lanes] { 0.5f, -0.35f, 0.0f, 0.5f };
    float result[FastMath::lanes];
    FastMath::pow (x, y, result);

    EXPECT_EQ (result[0], 1.0f);
    EXPECT_EQ (result[1], 1.0f);
    EXPECT_EQ (result[2], 1.0f);
    EXPECT_TRUE (std::isnan (result[3]));
}

// The lane forms of tanh and exp2 give what the scalar forms give, bit for bit, in every lane:
// the model's clock may run either, so the two must not drift apart. The scalar forms' accuracy
// is proved against the library in the bucket-brigade tests; tanh is swept through all of its
// pieces (the polynomial, the exponential form and the saturated ends) and exp2 through its
// whole limited range and beyond.
TEST (FastMath, LaneTanhAndExp2MatchTheScalarFormsBitForBit)
{
    int tanhMismatches = 0, exp2Mismatches = 0;

    for (int i = -1000000; i <= 1000000; i += 2)
    {
        const float t = static_cast<float> (i) * 1.2e-5f;   // -12 .. 12
        const float x[FastMath::lanes] { t, -t, 0.5f * t, 2.0f * t };
        const float y[FastMath::lanes] { 11.0f * t, -11.0f * t, 0.05f * t, 10.6f * t };   // beyond +-126
        float tanhs[FastMath::lanes], powers[FastMath::lanes];
        FastMath::tanh (x, tanhs);
        FastMath::exp2 (y, powers);

        for (int c = 0; c < FastMath::lanes; ++c)
        {
            tanhMismatches += tanhs[c] == FastMath::tanh (x[c]) ? 0 : 1;
            exp2Mismatches += powers[c] == FastMath::exp2 (y[c]) ? 0 : 1;
        }
    }

    EXPECT_EQ (tanhMismatches, 0);
    EXPECT_EQ (exp2Mismatches, 0);
}
