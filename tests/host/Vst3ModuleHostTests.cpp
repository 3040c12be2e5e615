/*
 * Both tests start from the factory that the fixture loaded and work down to the classes behind
 * it. The first reads the class records without making an object; the second creates a component
 * and a controller separately, initialises them, connects them and asks the controller for its
 * program list. On the passing path, each reference gained from createInstance or queryFrom is
 * released before the fixture unloads the module.
 */
#include "RawVst3Module.h"

// What a VST3 host sees before the framework's hosting layer: the module's exports, its
// factory and class records, and the program list that the edit controller publishes.

namespace
{
    using namespace Steinberg;

    using RawVst3::queryFrom;
    using Vst3Module = RawVst3::ModuleFixture;

    // The text must end in a zero unit, since no length is passed.
    juce::String fromUtf16 (const Vst::TChar* text)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }
}

TEST_F (Vst3Module, FactoryNamesTheMakerAndItsTwoClasses)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Ombrastel");

    // Version and subcategories are fields of PClassInfo2, which the plain IPluginFactory cannot
    // fill, hence the query for the extended interface.
    auto* factory2 = queryFrom<IPluginFactory2> (factory);
    ASSERT_NE (factory2, nullptr);
    ASSERT_EQ (factory2->countClasses(), 2);

    PClassInfo2 component {}, controller {};
    // Class order matters beyond this test: ControllerPublishesOneNamedProgram takes index 0 for
    // the component and index 1 for the controller.
    ASSERT_EQ (factory2->getClassInfo2 (0, &component), kResultOk);
    ASSERT_EQ (factory2->getClassInfo2 (1, &controller), kResultOk);

    EXPECT_STREQ (component.category, "Audio Module Class");
    EXPECT_STREQ (component.subCategories, "Fx|Delay|Ombrastel");
    EXPECT_STREQ (component.name, "Korvid");
    EXPECT_STREQ (component.vendor, "Ombrastel");
    EXPECT_STREQ (component.version, "0.1.0");
    EXPECT_STREQ (controller.category, "Component Controller Class");
    EXPECT_STREQ (controller.version, "0.1.0");

    factory2->release();
}

TEST_F (Vst3Module, ControllerPublishesOneNamedProgram)
{
    PClassInfo componentInfo {}, controllerInfo {};
    ASSERT_EQ (factory->getClassInfo (0, &componentInfo), kResultOk);
    ASSERT_EQ (factory->getClassInfo (1, &controllerInfo), kResultOk);

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    ASSERT_EQ (factory->createInstance (componentInfo.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component)), kResultOk);
    ASSERT_EQ (factory->createInstance (controllerInfo.cid, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)), kResultOk);
    ASSERT_EQ (component->initialize (nullptr), kResultOk);
    ASSERT_EQ (controller->initialize (nullptr), kResultOk);

    auto* componentConnection = queryFrom<Vst::IConnectionPoint> (component);
    auto* controllerConnection = queryFrom<Vst::IConnectionPoint> (controller);
    ASSERT_NE (componentConnection, nullptr);
    ASSERT_NE (controllerConnection, nullptr);
    // Each side is told of the other, so the link takes two calls. The program list is requested
    // only once both are made.
    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);

    auto* units = queryFrom<Vst::IUnitInfo> (controller);
    ASSERT_NE (units, nullptr);
    ASSERT_EQ (units->getProgramListCount(), 1);

    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (list.programCount, 1);

    Vst::String128 name {};
    // The list is addressed by the ID from its own record, the program by an index from 0.
    ASSERT_EQ (units->getProgramName (list.id, 0, name), kResultOk);
    EXPECT_EQ (fromUtf16 (name), "Default");   // conformance checks refuse an empty name

    // Undone in reverse: the links are cut while both ends are still alive, then the queried
    // interfaces go, then both objects are terminated before their last references are released.
    units->release();
    controllerConnection->disconnect (componentConnection);
    componentConnection->disconnect (controllerConnection);
    controllerConnection->release();
    componentConnection->release();
    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
}
