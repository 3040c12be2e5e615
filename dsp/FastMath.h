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
        const auto whole = static_cast<int> (y + std::copysign (0.5f, y));
        const float p = exp2OfFraction (y - static_cast<float> (whole));

        const auto bits = static_cast<std::uint32_t> (whole + 127) << 23;
        float scale;
        std::memcpy (&scale, &bits, sizeof scale);
        return p * scale;
    }

    // sin x for |x| up to a few hundred radians, in single precision, four values to an SSE
    // operation in a loop of them. The argument is reduced to r = x - n pi with |r| <= pi / 2, pi
    // taken in three parts whose products with n are exact (Cody and Waite), so that even the
    // tiny values near the zeros keep their precision; sin r is its Taylor series to the 11th
    // power (relative error below 2e-7 over the motion phases).
    inline float sin (float x) noexcept
    {
        const float q = x * 0.31830988618379067f;   // x / pi
        const auto n = static_cast<int> (q + std::copysign (0.5f, q));
        const auto fn = static_cast<float> (n);
        const float r = ((x - fn * 3.140625f) - fn * 9.67502593994140625e-4f) - fn * 1.509957990978376432e-7f;
        const float s = r * r;
        const float sine = r + r * s * (-1.6666667163e-1f + s * (8.3333337680e-3f + s * (-1.9841270114e-4f
                              + s * (2.7557314297e-6f + s * -2.5052108e-8f))));
        // An odd n flips the sign; as a product rather than a branch, a loop of sines vectorises.
        return sine * static_cast<float> (1 - 2 * (n & 1));
    }

    // tanh near 0, |x| < 0.625: 1 - 2 / (e^2x + 1) would lose the small values' precision.
    inline float tanhNearZero (float x) noexcept
    {
        const float s = x * x;
        return x + x * s * ((((-5.70498872745e-3f * s + 2.06390887954e-2f) * s - 5.37397155531e-2f) * s
                             + 1.33314422036e-1f) * s - 3.33332819422e-1f);
    }

    // tanh |x| from 2^(2 |x| / ln 2), for |x| of 0.625 .. 9.
    inline float tanhOfMagnitude (float powerOfTwo) noexcept
    {
        return 1.0f - 2.0f / (powerOfTwo + 1.0f);
    }

    constexpr float twoOverLn2 = 2.8853900817779268f;

    inline float tanh (float x) noexcept
    {
        const float a = std::abs (x);

        if (a < 0.625f)
            return tanhNearZero (x);

        if (a > 9.0f)
            return std::copysign (1.0f, x);

        return std::copysign (tanhOfMagnitude (exp2 (twoOverLn2 * a)), x);
    }

    // `whenTrue` if the condition holds, else `whenFalse`, picked with a bit mask rather than a
    // branch: for the comparisons of envelopes and detectors with the signal, whose outcome
    // follows the audio and so defeats the branch predictor. GCC keeps a plain ?: between two
    // floats as a branch wherever either side is worked out first.
    inline float select (bool condition, float whenTrue, float whenFalse) noexcept
    {
        std::uint32_t a, b;
        std::memcpy (&a, &whenTrue, sizeof a);
        std::memcpy (&b, &whenFalse, sizeof b);
        const std::uint32_t mask = 0u - static_cast<std::uint32_t> (condition);
        const std::uint32_t picked = (a & mask) | (b & ~mask);
        float result;
        std::memcpy (&result, &picked, sizeof result);
        return result;
    }

    // Lane-wise forms: each takes `lanes` values from each pointer and writes as many. Each step
    // is a loop over the lanes without branches, which GCC turns into one SSE operation, four
    // floats wide. A select stays a select only in a loop of its own, its values computed in an
    // earlier loop: GCC otherwise moves arithmetic into the sides of the select (one side's only
    // use, or an operation it can fold with a constant side), and, as float arithmetic may trap,
    // then keeps the branch.
    constexpr int lanes = 4;

    // std::max (v, floor) and std::min (v, ceiling), NaN and all, as selects between values:
    // the library's forms pick a reference, which leaves a branch in a loop of them.
    inline float atLeast (float v, float floor) noexcept { return v < floor ? floor : v; }
    inline float atMost (float v, float ceiling) noexcept { return ceiling < v ? ceiling : v; }

    // 2^y in each lane, bit for bit what exp2 gives.
    inline void exp2 (const float* y, float* result) noexcept
    {
        std::int32_t whole[lanes];
        float fraction[lanes];

        float limited[lanes];

        for (int c = 0; c < lanes; ++c)
            limited[c] = atMost (atLeast (y[c], -126.0f), 126.0f);

        for (int c = 0; c < lanes; ++c)
        {
            whole[c] = static_cast<std::int32_t> (limited[c] + std::copysign (0.5f, limited[c]));
            fraction[c] = limited[c] - static_cast<float> (whole[c]);
        }

        std::uint32_t scaleBits[lanes];

        for (int c = 0; c < lanes; ++c)
            scaleBits[c] = static_cast<std::uint32_t> (whole[c] + 127) << 23;

        float scale[lanes];
        std::memcpy (scale, scaleBits, sizeof scale);

        for (int c = 0; c < lanes; ++c)
            result[c] = exp2OfFraction (fraction[c]) * scale[c];
    }

    // tanh in each lane, bit for bit what tanh gives: every branch's value is computed and the
    // lane picks its own.
    inline void tanh (const float* x, float* result) noexcept
    {
        float a[lanes], exponent[lanes], powerOfTwo[lanes];

        for (int c = 0; c < lanes; ++c)
        {
            a[c] = std::abs (x[c]);
            exponent[c] = twoOverLn2 * a[c];
        }

        exp2 (exponent, powerOfTwo);

        float nearZero[lanes], middle[lanes], saturated[lanes];

        for (int c = 0; c < lanes; ++c)
        {
            nearZero[c] = tanhNearZero (x[c]);
            middle[c] = std::copysign (tanhOfMagnitude (powerOfTwo[c]), x[c]);
            saturated[c] = std::copysign (1.0f, x[c]);
        }

        for (int c = 0; c < lanes; ++c)
        {
            const float far = a[c] > 9.0f ? saturated[c] : middle[c];
            result[c] = a[c] < 0.625f ? nearZero[c] : far;
        }
    }

    // x^y in each lane for x > 0, as 2^(y log2 x), within 1e-6 relative of the exact power for
    // x of 1e-4 .. 1e4 and y of -1 .. 1. A NaN x gives NaN. Zero, negative, subnormal and
    // infinite x give finite nonsense: callers keep x at or above a floor.
    inline void pow (const float* x, const float* y, float* result) noexcept
    {
        // x = 2^e m with m in sqrt 1/2 .. sqrt 2, so that log2 m stays within -0.5 .. 0.5: the
        // offset moves the mantissa's split point from 1 to sqrt 1/2.
        constexpr std::uint32_t sqrtHalfBits = 0x3f3504f3;
        std::uint32_t bits[lanes];
        std::memcpy (bits, x, sizeof bits);

        std::int32_t e[lanes];
        std::uint32_t mantissaBits[lanes];

        for (int c = 0; c < lanes; ++c)
        {
            const auto offset = static_cast<std::int32_t> (bits[c] - sqrtHalfBits);
            e[c] = offset >> 23;
            mantissaBits[c] = (static_cast<std::uint32_t> (offset) & 0x007fffffu) + sqrtHalfBits;
        }

        float m[lanes];
        std::memcpy (m, mantissaBits, sizeof m);

        // log2 m = 2 / ln 2 atanh t with t = (m - 1) / (m + 1), |t| <= 0.172: the series to t^9
        // leaves an error below 1e-9.
        float exponent[lanes];

        for (int c = 0; c < lanes; ++c)
        {
            const float t = (m[c] - 1.0f) / (m[c] + 1.0f);
            const float s = t * t;
            const float log2m = t * (2.8853900817779268f + s * (0.9617966939259756f + s * (0.5770780163555854f
                                 + s * (0.4121985831111324f + s * 0.3205988979753252f))));
            exponent[c] = y[c] * (static_cast<float> (e[c]) + log2m);
        }

        exp2 (exponent, result);

        // x - x is 0 for any finite x and NaN for NaN, which the sum passes on.
        for (int c = 0; c < lanes; ++c)
            result[c] += x[c] - x[c];
    }
}
