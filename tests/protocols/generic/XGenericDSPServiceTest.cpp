// The generic service against fake peers on 127.0.0.1: registrations and
// their refusals, start and periodic messages, received data and the YV
// frames, the commands over TCP and UDP, the reset and the thread's end.
#include "GenericServiceTestSupport.h"
#include "net/NetTestFixtures.h"
#include "net/XNetworkTimerManager.h"
#include "net/XTCPGenericClient.h"
#include "net/XThreadStop.h"
#include "protocols/generic/XGenericDSPService.h"
#include "support/FakeClock.h"
#include "support/net/NetTestSupport.h"
#include "support/net/RecordingUdpPeer.h"
#include "support/net/ScriptedTcpPeer.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>

using namespace gentest;
using namespace nettest;

namespace
{
    const juce::String ip = "127.0.0.1";

    // The address:port form in which the service's error and log texts name a peer.
    std::string key (int port) { return "127.0.0.1:" + std::to_string (port); }

    // A port nobody listens on (chosen by the system, then closed again).
    int closedTcpPort()
    {
        // The port number is read before the peer is destroyed at the end of the function, which
        // frees the port.
        ScriptedTcpPeer gone;
        return gone.port();
    }

    std::unique_ptr<XDSPGenericParameterID> idFor (const juce::String& address, juce::uint8 keyValue)
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        id->XsetIPAddress (address);
        id->XaddKeyUInt8Value (keyValue);
        // Packs the key last, once address and key value are both set, so the stored packed values
        // match them.
        id->XgetPackedID();
        return id;
    }

    const XGenericMessageDescription* message (const XGenericProtocolDescription& p, int id) { return p.XgetMessage (id); }
}

// Gives each test a prepared service with a recording listener and a log capture. The service's
// own thread is not started here; tests call XrunLoopPass themselves, so periodic timing is
// counted in passes and does not depend on the machine's speed.
class GenericServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first: the next line uses the TCP client, and a service whose network is
        // released reports that its client is not started.
        service.XprepareNetwork();
        // Keeps the wait short where a peer does not send the reply that a command expects.
        service.XgetTCPClient()->XsetReplyTimeout (400);
        service.XaddListener (&listener);
    }

    void TearDown() override
    {
        // The listener goes first, so closing the network cannot call it any more. It is also
        // destroyed before the service, being declared after it, and must not stay registered.
        service.XremoveListener (&listener);
        service.XreleaseNetwork();
        service.XresetGenericProtocolProcessing();
    }

    bool registerProtocol (const XGenericProtocolDescription& protocol, juce::String& error)
    {
        return service.XregisterGenericProtocolProcessing (ip, &protocol, nullptr, error);
    }

    // Protocols outlive the service's servers and connections.
    ProtocolFromText& keep (const std::string& definition)
    {
        // Held by pointer so that the returned reference, and the protocol address registered with
        // the service, stay valid when the vector grows.
        protocols.push_back (std::make_unique<ProtocolFromText> (definition));
        return *protocols.back();
    }

    LogCapture log;
    // Declared before the service and therefore destroyed after it, because the service is handed
    // raw pointers to these protocols. The log capture comes earlier still and so covers the
    // service's destruction.
    std::vector<std::unique_ptr<ProtocolFromText>> protocols;
    XGenericDSPService service { "127.0.0.1" };
    RecordingGenericListener listener;
};

