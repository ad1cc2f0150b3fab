// The control's value path against the proxy calls it is made of.
//   XupdateNetworkDSPValue online with 1 and 8 held proxies against the same
//   number of direct XupdateNetwork calls (the control adds the equal-value
//   test, the value forms and the loop over its proxies);
//   changeListenerCallback for one proxy update (online state, the value
//   copied under the proxy's lock, taken into the control) against copying
//   the value under the proxy's lock alone.
// The proxies stay in state 1 (a write queued), so that no job is queued and
// every call takes the proxy's merge path.
#include "panels/XControlBaseComponent.h"
#include "proxies/XDSPProxy.h"
#include "BenchRatio.h"
#include <memory>
#include <vector>

namespace
{
    class MergingProxy : public XDSPProxy
    {
    public:
        MergingProxy()
        {
            const juce::ScopedLock sl (lock);
            state = XSTATE_WRITE_QUEUED;
            value = 0;
        }
        void put (const juce::var& v)
        {
            const juce::ScopedLock sl (lock);
            value = v;
        }
        XDeviceID* XobtainDeviceID() override { return nullptr; }
        void XclearDeviceID() override {}

    protected:
        bool xDSPWrite() override { return true; }
        bool xDSPRead() override { return true; }
    };

    class BenchControl : public XControlBaseComponent
    {
    public:
        BenchControl() { XobjectInitialize(); }
        void hold (XDSPProxy* proxy) { xheldProxies.add (proxy); }
    };

    void ControlSend (benchmark::State& state)
    {
        std::vector<std::unique_ptr<MergingProxy>> proxies;
        BenchControl control;
        for (int i = 0; i < state.range (0); ++i)
        {
            proxies.push_back (std::make_unique<MergingProxy>());
            control.hold (proxies.back().get());
        }
        int i = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize (control.XupdateNetworkDSPValue (++i & 1));
    }
    BENCHMARK (ControlSend)->Arg (1)->Arg (8);

    void DirectProxyCalls (benchmark::State& state)
    {
        std::vector<std::unique_ptr<MergingProxy>> proxies;
        for (int i = 0; i < state.range (0); ++i)
            proxies.push_back (std::make_unique<MergingProxy>());
        const juce::var values[2] = { 0, 1 };
        int i = 0;
        for (auto _ : state)
        {
            const auto& value = values[++i & 1];
            for (auto& proxy : proxies)
                benchmark::DoNotOptimize (proxy->XupdateNetwork (value, false, -1));
        }
    }
    BENCHMARK (DirectProxyCalls)->Arg (1)->Arg (8);

    void ControlTakesProxyUpdate (benchmark::State& state)
    {
        MergingProxy proxy;
        BenchControl control;
        control.hold (&proxy);
        const juce::var values[2] = { 0, 1 };
        int i = 0;
        for (auto _ : state)
        {
            proxy.put (values[++i & 1]);
            control.changeListenerCallback (&proxy);
            benchmark::DoNotOptimize (control.XgetCurrentValue());
        }
    }
    BENCHMARK (ControlTakesProxyUpdate);

    void CopyUnderProxyLock (benchmark::State& state)
    {
        MergingProxy proxy;
        const juce::var values[2] = { 0, 1 };
        int i = 0;
        for (auto _ : state)
        {
            proxy.put (values[++i & 1]);
            auto copy = proxy.XcopyValue();
            benchmark::DoNotOptimize (copy);
        }
    }
    BENCHMARK (CopyUnderProxyLock);
}

// The limits are guides; the printed ratios are what count.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "ControlSend/1", "DirectProxyCalls/1", 3.0 },
                                                   { "ControlSend/8", "DirectProxyCalls/8", 2.0 },
                                                   { "ControlTakesProxyUpdate", "CopyUnderProxyLock", 4.0 } });
}
