/*
 * Runs the two TCP client services against a scripted peer on the loopback address and checks
 * framing, replies, connection reuse, retirement and log lines. The usual path is that a Started
 * object starts the client, a send opens the connection, the peer pushes bytes, and a Recorder
 * collects what the client delivers. Delivery happens while the test goes on, so results are
 * polled with a time limit rather than read at once. Where a connection has to be retired, the
 * test calls timerCallback itself until the count reaches zero. Clients and peers live in an inner
 * scope, because everythingStopped can only hold once their destructors have run.
 */
#include "NetTestFixtures.h"
#include "net/XTCPControllerClient.h"
#include "net/XTCPGenericClient.h"
#include "support/FakeClock.h"
#include "support/net/ScriptedTcpPeer.h"

namespace tcpgenericclienttest
{

using namespace nettest;
// Named here: the other files of the folder's batch see helpers of the same name.
using nettest::LogCapture;
using Peer = ScriptedTcpPeer;

namespace
{
    using TCPGenericClientTest = ThreadCountFixture;
    using TCPControllerClientTest = ThreadCountFixture;

    // The sizes are passed explicitly, so an empty string gives a marker of length 0, which is how
    // the cases without a start or stop are built.
    XGenericFraming framing (int type, const std::string& start, const std::string& stop)
    {
        XGenericFraming f;
        f.frameType = type;
        f.XsetStartBytes (start.data(), (int) start.size());
        f.XsetStopBytes (stop.data(), (int) stop.size());
        return f;
    }

    // Gives a port on which connecting fails: binding to port 0 lets the system choose a free one,
    // and closing the listener leaves nobody behind it. The number is read before the close,
    // because a closed socket has no bound port to report.
    int closedPort()
    {
        juce::StreamingSocket s;
        s.createListener (0, kLoopback);
        const int port = s.getBoundPort();
        s.close();
        return port;
    }

    // Records what reaches it, with the real time of arrival.
    struct Recorder : public XGenericProtocolListener
    {
        // The order vector is borrowed, not owned. Two recorders can share one to show which was
        // called first, and it must outlive both.
        explicit Recorder (std::string n = {}, std::vector<std::string>* shared = nullptr) : name (std::move (n)), order (shared) {}

        // The whole body runs under the lock because the test polls got() while messages arrive.
        // The name goes into the shared order before the lock is released, so a test that has seen
        // the message through waitFor also finds the order entry.
        void XgenericMessageHandler (int context, const juce::String& host, int port, const juce::uint8* data, int length) override
        {
            std::lock_guard<std::mutex> l (lock);
            // The bytes are copied by length, so the record does not depend on the caller's buffer
            // afterwards and zero bytes in a message are kept.
            messages.emplace_back (reinterpret_cast<const char*> (data), (size_t) length);
            times.push_back (juce::Time::getMillisecondCounterHiRes());
            lastContext = context;
            lastHost = host.toStdString();
            lastPort = port;
            if (order != nullptr)
                order->push_back (name);
        }
        // Returns a copy made under the lock, so callers can loop over it while further messages
        // come in.
        std::vector<std::string> got() const { std::lock_guard<std::mutex> l (lock); return messages; }
        // Succeeds on n or more messages. A test that needs the exact number has to pause and
        // compare the whole list afterwards.
        bool waitFor (size_t n, int ms = 5000) const { return waitUntil ([&] { return got().size() >= n; }, ms); }
        // Looks for one message equal to m, not for m inside a longer message, so a wrongly joined
        // message does not count.
        bool contains (const std::string& m) const { auto g = got(); return std::find (g.begin(), g.end(), m) != g.end(); }

        std::string name;
        std::vector<std::string>* order;
        mutable std::mutex lock;
        std::vector<std::string> messages;
        std::vector<double> times;
        // Starts at -1 so that the expected context 0 can only come from a delivered message.
        int lastContext = -1;
        std::string lastHost;
        int lastPort = 0;
    };

