// The DSP proxy manager's two loops that grow with a design: values pushed
// by a device routed to its parameter proxies (100,000 values into 10,000
// proxies of one device) against bare lookups of the same keys in a
// juce::HashMap, and one reaping pass over 50 devices of 2,000 proxies each
// (all in use: a pass has only the proxies noted as released since the one
// before to look at, and the devices to check with the older-family
// service) against a bare walk over maps of the same size reading two
// counts of each entry, which is what a pass costs that looks at every
// proxy.
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "BenchRatio.h"
#include <memory>
#include <vector>

namespace
{
    constexpr juce::int64 kDevice = 0x001122334455;
    constexpr int kProxies = 10000;
    constexpr int kPushes = 100000;
    constexpr int kReapDevices = 50;
    constexpr int kReapProxies = 2000;

    std::unique_ptr<XDSPBernowParameterID> idOf (juce::int64 device, int i)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (1);
        id->XsetModuleName ("Gain");
        id->XsetModuleID ((juce::uint16) (i / 100));
        id->XsetModuleType (3);
        id->XsetChannelID ((juce::uint8) (i % 100));
        id->XsetParameterNumber (1);
        id->XsetDevicePhysicalID (device);
        id->XgetPackedID();
        return id;
    }

    // The path hashes the device pushes, in a fixed scattered order.
    std::vector<juce::int64> pushedKeys (XDSPProxyManager* manager)
    {
        std::vector<juce::int64> keys;
        for (int i = 0; i < kProxies; ++i)
        {
            auto id = idOf (kDevice, i);
            if (manager != nullptr)
                manager->XobtainDSPProxy (kDevice, id.get())->XacquireProxy();
            keys.push_back (id->XgetTargetPath().hashCode64());
        }
        std::vector<juce::int64> order;
        for (int n = 0; n < kPushes; ++n)
            order.push_back (keys[(size_t) ((n * 7919) % kProxies)]);
        return order;
    }

    void PushedValuesRouted (benchmark::State& state)
    {
        XDSPProxyManager manager;
        const auto order = pushedKeys (&manager);
        const juce::String values[] { "5", "6" };
        int round = 0;
        for (auto _ : state)
        {
            const auto& text = values[round++ % 2];
            for (auto key : order)
                manager.XDSPValueUpdateReceived ((juce::uint64) kDevice, key, text);
        }
    }
    BENCHMARK (PushedValuesRouted)->Unit (benchmark::kMillisecond);

    void BareHashMapLookups (benchmark::State& state)
    {
        const auto order = pushedKeys (nullptr);
        juce::HashMap<juce::int64, void*> map (101);
        for (int i = 0; i < kProxies; ++i)
            map.set (order[(size_t) i], &map);
        for (auto _ : state)
            for (auto key : order)
                benchmark::DoNotOptimize (map[key]);
    }
    BENCHMARK (BareHashMapLookups)->Unit (benchmark::kMillisecond);

    void ReapingPass (benchmark::State& state)
    {
        XDSPProxyManager manager;
        for (int d = 1; d <= kReapDevices; ++d)
            for (int i = 0; i < kReapProxies; ++i)
            {
                auto id = idOf (kDevice + d, i);
                manager.XobtainDSPProxy (kDevice + d, id.get())->XacquireProxy();
            }
        for (auto _ : state)
        {
            XDSPProxyManager::XsetProxyReleasedFlag();
            manager.timerCallback();
        }
    }
    BENCHMARK (ReapingPass)->Unit (benchmark::kMillisecond);

    // Two use counts of an entry, each entry on the heap of its own as a
    // proxy is (one counter shared by every entry would stay in the cache).
    struct Counts
    {
        int held = 1;
        int released = 0;
    };

    void BareMapWalk (benchmark::State& state)
    {
        std::vector<std::unique_ptr<juce::HashMap<juce::int64, Counts*>>> maps;
        std::vector<std::unique_ptr<Counts>> counts;
        for (int d = 0; d < kReapDevices; ++d)
        {
            maps.push_back (std::make_unique<juce::HashMap<juce::int64, Counts*>> (101));
            for (int i = 0; i < kReapProxies; ++i)
            {
                counts.push_back (std::make_unique<Counts>());
                maps.back()->set (idOf (kDevice + d, i)->XgetPackedID(), counts.back().get());
            }
        }
        for (auto _ : state)
        {
            int inUse = 0;
            for (auto& map : maps)
                for (juce::HashMap<juce::int64, Counts*>::Iterator i (*map); i.next();)
                    inUse += i.getValue()->held > i.getValue()->released ? 1 : 0;
            benchmark::DoNotOptimize (inUse);
        }
    }
    BENCHMARK (BareMapWalk)->Unit (benchmark::kMillisecond);
}

// A pushed value takes the manager's lock, holds the proxy, converts the
// text and applies it under the proxy's lock (a change message when it
// changed); the baseline only looks the key up. The reaping pass asks the
// older-family service about every remaining device. The limits are a guide for a Release build (a Debug
// build with sanitizers measured about 15 and 1.4).
int main (int argc, char** argv)
{
    // The proxies post their change messages through the message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    return XrunBenchmarksWithRatios (argc, argv, { { "PushedValuesRouted", "BareHashMapLookups", 60.0 },
                                                   { "ReapingPass", "BareMapWalk", 10.0 } });
}
