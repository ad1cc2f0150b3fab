// One engine cycle over 1,000 chains of an adder, an if statement and a
// number-to-bytes convertor (3,000 blocks, each stepping every cycle) against
// the same arithmetic done directly on the value table with the same buffers.
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "controllogic/modules/XCTLRuntimeValues.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "model/XIO.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLEngineHarness.h"
#include "support/ctl/XCTLLibraryRows.h"
#include "BenchRatio.h"
#include <memory>

namespace
{
    constexpr int kChains = 1000;

    struct Chain
    {
        XCTLCompilableComponent* add;
        XCTLCompilableComponent* test;
        XCTLCompilableComponent* bytes;
    };

    // Schematic and engine shared by both cases. The constructor keeps a strict order: library
    // rows are loaded before blocks are created, links are made before compiling, and the engine
    // is initialised last.
    struct Fixture
    {
        Fixture()
        {
            juce::MessageManager::getInstance();
            XStartupObjects::XbuildProcessObjects();
            XSystemSettings::XgetSystemSettings().logToFile = false;
            morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml",
                                                morixtest::ctl::realLibraryRows ({ 800304, 800302, 800504 }) } });
            doc.reset (dynamic_cast<XControlSchematicContainer*> (
                XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
            for (int i = 0; i < kChains; ++i)
            {
                // Braced initialisers run left to right, so each chain adds its adder, test and
                // convertor to the schematic in that order, named A0, I0, B0 for the first.
                Chain chain { make (800304, "A" + juce::String (i)), make (800302, "I" + juce::String (i)),
                              make (800504, "B" + juce::String (i)) };
                // NIF: constant 1.0, operator 0 on its one channel; NTOB: one byte.
                chain.test->XsetCurrentValueByKey ((0 << 24) | (0 << 16) | 4, 1.0);
                link (chain.add, 0, chain.test, 0);
                // Output 0 of the test carries the number 1.0 or 0.0 and feeds the convertor. Its
                // logic result is on output 1, which stays unlinked.
                link (chain.test, 0, chain.bytes, 0);
                chains.push_back (chain);
            }
            juce::String errors;
            engine = std::make_unique<morixtest::ctl::XCTLEngineHarness> (*doc);
            compiled = engine->compile (errors);
            engine->initialise();
        }

        // Needs doc to be set already, because the block is created in it and added to it. The
        // input count is set here, before the caller links anything to input 0.
        XCTLCompilableComponent* make (int id, const juce::String& name)
        {
            auto* block = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (id, doc.get()));
            block->XsetNumberOfInputs (1);
            block->XsetName (name);
            block->XsetOwner (doc.get());
            doc->XaddChild (block);
            return block;
        }

        static void link (XCTLCompilableComponent* from, int output, XCTLCompilableComponent* to, int input)
        {
            from->XgetOutputPoint (output)->XcreateNewOutputLink (from->XgetComponentID(), output, to->XgetComponentID(), input);
        }

        // Declared before the engine, which is built on a reference to it, so that it is destroyed
        // after the engine.
        std::unique_ptr<XControlSchematicContainer> doc;
        std::vector<Chain> chains;
        std::unique_ptr<morixtest::ctl::XCTLEngineHarness> engine;
        bool compiled = false;
    };

    // Built on the first call, which both cases make before their timed loop, so construction and
    // compiling are not measured.
    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void harnessCycle (benchmark::State& state)
    {
        auto& f = fixture();
        // The loop flips this before using it, so the first cycle sees 2.0 and the next 1.0. The
        // test's constant is 1.0, so its result flips too and a new value runs down the whole
        // chain each cycle.
        double input = 1.0;
        int stepped = 0;
        for (auto _ : state)
        {
            // The adders' open inputs all read buffer 0.
            input = input == 1.0 ? 2.0 : 1.0;
            f.engine->setBuffer (0, input);
            stepped = f.engine->cycle();
            // Taken inside the loop so that the reports are part of the measured time, as the
            // texts are in directArithmetic.
            benchmark::DoNotOptimize (f.engine->takeReports());
        }
        // Check these two counters before trusting the ratio: compiled should be 1, and stepped,
        // taken from the last cycle, should cover all 3,000 blocks.
        state.counters["compiled"] = f.compiled ? 1 : 0;
        state.counters["stepped"] = stepped;
    }

    // The same work straight on the table: sum, thousandths comparison,
    // one-byte layout, with the blocks' buffers and report texts.
    void directArithmetic (benchmark::State& state)
    {
        // Uses the compiled fixture because the buffer numbers read below are those assigned to
        // its blocks.
        auto& f = fixture();
        auto& e = *f.engine;
        double input = 1.0;
        juce::StringArray texts;
        for (auto _ : state)
        {
            input = input == 1.0 ? 2.0 : 1.0;
            e.setBuffer (0, input);
            for (const auto& chain : f.chains)
            {
                // With a single input the sum is just that input, the value written to buffer 0
                // above.
                const double sum = (double) e.values[chain.add->XgetInputBuffer (0)];
                e.setBuffer (chain.add->XgetOutputBuffer (0), sum);
                texts.add (XCTLRuntimeValues::XnumberText (sum));
                // Compares in whole thousandths: 1.0 gives 1000 and matches, 2.0 gives 2000 and
                // does not. A sum of 1.0004 would also match, as 1000.4 is truncated to 1000.
                const bool match = XCTLRuntimeValues::XtruncateToInt (sum * 1000.0) == 1000;
                e.setBuffer (chain.test->XgetOutputBuffer (1), match);
                e.setBuffer (chain.test->XgetOutputBuffer (0), match ? 1.0 : 0.0);
                texts.add (XCTLRuntimeValues::XlogicText (match));
                const auto byte = (juce::uint8) XCTLRuntimeValues::XtruncateToInt (match ? 1.0 : 0.0);
                // MemoryBlock copies the byte, so the stored value does not depend on the local
                // variable.
                e.setBuffer (chain.bytes->XgetOutputBuffer (0), juce::var (juce::MemoryBlock (&byte, 1)));
                texts.add (XCTLRuntimeValues::XbytesText (juce::MemoryBlock (&byte, 1)));
            }
            benchmark::DoNotOptimize (texts);
            // Empties the list but keeps its storage, so later passes add their 3,000 texts
            // without growing the array again.
            texts.clearQuick();
        }
    }
}

BENCHMARK (harnessCycle)->Unit (benchmark::kMillisecond);
BENCHMARK (directArithmetic)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The limit is a multiple of the baseline: if directArithmetic took 0.5 ms, harnessCycle could
    // take up to 10 ms.
    return XrunBenchmarksWithRatios (argc, argv, { { "harnessCycle", "directArithmetic", 20.0 } });
}
