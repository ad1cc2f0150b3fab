// The UDP and TCP blocks at run time, through the engine harness over real
// sockets on 127.0.0.1 on ports the system picks: reception one block per
// step, sends, the TCP server's client ids and destinations, the TCP client's
// connection states, release closing every socket and ending every thread,
// and the bound of the receive queue. Network ticks are called by hand and
// the clock is fake, so nothing waits real seconds.
#include "CTLLogicModulesFixture.h"
#include "controllogic/XCTLModuleListener.h"
#include "controllogic/modules/XCTLTCPNetworkComponents.h"
#include "controllogic/modules/XCTLUDPNetworkComponents.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XTCPControllerClient.h"
#include "net/XTCPProcessor.h"
#include "net/XTCPServer.h"
#include "net/XUDPControllerServer.h"
#include "support/net/NetTestSupport.h"
#include "support/net/PlainTcpClient.h"
#include "support/net/RecordingUdpPeer.h"
#include "support/net/ScriptedTcpPeer.h"
#include <atomic>

using namespace ctlmodules;
using namespace nettest;

namespace
{
    // Kind numbers as make() takes them. The parameter numbers in the settings differ by kind: the
    // port is parameter 1 for kBUDPIN, 2 for kBUDPOUT and kBTCPIN, and 5 for kBTCPOUT.
    constexpr int kBTCPIN = 800002, kBUDPIN = 800003, kBTCPOUT = 800004, kBUDPOUT = 800005, kBUDPIO = 800007;

    // Counts how often a block says that it wants to be stepped. It must live until the block is
    // released or the listener is removed, since the block holds a plain pointer to it.
    struct CountingListener : public XCTLModuleListener
    {
        void XmoduleProcessRequired (XCTLModuleComponent*) override { ++told; }
        // Atomic because the network threads raise it while the test thread reads it.
        std::atomic<int> told { 0 };
    };

    // One network block with its drivers and sink, its settings stored, bound to 127.0.0.1.
    struct NetBlock
    {
        XCTLKindBench bench;
        // Declared after bench, and so destroyed before it: the engine is built on the bench's
        // document.
        std::unique_ptr<XCTLEngineHarness> engine;
        XCTLNetworkModuleComponent* module = nullptr;

        // Builds the block, stores its settings and compiles the engine. False means that the kind
        // was not built, is no network block or did not compile. It stops short of initialise(),
        // so a test can still add a listener before a socket opens.
        bool make (int kind, const std::vector<std::pair<int, juce::var>>& settings)
        {
            if (! bench.build (kind, -1, -1))
                return false;
            module = dynamic_cast<XCTLNetworkModuleComponent*> (bench.module);
            if (module == nullptr)
                return false;
            // The key holds channel 255 above the low 16 bits and the parameter number in them:
            // parameter 1 becomes 16711680 + 1 = 16711681.
            for (const auto& [parameter, value] : settings)
                module->XsetCurrentValueByKey ((255 << 16) | parameter, value);
            // Set before the engine initialises the block, because that is when the sockets are
            // bound.
            module->XsetBindAddress (kLoopback);
            engine = std::make_unique<XCTLEngineHarness> (*bench.document);
            juce::String errors;
            return engine->compile (errors);
        }

        // The cast is to a reference, so a wrong kind throws std::bad_cast instead of handing back
        // a null pointer.
        template <class Kind>
        Kind& as() { return dynamic_cast<Kind&> (*module); }
        // Only places the bytes on input 0. Nothing is sent before the next cycle() steps the
        // block.
        void tx (const std::string& text) { engine->setInput (*module, 0, juce::var (bytes (text))); }
        // Runs one engine cycle and takes its reports out, so that a comparison sees the lines of
        // that cycle alone. The count returned by the engine's own cycle() is lost here; a test
        // that needs it calls the engine directly.
        Reports cycle()
        {
            engine->cycle();
            return engine->takeReports();
        }
        // Waits for a queue length, not for a number of new arrivals: blocks not yet stepped count
        // towards n. Only for tests in which the data comes in on another thread.
        bool waitQueued (int n) { return waitUntil ([&] { return module->XgetNumQueued() >= n; }); }
    };