TEST_F (GenericServiceTest, RegistrationsAndTheirRefusals)
{
    ScriptedTcpPeer peer;
    auto& a = keep (lineProtocolDefinition (2500001, tcpLineAttributes (peer.port()), ""));
    // Same address and port as the first protocol and only another number, which is enough for a
    // refusal: one TCP endpoint belongs to one protocol.
    auto& b = keep (lineProtocolDefinition (2500002, tcpLineAttributes (peer.port()), ""));
    juce::String error;

    EXPECT_TRUE (registerProtocol (a.protocol, error));
    EXPECT_TRUE (registerProtocol (a.protocol, error)) << "the same protocol again changes nothing";
    EXPECT_EQ (service.XgetNumRegisteredProtocols(), 1);
    EXPECT_TRUE (error.isEmpty());

    EXPECT_FALSE (registerProtocol (b.protocol, error));
    // The error text names only the address, while the log line also names the port.
    EXPECT_EQ (error, XgetMessageText (236) + ip);
    EXPECT_EQ (log.count ("XGenericDSPService::XregisterGenericProtocolProcessing: *** multiple TCP protocol registered to same IP address:"
                          + key (peer.port())), 1);
    EXPECT_EQ (service.XgetNumRegisteredProtocols(), 1);

    // A UDP server port another socket holds.
    RecordingUdpPeer holder;
    // The holder keeps its socket open through this step, so binding the same port must fail.
    auto& held = keep (lineProtocolDefinition (2500003, "TRANSPORT=\"1\" REMOTE_PORT=\"9\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\""
                                                             + std::to_string (holder.port()) + "\"", ""));
    // Cleared so that the comparison below sees only the text of this refusal.
    error = {};
    EXPECT_FALSE (registerProtocol (held.protocol, error));
    EXPECT_EQ (error, XgetMessageText (239) + key (holder.port()));

    // A second server for one address.
    auto& dynamic = keep (lineProtocolDefinition (2500004, "TRANSPORT=\"1\" REMOTE_PORT=\"9\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\"", ""));
    int port = 0, again = 0;
    // Port 0 lets the system choose; the number chosen comes back through the last argument.
    EXPECT_TRUE (service.xstartUDPServer (ip, &dynamic.protocol, port));
    EXPECT_GT (port, 0);
    EXPECT_FALSE (service.xstartUDPServer (ip, &dynamic.protocol, again));
    // The 0 at the end is a port number joined to the text without a space, and it is not the port
    // the system gave to the first server.
    EXPECT_EQ (log.count ("XGenericDSPService::xstartUDPServer: *** UDP port already used0"), 1);

    // A device that does not take the connection.
    const int closed = closedTcpPort();
    // The start message makes registration open the connection at once, so the refusal shows here
    // and not at the first command.
    auto& refused = keep (lineProtocolDefinition (2500005, tcpLineAttributes (closed),
                                                      "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\"/></TCP_START_MESSAGE>"));
    error = {};
    // False does not mean that the protocol was dropped: TcpSendFailuresNameTheReadCommand relies
    // on it staying registered after the same failure.
    EXPECT_FALSE (registerProtocol (refused.protocol, error));
    EXPECT_EQ (error, XgetMessageText (237) + key (closed) + XgetMessageText (238));
    EXPECT_EQ (log.count ("XGenericDSPService->XregisterGenericProtocolProcessing: Error sending TCP Startup message! Skipping"), 1);
}

TEST_F (GenericServiceTest, StartMessagesGoOnlyWhenAConnectionOpensWithTheirGaps)
{
    FakeClock clock;
    ScriptedTcpPeer peer;
    // Only the 50 between the two messages is slept; a total of 120 would mean that the 70 of the
    // last one was waited for as well.
    auto& p = keep (lineProtocolDefinition (2500001, tcpLineAttributes (peer.port()),
                                                "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\" MSG_SEND_GAP=\"50\"/>"
                                                "<OUT_MESSAGE MESSAGE_ID=\"3\" MSG_SEND_GAP=\"70\"/></TCP_START_MESSAGE>"));
    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error)) << error;
    ASSERT_TRUE (peer.waitForReceived ("S1\nS2\n"));
    EXPECT_EQ (clock.totalSleptMs(), 50) << "the gap after each message but the last";

    auto id = idFor (ip, 'k');
    ASSERT_TRUE (service.XsendDSPTCPCommand (&p.protocol, message (p.protocol, 5), nullptr, id.get(), nullptr, 7));
    ASSERT_TRUE (peer.waitForReceived ("Wk\x07"));
    EXPECT_EQ (peer.numConnections(), 1u);
    // The length is given because the text holds a zero byte, which would otherwise end it: 6
    // bytes of start messages and 5 of the command. The zero is the sequence number, after the
    // value 7.
    EXPECT_EQ (peer.allReceived(), std::string ("S1\nS2\nWk\x07\x00\n", 11)) << "no start messages on an open connection";

    // The device closes; the next command opens a new connection with its start messages.
    peer.dropConnection();
    auto tcp = service.XgetTCPClient();
    // The client's timer is driven by hand until it has noticed the closed connection. Without
    // this the next command could still be given to the dead one.
    ASSERT_TRUE (waitUntil ([&] { tcp->timerCallback(); return tcp->XgetNumConnections() == 0; }));
    ASSERT_TRUE (service.XsendDSPTCPCommand (&p.protocol, message (p.protocol, 5), nullptr, id.get(), nullptr, 8));
    ASSERT_TRUE (peer.waitForConnections (2));
    ASSERT_TRUE (waitUntil ([&] { return peer.connections().size() == 2 && peer.connections()[1].size() == 11; }));
    // The sequence number is now 1: it goes on counting across connections and does not restart
    // with the new one.
    EXPECT_EQ (peer.connections()[1], std::string ("S1\nS2\nWk\x08\x01\n", 11));
}

