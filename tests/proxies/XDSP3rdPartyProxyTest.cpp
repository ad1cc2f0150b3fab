// The 3rd-party parameter proxy and the command test processor against a
// scripted TCP peer and a UDP peer on 127.0.0.1: the write's value and
// checksum in the command, its spacing, the writes that cannot go out, the
// reads, the manager's periodic reads, and the three tests.
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "protocols/generic/X3rdPartyDSPServiceListener.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "proxies/XDSP3rdPartyProxy.h"
#include "proxies/XDSP3rdPartyTestProcessor.h"
#include "proxies/XDSPProxyManager.h"
#include "support/FakeClock.h"
#include "support/ProxyPool.h"
#include "support/net/NetTestSupport.h"
#include "support/net/RecordingUdpPeer.h"
#include "support/net/ScriptedTcpPeer.h"
#include <gtest/gtest.h>
#include <atomic>

using namespace nettest;
using Lines = std::vector<std::string>;

namespace
{
    std::string raw (const juce::MemoryBlock& block) { return std::string (static_cast<const char*> (block.getData()), block.getSize()); }
    std::string hexBytes (std::initializer_list<int> bytes)
    {
        std::string s;
        for (int b : bytes)
            s.push_back ((char) b);
        return s;
    }

    // The job is run by the test (command 100 or 101), never queued on a worker.
    class StepProxy : public XDSP3rdPartyProxy
    {
    protected:
        bool xqueueWriteJob() override { return true; }
        bool xqueueReadJob() override { return true; }
    };

    // Hex commands to 127.0.0.1:port with one-byte values. The write
    // "02 00 00 00" takes the value at 2; the read "52 0n" is answered by
    // "41 xx 42" with the value in the middle byte.
    std::unique_ptr<XDSP3rdPartyParameterID> deviceId (int transport, int port, int readNumber = 1)
    {
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        bool changed = false;
        id->XsetIPAddress (kLoopback);
        id->XsetPort (port);
        id->XsetTransport (transport);
        id->XsetStringFormat (1, changed);
        id->XsetReadEnable (true, changed);
        id->XsetWriteRawString ("02 00 00 00", changed);
        id->XsetReadRawString ("52 0" + juce::String (readNumber), changed);
        id->XsetReadResultRawString ("41 30 42", changed);
        id->XsetValueFormat (4, changed);
        EXPECT_TRUE (id->XsetWriteValueStart (2, changed));
        EXPECT_TRUE (id->XsetReadResultValueStart (2, changed));
        id->XgetPackedID();
        return id;
    }

    // A sum of the whole command in two bytes at 3 (the write's last two).
    void addSum (XDSP3rdPartyParameterID& id)
    {
        bool changed = false;
        id.XsetCheckSumType (1, changed);
        EXPECT_TRUE (id.XsetCheckSumLength (2, changed));
        EXPECT_TRUE (id.XsetCheckSumStart (3, changed));
    }

    struct CountingListener : X3rdPartyDSPServiceListener
    {
        void XDSP3rdPartyDataUpdated (const XDSP3rdPartyParameterID*, const juce::MemoryBlock&) override { ++calls; }
        std::atomic<int> calls { 0 };
    };

    int closedPort()
    {
        ScriptedTcpPeer gone;
        return gone.port();
    }
}

class ThirdPartyProxyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        service.XsetReplyTimeout (300);
        service.XprepareNetwork();
        service.XaddListener (&listener);
        XDSP3rdPartyProxy::xuseServiceForTests (&service);
    }
    void TearDown() override
    {
        EXPECT_TRUE (morixtest::drainProxyPool());
        XDSP3rdPartyProxy::xuseServiceForTests (nullptr);
        service.XremoveListener (&listener);
        service.XreleaseNetwork();
    }

    static void write (XDSPProxy& proxy, const juce::var& value, int delay = -1)
    {
        proxy.XupdateNetwork (value, false, delay);
        proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE);
    }
    Lines errors() const
    {
        Lines out;
        for (const auto& l : log.lines())
            if (l.rfind ("ERROR|", 0) == 0)
                out.push_back (l.substr (6));
        return out;
    }

    FakeClock clock;
    LogCapture log { 1 };
    CountingListener listener;
    X3rdPartyService service;
};

