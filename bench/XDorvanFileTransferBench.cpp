// File transfer with a current-family device over loopback: a 32 MiB upload
// followed by its download, in 1 MiB chunks, against the tests' fake device
// (which assembles and serves the file). The baseline sends the same bytes
// once over a plain TCP socket to a reader that drops them; the ratio is the
// cost of the protocol (stuffing, framing, one acknowledged exchange per
// chunk, the way back) over moving the bytes once. MB/s is reported for both.
#include "BenchRatio.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "protocols/dorvan/XDorvanService.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeDorvanDevice.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
    constexpr size_t kBytes = 32u * 1024u * 1024u;

    std::string payload()
    {
        std::string s (kBytes, '\0');
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = (char) ((i * 2654435761u) >> 13);
        return s;
    }

    void UploadAndDownload (benchmark::State& state)
    {
        const auto data = payload();
        std::string back (kBytes, '\0');
        FakeDorvanDevice device;
        XDorvanService::XEndpoints e;
        e.udpPort = 0;
        e.udpBindAddress = "127.0.0.1";
        e.broadcastAddress = "127.0.0.1";
        e.broadcastPort = 9;
        XDorvanService service (e);
        XHalvorinDeviceID pc;
        service.XcreateNetworkClients();
        juce::Array<int> failed;
        service.XstartNetwork (&pc, failed);

        XDorvanDeviceID record;
        record.XsetDeviceID (0x1122334455ull);
        const juce::uint8 ip[4] { 127, 0, 0, 1 };
        record.XsetIPAddress (ip);
        record.XsetControlPort ((juce::uint32) device.controlPort());
        record.XsetUpdatePort ((juce::uint32) device.updatePort());

        for (auto _ : state)
        {
            const bool ok = service.XloadDeviceFile (&record, "/root/tmp/Bench.bin", data.data(), (juce::int32) kBytes)
                            && service.XreadDeviceFile (&record, "/root/tmp/Bench.bin", back.data(), (juce::int32) kBytes);
            if (! ok || back != data)
                state.SkipWithError ("transfer failed");
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) kBytes * 2);
        state.counters["MB/s"] = benchmark::Counter ((double) kBytes * 2 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
        service.XstopNetwork();
        service.XdeleteNetworkClients();
    }

    void RawTcpSend (benchmark::State& state)
    {
        const auto data = payload();
        const int listener = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t len = sizeof (a);
        ::bind (listener, (sockaddr*) &a, sizeof (a));
        ::listen (listener, 1);
        ::getsockname (listener, (sockaddr*) &a, &len);

        for (auto _ : state)
        {
            std::thread reader ([listener] {
                const int fd = ::accept (listener, nullptr, nullptr);
                std::vector<char> buffer (1 << 16);
                while (::recv (fd, buffer.data(), buffer.size(), 0) > 0) {}
                ::close (fd);
            });
            const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
            ::connect (fd, (sockaddr*) &a, sizeof (a));
            size_t sent = 0;
            while (sent < data.size())
            {
                const auto n = ::send (fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += (size_t) n;
            }
            ::close (fd);
            reader.join();
        }
        ::close (listener);
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) kBytes);
        state.counters["MB/s"] = benchmark::Counter ((double) kBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;   // the network tick's timer needs the message manager

    benchmark::RegisterBenchmark ("RawTcpSend", RawTcpSend)->Iterations (5)->UseRealTime();
    benchmark::RegisterBenchmark ("UploadAndDownload", UploadAndDownload)->Iterations (3)->UseRealTime();
    // The transfer moves the bytes twice, stuffed, one acknowledged chunk at a time.
    const int status = XrunBenchmarksWithRatios (argc, argv, { { "UploadAndDownload/iterations:3/real_time",
                                                                 "RawTcpSend/iterations:5/real_time", 40.0 } });
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    return status;
}
