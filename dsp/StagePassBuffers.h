#pragma once

#include "DelayBlockSnapshot.h"

#include <cstdint>

// The signals between the stages for a short run of samples. Run stage by stage, each stage goes
// over the whole run before the next one starts: its coefficients stay in registers and its
// samples overlap in the processor, where one sample through every stage after another leaves
// each stage waiting on the one before. Each entry holds both channels.
struct StagePassBuffers
{
    static constexpr int length = 128;

    float input[length][2];             // after the input gain
    float tailFade[length][2];
    double effectiveDelay[length][2];   // the delay each read used
    float echo[length][2];              // the output path
    float loopSignal[length][2];        // what freeze loops
    float feedback[length][2];          // the feedback path, then the line input
    float gate[length][2];
    std::int64_t onsetBefore[length][2], onsetAfter[length][2];   // around each gate step
    DelayBlockSnapshot snapshots[length];   // while the block's values move: each sample's own
    ToneShape toneShapes[length];           // and what both tone placements derive from it

    // The bucket-brigade model's noise draws of the run, made in the read pass right after each
    // sample's motion draws, so that the shared generator's order is that of the sample loop.
    float bucketBrigadeNoise[2 * length];
    int bucketBrigadeNoiseCount = 0;
};

// The block's values for each sample of a run, as the stage passes read them: the same for every
// sample (held by value, so that nothing the passes write can alias it), or one interpolated
// snapshot per sample with the tone filters' shape derived from it.
struct SameSnapshot
{
    static constexpr bool perSample = false;
    DelayBlockSnapshot values;

    const DelayBlockSnapshot& operator[] (int) const noexcept { return values; }
};

struct SnapshotPerSample
{
    static constexpr bool perSample = true;
    const DelayBlockSnapshot* values;
    const ToneShape* toneShapes;

    const DelayBlockSnapshot& operator[] (int i) const noexcept { return values[i]; }
};
