#pragma once

#include "processor/KorvidAudioProcessor.h"

// A patch in which every modulation source runs and all sixteen matrix rows count: each source
// drives at least one row, the rows spread over the destinations, and the sources that can
// reset, draw or fade do so. Shared by the allocation test and the benchmark.
namespace ModulationFullPatch
{
    inline void apply (KorvidAudioProcessor& p)
    {
        using P = KorvidAudioProcessor;

        for (int i = 0; i < numLfos; ++i)
        {
            p.setParameterValue (P::lfoParamID (i, "Wave"), static_cast<float> ((i * 2 + 1) % 7));
            p.setParameterValue (P::lfoParamID (i, "Sync"), i % 2 == 0 ? 1.0f : 0.0f);
            p.setParameterValue (P::lfoParamID (i, "Rate"), 3.0f + static_cast<float> (i));
            p.setParameterValue (P::lfoParamID (i, "Division"), static_cast<float> (12 + i));
            p.setParameterValue (P::lfoParamID (i, "Retrigger"), 1.0f);
            p.setParameterValue (P::lfoParamID (i, "Fade"), 0.5f);
            p.setParameterValue (P::lfoParamID (i, "SmoothRandom"), 40.0f);
            p.setParameterValue (P::lfoParamID (i, "Phase"), 45.0f * static_cast<float> (i));
        }

        for (int i = 0; i < numWanders; ++i)
        {
            p.setParameterValue (P::wanderParamID (i, "Rate"), 2.0f);
            p.setParameterValue (P::wanderParamID (i, "Sync"), i % 2 == 0 ? 1.0f : 0.0f);
            p.setParameterValue (P::wanderParamID (i, "Division"), 0.0f);
            p.setParameterValue (P::wanderParamID (i, "Feel"), 100.0f);
            p.setParameterValue (P::wanderParamID (i, "Retrigger"), 1.0f);
        }

        for (int i = 0; i < numSeqs; ++i)
        {
            p.setParameterValue (P::seqParamID (i, "Division"), 6.0f);   // "1/32": the fastest
            p.setParameterValue (P::seqParamID (i, "AutoRandom"), 1.0f);
            p.setParameterValue (P::seqParamID (i, "Retrigger"), 1.0f);
        }

        for (int row = 0; row < numModRows; ++row)
        {
            p.setParameterValue (P::modParamID (row, "Enabled"), 1.0f);
            p.setParameterValue (P::modParamID (row, "Source"), static_cast<float> (1 + row % numModSources));
            p.setParameterValue (P::modParamID (row, "Destination"), static_cast<float> (1 + (row * 2) % numModDestinations));
            p.setParameterValue (P::modParamID (row, "Depth"), (row % 2 == 0 ? 1.0f : -1.0f) * (20.0f + 5.0f * static_cast<float> (row)));
        }

        p.setParameterValue ("linkTime", 1.0f);
        p.setParameterValue ("linkFeedback", 1.0f);
        p.setParameterValue ("linkTone", 1.0f);
        p.setParameterValue ("linkMix", 1.0f);
    }
}
