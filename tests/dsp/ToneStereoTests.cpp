#include "EngineTestSupport.h"
#include "SignalMeasures.h"

#include <gtest/gtest.h>

#include <complex>

using namespace EngineTest;
using namespace SignalMeasures;

namespace
{
    constexpr double pi = 3.141592653589793;
    using Complex = std::complex<double>;

    // The cutoffs the tone control promises, from its own end points.
    double lowPassCutoff (double tone) { return tone < 0.0 ? 18000.0 * std::pow (220.0 / 18000.0, -tone) : 18000.0; }
    double highPassCutoff (double tone) { return tone > 0.0 ? 18.0 * std::pow (5200.0 / 18.0, tone) : 18.0; }

    // A trapezoidal state-variable filter is the bilinear image of the analogue two-pole with its
    // cutoff prewarped, so its response at f is the analogue one at tan (pi f / r) / tan (pi fc / r).
    Complex twoPoleResponse (double f, double cutoff, double q, double rate, bool highPass)
    {
        const double omega = std::tan (pi * f / rate) / std::tan (pi * cutoff / rate);
        const Complex denominator (1.0 - omega * omega, omega / q);
        return (highPass ? Complex (-omega * omega, 0.0) : Complex (1.0, 0.0)) / denominator;
    }

    // The tone stage's response at full tilt (|tone| >= 0.015).
    Complex toneResponse (double tone, double resonance, double f, double rate)
    {
        const double q = 7.5 * resonance * resonance + 0.5;
        return tone < 0.0 ? twoPoleResponse (f, lowPassCutoff (tone), q, rate, false)
                          : twoPoleResponse (f, highPassCutoff (tone), q, rate, true);
    }

    // Left-only impulse, wet only, both feedbacks at 0.5: the first three echoes of each channel.
    struct EchoLevels
    {
        float left[3], right[3];
    };

    EchoLevels stereoEchoes (Engine& engine, float leftIn, float rightIn)
    {
        const size_t d = samplesFor (10.0, engine.sampleRate);
        Stereo in (4 * d);
        in.left[0] = leftIn;
        in.right[0] = rightIn;
        const auto out = engine.run (in);

        EchoLevels levels {};

        for (size_t k = 0; k < 3; ++k)
        {
            levels.left[k] = out.left[(k + 1) * d];
            levels.right[k] = out.right[(k + 1) * d];
        }

        return levels;
    }

    void prepareStereoEchoes (Engine& engine)
    {
        engine.wetOnly();
        engine.set ("feedbackL", 0.5f);
        engine.set ("feedbackR", 0.5f);
        engine.setDelays (10.0f);
    }
}

TEST (ToneCoefficients, FollowTheToneAndResonanceLaws)
{
    struct Case { float tone, resonance; double lowCutoff, highCutoff; float tilt, q; };
    const Case cases[] = {
        { 0.0f, 0.0f, 18000.0, 18.0, 0.0f, 0.5f },
        { -1.0f, 0.0f, 220.0, 18.0, -1.0f, 0.5f },
        { 1.0f, 0.0f, 18000.0, 5200.0, 1.0f, 0.5f },
        { -0.0075f, 0.0f, 18000.0 * std::pow (220.0 / 18000.0, 0.0075), 18.0, -0.5f, 0.5f },   // about 17.4 kHz
        { 0.5f, 1.0f, 18000.0, highPassCutoff (0.5), 1.0f, 8.0f },
        { -2.0f, 0.5f, 220.0, 18.0, -1.0f, 2.375f },   // out-of-range tone limited to -1
    };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            const auto k = computeToneCoefficients (c.tone, c.resonance, rate);
            const auto g = [rate] (double f) { return static_cast<float> (std::tan (pi * std::min (f, 0.45 * rate) / rate)); };
            EXPECT_FLOAT_EQ (k.lowPassG, g (c.lowCutoff)) << rate << " Hz, tone " << c.tone;
            EXPECT_FLOAT_EQ (k.highPassG, g (c.highCutoff)) << rate << " Hz, tone " << c.tone;
            EXPECT_FLOAT_EQ (k.tilt, c.tilt) << c.tone;
            EXPECT_FLOAT_EQ (k.damping, 1.0f / c.q) << c.resonance;
            EXPECT_FLOAT_EQ (k.resonanceGain, 1.0f / std::sqrt (std::max (c.q, 1.0f))) << c.resonance;
        }

    EXPECT_NEAR (18000.0 * std::pow (220.0 / 18000.0, 0.0075), 17410.0, 10.0);
}

