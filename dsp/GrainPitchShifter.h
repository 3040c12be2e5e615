#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// A two-tap granular pitch shifter. It records its channel into a short circular buffer and reads
// it back through two taps half a grain apart whose delays sweep at the speed the transposition
// asks for; each tap is faded out by a sine window at the moment its delay jumps back.
class GrainPitchShifter
{
public:
    std::vector<float> buffer;   // L samples, empty until prepared
    int writePos = 0;
    double grainPhase = 0.0;     // 0..1, position of tap A in the grain
    double sampleRate = 44100.0;
    float lastSemitones = std::numeric_limits<float>::quiet_NaN();
    double ratio = 1.0;
    float lastGrainMs = -1.0f;
    int grainSamples = 64;
    double smoothedGrain = -1.0;  // -1: jumps to the grain length on the next call

    // Sizes the buffer for the rate (allocates) and silences it.
    void prepare (double newSampleRate);

    // Silences the buffer and forgets the read state, without resizing.
    void clear() noexcept;

    bool isPrepared() const noexcept { return length > 0; }

    // Records the input and returns it shifted by `semitones`, with grains of `grainMs`.
    float process (float input, float semitones, float grainMs) noexcept
    {
        if (length == 0)
            return input;

        buffer[static_cast<size_t> (writePos)] = input;
        updateRatio (semitones);
        updateGrain (grainMs);
        followGrain();

        const float output = readGrains (writePos, grainPhase, smoothedGrain - 16.0);

        // Above unity the phase runs backwards, so the delays shrink and the taps read faster than
        // real time.
        grainPhase = fractionalPart (grainPhase + phaseIncrement);
        advance();

        // Nothing the shifter holds may stay broken: a bad value, recorded or read, empties it
        // and it starts again.
        if (! std::isfinite (output))
        {
            clear();
            return 0.0f;
        }

        return output;
    }

    // A run of samples, `stride` apart in `input` and `output`, each sample's transposition
    // `semitoneStride` apart in `semitones` (0: one for the whole run): exactly what `process`
    // gives sample by sample. Where the settings hold and the grain has settled, the shifter's
    // position and phase stay in registers from one sample to the next.
    void processRun (const float* input, const float* semitones, int semitoneStride, float grainMs, float* output,
                     int stride, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples;)
        {
            const float step = semitones[i * semitoneStride];

            if (! isSteadyFor (step, grainMs))
            {
                output[i * stride] = process (input[i * stride], step, grainMs);
                ++i;
                continue;
            }

            int end = i + 1;

            while (end < numSamples && semitones[end * semitoneStride] == step)
                ++end;

            i += processSteady (input + i * stride, output + i * stride, stride, end - i);
        }
    }

    // `processRun` for two shifters at once, `a` taking the even and `b` the odd entries of
    // `input` and `output` (a pair of channels side by side), both at `semitones`. Two shifters
    // that stand at the same position and phase with the same settings read their buffers at the
    // same delays with the same window weights: while they stay in step, that arithmetic is done
    // once for both. Out of step, each runs on its own.
    static void processRunInStep (GrainPitchShifter& a, GrainPitchShifter& b, const float* input, float semitones,
                                  float grainMs, float* output, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples;)
        {
            if (! (a.isSteadyFor (semitones, grainMs) && b.isSteadyFor (semitones, grainMs) && a.isInStepWith (b)))
            {
                output[2 * i] = a.process (input[2 * i], semitones, grainMs);
                output[2 * i + 1] = b.process (input[2 * i + 1], semitones, grainMs);
                ++i;
                continue;
            }

            i += processSteadyInStep (a, b, input + 2 * i, output + 2 * i, numSamples - i);
        }
    }

    // Records the input without reading, so the buffer is current when the shifter is needed.
    void record (float input) noexcept
    {
        if (length == 0)
            return;

        buffer[static_cast<size_t> (writePos)] = input;
        advance();
    }

    // The same for a run of samples, `stride` apart in `input`.
    void recordRun (const float* input, int stride, int numSamples) noexcept
    {
        if (length == 0)
            return;

        // In at most two stretches, up to the buffer's end and then from its start.
        float* samples = buffer.data();

        for (int i = 0; i < numSamples;)
        {
            const int stretch = std::min (numSamples - i, length - writePos);
            float* at = samples + writePos;

            for (int j = 0; j < stretch; ++j)
                at[j] = input[(i + j) * stride];

            i += stretch;
            writePos += stretch;

            if (writePos >= length)
                writePos = 0;
        }
    }