    // Expected report text for a byte value, made with XbytesText so that the tests need no byte
    // strings written out.
    std::string hex (const std::string& text) { return XCTLRuntimeValues::XbytesText (bytes (text)).toStdString(); }

    // Binding to port 0 lets the system choose. The socket closes on return, so the port is picked
    // but not reserved, and the test should bind it soon.
    int freeUdpPort()
    {
        juce::DatagramSocket socket (false);
        socket.bindToPort (0, kLoopback);
        return socket.getBoundPort();
    }

    // Same method as freeUdpPort, with a listener. With nothing listening afterwards, the port
    // also serves as an address that refuses connections.
    int freeTcpPort()
    {
        juce::StreamingSocket socket;
        socket.createListener (0, kLoopback);
        return socket.getBoundPort();
    }

    // True if a new socket can bind the port, which fails while the block still holds it. The
    // probe closes on return and leaves the port free again.
    bool udpPortFree (int port)
    {
        juce::DatagramSocket socket (false);
        return socket.bindToPort (port, kLoopback);
    }

    class CTLNetworkModules : public CTLModules
    {
    protected:
        // Both managers are created before the threads are counted. Any thread they start then
        // belongs to the baseline and is not taken for one that a block left behind.
        void SetUp() override
        {
            CTLModules::SetUp();
            XNetworkTimerManager::getInstance();
            XNetworkThreadCleanupManager::getInstance();
            baseline = threadCount();
        }

        // Call it after the block's scope has ended. The cleanup list has to empty first, since a
        // thread still waiting there would keep the count above the baseline; only then is the
        // count compared.
        bool everythingStopped()
        {
            return waitUntil ([] { return XNetworkThreadCleanupManager::getInstance()->XgetNumPending() == 0; })
                && waitForThreadCount (baseline);
        }

        FakeClock clock;
        int baseline = 0;
    };
}

TEST_F (CTLNetworkModules, UdpInputDeliversOneDatagramPerStepAndAsksAgainWhileSomeRemain)
{
    const auto rx = key ("BUDPIN_C", 9, 255, 0);
    const int port = freeUdpPort();
    {
        CountingListener listener;   // outlives the block: the server's threads tell it until release
        NetBlock block;
        ASSERT_TRUE (block.make (kBUDPIN, { { 1, (double) port } }));
        // Added before initialise(), so that the first datagram cannot arrive unheard.
        block.module->XaddCTLModuleListener (&listener);
        block.engine->initialise();
        ASSERT_NE (block.as<XCTLBUDPIN_CComponent>().XgetServer(), nullptr);
        // A block that has set itself up asks to be stepped once, even with an empty queue.
        EXPECT_TRUE (block.module->XgetProcessRequiredFlag());

        RecordingUdpPeer peer;
        // The server's processors run side by side: each datagram is queued before the next is sent,
        // so that the arrival order is known.
        int sent = 0;
        for (const char* datagram : { "one", "two", "three" })
        {
            ASSERT_TRUE (peer.sendTo (port, datagram));
            // No cycle runs in this loop, so the queue grows to 1, 2 and 3, and the wait is for
            // the total so far.
            ASSERT_TRUE (block.waitQueued (++sent));
        }
        EXPECT_EQ (listener.told.load(), 3);   // once per datagram

        // Two datagrams remain after this step, so the block asks again and the count goes from 3
        // to 4. After "two" one remains and it goes to 5. After "three" the queue is empty and it
        // stays at 5.
        EXPECT_EQ (block.cycle(), (Reports { { rx, hex ("one") } }));
        EXPECT_TRUE (sameValue (block.engine->output (*block.module, 0), juce::var (bytes ("one"))));
        EXPECT_EQ (listener.told.load(), 4);
        EXPECT_EQ (block.cycle(), (Reports { { rx, hex ("two") } }));
        EXPECT_EQ (listener.told.load(), 5);
        EXPECT_EQ (block.cycle(), (Reports { { rx, hex ("three") } }));
        EXPECT_EQ (listener.told.load(), 5);
        // Nothing queued: not stepped.
        EXPECT_EQ (block.engine->cycle(), 0);

        // Release closes the socket (the port binds again without reuse) and empties the queue.
        ASSERT_TRUE (peer.sendTo (port, "late"));
        // The datagram must be in the queue before the release. Otherwise the zero checked
        // afterwards would not show that release emptied it.
        ASSERT_TRUE (block.waitQueued (1));
        block.engine->release();
        EXPECT_EQ (block.module->XgetNumQueued(), 0);
        EXPECT_EQ (block.as<XCTLBUDPIN_CComponent>().XgetServer(), nullptr);
        EXPECT_TRUE (udpPortFree (port));

        // Initialised again, it listens again.
        block.engine->initialise();
        ASSERT_TRUE (peer.sendTo (port, "again"));
        ASSERT_TRUE (block.waitQueued (1));
        // Only the new datagram is reported; "late" did not survive the release.
        EXPECT_EQ (block.cycle(), (Reports { { rx, hex ("again") } }));
    }
    EXPECT_TRUE (everythingStopped());
}

