// Discovery of a farm of simulated current-family devices: from the first
// heartbeat of each device to its device-information report and its open
// update connection (with its subscription). The farm plays the devices on
// 127.0.0.1 with sockets of its own on one thread. Reports the time, the
// threads and the open descriptors with every device discovered; the baseline
// is the same path for one device, and the ratio is per device.
//
// The time compared is the processor time of the discovery's own work, on
// the calling thread: the heartbeat's handling, the device-information
// exchange, the update connection and its subscription. The farm's thread
// plays the devices ("cpu_farm_ms"), which are not ours to judge; it serves
// a thousand devices' sockets from one epoll set, and under a heavy load its
// processor time per device rose to several times one device's (a read past
// the second-level cache is a main-memory read on this kind of host, and its
// sockets' data outgrow that cache). Each pooled connection is a thread of its own whose loop steps every
// 20 ms, so a thousand devices hold two thousand threads that wake 100,000
// times a second while the discovery runs: several processors' worth on their
// own ("cpu_rest_ms"), whatever the discovery does. The wall time ("wall_ms")
// therefore grows with the devices times the processors the machine lacks,
// and a ratio of wall times judges the machine's idle processors, not the
// work per device; both are printed as counters.
//
// The descriptor limit is raised to the hard limit first; each device costs
// about seven descriptors (two listeners, two accepted and two client sockets,
// one spare), so with a lower limit fewer devices are simulated and the
// program says so.
#include "BenchRatio.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanService.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeDorvanDevice.h"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/time.h>
#include <thread>

namespace
{
    constexpr int kWantedDevices = 1000;
    constexpr int kDescriptorsPerDevice = 7;
    int numDevices = kWantedDevices;

    struct Reports : XDorvanDeviceServiceListener, XDorvanDSPServiceListener
    {
        void XDeviceHeartBeatReceived (juce::uint64, bool&, bool& isNew, bool& refresh) override { isNew = refresh = true; }
        void XDeviceDiscovered (juce::uint64, const juce::String&, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XDeviceNetworkInfoUpdate (juce::uint64, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XDeviceStatusReceived (juce::uint64, juce::int32) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDeviceInfoReceived (juce::uint64, XDorvanDeviceID&, bool, bool) override { ++infos; }
        void XDeviceUDPTestResponse (juce::uint64) override {}
        void XDeviceUpdateReceived (juce::uint64) override {}
        void XDSPValueUpdateReceived (juce::uint64, juce::int64, const juce::String&) override {}
        void XgetDSPSubscriptions (juce::uint64, juce::StringArray& paths) override { paths.add ("/DSP/Gain/1/1/0/0/3"); }
        std::atomic<int> infos { 0 };
    };

    int countEntries (const char* folder)
    {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator (folder))
        {
            juce::ignoreUnused (e);
            ++n;
        }
        return n;
    }

