#include "dsp/Wander.h"

#include "DivisionTables.h"
#include "RandomDraws.h"

#include <algorithm>
#include <cmath>

namespace
{
    float effectiveRate (const WanderSettings& settings, const ModulationSourceContext& block) noexcept
    {
        if (settings.sync)
            return static_cast<float> (block.rateForLength (clampedDivision (wanderPeriodBeats, settings.division)));

        return settings.rateHz;
    }

    // The rate is limited, so the number of steps per block stays bounded.
    void takeDueSteps (WanderState& state, const WanderSettings& settings, float rate,
                       const ModulationSourceContext& block, juce::Random& random) noexcept
    {
        // The lower limit also keeps a zero rate from dividing by zero. At 48 kHz and 250 Hz a
        // step is due each 192 samples.
        const double period = block.sampleRate / std::clamp (rate, 0.00005f, 250.0f);
        const float stepSize = std::clamp (settings.feelPercent / 100.0f, 0.0f, 1.0f) * 1.5f;

        state.countdown -= block.numSamples;

        while (state.countdown <= 0.0)
        {
            state.target = std::clamp (state.target + RandomDraws::bipolar (random) * stepSize, -1.0f, 1.0f);
            // Adding the period keeps the overshoot: from 0, a 512-sample block with period 192
            // runs -512, -320, -128, 64, so three draws.
            state.countdown += period;
        }
    }

    void glideTowardTarget (WanderState& state, const WanderSettings& settings, const ModulationSourceContext& block) noexcept
    {
        const float smooth = std::clamp (settings.smoothPercent / 100.0f, 0.0f, 1.0f);
        // The 0.001 keeps the divisor above zero at smooth 0; smooth 0.8 gives 1.601 seconds.
        const double timeConstant = (2.5 * smooth * smooth + 0.001) * block.sampleRate;
        const auto keep = static_cast<float> (std::exp (-block.numSamples / timeConstant));
        state.current += (1.0f - keep) * (state.target - state.current);
    }
}

float Wander::advance (WanderState& state, const WanderSettings& settings, const ModulationSourceContext& block,
                       juce::Random& random) noexcept
{
    const float rate = effectiveRate (settings, block);

    // This must come before the steps, because the zeroed countdown makes one due at once.
    if (settings.retrigger && (block.transportRestarted || block.noteOnInBlock))
        state = {};

    takeDueSteps (state, settings, rate, block, random);
    glideTowardTarget (state, settings, block);

    const float range = std::clamp (settings.rangePercent / 100.0f, 0.0f, 1.0f);
    const float offset = settings.offsetPercent / 100.0f;

    // With current 0.5, range 0.5 and offset 0.1, unipolar gives 0.475 and bipolar 0.35.
    return settings.unipolar ? std::clamp (offset + range * (state.current + 1.0f) * 0.5f, 0.0f, 1.0f)
                             : std::clamp (offset + range * state.current, -1.0f, 1.0f);
}
