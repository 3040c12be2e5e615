#pragma once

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
