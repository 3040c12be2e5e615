/*
 * Sets up one plug-in instance and answers the host's fixed questions about it. Construction
 * builds the parameter tree first, then resolves the modulation destinations against it, caches
 * the remaining parameter pointers, builds the fresh state and finally gives the display arrays
 * their starting values. The remaining methods are mostly constant answers, plus undo and redo,
 * which go to the undo manager that the tree records into.
 */
#include "KorvidAudioProcessor.h"
#include "StateBlob.h"

#include "editor/KorvidAudioProcessorEditor.h"

KorvidAudioProcessor::KorvidAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      // The tree receives the undo manager's address before the manager is built; it only
      // records into it later, on the message thread.
      parameters (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    for (int d = 0; d < numModDestinations; ++d)
    {
        // The lookup yields null for an ID that the layout does not contain, so the strings in
        // destinationParamIDs must match the layout exactly. Slot 0 is "delayL", which is
        // destination index 1.
        destinationParameters[d] = parameters.getParameter (destinationParamIDs[d]);

        auto& conversions = destinationConversions;
        // The cast gives null for a parameter that is not a float parameter, so an entry here can
        // be null while destinationParameters[d] is not.
        conversions.floats[d] = dynamic_cast<juce::AudioParameterFloat*> (destinationParameters[d]);
        // NaN compares unequal even to itself, so the zeros stored below are not mistaken for
        // finished conversions.
        conversions.raw[d] = conversions.modulatedFrom[d] = std::numeric_limits<float>::quiet_NaN();
        conversions.normalised[d] = conversions.modulated[d] = 0.0f;
    }

    cacheParameterPointers();
    StateBlob::buildFreshStateInHostOrder (parameters);
    resetDisplayData();
}

KorvidAudioProcessor::~KorvidAudioProcessor() = default;

// Arrays of atomics are not zero-initialised, so every published element is stored explicitly.
void KorvidAudioProcessor::resetDisplayData() noexcept
{
    for (auto& value : sourceValues)
        value.store (0.0f);

    for (auto& sequencer : seqLiveSteps)
        for (auto& step : sequencer)
            step.store (0.5f);

    // With both history loops this makes 2 x (8192 + 262144 + 32768) = 606208 stores. Relaxed
    // order keeps each one atomic but promises nothing about order between elements or between
    // left and right.
    for (int i = 0; i < scopeSize; ++i)
    {
        scopeLeft[i].store (0.0f, std::memory_order_relaxed);
        scopeRight[i].store (0.0f, std::memory_order_relaxed);
    }

    for (int i = 0; i < historySize; ++i)
    {
        wetHistoryLeft[i].store (0.0f, std::memory_order_relaxed);
        wetHistoryRight[i].store (0.0f, std::memory_order_relaxed);
    }

    for (int i = 0; i < coarseHistorySize; ++i)
    {
        coarseHistoryLeft[i].store (0.0f, std::memory_order_relaxed);
        coarseHistoryRight[i].store (0.0f, std::memory_order_relaxed);
    }
}

//==================================================================================================
const juce::String KorvidAudioProcessor::getName() const { return "Korvid"; }

// A fixed figure that does not follow the delay time or feedback.
double KorvidAudioProcessor::getTailLengthSeconds() const { return 30.0; }

bool KorvidAudioProcessor::acceptsMidi() const { return true; }
bool KorvidAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* KorvidAudioProcessor::createEditor()
{
    // The caller takes ownership of the editor.
    return new KorvidAudioProcessorEditor (*this);
}

bool KorvidAudioProcessor::hasEditor() const { return true; }

int KorvidAudioProcessor::getNumPrograms() { return 1; }
int KorvidAudioProcessor::getCurrentProgram() { return 0; }
void KorvidAudioProcessor::setCurrentProgram (int) {}

// The VST3 wrapper publishes the one program, and VST3 conformance refuses a program without a
// name, so it is called "Default" rather than left empty.
const juce::String KorvidAudioProcessor::getProgramName (int) { return "Default"; }

void KorvidAudioProcessor::changeProgramName (int, const juce::String&) {}

bool KorvidAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A mono or missing main bus on either side is refused, so both main buses have exactly two
    // channels.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==================================================================================================
bool KorvidAudioProcessor::performUndo()
{
    // With nothing to undo the test stops here and the result is false.
    return undoManager.canUndo() && undoManager.undo();
}

bool KorvidAudioProcessor::performRedo()
{
    return undoManager.canRedo() && undoManager.redo();
}

//==================================================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KorvidAudioProcessor();
}
