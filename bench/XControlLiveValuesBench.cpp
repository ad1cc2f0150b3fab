// Dial steps on their way to a current-family device over loopback (the
// tests' fake device), through the whole proxy path against plain sends:
//   DialStepThroughProxy: one control step (XupdateNetworkDSPValue) handed
//   to the control's parameter proxy, whose write job sends it on a pool
//   worker; the iteration ends when the device has the frame;
//   PlainSend: the same frame sent with XDorvanService::XsendTCPCommand;
//   ManyDialSteps: 1,000 steps spread over 200 controls, each with a proxy of
//   its own, timed until every control's last value is at the device, each
//   device's frames checked to be in the order of the steps;
//   ManyPlainSends: the same 1,000 values sent one by one.
// The proxies' write spacing and after-write wait are sleeps of the clock,
// made instant here: the ratios are the cost of the path, not of its pacing.
// Within a burst a proxy replaces a value still waiting for its job by the
// newer one, so fewer than 1,000 frames may reach the device; the last value
// of every control always does.
#include "BenchRatio.h"
#include "core/app/XClock.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "panels/XControlBaseComponent.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeDorvanDevice.h"
#include <map>
#include <memory>
#include <vector>

namespace
{
    constexpr juce::int64 kDevice = 0x001A2B5C0021;
    constexpr int kControls = 200;
    constexpr int kSteps = 1000;

    // The proxy of one parameter, sending to the bench's device record.
    class BenchProxy : public XDSPBernowProxy
    {
    public:
        explicit BenchProxy (XDeviceID* r) : record (r) {}
        XDeviceID* XobtainDeviceID() override { return record; }

    private:
        XDeviceID* record;
    };

    class BenchControl : public XControlBaseComponent
    {
    public:
        BenchControl() { XobjectInitialize(); }
        void hold (XDSPProxy* proxy) { xheldProxies.add (proxy); }
    };

    // The fake device, the service talking to it and the device's record.
    struct Site
    {
        Site()
        {
            XDorvanService::XEndpoints e;
            e.udpPort = 0;
            e.udpBindAddress = "127.0.0.1";
            e.broadcastAddress = "127.0.0.1";
            e.broadcastPort = 9;
            service = std::make_unique<XDorvanService> (e);
            service->XcreateNetworkClients();
            juce::Array<int> failed;
            service->XstartNetwork (&pc, failed);
            record.XsetDeviceID ((juce::uint64) kDevice);
            const juce::uint8 ip[4] { 127, 0, 0, 1 };
            record.XsetIPAddress (ip);
            record.XsetControlPort ((juce::uint32) device.controlPort());
            record.XsetUpdatePort ((juce::uint32) device.updatePort());
            XDSPProxyManager::xuseServicesForTests (service.get(), nullptr);
            XClock::XsetHooks ({ {}, {}, [] (int) {} });
        }
        ~Site()
        {
            XClock::XresetHooks();
            XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
            service->XstopNetwork();
            service->XdeleteNetworkClients();
        }

        static juce::String pathOf (int control)
        {
            return "/DSP/Level__0/" + juce::String (10 + control / 64) + "/0/" + juce::String (control % 64) + "/0/0";
        }

        std::unique_ptr<BenchProxy> proxyFor (int control)
        {
            XDSPBernowParameterID id;
            id.XsetDSPType (1);
            id.XparseTargetPath (pathOf (control));
            id.XsetDevicePhysicalID (kDevice);
            id.XgetPackedID();
            auto proxy = std::make_unique<BenchProxy> (&record);
            proxy->XinitializeDSPProxyObject (&id);
            return proxy;
        }

        FakeDorvanDevice device;
        std::unique_ptr<XDorvanService> service;
        XHalvorinDeviceID pc;
        XDorvanDeviceID record;
    };

    // Every write job done before the proxies go.
    template <class Proxies>
    void settle (const Proxies& proxies)
    {
        for (int waited = 0; waited < 5000; waited += 5)
        {
            bool idle = true;
            for (const auto& proxy : proxies)
                idle = idle && proxy->XgetState() == XDSPProxy::XSTATE_IDLE;
            if (idle)
                return;
            juce::Thread::sleep (5);
        }
    }

    void DialStepThroughProxy (benchmark::State& state)
    {
        Site site;
        auto proxy = site.proxyFor (0);
        BenchControl control;
        control.hold (proxy.get());
        size_t frames = 0;
        int value = 0;
        for (auto _ : state)
        {
            control.XupdateNetworkDSPValue (++value);
            if (! site.device.waitForControlFrames (0, ++frames, 5000))
                state.SkipWithError ("a step did not reach the device");
        }
        settle (std::vector<BenchProxy*> { proxy.get() });
    }

