#include "BbdBlockSettings.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float antiAliasDamping = 1.41421f;   // a Q of about 0.707 per stage

    // The pole of a one-pole low-pass at `hz` for the filter rate r'.
    float onePolePole (double hz, double filterRate) noexcept
    {
        return static_cast<float> (std::exp (-juce::MathConstants<double>::twoPi * hz / filterRate));
    }
}

BbdBlockSettings BbdBlockSettings::compute (const BbdParameters& p, double sampleRate) noexcept
{
    BbdBlockSettings s;
    const float age = p.age;
    const float clock = juce::jlimit (0.0f, 1.0f, p.clockRate);
    const int stages = juce::jlimit (0, 6, static_cast<int> (p.stagesChoice));
    const double filterRate = std::max (sampleRate, 1000.0);

    // A slower clock holds each sample longer: 3 samples at the slowest, none above half speed.
    s.holdSamples = 1 - static_cast<int> ((1.0f - clock) * -2.0f);

    // The anti-alias filters follow the clock, never above 0.45 of the sample rate.
    const double antiAliasHz = std::min (0.4 * sampleRate / s.holdSamples, 0.45 * sampleRate);
    s.antiAliasG = static_cast<float> (std::tan (antiAliasHz * juce::MathConstants<double>::pi / sampleRate));
    s.antiAliasA = 1.0f / (1.0f + s.antiAliasG * (s.antiAliasG + antiAliasDamping));

    s.drive = 1.0f + 3.0f * p.saturation + 1.2f * age;
    s.makeupGain = 1.0f / s.drive;

    // Age, more stages and a slower clock all darken the line.
    const float lossHz = juce::jlimit (1500.0f, 18000.0f,
                                       18000.0f * (1.0f - 0.5f * age - static_cast<float> (stages) * 0.3f / 6.0f
                                                   - (1.0f - clock) * 0.15f));
    s.lowPassCoefficient = onePolePole (juce::jlimit (5.0, 0.45 * filterRate, static_cast<double> (lossHz)), filterRate);
    s.lowCoefficient = onePolePole (std::min (0.45 * filterRate, 220.0), filterRate);

    // The raw choice, not truncated: a host may hand over any value in between.
    const float lossShare = juce::jlimit (0.0f, 1.0f, 0.25f * (1.0f - p.clockRate) + 0.75f * p.stagesChoice / 6.0f);
    s.lossGain = 1.0f - juce::jlimit (0.0f, 0.6f, (0.15f + 0.35f * lossShare) * p.bucketLoss);

    s.noiseAmount = p.noise * 0.02f * (age + 0.25f);
    return s;
}
