#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    // The index of the largest |sample| in [from, to).
    size_t loudestIndex (const std::vector<float>& x, size_t from, size_t to)
    {
        size_t best = from;

        for (size_t i = from; i < std::min (to, x.size()); ++i)
            if (std::abs (x[i]) > std::abs (x[best]))
                best = i;

        return best;
    }
}

TEST (DelayLines, EchoLandsOnTheDelayTimeAtEveryRate)
{
    for (const double rate : commonRates)
        for (const float ms : { 10.0f, 250.0f, 1000.0f })
        {
            Engine engine (rate);
            engine.wetOnly();
            engine.set ("feedbackL", 0.5f);
            engine.set ("feedbackR", 0.5f);
            engine.setDelays (ms);
            engine.runSilence (0.1);   // settle the delay time and the wet gain

            const size_t d = samplesFor (ms, rate);
            const auto out = engine.run (impulse (3 * d + 100, 0, 0.5f));

            for (size_t k = 1; k <= 2; ++k)
            {
                EXPECT_EQ (loudestIndex (out.left, k * d - d / 2, k * d + d / 2), k * d) << rate << " Hz, " << ms << " ms";
                EXPECT_EQ (loudestIndex (out.right, k * d - d / 2, k * d + d / 2), k * d) << rate << " Hz, " << ms << " ms";
            }

            // Full wet leaves the dry signal far below -90 dB: the wet-gain smoother settles
            // within single-precision rounding of 1.
            EXPECT_LT (peak (out.left, 0, d - 1), 1.0e-5f) << "nothing before the first echo";
        }
}

TEST (DelayLines, SyncedEchoFollowsTheHostTempo)
{
    struct Case { float bpm; int division; double expectedMs; };
    const Case cases[] = {
        { 120.0f, 9, 500.0 },   // 1/4
        { 100.0f, 9, 600.0 },
        { 150.0f, 6, 200.0 },   // 1/8
        { 150.0f, 8, 300.0 },   // 1/8D
    };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            Engine engine (rate);
            engine.attachPlayHead().bpm = c.bpm;
            engine.wetOnly();
            engine.set ("timingMode", 1.0f);
            engine.set ("syncDivL", static_cast<float> (c.division));
            engine.set ("syncDivR", static_cast<float> (c.division));
            engine.runSilence (0.1);

            EXPECT_DOUBLE_EQ (engine->displayDelayMs[0].load(), c.expectedMs);

            const size_t d = samplesFor (c.expectedMs, rate);
            const auto out = engine.run (impulse (d + 200, 0, 0.5f));
            EXPECT_EQ (loudestIndex (out.left, 1, d + 200), d) << c.bpm << " BPM at " << rate;
            EXPECT_EQ (loudestIndex (out.right, 1, d + 200), d) << c.bpm << " BPM at " << rate;
        }
}

// A delay a hair above the write index used to give a read position of exactly the line
// length: 70 ms at 44.1 kHz and 9 ms at 48 kHz are two such delays.
TEST (DelayLines, ReadPositionWithinRoundingOfTheLengthWrapsToTheStart)
{
    struct Case { double rate; double ms; };

    for (const auto& c : { Case { 44100.0, 70.0 }, Case { 48000.0, 9.0 } })
    {
        DelayLines lines;
        lines.prepare (c.rate);
        const double delay = c.ms * 0.001 * c.rate;
        lines.delayWriteIndex = static_cast<int> (delay);
        lines.delayLineLeft.front() = 0.75f;
        lines.delayLineLeft.back() = 0.25f;

        // Just below one whole sample past the last slot: the first slot, by circular order.
        EXPECT_NEAR (lines.read (0, delay), 0.75f, 1.0e-6f) << c.ms << " ms at " << c.rate;
    }
}

TEST (DelayLines, InterpolationBetweenTheLastAndFirstSlotsStaysOnTheSignal)
{
    Engine engine (44100.0);
    engine.wetOnly();
    engine.setDelays (100.005f);   // a fractional delay of 4410.2205 samples
    const auto out = engine.run (constant (static_cast<size_t> (11.0 * 44100.0), 0.25f));

    // Once the line is filled, every read sees 0.25 on both sides: the passage over the end of the
    // circular line must not dip toward 0.
    const size_t settled = samplesFor (200.0, 44100.0);
    float lowest = 1.0f;

    for (size_t i = settled; i < out.size(); ++i)
        lowest = std::min (lowest, out.left[i]);

    EXPECT_NEAR (lowest, 0.25f, 1.0e-4f);
}

TEST (DelayLines, AnUnusableDelayTimeReadsAsTheShortestDelay)
{
    for (const int mode : { DelayTimeControl::repitch, DelayTimeControl::jump })
    {
        DelayTimeControl control;
        control.prepare (48000.0, 24000.0, 24000.0);
        DelayTimeRequest request;
        request.timeChangeMode = mode;
        request.delayMs[0] = std::numeric_limits<double>::quiet_NaN();
        request.delayMs[1] = std::numeric_limits<double>::infinity();
        control.updateBlock (request, 480013.0);
        control.updateBlock (request, 480013.0);

        DelayLines lines;
        lines.prepare (48000.0);

        for (int c = 0; c < 2; ++c)
        {
            double effective = 0.0;

            for (int i = 0; i < 2000; ++i)
                control.readChannel (c, lines, 0.0, effective);

            EXPECT_EQ (effective, 1.0) << "mode " << mode << ", channel " << c;
            EXPECT_TRUE (std::isfinite (control.repitchPosition[c]));
        }
    }

    KorvidAudioProcessor processor;
    EXPECT_TRUE (std::isnan (processor.syncDelayMsFromNormalised (std::numeric_limits<float>::quiet_NaN())));
}

TEST (DelayLines, BucketBrigadeSetsAMinimumDelayFromItsStageCount)
{
    struct Case { int stagesIndex; double minimumSamples; };
    const Case cases[] = { { 0, 28.224 }, { 3, 225.792 }, { 6, 1806.336 } };

    for (const auto& c : cases)
    {
        Engine engine (44100.0);
        engine.setDelays (0.05f);
        engine.set ("bucketBrigade", 1.0f);
        engine.set ("bbdStages", static_cast<float> (c.stagesIndex));
        engine.runSilence (0.1);

        EXPECT_NEAR (engine->delayTime.getMinDelay(), c.minimumSamples, 1.0e-9);
        EXPECT_NEAR (engine->delayTime.delayTimeState[0].currentDelay, c.minimumSamples, 1.0e-9);
    }

    Engine off (44100.0);
    off.setDelays (0.05f);
    off.runSilence (0.05);
    EXPECT_EQ (off->delayTime.getMinDelay(), 1.0);
}
