#include "NetTestFixtures.h"
#include "net/XGenericProtocolListener.h"
#include "net/XSocketWait.h"
#include "net/XUDPClient.h"
#include "net/XUDPClientConnection.h"
#include "net/XUDPControllerServer.h"
#include "net/XUDPDorvanServer.h"
#include "net/XUDPGenericServer.h"
#include "net/XUDPHalvorinServer.h"
#include "net/XUDPKovraServer.h"
#include "net/XUDPReader.h"
#include "support/FakeClock.h"
#include "support/net/RecordingUdpPeer.h"
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

using namespace nettest;

namespace
{
    using UDPBurstTest = ThreadCountFixture;

    constexpr int kBurst = 2000;
    // Waits end with the event they wait for; the bound only keeps a failing
    // test from hanging, generous for sanitizer builds on a loaded machine.
    constexpr int kEventWaitMs = 120000;

    // What a plain socket is granted for the same request: the servers' and
    // connections' sockets must get as much.
    int plainGrant (int asked = XSocketWait::XRECEIVE_BUFFER_BYTES)
    {
        const int fd = ::socket (AF_INET, SOCK_DGRAM, 0);
        ::setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &asked, sizeof (asked));
        int granted = 0;
        socklen_t size = sizeof (granted);
        ::getsockopt (fd, SOL_SOCKET, SO_RCVBUF, &granted, &size);
        ::close (fd);
        return granted;
    }

    // Every datagram of a burst carries its number in four digits; the
    // recorder counts each number handed on, by the pool or by the generic
    // server's own thread.
    class NumberRecorder : public XServerListener, public XGenericProtocolListener
    {
    public:
        NumberRecorder() : seen ((size_t) kBurst, 0) {}

        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&) override {}
        void XudpMessageHandler (juce::MemoryBlock& data, int length, bool&) override
        {
            note (static_cast<const char*> (data.getData()), length);
        }
        void XgenericMessageHandler (int, const juce::String&, int, const juce::uint8* data, int length) override
        {
            note (reinterpret_cast<const char*> (data), length);
        }

        int total() const { return count.load(); }
        // Numbers not handed on exactly once.
        std::vector<int> wrong() const
        {
            std::lock_guard<std::mutex> l (lock);
            std::vector<int> result;
            for (int i = 0; i < kBurst; ++i)
                if (seen[(size_t) i] != 1)
                    result.push_back (i);
            return result;
        }

    private:
        void note (const char* bytes, int length)
        {
            int number = 0, digits = 0;
            for (int i = 0; i < length; ++i)
                if (bytes[i] >= '0' && bytes[i] <= '9')
                {
                    number = number * 10 + (bytes[i] - '0');
                    ++digits;
                }
            std::lock_guard<std::mutex> l (lock);
            if (digits == 4 && number < kBurst)
                ++seen[(size_t) number];
            ++count;
        }

        mutable std::mutex lock;
        std::vector<int> seen;
        std::atomic<int> count { 0 };
    };

    std::string fourDigits (int n)
    {
        char text[8];
        std::snprintf (text, sizeof (text), "%04d", n);
        return text;
    }

    struct Kind
    {
        std::string name;
        std::function<std::unique_ptr<XUDPServer> (NumberRecorder&)> make;
        std::function<std::string (int)> datagram;
    };

    std::vector<Kind> kinds (const XGenericFraming& wholeDatagrams)
    {
        const auto pooled = [] (std::unique_ptr<XUDPServer> s, NumberRecorder& r) {
            s->XaddServerListener (&r);
            return s;
        };
        return {
            { "current family", [=] (NumberRecorder& r) { bool b = false; return pooled (std::make_unique<XUDPDorvanServer> (0, b, kLoopback), r); },
              [] (int n) { return "\x1b" "Dev" + fourDigits (n) + "\r"; } },
            { "older family", [=] (NumberRecorder& r) { bool b = false; return pooled (std::make_unique<XUDPHalvorinServer> (0, b, kLoopback), r); },
              [] (int n) {
                  std::string s = std::string ("\x04\x00\x0a", 3) + fourDigits (n) + "hhhh";
                  s += '\x05';
                  return s;
              } },
            { "adapter", [=] (NumberRecorder& r) { bool b = false; return pooled (std::make_unique<XUDPKovraServer> (0, b, kLoopback), r); },
              [] (int n) { return fourDigits (n) + std::string (31, 'k'); } },
            { "controller", [=] (NumberRecorder& r) { bool b = false; return pooled (std::make_unique<XUDPControllerServer> (0, b, kLoopback), r); },
              [] (int n) { return "ctl" + fourDigits (n); } },
            { "generic", [&wholeDatagrams] (NumberRecorder& r) {
                  bool b = false;
                  auto s = std::make_unique<XUDPGenericServer> (kLoopback, 0, &wholeDatagrams, b, kLoopback);
                  s->XaddGenericProtocolListener (&r);
                  return std::unique_ptr<XUDPServer> (std::move (s));
              },
              [] (int n) { return "gen" + fourDigits (n); } },
        };
    }
}

