/*
 * Sends datagrams through a real XUDPClient to peers on the loopback address and checks how it
 * keeps its connections: later sends with the same destination and interface reuse one, until
 * timerCallback or a stop removes it. The tests call timerCallback themselves, so a connection's
 * age is counted in calls and not in time. The number of connections, the source port a peer saw
 * and the captured log lines show which way a send went. A connection taken with xgetConnection
 * has to go back through xreleaseConnection, because XstopClient waits for it.
 */
#include "NetTestFixtures.h"
#include "net/XNetworkInterfaces.h"
#include "net/XUDPClient.h"
#include "net/XUDPClientConnection.h"
#include "support/FakeClock.h"
#include "support/net/RecordingUdpPeer.h"
#include <thread>


using namespace nettest;

namespace
{
    using UDPClientTest = ThreadCountFixture;

    // Stops the client in the destructor, so a test that a failed ASSERT leaves early still ends
    // with a stopped client.
    struct StartedClient
    {
        explicit StartedClient (int localPort = 0) : client (localPort) { client.XstartClient(); }
        ~StartedClient() { client.XstopClient(); }
        XUDPClient client;
    };

    bool send (XUDPClient& c, int port, const std::string& s)
    {
        return c.XsendMessage (kLoopback, port, s.data(), (int) s.size());
    }
}

// The interface is part of the key, so the third send gets its own socket although destination and
// port are the same. The source port tells the sockets apart: equal for "one" and "two", different
// for "three".
TEST_F (UDPClientTest, sendsToOneDestinationShareAConnectionAnInterfaceSendUsesAnother)
{
    RecordingUdpPeer peer;
    StartedClient c;
    EXPECT_TRUE (send (c.client, peer.port(), "one"));
    EXPECT_TRUE (send (c.client, peer.port(), "two"));
    EXPECT_EQ (c.client.XgetNumConnections(), 1);

    // Through the loopback interface, to an injected broadcast target (127.0.0.1).
    EXPECT_TRUE (c.client.XsendMessageToInterface (kLoopback, kLoopback, peer.port(), "three", 5));
    EXPECT_EQ (c.client.XgetNumConnections(), 2);

    ASSERT_TRUE (peer.waitForCount (3));
    const auto got = peer.received();
    EXPECT_EQ (got[0].bytes, "one");
    EXPECT_EQ (got[1].bytes, "two");
    EXPECT_EQ (got[2].bytes, "three");
    EXPECT_EQ (got[0].fromPort, got[1].fromPort);
    EXPECT_NE (got[2].fromPort, got[0].fromPort);
}

// An index above 0 means an interface was found, and 0 means none. The name "lo" is the one Linux
// gives its loopback interface.
TEST_F (UDPClientTest, interfaceOfTheLoopbackAddressIsTheLoopbackInterface)
{
    juce::String name;
    EXPECT_GT (XNetworkInterfaces::XgetInterfaceIndexOfAddress (kLoopback, &name), 0);
    EXPECT_EQ (name, "lo");
    EXPECT_EQ (XNetworkInterfaces::XgetInterfaceIndexOfAddress ("not an address"), 0);
}

