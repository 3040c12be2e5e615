/*
 * Checks what a host learns about the plug-in through KorvidHost: its description, its buses and
 * MIDI traits, its parameter list, and that it runs blocks at several sample rates. The first test
 * reads a description, while the others load an instance of their own, so no parameter value
 * passes from one test to the next. The parameter test shares ExpectedParameters::rows with the
 * processor's layout tests, so a changed row has to hold on both sides of the VST3 wrapper.
 */
#include "HostFixture.h"
#include "processor/ExpectedParameters.h"

#include <gtest/gtest.h>

TEST (HostedPlugin, DescribesItselfAsTheKorvidDelayEffect)
{
    const auto description = KorvidHost::describe();

    EXPECT_EQ (description.name, "Korvid");
    EXPECT_EQ (description.manufacturerName, "Ombrastel");
    EXPECT_EQ (description.version, "0.1.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.category, "Fx|Delay|Ombrastel");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostedPlugin, OffersStereoBusesAndTakesMidiIn)
{
    auto instance = KorvidHost::load();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "Korvid");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (instance->getTailLengthSeconds(), 30.0);
}

TEST (HostedPlugin, ExposesEveryParameterWithItsNameAndDefault)
{
    auto instance = KorvidHost::load();
    ASSERT_NE (instance, nullptr);

    // The 247 parameters, then what the VST3 wrapper adds: its bypass switch and hidden
    // controller parameters that carry MIDI controllers (mod wheel, aftertouch) into the plug-in.
    const auto& parameters = instance->getParameters();
    // A hard stop, because index 247 and the table's indices are read below without another size
    // check. The bound is a minimum, which leaves the number of MIDI controller parameters open.
    ASSERT_GE (parameters.size(), 248);
    EXPECT_EQ (parameters[247]->getName (100), "Bypass");
    for (int i = 248; i < parameters.size(); ++i)
    {
        EXPECT_TRUE (parameters[i]->getName (100).startsWith ("MIDI CC ")) << i;
        EXPECT_FALSE (parameters[i]->isAutomatable()) << i;
    }

    for (const auto& row : ExpectedParameters::rows)
    {
        SCOPED_TRACE (row.id);
        auto* parameter = parameters[row.index];
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        ASSERT_NE (hosted, nullptr);

        // The hosted ID is not the plug-in's own text ID, so the row's ID is converted before the
        // comparison.
        EXPECT_EQ (hosted->getParameterID(), KorvidHost::vst3IdFor (row.id));
        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_TRUE (parameter->isAutomatable());

        // Normalised as the host sees it; the plug-in's own range turns it back.
        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-6f);
    }
}

TEST (HostedPlugin, ProcessesBlocksAtTheCommonRates)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = KorvidHost::load (sampleRate, 512);
        ASSERT_NE (instance, nullptr);

        instance->prepareToPlay (sampleRate, 512);
        // 8 blocks of 512 make 4096 samples, about 93 ms at 44100 Hz and 43 ms at 96000 Hz. The
        // block size must not exceed the 512 given to prepareToPlay.
        KorvidHost::processSilence (*instance, 8, 512);
        instance->releaseResources();
    }
}
