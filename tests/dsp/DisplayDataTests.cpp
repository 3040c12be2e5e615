/*
 * Feeds samples straight into publishOutputSample, without running audio blocks, and checks the
 * three display stores: the scope, the history points and the coarse history that folds eight
 * points into one. The fixture prepares the rings and publishes whole points of a known peak; the
 * tests then look at the rings directly or through getScopeSamples and getWetHistory. Every value
 * is therefore known in advance, and index limits, wrapping and resampling can be checked by
 * number. The construction test stands apart from the fixture because it needs control of the
 * memory under the processor.
 */
#include "processor/KorvidAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace
{
    // GoogleTest builds a new fixture for each test, so the processor and its rings are never
    // shared between tests.
    class DisplayData : public testing::Test
    {
    protected:
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();

        // The rate is stored first because resetDisplayRings works out the samples per history
        // point from it. Call this before publishPoint, which relies on that spacing.
        void prepareRings (double sampleRate)
        {
            processor->currentSampleRate.store (sampleRate);
            processor->resetDisplayRings();
        }

        // One history point per value: its samples are quiet apart from one sample at the peak.
        void publishPoint (float peakLeft, float peakRight)
        {
            // Exactly one point is completed only if the previous one ended on its boundary; loose
            // samples published before would shift the peaks into other points.
            const int samples = processor->samplesPerHistoryPoint;

            for (int i = 0; i < samples; ++i)
            {
                // The right channel is published negated, so the history gives the expected value
                // only if it takes magnitudes. A peak below 0.01 is hidden by the quiet samples:
                // publishPoint (0, 0) yields a point of 0.01.
                const bool peakSample = i == samples / 2;
                processor->publishOutputSample (peakSample ? peakLeft : 0.01f, peakSample ? -peakRight : -0.01f);
            }
        }

        struct History
        {
            std::vector<float> left, right;
        };

        History history (double seconds, int numPoints, int bufferSize = 4096)
        {
            // History values are magnitudes, so -7 can only be a slot that the reader did not
            // write.
            History h { std::vector<float> (static_cast<size_t> (bufferSize), -7.0f),
                        std::vector<float> (static_cast<size_t> (bufferSize), -7.0f) };
            processor->getWetHistory (h.left.data(), h.right.data(), seconds, numPoints);
            return h;
        }
    };
}

TEST_F (DisplayData, HistoryPointSpacingFollowsTheSampleRate)
{
    // The target is 240 points per second with a whole number of samples per point. 8000 / 240 =
    // 33.3 gives 33, hence 242.42 points per second; 100 / 240 rounds to 0 and is raised to 1.
    struct Case { double sampleRate; int samplesPerPoint; double pointsPerSecond; };
    const Case cases[] = { { 44100.0, 184, 239.673913 }, { 48000.0, 200, 240.0 }, { 96000.0, 400, 240.0 },
                           { 8000.0, 33, 242.424242 }, { 100.0, 1, 100.0 } };

    for (const auto& c : cases)
    {
        prepareRings (c.sampleRate);
        EXPECT_EQ (processor->samplesPerHistoryPoint, c.samplesPerPoint) << c.sampleRate;
        EXPECT_NEAR (processor->historyRate.load(), c.pointsPerSecond, 1.0e-6) << c.sampleRate;

        // One sample short of a point: the index must not move until the next sample completes it.
        for (int i = 0; i < c.samplesPerPoint - 1; ++i)
            processor->publishOutputSample (0.5f, 0.5f);

        EXPECT_EQ (processor->wetHistoryWriteIndex.load(), 0) << c.sampleRate;
        processor->publishOutputSample (0.5f, 0.5f);
        EXPECT_EQ (processor->wetHistoryWriteIndex.load(), 1) << c.sampleRate;
    }
}

TEST_F (DisplayData, HistoryKeepsEachChannelsPeakLimitedWhileTheScopeKeepsTheSample)
{
    prepareRings (48000.0);
    publishPoint (3.0f, 0.25f);
    publishPoint (0.0f, 1.2f);

    // 3.0 is limited to 1.5 in the history, while slot 100 of the scope, the middle of the first
    // 200-sample point, keeps both the full 3.0 and the sign of the right channel.
    EXPECT_EQ (processor->wetHistoryLeft[0].load(), 1.5f);
    EXPECT_EQ (processor->wetHistoryRight[0].load(), 0.25f);
    EXPECT_EQ (processor->wetHistoryLeft[1].load(), 0.01f);
    EXPECT_EQ (processor->wetHistoryRight[1].load(), 1.2f);
    EXPECT_EQ (processor->scopeLeft[100].load(), 3.0f);
    EXPECT_EQ (processor->scopeRight[100].load(), -0.25f);
}