private:
    int length = 0;                // L, 0 until prepared
    double phaseIncrement = 0.0;   // (1 - ratio) / smoothedGrain
    bool grainSettled = false;     // the grain follower has reached its target

    // The grain window: with u = phase x pi, tap A is weighted sin (u) and tap B |cos (u)|, and the
    // output divided by their sum, so that each tap is silent where its delay jumps (tap A at
    // phase 0, tap B at phase 0.5). The normalised weight of tap A depends on the phase alone: it
    // is tabulated once, when the library loads, and read with linear interpolation, to within
    // 1e-7, which spares the shifter a sine, a cosine and a division per sample. Tap B's weight
    // is 1 minus it. The size is even, so that the kink at phase 0.5 is a table point; one entry
    // beyond phase 1 lets a phase of exactly 1 interpolate.
    struct WindowTable
    {
        static constexpr int size = 4096;
        std::array<float, size + 2> tapAWeights {};

        WindowTable()
        {
            for (int i = 0; i < size + 2; ++i)
            {
                const float u = static_cast<float> (static_cast<double> (i) / size) * 3.14159265f;
                const float a = std::sin (u);
                const float b = std::abs (std::cos (u));
                tapAWeights[static_cast<size_t> (i)] = a / std::max (a + b, 0.001f);
            }
        }
    };

    static inline const WindowTable windowTable;

    // Where the two taps read and how they are weighted, for a buffer whose newest sample is at
    // `position`: tap A at the grain phase, tap B half a grain away, both 8 .. span + 8 samples
    // behind the newest sample. It depends on the buffer's length, not on its content, so that
    // two shifters in step share it.
    // A read `delay` samples behind the newest sample (at `position`), linearly interpolated
    // between the two samples around it. The indices are found in integers: the delay's whole part
    // gives the newer sample, the one before it the older, and the delay's fraction the weight of
    // the older.
    struct Tap
    {
        int newer = 0, older = 0;
        float fraction = 0.0f;

        Tap() = default;

        Tap (double delay, int position, int length) noexcept
        {
            const auto whole = static_cast<int> (delay);
            fraction = static_cast<float> (delay - whole);
            newer = position - whole;

            if (newer < 0)
                newer += length;

            older = newer > 0 ? newer - 1 : length - 1;
        }

        float read (const float* samples) const noexcept
        {
            const float a = samples[newer];
            return a + (samples[older] - a) * fraction;
        }
    };

    struct Taps
    {
        Tap a, b;
        float weightA;

        Taps (int position, double phase, double span, int length) noexcept
            : weightA (tapAWeight (phase))
        {
            const double delayA = phase * span + 8.0;
            const double delayB = phase < 0.5 ? delayA + 0.5 * span : delayA - 0.5 * span;
            a = Tap (delayA, position, length);
            b = Tap (delayB, position, length);
        }

        float read (const float* samples) const noexcept
        {
            const float tapB = b.read (samples);
            return tapB + weightA * (a.read (samples) - tapB);
        }
    };

    float readGrains (int position, double phase, double span) const noexcept
    {
        return Taps (position, phase, span, length).read (buffer.data());
    }

    // A sample of `process` changes nothing but the buffer, the position and the phase.
    bool isSteadyFor (float semitones, float grainMs) const noexcept
    {
        return length > 0 && grainSettled && semitones == lastSemitones && grainMs == lastGrainMs;
    }

    // The same position, phase, grain and phase increment, bit for bit.
    bool isInStepWith (const GrainPitchShifter& other) const noexcept
    {
        const auto same = [] (double x, double y) { return std::memcmp (&x, &y, sizeof x) == 0; };
        return length == other.length && writePos == other.writePos && same (grainPhase, other.grainPhase)
            && same (smoothedGrain, other.smoothedGrain) && same (phaseIncrement, other.phaseIncrement);
    }

    // `processSteady` for two steady shifters in step, their samples interleaved in `input` and
    // `output`. A broken output of either ends the stretch, as it does alone: that shifter is
    // emptied, the other keeps the sample's step. Returns how many samples it took.
    static int processSteadyInStep (GrainPitchShifter& a, GrainPitchShifter& b, const float* input, float* output,
                                    int numSamples) noexcept
    {
        const double span = a.smoothedGrain - 16.0;
        const double increment = a.phaseIncrement;
        const int length = a.length;
        float* samplesA = a.buffer.data();
        float* samplesB = b.buffer.data();
        int position = a.writePos;
        double phase = a.grainPhase;

        for (int i = 0; i < numSamples; ++i)
        {
            samplesA[position] = input[2 * i];
            samplesB[position] = input[2 * i + 1];

            const Taps taps (position, phase, span, length);
            const float outA = taps.read (samplesA);
            const float outB = taps.read (samplesB);
            phase = fractionalPart (phase + increment);

            if (++position >= length)
                position = 0;

            if (! (std::isfinite (outA) && std::isfinite (outB)))
            {
                output[2 * i] = a.endStepAfterBrokenOutput (outA, position, phase);
                output[2 * i + 1] = b.endStepAfterBrokenOutput (outB, position, phase);
                return i + 1;
            }

            output[2 * i] = outA;
            output[2 * i + 1] = outB;
        }

        a.writePos = b.writePos = position;
        a.grainPhase = b.grainPhase = phase;
        return numSamples;
    }

    // After a sample in step in which one of the two outputs broke: a broken one empties its
    // shifter and gives 0, a sound one keeps the sample's position and phase.
    float endStepAfterBrokenOutput (float out, int position, double phase) noexcept
    {
        if (! std::isfinite (out))
        {
            clear();
            return 0.0f;
        }

        writePos = position;
        grainPhase = phase;
        return out;
    }

    // `process` over samples for which the shifter is steady. A broken output empties the
    // shifter, as in `process`, and ends the stretch: it returns how many samples it took.
    int processSteady (const float* input, float* output, int stride, int numSamples) noexcept
    {
        const double span = smoothedGrain - 16.0;
        const double increment = phaseIncrement;
        int position = writePos;
        double phase = grainPhase;

        for (int i = 0; i < numSamples; ++i)
        {
            buffer[static_cast<size_t> (position)] = input[i * stride];
            const float out = readGrains (position, phase, span);
            phase = fractionalPart (phase + increment);

            if (++position >= length)
                position = 0;

            if (! std::isfinite (out))
            {
                clear();
                output[i * stride] = 0.0f;
                return i + 1;
            }

            output[i * stride] = out;
        }

        writePos = position;
        grainPhase = phase;
        return numSamples;
    }

    static float tapAWeight (double phase) noexcept
    {
        // The phase lies in 0..1, so the index fits an int, whose conversion is the cheaper one.
        const double position = phase * WindowTable::size;
        const auto i = static_cast<int> (position);
        const auto fraction = static_cast<float> (position - static_cast<double> (i));
        const float* weights = windowTable.tapAWeights.data();
        return weights[i] + fraction * (weights[i + 1] - weights[i]);
    }

    // x - floor (x). The phase mostly stays inside 0..1 or just leaves it, so the conversions
    // of the general case run only when it wraps.
    static double fractionalPart (double x) noexcept
    {
        if (x >= 0.0 && x < 1.0)
            return x;

        if (! std::isfinite (x))
            return 0.0;

        const double f = x - static_cast<double> (static_cast<long long> (x));
        return f < 0.0 ? f + 1.0 : f;
    }

    void advance() noexcept
    {
        if (++writePos >= length)
            writePos = 0;
    }

    // pow only when the transposition changes.
    void updateRatio (float semitones) noexcept
    {
        if (semitones == lastSemitones)
            return;

        lastSemitones = semitones;
        ratio = std::pow (2.0, semitones / 12.0);
        phaseIncrement = (1.0 - ratio) / smoothedGrain;
    }

    // The grain length in samples only when the setting changes: at least 64 samples, at most
    // L - 4, so both taps stay inside the buffer. The first grain after preparation or a clear
    // is taken at once.
    void updateGrain (float grainMs) noexcept
    {
        if (grainMs == lastGrainMs)
            return;

        lastGrainMs = grainMs;
        const double samples = std::round (grainMs * 0.001 * sampleRate);
        grainSamples = samples < 64.0 ? 64 : static_cast<int> (std::min (samples, static_cast<double> (length - 4)));
        grainSettled = false;

        if (smoothedGrain < 0.0)
            smoothedGrain = grainSamples;
    }

    // The grain length followed smoothly, so a change of the setting glides. The follower settles
    // within a fraction of a second (its steps fall below the precision of a double); from then on
    // neither it nor the phase increment costs anything.
    void followGrain() noexcept
    {
        if (grainSettled)
            return;

        const double previous = smoothedGrain;
        smoothedGrain += (grainSamples - smoothedGrain) * 0.0015;
        grainSettled = smoothedGrain == previous;
        phaseIncrement = (1.0 - ratio) / smoothedGrain;
    }

};
