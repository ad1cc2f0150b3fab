/*
 * Drives XTCPClient against scripted peers on the loopback address and checks pooling, idle
 * closing, the block after a refused connect, send retries, the ways a reply ends, and stopping. A
 * test gives a peer its script, starts a client, sends through request() and then compares reply
 * text, log lines and connection counts. Ticks are made by calling timerCallback() directly, so
 * timing rules are checked as counted steps. Peers are declared before clients, so the client
 * stops while its peer still exists. Tests that end in everythingStopped() keep both in an inner
 * scope, so the check runs after their destructors.
 */
#include "NetTestFixtures.h"
#include "net/XTCPClient.h"
#include "net/XTCPClientConnection.h"
#include "support/FakeClock.h"
#include "support/net/ScriptedTcpPeer.h"
#include <thread>

namespace tcpclienttest
{

using namespace nettest;
// Named here: the other files of the folder's batch see helpers of the same name.
using nettest::LogCapture;
using Peer = ScriptedTcpPeer;

namespace
{
    using TCPClientTest = ThreadCountFixture;

    // Stops the client in the destructor, so a failed ASSERT that leaves the test early still ends
    // it.
    struct StartedClient
    {
        StartedClient() { client.XstartClient(); }
        ~StartedClient() { client.XstopClient(); }
        XTCPClient client;
    };

    // One request: the reply as text, or "<n>" for a negative result.
    struct Request
    {
        // Tests fill these fields by position, as in { "two", 2, true }, so changing their order
        // changes what existing cases mean.
        std::string message;
        // The read goes on until this many bytes have come, unless a terminator ends it. Tests
        // that expect a reply therefore give its exact length; the default is left only where no
        // connection is made.
        int capacity = 64;
        bool flushFirst = false;
        bool stopAtTerminator = false;
        char terminator = 0;
    };

    // A result of 0 becomes an empty string, both for capacity 0 and for a peer that stays silent.
    // Only the log tells those two apart.
    std::string request (XTCPClient& c, int port, const Request& r, int* result = nullptr)
    {
        // At least one element, so data() points at real storage even for capacity 0. The client
        // is still told the true capacity.
        std::vector<char> reply ((size_t) juce::jmax (1, r.capacity));
        const int n = c.XsendMessageAndGetReply (kLoopback, port, true, r.message.data(), (int) r.message.size(),
                                                 reply.data(), r.capacity, r.flushFirst, r.stopAtTerminator,
                                                 (juce::uint8) r.terminator);
        if (result != nullptr)
            *result = n;
        return n < 0 ? "<" + std::to_string (n) + ">" : std::string (reply.data(), (size_t) n);
    }

    std::string target (int port) { return std::string (kLoopback) + ":" + std::to_string (port); }

