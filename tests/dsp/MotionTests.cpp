#include "CharacterTestSupport.h"

#include <gtest/gtest.h>

#include "dsp/RandomDraws.h"

#include <cmath>
#include <complex>
#include <initializer_list>
#include <utility>

using namespace EngineTest;
using namespace CharacterTest;

namespace
{
    constexpr int dspSeed = 0x4B564E45;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // Echoes only, in Jump mode so the read follows the delay at once, with every motion depth
    // and the clock instability at 0 unless the test sets them. Prepared again after the
    // settings, so the depths start at their values and nothing glides.
    void stillEngine (Engine& engine, float delayMs, std::initializer_list<std::pair<const char*, float>> settings)
    {
        engine.wetOnly();
        engine.setDelays (delayMs);
        engine.set ("timeChangeMode", 1.0f);

        for (const char* id : { "spin", "wow", "flutter", "drift", "clockInstability" })
            engine.set (id, 0.0f);

        for (const auto& [id, value] : settings)
            engine.set (id, value);

        engine.prepare (engine.sampleRate, engine.blockSize);
    }

    // Where an echo of an impulse lands, to a fraction of a sample: the interpolated read spreads
    // it over two neighbouring samples, weighted by the fraction.
    double centroid (const std::vector<float>& x, size_t from, size_t to)
    {
        double weighted = 0.0, total = 0.0;

        for (size_t i = from; i < to; ++i)
        {
            weighted += static_cast<double> (i) * std::abs (x[i]);
            total += std::abs (x[i]);
        }

        return weighted / total;
    }

    // The frequency deviation of a sine over time, one value per period: the relative distance
    // between neighbouring rising zero crossings, minus 1.
    struct Deviation
    {
        std::vector<double> time, value;
    };

    Deviation frequencyDeviation (const std::vector<float>& x, size_t from, size_t to, double carrierHz, double sampleRate)
    {
        Deviation d;
        double lastCrossing = -1.0;

        for (size_t i = from + 1; i < to; ++i)
        {
            if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            {
                const double crossing = static_cast<double> (i - 1) + x[i - 1] / (x[i - 1] - x[i]);

                if (lastCrossing >= 0.0)
                {
                    d.time.push_back (0.5 * (crossing + lastCrossing) / sampleRate);
                    d.value.push_back (sampleRate / (crossing - lastCrossing) / carrierHz - 1.0);
                }

                lastCrossing = crossing;
            }
        }

        return d;
    }

    // The deviation's component at one modulation rate, as a complex amplitude: its magnitude is
    // the peak deviation and its argument the phase of a sine at that rate.
    std::complex<double> componentAt (const Deviation& d, double rateHz)
    {
        std::complex<double> sum;

        for (size_t i = 0; i < d.value.size(); ++i)
            sum += d.value[i] * std::polar (1.0, -twoPi * rateHz * d.time[i]);

        return sum * (2.0 / static_cast<double> (d.value.size())) * std::complex<double> (0.0, 1.0);
    }
}

// With every depth at 0, or only the clock instability up while the model is off, nothing moves
// and the noise generator is not touched.
TEST (Motion, StillMotionMovesNothingAndDrawsNothing)
{
    for (const float clockInstability : { 0.0f, 1.0f })
    {
        Engine engine (44100.0);
        stillEngine (engine, 10.0f, { { "clockInstability", clockInstability } });
        engine.runSilence (0.1);   // the wet gain settles
        const auto seed = engine->dspRandomState.getSeed();

        const auto out = engine.run (impulse (44100, 100, 0.5f));

        EXPECT_EQ (engine->dspRandomState.getSeed(), seed) << clockInstability;
        EXPECT_EQ (out.left[100 + 441], 0.5f) << "the echo sits exactly on the delay";
        EXPECT_EQ (out.right[100 + 441], 0.5f);
        EXPECT_EQ (engine->motion.clockNoiseState[0], 0.0f);
    }
}

