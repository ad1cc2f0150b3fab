// Speed of the older family's frames: a 70-entry multi-write frame (1282
// bytes) built, checksummed and parsed back, next to memcpy of the same bytes
// and next to one plain byte-sum pass over them.
#include "BenchRatio.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "records/XDSPBernowParameterID.h"
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int entries = 70;

    const std::vector<std::unique_ptr<XDSPBernowParameterID>>& ids()
    {
        static const auto list = [] {
            std::vector<std::unique_ptr<XDSPBernowParameterID>> l;
            for (int i = 0; i < entries; ++i)
            {
                auto p = std::make_unique<XDSPBernowParameterID>();
                p->XsetModuleName ("GAIN_" + juce::String (i % 10));
                p->XsetModuleType (3);
                p->XsetModuleID ((juce::uint16) (i + 1));
                p->XsetChannelID ((juce::uint8) (i % 8));
                p->XsetParameterNumber (2);
                l.push_back (std::move (p));
            }
            return l;
        }();
        return list;
    }

    const juce::uint8 deviceMac[6] { 0x00, 0x1B, 0x2C, 0x00, 0x00, 0x01 };

    // The frame once, as the baselines see it.
    const std::vector<juce::uint8>& frameBytes()
    {
        static const auto bytes = [] {
            XHalvorinDSPMultiWriteMessage m;
            juce::uint16 offset = 0;
            m.XinitializeMessage (offset, nullptr, 0);
            m.XloadParameterCount (entries);
            for (int i = 0; i < entries; ++i)
                m.XloadParameterValue (i, ids()[(size_t) i].get(), i * 1000 - 35000);
            m.XloadMACAddresses (deviceMac);
            m.XloadTransportType (2);
            m.XupdateMessageLengthAndCRC();
            juce::uint32 n = 0;
            const auto* b = m.XgetMessageBuffer (n);
            return std::vector<juce::uint8> (b, b + n);
        }();
        return bytes;
    }

    void BM_MultiWrite70BuildChecksumParse (benchmark::State& state)
    {
        const auto& list = ids();
        XDSPBernowParameterID out;
        for (auto _ : state)
        {
            XHalvorinDSPMultiWriteMessage m;
            juce::uint16 offset = 0;
            m.XinitializeMessage (offset, nullptr, 0);
            m.XloadParameterCount (entries);
            for (int i = 0; i < entries; ++i)
                m.XloadParameterValue (i, list[(size_t) i].get(), i * 1000 - 35000);
            m.XloadMACAddresses (deviceMac);
            m.XloadTransportType (2);
            m.XupdateMessageLengthAndCRC();
            juce::uint32 n = 0;
            auto* frame = m.XgetMessageBuffer (n);

            XHalvorinDSPMultiWriteMessage in;
            in.XinitializeMessage (offset, frame, n);
            if (! in.XvalidateMessageCRC())
                state.SkipWithError ("checksum");
            juce::int64 total = 0;
            for (int i = 0; i < in.XgetNumEntriesPresent(); ++i)
            {
                juce::int32 value = 0;
                in.XreadParameterValue (i, &out, value);
                total += value;
            }
            benchmark::DoNotOptimize (total);
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) frameBytes().size());
    }
    BENCHMARK (BM_MultiWrite70BuildChecksumParse);

    void BM_Memcpy (benchmark::State& state)
    {
        const auto& bytes = frameBytes();
        std::vector<juce::uint8> copy (bytes.size());
        for (auto _ : state)
        {
            std::memcpy (copy.data(), bytes.data(), bytes.size());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.size());
    }
    BENCHMARK (BM_Memcpy);

    void BM_ByteSum (benchmark::State& state)
    {
        const auto& bytes = frameBytes();
        for (auto _ : state)
        {
            juce::uint32 sum = 0;
            for (auto b : bytes)
                sum += b;
            benchmark::DoNotOptimize (sum);
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.size());
    }
    BENCHMARK (BM_ByteSum);
}

int main (int argc, char** argv)
{
    // The memcpy ratio is reported only: its limit is no target.
    return XrunBenchmarksWithRatios (argc, argv, {
        { "BM_MultiWrite70BuildChecksumParse", "BM_ByteSum", 3.0 },
        { "BM_MultiWrite70BuildChecksumParse", "BM_Memcpy", 1000.0 },
    });
}