TEST_F (GenericServiceTest, APeriodicMessageWaitsForTheStartMessagesOfItsNewConnection)
{
    // The service loop passes while the registration sends its start
    // messages (in the gap between them): the periodic poll must not open the
    // connection, nor go between the start messages.
    FakeClock clock;
    ScriptedTcpPeer peer;
    auto& p = keep (lineProtocolDefinition (2500009, tcpLineAttributes (peer.port()),
                                                "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\" MSG_SEND_GAP=\"50\"/>"
                                                "<OUT_MESSAGE MESSAGE_ID=\"3\"/></TCP_START_MESSAGE>"
                                                "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"4\" PERIODIC_TIME=\"200\"/>"
                                                "</TCP_PERIODIC_MESSAGE>"));
    std::atomic<int> passes { 0 };
    // The fake clock calls this in place of waiting, so the pass runs exactly in the gap between
    // S1 and S2. Only the first sleep runs a pass, which also keeps a sleep inside that pass from
    // starting another.
    clock.setOnSleep ([&] (int)
    {
        if (passes++ == 0)
            service.XrunLoopPass();
    });
    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error)) << error;
    // The hook refers to local variables, so it is taken out once registration has used it.
    clock.setOnSleep (nullptr);
    // Proves that a pass really ran in the gap; without it the test could succeed with nothing
    // tried.
    ASSERT_GE (passes.load(), 1);
    service.XrunLoopPass();
    EXPECT_TRUE (peer.waitForReceived ("S1\nS2\nP\n"));
    // Exactly one P, after both start messages: the pass in the gap sent nothing, and the next
    // pass sends the poll.
    EXPECT_EQ (peer.allReceived(), "S1\nS2\nP\n");
    EXPECT_EQ (peer.numConnections(), 1u);
}