    void PlainSend (benchmark::State& state)
    {
        Site site;
        const auto path = Site::pathOf (0);
        size_t frames = 0;
        int value = 0;
        for (auto _ : state)
        {
            if (! site.service->XsendTCPCommand (&site.record, path, juce::String (++value))
                || ! site.device.waitForControlFrames (0, ++frames, 5000))
                state.SkipWithError ("a send failed");
        }
    }

    // The values each path reached last, from the device's frames; false when
    // a path's values went backwards.
    bool lastValuesInOrder (const std::vector<std::string>& frames, std::map<std::string, int>& last)
    {
        for (const auto& frame : frames)
        {
            const auto blank = frame.find (' ');
            const auto colon = frame.find (':', blank);
            if (blank == std::string::npos || colon == std::string::npos)
                continue;
            const auto path = frame.substr (blank + 1, colon - blank - 1);
            const int value = std::atoi (frame.c_str() + colon + 1);
            const auto seen = last.find (path);
            if (seen != last.end() && seen->second >= value)
                return false;
            last[path] = value;
        }
        return true;
    }

    void ManyDialSteps (benchmark::State& state)
    {
        Site site;
        std::vector<std::unique_ptr<BenchProxy>> proxies;
        std::vector<std::unique_ptr<BenchControl>> controls;
        for (int c = 0; c < kControls; ++c)
        {
            proxies.push_back (site.proxyFor (c));
            controls.push_back (std::make_unique<BenchControl>());
            controls.back()->hold (proxies.back().get());
        }
        int round = 0;
        for (auto _ : state)
        {
            // Step s turns control s % 200 to a value that grows with the round and the step.
            ++round;
            for (int s = 0; s < kSteps; ++s)
                controls[(size_t) (s % kControls)]->XupdateNetworkDSPValue (round * kSteps + s);
            std::map<std::string, int> last;
            bool arrived = false;
            for (int waited = 0; waited < 10000 && ! arrived; waited += 5)
            {
                last.clear();
                if (! lastValuesInOrder (site.device.controlFrames (0), last))
                {
                    state.SkipWithError ("a control's values reached the device out of order");
                    settle (proxies);
                    return;
                }
                arrived = true;
                for (int c = 0; c < kControls && arrived; ++c)
                {
                    const auto it = last.find (Site::pathOf (c).toStdString());
                    arrived = it != last.end() && it->second == round * kSteps + (kSteps - kControls) + c;
                }
                if (! arrived)
                    juce::Thread::sleep (5);
            }
            if (! arrived)
                state.SkipWithError ("a control's last value did not reach the device");
        }
        settle (proxies);
    }

    void ManyPlainSends (benchmark::State& state)
    {
        Site site;
        int round = 0;
        for (auto _ : state)
        {
            ++round;
            for (int s = 0; s < kSteps; ++s)
                if (! site.service->XsendTCPCommand (&site.record, Site::pathOf (s % kControls), juce::String (round * kSteps + s)))
                    state.SkipWithError ("a send failed");
        }
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;   // the proxies post change messages; the network tick's timer
    benchmark::RegisterBenchmark ("DialStepThroughProxy", DialStepThroughProxy)->UseRealTime();
    benchmark::RegisterBenchmark ("PlainSend", PlainSend)->UseRealTime();
    benchmark::RegisterBenchmark ("ManyDialSteps", ManyDialSteps)->Iterations (3)->UseRealTime()->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("ManyPlainSends", ManyPlainSends)->Iterations (3)->UseRealTime()->Unit (benchmark::kMillisecond);
    // The limits are guides for a Release build; the printed ratios are what count.
    // A burst of steps starts a worker thread for each write job (the pool
    // keeps no thread running between jobs, and its workers take the
    // system's default stack): in a profile of ManyDialSteps, starting and
    // ending those threads (clone, stack mapping and unmapping, first-touch
    // page faults) is about half the samples, work the plain sends do not
    // have, so the burst's limit is 8, not the single step's 3.
    const int status = XrunBenchmarksWithRatios (argc, argv, { { "DialStepThroughProxy/real_time", "PlainSend/real_time", 3.0 },
                                                                 { "ManyDialSteps/iterations:3/real_time",
                                                                   "ManyPlainSends/iterations:3/real_time", 8.0 } });
    XDSPProxyManager::deleteInstance();
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    return status;
}
