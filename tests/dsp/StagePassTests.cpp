/*
 * Renders each patch twice over the same input, once with the stage passes enabled and once held
 * to the sample loop, and demands identical bits. A Case describes the patch, the block size, the
 * rate and what happens on the way; render turns it into audio by cutting the input at each
 * event's time, running the piece before it and then applying the event. Nothing is shared between
 * the two renders but constant data, so everything random in the input has to come from a fixed
 * seed.
 */
#include "EngineTestSupport.h"
#include "ModulationSourceFullPatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

// The engine runs stage by stage over runs of samples wherever that is exact, and sample by
// sample elsewhere. Both must give the same output bit for bit, whatever the patch: the same
// input through two processors, one of them held to the sample loop.
namespace
{
    using namespace EngineTest;
    using Settings = std::vector<std::pair<const char*, float>>;

    // Clicks every 0.3 s, in turns over silence (where the gate and the repeat count run on),
    // loud noise (which drives the limiters) and low noise (which keeps the onset detector
    // switching).
    Stereo testSignal (size_t numSamples)
    {
        // The fixed seed gives both renders of a case the same noise; without it their outputs
        // could not be compared.
        juce::Random random (7);
        Stereo s (numSamples);

        for (size_t i = 0; i < numSamples; ++i)
        {
            // Spacing is counted in samples, so it follows the rate: 13230 samples are 0.3 s at
            // 44.1 kHz and about 0.276 s at 48 kHz.
            const float click = i % 13230 == 0 ? 0.9f : 0.0f;
            const float levels[] { 0.0f, 0.6f, 0.01f };
            // Changes every 12000 samples and repeats after 36000: silence first, then noise
            // within 0.3 of zero, then noise within 0.005. The click at 13230 falls in the loud
            // part, the one at 26460 in the low part and the one at 39690 in silence.
            const float level = levels[(i / 12000) % 3];
            // The channels get separate noise and clicks of different height, so an exchange or
            // mix-up of left and right shows in the output.
            s.left[i] = click + level * (random.nextFloat() - 0.5f);
            s.right[i] = 0.5f * click + level * (random.nextFloat() - 0.5f);
        }

        return s;
    }

    // Something done to the processor between blocks at a given time: a request from the editor,
    // a change of the host's transport, a restored state.
    struct Event
    {
        // Counted from the start of the signal, whatever the rate.
        double seconds;
        std::function<void (Engine&)> apply;
    };

    // One patch and its course over three seconds. The members from everyMatrixRow on have
    // defaults, so a case can leave them out, but only from the end: giving a rate means writing
    // out the matrix flag and the events too.
    struct Case
    {
        const char* name;
        Settings first, second;   // the second set applies halfway
        int blockSize;
        bool everyMatrixRow = false;   // all sixteen rows move their destinations in every block
        std::vector<Event> events = {};
        double sampleRate = 48000.0;
    };

