/*
 * Computes one LFO value per block, from the settings, the block's timing and a state carried from
 * call to call. `Lfo::advance` first gets the wave phase, read off the host position or taken from
 * the free-running phase; that step may also restart the fade and redraw the random values. The
 * wave and the fade level are therefore taken after it, and the offset added last. Only a
 * free-running phase is then moved on, so a block's output belongs to the phase at its start.
 */
#include "dsp/Lfo.h"

#include "DivisionTables.h"
#include "RandomDraws.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // A reset draws all three random values afresh, so the S&H wave and the Smooth Random curve
    // both start somewhere new.
    void resetRandomValues (LfoState& state, juce::Random& random) noexcept
    {
        state.sampleHoldValue = RandomDraws::bipolar (random);
        state.previousTarget = RandomDraws::bipolar (random);
        state.nextTarget = RandomDraws::bipolar (random);
        // The curve stands at `previousTarget` at phase 0, so the smoother starts there rather
        // than gliding in from an old value.
        state.smoothRandomValue = state.previousTarget;
        // Marks that no cycle has been seen, so `followHostPosition` adopts the next one without
        // drawing again.
        state.lastCycle = -1;
    }

    // A new cycle holds a new S&H value and moves the Smooth Random curve on by one segment.
    void drawNewCycle (LfoState& state, juce::Random& random) noexcept
    {
        state.sampleHoldValue = RandomDraws::bipolar (random);
        // Must come before `nextTarget` is redrawn: the new segment starts where the old one
        // ended, which keeps the curve continuous.
        state.previousTarget = state.nextTarget;
        state.nextTarget = RandomDraws::bipolar (random);
    }

    void restartFade (LfoState& state, const LfoSettings& settings) noexcept
    {
        state.fadeLevel = settings.fadeSeconds > 0.0f ? 0.0 : 1.0;
    }

    // Rounding down keeps negative input in range too: -0.25 gives 0.75, so a position before zero
    // still yields a valid phase.
    double fractionalPart (double x) noexcept { return x - std::floor (x); }

    float effectiveRate (const LfoSettings& settings, const ModulationSourceContext& block) noexcept
    {
        if (settings.sync)
            return static_cast<float> (block.rateForLength (clampedDivision (lfoDivisionBeats, settings.division)));

        return settings.rateHz;
    }

    // Locked to the host: the phase is wherever the host position puts it. Returns the wave phase.
    double followHostPosition (LfoState& state, const LfoSettings& settings, const ModulationSourceContext& block,
                               double phaseOffset, bool retriggerNow, juce::Random& random) noexcept
    {
        // `runFree` clears `playSyncActive`, so the first locked block after running free resets
        // as well.
        if ((block.transportRestarted && settings.playSync) || retriggerNow || ! state.playSyncActive)
        {
            state.playSyncActive = true;
            restartFade (state, settings);
            resetRandomValues (state, random);
        }

        // With a division of 2 beats, position 5 is 2.5 cycles; an offset of 0.75 makes `x` 3.25,
        // so the cycle is 3, the wave phase 0.25 and the stored phase 0.5.
        const double cycles = block.ppqPosition / clampedDivision (lfoDivisionBeats, settings.division);
        const double x = phaseOffset + cycles;
        const auto cycle = static_cast<std::int64_t> (std::floor (x));

        // Unequal rather than greater, so a jump back in the host position also counts as a new
        // cycle.
        if (cycle != state.lastCycle)
        {
            if (state.lastCycle >= 0)
                drawNewCycle (state, random);

            state.lastCycle = cycle;
        }

        // Stored without the offset, which `runFree` adds itself, so free running carries on from
        // the same point.
        state.phase = fractionalPart (cycles);
        return fractionalPart (x);
    }

    // Running free: a retrigger, or a transport start with PlaySync on, restarts the cycle.
    double runFree (LfoState& state, const LfoSettings& settings, const ModulationSourceContext& block,
                    double phaseOffset, bool retriggerNow, juce::Random& random) noexcept
    {
        state.playSyncActive = false;

        if ((block.transportRestarted && settings.playSync) || retriggerNow)
        {
            state.phase = 0.0;
            restartFade (state, settings);
            resetRandomValues (state, random);
        }

        return fractionalPart (state.phase + phaseOffset);
    }

    // The smoother runs only in blocks that play the Smooth Random wave.
    float smoothRandomWave (LfoState& state, const LfoSettings& settings, float p,
                            const ModulationSourceContext& block) noexcept
    {
        const float curve = Lfo::waveValue (LfoSettings::smoothRandom, p, state);
        const float amount = std::clamp (settings.smoothRandomPercent / 100.0f, 0.0f, 1.0f);

        if (amount > 0.0001f)
        {
            // Squaring gives finer control at low settings: 50 percent gives 0.1645 s, or 7896
            // samples at 48 kHz, and 100 percent 0.652 s.
            const double timeConstant = (0.65 * amount * amount + 0.002) * block.sampleRate;
            // The block length is in the exponent, so the smoothing speed does not depend on the
            // block size.
            const auto keep = static_cast<float> (std::exp (-block.numSamples / timeConstant));
            state.smoothRandomValue += (1.0f - keep) * (curve - state.smoothRandomValue);
        }
        else
        {
            // Keeps following the curve, so turning the smoothing up later starts from the current
            // value.
            state.smoothRandomValue = curve;
        }

        return state.smoothRandomValue;
    }

    // A fade level of 1 stays 1 until the next reset, so raising Fade alone starts no fade-in.
    float advanceFade (LfoState& state, const LfoSettings& settings, const ModulationSourceContext& block) noexcept
    {
        if (settings.fadeSeconds <= 0.0f || state.fadeLevel >= 1.0)
            return 1.0f;

        // A 2 s fade at 48 kHz gains 0.005 per block of 480 samples and is complete after 200.
        state.fadeLevel = std::min (1.0, state.fadeLevel + block.numSamples / (block.sampleRate * settings.fadeSeconds));
        return static_cast<float> (state.fadeLevel);
    }

    // The cycle boundary is that of the phase without the offset; the value drawn there is heard
    // from the next block on.
    void advanceFreePhase (LfoState& state, float rate, const ModulationSourceContext& block, juce::Random& random) noexcept
    {
        const double next = state.phase + block.numSamples * static_cast<double> (std::clamp (rate, 0.0001f, 250.0f)) / block.sampleRate;

        // However many cycles a block spans, it draws once.
        if (std::floor (next) != std::floor (state.phase))
            drawNewCycle (state, random);

        state.phase = fractionalPart (next);
    }
}

