/*
 * Steps an LFO one block at a time through Lfo::advance and checks the value returned for each
 * block. The LfoState carries phase and fade from call to call, so each case starts with a fresh
 * state and its results depend on the order of the calls. The block passed in says whether the
 * host position, a free-running clock, a note or a transport restart applies. Where random draws
 * matter, a second generator with the same seed replays them, so a test can predict the values or
 * compare how far the stream has moved.
 */
#include "dsp/Lfo.h"
#include "dsp/RandomDraws.h"
#include "ModulationSourceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ModulationTestBlocks;

namespace
{
    constexpr int divisionWholeNote = 9;     // "1/1", 4 quarter notes
    constexpr int divisionQuarter = 11;      // "1/4", 1 quarter note

    // Sets just the wave and the polarity. The host-locked tests use it directly and never touch
    // sync, so they depend on that field's default.
    LfoSettings bipolarLfo (int wave)
    {
        LfoSettings settings;
        settings.wave = wave;
        settings.unipolar = false;
        return settings;
    }

    // With sync off the rate in Hz sets the phase step: 12.5 Hz over 480 samples at 48 kHz is
    // 0.125 of a cycle.
    LfoSettings freeLfo (int wave, float rateHz)
    {
        auto settings = bipolarLfo (wave);
        settings.sync = false;
        settings.rateHz = rateHz;
        return settings;
    }
}

// Each case reads the first value of a fresh state, so the phase must come from the position and
// not from accumulated blocks. For ppq -1 the phase is -0.25, which must wrap up to 0.75; the
// rising saw then gives 2 * 0.75 - 1 = 0.5.
TEST (LfoSource, LockedLfoTakesItsPhaseFromTheHostPosition)
{
    struct Case { int wave; double ppq; float phaseDegrees; float expected; };
    const Case cases[] = {
        // ppq 3 of a whole-note cycle with 90 degrees: 0.75 + 0.25 wraps to phase 0.
        { LfoSettings::sine,     3.0, 90.0f,  0.0f },
        { LfoSettings::triangle, 3.0, 90.0f, -1.0f },
        { LfoSettings::sawUp,    3.0, 90.0f, -1.0f },
        { LfoSettings::sawDown,  3.0, 90.0f,  1.0f },
        { LfoSettings::square,   3.0, 90.0f,  1.0f },
        // ppq 1 without offset: phase 0.25.
        { LfoSettings::sine,     1.0,  0.0f,  1.0f },
        { LfoSettings::triangle, 1.0,  0.0f,  0.0f },
        { LfoSettings::sawUp,    1.0,  0.0f, -0.5f },
        { LfoSettings::sawDown,  1.0,  0.0f,  0.5f },
        // ppq 6: phase 0.5, the top of the triangle and the fall of the square.
        { LfoSettings::triangle, 6.0,  0.0f,  1.0f },
        { LfoSettings::square,   6.0,  0.0f, -1.0f },
        // A position before the start still lands on the same grid.
        { LfoSettings::sawUp,   -1.0,  0.0f,  0.5f },
    };

    for (const auto& c : cases)
    {
        LfoState state;
        juce::Random random (1);
        auto settings = bipolarLfo (c.wave);
        settings.division = divisionWholeNote;
        settings.phaseDegrees = c.phaseDegrees;

        EXPECT_NEAR (Lfo::advance (state, settings, playingAt (c.ppq), random), c.expected, 1.0e-6f)
            << "wave " << c.wave << " at ppq " << c.ppq;
    }
}

TEST (LfoSource, LockedSampleAndHoldChangesExactlyAtTheShiftedCycleBoundary)
{
    LfoState state;
    juce::Random random (7), reference (7);
    auto settings = bipolarLfo (LfoSettings::sampleAndHold);
    settings.division = divisionWholeNote;
    settings.phaseDegrees = 90.0f;

    // Entering the locked mode resets: the S&H value is the first of three draws.
    float expected = RandomDraws::bipolar (reference);
    // These two draws are thrown away, but they keep the reference level with the tested stream;
    // without them every later expectation would be off.
    RandomDraws::bipolar (reference);
    RandomDraws::bipolar (reference);

    long long cycle = static_cast<long long> (std::floor (0.0 / 4.0 + 0.25));

    // With the 90 degree shift the cycle changes at ppq 3, 7, 11, 15 and 19, not at multiples of
    // 4. Steps of 0.25 are exact in binary, so each boundary is hit precisely and the comparison
    // can be exact.
    for (double ppq = 0.0; ppq < 20.0; ppq += 0.25)
    {
        const auto now = static_cast<long long> (std::floor (ppq / 4.0 + 0.25));

        if (now != cycle)
        {
            expected = RandomDraws::bipolar (reference);   // a new cycle: S&H, then the next target
            RandomDraws::bipolar (reference);
            cycle = now;
        }

        EXPECT_EQ (Lfo::advance (state, settings, playingAt (ppq), random), expected) << "ppq " << ppq;
    }
}

