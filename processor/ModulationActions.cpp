/*
 * Gives the modulation matrix, LFOs, Wanders and step sequencers new random settings, each action
 * as one named undo step. An action opens its transaction first, then writes parameters by ID,
 * taking its random values from actionRandomState. That generator is shared, so the order and
 * number of draws decide what every later action produces. The scramble reads the current rows and
 * falls back to the matrix randomiser when none is enabled.
 */
#include "ActionTransaction.h"
#include "KorvidAudioProcessor.h"
#include "ParameterReading.h"
#include "dsp/RandomDraws.h"

namespace
{
    // Fisher-Yates from the top, one draw per position above the first.
    void shuffle (int* values, int count, juce::Random& random)
    {
        // The draw spans j + 1 positions, so a value may stay where it is. With three values j
        // runs 2, 1 and takes two draws; a single value takes none.
        for (int j = count - 1; j >= 1; --j)
            std::swap (values[j], values[RandomDraws::index (random, j + 1)]);
    }

    juce::String withModeSuffix (const juce::String& name, bool includeMode)
    {
        return includeMode ? name + " + mode" : name;
    }
}

void KorvidAudioProcessor::scrambleModulationMatrix()
{
    const ActionTransaction transaction (parameters, undoManager, "Scramble modulation matrix");

    // Packed copies of the enabled rows, taken before the writes below overwrite the same
    // parameters. With only rows 2 and 5 enabled, they fill entries 0 and 1, and the rest stay
    // uninitialised.
    int sources[numModRows], destinations[numModRows];
    float depths[numModRows];
    int enabledRows = 0;

    for (const auto& row : modRowParams)
    {
        if (ParameterReading::isOn (row.enabled))
        {
            sources[enabledRows] = ParameterReading::index (row.source);
            destinations[enabledRows] = ParameterReading::index (row.destination);
            depths[enabledRows] = ParameterReading::number (row.depth);
            ++enabledRows;
        }
    }

    if (enabledRows == 0)
    {
        // Nothing has changed yet, so the randomiser's name replaces the pending one.
        randomiseModulationMatrix();
        return;
    }

    // Two separate shuffles, so a source can part from its destination. Depths are left in row
    // order.
    shuffle (sources, enabledRows, actionRandomState);
    shuffle (destinations, enabledRows, actionRandomState);

    // The enabled flags are read afresh here; the bound on dealt keeps a row switched on in the
    // meantime from reading past the gathered entries.
    for (int row = 0, dealt = 0; row < numModRows && dealt < enabledRows; ++row)
    {
        if (! ParameterReading::isOn (modRowParams[row].enabled))
            continue;

        setParameterValue (modParamID (row, "Source"), (float) sources[dealt]);
        setParameterValue (modParamID (row, "Destination"), (float) destinations[dealt]);
        // Only the sign can change: a depth of 40 ends as 40 or -40.
        const bool keepSign = RandomDraws::coin (actionRandomState);
        setParameterValue (modParamID (row, "Depth"), keepSign ? depths[dealt] : -depths[dealt]);
        ++dealt;
    }
}

void KorvidAudioProcessor::randomiseModulationMatrix()
{
    const ActionTransaction transaction (parameters, undoManager, "Randomise modulation matrix");

    for (int row = 0; row < numModRows; ++row)
        for (const auto* suffix : { "Enabled", "Source", "Destination", "Depth" })
            setParameterValue (modParamID (row, suffix), 0.0f);

    // From 1 to numModRows, so at least one row is filled; rows beyond the count stay cleared.
    const int filledRows = 1 + RandomDraws::index (actionRandomState, numModRows);

    for (int row = 0; row < filledRows; ++row)
    {
        drawModRowRouting (row);
        // Switched on last, once the row's routing is in place.
        setParameterValue (modParamID (row, "Enabled"), 1.0f);
    }
}

void KorvidAudioProcessor::randomiseWanderTiming (bool includeMode)
{
    const ActionTransaction transaction (parameters, undoManager, withModeSuffix ("Randomise Wander timing", includeMode));

    // Without includeMode the Sync coin is not drawn, so the same generator state gives different
    // values in the two variants.
    for (int wander = 0; wander < numWanders; ++wander)
        drawWanderTiming (wander, includeMode);
}

void KorvidAudioProcessor::randomiseLfoTiming (bool includeMode)
{
    const ActionTransaction transaction (parameters, undoManager, withModeSuffix ("Randomise LFO timing", includeMode));

    for (int lfo = 0; lfo < numLfos; ++lfo)
        drawLfoTiming (lfo, includeMode);
}

void KorvidAudioProcessor::randomiseStepSequencers()
{
    const ActionTransaction transaction (parameters, undoManager, "Randomise step sequencers");

    for (int seq = 0; seq < numSeqs; ++seq)
        drawSeqSteps (seq);
}

void KorvidAudioProcessor::randomiseSeq (int seqIndex)
{
    if (! juce::isPositiveAndBelow (seqIndex, numSeqs))
        return;

    const ActionTransaction transaction (parameters, undoManager, "Randomise SEQ " + juce::String (seqIndex + 1));
    drawSeqSteps (seqIndex);
}

// The single-LFO dice. Unlike the timing randomiser it draws the shape first and keeps fade and
// offset in narrower ranges (0..2 s, -25..25 %).
void KorvidAudioProcessor::randomiseLfo (int lfoIndex)
{
    if (! juce::isPositiveAndBelow (lfoIndex, numLfos))
        return;

    const ActionTransaction transaction (parameters, undoManager, "Randomise LFO " + juce::String (lfoIndex + 1));

    auto& random = actionRandomState;
    const auto id = [lfoIndex] (const char* suffix) { return lfoParamID (lfoIndex, suffix); };

    // Sync is not written, so the LFO keeps its mode; drawing both Rate and Division covers either
    // one.
    setParameterValue (id ("Wave"), (float) RandomDraws::index (random, getLfoWaveChoices().size()));
    setParameterNormalised (id ("Rate"), RandomDraws::unit (random));
    setParameterValue (id ("Division"), (float) RandomDraws::index (random, getLfoDivisionChoices().size()));
    setParameterValue (id ("Phase"), 360.0f * RandomDraws::unit (random));
    setParameterValue (id ("Fade"), 2.0f * RandomDraws::unit (random));
    setParameterValue (id ("Offset"), 50.0f * RandomDraws::unit (random) - 25.0f);
    setParameterValue (id ("SmoothRandom"), 100.0f * RandomDraws::unit (random));
}
