// The current-family proxy manager's rate gate: a heartbeat of one of 1,000
// known devices checked (time map lookup and store, proxy lookup, refresh
// test) against a bare lookup of the same id in a map under a lock.
#include "proxies/XDorvanDeviceProxyManager.h"
#include "records/XDorvanDeviceID.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "core/app/XClock.h"
#include "BenchRatio.h"
#include <atomic>

namespace
{
    constexpr int kDevices = 1000;

    // Each check comes 100 ms after the previous one of the same device, so
    // none is dropped and every one walks the whole gate.
    std::atomic<juce::int64> fakeNow { 1700000000000 };

    void ReportRateGate (benchmark::State& state)
    {
        XClock::XsetHooks ({ [] { return juce::Time (fakeNow.load()); }, {}, {} });
        XDorvanDeviceProxyManager manager;
        for (int i = 1; i <= kDevices; ++i)
        {
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID ((juce::uint64) i);
            manager.xaddDeviceProxy ((juce::uint64) i, {}, new XDorvanDeviceProxy (record));
        }
        juce::uint64 id = 0;
        for (auto _ : state)
        {
            id = id % kDevices + 1;
            if (id == 1)
                fakeNow += 100;
            bool dropped = false, fresh = false, refresh = false;
            benchmark::DoNotOptimize (manager.XcheckDeviceReportRate (id, dropped, fresh, refresh));
        }
        XClock::XresetHooks();
    }
    BENCHMARK (ReportRateGate);

    void BareLockedLookup (benchmark::State& state)
    {
        juce::CriticalSection lock;
        juce::HashMap<juce::uint64, void*> map (101);
        for (int i = 1; i <= kDevices; ++i)
            map.set ((juce::uint64) i, &map);
        juce::uint64 id = 0;
        for (auto _ : state)
        {
            id = id % kDevices + 1;
            const juce::ScopedLock sl (lock);
            benchmark::DoNotOptimize (map[id]);
        }
    }
    BENCHMARK (BareLockedLookup);
}

// The gate takes the clock, looks the time up and stores it, then looks the
// proxy up under the lock a second time and reads its refresh time: a few
// lookups where the baseline makes one. The limit is a guide for a Release
// build (a Debug build with sanitizers measured about 18).
int main (int argc, char** argv)
{
    // The proxies broadcast through the message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    return XrunBenchmarksWithRatios (argc, argv, { { "ReportRateGate", "BareLockedLookup", 8.0 } });
}
