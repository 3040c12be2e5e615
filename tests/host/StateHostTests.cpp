#include "HostFixture.h"
#include "processor/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Moves every Korvid parameter as host automation would, then lets the plug-in take the
    // changes in through a few blocks.
    void scatterHostedParameters (juce::AudioPluginInstance& instance, juce::int64 seed)
    {
        juce::Random random (seed);
        for (const auto& row : ExpectedParameters::rows)
            if (auto* parameter = KorvidHost::findParameter (instance, row.id))
                parameter->setValueNotifyingHost (random.nextFloat());

        KorvidHost::processSilence (instance, 4, 512);
    }

    juce::MemoryBlock saveState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    }

    void restoreState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
    {
        instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        KorvidHost::processSilence (instance, 2, 512);
    }

    // Normalised values that land on a legal value of each parameter, so that the host's view
    // and the plug-in's agree exactly (the host keeps the values it sent, the plug-in snaps).
    struct HostSetting { const char* id; float saved; float changed; };
    const HostSetting settings[] = {
        { "timingMode", 1.0f, 0.0f },
        { "bypassR", 1.0f, 0.0f },
        { "mixL", 0.25f, 0.75f },
        { "bbdStages", 5.0f / 6.0f, 1.0f / 6.0f },
        { "gateRepeats", 15.0f / 31.0f, 3.0f / 31.0f },
        { "mod16Destination", 30.0f / 31.0f, 2.0f / 31.0f },
        { "seq2AutoRandom", 1.0f, 0.0f },
    };

    void applySettings (juce::AudioPluginInstance& instance, bool saved)
    {
        for (const auto& setting : settings)
            KorvidHost::findParameter (instance, setting.id)->setValueNotifyingHost (saved ? setting.saved : setting.changed);

        KorvidHost::processSilence (instance, 4, 512);
    }
}

TEST (HostedState, SaveChangeRestoreBringsTheParametersBack)
{
    auto instance = KorvidHost::load();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);
    for (const auto& setting : settings)
        ASSERT_NE (KorvidHost::findParameter (*instance, setting.id), nullptr) << setting.id;

    applySettings (*instance, true);
    const auto state = saveState (*instance);
    ASSERT_FALSE (state.isEmpty());

    applySettings (*instance, false);
    restoreState (*instance, state);

    for (const auto& setting : settings)
        EXPECT_NEAR (KorvidHost::findParameter (*instance, setting.id)->getValue(), setting.saved, 1.0e-6f) << setting.id;

    // What the host saves next is what it restored, byte for byte.
    EXPECT_EQ (saveState (*instance), state);
    instance->releaseResources();
}

TEST (HostedState, EveryParameterTravelsWithTheState)
{
    auto first = KorvidHost::load();
    auto second = KorvidHost::load();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    first->prepareToPlay (48000.0, 512);
    second->prepareToPlay (48000.0, 512);

    // The plug-in's own blob inside the host's state carries every parameter, so equal bytes
    // after a restore mean every parameter came back.
    scatterHostedParameters (*first, 11);
    const auto state = saveState (*first);

    scatterHostedParameters (*first, 12);
    EXPECT_NE (saveState (*first), state);
    restoreState (*first, state);
    EXPECT_EQ (saveState (*first), state);

    restoreState (*second, state);
    EXPECT_EQ (saveState (*second), state);
}