TEST_F (GenericServiceTest, PeriodicMessagesFollowTheirTimesAndLeaveFromTheChosenServerPort)
{
    RecordingUdpPeer device;
    // Each pass counts 200 ms. A time of 300 is reached on the second pass after a send, so Q goes
    // at passes 1, 3, 5, 7 and 9. A time of 1000 takes five passes, so P and U return at pass 6.
    // Message 9 goes once, at pass 3, where the count of 600 has passed its offset of 500.
    auto& p = keep (lineProtocolDefinition (2500006,
        "TRANSPORT=\"1\" REMOTE_PORT=\"" + std::to_string (device.port()) + "\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\"",
        "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"4\" PERIODIC_TIME=\"1000\"/>"
        "<OUT_MESSAGE MESSAGE_ID=\"8\" PERIODIC_TIME=\"300\"/>"
        "<OUT_MESSAGE MESSAGE_ID=\"9\" PERIODIC_TIME=\"-1\" MSG_START_OFFSET=\"500\"/>"
        "<OUT_MESSAGE MESSAGE_ID=\"10\" PERIODIC_TIME=\"-1\" MSG_START_OFFSET=\"-1\"/>"
        "<OUT_MESSAGE MESSAGE_ID=\"7\" PERIODIC_TIME=\"1000\"/></UDP_PERIODIC_MESSAGE>"));
    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error)) << error;
    const int serverPort = service.XgetUDPServerPort (ip, &p.protocol);
    ASSERT_GT (serverPort, 0);

    // Message 7 carries the server port as two bytes, high byte first, so the expected text is
    // built from the port the system chose.
    const std::string portBytes { (char) (serverPort >> 8), (char) (serverPort & 0xff) };
    // Pass n (every 200 ms): what goes out, in list order.
    const std::vector<std::vector<std::string>> expected = {
        { "P\n", "Q\n", "U" + portBytes + "\n" }, {}, { "Q\n", "O\n" }, {}, { "Q\n" },
        { "P\n", "U" + portBytes + "\n" }, { "Q\n" }, {}, { "Q\n" }, {},
    };
    size_t total = 0;
    for (size_t pass = 0; pass < expected.size(); ++pass)
    {
        service.XrunLoopPass();
        // A running total over all passes; the datagrams of this pass are the last ones in the
        // peer's list, from total minus this pass's count onwards.
        total += expected[pass].size();
        ASSERT_TRUE (device.waitForCount (total, 3000)) << "pass " << pass + 1;
        const auto got = device.received();
        std::vector<std::string> sent;
        for (size_t i = total - expected[pass].size(); i < got.size(); ++i)
        {
            sent.push_back (got[i].bytes);
            EXPECT_EQ (got[i].fromPort, serverPort);
        }
        EXPECT_EQ (sent, expected[pass]) << "pass " << pass + 1;
    }
    // waitForCount returns as soon as the number is reached, so a surplus datagram would show only
    // after some further time.
    juce::Thread::sleep (100);
    EXPECT_EQ (device.received().size(), total) << "nothing more, and message 10 never";
}

