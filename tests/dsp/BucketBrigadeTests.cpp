#include "CharacterTestSupport.h"
#include "support/RepeatColour.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EngineTest;

namespace
{
    using namespace CharacterTest;

    // Echoes only, through the model from the first sample on (prepared with the switch on, so
    // no switch ramp), and no clock instability unless a test asks for it.
    void engageModel (Engine& engine, float delayMs)
    {
        engine.wetOnly();
        engine.set ("bucketBrigade", 1.0f);
        engine.set ("clockInstability", 0.0f);
        engine.setDelays (delayMs);
        engine.prepare (engine.sampleRate, engine.blockSize);
    }

    // A model that is plain at DC: no drive, no decimation, no loss. What it does to a constant
    // input is then the compander alone, the 0.33 low boost and the saturation curve.
    BucketBrigade plainModel()
    {
        BucketBrigade model;
        model.prepare (48000.0);

        BbdParameters p;
        p.age = 0.0f;
        p.clockRate = 1.0f;
        p.saturation = 0.0f;
        p.bucketLoss = 0.0f;
        p.noise = 0.0f;
        p.stagesChoice = 0.0f;
        model.setBlock (p, true);
        return model;
    }
}

TEST (BucketBrigade, BlockSettingsFollowClockAgeStagesAndLoss)
{
    struct Case
    {
        float age, clock, loss, noise, stages;
        int holdSamples;
        double antiAliasHz, lossHz;
        float lossGain, noiseAmount;
    };

    const double sr = 44100.0;
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1, 0.4 * sr, 18000.0, 1.0f, 0.0f },
        { 1.0f, 0.0f, 0.0f, 0.0f, 6.0f, 3, 0.4 * sr / 3.0, 1500.0, 1.0f, 0.0f },   // 900 Hz raised to 1500
        { 0.35f, 0.5f, 1.0f, 1.0f, 3.0f, 2, 0.2 * sr, 18000.0 * (1.0 - 0.175 - 0.15 - 0.075), 1.0f - 0.15f - 0.35f * 0.5f, 0.012f },
        { 0.0f, 0.501f, 1.0f, 0.5f, 6.0f, 1, 0.4 * sr, 18000.0 * (1.0 - 0.3 - 0.07485), 0.5f + 0.35f * 0.25f * 0.501f, 0.0025f },
        { 0.0f, 0.0f, 1.0f, 0.0f, 6.0f, 3, 0.4 * sr / 3.0, 18000.0 * (1.0 - 0.3 - 0.15), 0.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto s = BbdBlockSettings::compute ({ c.age, c.clock, c.loss, c.noise, 0.0f, c.stages }, sr);
        const auto pole = [sr] (double hz) { return static_cast<float> (std::exp (-2.0 * juce::MathConstants<double>::pi * hz / sr)); };

        EXPECT_EQ (s.holdSamples, c.holdSamples) << c.clock;
        EXPECT_NEAR (s.antiAliasG, std::tan (c.antiAliasHz * juce::MathConstants<double>::pi / sr), 1.0e-4) << c.clock;
        EXPECT_NEAR (s.lowPassCoefficient, pole (c.lossHz), 1.0e-5f) << c.age << " " << c.clock;
        EXPECT_NEAR (s.lowCoefficient, pole (220.0), 1.0e-6f);
        EXPECT_NEAR (s.lossGain, c.lossGain, 1.0e-5f) << c.loss;
        EXPECT_NEAR (s.noiseAmount, c.noiseAmount, 1.0e-6f) << c.noise;
    }
}

