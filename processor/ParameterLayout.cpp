/*
 * Declares the plug-in's parameters with their IDs, names, ranges and defaults.
 * createParameterLayout passes one Layout through the group functions, and the order of those
 * calls is the order the host sees. IDs of repeated units come from the same ID functions that the
 * reading and writing code uses, so a suffix changed here must change there too. A choice
 * parameter's value is an index into its list, so reordering a list changes what stored values
 * mean.
 */
#include "KorvidAudioProcessor.h"

#include <cmath>

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    // Only the falloff curve was revised after the first release; hosts key automation on the
    // ID and this version.
    juce::ParameterID idOf (const juce::String& id, int version = 1)
    {
        return juce::ParameterID { id, version };
    }

    // Takes a ready-made range, which the centred ranges need, and is the only overload that can
    // pass on a version other than 1.
    void addFloat (Layout& layout, const juce::String& id, const juce::String& name,
                   juce::NormalisableRange<float> range, float defaultValue, int version = 1)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (idOf (id, version), name, range, defaultValue));
    }

    // A skew of 1 is linear; a skew below 1 gives the low values more of the control's travel.
    void addFloat (Layout& layout, const juce::String& id, const juce::String& name,
                   float start, float end, float interval, float defaultValue, float skew = 1.0f)
    {
        addFloat (layout, id, name, juce::NormalisableRange<float> (start, end, interval, skew), defaultValue);
    }

    void addChoice (Layout& layout, const juce::String& id, const juce::String& name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, choices, defaultIndex));
    }

    void addBool (Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (idOf (id), name, defaultValue));
    }

    //==============================================================================================
    void addDelayAndCharacterGroup (Layout& layout)
    {
        addChoice (layout, "timingMode", "Timing", { "FREE", "SYNC" }, 0);
        // With a skew of 0.35 the middle of the travel gives 0.05 + 7999.95 * 0.5^(1 / 0.35),
        // about 1104 instead of 4000, which leaves finer control over short delays.
        addFloat (layout, "delayL", "Left Delay", 0.05f, 8000.0f, 0.01f, 437.5f, 0.35f);
        addFloat (layout, "delayR", "Right Delay", 0.05f, 8000.0f, 0.01f, 661.3f, 0.35f);
        // The top stops short of 1, so this control by itself cannot ask for full feedback.
        addFloat (layout, "feedbackL", "Left Feedback", 0.0f, 0.985f, 0.0001f, 0.46f);
        addFloat (layout, "feedbackR", "Right Feedback", 0.0f, 0.985f, 0.0001f, 0.46f);
        addFloat (layout, "toneL", "Left Tone", -1.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "toneR", "Right Tone", -1.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "mixL", "Left Dry Wet", 0.0f, 1.0f, 0.0001f, 0.5f);
        addFloat (layout, "mixR", "Right Dry Wet", 0.0f, 1.0f, 0.0001f, 0.5f);
        addBool (layout, "bypassL", "Bypass Left Delay", false);
        addBool (layout, "bypassR", "Bypass Right Delay", false);
        addBool (layout, "linkTime", "Link Delay", false);
        addBool (layout, "linkFeedback", "Link Feedback", false);
        addBool (layout, "linkTone", "Link Tone", false);
        addBool (layout, "linkMix", "Link Mix", false);
        addBool (layout, "bucketBrigade", "Bucket Brigade", false);
        addBool (layout, "freeze", "Freeze", false);
        addBool (layout, "pingPong", "Ping Pong", false);
        addFloat (layout, "delaySlew", "Delay Slew", 0.0f, 1.0f, 0.001f, 0.08f);
        addFloat (layout, "smoothing", "Smoothing", 0.0f, 1.0f, 0.001f, 0.12f);
        addFloat (layout, "stereoSpread", "Stereo Spread", -1.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "crossfeed", "Crossfeed", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "smear", "Smear", 0.0f, 1.0f, 0.001f, 0.0f);
        // The entries double from 128, so index i means 128 << i, and the default index 3 means
        // 1024.
        addChoice (layout, "bbdStages", "BBD Stages", { "128", "256", "512", "1024", "2048", "4096", "8192" }, 3);
        addFloat (layout, "bbdAge", "BBD Age", 0.0f, 1.0f, 0.001f, 0.35f);
        addFloat (layout, "clockRate", "Clock Rate", 0.0f, 1.0f, 0.001f, 0.22f);
        addFloat (layout, "clockInstability", "Clock Instability", 0.0f, 1.0f, 0.001f, 0.15f);
        addFloat (layout, "bucketLoss", "Bucket Loss", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "noise", "Noise", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "saturation", "Saturation", 0.0f, 1.0f, 0.001f, 0.0f);
        addChoice (layout, "toneMode", "Tone Placement", { "Feedback", "Wet Output", "Both" }, 0);
        addFloat (layout, "resonance", "Tone Resonance", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "repeatPitch", "Repeat Pitch", -24.0f, 24.0f, 0.01f, 0.0f);
        addFloat (layout, "pitchWindow", "Pitch Window", 0.0f, 48.0f, 0.01f, 12.0f);
        addChoice (layout, "pitchWindowMode", "Pitch Window Mode", { "Clamp", "Wrap", "Reflect", "Random" }, 0);
        addFloat (layout, "pitchWindowMs", "Pitch Grain Window", 8.0f, 120.0f, 0.1f, 36.0f, 0.4f);
        addBool (layout, "gateEnabled", "Gate Enabled", false);
        addChoice (layout, "gateMode", "Gate Mode", { "Repeats", "Time" }, 0);
        // Added directly because the helpers above cover only float, choice and bool parameters.
        layout.add (std::make_unique<juce::AudioParameterInt> (idOf ("gateRepeats"), "Gate Repeats", 1, 32, 8));
        // The skew puts about 4149 at the middle of the travel, so the default of 4000 sits close
        // to the centre.
        addFloat (layout, "gateTime", "Gate Time", 10.0f, 30000.0f, 1.0f, 4000.0f, 0.35f);
        // The start of 0 works with a skew because the skew acts on the position within the range,
        // not on the value itself. Half travel gives about 884 of 5000.
        addFloat (layout, "gateHold", "Gate Hold", 0.0f, 5000.0f, 1.0f, 0.0f, 0.4f);
        addFloat (layout, "gateRelease", "Gate Release", 1.0f, 5000.0f, 1.0f, 50.0f, 0.4f);
        addFloat (layout, "spin", "Spin", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "wow", "Wow", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "flutter", "Flutter", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "drift", "Drift", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "fadeIn", "Fade In", 0.0f, 5000.0f, 1.0f, 0.0f, 0.4f);
        addFloat (layout, "fadeOut", "Fade Out", 0.0f, 5000.0f, 1.0f, 0.0f, 0.4f);
        addFloat (layout, "duck", "Duck", 0.0f, 1.0f, 0.001f, 0.0f);
        // Builds its range explicitly to reach the overload that accepts a version.
        addFloat (layout, "falloffCurve", "Delay Falloff Curve", juce::NormalisableRange<float> (-1.0f, 1.0f, 0.001f), 0.0f, 2);
        addChoice (layout, "timeChangeMode", "Delay Time Change", { "Repitch", "Jump", "Fade" }, 1);
    }

    void addSyncDivisions (Layout& layout)
    {
        const auto divisions = KorvidAudioProcessor::getSyncDivisionChoices();
        // Both sides use one list, so equal indices mean equal divisions. The defaults are
        // positions in that list, and an entry inserted ahead of them would shift what they
        // select.
        addChoice (layout, "syncDivL", "Left Sync Division", divisions, 9);
        addChoice (layout, "syncDivR", "Right Sync Division", divisions, 6);
    }

    void addLfo (Layout& layout, int index)
    {
        const auto id = [index] (const char* suffix) { return KorvidAudioProcessor::lfoParamID (index, suffix); };
        const auto name = [index] (const char* label) { return "LFO " + juce::String (index + 1) + " " + label; };

        addChoice (layout, id ("Wave"), name ("Wave"), KorvidAudioProcessor::getLfoWaveChoices(), 0);
        // The default equals the centre value, so the control starts in the middle of its travel.
        addFloat (layout, id ("Rate"), name ("Rate"), KorvidAudioProcessor::makeCentredRange (0.01f, 20.0f, 0.5f, 0.001f), 0.5f);
        addBool (layout, id ("Sync"), name ("Sync"), true);
        addChoice (layout, id ("Division"), name ("Division"), KorvidAudioProcessor::getLfoDivisionChoices(), 9);
        addBool (layout, id ("PlaySync"), name ("Playback Sync"), true);
        addFloat (layout, id ("Phase"), name ("Phase"), 0.0f, 360.0f, 1.0f, 0.0f);
        // The second LFO starts bipolar and the others unipolar.
        addBool (layout, id ("Unipolar"), name ("Unipolar"), index != 1);
        addBool (layout, id ("Retrigger"), name ("Retrigger"), false);
        // A centre of 1 in a range of 0 to 10 gives the first tenth of the range half of the
        // travel, while the default stays at the lower end.
        addFloat (layout, id ("Fade"), name ("Fade In"), KorvidAudioProcessor::makeCentredRange (0.0f, 10.0f, 1.0f, 0.01f), 0.0f);
        // The remaining LFO setting, SmoothRandom, is added by addTailGroup; placing it here would
        // shift every parameter that follows.
        addFloat (layout, id ("Offset"), name ("Offset"), -100.0f, 100.0f, 0.1f, 0.0f);
    }

    void addWander (Layout& layout, int index)
    {
        const auto id = [index] (const char* suffix) { return KorvidAudioProcessor::wanderParamID (index, suffix); };
        const auto name = [index] (const char* label) { return "Wander " + juce::String (index + 1) + " " + label; };

        // Half of the travel covers 0.005 to 0.08, and the default sits exactly at that midpoint.
        addFloat (layout, id ("Rate"), name ("Rate"), KorvidAudioProcessor::makeCentredRange (0.005f, 2.0f, 0.08f, 0.001f), 0.08f);
        addBool (layout, id ("Sync"), name ("Sync"), false);
        // The label says Period but the ID suffix is Division, and code must look it up by the
        // suffix.
        addChoice (layout, id ("Division"), name ("Period"), KorvidAudioProcessor::getWanderPeriodChoices(), 6);
        addFloat (layout, id ("Feel"), name ("Feel"), 0.0f, 100.0f, 0.1f, 50.0f);
        addFloat (layout, id ("Smooth"), name ("Smooth"), 0.0f, 100.0f, 0.1f, 80.0f);
        addFloat (layout, id ("Range"), name ("Range"), 0.0f, 100.0f, 0.1f, 100.0f);
        addBool (layout, id ("Unipolar"), name ("Unipolar"), true);
        addBool (layout, id ("Retrigger"), name ("Retrigger"), false);
        addFloat (layout, id ("Offset"), name ("Offset"), -100.0f, 100.0f, 0.1f, 0.0f);
    }

    void addSequencer (Layout& layout, int index)
    {
        const auto id = [index] (const juce::String& suffix) { return KorvidAudioProcessor::seqParamID (index, suffix); };
        const auto name = [index] (const juce::String& label) { return "SEQ " + juce::String (index + 1) + " " + label; };

        addChoice (layout, id ("Division"), name ("Step Rate"), KorvidAudioProcessor::getSeqRateChoices(), 4);
        // This flag has the opposite sense to the LFO's Unipolar. The result is alike: the second
        // unit starts bipolar and the others unipolar.
        addBool (layout, id ("Bipolar"), name ("Bipolar"), index == 1);
        addBool (layout, id ("Retrigger"), name ("Note Retrigger"), false);
        addBool (layout, id ("PlaySync"), name ("Sync Play"), true);
        addFloat (layout, id ("Slew"), name ("Slew"), 0.0f, 100.0f, 0.1f, 8.0f);

        // A rising ramp of eight values that repeats; SEQ 2's starts three steps later. The
        // defaults are the exact single-precision sevenths, not values on the 0.001 grid.
        for (int step = 0; step < numSeqSteps; ++step)
        {
            // The remainder keeps the numerator between 0 and 7, so the default stays within 0 to
            // 1. SEQ 1 starts 0, 1/7, 2/7; SEQ 2 starts 3/7, 4/7, reaches 1 at its fifth step and
            // drops to 0 at the sixth. Dividing by 7.0f avoids integer division.
            const float defaultValue = static_cast<float> ((step + 3 * index) % 8) / 7.0f;
            addFloat (layout, id (KorvidAudioProcessor::seqStepSuffix (step)),
                      name ("Step " + juce::String (step + 1)), 0.0f, 1.0f, 0.001f, defaultValue);
        }
    }

    void addMatrixRow (Layout& layout, int row)
    {
        const auto id = [row] (const char* suffix) { return KorvidAudioProcessor::modParamID (row, suffix); };
        const auto name = [row] (const char* label) { return "Mod " + juce::String (row + 1) + " " + label; };

        addBool (layout, id ("Enabled"), name ("Enabled"), false);
        // Internal source n must stay at choice n + 1, since assignSourceToModRow and
        // getInternalSourceName both rely on that offset.
        addChoice (layout, id ("Source"), name ("Source"), KorvidAudioProcessor::getSourceChoices(), 0);
        addChoice (layout, id ("Destination"), name ("Destination"), KorvidAudioProcessor::getDestinationChoices(), 0);
        // The range is symmetric around 0, so the scramble action can flip a depth's sign without
        // leaving it.
        addFloat (layout, id ("Depth"), name ("Depth"), -100.0f, 100.0f, 0.1f, 0.0f);
    }

    // Parameters added after the matrix rows keep their place at the end of the host order.
    void addTailGroup (Layout& layout)
    {
        // The IDs still follow the per-LFO pattern, so lookups by suffix work although these sit
        // apart from the other LFO settings.
        for (int lfo = 0; lfo < numLfos; ++lfo)
            addFloat (layout, KorvidAudioProcessor::lfoParamID (lfo, "SmoothRandom"),
                      "LFO " + juce::String (lfo + 1) + " Smooth Random", 0.0f, 100.0f, 0.1f, 0.0f);

        addFloat (layout, "inputLevel", "Input Level", -60.0f, 12.0f, 0.1f, 0.0f);
        addFloat (layout, "outputLevel", "Output Level", -60.0f, 12.0f, 0.1f, 0.0f);
        // The default is the upper end of the range, so this control can only be turned down from
        // where it starts. The BBD limiter below has the same range but starts at -6.
        addFloat (layout, "limiterThreshold", "Limiter Threshold", -24.0f, -0.3f, 0.1f, -0.3f);
        addFloat (layout, "diffusion", "Diffusion", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "bbdCompander", "BBD Compander", 0.0f, 1.0f, 0.001f, 0.0f);
        addFloat (layout, "bbdLimiter", "BBD Limiter", -24.0f, -0.3f, 0.1f, -6.0f);

        for (int seq = 0; seq < numSeqs; ++seq)
            addBool (layout, KorvidAudioProcessor::seqParamID (seq, "AutoRandom"),
                     "SEQ " + juce::String (seq + 1) + " Auto Randomise", false);
    }
}