TEST_F (DisplayData, CoarseHistoryHoldsTheLargestOfEachEightPoints)
{
    prepareRings (48000.0);
    // Fifteen points: the first eight form a coarse point with maximum 0.7, and the other seven
    // leave the second group open.
    const float peaks[] = { 0.1f, 0.7f, 0.2f, 0.3f, 0.1f, 0.1f, 0.1f, 0.4f, 0.2f, 0.2f, 0.9f, 0.2f, 0.2f, 0.2f, 0.2f };

    for (const float peak : peaks)
        publishPoint (peak, peak * 0.5f);

    EXPECT_EQ (processor->coarseHistoryWriteIndex.load(), 1);
    EXPECT_EQ (processor->coarseHistoryLeft[0].load(), 0.7f);
    EXPECT_EQ (processor->coarseHistoryRight[0].load(), 0.35f);

    // This point adds only 0.01, so the group's maximum stays at the 0.9 published earlier.
    publishPoint (0.0f, 0.0f);   // the eighth point of the second group
    EXPECT_EQ (processor->coarseHistoryWriteIndex.load(), 2);
    EXPECT_EQ (processor->coarseHistoryLeft[1].load(), 0.9f);
}

TEST_F (DisplayData, ScopeGivesTheNewestSamplesOldestFirst)
{
    prepareRings (48000.0);

    for (int i = 0; i < 10000; ++i)   // wraps the ring once
        processor->publishOutputSample (static_cast<float> (i), static_cast<float> (-i));

    struct Case { int asked; int copied; };
    // Requests are held between 0 and the ring's 8192 samples. After 10000 samples, asking for 512
    // starts at 9488, and asking for 9000 starts at 1808, the oldest sample still held.
    const Case cases[] = { { 512, 512 }, { 1, 1 }, { 8192, 8192 }, { 9000, 8192 }, { 0, 0 }, { -4, 0 } };

    for (const auto& c : cases)
    {
        std::vector<float> left (9000, -1.0f), right (9000, 1.0f);
        processor->getScopeSamples (left.data(), right.data(), c.asked);

        for (int i = 0; i < c.copied; ++i)
        {
            ASSERT_EQ (left[static_cast<size_t> (i)], static_cast<float> (10000 - c.copied + i)) << c.asked;
            ASSERT_EQ (right[static_cast<size_t> (i)], -static_cast<float> (10000 - c.copied + i)) << c.asked;
        }

        // Left samples are never negative here, so -1 marks an untouched slot. The buffer has 9000
        // entries to leave a slot to check even after a full copy.
        EXPECT_EQ (left[static_cast<size_t> (c.copied)], -1.0f) << "wrote past the count for " << c.asked;
    }
}

TEST_F (DisplayData, ReadingTheScopeTwiceWithoutAudioGivesTheSameSamples)
{
    prepareRings (44100.0);
    // More samples than are asked for, so a reader that consumed what it returned would give other
    // values the second time.
    for (int i = 0; i < 700; ++i)
        processor->publishOutputSample (0.001f * i, 0.5f);

    std::vector<float> a (512), b (512), c (512), d (512);
    processor->getScopeSamples (a.data(), b.data(), 512);
    processor->getScopeSamples (c.data(), d.data(), 512);

    EXPECT_EQ (a, c);
    EXPECT_EQ (b, d);
}

TEST_F (DisplayData, ShortWindowIsCompressedByMaximumOrStretchedByInterpolation)
{
    // At this rate a point is 200 samples, so 4 s is 960 points. The window begins at point 40,
    // where both ramps are already above the 0.01 of the quiet samples.
    prepareRings (48000.0);

    // 1000 points rising by 0.001; a 4 s window holds the newest 960 of them (40 .. 999).
    for (int j = 0; j < 1000; ++j)
        publishPoint (0.001f * static_cast<float> (j), 0.0005f * static_cast<float> (j));

    const auto compressed = history (4.0, 600);
    // The ramp rises, so the maximum of a group is its last point. Output 0 ends at (960 + 599) /
    // 600 - 1 = 1, which is point 41 or 0.041; output 599 ends at 959, which is point 999.
    for (int i = 0; i < 600; ++i)
    {
        // Output i covers points up to ceil((i + 1) x 960 / 600) - 1 of the window.
        const int lastOfGroup = ((i + 1) * 960 + 599) / 600 - 1;
        ASSERT_NEAR (compressed.left[static_cast<size_t> (i)], 0.001f * static_cast<float> (40 + lastOfGroup), 1.0e-6f) << i;
        ASSERT_NEAR (compressed.right[static_cast<size_t> (i)], 0.0005f * static_cast<float> (40 + lastOfGroup), 1.0e-6f) << i;
    }
    EXPECT_EQ (compressed.left[600], -7.0f);

    const auto stretched = history (4.0, 2048);
    for (int i = 0; i < 2048; ++i)
    {
        // The first and last outputs fall exactly on the first and last points of the window, with
        // linear interpolation between: output 2047 gives t = 959 and so 0.999.
        const double t = i / 2047.0 * 959.0;
        ASSERT_NEAR (stretched.left[static_cast<size_t> (i)], 0.001 * (40.0 + t), 1.0e-5) << i;
    }
}

