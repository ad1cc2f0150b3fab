// Feeds arbitrary bytes, as a device would send them on a current-family TCP
// connection, to the connection's frame reader over loopback: the bytes come
// in segments whose sizes the input chooses, the reader takes frames until the
// stream ends, and every frame is tested for the busy answer. Every frame must
// be ESC .. CR, appear in the input in order, and stay within the frame limit.
#include "net/XTCPDorvanClient.h"
#include "net/XTCPDorvanClientConnection.h"
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>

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
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Made once and never destroyed: its network threads may still run while
    // the program exits, and nothing here stops them first.
    static Harness& h = *new Harness();
    if (size < 1)
        return 0;

    static juce::int64 id = 0;
    ++id;   // a new connection per input
    auto* connection = h.client.xgetConnection (id, "127.0.0.1", h.listener.getBoundPort(), false, true);
    std::unique_ptr<juce::StreamingSocket> peer (h.listener.waitForNextConnection());
    if (connection == nullptr || peer == nullptr)
        return 0;

    const std::size_t chunk = 1 + data[0];
    const std::string input (reinterpret_cast<const char*> (data + 1), size - 1);
    std::size_t sent = 0, searchFrom = 0;
    juce::MemoryBlock frame (64);
    int length = 0;

    while (true)
    {
        if (sent < input.size())
        {
            const auto n = std::min (chunk, input.size() - sent);
            ::send (peer->getRawSocketHandle(), input.data() + sent, n, MSG_NOSIGNAL);
            sent += n;
            if (sent == input.size())
                peer->close();
        }
        const int n = connection->xreadNextStartStopFramingMessage (frame, length, 40);
        if (n < 0)
        {
            if (sent >= input.size() || ! connection->XisActive())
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

    connection->XclearActive();
    h.client.xreleaseConnection (connection);
    h.client.timerCallback();
    return 0;
}