    // Plays one case from a new engine to the end of the input. The flag is the only thing that
    // may differ between two calls for the same case.
    Stereo render (const Case& c, bool stagePasses)
    {
        Engine engine (c.sampleRate, c.blockSize);
        engine->setStagePassesEnabled (stagePasses);
        engine.attachPlayHead().playing = true;

        // Goes in before the case's own settings, so that a value in `first` has the last word.
        if (c.everyMatrixRow)
            ModulationFullPatch::apply (*engine);

        for (const auto& [id, value] : c.first)
            engine.set (id, value);

        const auto input = testSignal (static_cast<size_t> (c.sampleRate * 3.0));
        // A copy, because the case is constant and the second set of settings has to join the
        // list.
        auto events = c.events;
        // The second set becomes an ordinary event at 1.5 s, half of the three seconds. It refers
        // to the case rather than copying it, which holds because the list does not outlive this
        // call.
        events.push_back ({ 1.5, [&c] (Engine& e) { for (const auto& [id, value] : c.second) e.set (id, value); } });
        // Times must not go backwards: runUntil subtracts unsigned positions, and an end before
        // `done` would wrap to a huge length. Being stable, the sort keeps events of equal time in
        // the order they were listed.
        std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.seconds < b.seconds; });

        Stereo out;
        size_t done = 0;

        // Runs the input from `done` up to `end` and appends the result. The engine keeps its
        // state between the pieces, so together they form one continuous render.
        const auto runUntil = [&] (size_t end)
        {
            Stereo part (end - done);
            std::copy (input.left.begin() + static_cast<long> (done), input.left.begin() + static_cast<long> (end), part.left.begin());
            std::copy (input.right.begin() + static_cast<long> (done), input.right.begin() + static_cast<long> (end), part.right.begin());
            part = engine.run (part);
            out.left.insert (out.left.end(), part.left.begin(), part.left.end());
            out.right.insert (out.right.end(), part.right.begin(), part.right.end());
            done = end;
        };

        for (const auto& event : events)
        {
            // The audio before the event is rendered first, so the change meets the engine exactly
            // at that sample: 1.25 s at 44.1 kHz is sample 55125.
            runUntil (static_cast<size_t> (event.seconds * c.sampleRate));
            event.apply (engine);
        }

        // The stretch after the last event, or nothing would be compared beyond it.
        runUntil (input.size());
        return out;
    }

    // The 12 dB of output gain would lift the loud noise from 0.3 to about 1.2, well above a
    // threshold of -12 dB, about 0.25, so the limiter takes part as well.
    const Settings feedbackAndCharacter {
        { "feedbackL", 0.7f }, { "feedbackR", 0.6f }, { "pingPong", 1.0f }, { "gateEnabled", 1.0f },
        { "gateRepeats", 3.0f }, { "fadeIn", 20.0f }, { "fadeOut", 100.0f }, { "duck", 0.5f },
        { "diffusion", 0.6f }, { "smear", 0.4f }, { "stereoSpread", 0.3f }, { "crossfeed", 0.2f },
        { "toneMode", 2.0f }, { "toneL", -0.4f }, { "toneR", 0.3f }, { "resonance", 0.5f },
        { "outputLevel", 12.0f }, { "limiterThreshold", -12.0f },
    };

    // The character stages with the bucket brigade (compander, noise, saturation), repeat pitch
    // with its octave voice and every kind of motion, so that motion and the model both draw.
    Settings everyStageSettings()
    {
        auto settings = feedbackAndCharacter;
        settings.insert (settings.end(), {
            { "bucketBrigade", 1.0f }, { "bbdCompander", 0.7f }, { "noise", 0.5f }, { "saturation", 0.6f },
            { "bucketLoss", 0.3f }, { "clockInstability", 0.5f }, { "spin", 0.5f }, { "wow", 0.4f },
            { "flutter", 0.3f }, { "drift", 0.6f }, { "repeatPitch", 7.0f }, { "pitchWindow", 12.0f } });
        return settings;
    }

    // Has to stay below feedbackAndCharacter: namespace-scope objects in one source file are
    // initialised in the order of their definitions, and this one copies the other while being
    // built.
    const Settings everyStage = everyStageSettings();
}

