#include "KorvidAudioProcessor.h"
#include "StateBlob.h"
#include "StateTextCheck.h"
#include "StateValueText.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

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
    const juce::Identifier editorSizeKeys[] { "uiWidth", "uiHeight", "uiSizeVersion" };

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

    // A tree's properties are the attributes' text as it came. The framework's conversion would
    // decode an attribute named "base64:..." into binary data, allocating as many bytes as the
    // length written in front of it claims: gigabytes, or a failed allocation for a negative one.
    void copyAttributes (const juce::XmlElement& element, juce::ValueTree& tree)
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
            tree.setProperty (element.getAttributeName (i), element.getAttributeValue (i), nullptr);
    }

    // The text check bounds the nesting, and with it this recursion.
    juce::ValueTree treeOf (const juce::XmlElement& element, const juce::Identifier& type)
    {
        juce::ValueTree tree (type);
        copyAttributes (element, tree);

        for (const auto* child : element.getChildIterator())
            tree.appendChild (treeOf (*child, child->getTagName()), nullptr);

        return tree;
    }

    // The root, of the tree's own type whatever the letter case of the one that came in, so that
    // the next save writes "PARAMETERS" again.
    juce::ValueTree rootOf (const juce::XmlElement& xml)
    {
        juce::ValueTree root (stateType);
        copyAttributes (xml, root);
        return root;
    }

    // The framework would read "value" with its own number reader, which overflows on long
    // digit strings and takes "nan" and "inf". The entry is given the number read here instead,
    // limited to the parameter's range; a value that is no number counts as a missing entry, so
    // the parameter keeps its current value. An entry without a value is left to the framework,
    // which sets the default.
    //
    // The number goes in as the framework's own short text of it, which its reader takes safely.
    // Being text, it always gives way to the number written back after the restore: the tree
    // counts numbers within 2.2e-16 of each other as equal, and would keep a tiny value such as
    // 1e-30 where the parameter snapped it to zero.
    void replaceValueByNumber (juce::ValueTree& entry, const juce::RangedAudioParameter& parameter,
                               const juce::AudioProcessorValueTreeState& parameters)
    {
        if (! entry.hasProperty (valueKey))
            return;

        const auto& range = parameter.getNormalisableRange();
        const auto number = StateValueText::readNumber (entry[valueKey].toString().toRawUTF8());
        const auto value = number ? juce::jlimit ((double) range.start, (double) range.end, *number)
                                  : (double) currentValue (parameters, parameter);

        entry.setProperty (valueKey, juce::var (value).toString(), nullptr);
    }

    // The editor reads its size from the root as integers, through the framework's integer
    // reader. Each is kept as a number, or dropped as missing when it is none.
    void keepEditorSizeAsNumbers (juce::ValueTree& restored)
    {
        constexpr auto intMin = (double) std::numeric_limits<int>::min();
        constexpr auto intMax = (double) std::numeric_limits<int>::max();

        for (const auto& key : editorSizeKeys)
        {
            if (! restored.hasProperty (key))
                continue;

            if (const auto number = StateValueText::readNumber (restored[key].toString().toRawUTF8()))
                restored.setProperty (key, static_cast<int> (juce::jlimit (intMin, intMax, std::round (*number))), nullptr);
            else
                restored.removeProperty (key, nullptr);
        }
    }

    const juce::RangedAudioParameter* parameterNamedBy (const juce::ValueTree& child,
                                                        const juce::AudioProcessorValueTreeState& parameters)
    {
        return parameters.getParameter (child[idKey].toString());
    }

    // The framework links a parameter to every child whose "id" names it, of any type, and reads
    // it from each in turn. The tree handed to it holds one "PARAM" entry per parameter, read from
    // the first entry that names it; later ones are dropped. Like the root, an entry's tag is read
    // without regard to letter case, and the tree gives it its own. A parameter without an entry
    // keeps its current value, in an entry added at the end that the next save carries. Children
    // of other types that name a parameter have no effect: they are put back in their places only
    // once the tree has replaced the state, where the framework ignores them. Every other child
    // is kept as it came, in its place.
    struct RestoredState
    {
        juce::ValueTree tree;
        std::vector<std::pair<int, juce::ValueTree>> childrenAddedAfterwards;   // index, child
    };

    RestoredState buildRestoredState (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& parameters)
    {
        RestoredState restored { rootOf (xml), {} };
        std::unordered_set<const juce::RangedAudioParameter*> entered;
        int numChildren = 0;

        for (const auto* element : xml.getChildIterator())
        {
            const bool isEntry = element->getTagName().equalsIgnoreCase (parameterEntryType.toString());
            auto child = treeOf (*element, isEntry ? parameterEntryType : juce::Identifier (element->getTagName()));

            if (const auto* parameter = parameterNamedBy (child, parameters))
            {
                if (! isEntry)
                {
                    restored.childrenAddedAfterwards.emplace_back (numChildren++, child);
                    continue;
                }

                if (! entered.insert (parameter).second)
                    continue;

                replaceValueByNumber (child, *parameter, parameters);
            }

            restored.tree.appendChild (child, nullptr);
            ++numChildren;
        }

        for (auto* parameter : parameters.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (entered.count (ranged) == 0)
                    restored.tree.appendChild (currentValueEntry (parameters, *ranged), nullptr);

        keepEditorSizeAsNumbers (restored.tree);
        return restored;
    }

    // Each entry is given the value its parameter took from it: limited to the range, snapped to
    // the interval, or the default where the entry had none. Without this an entry keeps its text
    // whenever the parameter's value did not change, and the next save would carry it as it came.
    void writeBackActualValues (juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto child : parameters.state)
            if (const auto* parameter = parameterNamedBy (child, parameters))
                if (child.hasType (parameterEntryType))
                    child.setProperty (valueKey, currentValue (parameters, *parameter), nullptr);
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
    auto restored = buildRestoredState (*xml, parameters);
    parameters.replaceState (restored.tree);

    for (const auto& [index, child] : restored.childrenAddedAfterwards)
        parameters.state.addChild (child, index, nullptr);

    writeBackActualValues (parameters);
    stateRestored.exchange (true);
}