// Below 8 kHz the tone works as at 8 kHz, and every cutoff stays under 0.45 of that rate, so
// the prewarped gains stay finite at any rate.
TEST (ToneCoefficients, WorkAsAtEightKilohertzBelowIt)
{
    const auto gainAt8k = [] (double cutoff) { return static_cast<float> (std::tan (pi * std::min (cutoff, 3600.0) / 8000.0)); };

    for (const double rate : { 1000.0, 4000.0, 8000.0 })
        for (const float tone : { -1.0f, 0.0f, 1.0f })
        {
            const auto k = computeToneCoefficients (tone, 1.0f, rate);
            EXPECT_FLOAT_EQ (k.lowPassG, gainAt8k (lowPassCutoff (tone))) << rate << " Hz, tone " << tone;
            EXPECT_FLOAT_EQ (k.highPassG, gainAt8k (highPassCutoff (tone))) << rate << " Hz, tone " << tone;
        }
}

// A sine burst and its echoes with the tone set, against the same run with the tone flat: in the
// feedback placement the first echo is untouched and each further pass filters once more (with the
// resonance scaled by 1/sqrt(Q)); at the output every echo is filtered once at full strength; with
// both, once more than in the feedback alone.
TEST (ToneFilters, CutByTheFilterResponseOnEachPassOfTheirPlacement)
{
    struct Case { float tone, resonance; double frequency; };
    const Case cases[] = {
        { -0.5f, 0.0f, 6000.0 },                 // the low-pass cuts highs by about 21 dB a pass
        { 0.5f, 0.0f, 150.0 },                   // the high-pass cuts lows by about 14 dB a pass
        { -1.0f, 0.0f, 1000.0 },                 // 220 Hz low-pass
        { -0.5f, 1.0f, lowPassCutoff (-0.5) },   // Q 8 at the cutoff: +18 dB at the output
    };

    constexpr double rate = 48000.0;
    const size_t d = samplesFor (300.0, rate);
    const size_t burst = samplesFor (150.0, rate);

    const auto render = [&] (const Case& c, int mode, bool flat)
    {
        Engine engine (rate);
        engine.wetOnly();
        engine.set ("feedbackL", 0.5f);
        engine.set ("feedbackR", 0.5f);
        engine.setDelays (300.0f);
        engine.set ("toneMode", static_cast<float> (mode));
        engine.set ("toneL", flat ? 0.0f : c.tone);
        engine.set ("toneR", flat ? 0.0f : c.tone);
        engine.set ("resonance", c.resonance);
        engine.runSilence (0.05);

        Stereo in (4 * d);

        for (size_t i = 0; i < burst; ++i)
            in.left[i] = in.right[i] = 0.03f * static_cast<float> (std::sin (2.0 * pi * c.frequency * static_cast<double> (i) / rate));

        return engine.run (in);
    };

    for (const auto& c : cases)
    {
        const auto h = toneResponse (c.tone, c.resonance, c.frequency, rate);
        const double resonanceGain = 1.0 / std::sqrt (std::max (7.5 * c.resonance * c.resonance + 0.5, 1.0));
        const double perFeedbackPass = std::abs (1.0 + resonanceGain * (h - 1.0));
        const double atOutput = std::abs (h);

        for (int mode = 0; mode < 3; ++mode)
        {
            const auto flat = render (c, mode, true);
            const auto toned = render (c, mode, false);

            for (int echo = 1; echo <= 3; ++echo)
            {
                // The steady middle of the echo, clear of the burst's edges.
                const size_t from = static_cast<size_t> (echo) * d + burst / 3;
                const size_t to = static_cast<size_t> (echo) * d + burst * 5 / 6;

                const double feedbackPasses = mode != 1 ? echo - 1 : 0;
                const double expected = (mode != 0 ? decibels (atOutput) : 0.0) + feedbackPasses * decibels (perFeedbackPass);
                const double measured = decibels (rms (toned.left, from, to) / rms (flat.left, from, to));
                EXPECT_NEAR (measured, expected, 0.3) << "tone " << c.tone << ", resonance " << c.resonance
                                                      << ", placement " << mode << ", echo " << echo;
            }
        }
    }
}

