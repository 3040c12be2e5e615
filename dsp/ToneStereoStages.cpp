#include "ToneStereoStages.h"

#include <algorithm>

void ToneStereoStages::clear() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        smearState[c] = 0.0f;
        toneFeedbackState[c] = {};
        toneOutputState[c] = {};
    }
}

float smearCoefficient (float smear, double sampleRate) noexcept
{
    const auto rate = static_cast<float> (std::max (sampleRate, 1000.0));
    const float cutoff = std::clamp (18000.0f - std::clamp (smear, 0.0f, 1.0f) * 17100.0f, 5.0f, 0.45f * rate);
    return std::exp (-6.28318531f * cutoff / rate);
}
