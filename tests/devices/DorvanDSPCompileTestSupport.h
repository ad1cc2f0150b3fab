#pragma once
// The DSP devices' compile and push against physical devices of either
// family held by the manager, each over a recording proxy whose identity
// record a test fills, in a project whose control logic is a
// FakeControlSchematic. The outside tools (md5sum, xmllint) read the work
// files.
#include "DorvanDSPDeviceTestSupport.h"
#include "PanelDeviceTestSupport.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "support/fakes/FakeControlSchematic.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "text/XLocalisedText.h"
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace dspcompiletest
{
    using namespace dorvandsptest;
    using morixtest::fakes::FakeControlSchematic;
    using morixtest::fakes::FakeDorvanDSPDeviceProxy;
    using morixtest::fakes::FakeHalvorinDSPDeviceProxy;
    using morixtest::fakes::ScopedClassRegistration;
    using paneldevicetest::md5sumOf;

    // What one XcompileDevice call gave back; the outputs start at values
    // the device never writes, so that an untouched one shows.
    struct Compiled
    {
        bool result = false;
        bool target = true;
        juce::String name = "untouched";
        bool online = false;
        int kind = -7;
        juce::String errors;
        int code = -7;
    };

    inline Compiled compile (XBaseDevice& device, const XBaseDevice::XDeviceTargets& dspTargets = {})
    {
        Compiled c;
        c.result = device.XcompileDevice ({}, dspTargets, {}, {}, c.target, c.name, c.online, c.kind, c.errors, c.code);
        return c;
    }

    struct Pushed
    {
        bool result = false;
        juce::Array<XProjectPhysicalDeviceInterface*> devices;
        juce::String errors;
    };

    inline Pushed push (XBaseDevice& device, int mode = 0)
    {
        Pushed p;
        p.result = device.XpushDeviceDesign (p.devices, (juce::uint8) mode, 1, p.errors);
        return p;
    }

    inline juce::String withName (int message, const juce::String& name)
    {
        return XgetMessageText (message) + name + "\n";
    }

    inline juce::String notMapped (const juce::String& name)
    {
        return XgetMessageText (12) + name + XgetMessageText (15) + "\n";
    }

    inline bool hasNoRecords (XDSPBaseDevice& device)
    {
        return device.XgetNetlistRecord() == nullptr && device.XgetPresetRecord() == nullptr
            && device.XgetSchematicRecord() == nullptr && device.XgetThirdPartyConfigRecord() == nullptr;
    }

    enum : int
    {
        hardCoded = 701016, tooManyHardCoded = 701017, noProcessor = 701018, olderDSP = 701204,
        olderTypedCurrent = 700625, olderNoProcessor = 700626,
        genericProtocol = 2000001,
    };

    // The current family's card ids as a hard-coded list of the count.
    inline std::string cardList (int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? " " : "") + std::to_string (600100 + i);
        return text;
    }

    // A current-family model without a card choice of its own.
    inline std::string plainModel (int id, const std::string& extra)
    {
        return "    <DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"TEST_" + std::to_string (id)
             + "\" DESC=\"Test processor\" MANUFACTURER=\"Bernow\" MASTER_IO_CARD=\"CARD_3N64x64R1\""
               " CHILD=\"Dorvan569_Schematic.xml\" DSP_D_TYPE=\"1\" MAX_HW_CHNL=\"64\" MAX_SYS_CHNL=\"1\" MAX_CPU_CHNL=\"1\" "
             + extra + "/>\n";
    }

    // The DSP device libraries with the generic protocols, models with
    // hard-coded cards (3 and 25) and one whose processor is unknown, and an
    // older-family processor of one core whose template a test serves
    // (beside two older-family models without template: one of DSP type 1,
    // one whose processor is unknown).
    inline std::map<std::string, std::string> compileLibraries()
    {
        auto result = libraries();
        result["BernowGenericProtocolConf_xml"] = embeddedBody ("BernowGenericProtocolConf_xml");
        result["BernowDorvanDeviceComponentConf_xml"]
            += plainModel (hardCoded, "PROCESSOR=\"DORVAN_569_WIDE\" IOCARD_HARDCODE=\"" + cardList (3) + "\"")
             + plainModel (tooManyHardCoded, "PROCESSOR=\"DORVAN_569_WIDE\" IOCARD_HARDCODE=\"" + cardList (25) + "\"")
             + plainModel (noProcessor, "PROCESSOR=\"UNKNOWN_PROC\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\"")
             + "    <DEFINITION ID=\"701204\" NAME=\"OLDER_DSP\" DESC=\"Older processor\" MANUFACTURER=\"Halvorin Co\""
               " PROCESSOR=\"OLDER_PROC\" MASTER_IO_CARD=\"CARD_3N64x64R1\" CHILD=\"Older-Schematic.v1.xml\" DSP_D_TYPE=\"0\""
               " HW_PANEL_NAME=\"Older_HW\" MAX_HW_CHNL=\"12\" MAX_SYS_CHNL=\"2\" MAX_CPU_CHNL=\"3\" MAX_HW_MIC_PRE_CHNL=\"4\""
               " MAX_HW_LOGIC_OUT_CHNL=\"5\" NUM_IN=\"6\" NUM_OUT=\"7\" NUM_NET_IN=\"8\" NUM_NET_OUT=\"9\" NUM_LOG_IN=\"10\""
               " NUM_LOG_OUT=\"11\" EXPORT_DSG=\"TRUE\" IMPORT_DSG=\"TRUE\"/>\n"
               "    <DEFINITION ID=\"700625\" NAME=\"OLDER_TYPED_1\" DESC=\"Older processor\" MANUFACTURER=\"Halvorin Co\""
               " PROCESSOR=\"OLDER_PROC\" DSP_D_TYPE=\"1\" HW_PANEL_NAME=\"Typed_HW\" NUM_IN=\"6\" NUM_OUT=\"7\"/>\n"
               "    <DEFINITION ID=\"700626\" NAME=\"OLDER_BARE\" DESC=\"Older processor\" MANUFACTURER=\"Halvorin Co\""
               " PROCESSOR=\"UNKNOWN_PROC\" DSP_D_TYPE=\"0\" HW_PANEL_NAME=\"Bare_HW\" NUM_IN=\"1\" NUM_OUT=\"2\"/>\n";
        result["BernowDeviceProcessorConf_xml"]
            += "    <DEFINITION ID=\"610091\" NAME=\"OLDER_PROC\" NUM_OF_DSP_CORE=\"1\" MAX_MIPS=\"600000\""
               " MAX_MEM=\"41536 32762 14174 16384 0 14662 16777216\" SAMPLE_RATES=\"0 1\" MAX_AUDIO_IO=\"32\" MAX_NETWORK_IO=\"16\"/>\n";
        return result;
    }

    // A schematic that compiles and saves without writing its file.
    class VanishingSchematic : public morixtest::fakes::FakeSchematic
    {
    public:
        bool XcompileSchematic (XBaseDevice*, XDSPBernowNetlist*, XDSPBernowPreset*, XDSPBernow3rdPartyControlConfig*,
                                int&, juce::String&) override
        {
            return true;
        }
        bool XsaveSchematicXML (const juce::File& target, int) override { return ! target.exists() || target.deleteFile(); }
    };

    // A schematic whose save leaves a node where the file should be that
    // exists but that nobody can open for reading: a character device
    // without driver (root, who reads any plain file), else a plain file
    // without any permission.
    class UnreadableSchematic : public VanishingSchematic
    {
    public:
        bool XsaveSchematicXML (const juce::File& target, int option) override
        {
            if (! VanishingSchematic::XsaveSchematicXML (target, option))
                return false;
            const auto path = target.getFullPathName().toStdString();
            if (::mknod (path.c_str(), S_IFCHR | 0600, makedev (240, 0)) == 0)
                return true;
            return target.create() && ::chmod (path.c_str(), 0) == 0;
        }
    };

    inline juce::File dataFile (const juce::String& name)
    {
        return paneldevicetest::dataFolder().getChildFile (name);
    }

    class DSPCompileTest : public DorvanDSPDeviceTest
    {
    protected:
        void SetUp() override
        {
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            logic = dynamic_cast<FakeControlSchematic*> (project->XgetControlSchematic());
            ASSERT_NE (logic, nullptr);
        }

        void TearDown() override
        {
            project.reset();
            DorvanDSPDeviceTest::TearDown();
        }

        // A new device of the model in the project (which owns it).
        template <class T = XDorvanDSPDevice>
        T* add (int model, const juce::String& name = "Main")
        {
            auto device = make<T> (model, name, project.get());
            auto* raw = device.release();
            project->XaddChild (dynamic_cast<XBaseObject*> (raw));
            return raw;
        }

        // A processor on the network under the id, over a recording proxy of its family.
        template <class Physical, class Proxy, class Record>
        Proxy* network (juce::uint64 id, Record* record, bool online)
        {
            auto proxy = std::make_unique<Proxy> (record);
            proxy->XsetOnlineFlag (online);
            auto* raw = proxy.get();
            proxies.push_back (std::move (proxy));
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, new Physical (raw)));
            return raw;
        }

        FakeDorvanDSPDeviceProxy* dorvanNetwork (juce::uint64 id, bool online = true)
        {
            return network<XDorvanDSPPhysicalDevice, FakeDorvanDSPDeviceProxy> (id, physicaltest::dorvanRecord (id, "Rack"),
                                                                                online);
        }

        FakeHalvorinDSPDeviceProxy* halvorinNetwork (juce::uint64 id, bool online = true)
        {
            return network<XHalvorinDSPPhysicalDevice, FakeHalvorinDSPDeviceProxy> (
                id, physicaltest::halvorinRecord (id, "Older rack"), online);
        }

        ScopedDefinitions compileDefinitions { compileLibraries() };
        // Registered before the project is made, so that it makes the fake.
        ScopedClassRegistration logicClass
            = ScopedClassRegistration::of<FakeControlSchematic> (XClassKey::XControlSchematicContainer);
        // The proxies outlive the physical devices (the manager goes in TearDown).
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        std::unique_ptr<XProjectContainer> project;
        FakeControlSchematic* logic = nullptr;
    };
}
