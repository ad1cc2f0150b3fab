// The control-logic compile on large documents: the pre-compile with the
// buffer assignment and the file save, on 1,000 and 20,000 blocks as a chain
// (each block feeding the next: as many hops as blocks) and as a wide fan
// (one block feeding all others: two hops), each against one plain walk of
// the same blocks and links in the same order (blocks by hop, then child
// order, without scanning every child once per hop). And the netlist writer
// on the 1,000-block chain against appending the same segments directly.
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPTargetPath.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLTestRows.h"
#include "BenchRatio.h"
#include <map>
#include <memory>

namespace
{
    struct Document
    {
        std::unique_ptr<XControlSchematicContainer> doc;
        juce::Array<XCTLCompilableComponent*> blocks;
    };

    Document build (int count, bool fan)
    {
        Document d;
        d.doc.reset (dynamic_cast<XControlSchematicContainer*> (
            XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
        for (int i = 0; i < count; ++i)
        {
            auto* block = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (800100, d.doc.get()));
            block->XreConstructIOPointsFromDefinition();
            block->XsetName ("B" + juce::String (i));
            block->XsetOwner (d.doc.get());
            d.doc->XaddChild (block);
            d.blocks.add (block);
        }
        for (int i = 1; i < count; ++i)
        {
            auto* from = fan ? d.blocks[0] : d.blocks[i - 1];
            from->XgetOutputPoint (0)->XcreateNewOutputLink (from->XgetComponentID(), 0, d.blocks[i]->XgetComponentID(), 0);
        }
        return d;
    }

    struct Fixture
    {
        Fixture()
        {
            juce::MessageManager::getInstance();
            XStartupObjects::XbuildProcessObjects();
            XSystemSettings::XgetSystemSettings().logToFile = false;
            folder.createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
            morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", morixtest::ctl::kTestRows } });
            XObjectFactory::XregisterClass<XCTLCompilableComponent> (XClassKey::XCTLAND____CComponent);
            for (int count : { 1000, 20000 })
                for (bool fan : { false, true })
                    documents[{ count, fan }] = build (count, fan);
        }
        juce::TemporaryFile temporary { "ctlcompilebench" };
        juce::File folder { temporary.getFile() };
        std::map<std::pair<int, bool>, Document> documents;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void compileAndSave (benchmark::State& state, int count, bool fan)
    {
        auto& d = fixture().documents[{ count, fan }];
        const auto target = fixture().folder.getChildFile ("ProjectControlSchematic.xml").getFullPathName();
        bool ok = false;
        for (auto _ : state)
        {
            juce::String text, errors;
            int code = 0;
            ok = d.doc->XsaveCompiledSchematic (target, {}, {}, text, code, errors);
            benchmark::DoNotOptimize (text);
        }
        state.counters["ok"] = ok ? 1 : 0;
        state.counters["maxIOBuf"] = d.doc->XgetMaxIOBuffer();
    }

    // The blocks once in execution order and each of their links once.
    void plainWalk (benchmark::State& state, int count, bool fan)
    {
        auto& d = fixture().documents[{ count, fan }];
        for (auto _ : state)
        {
            std::vector<std::vector<XCTLCompilableComponent*>> byHop ((size_t) count + 1);
            for (auto* block : d.blocks)
                byHop[(size_t) juce::jlimit (0, count, block->XgetModuleHopCount())].push_back (block);
            juce::int64 sum = 0;
            for (const auto& hop : byHop)
                for (auto* block : hop)
                    for (int k = 0; k < block->XgetNumberOfOutputs(); ++k)
                        for (auto* link : block->XgetOutputPoint (k)->XgetOutputLinks())
                            sum += link->XgetDestinationID();
            benchmark::DoNotOptimize (sum);
        }
    }

    void netlistWriter (benchmark::State& state)
    {
        auto& d = fixture().documents[{ 1000, false }];
        juce::uint32 parameters = 0;
        for (auto _ : state)
        {
            XDSPDorvanNetlist netlist;
            netlist.XinitializeNetlistHeader (1, 1);
            juce::uint32 meters = 0;
            parameters = 0;
            int code = 0;
            juce::String errors;
            benchmark::DoNotOptimize (d.doc->XgenerateNetlistParam (parameters, meters, &netlist, code, errors));
        }
        state.counters["parameters"] = parameters;
    }

    // The same segments (two per block: "In State" of channel 0 and 1, then
    // "Out State"), keys built and appended straight to the netlist.
    void directSegments (benchmark::State& state)
    {
        auto& d = fixture().documents[{ 1000, false }];
        for (auto _ : state)
        {
            XDSPDorvanNetlist netlist;
            netlist.XinitializeNetlistHeader (1, 1);
            for (auto* block : d.blocks)
            {
                const auto id = block->XgetComponentID();
                netlist.XaddNextStringSegmentToBuffer (XcreateDSPParameterID (1, "AND____C", id, 9, 0, 0, 0), "0");
                netlist.XaddNextStringSegmentToBuffer (XcreateDSPParameterID (1, "AND____C", id, 9, 1, 0, 0), "0");
                netlist.XaddNextStringSegmentToBuffer (XcreateDSPParameterID (1, "AND____C", id, 9, 255, 0, 1), "0");
            }
            benchmark::DoNotOptimize (netlist.XgetParameterBytesUsed());
        }
    }
}

BENCHMARK_CAPTURE (compileAndSave, chain1000, 1000, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (compileAndSave, fan1000, 1000, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (compileAndSave, chain20000, 20000, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (compileAndSave, fan20000, 20000, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (plainWalk, chain1000, 1000, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (plainWalk, fan1000, 1000, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (plainWalk, chain20000, 20000, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (plainWalk, fan20000, 20000, true)->Unit (benchmark::kMillisecond);
BENCHMARK (netlistWriter)->Unit (benchmark::kMillisecond);
BENCHMARK (directSegments)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The compile also writes the whole file (about 1 KB per block), which
    // the walk does not: the limits allow for it.
    return XrunBenchmarksWithRatios (argc, argv,
                                     { { "compileAndSave/chain1000", "plainWalk/chain1000", 5000.0 },
                                       { "compileAndSave/fan1000", "plainWalk/fan1000", 5000.0 },
                                       { "compileAndSave/chain20000", "plainWalk/chain20000", 5000.0 },
                                       { "compileAndSave/fan20000", "plainWalk/fan20000", 5000.0 },
                                       { "netlistWriter", "directSegments", 10.0 } });
}
