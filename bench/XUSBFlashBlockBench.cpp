// Speed of preparing one 16 KiB flash block for the USB serial transfer of
// the processor board (the all-FF test, the frame and its CRC-32), next to
// the CRC-32 alone over the same bytes. A written block (the test stops at
// the first byte, the CRC runs whole) and an erased one (the test runs
// whole, no CRC).
#include "BenchRatio.h"
#include "core/util/XUtility.h"
#include "proxies/XDorvanDeviceProxy.h"
#include <random>
#include <vector>

namespace
{
    constexpr int blockSize = 16384;

    const std::vector<juce::uint8>& writtenBlock()
    {
        static const std::vector<juce::uint8> bytes = [] {
            std::mt19937 random (99);
            std::vector<juce::uint8> b (blockSize);
            for (auto& c : b)
                c = (juce::uint8) (random() & 0xFF);
            return b;
        }();
        return bytes;
    }

    void BM_FrameWrittenBlock (benchmark::State& state)
    {
        const auto& block = writtenBlock();
        std::vector<juce::uint8> frame;
        for (auto _ : state)
        {
            XDorvanDeviceProxy::XframeFlashBlock (block.data(), blockSize, frame);
            benchmark::DoNotOptimize (frame.data());
            if (frame.size() != (size_t) blockSize + 5)
                state.SkipWithError ("block not framed");
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * blockSize);
    }
    BENCHMARK (BM_FrameWrittenBlock);

    void BM_FrameErasedBlock (benchmark::State& state)
    {
        const std::vector<juce::uint8> block (blockSize, 0xFF);
        std::vector<juce::uint8> frame;
        for (auto _ : state)
        {
            XDorvanDeviceProxy::XframeFlashBlock (block.data(), blockSize, frame);
            benchmark::DoNotOptimize (frame.data());
            if (frame.size() != 1)
                state.SkipWithError ("block not marked erased");
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * blockSize);
    }
    BENCHMARK (BM_FrameErasedBlock);

    void BM_CRC32Only (benchmark::State& state)
    {
        const auto& block = writtenBlock();
        for (auto _ : state)
        {
            auto crc = XUtility::XcalculateCRC32 (block.data(), blockSize);
            benchmark::DoNotOptimize (crc);
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * blockSize);
    }
    BENCHMARK (BM_CRC32Only);
}

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, {
        { "BM_FrameWrittenBlock", "BM_CRC32Only", 1.5 },
        { "BM_FrameErasedBlock", "BM_CRC32Only", 1.0 },
    });
}
