/*
 * Passes the host's calls on to the framework's component, held through two pointers to one
 * object, and steps in itself only for interface queries, reference counting, setup and
 * processing. setupProcessing remembers the maximum block length, sample type and rate that the
 * framework accepted. process reads them to decide whether a block goes straight through or is cut
 * up by processInSlices, with a BlockSlicer living on the stack for that one call. wrap starts the
 * proxy's life with one reference, and the last release ends it and gives the framework's
 * component back.
 */
#include "BlockSplittingComponent.h"

#include "BlockSlicer.h"

#include <algorithm>

namespace KorvidVst3
{
    using namespace Steinberg;

    namespace
    {
        bool isOneOf (const TUID interfaceId, std::initializer_list<const FUID*> ids) noexcept
        {
            return std::any_of (ids.begin(), ids.end(), [interfaceId] (const FUID* id) { return FUnknownPrivate::iidEqual (interfaceId, *id); });
        }
    }

    FUnknown* BlockSplittingComponent::wrap (Vst::IComponent* frameworkComponent)
    {
        Vst::IAudioProcessor* frameworkProcessor = nullptr;

        // A successful query adds a reference, which is dropped again below. Without a processor
        // the component goes back as it came, still carrying the caller's reference.
        if (frameworkComponent->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&frameworkProcessor)) != kResultOk
            || frameworkProcessor == nullptr)
            return frameworkComponent;

        // The processor is the component's own object: the component's reference keeps it alive.
        frameworkProcessor->release();
        // FUnknown is a base of both interfaces, so the conversion has to name one of them.
        // IComponent gives the same address that queryInterface answers for FUnknown, by which
        // hosts may identify an object.
        return static_cast<Vst::IComponent*> (new BlockSplittingComponent (frameworkComponent, frameworkProcessor));
    }

    BlockSplittingComponent::BlockSplittingComponent (Vst::IComponent* frameworkComponent,
                                                      Vst::IAudioProcessor* frameworkProcessor) noexcept
        : component (frameworkComponent), processor (frameworkProcessor)
    {
    }

    BlockSplittingComponent::~BlockSplittingComponent()
    {
        // Gives back the reference taken over in wrap. processor has none of its own, so it must
        // not be released as well.
        component->release();
    }

    //==============================================================================================
    // The host sees this object as the component and the processor; everything else it asks for
    // (the connection point through which the framework's edit controller finds its processor,
    // unit and context-requirement interfaces, the framework's private IDs) is the framework's.
    tresult PLUGIN_API BlockSplittingComponent::queryInterface (const TUID interfaceId, void** object)
    {
        if (object == nullptr)
            return kInvalidArgument;

        if (isOneOf (interfaceId, { &FUnknown::iid, &IPluginBase::iid, &Vst::IComponent::iid }))
            *object = static_cast<Vst::IComponent*> (this);
        else if (isOneOf (interfaceId, { &Vst::IAudioProcessor::iid }))
            *object = static_cast<Vst::IAudioProcessor*> (this);
        else
            return component->queryInterface (interfaceId, object);

        // Counts only the answers given by this object. A query passed on above has already
        // returned, and its reference belongs to the framework's object.
        addRef();
        return kResultOk;
    }

    uint32 PLUGIN_API BlockSplittingComponent::addRef()
    {
        return ++refCount;
    }

    uint32 PLUGIN_API BlockSplittingComponent::release()
    {
        // Kept in a local because no member may be read once delete this has run.
        const auto remaining = --refCount;

        if (remaining == 0)
            delete this;

        return remaining;
    }

    //==============================================================================================
    tresult PLUGIN_API BlockSplittingComponent::initialize (FUnknown* context)  { return component->initialize (context); }
    tresult PLUGIN_API BlockSplittingComponent::terminate()                     { return component->terminate(); }

    tresult PLUGIN_API BlockSplittingComponent::getControllerClassId (TUID classId) { return component->getControllerClassId (classId); }
    tresult PLUGIN_API BlockSplittingComponent::setIoMode (Vst::IoMode mode)        { return component->setIoMode (mode); }

    int32 PLUGIN_API BlockSplittingComponent::getBusCount (Vst::MediaType type, Vst::BusDirection dir)
    {
        return component->getBusCount (type, dir);
    }

    tresult PLUGIN_API BlockSplittingComponent::getBusInfo (Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus)
    {
        return component->getBusInfo (type, dir, index, bus);
    }

    tresult PLUGIN_API BlockSplittingComponent::getRoutingInfo (Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo)
    {
        return component->getRoutingInfo (inInfo, outInfo);
    }

    tresult PLUGIN_API BlockSplittingComponent::activateBus (Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state)
    {
        return component->activateBus (type, dir, index, state);
    }

    tresult PLUGIN_API BlockSplittingComponent::setActive (TBool state)         { return component->setActive (state); }
    tresult PLUGIN_API BlockSplittingComponent::setState (IBStream* state)      { return component->setState (state); }
    tresult PLUGIN_API BlockSplittingComponent::getState (IBStream* state)      { return component->getState (state); }

    //==============================================================================================
    tresult PLUGIN_API BlockSplittingComponent::setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numIns,
                                                                    Vst::SpeakerArrangement* outputs, int32 numOuts)
    {
        return processor->setBusArrangements (inputs, numIns, outputs, numOuts);
    }

    tresult PLUGIN_API BlockSplittingComponent::getBusArrangement (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arrangement)
    {
        return processor->getBusArrangement (dir, index, arrangement);
    }

    tresult PLUGIN_API BlockSplittingComponent::canProcessSampleSize (int32 symbolicSampleSize)
    {
        return processor->canProcessSampleSize (symbolicSampleSize);
    }

    // Slicing adds no delay: a long block is finished within the one process call, so the
    // framework's own figure holds for the proxy too.
    uint32 PLUGIN_API BlockSplittingComponent::getLatencySamples()              { return processor->getLatencySamples(); }
    tresult PLUGIN_API BlockSplittingComponent::setProcessing (TBool state)     { return processor->setProcessing (state); }
    uint32 PLUGIN_API BlockSplittingComponent::getTailSamples()                 { return processor->getTailSamples(); }

    // The framework sizes its buffers from the setup it accepts; a refused setup leaves them as
    // they were.
    tresult PLUGIN_API BlockSplittingComponent::setupProcessing (Vst::ProcessSetup& setup)
    {
        const auto result = processor->setupProcessing (setup);

        if (result == kResultOk)
        {
            // These have to match what the framework accepted. A maximum above its buffer size
            // would let process pass on blocks that overrun them, and a wrong sample type would
            // offset the channel pointers by the wrong width.
            maxSamplesPerBlock = setup.maxSamplesPerBlock;
            sampleSize = setup.symbolicSampleSize;
            sampleRate = setup.sampleRate;
        }

        return result;
    }

    tresult PLUGIN_API BlockSplittingComponent::process (Vst::ProcessData& data)
    {
        // Read once and handed down, so a whole block is cut by one maximum even if a setup stores
        // another meanwhile.
        const auto maxSlice = maxSamplesPerBlock.load (std::memory_order_relaxed);

        // A negative count would be taken as a huge copy length by the framework.
        if (data.numSamples < 0)
            return kInvalidArgument;

        if (data.numSamples <= maxSlice)
            return processor->process (data);

        const bool doublePrecision = sampleSize.load (std::memory_order_relaxed) == Vst::kSample64;
        return doublePrecision ? processInSlices<Vst::Sample64> (data, maxSlice)
                               : processInSlices<Vst::Sample32> (data, maxSlice);
    }

    template <typename Sample>
    tresult BlockSplittingComponent::processInSlices (Vst::ProcessData& data, int32 maxSlice) noexcept
    {
        BlockSlicer<Sample> slicer (data, sampleRate.load (std::memory_order_relaxed));

        // Without room for a single sample, or with more buses than the slicer holds, the block
        // cannot be handed on safely: the host gets silence and a failure.
        if (maxSlice <= 0 || ! slicer.canSlice())
        {
            // With a maximum of 0 every length below would be 0 and the loop would never advance.
            silenceOutputs<Sample> (data);
            return kResultFalse;
        }

        for (int32 offset = 0; offset < data.numSamples;)
        {
            // With 2500 samples and a maximum of 1024 the slices are 1024 at offset 0, 1024 at
            // offset 1024 and the last 452 at offset 2048. The length is at least 1, as maxSlice
            // is positive and offset is below numSamples.
            const auto length = std::min (maxSlice, data.numSamples - offset);
            const auto result = processor->process (slicer.slice (offset, length));
            // Has to run before the next slice(), which refills the bus copies from the host's
            // buses and so wipes the silence flags the framework set on them. It runs for a
            // failing slice as well.
            slicer.finishSlice();

            if (result != kResultOk)
                return result;

            offset += length;
        }

        return kResultOk;
    }
}
