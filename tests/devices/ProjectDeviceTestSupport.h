#pragma once
// The card-based project devices over a small definition library (cards,
// devices, a processor and a device model), the physical device manager
// holding network devices the tests add, and the log of the test's HOME.
//
// Devices of the library:
//   701004 generic, control-mapped, made by "Acme", panels from CHILD
//   701006 generic, configuration-mapped, four configurable slots, a Dante
//          option, processor PROC_X, device model of boot id 0x5020
//   701007, 701036 generic devices whose CHILD leaves the panel folder
//   701005 3rd-party device of "Other Co"
#include "core/object/XObjectFactory.h"
#include "devices/X3rdPartyDevice.h"
#include "devices/XGenericDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "support/LogFileCapture.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeModelObjects.h"
#include "support/fakes/FakeProjectDevice.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace projectdevicetest
{
    using morixtest::fakes::FakeNetworkDevice;
    using morixtest::fakes::ScopedClassRegistration;
    using morixtest::fakes::ScopedDefinitions;

    enum : int
    {
        cardA = 600010, cardB = 600011, cardC = 600013, danteCard = 600012,
        controlMapped = 701004, configMapped = 701006, absoluteChild = 701007, upwardChild = 701036, thirdParty = 701005,
    };

    inline const std::string cards =
        "    <DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\" DESC=\"Custom master\"><IO/></DEFINITION>\n"
        "    <DEFINITION ID=\"600001\" NAME=\"MASTER_D\" DESC=\"Master\">"
        "<IO G_3_T_4_IN=\"2\" G_3_T_2_IN=\"4\" G_3_T_2_OUT=\"4\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600010\" NAME=\"CARD_A\" DESC=\"Card A\" SKU=\"SKU-A\" IOFIX=\"TRUE\"><IO G_3_T_4_IN=\"2\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600011\" NAME=\"CARD_B\" DESC=\"Card B\" IOFIX=\"TRUE\"><IO G_3_T_4_OUT=\"2\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600013\" NAME=\"CARD_C\" IOFIX=\"TRUE\"><IO G_3_T_4_OUT=\"1\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600012\" NAME=\"DANTE_D\" DESC=\"Dante D\" SKU=\"DNT-D\" NUM_OF_POINTS=\"8\">"
        "<IO G_3_T_2_IN=\"8\" G_3_T_2_OUT=\"8\"/></DEFINITION>\n";

    inline const std::string devices =
        "    <DEFINITION ID=\"701004\" NAME=\"GEN_CTL\" DESC=\"Projector\" MANUFACTURER=\"Acme\" CTL_MAP=\"TRUE\""
        " CHILD=\"projector.xml\"/>\n"
        "    <DEFINITION ID=\"701006\" NAME=\"GEN_CONF\" DESC=\"Configurable\" MANUFACTURER=\"Unknown\" CONF_MAP=\"TRUE\""
        " IMAGE=\"Mic_Symbol_png\" PHYSICAL_MODEL=\"PM-1\" PROCESSOR=\"PROC_X\" BOOT_ID=\"0x5020\" MASTER_IO_CARD=\"MASTER_D\""
        " IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" SLOT_TYPE=\"CARD_A CARD_B CARD_C\" DANTE_OPTION_AVAILABLE=\"TRUE\""
        " DANTE_TYPE=\"DANTE_D\" FIXED_ARCHI=\"FALSE\" FIXED_MODS=\"TRUE\" EXPORT_DSG=\"TRUE\" IMPORT_DSG=\"TRUE\""
        " MAX_HW_CHNL=\"8\" MAX_CPU_CHNL=\"9\" MAX_SYS_CHNL=\"10\" MAX_PHANTOM=\"48\" CTL_PCOL=\"2000001\""
        " CTL_DRIVER_TYPE=\"1\" DSP_D_TYPE=\"1\" SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\" CAN=\"TRUE\" SERIES_MODEL=\"S1 S2\"/>\n"
        "    <DEFINITION ID=\"701007\" NAME=\"GEN_ABS\" DESC=\"Bare\" MANUFACTURER=\"Unknown\" CHILD=\"/outside.xml\"/>\n"
        "    <DEFINITION ID=\"701036\" NAME=\"GEN_UP\" DESC=\"Up\" CHILD=\"sub/../../outside.xml\"/>\n"
        "    <DEFINITION ID=\"701005\" NAME=\"THIRD\" DESC=\"Matrix\" MANUFACTURER=\"Other Co\" CONF_MAP=\"TRUE\"/>\n"
        // The panel devices, site master and controller.
        "    <DEFINITION ID=\"700104\" NAME=\"TOUCH\" DESC=\"Touch\" MANUFACTURER=\"Halvorin Co\"/>\n"
        "    <DEFINITION ID=\"701000\" NAME=\"PC\" DESC=\"PC panel\"/>\n"
        "    <DEFINITION ID=\"700110\" NAME=\"MINI\" DESC=\"Mini\" CHILD=\"MiniPanel_0.xml\"/>\n"
        "    <DEFINITION ID=\"700111\" NAME=\"MINI_BARE\" DESC=\"Mini without page\"/>\n"
        "    <DEFINITION ID=\"700070\" NAME=\"SITE\" DESC=\"Site master\"/>\n"
        "    <DEFINITION ID=\"701003\" NAME=\"CTL\" DESC=\"Controller\"/>\n"
        "    <DEFINITION ID=\"700700\" NAME=\"DSP\" DESC=\"Processor\"/>\n"
        // The Dante devices (CHILD a resource name, a panel file, a name leading
        // out of the panel folder; a generic protocol, no protocol, a Lua driver),
        // the Lua-driven ones and the wall devices.
        "    <DEFINITION ID=\"950001\" NAME=\"DANTE_CONF\" DESC=\"Dante box\" CONF_MAP=\"TRUE\""
        " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CHILD=\"Dante-Panel.v1.xml\"/>\n"
        "    <DEFINITION ID=\"950002\" NAME=\"DANTE_PLAIN\" DESC=\"Plain Dante\" CHILD=\"dante.xml\"/>\n"
        "    <DEFINITION ID=\"950003\" NAME=\"DANTE_UP\" DESC=\"Escaping\" CHILD=\"sub/../../escape.xml\"/>\n"
        "    <DEFINITION ID=\"950004\" NAME=\"DANTE_GEN\" DESC=\"Generic Dante\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"0\""
        " CTL_PCOL=\"2000100\"/>\n"
        "    <DEFINITION ID=\"950005\" NAME=\"DANTE_NONE\" DESC=\"Uncontrolled\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\""
        " CTL_PCOL=\"9999999\"/>\n"
        "    <DEFINITION ID=\"950006\" NAME=\"DANTE_LUA\" DESC=\"Lua Dante\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\""
        " CTL_PCOL=\"4100000\"/>\n"
        "    <DEFINITION ID=\"702000\" NAME=\"DANTE_DETAIL\" DESC=\"Detail\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>\n"
        "    <DEFINITION ID=\"4100000\" NAME=\"LUA_OFFICIAL\" DESC=\"Official\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " NUM_IN=\"2\" NUM_OUT=\"3\" NUM_NET_IN=\"4\" NUM_NET_OUT=\"5\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4100000\"/>\n"
        "    <DEFINITION ID=\"4200000\" NAME=\"LUA_OFFICIAL_2\" DESC=\"Official 2\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4200000\"/>\n"
        "    <DEFINITION ID=\"4700000\" NAME=\"LUA_CUSTOM\" DESC=\"Custom\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " NUM_IN=\"1\" NUM_OUT=\"1\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4700000\"/>\n"
        "    <DEFINITION ID=\"4700001\" NAME=\"LUA_CUSTOM_2\" DESC=\"Custom 2\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " NUM_IN=\"6\" NUM_OUT=\"7\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4700001\"/>\n"
        "    <DEFINITION ID=\"701021\" NAME=\"KELPO\" DESC=\"Kelpo\" CHILD=\"Kelpo-Wall.v1.xml\"/>\n"
        "    <DEFINITION ID=\"701026\" NAME=\"TEMRA\" DESC=\"Temra\" CHILD=\"Kelpo-Wall.v1.xml\"/>\n";

    inline const std::string processors =
        "    <DEFINITION ID=\"900100\" NAME=\"PROC_X\" MAX_AUDIO_IO=\"64\" MAX_NETWORK_IO=\"32\" MAX_RESERVED_IO=\"3\""
        " MAX_LOGIC_IO=\"16\" MAX_CONTROL_IO=\"12\" MAX_TRIGGER_IO=\"5\" HW_MOD_ID=\"1\" SYS_MOD_ID=\"2\" CPU_MOD_ID=\"4\"/>\n";

    inline const std::string deviceModels =
        "    <DEFINITION ID=\"900200\" NAME=\"MODEL_X\" BOOT_ID=\"0x5020\" NV_GUI=\"410009\"/>\n";

    // A card-based device that tests may map without the manager.
    class TestCardDevice : public XDorvanBaseDevice
    {
    public:
        using XDorvanBaseDevice::XDorvanBaseDevice;
        using XBaseDevice::xmapTo;
        using XBaseDevice::xunmap;
        bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<TEST_DEVICE")
                && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
                && XUtility::XwriteStringToStream (out, "\n</TEST_DEVICE>");
        }
    };

    class ProjectDeviceTest : public testing::Test
    {
    protected:
        void TearDown() override
        {
            morixtest::runMessageLoopFor (10);
            XPhysicalDeviceManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
        }

        // A new device of the type id, initialised by the factory.
        template <class T>
        std::unique_ptr<T> make (int objectId, const juce::String& name = "Device")
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, nullptr));
            auto* device = dynamic_cast<T*> (object.get());
            EXPECT_NE (device, nullptr) << objectId;
            if (device == nullptr)
                return nullptr;
            object.release();
            device->XsetName (name);
            return std::unique_ptr<T> (device);
        }

        // A network device the manager holds under its id (a Dante device
        // when asked); it stays until the manager is deleted or told.
        XPhysicalDevice* network (juce::uint64 id, const juce::String& name, bool dante = false)
        {
            nets.push_back (std::make_unique<FakeNetworkDevice> (id, name));
            auto& net = *nets.back();
            net.fakePhysical().dante = dante;
            auto* physical = net.physical.release();
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
            return physical;
        }

        // Removes the manager's device of the id and lets the message thread delete it.
        static void removeFromManager (juce::uint64 id)
        {
            XPhysicalDeviceManager::getInstance()->xremoveDevice (id);
            morixtest::runMessageLoopFor (20);
        }

        std::vector<std::string> lines (const char* prefix) const
        {
            std::vector<std::string> result;
            for (auto& line : log.levelAndTextLines (true))
                if (line.find (prefix) != std::string::npos)
                    result.push_back (line);
            return result;
        }

        morixtest::LogFileCapture log { 3 };
        ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowIOBoardConf_xml", cards },
            { "BernowDorvanDeviceComponentConf_xml", devices },
            { "BernowDeviceProcessorConf_xml", processors },
            { "BernowDeviceModelComponentConf_xml", deviceModels } } };
        // The manager (deleted in TearDown) holds the physical devices; their proxies live here until after.
        std::vector<std::unique_ptr<FakeNetworkDevice>> nets;
    };

    // The text a stream writer produced.
    template <class Write>
    std::string written (Write&& write)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (write (out));
        return out.toString().toStdString();
    }
}
