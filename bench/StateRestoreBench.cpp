#include "processor/KorvidAudioProcessor.h"
#include "processor/StateTextCheck.h"

#include <benchmark/benchmark.h>

#include <functional>

// setStateInformation on blobs of up to 1 MiB, the largest preset file read: a state this system
// writes, and the largest blobs built to make each step of a restore do the most work it can,
// accepted or refused.
namespace
{
    constexpr int maxBlobBytes = 1 << 20;
    constexpr int headerBytes = 8;

    juce::MemoryBlock blobOfText (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::String savedText()
    {
        KorvidAudioProcessor processor;
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + headerBytes,
                                       static_cast<int> (blob.getSize()) - headerBytes - 1);
    }

    int bytesOf (const juce::String& text) { return static_cast<int> (text.getNumBytesAsUTF8()); }

    // The saved state with two attributes on the root, one holding `value` and one a run of
    // letters that fills the blob to 1 MiB, and `children` after its entries.
    juce::String savedTextWith (const juce::String& value, const juce::String& children)
    {
        const auto saved = savedText();
        const auto root = "<PARAMETERS note=\"" + value + "\" padding=\"";
        const auto closing = juce::String ("</PARAMETERS>");
        const auto padding = maxBlobBytes - headerBytes - 1 - bytesOf (saved) - bytesOf (root) - bytesOf (children) - 1;

        return saved.replaceFirstOccurrenceOf ("<PARAMETERS>", root + juce::String::repeatedString ("a", padding) + "\">")
                    .dropLastCharacters (closing.length())
               + children + closing;
    }

    // What the bounds leave beside the saved state's root and 247 entries, and the root's two
    // attributes above.
    int elementsLeft()   { return StateTextCheck::maxElements - 248; }
    int attributesLeft() { return StateTextCheck::maxAttributes - 2 * 247 - 2; }

    juce::String savedState() { return savedText(); }

    // One attribute value of almost 1 MiB ending in as many references as are accepted: the
    // framework's reader copies the value so far for each of them.
    juce::String longValueEndingInReferences()
    {
        return savedTextWith (juce::String::repeatedString ("a", maxBlobBytes - 40000)
                              + juce::String::repeatedString ("&#233;", StateTextCheck::maxEscapedCharacters), {});
    }

    // As many unknown elements and attributes as are accepted.
    juce::String mostUnknownChildren()
    {
        const auto perElement = attributesLeft() / elementsLeft();
        juce::String element ("<X");
        for (int i = 0; i < perElement; ++i)
            element << " a" << i << "=\"1\"";

        return savedTextWith ({}, juce::String::repeatedString (element + "/>", elementsLeft()));
    }

    // As many entries as are accepted naming parameters that already have one.
    juce::String mostEntriesGivenAgain()
    {
        return savedTextWith ({}, juce::String::repeatedString ("<PARAM id=\"mixL\" value=\"0.5\"/>", elementsLeft()));
    }

    // Elements with as many attributes as one may have, each compared with the ones before it.
    juce::String mostAttributesOnEachElement()
    {
        juce::String element ("<X");
        for (int i = 0; i < StateTextCheck::maxAttributesPerElement; ++i)
            element << " a" << juce::String (i).paddedLeft ('0', 30) << "=\"1\"";

        return savedTextWith ({}, juce::String::repeatedString (element + "/>", attributesLeft() / StateTextCheck::maxAttributesPerElement));
    }

    // A legal-size preset of nothing but numeric references, which the framework's reader took
    // seconds over: refused at once.
    juce::String onlyReferences()
    {
        return "<PARAMETERS note=\"" + juce::String::repeatedString ("&#65;", (maxBlobBytes - 40) / 5) + "\"/>";
    }

    // Refused at its very end, after the check has read the whole text.
    juce::String refusedAtTheLastByte() { return mostUnknownChildren().dropLastCharacters (1); }

    void restore (benchmark::State& state, const std::function<juce::String()>& makeText)
    {
        const auto blob = blobOfText (makeText());
        KorvidAudioProcessor processor;
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        state.counters["accepted"] = processor.stateRestored.load() ? 1.0 : 0.0;
        state.counters["blobBytes"] = static_cast<double> (blob.getSize());

        for (auto _ : state)
            processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }
}

BENCHMARK_CAPTURE (restore, savedState, savedState)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, longValueEndingInReferences, longValueEndingInReferences)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, mostUnknownChildren, mostUnknownChildren)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, mostEntriesGivenAgain, mostEntriesGivenAgain)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, mostAttributesOnEachElement, mostAttributesOnEachElement)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, refusedOnlyReferences, onlyReferences)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restore, refusedAtTheLastByte, refusedAtTheLastByte)->Unit (benchmark::kMillisecond);
