// DSP netlists:
//  - XgenerateHash of a two-core netlist against the framework's MD5 of the
//    same 16,384 bytes (within 1.1x);
//  - building a full two-core netlist (initialise, 2 x 4,000 module words,
//    2,048 id pairs, 5,000 parameter segments, finalise, hash) against
//    allocating and 0xFF-filling a buffer of that size plus the same MD5
//    (anything above 5x is worth a look).
#include "records/XDSPDorvanNetlist.h"
#include "BenchRatio.h"
#include <cstring>
#include <vector>

namespace
{
    constexpr juce::uint32 kCores = 2;
    constexpr int kWordsPerCore = 4000;
    constexpr int kIdPairs = 2048;
    constexpr int kSegments = 5000;

    // Built on the first call and kept, so a caller that fetches it before its loop leaves the
    // string building untimed. The running index makes every target distinct: i = 100 gives
    // "/DSP/Module_3/100/3/4/0/20".
    const std::vector<juce::String>& targets()
    {
        static const std::vector<juce::String> t = []
        {
            std::vector<juce::String> v;
            for (int i = 0; i < kSegments; ++i)
                v.push_back ("/DSP/Module_" + juce::String (i % 97) + "/" + juce::String (i) + "/3/" + juce::String (i % 16) + "/0/" + juce::String (i % 40));
            return v;
        }();
        return t;
    }

    void hashNetlist (benchmark::State& state)
    {
        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (1, kCores);
        // The low bit of i picks the core, so each of the two gets 2,000 words, half of what
        // buildNetlist writes.
        for (int i = 0; i < kWordsPerCore; ++i)
            netlist->XwriteBinaryDataArray ((juce::uint32) (i & 1), (juce::uint16) i);
        for (auto _ : state)
            benchmark::DoNotOptimize (netlist->XgenerateHash());
    }

    void hashBaseline (benchmark::State& state)
    {
        // The size follows the netlist's own region constant, so both sides hash equal lengths if
        // that changes. The fill value is arbitrary, as MD5 does the same work for any content.
        std::vector<juce::uint8> bytes (kCores * XDSPDorvanNetlist::kRegionSize, 0x5A);
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::MD5 (bytes.data(), bytes.size()).toHexString());
    }

    void buildNetlist (benchmark::State& state)
    {
        // Fetched ahead of the loop to keep the making of 5,000 strings out of the first
        // iteration's time.
        const auto& t = targets();
        for (auto _ : state)
        {
            // A fresh netlist each time, so its allocation and release are part of the measured
            // build.
            XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
            netlist->XinitializeNetlistHeader (1, kCores);
            for (juce::uint32 core = 0; core < kCores; ++core)
            {
                netlist->XsetHeaderNumOfModule (core, 1024);
                // 4,000 words of 16 bits come to 8,000 bytes, just under the 8,192 per core that
                // make up the 16,384 hashed.
                for (int i = 0; i < kWordsPerCore; ++i)
                    netlist->XwriteBinaryDataArray (core, (juce::uint16) i);
            }
            for (int i = 0; i < kIdPairs; ++i)
            {
                netlist->XaddPermID ((juce::uint16) i);
                netlist->XaddDynamicID ((juce::uint16) (i + 1));
            }
            for (int i = 0; i < kSegments; ++i)
                netlist->XaddNextNumericSegment (t[(size_t) i], i);
            // Finalising comes after all the content is in and before the hash is taken.
            netlist->XfinalizeNetlist();
            benchmark::DoNotOptimize (netlist->XgenerateHash());
        }
    }

    void buildBaseline (benchmark::State& state)
    {
        // The buffer covers the sections as well as the core regions, but the MD5 below reads the
        // regions only.
        const size_t size = kCores * XDSPDorvanNetlist::kRegionSize + XDSPDorvanNetlist::kSectionsSize;
        for (auto _ : state)
        {
            juce::HeapBlock<juce::uint8> buffer (size);
            // HeapBlock leaves its memory uninitialised here, so the fill also gives the hash
            // defined bytes to read.
            std::memset (buffer.get(), 0xFF, size);
            benchmark::DoNotOptimize (juce::MD5 (buffer.get(), kCores * XDSPDorvanNetlist::kRegionSize).toHexString());
        }
    }
}

BENCHMARK (hashNetlist);
BENCHMARK (hashBaseline);
BENCHMARK (buildNetlist);
BENCHMARK (buildBaseline);

int main (int argc, char** argv)
{
    // The pairs are found by benchmark name, which is the function name given to BENCHMARK, so
    // renaming a function means changing its string here too.
    return XrunBenchmarksWithRatios (argc, argv, {
        { "hashNetlist", "hashBaseline", 1.1 },
        { "buildNetlist", "buildBaseline", 5.0 },
    });
}
