#include "HostFixture.h"
#include "HostedClick.h"
#include "support/RepeatColour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    void set (juce::AudioPluginInstance& instance, const char* id, const juce::String& text)
    {
        auto* parameter = KorvidHost::findParameter (instance, id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
    }
}

// The hosted plug-in with Ping Pong on and a left-only click: the mono half of the click starts
// on the left, and each repeat, scaled by the default feedback of 0.46, lands on the other side
// at the exact sample of the delay.
TEST (HostedCharacterStages, PingPongAlternatesTheRepeatsBetweenTheSides)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = KorvidHost::load (rate, 512);
        ASSERT_NE (instance, nullptr);
        set (*instance, "pingPong", "On");
        set (*instance, "delayL", "500");
        set (*instance, "delayR", "500");
        instance->prepareToPlay (rate, 512);

        const auto d = static_cast<size_t> (0.5 * rate);
        const auto run = HostedClick::play (*instance, 4 * d, 0.5f, 0.0f);
        instance->releaseResources();
        EXPECT_EQ (run.nonFinite + run.subnormal, 0u);

        float expected = 0.25f;

        for (size_t k = 1; k <= 3; ++k, expected *= 0.46f)
        {
            const auto& here = k % 2 == 1 ? run.left : run.right;
            const auto& there = k % 2 == 1 ? run.right : run.left;
            // The hosted delay of 500 ms, passed as a normalised value, lands within a
            // thousandth of a sample of the whole number.
            EXPECT_NEAR (here[k * d + 1], expected, 1.0e-3f) << rate << " Hz, repeat " << k;
            EXPECT_NEAR (here[k * d], 0.5f * expected, 1.0e-3f) << rate << " Hz, repeat " << k;
            EXPECT_LT (std::abs (here[k * d + 4]), 1.0e-3f) << rate << " Hz, repeat " << k;
            EXPECT_EQ (there[k * d + 1], 0.0f) << rate << " Hz, repeat " << k;
        }
    }
}

// The hosted plug-in with the tone turned down: in the feedback every pass darkens the repeats
// once more; at the wet output every repeat is darkened once, by the same amount.
TEST (HostedCharacterStages, ToneDarkensEachPassInTheFeedbackAndOnceAtTheOutput)
{
    constexpr double rate = 44100.0;
    const auto d = static_cast<size_t> (0.5 * rate);

    const auto darkness = [&] (const char* placement, const char* tone)
    {
        auto instance = KorvidHost::load (rate, 512);
        EXPECT_NE (instance, nullptr);
        set (*instance, "toneMode", placement);
        set (*instance, "toneL", tone);
        set (*instance, "delayL", "500");
        instance->prepareToPlay (rate, 512);
        const auto run = HostedClick::play (*instance, 4 * d + d / 4, 0.5f, 0.5f);
        instance->releaseResources();
        return RepeatColour::darknessOfRepeats (run.left, d, d / 8, 4, rate);
    };

    // Tone -0.5 low-passes near 2 kHz, which passes 1 kHz at 0.8 and 6 kHz at about 0.09.
    const auto flat = darkness ("Feedback", "0");
    const auto feedback = darkness ("Feedback", "-0.5");
    const auto output = darkness ("Wet Output", "-0.5");
    const auto both = darkness ("Both", "-0.5");
    constexpr double perPass = 0.8 / 0.0892;

    for (size_t k = 0; k < flat.size(); ++k)
    {
        const auto pk = static_cast<double> (k);
        EXPECT_NEAR (feedback[k] / flat[k], std::pow (perPass, pk), 0.05 * std::pow (perPass, pk)) << "repeat " << k + 1;
        EXPECT_NEAR (output[k] / flat[k], perPass, 0.05 * perPass) << "repeat " << k + 1;
        EXPECT_NEAR (both[k] / flat[k], std::pow (perPass, pk + 1.0), 0.05 * std::pow (perPass, pk + 1.0)) << "repeat " << k + 1;
    }
}
