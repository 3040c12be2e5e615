/*
 * Resets the stages' filter memory and computes the smear pole.
 */
#include "ToneStereoStages.h"

#include <algorithm>

void ToneStereoStages::clear() noexcept
{
    smearState[0] = smearState[1] = 0.0f;
    toneFeedbackState = {};
    toneOutputState = {};
}

float smearCoefficient (float smear, double sampleRate) noexcept
{
    const auto rate = static_cast<float> (std::max (sampleRate, 1000.0));
    // The cap stays below Nyquist: smear 0 at 32 kHz gives 14400 Hz, not 18000.
    const float cutoff = std::clamp (18000.0f - std::clamp (smear, 0.0f, 1.0f) * 17100.0f, 5.0f, 0.45f * rate);
    return std::exp (-6.28318531f * cutoff / rate);
}
