// One engine cycle over 1,000 logic blocks (AND, NOT and LDELAY in turn,
// each feeding the next; every AND's second input is the open input buffer,
// which changes at every cycle) against copying the same values through the
// value table once (each block's input value to its output buffer, with the
// flags), in the same execution order.
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLEngineHarness.h"
#include "support/ctl/XCTLTestRows.h"
#include "BenchRatio.h"
#include <memory>

namespace
{
    constexpr int kBlocks = 1000;

    struct Fixture
    {
        Fixture()
        {
            juce::MessageManager::getInstance();
            XStartupObjects::XbuildProcessObjects();
            XSystemSettings::XgetSystemSettings().logToFile = false;
            morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", morixtest::ctl::embeddedLibraryBody() } });
            doc.reset (dynamic_cast<XControlSchematicContainer*> (
                XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
            const int kinds[] = { 800100, 800102, 800104 };
            for (int i = 0; i < kBlocks; ++i)
            {
                auto* block = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (kinds[i % 3], doc.get()));
                block->XreConstructIOPointsFromDefinition();
                block->XsetName ("B" + juce::String (i));
                block->XsetOwner (doc.get());
                doc->XaddChild (block);
                if (! blocks.isEmpty())
                    blocks.getLast()->XgetOutputPoint (0)->XcreateNewOutputLink (blocks.getLast()->XgetComponentID(), 0,
                                                                                 block->XgetComponentID(), 0);
                blocks.add (block);
            }
            engine = std::make_unique<morixtest::ctl::XCTLEngineHarness> (*doc);
            juce::String errors;
            compiled = engine->compile (errors);
            engine->initialise();
            // Delays of 0: every queued edge is due at once, so the queues stay short.
            for (auto* block : blocks)
                if (block->XgetObjectID() == 800104)
                {
                    block->XsetControlParameterValue (255, 0, 2, "0");
                    block->XsetControlParameterValue (255, 0, 3, "0");
                }
            engine->cycle();
        }

        std::unique_ptr<XControlSchematicContainer> doc;
        juce::Array<XCTLCompilableComponent*> blocks;
        std::unique_ptr<morixtest::ctl::XCTLEngineHarness> engine;
        bool compiled = false;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void engineCycle (benchmark::State& state)
    {
        auto& f = fixture();
        bool value = false;
        int stepped = 0;
        for (auto _ : state)
        {
            value = ! value;
            f.engine->setBuffer (0, value);
            f.engine->setBuffer (f.blocks[0]->XgetInputBuffer (0), value);
            stepped = f.engine->cycle();
            f.engine->changedKeys.clearQuick();
            f.engine->changedValues.clearQuick();
        }
        state.counters["compiled"] = f.compiled ? 1 : 0;
        state.counters["stepped"] = stepped;
    }

    // Each block's first input value to its first output buffer, flags set.
    void copyThroughTable (benchmark::State& state)
    {
        auto& f = fixture();
        auto& e = *f.engine;
        bool value = false;
        for (auto _ : state)
        {
            value = ! value;
            e.setBuffer (0, value);
            e.setBuffer (f.blocks[0]->XgetInputBuffer (0), value);
            for (auto* block : e.order())
            {
                const int in = block->XgetInputBuffer (0), out = block->XgetOutputBuffer (0);
                e.values.set (out, e.values[in]);
                e.valid.set (out, 1);
                e.updated.set (out, 1);
            }
            e.updated.fill (0);
            benchmark::DoNotOptimize (e.values.getRawDataPointer());
        }
    }
}

BENCHMARK (engineCycle)->Unit (benchmark::kMicrosecond);
BENCHMARK (copyThroughTable)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "engineCycle", "copyThroughTable", 50.0 } });
}