TEST_F (UDPBurstTest, everyServerKindReceivesEveryDatagramOfABurst)
{
    const int granted = plainGrant();
    // About 1.5 KiB of socket buffer per small datagram on loopback: a smaller
    // grant holds less than the burst while the reader is held up.
    if (granted < kBurst * 1536)
        GTEST_SKIP() << "the system grants " << granted << " bytes of receive buffer, too few for a burst of " << kBurst;

    XGenericFraming wholeDatagrams;
    wholeDatagrams.frameType = XGenericFraming::XFRAME_WHOLE;

    for (const auto& kind : kinds (wholeDatagrams))
    {
        SCOPED_TRACE (kind.name);
        NumberRecorder recorder;
        {
            auto server = kind.make (recorder);
            ASSERT_TRUE (server->XisBound());
            EXPECT_EQ (server->XgetReceiveBufferSize(), granted);
            server->startThread();

            RecordingUdpPeer peer;
            for (int i = 0; i < kBurst; ++i)
                ASSERT_TRUE (peer.sendTo (server->XgetPort(), kind.datagram (i)));

            EXPECT_TRUE (waitUntil ([&] { return recorder.total() >= kBurst; }, kEventWaitMs)) << recorder.total();
            EXPECT_EQ (server->XgetNumReceived(), kBurst);
            EXPECT_EQ (server->XgetNumQueueDropped(), 0);
            EXPECT_EQ (server->XgetNumDropped(), 0);
            server->XstopServer();
            XThreadStop::XstopBounded (*server, 5000);
        }
        EXPECT_EQ (recorder.total(), kBurst);
        EXPECT_EQ (recorder.wrong(), std::vector<int> {});
    }
    EXPECT_TRUE (everythingStopped());
}

