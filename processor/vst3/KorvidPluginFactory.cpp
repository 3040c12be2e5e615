/*
 * Answers the host's factory calls from the framework's factory, checks class indices on the way
 * and changes what createInstance hands out for one class. acquire gives out a single shared
 * object, built anew once the last reference to it is gone. The constructor finds out which newer
 * factory interfaces the framework offers and which class ID belongs to its audio component, and
 * later calls only read these. createInstance compares against that ID and either passes the
 * request on or lets createAudioComponent put the proxy in front.
 */
#include "KorvidPluginFactory.h"

#include "BlockSplittingComponent.h"

#include <cstring>

namespace KorvidVst3
{
    using namespace Steinberg;

    namespace
    {
        template <typename Interface>
        Interface* sameObjectAs (IPluginFactory* factory)
        {
            Interface* result = nullptr;

            if (factory->queryInterface (Interface::iid, reinterpret_cast<void**> (&result)) != kResultOk || result == nullptr)
                return nullptr;

            // Only a view of the same object, which the factory's own reference keeps alive.
            result->release();
            return result;
        }
    }

    KorvidPluginFactory* KorvidPluginFactory::shared = nullptr;

    IPluginFactory* KorvidPluginFactory::acquire (GetFactoryProc frameworkFactory)
    {
        if (shared != nullptr)
        {
            // The framework's factory function is not called again here, since its pointer comes
            // with a reference that nobody would give back.
            shared->addRef();
            return shared;
        }

        auto* framework = frameworkFactory();

        if (framework == nullptr)
            return nullptr;

        // refCount starts at 1, which is the caller's reference, so no addRef follows. The
        // constructor takes over the reference that came with framework.
        shared = new KorvidPluginFactory (framework);
        return shared;
    }

    KorvidPluginFactory::KorvidPluginFactory (IPluginFactory* frameworkFactory) noexcept
        : framework (frameworkFactory),
          framework2 (sameObjectAs<IPluginFactory2> (frameworkFactory)),
          framework3 (sameObjectAs<IPluginFactory3> (frameworkFactory))
    {
        for (int32 index = 0; index < framework->countClasses(); ++index)
        {
            PClassInfo info {};

            // Only the first class of the audio effect category is remembered. The loop's
            // condition keeps the index in range, so the framework can be asked directly.
            if (framework->getClassInfo (index, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                std::memcpy (audioComponentClass, info.cid, sizeof (TUID));
                hasAudioComponentClass = true;
                break;
            }
        }
    }

    KorvidPluginFactory::~KorvidPluginFactory()
    {
        // Without this the next acquire would add a reference to a deleted object.
        if (shared == this)
            shared = nullptr;

        // framework2 and framework3 hold no references of their own, so this one release covers
        // all three pointers.
        framework->release();
    }

    //==============================================================================================
    tresult PLUGIN_API KorvidPluginFactory::queryInterface (const TUID interfaceId, void** object)
    {
        if (object == nullptr)
            return kInvalidArgument;

        *object = nullptr;

        // The newer interfaces are offered only where the framework has them, so a host can fall
        // back to an older one.
        if (FUnknownPrivate::iidEqual (interfaceId, IPluginFactory3::iid) && framework3 != nullptr)
            *object = static_cast<IPluginFactory3*> (this);
        else if (FUnknownPrivate::iidEqual (interfaceId, IPluginFactory2::iid) && framework2 != nullptr)
            *object = static_cast<IPluginFactory2*> (this);
        else if (FUnknownPrivate::iidEqual (interfaceId, IPluginFactory::iid) || FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid))
            *object = static_cast<IPluginFactory*> (this);
        else
            return kNoInterface;

        addRef();
        return kResultOk;
    }

    uint32 PLUGIN_API KorvidPluginFactory::addRef()
    {
        return ++refCount;
    }

    uint32 PLUGIN_API KorvidPluginFactory::release()
    {
        const auto remaining = --refCount;

        if (remaining == 0)
            delete this;

        return remaining;
    }

    //==============================================================================================
    // The framework's factory reads its class list without a bounds check; an index outside it is
    // refused here instead.
    bool KorvidPluginFactory::isClassIndex (int32 index) noexcept
    {
        // With two classes, 0 and 1 pass while -1 and 2 are refused; an empty list refuses every
        // index.
        return index >= 0 && index < framework->countClasses();
    }

    tresult PLUGIN_API KorvidPluginFactory::getFactoryInfo (PFactoryInfo* info)  { return framework->getFactoryInfo (info); }
    int32 PLUGIN_API KorvidPluginFactory::countClasses()                         { return framework->countClasses(); }

    tresult PLUGIN_API KorvidPluginFactory::getClassInfo (int32 index, PClassInfo* info)
    {
        return isClassIndex (index) ? framework->getClassInfo (index, info) : kInvalidArgument;
    }

    tresult PLUGIN_API KorvidPluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
    {
        if (framework2 == nullptr)
            return kNotImplemented;

        return isClassIndex (index) ? framework2->getClassInfo2 (index, info) : kInvalidArgument;
    }

    tresult PLUGIN_API KorvidPluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
    {
        if (framework3 == nullptr)
            return kNotImplemented;

        return isClassIndex (index) ? framework3->getClassInfoUnicode (index, info) : kInvalidArgument;
    }

    tresult PLUGIN_API KorvidPluginFactory::setHostContext (FUnknown* context)
    {
        return framework3 != nullptr ? framework3->setHostContext (context) : kNotImplemented;
    }

    //==============================================================================================
    tresult PLUGIN_API KorvidPluginFactory::createInstance (FIDString cid, FIDString interfaceId, void** object)
    {
        if (isAudioComponentClass (cid))
            return createAudioComponent (cid, interfaceId, object);

        return framework->createInstance (cid, interfaceId, object);
    }

    bool KorvidPluginFactory::isAudioComponentClass (FIDString cid) const noexcept
    {
        // cid is typed as a string but holds the 16 raw bytes of a class ID, in which a zero byte
        // is ordinary, so it is compared as bytes and not as text. If the constructor found no
        // audio class, nothing matches.
        return hasAudioComponentClass && cid != nullptr && FUnknownPrivate::iidEqual (cid, audioComponentClass);
    }

    // The framework builds the component; the host receives it behind the block-splitting proxy,
    // asked for the interface the host wanted.
    tresult KorvidPluginFactory::createAudioComponent (FIDString cid, FIDString interfaceId, void** object)
    {
        if (interfaceId == nullptr || object == nullptr)
            return kInvalidArgument;

        *object = nullptr;
        Vst::IComponent* component = nullptr;
        // Asked for as IComponent whatever the host wanted, because wrap needs that interface to
        // build the proxy.
        const auto created = framework->createInstance (cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));

        if (created != kResultOk || component == nullptr)
            return created != kResultOk ? created : kNoInterface;

        auto* instance = BlockSplittingComponent::wrap (component);
        // wrap has taken over component's reference, so only instance is released. The query comes
        // first because it adds the host's reference; releasing before it would destroy the object
        // too early. If the query fails, the release drops the last reference and the object goes.
        const auto answered = instance->queryInterface (interfaceId, object);
        instance->release();
        return answered;
    }
}
