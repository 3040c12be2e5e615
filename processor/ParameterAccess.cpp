/*
 * Connects the processor to its parameter tree by ID. cacheParameterPointers looks the parameters
 * up once and stores the pointers for later readers, while the other functions look up one ID per
 * call. A write in the parameter's own units goes through setParameterValue, which snaps and
 * normalises it, and then through setParameterNormalised, which clamps it, drops unchanged values
 * and informs the host.
 */
#include "KorvidAudioProcessor.h"

// The pointers belong to the tree and stay usable only as long as it lives. An unknown ID yields
// null, which is stored as it is, so the IDs here must match the layout exactly.
void KorvidAudioProcessor::cacheParameterPointers()
{
    const auto raw = [this] (const juce::String& id) { return parameters.getRawParameterValue (id); };

    auto& m = mainParams;
    m.timingMode = raw ("timingMode");
    m.bypassL = raw ("bypassL");
    m.bypassR = raw ("bypassR");
    m.linkTime = raw ("linkTime");
    m.linkFeedback = raw ("linkFeedback");
    m.linkTone = raw ("linkTone");
    m.linkMix = raw ("linkMix");
    m.bucketBrigade = raw ("bucketBrigade");
    m.freeze = raw ("freeze");
    m.pingPong = raw ("pingPong");
    m.bbdStages = raw ("bbdStages");
    m.toneMode = raw ("toneMode");
    m.pitchWindowMode = raw ("pitchWindowMode");
    m.gateEnabled = raw ("gateEnabled");
    m.gateMode = raw ("gateMode");
    m.gateRepeats = raw ("gateRepeats");
    m.gateTime = raw ("gateTime");
    m.gateHold = raw ("gateHold");
    m.gateRelease = raw ("gateRelease");
    m.timeChangeMode = raw ("timeChangeMode");
    m.inputLevel = raw ("inputLevel");
    m.outputLevel = raw ("outputLevel");
    m.limiterThreshold = raw ("limiterThreshold");
    m.diffusion = raw ("diffusion");
    m.bbdCompander = raw ("bbdCompander");
    m.bbdLimiter = raw ("bbdLimiter");
    // The sync divisions are cached as parameter objects, not as raw values like the fields above.
    m.syncDivL = parameters.getParameter ("syncDivL");
    m.syncDivR = parameters.getParameter ("syncDivR");

    for (int i = 0; i < numLfos; ++i)
    {
        const auto lfo = [&] (const char* suffix) { return raw (lfoParamID (i, suffix)); };
        // Filled by position, so the order must follow the struct's fields. The pointers share one
        // type, so two swapped entries would still compile.
        lfoParams[i] = { lfo ("Wave"), lfo ("Rate"), lfo ("Sync"), lfo ("Division"), lfo ("PlaySync"),
                         lfo ("Phase"), lfo ("Unipolar"), lfo ("Retrigger"), lfo ("Fade"),
                         lfo ("Offset"), lfo ("SmoothRandom") };
    }

    for (int i = 0; i < numWanders; ++i)
    {
        const auto wander = [&] (const char* suffix) { return raw (wanderParamID (i, suffix)); };
        wanderParams[i] = { wander ("Rate"), wander ("Sync"), wander ("Division"), wander ("Feel"),
                            wander ("Smooth"), wander ("Range"), wander ("Unipolar"),
                            wander ("Retrigger"), wander ("Offset") };
    }

    for (int i = 0; i < numSeqs; ++i)
    {
        const auto seq = [&] (const juce::String& suffix) { return raw (seqParamID (i, suffix)); };
        auto& s = seqParams[i];
        s.division = seq ("Division");
        s.bipolar = seq ("Bipolar");
        s.retrigger = seq ("Retrigger");
        s.playSync = seq ("PlaySync");
        s.slew = seq ("Slew");
        s.autoRandom = seq ("AutoRandom");

        for (int step = 0; step < numSeqSteps; ++step)
            s.steps[step] = seq (seqStepSuffix (step));
    }

    for (int r = 0; r < numModRows; ++r)
    {
        const auto row = [&] (const char* suffix) { return raw (modParamID (r, suffix)); };
        modRowParams[r] = { row ("Enabled"), row ("Source"), row ("Destination"), row ("Depth") };
    }
}

// Returns the value in the parameter's own units, which for a choice is its index. A missing ID
// reads as 0, so a caller cannot tell it from a real zero.
float KorvidAudioProcessor::readRawParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID)
{
    if (auto* raw = tree.getRawParameterValue (paramID))
        return raw->load();

    return 0.0f;
}

void KorvidAudioProcessor::setParameterValue (const juce::String& paramID, float value)
{
    if (auto* parameter = parameters.getParameter (paramID))
    {
        const auto& range = parameter->getNormalisableRange();
        // Snapping comes before normalising, so the value sent lies on the parameter's grid and
        // inside its range. A phase of 90.4 snaps to 90 and goes out as 90 / 360 = 0.25.
        setParameterNormalised (paramID, range.convertTo0to1 (range.snapToLegalValue (value)));
    }
}

void KorvidAudioProcessor::setParameterNormalised (const juce::String& paramID, float normalised)
{
    auto* parameter = parameters.getParameter (paramID);

    if (parameter == nullptr)
        return;

    const float target = juce::jlimit (0.0f, 1.0f, normalised);

    // An unchanged value must not reach the host as an automation gesture.
    if (std::abs (parameter->getValue() - target) <= 1.0e-7f)
        return;

    // The begin and end calls must stay paired around the write, so that the host sees one
    // finished gesture.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (target);
    parameter->endChangeGesture();
}
