// Discovery of many older-family devices: a simulated farm of 1,000 devices on
// 127.0.0.1 answers one device-information request of the service, each with a
// 1050-byte 0x800E frame, in one burst or 100 us apart. Measured: the time until the
// service has reported every device to its listener (or a bounded wait ran
// out), with the devices reported and lost as counters; next to the same 1,000
// frames sent to a plain socket and counted there.
#include "BenchRatio.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "records/XHalvorinDeviceID.h"
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
    // Also the size of the answer list and the total each round is measured against. The device
    // index is split over two address bytes, so up to 65,536 devices would still get distinct
    // addresses.
    constexpr int kDevices = 1000;
    // Counted from the last frame sent. A round that loses even one device runs the full three
    // seconds, and that time is part of the measurement.
    constexpr int kWaitMs = 3000;
    using Frame = std::vector<juce::uint8>;

    // Leaves the port in the address at zero, so the system picks a free one, and reads the choice
    // back into port. The caller owns the descriptor and closes it.
    int loopbackSocket (int& port)
    {
        const int fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        // Asks for 4 MiB, since a burst of 1,000 frames of 1050 bytes is already about 1 MB before
        // the system's own overhead per datagram. The system may grant less.
        int size = 1 << 22;
        ::setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof (size));
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (a);
        ::bind (fd, (sockaddr*) &a, sizeof (a));
        ::getsockname (fd, (sockaddr*) &a, &length);
        port = ntohs (a.sin_port);
        return fd;
    }

    // The send result is not looked at: a frame that never leaves shows up as lost at the
    // receiving end.
    void sendTo (int fd, int port, const Frame& frame)
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        a.sin_port = htons ((uint16_t) port);
        ::sendto (fd, frame.data(), frame.size(), 0, (sockaddr*) &a, sizeof (a));
    }

    // The farm's answers, built once.
    const std::vector<Frame>& answers()
    {
        static const auto frames = [] {
            std::vector<Frame> list;
            for (int i = 0; i < kDevices; ++i)
            {
                XHalvorinDeviceID d;
                // The index fills the last two bytes, so device 999 ends in 03 E7 and no two
                // devices share an address.
                const juce::uint8 mac[6] { 0x00, 0x1B, 0x2C, 0x20, (juce::uint8) (i >> 8), (juce::uint8) i };
                d.XsetMACAddress (mac);
                d.XsetName ("Farm " + juce::String (i));
                XHalvorinCPUDeviceInfoMessage m;
                juce::uint16 offset = 0;
                m.XinitializeMessage (offset, nullptr, 0);
                m.XloadCommand (XHalvorinCPUCommands::XDEVICE_INFO_REPLY, 0, 0);
                m.XloadDeviceInfo (d);
                m.XloadMACAddresses (nullptr);
                std::memcpy (m.XgetSourceMACAddress(), mac, 6);
                // Runs after the device info and the source address are in place, so that length
                // and CRC are worked out on the finished frame.
                m.XupdateMessageLengthAndCRC();
                juce::uint32 n = 0;
                const auto* b = m.XgetMessageBuffer (n);
                // Copies the bytes out, because the message goes out of scope at the end of this
                // pass.
                list.emplace_back (b, b + n);
            }
            return list;
        }();
        return frames;
    }

    // Counts distinct device ids for one round. The callback takes the lock because the service
    // reports from its pool threads, while the atomic count lets the waiting thread poll without
    // it.
    struct Reports : XHalvorinDeviceServiceListener
    {
        void XDeviceHeartBeatReceived (juce::uint64, juce::uint16) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDeviceInfoReceived (juce::uint64 id, XHalvorinDeviceID&, bool) override
        {
            const std::lock_guard<std::mutex> l (lock);
            ids.insert (id);
            // Taken from the set's size instead of incremented, so a device reported twice still
            // counts once.
            count = (long) ids.size();
        }
        void XDeviceCurrentValueChanged (juce::uint64) override {}
        void XDeviceOnlineCheckRequested (juce::uint64) override {}
        void XPCPanelConfigReceived() override {}
        void XPCControlFirmwareReceived() override {}
        void XPCActionReceived (bool) override {}
        void XDeviceUDPTestResponseReceived (juce::uint64) override {}

        std::mutex lock;
        std::set<juce::uint64> ids;
        std::atomic<long> count { 0 };
    };

    // Looks at the count every 100 us or so, which is also the resolution it adds to the measured
    // time. Returns false once the deadline has passed.
    bool waitFor (const std::atomic<long>& count, long expected)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (kWaitMs);
        while (count.load() < expected)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
        return true;
    }

    void BM_ServiceDiscovers1000Devices (benchmark::State& state)
    {
        // Builds the frames before the timed loop, so the first round does not pay for them.
        answers();
        int farmPort = 0;
        const int farm = loopbackSocket (farmPort);
        XHalvorinService::XEndpoints e;
        e.bindAddress = "127.0.0.1";
        e.mainPort = e.dspPort = e.thirdPort = 0;
        // Together with the loopback broadcast address, this makes the service's request arrive at
        // the farm's socket.
        e.deviceUDPPort = farmPort;
        e.broadcastAddress = "127.0.0.1";
        XHalvorinService service (e);
        service.XinitializeNetworkClients();
        juce::Array<int> failed;
        service.XstartNetwork (nullptr, failed);

        long lost = 0, reported = 0;
        std::vector<juce::uint8> request (2048);
        for (auto _ : state)
        {
            // New for each round: the same 1,000 ids come back every time and must be counted from
            // zero.
            Reports reports;
            service.XaddDeviceServiceListener (&reports);
            service.XsendDeviceInfoRequest();
            // The farm takes the request, then every device answers.
            pollfd p { farm, POLLIN, 0 };
            // The poll keeps the receive from blocking forever. If no request comes within a
            // second, the answers are sent anyway.
            if (::poll (&p, 1, 1000) > 0)
                ::recv (farm, request.data(), request.size(), 0);
            const auto spacing = std::chrono::microseconds (state.range (0));
            for (const auto& frame : answers())
            {
                sendTo (farm, service.XgetMainPort(), frame);
                // The sleep is a minimum, so with an argument of 100 the sending alone takes at
                // least 1,000 x 100 us = 100 ms a round.
                if (spacing.count() > 0)
                    std::this_thread::sleep_for (spacing);
            }
            // The result is not needed, as a timeout shows in the counters: 990 devices reported
            // adds 10 to lost.
            waitFor (reports.count, kDevices);
            // Must come before the end of the round, where the listener is destroyed.
            service.XremoveDeviceServiceListener (&reports);
            reported += reports.count.load();
            lost += kDevices - reports.count.load();
            // A request left in the queue would satisfy the next round's poll before that round's
            // own request arrived. The zero timeout ends the loop as soon as the queue is empty.
            while (::poll (&p, 1, 0) > 0)   // the second copy of the request
                ::recv (farm, request.data(), request.size(), 0);
        }
        state.counters["reported_per_round"] = (double) reported / (double) state.iterations();
        state.counters["lost_per_round"] = (double) lost / (double) state.iterations();
        service.XstopNetwork();
        service.XstopNetworkClients();
        ::close (farm);
    }
    // Argument: microseconds between two devices' answers (0: one burst).
    BENCHMARK (BM_ServiceDiscovers1000Devices)->Arg (0)->Arg (100)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);

    // The baseline: the same frames through one socket and one reader thread, with nothing
    // decoded. The reader starts before the sending, so it can empty the socket during the burst.
    void BM_PlainSocketReceives1000Frames (benchmark::State& state)
    {
        int farmPort = 0, sinkPort = 0;
        const int farm = loopbackSocket (farmPort);
        const int sink = loopbackSocket (sinkPort);
        std::vector<juce::uint8> buffer (2048);
        long lost = 0;
        for (auto _ : state)
        {
            std::atomic<long> count { 0 };
            std::thread reader ([&] {
                pollfd p { sink, POLLIN, 0 };
                // Stops at 1,000 frames or after 200 ms of silence, so a lost frame lengthens the
                // round by that pause instead of hanging it.
                while (count.load() < kDevices && ::poll (&p, 1, 200) > 0)
                    if (::recv (sink, buffer.data(), buffer.size(), 0) > 0)
                        ++count;
            });
            for (const auto& frame : answers())
                sendTo (farm, sinkPort, frame);
            // The reader uses this round's count by reference, so it has to finish before the
            // count is read and goes out of scope.
            reader.join();
            lost += kDevices - count.load();
        }
        state.counters["lost_per_round"] = (double) lost / (double) state.iterations();
        ::close (farm);
        ::close (sink);
    }
    // Wall-clock time is used because much of the work happens on other threads. The fixed
    // iterations and real time become part of the benchmark's name, which main must spell
    // identically.
    BENCHMARK (BM_PlainSocketReceives1000Frames)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
}

int main (int argc, char** argv)
{
    // Both managers are created before any benchmark runs and deleted only after the last one,
    // when each service, local to its benchmark function, is already gone.
    XNetworkTimerManager::getInstance();
    XNetworkThreadCleanupManager::getInstance();
    // Reported, not a target: the service decodes and reports every frame on its pool.
    const int result = XrunBenchmarksWithRatios (argc, argv, {
        { "BM_ServiceDiscovers1000Devices/0/iterations:5/real_time", "BM_PlainSocketReceives1000Frames/iterations:5/real_time", 1000.0 },
        { "BM_ServiceDiscovers1000Devices/100/iterations:5/real_time", "BM_PlainSocketReceives1000Frames/iterations:5/real_time", 1000.0 },
    });
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    return result;
}