TEST (StagePasses, GiveTheSampleLoopsOutputBitForBit)
{
    // Fields come in the order name, first and second settings, block size, matrix rows, events,
    // rate. Settings that change halfway make the engine switch its way of working in mid-signal.
    // The short delays matter most against long blocks: 2 ms at 48 kHz is 96 samples, so within a
    // block of 512 the delay line is read where the same block has just written. Sizes such as
    // 100, 333 and 441 put block borders at uneven places.
    const Case cases[] = {
        { "defaults", {}, {}, 512 },
        { "defaults, odd blocks", {}, { { "delayL", 120.0f } }, 100 },
        { "motion and repeat pitch raised later", { { "feedbackL", 0.7f } },
          { { "spin", 0.5f }, { "flutter", 0.4f }, { "repeatPitch", 7.0f } }, 512 },
        { "ducking and fades raised later", { { "feedbackL", 0.5f } },
          { { "duck", 0.6f }, { "fadeIn", 30.0f }, { "gateEnabled", 1.0f }, { "fadeOut", 50.0f } }, 512 },
        { "feedback and every character stage", feedbackAndCharacter, { { "toneL", 0.5f } }, 512 },
        { "repeat pitch and motion", { { "delayL", 60.0f }, { "delayR", 70.0f }, { "feedbackL", 0.8f },
                                       { "repeatPitch", 5.0f }, { "pitchWindow", 12.0f },
                                       { "spin", 0.7f }, { "wow", 0.5f }, { "flutter", 0.6f }, { "drift", 0.5f } },
          { { "repeatPitch", -7.0f } }, 256 },
        { "bucket brigade without drawing motion", { { "bucketBrigade", 1.0f }, { "feedbackL", 0.85f },
                                                     { "noise", 0.6f }, { "bbdCompander", 0.8f }, { "spin", 0.4f } },
          { { "saturation", 0.9f } }, 512 },
        { "bucket brigade with drift and clock noise", { { "bucketBrigade", 1.0f }, { "drift", 0.7f },
                                                         { "clockInstability", 0.6f }, { "noise", 0.5f } },
          { { "drift", 0.0f } }, 512 },
        { "freeze", { { "feedbackL", 0.5f }, { "duck", 0.3f } }, { { "freeze", 1.0f } }, 333 },
        { "jump to a short delay", { { "timeChangeMode", 1.0f } }, { { "delayL", 2.0f }, { "delayR", 9.0f } }, 512 },
        { "fade to a short delay", { { "timeChangeMode", 2.0f } }, { { "delayL", 3.0f }, { "delayR", 30.0f } }, 512 },
        { "repitch to a short delay", { { "timeChangeMode", 0.0f }, { "feedbackL", 0.6f } },
          { { "delayL", 1.5f }, { "delayR", 25.0f } }, 64 },
        { "mutes and bypass", feedbackAndCharacter, { { "bypassL", 1.0f }, { "mixR", 0.2f } }, 1024 },
        { "every matrix row moving", feedbackAndCharacter, { { "diffusion", 0.2f } }, 512, true },
        { "every matrix row with the bucket brigade", { { "bucketBrigade", 1.0f }, { "noise", 0.4f } },
          { { "repeatPitch", 3.0f } }, 300, true },
        { "every stage and every matrix row", everyStage, { { "noise", 0.2f } }, 512, true },

        // Tail fades that move inside runs, and what waits for them to close.
        { "tail kills and their release", feedbackAndCharacter, {}, 300, false,
          { { 1.2, [] (Engine& e) { e->tailKilled[0].store (true); } },
            { 1.25, [] (Engine& e) { e->tailKilled[1].store (true); } },
            { 1.9, [] (Engine& e) { e->releaseTailKill (0); } },
            { 2.3, [] (Engine& e) { e->releaseTailKill (1); } } } },
        { "clear requests", { { "feedbackL", 0.8f }, { "feedbackR", 0.8f }, { "repeatPitch", 4.0f } }, {}, 200, false,
          { { 1.1, [] (Engine& e) { e->killTail (0); } },                    // clears once its fade is closed
            { 1.3, [] (Engine& e) { e->clearRequested[1].store (true); } },   // waits for a fade to close
            { 1.7, [] (Engine& e) { e->releaseTailKill (0); } },
            { 2.2, [] (Engine& e) { e->killTail (1); } },
            { 2.6, [] (Engine& e) { e->releaseTailKill (1); } } } },
        { "transport stop and restart", everyStage, {}, 512, false,
          { { 1.3, [] (Engine& e) { e.playHead.playing = false; } },
            { 2.0, [] (Engine& e) { e.playHead.playing = true; } } } },
        { "panic", everyStage, {}, 256, true, { { 1.4, [] (Engine& e) { e->panicRequested.store (true); } } } },
        { "input and output mutes", feedbackAndCharacter, {}, 512, false,
          { { 1.1, [] (Engine& e) { e->inputMuted.store (true); } },
            { 1.6, [] (Engine& e) { e->outputMuted.store (true); } },
            { 2.1, [] (Engine& e) { e->inputMuted.store (false); e->outputMuted.store (false); } } } },
        { "restored-state crossfades", { { "timeChangeMode", 0.0f }, { "feedbackL", 0.7f }, { "feedbackR", 0.6f } },
          { { "timeChangeMode", 1.0f } }, 384, false,
          { { 1.2, [] (Engine& e) { e.setDelays (250.0f); e->stateRestored.store (true); } },
            { 2.2, [] (Engine& e) { e.set ("delayL", 30.0f); e.set ("delayR", 700.0f); e->stateRestored.store (true); } } } },

        // Other rates: the runs' limits and every stage's coefficients follow the rate.
        { "defaults at 44.1 kHz", {}, { { "delayL", 120.0f } }, 512, false, {}, 44100.0 },
        { "defaults at 96 kHz", {}, { { "delayL", 120.0f } }, 480, false, {}, 96000.0 },
        { "every stage and every matrix row at 44.1 kHz", everyStage, { { "noise", 0.2f } }, 441, true, {}, 44100.0 },
        { "every stage and every matrix row at 96 kHz", everyStage, { { "noise", 0.2f } }, 1024, true, {}, 96000.0 },
        { "panic and a transport stop at 96 kHz", everyStage, {}, 512, false,
          { { 1.2, [] (Engine& e) { e->panicRequested.store (true); } },
            { 2.0, [] (Engine& e) { e.playHead.playing = false; } },
            { 2.4, [] (Engine& e) { e.playHead.playing = true; } } }, 96000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto sampleLoop = render (c, false);
        const auto stagePasses = render (c, true);
        // Ends the test on a mismatch, since the loop below indexes both outputs by the length of
        // the first.
        ASSERT_EQ (sampleLoop.size(), stagePasses.size());

        // The length itself stands for "no difference", as no sample has that index.
        size_t firstDifference = sampleLoop.size();

        // Stops at the first mismatch. With feedback a single difference spreads into later
        // samples, so the first one is the useful clue. Comparing bytes is stricter than ==, which
        // takes 0 and -0 as equal.
        for (size_t i = 0; i < sampleLoop.size() && firstDifference == sampleLoop.size(); ++i)
            if (std::memcmp (&sampleLoop.left[i], &stagePasses.left[i], sizeof (float)) != 0
                || std::memcmp (&sampleLoop.right[i], &stagePasses.right[i], sizeof (float)) != 0)
                firstDifference = i;

        EXPECT_EQ (firstDifference, sampleLoop.size()) << "the outputs part at sample " << firstDifference;
        // Two silent outputs would also match bit for bit, so the case has to produce some sound
        // to count.
        EXPECT_GT (peak (stagePasses.left), 0.0f);
    }
}