//==================================================================================================
juce::NormalisableRange<float> KorvidAudioProcessor::makeCentredRange (float start, float end, float centre, float interval)
{
    // Maps the centre value to the middle of the control's travel.
    const float skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    // For the LFO rate, centre 0.5 in 0.01 to 20 lies at 0.49 / 19.99, about 0.0245, which gives a
    // skew of about 0.187; 0.0245 raised to that power is 0.5. The centre must lie strictly
    // between start and end, or the logarithms break down: a centre equal to end would divide by
    // zero. A centre at the exact midpoint gives a skew of 1. The final false keeps the skew
    // one-sided, not mirrored around the middle.
    return { start, end, interval, skew, false };
}

juce::AudioProcessorValueTreeState::ParameterLayout KorvidAudioProcessor::createParameterLayout()
{
    Layout layout;

    // Moving any of these calls changes the position of the parameters after it in the host's
    // list, so new parameters belong at the end of addTailGroup.
    addDelayAndCharacterGroup (layout);
    addSyncDivisions (layout);

    // Each unit is added whole before the next, so the settings of LFO 1 come before those of LFO
    // 2.
    for (int lfo = 0; lfo < numLfos; ++lfo)
        addLfo (layout, lfo);

    for (int wander = 0; wander < numWanders; ++wander)
        addWander (layout, wander);

    for (int seq = 0; seq < numSeqs; ++seq)
        addSequencer (layout, seq);

    for (int row = 0; row < numModRows; ++row)
        addMatrixRow (layout, row);

    addTailGroup (layout);
    // The layout owns its parameters and can only be moved, so every call builds a fresh set for
    // its caller.
    return layout;
}
