#include "EngineTestSupport.h"
#include "SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

using namespace EngineTest;
using namespace SignalMeasures;

namespace
{
    constexpr double pi = 3.141592653589793;

    double shifted (double frequency, double semitones) { return frequency * std::pow (2.0, semitones / 12.0); }

    std::vector<float> sine (size_t numSamples, double frequency, double rate, float amplitude, double phase = 0.0)
    {
        std::vector<float> x (numSamples);

        for (size_t i = 0; i < numSamples; ++i)
            x[i] = amplitude * static_cast<float> (std::sin (phase + 2.0 * pi * frequency * static_cast<double> (i) / rate));

        return x;
    }

    // Echoes a second apart at 48 kHz of a burst half as long, with feedback 0.9: long enough for
    // the grains' own modulation to average out of each echo's spectrum.
    constexpr double echoRate = 48000.0;
    constexpr float echoDelayMs = 1000.0f;
    constexpr double burstMs = 500.0;

    // A 440 Hz burst whose phase keeps every sample clear of the onset detector's rest threshold,
    // so that its only onset is at its start.
    std::vector<float> singleOnsetBurst() { return sine (samplesFor (burstMs, echoRate), 440.0, echoRate, 0.5f, pi / 1200.0); }

    // Ordinary material: the detector re-arms at near-zeros all through the burst, so its last
    // onset lies near the burst's end. A sine from phase 0 lands a sample on zero every 600.
    std::vector<float> zeroPhaseBurst() { return sine (samplesFor (burstMs, echoRate), 440.0, echoRate, 0.5f); }

    std::vector<float> pluckedTone()
    {
        auto x = sine (samplesFor (burstMs, echoRate), 440.0, echoRate, 0.5f);
        const auto overtone = sine (x.size(), 880.0, echoRate, 0.15f);

        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (x[i] + overtone[i]) * static_cast<float> (std::exp (-static_cast<double> (i) / (0.1 * echoRate)));

        return x;
    }

    // The burst and its echoes, in short blocks. After each block the left channel's window step
    // is noted while an echo passes the feedback path; `transposition`[m] sums the steps that
    // echo m + 1 received on its way, or is NaN when a pass saw more than one step.
    struct EchoTrain
    {
        Stereo out;
        std::vector<double> transposition;
    };

    EchoTrain renderEchoTrain (Engine& engine, const std::vector<float>& burst, int echoes)
    {
        const size_t d = samplesFor (echoDelayMs, echoRate);
        Stereo in ((static_cast<size_t> (echoes) + 1) * d);
        std::copy (burst.begin(), burst.end(), in.left.begin());
        std::copy (burst.begin(), burst.end(), in.right.begin());

        constexpr size_t block = 64;
        EchoTrain train { Stereo (in.size()), std::vector<double> (static_cast<size_t> (echoes), 0.0) };
        std::vector<std::set<float>> stepsOfPass (static_cast<size_t> (echoes));

        for (size_t start = 0; start < in.size(); start += block)
        {
            Stereo chunk (block);
            std::copy_n (in.left.begin() + static_cast<long> (start), block, chunk.left.begin());
            std::copy_n (in.right.begin() + static_cast<long> (start), block, chunk.right.begin());
            chunk = engine.run (chunk, static_cast<int> (block));
            std::copy (chunk.left.begin(), chunk.left.end(), train.out.left.begin() + static_cast<long> (start));
            std::copy (chunk.right.begin(), chunk.right.end(), train.out.right.begin() + static_cast<long> (start));

            const size_t last = start + block - 1, pass = last / d;   // pass 1 carries the first echo

            if (pass >= 1 && pass < static_cast<size_t> (echoes) && last % d < burst.size())
                stepsOfPass[pass - 1].insert (engine->repeatPitch.pitchWindowCache[0].step);
        }

        for (size_t m = 1; m < static_cast<size_t> (echoes); ++m)
            train.transposition[m] = stepsOfPass[m - 1].size() == 1
                                   ? train.transposition[m - 1] + *stepsOfPass[m - 1].begin()
                                   : std::numeric_limits<double>::quiet_NaN();

        return train;
    }

