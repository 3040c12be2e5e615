#include "processor/KorvidAudioProcessor.h"
#include "processor/ParameterReading.h"

#include "dsp/EngineMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    using namespace ParameterReading;

    // Beyond this a double has too few fractional bits left for a phase, and cycle counts would
    // no longer fit an integer. No host gets anywhere near it (millions of years at 400 BPM).
    constexpr double largestUsablePosition = 1.0e12;

    bool isUsablePosition (double ppq) noexcept
    {
        return std::isfinite (ppq) && std::abs (ppq) < largestUsablePosition;
    }

    // A tempo that is not finite counts as not supplied: the last tempo the host gave stands.
    double usableTempo (double blockBpm, double lastHostBpm) noexcept
    {
        const double tempo = std::isfinite (blockBpm) ? blockBpm : (std::isfinite (lastHostBpm) ? lastHostBpm : 120.0);
        return std::clamp (tempo, 20.0, 400.0);
    }

    LfoSettings readLfoSettings (const LfoParameterPointers& p) noexcept
    {
        LfoSettings s;
        s.wave = index (p.wave);
        s.rateHz = number (p.rate);
        s.sync = isOn (p.sync);
        s.division = index (p.division);
        s.playSync = isOn (p.playSync);
        s.phaseDegrees = number (p.phase);
        s.unipolar = isOn (p.unipolar);
        s.retrigger = isOn (p.retrigger);
        s.fadeSeconds = number (p.fade);
        s.offsetPercent = number (p.offset);
        s.smoothRandomPercent = number (p.smoothRandom);
        return s;
    }

    WanderSettings readWanderSettings (const WanderParameterPointers& p) noexcept
    {
        WanderSettings s;
        s.rateHz = number (p.rate);
        s.sync = isOn (p.sync);
        s.division = index (p.division);
        s.feelPercent = number (p.feel);
        s.smoothPercent = number (p.smooth);
        s.rangePercent = number (p.range);
        s.unipolar = isOn (p.unipolar);
        s.retrigger = isOn (p.retrigger);
        s.offsetPercent = number (p.offset);
        return s;
    }

    SeqSettings readSeqSettings (const SeqParameterPointers& p) noexcept
    {
        SeqSettings s;
        s.division = index (p.division);
        s.bipolar = isOn (p.bipolar);
        s.retrigger = isOn (p.retrigger);
        s.playSync = isOn (p.playSync);
        s.slewPercent = number (p.slew);
        s.autoRandom = isOn (p.autoRandom);

        for (int step = 0; step < SeqSettings::numSteps; ++step)
            s.paintedSteps[step] = number (p.steps[step]);

        return s;
    }

    // The magnitude of a finite float orders like its bit pattern without the sign, and every
    // infinity or NaN lies above the largest finite one, so above the largest usable one too. Scanning the bits as integers needs no
    // branch, so the compiler vectorises it.
    constexpr std::int32_t signlessMask = 0x7FFFFFFF;

    inline std::int32_t magnitudeBits (const float* sample) noexcept
    {
        std::int32_t bits;
        std::memcpy (&bits, sample, sizeof (bits));
        return bits & signlessMask;
    }

    // Sixteen independent lanes keep the vectorised loop from waiting on one long chain of maxima.
    template <typename Bits>
    std::int32_t largestBits (const float* data, int numSamples, Bits bitsOf) noexcept
    {
        constexpr int numLanes = 16;
        std::int32_t lanes[numLanes] {};
        int i = 0;

        for (; i + numLanes <= numSamples; i += numLanes)
            for (int lane = 0; lane < numLanes; ++lane)
                lanes[lane] = std::max (lanes[lane], bitsOf (data + i + lane));

        for (; i < numSamples; ++i)
            lanes[0] = std::max (lanes[0], bitsOf (data + i));

        return *std::max_element (std::begin (lanes), std::end (lanes));
    }

    // The largest usable magnitude of a channel. Only a block that holds a broken sample (beyond
    // the largest usable one, an infinity or a NaN) takes the second, slower scan that leaves
    // those out.
    float largestUsableMagnitude (const float* data, int numSamples) noexcept
    {
        const std::int32_t usableBits = magnitudeBits (&EngineMath::largestUsableSample);
        std::int32_t largest = largestBits (data, numSamples, magnitudeBits);

        if (largest > usableBits)
            largest = largestBits (data, numSamples, [usableBits] (const float* sample)
            {
                const std::int32_t bits = magnitudeBits (sample);
                return bits <= usableBits ? bits : 0;
            });

        float magnitude;
        std::memcpy (&magnitude, &largest, sizeof (magnitude));
        return magnitude;
    }

    // The block's peak in the first two input channels. A broken sample counts as silence, as it
    // does for the rest of the engine, so one bad sample cannot stick in the follower.
    float inputPeak (const juce::AudioBuffer<float>& input, int numSamples) noexcept
    {
        const int channels = std::min (2, input.getNumChannels());
        const int samples = std::min (numSamples, input.getNumSamples());
        float peak = 0.0f;

        for (int channel = 0; channel < channels; ++channel)
            peak = std::max (peak, largestUsableMagnitude (input.getReadPointer (channel), samples));

        return peak;
    }
}