TEST (LfoSource, SyncedLfoWithoutHostPositionRunsFreeAtTheBlockTempo)
{
    LfoState state;
    juce::Random random (1);
    auto settings = bipolarLfo (LfoSettings::sawUp);
    settings.division = divisionQuarter;   // 2 Hz at 120 BPM

    const int blockSize = 375;   // 1/64 of a cycle, exact in binary
    // Block 0 expects -1, so the value belongs to the phase at the start of the block and the
    // phase moves on afterwards. Block 16 is at phase 0.25 and gives -0.5.
    for (int block = 0; block < 40; ++block)
    {
        const double phase = std::fmod (block * blockSize * 2.0 / 48000.0, 1.0);
        EXPECT_NEAR (Lfo::advance (state, settings, freeRunning (blockSize), random), 2.0 * phase - 1.0, 1.0e-5) << block;
    }
}

TEST (LfoSource, TransportStartResetsOnlyLfosWithPlaybackSync)
{
    for (const bool playSync : { true, false })
    {
        LfoState state;
        juce::Random random (1);
        auto settings = freeLfo (LfoSettings::sawUp, 1.0f);
        settings.playSync = playSync;

        for (int block = 0; block < 30; ++block)
            Lfo::advance (state, settings, freeRunning(), random);

        // Read before the next call, which moves the phase on. Without playback sync the restart
        // must leave this phase alone, so the saw continues from it.
        const double phaseBefore = state.phase;
        const float value = Lfo::advance (state, settings, withTransportRestart (freeRunning()), random);

        if (playSync)
            EXPECT_FLOAT_EQ (value, -1.0f);
        else
            EXPECT_NEAR (value, 2.0 * phaseBefore - 1.0, 1.0e-6);
    }
}

TEST (LfoSource, RetriggeredFadeReachesFullDepthAfterItsTimeInBlockSteps)
{
    LfoState state;
    juce::Random random (1);
    auto settings = freeLfo (LfoSettings::square, 0.01f);   // stays at +1 for 50 s
    settings.retrigger = true;
    settings.fadeSeconds = 2.0f;

    const int blockSize = 480;   // 200 blocks make 2 s at 48 kHz
    // The square holds +1, so the output is the fade gain itself. One block is 0.01 s of a 2 s
    // fade, a step of 0.005, and the block that carries the note already includes its first step.
    EXPECT_FLOAT_EQ (Lfo::advance (state, settings, withNoteOn (freeRunning (blockSize)), random), 0.005f);

    for (int block = 2; block <= 200; ++block)
    {
        const float value = Lfo::advance (state, settings, freeRunning (blockSize), random);
        EXPECT_NEAR (value, block * 0.005f, 1.0e-5f) << block;
    }

    // One block past the end of the fade: the gain must hold at 1 and not go on to 1.005.
    EXPECT_FLOAT_EQ (Lfo::advance (state, settings, freeRunning (blockSize), random), 1.0f);
}

TEST (LfoSource, RaisingFadeWithoutAResetChangesNothing)
{
    LfoState state;
    juce::Random random (1);
    auto settings = freeLfo (LfoSettings::square, 0.01f);

    Lfo::advance (state, settings, freeRunning(), random);
    // The fade time changes while the LFO is already at full depth. A gain worked out afresh from
    // the new time would drop here; just a reset may start a fade.
    settings.fadeSeconds = 5.0f;

    EXPECT_FLOAT_EQ (Lfo::advance (state, settings, freeRunning(), random), 1.0f);
}

