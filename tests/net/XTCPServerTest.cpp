/*
 * Drives the TCP server with real loopback clients and checks listening, accepting, the framing of
 * three processor kinds, size and idle limits, removal and sending. A client connects and sends
 * raw bytes, the server's accept loop gives the connection a processor with its own thread, and
 * that processor hands messages to a recording listener whose reply may go back. Tests wait on the
 * listener, the log or the processor list before checking, since all this runs beside them.
 * Listeners are declared before the server because it uses them until it is stopped. The idle
 * tests call timerCallback by hand, each counted tick adding 1000 ms, so long limits need no real
 * waiting.
 */
#include "NetTestFixtures.h"
#include "net/XTCPDorvanClientConnection.h"
#include "net/XTCPProcessor.h"
#include "net/XTCPServer.h"
#include "support/FakeClock.h"
#include "support/net/PlainTcpClient.h"
#include "support/net/RecordingTcpListener.h"
#include "support/net/ScriptedTcpPeer.h"

namespace tcpservertest
{

using namespace nettest;
// Named here: the other files of the folder's batch see helpers of the same name.
using nettest::LogCapture;

namespace
{
    using TCPServerTest = ThreadCountFixture;

    // A listening server on 127.0.0.1 with a system-chosen port, thread
    // running, the listener registered; stopped as its owner stops it.
    struct RunningServer
    {
        // The listener and the idle limit are set before the thread starts, so the first accepted
        // connection already finds both. If listening failed, the thread is not started.
        RunningServer (int type, RecordingTcpListener& listener, int idleLimit = XTCPServer::XDEFAULT_IDLE_LIMIT_MS)
            : server (0, type, listening, kLoopback)
        {
            server.XaddServerListener (&listener);
            server.XsetIdleLimit (idleLimit);
            if (listening)
                server.startThread();
        }
        // XstopServer comes first because it closes the connections and wakes the accept loop;
        // only then can the thread end within the 10000 ms allowed. Both must happen before the
        // server member is destroyed.
        ~RunningServer()
        {
            server.XstopServer();
            XThreadStop::XstopBounded (server, 10000);
        }
        // Gives null while no such processor is listed, which is normal just after a client
        // connects, so polling code checks for it. Ask again after a tick instead of keeping the
        // pointer, since the tick may remove the processor.
        XTCPProcessor* processor (int i = 0) const
        {
            auto all = server.XgetProcessors();
            return i < all.size() ? all[i] : nullptr;
        }
        // Must stay declared before the server. Members are initialised in declaration order, and
        // the server's constructor writes its result here; the other way round, the initialiser
        // would put false over it.
        bool listening = false;
        XTCPServer server;
    };

    // Adds two bytes to the body, the escape in front and the carriage return behind, which
    // matters where a test counts the size of a frame.
    std::string esc (const std::string& body) { return "\x1B" + body + "\r"; }

    // An older-family frame around the body: 0x04, the 16-bit length, the
    // body, the end byte at L + 1 (L = body + 2).
    std::string halvorinFrame (const std::string& body, char endByte = 0x05)
    {
        const int length = (int) body.size() + 2;
        std::string f;
        f += '\x04';
        f += (char) ((length >> 8) & 0xFF);
        f += (char) (length & 0xFF);
        f += body;
        f += endByte;
        return f;
    }

    // An extended frame: 0xFFFF at 1-2, the 32-bit length at 21-24.
    std::string halvorinExtended (juce::uint32 length, size_t totalBytes)
    {
        std::string f (totalBytes, 'x');
        f[0] = '\x04';
        f[1] = f[2] = '\xFF';
        // High byte first: 5000 is hex 1388 and gives 00 00 13 88.
        f[21] = (char) (length >> 24);
        f[22] = (char) (length >> 16);
        f[23] = (char) (length >> 8);
        f[24] = (char) length;
        // Only a complete frame gets its end byte: length 5000 with 5002 bytes puts it at index
        // 5001. A frame that merely announces a large length stays unfinished.
        if ((size_t) length + 2 == totalBytes)
            f[totalBytes - 1] = '\x05';
        return f;
    }

