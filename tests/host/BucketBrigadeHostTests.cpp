#include "HostFixture.h"
#include "HostedClick.h"
#include "support/RepeatColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
            const auto run = HostedClick::play (*instance, 5 * d, 0.5f, 0.5f);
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