    // Ties start and stop to a scope, so the client is also stopped when an ASSERT leaves the test
    // early. Declare it after the peer, recorder and framing it uses: destruction runs backwards,
    // and the client then stops while they still exist.
    template <typename Client>
    struct Started
    {
        Started() { client.XstartClient(); }
        ~Started() { client.XstopClient(); }
        Client client;
    };
}

// Pushes one block of bytes per case and compares the complete list of messages, so both wrong
// cuts and surplus messages show up.
TEST_F (TCPGenericClientTest, messagesAreFramedByTheProtocolsFrameType)
{
    struct Case
    {
        const char* what;
        int type;
        std::string start, stop;
        std::string pushed;
        std::vector<std::string> expected;
    };
    // In the second case the first message ends at E, and the N left over is dropped as a byte
    // before the next S; the last N finds no start and is not delivered. In the third case the
    // leftover newline has no start to be checked against, so it opens the second message, and the
    // final newline stays undelivered for want of another carriage return.
    const std::vector<Case> cases {
        { "start and stop: a stop before the start is ignored, bytes before the start dropped",
          1, "<<", ">", "x>junk<<a>zz<<b>", { "<<a>", "<<b>" } },
        { "start and stop: the message ends with the first byte of a longer stop",
          1, "S", "EN", "SabcENSdEN", { "SabcE", "SdE" } },
        { "stop only: a two-byte stop ends one message with its first byte and begins the next with its second",
          2, "", "\r\n", "one\r\ntwo\r\n", { "one\r", "\ntwo\r" } },
        { "one read is one message", 4, "", "", "abc;def", { "abc;def" } },
    };

    for (const auto& c : cases)
    {
        Peer peer;
        Recorder recorder;
        const auto f = framing (c.type, c.start, c.stop);
        {
            Started<XTCPGenericClient> s;
            // The listener is registered before the send opens the connection, so no message can
            // arrive unheard.
            s.client.XaddListener (&recorder);
            ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), &f, false, "hi", 2)) << c.what;
            // Seeing the greeting proves that the peer has accepted the connection before anything
            // is pushed to it.
            ASSERT_TRUE (peer.waitForReceived ("hi")) << c.what;
            peer.push (c.pushed);
            ASSERT_TRUE (recorder.waitFor (c.expected.size())) << c.what;
            // Nothing more comes.
            juce::Thread::sleep (150);
            EXPECT_EQ (recorder.got(), c.expected) << c.what;
            EXPECT_EQ (recorder.lastContext, 0);
            EXPECT_EQ (recorder.lastHost, kLoopback);
            EXPECT_EQ (recorder.lastPort, peer.port());
            // Both messages come from one push, so a gap between them is the client's own pacing
            // and not the network's. Cases with a single message have no second time to compare.
            if (c.expected.size() > 1)
                EXPECT_GE (recorder.times[1] - recorder.times[0], 40.0) << c.what << ": one message per pass";
        }
    }
    EXPECT_TRUE (everythingStopped());
}

// Uses stop-only framing with a 1500-byte run, which cannot fit the 1024 bytes a message may have,
// followed by a short message that must still be cut out correctly.
TEST_F (TCPGenericClientTest, aMessageLongerThanTheBufferIsNeverDeliveredWholeAndLaterOnesStillAre)
{
    Recorder recorder;
    const auto f = framing (2, "", "\n");
    {
        Peer peer;
        Started<XTCPGenericClient> s;
        s.client.XaddListener (&recorder);
        ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), &f, false, "hi", 2));
        ASSERT_TRUE (peer.waitForReceived ("hi"));
        peer.push (std::string (1500, 'x') + "\n" + "ok\n");
        ASSERT_TRUE (waitUntil ([&] { return recorder.contains ("ok\n"); }));
        // What becomes of the long run is left open; the test only requires that no delivered
        // piece is larger than 1024 bytes.
        for (const auto& m : recorder.got())
            EXPECT_LE (m.size(), 1024u);

        // A message split over two reads far apart still comes whole.
        peer.push ("par");
        // Without this wait the pause could pass before the first half has left the peer, and both
        // halves might then arrive in one read.
        ASSERT_TRUE (peer.waitForPushed());
        juce::Thread::sleep (150);
        peer.push ("ted\n");
        ASSERT_TRUE (waitUntil ([&] { return recorder.contains ("parted\n"); }));
    }
    EXPECT_TRUE (everythingStopped());
}

// The request call returns the reply's length and fills the caller's buffer. Of the scripted
// answer only the framed part counts: 2 start bytes, 6 letters and 1 stop byte make 9, with the
// noise before and the tail after left out.
TEST_F (TCPGenericClientTest, requestsTakeTheNextMessageAsReply)
{
    const auto f = framing (1, "<<", ">");
    {
        Peer peer ({ Peer::reply ("ask", "noise<<answer>tail") });
        Started<XTCPGenericClient> s;
        juce::uint8 reply[1024];
        const int n = s.client.XsendMessageAndGetReply (kLoopback, peer.port(), &f, false, "ask", 3, reply);
        ASSERT_EQ (n, 9);
        EXPECT_EQ (std::string ((const char*) reply, 9), "<<answer>");
    }
    EXPECT_TRUE (everythingStopped());
}

