// The 3rd-party service against a scripted TCP peer and a UDP peer on
// 127.0.0.1: the operations refused by id, transport and missing clients,
// writes with and without keeping the connection, reads checked against the
// reply pattern, the test commands, and the connection check and reset.
#include "net/XTCPClient.h"
#include "protocols/generic/X3rdPartyDSPServiceListener.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "support/net/NetTestSupport.h"
#include "support/net/RecordingUdpPeer.h"
#include "support/net/ScriptedTcpPeer.h"
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace nettest;
using Lines = std::vector<std::string>;

namespace
{
    // Milliseconds the service waits for a reply. Only the cut-short read has to run into this
    // limit, so a larger value slows that test, while a much smaller one leaves a busy machine too
    // little time for the scripted answers.
    constexpr int kReplyTimeoutMs = 300;

    std::string text (const juce::MemoryBlock& block) { return block.toString().toStdString(); }
    // Built from pointer and size, so control bytes such as \x01 and \x0f, and zero bytes, take
    // part in the comparisons unchanged.
    std::string raw (const juce::MemoryBlock& block) { return std::string (static_cast<const char*> (block.getData()), block.getSize()); }

    // A device at 127.0.0.1:port: hex commands, read "52 01" answered by
    // "41 xx 42" with the value in the middle byte (one signed byte).
    std::unique_ptr<XDSP3rdPartyParameterID> deviceId (int transport, int port, int endType = 0)
    {
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        // The setters report a change through this flag. The tests do not look at it.
        bool changed = false;
        id->XsetIPAddress (kLoopback);
        id->XsetPort (port);
        id->XsetTransport (transport);
        id->XsetStringFormat (1, changed);
        id->XsetEndType (endType, changed);
        id->XsetReadEnable (true, changed);
        // Hex for "W1". The tests hand the bytes to send to the service themselves, so this string
        // does not decide what the peer receives.
        id->XsetWriteRawString ("57 31", changed);
        // Hex for the letter R and a byte of value 1, which is why the scripted peers wait for
        // "R\x01".
        id->XsetReadRawString ("52 01", changed);
        // Hex for "A0B". The scripted replies put another character in the middle, and that byte
        // is the value.
        id->XsetReadResultRawString ("41 30 42", changed);
        id->XsetValueFormat (4, changed);
        // The position counts from one: in the reply "A*B" position 2 is '*', so the read gives
        // 42.
        EXPECT_TRUE (id->XsetReadResultValueStart (2, changed));
        return id;
    }

    // Takes the command from the record, so the bytes sent follow from its hex string: "52 01"
    // reaches the peer as two bytes, not as five characters.
    juce::MemoryBlock readCommand (const XDSP3rdPartyParameterID& id)
    {
        juce::MemoryBlock command;
        id.XgetReadCommand (command);
        return command;
    }

    // Keeps each call as the id's address and a copy of the reply. The address serves only to
    // check that the listener was given the very object the test passed in.
    struct RecordingListener : X3rdPartyDSPServiceListener
    {
        void XDSP3rdPartyDataUpdated (const XDSP3rdPartyParameterID* id, const juce::MemoryBlock& reply) override
        {
            const std::lock_guard<std::mutex> l (lock);
            calls.push_back ({ id, raw (reply) });
        }
        std::vector<std::pair<const XDSP3rdPartyParameterID*, std::string>> seen() const
        {
            // The list is copied under the lock, so a test can go through the result while another
            // call is being recorded.
            const std::lock_guard<std::mutex> l (lock);
            return calls;
        }
        // Mutable because seen() is const and still has to lock.
        mutable std::mutex lock;
        std::vector<std::pair<const XDSP3rdPartyParameterID*, std::string>> calls;
    };

    // A port nobody listens on any more.
    int closedPort()
    {
        // The peer takes a port and gives it up when it is destroyed at the return. The number is
        // read before that, so the caller gets a port that was valid a moment ago and now refuses
        // connections.
        ScriptedTcpPeer gone;
        return gone.port();
    }
}