// With the queue made small and the handlers held, a burst fills the queue:
// the rest is dropped and counted exactly, reported in one line a second after
// the first drop, and the queued datagrams are handed on once the handlers go on.
TEST_F (UDPBurstTest, aFullQueueDropsCountsAndReportsOnceASecond)
{
    constexpr int kQueue = 50;
    LogCapture log;
    FakeClock clock;
    RecordingServerListener listener;       // datagrams beginning with 'B' block until released
    std::string line;
    {
        bool bound = false;
        TestUDPServer server (0, bound);
        ASSERT_TRUE (bound);
        server.XsetReceiveQueueCapacity (kQueue);
        EXPECT_EQ (server.XgetReceiveQueueCapacity(), kQueue);
        server.XaddServerListener (&listener);
        server.startThread();
        line = "XUDPReader->run: Receive queue full on port " + std::to_string (server.XgetPort())
             + ", datagrams dropped: " + std::to_string (kBurst - kQueue);

        // Every processor of the full pool held, one more message waiting for one.
        RecordingUdpPeer peer;
        const int held = XUDPServer::XMAX_PROCESSORS + 1;
        for (int i = 0; i < held; ++i)
            ASSERT_TRUE (peer.sendTo (server.XgetPort(), "B-held"));
        ASSERT_TRUE (waitUntil ([&] {
            return listener.blocked == XUDPServer::XMAX_PROCESSORS && server.XgetNumReceived() == held
                && server.XgetNumQueued() == 0;
        }, kEventWaitMs));

        for (int i = 0; i < kBurst; ++i)
            ASSERT_TRUE (peer.sendTo (server.XgetPort(), "burst " + fourDigits (i)));
        ASSERT_TRUE (waitUntil ([&] { return server.XgetNumReceived() == held + kBurst; }, kEventWaitMs));
        EXPECT_EQ (server.XgetNumQueueDropped(), kBurst - kQueue);
        EXPECT_EQ (server.XgetNumQueued(), kQueue);
        EXPECT_EQ (server.XgetNumDropped(), 0);      // the pool waited, it dropped nothing

        // One line, a second after the first drop, with the whole count.
        EXPECT_TRUE (log.lines().empty());
        clock.advance (XUDPReader::XDROP_LOG_INTERVAL_MS);
        EXPECT_TRUE (log.waitFor (line, kEventWaitMs));

        listener.release();
        ASSERT_TRUE (listener.waitForCount ((size_t) (held + kQueue), kEventWaitMs));
        // The held ones and the first datagrams of the burst, as many as the queue held.
        std::vector<std::string> burst;
        int heldSeen = 0;
        for (const auto& m : listener.received())
        {
            if (m.bytes == "B-held")
                ++heldSeen;
            else
                burst.push_back (m.bytes);
        }
        std::sort (burst.begin(), burst.end());
        std::vector<std::string> firstOfBurst;
        for (int i = 0; i < kQueue; ++i)
            firstOfBurst.push_back ("burst " + fourDigits (i));
        EXPECT_EQ (heldSeen, held);
        EXPECT_EQ (burst, firstOfBurst);
        server.XstopServer();
        XThreadStop::XstopBounded (server, 5000);
        EXPECT_EQ (listener.received().size(), (size_t) (held + kQueue));
    }
    EXPECT_TRUE (everythingStopped (10000));
    EXPECT_EQ (log.count (1, line), 1);
    EXPECT_EQ (log.lines().size(), 1u);
}

TEST_F (UDPBurstTest, pooledClientSocketsAskForTheLargeReceiveBuffer)
{
    XUDPClient client;
    client.XstartClient();
    RecordingUdpPeer peer;
    auto* connection = client.xgetConnection (kLoopback, {}, peer.port(), 0);
    ASSERT_NE (connection, nullptr);
    EXPECT_EQ (connection->XgetReceiveBufferSize(), plainGrant());
    EXPECT_GE (connection->XgetReceiveBufferSize(), juce::jmin (XSocketWait::XRECEIVE_BUFFER_BYTES, plainGrant()));
    client.xreleaseConnection (connection);
    client.XstopClient();
}

// A grant smaller than asked is logged once at level 3, with both sizes.
TEST_F (UDPBurstTest, aSmallerGrantIsLoggedOnce)
{
    LogCapture log (3);
    XSocketWait::xforgetGrantLogged();
    const int asked = 1 << 30;               // above any system's cap
    const int a = ::socket (AF_INET, SOCK_DGRAM, 0), b = ::socket (AF_INET, SOCK_DGRAM, 0);
    const int granted = XSocketWait::XrequestReceiveBuffer (a, asked);
    EXPECT_GT (granted, 0);
    EXPECT_LT (granted, asked);
    EXPECT_EQ (XSocketWait::XrequestReceiveBuffer (b, asked), granted);
    EXPECT_EQ (XSocketWait::XrequestReceiveBuffer (-1, asked), -1);
    ::close (a);
    ::close (b);
    EXPECT_EQ (log.count (3, "XSocketWait->XrequestReceiveBuffer: Receive buffer of " + std::to_string (granted)
                                 + " bytes granted, " + std::to_string (asked) + " asked"), 1);
    EXPECT_EQ (log.lines().size(), 1u);
}
