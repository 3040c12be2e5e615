#pragma once

// How one channel's read position moves between delay times in the Jump and Fade modes (and for
// the crossfade after a restored state in every mode). All delays are in samples.
struct TimeChangeState
{
    double previousDelay = 0.0;   // faded out by a running crossfade
    double currentDelay = 0.0;    // read when no crossfade runs; faded in by a running one
    double targetDelay = 0.0;     // the channel's latest limited target
    double fadeProgress = 1.0;    // 0..1; 1 means no crossfade runs
    double pendingDelay = -1.0;   // target waiting for the running crossfade to end; -1: none
    double fadeLength = 64.0;     // length of the running crossfade in samples

    bool crossfadeRunning() const noexcept { return fadeProgress < 1.0; }
};