    // The onsets the detector sees in a burst, by its own rule.
    std::vector<size_t> onsetsOf (const std::vector<float>& burst)
    {
        std::vector<size_t> onsets;
        bool armed = false;

        for (size_t i = 0; i < burst.size(); ++i)
        {
            const float s = std::abs (burst[i]);

            if (! armed && s > 0.002f)
            {
                onsets.push_back (i);
                armed = true;
            }
            else if (armed && s < 0.0007f)
            {
                armed = false;
            }
        }

        return onsets;
    }

    void prepareEchoTrain (Engine& engine)
    {
        engine.wetOnly();
        engine.set ("feedbackL", 0.9f);
        engine.set ("feedbackR", 0.9f);
        engine.setDelays (echoDelayMs);
    }

    // +5 semitones a repeat through a window of the given width and rule, with long grains.
    void prepareClimb (Engine& engine, float window, int mode)
    {
        prepareEchoTrain (engine);
        engine.set ("repeatPitch", 5.0f);
        engine.set ("pitchWindow", window);
        engine.set ("pitchWindowMode", static_cast<float> (mode));
        engine.set ("pitchWindowMs", 120.0f);
        engine.runSilence (0.1);
    }

    // The strongest frequency of each echo, over the stretch where it sounds.
    std::vector<double> echoFrequencies (const std::vector<float>& out, int echoes)
    {
        const size_t d = samplesFor (echoDelayMs, echoRate), burst = samplesFor (burstMs, echoRate);
        std::vector<double> frequencies;

        for (size_t m = 1; m <= static_cast<size_t> (echoes); ++m)
            frequencies.push_back (WindowedStretch (out, m * d, m * d + burst, echoRate).dominantFrequency (150.0, 1500.0));

        return frequencies;
    }
}

