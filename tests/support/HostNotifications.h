#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Records what a host would see of parameter writes: value changes and change gestures.
struct HostNotifications : juce::AudioProcessorListener
{
    int changes = 0, gestureBegins = 0, gestureEnds = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }
};
