/*
 * Sizes and empties the allpass buffers; the sample loops wrap their indices by the stored lengths
 * alone, so each length must equal its buffer's size.
 */
#include "DiffuserChain.h"

#include <algorithm>

void prepareDiffuser (DiffuserChain& chain, double sampleRate, bool rightChannel)
{
    constexpr double baseMs[DiffuserChain::numStages] { 3.7, 5.3, 8.9, 13.1 };
    const double factor = rightChannel ? 1.13 : 1.0;

    for (int k = 0; k < DiffuserChain::numStages; ++k)
    {
        const auto length = static_cast<int> (factor * baseMs[k] * 0.001 * sampleRate);
        // At 44100 Hz the first stage gets 163 samples on the left and 184 on the right; a length
        // of 0 would make the sample loops skip the stage.
        chain.lengths[k] = std::max (8, length);
        chain.buffers[k].assign (static_cast<size_t> (chain.lengths[k]), 0.0f);
        chain.indices[k] = 0;
    }
}

void clearDiffuser (DiffuserChain& chain) noexcept
{
    for (int k = 0; k < DiffuserChain::numStages; ++k)
    {
        std::fill (chain.buffers[k].begin(), chain.buffers[k].end(), 0.0f);
        chain.indices[k] = 0;
    }
}
