/*
 * Plays a test signal through the whole processor by way of the Engine harness, then reads the
 * scope and history rings back and compares them with the buffers the harness returned. The output
 * is the reference, so the tests need no model of the echo itself. The last test checks that a
 * second preparation empties what the first run left.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The display rings as the engine fills them: they hold the processor's final output.

namespace
{
    // The channels differ so that swapped ones would show: left is a 220 Hz sine, right is silent
    // but for a click every 3000 samples.
    EngineTest::Stereo sineWithClicks (size_t numSamples, double sampleRate)
    {
        EngineTest::Stereo s (numSamples);

        for (size_t i = 0; i < numSamples; ++i)
        {
            s.left[i] = 0.3f * std::sin (static_cast<float> (2.0 * juce::MathConstants<double>::pi * 220.0 * static_cast<double> (i) / sampleRate));
            s.right[i] = i % 3000 == 0 ? 0.9f : 0.0f;
        }

        return s;
    }
}

TEST (DisplayDataInEngine, ScopeHoldsExactlyTheOutput)
{
    EngineTest::Engine engine (48000.0);
    engine.set ("feedbackL", 0.6f);
    engine.set ("outputLevel", -3.0f);
    engine.set ("delayL", 20.0f);
    engine.set ("delayR", 31.0f);

    // The engine is not prepared again between sizes. Each run publishes 8192 samples, a full
    // scope, so nothing of the previous run remains.
    for (const int blockSize : { 512, 1, 300, 4096 })
    {
        const auto output = engine.run (sineWithClicks (8192, 48000.0), blockSize);

        std::vector<float> left (8192), right (8192);
        engine->getScopeSamples (left.data(), right.data(), 8192);

        EXPECT_EQ (left, output.left) << "blocks of " << blockSize;
        EXPECT_EQ (right, output.right) << "blocks of " << blockSize;
    }
}

TEST (DisplayDataInEngine, HistoryTakesOnePeakPointPerIntervalAtEveryRate)
{
    struct Case { double sampleRate; int samplesPerPoint; };
    // The spacing is the rate over 240, rounded: 44100 / 240 = 183.75 gives 184.
    const Case cases[] = { { 44100.0, 184 }, { 48000.0, 200 }, { 96000.0, 400 } };

    for (const auto& c : cases)
    {
        EngineTest::Engine engine (c.sampleRate);

        const int points = 40;
        // The 17 extra samples open a 41st point that must stay unpublished, so the index stops at
        // 40.
        const auto output = engine.run (sineWithClicks (static_cast<size_t> (points * c.samplesPerPoint + 17), c.sampleRate));

        EXPECT_EQ (engine->samplesPerHistoryPoint, c.samplesPerPoint);
        EXPECT_NEAR (engine->historyRate.load(), c.sampleRate / c.samplesPerPoint, 1.0e-9);
        EXPECT_EQ (engine->wetHistoryWriteIndex.load(), points) << c.sampleRate;
        EXPECT_EQ (engine->coarseHistoryWriteIndex.load(), points / 8) << c.sampleRate;

        for (int p = 0; p < points; ++p)
        {
            const auto from = static_cast<size_t> (p * c.samplesPerPoint);
            const auto to = from + static_cast<size_t> (c.samplesPerPoint);
            EXPECT_EQ (engine->wetHistoryLeft[p].load(), std::min (1.5f, EngineTest::peak (output.left, from, to))) << p;
            EXPECT_EQ (engine->wetHistoryRight[p].load(), std::min (1.5f, EngineTest::peak (output.right, from, to))) << p;
        }
    }
}

TEST (DisplayDataInEngine, PreparingAgainClearsWhatTheAudioLeft)
{
    EngineTest::Engine engine (48000.0);
    engine.run (sineWithClicks (48000, 48000.0));
    engine.prepare (96000.0, 512);

    // Filled with -1 so that the zeros must come from the reader.
    std::vector<float> left (2048, -1.0f), right (2048, -1.0f);
    engine->getScopeSamples (left.data(), right.data(), 2048);
    EXPECT_EQ (left, std::vector<float> (2048, 0.0f));

    engine->getWetHistory (left.data(), right.data(), 10.0, 2048);
    EXPECT_EQ (left, std::vector<float> (2048, 0.0f));

    for (int source = 0; source < numModSources; ++source)
        EXPECT_EQ (engine->getSourceValue (source), 0.0f) << source;
}
