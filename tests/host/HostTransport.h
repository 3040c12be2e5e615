#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// A host transport at 120 BPM in 4/4, playing from the start; the test moves it on per block and
// may stop it.
class HostTransport : public juce::AudioPlayHead
{
public:
    explicit HostTransport (double sampleRate) : rate (sampleRate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double ppq = static_cast<double> (samples) / rate * 2.0;
        info.setTimeInSamples (samples);
        info.setTimeInSeconds (static_cast<double> (samples) / rate);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
        info.setIsPlaying (playing);
        return info;
    }

    juce::int64 samples = 0;
    bool playing = true;

private:
    const double rate;
};
