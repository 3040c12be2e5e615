/*
 * Finds the built bundle on disk, scans it for plug-ins and creates an instance through JUCE's
 * VST3 hosting, then reaches its parameters by hashed ID. Each load scans the bundle again. A
 * failed scan or load is recorded as a test failure without ending the test, so callers still
 * check for null.
 */
#include "HostFixture.h"

#include <gtest/gtest.h>

namespace KorvidHost
{
    juce::File bundle()
    {
        // The binary sits in Korvid.vst3/Contents/<architecture>-linux.
        return juce::File (KORVID_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    }

    juce::PluginDescription describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle().getFullPathName());

        if (found.isEmpty())
        {
            ADD_FAILURE() << "no plug-in found in " << bundle().getFullPathName();
            return {};
        }

        // Returned as a copy, because the array deletes its descriptions when this function ends.
        return *found.getFirst();
    }

    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (describe(), sampleRate, blockSize, error);

        if (instance == nullptr)
            ADD_FAILURE() << "could not load the plug-in: " << error;

        return instance;
    }

    // A hash of -1, for example, becomes 2147483647, written in decimal.
    juce::String vst3IdFor (const juce::String& korvidId)
    {
        // The wrapper hashes the ID and clears the top bit for hosts that refuse negative IDs.
        return juce::String (static_cast<juce::uint32> (korvidId.hashCode()) & 0x7fffffffu);
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& korvidId)
    {
        const auto wanted = vst3IdFor (korvidId);

        // Parameters that carry no ID fail the cast and are skipped.
        for (auto* parameter : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (hosted->getParameterID() == wanted)
                    return parameter;

        return nullptr;
    }

    void processSilence (juce::AudioPluginInstance& instance, int numBlocks, int blockSize)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            // The block is processed in place, so without clearing, the last output would become
            // the next input.
            buffer.clear();
            instance.processBlock (buffer, midi);
        }
    }
}