TEST (LfoSource, UnipolarOutputWithFullOffsetStaysAtOneForEveryWave)
{
    // Counts on the wave numbers running from 0 without gaps and on smoothRandom being the last; a
    // wave numbered after it would go untested.
    for (int wave = 0; wave <= LfoSettings::smoothRandom; ++wave)
    {
        LfoState state;
        juce::Random random (3);
        auto settings = freeLfo (wave, 7.0f);
        settings.unipolar = true;
        settings.offsetPercent = 100.0f;

        for (int block = 0; block < 50; ++block)
            ASSERT_FLOAT_EQ (Lfo::advance (state, settings, freeRunning(), random), 1.0f) << "wave " << wave;
    }
}

// Offsets of both signs push the sine past one end of its range or the other, so the sum has to be
// limited: to 0 .. 1 when unipolar, to -1 .. 1 otherwise.
TEST (LfoSource, OutputsStayInsideTheirRangeForAnyOffset)
{
    for (const bool unipolar : { true, false })
        for (const float offset : { -100.0f, -40.0f, 0.0f, 60.0f })
        {
            LfoState state;
            juce::Random random (5);
            auto settings = freeLfo (LfoSettings::sine, 3.0f);
            settings.unipolar = unipolar;
            settings.offsetPercent = offset;

            for (int block = 0; block < 200; ++block)
            {
                const float value = Lfo::advance (state, settings, freeRunning(), random);
                ASSERT_GE (value, unipolar ? 0.0f : -1.0f);
                ASSERT_LE (value, 1.0f);
            }
        }
}

TEST (LfoSource, UnsmoothedRandomWaveIsContinuousAcrossCycles)
{
    LfoState state;
    juce::Random random (11);
    auto settings = freeLfo (LfoSettings::smoothRandom, 1.0f);
    const int blockSize = 48;   // 1000 blocks per cycle

    // Starts from a real output, so that the first difference is a step of the wave and not a jump
    // from 0.
    float previous = Lfo::advance (state, settings, freeRunning (blockSize), random);
    float largestJump = 0.0f;

    for (int block = 0; block < 5000; ++block)
    {
        const float value = Lfo::advance (state, settings, freeRunning (blockSize), random);
        largestJump = std::max (largestJump, std::abs (value - previous));
        previous = value;
    }

    // A cosine segment of at most 2 over 1000 blocks moves less than 0.0032 per block.
    EXPECT_LT (largestJump, 0.004f);
}

TEST (LfoSource, SmoothRandomSmoothingSlowsTheWave)
{
    // Both runs use the same seed, and so the same random targets, which leaves the smoothing as
    // the one difference between them.
    const auto largestStep = [] (float smoothing)
    {
        LfoState state;
        juce::Random random (13);
        auto settings = freeLfo (LfoSettings::smoothRandom, 20.0f);
        settings.smoothRandomPercent = smoothing;
        float previous = 0.0f, largest = 0.0f;

        for (int block = 0; block < 2000; ++block)
        {
            const float value = Lfo::advance (state, settings, freeRunning(), random);
            largest = std::max (largest, std::abs (value - previous));
            previous = value;
        }

        return largest;
    };

    EXPECT_LT (largestStep (100.0f), 0.25f * largestStep (0.0f));
}

TEST (LfoSource, EveryNewCycleDrawsWhateverTheWave)
{
    for (int wave = 0; wave <= LfoSettings::smoothRandom; ++wave)
    {
        LfoState state;
        juce::Random random (17), reference (17);
        const auto settings = freeLfo (wave, 12.5f);

        // An eighth of a cycle per block: 80 blocks cross ten cycle boundaries, two draws each.
        for (int block = 0; block < 80; ++block)
            Lfo::advance (state, settings, freeRunning (480), random);

        // The free-running LFO makes no draws on its first call, unlike the locked one, so twenty
        // is the whole count. The tenth boundary falls at the end of block 80 and its draws belong
        // to that call.
        for (int draw = 0; draw < 20; ++draw)
            RandomDraws::unit (reference);

        // Equal next draws show that both streams stand at the same place, so the choice of wave
        // cannot shift what later users of the generator receive.
        EXPECT_EQ (RandomDraws::unit (random), RandomDraws::unit (reference)) << "wave " << wave;
    }
}
