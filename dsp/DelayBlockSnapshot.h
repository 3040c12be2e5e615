#pragma once

#include "ToneFilter.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// The block's derived gains and coefficients. Each block builds one; the per-sample loop moves
// linearly from the previous block's copy to this one, so a change of any of these values (a
// mute included) becomes a ramp over one block instead of a step.
struct DelayBlockSnapshot
{
    bool valid = false;
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    float mixLeft = 0.5f, mixRight = 0.5f;
    float feedbackLeft = 0.0f, feedbackRight = 0.0f;   // already shaped by the falloff curve
    float crossfeedAmount = 0.0f;
    float stereoWidth = 1.0f;
    float smearAmount = 0.0f;
    float smearCoefficient = 0.0f;
    float limiterThresholdGain = 1.0f;
    float toneAtFeedback = 1.0f, toneAtOutput = 0.0f;
    float diffusionAmount = 0.0f;
    float diffusionCoefficient = 0.45f;
    float bbdLimiterGain = 0.5f;
    float companderAmount = 0.0f;
    ToneCoefficients toneLeft, toneRight;
    float unusedPadding = 0.0f;   // rounds the interpolated fields up to whole vectors (see below)

    // True when every interpolated field is the same in both, so that interpolating between them
    // would give `current` in every sample.
    bool sameValuesAs (const DelayBlockSnapshot& o) const noexcept
    {
        return inputGain == o.inputGain && outputGain == o.outputGain && mixLeft == o.mixLeft
            && mixRight == o.mixRight && feedbackLeft == o.feedbackLeft && feedbackRight == o.feedbackRight
            && crossfeedAmount == o.crossfeedAmount && stereoWidth == o.stereoWidth
            && limiterThresholdGain == o.limiterThresholdGain && toneAtFeedback == o.toneAtFeedback
            && toneAtOutput == o.toneAtOutput && diffusionAmount == o.diffusionAmount
            && diffusionCoefficient == o.diffusionCoefficient && bbdLimiterGain == o.bbdLimiterGain
            && companderAmount == o.companderAmount && smearAmount == o.smearAmount
            && smearCoefficient == o.smearCoefficient && toneLeft == o.toneLeft && toneRight == o.toneRight;
    }

    // previous + g (current - previous) for every field the loop reads per sample; the tone norms
    // are derived from the interpolated gains and damping.
    static DelayBlockSnapshot interpolate (const DelayBlockSnapshot& previous,
                                           const DelayBlockSnapshot& current, float g) noexcept
    {
        DelayBlockSnapshot s;
        interpolateRun (previous, current, &g, &s, 1);
        return s;
    }

    // interpolate() for each of `count` weights at once, into `out`, which must not overlap the
    // two ends.
    static void interpolateRun (const DelayBlockSnapshot& previous, const DelayBlockSnapshot& current,
                                const float* g, DelayBlockSnapshot* out, int count) noexcept
    {
        InterpolatedFields from, difference;
        std::memcpy (&from, &previous.inputGain, sizeof (InterpolatedFields));
        std::memcpy (&difference, &current.inputGain, sizeof (InterpolatedFields));

        for (int k = 0; k < interpolatedFieldCount; ++k)
            difference.values[k] -= from.values[k];

        const bool valid = current.valid;

        for (int i = 0; i < count; ++i)
        {
            InterpolatedFields mixed;

            for (int k = 0; k < interpolatedFieldCount; ++k)
                mixed.values[k] = from.values[k] + g[i] * difference.values[k];

            out[i].valid = valid;
            std::memcpy (&out[i].inputGain, &mixed, sizeof (InterpolatedFields));
            ToneCoefficients::updateNorms (out[i].toneLeft, out[i].toneRight);
        }
    }

    // Every field from inputGain to the end lies side by side as floats (checked below), so they
    // are interpolated as one array, which the compiler runs four at a time. The norms are
    // interpolated with them and then derived afresh. The padding makes the array a whole number
    // of vectors: with a partial one at its end, the copy into the run's snapshots reads a vector
    // across the ends of several just-written ones, which the processor cannot forward, and each
    // sample waits for them to reach the cache.
    static constexpr int plainFieldCount = 17;
    static constexpr int interpolatedFieldCount = plainFieldCount + 2 * 7 + 1;

    struct InterpolatedFields
    {
        float values[interpolatedFieldCount];
    };
};

static_assert (std::is_standard_layout_v<DelayBlockSnapshot> && std::is_trivially_copyable_v<DelayBlockSnapshot>);
static_assert (sizeof (ToneCoefficients) == 7 * sizeof (float));
static_assert (offsetof (DelayBlockSnapshot, toneLeft)
               == offsetof (DelayBlockSnapshot, inputGain) + DelayBlockSnapshot::plainFieldCount * sizeof (float));
static_assert (offsetof (DelayBlockSnapshot, toneRight) == offsetof (DelayBlockSnapshot, toneLeft) + sizeof (ToneCoefficients));
static_assert (offsetof (DelayBlockSnapshot, unusedPadding) == offsetof (DelayBlockSnapshot, toneRight) + sizeof (ToneCoefficients));
static_assert (sizeof (DelayBlockSnapshot) == offsetof (DelayBlockSnapshot, unusedPadding) + sizeof (float));
static_assert (DelayBlockSnapshot::interpolatedFieldCount % 4 == 0);
static_assert (sizeof (DelayBlockSnapshot::InterpolatedFields)
               == sizeof (DelayBlockSnapshot) - offsetof (DelayBlockSnapshot, inputGain));
