#include "KorvidAudioProcessor.h"
#include "dsp/RandomDraws.h"

// The draw sequences that several randomise actions share. Every draw is taken as the argument
// of the write it feeds, so a parameter missing from the tree still consumes its draw and the
// later draws do not shift.

void KorvidAudioProcessor::drawLfoTiming (int lfoIndex, bool includeMode)
{
    auto& random = actionRandomState;
    const auto id = [lfoIndex] (const char* suffix) { return lfoParamID (lfoIndex, suffix); };

    if (includeMode)
        setParameterValue (id ("Sync"), RandomDraws::coin (random) ? 1.0f : 0.0f);

    setParameterNormalised (id ("Rate"), RandomDraws::unit (random));
    setParameterValue (id ("Division"), (float) RandomDraws::index (random, getLfoDivisionChoices().size()));
    setParameterValue (id ("Wave"), (float) RandomDraws::index (random, getLfoWaveChoices().size()));
    setParameterValue (id ("Phase"), 360.0f * RandomDraws::unit (random));
    setParameterValue (id ("Fade"), 3.0f * RandomDraws::unit (random));
    setParameterValue (id ("Offset"), 60.0f * RandomDraws::unit (random) - 30.0f);
    setParameterValue (id ("SmoothRandom"), 100.0f * RandomDraws::unit (random));
}

void KorvidAudioProcessor::drawWanderTiming (int wanderIndex, bool includeMode)
{
    auto& random = actionRandomState;
    const auto id = [wanderIndex] (const char* suffix) { return wanderParamID (wanderIndex, suffix); };

    if (includeMode)
        setParameterValue (id ("Sync"), RandomDraws::coin (random) ? 1.0f : 0.0f);

    setParameterNormalised (id ("Rate"), RandomDraws::unit (random));
    setParameterValue (id ("Division"), (float) RandomDraws::index (random, getWanderPeriodChoices().size()));
    setParameterValue (id ("Feel"), 75.0f * RandomDraws::unit (random) + 20.0f);
    setParameterValue (id ("Smooth"), 65.0f * RandomDraws::unit (random) + 35.0f);
    setParameterValue (id ("Range"), 75.0f * RandomDraws::unit (random) + 25.0f);
    setParameterValue (id ("Offset"), 50.0f * RandomDraws::unit (random) - 25.0f);
}

// The written value snaps to the steps' 0.001 grid.
void KorvidAudioProcessor::drawSeqSteps (int seqIndex)
{
    for (int step = 0; step < numSeqSteps; ++step)
        setParameterValue (seqParamID (seqIndex, seqStepSuffix (step)), RandomDraws::unit (actionRandomState));
}

// Only the ten internal sources and never "Off" as destination: a random row always does
// something audible without depending on MIDI or the input level.
void KorvidAudioProcessor::drawModRowRouting (int rowIndex)
{
    auto& random = actionRandomState;
    setParameterValue (modParamID (rowIndex, "Source"), (float) (1 + RandomDraws::index (random, numInternalSources)));
    setParameterValue (modParamID (rowIndex, "Destination"), (float) (1 + RandomDraws::index (random, numModDestinations)));
    setParameterValue (modParamID (rowIndex, "Depth"), 160.0f * RandomDraws::unit (random) - 80.0f);
}