TEST_F (GenericServiceTest, ReceivedDataReachesTheListenersOnceForEachProcessProxy)
{
    ScriptedTcpPeer peer;
    auto& p = keep (lineProtocolDefinition (2500001, tcpLineAttributes (peer.port()), ""));
    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error)) << error;

    const std::string data = "Vkxy\n";
    // Transport 0 is TCP here and 1 is UDP, as in the TRANSPORT attribute. The call bypasses the
    // socket, so the updates are there when it returns.
    service.XgenericMessageHandler (0, ip, peer.port(), (const juce::uint8*) data.data(), (int) data.size());
    auto updates = listener.all();
    // One message yields two updates: the first takes its key k and value x from the data, the
    // second goes to key z with value y. Only the first asks for creation.
    ASSERT_EQ (updates.size(), 2u);
    EXPECT_EQ (updates[0].key, 'k');
    EXPECT_EQ ((int) updates[0].value, 'x');
    EXPECT_TRUE (updates[0].create);
    EXPECT_EQ (updates[1].key, 'z');
    EXPECT_EQ ((int) updates[1].value, 'y');
    EXPECT_FALSE (updates[1].create);
    EXPECT_EQ (updates[0].ip, ip);
    // The low word is the address, 7F 00 00 01 for 127.0.0.1.
    EXPECT_EQ (updates[0].deviceId, (juce::int64) 0x0F0000007F000001);

    // Unknown addresses, transports and data that match nothing are dropped silently.
    service.XgenericMessageHandler (0, "127.0.0.2", peer.port(), (const juce::uint8*) data.data(), (int) data.size());
    service.XgenericMessageHandler (1, ip, peer.port(), (const juce::uint8*) data.data(), (int) data.size());
    service.XgenericMessageHandler (0, ip, peer.port(), (const juce::uint8*) "Zz\n", 3);
    EXPECT_EQ (listener.all().size(), 2u);

    // Data arriving while the list is busy (here: from inside a listener) is dropped.
    struct Reentering : XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (const XDSPGenericParameterID*, const juce::var&, bool) override
        {
            ++calls;
            // If this nested call were processed, it would notify this same listener again and
            // nest without end.
            service->XgenericMessageHandler (0, ip, port, (const juce::uint8*) "Vabc\n", 5);
        }
        XGenericDSPService* service = nullptr;
        int port = 0;
        int calls = 0;
    } reentering;
    reentering.service = &service;
    reentering.port = peer.port();
    service.XaddListener (&reentering);
    service.XgenericMessageHandler (0, ip, peer.port(), (const juce::uint8*) data.data(), (int) data.size());
    // Removed before the checks because the object is local and must not stay registered beyond
    // this test.
    service.XremoveListener (&reentering);
    // Two calls, one for each update of the outer message, so both nested messages were dropped.
    // The recording listener likewise goes from 2 to 4.
    EXPECT_EQ (reentering.calls, 2);
    EXPECT_EQ (listener.all().size(), 4u);
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (GenericServiceTest, AfterAResetNothingIsProcessedOrSentUntilANewRegistration)
{
    RecordingUdpPeer device;
    auto& p = keep (lineProtocolDefinition (2500006,
        "TRANSPORT=\"1\" REMOTE_PORT=\"" + std::to_string (device.port()) + "\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\"",
        "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"4\" PERIODIC_TIME=\"200\"/></UDP_PERIODIC_MESSAGE>"));
    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error)) << error;
    const int serverPort = service.XgetUDPServerPort (ip, &p.protocol);
    // The single registered protocol accounts for two lists, and the reset below must remove both.
    EXPECT_EQ (service.XgetNumLists(), 2);

    // The device speaks to the server; the data is read.
    ASSERT_TRUE (device.sendTo (serverPort, "Vkxy\n"));
    ASSERT_TRUE (waitUntil ([&] { return listener.all().size() == 2; }));

    EXPECT_TRUE (service.XresetGenericProtocolProcessing());
    EXPECT_FALSE (service.XisStarted());
    EXPECT_EQ (service.XgetNumLists(), 0) << "the obsolete lists are deleted by the clean-up";
    EXPECT_EQ (service.XgetNumRegisteredProtocols(), 0);
    // Uses the former server port, which was valid before the reset; the address is no longer
    // known, so the listener count stays at 2.
    service.XgenericMessageHandler (1, ip, serverPort, (const juce::uint8*) "Vkxy\n", 5);
    service.XrunLoopPass();
    juce::Thread::sleep (100);
    EXPECT_EQ (listener.all().size(), 2u);
    // Nothing was sent before the reset either: registration alone sends no periodic message, that
    // needs a loop pass.
    EXPECT_TRUE (device.received().empty());

    // The same protocol object can be registered again, and its periodic message goes out at the
    // first pass.
    ASSERT_TRUE (registerProtocol (p.protocol, error)) << error;
    service.XrunLoopPass();
    EXPECT_TRUE (device.waitForCount (1));
}

