// The DSP compile of a two-core schematic of 1,024 modules with about 4,000
// links, 200 named project presets (50 of them held by every module) and
// 100 3rd-party entries, run end to end, and the even-split estimate with
// module recalculation on the same schematic; each against one plain walk
// that visits every module, link and parameter value once. Such a design is
// larger than a netlist's cores hold: the compile runs every pass up to the
// netlist's word limit and reports it, as it would for the user.
#include "core/app/XDialogs.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XBaseDevice.h"
#include "dsp/XDSPCompilableComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"
#include "model/XModulePreset.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XUniqueName.h"
#include "BenchRatio.h"
#include <map>
#include <memory>
#include <string>

namespace
{
    constexpr int kModules = 1024;
    constexpr int kChannels = 4;

    std::map<std::string, std::string>& served()
    {
        static std::map<std::string, std::string> texts;
        return texts;
    }

    std::string library (const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW><BERNOW_HEADER XML_TYPE=\"4\"/><LIBRARY>" + body
             + "</LIBRARY></BERNOW>\n";
    }

    // A device of no family with a processor every module runs on.
    class BenchDevice : public XBaseDevice
    {
    public:
        juce::String XgetProcessorName() override { return "PROC"; }
    };

    struct Fixture
    {
        Fixture()
        {
            juce::MessageManager::getInstance();
            XStartupObjects::XbuildProcessObjects();
            folder.createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
            XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });

            for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
                served()[step.resourceName] = library ({});
            served()["BernowDSPComponentConf_xml"] = library (
                "<DEFINITION ID=\"20\" NAME=\"Proc\"><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"/>"
                "<DSP_DORVAN_MIPS CH_ONLY=\"TRUE\" MIPS_1_CH=\"100\" MIPS_ADD_CH=\"100\" MEM_BASE=\"8 0 0 0 0 0 0\"/>"
                "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" DEFAULT=\"0\" DUPLICATE_POLICY=\"CHANNEL\" MODTYPE=\"3\" VT=\"0\"/></DEFINITION>");
            XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
            {
                auto it = served().find (name.toStdString());
                if (it == served().end())
                    return nullptr;
                size = (int) it->second.size() + 1;
                return it->second.c_str();
            });
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
            XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries();
            XResources::XresetOverride();

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, nullptr)));
            if (project == nullptr || schematic == nullptr || project->XgetPresetContainer() == nullptr)
                std::abort();
            for (int preset = 0; preset < 200; ++preset)
                project->XgetPresetContainer()->XaddProjectPresetData (preset, "Preset " + juce::String (preset), false);
            schematic->XsetParent (project.get());
            schematic->XsetDSPType (1, 2);
            schematic->XsetMemoryLimits (1000000000u, { 100000000u, 0, 0, 0, 0, 0, 0 }, 64, 64, {});

            XUniqueName names;
            int entries = 0;
            for (int i = 0; i < kModules; ++i)
            {
                auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (20, schematic.get()));
                module->XsetNumberOfInputs (kChannels);
                module->XreConstructIOPointsFromDefinition();
                schematic->XaddChild (module);
                for (int preset = 0; preset < 50; ++preset)
                    module->XsetCurrentValueToPreset (preset * 4);
                modules.add (module);
            }
            for (int i = 0; i + 1 < kModules; ++i)
                for (int k = 0; k < kChannels; ++k)
                {
                    ++links;
                    modules[i]->XgetOutputPoint (k)->XcreateNewOutputLink (modules[i]->XgetComponentID(), k,
                                                                           modules[i + 1]->XgetComponentID(), k);
                }
            for (int i = 0; i < 100; ++i)
                schematic->XaddThirdPartyControl ((3 << 24) | ((i % kChannels) << 16) | 1,
                                                  modules[i]->XgetComponentID(), "Entry " + juce::String (i), names, entries);
        }

        juce::TemporaryFile temporary { "compilebench" };
        juce::File folder { temporary.getFile() };
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XSchematicContainer> schematic;
        juce::Array<XDSPCompilableComponent*> modules;
        BenchDevice device;
        int links = 0;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void compile (benchmark::State& state)
    {
        auto& f = fixture();
        int code = 0;
        juce::String text;
        for (auto _ : state)
        {
            XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
            netlist->XinitializeNetlistHeader (1, 2);
            XDSPDorvanPreset presets;
            presets.XresetPresets (1);
            XDSPDorvan3rdPartyControlConfig config;
            code = 0;
            text.clear();
            f.schematic->XsetEstimateStale (true);
            benchmark::DoNotOptimize (f.schematic->XcompileSchematic (&f.device, netlist.get(), &presets, &config, code, text));
        }
        state.counters["links"] = f.links;
        state.counters["code"] = code;
    }

    void estimate (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            f.schematic->XsetEstimateStale (true);
            f.schematic->XupdateResourceEstimate (true);
        }
    }

    // Every module, each of its links and each current value, once.
    void plainWalk (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            juce::int64 sum = 0;
            for (auto* module : f.modules)
            {
                sum += module->XgetComponentID();
                for (int k = 0; k < module->XgetNumberOfOutputs(); ++k)
                    sum += module->XgetOutputPoint (k)->XgetOutputLinks().size();
                if (auto* values = module->XgetCurrentValues())
                    sum += values->XgetNumValues();
            }
            benchmark::DoNotOptimize (sum);
        }
    }
}

BENCHMARK (compile)->Unit (benchmark::kMillisecond);
BENCHMARK (estimate)->Unit (benchmark::kMillisecond);
BENCHMARK (plainWalk)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "compile", "plainWalk", 1000.0 }, { "estimate", "plainWalk", 100.0 } });
}
