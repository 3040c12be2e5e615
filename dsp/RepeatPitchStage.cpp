/*
 * Prepares the four pitch shifters and derives, once per block, the settings that the per-sample
 * code reads.
 */
#include "RepeatPitchStage.h"

#include <algorithm>

void RepeatPitchStage::prepare (double sampleRate)
{
    for (auto* shifter : { &pitchShifterLeft, &pitchShifterRight, &octaveShifterLeft, &octaveShifterRight })
        shifter->prepare (sampleRate);

    // A 140 Hz corner at every usual rate, kept below the Nyquist limit at very low ones.
    const double corner = std::min (0.45 * sampleRate, 140.0);
    // At 48 kHz this is about 0.982, the share of the low-pass state kept per sample.
    octaveHighPassCoefficient = static_cast<float> (std::exp (-2.0 * 3.141592653589793 * corner / sampleRate));
    resetFilters();
}

void RepeatPitchStage::clearChannel (int channel) noexcept
{
    if (channel == 0)
    {
        pitchShifterLeft.clear();
        octaveShifterLeft.clear();
    }
    else
    {
        pitchShifterRight.clear();
        octaveShifterRight.clear();
    }
}

void RepeatPitchStage::resetFilters() noexcept
{
    octaveHighPassLeft = octaveHighPassRight = 0.0f;
    // Index -1 matches no repeat, so the next windowed step is folded afresh.
    pitchWindowCache[0] = pitchWindowCache[1] = {};
}

void RepeatPitchStage::setBlock (float semitones, float window, float grainMs, int mode, bool bucketBrigade) noexcept
{
    block.semitones = semitones;
    block.window = window;
    block.grainMs = grainMs;
    block.mode = mode;
    block.direct = bucketBrigade && std::abs (semitones) >= 0.001f;
    // A shift of 7 gives -5 and -7 gives 5; 0 takes the upward branch to 12.
    block.octaveSemitones = semitones > 0.0f ? semitones - 12.0f : semitones + 12.0f;
}
