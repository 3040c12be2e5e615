/*
 * Turns a position in the pattern into one of 16 steps per block, then eases the output toward
 * that step's value. The position comes from the host or from a free-running count, and both leave
 * it in the state for the next block. The played step is stored only after the random steps were
 * checked against the previous one, since a fall between the two triggers the redraw.
 */
#include "dsp/StepSequencer.h"

#include "DivisionTables.h"
#include "RandomDraws.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int numSteps = SeqSettings::numSteps;

    // Counted in doubles: a host position of any size maps to a step without an integer overflow.
    int stepAtHostPosition (double ppqPosition, double beatsPerStep) noexcept
    {
        double step = std::fmod (std::floor (ppqPosition / beatsPerStep), static_cast<double> (numSteps));

        // fmod keeps the sign of its input, so a position before the song start needs a wrap: step
        // -1 becomes 15.
        if (step < 0.0)
            step += numSteps;

        return std::clamp (static_cast<int> (step), 0, numSteps - 1);
    }

    // Adds the block's length in steps before reading the index, so a retriggered block already
    // plays from its end position.
    int stepAfterRunningFree (SeqState& state, double beatsPerStep, const ModulationSourceContext& block) noexcept
    {
        const auto stepsPerSecond = static_cast<float> (block.rateForLength (beatsPerStep));
        state.position += static_cast<float> (block.numSamples) * stepsPerSecond / block.sampleRate;

        while (state.position >= numSteps)
            state.position -= numSteps;

        while (state.position < 0.0)
            state.position += numSteps;

        return std::clamp (static_cast<int> (std::floor (state.position)), 0, numSteps - 1);
    }

    // A falling step index means the pattern wrapped, was retriggered or jumped back: only then
    // are the live steps redrawn, never in mid-sequence.
    float autoRandomStep (int step, SeqPlayback playback, juce::Random& random) noexcept
    {
        // A last step of -1 lies below every index, so the first block keeps the stored values.
        if (step < playback.lastStep)
            for (auto& live : playback.liveSteps)
                live.store (RandomDraws::unit (random));

        return playback.liveSteps[step].load();
    }

    float slewToward (SeqState& state, float value, const SeqSettings& settings, const ModulationSourceContext& block) noexcept
    {
        const float slew = std::clamp (settings.slewPercent / 100.0f, 0.0f, 1.0f);
        // The square gives fine control at low settings: 0 % is 0.2 ms, 50 % about 88 ms, 100 %
        // about 350 ms.
        const double timeConstant = (0.35 * slew * slew + 0.0002) * block.sampleRate;
        const auto keep = static_cast<float> (std::exp (-block.numSamples / timeConstant));
        state.current += (1.0f - keep) * (value - state.current);
        return state.current;
    }
}

float StepSequencer::advance (SeqState& state, const SeqSettings& settings, const ModulationSourceContext& block,
                              SeqPlayback playback, juce::Random& random) noexcept
{
    // A transport restart does not reset a sequencer; only a note does.
    if (settings.retrigger && block.noteOnInBlock)
        state.position = 0.0;

    const double beatsPerStep = clampedDivision (seqRateBeats, settings.division);
    int step = 0;

    if (settings.playSync && block.followsHostPosition())
    {
        step = stepAtHostPosition (block.ppqPosition, beatsPerStep);
        // Free running resumes from the start of this step once the host position is no longer
        // followed.
        state.position = step;
    }
    else
    {
        step = stepAfterRunningFree (state, beatsPerStep, block);
    }

    float value = settings.autoRandom ? autoRandomStep (step, playback, random) : settings.paintedSteps[step];
    playback.lastStep = step;

    // Mapped before the slew, so switching polarity glides too.
    if (settings.bipolar)
        value = 2.0f * value - 1.0f;

    return std::clamp (slewToward (state, value, settings, block), -1.0f, 1.0f);
}