TEST_F (ThirdPartyProxyTest, AWriteCarriesTheValueAndItsSumAndIsSpacedAsEveryParameterWrite)
{
    ScriptedTcpPeer device;
    StepProxy proxy;
    auto id = deviceId (0, device.port());
    addSum (*id);
    proxy.XinitializeDSPProxyObject (id.get());

    struct Case { int value; int delay; juce::int64 slept; std::string sent; };
    const Case cases[] = {
        // The first write waits only the 200 ms after its send; the sum of
        // 02 05 is 7, least significant byte first.
        { 5, -1, 200, hexBytes ({ 2, 5, 7, 0 }) },
        // Right after: the 200 ms wait already spaced it past 100 ms; bytes
        // are summed signed (2 - 1).
        { 0xff, -1, 200, hexBytes ({ 2, 0xff, 1, 0 }) },
        // The control's delay of 500 ms spaces it.
        { 0x30, 500, 700, hexBytes ({ 2, 0x30, 0x32, 0 }) },
    };
    std::string expected;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto before = clock.totalSleptMs();
        write (proxy, c.value, c.delay);
        EXPECT_EQ (clock.totalSleptMs() - before, c.slept);
        expected += c.sent;
        ASSERT_TRUE (device.waitForReceived (expected));
        EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
    }
    EXPECT_EQ (device.allReceived(), expected);
    EXPECT_EQ (errors(), Lines {});
}

TEST_F (ThirdPartyProxyTest, AValuePlaceThatDoesNotFitSendsTheSumAloneAndAValueThatCannotBeEncodedIsNotSent)
{
    ScriptedTcpPeer device;
    bool changed = false;

    // "01 02 03 04" and a carriage return: a one-byte value at 5 would
    // overwrite the end byte, so it stays out; the printable sum (kind 3)
    // of 01 02 03 goes into the byte before the end: 6 % 96 + 32.
    auto noRoom = deviceId (0, device.port());
    noRoom->XsetCheckSumType (3, changed);
    noRoom->XsetEndType (1, changed);
    noRoom->XsetWriteRawString ("01 02 03 04", changed);
    noRoom->XsetValueFormat (4, changed);
    ASSERT_TRUE (noRoom->XsetWriteValueStart (5, changed));
    StepProxy a;
    a.XinitializeDSPProxyObject (noRoom.get());
    write (a, 0x55);
    ASSERT_TRUE (device.waitForReceived (hexBytes ({ 1, 2, 3, 38, 0x0d })));
    EXPECT_EQ (a.XgetState(), XDSPProxy::XSTATE_IDLE);

    // A one-byte value in two bytes cannot be encoded: nothing goes out, the
    // job fails and the value stays pending as after a failed send.
    auto badLength = deviceId (0, device.port());
    ASSERT_TRUE (badLength->XsetWriteValueLength (2, changed));
    StepProxy b;
    b.XinitializeDSPProxyObject (badLength.get());
    log.clear();
    write (b, 9);
    EXPECT_EQ (b.XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_EQ (b.XcopyValue(), juce::var (9));
    EXPECT_EQ (errors(), (Lines { "XDSP3rdPartyProxy->xDSPWrite: Cannot encode the value into the write command. Send Aborted!" }));

    // A device that is gone fails the send the same way.
    StepProxy c;
    auto gone = deviceId (0, closedPort());
    c.XinitializeDSPProxyObject (gone.get());
    log.clear();
    write (c, 3);
    EXPECT_EQ (c.XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_EQ (errors().back(), "XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command");

    juce::Thread::sleep (50);
    EXPECT_EQ (device.allReceived(), hexBytes ({ 1, 2, 3, 38, 0x0d })) << "only the first write reached the device";

    // A parameter id of another kind is refused.
    StepProxy d;
    XDSPParameterID other;
    log.clear();
    d.XinitializeDSPProxyObject (&other);
    write (d, 1);
    EXPECT_EQ (errors(), (Lines { "XDSP3rdPartyProxy->XinitializeDSPProxyObject: Invalid DSP 3rd party Parameter.",
                                  "XDSP3rdPartyProxy->xDSPWrite: Null parameter ID." }));
}

TEST_F (ThirdPartyProxyTest, ReadsApplyTheRepliedValueAndAreRefusedOverUdpOrWhenDisabled)
{
    ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("R\x01", "A*B") });
    StepProxy proxy;
    auto id = deviceId (0, device.port());
    proxy.XinitializeDSPProxyObject (id.get());
    EXPECT_FALSE (proxy.XisValueReceived());
    proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ);
    EXPECT_TRUE (proxy.XisValueReceived());
    EXPECT_EQ (proxy.XcopyValue(), juce::var ('*'));
    EXPECT_EQ (listener.calls.load(), 1);
    EXPECT_EQ (device.allReceived(), "R\x01");

    // A reply off the pattern.
    device.addSteps ({ ScriptedTcpPeer::reply ("R\x01", "A*C") });
    proxy.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ);
    EXPECT_EQ (errors(), (Lines { "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!",
                                  "XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command" }));

    // Over UDP: both lines, nothing sent.
    RecordingUdpPeer udpDevice;
    StepProxy udp;
    auto udpId = deviceId (1, udpDevice.port());
    udp.XinitializeDSPProxyObject (udpId.get());
    log.clear();
    udp.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ);
    EXPECT_FALSE (udp.XisValueReceived());
    EXPECT_EQ (errors(), (Lines { "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!",
                                  "XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command" }));

    // Read disabled: received from the start, never read.
    StepProxy disabled;
    auto off = deviceId (0, device.port());
    bool changed = false;
    off->XsetReadEnable (false, changed);
    disabled.XinitializeDSPProxyObject (off.get());
    EXPECT_TRUE (disabled.XisValueReceived());
    disabled.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ);
    juce::Thread::sleep (50);
    EXPECT_EQ (device.allReceived(), std::string ("R\x01R\x01"));
    EXPECT_TRUE (udpDevice.received().empty());
    EXPECT_EQ (listener.calls.load(), 1);
}