// Motion and the model's noise share one generator in a fixed order per sample: drift left,
// drift right, clock noise left, clock noise right, then the model's noise left and right at
// each of its clocks. Each draws only while active.
TEST (Motion, DrawsFromTheSharedGeneratorInAFixedOrder)
{
    struct Case
    {
        const char* what;
        float drift, clockInstability;
        bool bucketBrigade;
        float clockRate;
        int drawsPerThreeSamples;
    };

    const Case cases[] = {
        { "drift", 1.0f, 0.0f, false, 1.0f, 6 },
        { "model every sample", 0.0f, 0.0f, true, 1.0f, 6 },
        { "model every third sample", 0.0f, 0.0f, true, 0.0f, 2 },
        { "model and clock noise", 0.0f, 1.0f, true, 1.0f, 12 },
        { "everything", 1.0f, 1.0f, true, 1.0f, 18 },
    };

    for (const auto& c : cases)
    {
        Engine engine (48000.0);
        stillEngine (engine, 10.0f, { { "drift", c.drift }, { "clockInstability", c.clockInstability },
                                      { "bucketBrigade", c.bucketBrigade ? 1.0f : 0.0f }, { "clockRate", c.clockRate } });

        // The first sample: the walks and the clock noise take the first draws, in order.
        engine.run (Stereo (1));
        juce::Random reference (dspSeed);
        const auto bipolar = [&reference] { return RandomDraws::bipolar (reference); };

        if (c.drift > 0.0f)
        {
            EXPECT_FLOAT_EQ (engine->motion.driftWalk[0], bipolar() * 0.0012f) << c.what;
            EXPECT_FLOAT_EQ (engine->motion.driftWalk[1], bipolar() * 0.0012f) << c.what;
        }

        if (c.clockInstability > 0.0f)
        {
            const float share = 1.0f - engine->motion.clockNoiseCoefficient;
            EXPECT_FLOAT_EQ (engine->motion.clockNoiseState[0], share * bipolar()) << c.what;
            EXPECT_FLOAT_EQ (engine->motion.clockNoiseState[1], share * bipolar()) << c.what;
        }

        // Then a count of draws that depends on nothing but what is active.
        engine.run (Stereo (2 + 3 * 999));
        juce::Random counted (dspSeed);

        for (int i = 0; i < c.drawsPerThreeSamples * 1000; ++i)
            counted.nextFloat();

        EXPECT_EQ (engine->dspRandomState.getSeed(), counted.getSeed()) << c.what;
    }
}

// Spin 1 at 44.1 kHz: the left delay swings 176.4 samples above and below its target over
// 14.3 s, the right one the opposite way. Impulses placed so that their echoes fall at chosen
// phases of the swing land where the swing puts them.
TEST (Motion, SpinSwingsTheChannelsInOppositeDirections)
{
    const double rate = 44100.0;
    const double delay = 22050.0;   // 500 ms
    const double swing = 0.004 * rate;
    const double increment = twoPi * 0.07 / rate;

    Engine engine (rate);
    stillEngine (engine, 500.0f, { { "spin", 1.0f } });

    const double echoTimes[] = { 0.25 / 0.07 * rate, 0.5 / 0.07 * rate, 0.75 / 0.07 * rate, 0.1 / 0.07 * rate };
    Stereo in (static_cast<size_t> (11.0 * rate));

    for (const double t : echoTimes)
        in.left[static_cast<size_t> (t - delay)] = in.right[static_cast<size_t> (t - delay)] = 0.5f;

    const auto out = engine.run (in);

    for (const double t : echoTimes)
    {
        const auto written = static_cast<double> (static_cast<size_t> (t - delay));
        const auto at = static_cast<size_t> (t);
        const double left = centroid (out.left, at - 400, at + 400) - written;
        const double right = centroid (out.right, at - 400, at + 400) - written;

        // The swing at the moment the echo is read, which is itself moved by the swing.
        const auto landing = [&] (double direction) {
            double offset = 0.0;

            for (int i = 0; i < 3; ++i)
                offset = direction * swing * std::sin (increment * (written + delay + offset));

            return delay + offset;
        };

        EXPECT_NEAR (left, landing (1.0), 0.05) << "echo at " << t / rate << " s";
        EXPECT_NEAR (right, landing (-1.0), 0.05) << "echo at " << t / rate << " s";
    }

    EXPECT_NEAR (centroid (out.left, static_cast<size_t> (echoTimes[0]) - 400, static_cast<size_t> (echoTimes[0]) + 400)
                     - (echoTimes[0] - delay),
                 delay + swing, 0.3) << "the full swing a quarter period in";
}

