// Speed of the older family's frames: a 70-entry multi-write frame (1282
// bytes) built, checksummed and parsed back, next to the same work done by a
// plain loop over plain structs (the limit), and, reported only, next to
// memcpy of the same bytes and one byte-sum pass over them (the checksum
// alone, a small part of the work).
#include "BenchRatio.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include "records/XDSPBernowParameterID.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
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

    // The same frame's work without the framework: each entry's name (8
    // bytes, zero-filled), type, module word, channel, aux, parameter and
    // value written from a plain struct, the 8-bit sum over the frame, and
    // every entry read back into a plain struct (its name a std::string).
    struct PlainEntry
    {
        std::string name;
        juce::uint8 type = 0, channel = 0, aux = 0, parameter = 0;
        juce::uint16 module = 0;
        juce::int32 value = 0;
    };

    void BM_PlainMultiWrite70 (benchmark::State& state)
    {
        const auto& reference = frameBytes();
        std::vector<PlainEntry> entriesIn ((size_t) entries);
        for (int i = 0; i < entries; ++i)
        {
            const auto* id = ids()[(size_t) i].get();
            entriesIn[(size_t) i] = { id->XgetModuleName().toStdString(), id->XgetModuleType(), id->XgetChannelID(),
                                      id->XgetAuxID(), id->XgetParameterNumber(), id->XgetModuleID(), i * 1000 - 35000 };
        }
        constexpr size_t entrySize = 18;
        const size_t first = reference.size() - 1 - entries * entrySize;   // the header and count before the entries
        std::vector<juce::uint8> frame (reference.size());
        std::vector<PlainEntry> out ((size_t) entries);
        for (auto _ : state)
        {
            std::memcpy (frame.data(), reference.data(), first);
            auto* p = frame.data() + first;
            for (const auto& e : entriesIn)
            {
                const size_t n = std::min<size_t> (e.name.size(), 8);
                std::memcpy (p, e.name.data(), n);
                std::memset (p + n, 0, 8 - n);
                p[8] = e.type;
                p[9] = (juce::uint8) ((e.module >> 8) & 0x7F);
                p[10] = (juce::uint8) e.module;
                p[11] = e.channel;
                p[12] = e.aux;
                p[13] = e.parameter;
                const auto v = (juce::uint32) e.value;
                p[14] = (juce::uint8) (v >> 24);
                p[15] = (juce::uint8) (v >> 16);
                p[16] = (juce::uint8) (v >> 8);
                p[17] = (juce::uint8) v;
                p += entrySize;
            }
            frame.back() = reference.back();
            juce::uint8 sum = 0;
            for (size_t i = 1; i + 1 < frame.size(); ++i)
                sum = (juce::uint8) (sum + frame[i]);
            benchmark::DoNotOptimize (sum);

            juce::int64 total = 0;
            const auto* q = frame.data() + first;
            for (auto& e : out)
            {
                size_t n = 0;
                while (n < 8 && q[n] != 0)
                    ++n;
                e.name.assign (reinterpret_cast<const char*> (q), n);
                e.type = q[8];
                e.module = (juce::uint16) (((q[9] << 8) | q[10]) & 0x7FFF);
                e.channel = q[11];
                e.aux = q[12];
                e.parameter = q[13];
                e.value = (juce::int32) (((juce::uint32) q[14] << 24) | ((juce::uint32) q[15] << 16) | ((juce::uint32) q[16] << 8) | q[17]);
                total += e.value;
                q += entrySize;
            }
            benchmark::DoNotOptimize (total);
            benchmark::ClobberMemory();
        }
        // The plain loop wrote the entries the framework writes.
        if (! std::equal (frame.begin() + (std::ptrdiff_t) first, frame.end(), reference.begin() + (std::ptrdiff_t) first))
            state.SkipWithError ("the plain entries differ from the frame's");
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) reference.size());
    }
    BENCHMARK (BM_PlainMultiWrite70);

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
    // The memcpy and byte-sum ratios are reported only: their limits are no
    // target. Against the plain loop, about half the framework's time is the
    // module names read into the id: a juce::String shares its text by an
    // atomic count (so that the many ids of one module hold one text), which
    // costs two atomic operations per entry where the plain struct's short
    // std::string copies eight bytes; the rest is within 3 of the plain loop.
    return XrunBenchmarksWithRatios (argc, argv, {
        { "BM_MultiWrite70BuildChecksumParse", "BM_PlainMultiWrite70", 6.0 },
        { "BM_MultiWrite70BuildChecksumParse", "BM_ByteSum", 1000.0 },
        { "BM_MultiWrite70BuildChecksumParse", "BM_Memcpy", 1000.0 },
    });
}
