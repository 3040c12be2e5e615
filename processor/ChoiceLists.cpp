/*
 * Builds the text that identifies parameters and the item lists of the choice parameters. An ID
 * joins a block prefix, a one-based number and a suffix given by the caller, which is appended
 * unchanged. The lists are plain literals whose order carries the meaning.
 */
#include "KorvidAudioProcessor.h"

// Parameter ID builders: the index argument is 0-based, the ID carries it 1-based.

juce::String KorvidAudioProcessor::lfoParamID (int lfoIndex, const juce::String& suffix)
{
    return "lfo" + juce::String (lfoIndex + 1) + suffix;
}

juce::String KorvidAudioProcessor::wanderParamID (int wanderIndex, const juce::String& suffix)
{
    return "wander" + juce::String (wanderIndex + 1) + suffix;
}

juce::String KorvidAudioProcessor::seqParamID (int seqIndex, const juce::String& suffix)
{
    return "seq" + juce::String (seqIndex + 1) + suffix;
}

juce::String KorvidAudioProcessor::modParamID (int rowIndex, const juce::String& suffix)
{
    return "mod" + juce::String (rowIndex + 1) + suffix;
}

juce::String KorvidAudioProcessor::seqStepSuffix (int stepIndex)
{
    // Two digits keep the IDs equally long: index 4 gives "Step05", index 15 "Step16". Passed as
    // the suffix to seqParamID with sequencer index 1, the first becomes "seq2Step05".
    return "Step" + juce::String (stepIndex + 1).paddedLeft ('0', 2);
}

//==================================================================================================
// Choice lists: the index of an item is what its choice parameter stores, so these are part of
// the saved-state format.

juce::StringArray KorvidAudioProcessor::getSourceChoices()
{
    // "Off" is index 0 here and in the destinations. An item inserted before "Wander 1", index 5,
    // would turn a stored 5 into another source.
    return { "Off", "LFO 1", "LFO 2", "LFO 3", "LFO 4", "Wander 1", "Wander 2", "Wander 3",
             "Wander 4", "SEQ 1", "SEQ 2", "Mod Wheel", "Velocity", "Aftertouch", "Input Env" };
}

juce::StringArray KorvidAudioProcessor::getDestinationChoices()
{
    return { "Off", "Delay L", "Delay R", "Feedback L", "Feedback R", "Tone L", "Tone R",
             "Mix L", "Mix R", "Delay Slew", "Time Smooth", "Stereo Spread", "Crossfeed",
             "Smear", "BBD Age", "Clock Rate", "Clock Instab.", "Bucket Loss", "Noise",
             "Saturation", "Tone Res.", "Repeat Pitch", "Pitch Window", "Pitch Grain", "Spin",
             "Wow", "Flutter", "Drift", "Fade In", "Fade Out", "Duck", "Falloff Curve" };
}

juce::StringArray KorvidAudioProcessor::getSyncDivisionChoices()
{
    // Not sorted by duration: the triplet and dotted forms follow their plain value, as in 6, 7
    // and 8 for the eighths.
    return { "1/64", "1/64T", "1/32", "1/32T", "1/16", "1/16T", "1/8", "1/8T", "1/8D",
             "1/4", "1/4T", "1/4D", "1/2", "1/2T", "1/2D", "1/1", "2/1", "4/1" };
}

juce::StringArray KorvidAudioProcessor::getLfoDivisionChoices()
{
    // Has 18 items like the sync divisions, but the indices are not interchangeable: "1/4" is 11
    // here and 9 there.
    return { "64 bars", "32 bars", "24 bars", "16 bars", "8 bars", "6 bars", "4 bars", "3 bars",
             "2 bars", "1/1", "1/2", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" };
}

juce::StringArray KorvidAudioProcessor::getWanderPeriodChoices()
{
    // Runs from short to long, opposite to the LFO list. "1/1" and "1 bar" are separate items,
    // indices 4 and 5.
    return { "1/16", "1/8", "1/4", "1/2", "1/1", "1 bar", "2 bars", "4 bars", "8 bars",
             "16 bars", "32 bars", "64 bars" };
}

juce::StringArray KorvidAudioProcessor::getSeqRateChoices()
{
    return { "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32" };
}

juce::StringArray KorvidAudioProcessor::getLfoWaveChoices()
{
    return { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Smooth Random" };
}
