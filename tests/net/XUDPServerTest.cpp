/*
 * Drives the UDP server over real loopback sockets and checks delivery, pool growth, idle
 * retirement, sending, stopping and logging. A received datagram goes from the server thread to a
 * pooled processor, whose own thread calls the listeners; some tests skip the socket by calling
 * xdispatchMessage and timerCallback directly. Messages starting with "B-" are held in the
 * recording listener until release(), which lets a test keep a processor busy as long as it needs.
 * Because work finishes on other threads, tests wait for a condition before they compare states.
 * Listeners are declared before the server so that they outlive it.
 */
#include "NetTestFixtures.h"
#include "support/FakeClock.h"
#include "support/net/RecordingUdpPeer.h"

using namespace nettest;

namespace
{
    using UDPServerTest = ThreadCountFixture;

    // A bound server on 127.0.0.1 with a system-chosen port, thread running.
    struct RunningServer
    {
        // Listeners are registered before the thread starts, so the first datagram already finds
        // them. If the bind failed, the thread is not started, and the test sees that through
        // bound.
        explicit RunningServer (std::vector<XServerListener*> listeners = {})
            : server (0, bound)
        {
            for (auto* l : listeners)
                server.XaddServerListener (l);
            if (bound)
                server.startThread();
        }
        // Must stay declared before server: members are initialised in declaration order, and the
        // server's constructor reports its bind result through this variable. Declared after it,
        // the initialiser would overwrite that result with false.
        bool bound = false;
        TestUDPServer server;
    };

    // Polls fresh snapshots of the pool until the predicate accepts one. It is needed because a
    // processor becomes idle on its own thread, some time after the listener has recorded the
    // message.
    bool waitForStates (const XUDPServer& server, std::function<bool (const juce::Array<XUDPServer::XProcessorState>&)> ok)
    {
        return waitUntil ([&] { return ok (server.XgetProcessorStates()); });
    }

    // An empty pool also counts as idle, so a test that needs a certain number of processors has
    // to check the size separately.
    bool allIdle (const juce::Array<XUDPServer::XProcessorState>& states)
    {
        for (auto& s : states)
            if (s.busy)
                return false;
        return true;
    }

    // Keeps the order of the pool, oldest processor first, so an expected list such as { 0, 1000 }
    // also tells which processor has which idle time.
    std::vector<int> idleTimes (const XUDPServer& server)
    {
        std::vector<int> result;
        for (auto& s : server.XgetProcessorStates())
            result.push_back (s.idleMs);
        return result;
    }
}

