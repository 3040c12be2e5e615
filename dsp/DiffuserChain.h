#pragma once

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

// One sample through the chain's four allpasses with coefficient g, blended in by `amount`. The
// allpasses run whatever the amount, so their buffers are current when diffusion is raised; a
// chain whose content has turned non-finite is emptied and passes its input for the sample.
inline float diffuse (DiffuserChain& chain, float input, float g, float amount) noexcept
{
    const float directGain = 1.0f - g * g;
    float x = input;

    for (int k = 0; k < DiffuserChain::numStages; ++k)
    {
        const int length = chain.lengths[k];

        if (length == 0)
            continue;

        // y = d - g v with v = x + g d, written as (1 - g^2) d - g x: the same allpass with half
        // the operations between its input and its output, which the four stages chain.
        float* buffer = chain.buffers[k].data();
        auto& index = chain.indices[k];
        const float delayed = buffer[index];
        buffer[index] = x + g * delayed;
        x = directGain * delayed - g * x;

        if (++index >= length)
            index = 0;
    }

    if (! std::isfinite (x))
    {
        clearDiffuser (chain);
        return std::isfinite (input) ? input : 0.0f;
    }

    return input + amount * (x - input);
}