TEST (Smear, BlendsALowPassIntoTheEchoes)
{
    struct Case { float smear; };
    const Case cases[] = { { 1.0f }, { 0.5f }, { 0.0f } };

    constexpr double rate = 48000.0, frequency = 6000.0;
    const size_t d = samplesFor (100.0, rate);

    const auto firstEcho = [&] (float smear)
    {
        Engine engine (rate);
        engine.wetOnly();
        engine.setDelays (100.0f);
        engine.set ("smear", smear);
        engine.runSilence (0.05);

        Stereo in (2 * d);

        for (size_t i = 0; i < d; ++i)
            in.left[i] = in.right[i] = 0.2f * static_cast<float> (std::sin (2.0 * pi * frequency * static_cast<double> (i) / rate));

        return rms (engine.run (in).left, d + d / 4, d + d * 3 / 4);
    };

    const double flat = firstEcho (0.0f);

    for (const auto& c : cases)
    {
        // 18 kHz at smear 0 down to 900 Hz at smear 1, one pole, blended in by the smear amount.
        const double cutoff = 18000.0 - c.smear * 17100.0;
        const double k = std::exp (-2.0 * pi * cutoff / rate);
        const Complex z = std::polar (1.0, -2.0 * pi * frequency / rate);
        const Complex lowPass = (1.0 - k) / (1.0 - k * z);
        const double expected = c.smear > 0.001f ? std::abs (1.0 + static_cast<double> (c.smear) * (lowPass - 1.0)) : 1.0;

        EXPECT_NEAR (decibels (firstEcho (c.smear) / flat), decibels (expected), 0.2) << "smear " << c.smear;
    }
}

TEST (StereoSpread, NarrowsOrWidensTheEchoesAroundTheirMid)
{
    struct Case { float spread, left, right; };
    const Case cases[] = {
        { -1.0f, 0.25f, 0.25f },   // mono: both carry (L + R) / 2
        { 0.0f, 0.5f, 0.0f },      // unchanged
        { 1.0f, 0.75f, -0.25f },   // the side signal doubled
    };

    for (const auto& c : cases)
    {
        Engine engine (48000.0);
        engine.wetOnly();
        engine.setDelays (10.0f);
        engine.set ("stereoSpread", c.spread);
        engine.runSilence (0.05);

        const auto levels = stereoEchoes (engine, 0.5f, 0.0f);
        EXPECT_NEAR (levels.left[0], c.left, 1.0e-6f) << c.spread;
        EXPECT_NEAR (levels.right[0], c.right, 1.0e-6f) << c.spread;
    }
}

