// The schematic every shipped older-family processor starts with: its IO
// modules carry the processor's channels into and out of the design, so each
// has as many points as the model has channels of its kind, ready to be
// linked.
#include "core/object/XBaseObject.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceCapabilities.h"
#include "dsp/XSchematicContainer.h"
#include "model/XComponent.h"
#include "model/XConnectivityComponent.h"
#include "project/XBaseContainer.h"
#include "project/XProjectContainer.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    // Loads the shipped definitions before the test and clears them after it. The ASSERT in SetUp
    // is fatal, so the test body doesn't run on libraries that failed to load.
    class ShippedOlderFamilyTemplates : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries()); }
        void TearDown() override
        {
            // The loop runs before the libraries are cleared, so messages still pending from the
            // test are handled while the definitions exist.
            morixtest::runMessageLoopFor (10);
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        }
    };

    // The model's channel count a module of the definition id serves, and
    // whether the module's points are its outputs (an input of the design).
    struct Kind { int definition; bool outputs; int (*count) (const XDeviceCapabilities&); };
    // One row per IO module kind. Row 3, for example, has outputs set to true: the module must
    // have XgetNumIn() outputs and no inputs. Row 4 is the mirror case, with XgetNumOut() inputs
    // and no outputs.
    const Kind kinds[] = {
        { 3, true, [] (const XDeviceCapabilities& c) { return (int) c.XgetNumIn(); } },
        { 4, false, [] (const XDeviceCapabilities& c) { return (int) c.XgetNumOut(); } },
        { 73, true, [] (const XDeviceCapabilities& c) { return (int) c.XgetNumLogicIn(); } },
        { 74, false, [] (const XDeviceCapabilities& c) { return (int) c.XgetNumLogicOut(); } },
        { 63, true, [] (const XDeviceCapabilities& c) { return (int) c.XgetNumNetIn(); } },
        { 64, false, [] (const XDeviceCapabilities& c) { return (int) c.XgetNumNetOut(); } },
    };
}

TEST_F (ShippedOlderFamilyTemplates, every_io_module_has_a_point_for_each_channel_of_its_model)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    int models = 0;
    for (auto member : { XDefinitionLibraryManager::Member::halvorinDevice, XDefinitionLibraryManager::Member::dorvanDevice })
        for (int id : manager->XgetLibrary (member).XgetDefinitionIDList())
        {
            std::unique_ptr<XProjectContainer> project (
                dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            // Until XaddChild below, nothing else here takes charge of the object, so the branch
            // that skips a definition must delete it. After XaddChild the later continue leaves it
            // to the project.
            auto* object = XBaseObject::XcreateObject (id, project.get());
            auto* device = dynamic_cast<XBaseContainer*> (object);
            auto* component = dynamic_cast<XComponent*> (object);
            if (device == nullptr || component == nullptr)
            {
                delete object;
                continue;
            }
            project->XaddChild (object);
            auto* capabilities = dynamic_cast<XDeviceCapabilities*> (component->XgetDefinition());
            // A default child is made only when the device has none, so a device that already
            // brought its schematic doesn't get a second one.
            if (device->XgetChildren().isEmpty())
                device->XcreateDefaultChild();
            auto* schematic = device->XgetChildren().isEmpty()
                                  ? nullptr
                                  : dynamic_cast<XSchematicContainer*> (device->XgetChildren().getFirst());
            // Devices without capabilities, without a schematic as first child, or with a DSP type
            // other than 0 are left out and not counted.
            if (capabilities == nullptr || schematic == nullptr || schematic->XgetDSPType() != 0)
                continue;
            // The count is checked after the loops, so a run in which nearly everything was
            // skipped fails instead of passing without having compared anything.
            ++models;
            SCOPED_TRACE (component->XgetDefinition()->XgetName());
            int modules = 0;
            for (auto* child : schematic->XgetChildren())
            {
                // The schematic may hold other children as well; those that are no connectivity
                // components have no points to compare.
                auto* module = dynamic_cast<XConnectivityComponent*> (child);
                if (module == nullptr)
                    continue;
                for (const auto& kind : kinds)
                    if (module->XgetObjectID() == kind.definition)
                    {
                        ++modules;
                        const int expected = kind.count (*capabilities);
                        EXPECT_GT (expected, 0) << "a module for channels the model has not";
                        EXPECT_EQ (kind.outputs ? module->XgetNumberOfOutputs() : module->XgetNumberOfInputs(), expected)
                            << kind.definition;
                        // The opposite side must be empty: a module that feeds the design takes
                        // nothing from it, and the reverse.
                        EXPECT_EQ (kind.outputs ? module->XgetNumberOfInputs() : module->XgetNumberOfOutputs(), 0)
                            << kind.definition;
                    }
            }
            // This counts modules, not distinct kinds. The two net kinds, 63 and 64, add to it
            // where a model has them, hence a lower bound and not an exact number.
            EXPECT_GE (modules, 4) << "audio and logic in and out";
        }
    // Every older-family processor of the shipped libraries was looked at.
    EXPECT_GT (models, 100);
}
