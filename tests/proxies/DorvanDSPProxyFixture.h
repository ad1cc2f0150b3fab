#pragma once
// A current-family DSP proxy against the real service and FakeDorvanDevice,
// with the process-wide DSP proxy manager and modes reset around each test.
// The fake holds a design the way a device does: the netlist, schematic and
// preset blocks, and the sizes and hashes its configuration reads report.
#include "DorvanProxyFixture.h"
#include "core/app/XSystemSettings.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XProxyModes.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanPreset.h"

namespace dorvandsptest
{
    using namespace dorvanproxytest;

    inline std::string debugLine (const std::string& text) { return "DEBUG|" + text; }
    inline std::string warningLine (const std::string& text) { return "WARNING|" + text; }

    inline const std::string kCheck = "XDorvanDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ";
    inline const std::string kCommand = "XDorvanDSPDeviceProxy->XperformRemoteCommand: ";
    inline const std::string kAlreadyRunning = "XDeviceProxy->xstartOnlineCheckProcess: --- Online checking already in progress! Skip this one.";

    // One preset slot as the device stores it (header and value segments).
    struct PresetSlot
    {
        std::string bytes;
        std::string hash;
    };

    inline PresetSlot presetSlot (juce::uint64 deviceId, int slot, int value)
    {
        XDSPDorvanPreset presets;
        presets.XresetPresets (deviceId);
        presets.XenablePreset ((juce::uint16) slot, "P" + juce::String (slot), false);
        presets.XwriteNextPresetValue ((juce::uint16) slot, "/DSP/Gain/3/1/0/0/1", value);
        PresetSlot made;
        made.hash = presets.XgenerateHash ((juce::uint16) slot).toStdString();
        juce::uint32 size = 0;
        const auto* data = presets.XgetFilledPresetBuffer ((juce::uint16) slot, size);
        made.bytes.assign ((const char*) data, size);
        return made;
    }

    // The schematic bytes the proxy exports (the length is known only after the call).
    inline std::string schematicCopyOf (const XDorvanDSPDeviceProxy& proxy)
    {
        int length = 0;
        const auto* data = static_cast<const char*> (proxy.XgetDeviceSchematic().XgetData (length));
        return data != nullptr ? std::string (data, (size_t) length) : std::string();
    }

    class DorvanDSPTest : public DorvanProxyTest
    {
    protected:
        void SetUp() override
        {
            DorvanProxyTest::SetUp();
            XProxyModes::XdorvanOnlineCheckMode() = 0;
            XProxyModes::XdorvanDeviceFileCheckMode() = 0;
            XSystemSettings::XgetSystemSettings().dspPeriodicRead = 0;
            XDSPProxyManager::xuseServicesForTests (&t->service, nullptr);
            dsp = std::make_unique<XDorvanDSPDeviceProxy> (newRecord().release());
            dsp->XobjectInitialize();
            probe.watch (dsp.get());
        }

        void TearDown() override
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            probe.watch (nullptr);
            dsp.reset();
            XDSPProxyManager::deleteInstance();
            XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
            XProxyModes::XdorvanOnlineCheckMode() = 0;
            XProxyModes::XdorvanDeviceFileCheckMode() = 1;
            XSystemSettings::XgetSystemSettings().dspPeriodicRead = 0;
            DorvanProxyTest::TearDown();
        }

        XDorvanDeviceID& dspRecord() { return *dynamic_cast<XDorvanDeviceID*> (dsp->XgetDeviceID()); }
        juce::int64 deviceId() { return (juce::int64) dspRecord().XgetDeviceID(); }

        // A maker's text-protocol id of this device for a target path, its
        // key computed (null when the path is none).
        std::unique_ptr<XDSPBernowParameterID> textId (const std::string& path)
        {
            auto id = std::make_unique<XDSPBernowParameterID>();
            id->XsetDSPType (1);
            if (! id->XparseTargetPath (path))
                return nullptr;
            id->XsetDevicePhysicalID (deviceId());
            id->XgetPackedID();
            return id;
        }

        // The configuration the device reports (sizes as the unsigned text it sends).
        void reportConfig (juce::uint32 netlistSize, const std::string& netlistHash, juce::uint32 schematicSize,
                           const std::string& schematicHash)
        {
            fake.setValue (0, "/Dev/Netlist/Size", std::to_string ((juce::int32) netlistSize));
            fake.setValue (0, "/Dev/Netlist/Hash", netlistHash);
            fake.setValue (0, "/Dev/Schematic/Size", std::to_string ((juce::int32) schematicSize));
            fake.setValue (0, "/Dev/Schematic/Hash", schematicHash);
        }

        // A whole design on the device: netlist, schematic and presets.
        void putDesign (const std::string& netlist, const std::string& schematic, const std::map<int, PresetSlot>& presets = {})
        {
            fake.setBlock (0, "/Dev/Netlist", netlist);
            fake.setBlock (0, "/Dev/Schematic", schematic);
            // The schematic's hash is its MD5, as the push reports it; the
            // netlist's is a text the device keeps.
            reportConfig ((juce::uint32) netlist.size(), "NH-" + std::to_string (netlist.size()), (juce::uint32) schematic.size(),
                          XUtility::XgetMD5String (schematic.data(), schematic.size()).toStdString());
            for (const auto& [slot, p] : presets)
                fake.setBlock (0, "/Dev/Preset/" + std::to_string (slot + 1), p.bytes);
        }

        // Control frames since the given count whose text starts so.
        size_t countFrom (size_t first, const std::string& start) const
        {
            size_t n = 0;
            for (const auto& f : framesFrom (first))
                if (f.compare (0, start.size(), start) == 0)
                    ++n;
            return n;
        }

        std::unique_ptr<XDorvanDSPDeviceProxy> dsp;
    };
}
