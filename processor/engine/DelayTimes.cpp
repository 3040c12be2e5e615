#include "processor/KorvidAudioProcessor.h"
#include "processor/ParameterReading.h"

namespace
{
    double beatMs (double bpm) noexcept
    {
        return 60000.0 / juce::jlimit (20.0, 400.0, bpm);
    }
}

double KorvidAudioProcessor::getSyncDelayMs (int division) const noexcept
{
    return beatMs (hostBpm.load()) * clampedDivision (syncDivisionQuarters, division);
}

// A normalised division that is not a number never becomes an index: the delay time is not a
// number either, which the delay-time handling reads as the shortest delay.
double KorvidAudioProcessor::syncDelayMsFromNormalised (float value) const noexcept
{
    if (! std::isfinite (value))
        return std::numeric_limits<double>::quiet_NaN();

    // nearbyint rounds ties to even.
    const auto index = static_cast<int> (std::nearbyint (17.0f * juce::jlimit (0.0f, 1.0f, value)));
    return getSyncDelayMs (std::min (index, numSyncDivisions - 1));
}

// Looks the sync division up by its ID: for preparation and the editor, never the audio thread.
double KorvidAudioProcessor::getEffectiveDelayMs (int channel, double freeMs) const noexcept
{
    if (ParameterReading::index (mainParams.timingMode) == 0)
        return freeMs;

    const auto* division = parameters.getRawParameterValue (channel == 0 ? "syncDivL" : "syncDivR");
    return getSyncDelayMs (ParameterReading::indexOr (division, 9));
}

void KorvidAudioProcessor::updateDelayTimes (const EngineBlock& block) noexcept
{
    DelayTimeRequest request;
    request.delayMs[0] = block.delayMs[0];
    request.delayMs[1] = block.delayMs[1];
    request.slew = block[Destination::delaySlew];
    request.smoothing = block[Destination::smoothing];
    request.bucketBrigade = block.bucketBrigade;
    request.bbdStages = block.bbdStages;
    request.timeChangeMode = block.timeChangeMode;
    request.stateRestored = stateRestored.exchange (false);

    delayTime.updateBlock (request, delayLines.maxDelay());
}