TEST_F (UDPServerTest, portHeldWithoutAddressReuseCannotBeBound)
{
    LogCapture log;
    {
        RecordingUdpPeer holder;                 // plain socket, no address reuse
        const int port = holder.port();
        const auto p = std::to_string (port);
        // Starts as true so that the false expected below can only come from the constructor.
        bool bound = true;
        TestUDPServer server (port, bound);
        EXPECT_FALSE (bound);
        EXPECT_FALSE (server.XisBound());
        EXPECT_EQ (server.getThreadName(), juce::String ("UDP Server Thread :") + juce::String (port));
        EXPECT_EQ (log.count (1, "XUDPServer->XUDPServer: Cannot create datagram and bind to port " + p + ". Abort!"), 1);

        // Starting the thread without a socket is allowed: run() logs the failure and returns, so
        // the thread ends without a stop call. The line is written on that thread, hence the wait
        // instead of a direct count.
        server.startThread();
        EXPECT_TRUE (log.waitFor ("TestUDPServer->run: Not able to run UDP Server Thread on port " + p));
        EXPECT_TRUE (waitUntil ([&] { return ! server.isThreadRunning(); }));

        server.XstopServer();
        EXPECT_EQ (log.count (1, "XUDPServer->XstopServer: No socket to stop on port " + p), 1);

        // Sending without a socket fails with both lines; the size check comes first.
        const std::string five = "hello";
        EXPECT_FALSE (server.XsendMessage (kLoopback, holder.port(), five.data(), 5));
        EXPECT_EQ (log.count (1, "XUDPServer->XsendMessage: Error writing UDP message to 127.0.0.1:" + p + " : error=0"), 1);
        EXPECT_EQ (log.count (1, "XUDPServer->XsendMessage: Error sending to UDP port 127.0.0.1:" + p), 1);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (UDPServerTest, boundServerReportsThePortItGotInItsName)
{
    bool bound = false;
    TestUDPServer a (0, bound);
    ASSERT_TRUE (bound);
    // Port 0 asks the system for a free port, so XgetPort() has to give the port really assigned,
    // not the 0 that was passed in.
    EXPECT_GT (a.XgetPort(), 0);
    EXPECT_EQ (a.getThreadName(), "UDP Server Thread :" + juce::String (a.XgetPort()));

    // Address reuse: a second server may bind the same port.
    bool second = false;
    TestUDPServer b (a.XgetPort(), second);
    EXPECT_TRUE (second);
}

TEST_F (UDPServerTest, oldestIdleProcessorTakesEachMessageASecondOnlyWhenTheFirstIsBusy)
{
    RecordingServerListener listener;
    {
        RunningServer s ({ &listener });
        ASSERT_TRUE (s.bound);
        RecordingUdpPeer peer;

        peer.sendTo (s.server.XgetPort(), "B-first");
        // The first processor has to be inside the handler before the next datagram goes out;
        // otherwise it might be free again and the pool would not need a second one.
        ASSERT_TRUE (waitUntil ([&] { return listener.blocked == 1; }));
        EXPECT_EQ (s.server.XgetNumProcessors(), 1);

        peer.sendTo (s.server.XgetPort(), "second");
        // Counts recorded messages, and a held one is recorded only after its release. The count
        // of 1 is therefore "second", although "B-first" was sent earlier.
        ASSERT_TRUE (listener.waitForCount (1));
        EXPECT_EQ (s.server.XgetNumProcessors(), 2);

        listener.release();
        ASSERT_TRUE (listener.waitForCount (2));
        // With both processors idle, the messages that follow have a real choice between two
        // threads.
        ASSERT_TRUE (waitForStates (s.server, allIdle));

        for (const std::string m : { "third", "fourth", "fifth" })
        {
            // Sends one message at a time: the first pass waits for a count of 3, and then for
            // both processors to be idle. Without the idle wait, the oldest could still be busy
            // and the younger one would rightly take the next message.
            const auto expected = listener.received().size() + 1;
            peer.sendTo (s.server.XgetPort(), m);
            ASSERT_TRUE (listener.waitForCount (expected));
            ASSERT_TRUE (waitForStates (s.server, allIdle));
        }

        const auto got = listener.received();
        ASSERT_EQ (got.size(), 5u);
        EXPECT_EQ (got[0].bytes, "second");
        EXPECT_EQ (got[1].bytes, "B-first");
        // "B-first" started the pool, so the thread that recorded it belongs to the oldest
        // processor, even though its entry is the second in the list.
        const auto oldest = got[1].thread;
        EXPECT_NE (got[0].thread, oldest);
        for (size_t i = 2; i < 5; ++i)
            EXPECT_EQ (got[i].thread, oldest) << got[i].bytes;
        for (auto& m : got)
            EXPECT_EQ (m.threadName, "UDP Processor Thread");
        EXPECT_EQ (s.server.XgetNumProcessors(), 2);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (UDPServerTest, listenersAreCalledLastToFirstAndFiltersCanDrop)
{
    std::vector<std::string> order;
    std::mutex orderLock;
    RecordingServerListener a ("a", &order, &orderLock), b ("b", &order, &orderLock);

    // Drops messages whose first byte is 'D'. The length is tested first, so an empty message is
    // kept without reading data. The counter is atomic because the server thread calls the filter
    // while the test thread reads the count.
    struct DropFilter : XMessageFilterListener
    {
        void XfilterMessage (int source, const void* data, int length, bool& drop) override
        {
            ++calls;
            sources.push_back (source);
            drop = length > 0 && static_cast<const char*> (data)[0] == 'D';
        }
        std::atomic<int> calls { 0 };
        std::vector<int> sources;
    } filter;

    {
        bool bound = false;
        TestUDPServer server (0, bound);
        ASSERT_TRUE (bound);
        server.XaddServerListener (&a);
        server.XaddServerListener (&b);
        // A second registration of the same listener must have no effect; otherwise the order
        // checked at the end would have three entries instead of two.
        server.XaddServerListener (&a);          // once only
        server.XaddServerListener (nullptr);
        server.XaddMessageFilterListener (&filter);
        server.XaddMessageFilterListener (&filter);
        // "Dx" would be dropped by this filter, so the false result together with zero calls shows
        // that registering a filter is not enough: filtering has to be enabled as well.
        EXPECT_FALSE (server.xisFilteredOut ("Dx", 2));   // filtering not enabled yet
        EXPECT_EQ (filter.calls, 0);
        server.XenableMessageFiltering();
        server.startThread();

        RecordingUdpPeer peer;
        // The message to be dropped goes first. When "kept" is the first entry in the listener,
        // the earlier one has been filtered out and is not merely late.
        peer.sendTo (server.XgetPort(), "Dropped");
        peer.sendTo (server.XgetPort(), "kept");
        ASSERT_TRUE (a.waitForCount (1));
        ASSERT_TRUE (b.waitForCount (1));
        EXPECT_EQ (a.received()[0].bytes, "kept");
        // Two messages give two calls. Had the double registration above counted, there would be
        // four.
        EXPECT_EQ (filter.calls, 2);
        EXPECT_EQ (filter.sources, (std::vector<int> { 0, 0 }));

        // The listeners append to order from a processor thread, so reading it takes the same
        // lock.
        std::lock_guard<std::mutex> l (orderLock);
        EXPECT_EQ (order, (std::vector<std::string> { "b", "a" }));
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (UDPServerTest, longMessageGrowsTheBufferAndArrivesWhole)
{
    RecordingServerListener listener;
    {
        RunningServer s ({ &listener });
        ASSERT_TRUE (s.bound);
        RecordingUdpPeer peer;
        const auto small = patternBlock (100, 1);
        const auto big = patternBlock (3000, 2);

        peer.sendTo (s.server.XgetPort(), small.getData(), small.getSize());
        ASSERT_TRUE (listener.waitForCount (1));
        // The processor must be idle before the next send; otherwise a second one would be created
        // and the buffer under test would not be the one that grows.
        ASSERT_TRUE (waitForStates (s.server, allIdle));
        // A 100 byte message fits into the initial 2048 bytes, so the size is unchanged. The 3000
        // byte message below makes the same buffer grow to exactly 3000.
        EXPECT_EQ (s.server.XgetProcessorStates()[0].bufferSize, 2048u);

        peer.sendTo (s.server.XgetPort(), big.getData(), big.getSize());
        ASSERT_TRUE (listener.waitForCount (2));
        ASSERT_TRUE (waitForStates (s.server, allIdle));
        EXPECT_EQ (listener.received()[1].bytes, std::string (static_cast<const char*> (big.getData()), big.getSize()));
        EXPECT_EQ (s.server.XgetNumProcessors(), 1);
        EXPECT_EQ (s.server.XgetProcessorStates()[0].bufferSize, 3000u);

        // A shorter one after it: the buffer is not shrunk, the length is the message's.
        peer.sendTo (s.server.XgetPort(), small.getData(), small.getSize());
        ASSERT_TRUE (listener.waitForCount (3));
        // The buffer still holds 3000 bytes here, with the tail of the big message behind the new
        // one. Comparing the whole string shows that the listener gets the length 100 and not the
        // buffer size.
        EXPECT_EQ (listener.received()[2].bytes, std::string (static_cast<const char*> (small.getData()), small.getSize()));
        ASSERT_TRUE (waitForStates (s.server, allIdle));
        EXPECT_EQ (s.server.XgetProcessorStates()[0].bufferSize, 3000u);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (UDPServerTest, reaperCountsIdleTicksAndRetiresOnTheEleventh)
{
    RecordingServerListener listener;
    {
        bool bound = false;
        TestUDPServer server (0, bound);           // dispatched by hand, thread not started
        server.XaddServerListener (&listener);

        server.xdispatchMessage ("B-busy", 6);
        ASSERT_TRUE (waitUntil ([&] { return listener.blocked == 1; }));
        // The first processor is held in the handler, so this message creates the second one,
        // which is the entry st[1] in the wait below.
        server.xdispatchMessage ("idle", 4);
        ASSERT_TRUE (listener.waitForCount (1));
        ASSERT_TRUE (waitForStates (server, [] (auto& st) { return st.size() == 2 && ! st[1].busy; }));

        // The busy one keeps its count; the idle one gets 1000.
        server.timerCallback();
        EXPECT_EQ (idleTimes (server), (std::vector<int> { 0, 1000 }));
        server.timerCallback();
        EXPECT_EQ (idleTimes (server), (std::vector<int> { 0, 2000 }));

        listener.release();
        ASSERT_TRUE (listener.waitForCount (2));
        ASSERT_TRUE (waitForStates (server, allIdle));

        // Eight more ticks of 1000 ms: the first processor goes from 0 to 8000, the second from
        // 2000 to 10000. Reaching 10000 does not retire a processor yet; the tick after it does.
        for (int tick = 3; tick <= 10; ++tick)
            server.timerCallback();
        EXPECT_EQ (idleTimes (server), (std::vector<int> { 8000, 10000 }));

        server.timerCallback();                  // the second one's eleventh idle tick
        EXPECT_EQ (idleTimes (server), (std::vector<int> { 9000 }));
        // The remaining processor goes from 9000 to 10000 on the first of these ticks and is
        // retired on the second, which leaves the pool empty.
        server.timerCallback();
        server.timerCallback();
        EXPECT_EQ (idleTimes (server), (std::vector<int> {}));
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (UDPServerTest, twoProcessorsDueInOneTickBothGo)
{
    RecordingServerListener listener;
    bool bound = false;
    TestUDPServer server (0, bound);
    server.XaddServerListener (&listener);

    server.xdispatchMessage ("B-one", 5);
    ASSERT_TRUE (waitUntil ([&] { return listener.blocked == 1; }));
    // Dispatched while the first processor is held, so the pool gets two processors. Both are idle
    // before the first tick and therefore reach the limit together.
    server.xdispatchMessage ("two", 3);
    listener.release();
    ASSERT_TRUE (listener.waitForCount (2));
    ASSERT_TRUE (waitForStates (server, allIdle));

    for (int tick = 1; tick <= 10; ++tick)
        server.timerCallback();
    EXPECT_EQ (idleTimes (server), (std::vector<int> { 10000, 10000 }));
    // Both entries are removed in a single pass. A loop that skipped the neighbour of a removed
    // entry would leave one processor here.
    server.timerCallback();
    EXPECT_EQ (server.XgetNumProcessors(), 0);
    EXPECT_TRUE (everythingStopped());
}

TEST_F (UDPServerTest, sendIsLimitedTo2048BytesFromTheServersOwnPort)
{
    LogCapture log;
    {
        RunningServer s;
        ASSERT_TRUE (s.bound);
        RecordingUdpPeer peer;
        const auto tooLong = patternBlock (2049, 3);
        const auto longest = patternBlock (2048, 4);

        // One byte over the limit is refused as a whole: the call returns false, logs a single
        // line and sends no shortened message. Exactly 2048 bytes still pass.
        EXPECT_FALSE (s.server.XsendMessage (kLoopback, peer.port(), tooLong.getData(), 2049));
        EXPECT_EQ (log.count (1, "XUDPServer->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""), 1);
        EXPECT_TRUE (s.server.XsendMessage (kLoopback, peer.port(), longest.getData(), 2048));
        EXPECT_TRUE (s.server.XsendMessage (kLoopback, peer.port(), "end", 3));
        // A length of zero is accepted and reported as success.
        EXPECT_TRUE (s.server.XsendMessage (kLoopback, peer.port(), "", 0));

        ASSERT_TRUE (peer.waitForCount (2));
        const auto got = peer.received();
        ASSERT_EQ (got.size(), 2u);            // nothing of the refused one
        EXPECT_EQ (got[0].bytes, std::string (static_cast<const char*> (longest.getData()), 2048));
        EXPECT_EQ (got[1].bytes, "end");
        // Messages leave through the bound socket, so the receiver sees the server's own port as
        // the sender and can reply to it.
        EXPECT_EQ (got[0].fromPort, s.server.XgetPort());
        // The only line is the one about the refused size; the successful sends log nothing.
        EXPECT_EQ (log.lines().size(), 1u);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (UDPServerTest, stopRetiresThePoolAndLeavesNoThread)
{
    RecordingServerListener listener;
    {
        RunningServer s ({ &listener });
        ASSERT_TRUE (s.bound);
        RecordingUdpPeer peer;
        peer.sendTo (s.server.XgetPort(), "B-held");
        ASSERT_TRUE (waitUntil ([&] { return listener.blocked == 1; }));
        peer.sendTo (s.server.XgetPort(), "x");
        ASSERT_TRUE (listener.waitForCount (1));
        EXPECT_EQ (s.server.XgetNumProcessors(), 2);

        // Empties the pool at once, although one processor is still held in the handler. The call
        // does not wait for that handler.
        s.server.XstopServer();
        EXPECT_EQ (s.server.XgetNumProcessors(), 0);
        EXPECT_TRUE (waitUntil ([&] { return ! s.server.isThreadRunning(); }));   // the loop ends by itself
        // Has to happen before the scope ends, because deleting the server waits for the held
        // handler.
        listener.release();
    }
    EXPECT_TRUE (everythingStopped());
    // The held message is also recorded, so stopping the server does not cut off a handler that
    // has already begun.
    EXPECT_EQ (listener.received().size(), 2u);
}

// Deleting a server while a retired processor is still inside a handler waits
// for the handler, which then returns into a live server.
TEST_F (UDPServerTest, deletionWaitsForAHandlerInProgress)
{
    RecordingServerListener listener;
    std::atomic<bool> deleted { false };
    {
        // Held by pointer so that the test decides when the server is deleted, while the listener
        // and the flag live on.
        auto server = std::make_unique<RunningServer> (std::vector<XServerListener*> { &listener });
        ASSERT_TRUE (server->bound);
        RecordingUdpPeer peer;
        peer.sendTo (server->server.XgetPort(), "B-slow");
        ASSERT_TRUE (waitUntil ([&] { return listener.blocked == 1; }));

        // Releases the handler from a second thread, since the test thread is blocked in the
        // deletion. If reset() returned without waiting, deleted would already be true after the
        // 50 ms and the check would fail.
        std::thread releaser ([&] {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            EXPECT_FALSE (deleted.load());
            listener.release();
        });
        server.reset();
        deleted = true;
        releaser.join();
        EXPECT_EQ (listener.received().size(), 1u);
    }
    EXPECT_TRUE (everythingStopped());
}

// Processors are capped: a burst against a blocking handler fills the pool, the
// rest is dropped and reported at most once a second.
TEST_F (UDPServerTest, burstBeyondThePoolCapIsDroppedAndReportedOnceASecond)
{
    LogCapture log;
    // Replaces real time for the once-a-second limit, so the test can step to 999 ms and 1000 ms
    // exactly without sleeping.
    FakeClock clock;
    RecordingServerListener listener;
    {
        bool bound = false;
        TestUDPServer server (0, bound);
        server.XaddServerListener (&listener);
        const auto p = std::to_string (server.XgetPort());
        const auto line = [&] (int n) {
            return "XUDPServer->xdispatchMessage: All 32 processors busy on port " + p + ", messages dropped: " + std::to_string (n);
        };

        int accepted = 0;
        // The handler holds each accepted message, so no processor becomes free during the loop:
        // calls 1 to 32 each create one, and calls 33 to 40 return false and count as dropped.
        for (int i = 0; i < 40; ++i)
            accepted += server.xdispatchMessage ("B-burst", 7) ? 1 : 0;
        EXPECT_EQ (accepted, XUDPServer::XMAX_PROCESSORS);
        EXPECT_EQ (server.XgetNumProcessors(), 32);
        EXPECT_EQ (server.XgetNumDropped(), 8);
        EXPECT_EQ (log.count (1, line (1)), 1);  // the first drop at once, the rest held back

        clock.advance (999);
        server.timerCallback();
        EXPECT_EQ (log.lines().size(), 1u);
        clock.advance (1);
        server.timerCallback();
        // Reports the drops since the last line, 8 - 1 = 7, and not the total, which
        // XgetNumDropped() keeps.
        EXPECT_EQ (log.count (1, line (7)), 1);
        // With no new drops there is nothing to report, so another tick adds no line.
        server.timerCallback();
        EXPECT_EQ (log.lines().size(), 2u);

        ASSERT_TRUE (waitUntil ([&] { return listener.blocked == 32; }));
        listener.release();
        ASSERT_TRUE (listener.waitForCount (32));
        // "after" needs a free processor: while all 32 are busy it would be dropped like the
        // burst.
        ASSERT_TRUE (waitForStates (server, allIdle));

        // Below the cap nothing changes: idle processors take new messages.
        EXPECT_TRUE (server.xdispatchMessage ("after", 5));
        ASSERT_TRUE (listener.waitForCount (33));
        EXPECT_EQ (server.XgetNumProcessors(), 32);
        EXPECT_EQ (server.XgetNumDropped(), 8);
    }
    // Gets a longer limit, as 32 processor threads have to end.
    EXPECT_TRUE (everythingStopped (10000));
}

TEST_F (UDPServerTest, unexpectedTcpMessageIsLogged)
{
    LogCapture log;
    bool bound = false;
    TestUDPServer server (0, bound);
    juce::MemoryBlock data, reply;
    int replyLength = 0;
    bool handled = false;
    // Called directly, without a connection: the UDP server only logs the call and leaves the
    // reply length at 0.
    server.XincomingTCPMessageHandler (1, data, 0, reply, replyLength, handled);
    EXPECT_EQ (log.count (1, "XUDPServer->XincomingTCPMessageHandler: Unexpected TCP message"), 1);
    EXPECT_EQ (replyLength, 0);
}
