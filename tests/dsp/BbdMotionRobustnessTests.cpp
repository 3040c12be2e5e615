#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace EngineTest;

// The bucket-brigade model at its most extreme (every control up, the loop above unity gain)
// with all motion, switched in and out, at every common rate, prepared again without a release
// in between, in blocks from 1 sample to beyond the prepared size: the audio thread never touches
// the heap and the output is never NaN, infinite or subnormal.
TEST (BbdMotionRobustness, ExtremeSettingsNeverAllocateNorLeaveFiniteNormalOutput)
{
    Engine engine (44100.0, 512);
    engine.runawayFeedback();

    for (const char* id : { "spin", "wow", "flutter", "drift", "clockInstability", "noise", "saturation",
                            "bucketLoss", "bbdAge", "bbdCompander" })
        engine.set (id, 1.0f);

    engine.set ("bbdStages", 6.0f);
    engine.set ("clockRate", 0.0f);
    engine.setDelays (3.0f);

    const int blockSizes[] = { 1, 2, 17, 64, 511, 512, 4096, 8192 };
    size_t allocations = 0, nonFinite = 0, subnormal = 0;

    for (const double rate : commonRates)
    {
        engine.prepare (rate, 512);
        juce::Random noise (11);

        for (int block = 0; block < 400; ++block)
        {
            if (block % 37 == 0)
                engine.set ("bucketBrigade", block % 74 == 0 ? 0.0f : 1.0f);

            const int n = blockSizes[block % 8];
            Stereo signal (static_cast<size_t> (n));

            for (int i = 0; i < n; ++i)
                signal.left[static_cast<size_t> (i)] = signal.right[static_cast<size_t> (i)] = block < 200 ? noise.nextFloat() - 0.5f : 0.0f;

            float* channels[] = { signal.left.data(), signal.right.data() };
            juce::AudioBuffer<float> buffer (channels, 2, n);
            juce::MidiBuffer midi;

            {
                AllocationCounter counter;
                engine->processBlock (buffer, midi);
                allocations += counter.count();
            }

            for (const auto* channel : { &signal.left, &signal.right })
            {
                for (const float x : *channel)
                {
                    nonFinite += std::isfinite (x) ? 0u : 1u;
                    subnormal += std::fpclassify (x) == FP_SUBNORMAL ? 1u : 0u;
                }
            }
        }
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (nonFinite, 0u);
    EXPECT_EQ (subnormal, 0u);
}
