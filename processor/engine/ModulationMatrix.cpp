#include "processor/KorvidAudioProcessor.h"
#include "processor/ParameterReading.h"

namespace
{
    // Calls visit (destination, source value, depth in percent) for every row that counts: it is
    // enabled, names a source 1..14 and a destination 1..31. Other rows are skipped silently.
    template <typename Visit>
    void forEachCountingRow (const ModRowParameterPointers (&rows)[numModRows],
                             const std::atomic<float> (&sourceValues)[numModSources], Visit&& visit)
    {
        for (const auto& row : rows)
        {
            if (row.enabled == nullptr || ! ParameterReading::isOn (row.enabled))
                continue;

            const int source = ParameterReading::index (row.source);
            const int destination = ParameterReading::index (row.destination);

            if (source < 1 || source > numModSources || destination < 1 || destination > numModDestinations)
                continue;

            visit (destination - 1, sourceValues[source - 1].load(), ParameterReading::number (row.depth));
        }
    }
}

int KorvidAudioProcessor::getLinkPartner (int destination) const noexcept
{
    using ParameterReading::isOn;

    switch (destination)
    {
        case Destination::delayL:    return isOn (mainParams.linkTime) ? Destination::delayR : -1;
        case Destination::delayR:    return isOn (mainParams.linkTime) ? Destination::delayL : -1;
        case Destination::feedbackL: return isOn (mainParams.linkFeedback) ? Destination::feedbackR : -1;
        case Destination::feedbackR: return isOn (mainParams.linkFeedback) ? Destination::feedbackL : -1;
        case Destination::toneL:     return isOn (mainParams.linkTone) ? Destination::toneR : -1;
        case Destination::toneR:     return isOn (mainParams.linkTone) ? Destination::toneL : -1;
        case Destination::mixL:      return isOn (mainParams.linkMix) ? Destination::mixR : -1;
        case Destination::mixR:      return isOn (mainParams.linkMix) ? Destination::mixL : -1;
        default:                     return -1;
    }
}

int KorvidAudioProcessor::getDestinationIndex (const juce::String& paramID) noexcept
{
    for (int d = 0; d < numModDestinations; ++d)
        if (paramID == destinationParamIDs[d])
            return d;

    return -1;
}

// In SYNC timing the two delay destinations move the sync divisions instead of the free times.
void KorvidAudioProcessor::readDestinationValues (float values[numModDestinations]) const noexcept
{
    auto& conversions = destinationConversions;

    for (int d = 0; d < numModDestinations; ++d)
    {
        if (auto* parameter = conversions.floats[d])
        {
            // What getValue would give, converted only when the value has moved.
            if (const float raw = parameter->get(); raw != conversions.raw[d])
            {
                conversions.raw[d] = raw;
                conversions.normalised[d] = parameter->convertTo0to1 (raw);
            }

            values[d] = conversions.normalised[d];
            continue;
        }

        values[d] = destinationParameters[d] != nullptr ? destinationParameters[d]->getValue() : 0.0f;
    }

    if (ParameterReading::index (mainParams.timingMode) != 0)
    {
        if (mainParams.syncDivL != nullptr)
            values[Destination::delayL] = mainParams.syncDivL->getValue();

        if (mainParams.syncDivR != nullptr)
            values[Destination::delayR] = mainParams.syncDivR->getValue();
    }
}

// The clamp follows every single addition, so row order matters once a sum reaches a limit.
void KorvidAudioProcessor::applyModulationMatrix (float values[numModDestinations]) const noexcept
{
    const auto add = [values] (int d, float amount) { values[d] = juce::jlimit (0.0f, 1.0f, values[d] + amount); };

    forEachCountingRow (modRowParams, sourceValues, [&] (int d, float source, float depth)
    {
        const float amount = 0.5f * (depth * 0.01f * source);
        add (d, amount);

        if (const int partner = getLinkPartner (d); partner >= 0)
            add (partner, amount);
    });
}

float KorvidAudioProcessor::getModulatedValue (int destination, const float* normalisedValues) const noexcept
{
    if (destination < 0 || destination >= numModDestinations || destinationParameters[destination] == nullptr)
        return 0.0f;

    // The same normalised value gives the same value: converted again only when it moves.
    auto& conversions = destinationConversions;
    const float normalised = juce::jlimit (0.0f, 1.0f, normalisedValues[destination]);

    if (normalised != conversions.modulatedFrom[destination])
    {
        const auto& range = destinationParameters[destination]->getNormalisableRange();
        conversions.modulatedFrom[destination] = normalised;
        conversions.modulated[destination] = range.snapToLegalValue (range.convertFrom0to1 (normalised));
    }

    return conversions.modulated[destination];
}

// The display path sums the offsets alone, without the base value and without clamping between
// rows, then limits each sum.
void KorvidAudioProcessor::getDestinationModulation (DestinationModulation& out) const noexcept
{
    out = {};

    forEachCountingRow (modRowParams, sourceValues, [&] (int d, float source, float depth)
    {
        const float amount = source * depth * 0.01f * 0.5f;
        out.assigned[d] = true;
        out.amount[d] += amount;

        if (const int partner = getLinkPartner (d); partner >= 0)
        {
            out.assigned[partner] = true;
            out.amount[partner] += amount;
        }
    });

    for (auto& amount : out.amount)
        amount = juce::jlimit (-1.0f, 1.0f, amount);
}
