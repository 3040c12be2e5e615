#include "EngineTestSupport.h"
#include "ModulationSourceFullPatch.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace EngineTest;

namespace
{
    using Settings = std::vector<std::pair<const char*, float>>;

    void apply (Engine& engine, const Settings& settings)
    {
        for (const auto& [id, value] : settings)
            engine.set (id, value);
    }

    // Every character stage engaged at once.
    const Settings everyCharacterStage {
        { "repeatPitch", 7.0f }, { "pitchWindow", 12.0f }, { "bucketBrigade", 1.0f }, { "pingPong", 1.0f },
        { "crossfeed", 0.3f }, { "stereoSpread", 0.5f }, { "smear", 0.6f }, { "diffusion", 0.8f },
        { "toneMode", 2.0f }, { "toneL", -0.4f }, { "toneR", 0.3f }, { "resonance", 0.8f },
        { "feedbackL", 0.9f }, { "feedbackR", 0.9f },
    };

    // A steady two-tone input, different on each side so that the stereo stages have work, and
    // at frequencies that never put both sides at a zero crossing when a switch falls.
    Stereo steadyTones (size_t numSamples, double rate, size_t offset)
    {
        Stereo s (numSamples);

        for (size_t i = 0; i < numSamples; ++i)
        {
            const double t = static_cast<double> (i + offset) / rate;
            s.left[i] = 0.3f * static_cast<float> (std::sin (2.0 * 3.141592653589793 * 1013.0 * t));
            s.right[i] = 0.3f * static_cast<float> (std::sin (2.0 * 3.141592653589793 * 733.0 * t));
        }

        return s;
    }

    // The largest step from one sample to the next, relative to the peak: about 2 pi f / rate for
    // a tone of frequency f whatever its level, far more at a click.
    float largestRelativeStep (const Stereo& s)
    {
        float result = 0.0f;

        for (const auto* x : { &s.left, &s.right })
        {
            float step = 0.0f;

            for (size_t i = 1; i < x->size(); ++i)
                step = std::max (step, std::abs ((*x)[i] - (*x)[i - 1]));

            result = std::max (result, step / std::max (peak (*x), 1.0e-6f));
        }

        return result;
    }
}

// A stage switched on and off while audio runs moves through its ramp (or over one block, for the
// interpolated amounts), so the output never steps further from one sample to the next, for its
// level, than it does while the stage stands on or off.
TEST (CharacterStageSwitching, NeverClicks)
{
    struct Case { const char* id; float off, on; Settings context; };
    const Case cases[] = {
        { "repeatPitch", 0.0f, 5.0f, {} },
        { "repeatPitch", 0.0f, -7.0f, { { "pitchWindowMode", 3.0f } } },
        { "bucketBrigade", 0.0f, 1.0f, { { "repeatPitch", 7.0f } } },   // the octave voice
        { "pingPong", 0.0f, 1.0f, {} },
        { "crossfeed", 0.0f, 1.0f, {} },
        { "toneMode", 1.0f, 0.0f, { { "toneL", -0.6f }, { "toneR", -0.6f } } },
        { "toneMode", 0.0f, 2.0f, { { "toneL", 0.6f }, { "toneR", -0.8f }, { "resonance", 1.0f } } },
        { "toneL", 0.0f, -1.0f, { { "toneMode", 1.0f } } },
        { "resonance", 0.0f, 1.0f, { { "toneMode", 1.0f }, { "toneL", -0.5f } } },
        { "smear", 0.0f, 1.0f, {} },
        { "diffusion", 0.0f, 1.0f, {} },
        { "stereoSpread", -1.0f, 0.5f, {} },
    };

    constexpr double rate = 48000.0;
    const size_t tenth = samplesFor (100.0, rate);

    for (const auto& c : cases)
    {
        Engine engine (rate, 256);
        engine.set ("mixL", 1.0f);
        engine.set ("mixR", 1.0f);
        engine.set ("feedbackL", 0.5f);
        engine.set ("feedbackR", 0.5f);
        engine.setDelays (30.0f);
        apply (engine, c.context);

        size_t position = 0;
        const auto play = [&] (size_t numSamples)
        {
            const auto out = engine.run (steadyTones (numSamples, rate, position));
            position += numSamples;
            return out;
        };

        // The largest step while the stage stands off, and while it stands on.
        engine.set (c.id, c.off);
        play (5 * tenth);
        float steady = largestRelativeStep (play (5 * tenth));
        engine.set (c.id, c.on);
        play (5 * tenth);
        steady = std::max (steady, largestRelativeStep (play (5 * tenth)));

        // The switches fall between blocks; the run is measured as a whole, so that the steps
        // across them count.
        Stereo switching;

        for (int toggle = 0; toggle < 10; ++toggle)
        {
            engine.set (c.id, toggle % 2 == 0 ? c.off : c.on);
            const auto out = play (tenth);
            switching.left.insert (switching.left.end(), out.left.begin(), out.left.end());
            switching.right.insert (switching.right.end(), out.right.begin(), out.right.end());
        }

        ASSERT_TRUE (allFinite (switching)) << c.id;
        EXPECT_LT (largestRelativeStep (switching), 1.3f * steady) << c.id << " " << c.off << " <-> " << c.on;
    }
}

