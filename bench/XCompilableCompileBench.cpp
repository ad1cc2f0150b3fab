// Numbering, buffer assignment and release of a DSP schematic's modules
// against one plain walk over the same objects.
//
// The schematic: 1,024 modules in 32 layers of 32; every module of a layer
// past the first reads each of its four inputs from an output of the layer
// before (3,968 links); the first layer are signal sources. One compile is:
// the compile initialisation of every module, XcompileObject from the
// sources, then XassignIOBuffer on every module in hop order with the
// main-family allocator pair current, both passes through the whole-schematic
// compile (XCompilableSchematic) as the product's compile drivers run them.
// The baseline visits every module, every point and every link once: of an
// input point it reads its connection and the link that feeds it, of an
// output point its links, and of a link its destination. (The compile reads
// and writes every input point too: the initialisation resets it, the check
// against the kept arrays reads it and the write-back gives it its hop count
// and buffer. A walk over the outputs alone read about half the point objects
// the compile must, small enough to stay in a 1 MB second-level cache, so its
// time hung on whether it did.)
#include "BenchRatio.h"
#include "model/XCompilableComponent.h"
#include "model/XCompilableIO.h"
#include "model/XCompilableSchematic.h"
#include "model/XContainerInterface.h"
#include "model/XLink.h"
#include "model/XNamedComponent.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
    constexpr int kLayers = 32;
    constexpr int kPerLayer = 32;
    constexpr int kPoints = 4;

    // A module kind drawing its buffers from the current allocators: audio
    // points from the audio pool, empty points the reserved ids.
    class BenchModule : public XCompilableComponent
    {
    public:
        bool XisSignalSource() override { return source; }
        juce::uint16 XgetNextIOBuffer (int, juce::uint16&, juce::uint16&) override
        {
            return XUniqueAudioIOBufferID::XgetNextIOBufferID();
        }
        void XreleaseIOBuffer (int, juce::uint16 id) override { XUniqueAudioIOBufferID::XreleaseIOBufferID (id); }
        juce::uint16 XgetEmptyInputIOBuffer (int, juce::uint16&, juce::uint16&) override
        {
            return XUniqueAudioIOBufferID::XgetCurrent()->XgetFirstReservedID();
        }
        juce::uint16 XgetEmptyOutputIOBuffer (int, juce::uint16&, juce::uint16&) override
        {
            return XUniqueAudioIOBufferID::XgetCurrent()->XgetSecondReservedID();
        }
        void build (bool inputs)
        {
            for (int i = 0; inputs && i < kPoints; ++i)
                XappendInputPoint (point (XIO::XINPUT));
            for (int i = 0; i < kPoints; ++i)
                XappendOutputPoint (point (XIO::XOUTPUT));
        }
        bool source = false;

    private:
        XIO* point (int direction)
        {
            auto* p = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, this));
            p->XsetDirection (direction);
            return p;
        }
    };

    // The schematic: resolves component ids for the links.
    class Schematic : public XNamedComponent, public XContainerInterface
    {
    public:
        Schematic()
        {
            std::mt19937 random (7);
            for (int layer = 0; layer < kLayers; ++layer)
                for (int n = 0; n < kPerLayer; ++n)
                {
                    auto module = std::make_unique<BenchModule>();
                    module->XsetParent (this);
                    module->XobjectInitialize();
                    module->XsetComponentID ((juce::uint16) (modules.size() + 1));
                    module->source = layer == 0;
                    module->build (layer > 0);
                    module->XsetOwner (this);
                    modules.push_back (std::move (module));
                }
            for (int layer = 1; layer < kLayers; ++layer)
                for (int n = 0; n < kPerLayer; ++n)
                {
                    auto& to = *modules[(size_t) (layer * kPerLayer + n)];
                    for (int i = 0; i < kPoints; ++i)
                    {
                        auto& from = *modules[(size_t) ((layer - 1) * kPerLayer + (int) (random() % kPerLayer))];
                        const int output = (int) (random() % kPoints);
                        from.XgetOutputPoint (output)->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), i);
                    }
                }
        }

        ~Schematic() override
        {
            for (auto& m : modules)
                m->XdisconnectAll();
        }

        int compile()
        {
            XUniqueDorvanAudioIOBufferID audio (0x1000);
            XUniqueDorvanLogicIOBufferID logic (0x1000);
            XScopedIOBufferIDAllocators current (&audio, &logic);
            std::vector<XCompilableComponent*> list;
            list.reserve (modules.size());
            for (auto& m : modules)
                list.push_back (m.get());
            XCompilableSchematic schematic (list, [] (XCompilableComponent& m) { m.XresetCompileState(); });
            schematic.XnumberModules();
            std::vector<XCompilableComponent*> order (list);
            std::stable_sort (order.begin(), order.end(),
                              [] (auto* a, auto* b) { return a->XgetModuleHopCount() < b->XgetModuleHopCount(); });
            juce::uint16 largestAudio = audio.XgetLargestIOBufferID(), largestLogic = logic.XgetLargestIOBufferID();
            schematic.XassignBuffers (order, largestAudio, largestLogic);
            return order.back()->XgetModuleHopCount();
        }

        int walk() const
        {
            int sum = 0;
            for (auto& m : modules)
            {
                sum += m->XgetComponentID();
                for (int i = 0; i < m->XgetNumberOfInputs(); ++i)
                {
                    const auto* point = m->XgetInputPoint (i);
                    sum += point->XisConnected() && point->XgetInputLink() != nullptr ? 1 : 0;
                }
                for (int i = 0; i < m->XgetNumberOfOutputs(); ++i)
                    for (auto* link : m->XgetOutputPoint (i)->XgetOutputLinks())
                        sum += link->XgetDestinationComponent()->XgetComponentID() + link->XgetDestinationIndex();
            }
            return sum;
        }

        int links() const
        {
            int n = 0;
            for (auto& m : modules)
                for (int i = 0; i < m->XgetNumberOfOutputs(); ++i)
                    n += m->XgetOutputPoint (i)->XgetOutputLinks().size();
            return n;
        }

        // --- the container as the links see it ------------------------------------------
        bool XloadContainerXML (const juce::XmlElement&) override { return true; }
        bool XsaveContainerXML (juce::OutputStream&, bool, int, bool) override { return true; }
        bool XwriteContainerSizeAttributes (juce::OutputStream&) override { return true; }
        void XreadContainerSizeAttributes (const juce::XmlElement&) override {}
        void XsetLoading (bool) override {}
        bool XclaimChildName (const juce::String&) override { return true; }
        bool XreleaseChildName (const juce::String&) override { return true; }
        int XgetContainerWidth() const override { return 0; }
        int XgetContainerHeight() const override { return 0; }
        bool XisSheet() const override { return false; }
        XBaseObject* XgetChildByOrder (int&) override { return nullptr; }
        XBaseObject* XgetChildByCompID (juce::uint16 id) override
        {
            return id >= 1 && id <= modules.size() ? modules[(size_t) id - 1].get() : nullptr;
        }
        bool XcheckLinkTagName (const juce::String&, XIO*) override { return true; }

        std::vector<std::unique_ptr<BenchModule>> modules;
    };

    Schematic& schematic()
    {
        static Schematic s;
        return s;
    }

    void compileSchematic (benchmark::State& state)
    {
        auto& s = schematic();
        for (auto _ : state)
            benchmark::DoNotOptimize (s.compile());
    }

    void plainWalk (benchmark::State& state)
    {
        auto& s = schematic();
        for (auto _ : state)
            benchmark::DoNotOptimize (s.walk());
    }

    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            for (const auto& run : runs)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns (runs);
        }

        double ratio (const std::string& measured, const std::string& baseline) const
        {
            const auto m = times.find (measured), b = times.find (baseline);
            if (m == times.end() || b == times.end() || b->second <= 0.0)
                return -1.0;
            return m->second / b->second;
        }

    private:
        std::map<std::string, double> times;
    };
}

BENCHMARK (compileSchematic);
BENCHMARK (plainWalk);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    std::printf ("modules %d, links %d, hops %d\n", (int) schematic().modules.size(), schematic().links(), schematic().compile());
    XprintMemoryReadLatency ("before the runs");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    XprintMemoryReadLatency ("after the runs");
    const double r = reporter.ratio ("compileSchematic", "plainWalk");
    std::printf ("ratio compileSchematic / plainWalk: %.2f (expected within 10)\n", r);
    benchmark::Shutdown();
    return 0;
}