// Wow and flutter turn a steady sine into a frequency-modulated one, at 0.31 and 6.7 Hz, with a
// peak deviation of depth x 2 pi x rate: wow moves both channels together, flutter keeps them
// 1.4 radians apart.
TEST (Motion, WowAndFlutterModulateASteadySineAtTheirRates)
{
    struct Case
    {
        const char* id;
        double rateHz, depthSeconds, channelPhase;
        int periods;
    };

    const Case cases[] = {
        { "wow", 0.31, 0.006, 0.0, 4 },
        { "flutter", 6.7, 0.0015, 1.4, 12 },
    };

    for (const auto& c : cases)
    {
        const double rate = 48000.0;
        Engine engine (rate);
        stillEngine (engine, 100.0f, { { c.id, 1.0f } });

        const double seconds = c.periods / c.rateHz;
        const auto out = engine.run (Tone (1000.0, 0.5f, rate).next (seconds + 0.2));
        const auto from = static_cast<size_t> (0.15 * rate);
        const auto to = from + static_cast<size_t> (seconds * rate);

        const double expectedDepth = c.depthSeconds * twoPi * c.rateHz;
        std::complex<double> component[2];

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto deviation = frequencyDeviation (ch == 0 ? out.left : out.right, from, to, 1000.0, rate);
            component[ch] = componentAt (deviation, c.rateHz);

            EXPECT_NEAR (std::abs (component[ch]), expectedDepth, 0.02 * expectedDepth) << c.id << " channel " << ch;
            EXPECT_LT (std::abs (componentAt (deviation, 0.5 * c.rateHz)), 0.05 * expectedDepth) << c.id;
            EXPECT_LT (std::abs (componentAt (deviation, 2.0 * c.rateHz)), 0.05 * expectedDepth) << c.id;
        }

        EXPECT_NEAR (std::arg (component[0] / component[1]), c.channelPhase, 0.02) << c.id << ": the left leads";
    }
}

// The drift walks slowly, each channel on its own, and never beyond 8 ms.
TEST (Motion, DriftWandersEachChannelOnItsOwnWithinEightMilliseconds)
{
    const double rate = 48000.0;
    Motion motion;
    motion.prepare (rate, { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f });
    juce::Random random (dspSeed);

    double largest[2] {}, largestStep = 0.0, previous[2] {}, apart = 0.0;

    for (int i = 0; i < 60 * 48000; ++i)
    {
        double offset[2];
        motion.next (0.0f, random, offset);

        for (int c = 0; c < 2; ++c)
        {
            largest[c] = std::max (largest[c], std::abs (offset[c]));
            largestStep = std::max (largestStep, std::abs (offset[c] - previous[c]));
            previous[c] = offset[c];
        }

        apart = std::max (apart, std::abs (offset[0] - offset[1]));
    }

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_GT (largest[c], 2.0) << "it moves";
        EXPECT_LE (largest[c], 0.008 * rate);
    }

    EXPECT_GT (apart, 2.0) << "the channels wander apart";
    EXPECT_LT (largestStep, 0.02) << "slowly: the pitch moves by 2 % at most";
}

