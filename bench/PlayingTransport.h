#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A host transport that plays at 120 BPM, so the stages and sources that follow it stay engaged.
struct PlayingTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        return info;
    }
};
