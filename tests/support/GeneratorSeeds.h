#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace GeneratorSeeds
{
    // The framework generator's step solved backwards: a seed whose next 32-bit draw is the one
    // given (the step keeps 48 bits, a draw is the upper 32 of them).
    inline juce::int64 seedBeforeDraw (std::uint32_t draw)
    {
        const std::uint64_t target = static_cast<std::uint64_t> (draw) << 16;
        const std::uint64_t inverse = 0xdfe05bcb1365ull;   // 0x5deece66d^-1 modulo 2^48
        return static_cast<juce::int64> (((target - 11u) * inverse) & 0xffffffffffffull);
    }
}
