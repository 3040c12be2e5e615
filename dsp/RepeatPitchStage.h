#pragma once

#include "GrainPitchShifter.h"
#include "PitchWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Repeat pitch: transposes the feedback signal, so every pass through the delay line shifts an
// echo again. Outside the bucket-brigade model the climb is folded into the pitch window; while
// the model is on, an octave voice one octave nearer the unshifted pitch joins through a 140 Hz
// high-pass.
class RepeatPitchStage
{
public:
    GrainPitchShifter pitchShifterLeft, pitchShifterRight;     // the main voice per channel
    GrainPitchShifter octaveShifterLeft, octaveShifterRight;   // the octave voice
    PitchWindowCache pitchWindowCache[2];
    float octaveHighPassLeft = 0.0f, octaveHighPassRight = 0.0f;   // one-pole low-pass states
    float octaveHighPassCoefficient = 0.0f;

    // Sizes the four shifters for the rate (allocates) and resets every state.
    void prepare (double sampleRate);

    // Silences one channel's two shifters (0 left, any other value right).
    void clearChannel (int channel) noexcept;

    // After a panic: the octave high-pass states and the window caches start afresh.
    void resetFilters() noexcept;

    // Once per block, from the modulated settings.
    void setBlock (float semitones, float window, float grainMs, int mode, bool bucketBrigade) noexcept;

    // The transposition for the repeat now passing the channel's feedback path. It folds only
    // when the repeat or a setting changes.
    float pitchWindowStep (int channel, float semitones, float window, int mode, double delaySamples,
                           std::int64_t samplesSinceOnset) noexcept
    {
        if (window <= 0.01f || std::abs (semitones) < 0.001f)
            return semitones;

        const auto repeat = repeatIndexSinceOnset (samplesSinceOnset, delaySamples);
        auto& cache = pitchWindowCache[channel];

        if (repeat != cache.repeatIndex || semitones != cache.semitones || window != cache.window || mode != cache.mode)
            cache = { repeat, semitones, window, mode, pitchWindowStepForRepeat (repeat, semitones, window, mode) };

        return cache.step;
    }

    // One sample of both channels' feedback signals, in place; `pitch` and `octave` are this
    // sample's values of the two switch ramps.
    void process (float signal[2], float pitch, float octave, const std::int64_t samplesSinceOnset[2],
                  const double delaySamples[2]) noexcept
    {
        if (pitch <= 0.0f)
        {
            // Recording keeps the buffers current, so switching repeat pitch on reads recent audio.
            recordAll (signal);
            return;
        }

        float step[2] { block.semitones, block.semitones };

        if (! block.direct)
            for (int c = 0; c < 2; ++c)
                step[c] = pitchWindowStep (c, block.semitones, block.window, block.mode, delaySamples[c],
                                           samplesSinceOnset[c]);

        float shifted[2] { pitchShifterLeft.process (signal[0], step[0], block.grainMs),
                           pitchShifterRight.process (signal[1], step[1], block.grainMs) };

        if (octave > 0.0f)
        {
            addOctaveVoice (octaveShifterLeft.process (signal[0], block.octaveSemitones, block.grainMs),
                            octaveHighPassLeft, octave, shifted[0]);
            addOctaveVoice (octaveShifterRight.process (signal[1], block.octaveSemitones, block.grainMs),
                            octaveHighPassRight, octave, shifted[1]);
        }
        else
        {
            octaveShifterLeft.record (signal[0]);
            octaveShifterRight.record (signal[1]);
        }

        // x + (y - x) P, as (1 - P) x + P y: the shifted signal does not depend on this sample's
        // input, so the input passes through one multiply and one add.
        for (int c = 0; c < 2; ++c)
            signal[c] = (1.0f - pitch) * signal[c] + pitch * shifted[c];
    }

    // `process` over a run of samples while the two ramps hold, each shifter over the whole run
    // before the next. Each entry of the arrays holds both channels.
    void processRun (float signal[][2], float pitch, float octave, const std::int64_t samplesSinceOnset[][2],
                     const double delaySamples[][2], int numSamples) noexcept
    {
        for (int start = 0; start < numSamples; start += maxRun)
            processShortRun (signal + start, pitch, octave, samplesSinceOnset + start, delaySamples + start,
                             std::min (maxRun, numSamples - start));
    }

