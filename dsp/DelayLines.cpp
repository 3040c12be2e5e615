/*
 * Sizes and silences both circular lines, then caches the pointers and limits that per-sample
 * reads rely on.
 */
#include "DelayLines.h"

#include <algorithm>

void DelayLines::prepare (double sampleRate)
{
    delayLineLength = static_cast<int> (std::ceil (10.0 * sampleRate)) + 16;
    delayLineLeft.assign (static_cast<size_t> (delayLineLength), 0.0f);
    delayLineRight.assign (static_cast<size_t> (delayLineLength), 0.0f);
    delayWriteIndex = 0;

    // Taken only after both assigns, which may move the storage.
    lines[0] = delayLineLeft.data();
    lines[1] = delayLineRight.data();
    length = delayLineLength;
    // At 44100 Hz the length is 441016, so this is 441013.
    longestDelay = static_cast<double> (delayLineLength - 3);
}

void DelayLines::clearChannel (int channel) noexcept
{
    auto& line = channel == 0 ? delayLineLeft : delayLineRight;
    std::fill (line.begin(), line.end(), 0.0f);
}