// The clock noise exists only while the model's ramp is up and scales with it, so engaging and
// releasing the model fades it in and out; it starts from rest when the model is engaged afresh
// but carries on through a quick re-engagement.
TEST (Motion, ClockNoiseFollowsTheBucketBrigadeRamp)
{
    const MotionDepths depths { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
    double full[2], half[2], none[2];

    Motion a, b, c;
    juce::Random ra (dspSeed), rb (dspSeed), rc (dspSeed);

    for (auto* m : { &a, &b, &c })
        m->prepare (48000.0, depths);

    for (int i = 0; i < 4800; ++i)
    {
        a.next (1.0f, ra, full);
        b.next (0.5f, rb, half);
        c.next (0.0f, rc, none);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_NE (full[ch], 0.0);
        EXPECT_LE (std::abs (full[ch]), 0.0015 * 48000.0);
        EXPECT_NEAR (half[ch], 0.5 * full[ch], 1.0e-9 * std::abs (full[ch]));
        EXPECT_EQ (none[ch], 0.0);
    }

    EXPECT_EQ (rc.getSeed(), juce::Random (dspSeed).getSeed()) << "no draw while the ramp is down";

    struct Restart { bool wasOn; float rampNow; bool cleared; };
    const Restart restarts[] = { { false, 0.0f, true }, { false, 0.4f, false }, { true, 0.0f, false } };

    for (const auto& r : restarts)
    {
        Motion m = a;
        m.bbdEnabledLastBlock = r.wasOn;
        m.setBlock (depths, true, r.rampNow);
        EXPECT_EQ (m.clockNoiseState[0] == 0.0f, r.cleared) << r.wasOn << " " << r.rampNow;
        EXPECT_TRUE (m.bbdEnabledLastBlock);
    }
}

// A depth raised from 0 to 1 takes effect over about 40 ms, not at once.
TEST (Motion, DepthChangesGlideOverFortyMilliseconds)
{
    const double rate = 44100.0;
    Engine engine (rate);
    stillEngine (engine, 100.0f, {});

    engine.set ("spin", 1.0f);
    engine.set ("flutter", 1.0f);
    engine.runSilence (0.04);

    EXPECT_NEAR (engine->motion.motionSmoothed[Motion::spinIndex], 1.0f - std::exp (-1.0f), 0.01f);
    EXPECT_NEAR (engine->motion.motionSmoothed[Motion::flutterIndex], 1.0f - std::exp (-1.0f), 0.01f);
    EXPECT_EQ (engine->motion.motionSmoothed[Motion::wowIndex], 0.0f);
}

// Turning every motion component fully up or down while a tone runs bends the pitch but never
// clicks: no step is larger than the tone's own under full motion.
TEST (Motion, SwitchingMotionWhileAudioRunsNeverClicks)
{
    for (const double rate : commonRates)
    {
        Engine engine (rate, 256);
        stillEngine (engine, 30.0f, {});
        engine.set ("bucketBrigade", 1.0f);
        engine.set ("clockInstability", 1.0f);
        engine.set ("feedbackL", 0.5f);
        engine.set ("feedbackR", 0.5f);

        const auto setAll = [&engine] (float depth) {
            for (const char* id : { "spin", "wow", "flutter", "drift", "clockInstability" })
                engine.set (id, depth);
        };

        Tone tone (440.0, 0.5f, rate);
        setAll (1.0f);
        const float movingStep = largestStep (engine.run (tone.next (1.0)).left, static_cast<size_t> (0.2 * rate));

        Stereo out;

        for (int toggle = 0; toggle < 8; ++toggle)
        {
            setAll (toggle % 2 == 0 ? 0.0f : 1.0f);
            const auto piece = engine.run (tone.next (0.05 + 0.03 * toggle));
            out.left.insert (out.left.end(), piece.left.begin(), piece.left.end());
            out.right.insert (out.right.end(), piece.right.begin(), piece.right.end());
        }

        EXPECT_TRUE (allFinite (out));
        EXPECT_LT (std::max (largestStep (out.left), largestStep (out.right)), movingStep * 1.25f + 0.005f) << rate;
    }
}