ModulationSourceContext KorvidAudioProcessor::makeModulationSourceContext (int numSamples) const noexcept
{
    ModulationSourceContext block;
    block.numSamples = numSamples;
    block.sampleRate = currentSampleRate.load();
    block.bpm = usableTempo (blockBpm, hostBpm.load());
    block.hostPlaying = hostPlaying;
    block.positionValid = ppqPositionValid && isUsablePosition (ppqPosition);
    block.ppqPosition = block.positionValid ? ppqPosition : 0.0;
    block.transportRestarted = transportRestarted;
    block.noteOnInBlock = noteOnInBlock;
    return block;
}

// Rises 45 % of the way to a louder peak per block and falls 8 % of the way per block.
void KorvidAudioProcessor::followInputEnvelope (const juce::AudioBuffer<float>& input, int numSamples) noexcept
{
    const float peak = inputPeak (input, numSamples);
    const float coefficient = peak > inputEnvelope ? 0.45f : 0.08f;
    inputEnvelope += (std::clamp (peak, 0.0f, 1.0f) - inputEnvelope) * coefficient;
}

// The order is fixed: all LFO and Wander draws of a block come from one generator, so which
// source draws first decides which values each receives.
void KorvidAudioProcessor::updateModulationSources (int numSamples, const juce::AudioBuffer<float>& input) noexcept
{
    const auto block = makeModulationSourceContext (numSamples);
    int slot = 0;
    const auto publish = [this, &slot] (float value) { sourceValues[slot++].exchange (value); };

    followInputEnvelope (input, numSamples);

    for (int i = 0; i < numLfos; ++i)
        publish (Lfo::advance (lfoStates[i], readLfoSettings (lfoParams[i]), block, modulationRandomState));

    for (int i = 0; i < numWanders; ++i)
        publish (Wander::advance (wanderStates[i], readWanderSettings (wanderParams[i]), block, modulationRandomState));

    for (int i = 0; i < numSeqs; ++i)
        publish (StepSequencer::advance (seqStates[i], readSeqSettings (seqParams[i]), block,
                                         { seqLiveSteps[i], seqLastStep[i] }, seqRandomState));

    publish (modWheelValue);
    publish (velocityValue);
    publish (aftertouchValue);
    publish (inputEnvelope);
}

// The MIDI values and the live steps are not touched: they carry over a new preparation.
void KorvidAudioProcessor::resetModulationSources() noexcept
{
    for (auto& state : lfoStates)
        state = {};

    for (auto& state : wanderStates)
        state = {};

    for (auto& state : seqStates)
        state = {};

    for (auto& step : seqLastStep)
        step = -1;

    inputEnvelope = 0.0f;

    for (auto& value : sourceValues)
        value.exchange (0.0f);
}

float KorvidAudioProcessor::getSourceValue (int source) const noexcept
{
    if (source < 0 || source >= numModSources)
        return 0.0f;

    return sourceValues[source].load();
}

float KorvidAudioProcessor::getLfoRateHz (int division) const noexcept
{
    return static_cast<float> (hostBpm.load() / 60.0 / clampedDivision (lfoDivisionBeats, division));
}

float KorvidAudioProcessor::getWanderRateHz (int division) const noexcept
{
    return static_cast<float> (hostBpm.load() / 60.0 / clampedDivision (wanderPeriodBeats, division));
}

float KorvidAudioProcessor::getSeqRateHz (int division) const noexcept
{
    return static_cast<float> (hostBpm.load() / 60.0 / clampedDivision (seqRateBeats, division));
}
