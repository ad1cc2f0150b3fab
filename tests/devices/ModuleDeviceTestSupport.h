#pragma once
// The module-based project devices (the legacy library's console device and
// the Corvindale devices) in a project, against physical devices of every
// older-family kind held by the manager over recording proxies, with the
// editors made as FakeEditor. The console rows are the embedded legacy
// library's own.
#include "DorvanDSPCompileTestSupport.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "devices/XKanduConsoleDevice.h"
#include "support/fakes/FakeControlPanels.h"

namespace moduledevicetest
{
    using namespace dspcompiletest;
    using morixtest::fakes::FakeEditor;

    // Rows of the embedded legacy library, one per kind.
    enum : int
    {
        dspConsole = 200000, touchConsole = 200206, miniConsole = 200183, pcConsole = 200215, siteConsole = 200225,
        controllerConsole = 200227, plainConsole = 200229,
    };

    // The schematic template of the DSP row 200000, served by name.
    inline const std::string consoleTemplate
        = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n"
          "  <BERNOW_HEADER XML_TYPE=\"1\" XML_CONSOLE_APP=\"KanduConsole\" XML_APP_VERSION=\"4.6.3\"></BERNOW_HEADER>\n"
          "<SCHEMATIC DEF_ID=\"130005\" CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\" NAME=\"Schematic\" DSP_TYPE=\"0\""
          " NUM_DSP_CORE=\"1\" SAMPLING_RATE=\"0\">\n"
          "<COMPONENT DEF_ID=\"3\" COMP_ID=\"5\" DISPLAY_ORDER=\"0\" X=\"40\" Y=\"80\" NAME=\"Input\" DSP_TYPE=\"0\"></COMPONENT>\n"
          "<COMPONENT DEF_ID=\"4\" COMP_ID=\"6\" DISPLAY_ORDER=\"1\" X=\"900\" Y=\"80\" NAME=\"Output\" DSP_TYPE=\"0\"></COMPONENT>\n"
          "</SCHEMATIC>\n</BERNOW>\n";

    class ModuleDeviceTest : public DSPCompileTest
    {
    protected:
        // A panel of the kind on the network under the id.
        template <class Physical, class Proxy>
        Physical* addPanel (juce::uint64 id, const juce::String& name, bool online = true)
        {
            auto proxy = std::make_unique<Proxy> (physicaltest::dorvanRecord (id, name));
            proxy->XsetOnlineFlag (online);
            auto* physical = new Physical (proxy.get());
            proxies.push_back (std::move (proxy));
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
            return physical;
        }

        // The recorder of the proxy last added.
        morixtest::fakes::ProxyCommandRecorder& lastRecorder()
        {
            return *dynamic_cast<morixtest::fakes::ProxyCommandRecorder*> (proxies.back().get());
        }

        ScopedClassRegistration schematicEditors
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XSchematicEditor);
        ScopedClassRegistration panelEditors
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XControlPanelEditor);
        ScopedClassRegistration miniEditors
            = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XMiniControlPanelEditor);
    };

    inline std::vector<int> editedOrders (const juce::Array<XBaseObject*>& editors)
    {
        std::vector<int> orders;
        for (auto* editor : editors)
            if (auto* fake = dynamic_cast<FakeEditor*> (editor))
                orders.push_back (fake->edited != nullptr ? fake->edited->XgetDisplayOrder() : -1);
        return orders;
    }
}