float Lfo::waveValue (int wave, float p, const LfoState& state) noexcept
{
    // An out-of-range wave number takes the nearest end of the range; `advance` clamps the same
    // way when it picks the smoother.
    switch (std::clamp (wave, 0, 6))
    {
        case LfoSettings::sine:          return std::sin (2.0f * pi * p);
        case LfoSettings::triangle:      return 1.0f - 4.0f * std::abs (p - 0.5f);
        case LfoSettings::sawUp:         return 2.0f * p - 1.0f;
        case LfoSettings::sawDown:       return 1.0f - 2.0f * p;
        case LfoSettings::square:        return p < 0.5f ? 1.0f : -1.0f;
        case LfoSettings::sampleAndHold: return state.sampleHoldValue;
        default:
            // Half a cosine from one target to the next, flat at both ends, so segments join
            // without a kink.
            return state.previousTarget + (state.nextTarget - state.previousTarget) * (1.0f - std::cos (pi * p)) * 0.5f;
    }
}

float Lfo::advance (LfoState& state, const LfoSettings& settings, const ModulationSourceContext& block, juce::Random& random) noexcept
{
    const float rate = effectiveRate (settings, block);
    const double phaseOffset = settings.phaseDegrees / 360.0;
    const bool retriggerNow = settings.retrigger && block.noteOnInBlock;
    const bool locked = settings.sync && settings.playSync && block.followsHostPosition();

    const auto p = static_cast<float> (locked ? followHostPosition (state, settings, block, phaseOffset, retriggerNow, random)
                                              : runFree (state, settings, block, phaseOffset, retriggerNow, random));

    const float wave = std::clamp (settings.wave, 0, 6) == LfoSettings::smoothRandom
                           ? smoothRandomWave (state, settings, p, block)
                           : waveValue (settings.wave, p, state);

    const float depth = advanceFade (state, settings, block);
    const float offset = settings.offsetPercent / 100.0f;
    // The fade scales the wave but not the offset. With offset 0.25 and depth 0.5, a wave of -1
    // gives 0.25 unipolar and -0.25 bipolar.
    const float output = settings.unipolar ? std::clamp (offset + depth * (wave + 1.0f) * 0.5f, 0.0f, 1.0f)
                                           : std::clamp (offset + depth * wave, -1.0f, 1.0f);

    if (! locked)
        advanceFreePhase (state, rate, block, random);

    return std::clamp (output, -1.0f, 1.0f);
}
