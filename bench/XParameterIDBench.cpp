// Keys of parameter ids: the proxies look every parameter up by its key.
//   XgetPackedID of a current-family id, which rebuilds its target path and
//   hashes it, against building the same path and hashing it directly;
//   XgetCachedPackedID against reading a plain field;
//   XgetPackedID of a generic-protocol id with five key values (a command and
//   four channel numbers, as the YV protocols have) against juce::MD5 over the
//   same bytes: the generic service recomputes a key for every value it
//   receives, and the digest is the part it cannot avoid.
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPTargetPath.h"
#include "BenchRatio.h"

namespace
{
    void fill (XDSPBernowParameterID& id)
    {
        id.XsetProcessorType (1);
        id.XsetModuleName ("LOGIC_01");
        id.XsetModuleID (12);
        id.XsetModuleType (3);
        id.XsetAuxID (1);
        id.XsetParameterNumber (7);
        id.XsetDSPType (1);
    }

    // The channel changes every time, so that the path is rebuilt every time.
    void XgetPackedIDProtocol1 (benchmark::State& state)
    {
        XDSPBernowParameterID id;
        fill (id);
        juce::uint8 channel = 0;
        for (auto _ : state)
        {
            id.XsetChannelID (++channel);
            benchmark::DoNotOptimize (id.XgetPackedID());
        }
    }
    BENCHMARK (XgetPackedIDProtocol1);

    void BuildAndHashPath (benchmark::State& state)
    {
        const juce::String name ("LOGIC_01");
        juce::uint8 channel = 0;
        for (auto _ : state)
        {
            const auto path = XcreateDSPParameterID (1, name, 12, 3, ++channel, 1, 7);
            benchmark::DoNotOptimize (path.hashCode64());
        }
    }
    BENCHMARK (BuildAndHashPath);

    void XgetCachedPackedIDProtocol1 (benchmark::State& state)
    {
        XDSPBernowParameterID id;
        fill (id);
        XDSPParameterID* base = &id;
        benchmark::DoNotOptimize (base);
        for (auto _ : state)
            benchmark::DoNotOptimize (base->XgetCachedPackedID());
    }
    BENCHMARK (XgetCachedPackedIDProtocol1);

    void PlainFieldRead (benchmark::State& state)
    {
        struct { juce::int64 key = 42; } record;
        auto* pointer = &record;
        benchmark::DoNotOptimize (pointer);
        for (auto _ : state)
            benchmark::DoNotOptimize (pointer->key);
    }
    BENCHMARK (PlainFieldRead);

    void fillFiveKeys (XDSPGenericParameterID& id)
    {
        id.XsetIPAddress ("192.168.1.10");
        id.XaddKeyBytesValue ("SET ", 4);
        for (juce::uint8 i = 0; i < 4; ++i)
            id.XaddKeyUInt8Value (i);
    }

    // The channel changes every time, as it does from one received value to the next.
    void XgetPackedIDGenericFiveKeys (benchmark::State& state)
    {
        XDSPGenericParameterID id;
        fillFiveKeys (id);
        juce::uint8 channel = 0;
        for (auto _ : state)
        {
            id.XsetKeyUInt8Value (4, ++channel);
            benchmark::DoNotOptimize (id.XgetPackedID());
        }
    }
    BENCHMARK (XgetPackedIDGenericFiveKeys);

    void MD5OfFiveKeyBytes (benchmark::State& state)
    {
        XDSPGenericParameterID id;
        fillFiveKeys (id);
        auto& keys = id.XgetKeyValues();
        juce::uint8 channel = 0;
        for (auto _ : state)
        {
            keys.XsetUInt8Value (4, ++channel);
            const juce::MD5 digest (keys.XgetBlock(), keys.XgetUsedBytes());
            benchmark::DoNotOptimize (digest.getChecksumDataArray());
        }
    }
    BENCHMARK (MD5OfFiveKeyBytes);
}

// The cached key is an inline read and a compare; the limit given for it is
// only a guide, the ratio printed is what counts.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "XgetPackedIDProtocol1", "BuildAndHashPath", 1.5 },
                                                   { "XgetCachedPackedIDProtocol1", "PlainFieldRead", 10.0 },
                                                   { "XgetPackedIDGenericFiveKeys", "MD5OfFiveKeyBytes", 4.0 } });
}