TEST_F (ThirdPartyProxyTest, TheManagersPeriodicReadsReachEveryProxyEveryFifthTick)
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    const int saved = settings.thirdPartyPeriodicRead.load();
    settings.thirdPartyPeriodicRead = 5;

    // Any read is answered; the three share one kept connection, one request at a time.
    ScriptedTcpPeer device;
    XDSPProxyManager manager;
    std::vector<std::unique_ptr<XDSP3rdPartyParameterID>> ids;
    std::vector<XDSPProxy*> proxies;
    for (int n = 1; n <= 3; ++n)
    {
        ids.push_back (deviceId (0, device.port(), n));
        auto* proxy = manager.XobtainDSPProxy (ids.back()->XgetDevicePhysicalID(), ids.back().get());
        ASSERT_NE (dynamic_cast<XDSP3rdPartyProxy*> (proxy), nullptr);
        proxy->XacquireProxy();
        proxies.push_back (proxy);
    }
    manager.XsetManagerOnline (true);

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE (round);
        device.addSteps ({ ScriptedTcpPeer::reply ("R", "A\x01" "B"), ScriptedTcpPeer::reply ("R", "A\x01" "B"),
                           ScriptedTcpPeer::reply ("R", "A\x01" "B") });
        for (int tick = 1; tick <= 4; ++tick)
        {
            manager.timerCallback();
            ASSERT_TRUE (morixtest::drainProxyPool());
        }
        EXPECT_EQ (device.allReceived().size(), (size_t) (6 * (round - 1))) << "nothing before the fifth tick";
        manager.timerCallback();
        ASSERT_TRUE (morixtest::drainProxyPool());
        ASSERT_TRUE (device.waitForSteps ((size_t) (3 * round)));
        const auto received = device.allReceived();
        EXPECT_EQ (received.size(), (size_t) (6 * round));
        for (const char* read : { "R\x01", "R\x02", "R\x03" })
            EXPECT_NE (received.find (read, 6 * (round - 1)), std::string::npos) << "every proxy was read";
    }
    for (auto* proxy : proxies)
    {
        EXPECT_TRUE (proxy->XisValueReceived());
        EXPECT_EQ (proxy->XcopyValue(), juce::var (1));
        proxy->XreleaseProxy();
    }
    settings.thirdPartyPeriodicRead = saved;
    manager.XshutdownManager();
}

