/*
 * Builds a small DSP project in memory and gives tests short helpers to fill it and to look at
 * what the program asked the user. Data runs from addDevice through schematicOf and addModule to a
 * module pointer, which bind and name then take. bind ties a control to one parameter, while name
 * stores a 3rd-party name for a packed key; the two meet when type, channel, band and parameter
 * agree. SetUp must run before the helpers, since they work on the project it creates, and
 * TearDown lets the controls go before the project whose modules they are bound to.
 */
#pragma once
// A project of two main-family DSP devices ("Alpha", "Beta") whose default
// schematics hold test modules, and controls bound to single parameters of
// those modules, for the 3rd-party control naming and manager screens. The
// message boxes are answered from a script and recorded; file choosers too.
#include "core/app/XDialogs.h"
#include "definitions/XDSPModuleDefinition.h"
#include "devices/DorvanDSPDeviceTestSupport.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"
#include "project/XProjectContainer.h"
#include "records/XDSPBernowParameterID.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeControlComponents.h"
#include "text/XLocalisedText.h"
#include "ui/kit/KitFixture.h"
#include <deque>
#include <optional>

namespace outsidecontrol
{
    // Test modules: 22 uses bands (IS_USE_AUX), 23 does not. Parameters:
    // 0 number (inc), 1 boolean (toggle), 2 string, 3 none and read-only
    // (MODTYPE 1), 4 a type outside 0-3, 5 number with toggle and inc.
    inline std::string testModules()
    {
        // Both definitions share this parameter list, so modules 22 and 23 differ in just their
        // ID, names and IS_USE_AUX.
        const std::string parameters
            = "<DSP_PARAMETER ID=\"0\" NAME=\"Level\" DEFAULT=\"0\" D_MIN=\"-1000\" D_MAX=\"120\" PRECISION=\"1\""
              " UNIT=\"dB\" MODTYPE=\"3\" THIRD_TYPE=\"3\" THIRD_INC=\"TRUE\"/>"
              "<DSP_PARAMETER ID=\"1\" NAME=\"Mute\" DEFAULT=\"0\" D_MIN=\"0\" D_MAX=\"1\" MODTYPE=\"3\" THIRD_TYPE=\"1\""
              " THIRD_TOGGLE=\"TRUE\" MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"On\"/>"
              "<DSP_PARAMETER ID=\"2\" NAME=\"Label\" DEFAULT=\"0\" D_MIN=\"0\" D_MAX=\"31\" MODTYPE=\"3\" THIRD_TYPE=\"2\"/>"
              "<DSP_PARAMETER ID=\"3\" NAME=\"Meter\" DEFAULT=\"0\" D_MIN=\"-900\" D_MAX=\"0\" PRECISION=\"1\" MODTYPE=\"1\""
              " THIRD_TYPE=\"0\"/>"
              "<DSP_PARAMETER ID=\"4\" NAME=\"Odd\" DEFAULT=\"0\" D_MIN=\"0\" D_MAX=\"9\" MODTYPE=\"3\" THIRD_TYPE=\"7\"/>"
              "<DSP_PARAMETER ID=\"5\" NAME=\"Step\" DEFAULT=\"0\" D_MIN=\"-50\" D_MAX=\"50\" MODTYPE=\"3\" THIRD_TYPE=\"3\""
              " THIRD_TOGGLE=\"TRUE\" THIRD_INC=\"TRUE\"/>";
        const std::string io = "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\" OUT_1=\"TRUE\"/>";
        return "<DEFINITION ID=\"22\" NAME=\"TMIXER\" DESC=\"Test mixer\" IS_USE_AUX=\"TRUE\">" + io + parameters
             + "</DEFINITION>\n<DEFINITION ID=\"23\" NAME=\"TGAIN\" DESC=\"Test gain\">" + io + parameters
             + "</DEFINITION>\n";
    }

    inline std::map<std::string, std::string> libraries()
    {
        auto result = dorvandsptest::libraries();
        // The test modules are appended to the embedded component library, so its own definitions
        // stay available beside 22 and 23.
        result["BernowDSPComponentConf_xml"] = dorvandsptest::embeddedBody ("BernowDSPComponentConf_xml") + testModules();
        return result;
    }

    // Counts notifications; a test sets calls back to 0 before the step it measures, because
    // setting up names can raise it too.
    struct ConfigListener : XProject3rdPartyConfigListener
    {
        int calls = 0;
        void XthirdPartyConfigChanged() override { ++calls; }
    };

