/*
 * Allocates the shifter's buffer for the rate and returns its recording and reading state to the
 * start.
 */
#include "GrainPitchShifter.h"

void GrainPitchShifter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    length = std::max (4096, static_cast<int> (0.25 * sampleRate));
    buffer.assign (static_cast<size_t> (length), 0.0f);
    clear();
}

void GrainPitchShifter::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePos = 0;
    grainPhase = 0.0;
    // NaN equals nothing, so the next updateRatio recomputes even for unchanged semitones.
    lastSemitones = std::numeric_limits<float>::quiet_NaN();
    ratio = 1.0;
    lastGrainMs = -1.0f;
    smoothedGrain = -1.0;
    phaseIncrement = 0.0;
    grainSettled = false;
}