// Whatever a character stage's own state holds, a broken value there resets that state instead of
// sounding, and the output stays finite.
TEST (CharacterStageRobustness, NonFiniteStateResetsItself)
{
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        std::function<void (KorvidAudioProcessor&)> poison;
        std::function<bool (const KorvidAudioProcessor&)> isFinite;
    };

    const auto allFiniteIn = [] (const std::vector<float>& v)
    {
        return std::all_of (v.begin(), v.end(), [] (float x) { return std::isfinite (x); });
    };

    const Case cases[] = {
        { "feedback tone filter",
          [] (auto& p) { p.toneStereo.toneFeedbackState.s1[0] = nan; },
          [] (const auto& p) { return std::isfinite (p.toneStereo.toneFeedbackState.s1[0]); } },
        { "output tone filter",
          [] (auto& p) { p.toneStereo.toneOutputState.s2[3] = infinity; },
          [] (const auto& p) { return std::isfinite (p.toneStereo.toneOutputState.s2[3]); } },
        { "smear",
          [] (auto& p) { p.toneStereo.smearState[0] = nan; },
          [] (const auto& p) { return std::isfinite (p.toneStereo.smearState[0]); } },
        { "diffuser",
          [] (auto& p) { std::fill (p.diffuserLeft.buffers[2].begin(), p.diffuserLeft.buffers[2].end(), nan); },
          [&] (const auto& p) { return allFiniteIn (p.diffuserLeft.buffers[2]); } },
        { "pitch shifter",
          [] (auto& p) { std::fill (p.repeatPitch.pitchShifterRight.buffer.begin(), p.repeatPitch.pitchShifterRight.buffer.end(), -infinity); },
          [&] (const auto& p) { return allFiniteIn (p.repeatPitch.pitchShifterRight.buffer); } },
        { "octave shifter",
          [] (auto& p) { p.repeatPitch.octaveShifterLeft.buffer[50] = nan; },
          [&] (const auto& p) { return allFiniteIn (p.repeatPitch.octaveShifterLeft.buffer); } },
        { "octave high-pass",
          [] (auto& p) { p.repeatPitch.octaveHighPassLeft = nan; },
          [] (const auto& p) { return std::isfinite (p.repeatPitch.octaveHighPassLeft); } },
    };

    for (const auto& c : cases)
    {
        Engine engine (48000.0);
        apply (engine, everyCharacterStage);
        engine.setDelays (20.0f);
        engine.run (noiseBurst (24000, 24000, 2));

        c.poison (*engine);
        const auto out = engine.run (noiseBurst (48000, 2000, 3));

        EXPECT_TRUE (allFinite (out)) << c.name;
        EXPECT_TRUE (c.isFinite (*engine)) << c.name;
        EXPECT_GT (peak (out.left, 24000), 0.001f) << c.name << ": the echoes go on";
    }
}

// A panic empties every tone, smear, diffusion and pitch state along with the lines.
TEST (CharacterStageRobustness, PanicClearsEveryCharacterState)
{
    Engine engine (48000.0, 256);
    apply (engine, everyCharacterStage);
    engine.setDelays (100.0f);
    engine.run (noiseBurst (48000, 48000, 4));

    engine->panicRequested.store (true);

    for (int block = 0; block < 40 && (engine->panicPending || engine->panicRequested.load()); ++block)
        engine.run (noiseBurst (256, 256, block));

    ASSERT_FALSE (engine->panicPending);
    const auto& p = *engine;

    EXPECT_EQ (p.toneStereo.smearState[0], 0.0f);
    EXPECT_EQ (p.toneStereo.smearState[1], 0.0f);

    for (const auto* tone : { &p.toneStereo.toneFeedbackState, &p.toneStereo.toneOutputState })
        for (int lane = 0; lane < ToneFilterBank::lanes; ++lane)
            EXPECT_TRUE (tone->s1[lane] == 0.0f && tone->s2[lane] == 0.0f) << "lane " << lane;

    for (const auto* chain : { &p.diffuserLeft, &p.diffuserRight })
        for (const auto& buffer : chain->buffers)
            EXPECT_EQ (peak (buffer), 0.0f);

    const auto& stage = p.repeatPitch;

    for (const auto* shifter : { &stage.pitchShifterLeft, &stage.pitchShifterRight, &stage.octaveShifterLeft, &stage.octaveShifterRight })
        EXPECT_EQ (peak (shifter->buffer), 0.0f);

    EXPECT_EQ (stage.octaveHighPassLeft, 0.0f);
    EXPECT_EQ (stage.octaveHighPassRight, 0.0f);
}

