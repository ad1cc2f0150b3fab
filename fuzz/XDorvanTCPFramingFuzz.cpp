// Feeds arbitrary bytes, as a device would send them on a current-family TCP
// connection, to the connection's frame reader over loopback: the bytes come
// in segments whose sizes the input chooses, the reader takes frames until the
// stream ends, and every frame is tested for the busy answer. Every frame must
// be ESC .. CR, appear in the input in order, and stay within the frame limit.
#include "net/XTCPDorvanClient.h"
#include "net/XTCPDorvanClientConnection.h"
#include "core/app/XSystemSettings.h"
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    struct Harness
    {
        Harness()
        {
            listener.createListener (0, "127.0.0.1");
            client.XsetMaxFrameBytes (4096);
            client.XsetReplyTimeout (40);
            client.XstartClient (false, nullptr, 0);
        }
        juce::StreamingSocket listener;
        XTCPDorvanClient client;
    };

    Harness* harness = nullptr;

    // The client's connection threads are stopped before the program's
    // static objects go (the settings the log reads among them, made here
    // first so that they go after), so none of them runs while the process
    // exits.
    void stopHarness()
    {
        harness->client.XstopClient();
        delete harness;
        harness = nullptr;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (harness == nullptr)
    {
        XSystemSettings::XgetSystemSettings();
        harness = new Harness();
        std::atexit (stopHarness);
    }
    auto& h = *harness;
    if (size < 1)
        return 0;

    static juce::int64 id = 0;
    ++id;   // a new connection per input
    auto* connection = h.client.xgetConnection (id, "127.0.0.1", h.listener.getBoundPort(), false, true);
    std::unique_ptr<juce::StreamingSocket> peer (h.listener.waitForNextConnection());
    if (connection == nullptr || peer == nullptr)
    {
        if (connection != nullptr)
            h.client.xreleaseConnection (connection);
        return 0;
    }

    const std::size_t chunk = 1 + data[0];
    const std::string input (reinterpret_cast<const char*> (data + 1), size - 1);

    // The peer sends its segments (each its own packet) and closes while the
    // reader takes frames, so a frame may arrive in pieces; the reader never
    // waits on a silence, which keeps an input to a few milliseconds.
    std::atomic<bool> written { false };
    std::thread writer ([&]
    {
        const int one = 1;
        ::setsockopt (peer->getRawSocketHandle(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
        for (std::size_t sent = 0; sent < input.size();)
        {
            const auto n = std::min (chunk, input.size() - sent);
            ::send (peer->getRawSocketHandle(), input.data() + sent, n, MSG_NOSIGNAL);
            sent += n;
        }
        peer->close();
        written = true;
    });

    std::size_t searchFrom = 0;
    juce::MemoryBlock frame (64);
    int length = 0;
    while (true)
    {
        const bool allWritten = written;
        const int n = connection->xreadNextStartStopFramingMessage (frame, length, 2000);
        if (n < 0)
        {
            // Nothing more arrives once the peer has closed.
            if (allWritten || ! connection->XisActive())
                break;
            continue;
        }
        require (n == length && n >= 2 && n <= 4096);
        const std::string f (static_cast<const char*> (frame.getData()), (size_t) n);
        require (f.front() == 0x1B && f.back() == 0x0D);
        const auto at = input.find (f, searchFrom);
        require (at != std::string::npos);
        searchFrom = at + f.size();
        XTCPDorvanClient::xisBusyReply (frame.getData(), length);
    }
    writer.join();

    connection->XclearActive();
    h.client.xreleaseConnection (connection);
    h.client.timerCallback();
    return 0;
}
