#include "processor/KorvidAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The rings the editor draws from. The audio thread is their only writer; every element and
// index is an atomic with relaxed order, so a reader may see a ring mid-update. That is fine:
// what is read is only ever drawn.

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;
    constexpr int historyPointsPerCoarsePoint = 8;
    constexpr int maxHistoryOutputPoints = 2048;
    constexpr float largestHistoryPeak = 1.5f;

    // Above this many fine points per output point the coarse ring is read, which keeps the
    // compressing loop short for long windows.
    constexpr int finePointsPerOutputLimit = 16;

    template <std::size_t size>
    void clearRing (std::atomic<float> (&ring)[size]) noexcept
    {
        for (auto& element : ring)
            element.store (0.0f, relaxed);
    }

    int advanced (int index, int size) noexcept { return index + 1 == size ? 0 : index + 1; }

    // A window of `span` ring points that ends at the newest one.
    struct HistoryWindow
    {
        const std::atomic<float>* left;
        const std::atomic<float>* right;
        int ringSize;
        int start;
        int span;

        float point (const std::atomic<float>* ring, int j) const noexcept
        {
            return ring[(start + j) % ringSize].load (relaxed);
        }
    };

    // More points than outputs: each output is the peak of its share of the window.
    void compressByMaximum (const HistoryWindow& w, float* left, float* right, int numOutputs) noexcept
    {
        for (int i = 0; i < numOutputs; ++i)
        {
            const auto span = static_cast<std::int64_t> (w.span);
            const int first = static_cast<int> (std::clamp<std::int64_t> (i * span / numOutputs, 0, span - 1));
            const int end = static_cast<int> (std::clamp<std::int64_t> (((i + 1) * span + numOutputs - 1) / numOutputs,
                                                                      first + 1, span));
            float peakLeft = 0.0f, peakRight = 0.0f;

            for (int j = first; j < end; ++j)
            {
                peakLeft = std::max (peakLeft, w.point (w.left, j));
                peakRight = std::max (peakRight, w.point (w.right, j));
            }

            left[i] = peakLeft;
            right[i] = peakRight;
        }
    }

    // Fewer points than outputs: the outputs interpolate linearly between the points.
    void stretchByInterpolation (const HistoryWindow& w, float* left, float* right, int numOutputs) noexcept
    {
        const int lastPoint = w.span - 1;

        for (int i = 0; i < numOutputs; ++i)
        {
            const double t = std::clamp (static_cast<double> (i) / std::max (numOutputs - 1, 1) * lastPoint, 0.0, static_cast<double> (lastPoint));
            const int k = static_cast<int> (t);
            const int k1 = std::min (k + 1, lastPoint);
            const auto fraction = static_cast<float> (t - k);

            const auto between = [&] (const std::atomic<float>* ring)
            {
                const float a = w.point (ring, k);
                return a + (w.point (ring, k1) - a) * fraction;
            };

            left[i] = between (w.left);
            right[i] = between (w.right);
        }
    }
}

//==================================================================================================
void KorvidAudioProcessor::resetDisplayRings() noexcept
{
    const double sampleRate = currentSampleRate.load();

    scopeWriteIndex.store (0);
    clearRing (scopeLeft);
    clearRing (scopeRight);

    samplesPerHistoryPoint = std::max (1, static_cast<int> (std::lround (sampleRate / 240.0)));
    historyRate.exchange (sampleRate / samplesPerHistoryPoint);

    clearRing (wetHistoryLeft);
    clearRing (wetHistoryRight);
    clearRing (coarseHistoryLeft);
    clearRing (coarseHistoryRight);
    wetHistoryWriteIndex.store (0);
    coarseHistoryWriteIndex.store (0);

    historySampleCounter = 0;
    coarsePointCounter = 0;
    std::fill (std::begin (peakAccumulator), std::end (peakAccumulator), 0.0f);
    std::fill (std::begin (coarseMax), std::end (coarseMax), 0.0f);
}

void KorvidAudioProcessor::publishOutputSample (float left, float right) noexcept
{
    const int scopeIndex = scopeWriteIndex.load (relaxed);
    scopeLeft[scopeIndex].store (left, relaxed);
    scopeRight[scopeIndex].store (right, relaxed);
    scopeWriteIndex.store (advanced (scopeIndex, scopeSize), relaxed);
    accumulateHistory (left, right);
}

