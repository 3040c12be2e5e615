#pragma once

#include "processor/KorvidAudioProcessor.h"

#include <memory>

// Small helpers shared by the state and preset tests: blobs in and out, XML text, raw values.
namespace StateTest
{
    inline juce::MemoryBlock saveState (KorvidAudioProcessor& processor)
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    inline void restoreState (KorvidAudioProcessor& processor, const juce::MemoryBlock& blob)
    {
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }

    // The XML text of a blob: everything between the 8-byte header and the final zero byte.
    inline juce::String xmlTextOf (const juce::MemoryBlock& blob)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8,
                                       static_cast<int> (blob.getSize()) - 9);
    }

    inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
    {
        return juce::parseXML (xmlTextOf (blob));
    }

    inline juce::MemoryBlock blobOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        return blob;
    }

    inline float rawValue (KorvidAudioProcessor& processor, const juce::String& id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    // Sets every parameter to a reproducible pseudo-random value, as a host's automation would.
    inline void scatterParameters (KorvidAudioProcessor& processor, juce::int64 seed)
    {
        juce::Random random (seed);
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
    }

    // Starts an undoable change and lets the tree record it, as an editor gesture would.
    inline void makeUndoableChange (KorvidAudioProcessor& processor)
    {
        processor.undoManager.beginNewTransaction ("Test change");
        processor.setParameterValue ("mixR", 0.9f);
        processor.parameters.copyState();
    }
}
