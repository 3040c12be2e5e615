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

        float* buffer = chain.buffers[k].data();
        auto& index = chain.indices[k];
        const float delayed = buffer[index];
        buffer[index] = stageInput + g * delayed;
        stageInput = directGain * delayed - g * stageInput;
        offset = directGain * delayed - g * offset;   // the output's part from the delayed samples
        inputGain *= -g;                              // and its gain on this input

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
