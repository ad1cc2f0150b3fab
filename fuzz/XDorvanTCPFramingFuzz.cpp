// Feeds arbitrary bytes, as a device would send them on a current-family TCP
// connection, to the connection's frame reader over loopback, and tests every
// frame for the busy answer. Every frame must be ESC .. CR, appear in the
// input in order, and stay within the frame limit.
//
// Input: byte 0 sizes the block the reader is handed (64 to 5120 bytes: a
// block larger than the receive buffer and within the frame limit enlarges
// the buffer at once), the rest is the stream.
//
// One connection and its peer serve every input (made once, and again only
// when the reader has closed the connection). The peer sends the whole
// stream before the reader starts; the reader takes it in reads of at most
// its buffer's free room (1024 bytes at first), so frames still come in
// pieces and make the buffer grow. Each input is followed on the stream by a
// closing frame of its own, so the reader's last frame ends where the input's
// bytes end: whatever the input leaves unfinished (bytes before an ESC, a
// frame without its CR) is taken up by that frame and never reaches the next
// input. Only the receive buffer's size carries over from one input to the next.
#include "net/XTCPDorvanClient.h"
#include "net/XTCPDorvanClientConnection.h"
#include "core/app/XSystemSettings.h"
#include "net/XNetworkTimerManager.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace
{
    constexpr int kMaxFrameBytes = 4096;
    const std::string kClosingFrame = "\x1b" "end of input\r";
    // The input and its closing frame stay below the frame limit, so the
    // reader never closes the connection for a long frame.
    constexpr std::size_t kMaxInputBytes = 4000;

    void require (bool condition, const char* what)
    {
        if (condition)
            return;
        std::fprintf (stderr, "fuzz_dorvan_tcp_framing: %s\n", what);
        std::abort();
    }

    struct Harness
    {
        Harness()
        {
            listener.createListener (0, "127.0.0.1");
            client.XsetMaxFrameBytes (kMaxFrameBytes);
            client.XsetReplyTimeout (40);
            client.XstartClient (false, nullptr, 0);
        }

        // The connection and its peer, made when there are none.
        bool connect()
        {
            if (connection != nullptr && connection->XisActive() && peer != nullptr)
                return true;
            disconnect();
            ++id;
            connection = client.xgetConnection (id, "127.0.0.1", listener.getBoundPort(), false, true);
            if (connection == nullptr)
                return false;
            // The accept waits a bounded time: on a busy machine the client's
            // connect can give up, and an accept without a limit would then
            // wait for ever.
            if (listener.waitUntilReady (true, 5000) != 1)
            {
                disconnect();
                return false;
            }
            peer.reset (listener.waitForNextConnection());
            if (peer == nullptr)
            {
                disconnect();
                return false;
            }
            const int one = 1;
            ::setsockopt (peer->getRawSocketHandle(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof (one));
            return true;
        }

        void disconnect()
        {
            peer.reset();
            if (connection != nullptr)
            {
                connection->XclearActive();
                client.xreleaseConnection (connection);
                connection = nullptr;
            }
        }

        juce::StreamingSocket listener;
        XTCPDorvanClient client;
        XTCPDorvanClientConnection* connection = nullptr;
        std::unique_ptr<juce::StreamingSocket> peer;
        juce::int64 id = 0;
    };

    Harness* harness = nullptr;

    // The client's connection threads are stopped before the program's
    // static objects go (the settings the log reads among them, made here
    // first so that they go after), so none of them runs while the process
    // exits.
    void stopHarness()
    {
        harness->disconnect();
        harness->client.XstopClient();
        delete harness;
        harness = nullptr;
        // The client started the process's network timer and its watchdog
        // thread; a thread still starting or ending while the framework's
        // static objects go reads freed memory.
        XNetworkTimerManager::XdeleteInstance();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (harness == nullptr)
    {
        XSystemSettings::XgetSystemSettings();
        // The framework's shared record of its threads is made here too,
        // before the exit handler is registered, so that at exit it goes
        // after stopHarness has stopped every thread: made later by a thread
        // of the harness, it would go first, and a thread starting or ending
        // after it would read freed memory.
        juce::Thread::getCurrentThread();
        harness = new Harness();
        std::atexit (stopHarness);
    }
    auto& h = *harness;
    if (size < 1 || ! h.connect())
        return 0;

    const std::string stream = std::string (reinterpret_cast<const char*> (data + 1), std::min (size - 1, kMaxInputBytes))
                               + kClosingFrame;
    if (::send (h.peer->getRawSocketHandle(), stream.data(), stream.size(), MSG_NOSIGNAL) != (ssize_t) stream.size())
    {
        h.disconnect();
        return 0;
    }

    std::size_t searchFrom = 0;
    juce::MemoryBlock frame ((size_t) 64 * (1 + data[0] % 80));
    int length = 0;
    while (searchFrom < stream.size())
    {
        const int n = h.connection->xreadNextStartStopFramingMessage (frame, length, 2000);
        if (n < 0)
        {
            // Only a closed connection keeps the closing frame from coming.
            require (! h.connection->XisActive(), "the closing frame did not come");
            break;
        }
        require (n == length && n >= 2 && n <= kMaxFrameBytes, "frame length");
        const std::string f (static_cast<const char*> (frame.getData()), (size_t) n);
        require (f.front() == 0x1B && f.back() == 0x0D, "frame bounds");
        const auto at = stream.find (f, searchFrom);
        require (at != std::string::npos, "a frame that was not sent");
        searchFrom = at + f.size();
        XTCPDorvanClient::xisBusyReply (frame.getData(), length);
    }
    if (searchFrom < stream.size())
        h.disconnect();
    return 0;
}