// Members are destroyed in reverse order: the service goes first, then the listener it was given
// by address, then the log. Keep the log on top so that it also covers what the service writes
// while it is built and destroyed.
class ThirdPartyServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        service.XsetReplyTimeout (kReplyTimeoutMs);
        // Creates the TCP and UDP clients. Without them every send is refused, which the first
        // test brings about by releasing the network again.
        service.XprepareNetwork();
        service.XaddListener (&listener);
    }
    // The listener is taken out before the network goes. A test may already have released the
    // network itself, as the last row of the first test does, so the release here can be the
    // second in a row.
    void TearDown() override
    {
        service.XremoveListener (&listener);
        service.XreleaseNetwork();
    }

    // The ERROR lines of the log, without the level.
    Lines errors() const
    {
        // Searching backwards from position 0 matches only at the start of a line, so a line with
        // "ERROR|" further in is left out. The prefix is six characters long: "ERROR|abc" becomes
        // "abc".
        Lines out;
        for (const auto& l : log.lines())
            if (l.rfind ("ERROR|", 0) == 0)
                out.push_back (l.substr (6));
        return out;
    }
    // Runs the client's timer step at once, so a test decides when finished connections are
    // retired. It goes through the TCP client and therefore needs a prepared network.
    void tick() { service.XgetTCPClient()->timerCallback(); }

    LogCapture log { 1 };
    RecordingListener listener;
    X3rdPartyService service;
};

