#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Inline forms of transcendental functions that run per sample, accurate to a few units in the
// last place of a float: the library's tanhf alone took a third of the bucket-brigade model's
// time, and sinf a share of motion's; these inline into the sample loop.
namespace FastMath
{
    // 2^y, for y limited to -126..126 (a normal float).
    inline float exp2 (float y) noexcept
    {
        y = std::min (std::max (y, -126.0f), 126.0f);

        // The nearest whole power, and what is left of y: -0.5 .. 0.5.
        const auto whole = static_cast<int> (y + (y >= 0.0f ? 0.5f : -0.5f));
        const float f = y - static_cast<float> (whole);

        // 2^f, relative error about 2e-9 before rounding.
        const float p = (((((1.535336188319500e-4f * f + 1.339887440266574e-3f) * f + 9.618437357674640e-3f) * f
                           + 5.550332471162809e-2f) * f + 2.402264791363012e-1f) * f + 6.931472028550421e-1f) * f + 1.0f;

        const auto bits = static_cast<std::uint32_t> (whole + 127) << 23;
        float scale;
        std::memcpy (&scale, &bits, sizeof scale);
        return p * scale;
    }

    // sin x for |x| up to a few hundred radians. The argument is reduced in double precision to
    // r = x - n pi with |r| <= pi / 2, so that even the tiny values near the zeros keep their
    // precision; sin r is its Taylor series to the 11th power (relative error below 6e-8).
    inline float sin (float x) noexcept
    {
        constexpr double pi = 3.141592653589793;
        const double xd = x;
        const double q = xd * (1.0 / pi);
        const auto n = static_cast<int> (q + std::copysign (0.5, q));
        const double r = xd - n * pi;
        const double s = r * r;
        const double sine = r + r * s * (-1.0 / 6.0 + s * (1.0 / 120.0 + s * (-1.0 / 5040.0 + s * (1.0 / 362880.0
                              + s * (-1.0 / 39916800.0)))));
        // An odd n flips the sign; as a product rather than a branch, a loop of sines vectorises.
        return static_cast<float> (sine * static_cast<double> (1 - 2 * (n & 1)));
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
