#pragma once

#include "Vst3Sdk.h"

#include <atomic>

namespace KorvidVst3
{
    // The module's factory: the framework's factory seen through, with the same classes and
    // class records, except that each audio component it creates comes wrapped in a
    // BlockSplittingComponent.
    class KorvidPluginFactory final : public Steinberg::IPluginFactory3
    {
    public:
        // The module's one factory, created on first use from the framework's and shared while
        // the host holds a reference to it. Returns a new reference, or null.
        static Steinberg::IPluginFactory* acquire (GetFactoryProc frameworkFactory);

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override;
        Steinberg::uint32 PLUGIN_API release() override;

        Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
        Steinberg::int32 PLUGIN_API countClasses() override;
        Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override;
        Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString cid, Steinberg::FIDString interfaceId, void** object) override;
        Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
        Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
        Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown* context) override;

    private:
        explicit KorvidPluginFactory (Steinberg::IPluginFactory* frameworkFactory) noexcept;
        ~KorvidPluginFactory();

        bool isClassIndex (Steinberg::int32 index) noexcept;
        bool isAudioComponentClass (Steinberg::FIDString cid) const noexcept;
        Steinberg::tresult createAudioComponent (Steinberg::FIDString cid, Steinberg::FIDString interfaceId, void** object);

        static KorvidPluginFactory* shared;

        std::atomic<Steinberg::uint32> refCount { 1 };
        Steinberg::IPluginFactory* const framework;          // the one reference this factory owns
        Steinberg::IPluginFactory2* framework2 = nullptr;    // the same object, where it offers these
        Steinberg::IPluginFactory3* framework3 = nullptr;
        Steinberg::TUID audioComponentClass {};
        bool hasAudioComponentClass = false;
    };
}
