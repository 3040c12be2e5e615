#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The state blob is the framework's binary XML ("VC2!", a 32-bit length, one line of XML and a
// zero byte) carrying the parameter tree. Host state and preset files share it.
namespace StateBlob
{
    // The XML a blob carries when it is one of this processor's states: it decodes as binary XML,
    // its text has the narrow form this system writes (StateTextCheck) and its root is the
    // parameter tree's type, letter case ignored. Null for anything else.
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

    // Replaces the framework's first tree, which lists the parameters alphabetically, with one
    // in host order holding every parameter's current value. Called once, at construction.
    void buildFreshStateInHostOrder (juce::AudioProcessorValueTreeState& parameters);
}