// The peer does answer, and its answer would satisfy start and stop framing, so the failure comes
// from the frame type alone.
TEST_F (TCPGenericClientTest, frameTypesWithoutTcpMessagesDeliverNothingAndRequestsTimeOut)
{
    for (int type : { 3, 5, 6 })
    {
        LogCapture log;
        Peer peer ({ Peer::reply ("ask", "<<reply>\n") });
        Recorder recorder;
        const auto f = framing (type, "<<", ">");
        {
            Started<XTCPGenericClient> s;
            // Keeps the wait short, since the request in each round has to run into the time-out.
            s.client.XsetReplyTimeout (100);
            s.client.XaddListener (&recorder);
            juce::uint8 reply[1024];
            EXPECT_EQ (s.client.XsendMessageAndGetReply (kLoopback, peer.port(), &f, false, "ask", 3, reply), -1) << type;
            // The request did reach the peer, so the -1 above stems from reading the reply and not
            // from sending.
            EXPECT_TRUE (peer.waitForReceived ("ask")) << type;
            EXPECT_EQ (log.count (1, "XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!"), 1) << type;

            // The connection closed: a request on it fails until the tick retires it.
            EXPECT_EQ (s.client.XsendMessageAndGetReply (kLoopback, peer.port(), &f, false, "ask", 3, reply), -1) << type;
            EXPECT_EQ (log.count (1, "XTCPGenericClient->XsendMessageAndGetReply: Failed to get connection! Aborted!"), 1) << type;
            // The tick is repeated because the closed connection need not be gone after the first
            // call.
            EXPECT_TRUE (waitUntil ([&] { s.client.timerCallback(); return s.client.XgetNumConnections() == 0; })) << type;
        }
        EXPECT_TRUE (recorder.got().empty()) << type;
    }
    EXPECT_TRUE (everythingStopped());
}

// The two framings hold the same bytes but are separate objects, and the client still refuses the
// second. A caller therefore has to keep passing the same framing object for a host and port, not
// an equal copy.
TEST_F (TCPGenericClientTest, aHostAndPortStayWithTheFramingTheyWereOpenedFor)
{
    LogCapture log;
    const auto a = framing (2, "", "\n");
    const auto b = framing (2, "", "\n");
    {
        Peer peer;
        Started<XTCPGenericClient> s;
        auto* first = s.client.xgetConnection (kLoopback, peer.port(), &a, false, true);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first->getThreadName(), "TCP_Generic_" + juce::String (peer.port()));
        EXPECT_EQ (s.client.xgetConnection (kLoopback, peer.port(), &b, false, true), nullptr);
        EXPECT_EQ (log.count (1, "XTCPGenericClient->xgetConnection: Detected a different protocol for connection. Abort!"), 1);
        EXPECT_FALSE (s.client.XsendMessage (kLoopback, peer.port(), &b, false, "x", 1));
        // The connection obtained above is handed back before it is retired, and the pointer is
        // not used after this.
        s.client.xreleaseConnection (first);

        // Retired, the host and port take the other framing.
        s.client.XdeactivateConnection (kLoopback, peer.port(), &a);
        EXPECT_TRUE (waitUntil ([&] { s.client.timerCallback(); return s.client.XgetNumConnections() == 0; }));
        EXPECT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), &b, false, "x", 1));
    }
    EXPECT_TRUE (everythingStopped());
}

// A null framing is refused through the client, which keeps no connection for it, and also by the
// connection class itself when built directly.
TEST_F (TCPGenericClientTest, aConnectionWithoutFramingStaysInactive)
{
    LogCapture log;
    {
        Peer peer;
        Started<XTCPGenericClient> s;
        EXPECT_EQ (s.client.xgetConnection (kLoopback, peer.port(), nullptr, false, true), nullptr);
        EXPECT_EQ (log.count (1, "XTCPGenericClientConnection->XTCPClientConnection: Null framing type! Abort!"), 1);
        EXPECT_EQ (s.client.XgetNumConnections(), 0);

        // The constructor cannot return a failure, so a refused connection shows itself by being
        // inactive and already stopped.
        XTCPGenericClientConnection direct (kLoopback, peer.port(), nullptr);
        EXPECT_FALSE (direct.XisActive());
        EXPECT_TRUE (direct.XisStopped());
    }
    EXPECT_TRUE (everythingStopped());
}