TEST (PitchWindow, FoldsTheTotalByEachRule)
{
    struct Case { int mode; double total; float window, folded; };
    const Case cases[] = {
        { PitchWindowMode::clamp, 15.0, 12.0f, 12.0f }, { PitchWindowMode::clamp, -30.0, 12.0f, -12.0f },
        { PitchWindowMode::clamp, 7.0, 12.0f, 7.0f },
        { PitchWindowMode::wrap, 15.0, 12.0f, -9.0f }, { PitchWindowMode::wrap, 20.0, 12.0f, -4.0f },
        { PitchWindowMode::wrap, 12.0, 12.0f, -12.0f },   // +h lands on -h
        { PitchWindowMode::wrap, -15.0, 12.0f, 9.0f },
        { PitchWindowMode::reflect, 15.0, 12.0f, 9.0f }, { PitchWindowMode::reflect, 25.0, 12.0f, -1.0f },
        { PitchWindowMode::reflect, -15.0, 12.0f, -9.0f }, { PitchWindowMode::reflect, 40.0, 12.0f, -8.0f },
        { PitchWindowMode::clamp, 5.0, 0.0f, 0.0f },      // a window without width holds only 0
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (foldPitch (c.total, c.window, c.mode), c.folded) << "mode " << c.mode << ", total " << c.total;
}

// Each repeat is shifted by the difference of the folded totals after and before it, so the
// repeats climb +5 at a time and then follow the window's rule.
TEST (PitchWindow, GivesEachRuleItsSequenceOfShifts)
{
    struct Case { int mode; float semitones, window; std::vector<float> steps; };
    const Case cases[] = {
        { PitchWindowMode::clamp, 5.0f, 12.0f, { 5, 5, 2, 0, 0 } },
        { PitchWindowMode::wrap, 5.0f, 12.0f, { 5, 5, -19, 5, 5 } },
        { PitchWindowMode::reflect, 5.0f, 12.0f, { 5, 5, -1, -5, -5 } },
        { PitchWindowMode::clamp, 12.0f, 48.0f, { 12, 12, 12, 12, 0, 0 } },
        { PitchWindowMode::clamp, -7.0f, 12.0f, { -7, -5, 0 } },
    };

    for (const auto& c : cases)
        for (size_t k = 0; k < c.steps.size(); ++k)
            EXPECT_FLOAT_EQ (pitchWindowStepForRepeat (static_cast<std::int64_t> (k), c.semitones, c.window, c.mode), c.steps[k])
                << "mode " << c.mode << ", repeat " << k;
}

// Every hundredth of a semitone of the total maps to a fixed pitch somewhere in the window.
TEST (PitchWindow, RandomRuleJumpsBetweenRepeatablePitchesInsideTheWindow)
{
    constexpr float window = 7.0f;
    double lowest = window, highest = -window;
    std::set<float> pitches;

    for (int k = 0; k < 1000; ++k)
    {
        const float folded = foldPitch (k * 0.37, window, PitchWindowMode::random);
        ASSERT_GE (folded, -window);
        ASSERT_LE (folded, window);
        EXPECT_EQ (folded, foldPitch (k * 0.37, window, PitchWindowMode::random));
        lowest = std::min (lowest, static_cast<double> (folded));
        highest = std::max (highest, static_cast<double> (folded));
        pitches.insert (folded);
    }

    EXPECT_LT (lowest, -0.9 * window);
    EXPECT_GT (highest, 0.9 * window);
    EXPECT_GT (pitches.size(), 250u);
    EXPECT_EQ (foldPitch (5.004, window, PitchWindowMode::random), foldPitch (5.0, window, PitchWindowMode::random));
    EXPECT_NE (foldPitch (5.01, window, PitchWindowMode::random), foldPitch (5.0, window, PitchWindowMode::random));
    EXPECT_EQ (foldPitch (3.0, window, 7), foldPitch (3.0, window, PitchWindowMode::random)) << "any other mode is Random";
}

// Minutes without an onset at a short delay give repeat indices, and totals in hundredths of a
// semitone, far beyond 32 bits. The pitches must keep moving there, inside the window.
TEST (PitchWindow, RandomRuleKeepsMovingAfterHoursWithoutAnOnset)
{
    constexpr float semitones = 24.0f, window = 12.0f;
    const std::int64_t hoursAtOneMillisecond = 4LL * 3600 * 1000;   // 4 h of repeats 1 ms apart
    std::set<float> steps;

    for (std::int64_t k = hoursAtOneMillisecond; k < hoursAtOneMillisecond + 50; ++k)
    {
        const float step = pitchWindowStepForRepeat (k, semitones, window, PitchWindowMode::random);
        ASSERT_TRUE (std::isfinite (step));
        ASSERT_LE (std::abs (step), 2.0f * window);
        steps.insert (step);
    }

    EXPECT_GT (steps.size(), 10u) << "a 32-bit count would freeze every step at 0";
}

// The echo of repeat k passes the feedback path k + 1 delays after the burst's start; the onset
// count runs from the burst's last onset, which may lie anywhere in the burst. Bursts here are
// half the delay of 100 samples long.
TEST (PitchWindow, CountsEachEchoAsItsRepeatWhereverTheLastOnsetOfTheBurstLies)
{
    struct Case { std::int64_t samplesSinceOnset; double delay; std::int64_t repeat; };
    const Case cases[] = {
        { 0, 100.0, 0 }, { 49, 100.0, 0 },                        // before the first echo
        { 100, 100.0, 0 }, { 149, 100.0, 0 },                      // first echo, onset at the burst's start
        { 50, 100.0, 0 }, { 99, 100.0, 0 },                        // first echo, onset at the burst's end
        { 200, 100.0, 1 }, { 249, 100.0, 1 },                      // second echo, either placement
        { 150, 100.0, 1 }, { 199, 100.0, 1 },
        { 430, 100.0, 3 },
        { 5, 0.25, 4 },                                            // delays below one sample count as one
        { std::int64_t { 1 } << 40, 1.0, (std::int64_t { 1 } << 40) - 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (repeatIndexSinceOnset (c.samplesSinceOnset, c.delay), c.repeat) << c.samplesSinceOnset << " / " << c.delay;
}

TEST (PitchWindow, StepPassesThePlainPitchWithoutAWindowAndRestartsAtAnOnset)
{
    RepeatPitchStage stage;
    EXPECT_EQ (stage.pitchWindowStep (0, 5.0f, 0.01f, PitchWindowMode::clamp, 100.0, 1000), 5.0f);
    EXPECT_EQ (stage.pitchWindowStep (0, 0.0005f, 12.0f, PitchWindowMode::clamp, 100.0, 1000), 0.0005f);

    // Clamp +5 in a window of 12: repeats 0..3, then a new onset starts the climb again.
    const std::int64_t counts[] = { 100, 180, 320, 420, 120 };
    const float expected[] = { 5, 5, 2, 0, 5 };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (stage.pitchWindowStep (1, 5.0f, 12.0f, PitchWindowMode::clamp, 100.0, counts[i]), expected[i]) << i;

    EXPECT_EQ (stage.pitchWindowCache[1].repeatIndex, 0);
    EXPECT_EQ (stage.pitchWindowCache[0].mode, -1) << "the other channel keeps its own cache";
}

TEST (GrainPitchShifter, SizesItsBufferAndGrainForTheRate)
{
    struct Case { double rate; size_t length; float grainMs; int grainSamples; };
    const Case cases[] = {
        { 44100.0, 11025, 36.0f, 1588 },     // 0.036 x 44100 = 1587.6, rounded
        { 48000.0, 12000, 120.0f, 5760 },
        { 8000.0, 4096, 4.0f, 64 },          // never below 64 samples
        { 8000.0, 4096, 1000.0f, 4092 },     // never beyond the buffer less 4
    };

    for (const auto& c : cases)
    {
        GrainPitchShifter shifter;
        shifter.prepare (c.rate);
        EXPECT_EQ (shifter.buffer.size(), c.length) << c.rate;
        EXPECT_TRUE (std::isnan (shifter.lastSemitones));
        shifter.process (0.1f, 3.0f, c.grainMs);
        EXPECT_EQ (shifter.grainSamples, c.grainSamples) << c.rate << " Hz, " << c.grainMs << " ms";
        EXPECT_EQ (shifter.smoothedGrain, c.grainSamples) << "the first call jumps to the grain";
    }
}

TEST (GrainPitchShifter, ShiftsASineByTheSemitonesAsked)
{
    constexpr double rate = 48000.0;
    const auto in = sine (48000, 440.0, rate, 0.5f);

    for (const float semitones : { -12.0f, -5.0f, 0.0f, 7.0f, 12.0f })
    {
        GrainPitchShifter shifter;
        shifter.prepare (rate);
        std::vector<float> out (in.size());

        for (size_t i = 0; i < in.size(); ++i)
            out[i] = shifter.process (in[i], semitones, 36.0f);

        const WindowedStretch steady (out, 8000, out.size(), rate);
        EXPECT_NEAR (steady.dominantFrequency (150.0, 1500.0), shifted (440.0, semitones), shifted (440.0, semitones) * 0.015) << semitones;
        EXPECT_GT (steady.peakMagnitudeNear (shifted (440.0, semitones), 0.015), 0.4) << "one clean partial, " << semitones;
        EXPECT_LE (peak (out), 0.5f * 1.0001f) << "the window crossfades, it never adds";
    }
}

TEST (GrainPitchShifter, PassesItsInputBeforePreparationAndForgetsEverythingWhenCleared)
{
    GrainPitchShifter unprepared;
    EXPECT_EQ (unprepared.process (0.3f, 7.0f, 36.0f), 0.3f);
    unprepared.record (0.3f);   // harmless

    GrainPitchShifter shifter;
    shifter.prepare (44100.0);

    for (int i = 0; i < 3000; ++i)
        shifter.process (0.25f, 5.0f, 36.0f);

    shifter.clear();
    EXPECT_EQ (peak (shifter.buffer), 0.0f);
    EXPECT_EQ (shifter.buffer.size(), 11025u);
    EXPECT_EQ (shifter.writePos, 0);
    EXPECT_EQ (shifter.grainPhase, 0.0);
    EXPECT_TRUE (std::isnan (shifter.lastSemitones));
    EXPECT_EQ (shifter.lastGrainMs, -1.0f);
    EXPECT_EQ (shifter.smoothedGrain, -1.0);
}

// Two shifters run in step, in runs of uneven length, give exactly what each gives alone sample
// by sample: while they stay in step, after a transposition change (during which they glide on
// their own), and after one of them is emptied by a broken input and falls out of step.
TEST (GrainPitchShifter, ShiftersRunInStepGiveWhatEachGivesAlone)
{
    constexpr double rate = 48000.0;
    constexpr int total = 30000;
    const auto left = sine (total, 440.0, rate, 0.5f);
    const auto right = sine (total, 660.0, rate, 0.3f);
    const auto inputAt = [&] (int i, int channel) {
        if (channel == 1 && i == 17000)
            return std::numeric_limits<float>::quiet_NaN();

        return channel == 0 ? left[static_cast<size_t> (i)] : right[static_cast<size_t> (i)];
    };
    const auto semitonesAt = [] (int i) { return i < 9000 ? 7.0f : -5.0f; };

    GrainPitchShifter aloneA, aloneB, pairA, pairB;

    for (auto* shifter : { &aloneA, &aloneB, &pairA, &pairB })
        shifter->prepare (rate);

    const int runLengths[] { 1, 128, 77, 3, 128, 50 };
    int runIndex = 0;

    for (int start = 0; start < total; ++runIndex)
    {
        // A run never spans a change of transposition, as the block's value holds over a run.
        const int change = start < 9000 ? 9000 : total;
        const int n = std::min ({ runLengths[runIndex % 6], total - start, change - start });
        float input[128][2], inStep[128][2];

        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                input[i][c] = inputAt (start + i, c);

        GrainPitchShifter::processRunInStep (pairA, pairB, &input[0][0], semitonesAt (start), 36.0f, &inStep[0][0], n);

        for (int i = 0; i < n; ++i)
        {
            const float expectedA = aloneA.process (input[i][0], semitonesAt (start + i), 36.0f);
            const float expectedB = aloneB.process (input[i][1], semitonesAt (start + i), 36.0f);
            ASSERT_EQ (std::memcmp (&inStep[i][0], &expectedA, sizeof (float)), 0) << "left at " << start + i;
            ASSERT_EQ (std::memcmp (&inStep[i][1], &expectedB, sizeof (float)), 0) << "right at " << start + i;
        }

        start += n;
    }

    EXPECT_NE (pairA.grainPhase, pairB.grainPhase) << "the emptied shifter runs out of step from then on";
    EXPECT_EQ (pairA.grainPhase, aloneA.grainPhase);
    EXPECT_EQ (pairB.writePos, aloneB.writePos);
}

// A broken value in the recording empties the shifter instead of sounding for a quarter second.
TEST (GrainPitchShifter, RecoversFromNonFiniteValues)
{
    GrainPitchShifter shifter;
    shifter.prepare (48000.0);
    std::fill (shifter.buffer.begin(), shifter.buffer.begin() + 2000, std::numeric_limits<float>::quiet_NaN());
    shifter.buffer[3000] = std::numeric_limits<float>::infinity();

    for (int i = 0; i < 6000; ++i)
        ASSERT_TRUE (std::isfinite (shifter.process (i % 7 == 0 ? std::numeric_limits<float>::infinity() : 0.1f, 7.0f, 36.0f))) << i;

    float last = 0.0f;

    for (int i = 0; i < 20000; ++i)
        last = shifter.process (0.1f, 7.0f, 36.0f);

    EXPECT_NEAR (last, 0.1f, 1.0e-6f) << "working again";

    for (const float v : shifter.buffer)
        ASSERT_TRUE (std::isfinite (v));
}

// The burst and its echoes: the first echo is the unshifted burst; each pass through the
// feedback path moves the next echo by the pitch window's step for that repeat, whether the
// burst's last onset lies at its start or near its end, so Clamp never lets an echo leave the
// window. Checked on the steps the stage takes for each echo, and, for tones, on the pitch heard.
TEST (RepeatPitch, EchoesClimbByTheWindowRuleWhereverTheBurstsLastOnsetLies)
{
    struct Rule { const char* name; int mode; float window; std::vector<double> semitones; };
    const Rule rules[] = {
        { "Clamp", PitchWindowMode::clamp, 12.0f, { 0, 5, 10, 12, 12 } },   // 440, 587.3, 784, 880, 880 Hz
        { "Wrap", PitchWindowMode::wrap, 12.0f, { 0, 5, 10, -9, -4 } },
        { "Reflect", PitchWindowMode::reflect, 12.0f, { 0, 5, 10, 9, 4 } },
    };

    struct Burst { const char* name; std::vector<float> samples; bool singleOnset, tonal; };
    const Burst bursts[] = {
        { "single-onset burst", singleOnsetBurst(), true, true },
        { "zero-phase sine burst", zeroPhaseBurst(), false, true },
        { "plucked tone", pluckedTone(), false, true },
        { "noise burst", noiseBurst (samplesFor (burstMs, echoRate), samplesFor (burstMs, echoRate), 5).left, false, false },
    };

    for (const auto& burst : bursts)
    {
        const auto onsets = onsetsOf (burst.samples);
        ASSERT_FALSE (onsets.empty());

        if (burst.singleOnset)
            EXPECT_EQ (onsets.size(), 1u);
        else
            EXPECT_GT (onsets.back(), burst.samples.size() * 9 / 10) << burst.name << ": its last onset lies near its end";

        for (const auto& rule : rules)
        {
            SCOPED_TRACE (std::string (burst.name) + ", " + rule.name);
            Engine engine (echoRate);
            prepareClimb (engine, rule.window, rule.mode);

            const auto train = renderEchoTrain (engine, burst.samples, 5);
            const auto frequencies = echoFrequencies (train.out.left, 5);

            for (size_t m = 0; m < rule.semitones.size(); ++m)
            {
                EXPECT_EQ (train.transposition[m], rule.semitones[m]) << "echo " << m + 1;

                if (rule.mode == PitchWindowMode::clamp)
                {
                    EXPECT_LE (std::abs (train.transposition[m]), rule.window) << "echo " << m + 1;
                }

                // The grains place each echo's partial at the nearest semitone of the ideal total.
                if (burst.tonal)
                {
                    EXPECT_NEAR (12.0 * std::log2 (frequencies[m] / 440.0), rule.semitones[m], 0.5) << "echo " << m + 1;
                }
            }

            EXPECT_EQ (train.out.left, train.out.right) << "both channels follow the same rule";
        }
    }
}

// Without a window every repeat gets the plain step.
TEST (RepeatPitch, EchoesClimbWithoutEndWithoutAWindow)
{
    Engine engine (echoRate);
    prepareClimb (engine, 0.0f, PitchWindowMode::clamp);

    const auto frequencies = echoFrequencies (renderEchoTrain (engine, singleOnsetBurst(), 5).out.left, 5);

    for (size_t m = 0; m < frequencies.size(); ++m)
        EXPECT_NEAR (12.0 * std::log2 (frequencies[m] / 440.0), 5.0 * static_cast<double> (m), 0.5) << "echo " << m + 1;
}

// While the bucket brigade is on the window is bypassed: the main voice shifts +7 on every pass
// and the octave voice, one octave nearer the unshifted pitch, adds -5.
TEST (RepeatPitch, BucketBrigadeBypassesTheWindowAndAddsTheOctaveVoice)
{
    Engine engine (echoRate);
    prepareEchoTrain (engine);
    engine.set ("feedbackL", 0.6f);
    engine.set ("feedbackR", 0.6f);
    engine.set ("bucketBrigade", 1.0f);
    engine.set ("repeatPitch", 7.0f);
    engine.set ("pitchWindow", 2.0f);
    engine.runSilence (0.1);

    const auto out = renderEchoTrain (engine, singleOnsetBurst(), 2).out;
    const size_t d = samplesFor (echoDelayMs, echoRate);
    const WindowedStretch first (out.left, d, 2 * d, echoRate);
    const WindowedStretch second (out.left, 2 * d, 3 * d, echoRate);

    const double mainVoice = second.peakMagnitudeNear (shifted (440.0, 7.0), 0.02);
    const double octaveVoice = second.peakMagnitudeNear (shifted (440.0, -5.0), 0.02);
    const double windowed = second.peakMagnitudeNear (shifted (440.0, 2.0), 0.02);

    EXPECT_GT (mainVoice, 0.1 * first.peakMagnitudeNear (440.0, 0.02));
    EXPECT_GT (octaveVoice, 0.5 * mainVoice);
    EXPECT_LT (octaveVoice, 2.0 * mainVoice);
    EXPECT_LT (windowed, 0.1 * mainVoice);
    EXPECT_EQ (engine->switchRamps.octaveVoiceRamp.getCurrentValue(), 1.0f);
}

TEST (RepeatPitch, OctaveVoiceFadesInOverThirtyMilliseconds)
{
    Engine engine (48000.0, 48);
    engine.set ("repeatPitch", 7.0f);
    engine.runSilence (0.05);
    engine.set ("bucketBrigade", 1.0f);

    const auto& ramp = engine->switchRamps.octaveVoiceRamp;
    engine.run (Stereo (samplesFor (15.0, 48000.0)));
    EXPECT_NEAR (ramp.getCurrentValue(), 0.5f, 0.02f);
    engine.run (Stereo (samplesFor (15.0, 48000.0)));
    EXPECT_EQ (ramp.getCurrentValue(), 1.0f);
}

// Repeat pitch at 0: once its 12 ms ramp has closed, the echoes are exactly those without it.
TEST (RepeatPitch, BecomesTransparentWhenSetToZero)
{
    constexpr double rate = 44100.0;
    Engine engine (rate);
    engine.wetOnly();
    engine.set ("feedbackL", 0.5f);
    engine.set ("feedbackR", 0.5f);
    engine.setDelays (50.0f);
    engine.set ("repeatPitch", 5.0f);
    engine.run (noiseBurst (samplesFor (300.0, rate), 2000, 3));
    engine.set ("repeatPitch", 0.0f);
    engine.runSilence (1.5);   // the ramp closes and the noise tail dies away

    const size_t d = samplesFor (50.0, rate);
    const auto out = engine.run (impulse (6 * d, 0, 0.5f));

    for (size_t k = 1; k <= 5; ++k)
        EXPECT_NEAR (out.left[k * d], 0.5f * std::pow (0.5f, static_cast<float> (k - 1)), 1.0e-6f) << "echo " << k;

    EXPECT_GT (peak (engine->repeatPitch.pitchShifterLeft.buffer), 0.0f) << "the shifters keep recording";
    EXPECT_GT (peak (engine->repeatPitch.octaveShifterRight.buffer), 0.0f);
}

TEST (RepeatPitch, ClearingAChannelEmptiesItsTwoShifters)
{
    struct Case { int channel; bool leftCleared; };
    const Case cases[] = { { 0, true }, { 1, false }, { 5, false } };

    for (const auto& c : cases)
    {
        Engine engine (44100.0);
        engine.setDelays (10.0f);
        engine.set ("repeatPitch", 3.0f);
        engine.run (noiseBurst (4096, 4096, 1));
        engine->clearDelayChannel (c.channel);

        const auto& stage = engine->repeatPitch;
        EXPECT_EQ (peak (stage.pitchShifterLeft.buffer) == 0.0f, c.leftCleared) << c.channel;
        EXPECT_EQ (peak (stage.octaveShifterLeft.buffer) == 0.0f, c.leftCleared) << c.channel;
        EXPECT_EQ (peak (stage.pitchShifterRight.buffer) == 0.0f, ! c.leftCleared) << c.channel;
        EXPECT_EQ (peak (stage.octaveShifterRight.buffer) == 0.0f, ! c.leftCleared) << c.channel;
        EXPECT_EQ ((c.leftCleared ? stage.pitchShifterLeft : stage.pitchShifterRight).writePos, 0);
    }
}
