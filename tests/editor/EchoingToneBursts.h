#pragma once

#include "processor/KorvidAudioProcessor.h"

#include <cmath>

// A few seconds of the engine at work on short tone bursts, with echoes on both channels at
// different times, so that every view of the delay display has a picture to show: echoes in the
// history, a spectrum, a stereo image. For the display's tests and its benchmark.
namespace EchoingToneBursts
{
    inline void run (KorvidAudioProcessor& processor, double seconds = 3.0)
    {
        constexpr double rate = 44100.0;
        constexpr int block = 512;

        processor.setParameterValue ("feedbackL", 0.62f);
        processor.setParameterValue ("feedbackR", 0.5f);
        processor.setParameterValue ("delayR", 375.0f);
        processor.setParameterValue ("crossfeed", 0.4f);
        processor.setParameterValue ("mixL", 0.5f);
        processor.setParameterValue ("mixR", 0.5f);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;

        for (int start = 0; start < static_cast<int> (seconds * rate); start += block)
        {
            for (int i = 0; i < block; ++i)
            {
                const int n = start + i;
                const bool burst = n % 22050 < 2000;
                const double phase = juce::MathConstants<double>::twoPi * n / rate;
                buffer.setSample (0, i, burst ? 0.6f * static_cast<float> (std::sin (660.0 * phase)) : 0.0f);
                buffer.setSample (1, i, burst ? 0.4f * static_cast<float> (std::sin (440.0 * phase)) : 0.0f);
            }

            processor.processBlock (buffer, midi);
        }
    }
}
