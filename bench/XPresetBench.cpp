// Preset records and 3rd-party control configurations:
//  - XgenerateAllHashes of 200 enabled current-family slots of 2,000 segments
//    each against the framework's MD5 over the same 200 byte ranges (within 1.2x);
//  - XgetHash of a current-family 3rd-party record (computed on every call)
//    against the framework's MD5 of its 131,072 bytes (within 1.1x);
//  - enabling 200 current-family slots (the bytes allocated are reported)
//    against allocating and 0xFF-filling 200 x 0x100050 bytes.
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanPreset.h"
#include "BenchRatio.h"
#include <cstring>
#include <vector>

namespace
{
    constexpr int kSlots = 200;
    constexpr int kSegmentsPerSlot = 2000;

    // The 400,000 segments are written once, on the first call. Both slot-hashing benchmarks then
    // get the same object, so they work on identical bytes and the filling stays outside their
    // loops.
    XDSPDorvanPreset::Ptr filledPresets()
    {
        static XDSPDorvanPreset::Ptr presets = []
        {
            XDSPDorvanPreset::Ptr p = new XDSPDorvanPreset();
            p->XresetPresets (1);
            for (int slot = 0; slot < kSlots; ++slot)
            {
                p->XenablePreset ((juce::uint16) slot, "Preset " + juce::String (slot), false);
                // The running number in the path keeps every segment of a slot distinct although
                // the gain names repeat after 50. Segment 50, for example, gets the path
                // "/DSP/Gain_0/50/3/0/0/1" and the value -950.
                for (int i = 0; i < kSegmentsPerSlot; ++i)
                    p->XwriteNextPresetValue ((juce::uint16) slot, "/DSP/Gain_" + juce::String (i % 50) + "/" + juce::String (i) + "/3/0/0/1", i - 1000);
            }
            return p;
        }();
        return presets;
    }

    void hashAllSlots (benchmark::State& state)
    {
        auto presets = filledPresets();
        for (auto _ : state)
            presets->XgenerateAllHashes();
    }

    void hashAllSlotsBaseline (benchmark::State& state)
    {
        auto presets = filledPresets();
        for (auto _ : state)
            for (int slot = 0; slot < kSlots; ++slot)
            {
                juce::uint32 size = 0;
                auto* buffer = presets->XgetEntirePresetBuffer ((juce::uint16) slot, size);
                // Hashes the header and the data written so far, not the whole slot; the size
                // returned through the reference is not used. Making the hex text is part of the
                // timed work.
                benchmark::DoNotOptimize (juce::MD5 (buffer, XDSPDorvanPreset::kHeaderSize + presets->XgetDataLength ((juce::uint16) slot)).toHexString());
            }
    }

    // The 500 entries are written before the loop, so only the hash is timed.
    void thirdPartyHash (benchmark::State& state)
    {
        XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
        for (int i = 0; i < 500; ++i)
            config->XwriteDorvanNextConfigValue ("Entry " + juce::String (i), 1, 2, 3, 4, 5, 6, "/DSP/G/1/2/3/4/5");
        for (auto _ : state)
            benchmark::DoNotOptimize (config->XgetHash());
    }

    void thirdPartyHashBaseline (benchmark::State& state)
    {
        std::vector<juce::uint8> bytes (XDSPDorvan3rdPartyControlConfig::kCapacity, 0xFF);
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::MD5 (bytes.data(), bytes.size()).toHexString());
    }

    // Each pass starts from a new object so that all 200 slots really have to be enabled. The
    // pointer goes out of scope at the end of the pass, so releasing the slots is timed as well,
    // as it is in the baseline.
    void enableSlots (benchmark::State& state)
    {
        for (auto _ : state)
        {
            XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
            for (int slot = 0; slot < kSlots; ++slot)
                presets->XenablePreset ((juce::uint16) slot, "P", true);
            benchmark::DoNotOptimize (presets->XgetSlotSize());
        }
        // Worked out from the constants, not measured, and it describes one pass: 200 slots of
        // 0x100050 bytes are 209,731,200 bytes.
        state.counters["bytes_allocated"] = (double) kSlots * XDSPDorvanPreset::kSlotSize;
    }

    void enableSlotsBaseline (benchmark::State& state)
    {
        for (auto _ : state)
        {
            std::vector<juce::HeapBlock<juce::uint8>> slots (kSlots);
            for (auto& s : slots)
            {
                s.malloc (XDSPDorvanPreset::kSlotSize);
                // malloc leaves the block uninitialised, and the system may not supply its pages
                // until they are touched. The fill makes the baseline pay for that memory too.
                std::memset (s.get(), 0xFF, XDSPDorvanPreset::kSlotSize);
            }
            benchmark::DoNotOptimize (slots.data());
        }
    }
}

// The slot benchmarks handle many megabytes in a pass and are reported in milliseconds; the two
// third-party ones keep the library's default of nanoseconds.
BENCHMARK (hashAllSlots)->Unit (benchmark::kMillisecond);
BENCHMARK (hashAllSlotsBaseline)->Unit (benchmark::kMillisecond);
BENCHMARK (thirdPartyHash);
BENCHMARK (thirdPartyHashBaseline);
BENCHMARK (enableSlots)->Unit (benchmark::kMillisecond);
BENCHMARK (enableSlotsBaseline)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, {
        { "hashAllSlots", "hashAllSlotsBaseline", 1.2 },
        { "thirdPartyHash", "thirdPartyHashBaseline", 1.1 },
        { "enableSlots", "enableSlotsBaseline", 3.0 },
    });
}