// Each row runs one operation with one thing missing and expects its answer and exactly one log
// line. The peers are checked after the loop, so a single connection or datagram from any row
// fails the test.
TEST_F (ThirdPartyServiceTest, EveryOperationRefusesAMissingIdAClientOrATransportWithItsLine)
{
    // The last two call the lower send functions directly, with an address and port in place of an
    // id.
    enum Op { write, read, testWrite, testRead, rawTcp, rawUdp };
    // Stands in the transport column and makes the loop pass a null id.
    constexpr int noId = -1;
    // A null line means that nothing may be logged.
    struct Case { Op op; int transport; bool prepared; bool result; const char* line; };
    // Transport 0 is TCP, 1 is UDP and 2 is neither. The UDP reads run with the network prepared,
    // so their refusal comes from the transport and not from a missing client. With transport 2 a
    // write is refused with a line, while a test write answers true, logs nothing and still sends
    // nothing.
    const Case cases[] = {
        { write, noId, true, false, "X3rdPartyService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!" },
        { write, 0, false, false, "X3rdPartyService->XsendDSPWriteCommand: Error sending TCP DSP write command. Send Aborted!" },
        { write, 1, false, false, "X3rdPartyService->XsendDSPWriteCommand: Error sending UDP DSP write command. Send Aborted!" },
        { write, 2, true, false, "X3rdPartyService->XsendDSPWriteCommand: Invalid transport type. Send Aborted!" },
        { read, noId, true, false, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Null param ID Send Aborted!" },
        { read, 0, false, false, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!" },
        { read, 1, true, false, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!" },
        { read, 2, true, false, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!" },
        { testWrite, noId, true, false, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending DSP Test write command. Send Aborted!" },
        { testWrite, 0, false, false, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. null value. Send Aborted!" },
        { testWrite, 1, false, false, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. null value. Send Aborted!" },
        { testWrite, 2, true, true, nullptr },
        { testRead, noId, true, false, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Null param ID Send Aborted!" },
        { testRead, 0, false, false, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP read command. Null value. Send Aborted!" },
        { testRead, 1, true, false, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!" },
        { testRead, 2, true, false, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!" },
        { rawTcp, 0, false, false, "X3rdPartyService::xtcpSendCommandAndGetReply: Error writing TCP message to remote." },
        { rawUdp, 1, false, false, "XHalvorinService->xudpSendCommand: Error writing 3rd party UDP message to remote" },
    };

    // Whatever is sent would reach these peers: none of the cases may send.
    ScriptedTcpPeer tcpDevice;
    RecordingUdpPeer udpDevice;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "op " << (int) c.op << " transport " << c.transport << " prepared " << c.prepared);
        // Rows of both kinds follow each other, so preparing and releasing also happen twice in a
        // row and must bear it.
        if (c.prepared)
            service.XprepareNetwork();
        else
            service.XreleaseNetwork();
        // Cleared after the switch above, because the comparison below is with the whole list of
        // errors and must see only those of the operation.
        log.clear();

        auto owned = deviceId (c.transport == 1 ? 1 : c.transport, c.transport == 1 ? udpDevice.port() : tcpDevice.port());
        auto* id = c.transport == noId ? nullptr : owned.get();
        const auto command = nettest::bytes ("W1");
        // Starts with four bytes, so that a reply emptied by the failed send can be told from one
        // left alone.
        juce::MemoryBlock reply (4);
        int value = 0;
        bool result = false;
        switch (c.op)
        {
            case write:     result = service.XsendDSPWriteCommand (id, command); break;
            case read:      result = service.XsendDSPReadCommand (id, command, value); break;
            case testWrite: result = service.XsendDSPTestWriteCommand (id, command); break;
            case testRead:  result = service.XsendDSPTestReadCommand (id, command, value); break;
            case rawTcp:    result = service.xtcpSendCommandAndGetReply (kLoopback, tcpDevice.port(), true, command, reply, false, 0); break;
            case rawUdp:    result = service.xudpSendCommand (kLoopback, udpDevice.port(), command); break;
        }
        EXPECT_EQ (result, c.result);
        EXPECT_EQ (errors(), c.line == nullptr ? Lines {} : Lines { c.line });
        if (c.op == rawTcp)
            EXPECT_EQ (reply.getSize(), 0u) << "a failed send empties the reply";
    }
    // Counts connections rather than bytes, so even one opened and left unused would show.
    EXPECT_EQ (tcpDevice.numConnections(), 0u);
    EXPECT_TRUE (udpDevice.received().empty());
    EXPECT_TRUE (listener.seen().empty());
}

TEST_F (ThirdPartyServiceTest, AWriteSendsItsBytesReadsNothingAndKeepsTheConnectionByTcpKeep)
{
    for (const bool keep : { true, false })
    {
        SCOPED_TRACE (keep ? "kept" : "closed after use");
        ScriptedTcpPeer device;
        auto id = deviceId (0, device.port());
        id->XsetTCPKeepAlive (keep);
        ASSERT_TRUE (service.XsendDSPWriteCommand (id.get(), nettest::bytes ("W1")));
        // A send that returned true may not have been read by the peer yet. Waiting here makes
        // sure W1 has arrived before the tick can end its connection.
        ASSERT_TRUE (device.waitForReceived ("W1"));
        // The next tick ends a connection used with close-after-use.
        tick();
        ASSERT_TRUE (service.XsendDSPWriteCommand (id.get(), nettest::bytes ("W2")));
        ASSERT_TRUE (device.waitForReceived ("W2"));
        // A kept connection carries both writes. Otherwise the tick has ended the first one and W2
        // needs a second.
        EXPECT_EQ (device.numConnections(), keep ? 1u : 2u);
        // The text is joined over all connections, so it is the same in both rounds.
        EXPECT_EQ (device.allReceived(), "W1W2");
    }
    EXPECT_EQ (errors(), Lines {}) << "nothing waited for a reply";

    // Over UDP the bytes go as one datagram.
    RecordingUdpPeer udpDevice;
    auto udp = deviceId (1, udpDevice.port());
    ASSERT_TRUE (service.XsendDSPWriteCommand (udp.get(), nettest::bytes ("U1")));
    ASSERT_TRUE (udpDevice.waitForCount (1));
    EXPECT_EQ (udpDevice.received()[0].bytes, "U1");

    // A device that does not listen fails the write.
    auto gone = deviceId (0, closedPort());
    log.clear();
    EXPECT_FALSE (service.XsendDSPWriteCommand (gone.get(), nettest::bytes ("W3")));
    // Only the last two lines are compared, since the network layer may log its own lines first.
    // The inner send function reports before the operation that called it.
    const auto lines = errors();
    // Must stop the test when it fails: with fewer than two lines the index size() - 2 would wrap
    // around.
    ASSERT_GE (lines.size(), 2u);
    EXPECT_EQ (lines[lines.size() - 2], "X3rdPartyService::xtcpSendCommandAndGetReply: Error writing TCP message to remote.");
    EXPECT_EQ (lines.back(), "X3rdPartyService->XsendDSPWriteCommand: Error sending TCP DSP write command. Send Aborted!");
}

TEST_F (ThirdPartyServiceTest, AReadFlushesOldInputChecksTheReplyAndTellsTheListenersOnce)
{
    // The peer answers "A*B" once it has received the two command bytes.
    ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("R\x01", "A*B") });
    auto id = deviceId (0, device.port());
    int value = 0;
    ASSERT_TRUE (service.XsendDSPReadCommand (id.get(), readCommand (*id), value));
    EXPECT_EQ (value, '*');
    EXPECT_EQ (device.allReceived(), "R\x01");
    // One call for the one read, with the id itself and the whole reply, not just the value.
    ASSERT_EQ (listener.seen().size(), 1u);
    EXPECT_EQ (listener.seen()[0].first, id.get());
    EXPECT_EQ (listener.seen()[0].second, "A*B");

    // Bytes the device sent unasked are flushed before the next read.
    device.push ("zzzz");
    ASSERT_TRUE (device.waitForPushed());
    // Gives the pushed bytes time to reach the client's side of the connection. If they came in
    // after the flush, they would be taken for the reply.
    juce::Thread::sleep (50);
    device.addSteps ({ ScriptedTcpPeer::reply ("R\x01", "A+B") });
    // Without the flush the reply would begin with "zzz", which does not fit the pattern. With it
    // the value is the '+' of "A+B", 43.
    ASSERT_TRUE (service.XsendDSPReadCommand (id.get(), readCommand (*id), value));
    EXPECT_EQ (value, '+');
    // The old input is dropped without opening a new connection.
    EXPECT_EQ (device.numConnections(), 1u);
    EXPECT_EQ (errors(), Lines {});

    // A reply off the pattern, and one cut short by the poll limit (the
    // network layer's line, then the check), fail without telling anyone.
    struct Case { const char* name; ScriptedTcpPeer::Step step; std::string networkLine; };
    // "B*B" has the right length but starts with 42 hex where the pattern has 41, so the network
    // layer has nothing to report. A lone "A" leaves two of the three bytes outstanding and the
    // read waits for them until the time limit.
    const Case cases[] = {
        { "off the pattern", ScriptedTcpPeer::reply ("R\x01", "B*B"), "" },
        // (Cut after the value it would pass: the check wants the bytes up to the value.)
        { "cut short", ScriptedTcpPeer::reply ("R\x01", "A"),
          "XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only 1 bytes read" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row compares the full list of errors, so the lines of the row before have to go.
        log.clear();
        device.addSteps ({ c.step });
        EXPECT_FALSE (service.XsendDSPReadCommand (id.get(), readCommand (*id), value));
        Lines expected;
        if (! c.networkLine.empty())
            expected.push_back (c.networkLine);
        expected.push_back ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
        EXPECT_EQ (errors(), expected);
        tick();   // a connection closed by the time-out goes
    }
    // The two good reads from above. Neither failed read added a call.
    EXPECT_EQ (listener.seen().size(), 2u);
}

TEST_F (ThirdPartyServiceTest, TestWritesReadOnlyWithAnEndTypeAndTestReadsKeepTheirBytes)
{
    {
        SCOPED_TRACE ("TCP without an end type: nothing read");
        // The peer does answer, so a service that read anything here would show it in the kept
        // reply.
        ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("T1", "unasked") });
        auto id = deviceId (0, device.port());
        // The getter gives access to the stored block. Filling it first shows that a test write
        // clears the reply of an earlier test even when it reads nothing itself.
        id->XgetTestReplyBytes() = nettest::bytes ("old");
        ASSERT_TRUE (service.XsendDSPTestWriteCommand (id.get(), nettest::bytes ("T1")));
        EXPECT_EQ (id->XgetTestReplyBytes().getSize(), 0u);
        EXPECT_EQ (raw (id->XgetTestCommandBytes()), "T1");
        EXPECT_TRUE (device.waitForReceived ("T1"));
    }
    {
        SCOPED_TRACE ("TCP with an end type: up to the end byte, in 100 bytes of room");
        ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("T2", "OK\x0f") });
        // With end type 2 the reply ends at the byte 0f, here the third one, and that byte stays
        // part of the kept reply.
        auto id = deviceId (0, device.port(), 2);
        ASSERT_TRUE (service.XsendDSPTestWriteCommand (id.get(), nettest::bytes ("T2")));
        EXPECT_EQ (raw (id->XgetTestReplyBytes()), "OK\x0f");
        EXPECT_EQ (errors(), Lines {}) << "the end byte ends the reply before the time-out";
    }
    {
        SCOPED_TRACE ("UDP: the bytes become the test command");
        RecordingUdpPeer device;
        auto id = deviceId (1, device.port());
        ASSERT_TRUE (service.XsendDSPTestWriteCommand (id.get(), nettest::bytes ("T3")));
        EXPECT_EQ (raw (id->XgetTestCommandBytes()), "T3");
        ASSERT_TRUE (device.waitForCount (1));
        EXPECT_EQ (device.received()[0].bytes, "T3");
    }
    {
        SCOPED_TRACE ("test read: command and reply kept, no listener");
        ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("R\x01", "A-B") });
        auto id = deviceId (0, device.port());
        int value = 0;
        ASSERT_TRUE (service.XsendDSPTestReadCommand (id.get(), readCommand (*id), value));
        EXPECT_EQ (value, '-');
        EXPECT_EQ (raw (id->XgetTestCommandBytes()), "R\x01");
        EXPECT_EQ (raw (id->XgetTestReplyBytes()), "A-B");
        // An ordinary read with a fitting reply would have called the listener once.
        EXPECT_TRUE (listener.seen().empty());

        // A device that does not answer as the pattern says still passes the test read.
        device.addSteps ({ ScriptedTcpPeer::reply ("R\x01", "xyz") });
        // Here "xyz" fits neither the 41 at the start nor the 42 at the end. The test read keeps
        // what came, so the user of the record can look at it, and the value is not checked.
        ASSERT_TRUE (service.XsendDSPTestReadCommand (id.get(), readCommand (*id), value));
        EXPECT_EQ (raw (id->XgetTestReplyBytes()), "xyz");
    }
    {
        SCOPED_TRACE ("test read of a device that is gone");
        auto id = deviceId (0, closedPort());
        log.clear();
        int value = 0;
        EXPECT_FALSE (service.XsendDSPTestReadCommand (id.get(), readCommand (*id), value));
        // Only the last line is compared, because lines of the network layer may come before it.
        EXPECT_EQ (errors().back(), "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Send Aborted!");
    }
}

TEST_F (ThirdPartyServiceTest, TheConnectionCheckTriesOnlyAValidAddressAndTheResetReconnects)
{
    ScriptedTcpPeer device;
    struct Case { const char* ip; int port; bool open; };
    // Port 65536 is one past the highest, 65535, and "127.0.0" lacks its fourth part. The rows
    // with a bad address carry the live peer's port, so that an attempt which got through would
    // raise its connection count.
    const Case cases[] = {
        { kLoopback, device.port(), true },
        { kLoopback, closedPort(), false },
        // 0.0.0.0 would reach the peer on this host: it must not be tried.
        { "0.0.0.0", device.port(), false },
        { kLoopback, 0, false },
        { kLoopback, 65536, false },
        { "127.0.0", device.port(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.ip << ":" << c.port);
        auto id = deviceId (0, c.port);
        // Replaces the loopback address that deviceId() has set.
        id->XsetIPAddress (c.ip);
        EXPECT_EQ (service.XcheckTCPConnection (id.get()), c.open);
    }
    // The peer may accept a little after the client sees the connection open, so wait for the
    // first one before counting exactly.
    EXPECT_TRUE (device.waitForConnections (1));
    EXPECT_EQ (device.numConnections(), 1u) << "only the valid address was tried";
    service.XreleaseNetwork();
    // The peer is still listening, so the answer can only come from the missing client.
    EXPECT_FALSE (service.XcheckTCPConnection (deviceId (0, device.port()).get())) << "no client";
    service.XprepareNetwork();

    // The reset: the kept connection is handed out no more; the next tick
    // retires it and the next write connects afresh.
    auto id = deviceId (0, device.port());
    ASSERT_TRUE (service.XsendDSPWriteCommand (id.get(), nettest::bytes ("K1")));
    ASSERT_TRUE (device.waitForReceived ("K1"));
    EXPECT_TRUE (service.XresetTCPConnections());
    // Until the tick the reset connection still stands in the way: this write neither uses it nor
    // opens another.
    EXPECT_FALSE (service.XsendDSPWriteCommand (id.get(), nettest::bytes ("K2")));
    tick();
    ASSERT_TRUE (service.XsendDSPWriteCommand (id.get(), nettest::bytes ("K3")));
    ASSERT_TRUE (device.waitForReceived ("K3"));
    // One from the check, one for K1 and one for K3. K2 opened none.
    EXPECT_EQ (device.numConnections(), 3u);
    // The last connection received K3 alone, so K2 was not sent late.
    EXPECT_EQ (device.connections().back(), "K3");
}

TEST_F (ThirdPartyServiceTest, SendsFromSeveralThreadsShareTheClientsWhileTheThreadIdles)
{
    ScriptedTcpPeer device;
    RecordingUdpPeer udpDevice;
    // Set before the start so that the loop's clearing of it can be seen. The wait below also
    // matters for the end of the test: a stop requested before the loop has cleared the flag would
    // be lost.
    service.XsetStopFlag (true);
    service.startThread();
    ASSERT_TRUE (waitUntil ([&] { return ! service.XgetStopFlag(); })) << "the loop clears the stop flag";

    constexpr int perThread = 20;
    // Each thread builds its own id, so the service and its clients are all that the threads
    // share.
    auto send = [&] (int transport)
    {
        auto id = deviceId (transport, transport == 0 ? device.port() : udpDevice.port());
        for (int i = 0; i < perThread; ++i)
            EXPECT_TRUE (service.XsendDSPWriteCommand (id.get(), nettest::bytes ("x")));
    };
    // Two threads write to the same TCP peer and one to the UDP peer, which makes 40 bytes and 20
    // datagrams.
    std::thread a (send, 0), b (send, 1), c (send, 0);
    // All threads are joined before anything else, since they refer to locals of this test.
    a.join();
    b.join();
    c.join();
    // Every write is the same letter, so the order in which the threads get their turn does not
    // matter.
    EXPECT_TRUE (device.waitForReceived (std::string (2 * perThread, 'x')));
    EXPECT_TRUE (udpDevice.waitForCount (perThread));

    service.XsetStopFlag (true);
    EXPECT_TRUE (waitUntil ([&] { return ! service.isThreadRunning(); }, 2000)) << "the flag ends the idle wait";
}
