#pragma once
// A project (type 130001) with its real control-logic schematic (blocks of
// the AND row 800100 made as plain control-logic blocks) and the stand-ins of
// what it reaches in other subsystems registered: the project editor,
// a network-view component (70000-70009), and project devices of the
// families the project tells apart, with device definitions that allow the
// roles:
//   701008 both roles, 701009 scheduler only, 701010 none (main-family DSP);
//   701003 control device; 700070 older-family site master;
//   200005 console of the site-master kind, 200001 console of the DSP kind;
//   701004 generic device addressed by control IP, 701006 one that is not
//   (the real XGenericDevice); 900001 and 900004 (control IP) a programmable
//   device of another maker (FakeDanteDevice);
//   701021 wall controller (the real XKelpoDevice); 4000000-5999999
//   Lua-driven Dante devices (the real XDanteLuaDevice).
#include "ProjectTestSupport.h"
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "devices/XDanteLuaDevice.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XGenericDevice.h"
#include "devices/XHalvorinSMDevice.h"
#include "devices/XKanduConsoleDevice.h"
#include "devices/XKelpoDevice.h"
#include "model/XIO.h"
#include "project/XProjectContainer.h"
#include "support/fakes/FakeControlPanels.h"
#include "support/fakes/FakeProjectDevice.h"
#include "support/fakes/FakeProjectStandIns.h"
#include <gtest/gtest.h>

namespace projecttest
{
    using morixtest::fakes::FakeGenericParameterControl;
    using morixtest::fakes::FakeDorvanDSPDevice;
    using morixtest::fakes::FakeDanteDevice;
    using morixtest::fakes::FakeNetworkComponent;
    using morixtest::fakes::FakeProjectEditor;
    using morixtest::fakes::ScopedDeviceDefinitions;

    class ProjectFixture : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_NE (project, nullptr); }

        FakeNetworkComponent* addComponent (const juce::String& name, int x, int y, int w = 40, int h = 30)
        {
            auto* c = dynamic_cast<FakeNetworkComponent*> (XBaseObject::XcreateObject (70001, project.get()));
            c->XsetName (name);
            c->XsetBounds (x, y, w, h);
            project->XaddChild (c);
            return c;
        }

        XControlSchematicContainer* logic() const
        {
            return dynamic_cast<XControlSchematicContainer*> (project->XgetControlSchematic());
        }

        // Two AND blocks of the project's control logic linked into a loop:
        // an invalid sequence for its compile.
        void addLogicLoop (XProjectContainer& target)
        {
            auto* schematic = dynamic_cast<XControlSchematicContainer*> (target.XgetControlSchematic());
            ASSERT_NE (schematic, nullptr);
            XCTLCompilableComponent* gates[2] {};
            for (auto*& gate : gates)
            {
                gate = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (800100, schematic));
                ASSERT_NE (gate, nullptr);
                gate->XreConstructIOPointsFromDefinition();
                gate->XsetOwner (schematic);
                schematic->XaddChild (gate);
            }
            ASSERT_NE (gates[0]->XgetOutputPoint (0)->XcreateNewOutputLink (gates[0]->XgetComponentID(), 0, gates[1]->XgetComponentID(), 0), nullptr);
            ASSERT_NE (gates[1]->XgetOutputPoint (0)->XcreateNewOutputLink (gates[1]->XgetComponentID(), 0, gates[0]->XgetComponentID(), 0), nullptr);
        }

        // A new device of the type id, added to the project.
        template <class T>
        T* addDevice (int objectId, const juce::String& name = "Device")
        {
            auto* object = XBaseObject::XcreateObject (objectId, project.get());
            auto* device = dynamic_cast<T*> (object);
            if (device == nullptr)
            {
                delete object;
                ADD_FAILURE() << "no device for " << objectId;
                return nullptr;
            }
            device->XsetName (name);
            project->XaddChild (object);
            return device;
        }

        LogCapture log { 1 };
        ScopedDeviceDefinitions definitions { {
            { 701008, "SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\" DSP_D_TYPE=\"3\"" },
            { 701009, "SCHEDULER=\"TRUE\"" },
            { 701010, "" },
            { 701003, "" },
            { 701004, "CTL_MAP=\"TRUE\"" },
            { 701006, "" },
            { 700070, "COMPILE_TYPE=\"HALVORIN_SITE_MANAGER\"", true },
            { 200005, "COMPILE_TYPE=\"HALVORIN_SITE_MANAGER\"", true },
            { 200001, "COMPILE_TYPE=\"HALVORIN_DSP\"", true },
            { 701021, "" },
            { 900001, "" },
            { 900004, "CTL_MAP=\"TRUE\"" },
        } };
        ScopedClassRegistration logicBlocks = ScopedClassRegistration::of<XCTLCompilableComponent> (XClassKey::XCTLAND____CComponent);
        ScopedClassRegistration components = ScopedClassRegistration::of<FakeNetworkComponent> (XClassKey::XSystemComponent);
        ScopedClassRegistration editor
            = ScopedClassRegistration::withCreator<FakeProjectEditor, XBaseObject> (XClassKey::XProjectEditor);
        ScopedClassRegistration dspDevices
            = ScopedClassRegistration::withCreator<FakeDorvanDSPDevice, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);
        ScopedClassRegistration danteDevices
            = ScopedClassRegistration::withCreator<FakeDanteDevice, XPhysicalDevice> (XClassKey::XDanteDevice);
        std::unique_ptr<XProjectContainer> project = make<XProjectContainer> (130001);
    };
}
