#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The two delay lines, left and right: ten seconds each plus a margin, written at one shared
// index and read at fractional positions behind it.
class DelayLines
{
public:
    DelayLines() = default;
    DelayLines (const DelayLines&) = delete;   // it keeps pointers into its own lines
    DelayLines& operator= (const DelayLines&) = delete;

    std::vector<float> delayLineLeft, delayLineRight;
    int delayLineLength = 0;   // 0 until prepared: the block driver does nothing before that
    int delayWriteIndex = 0;

    // Sizes both lines for the rate (allocates) and silences them.
    void prepare (double sampleRate);

    // Silences one line (0 left, any other value right) without touching the write index.
    void clearChannel (int channel) noexcept;

    bool isPrepared() const noexcept { return delayLineLength > 0; }

    // The longest delay a read may use, in samples.
    double maxDelay() const noexcept { return longestDelay; }

    // 1 below one sample, the longest delay above it; a non-finite delay reads as the shortest.
    double clampDelay (double delaySamples) const noexcept
    {
        if (! (delaySamples >= 1.0))
            return 1.0;

        return std::min (delaySamples, longestDelay);
    }

    // One linearly interpolated read, delaySamples behind the sample about to be written: a delay
    // of one sample returns the value written in the previous sample.
    float read (int channel, double delaySamples) const noexcept
    {
        return readClamped (channel, clampDelay (delaySamples));
    }

    // The same for a delay already limited by clampDelay. `ahead` reads for a sample that many
    // samples after the one about to be written, before the write index has moved there; the
    // delay must then exceed it, so that the read finds only samples already written.
    float readClamped (int channel, double delaySamples, int ahead = 0) const noexcept
    {
        const float* line = lines[channel];
        double position = (delayWriteIndex + ahead) - delaySamples;

        if (position < 0.0)
            position += length;

        auto i = static_cast<int> (position);
        const auto fraction = static_cast<float> (position - i);

        // A delay a hair above the write index gives a position within rounding of the length,
        // which adding the length rounds up to exactly the length: wrap it.
        if (i >= delayLineLength)
            i -= delayLineLength;

        // The sample after the last one is the first: the line is circular.
        const int j = i + 1 < delayLineLength ? i + 1 : 0;
        const float a = line[i];
        return a + (line[j] - a) * fraction;
    }

    void write (int channel, float value) noexcept
    {
        lines[channel][delayWriteIndex] = value;
    }

    void advance() noexcept
    {
        if (++delayWriteIndex >= delayLineLength)
            delayWriteIndex = 0;
    }

private:
    // Derived once in prepare: the per-sample reads use them directly.
    float* lines[2] { nullptr, nullptr };
    double length = 0.0;
    double longestDelay = 1.0;
};