    // A run of samples while repeat pitch stands fully off: `process` would only record. Each
    // entry of `signal` holds both channels.
    void recordRun (const float signal[][2], int numSamples) noexcept
    {
        pitchShifterLeft.recordRun (&signal[0][0], 2, numSamples);
        octaveShifterLeft.recordRun (&signal[0][0], 2, numSamples);
        pitchShifterRight.recordRun (&signal[0][1], 2, numSamples);
        octaveShifterRight.recordRun (&signal[0][1], 2, numSamples);
    }

private:
    struct BlockSettings
    {
        float semitones = 0.0f, window = 0.0f, grainMs = 36.0f;
        float octaveSemitones = 12.0f;
        int mode = PitchWindowMode::clamp;
        bool direct = false;   // the window is not used while the bucket-brigade model is on
    };

    BlockSettings block;

    static constexpr int maxRun = 128;

    void processShortRun (float signal[][2], float pitch, float octave, const std::int64_t samplesSinceOnset[][2],
                          const double delaySamples[][2], int numSamples) noexcept
    {
        if (pitch <= 0.0f)
        {
            recordRun (signal, numSamples);
            return;
        }

        // Each sample's transposition per channel; with the window out of use, one for the run.
        float steps[maxRun][2];
        int stepStride = 0;
        steps[0][0] = steps[0][1] = block.semitones;

        if (! block.direct)
        {
            stepStride = 2;

            for (int i = 0; i < numSamples; ++i)
                for (int c = 0; c < 2; ++c)
                    steps[i][c] = pitchWindowStep (c, block.semitones, block.window, block.mode, delaySamples[i][c],
                                                   samplesSinceOnset[i][c]);
        }

        // With one transposition for both channels, their shifters mostly stand in step.
        float shifted[maxRun][2];

        if (stepStride == 0)
        {
            GrainPitchShifter::processRunInStep (pitchShifterLeft, pitchShifterRight, &signal[0][0], block.semitones,
                                                 block.grainMs, &shifted[0][0], numSamples);
        }
        else
        {
            pitchShifterLeft.processRun (&signal[0][0], &steps[0][0], stepStride, block.grainMs, &shifted[0][0], 2,
                                         numSamples);
            pitchShifterRight.processRun (&signal[0][1], &steps[0][1], stepStride, block.grainMs, &shifted[0][1], 2,
                                          numSamples);
        }

        if (octave > 0.0f)
        {
            float octaveVoice[maxRun][2];
            GrainPitchShifter::processRunInStep (octaveShifterLeft, octaveShifterRight, &signal[0][0],
                                                 block.octaveSemitones, block.grainMs, &octaveVoice[0][0], numSamples);

            for (int i = 0; i < numSamples; ++i)
            {
                addOctaveVoice (octaveVoice[i][0], octaveHighPassLeft, octave, shifted[i][0]);
                addOctaveVoice (octaveVoice[i][1], octaveHighPassRight, octave, shifted[i][1]);
            }
        }
        else
        {
            octaveShifterLeft.recordRun (&signal[0][0], 2, numSamples);
            octaveShifterRight.recordRun (&signal[0][1], 2, numSamples);
        }

        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < 2; ++c)
                signal[i][c] = (1.0f - pitch) * signal[i][c] + pitch * shifted[i][c];
    }

    void recordAll (const float signal[2]) noexcept
    {
        pitchShifterLeft.record (signal[0]);
        octaveShifterLeft.record (signal[0]);
        pitchShifterRight.record (signal[1]);
        octaveShifterRight.record (signal[1]);
    }

    // Both voices summed and high-passed, faded in by the octave ramp.
    void addOctaveVoice (float octaveShifted, float& lowPass, float octave, float& shifted) noexcept
    {
        const float sum = (shifted + octaveShifted) * 0.7071f;
        lowPass = octaveHighPassCoefficient * lowPass + (1.0f - octaveHighPassCoefficient) * sum;

        if (! std::isfinite (lowPass))
            lowPass = 0.0f;

        shifted += (sum - lowPass - shifted) * octave;
    }
};