// Loud input, the feedback at its maximum and every character stage on, at the common rates and
// in blocks from one sample to more than were prepared: no sample that is not a finite normal
// number, and the lines bounded.
TEST (CharacterStageRobustness, EveryStageStaysFiniteAtEveryRateAndBlockSize)
{
    for (const double rate : commonRates)
        for (const int block : { 1, 7, 512, 4096, 8192 })
        {
            Engine engine (rate, 512);
            apply (engine, everyCharacterStage);
            engine.set ("feedbackL", 1.0f);
            engine.set ("feedbackR", 1.0f);
            engine.set ("falloffCurve", 1.0f);
            engine.set ("inputLevel", 12.0f);
            engine.set ("pitchWindowMode", static_cast<float> (block % 4));
            engine.setDelays (15.0f);

            const auto out = engine.run (noiseBurst (static_cast<size_t> (rate), static_cast<size_t> (rate / 4), block), block);
            ASSERT_TRUE (allFinite (out)) << rate << " Hz, block " << block;

            const auto isSubnormal = [] (float x) { return std::fpclassify (x) == FP_SUBNORMAL; };
            EXPECT_EQ (std::count_if (out.left.begin(), out.left.end(), isSubnormal), 0) << rate << " Hz, block " << block;
            EXPECT_LT (peak (engine->delayLines.delayLineLeft), 2.0f);
        }
}

// Every character stage in every mode, switched between blocks of 1 to 8192 samples: the audio
// thread never touches the heap.
TEST (CharacterStageRobustness, ProcessBlockNeverAllocates)
{
    Engine engine (48000.0, 512);
    ModulationFullPatch::apply (*engine);   // every source and all sixteen rows as well
    apply (engine, everyCharacterStage);
    engine.setDelays (40.0f);

    const int blockSizes[] = { 1, 2, 17, 64, 511, 512, 2048, 4096, 8192 };
    juce::Random random (11);
    size_t allocations = 0;

    for (int round = 0; round < 96; ++round)
    {
        engine.set ("pitchWindowMode", static_cast<float> (round % 4));
        engine.set ("pitchWindow", round % 5 == 0 ? 0.0f : 48.0f * random.nextFloat());
        engine.set ("pitchWindowMs", 8.0f + 112.0f * random.nextFloat());
        engine.set ("repeatPitch", round % 6 == 0 ? 0.0f : 48.0f * random.nextFloat() - 24.0f);
        engine.set ("bucketBrigade", round % 3 == 0 ? 1.0f : 0.0f);
        engine.set ("pingPong", round % 2 == 0 ? 1.0f : 0.0f);
        engine.set ("toneMode", static_cast<float> (round % 3));
        engine.set ("toneL", 2.0f * random.nextFloat() - 1.0f);
        engine.set ("resonance", random.nextFloat());
        engine.set ("smear", round % 4 == 0 ? 0.0f : random.nextFloat());
        engine.set ("diffusion", random.nextFloat());
        engine.set ("stereoSpread", 2.0f * random.nextFloat() - 1.0f);
        engine.set ("crossfeed", random.nextFloat());
        engine.set ("freeze", round % 7 == 0 ? 1.0f : 0.0f);
        engine->panicRequested.store (round % 9 == 0);
        engine->clearRequested[round % 2].store (round % 5 == 0);

        const int size = blockSizes[round % 9];
        auto signal = noiseBurst (static_cast<size_t> (size), static_cast<size_t> (size), round);
        float* channels[] = { signal.left.data(), signal.right.data() };
        juce::AudioBuffer<float> buffer (channels, 2, size);
        juce::MidiBuffer midi;

        AllocationCounter counter;
        engine->processBlock (buffer, midi);
        allocations += counter.count();
    }

    EXPECT_EQ (allocations, 0u);
}