TEST_F (DisplayData, SingleSpikeLandsInOneCompressedOutput)
{
    prepareRings (48000.0);

    for (int j = 0; j < 960; ++j)
        publishPoint (j == 480 ? 1.0f : 0.0f, 0.0f);

    const auto h = history (4.0, 600);
    int outputsWithTheSpike = 0;

    for (int i = 0; i < 600; ++i)
        outputsWithTheSpike += h.left[static_cast<size_t> (i)] == 1.0f ? 1 : 0;

    // Groups must not overlap: output 299 ends at point 479 and output 300 starts at 480. A shared
    // boundary point would draw the spike twice.
    EXPECT_EQ (outputsWithTheSpike, 1);
    EXPECT_EQ (h.left[300], 1.0f);   // point 480 of 960 sits in the middle
}

TEST_F (DisplayData, LongWindowReadsTheCoarseRing)
{
    prepareRings (48000.0);

    // 100 s at 240 points per second: 24,000 points, read as 3,000 coarse points.
    for (int j = 0; j < 24000; ++j)
        publishPoint (j < 12000 ? 0.2f : 0.6f, 0.1f);

    // Since 24,000 is a multiple of eight, these five start a new group. At 1.4 they would stand
    // out in the last output if the reader included them.
    for (int j = 0; j < 5; ++j)   // not yet folded into a coarse point: not shown
        publishPoint (1.4f, 1.4f);

    const auto h = history (100.0, 600);

    // Each output covers 3000 / 600 = 5 coarse points. The level changes at point 12000, coarse
    // point 1500, which is where output 300 begins.
    EXPECT_FLOAT_EQ (h.left[0], 0.2f);
    EXPECT_FLOAT_EQ (h.left[299], 0.2f);
    EXPECT_FLOAT_EQ (h.left[300], 0.6f);
    EXPECT_FLOAT_EQ (h.left[599], 0.6f);
    EXPECT_FLOAT_EQ (h.right[599], 0.1f);
}

TEST_F (DisplayData, WindowShorterThanOnePointShowsTheNewestPointEverywhere)
{
    prepareRings (48000.0);
    publishPoint (0.3f, 0.1f);
    publishPoint (0.8f, 0.4f);

    // 0.001 s is 0.24 of a point. Zero, negative and NaN windows must take the same path as this
    // one rather than produce an index.
    for (const double seconds : { 0.0, 0.001, -5.0, std::numeric_limits<double>::quiet_NaN() })
    {
        const auto h = history (seconds, 64);

        for (int i = 0; i < 64; ++i)
        {
            ASSERT_EQ (h.left[static_cast<size_t> (i)], 0.8f) << seconds;
            ASSERT_EQ (h.right[static_cast<size_t> (i)], 0.4f) << seconds;
        }
    }
}

TEST_F (DisplayData, HistoryWritesOnlyTheLimitedNumberOfPoints)
{
    prepareRings (48000.0);
    publishPoint (0.5f, 0.5f);

    struct Case { int asked; int written; };
    // A single point is refused like zero and negative counts, and large requests stop at 2048.
    // The slot just after the last written one must still hold the marker.
    const Case cases[] = { { 1, 0 }, { 0, 0 }, { -3, 0 }, { 2, 2 }, { 3000, 2048 } };

    for (const auto& c : cases)
    {
        const auto h = history (10.0, c.asked);

        for (int i = 0; i < c.written; ++i)
            ASSERT_NE (h.left[static_cast<size_t> (i)], -7.0f) << c.asked;

        EXPECT_EQ (h.left[static_cast<size_t> (c.written)], -7.0f) << c.asked;
        EXPECT_EQ (h.right[static_cast<size_t> (c.written)], -7.0f) << c.asked;
    }
}

