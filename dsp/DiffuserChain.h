#pragma once

#include <cmath>
#include <vector>

// Four allpass delay buffers in series order, each with its read/write index.
struct DiffuserChain
{
    static constexpr int numStages = 4;

    std::vector<float> buffers[numStages];
    int indices[numStages] {};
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
    float x = input;

    for (int k = 0; k < DiffuserChain::numStages; ++k)
    {
        auto& buffer = chain.buffers[k];

        if (buffer.empty())
            continue;

        // y = d - g v with v = x + g d, written as (1 - g^2) d - g x: the same allpass with half
        // the operations between its input and its output, which the four stages chain.
        auto& index = chain.indices[k];
        const float delayed = buffer[static_cast<size_t> (index)];
        buffer[static_cast<size_t> (index)] = x + g * delayed;
        x = (1.0f - g * g) * delayed - g * x;

        if (++index >= static_cast<int> (buffer.size()))
            index = 0;
    }

    if (! std::isfinite (x))
    {
        clearDiffuser (chain);
        return std::isfinite (input) ? input : 0.0f;
    }

    return input + amount * (x - input);
}