TEST_F (GenericServiceTest, TheEmbeddedYVProtocolConnectsPollsAndReadsItsFrames)
{
    FakeClock clock;
    ScriptedTcpPeer processor;
    RecordingGenericListener yv (3);
    service.XaddListener (&yv);
    auto& p = keep (embeddedYVDefinition (processor.port()));
    ASSERT_TRUE (p.protocol.XisYVSpecialHandle());
    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error)) << error;

    // Message 5 on connecting: start byte, device id 1 (sent 0 + 32), command 'C', checksum, stop byte.
    ASSERT_TRUE (processor.waitForReceived (std::string ("\x01\x20\x43", 3)));
    const auto connect = processor.allReceived();
    ASSERT_EQ (connect.size(), 5u);
    EXPECT_EQ (connect.back(), '\x02');

    // Message 6 every 1000 ms: at the first pass, then every fifth.
    for (int pass = 1; pass <= 6; ++pass)
        service.XrunLoopPass();
    // Three frames of 5 bytes: the one on connecting and the polls of passes 1 and 6, as 1000 ms
    // are five passes of 200 ms.
    ASSERT_TRUE (waitUntil ([&] { return processor.allReceived().size() == 15; }));
    EXPECT_EQ (processor.allReceived().substr (5, 3), std::string ("\x01\x20\x53", 3));

    // The example frame: key 3 becomes 5, the value 1 x 96 + 2.
    const std::string frame ("\x01\x20\x20\x09\x25\x11\x21\x22\x1F\x02", 10);
    // The bytes 0x21 and 0x22 in this frame carry 32 extra, like the device id, leaving the 1 and
    // 2 from which 98 is made.
    processor.push (frame);
    ASSERT_TRUE (waitUntil ([&] { return ! yv.all().empty(); }));
    EXPECT_EQ (yv.all()[0].key, 5);
    EXPECT_EQ ((int) yv.all()[0].value, 98);
    EXPECT_FALSE (yv.all()[0].create);

    // Items cut short by the end of the bytes are not read.
    const juce::uint8 cut[] = { 0x01, 0x20, 0x20, 0x1F, 0x18, 0x21 };
    // The connection's thread may still hold the list after telling the listener of the frame above;
    // a call meanwhile is dropped without effect, so it is made again until one is read.
    ASSERT_TRUE (waitUntil ([&] {
        service.XgenericMessageHandler (0, ip, processor.port(), cut, (int) sizeof (cut));
        return yv.all().size() >= 2;
    }));
    // Exactly two, since the repeated calls that were dropped leave no trace and the loop ends
    // with the first one read.
    ASSERT_EQ (yv.all().size(), 2u);
    EXPECT_EQ ((int) yv.all()[1].value, 0) << "tag 31 before any value";
    // The listener is local to this test, so TearDown does not remove it.
    service.XremoveListener (&yv);
}

TEST_F (GenericServiceTest, TcpCommandsWithAndWithoutAReply)
{
    // The peer answers Wk with a fitting reply and Wm with one that does not match message 6,
    // which gives the good and the failing read-back below.
    ScriptedTcpPeer peer ({ ScriptedTcpPeer::reply ("Wk", "Rk\x05\n"), ScriptedTcpPeer::reply ("Wm", "Q\n") });
    auto& p = keep (lineProtocolDefinition (2500001, tcpLineAttributes (peer.port()), ""));
    auto id = idFor (ip, 'k');
    const auto* write = message (p.protocol, 5);
    const auto* reply = message (p.protocol, 6);

    // Without a registration the TCP command is refused before anything is sent; the UDP test
    // shows that UDP commands have no such condition.
    EXPECT_FALSE (service.XsendDSPTCPCommand (&p.protocol, write, reply, id.get(), nullptr, 1));
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet, skipping TCP out message!"), 1);

    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error));
    ASSERT_TRUE (service.XsendDSPTCPCommand (&p.protocol, write, reply, id.get(), nullptr, 1));
    // Read without waiting: the reply has been handled, on the way to the listener, by the time
    // the command returns.
    auto updates = listener.all();
    ASSERT_EQ (updates.size(), 1u);
    EXPECT_EQ (updates[0].key, 'k');
    EXPECT_EQ ((int) updates[0].value, 5);
    EXPECT_NE (updates[0].id, (const void*) id.get()) << "the reply goes to a copy of the id";

    auto other = idFor (ip, 'm');
    EXPECT_FALSE (service.XsendDSPTCPCommand (&p.protocol, write, reply, other.get(), nullptr, 1));
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!"), 1);

    EXPECT_FALSE (service.XsendDSPTCPCommand (&p.protocol, write, reply, nullptr, nullptr, 1));
    EXPECT_FALSE (service.XsendDSPTCPCommand (&p.protocol, nullptr, nullptr, id.get(), nullptr, 1));
    // Done last, as the cases above need a running client. TearDown releases the network a second
    // time, so a repeated release has to work.
    service.XreleaseNetwork();
    EXPECT_FALSE (service.XsendDSPTCPCommand (&p.protocol, write, nullptr, id.get(), nullptr, 1));
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPTCPCommand: Error sending DSP command. Null param ID Send Aborted!"), 1);
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPTCPCommand: Error preparing out Message. Aborted!"), 1);
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!"), 1);
}