TEST_F (ThirdPartyProxyTest, TheTestProcessorReadsWritesAndChecksTheConnection)
{
    auto run = [] (juce::int32 kind, XDSP3rdPartyParameterID& id)
    {
        XDSP3rdPartyTestProcessor test (kind, &id);
        EXPECT_EQ (test.getThreadName(), "3rdPartyTest_Processor");
        test.startThread();
        EXPECT_TRUE (test.waitForThreadToExit (10000));
        // The test ran on its own copy: the id has nothing until the results are handed over.
        test.XhandResultsTo (id);
    };

    // Read test: the read command with its sum (52 + 01 at 3), command and reply kept.
    ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("R\x01", "A*B") });
    auto id = deviceId (0, device.port());
    bool changed = false;
    id->XsetReadRawString ("52 01 00", changed);
    id->XsetCheckSumType (1, changed);
    ASSERT_TRUE (id->XsetCheckSumLength (1, changed));
    ASSERT_TRUE (id->XsetCheckSumStart (3, changed));
    id->XgetTestCommandBytes() = nettest::bytes ("old");
    run (XDSP3rdPartyTestProcessor::XTEST_READ, *id);
    EXPECT_EQ (raw (id->XgetTestCommandBytes()), hexBytes ({ 0x52, 1, 0x53 }));
    EXPECT_EQ (raw (id->XgetTestReplyBytes()), "A*B");
    EXPECT_EQ (listener.calls.load(), 0);

    // Write test: the write command with its sum and without a value.
    auto w = deviceId (0, device.port());
    addSum (*w);
    run (XDSP3rdPartyTestProcessor::XTEST_WRITE, *w);
    EXPECT_EQ (raw (w->XgetTestCommandBytes()), hexBytes ({ 2, 0, 2, 0 }));
    EXPECT_TRUE (device.waitForReceived (hexBytes ({ 2, 0, 2, 0 })));

    // A read test over UDP is refused.
    auto u = deviceId (1, device.port());
    log.clear();
    run (XDSP3rdPartyTestProcessor::XTEST_READ, *u);
    EXPECT_EQ (errors(), (Lines { "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!" }));

    // Connection test: 2 when it opens; 3 otherwise, without trying an
    // address or port that cannot be one (0.0.0.0 would reach this host).
    ScriptedTcpPeer listening;
    struct Case { const char* ip; int port; int status; };
    const Case cases[] = {
        { kLoopback, listening.port(), XDSP3rdPartyTestProcessor::XSTATUS_CONNECTED },
        { kLoopback, closedPort(), XDSP3rdPartyTestProcessor::XSTATUS_NOT_CONNECTED },
        { kLoopback, 0, XDSP3rdPartyTestProcessor::XSTATUS_NOT_CONNECTED },
        { kLoopback, 70000, XDSP3rdPartyTestProcessor::XSTATUS_NOT_CONNECTED },
        { "not.an.ip", listening.port(), XDSP3rdPartyTestProcessor::XSTATUS_NOT_CONNECTED },
        { "0.0.0.0", listening.port(), XDSP3rdPartyTestProcessor::XSTATUS_NOT_CONNECTED },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.ip << ":" << c.port);
        auto t = deviceId (0, c.port);
        t->XsetIPAddress (c.ip);
        run (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, *t);
        EXPECT_EQ (t->XgetTestStatus(), c.status);
    }
    EXPECT_TRUE (listening.waitForConnections (1));
    EXPECT_FALSE (listening.waitForConnections (2, 300)) << "only the valid address was tried";

    // Without the service's TCP client nothing is tried either.
    service.XreleaseNetwork();
    auto t = deviceId (0, listening.port());
    run (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, *t);
    EXPECT_EQ (t->XgetTestStatus(), XDSP3rdPartyTestProcessor::XSTATUS_NOT_CONNECTED);
}

TEST_F (ThirdPartyProxyTest, TheTestProcessorWorksOnACopyAndHandsItsResultsBack)
{
    // The device answers the first read late; meanwhile the screen edits and
    // rebinds its id, which the running test never reads nor writes.
    ScriptedTcpPeer device ({ ScriptedTcpPeer::reply ("R\x01", "A*B") });
    auto id = deviceId (0, device.port());
    XDSP3rdPartyTestProcessor test (XDSP3rdPartyTestProcessor::XTEST_READ, id.get());
    bool changed = false;
    id->XsetReadRawString ("53 02", changed);
    id->XsetIPAddress ("10.0.0.1");
    test.startThread();
    for (int i = 0; i < 50 && test.isThreadRunning(); ++i)
    {
        id->XsetReadRawString (i % 2 == 0 ? "54" : "55 03", changed);
        juce::Thread::sleep (1);
    }
    ASSERT_TRUE (test.waitForThreadToExit (10000));
    EXPECT_TRUE (id->XgetTestCommandBytes().isEmpty());
    EXPECT_TRUE (device.waitForReceived (hexBytes ({ 0x52, 1 })));

    juce::MemoryBlock sent, reply;
    test.XgetTestBytes (sent, reply);
    EXPECT_EQ (raw (sent), hexBytes ({ 0x52, 1 }));
    EXPECT_EQ (raw (reply), "A*B");
    test.XhandResultsTo (*id);
    EXPECT_EQ (raw (id->XgetTestCommandBytes()), hexBytes ({ 0x52, 1 }));
    EXPECT_EQ (raw (id->XgetTestReplyBytes()), "A*B");

    // A connection test's state is handed over once: a later rebind to 0 stays 0.
    ScriptedTcpPeer listening;
    auto t = deviceId (0, listening.port());
    XDSP3rdPartyTestProcessor connection (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, t.get());
    connection.startThread();
    ASSERT_TRUE (connection.waitForThreadToExit (10000));
    EXPECT_EQ (t->XgetTestStatus(), 0);
    connection.XhandResultsTo (*t);
    EXPECT_EQ (t->XgetTestStatus(), XDSP3rdPartyTestProcessor::XSTATUS_CONNECTED);
    t->XsetTestStatus (0);
    connection.XhandResultsTo (*t);
    EXPECT_EQ (t->XgetTestStatus(), 0);
}
