#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One edit action as one named undo step, complete when the action returns.
//
// The parameter tree writes changed parameter values into itself, and so into the undo history,
// only on a timer 20 to 500 ms after the change. Left to that timer, an action's changes would
// join whatever transaction is current when it fires: two quick actions would merge into one
// step named after the second, and an undo at once would undo the step before. Flushing the
// pending values (copyState does it) before naming the transaction keeps earlier changes in
// their own step; flushing again at the end records this action's changes in its own.
class ActionTransaction
{
public:
    ActionTransaction (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& undo, const juce::String& name)
        : parameters (tree)
    {
        parameters.copyState();
        undo.beginNewTransaction (name);
    }

    ~ActionTransaction()
    {
        parameters.copyState();
    }

private:
    juce::AudioProcessorValueTreeState& parameters;

    JUCE_DECLARE_NON_COPYABLE (ActionTransaction)
};
