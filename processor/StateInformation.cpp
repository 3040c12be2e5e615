#include "KorvidAudioProcessor.h"
#include "StateBlob.h"
#include "StateTextCheck.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
    constexpr juce::uint32 blobMagic = 0x21324356;   // the bytes "VC2!"

    // The framework's binary XML decoding: at least 9 bytes, the magic, a positive length, then
    // as much of the text as the data holds, up to a zero byte. Empty for anything else, and for
    // text that fails the check: the framework's UTF-8 decoding and XML reader trust their input.
    juce::String checkedTextOfBlob (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != blobMagic)
            return {};

        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
        if (length <= 0)
            return {};

        const auto* text = static_cast<const char*> (data) + 8;
        const auto available = static_cast<size_t> (juce::jmin (sizeInBytes - 8, length));
        const auto* zero = static_cast<const char*> (std::memchr (text, 0, available));
        const auto numBytes = zero != nullptr ? static_cast<size_t> (zero - text) : available;

        if (! StateTextCheck::isAcceptable (text, numBytes))
            return {};

        return juce::String::fromUTF8 (text, static_cast<int> (numBytes));
    }

    const juce::Identifier stateType { "PARAMETERS" };
    const juce::Identifier parameterEntryType { "PARAM" };
    const juce::Identifier idKey { "id" };
    const juce::Identifier valueKey { "value" };

    float currentValue (const juce::AudioProcessorValueTreeState& parameters, const juce::RangedAudioParameter& parameter)
    {
        return parameters.getRawParameterValue (parameter.paramID)->load();
    }

    // An entry holding the parameter's current value, in the form the framework writes itself.
    juce::ValueTree currentValueEntry (const juce::AudioProcessorValueTreeState& parameters,
                                       const juce::RangedAudioParameter& parameter)
    {
        return juce::ValueTree (parameterEntryType, { { idKey, parameter.paramID },
                                                      { valueKey, currentValue (parameters, parameter) } });
    }

    // The framework reads "value" as a float. A non-finite number would reach the parameter as
    // NaN or infinity, so such an entry counts as missing and holds the current value instead.
    // A finite number beyond float range would overflow the conversion, so it is limited here
    // to the parameter's range, which is what the restore does to any out-of-range value.
    void mendUnusableValues (juce::ValueTree& restored, const juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto entry : restored)
        {
            const auto* parameter = parameters.getParameter (entry[idKey].toString());
            if (parameter == nullptr || ! entry.hasProperty (valueKey))
                continue;

            const auto value = static_cast<double> (entry[valueKey]);
            const auto& range = parameter->getNormalisableRange();

            if (! std::isfinite (value))
                entry.setProperty (valueKey, currentValue (parameters, *parameter), nullptr);
            else if (std::abs (value) > FLT_MAX)
                entry.setProperty (valueKey, juce::jlimit ((double) range.start, (double) range.end, value), nullptr);
        }
    }

    // A parameter without an entry keeps its current value. The framework would add a bare entry
    // for it, so the next save would store no value and the restore after that would reset it
    // to its default: give it an entry holding its current value instead.
    void addMissingParameters (juce::ValueTree& restored, juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto* parameter : parameters.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (! restored.getChildWithProperty (idKey, ranged->paramID).isValid())
                    restored.appendChild (currentValueEntry (parameters, *ranged), nullptr);
    }

    juce::ValueTree buildRestoredTree (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& parameters)
    {
        auto restored = juce::ValueTree::fromXml (xml);

        // A root spelled in another case is accepted, but the tree keeps its own type, so the
        // next save writes "PARAMETERS" again.
        if (restored.getType() != stateType)
        {
            juce::ValueTree renamed (stateType);
            renamed.copyPropertiesAndChildrenFrom (restored, nullptr);
            restored = renamed;
        }

        mendUnusableValues (restored, parameters);
        addMissingParameters (restored, parameters);
        return restored;
    }
}

std::unique_ptr<juce::XmlElement> StateBlob::readStateXml (const void* data, int sizeInBytes)
{
    const auto text = checkedTextOfBlob (data, sizeInBytes);
    if (text.isEmpty())
        return nullptr;

    auto xml = juce::parseXML (text);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return nullptr;

    return xml;
}

//==================================================================================================
// The framework builds its first tree from a map of IDs, in alphabetical order. Hosts and preset
// files list the parameters in host order, so the fresh tree is rebuilt in that order.
void StateBlob::buildFreshStateInHostOrder (juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree fresh (stateType);

    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            fresh.appendChild (currentValueEntry (parameters, *ranged), nullptr);

    parameters.replaceState (fresh);
}

void KorvidAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.reset();
    const juce::ScopedLock treeLock (stateTreeLock);

    // copyState brings every parameter's current value into the tree under the tree's lock.
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void KorvidAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = StateBlob::readStateXml (data, sizeInBytes);
    if (xml == nullptr)
        return;

    const juce::ScopedLock treeLock (stateTreeLock);

    // Replacing the tree re-reads every parameter from it and empties the undo history.
    parameters.replaceState (buildRestoredTree (*xml, parameters));
    stateRestored.exchange (true);
}
