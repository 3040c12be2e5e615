/*
 * Drives a complete engine with broken samples, huge samples, a minute of decay, all combinations
 * of seven switches and concurrent parameter changes, and checks that the output stays finite,
 * limited and audible. The tests share no state: each builds its own Engine, sets parameters by
 * id, then renders whole signals through run and runSilence or calls processBlock directly. Except
 * in the threaded test, settings go in before the audio they affect. An engine carries its echoes
 * from one run to the next, which the decay test relies on.
 */
#include "EngineTestSupport.h"
#include "SignalMeasures.h"
#include "dsp/EngineMath.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using namespace EngineTest;

// Broken samples: not finite, or beyond any audio signal's range.
TEST (Robustness, BrokenInputSamplesReadAsSilence)
{
    // The fourth value is the smallest float above the usable limit, so the boundary itself is
    // tested as well as the extremes.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::nextafter (EngineMath::largestUsableSample, 1.0e6f), -1.0e30f })
    {
        Engine engine (48000.0);
        engine.set ("feedbackL", 0.9f);
        engine.set ("feedbackR", 0.9f);
        engine.set ("duck", 0.5f);
        // 20 ms at 48 kHz is 960 samples, the echo spacing behind the indices below.
        engine.setDelays (20.0f);
        engine.runSilence (0.1);

        auto in = impulse (48000, 0, 0.5f);
        // The channels break at different samples, both after the impulse at 0 and before its
        // first echo at 960, so the delay lines already hold a good sample when the bad ones
        // arrive.
        in.left[100] = in.right[200] = bad;
        const auto out = engine.run (in);

        EXPECT_TRUE (allFinite (out)) << bad;
        EXPECT_EQ (out.left[100], 0.0f) << "the bad sample itself is dry silence";
        EXPECT_EQ (out.left[100 + 960], 0.0f) << "and no echo of it";
        // Without ducking, the fourth echo would be 0.9^3, about 0.73, of the first. Finding both
        // shows that the bad samples neither cleared the delay lines nor stopped the feedback.
        EXPECT_GT (std::abs (out.left[960]), 0.2f) << "the echoes of good samples go on";
        EXPECT_GT (std::abs (out.left[4 * 960]), 0.1f);
    }
}

// One absurd sample from a host or an upstream plug-in, in the middle of a 0.5 sine: beyond the
// range of any signal it reads as silence, like a broken one, so the limiter keeps holding the
// output under its ceiling and the output is back at the level it has without that sample within
// the limiter's hold and release. A sample at the edge of that range is a peak like any other:
// limited, and released from.
TEST (Robustness, OneAbsurdInputSampleNeitherDisablesTheLimiterNorDucksTheOutput)
{
    using Settings = std::vector<std::pair<const char*, float>>;
    struct Patch { const char* name; Settings settings; };
    const Patch patches[] = {
        { "defaults", {} },
        { "every switch on but freeze and bypass, feedback at its maximum",
          { { "bucketBrigade", 1.0f }, { "pingPong", 1.0f }, { "gateEnabled", 1.0f }, { "gateRepeats", 32.0f },
            { "linkTime", 1.0f }, { "linkFeedback", 1.0f }, { "linkTone", 1.0f }, { "linkMix", 1.0f },
            { "feedbackL", 0.985f }, { "feedbackR", 0.985f }, { "falloffCurve", 1.0f }, { "delayL", 40.0f },
            { "bbdCompander", 1.0f }, { "noise", 0.5f }, { "saturation", 1.0f }, { "repeatPitch", 5.0f },
            { "diffusion", 1.0f }, { "smear", 0.5f }, { "crossfeed", 0.5f }, { "duck", 0.5f },
            { "toneMode", 2.0f }, { "resonance", 1.0f }, { "wow", 0.5f }, { "flutter", 0.5f } } },
    };

    constexpr float largestUsable = EngineMath::largestUsableSample;
    // The last value is the largest that still counts as a signal; the other four lie beyond it
    // and are expected to read as silence.
    const float absurdSamples[] = { 1.0e6f, 1.0e30f, FLT_MAX, -FLT_MAX, largestUsable };
    // -0.3 dB as a linear level, about 0.966.
    const float ceiling = std::pow (10.0f, -0.3f / 20.0f);
    // In seconds. The recovery estimate below holds only while these agree with the limiter's own
    // timing.
    constexpr double hold = 0.015, release = 0.12;

    for (const double rate : { 44100.0, 96000.0 })
        for (const auto& patch : patches)
            for (const float inputLevel : { 0.0f, 12.0f })
            {
                // Renders four seconds on a new engine, so the absurd sample is the only thing
                // that separates a render from its reference.
                const auto render = [&] (std::optional<float> absurd)
                {
                    Engine engine (rate);
                    engine.attachPlayHead().playing = true;

                    for (const auto& [id, value] : patch.settings)
                        engine.set (id, value);

                    // 12 dB multiplies by about 3.98: a 0.5 peak becomes about 2 through the
                    // output gain alone, twice the ceiling, and about 7.9 with 12 dB at the input
                    // too.
                    engine.set ("inputLevel", inputLevel);
                    engine.set ("outputLevel", 12.0f);

                    Stereo in (static_cast<size_t> (4.0 * rate));
                    const double phaseStep = 2.0 * 3.141592653589793 * 440.0 / rate;

                    for (size_t i = 0; i < in.size(); ++i)
                        in.left[i] = in.right[i] = 0.5f * static_cast<float> (std::sin (phaseStep * static_cast<double> (i)));

                    // Replaces one sample of the left channel only, 0.5 s in. The right channel
                    // keeps its sine, but both are checked for recovery.
                    if (absurd)
                        in.left[samplesFor (500.0, rate)] = *absurd;

                    return engine.run (in);
                };

                const auto reference = render (std::nullopt);

                for (const float absurd : absurdSamples)
                {
                    SCOPED_TRACE (testing::Message() << patch.name << ", input " << inputLevel << " dB, sample " << absurd
                                                     << " at " << rate);
                    const auto out = render (absurd);
                    ASSERT_TRUE (allFinite (out));
                    EXPECT_LE (std::max (peak (out.left), peak (out.right)), ceiling);

                    // A sample at the edge of the range peaks the limiter's envelope at that sample
                    // through the input and output gains; the output is back within 0.5 dB once
                    // the released envelope lies within 6 % of the ceiling above the sine's.
                    double recovery = hold + release;

                    if (absurd == largestUsable)
                    {
                        // An envelope that falls exponentially needs release * ln (envelope /
                        // target) seconds to reach its target. An envelope of 1000, for example,
                        // would add 0.12 * ln (1000 / 0.058), about 1.17 s, to the 0.135 s already
                        // allowed.
                        const double envelope = largestUsable * std::pow (10.0, (inputLevel + 12.0) / 20.0);
                        recovery += release * std::log (envelope / (0.06 * ceiling));
                    }

                    const size_t from = samplesFor (500.0 + 1000.0 * recovery, rate), window = samplesFor (20.0, rate);
                    // Without this, a recovery longer than the signal would leave the loop below
                    // no window to check, and the test would pass without measuring anything.
                    ASSERT_LT (from + window, out.size());

                    for (size_t start = from; start + window <= out.size(); start += window)
                        for (int c = 0; c < 2; ++c)
                        {
                            const auto& got = c == 0 ? out.left : out.right;
                            const auto& expected = c == 0 ? reference.left : reference.right;
                            // Dividing by the reference cancels the level changes that the patch
                            // makes by itself. The 0.5 dB tolerance allows ratios from about 0.944
                            // to 1.059.
                            const double ratio = SignalMeasures::rms (got, start, start + window)
                                               / SignalMeasures::rms (expected, start, start + window);
                            ASSERT_NEAR (SignalMeasures::decibels (ratio), 0.0, 0.5)
                                << "channel " << c << " at " << static_cast<double> (start) / rate << " s";
                        }
                }
            }
}