TEST_F (GenericServiceTest, TcpSendFailuresNameTheReadCommand)
{
    const int closed = closedTcpPort();
    auto& p = keep (lineProtocolDefinition (2500001, tcpLineAttributes (closed),
                                                "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\"/></TCP_START_MESSAGE>"));
    juce::String error;
    EXPECT_FALSE (registerProtocol (p.protocol, error));   // registered, but the start messages failed
    auto id = idFor (ip, 'k');
    auto tcp = service.XgetTCPClient();
    // After the failed connection the client blocks this address for a while. The timer is driven
    // by hand, at most 40 times, so that the command below really tries to connect.
    for (int i = 0; i < 40 && tcp->XisKeyBlocked (XTCPGenericClient::xmakeKey (ip, closed)); ++i)
        tcp->timerCallback();
    EXPECT_FALSE (service.XsendDSPTCPCommand (&p.protocol, message (p.protocol, 5), nullptr, id.get(), nullptr, 1));
    // This line comes from the command's own attempt to send the start messages; the earlier one
    // at registration carries the registration method's name. Both lines checked here say
    // XsendDSPReadCommand although XsendDSPTCPCommand was called.
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPReadCommand: Error sending TCP Startup message! Skipping"), 1);
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPReadCommand: Error sending DSP outGoing TCP command. Send Aborted!"), 1);
}

TEST_F (GenericServiceTest, UdpCommandsLeaveFromTheServerPortElseFromTheLocalPort)
{
    RecordingUdpPeer device;
    const auto remote = "REMOTE_PORT=\"" + std::to_string (device.port()) + "\"";
    auto& served = keep (lineProtocolDefinition (2500006, "TRANSPORT=\"1\" " + remote + " NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\"", ""));
    int localPort = 0;
    {
        // The inner scope closes the peer's socket, so the plain protocol can bind the same port
        // number as its local port.
        RecordingUdpPeer gone;
        localPort = gone.port();
    }
    auto& plain = keep (lineProtocolDefinition (2500007, "TRANSPORT=\"1\" " + remote + " LOCAL_UDP_PORT=\"" + std::to_string (localPort) + "\"", ""));
    juce::String error;
    // Only the served protocol is registered; the plain one sends without it.
    ASSERT_TRUE (registerProtocol (served.protocol, error)) << error;
    auto id = idFor (ip, 'k');

    ASSERT_TRUE (service.XsendDSPUDPCommand (&served.protocol, message (served.protocol, 7), id.get(), nullptr, 0));
    ASSERT_TRUE (service.XsendDSPUDPCommand (&plain.protocol, message (plain.protocol, 4), id.get(), nullptr, 0));
    ASSERT_TRUE (device.waitForCount (2));
    const int serverPort = service.XgetUDPServerPort (ip, &served.protocol);
    // Keyed by the first letter of the message, U from the served protocol and P from the plain
    // one, to tell which source port belongs to which.
    std::map<std::string, int> from;
    for (const auto& d : device.received())
        from[d.bytes.substr (0, 1)] = d.fromPort;
    EXPECT_EQ (from["U"], serverPort);
    EXPECT_EQ (from["P"], localPort);
    EXPECT_EQ (device.received()[0].bytes, std::string ("U") + (char) (serverPort >> 8) + (char) (serverPort & 0xff) + "\n");

    EXPECT_FALSE (service.XsendDSPUDPCommand (&plain.protocol, message (plain.protocol, 4), nullptr, nullptr, 0));
    EXPECT_FALSE (service.XsendDSPUDPCommand (&plain.protocol, nullptr, id.get(), nullptr, 0));
    service.XreleaseNetwork();
    // After the release a UDP command fails as a sending error, with no separate message about a
    // missing client as there is for TCP.
    EXPECT_FALSE (service.XsendDSPUDPCommand (&plain.protocol, message (plain.protocol, 4), id.get(), nullptr, 0));
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPUDPCommand: Error sending DSP command. Null param ID Send Aborted!"), 1);
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPUDPCommand: Error preparing out Message. Aborted!"), 1);
    EXPECT_EQ (log.count ("XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!"), 1);
}

