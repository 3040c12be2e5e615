/*
 * Builds the per-block contexts that the source tests pass to advance. freeRunning makes the base
 * block and playingAt adds a host position to it; the other two take a block by value and return
 * it with one flag set, so they nest.
 */
#pragma once

#include "dsp/ModulationSourceContext.h"

// Block contexts for driving the source units directly.
namespace ModulationTestBlocks
{
    inline ModulationSourceContext freeRunning (int numSamples = 512, double sampleRate = 48000.0, double bpm = 120.0)
    {
        ModulationSourceContext block;
        block.numSamples = numSamples;
        block.sampleRate = sampleRate;
        block.bpm = bpm;
        return block;
    }

    // Tempo stays at freeRunning's default, 120 BPM.
    inline ModulationSourceContext playingAt (double ppq, int numSamples = 512, double sampleRate = 48000.0)
    {
        auto block = freeRunning (numSamples, sampleRate);
        block.hostPlaying = true;
        block.positionValid = true;
        block.ppqPosition = ppq;
        return block;
    }

    inline ModulationSourceContext withNoteOn (ModulationSourceContext block)
    {
        block.noteOnInBlock = true;
        return block;
    }

    inline ModulationSourceContext withTransportRestart (ModulationSourceContext block)
    {
        block.transportRestarted = true;
        return block;
    }
}
