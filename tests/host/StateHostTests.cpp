#include "HostFixture.h"
#include "processor/ExpectedParameters.h"
#include "state/StateCorpus.h"

#include <gtest/gtest.h>

#include <map>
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

    // The host's own state around a plug-in state, as the framework's VST3 host writes it: the
    // plug-in's blob is what the host hands the plug-in's component on a restore.
    juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& pluginState)
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (state, blob);
        return blob;
    }

    void restoreGuarded (juce::AudioPluginInstance& instance, const StateCorpus::Case& c)
    {
        const StateCorpus::HangGuard guard ("restoring " + c.name + " in the hosted plug-in", StateCorpus::restoreSeconds);
        restoreState (instance, hostStateHolding (c.blob));
    }

    // The Korvid state inside the host's state: the blob the plug-in's component wrote.
    std::unique_ptr<juce::XmlElement> pluginXmlIn (const juce::MemoryBlock& hostState)
    {
        const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
        const auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
        if (component == nullptr)
            return nullptr;

        juce::MemoryBlock pluginState;
        pluginState.fromBase64Encoding (component->getAllSubText());
        return juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), static_cast<int> (pluginState.getSize()));
    }

    // The host sees every parameter at the value the plug-in's saved state holds for it. The host
    // keeps the normalised value it last sent, which the plug-in snaps, so they are compared in
    // real units.
    void expectHostedValuesAsSaved (juce::AudioPluginInstance& instance, const juce::MemoryBlock& hostState)
    {
        const auto xml = pluginXmlIn (hostState);
        ASSERT_NE (xml, nullptr);

        std::map<juce::String, const juce::XmlElement*> entries;
        for (const auto* entry : xml->getChildIterator())
            if (entry->getTagName() == "PARAM")   // letter case counts, as it does for the plug-in
                entries.emplace (entry->getStringAttribute ("id"), entry);

        for (const auto& row : ExpectedParameters::rows)
        {
            const auto* entry = entries[row.id];
            ASSERT_NE (entry, nullptr) << row.id;
            const juce::NormalisableRange<float> range (row.start, row.end, row.interval, row.skew);
            const auto hosted = range.snapToLegalValue (range.convertFrom0to1 (KorvidHost::findParameter (instance, row.id)->getValue()));
            EXPECT_NEAR (hosted, entry->getDoubleAttribute ("value"), 1.0e-5 * (row.end - row.start)) << row.id;
        }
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

TEST (HostedState, RefusedStatesChangeNothing)
{
    auto instance = KorvidHost::load();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 512);
    scatterHostedParameters (*instance, 21);
    const auto before = saveState (*instance);

    const auto cases = StateCorpus::refusedCases();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restoreGuarded (*instance, c);
        EXPECT_EQ (saveState (*instance), before);
    }

    instance->releaseResources();
}

TEST (HostedState, AcceptedStatesSaveRestoreAndSaveAgainIdentically)
{
    auto instance = KorvidHost::load();
    auto reopened = KorvidHost::load();
    ASSERT_NE (instance, nullptr);
    ASSERT_NE (reopened, nullptr);
    instance->prepareToPlay (48000.0, 512);
    reopened->prepareToPlay (48000.0, 512);

    const auto cases = StateCorpus::casesIn ("accepted");
    ASSERT_FALSE (cases.empty());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        scatterHostedParameters (*instance, 22);
        const auto scattered = saveState (*instance);

        restoreGuarded (*instance, c);
        const auto saved = saveState (*instance);
        EXPECT_NE (saved, scattered);
        expectHostedValuesAsSaved (*instance, saved);

        restoreState (*instance, saved);
        EXPECT_EQ (saveState (*instance), saved);

        restoreState (*reopened, saved);
        EXPECT_EQ (saveState (*reopened), saved);
    }

    instance->releaseResources();
    reopened->releaseResources();
}