// By feedback alone, 0.7 per 30 ms pass takes an impulse of 1 below the smallest normal float
// after about 245 passes, some 7 s, while 0.985 still leaves about 7e-14 after the full minute.
// The channels therefore decay at very different speeds.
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
        engine.setDelays (30.0f);
        engine.run (impulse (64, 0, 1.0f));

        size_t subnormals = 0;

        for (int second = 0; second < 60; ++second)
        {
            // The same engine goes on decaying from second to second; rendering in pieces only
            // keeps the buffers small.
            const auto out = engine.runSilence (1.0);

            // Exact zeros are classed as FP_ZERO, so an output that has fallen fully silent
            // passes.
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
        // bucketBrigade and pingPong alone.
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
        // The differing divisors make the requests overlap in changing groups. Combination 0
        // raises all of them at once with the transport stopped; a combination that a divisor does
        // not divide stores false again.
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
        // The combination runs from 0 to 127, exactly the range of a controller value.
        engine.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, combination), 0);

        auto signal = impulse (static_cast<size_t> (blockSizes[block % 9]), 0, 0.5f);
        float* channels[] = { signal.left.data(), signal.right.data() };
        // The buffer refers to the samples in `signal` without owning them, so `signal` must
        // outlive it. The index advances only here, after both lines have used the same block
        // size.
        juce::AudioBuffer<float> buffer (channels, 2, blockSizes[block++ % 9]);

        // Counting starts after the settings, the MIDI events and the buffer are made, since those
        // may use the heap.
        AllocationCounter counter;
        engine->processBlock (buffer, engine.midi);
        allocations += counter.count();
        engine.midi.clear();
    }

    EXPECT_EQ (allocations, 0u);
}

// One thread only renders and the other only writes parameters. The locals captured by reference
// stay alive because the audio thread is joined before they go out of scope.
TEST (Robustness, ParametersChangedFromAnotherThreadWhileAudioRuns)
{
    Engine engine (44100.0, 128);
    std::atomic<bool> running { true };
    std::atomic<bool> everFinite { true };

    std::thread audio ([&]
    {
        // Each thread draws from its own generator, so the two share no random state.
        juce::Random noise (9);

        while (running.load())
        {
            Stereo block (128);

            for (size_t i = 0; i < block.size(); ++i)
                block.left[i] = block.right[i] = noise.nextFloat() - 0.5f;

            // The result is latched in an atomic flag and checked after the join; one bad block is
            // enough to keep it false.
            if (! allFinite (engine.run (block)))
                everFinite.store (false);
        }
    });

    juce::Random random (4);

    for (int i = 0; i < 3000; ++i)
    {
        for (const char* id : { "delayL", "delayR", "feedbackL", "mixR", "timeChangeMode", "freeze", "bucketBrigade", "outputLevel" })
        {
            auto* parameter = engine->parameters.getParameter (id);
            // Takes a normalised value from 0 to 1, so each draw can land anywhere in the
            // parameter's range.
            parameter->setValueNotifyingHost (random.nextFloat());
        }
    }

    // Must come before the join: the audio loop ends only when it sees this flag cleared.
    running.store (false);
    audio.join();
    EXPECT_TRUE (everFinite.load());
}
