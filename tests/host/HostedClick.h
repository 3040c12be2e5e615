#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

// A click through the hosted plug-in, as a host plays it: blocks of changing size up to the
// prepared 512 samples.
namespace HostedClick
{
    struct Run
    {
        std::vector<float> left, right;
        size_t nonFinite = 0, subnormal = 0;   // over both channels
    };

    // A three-sample click (0.5, 1, 0.5 times the peak) at the start of each channel, then
    // silence.
    inline Run play (juce::AudioPluginInstance& instance, size_t numSamples, float leftPeak, float rightPeak)
    {
        const int blockSizes[] = { 1, 511, 64, 256, 17, 512 };
        Run run;
        juce::MidiBuffer midi;
        size_t position = 0;

        for (int b = 0; position < numSamples; ++b)
        {
            const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSizes[b % 6]), numSamples - position));
            juce::AudioBuffer<float> buffer (2, n);
            buffer.clear();

            for (int i = 0; i < n; ++i)
            {
                const size_t at = position + static_cast<size_t> (i);
                const float shape = at == 1 ? 1.0f : (at == 0 || at == 2 ? 0.5f : 0.0f);
                buffer.setSample (0, i, leftPeak * shape);
                buffer.setSample (1, i, rightPeak * shape);
            }

            instance.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
            {
                auto& out = c == 0 ? run.left : run.right;

                for (int i = 0; i < n; ++i)
                {
                    const float y = buffer.getSample (c, i);
                    run.nonFinite += std::isfinite (y) ? 0u : 1u;
                    run.subnormal += std::fpclassify (y) == FP_SUBNORMAL ? 1u : 0u;
                    out.push_back (y);
                }
            }

            position += static_cast<size_t> (n);
        }

        return run;
    }
}