// Checks the exact text and level of the failure lines, so a change to their wording, spelling
// included, has to be made here too.
TEST_F (TCPGenericClientTest, failuresAreLoggedWithTheirLines)
{
    // The lines about the service not running are counted at level 2, so the capture is opened for
    // that level.
    LogCapture log (2);
    const int port = closedPort();
    const auto f = framing (4, "", "");
    {
        Started<XTCPGenericClient> s;
        EXPECT_FALSE (s.client.XsendMessage (kLoopback, port, &f, false, "x", 1));
        EXPECT_EQ (log.count (1, "XTCPGenericClientConnection->XTCPClientConnection: Cannot form connection to remore host 127.0.0.1:"
                                     + std::to_string (port)), 1);
        EXPECT_EQ (log.count (1, "XTCPGenericClient->XsendMessage: Failed to get connection! Aborted!"), 1);
        const juce::Array<juce::MemoryBlock> none;
        EXPECT_FALSE (s.client.XsendStartupMessage (kLoopback, port, &f, false, none, {}, {}));
        EXPECT_EQ (log.count (1, "XTCPGenericClient->XsendStartupMessage: Failed to get connection! Aborted!"), 1);
    }
    {
        // This client is never started, so the call fails on the service state before the port
        // matters.
        XTCPGenericClient stopped;
        EXPECT_EQ (stopped.xgetConnection (kLoopback, port, &f, false, true), nullptr);
        EXPECT_EQ (log.count (2, "XTCPGenericClient->xgetConnection: TCP client service NOT running or exiting!"), 1);
        XTCPControllerClient controller;
        EXPECT_FALSE (controller.XsendMessage (kLoopback, port, false, "x", 1));
        EXPECT_EQ (log.count (2, "XTCPControllerClient->xgetConnection: TCP client service NOT running or exiting!"), 1);
        EXPECT_EQ (log.count (1, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!"), 1);
    }
    EXPECT_TRUE (everythingStopped());
}

// The framing and port stay the same throughout; only the peer's side of the connection ends.
TEST_F (TCPGenericClientTest, aConnectionTheDeviceEndsIsLoggedOnceAndTheNextMessageOpensANewOne)
{
    LogCapture log;
    const auto f = framing (2, "", "\n");
    {
        Peer peer;
        Started<XTCPGenericClient> s;
        ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), &f, false, "a\n", 2));
        ASSERT_TRUE (peer.waitForReceived ("a\n"));

        peer.dropConnection();
        const auto line = "XTCPGenericClientConnection->run: Connection closed by the remote host 127.0.0.1:"
                          + std::to_string (peer.port()) + ". A new one opens for the next message.";
        EXPECT_TRUE (waitUntil ([&] { return log.count (1, line) > 0; }));
        EXPECT_TRUE (waitUntil ([&] { s.client.timerCallback(); return s.client.XgetNumConnections() == 0; }));
        // Counted again after the ticks, so a second line written while the connection is being
        // retired would be noticed.
        EXPECT_EQ (log.count (1, line), 1);

        ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), &f, false, "b\n", 2));
        ASSERT_TRUE (peer.waitForConnections (2));
        // Index 1 is the second connection. Its content must be exactly the new message, so
        // nothing from the first connection was sent again.
        EXPECT_TRUE (waitUntil ([&] { return peer.connections().size() == 2 && peer.connections()[1] == "b\n"; }));
    }
    EXPECT_TRUE (everythingStopped());
}

