// The DSP compile of a two-core schematic of 1,024 modules with about 4,000
// links, 200 named project presets (50 of them held by every module) and
// 100 3rd-party entries, run end to end, and the even-split estimate with
// module recalculation on the same schematic; each against one plain walk
// that visits every module, link and parameter value once. Such a design is
// larger than a netlist's cores hold: the compile runs every pass up to the
// netlist's word limit and reports it, as it would for the user.
#include "devices/XBaseDevice.h"
#include "model/XModulePreset.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "BenchDSPDesign.h"
#include "BenchRatio.h"
#include <memory>

namespace
{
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
            BenchDSPDesign::loadLibraries (folder, {});

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, nullptr)));
            if (project == nullptr || schematic == nullptr || project->XgetPresetContainer() == nullptr)
                std::abort();
            for (int preset = 0; preset < 200; ++preset)
                project->XgetPresetContainer()->XaddProjectPresetData (preset, "Preset " + juce::String (preset), false);
            schematic->XsetParent (project.get());
            modules = BenchDSPDesign::fill (*schematic, links);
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