TEST_F (GenericServiceTest, SequenceNumbersOfOneAddressFromTwoThreadsNeitherRepeatNorGetLost)
{
    RecordingUdpPeer device;
    auto& p = keep (lineProtocolDefinition (2500007, "TRANSPORT=\"1\" REMOTE_PORT=\"" + std::to_string (device.port()) + "\"", ""));
    juce::String error;
    ASSERT_TRUE (registerProtocol (p.protocol, error));
    // The sequence number is one byte, so both threads together must stay within 256 messages; 120
    // leaves no wrap that could look like a repeat.
    constexpr int perThread = 60;
    // Each thread has its own id and key, so the only thing they share on the sending side is the
    // service with its counter for the address.
    auto send = [&] (juce::uint8 k)
    {
        auto id = idFor (ip, k);
        for (int i = 0; i < perThread; ++i)
            EXPECT_TRUE (service.XsendDSPUDPCommand (&p.protocol, message (p.protocol, 5), id.get(), nullptr, i));
    };
    std::thread a (send, 'a'), b (send, 'b');
    a.join();
    b.join();
    ASSERT_TRUE (device.waitForCount (2 * perThread));
    std::set<int> numbers;
    for (const auto& d : device.received())
        numbers.insert ((juce::uint8) d.bytes[3]);
    EXPECT_EQ (numbers.size(), (size_t) (2 * perThread));
    // 120 different numbers with 119 as the largest can only be 0 to 119, so none was skipped
    // either.
    EXPECT_EQ (*numbers.rbegin(), 2 * perThread - 1);
}

// Uses no fixture, because the service has to be destroyed inside the test before the threads are
// counted.
TEST (GenericServiceThread, RunsItsLoopAndLeavesNoThreadBehind)
{
    // The network tick's watchdog, made by the first client of the process, lives on.
    XNetworkTimerManager::getInstance();
    // Taken after the timer manager exists, so its lasting thread is part of the starting state
    // and is not counted as left behind.
    const auto before = nettest::threadIds();
    {
        RecordingUdpPeer device;
        XGenericDSPService service ("127.0.0.1");
        EXPECT_EQ (service.getThreadName(), "Generic Control Network Service");
        service.XprepareNetwork();
        // Declared after the service and so destroyed before it; the reset further down must have
        // let go of this protocol by then.
        ProtocolFromText p (lineProtocolDefinition (2500006,
            "TRANSPORT=\"1\" REMOTE_PORT=\"" + std::to_string (device.port()) + "\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\"",
            "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"4\" PERIODIC_TIME=\"200\"/></UDP_PERIODIC_MESSAGE>"));
        juce::String error;
        ASSERT_TRUE (service.XregisterGenericProtocolProcessing ("127.0.0.1", &p.protocol, nullptr, error));
        // Set before the start on purpose: a loop that did not clear it would end at once and
        // never send twice.
        service.XsetStopFlag (true);
        service.startThread();
        EXPECT_TRUE (device.waitForCount (2)) << "the loop clears the stop flag and sends every 200 ms";

        service.XreleaseNetwork();
        // Raised before the bounded stop so that the loop can leave by itself. The lists are reset
        // only after the thread has ended, so no pass can be using them.
        service.XsetStopFlag (true);
        EXPECT_TRUE (XThreadStop::XstopBounded (service, 10000));
        service.XresetGenericProtocolProcessing();
        EXPECT_FALSE (service.isThreadRunning());
    }
    // Waits instead of comparing once, since a thread may take a moment to disappear after its
    // owner is gone.
    EXPECT_TRUE (nettest::waitForThreadsEndedSince (before, 10000)) << threadCount() << " threads, " << before.size() << " before";
}
