#include "dsp/BucketBrigade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The model over a run of samples, its state kept in lanes, against the model sample by sample
// with its state loaded and stored each time: the stage passes and the sample loop use one each,
// and their output must agree bit for bit. The run here holds what the engine's patches rarely
// do: a broken input on one channel in mid-run, after which the channels' clocks tick apart.
namespace
{
    constexpr int runLength = 96;

    BucketBrigade noisyModel()
    {
        BucketBrigade model;
        model.prepare (48000.0);

        BbdParameters p;
        p.age = 0.6f;
        p.clockRate = 0.0f;   // a clock every third sample
        p.noise = 1.0f;
        p.saturation = 0.8f;
        p.bucketLoss = 0.5f;
        model.setBlock (p, true);
        return model;
    }

    struct Run
    {
        float signal[runLength][2];
        float feedback[runLength][2];
        float compander[runLength];
        float draws[2 * runLength];
    };

    Run makeRun (int brokenSample, int brokenChannel)
    {
        Run run {};

        for (int i = 0; i < runLength; ++i)
        {
            const float t = static_cast<float> (i);
            run.signal[i][0] = 0.6f * std::sin (0.21f * t);
            run.signal[i][1] = 0.3f * std::sin (0.05f * t + 1.0f);
            run.compander[i] = 0.35f + 0.3f * std::sin (0.1f * t);   // through 0: no companding
        }

        for (int i = 0; i < 2 * runLength; ++i)
            run.draws[i] = std::sin (1.7f * static_cast<float> (i));

        if (brokenSample >= 0)
            run.signal[brokenSample][brokenChannel] = std::numeric_limits<float>::quiet_NaN();

        return run;
    }

    void expectSameBits (const void* a, const void* b, size_t size, const char* what, int brokenSample)
    {
        EXPECT_EQ (std::memcmp (a, b, size), 0) << what << ", broken at " << brokenSample;
    }
}

TEST (BucketBrigadeRun, GivesTheSampleBySampleModelBitForBit)
{
    struct Case { int brokenSample, brokenChannel; float ramp; bool removeLowBoost; };
    const Case cases[] = {
        { -1, 0, 1.0f, true },
        { -1, 0, 0.4f, false },
        { 10, 0, 1.0f, true },     // left breaks before its first clock...
        { 41, 1, 0.7f, true },     // ...right in the middle of a run
        { 0, 1, 0.0f, true },      // fully off: the level match alone
    };

    for (const auto& c : cases)
    {
        auto sampleModel = noisyModel();
        auto runModel = noisyModel();
        auto bySample = makeRun (c.brokenSample, c.brokenChannel);
        auto inRun = bySample;
        BbdChannelState sampleState[2] {}, runState[2] {};
        sampleState[1].holdCounter = runState[1].holdCounter = 1;   // the channels' clocks apart
        sampleModel.bbdLevelMatchGain = runModel.bbdLevelMatchGain = 0.8f;

        RandomDraws::DrawsMadeAhead sampleDraws { bySample.draws, 2 * runLength };
        RandomDraws::DrawsMadeAhead runDraws { inRun.draws, 2 * runLength };

        for (int i = 0; i < runLength; ++i)
        {
            sampleModel.process (bySample.signal[i], bySample.feedback[i], c.ramp, bySample.compander[i], sampleState,
                                 sampleDraws);

            if (c.removeLowBoost)
                BucketBrigade::removeLowBoost (bySample.feedback[i], sampleState, c.ramp);
        }

        runModel.processRun (inRun.signal, inRun.feedback, inRun.compander, runLength, c.ramp, c.removeLowBoost,
                             runState, runDraws);

        expectSameBits (bySample.signal, inRun.signal, sizeof inRun.signal, "output", c.brokenSample);
        expectSameBits (bySample.feedback, inRun.feedback, sizeof inRun.feedback, "feedback", c.brokenSample);
        expectSameBits (sampleState, runState, sizeof runState, "state", c.brokenSample);
        EXPECT_EQ (sampleDraws.taken, runDraws.taken) << c.brokenSample;
        EXPECT_EQ (sampleModel.bbdOutputLevel, runModel.bbdOutputLevel) << c.brokenSample;
        EXPECT_EQ (sampleModel.bbdLevelMatchGain, runModel.bbdLevelMatchGain) << c.brokenSample;
    }
}