    // A port nobody listens on: the system's choice, released again.
    int closedPort()
    {
        // Port 0 lets the system choose, so the number is known only after binding and is read
        // while the socket is still open.
        juce::StreamingSocket s;
        s.createListener (0, kLoopback);
        const int port = s.getBoundPort();
        s.close();
        return port;
    }
}

TEST_F (TCPClientTest, oneConnectionPerHostAndPortIsReusedAcrossRequests)
{
    {
        Peer peer ({ Peer::reply ("ping1", "pong1"), Peer::reply ("ping2", "pong2") });
        StartedClient c;
        EXPECT_EQ (request (c.client, peer.port(), { "ping1", 5 }), "pong1");
        EXPECT_EQ (request (c.client, peer.port(), { "ping2", 5 }), "pong2");
        EXPECT_EQ (peer.numConnections(), 1u);
        EXPECT_EQ (c.client.XgetNumConnections(), 1);
        // The bytes of both requests on the peer's first connection show that the second one used
        // the same socket.
        EXPECT_EQ (peer.connections()[0], "ping1ping2");
    }
    // Checked outside the scope, once the destructors of client and peer have run.
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPClientTest, idleConnectionsCloseByTheirTimeOut)
{
    // The expected ticks fit an idle time that grows by 1000 ms a tick and has to exceed the
    // timeout: for 2000, tick 2 gives 2000 and keeps the connection, tick 3 gives 3000 and closes
    // it. For 500 and 100 the first tick is enough.
    struct Case { int timeout; bool closeWhenIdle; int closingTick; };   // 0: never
    const Case cases[] = { { 2000, true, 3 }, { 500, true, 1 }, { 100, true, 1 }, { 2000, false, 0 }, { -1, true, 0 } };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (std::to_string (k.timeout) + (k.closeWhenIdle ? " close when idle" : " kept"));
        Peer peer ({ Peer::reply ("q", "a") });
        StartedClient c;
        c.client.XsetIdleTimeout (k.timeout);
        const std::string q = "q";
        std::vector<char> reply (1);
        ASSERT_EQ (c.client.XsendMessageAndGetReply (kLoopback, peer.port(), k.closeWhenIdle, q.data(), 1,
                                                     reply.data(), 1, false, false, 0), 1);
        // Six ticks run well past the latest closing tick, 3, so a closed connection is also seen
        // to stay gone and a kept one to stay.
        for (int tick = 1; tick <= 6; ++tick)
        {
            c.client.timerCallback();
            const bool closed = k.closingTick != 0 && tick >= k.closingTick;
            EXPECT_EQ (c.client.XgetNumConnections(), closed ? 0 : 1) << "tick " << tick;
        }
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPClientTest, connectionInUseIsNeverClosedByTheTick)
{
    LogCapture log;
    {
        Peer peer ({ Peer::silent ("slow") });
        StartedClient c;
        // With this value an idle connection would go at the first tick, as the case of 100 above
        // shows. What keeps it here is the request in progress.
        c.client.XsetIdleTimeout (100);
        c.client.XsetReplyTimeout (400);
        // Starts at 1 so that the 0 expected below can only have been written by the request.
        int result = 1;
        std::thread requester ([&] { request (c.client, peer.port(), { "slow", 10 }, &result); });
        // Once the peer has the bytes, the request surely holds the connection, so each tick below
        // meets one in use.
        ASSERT_TRUE (peer.waitForReceived ("slow"));
        for (int tick = 0; tick < 5; ++tick)
        {
            c.client.timerCallback();
            EXPECT_EQ (c.client.XgetNumConnections(), 1);
        }
        // The request ends by its 400 ms reply timeout. Its result is read only after the join, so
        // the threads don't race for it.
        requester.join();
        // A timeout returns the number of bytes read so far, here 0, and not a negative value.
        EXPECT_EQ (result, 0);
        EXPECT_EQ (log.count (1, "XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only 0 bytes read"), 1);
        c.client.timerCallback();                 // inactive now: removed
        EXPECT_EQ (c.client.XgetNumConnections(), 0);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPClientTest, refusedConnectBlocksTheKeyFor30Ticks)
{
    LogCapture log;
    // This peer only obtains a port number. A second peer listens on the same number later, which
    // shows that the block belongs to the key and outlasts the cause of the refusal.
    auto first = std::make_unique<Peer>();
    const int port = first->port();
    first.reset();                                 // nobody listens: connects are refused
    // These texts are compared with what the client logs, so their spelling has to follow the
    // client's.
    const auto cannot = "XTCPClientConnection->XTCPClientConnection: Cannot form connection to remore host " + target (port);
    const auto failedReply = "XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!";
    const auto failedSend = "XTCPClient->XsendMessage: Failed to get connection! Aborted!";
    {
        StartedClient c;
        EXPECT_EQ (request (c.client, port, { "x" }), "<-1>");
        EXPECT_EQ (log.count (1, cannot), 1);
        EXPECT_EQ (log.count (1, failedReply), 1);
        EXPECT_TRUE (c.client.XisKeyBlocked (XTCPClient::xmakeKey (kLoopback, port)));

        // From here a connect would succeed, so each further -1 comes from the block and not from
        // the network.
        Peer again (port, { Peer::reply ("x", "y") });
        ASSERT_EQ (again.port(), port);
        // Stops one tick short of the limit. A request after every tick also shows that asking
        // again neither lifts the block nor reaches the peer.
        for (int tick = 1; tick <= 29; ++tick)
        {
            c.client.timerCallback();
            EXPECT_EQ (request (c.client, port, { "x" }), "<-1>") << "tick " << tick;
        }
        EXPECT_FALSE (c.client.XsendMessage (kLoopback, port, true, "x", 1));
        EXPECT_EQ (log.count (1, cannot), 1);      // no further connect was tried
        // One failure before the loop and 29 inside it make 30. The XsendMessage call logs its own
        // text and isn't counted here.
        EXPECT_EQ (log.count (1, failedReply), 30);
        EXPECT_EQ (log.count (1, failedSend), 1);
        EXPECT_EQ (again.numConnections(), 0u);

        c.client.timerCallback();                   // the 30th tick
        EXPECT_FALSE (c.client.XisKeyBlocked (XTCPClient::xmakeKey (kLoopback, port)));
        // Capacity 1 matches the one-byte reply "y", so the request ends without waiting for more.
        EXPECT_EQ (request (c.client, port, { "x", 1 }), "y");
        EXPECT_EQ (again.numConnections(), 1u);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPClientTest, sendRetriesReconnectToAPeerThatClosed)
{
    LogCapture log;
    {
        // The single byte "A" is the whole reply the client asks for, so the request succeeds and
        // the connection stays in the pool as active although the peer then closes it.
        Peer peer ({ Peer::closeMidReply ("a", "A", 1), Peer::reply ("b", "B") });
        StartedClient c;
        EXPECT_EQ (request (c.client, peer.port(), { "a", 1 }), "A");
        ASSERT_TRUE (peer.waitForSteps (1));
        ASSERT_TRUE (waitUntil ([&] { return peer.numConnections() == 1; }));
        // Without this wait the next write could still succeed on a socket whose close hasn't
        // arrived, and no retry would be logged.
        ASSERT_TRUE (waitUntil ([&] { return peerClosedConnectionTo (peer.port()); }));   // the close reached the client

        EXPECT_EQ (request (c.client, peer.port(), { "b", 1 }), "B");
        EXPECT_EQ (log.count (1, "XTCPClientConnection->XsendMessage: Error writing TCP message to " + target (peer.port())
                                     + " : error =0. Retry 2..."), 1);
        // The peer sees two sockets while the pool still counts one connection: the reconnect
        // happens inside the pooled object.
        EXPECT_EQ (peer.numConnections(), 2u);
        EXPECT_EQ (c.client.XgetNumConnections(), 1);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPClientTest, sendFailsForGoodWhenThePeerCannotBeReached)
{
    LogCapture log;
    {
        auto peer = std::make_unique<Peer> (std::vector<Peer::Step> { Peer::closeMidReply ("a", "A", 1) });
        const int port = peer->port();
        StartedClient c;
        EXPECT_EQ (request (c.client, port, { "a", 1 }), "A");
        peer.reset();                               // closed and gone: the reconnect is refused
        ASSERT_TRUE (waitUntil ([&] { return peerClosedConnectionTo (port); }));

        int result = 0;
        EXPECT_EQ (request (c.client, port, { "b", 1 }, &result), "<-1>");
        const auto t = target (port);
        // The order shows the retry path. The first write fails and leaves 2 retries, the
        // reconnect is refused, and the two remaining attempts fail with 1 and 0 left. Only then
        // is the connection made inactive. The whole list is compared, so an additional line fails
        // the test too.
        const std::vector<std::string> expected = {
            "ERROR|XTCPClientConnection->XsendMessage: Error writing TCP message to " + t + " : error =0. Retry 2...",
            "ERROR|XTCPClientConnection->XsendMessage: Cannot form connection to remote host " + t + ". Abort message sent",
            "ERROR|XTCPClientConnection->XsendMessage: Error writing TCP message to " + t + " : error =0. Retry 1...",
            "ERROR|XTCPClientConnection->XsendMessage: Error writing TCP message to " + t + " : error =0. Retry 0...",
            "ERROR|XTCPClientConnection->XsendMessage: All retry failed writing TCP message to " + t + ". Inactivating the connection.",
            "ERROR|XTCPClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!",
        };
        EXPECT_EQ (log.lines(), expected);

        // Inactive: refused at once until the tick removes it.
        log.clear();
        EXPECT_EQ (request (c.client, port, { "c", 1 }), "<-1>");
        EXPECT_EQ (log.lines(), std::vector<std::string> { "ERROR|XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!" });
        // An inactive connection still counts until a tick takes it out of the pool.
        EXPECT_EQ (c.client.XgetNumConnections(), 1);
        c.client.timerCallback();
        EXPECT_EQ (c.client.XgetNumConnections(), 0);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPClientTest, repliesEndAtCapacityTerminatorCloseOrTimeOut)
{
    struct Case
    {
        const char* what;
        std::vector<Peer::Step> script;
        // Request i is compared with replies[i], so both lists need the same length.
        std::vector<Request> requests;
        std::vector<std::string> replies;
        // When set, this must be the only line logged; when empty, nothing may be logged.
        std::string timeoutLine;                  // "" : none
        bool activeAfter;
    };
    // The flush pair shares one script. The first request takes 2 bytes of "R1junk" and leaves
    // "junk" unread; with a flush the second gets "R2", without it "ju". In the mid-reply case the
    // peer sends 7 of the 13 bytes asked for and closes, so the partial text is returned and the
    // connection becomes inactive.
    const std::vector<Case> cases = {
        { "capacity 0 sends and reads nothing", { Peer::reply ("zero", "unread") }, { { "zero", 0 } }, { "" }, "", true },
        { "complete at the capacity", { Peer::reply ("cap", "HELLOWORLD") }, { { "cap", 5 } }, { "HELLO" }, "", true },
        { "complete at the terminator", { Peer::reply ("term", "OK\r") }, { { "term", 100, false, true, '\r' } }, { "OK\r" }, "", true },
        { "flush first discards what came before",
          { Peer::reply ("one", "R1junk"), Peer::reply ("two", "R2") },
          { { "one", 2 }, { "two", 2, true } }, { "R1", "R2" }, "", true },
        { "without flush the old bytes are read",
          { Peer::reply ("one", "R1junk"), Peer::reply ("two", "R2") },
          { { "one", 2 }, { "two", 2 } }, { "R1", "ju" }, "", true },
        { "peer closes mid-reply", { Peer::closeMidReply ("mid", "PARTIAL-REPLY", 7) }, { { "mid", 13 } }, { "PARTIAL" },
          "XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only 7 bytes read", false },
        { "silent peer", { Peer::silent ("quiet") }, { { "quiet", 4 } }, { "" },
          "XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only 0 bytes read", false },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        LogCapture log;
        Peer peer (k.script);
        StartedClient c;
        // Converting to std::string compares the text and not the pointers. Only the silent peer
        // needs a short timeout, because nothing else ends its request.
        c.client.XsetReplyTimeout (k.what == std::string ("silent peer") ? 200 : XTCPClientConnection::XREPLY_TIMEOUT_MS);
        const auto started = std::chrono::steady_clock::now();
        for (size_t i = 0; i < k.requests.size(); ++i)
        {
            EXPECT_EQ (request (c.client, peer.port(), k.requests[i]), k.replies[i]);
            if (i + 1 < k.requests.size())
                std::this_thread::sleep_for (std::chrono::milliseconds (30));   // the rest of a reply arrives
        }
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (5));   // never the full wait
        EXPECT_EQ (log.lines().size(), k.timeoutLine.empty() ? 0u : 1u);
        if (! k.timeoutLine.empty())
            EXPECT_EQ (log.count (1, k.timeoutLine), 1);
        // Asking the pool itself shows the state left behind: an inactive connection isn't handed
        // out, so the result is null.
        auto* connection = c.client.xgetConnection (kLoopback, peer.port(), true);
        EXPECT_EQ (connection != nullptr, k.activeAfter);
        c.client.xreleaseConnection (connection);
        EXPECT_TRUE (peer.waitForReceived (k.requests.back().message));   // the last request was sent
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPClientTest, inactiveConnectionRefusesBothOperations)
{
    LogCapture log;
    Peer peer;
    StartedClient c;
    // A connection taken this way counts as in use until it is released, just as during a request.
    auto* connection = c.client.xgetConnection (kLoopback, peer.port(), true);
    ASSERT_NE (connection, nullptr);
    // The peer is still there and the socket is open, so the refusals below come from the flag
    // alone.
    connection->XclearActive();
    char reply[4];
    // Gives 0, whereas a request through the client on an inactive connection gives -1.
    EXPECT_EQ (connection->XsendMessageAndGetReply ("x", 1, reply, 4, false, false, 0), 0);
    EXPECT_FALSE (connection->XsendMessage ("x", 1));
    c.client.xreleaseConnection (connection);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "ERROR|XTCPClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup",
                                "ERROR|XTCPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup" }));
    EXPECT_EQ (c.client.xgetConnection (kLoopback, peer.port(), true), nullptr);   // waits for the tick, no line
    EXPECT_EQ (log.lines().size(), 2u);
}

TEST_F (TCPClientTest, testConnectionLeavesThePoolAlone)
{
    Peer peer;
    StartedClient c;
    EXPECT_TRUE (XTCPClient::XtestConnection (kLoopback, peer.port()));
    EXPECT_FALSE (XTCPClient::XtestConnection (kLoopback, closedPort()));
    EXPECT_EQ (c.client.XgetNumConnections(), 0);
    // The peer did see a connection, so the test call really connected although the pool stayed
    // empty.
    EXPECT_TRUE (peer.waitForConnections (1));
    EXPECT_FALSE (c.client.XisKeyBlocked (XTCPClient::xmakeKey (kLoopback, peer.port())));
}

TEST_F (TCPClientTest, stopWaitsInSecondStepsForARunningRequest)
{
    LogCapture log (2);
    FakeClock clock;
    Peer peer;
    XTCPClient client;
    client.XstartClient();
    // Holding the connection without sending stands for a running request and lets the test decide
    // when it ends.
    auto* held = client.xgetConnection (kLoopback, peer.port(), true);   // a request in progress
    ASSERT_NE (held, nullptr);

    std::atomic<bool> stopped { false };
    std::thread stopper ([&] { client.XstopClient(); stopped = true; });
    // At 3000 ms the stop has gone through at least three 1000 ms steps and still finds the
    // connection held.
    ASSERT_TRUE (waitUntil ([&] { return clock.totalSleptMs() >= 3000; }));
    EXPECT_FALSE (stopped.load());
    EXPECT_EQ (client.XgetNumConnections(), 1);

    client.xreleaseConnection (held);
    stopper.join();
    EXPECT_EQ (client.XgetNumConnections(), 0);
    // A remainder would mean that the stop also slept for something other than whole seconds.
    EXPECT_EQ (clock.totalSleptMs() % 1000, 0);

    // The peer still listens, so the null comes from the stopped client.
    EXPECT_EQ (client.xgetConnection (kLoopback, peer.port(), true), nullptr);
    EXPECT_EQ (log.count (2, "XTCPClient->xgetConnection: TCP client service NOT running or exiting!"), 1);
}

// Two key texts with the same 32-bit hash ("Aa" and "BB" hash alike) keep
// their own connections, so a request never reaches the other key's device.
TEST_F (TCPClientTest, keysWithEqualHashesKeepTheirOwnConnections)
{
    // Lets the test choose the key text freely, apart from host and port, which is needed to make
    // two keys collide.
    struct KeyedPool : XTCPClientPool
    {
        KeyedPool() : XTCPClientPool ("XTCPClient") {}
        XTCPClientConnection* get (const juce::String& key, int port)
        {
            return static_cast<XTCPClientConnection*> (
                xgetPooledConnection (key, true, true, [&] { return new XTCPClientConnection (kLoopback, port); }));
        }
    };

    Peer first ({ Peer::reply ("q", "first") }), second ({ Peer::reply ("q", "second") });
    // Guards the premise of the test. With the multiplier 31, "Aa" gives 65 * 31 + 97 = 2112 and
    // "BB" gives 66 * 31 + 66 = 2112.
    ASSERT_EQ (juce::String ("Aa").hashCode(), juce::String ("BB").hashCode());
    KeyedPool pool;
    pool.XstartClient();
    auto* a = pool.get ("Aa", first.port());
    auto* b = pool.get ("BB", second.port());
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (a, b);
    EXPECT_EQ (pool.XgetNumConnections(), 2);

    char reply[16] = {};
    // Asked through b, the second key's connection. Had the pool mixed up the keys, the peer
    // called first would answer with its 5 bytes.
    EXPECT_EQ (b->XsendMessageAndGetReply ("q", 1, reply, 6, false, false, 0), 6);
    EXPECT_EQ (std::string (reply, 6), "second");
    // Both are released before the stop, which waits for connections in use.
    pool.xreleaseConnection (a);
    pool.xreleaseConnection (b);
    pool.XstopClient();
}

} // namespace tcpclienttest