TEST_F (UDPClientTest, sizeIsCheckedBeforeAConnectionIsTaken)
{
    LogCapture log;
    RecordingUdpPeer peer;
    StartedClient c;
    // One byte over the limit and exactly at the limit, to pin down the boundary.
    const auto over = patternBlock (2049), longest = patternBlock (2048, 5);

    EXPECT_FALSE (c.client.XsendMessage (kLoopback, peer.port(), over.getData(), 2049));
    EXPECT_FALSE (c.client.XsendMessageToInterface (kLoopback, kLoopback, peer.port(), over.getData(), 2049));
    EXPECT_EQ (log.count (1, "XUDPClientConnection->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""), 2);
    // The refused sends left nothing behind, neither a connection nor a socket, whichever of the
    // two methods was used.
    EXPECT_EQ (c.client.XgetNumConnections(), 0);

    EXPECT_TRUE (c.client.XsendMessage (kLoopback, peer.port(), longest.getData(), 2048));
    ASSERT_TRUE (peer.waitForCount (1));
    EXPECT_EQ (peer.received()[0].bytes, std::string (static_cast<const char*> (longest.getData()), 2048));
    // Still the two lines of the refused sends: the send of 2048 bytes logged nothing.
    EXPECT_EQ (log.lines().size(), 2u);
}

TEST_F (UDPClientTest, connectionClosesOnTheThirdTickAfterItsLastSend)
{
    RecordingUdpPeer peer;
    StartedClient c;
    struct Step { const char* action; int connections; };
    // The second send comes after two ticks and starts the count again; without that, the tick
    // right after it would be the third and close the connection. The last send finds none and
    // makes a new one, and the final tick shows that ticking with no connection left changes
    // nothing.
    const Step steps[] = {
        { "send", 1 }, { "tick", 1 }, { "tick", 1 },
        { "send", 1 }, { "tick", 1 }, { "tick", 1 }, { "tick", 0 },
        { "send", 1 }, { "tick", 1 }, { "tick", 1 }, { "tick", 0 }, { "tick", 0 },
    };
    int i = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (i++);
        if (std::string (s.action) == "send")
            EXPECT_TRUE (send (c.client, peer.port(), "x"));
        else
            c.client.timerCallback();
        EXPECT_EQ (c.client.XgetNumConnections(), s.connections);
    }
}

// A connection whose bind failed stays under its key, so "b" meets the failed one and fails
// without another bind. That is why two plain sends log two failures but one bind error, and the
// interface send, with a key of its own, adds the second bind error.
TEST_F (UDPClientTest, takenLocalPortFailsUntilTheTickRemovesTheConnection)
{
    LogCapture log;
    RecordingUdpPeer peer;
    // Held by pointer so that the test can give the port back halfway through.
    auto holder = std::make_unique<RecordingUdpPeer>();   // no address reuse
    const int taken = holder->port();
    StartedClient c (taken);
    const auto failed = "XUDPClient->XsendMessage: Failed to get connection! Aborted!";
    const auto bindLine = "XUDPClientConnection::XUDPClientConnection: Error binding to local port : " + std::to_string (taken);

    EXPECT_FALSE (send (c.client, peer.port(), "a"));
    EXPECT_FALSE (send (c.client, peer.port(), "b"));
    EXPECT_FALSE (c.client.XsendMessageToInterface (kLoopback, kLoopback, peer.port(), "c", 1));
    EXPECT_EQ (log.count (1, failed), 2);
    EXPECT_EQ (log.count (1, "XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!"), 1);
    EXPECT_EQ (log.count (1, bindLine), 2);      // once per key: plain and through the interface
    EXPECT_EQ (c.client.XgetNumConnections(), 2);

    // One tick is enough here, while a working connection lasts until the third. It has to come
    // before the next send, which would otherwise still find the failed connection even with the
    // port free.
    c.client.timerCallback();
    EXPECT_EQ (c.client.XgetNumConnections(), 0);

    holder.reset();                                // the port is free again: a new bind works
    EXPECT_TRUE (send (c.client, peer.port(), "d"));
    ASSERT_TRUE (peer.waitForCount (1));
    EXPECT_EQ (peer.received()[0].bytes, "d");
    // The new socket is bound to the port the client was given, not to one picked by the system.
    EXPECT_EQ (peer.received()[0].fromPort, taken);
}

TEST_F (UDPClientTest, sendsAreRefusedWhileNotRunning)
{
    // Level 2 is needed because the "NOT running" line is logged at that level.
    LogCapture log (2);
    RecordingUdpPeer peer;
    XUDPClient client;
    EXPECT_FALSE (send (client, peer.port(), "early"));
    client.XstartClient();
    EXPECT_TRUE (send (client, peer.port(), "running"));
    client.XstopClient();
    EXPECT_FALSE (send (client, peer.port(), "late"));
    // The stop also removed the connection that "running" had made, and "late" did not add one.
    EXPECT_EQ (client.XgetNumConnections(), 0);

    EXPECT_EQ (log.count (2, "XUDPClient->xgetConnection: UDP client service NOT running or exiting!"), 2);
    EXPECT_EQ (log.count (1, "XUDPClient->XsendMessage: Failed to get connection! Aborted!"), 2);
    ASSERT_TRUE (peer.waitForCount (1));
    EXPECT_EQ (peer.received().size(), 1u);
}

// Follows a failure through three stages: the write that fails and makes the connection inactive,
// the next send, which is turned away before it gets a connection, and a send on a connection that
// became inactive after it was taken.
TEST_F (UDPClientTest, failedWriteInactivatesTheConnection)
{
    LogCapture log;
    StartedClient c;

    // The system refuses port 0 as a destination.
    EXPECT_FALSE (send (c.client, 0, "x"));
    EXPECT_EQ (log.count (1, "XUDPClientConnection->XsendMessage: Error writing UDP message to 127.0.0.1:0 to interface :  : error=-1"), 1);
    EXPECT_EQ (log.count (1, "XUDPClientConnection->XsendMessage: Error sending to UDP port 127.0.0.1:0 to interface : !! Inactivating the connection."), 1);

    // The connection is inactive: the same key fails until the tick removes it.
    EXPECT_FALSE (send (c.client, 0, "y"));
    EXPECT_EQ (log.count (1, "XUDPClient->XsendMessage: Failed to get connection! Aborted!"), 1);
    // The inactive connection still counts and keeps its key until the tick.
    EXPECT_EQ (c.client.XgetNumConnections(), 1);
    c.client.timerCallback();
    EXPECT_EQ (c.client.XgetNumConnections(), 0);

    // A send on a connection made inactive while held.
    RecordingUdpPeer peer;
    // Taken directly, as a send would do, to reach the connection's own check; a send through the
    // client would be refused earlier.
    auto* held = c.client.xgetConnection (kLoopback, {}, peer.port(), 0);
    ASSERT_NE (held, nullptr);
    held->xinactivate();
    EXPECT_FALSE (held->XsendMessage ("z", 1));
    EXPECT_EQ (log.count (1, "XUDPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup"), 1);
    // Given back before the destructor of StartedClient stops the client, since the stop waits for
    // connections in use.
    c.client.xreleaseConnection (held);
}

TEST_F (UDPClientTest, stopWaitsInSecondStepsForASendInProgress)
{
    // Replaces the sleeps of the stop, so the test gets through several seconds of waiting without
    // spending them.
    FakeClock clock;
    RecordingUdpPeer peer;
    XUDPClient client;
    client.XstartClient();
    auto* held = client.xgetConnection (kLoopback, {}, peer.port(), 0);   // a send in progress
    ASSERT_NE (held, nullptr);

    std::atomic<bool> stopped { false };
    // XstopClient blocks while the connection is held, so it needs a thread of its own; the test
    // thread has to stay free to release the connection.
    std::thread stopper ([&] { client.XstopClient(); stopped = true; });
    ASSERT_TRUE (waitUntil ([&] { return clock.totalSleptMs() >= 3000; }));
    EXPECT_FALSE (stopped.load());
    EXPECT_EQ (client.XgetNumConnections(), 1);
    // The client counts as not running as soon as the stop begins, before its connections are
    // gone, so no new send can take one during the wait.
    EXPECT_FALSE (client.XisRunning());

    client.xreleaseConnection (held);
    stopper.join();
    EXPECT_TRUE (stopped.load());
    EXPECT_EQ (client.XgetNumConnections(), 0);
    // A sum in whole thousands fits sleeps of one second each.
    EXPECT_EQ (clock.totalSleptMs() % 1000, 0);
}

// Two key texts with the same 32-bit hash (h = 31 h + c): "12" and "0Q" hash
// alike as a block, so "127.0.0.1" and "0Q7.0.0.1" do as interface texts. Each
// key keeps its own connection: the send through the unusable interface fails
// instead of going out on the other key's socket.
TEST_F (UDPClientTest, keysWithEqualHashesKeepTheirOwnConnections)
{
    LogCapture log;
    RecordingUdpPeer peer;
    // As character codes, "12" gives 31 * 49 + 50 = 1569 and "0Q" gives 31 * 48 + 81 = 1569. The
    // rest of both texts is the same, so the hashes stay equal to the end.
    const juce::String good (kLoopback), twin ("0Q7.0.0.1");
    const auto keyA = XUDPClient::xmakeKey (kLoopback, good, peer.port(), 0);
    const auto keyB = XUDPClient::xmakeKey (kLoopback, twin, peer.port(), 0);
    // The test proves something only if the keys differ while their hashes agree, so both are
    // checked before a send.
    ASSERT_NE (keyA, keyB);
    ASSERT_EQ (keyA.hashCode(), keyB.hashCode());

    StartedClient c;
    EXPECT_TRUE (c.client.XsendMessageToInterface (kLoopback, good, peer.port(), "through lo", 10));
    EXPECT_FALSE (c.client.XsendMessageToInterface (kLoopback, twin, peer.port(), "through twin", 12));
    EXPECT_EQ (c.client.XgetNumConnections(), 2);
    EXPECT_EQ (log.count (1, "XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!"), 1);

    // The failed send in between must not have disturbed the first key's connection.
    EXPECT_TRUE (c.client.XsendMessageToInterface (kLoopback, good, peer.port(), "again", 5));
    ASSERT_TRUE (peer.waitForCount (2));
    const auto got = peer.received();
    ASSERT_EQ (got.size(), 2u);
    EXPECT_EQ (got[0].bytes, "through lo");
    EXPECT_EQ (got[1].bytes, "again");
}

// A client remembers the destination it sent to last: sends that go back and
// forth between destinations each reach their own peer from their own socket,
// in order.
TEST_F (UDPClientTest, sendsAlternatingBetweenDestinationsReachEachTheirOwnPeer)
{
    RecordingUdpPeer a, b;
    StartedClient c;
    // The order mixes repeats with switches in both directions, so a remembered destination is
    // used as well as replaced.
    const std::pair<RecordingUdpPeer*, const char*> sends[] = {
        { &a, "a1" }, { &a, "a2" }, { &b, "b1" }, { &a, "a3" }, { &b, "b2" }, { &b, "b3" }, { &a, "a4" },
    };
    for (const auto& [peer, text] : sends)
        EXPECT_TRUE (send (c.client, peer->port(), text));
    EXPECT_EQ (c.client.XgetNumConnections(), 2);

    // Through the loopback interface to a's port: a key of its own.
    EXPECT_TRUE (c.client.XsendMessageToInterface (kLoopback, kLoopback, a.port(), "a5", 2));
    // Same address and port as the send before it but without the interface, so it has to return
    // to the first connection. Sent on the remembered one, it would show the source port of "a5".
    EXPECT_TRUE (send (c.client, a.port(), "a6"));
    EXPECT_EQ (c.client.XgetNumConnections(), 3);

    ASSERT_TRUE (a.waitForCount (6));
    ASSERT_TRUE (b.waitForCount (3));
    const auto gotA = a.received(), gotB = b.received();
    const char* expectedA[] = { "a1", "a2", "a3", "a4", "a5", "a6" };
    const char* expectedB[] = { "b1", "b2", "b3" };
    ASSERT_EQ (gotA.size(), 6u);
    ASSERT_EQ (gotB.size(), 3u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (gotA[i].bytes, expectedA[i]);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (gotB[i].bytes, expectedB[i]);
    // Index 4 is left out: it is "a5", sent through the interface and so from another socket.
    for (size_t i : { 1, 2, 3, 5 })
        EXPECT_EQ (gotA[i].fromPort, gotA[0].fromPort);
    EXPECT_NE (gotA[4].fromPort, gotA[0].fromPort);
    EXPECT_NE (gotB[0].fromPort, gotA[0].fromPort);
    EXPECT_EQ (gotB[2].fromPort, gotB[0].fromPort);
}

// The destination sent to last is forgotten with its connection: once the
// tick or a stop has deleted it, the next send to it makes a new one.
TEST_F (UDPClientTest, aDestinationSentToAgainAfterItsConnectionWentGetsANewOne)
{
    RecordingUdpPeer peer;
    StartedClient c;
    EXPECT_TRUE (send (c.client, peer.port(), "before the ticks"));
    // Three ticks without a send close the connection, as the tick test above shows.
    for (int i = 0; i < 3; ++i)
        c.client.timerCallback();
    EXPECT_EQ (c.client.XgetNumConnections(), 0);
    EXPECT_TRUE (send (c.client, peer.port(), "after the ticks"));
    EXPECT_EQ (c.client.XgetNumConnections(), 1);

    c.client.XstopClient();
    EXPECT_EQ (c.client.XgetNumConnections(), 0);
    // Needed after the stop, because a stopped client refuses sends; the same object can be
    // started again.
    c.client.XstartClient();
    EXPECT_TRUE (send (c.client, peer.port(), "after a restart"));
    EXPECT_EQ (c.client.XgetNumConnections(), 1);

    ASSERT_TRUE (peer.waitForCount (3));
    const auto got = peer.received();
    EXPECT_EQ (got[0].bytes, "before the ticks");
    EXPECT_EQ (got[1].bytes, "after the ticks");
    EXPECT_EQ (got[2].bytes, "after a restart");
}

// Every send after a connection's first goes out without a wait for room
// first: a long run of datagrams of every size up to the limit arrives whole
// and in order.
TEST_F (UDPClientTest, aRunOfDatagramsOnOneConnectionArrivesWholeAndInOrder)
{
    constexpr int count = 400;
    RecordingUdpPeer peer;
    StartedClient c;
    const auto datagram = [] (int i) {
        // The leading 1 keeps a datagram from being empty. The step of 97 mixes short and long
        // ones: 1, 98, 195 and so on up to 2038 for i = 21, then 87 for i = 22, as the remainder
        // wraps at 2048.
        std::string s ((size_t) (1 + (i * 97) % XUDPClientConnection::XMAX_MESSAGE_SIZE), '\0');
        for (size_t k = 0; k < s.size(); ++k)
            s[k] = (char) (i + (int) k * 7);
        return s;
    };
    // In runs of 40, each awaited: the peer's socket keeps its default buffer.
    for (int i = 0; i < count; ++i)
    {
        ASSERT_TRUE (send (c.client, peer.port(), datagram (i))) << i;
        // The first wait comes at i = 39 for 40 datagrams, the next at i = 79 for 80.
        if (i % 40 == 39)
            ASSERT_TRUE (peer.waitForCount ((size_t) i + 1)) << i;
    }
    EXPECT_EQ (c.client.XgetNumConnections(), 1);

    ASSERT_TRUE (peer.waitForCount (count));
    const auto got = peer.received();
    ASSERT_EQ (got.size(), (size_t) count);
    // Counted and compared once, so a shift in the order gives one failure with a number instead
    // of hundreds.
    int mismatches = 0;
    for (int i = 0; i < count; ++i)
        mismatches += got[(size_t) i].bytes == datagram (i) ? 0 : 1;
    EXPECT_EQ (mismatches, 0);
}
