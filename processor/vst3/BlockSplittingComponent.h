#pragma once

#include "Vst3Sdk.h"

#include <atomic>

namespace KorvidVst3
{
    using Steinberg::FUnknown;
    using Steinberg::TBool;
    using Steinberg::TUID;
    using Steinberg::int32;
    using Steinberg::tresult;
    using Steinberg::uint32;

    // Stands in front of the framework's audio component and hands it blocks no longer than the
    // maximum the host announced in setupProcessing. The framework's wrapper copies each block
    // into scratch buffers of exactly that size, so a longer block would be written past their
    // end; such a block goes through as consecutive slices instead. Every other call, and every
    // interface but the four this class answers for, goes to the framework's component as it is.
    class BlockSplittingComponent final : public Steinberg::Vst::IComponent,
                                          public Steinberg::Vst::IAudioProcessor
    {
    public:
        // Takes over the caller's reference to the framework's component and returns the object
        // to hand to the host, with one reference: the proxy, or the component itself when it
        // does no audio processing.
        static FUnknown* wrap (Steinberg::Vst::IComponent* frameworkComponent);

        tresult PLUGIN_API queryInterface (const TUID interfaceId, void** object) override;
        uint32 PLUGIN_API addRef() override;
        uint32 PLUGIN_API release() override;

        tresult PLUGIN_API initialize (FUnknown* context) override;
        tresult PLUGIN_API terminate() override;

        tresult PLUGIN_API getControllerClassId (TUID classId) override;
        tresult PLUGIN_API setIoMode (Steinberg::Vst::IoMode mode) override;
        int32 PLUGIN_API getBusCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
        tresult PLUGIN_API getBusInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 index,
                                       Steinberg::Vst::BusInfo& bus) override;
        tresult PLUGIN_API getRoutingInfo (Steinberg::Vst::RoutingInfo& inInfo, Steinberg::Vst::RoutingInfo& outInfo) override;
        tresult PLUGIN_API activateBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 index,
                                        TBool state) override;
        tresult PLUGIN_API setActive (TBool state) override;
        tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
        tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

        tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, int32 numIns,
                                               Steinberg::Vst::SpeakerArrangement* outputs, int32 numOuts) override;
        tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, int32 index,
                                              Steinberg::Vst::SpeakerArrangement& arrangement) override;
        tresult PLUGIN_API canProcessSampleSize (int32 symbolicSampleSize) override;
        uint32 PLUGIN_API getLatencySamples() override;
        tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
        tresult PLUGIN_API setProcessing (TBool state) override;
        tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
        uint32 PLUGIN_API getTailSamples() override;

    private:
        BlockSplittingComponent (Steinberg::Vst::IComponent* frameworkComponent,
                                 Steinberg::Vst::IAudioProcessor* frameworkProcessor) noexcept;
        ~BlockSplittingComponent();

        template <typename Sample>
        tresult processInSlices (Steinberg::Vst::ProcessData& data, int32 maxSlice) noexcept;

        std::atomic<uint32> refCount { 1 };
        Steinberg::Vst::IComponent* const component;      // the one reference this proxy owns
        Steinberg::Vst::IAudioProcessor* const processor; // the same object, seen as a processor

        // The framework's own setup until the host's first accepted setupProcessing.
        std::atomic<int32> maxSamplesPerBlock { 1024 };
        std::atomic<int32> sampleSize { Steinberg::Vst::kSample32 };
        std::atomic<double> sampleRate { 44100.0 };
    };
}