    class OutsideControlFixture : public KitFixture
    {
    protected:
        void SetUp() override
        {
            KitFixture::SetUp();
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r)
            {
                boxes.push_back (r);
                // An empty script answers 1. With answers holding a single 0, the first box gets 0
                // and later ones get 1.
                const int answer = answers.empty() ? 1 : answers.front();
                if (! answers.empty())
                    answers.pop_front();
                return answer;
            });
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& r) -> std::optional<juce::File>
            {
                choosers.push_back (r);
                return chosenFile;
            });
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            project->XsetName ("Hall");
            alpha = addDevice ("Alpha");
            beta = addDevice ("Beta");
            // Registered after both devices are in, so adding them does not show up in
            // listener.calls.
            project->XaddProject3rdPartyConfigListener (&listener);
        }

        void TearDown() override
        {
            controls.clear();
            project.reset();
            XDialogs::XresetResponder();
            // Lets messages already posted be delivered before the device manager goes away.
            morixtest::runMessageLoopFor (10);
            // The manager is a singleton and would otherwise carry its state into the next test.
            XPhysicalDeviceManager::deleteInstance();
            KitFixture::TearDown();
        }

        XDorvanDSPDevice* addDevice (const juce::String& name)
        {
            auto* object = XBaseObject::XcreateObject (dorvandsptest::dorvan569, project.get());
            auto* device = dynamic_cast<XDorvanDSPDevice*> (object);
            EXPECT_NE (device, nullptr);
            device->XsetName (name);
            project->XaddChild (device);
            // schematicOf relies on this default child being the device's first.
            EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            return device;
        }

        // Needs a device from addDevice; a first child of another type gives null.
        static XSchematicContainer* schematicOf (XDorvanDSPDevice* device)
        {
            return dynamic_cast<XSchematicContainer*> (device->XgetChildren()[0]);
        }

        // A test module (22 with bands, 23 without) added to the device's schematic.
        XDSPModuleComponent* addModule (XDorvanDSPDevice* device, int definitionId, const juce::String& name)
        {
            auto* schematic = schematicOf (device);
            auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (definitionId, schematic));
            EXPECT_NE (module, nullptr);
            schematic->XaddChild (module);
            module->XsetName (name);
            return module;
        }

        // The packed address the module lists key by.
        static int keyOf (int moduleType, int channel, int band, int parameter)
        {
            // keyOf (3, 2, 1, 0) gives 0x03020100. Channel, band and parameter must stay within 0
            // to 255, or they spill into the field above.
            return (moduleType << 24) | (channel << 16) | (band << 8) | parameter;
        }

        // A control bound (kind 1) to one parameter of the module.
        morixtest::fakes::FakeControl& bind (XDSPModuleComponent* module, int parameter, int channel = 0, int band = 0,
                                             int moduleType = 3, int dspType = 1)
        {
            auto control = std::make_unique<morixtest::fakes::FakeControl>();
            auto id = std::make_unique<XDSPBernowParameterID>();
            id->XsetModuleName (module->XgetDSPModuleDefinition()->XgetName());
            id->XsetModuleID (module->XgetComponentID());
            // The four values stored here as bytes are the same ones keyOf packs, so a test names
            // and binds with equal numbers.
            id->XsetModuleType ((juce::uint8) moduleType);
            id->XsetChannelID ((juce::uint8) channel);
            id->XsetAuxID ((juce::uint8) band);
            id->XsetParameterNumber ((juce::uint8) parameter);
            // A DSP parameter as the parameter panels make it: target kind 0, the
            // family's DSP type (1 the bus controller's, 0 the mini panel's).
            id->XsetProcessorType (0);
            id->XsetDSPType (dspType);
            id->XgetPackedID();
            // The add call needs a pointer of the base type and takes it by reference, so
            // ownership is moved into base first.
            std::unique_ptr<XDSPParameterID> base (id.release());
            EXPECT_TRUE (control->XaddDSPParameterID (base));
            control->XupdateDSPParameterCache();
            control->XbindModuleObject (module);
            controls.push_back (std::move (control));
            // The vector holds pointers, so this reference stays valid when later bind calls make
            // it grow.
            return *controls.back();
        }

        // Names the parameter through the module, as the dialog does.
        bool name (XDSPModuleComponent* module, int key, const juce::String& text)
        {
            return module->XrelayDeviceCommand (key, 0, module->XgetComponentID(), text);
        }

        std::vector<juce::String> messages() const
        {
            std::vector<juce::String> result;
            for (auto& b : boxes)
                result.push_back (b.message);
            return result;
        }

        // Declared first, so the definitions are in place before SetUp creates objects from them
        // and are released after the members below.
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
        std::unique_ptr<XProjectContainer> project;
        // Not owned through these pointers; they must not be used after TearDown resets the
        // project.
        XDorvanDSPDevice* alpha = nullptr;
        XDorvanDSPDevice* beta = nullptr;
        ConfigListener listener;
        std::vector<std::unique_ptr<morixtest::fakes::FakeControl>> controls;
        std::vector<XDialogs::Request> boxes;
        std::deque<int> answers;
        std::vector<XDialogs::FileRequest> choosers;
        // Left empty, a file chooser returns nothing, as if no file had been picked.
        std::optional<juce::File> chosenFile;
    };
}