    double cpuMs (int who)
    {
        rusage used {};
        ::getrusage (who, &used);
        return (double) (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3
             + (double) (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    }

    juce::uint64 idOf (const std::string& mac)
    {
        juce::uint8 bytes[6] {};
        XUtility::XparseMACAddress (mac, bytes);
        return XUtility::XmacAddressToUInt64 (bytes);
    }

    void discover (benchmark::State& state, int devices)
    {
        double all = 0, caller = 0, farmThread = 0, wall = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            auto farm = std::make_unique<FakeDorvanFarm> (devices);
            farm->setPCMac ("0A-BB-CC-DD-EE-0F");
            XDorvanService::XEndpoints e;
            e.udpPort = 0;
            e.udpBindAddress = "127.0.0.1";
            e.broadcastAddress = "127.0.0.1";
            auto service = std::make_unique<XDorvanService> (e);
            XHalvorinDeviceID pc;
            const juce::uint8 mac[6] { 0x0A, 0xBB, 0xCC, 0xDD, 0xEE, 0x0F };
            pc.XsetMACAddress (mac);
            service->XcreateNetworkClients();
            juce::Array<int> failed;
            service->XstartNetwork (&pc, failed);
            Reports reports;
            service->XaddDeviceServiceListener (&reports);
            service->XaddDSPServiceListener (&reports);
            std::vector<std::string> heartbeats;
            for (int i = 0; i < devices; ++i)
                heartbeats.push_back (farm->heartbeat (i));
            const double allBefore = cpuMs (RUSAGE_SELF), callerBefore = cpuMs (RUSAGE_THREAD), farmBefore = farm->serverCpuMs();
            const auto wallBefore = std::chrono::steady_clock::now();
            state.ResumeTiming();

            for (auto& h : heartbeats)
            {
                juce::MemoryBlock b (h.data(), h.size());
                bool handled = false;
                service->XudpMessageHandler (b, (int) h.size(), handled);
            }
            int open = 0;
            for (int i = 0; i < devices; ++i)
            {
                const auto d = farm->device (i);
                open += service->XgetUpdateClient()->XlookupConnection ((juce::int64) idOf (d.mac), "127.0.0.1", d.updatePort) ? 1 : 0;
            }

            state.PauseTiming();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - wallBefore;
            const double callerMs = cpuMs (RUSAGE_THREAD) - callerBefore, farmMs = farm->serverCpuMs() - farmBefore;
            state.SetIterationTime (callerMs / 1e3);
            all += cpuMs (RUSAGE_SELF) - allBefore;
            caller += callerMs;
            farmThread += farmMs;
            wall += took.count();
            state.counters["devices"] = devices;
            state.counters["reported"] = reports.infos.load();
            state.counters["update_connections"] = open;
            state.counters["threads"] = countEntries ("/proc/self/task");
            state.counters["descriptors"] = countEntries ("/proc/self/fd");
            service->XremoveDeviceServiceListener (&reports);
            service->XremoveDSPServiceListener (&reports);
            service->XstopNetwork();
            service->XdeleteNetworkClients();
            service.reset();
            farm.reset();
            state.ResumeTiming();
        }
        state.counters["cpu_caller_ms"] = benchmark::Counter (caller, benchmark::Counter::kAvgIterations);
        state.counters["cpu_farm_ms"] = benchmark::Counter (farmThread, benchmark::Counter::kAvgIterations);
        state.counters["cpu_rest_ms"] = benchmark::Counter (all - caller - farmThread, benchmark::Counter::kAvgIterations);
        state.counters["wall_ms"] = benchmark::Counter (wall, benchmark::Counter::kAvgIterations);
    }

    void DiscoverOneDevice (benchmark::State& state) { discover (state, 1); }
    void DiscoverFarm (benchmark::State& state) { discover (state, numDevices); }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;   // the network tick's timer needs the message manager

    rlimit limit {};
    ::getrlimit (RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit (RLIMIT_NOFILE, &limit);
    ::getrlimit (RLIMIT_NOFILE, &limit);
    const auto possible = (int) ((limit.rlim_cur > 200 ? limit.rlim_cur - 200 : 0) / kDescriptorsPerDevice);
    numDevices = std::max (1, std::min (kWantedDevices, possible));
    if (numDevices < kWantedDevices)
        std::printf ("note: descriptor limit %llu allows %d simulated devices, not %d\n",
                     (unsigned long long) limit.rlim_cur, numDevices, kWantedDevices);

    benchmark::RegisterBenchmark ("DiscoverOneDevice", DiscoverOneDevice)->Iterations (20)->UseManualTime();
    benchmark::RegisterBenchmark ("DiscoverFarm", DiscoverFarm)->Iterations (1)->UseManualTime();
    // Per device, the farm's discovery may cost at most twice one device alone.
    const int status = XrunBenchmarksWithRatios (argc, argv, { { "DiscoverFarm/iterations:1/manual_time",
                                                                 "DiscoverOneDevice/iterations:20/manual_time",
                                                                 2.0 * numDevices } });
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    return status;
}
