// The main-family DSP device compile (records from 200 project presets, the
// schematic compile, the work file and the hash comparison with an online
// device) of a device holding the compile benchmark's schematic: two cores,
// 1,024 modules with about 4,000 links, 50 presets held by every module and
// 100 3rd-party entries; against the schematic compile of the same schematic
// alone. Such a design is larger than a netlist's cores hold, so both run
// every pass up to the netlist's word limit and report it, as the user sees.
// The device's share is mostly its preset record: each of the 200 named
// project presets takes a slot of 0x100050 bytes, filled before the compile.
#include "devices/XDorvanDSPDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDorvanDeviceID.h"
#include "BenchDSPDesign.h"
#include "BenchRatio.h"
#include <memory>

namespace
{
    constexpr int kDeviceModel = 702105;
    constexpr juce::uint64 kDeviceId = 0x5021;

    struct Fixture
    {
        Fixture()
        {
            BenchDSPDesign::loadLibraries (
                folder,
                { { "BernowDeviceProcessorConf_xml",
                    "<DEFINITION ID=\"610090\" NAME=\"PROC\" NUM_OF_DSP_CORE=\"2\" MAX_MIPS=\"1000000000\""
                    " MAX_MEM=\"100000000 0 0 0 0 0 0\" MAX_AUDIO_IO=\"64\" MAX_NETWORK_IO=\"64\"/>" },
                  { "BernowDorvanDeviceComponentConf_xml",
                    "<DEFINITION ID=\"702105\" NAME=\"BENCH_DSP\" DESC=\"Processor\" PROCESSOR=\"PROC\" DSP_D_TYPE=\"1\"/>" } });

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            device = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (kDeviceModel, project.get()));
            if (project == nullptr || device == nullptr || project->XgetPresetContainer() == nullptr)
                std::abort();
            project->XaddChild (device);
            for (int preset = 0; preset < 200; ++preset)
                project->XgetPresetContainer()->XaddProjectPresetData (preset, "Preset " + juce::String (preset), false);

            schematic = dynamic_cast<XSchematicContainer*> (
                XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, static_cast<XCardConnectivityComponent*> (device)));
            if (schematic == nullptr)
                std::abort();
            device->XaddChild (schematic);
            int links = 0;
            BenchDSPDesign::fill (*schematic, links);

            // An online processor on the network, so that the comparison runs too.
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID (kDeviceId);
            record->XsetName ("Rack");
            proxy = std::make_unique<XDorvanDSPDeviceProxy> (record);
            proxy->XsetOnlineFlag (true);
            if (! XPhysicalDeviceManager::getInstance()->XaddDevice (kDeviceId, new XDorvanDSPPhysicalDevice (proxy.get()))
                || ! device->XmapPhysicalDevice (kDeviceId))
                std::abort();
        }

        ~Fixture()
        {
            // The device leaves the physical device, which goes before its proxy.
            project.reset();
            XPhysicalDeviceManager::deleteInstance();
        }

        juce::TemporaryFile temporary { "devicecompilebench" };
        juce::File folder { temporary.getFile() };
        std::unique_ptr<XDorvanDSPDeviceProxy> proxy;
        std::unique_ptr<XProjectContainer> project;
        XDorvanDSPDevice* device = nullptr;
        XSchematicContainer* schematic = nullptr;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void deviceCompile (benchmark::State& state)
    {
        auto& f = fixture();
        int status = 0, kind = 0;
        for (auto _ : state)
        {
            bool target = false, online = false;
            juce::String name, text;
            status = 0;
            f.schematic->XsetEstimateStale (true);
            benchmark::DoNotOptimize (f.device->XcompileDevice ({}, { { 1, kDeviceId } }, {}, {}, target, name, online,
                                                                kind, text, status));
        }
        state.counters["status"] = status;
    }

    void schematicCompile (benchmark::State& state)
    {
        auto& f = fixture();
        int code = 0;
        juce::String text;
        for (auto _ : state)
        {
            XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
            netlist->XinitializeNetlistHeader (kDeviceId, 2);
            XDSPBernowPreset::Ptr presets = new XDSPDorvanPreset();
            presets->XsetDeviceID (kDeviceId);
            XDSPBernow3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
            code = 0;
            text.clear();
            f.schematic->XsetEstimateStale (true);
            benchmark::DoNotOptimize (
                f.schematic->XcompileSchematic (f.device, netlist.get(), presets.get(), config.get(), code, text));
        }
        state.counters["code"] = code;
    }
}

BENCHMARK (deviceCompile)->Unit (benchmark::kMillisecond);
BENCHMARK (schematicCompile)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "deviceCompile", "schematicCompile", 20.0 } });
}