// Port 0 and a failed bind both leave the block without a server, but they differ in the flag.
// Without a port there is nothing to open and the block still asks to be stepped; after a failed
// bind it does not, and one line is logged.
TEST_F (CTLNetworkModules, UdpInputWithoutAPortOrOnATakenPort)
{
    LogCapture log;
    {
        NetBlock none;
        ASSERT_TRUE (none.make (kBUDPIN, { { 1, 0.0 } }));
        none.engine->initialise();
        EXPECT_EQ (none.as<XCTLBUDPIN_CComponent>().XgetServer(), nullptr);
        EXPECT_TRUE (none.module->XgetProcessRequiredFlag());

        // Must stay alive while the second block initialises, because it is what makes the bind
        // fail.
        RecordingUdpPeer holder;   // holds its port without address reuse
        NetBlock taken;
        ASSERT_TRUE (taken.make (kBUDPIN, { { 1, (double) holder.port() } }));
        taken.engine->initialise();
        EXPECT_EQ (taken.as<XCTLBUDPIN_CComponent>().XgetServer(), nullptr);
        EXPECT_FALSE (taken.module->XgetProcessRequiredFlag());
        EXPECT_EQ (log.count (1, "XCTLBUDPIN_CComponent::XinitializeProcessControl: Error setting up UDP Server Port : "
                                     + std::to_string (holder.port())), 1);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (CTLNetworkModules, UdpInOutSendsFromItsOwnPortAndReceivesTheAnswer)
{
    const auto tx = key ("BUDPIO_C", 9, 255, 0), rx = key ("BUDPIO_C", 9, 255, 1);
    const int local = freeUdpPort();
    {
        RecordingUdpPeer peer;
        NetBlock block;
        // Parameters 2 and 3 are the remote address and port, parameter 4 is the local port.
        ASSERT_TRUE (block.make (kBUDPIO, { { 2, kLoopback }, { 3, (double) peer.port() }, { 4, (double) local } }));
        block.engine->initialise();

        // An empty Tx value is reported, not sent.
        block.tx ("");
        EXPECT_EQ (block.cycle(), (Reports { { tx, "" } }));
        block.tx ("ping");
        EXPECT_EQ (block.cycle(), (Reports { { tx, hex ("ping") } }));
        ASSERT_TRUE (peer.waitForCount (1));
        const auto got = peer.received();
        ASSERT_EQ (got.size(), 1u);
        EXPECT_EQ (got[0].bytes, "ping");
        // The datagram leaves from the bound port and not from one chosen per send. That is why
        // the peer can answer to the sender's port and reach the block's queue.
        EXPECT_EQ (got[0].fromPort, local);

        ASSERT_TRUE (peer.sendTo (got[0].fromPort, "pong"));
        ASSERT_TRUE (block.waitQueued (1));
        EXPECT_EQ (block.cycle(), (Reports { { rx, hex ("pong") } }));
        EXPECT_TRUE (sameValue (block.engine->output (*block.module, 0), juce::var (bytes ("pong"))));
        block.engine->release();
        EXPECT_TRUE (udpPortFree (local));
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (CTLNetworkModules, UdpOutputSendsEachTxValueAndLogsWhatItCannotSend)
{
    const auto tx = key ("BUDPOUTC", 9, 255, 0);
    LogCapture log;
    {
        NetBlock unset;
        // Parameter 1, the address, is left out, so a valid port alone is not enough to create the
        // client.
        ASSERT_TRUE (unset.make (kBUDPOUT, { { 2, 5000.0 } }));
        unset.engine->initialise();
        EXPECT_EQ (log.count (1, "XCTLBUDPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : 5000"), 1);
        EXPECT_EQ (unset.as<XCTLBUDPOUTCComponent>().XgetClient(), nullptr);
        EXPECT_FALSE (unset.module->XgetProcessRequiredFlag());
        unset.tx ("abc");
        // The Tx value is reported although there is no client to send it, so a report is no proof
        // of a send.
        EXPECT_EQ (unset.cycle(), (Reports { { tx, hex ("abc") } }));

        RecordingUdpPeer peer;
        NetBlock block;
        ASSERT_TRUE (block.make (kBUDPOUT, { { 1, kLoopback }, { 2, (double) peer.port() } }));
        block.engine->initialise();
        ASSERT_NE (block.as<XCTLBUDPOUTCComponent>().XgetClient(), nullptr);
        block.tx ("abc");
        EXPECT_EQ (block.cycle(), (Reports { { tx, hex ("abc") } }));
        ASSERT_TRUE (peer.waitForCount (1));
        EXPECT_EQ (peer.received()[0].bytes, "abc");

        // Larger than a datagram may be: reported, not sent, logged.
        block.tx (std::string (3000, 'x'));
        // The one report is the Tx value itself. That the send failed shows in the log and not in
        // the reports.
        EXPECT_EQ (block.cycle().size(), 1u);
        EXPECT_EQ (log.count (1, "XCTLBUDPOUTCComponent::XprocessControlModule: Error sending UDP message to remote 127.0.0.1:"
                                     + std::to_string (peer.port())), 1);
        EXPECT_EQ (unset.cycle().size(), 0u);
        block.engine->release();
        EXPECT_EQ (block.as<XCTLBUDPOUTCComponent>().XgetClient(), nullptr);
        // Still the "abc" from before: the 3000 bytes did not reach the peer, not even in part.
        EXPECT_EQ (peer.received().size(), 1u);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (CTLNetworkModules, TcpServerNumbersItsClientsAndAnswersTheLastSenderOrAll)
{
    const auto rx = key ("BTCPIN_C", 9, 255, 1), tx = key ("BTCPIN_C", 9, 255, 0);
    const int port = freeTcpPort();
    LogCapture log;
    {
        NetBlock block;
        // Parameter 2 is the port. Parameter 3 picks the destination: 1 answers the last sender, 0
        // sends to all.
        ASSERT_TRUE (block.make (kBTCPIN, { { 2, port }, { 3, 1 } }));
        block.engine->initialise();
        auto& server = block.as<XCTLBTCPIN_CComponent>();
        ASSERT_NE (server.XgetServer(), nullptr);
        EXPECT_FALSE (server.XsendsToAll());
        // No timeout is stored under parameter 4, so this is the default.
        EXPECT_EQ (server.XgetServer()->XgetIdleLimit(), 10000);

        PlainTcpClient a (port), b (port);
        ASSERT_TRUE (a.connected() && b.connected());
        // A connected socket on the client side does not mean that the server has registered it
        // yet, so the ids are read only after both are counted.
        ASSERT_TRUE (waitUntil ([&] { return server.XgetNumClients() == 2; }));
        const auto processors = server.XgetServer()->XgetProcessors();
        ASSERT_EQ (processors.size(), 2);
        EXPECT_EQ (server.XgetClientID (processors[0]), 1);
        EXPECT_EQ (server.XgetClientID (processors[1]), 2);

        // No data yet: the Tx value is dropped without a line.
        block.tx ("x");
        EXPECT_EQ (block.cycle(), (Reports { { tx, hex ("x") } }));
        // The wait on a gives stray data for b time to arrive as well, so b is read without a
        // further wait.
        EXPECT_EQ (a.receiveFor (100), "");
        EXPECT_EQ (b.receiveFor (0), "");

        ASSERT_TRUE (a.send ("hi"));
        ASSERT_TRUE (block.waitQueued (1));
        EXPECT_EQ (block.cycle(), (Reports { { rx, hex ("hi") } }));
        ASSERT_TRUE (b.send ("yo"));
        ASSERT_TRUE (block.waitQueued (1));
        block.tx ("r1");
        // The last client is the one whose data arrived last (b), before its block is stepped.
        EXPECT_EQ (block.cycle(), (Reports { { tx, hex ("r1") }, { rx, hex ("yo") } }));
        EXPECT_EQ (b.receive (2, 300), "r1");
        EXPECT_EQ (a.receiveFor (100), "");
        // Both replies so far depend on this id. It is set on arrival, not when the data is
        // stepped: with the latter, "r1" would have gone to a, because Tx is handled before Rx
        // within a step.
        EXPECT_EQ (server.XgetLastClientID(), 2);

        // To all connected clients.
        block.engine->write (*block.module, 255, 0, 3, "0");
        block.tx ("all");
        block.cycle();
        EXPECT_EQ (a.receive (3), "all");
        EXPECT_EQ (b.receive (3), "all");

        // A client that goes away gives its id back; the next one reuses it.
        // The closed connection's thread ends first; then one tick of the
        // server's timer takes it out. (Ticking meanwhile would age the other
        // connection a second per tick, past its idle limit on a loaded machine.)
        a.close();
        // Looks for any processor whose thread has ended. The list still holds it at this point,
        // since removal is left to the timer call below.
        ASSERT_TRUE (waitUntil ([&] {
            for (auto* p : server.XgetServer()->XgetProcessors())
                if (! p->isThreadRunning())
                    return true;
            return false;
        }, 20000));
        server.XgetServer()->timerCallback();
        ASSERT_EQ (server.XgetNumClients(), 1);
        PlainTcpClient c (port);
        ASSERT_TRUE (waitUntil ([&] { return server.XgetNumClients() == 2; }, 20000));
        const auto now = server.XgetServer()->XgetProcessors();
        // The newest processor stands last in the list. It gets id 1, which a gave up, and not 3,
        // although id 2 is still in use by b.
        EXPECT_EQ (server.XgetClientID (now.getLast()), 1);

        // The connection handlers' refusals.
        XTCPHalvorinProcessor otherKind (nullptr, nullptr, port);
        server.XtcpConnectionCreatedHandler (&otherKind, port);
        server.XtcpConnectionRemovedHandler (&otherKind, port);
        // This one is already registered as client c, so it counts as a duplicate. The stray one
        // below has the right type but was never registered, so its removal finds nothing. The
        // count stays at 2, for b and c.
        server.XtcpConnectionCreatedHandler (now.getLast(), port);
        XTCPControllerProcessor stray (nullptr, nullptr, port);
        server.XtcpConnectionRemovedHandler (&stray, port);
        EXPECT_EQ (server.XgetNumClients(), 2);
        for (const char* line : { "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Invalid Protocol",
                                  "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Invalid Protocol",
                                  "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: duplicate TCP connection detected. "
                                  "ignore this new one!",
                                  "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Cannot location connection to remote. "
                                  "Ignore!" })
            EXPECT_EQ (log.count (1, line), 1) << line;

        // Released while b and c are still connected, so that the server has to close live
        // connections and not just its listener.
        block.engine->release();
        EXPECT_TRUE (c.waitForClose());
        juce::StreamingSocket again;
        EXPECT_TRUE (again.createListener (port, kLoopback));
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (CTLNetworkModules, TcpServerTimeoutWritesReachTheRunningServerAtOnce)
{
    const int port = freeTcpPort();
    LogCapture log;
    {
        NetBlock block;
        ASSERT_TRUE (block.make (kBTCPIN, { { 2, port }, { 4, 9 } }));   // 9: no valid setting yet
        block.engine->initialise();
        auto& server = block.as<XCTLBTCPIN_CComponent>();
        ASSERT_NE (server.XgetServer(), nullptr);
        EXPECT_EQ (server.XgetConnectionTimeout(), 10000);
        // An empty value uses up the request left from initialisation. The flag has to be down
        // before the writes, or the checks after them would say nothing.
        block.tx ("");
        block.cycle();
        EXPECT_FALSE (block.module->XgetProcessRequiredFlag());
        // A channel other than 255 is ignored.
        block.engine->write (*block.module, 0, 0, 4, "1");
        EXPECT_FALSE (block.module->XgetProcessRequiredFlag());
        EXPECT_EQ (server.XgetServer()->XgetIdleLimit(), 10000);

        // Setting text and the limit it gives. "0" comes after "2", so its 10000 is a real change
        // from 300000. An unknown value behaves differently by time: 9 stored before the start
        // leaves the default, 7 written to the running server gives 0.
        const std::pair<const char*, int> writes[] = { { "1", 60000 }, { "2", 300000 }, { "0", 10000 }, { "3", 0 }, { "7", 0 } };
        for (const auto& [text, limit] : writes)
        {
            block.engine->write (*block.module, 255, 0, 4, text);
            EXPECT_EQ (server.XgetServer()->XgetIdleLimit(), limit) << text;
            EXPECT_EQ (server.XgetConnectionTimeout(), limit) << text;
            EXPECT_TRUE (block.module->XgetProcessRequiredFlag()) << text;
        }

        // A port that does not listen: the set-up line and no flag.
        juce::StreamingSocket holder;
        ASSERT_TRUE (holder.createListener (0, kLoopback));
        NetBlock taken;
        // The listener above holds the port until the end of the scope, so the block's own
        // listener cannot open.
        ASSERT_TRUE (taken.make (kBTCPIN, { { 2, holder.getBoundPort() } }));
        taken.engine->initialise();
        EXPECT_EQ (taken.as<XCTLBTCPIN_CComponent>().XgetServer(), nullptr);
        EXPECT_FALSE (taken.module->XgetProcessRequiredFlag());
        EXPECT_EQ (log.count (1, "XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                                     + std::to_string (holder.getBoundPort())), 1);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (CTLNetworkModules, TcpClientConnectsOnTheFirstSendAndTracksTheConnection)
{
    const auto tx = key ("BTCPOUTC", 9, 255, 0), rx = key ("BTCPOUTC", 9, 255, 1);
    const auto connecting = key ("BTCPOUTC", 9, 255, 2), connected = key ("BTCPOUTC", 9, 255, 3);
    LogCapture log;
    {
        ScriptedTcpPeer peer;
        NetBlock block;
        // Parameters 4 and 5 are the remote address and port. Parameter 6 is false here, which
        // lets an idle connection be closed.
        ASSERT_TRUE (block.make (kBTCPOUT, { { 4, kLoopback }, { 5, (double) peer.port() }, { 6, false } }));
        block.engine->initialise();
        // The block owns the client. The pointer is good until release(), after which XgetClient()
        // returns null.
        auto* client = block.as<XCTLBTCPOUTCComponent>().XgetClient();
        ASSERT_NE (client, nullptr);
        EXPECT_EQ (client->XgetNumConnections(), 0);   // nothing opened at initialisation

        // Stepped on every cycle, even with nothing to do.
        EXPECT_EQ (block.cycle(), Reports {});
        block.tx ("a");
        // The connection is made within the step that sends, so one cycle reports the value, the
        // attempt and the success. Parameter 2 (connecting) goes with output 1, parameter 3
        // (connected) with output 2.
        EXPECT_EQ (block.cycle(), (Reports { { tx, hex ("a") }, { connecting, "1" }, { connected, "1" } }));
        EXPECT_TRUE (sameValue (block.engine->output (*block.module, 1), true));
        EXPECT_TRUE (sameValue (block.engine->output (*block.module, 2), true));
        ASSERT_TRUE (peer.waitForReceived ("a"));

        peer.push ("pong");
        ASSERT_TRUE (block.waitQueued (1));
        // Connecting stands for the attempt and not for a state that lasts: it falls back to 0 on
        // the next step, while connected stays at 1 and is not reported again.
        EXPECT_EQ (block.cycle(), (Reports { { rx, hex ("pong") }, { connecting, "0" } }));

        // Disconnect when idle: the client's ticks close the connection.
        client->timerCallback();
        EXPECT_EQ (client->XgetNumConnections(), 1);
        // One tick was not enough to close it. Each poll adds another, so the test does not depend
        // on the exact number.
        ASSERT_TRUE (waitUntil ([&] { client->timerCallback(); return client->XgetNumConnections() == 0; }));
        // No input arrived, yet the change is noticed, because this block is stepped on every
        // cycle and compares the connection state itself.
        EXPECT_EQ (block.cycle(), (Reports { { connected, "0" } }));
        EXPECT_TRUE (sameValue (block.engine->output (*block.module, 2), false));
        // One line for each of the four cycles run so far: the idle one, "a", "pong" and the
        // disconnect.
        EXPECT_EQ (log.countStartingWith ("Processing TCP Output (DYNAMIC_ID "), 4);

        block.engine->release();
        EXPECT_EQ (block.as<XCTLBTCPOUTCComponent>().XgetClient(), nullptr);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (CTLNetworkModules, TcpClientToARefusingHostTriesAgainOnlyAfterThirtyTicks)
{
    const auto connecting = key ("BTCPOUTC", 9, 255, 2);
    const std::string failed = "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!";
    LogCapture log;
    {
        const int port = freeTcpPort();   // nothing listens there now
        NetBlock block;
        ASSERT_TRUE (block.make (kBTCPOUT, { { 4, kLoopback }, { 5, (double) port }, { 6, true } }));
        block.engine->initialise();
        auto* client = block.as<XCTLBTCPOUTCComponent>().XgetClient();
        ASSERT_NE (client, nullptr);
        // The key under which the client blocks this address and port after a failed attempt.
        const auto keyText = XTCPFramedClient::xmakeKey (kLoopback, port);

        block.tx ("a");
        // The attempt is reported, but there is no connected line, since that state was false and
        // stays so.
        EXPECT_EQ (block.cycle(), (Reports { { key ("BTCPOUTC", 9, 255, 0), hex ("a") }, { connecting, "1" } }));
        EXPECT_EQ (log.count (1, failed), 1);
        EXPECT_TRUE (client->XisKeyBlocked (keyText));
        block.tx ("b");
        // The key is blocked, so no attempt is made and connecting falls to 0. The failure line is
        // still logged, so it counts failed sends and not attempts.
        EXPECT_EQ (block.cycle(), (Reports { { key ("BTCPOUTC", 9, 255, 0), hex ("b") }, { connecting, "0" } }));
        EXPECT_EQ (log.count (1, failed), 2);
        // 29 ticks here and one more below make the 30 after which the key is free. The value "c"
        // is sent between them to show that 29 are too few.
        for (int tick = 0; tick < 29; ++tick)
            client->timerCallback();
        block.tx ("c");
        EXPECT_EQ (block.cycle().size(), 1u);   // still blocked: no attempt
        client->timerCallback();
        EXPECT_FALSE (client->XisKeyBlocked (keyText));
        block.tx ("d");
        EXPECT_EQ (block.cycle(), (Reports { { key ("BTCPOUTC", 9, 255, 0), hex ("d") }, { connecting, "1" } }));
        // One line each for a, b, c and d, though only a and d tried to connect.
        EXPECT_EQ (log.count (1, failed), 4);
    }
    EXPECT_TRUE (everythingStopped());
}

TEST_F (CTLNetworkModules, TheReceiveQueueIsBoundedByBlocksAndBytes)
{
    // Captures down to level 2, where the queue's line is written.
    LogCapture log (2);
    const std::string full = "XCTLBUDPIN_CComponent::xreceive: Receive queue full (";
    NetBlock block;
    // Without a port there is no server. The test calls the message handler itself, so order and
    // number of the blocks are exact and no thread has to be awaited.
    ASSERT_TRUE (block.make (kBUDPIN, { { 1, 0.0 } }));
    block.engine->initialise();
    auto& input = block.as<XCTLBUDPIN_CComponent>();
    // Hands data over the way a server would. The handler takes a changeable block, hence the
    // copy. The flag starts as true so that the check proves that the handler itself clears it,
    // for dropped data too.
    const auto deliver = [&] (const juce::MemoryBlock& data)
    {
        auto copy = data;
        bool handled = true;
        input.XudpMessageHandler (copy, (int) copy.getSize(), handled);
        EXPECT_FALSE (handled);
    };
    // 1026 blocks arrive for 1024 places, so two are dropped. The kept texts "0" to "1023" have 10
    // + 180 + 2700 + 96 = 2986 bytes, the sum in the log line.
    for (int i = 0; i < XCTLNetworkModuleComponent::XMAX_QUEUED_BLOCKS + 2; ++i)
        deliver (bytes (std::to_string (i)));
    EXPECT_EQ (block.module->XgetNumQueued(), XCTLNetworkModuleComponent::XMAX_QUEUED_BLOCKS);
    EXPECT_EQ (block.module->XgetNumDropped(), 2);
    // One level-2 line per burst.
    EXPECT_EQ (log.count (2, full + "1024 blocks, 2986 bytes). Received data dropped until it drains."), 1);
    EXPECT_EQ (log.countStartingWith (full), 1);

    // One leaves, one more is taken (in order), and the next drop starts a new burst.
    EXPECT_EQ (block.cycle(), (Reports { { key ("BUDPIN_C", 9, 255, 0), hex ("0") } }));
    // Takes the place that "0" left, and being accepted it ends the burst. The next block finds
    // the queue full again and gets a log line of its own.
    deliver (bytes ("last"));
    deliver (bytes ("dropped"));
    EXPECT_EQ (block.module->XgetNumDropped(), 3);
    EXPECT_EQ (log.countStartingWith (full), 2);
    // 1023 cycles take out "1" to "1023". What is left is "last", which shows that it was queued
    // behind the others.
    for (int i = 1; i < XCTLNetworkModuleComponent::XMAX_QUEUED_BLOCKS; ++i)
        block.cycle();
    EXPECT_EQ (block.cycle(), (Reports { { key ("BUDPIN_C", 9, 255, 0), hex ("last") } }));

    // Bytes: blocks of 2000 bytes fill 1 MiB after 524 of them.
    const auto big = patternBlock (2000);
    // 524 blocks are 1048000 bytes, within the 1048576 of 1 MiB; one more would make 1050000. So 6
    // of the 530 are dropped, and with the 3 from before the total is 9.
    for (int i = 0; i < 530; ++i)
        deliver (big);
    EXPECT_EQ (block.module->XgetNumQueued(), 524);
    EXPECT_LE (block.module->XgetNumQueuedBytes(), XCTLNetworkModuleComponent::XMAX_QUEUED_BYTES);
    EXPECT_EQ (block.module->XgetNumDropped(), 9);
    // Length 0 is not queued, but the listeners are still told.
    CountingListener listener;
    block.module->XaddCTLModuleListener (&listener);
    deliver ({});
    EXPECT_EQ (listener.told.load(), 1);
    EXPECT_EQ (block.module->XgetNumQueued(), 524);
    // The listener was declared after the block and is destroyed first, so it has to be taken out
    // before the scope ends.
    block.module->XremoveCTLModuleListener (&listener);
    block.engine->release();
    EXPECT_EQ (block.module->XgetNumQueued(), 0);
}
