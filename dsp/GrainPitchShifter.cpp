#include "GrainPitchShifter.h"

#include <algorithm>
#include <array>

void GrainPitchShifter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    buffer.assign (static_cast<size_t> (std::max (4096, static_cast<int> (0.25 * sampleRate))), 0.0f);
    clear();
}

void GrainPitchShifter::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePos = 0;
    grainPhase = 0.0;
    lastSemitones = std::numeric_limits<float>::quiet_NaN();
    ratio = 1.0;
    phaseIncrement = 0.0;
    lastGrainMs = -1.0f;
    smoothedGrain = -1.0;
}

namespace
{
    // Entries for phases 0..1 and one beyond, so that a phase of exactly 1 still interpolates.
    struct GrainWindowTable
    {
        static constexpr int size = 4096;
        std::array<float, size + 2> weights {};

        GrainWindowTable()
        {
            for (int i = 0; i < size + 2; ++i)
            {
                const float u = static_cast<float> (static_cast<double> (i) / size) * 3.14159265f;
                const float a = std::sin (u);
                const float b = std::abs (std::cos (u));
                weights[static_cast<size_t> (i)] = a / std::max (a + b, 0.001f);
            }
        }
    };

    // Built when the library loads, never on the audio thread.
    const GrainWindowTable grainWindowTable;
}

const float* GrainPitchShifter::windowTable() noexcept
{
    static_assert (GrainWindowTable::size == windowTableSize);
    return grainWindowTable.weights.data();
}
