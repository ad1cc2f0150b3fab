// Datagrams per second from XUDPClient through XUDPDorvanServer and its
// processor pool to a counting listener, next to a raw sendto/recvfrom loop on
// loopback with the same sizes (64 and 1400 bytes). Each iteration sends a
// batch and waits until it has arrived (or a bounded wait ran out: the missing
// datagrams are counted as lost). Both sides wait as a user of a server does:
// asleep, woken by the receiving thread once the awaited count is there (a
// loop of yields instead took a core from the threads it waited for).
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XServerListener.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPDorvanServer.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <arpa/inet.h>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
    constexpr int kBatch = 64;
    constexpr int kWaitMs = 500;

    std::string frameOfSize (int size)
    {
        std::string s ((size_t) size, 'v');
        s.front() = 0x1B;
        s.back() = 0x0D;
        return s;
    }

    // Datagrams counted as they arrive (by any thread), and a wait for a count
    // that sleeps until the arrival that reaches it.
    struct Arrivals
    {
        std::atomic<long> count { 0 };

        void arrive()
        {
            if (++count >= awaited.load())
            {
                {
                    const std::lock_guard<std::mutex> l (lock);
                }
                reached.notify_one();
            }
        }

        bool waitFor (long expected)
        {
            std::unique_lock<std::mutex> l (lock);
            awaited = expected;
            const bool ok = reached.wait_for (l, std::chrono::milliseconds (kWaitMs), [&] { return count.load() >= expected; });
            awaited = LONG_MAX;
            return ok;
        }

        void reset() { count = 0; }

    private:
        std::atomic<long> awaited { LONG_MAX };
        std::mutex lock;
        std::condition_variable reached;
    };

    struct CountingListener : XServerListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&) override {}
        void XudpMessageHandler (juce::MemoryBlock&, int, bool&) override { arrivals.arrive(); }
        Arrivals arrivals;
    };

    void ClientThroughDorvanServer (benchmark::State& state)
    {
        const auto frame = frameOfSize ((int) state.range (0));
        CountingListener listener;
        bool bound = false;
        XUDPDorvanServer server (0, bound, "127.0.0.1");
        server.XaddServerListener (&listener);
        server.startThread();
        XUDPClient client;
        client.XstartClient();

        // A first burst grows the processor pool (a thread per processor); the
        // datagrams that overflow the socket meanwhile are not measured.
        for (int i = 0; i < kBatch; ++i)
            client.XsendMessage ("127.0.0.1", server.XgetPort(), frame.data(), (int) frame.size());
        listener.arrivals.waitFor (kBatch);
        listener.arrivals.reset();

        long sent = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < kBatch; ++i)
                sent += client.XsendMessage ("127.0.0.1", server.XgetPort(), frame.data(), (int) frame.size()) ? 1 : 0;
            listener.arrivals.waitFor (sent);
        }
        listener.arrivals.waitFor (sent);
        state.SetItemsProcessed (state.iterations() * kBatch);
        state.counters["lost"] = (double) (sent - listener.arrivals.count.load());
        state.counters["pool_full"] = (double) server.XgetNumDropped();     // dropped at the processor cap
        state.counters["processors"] = (double) server.XgetNumProcessors();

        client.XstopClient();
        server.XstopServer();
        XThreadStop::XstopBounded (server, 5000);
    }
    BENCHMARK (ClientThroughDorvanServer)->Arg (64)->Arg (1400)->UseRealTime();

    void RawSendtoRecvfrom (benchmark::State& state)
    {
        const auto frame = frameOfSize ((int) state.range (0));
        const int receiver = ::socket (AF_INET, SOCK_DGRAM, 0), sender = ::socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        ::bind (receiver, reinterpret_cast<sockaddr*> (&a), sizeof (a));
        socklen_t len = sizeof (a);
        ::getsockname (receiver, reinterpret_cast<sockaddr*> (&a), &len);

        Arrivals arrivals;
        std::atomic<bool> stop { false };
        std::thread reader ([&] {
            char buffer[2048];
            while (! stop)
            {
                pollfd p { receiver, POLLIN, 0 };
                if (::poll (&p, 1, 20) > 0 && ::recv (receiver, buffer, sizeof (buffer), 0) > 0)
                    arrivals.arrive();
            }
        });

        long sent = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < kBatch; ++i)
                sent += ::sendto (sender, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*> (&a), sizeof (a)) > 0 ? 1 : 0;
            arrivals.waitFor (sent);
        }
        arrivals.waitFor (sent);
        state.SetItemsProcessed (state.iterations() * kBatch);
        state.counters["lost"] = (double) (sent - arrivals.count.load());
        stop = true;
        reader.join();
        ::close (sender);
        ::close (receiver);
    }
    BENCHMARK (RawSendtoRecvfrom)->Arg (64)->Arg (1400)->UseRealTime();
}

namespace
{
    // Console output, then the ratio of each measured time to its baseline's.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            for (const auto& run : runs)
                if (! run.error_occurred && run.run_type == Run::RT_Iteration)
                    times[run.benchmark_name()] = run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns (runs);
        }

        void printRatio (const std::string& measured, const std::string& baseline, double aim) const
        {
            const auto m = times.find (measured), b = times.find (baseline);
            if (m == times.end() || b == times.end() || b->second <= 0.0)
                return;
            std::printf ("ratio %s / %s: %.2f (aim: at most %.1f)\n", measured.c_str(), baseline.c_str(),
                         m->second / b->second, aim);
        }

    private:
        std::map<std::string, double> times;
    };
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;   // the network tick's timer needs the message manager
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    for (const char* size : { "64", "1400" })
        reporter.printRatio (std::string ("ClientThroughDorvanServer/") + size + "/real_time",
                             std::string ("RawSendtoRecvfrom/") + size + "/real_time", 4.0);
    benchmark::Shutdown();
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    return 0;
}