// A constant input settles every filter at unity, leaving the compander, the low boost and the
// saturation: the compressor gain is 1 at the pivot of 0.25, 2 at 0.0625 (k = 1) and sqrt 2 there
// at k = 0.5; the expander raises the output envelope to the power 1 (k = 1) or 1/3 (k = 0.5).
TEST (BucketBrigade, CompanderPivotsOnAQuarter)
{
    struct Case { float x, k, compressorGain, expanderExponent; };
    const Case cases[] = {
        { 0.25f, 1.0f, 1.0f, 1.0f },
        { 0.0625f, 1.0f, 2.0f, 1.0f },
        { 0.0625f, 0.5f, std::sqrt (2.0f), 1.0f / 3.0f },
        { 0.1f, 0.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto model = plainModel();
        BbdChannelState state[2];
        juce::Random random (1);
        const float input[2] { c.x, -c.x };
        float y[2] {};

        for (int i = 0; i < 48000; ++i)
            model.processBucketBrigade (state, input, c.k, random, y);

        const float held = std::tanh (c.compressorGain * c.x);
        const float beforeExpander = 1.33f * held;
        const float expected = beforeExpander * std::pow (4.0f * beforeExpander, c.expanderExponent);
        EXPECT_NEAR (state[0].heldSample, held, 1.0e-4f) << c.x << " k " << c.k;
        EXPECT_NEAR (y[0], expected, 2.0e-4f) << c.x << " k " << c.k;
        EXPECT_NEAR (y[1], -expected, 2.0e-4f) << "the channels are alike";
        EXPECT_NEAR (state[0].lowBoostPart, 0.33f * held * expected / beforeExpander, 1.0e-4f);
    }
}

TEST (BucketBrigade, NonFiniteSampleOrStateResetsTheChannel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (const float compander : { 0.0f, 1.0f })
    {
        for (const bool poisonTheState : { false, true })
        {
            auto model = plainModel();
            BbdChannelState state[2];
            juce::Random random (1);
            float y[2];

            for (int i = 0; i < 1000; ++i)
            {
                const float x = 0.3f * std::sin (0.05f * static_cast<float> (i));
                const float input[2] { x, x };
                model.processBucketBrigade (state, input, compander, random, y);
            }

            const float input[2] { poisonTheState ? 0.2f : nan, 0.2f };

            if (poisonTheState)
                state[0].stage2State1 = inf;

            model.processBucketBrigade (state, input, compander, random, y);
            EXPECT_EQ (y[0], 0.0f);
            EXPECT_EQ (state[0].heldSample, 0.0f);
            EXPECT_EQ (state[0].stage1State1, 0.0f);
            EXPECT_EQ (state[0].compressorEnvelope, 0.0f);
            EXPECT_EQ (state[0].dcState, 0.0f) << "the feedback path's fields go too";
            EXPECT_EQ (state[0].lineLimiterEnvelope, 0.0f);
            EXPECT_NE (y[1], 0.0f) << "the other channel goes on";
            EXPECT_NE (state[1].stage1State1, 0.0f);

            const float good[2] { 0.2f, 0.2f };

            for (int i = 0; i < 100; ++i)
            {
                model.processBucketBrigade (state, good, compander, random, y);
                EXPECT_TRUE (std::isfinite (y[0]) && std::isfinite (y[1]));
            }
        }
    }
}

// Every pass through the model low-passes the echo again, so each repeat is darker than the one
// before: 6 kHz loses against 1 kHz repeat by repeat. The clean delay repeats the same click.
TEST (BucketBrigade, EchoDarkensRepeatByRepeat)
{
    for (const double rate : commonRates)
    {
        for (const bool engaged : { true, false })
        {
            Engine engine (rate);
            engine.wetOnly();
            engine.setDelays (50.0f);

            if (engaged)
                engageModel (engine, 50.0f);

            engine.set ("feedbackL", 0.6f);
            engine.set ("feedbackR", 0.6f);
            const size_t d = samplesFor (50.0, rate);
            const auto out = engine.run (click (7 * d, 1, 0.5f));

            const auto darkness = RepeatColour::darknessOfRepeats (out.left, d, d / 4, 5, rate);

            for (size_t k = 1; k < darkness.size(); ++k)
            {
                if (engaged)
                    EXPECT_GT (darkness[k], 1.1 * darkness[k - 1]) << rate << " Hz, repeat " << k + 1;
                else
                    EXPECT_NEAR (darkness[k], darkness[k - 1], 1.0e-3 * darkness[k - 1]) << rate << " Hz, repeat " << k + 1;
            }
        }
    }
}

// The noise rides the signal: it is there under a tone and absent in silence.
TEST (BucketBrigade, NoiseRidesTheSignalAndIsSilentInSilence)
{
    const double rate = 48000.0;
    Stereo outputs[2];

    for (const int noisy : { 0, 1 })
    {
        Engine engine (rate);
        engine.set ("noise", static_cast<float> (noisy));
        engageModel (engine, 20.0f);
        outputs[noisy] = engine.run (Tone (1000.0, 0.5f, rate).next (1.0));

        // The filters' last traces settle within a few milliseconds; noise would stay near -50 dB.
        const auto quiet = engine.runSilence (1.0);
        EXPECT_LT (std::max (peak (quiet.left, quiet.size() / 10), peak (quiet.right, quiet.size() / 10)), 1.0e-20f)
            << "no noise without signal, noise " << noisy;
    }

    Stereo difference (outputs[0].size());

    for (size_t i = 0; i < difference.size(); ++i)
        difference.left[i] = outputs[1].left[i] - outputs[0].left[i];

    const size_t from = samplesFor (100.0, rate);
    const float noiseRms = rms (difference.left, from, difference.size());
    const float toneRms = rms (outputs[0].left, from, difference.size());
    EXPECT_GT (noiseRms, 1.0e-3f * toneRms);
    EXPECT_LT (noiseRms, 0.03f * toneRms);
}

// At maximum feedback the boost takes the loop gain above 1: the line input settles at the
// limiter's ceiling and no higher.
TEST (BucketBrigade, LineStaysUnderTheLimiterCeilingAtMaximumFeedback)
{
    for (const float ceilingDb : { -0.3f, -6.0f, -12.0f })
    {
        Engine engine (48000.0);
        engine.runawayFeedback();
        engine.set ("bbdLimiter", ceilingDb);
        engine.setDelays (30.0f);
        engine.prepare (48000.0, 512);

        const auto out = engine.run (noiseBurst (48000 * 3, 24000, 7));
        const float ceiling = std::pow (10.0f, ceilingDb / 20.0f);
        EXPECT_TRUE (allFinite (out));

        for (const auto* line : { &engine->delayLines.delayLineLeft, &engine->delayLines.delayLineRight })
        {
            EXPECT_LE (peak (*line), ceiling * 1.0001f) << ceilingDb;
            EXPECT_GT (peak (*line), 0.5f * ceiling) << ceilingDb << " dB: the loop blooms up to the ceiling";
        }
    }
}

// With the model 6 dB quieter than the clean delay, switching it off starts the clean echo at the
// model's level, which returns to unity over a few seconds. A silent stretch before switching
// off keeps that match: the followers fall to nothing in silence, but the match holds.
TEST (BucketBrigade, SwitchingOffStartsTheCleanEchoAtTheModelsLevel)
{
    const double rate = 48000.0;
    const float amplitude = 0.25f;

    for (const double silenceSeconds : { 0.0, 0.5, 3.0, 10.0 })
    {
        Engine engine (rate);
        engine.set ("bucketLoss", 1.0f);
        engine.set ("bbdStages", 6.0f);
        engine.set ("clockRate", 1.0f);
        engine.set ("bbdAge", 0.0f);
        engageModel (engine, 20.0f);

        Tone tone (1000.0, amplitude, rate);
        const auto modelOut = engine.run (tone.next (2.0));
        const float modelLevel = peak (modelOut.left, modelOut.size() - 4800) / amplitude;
        engine.runSilence (silenceSeconds);

        engine.set ("bucketBrigade", 0.0f);
        const auto out = engine.run (tone.next (6.0));
        const float match = engine->bucketBrigade.bbdLevelMatchGain;

        ASSERT_GT (modelLevel, 0.4f);
        ASSERT_LT (modelLevel, 0.7f);

        // After the 12 ms ramp, and after the 20 ms delay when the tone starts again after silence.
        const auto levelAt = [&] (double seconds) {
            const auto at = static_cast<size_t> (seconds * rate);
            return peak (out.left, at, at + 48) / amplitude;
        };

        EXPECT_NEAR (levelAt (0.034), modelLevel, 0.05f) << silenceSeconds << " s of silence";
        EXPECT_NEAR (levelAt (1.5), 1.0f - (1.0f - modelLevel) * std::exp (-1.0f), 0.05f) << silenceSeconds;
        EXPECT_NEAR (levelAt (5.9), 1.0f, 0.03f) << silenceSeconds;
        EXPECT_GT (match, 0.9f);
    }
}

// An engagement of 0.3 s or less, or one with nothing to measure, leaves the clean echo at unity.
TEST (BucketBrigade, ShortOrSilentEngagementLeavesNoLevelMatch)
{
    struct Case { double engagedSeconds; bool signal; };
    const Case cases[] = { { 0.25, true }, { 2.0, false } };

    for (const auto& c : cases)
    {
        Engine engine (48000.0);
        engine.set ("bucketLoss", 1.0f);
        engine.set ("bbdStages", 6.0f);
        engageModel (engine, 20.0f);

        const auto length = static_cast<size_t> (c.engagedSeconds * 48000.0);
        engine.run (c.signal ? Tone (1000.0, 0.25f, 48000.0).next (c.engagedSeconds) : Stereo (length));
        engine.set ("bucketBrigade", 0.0f);
        engine.run (Stereo (64));

        EXPECT_EQ (engine->bucketBrigade.bbdLevelMatchGain, 1.0f) << c.engagedSeconds;
    }
}

// A panic clears the model's filters and the level match along with the lines.
TEST (BucketBrigade, PanicClearsTheModelAndItsLevelMatch)
{
    Engine engine (48000.0);
    engine.set ("bucketLoss", 1.0f);
    engageModel (engine, 20.0f);
    engine.set ("feedbackL", 0.8f);
    engine.set ("clockInstability", 1.0f);

    engine.run (Tone (300.0, 0.5f, 48000.0).next (1.0));
    engine.set ("bucketBrigade", 0.0f);
    engine.run (Stereo (256));
    ASSERT_LT (engine->bucketBrigade.bbdLevelMatchGain, 0.9f);

    engine->panicRequested.store (true);
    engine.runSilence (0.05);

    const auto& m = engine->bucketBrigade;
    EXPECT_EQ (m.bbdLevelMatchGain, 1.0f);
    EXPECT_EQ (m.bbdInputLevel, 0.0f);
    EXPECT_EQ (m.bbdOutputLevel, 0.0f);
    EXPECT_EQ (engine->bbdState[0].lowPassState, 0.0f);
    EXPECT_EQ (engine->bbdState[1].stage2State2, 0.0f);
    EXPECT_EQ (engine->motion.clockNoiseState[0], 0.0f);
}

// Switching the model in and out while a tone runs cross-fades over 12 ms: no step is larger
// than the tone's own steps with the model on or off plus what the ramp adds, also when the
// model is engaged again while the level match is still returning to unity.
TEST (BucketBrigade, SwitchingWhileAudioRunsNeverClicks)
{
    for (const double rate : commonRates)
    {
        for (const int block : { 1, 64, 512, 4096 })
        {
            Engine engine (rate, block);
            engine.set ("feedbackL", 0.5f);
            engine.set ("feedbackR", 0.5f);
            engine.set ("bucketLoss", 1.0f);
            engine.set ("mixL", 1.0f);
            engine.set ("mixR", 1.0f);
            engine.setDelays (30.0f);

            Tone tone (440.0, 0.5f, rate);
            const float cleanStep = largestStep (engine.run (tone.next (0.5)).left, 4096);
            engine.set ("bucketBrigade", 1.0f);
            const float modelStep = largestStep (engine.run (tone.next (0.5)).left, 4096);

            Stereo out;

            for (const double seconds : { 0.4, 0.05, 0.6, 0.005, 0.2, 0.013, 0.5 })
            {
                engine.set ("bucketBrigade", engine->bucketBrigade.bbdWasOn ? 0.0f : 1.0f);
                const auto piece = engine.run (tone.next (seconds));
                out.left.insert (out.left.end(), piece.left.begin(), piece.left.end());
                out.right.insert (out.right.end(), piece.right.begin(), piece.right.end());
            }

            const bool finite = allFinite (out);
            const float switchingStep = std::max (largestStep (out.left), largestStep (out.right));

            EXPECT_TRUE (finite);
            EXPECT_LT (switchingStep, std::max (cleanStep, modelStep) * 1.1f + 0.01f) << rate << " Hz, blocks of " << block;
        }
    }
}

// The inline saturation curve and power of two match the library's to float precision.
TEST (BucketBrigade, InlineTanhAndExp2MatchTheLibrary)
{
    float tanhError = 0.0f, exp2Error = 0.0f;

    for (int i = -200000; i <= 200000; ++i)
    {
        const float x = static_cast<float> (i) * 5.0e-5f;   // -10 .. 10
        tanhError = std::max (tanhError, std::abs (FastMath::tanh (x) - std::tanh (x)) / std::max (std::abs (std::tanh (x)), 1.0e-30f));
        exp2Error = std::max (exp2Error, std::abs (FastMath::exp2 (x * 12.0f) - std::exp2 (x * 12.0f)) / std::exp2 (x * 12.0f));
    }

    EXPECT_LT (tanhError, 1.0e-6f);
    EXPECT_LT (exp2Error, 1.0e-6f);
    EXPECT_EQ (FastMath::tanh (0.0f), 0.0f);
    EXPECT_EQ (FastMath::tanh (30.0f), 1.0f);
    EXPECT_EQ (FastMath::tanh (-30.0f), -1.0f);
}
