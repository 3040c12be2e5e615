#pragma once

#include <atomic>

// How every reader (engine, edit actions, editor) interprets a raw parameter value.
// A null pointer reads as 0: switch off, index 0, number 0.
namespace ParameterReading
{
    inline float number (const std::atomic<float>* raw) noexcept
    {
        return raw != nullptr ? raw->load (std::memory_order_relaxed) : 0.0f;
    }

    // A switch is on strictly above 0.5, so exactly 0.5 reads as off.
    inline bool isOn (const std::atomic<float>* raw) noexcept
    {
        return number (raw) > 0.5f;
    }

    // A choice index is truncated toward zero, never rounded.
    inline int index (const std::atomic<float>* raw) noexcept
    {
        return static_cast<int> (number (raw));
    }

    // For readers that need another fallback than 0 for a missing parameter.
    inline int indexOr (const std::atomic<float>* raw, int fallback) noexcept
    {
        return raw != nullptr ? index (raw) : fallback;
    }
}
