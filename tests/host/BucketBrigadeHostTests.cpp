#include "HostFixture.h"
#include "support/RepeatColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    struct Run
    {
        std::vector<float> left;
        size_t nonFinite = 0, subnormal = 0;
    };

    // A three-sample click, then silence, through the hosted plug-in in blocks of changing size
    // up to the prepared size.
    Run playClick (juce::AudioPluginInstance& instance, size_t numSamples)
    {
        const int blockSizes[] = { 1, 511, 64, 256, 17, 512 };
        Run run;
        run.left.reserve (numSamples);
        juce::MidiBuffer midi;
        size_t position = 0;

        for (int b = 0; position < numSamples; ++b)
        {
            const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSizes[b % 6]), numSamples - position));
            juce::AudioBuffer<float> buffer (2, n);
            buffer.clear();

            for (int i = 0; i < n; ++i)
            {
                const size_t at = position + static_cast<size_t> (i);
                const float click = at == 1 ? 1.0f : (at == 0 || at == 2 ? 0.5f : 0.0f);
                buffer.setSample (0, i, 0.5f * click);
                buffer.setSample (1, i, 0.5f * click);
            }

            instance.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float y = buffer.getSample (c, i);
                    run.nonFinite += std::isfinite (y) ? 0u : 1u;
                    run.subnormal += std::fpclassify (y) == FP_SUBNORMAL ? 1u : 0u;

                    if (c == 0)
                        run.left.push_back (y);
                }
            }

            position += static_cast<size_t> (n);
        }

        return run;
    }
}

// The hosted plug-in with Bucket Brigade on and all motion up: every repeat of a click is darker
// than the one before, at every common rate, and the output stays finite and normal. With the
// switch off the repeats keep their colour.
TEST (HostedBucketBrigade, RepeatsDarkenWhileMotionMovesThem)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const bool engaged : { true, false })
        {
            auto instance = KorvidHost::load (rate, 512);
            ASSERT_NE (instance, nullptr);

            const std::pair<const char*, float> settings[] = {
                { "bucketBrigade", engaged ? 1.0f : 0.0f }, { "clockInstability", 0.0f },
                { "spin", engaged ? 1.0f : 0.0f }, { "flutter", engaged ? 0.3f : 0.0f }, { "drift", engaged ? 1.0f : 0.0f },
            };

            for (const auto& [id, value] : settings)
            {
                auto* parameter = KorvidHost::findParameter (*instance, id);
                ASSERT_NE (parameter, nullptr) << id;
                parameter->setValueNotifyingHost (value);
            }

            // A delay of whole samples at every rate, so the clean repeats are exact copies.
            auto* delay = KorvidHost::findParameter (*instance, "delayL");
            ASSERT_NE (delay, nullptr);
            delay->setValueNotifyingHost (delay->getValueForText ("500"));

            instance->prepareToPlay (rate, 512);

            // The default feedback of 0.46.
            const auto d = static_cast<size_t> (0.5 * rate);
            const auto run = playClick (*instance, 5 * d);
            instance->releaseResources();

            EXPECT_EQ (run.nonFinite, 0u);
            EXPECT_EQ (run.subnormal, 0u);

            // The first echo stands where the delay puts it (within motion's few milliseconds).
            const auto first = std::max_element (run.left.begin() + static_cast<long> (d / 2), run.left.begin() + static_cast<long> (3 * d / 2),
                                                 [] (float a, float b) { return std::abs (a) < std::abs (b); });
            EXPECT_NEAR (static_cast<double> (first - run.left.begin()), static_cast<double> (d), 0.015 * rate);

            const auto darkness = RepeatColour::darknessOfRepeats (run.left, d, d / 8, 4, rate);

            for (size_t k = 1; k < darkness.size(); ++k)
            {
                if (engaged)
                    EXPECT_GT (darkness[k], 1.1 * darkness[k - 1]) << rate << " Hz, repeat " << k + 1;
                else
                    EXPECT_NEAR (darkness[k], darkness[k - 1], 0.01 * darkness[k - 1]) << rate << " Hz, repeat " << k + 1;
            }
        }
    }
}