    std::string lengths (const std::vector<RecordingTcpListener::Message>& m)
    {
        std::string s;
        for (auto& x : m)
            s += std::to_string (x.length) + " ";
        return s;
    }
}

// The scripted peer already listens on the port, so each attempt fails. The fake clock adds up the
// waits instead of spending them.
TEST_F (TCPServerTest, takenPortGivesThreeAttemptsOneSecondApartAndFailsSetUp)
{
    LogCapture log;
    FakeClock clock;
    {
        ScriptedTcpPeer holder;                      // listens on 127.0.0.1
        const int port = holder.port();
        const auto p = std::to_string (port);
        // Starts as true so that the false below must have been written by the constructor.
        bool listening = true;
        XTCPServer server (port, XTCPServer::XPROCESSOR_CONTROLLER, listening, kLoopback);

        EXPECT_FALSE (listening);
        EXPECT_FALSE (server.XisListening());
        // Three attempts with one second after each, the last included, give 3000.
        EXPECT_EQ (clock.totalSleptMs(), 3000);
        for (int left : { 3, 2, 1 })
            EXPECT_EQ (log.count (1, "XTCPServer->XTCPServer: ****** Listen failed on Port : " + p
                                         + "  retry count : " + std::to_string (left)), 1);
        EXPECT_EQ (log.count (1, "XTCPServer->XTCPServer: Server setup completed on Port : " + p + " *** FAILED ***"), 1);
        EXPECT_EQ (log.count (1, "XTCPServer->XTCPServer: Trying to Listen on Port : " + p), 1);

        // A server that failed to listen may still be started; its thread logs the fact and ends
        // by itself.
        server.startThread();
        EXPECT_TRUE (log.waitFor ("XTCPServer->run: Not able to run TCP Server Thread on port " + p));
        EXPECT_TRUE (waitUntil ([&] { return ! server.isThreadRunning(); }));

        // Without a listening socket this send is a failure, whereas a listening server with no
        // connections returns true.
        EXPECT_FALSE (server.XsendMessageToAllConnections ("x", 1));
        EXPECT_EQ (log.count (1, "XTCPServer->XsendMessageToAllConnections: No socket to send on port " + p), 1);
        EXPECT_FALSE (server.XsendMessageToConnection (-1, "x", 1));
        server.XstopServer();
        EXPECT_EQ (log.count (1, "XTCPServer->XstopServer: No socket to stop on port " + p), 1);
    }
    EXPECT_TRUE (everythingStopped());
}

// Walks one server through its whole life. The capture is opened to level 4 because the
// processors' stop lines are counted at that level.
TEST_F (TCPServerTest, acceptLoopServesAndStopEndsEverythingWithoutRemovalNotices)
{
    LogCapture log (4);
    RecordingTcpListener listener;
    {
        bool listening = false;
        XTCPServer server (0, XTCPServer::XPROCESSOR_CONTROLLER, listening, kLoopback);
        ASSERT_TRUE (listening);
        const auto p = std::to_string (server.XgetPort());
        EXPECT_NE (server.XgetPort(), 0);
        EXPECT_EQ (server.getThreadName(), juce::String ("TCP Server Thread :") + juce::String (server.XgetPort()));
        EXPECT_EQ (log.count (1, "XTCPServer->XTCPServer: Port listen successful on Port : " + p), 1);
        EXPECT_EQ (log.count (1, "XTCPServer->XTCPServer: Server setup completed on Port : " + p + "  SUCCESSFUL"), 1);

        server.XaddServerListener (&listener);
        server.startThread();
        ASSERT_TRUE (log.waitFor ("XTCPServer->run: waiting for new connection from port " + p));
        EXPECT_EQ (log.count (1, "XTCPServer->run: starting TCP Server processing for port " + p), 1);

        PlainTcpClient a (server.XgetPort()), b (server.XgetPort());
        ASSERT_TRUE (listener.waitForCreated (2));
        EXPECT_EQ (log.count (1, "XTCPServer->run: detected new connection from port " + p), 2);
        // The size is tested first, so index 1 is only read once it exists. Waiting for the second
        // thread makes sure that there is a running processor to stop later.
        ASSERT_TRUE (waitUntil ([&] { return server.XgetProcessors().size() == 2 && server.XgetProcessors()[1]->isThreadRunning(); }));
        EXPECT_EQ (server.XgetProcessors()[0]->getThreadName(), "TCP Processor Thread");
        EXPECT_EQ (server.XgetProcessors()[0]->XgetPort(), server.XgetPort());

        ASSERT_TRUE (a.send ("ping"));
        ASSERT_TRUE (listener.waitForMessages (1));

        server.XstopServer();
        // Checked without polling: the processors must be off the list by the time XstopServer
        // returns.
        EXPECT_EQ (server.XgetNumProcessors(), 0);
        EXPECT_TRUE (a.waitForClose());
        EXPECT_TRUE (b.waitForClose());
        // The loop ends by itself once the wake-up connection came.
        EXPECT_TRUE (log.waitFor ("XTCPServer->run: Stopped TCP Server Thread on port " + p));
        EXPECT_TRUE (XThreadStop::XstopBounded (server, 10000));
        // The wake-up connection was accepted and closed, not served.
        EXPECT_EQ (log.count (1, "XTCPServer->run: detected new connection from port " + p), 3);
        EXPECT_EQ (listener.numCreated(), 2u);
        // Stopping the server reports no removals; such notices come when the tick takes a
        // connection out.
        EXPECT_EQ (listener.numRemoved(), 0u);
        EXPECT_EQ (log.count (4, "XTCPProcessor->XstopProcessor: Stopping TCP Processor Thread."), 2);
        EXPECT_EQ (log.count (4, "XTCPControllerProcessor->run: Stopped TCP Server Thread"), 2);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPServerTest, dorvanFramesDropLeadingBytesGrowForLongFramesAndShrinkTenMessagesLater)
{
    LogCapture log (4);
    RecordingTcpListener listener;
    // The hex escape ends before the O because that is no hex digit, so the reply is four bytes
    // long.
    listener.setReply ("\x1BOK\r");
    {
        RunningServer s (XTCPServer::XPROCESSOR_DORVAN, listener);
        PlainTcpClient client (s.server.XgetPort());

        ASSERT_TRUE (client.send ("junk" + esc ("first")));
        ASSERT_TRUE (listener.waitForMessages (1));
        EXPECT_EQ (listener.received()[0].bytes, esc ("first"));
        EXPECT_EQ (listener.received()[0].replyLengthIn, 1024);       // starts at the reply buffer's size
        EXPECT_EQ (client.receive (4), "\x1BOK\r");

        // 2998 letters and the two framing bytes make 3000, more than the 1024 bytes the input
        // buffer returns to later, so it has to grow.
        const std::string longFrame = esc (std::string (2998, 'L'));
        ASSERT_EQ (longFrame.size(), 3000u);
        ASSERT_TRUE (client.send (longFrame));
        ASSERT_TRUE (listener.waitForMessages (2));
        EXPECT_EQ (listener.received()[1].bytes, longFrame);
        EXPECT_EQ (s.processor()->XgetInputCapacity(), 4096);

        // The long frame itself counts as the first of the ten messages. Messages 2 to 9 therefore
        // leave the buffer at 4096, and the one sent after the loop is the tenth. The listener
        // also holds the very first frame, hence i + 1 received.
        for (int i = 2; i <= 9; ++i)
        {
            ASSERT_TRUE (client.send (esc ("m" + std::to_string (i))));
            ASSERT_TRUE (listener.waitForMessages ((size_t) i + 1));
            EXPECT_EQ (s.processor()->XgetInputCapacity(), 4096) << "after message " << i;
        }
        ASSERT_TRUE (client.send (esc ("tenth")));
        ASSERT_TRUE (listener.waitForMessages (11));
        // Polled because the buffer may shrink only after the listener has already recorded the
        // message.
        ASSERT_TRUE (waitUntil ([&] { return s.processor()->XgetInputCapacity() == 1024; }));

        // Two frames in one send come one after the other.
        ASSERT_TRUE (client.send (esc ("a") + "noise" + esc ("b")));
        ASSERT_TRUE (listener.waitForMessages (13));
        EXPECT_EQ (listener.received()[11].bytes, esc ("a"));
        EXPECT_EQ (listener.received()[12].bytes, esc ("b"));

        // A reply length past the buffer sends nothing.
        listener.setReply ("x", 2000);
        // Replies to the earlier frames are still unread. They are drained here so that the empty
        // result below speaks for the last frame alone.
        client.receiveFor (100);
        ASSERT_TRUE (client.send (esc ("big")));
        ASSERT_TRUE (log.waitFor ("XTCPDorvanProcessor->run: No reply message generated!"));
        EXPECT_EQ (client.receiveFor (100), "");
    }
    EXPECT_TRUE (everythingStopped());
}

// Without framing, message borders depend on how the bytes arrive. The test therefore checks the
// size limits and the joined content rather than fixed pieces.
TEST_F (TCPServerTest, controllerDeliversEachReadOfAtMost1024Bytes)
{
    RecordingTcpListener listener;
    {
        RunningServer s (XTCPServer::XPROCESSOR_CONTROLLER, listener);
        PlainTcpClient client (s.server.XgetPort());
        const auto sent = patternBlock (3000);
        ASSERT_TRUE (client.send (std::string (static_cast<const char*> (sent.getData()), sent.getSize())));
        // Waits for the sum of bytes, as the number of messages is not known beforehand.
        ASSERT_TRUE (waitUntil ([&] {
            size_t total = 0;
            for (auto& m : listener.received())
                total += m.bytes.size();
            return total >= 3000;
        }));

        std::string joined;
        for (auto& m : listener.received())
        {
            EXPECT_GE (m.length, 1);
            EXPECT_LE (m.length, 1024);
            // This processor offers no room for a reply, unlike the Dorvan one, which offers 1024
            // bytes.
            EXPECT_EQ (m.replyLengthIn, 0);
            joined += m.bytes;
        }
        // Two reads of 1024 bytes cover only 2048 of the 3000, so there must be at least three.
        EXPECT_GE (listener.received().size(), 3u);
        EXPECT_EQ (joined, std::string (static_cast<const char*> (sent.getData()), sent.getSize()));
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPServerTest, halvorinFramesTakeTheirLengthFromTheHeader)
{
    LogCapture log (4);
    RecordingTcpListener listener;
    listener.setReply ("R");
    {
        RunningServer s (XTCPServer::XPROCESSOR_HALVORIN, listener);
        PlainTcpClient client (s.server.XgetPort());

        // Normal frame: the handler gets L.
        const auto one = halvorinFrame ("hello");
        // The frame is 9 bytes long and the handler gets 7, counted from the 0x04: the three
        // header bytes and the first four letters.
        ASSERT_TRUE (client.send (one));
        ASSERT_TRUE (listener.waitForMessages (1));
        EXPECT_EQ (listener.received()[0].length, 7);
        EXPECT_EQ (listener.received()[0].bytes, one.substr (0, 7));
        EXPECT_EQ (client.receive (1), "R");

        // A wrong end byte drops the frame and everything behind it.
        ASSERT_TRUE (client.send (halvorinFrame ("bad", 0x06) + halvorinFrame ("lost")));
        // Reading for a while gives the server time to deal with both frames before the unchanged
        // count is checked. Only the answer to hello has been recorded so far.
        client.receiveFor (200);
        EXPECT_EQ (listener.received().size(), 1u);

        // Two frames in one read: the second waits in the buffer.
        ASSERT_TRUE (client.send (halvorinFrame ("two") + halvorinFrame ("three")));
        // The frames have 7 and 9 bytes. Once the first is handled, 9 bytes remain, the number in
        // the log line below, and they must be processed without waiting for another read.
        ASSERT_TRUE (listener.waitForMessages (3));
        EXPECT_EQ (listener.received()[1].length, 5);
        EXPECT_EQ (listener.received()[2].length, 7);
        EXPECT_EQ (log.count (4, "XTCPHalvorinProcessor->run: Still has data in buffer size 9"), 1);

        // Extended frame: 0xFFFF, then the 32-bit length at 21-24; the buffer
        // grows to the frame.
        const auto extended = halvorinExtended (5000, 5002);
        ASSERT_TRUE (client.send (extended));
        ASSERT_TRUE (listener.waitForMessages (4));
        EXPECT_EQ (listener.received()[3].length, 5000);
        EXPECT_EQ (listener.received()[3].bytes, extended.substr (0, 5000));
        // The buffer grows to exactly the frame, 5000 + 2, and not to a power of two as with the
        // Dorvan processor.
        EXPECT_EQ (s.processor()->XgetInputCapacity(), 5002);
    }
    EXPECT_TRUE (everythingStopped());
}

// Both blocks use the same listener, which must stay empty: a connection is cut without passing on
// any part of its message.
TEST_F (TCPServerTest, peersThatNeverEndAFrameOrAnnounceAHugeOneAreCut)
{
    LogCapture log;
    RecordingTcpListener listener;
    {
        RunningServer s (XTCPServer::XPROCESSOR_HALVORIN, listener);
        PlainTcpClient client (s.server.XgetPort());
        // The 40 bytes hold the whole length field, so the server can refuse the frame from its
        // header without waiting for the announced bytes.
        ASSERT_TRUE (client.send (halvorinExtended (0xFFFFFFF0u, 40)));
        EXPECT_TRUE (client.waitForClose());
        EXPECT_TRUE (log.waitFor ("XTCPHalvorinProcessor->run: Message longer than 67108864 bytes on port "
                                  + std::to_string (s.server.XgetPort()) + ". Closing the connection."));
        EXPECT_TRUE (listener.received().empty());
    }
    {
        // A current-family frame that never ends stops at the client's frame cap.
        RunningServer s (XTCPServer::XPROCESSOR_DORVAN, listener);
        PlainTcpClient client (s.server.XgetPort());
        // The start byte comes on top of the cap's worth of filler, so the data runs past the
        // limit without an end. The result of the send is not checked, because the server may
        // close the connection while bytes are still going out.
        client.send ("\x1B" + std::string ((size_t) XTCPDorvanClientConnection::XMAX_FRAME_BYTES, 'n'));
        // The longer wait allows for the 64 MB that have to pass through first.
        EXPECT_TRUE (client.waitForClose (20000));
        EXPECT_TRUE (log.waitFor ("XTCPDorvanProcessor->run: Message longer than 67108864 bytes on port "
                                  + std::to_string (s.server.XgetPort()) + ". Closing the connection."));
        EXPECT_TRUE (listener.received().empty());
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPServerTest, idleConnectionsCloseAfterTheLimit)
{
    // A connection may reach the limit but not pass it. With 10000 the tenth tick makes 10000 and
    // keeps it, and the eleventh makes 11000 and closes it; 60000 gives 61 in the same way.
    struct Case { int limit; int ticksToClose; };
    for (const auto c : { Case { 10000, 11 }, Case { 60000, 61 } })
    {
        RecordingTcpListener listener;
        RunningServer s (XTCPServer::XPROCESSOR_CONTROLLER, listener, c.limit);
        PlainTcpClient client (s.server.XgetPort());
        ASSERT_TRUE (waitUntil ([&] { return s.processor() != nullptr && s.processor()->XgetIdleMs() == 0
                                                && ! s.processor()->XisStopRequested(); }));
        // Launched: the reaper counts it from now on.
        ASSERT_TRUE (waitUntil ([&] { s.server.timerCallback(); return s.processor()->XgetIdleMs() == 1000; }));

        // Starts at 2 because the wait above ended on the first counted tick, and stops one short
        // of the closing tick.
        for (int tick = 2; tick < c.ticksToClose; ++tick)
            s.server.timerCallback();
        EXPECT_EQ (s.server.XgetNumProcessors(), 1) << c.limit;
        s.server.timerCallback();
        EXPECT_EQ (s.server.XgetNumProcessors(), 0) << c.limit;
        // Unlike a server stop, removal by the tick is reported to the listener, and only once.
        EXPECT_EQ (listener.numRemoved(), 1u);
        EXPECT_TRUE (client.waitForClose());
    }
    EXPECT_TRUE (everythingStopped());
}

// A limit of 0 turns off the tick's removal altogether, for connections that have ended as well as
// for idle ones.
TEST_F (TCPServerTest, withoutIdleLimitAnEndedProcessorStaysUntilTheServerStops)
{
    RecordingTcpListener listener;
    {
        RunningServer s (XTCPServer::XPROCESSOR_CONTROLLER, listener, 0);
        {
            PlainTcpClient client (s.server.XgetPort());
            ASSERT_TRUE (listener.waitForCreated (1));
        }
        // The client has gone out of scope, so this waits until its processor has noticed and its
        // thread has ended, while the entry stays listed.
        ASSERT_TRUE (waitUntil ([&] { return s.processor() != nullptr && ! s.processor()->isThreadRunning()
                                                && s.processor()->XisStopRequested(); }));
        for (int tick = 0; tick < 100; ++tick)
            s.server.timerCallback();
        EXPECT_EQ (s.server.XgetNumProcessors(), 1);
        // The idle time is not even counted without a limit; with one, 100 ticks would have added
        // up.
        EXPECT_EQ (s.processor()->XgetIdleMs(), 0);
        EXPECT_EQ (listener.numRemoved(), 0u);
    }
    // Checked again after the server is gone, since stopping it must not report the removal late.
    EXPECT_EQ (listener.numRemoved(), 0u);
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPServerTest, anEndedConnectionIsRemovedOnTheNextTick)
{
    RecordingTcpListener listener;
    {
        RunningServer s (XTCPServer::XPROCESSOR_CONTROLLER, listener);
        {
            PlainTcpClient client (s.server.XgetPort());
            ASSERT_TRUE (listener.waitForCreated (1));
        }
        // The tick is repeated because the processor's thread needs a moment to notice the close;
        // a tick before that finds it still running. However many ticks it takes, just one removal
        // may be reported.
        ASSERT_TRUE (waitUntil ([&] { s.server.timerCallback(); return s.server.XgetNumProcessors() == 0; }));
        EXPECT_EQ (listener.numRemoved(), 1u);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (TCPServerTest, sendsReachOneConnectionByIdOrAll)
{
    RecordingTcpListener listener;
    // Ids are handed out upwards from this value, so the first client gets 7 and the second 8.
    listener.idToGive = 7;
    {
        RunningServer s (XTCPServer::XPROCESSOR_CONTROLLER, listener);
        EXPECT_TRUE (s.server.XsendMessageToAllConnections ("none", 4));     // no connection: true

        // The clients are constructed from left to right, and the ids used below rely on that
        // order.
        PlainTcpClient a (s.server.XgetPort()), b (s.server.XgetPort());
        ASSERT_TRUE (listener.waitForCreated (2));
        // The created notice alone does not prove that the processor is listed yet, and the sends
        // below look for it there.
        ASSERT_TRUE (waitUntil ([&] { return s.server.XgetNumProcessors() == 2; }));

        EXPECT_FALSE (s.server.XsendMessageToConnection (99, "x", 1));
        EXPECT_TRUE (s.server.XsendMessageToConnection (8, "to-b", 4));
        EXPECT_EQ (b.receive (4), "to-b");
        EXPECT_TRUE (s.server.XsendMessageToAllConnections ("all", 3));
        EXPECT_EQ (a.receive (3), "all");
        EXPECT_EQ (b.receive (3), "all");
        // The first client has received only the message to all; anything else here would mean
        // that the text for id 8 had reached it too.
        EXPECT_EQ (a.receiveFor (50), "");

        // A message carries its connection's id.
        ASSERT_TRUE (a.send ("from-a"));
        ASSERT_TRUE (listener.waitForMessages (1));
        EXPECT_EQ (listener.received()[0].connectionID, 7);
    }
    EXPECT_TRUE (everythingStopped());
}

} // namespace tcpservertest
