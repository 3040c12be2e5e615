#pragma once

// What every modulation source needs to know about the block it advances over. The processor
// fills it from its block context once per block; the sources never see the parameter tree.
struct ModulationSourceContext
{
    int numSamples = 0;
    double sampleRate = 44100.0;
    double bpm = 120.0;                // always finite, 20..400
    bool hostPlaying = false;
    bool positionValid = false;        // false as well for a position that is not finite
    double ppqPosition = 0.0;          // quarter notes; only meaningful while positionValid
    bool transportRestarted = false;
    bool noteOnInBlock = false;

    // The sources follow the host position only while it plays and tells where it is.
    bool followsHostPosition() const noexcept { return positionValid && hostPlaying; }

    // Beats per second of the block's tempo divided over a length in quarter notes.
    double rateForLength (double quarterNotes) const noexcept { return bpm / 60.0 / quarterNotes; }
};
