/*
 * Puts the engine under conditions that tend to break audio code: NaN and infinite input, a minute
 * of decay, switch combinations over uneven block sizes, and parameter writes from a second
 * thread. Each test builds its own Engine, so no state passes between them. Random values come
 * from generators with fixed seeds, so the same sequences are drawn on every run; only the
 * interleaving of the two threads varies.
 */
#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace EngineTest;

TEST (Robustness, NonFiniteInputSamplesReadAsSilence)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        Engine engine (48000.0);
        engine.set ("feedbackL", 0.9f);
        engine.set ("feedbackR", 0.9f);
        engine.set ("duck", 0.5f);
        engine.setDelays (20.0f);
        engine.runSilence (0.1);

        // At 48 kHz the 20 ms delay is 960 samples, so the impulse at 0 echoes at 960, 1920 and
        // on, while an echo of the bad left sample would land at 100 + 960 = 1060. The fourth
        // echo, at 3840, shows that the feedback loop still holds good audio.
        auto in = impulse (48000, 0, 0.5f);
        in.left[100] = in.right[200] = bad;
        const auto out = engine.run (in);

        EXPECT_TRUE (allFinite (out)) << bad;
        EXPECT_EQ (out.left[100], 0.0f) << "the bad sample itself is dry silence";
        EXPECT_EQ (out.left[100 + 960], 0.0f) << "and no echo of it";
        EXPECT_GT (std::abs (out.left[960]), 0.2f) << "the echoes of good samples go on";
        EXPECT_GT (std::abs (out.left[4 * 960]), 0.1f);
    }
}

TEST (Robustness, LongDecayNeverOutputsSubnormals)
{
    for (const double rate : commonRates)
    {
        Engine engine (rate);
        engine.set ("feedbackL", 0.985f);
        engine.set ("feedbackR", 0.7f);
        engine.set ("gateEnabled", 1.0f);
        engine.set ("gateRepeats", 32.0f);
        engine.set ("duck", 0.3f);
        // A minute holds 2000 repeats of 30 ms. A plain gain of 0.7 per pass would take a unit
        // impulse below the smallest normal float, about 1.2e-38, after some 245 repeats or 7 s,
        // so the right side has ample time to reach the subnormal range.
        engine.setDelays (30.0f);
        engine.run (impulse (64, 0, 1.0f));

        size_t subnormals = 0;

        for (int second = 0; second < 60; ++second)
        {
            const auto out = engine.runSilence (1.0);

            // Zero has its own class, FP_ZERO, so a tail that ends in exact silence is not
            // counted.
            const auto isSubnormal = [] (float x) { return std::fpclassify (x) == FP_SUBNORMAL; };
            subnormals += static_cast<size_t> (std::count_if (out.left.begin(), out.left.end(), isSubnormal)
                                             + std::count_if (out.right.begin(), out.right.end(), isSubnormal));
        }

        EXPECT_EQ (subnormals, 0u) << rate;
    }
}

// Every switch and mode, every request, blocks from 1 to beyond the prepared size: the audio
// thread never touches the heap.
TEST (Robustness, ProcessBlockNeverAllocates)
{
    Engine engine (48000.0, 512);
    auto& head = engine.attachPlayHead();
    head.playing = true;
    head.ppq = 0.0;

    const char* switches[] = { "bucketBrigade", "freeze", "pingPong", "gateEnabled", "bypassL", "linkTime", "timingMode" };
    const int blockSizes[] = { 1, 2, 17, 64, 511, 512, 2048, 4096, 8192 };
    juce::Random random (5);
    size_t allocations = 0;
    int block = 0;

    for (int combination = 0; combination < (1 << 7); ++combination)
    {
        // Bit s of the combination drives switch s: combination 5, binary 101, turns on
        // bucketBrigade and pingPong only.
        for (int s = 0; s < 7; ++s)
            engine.set (switches[s], (combination >> s) & 1 ? 1.0f : 0.0f);

        engine.set ("timeChangeMode", static_cast<float> (combination % 3));
        engine.set ("toneMode", static_cast<float> ((combination / 3) % 3));
        engine.set ("gateMode", static_cast<float> (combination % 2));
        engine.set ("delayL", 1.0f + 2000.0f * random.nextFloat());
        engine.set ("feedbackL", random.nextFloat());
        engine.set ("falloffCurve", random.nextFloat() * 2.0f - 1.0f);
        engine.set ("fadeIn", combination % 4 == 0 ? 100.0f : 0.0f);
        engine.set ("fadeOut", combination % 5 == 0 ? 100.0f : 0.0f);
        engine->inputMuted.store (combination % 6 == 0);
        engine->outputMuted.store (combination % 7 == 0);
        engine->panicRequested.store (combination % 9 == 0);
        engine->tailKilled[0].store (combination % 10 == 0);
        engine->clearRequested[1].store (combination % 11 == 0);
        engine->stateRestored.store (combination % 13 == 0);
        head.playing = combination % 8 != 0;

        if (combination % 12 == 0)
            engine->requestDelayLinesClear();

        engine.midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
        engine.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, combination), 0);

        auto signal = impulse (static_cast<size_t> (blockSizes[block % 9]), 0, 0.5f);
        float* channels[] = { signal.left.data(), signal.right.data() };
        // The buffer refers to the signal's own memory, so the signal must outlive it. The counter
        // advances only here, after the line above has used it, so both agree on the size.
        juce::AudioBuffer<float> buffer (channels, 2, blockSizes[block++ % 9]);

        // Created after the signal, buffer and MIDI events, whose own allocations must not count,
        // and read straight after processBlock.
        AllocationCounter counter;
        engine->processBlock (buffer, engine.midi);
        allocations += counter.count();
        engine.midi.clear();
    }

    EXPECT_EQ (allocations, 0u);
}

TEST (Robustness, ParametersChangedFromAnotherThreadWhileAudioRuns)
{
    Engine engine (44100.0, 128);
    std::atomic<bool> running { true };
    std::atomic<bool> everFinite { true };

    std::thread audio ([&]
    {
        juce::Random noise (9);

        while (running.load())
        {
            Stereo block (128);

            for (size_t i = 0; i < block.size(); ++i)
                block.left[i] = block.right[i] = noise.nextFloat() - 0.5f;

            if (! allFinite (engine.run (block)))
                everFinite.store (false);
        }
    });

    // juce::Random is not made for sharing between threads, so each thread has its own.
    juce::Random random (4);

    for (int i = 0; i < 3000; ++i)
    {
        for (const char* id : { "delayL", "delayR", "feedbackL", "mixR", "timeChangeMode", "freeze", "bucketBrigade", "outputLevel" })
        {
            auto* parameter = engine->parameters.getParameter (id);
            parameter->setValueNotifyingHost (random.nextFloat());
        }
    }

    running.store (false);
    // Joining before the read makes the last block's verdict visible and keeps the captured locals
    // alive while the thread uses them.
    audio.join();
    EXPECT_TRUE (everFinite.load());
}
