#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the built Korvid.vst3 through the framework's VST3 hosting, as a host would.
namespace KorvidHost
{
    juce::File bundle();
    juce::PluginDescription describe();
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 44100.0, int blockSize = 512);

    // The hosted parameter with the given Korvid parameter ID (the VST3 ID is derived from it).
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& korvidId);
    juce::String vst3IdFor (const juce::String& korvidId);

    // Runs the processor over a few blocks of silence with a stereo buffer.
    void processSilence (juce::AudioPluginInstance&, int numBlocks, int blockSize);
}