// A left-only impulse, feedback 0.5: crossfeed moves the recirculated energy between the channels;
// ping-pong sends the mono input into the left line alone and exchanges the channels outright on
// every pass, whatever the crossfeed.
TEST (CrossfeedAndPingPong, MoveEchoesBetweenTheChannels)
{
    struct Case { const char* name; float crossfeed; bool pingPong; float leftIn, rightIn; EchoLevels expected; };
    const Case cases[] = {
        { "no exchange", 0.0f, false, 0.5f, 0.0f, { { 0.5f, 0.25f, 0.125f }, { 0.0f, 0.0f, 0.0f } } },
        { "crossfeed 1", 1.0f, false, 0.5f, 0.0f, { { 0.5f, 0.0f, 0.125f }, { 0.0f, 0.25f, 0.0f } } },
        { "crossfeed 0.5", 0.5f, false, 0.5f, 0.0f, { { 0.5f, 0.125f, 0.0625f }, { 0.0f, 0.125f, 0.0625f } } },
        { "ping-pong", 0.0f, true, 0.5f, 0.0f, { { 0.25f, 0.0f, 0.0625f }, { 0.0f, 0.125f, 0.0f } } },
        { "ping-pong over crossfeed", 0.7f, true, 0.5f, 0.0f, { { 0.25f, 0.0f, 0.0625f }, { 0.0f, 0.125f, 0.0f } } },
        { "ping-pong, right input", 0.0f, true, 0.0f, 0.5f, { { 0.25f, 0.0f, 0.0625f }, { 0.0f, 0.125f, 0.0f } } },
    };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            Engine engine (rate);
            prepareStereoEchoes (engine);
            engine.set ("crossfeed", c.crossfeed);
            engine.set ("pingPong", c.pingPong ? 1.0f : 0.0f);
            engine.runSilence (0.05);

            const auto levels = stereoEchoes (engine, c.leftIn, c.rightIn);

            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR (levels.left[k], c.expected.left[k], 1.0e-6f) << c.name << ", " << rate << " Hz, echo " << k + 1;
                EXPECT_NEAR (levels.right[k], c.expected.right[k], 1.0e-6f) << c.name << ", " << rate << " Hz, echo " << k + 1;
            }
        }
}

// The allpass chains keep the echo's energy and spread it over tens of milliseconds; at 0 the
// echo is untouched although the chains keep running.
TEST (Diffusion, SpreadsAnEchoWithoutChangingItsEnergy)
{
    constexpr double rate = 48000.0;
    const size_t d = samplesFor (50.0, rate);

    for (const float diffusion : { 0.0f, 1.0f })
    {
        Engine engine (rate);
        engine.wetOnly();
        engine.setDelays (50.0f);
        engine.set ("diffusion", diffusion);
        engine.runSilence (0.05);

        const auto out = engine.run (impulse (d + samplesFor (500.0, rate), 0, 0.5f));

        for (const auto* channel : { &out.left, &out.right })
        {
            EXPECT_NEAR (energy (*channel, d, channel->size()), 0.25, 0.005) << diffusion;

            if (diffusion == 0.0f)
            {
                EXPECT_NEAR ((*channel)[d], 0.5f, 1.0e-6f);
                EXPECT_EQ (peak (*channel, d + 1), 0.0f);
            }
            else
            {
                EXPECT_LT (peak (*channel, d), 0.25f);
                EXPECT_GT (energy (*channel, d + samplesFor (10.0, rate), channel->size()), 0.05);
            }
        }

        if (diffusion > 0.0f)
        {
            EXPECT_NE (out.left, out.right) << "the right chain is longer, so the channels decorrelate";
        }
    }
}

TEST (DiffuserChain, HasTheLengthsOfItsRateAndChannel)
{
    struct Case { double rate; bool right; int lengths[4]; };
    const Case cases[] = {
        { 44100.0, false, { 163, 233, 392, 577 } },
        { 44100.0, true, { 184, 264, 443, 652 } },
        { 8000.0, false, { 29, 42, 71, 104 } },
        { 8000.0, true, { 33, 47, 80, 118 } },
        { 1000.0, false, { 8, 8, 8, 13 } },   // never below 8 samples
    };

    for (const auto& c : cases)
    {
        DiffuserChain chain;
        prepareDiffuser (chain, c.rate, c.right);

        for (int k = 0; k < DiffuserChain::numStages; ++k)
            EXPECT_EQ (chain.buffers[k].size(), static_cast<size_t> (c.lengths[k])) << c.rate << " Hz, stage " << k;
    }
}
