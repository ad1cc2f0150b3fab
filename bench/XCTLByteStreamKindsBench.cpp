// One step of the byte-stream extractors and the combiner over 1,024-byte
// streams (four channels of 256 bytes each, the input updated every step,
// with the reports of every step) against one copy of the same 1,024 bytes
// into the value table.
#include "controllogic/XCTLCompilableComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "controllogic/modules/XCTLRuntimeValues.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLEngineHarness.h"
#include "support/ctl/XCTLLibraryRows.h"
#include "BenchRatio.h"
#include <memory>

namespace
{
    constexpr int kBytes = 1024;
    constexpr int kChannels = 4;

    juce::MemoryBlock stream (int size, int seed)
    {
        juce::MemoryBlock block ((size_t) size);
        for (int i = 0; i < size; ++i)
            block[i] = (char) ((i * 31 + seed) & 0xff);
        return block;
    }

    // One block of a kind with its drivers and sink, compiled and initialised.
    struct Block
    {
        explicit Block (int kind)
        {
            static const bool ready = []
            {
                juce::MessageManager::getInstance();
                XStartupObjects::XbuildProcessObjects();
                XSystemSettings::XgetSystemSettings().logToFile = false;
                return morixtest::loadServedLibraries (
                    { { "BernowCTLComponentConf_xml", morixtest::ctl::realLibraryRows ({ 800401, 800408, 800402 }) } });
            }();
            built = ready && bench.build (kind, kChannels, -1);
            if (! built)
                return;
            auto& m = *bench.module;
            for (int c = 0; c < kChannels; ++c)
            {
                // BEXTRA: bytes 256c to 256c + 255; BEXVAR: fixed fields 256 wide.
                m.XsetCurrentValueByKey ((c << 16) | 2, kind == 800401 ? c * 256 : 0);
                m.XsetCurrentValueByKey ((c << 16) | 3, kind == 800401 ? c * 256 + 255 : 256);
            }
            engine = std::make_unique<morixtest::ctl::XCTLEngineHarness> (*bench.document);
            juce::String errors;
            built = engine->compile (errors);
            engine->initialise();
        }

        morixtest::ctl::XCTLKindBench bench;
        std::unique_ptr<morixtest::ctl::XCTLEngineHarness> engine;
        bool built = false;
    };

    void stepExtractor (benchmark::State& state, int kind)
    {
        static Block fixed (800401), variable (800408);
        auto& block = kind == 800401 ? fixed : variable;
        const juce::var inputs[2] = { juce::var (stream (kBytes, 1)), juce::var (stream (kBytes, 2)) };
        int i = 0;
        for (auto _ : state)
        {
            block.engine->setInput (*block.bench.module, 0, inputs[i ^= 1]);
            block.engine->cycle();
            benchmark::DoNotOptimize (block.engine->takeReports());
        }
        state.counters["built"] = block.built ? 1 : 0;
    }

    void fixedExtractorStep (benchmark::State& state) { stepExtractor (state, 800401); }
    void variableExtractorStep (benchmark::State& state) { stepExtractor (state, 800408); }

    void combinerStep (benchmark::State& state)
    {
        static Block block (800402);
        juce::var parts[2][kChannels];
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < kChannels; ++c)
                parts[s][c] = juce::var (stream (kBytes / kChannels, s * 8 + c));
        int i = 0;
        for (auto _ : state)
        {
            i ^= 1;
            for (int c = 0; c < kChannels; ++c)
                block.engine->setInput (*block.bench.module, c, parts[i][c]);
            block.engine->cycle();
            benchmark::DoNotOptimize (block.engine->takeReports());
        }
        state.counters["built"] = block.built ? 1 : 0;
    }

    // The baseline: one copy of the 1,024 bytes into a value of the table.
    void copyOnce (benchmark::State& state)
    {
        const auto bytes = stream (kBytes, 1);
        juce::Array<juce::var> table;
        table.resize (4);
        for (auto _ : state)
        {
            table.set (2, juce::var (bytes));
            benchmark::DoNotOptimize (table.getReference (2));
        }
    }
}

BENCHMARK (fixedExtractorStep)->Unit (benchmark::kMicrosecond);
BENCHMARK (variableExtractorStep)->Unit (benchmark::kMicrosecond);
BENCHMARK (combinerStep)->Unit (benchmark::kMicrosecond);
BENCHMARK (copyOnce)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // A step copies the input, cuts it into copies for the outputs and writes
    // every stream as hexadecimal text for its report.
    return XrunBenchmarksWithRatios (argc, argv, { { "fixedExtractorStep", "copyOnce", 100.0 },
                                                   { "variableExtractorStep", "copyOnce", 100.0 },
                                                   { "combinerStep", "copyOnce", 100.0 } });
}
