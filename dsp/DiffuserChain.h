#pragma once

#include "StagePassBuffers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Four allpass delay buffers in series order, each with its read/write index.
struct DiffuserChain
{
    static constexpr int numStages = 4;

    std::vector<float> buffers[numStages];
    int indices[numStages] {};
    int lengths[numStages] {};   // the buffers' sizes, 0 until prepared, kept for the sample loop
};

// Sizes one chain for the rate (the right chain 1.13 times longer, so the channels decorrelate)
// and silences it. Allocates: preparation only.
void prepareDiffuser (DiffuserChain&, double sampleRate, bool rightChannel);

// Silences a chain without changing its sizes.
void clearDiffuser (DiffuserChain&) noexcept;

// One allpass of one sample: the buffer slot gives the delayed sample and records the stage's
// input; the stage input moves on to the next stage and `offset` gathers the output's part from
// the delayed samples.
forcedinline void allpassStep (float& slot, float& stageInput, float& offset, float g, float directGain) noexcept
{
    const float delayed = slot;
    slot = stageInput + g * delayed;
    stageInput = directGain * delayed - g * stageInput;
    offset = directGain * delayed - g * offset;
}

// One sample through the chain's four allpasses with coefficient g, blended in by `amount`. The
// allpasses run whatever the amount, so their buffers are current when diffusion is raised; a
// chain whose content has turned non-finite is emptied and passes its input for the sample.
//
// Each allpass gives y = d - g v with v = x + g d, that is (1 - g^2) d - g x, and no delayed d
// depends on this sample's input. So the chain's output is (-g)^4 x plus a sum of the delayed
// samples: computed that way the input reaches the output through one multiply and one add,
// while the stage inputs that the buffers record follow beside it.
inline float diffuse (DiffuserChain& chain, float input, float g, float amount) noexcept
{
    const float directGain = 1.0f - g * g;
    float stageInput = input;
    float inputGain = 1.0f, offset = 0.0f;

    for (int k = 0; k < DiffuserChain::numStages; ++k)
    {
        const int length = chain.lengths[k];

        if (length == 0)
            continue;

        auto& index = chain.indices[k];
        allpassStep (chain.buffers[k][static_cast<size_t> (index)], stageInput, offset, g, directGain);
        inputGain *= -g;   // the output's gain on this sample's input

        if (++index >= length)
            index = 0;
    }

    const float x = inputGain * input + offset;

    if (! std::isfinite (x))
    {
        clearDiffuser (chain);
        return std::isfinite (input) ? input : 0.0f;
    }

    return input + amount * (x - input);
}

// A run of samples through the chain, the same arithmetic as `diffuse` for each sample, but
// each allpass over the whole run before the next: a run no longer than the shortest buffer
// never reads what the run itself wrote, so an allpass's loop carries nothing from one sample to
// the next and runs several samples at once. `signal` holds the run with the given stride and is
// diffused in place. False, with nothing done, for a run longer than a buffer.
inline bool diffuseRun (DiffuserChain& chain, float* signal, int stride, int numSamples, float g, float amount) noexcept
{
    if (numSamples > StagePassBuffers::length)
        return false;

    for (int k = 0; k < DiffuserChain::numStages; ++k)
        if (chain.lengths[k] != 0 && chain.lengths[k] < numSamples)
            return false;

    const float directGain = 1.0f - g * g;
    float stageInput[StagePassBuffers::length], offset[StagePassBuffers::length];
    float inputGain = 1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        stageInput[i] = signal[i * stride];
        offset[i] = 0.0f;
    }

    for (int k = 0; k < DiffuserChain::numStages; ++k)
    {
        const int length = chain.lengths[k];

        if (length == 0)
            continue;

        float* buffer = chain.buffers[k].data();
        auto& index = chain.indices[k];

        // The run in at most two stretches: up to the buffer's end, then from its start.
        for (int i = 0; i < numSamples;)
        {
            const int stretch = std::min (numSamples - i, length - index);
            float* at = buffer + index;

            for (int j = 0; j < stretch; ++j)
                allpassStep (at[j], stageInput[i + j], offset[i + j], g, directGain);

            i += stretch;
            index += stretch;

            if (index >= length)
                index = 0;
        }

        inputGain *= -g;
    }

    // The chain's outputs; a non-finite one (never reached from finite input and buffers)
    // empties the chain and passes its input, as the sample-wise form does.
    int nonFinite = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        offset[i] += inputGain * signal[i * stride];
        nonFinite += std::isfinite (offset[i]) ? 0 : 1;
    }

    const bool allFinite = nonFinite == 0;

    for (int i = 0; i < numSamples; ++i)
    {
        float& sample = signal[i * stride];
        const float input = sample;
        const float x = offset[i];

        if (! allFinite && ! std::isfinite (x))
        {
            clearDiffuser (chain);
            sample = std::isfinite (input) ? input : 0.0f;
            continue;
        }

        sample = input + amount * (x - input);
    }

    return true;
}