// The same for a run of output samples: the scope's write index moves once for the run.
void KorvidAudioProcessor::publishOutputRun (const float* left, const float* right, int numSamples) noexcept
{
    int scopeIndex = scopeWriteIndex.load (relaxed);

    for (int i = 0; i < numSamples; ++i)
    {
        scopeLeft[scopeIndex].store (left[i], relaxed);
        scopeRight[scopeIndex].store (right[i], relaxed);
        scopeIndex = advanced (scopeIndex, scopeSize);
    }

    scopeWriteIndex.store (scopeIndex, relaxed);

    // The peaks over each stretch up to the next history point, then the point.
    for (int i = 0; i < numSamples;)
    {
        const int stretch = std::min (numSamples - i, std::max (samplesPerHistoryPoint - historySampleCounter, 1));
        float peakLeft = peakAccumulator[0], peakRight = peakAccumulator[1];

        for (int j = i; j < i + stretch; ++j)
        {
            peakLeft = std::max (peakLeft, std::abs (left[j]));
            peakRight = std::max (peakRight, std::abs (right[j]));
        }

        peakAccumulator[0] = peakLeft;
        peakAccumulator[1] = peakRight;
        historySampleCounter += stretch;
        i += stretch;

        if (historySampleCounter >= samplesPerHistoryPoint)
            completeHistoryPoint();
    }
}

// Each history point is the peak of its samples; each coarse point the largest of its points.
forcedinline void KorvidAudioProcessor::accumulateHistory (float left, float right) noexcept
{
    peakAccumulator[0] = std::max (peakAccumulator[0], std::abs (left));
    peakAccumulator[1] = std::max (peakAccumulator[1], std::abs (right));

    if (++historySampleCounter >= samplesPerHistoryPoint)
        completeHistoryPoint();
}

void KorvidAudioProcessor::completeHistoryPoint() noexcept
{
    historySampleCounter = 0;
    const float pointLeft = std::clamp (peakAccumulator[0], 0.0f, largestHistoryPeak);
    const float pointRight = std::clamp (peakAccumulator[1], 0.0f, largestHistoryPeak);
    peakAccumulator[0] = peakAccumulator[1] = 0.0f;

    const int historyIndex = wetHistoryWriteIndex.load (relaxed);
    wetHistoryLeft[historyIndex].store (pointLeft, relaxed);
    wetHistoryRight[historyIndex].store (pointRight, relaxed);
    wetHistoryWriteIndex.store (advanced (historyIndex, historySize), relaxed);

    coarseMax[0] = std::max (coarseMax[0], pointLeft);
    coarseMax[1] = std::max (coarseMax[1], pointRight);

    if (++coarsePointCounter < historyPointsPerCoarsePoint)
        return;

    coarsePointCounter = 0;
    const int coarseIndex = coarseHistoryWriteIndex.load (relaxed);
    coarseHistoryLeft[coarseIndex].store (coarseMax[0], relaxed);
    coarseHistoryRight[coarseIndex].store (coarseMax[1], relaxed);
    coarseHistoryWriteIndex.store (advanced (coarseIndex, coarseHistorySize), relaxed);
    coarseMax[0] = coarseMax[1] = 0.0f;
}

//==================================================================================================
// A caller asking for fewer than two points gets nothing written rather than two values into
// a smaller buffer.
void KorvidAudioProcessor::getWetHistory (float* left, float* right, double seconds, int numPoints) const noexcept
{
    if (numPoints < 2 || left == nullptr || right == nullptr)
        return;

    const int numOutputs = std::min (numPoints, maxHistoryOutputPoints);
    const double rate = std::max (historyRate.load(), 1.0);

    // At least the newest point. Limited as a double before it becomes an index, so an absurd
    // or undefined length of time still names a window inside the ring (the order of max lets a
    // NaN fall to the one point).
    const double wanted = std::ceil (std::max (1.0, seconds * rate));
    int span = static_cast<int> (std::clamp (wanted, 1.0, static_cast<double> (historySize)));

    HistoryWindow window { wetHistoryLeft, wetHistoryRight, historySize, 0, span };
    int writeIndex = wetHistoryWriteIndex.load (relaxed);

    if (span >= finePointsPerOutputLimit * numOutputs)
    {
        span = std::max (1, span / historyPointsPerCoarsePoint);
        window = { coarseHistoryLeft, coarseHistoryRight, coarseHistorySize, 0, span };
        writeIndex = coarseHistoryWriteIndex.load (relaxed);
    }

    window.start = (window.ringSize - span + writeIndex) % window.ringSize;

    if (span >= numOutputs)
        compressByMaximum (window, left, right, numOutputs);
    else
        stretchByInterpolation (window, left, right, numOutputs);
}

void KorvidAudioProcessor::getScopeSamples (float* left, float* right, int numSamples) const noexcept
{
    if (numSamples <= 0 || left == nullptr || right == nullptr)
        return;

    const int count = std::min (numSamples, scopeSize);
    int index = (scopeWriteIndex.load (relaxed) - count + scopeSize) % scopeSize;

    for (int i = 0; i < count; ++i)
    {
        left[i] = scopeLeft[index].load (relaxed);
        right[i] = scopeRight[index].load (relaxed);
        index = advanced (index, scopeSize);
    }
}

double KorvidAudioProcessor::getDisplayDelayMs (int channel) const noexcept
{
    return displayDelayMs[channel != 0 ? 1 : 0].load();
}
