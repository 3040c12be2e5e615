/*
 * Opens the built Linux module with dlopen and calls its exported functions by hand, so that tests
 * reach the raw VST3 interfaces. SetUp loads the library, runs ModuleEntry and only then asks for
 * the factory; TearDown goes the other way, releasing the factory before ModuleExit and dlclose.
 * Tests share the handle and the factory as protected members, and must release every interface
 * they obtain before TearDown unloads the code behind it.
 */
#pragma once

#include "HostFixture.h"

// Makes the JUCE header bring in the SDK's declarations without its source files.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <gtest/gtest.h>

#include <dlfcn.h>

// The built module opened as a VST3 host opens it, below the framework's hosting layer: its
// entry point, its factory and the objects the factory makes.
namespace RawVst3
{
    // A successful query adds a reference that the caller must release. A null object and a
    // refused interface both give nullptr.
    template <typename Interface>
    Interface* queryFrom (Steinberg::FUnknown* object)
    {
        void* result = nullptr;
        if (object != nullptr && object->queryInterface (Interface::iid, &result) == Steinberg::kResultOk)
            return static_cast<Interface*> (result);
        return nullptr;
    }

    class ModuleFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            const auto binary = KorvidHost::bundle().getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile ("Korvid.so");
            // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test;
            // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
            handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (handle, nullptr) << dlerror();

            using EntryFunction = bool (*) (void*);
            auto entry = reinterpret_cast<EntryFunction> (dlsym (handle, "ModuleEntry"));
            ASSERT_NE (entry, nullptr);
            ASSERT_TRUE (entry (handle));

            using FactoryFunction = Steinberg::IPluginFactory* (*)();
            auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (handle, "GetPluginFactory"));
            ASSERT_NE (getFactory, nullptr);
            factory = getFactory();
            ASSERT_NE (factory, nullptr);
        }

        void TearDown() override
        {
            // gtest runs TearDown even after a fatal failure in SetUp, so either member may still
            // be null.
            if (factory != nullptr)
                factory->release();

            if (handle != nullptr)
            {
                if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                    exit();
                dlclose (handle);
            }
        }

        // A component made through the module's factory, initialised, not yet set up.
        Steinberg::Vst::IComponent* createComponent()
        {
            Steinberg::PClassInfo info {};
            Steinberg::Vst::IComponent* component = nullptr;

            if (factory->getClassInfo (0, &info) != Steinberg::kResultOk
                || factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, reinterpret_cast<void**> (&component)) != Steinberg::kResultOk
                || component == nullptr)
                return nullptr;

            component->initialize (nullptr);
            return component;
        }

        void* handle = nullptr;
        Steinberg::IPluginFactory* factory = nullptr;
    };
}