// With the fake clock the gaps between messages are added up instead of waited for, so the total
// can be checked exactly.
TEST_F (TCPGenericClientTest, startupMessagesGoOutOnlyOnTheCallThatOpensTheConnection)
{
    FakeClock clock;
    const auto f = framing (4, "", "");
    {
        Peer peer;
        Started<XTCPGenericClient> s;
        juce::Array<juce::MemoryBlock> messages { bytes ("one;"), bytes ("two;"), bytes ("three;"), bytes ("four;") };
        // The third length is missing (0) and the fourth cut to the message.
        const juce::Array<int> lengths { 4, 4 };
        // Gap i follows message i, also when that message has length 0 and sends nothing: 0 + 30 +
        // 70 gives 100, and the 500 behind the fourth is left out.
        const juce::Array<int> gaps { 0, 30, 70, 500 };
        EXPECT_TRUE (s.client.XsendStartupMessage (kLoopback, peer.port(), &f, false, messages, lengths, gaps));
        ASSERT_TRUE (peer.waitForReceived ("one;two;"));
        // 0 back to back; 30 and 70 between messages; never after the last.
        EXPECT_EQ (clock.totalSleptMs(), 100);

        // These lengths would let all four messages through, so the unchanged byte stream shows
        // that the open connection suppressed them and not their lengths. The call still returns
        // true.
        juce::Array<int> full { 4, 4, 6, 99 };
        EXPECT_TRUE (s.client.XsendStartupMessage (kLoopback, peer.port(), &f, false, messages, full, gaps));
        // A real pause, giving unwanted bytes time to arrive; it does not count towards the fake
        // clock's total.
        juce::Thread::sleep (100);
        EXPECT_EQ (peer.allReceived(), "one;two;");
        EXPECT_EQ (clock.totalSleptMs(), 100);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPGenericClientTest, listenersGetEveryMessageLastRegisteredFirst)
{
    std::vector<std::string> order;
    Recorder first ("first", &order), second ("second", &order);
    const auto f = framing (4, "", "");
    {
        Peer peer;
        Started<XTCPGenericClient> s;
        EXPECT_EQ (s.client.XgetIdleTimeout(), 2000);
        s.client.XsetIdleTimeout (500);
        EXPECT_EQ (s.client.XgetIdleTimeout(), 500);
        s.client.XaddListener (&first);
        s.client.XaddListener (&second);
        ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), &f, false, "hi", 2));
        peer.push ("pushed");
        // The recorder registered first is called last, so once it has its message the other one
        // has been called too.
        ASSERT_TRUE (first.waitFor (1));
        EXPECT_EQ (order, (std::vector<std::string> { "second", "first" }));
        s.client.XremoveListener (&second);
    }
    EXPECT_TRUE (everythingStopped());
}

// Follows one controller connection from not existing, through reuse and a pushed message, to its
// removal after the peer drops it.
TEST_F (TCPControllerClientTest, oneReadIsOneMessageAndConnectionsAreReportedNotOpened)
{
    Recorder recorder;
    {
        Peer peer;
        Started<XTCPControllerClient> s;
        s.client.XaddListener (&recorder);
        // Asking about a connection must not create one, which the count of 0 on the next line
        // confirms.
        EXPECT_FALSE (s.client.XisConnected (kLoopback, peer.port(), false));
        EXPECT_EQ (s.client.XgetNumConnections(), 0);

        bool created = false;
        ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), false, "a", 1, &created));
        EXPECT_TRUE (created);
        // The flag still holds true from the first send, so the false below proves that the call
        // writes it also when it reuses a connection.
        ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), false, "b", 1, &created));
        EXPECT_FALSE (created);
        ASSERT_TRUE (peer.waitForReceived ("ab"));
        EXPECT_TRUE (s.client.XisConnected (kLoopback, peer.port(), false));

        auto* connection = s.client.xgetConnection (kLoopback, peer.port(), false, false);
        ASSERT_NE (connection, nullptr);
        EXPECT_EQ (connection->getThreadName(), "TCP_Controller_" + juce::String (peer.port()));
        s.client.xreleaseConnection (connection);

        peer.push ("<<whatever\r\n");
        ASSERT_TRUE (recorder.waitFor (1));
        // Marker and line-end bytes come through untouched, as this client has no framing to cut
        // by.
        EXPECT_EQ (recorder.got(), (std::vector<std::string> { "<<whatever\r\n" }));
        EXPECT_EQ (recorder.lastContext, 0);

        // The peer goes away: the connection closes and its thread ends.
        peer.dropConnection();
        EXPECT_TRUE (waitUntil ([&] { return ! s.client.XisConnected (kLoopback, peer.port(), false); }));
        EXPECT_TRUE (waitUntil ([&] { s.client.timerCallback(); return s.client.XgetNumConnections() == 0; }));
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPControllerClientTest, idleConnectionsAreRetiredByTheTick)
{
    FakeClock clock;
    {
        Peer peer;
        Started<XTCPControllerClient> s;
        ASSERT_TRUE (s.client.XsendMessage (kLoopback, peer.port(), true, "a", 1));
        // Idle within the 2000 ms time-out it stays; past it, it goes.
        s.client.timerCallback();
        // After two ticks the idle time has not passed the limit, so the connection must still be
        // counted.
        s.client.timerCallback();
        EXPECT_EQ (s.client.XgetNumConnections(), 1);
        EXPECT_TRUE (waitUntil ([&] { s.client.timerCallback(); return s.client.XgetNumConnections() == 0; }));
        // Leaving the client's list and actually ending are counted separately, so the live count
        // is waited for as well.
        EXPECT_TRUE (waitUntil ([&] { return s.client.XgetNumLiveConnections() == 0; }));
    }
    EXPECT_TRUE (everythingStopped());
}

} // namespace tcpgenericclienttest
