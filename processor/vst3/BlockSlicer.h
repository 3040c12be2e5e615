#pragma once

#include "Vst3Sdk.h"

#include <algorithm>

namespace KorvidVst3
{
    using Steinberg::int32;
    using Steinberg::Vst::AudioBusBuffers;
    using Steinberg::Vst::ProcessContext;
    using Steinberg::Vst::ProcessData;

    // The host's process context moved on by a number of samples: the position the host would
    // have sent for a block starting there. Values that cannot be carried forward lose their
    // valid flag.
    ProcessContext advancedContext (const ProcessContext& blockStart, int32 samples, double fallbackSampleRate) noexcept;

    // The channel array of a bus for the sample type the framework was set up for.
    template <typename Sample> Sample**& channelsOf (AudioBusBuffers& bus) noexcept;
    template <> inline Steinberg::Vst::Sample32**& channelsOf (AudioBusBuffers& bus) noexcept { return bus.channelBuffers32; }
    template <> inline Steinberg::Vst::Sample64**& channelsOf (AudioBusBuffers& bus) noexcept { return bus.channelBuffers64; }

    // The host's buses of one direction, seen from a sample offset into the block. The storage is
    // fixed so that slicing never allocates on the audio thread; this module's buses are one
    // stereo pair each way, far below it.
    template <typename Sample>
    class BusSlices
    {
    public:
        static constexpr int32 maxBuses = 16;
        static constexpr int32 maxChannels = 64;   // over all buses of the direction

        // False when the host's buses do not fit the fixed storage or are malformed.
        bool bind (AudioBusBuffers* hostBuses, int32 numHostBuses) noexcept
        {
            host = hostBuses;
            numBuses = numHostBuses;

            if (numBuses < 0 || numBuses > maxBuses || (numBuses > 0 && host == nullptr))
                return false;

            int32 used = 0;

            for (int32 b = 0; b < numBuses; ++b)
            {
                const auto count = host[b].numChannels;

                if (count < 0)
                    return false;

                if (channelsOf<Sample> (host[b]) == nullptr)
                    continue;   // an inactive bus: the framework skips it, nothing to offset

                if (count > maxChannels - used)
                    return false;

                firstChannel[b] = used;
                used += count;
            }

            return true;
        }

        // Copies of the host's buses whose channel pointers start at the given offset.
        AudioBusBuffers* at (int32 offset) noexcept
        {
            if (numBuses == 0)
                return host;

            for (int32 b = 0; b < numBuses; ++b)
            {
                buses[b] = host[b];

                if (auto** hostChannels = channelsOf<Sample> (host[b]))
                {
                    auto** sliceChannels = channels + firstChannel[b];

                    for (int32 c = 0; c < host[b].numChannels; ++c)
                        sliceChannels[c] = hostChannels[c] != nullptr ? hostChannels[c] + offset : nullptr;

                    channelsOf<Sample> (buses[b]) = sliceChannels;
                }
            }

            return buses;
        }

        // A channel counts as silent over the whole block only if it was silent in every slice.
        void collectSilenceFlags() noexcept
        {
            for (int32 b = 0; b < numBuses; ++b)
                host[b].silenceFlags &= buses[b].silenceFlags;
        }

    private:
        AudioBusBuffers* host = nullptr;
        int32 numBuses = 0;
        AudioBusBuffers buses[maxBuses] {};
        int32 firstChannel[maxBuses] {};
        Sample* channels[maxChannels] {};
    };

    // One host block handed on as consecutive slices. The input events and parameter changes go
    // with the first slice only (they are taken in before its audio, as they would be for the
    // whole block); the output lists collect from every slice.
    template <typename Sample>
    class BlockSlicer
    {
    public:
        BlockSlicer (ProcessData& hostBlock, double setupSampleRate) noexcept
            : block (hostBlock), sampleRate (setupSampleRate)
        {
            fits = inputs.bind (block.inputs, block.numInputs) && outputs.bind (block.outputs, block.numOutputs);
        }

        bool canSlice() const noexcept { return fits; }

        ProcessData& slice (int32 offset, int32 length) noexcept
        {
            data = block;
            data.numSamples = length;
            data.inputs = inputs.at (offset);
            data.outputs = outputs.at (offset);

            if (offset > 0)
            {
                data.inputParameterChanges = nullptr;
                data.inputEvents = nullptr;
            }

            if (block.processContext != nullptr)
            {
                context = advancedContext (*block.processContext, offset, sampleRate);
                data.processContext = &context;
            }

            return data;
        }

        void finishSlice() noexcept { outputs.collectSilenceFlags(); }

    private:
        ProcessData& block;
        const double sampleRate;
        BusSlices<Sample> inputs, outputs;
        ProcessData data;
        ProcessContext context {};
        bool fits = false;
    };

    // Clears every output channel of the block: the answer when it cannot be processed safely.
    template <typename Sample>
    void silenceOutputs (ProcessData& block) noexcept
    {
        if (block.outputs == nullptr || block.numSamples <= 0)
            return;

        for (int32 b = 0; b < block.numOutputs; ++b)
            if (auto** channels = channelsOf<Sample> (block.outputs[b]))
                for (int32 c = 0; c < block.outputs[b].numChannels; ++c)
                    if (channels[c] != nullptr)
                        std::fill (channels[c], channels[c] + block.numSamples, Sample {});
    }
}