TEST_F (DisplayData, EveryWindowStaysInsideTheRings)
{
    prepareRings (44100.0);
    for (int j = 0; j < 300; ++j)
        publishPoint (0.5f, 0.5f);

    // Windows from a fraction of a point to beyond the whole ring, around the switch to the
    // coarse ring; the values must all come from the rings (0 or 0.5).
    for (const double seconds : { 0.01, 1.0, 40.0, 41.0, 1100.0, 1.0e6, std::numeric_limits<double>::infinity() })
        for (const int points : { 2, 3, 600, 2048 })
        {
            const auto h = history (seconds, points);

            for (int i = 0; i < points; ++i)
            {
                const float v = h.left[static_cast<size_t> (i)];
                ASSERT_TRUE (v >= 0.0f && v <= 0.5f) << seconds << " s, " << points << " points: " << v;
            }
        }
}

TEST_F (DisplayData, PreparationClearsEveryRing)
{
    prepareRings (48000.0);
    for (int j = 0; j < 2000; ++j)
        publishPoint (0.9f, 0.9f);
    // Leaves a point open with a peak of 0.9, for the leak check at the end.
    for (int i = 0; i < 50; ++i)   // half a point
        processor->publishOutputSample (0.9f, 0.9f);

    prepareRings (96000.0);

    EXPECT_EQ (processor->scopeWriteIndex.load(), 0);
    EXPECT_EQ (processor->wetHistoryWriteIndex.load(), 0);
    EXPECT_EQ (processor->coarseHistoryWriteIndex.load(), 0);

    // The short window reads the fine ring and the long one the coarse ring.
    for (const auto& h : { history (10.0, 600), history (1000.0, 600) })
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ (h.left[static_cast<size_t> (i)], 0.0f);

    std::vector<float> left (8192), right (8192);
    processor->getScopeSamples (left.data(), right.data(), 8192);
    EXPECT_EQ (left, std::vector<float> (8192, 0.0f));

    // A half-filled point from before does not leak into the first new one.
    processor->publishOutputSample (0.2f, 0.2f);
    // At 96 kHz a point is 400 samples: the 0.2 above and these 399 zeros complete exactly one,
    // whose peak would be 0.9 if the old one had survived.
    for (int i = 1; i < 400; ++i)
        processor->publishOutputSample (0.0f, 0.0f);
    EXPECT_EQ (processor->wetHistoryLeft[0].load(), 0.2f);
}

TEST (DisplayDataConstruction, RingsStartAtZeroWhateverTheMemoryHeld)
{
    // Arrays of atomics are not zero-initialised: build the processor over memory full of junk.
    void* memory = ::operator new (sizeof (KorvidAudioProcessor));
    std::memset (memory, 0x5A, sizeof (KorvidAudioProcessor));
    // Placement new leaves the memory to this test, so the destructor and the release are called
    // by hand at the end, in that order. The checks between are EXPECT, which do not return early
    // and skip them.
    auto* processor = new (memory) KorvidAudioProcessor();

    std::vector<float> left (8192, -1.0f), right (8192, -1.0f);
    processor->getScopeSamples (left.data(), right.data(), 8192);
    EXPECT_EQ (left, std::vector<float> (8192, 0.0f));
    EXPECT_EQ (right, std::vector<float> (8192, 0.0f));

    for (const double seconds : { 5.0, 1000.0 })
    {
        // Marked again, as the previous read left zeros that would hide a reader that writes
        // nothing.
        std::fill (left.begin(), left.end(), -1.0f);
        processor->getWetHistory (left.data(), right.data(), seconds, 2048);
        EXPECT_EQ (std::vector<float> (left.begin(), left.begin() + 2048), std::vector<float> (2048, 0.0f)) << seconds;
    }

    for (int source = 0; source < numModSources; ++source)
        EXPECT_EQ (processor->getSourceValue (source), 0.0f);

    // These are the values before any preparation, when the display may already be reading.
    EXPECT_EQ (processor->getDisplayDelayMs (0), 500.0);
    EXPECT_EQ (processor->getDisplayDelayMs (1), 500.0);
    EXPECT_EQ (processor->historyRate.load(), 240.0);
    EXPECT_EQ (processor->samplesPerHistoryPoint, 1);

    processor->~KorvidAudioProcessor();
    ::operator delete (memory);
}

TEST_F (DisplayData, DelayTimeReaderPicksTheChannel)
{
    processor->displayDelayMs[0].store (250.0);
    processor->displayDelayMs[1].store (750.0);

    EXPECT_EQ (processor->getDisplayDelayMs (0), 250.0);
    EXPECT_EQ (processor->getDisplayDelayMs (1), 750.0);
    // Channel 0 is the left one and any other index, even a negative one, reads the right, so no
    // index reaches outside the pair.
    EXPECT_EQ (processor->getDisplayDelayMs (5), 750.0);
    EXPECT_EQ (processor->getDisplayDelayMs (-1), 750.0);
}
