#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

// Inline forms of transcendental functions that run per sample, accurate to a few units in the
// last place of a float: the library's tanhf alone took a third of the bucket-brigade model's
// time, and powf and sinf a sixth of the whole engine's; these inline into the sample loop.
namespace FastMath
{
    // 2^whole for a whole power inside the normal floats: built from the exponent bits.
    inline float powerOfTwo (int whole) noexcept
    {
        const auto bits = static_cast<std::uint32_t> (whole + 127) << 23;
        float scale;
        std::memcpy (&scale, &bits, sizeof scale);
        return scale;
    }

    // 2^f for f in -0.5 .. 0.5, relative error about 2e-9 before rounding.
    inline float exp2OfFraction (float f) noexcept
    {
        return (((((1.535336188319500e-4f * f + 1.339887440266574e-3f) * f + 9.618437357674640e-3f) * f
                  + 5.550332471162809e-2f) * f + 2.402264791363012e-1f) * f + 6.931472028550421e-1f) * f + 1.0f;
    }

    // 2^y, for y limited to -126..126 (a normal float).
    inline float exp2 (float y) noexcept
    {
        y = std::min (std::max (y, -126.0f), 126.0f);

        // The nearest whole power, and what is left of y: -0.5 .. 0.5.
        const auto whole = static_cast<int> (y + (y >= 0.0f ? 0.5f : -0.5f));
        return exp2OfFraction (y - static_cast<float> (whole)) * powerOfTwo (whole);
    }

    // log2 of a positive, normal, finite float, in double precision to about 3e-10. The float
    // is 2^exponent x m with m in 1..2; m's leading six bits pick one of 64 intervals whose
    // lower edge c has its log tabulated, and log2 (m / c), with m / c - 1 below 1/64, follows
    // from four terms of its series. At m = 1 the result is exactly the exponent.
    struct Log2Table
    {
        static constexpr int size = 64;
        std::array<double, size> reciprocals {}, logs {};

        Log2Table()
        {
            for (int i = 0; i < size; ++i)
            {
                const double edge = 1.0 + static_cast<double> (i) / size;
                reciprocals[static_cast<size_t> (i)] = 1.0 / edge;
                logs[static_cast<size_t> (i)] = std::log2 (edge);
            }
        }
    };

    inline const Log2Table log2Table;

    inline double log2 (float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        const auto exponent = static_cast<int> (bits >> 23) - 127;
        const auto interval = static_cast<size_t> ((bits >> 17) & 63u);

        const std::uint32_t mantissaBits = (bits & 0x007fffffu) | 0x3f800000u;
        float m;
        std::memcpy (&m, &mantissaBits, sizeof m);

        // log2 (1 + r) = (r - r^2 / 2 + r^3 / 3 - r^4 / 4 ...) / ln 2; the first term left out
        // is below 3e-10.
        constexpr double c1 = 1.4426950408889634, c2 = -c1 / 2.0, c3 = c1 / 3.0, c4 = -c1 / 4.0;
        const double r = static_cast<double> (m) * log2Table.reciprocals[interval] - 1.0;
        const double part = r * (c1 + r * (c2 + r * (c3 + r * c4)));
        return (static_cast<double> (exponent) + log2Table.logs[interval]) + part;
    }

    // 2^t in double precision for t in -126..126, to about 1e-9 relative: t = k / 32 + f with
    // |f| <= 1/64, 2^(k / 32) from the whole power and a table of the 32 fractions, 2^f from
    // four terms of its series (the first left out is below 6e-10).
    struct Exp2Table
    {
        static constexpr int size = 32;
        std::array<double, size> fractions {};

        Exp2Table()
        {
            for (int j = 0; j < size; ++j)
                fractions[static_cast<size_t> (j)] = std::exp2 (static_cast<double> (j) / size);
        }
    };

    inline const Exp2Table exp2Table;

    inline double exp2Precise (double t) noexcept
    {
        const double scaled = t * Exp2Table::size;
        const auto k = static_cast<int> (scaled + (scaled >= 0.0 ? 0.5 : -0.5));
        const double f = (scaled - k) * (1.0 / Exp2Table::size);

        constexpr double ln2 = 0.6931471805599453;
        constexpr double d2 = ln2 * ln2 / 2.0, d3 = d2 * ln2 / 3.0;
        const double power = 1.0 + f * (ln2 + f * (d2 + f * d3));

        // k >> 5 rounds towards minus infinity, so k & 31 is the fraction's index for either sign.
        const auto bits = static_cast<std::uint64_t> ((k >> 5) + 1023) << 52;
        double scale;
        std::memcpy (&scale, &bits, sizeof scale);
        return power * exp2Table.fractions[static_cast<size_t> (k & 31)] * scale;
    }

    // x^y for a positive, normal, finite x, as 2^(y log2 x) in double precision and rounded
    // once to a float, so it is within a unit in the last place of powf. The result is limited
    // to the normal floats (2^-126 .. 2^126).
    inline float pow (float x, float y) noexcept
    {
        const double t = std::min (std::max (static_cast<double> (y) * log2 (x), -126.0), 126.0);
        return static_cast<float> (exp2Precise (t));
    }

    // sin x for |x| up to a few hundred radians. The argument is reduced in double precision to
    // r = x - n pi with |r| <= pi / 2, so that even the tiny values near the zeros keep their
    // precision; sin r is its Taylor series to the 11th power (relative error below 6e-8).
    inline float sin (float x) noexcept
    {
        constexpr double pi = 3.141592653589793;
        const double xd = x;
        const double q = xd * (1.0 / pi);
        const auto n = static_cast<int> (q + (q >= 0.0 ? 0.5 : -0.5));
        const double r = xd - n * pi;
        const double s = r * r;
        const double sine = r + r * s * (-1.0 / 6.0 + s * (1.0 / 120.0 + s * (-1.0 / 5040.0 + s * (1.0 / 362880.0
                              + s * (-1.0 / 39916800.0)))));
        return static_cast<float> ((n & 1) != 0 ? -sine : sine);
    }

    inline float tanh (float x) noexcept
    {
        const float a = std::abs (x);

        // Near 0 a polynomial: 1 - 2 / (e^2a + 1) would lose the small values' precision.
        if (a < 0.625f)
        {
            const float s = x * x;
            return x + x * s * ((((-5.70498872745e-3f * s + 2.06390887954e-2f) * s - 5.37397155531e-2f) * s
                                 + 1.33314422036e-1f) * s - 3.33332819422e-1f);
        }

        if (a > 9.0f)
            return std::copysign (1.0f, x);

        return std::copysign (1.0f - 2.0f / (exp2 (2.8853900817779268f * a) + 1.0f), x);
    }
}
