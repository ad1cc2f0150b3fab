/*
 * Exercises the service from both ends: heartbeats and commands are fed in as UDP frames, and TCP
 * traffic runs against a fake device or a farm of them. Results are read from three places: the
 * events a recording listener notes as short strings, the frames the fake received on its control
 * and update connections, and the captured log. A heartbeat can lead to a device information read
 * on the control connection and then to an update connection with subscriptions, and the tests
 * follow that path step by step. Connection threads send keep-alives of their own, so frame checks
 * filter them out or wait for a condition instead of assuming an order.
 */
#include "DorvanServiceFixture.h"
#include "net/NetTestFixtures.h"
#include "net/XThreadStop.h"
#include "support/FakeClock.h"
#include "support/net/RecordingUdpPeer.h"
#include <algorithm>
#include <thread>

namespace dorvanservicetest
{

using namespace dorvanservice;
using nettest::LogCapture;

namespace
{
    // Builds a heartbeat in which the parts that decide acceptance can be varied. An empty port
    // leaves the whole segment out, while an empty IP keeps the segment with no value, so the two
    // cases test a missing and a blank field.
    std::string heartbeatWith (const std::string& src, const std::string& dest, const std::string& port, const std::string& ip)
    {
        std::string f = ESC + "HeartBeat /Int/SrcMac:" + src + NUL + ";/Int/DestMac:" + dest + NUL;
        if (! port.empty())
            f += ";/Sys/CtrlPort:" + port + NUL;
        f += ";/Sys/Status:7" + NUL + ";/Sys/Ip:" + ip + NUL + ";/Dev/Model:M" + NUL + CR;
        return f;
    }

    // The frames without the connection threads' keep-alives.
    std::vector<std::string> withoutKeepAlives (std::vector<std::string> frames)
    {
        // Removes just the bare keep-alive frame by exact comparison; one that carried segments
        // would stay in the list. The argument is taken by value, so the caller's frames are not
        // changed.
        frames.erase (std::remove (frames.begin(), frames.end(), ESC + "KeepAlive " + CR), frames.end());
        return frames;
    }
}

// A heartbeat counts when its destination is all zeros or exactly this PC's address, its source is
// another machine, and it brings a control port and an IP. The address is compared as text, so the
// lower-case form of our own address is refused.
TEST (XDorvanService, heartbeatsMeantForThisPCAreProcessed)
{
    const std::string dev = "00-11-22-33-44-55";
    struct Case { std::string name, frame; bool processed; };
    const Case cases[] = {
        { "any PC", heartbeatWith (dev, "00-00-00-00-00-00", "1234", "10.0.0.5"), true },
        { "our MAC", heartbeatWith (dev, kPCMac, "1234", "10.0.0.5"), true },
        { "our MAC in lower case", heartbeatWith (dev, "0a-bb-cc-dd-ee-0f", "1234", "10.0.0.5"), false },
        { "another PC", heartbeatWith (dev, "0A-BB-CC-DD-EE-10", "1234", "10.0.0.5"), false },
        { "from our own MAC", heartbeatWith (kPCMac, "00-00-00-00-00-00", "1234", "10.0.0.5"), false },
        { "no control port", heartbeatWith (dev, "00-00-00-00-00-00", "", "10.0.0.5"), false },
        { "empty IP", heartbeatWith (dev, "00-00-00-00-00-00", "1234", ""), false },
    };
    for (const auto& k : cases)
    {
        // A new log and service for each case keep the events of one case out of the next.
        SCOPED_TRACE (k.name);
        LogCapture log;
        TestService t;
        t.udp (k.frame);
        // The 7 in the second event is the status value that heartbeatWith puts into its frame.
        // The listener's default answers are in force here, so the service goes no further than
        // these two events.
        if (k.processed)
            EXPECT_EQ (t.listener.events(), (std::vector<std::string> { "1 " + std::to_string (idOf (dev)), "4 7" }));
        else
            EXPECT_TRUE (t.listener.events().empty());
        // Holds for both outcomes: heartbeats that are not for this PC are dropped without a log
        // line.
        EXPECT_TRUE (log.lines().empty());
    }
}

// Follows a first heartbeat through to the end: events to the listener, a DevInfo request on the
// control connection, then the update connection. It runs with and without subscription paths,
// because the paths decide whether a Subscribe frame is sent.
TEST (XDorvanService, aFirstHeartbeatReadsTheDeviceAndOpensItsUpdateConnection)
{
    for (const bool withPaths : { true, false })
    {
        SCOPED_TRACE (withPaths ? "subscriptions" : "none");
        FakeDorvanDevice device;
        device.setPCMac (kPCMac);
        TestService t;
        // The listener's answers steer the service: with these two set, the heartbeat leads on to
        // reading the device and opening its update connection. The paths must also be in place
        // before the heartbeat, as the subscription is sent in the course of handling it.
        t.listener.answerNew = t.listener.answerRefresh = true;
        if (withPaths)
            t.listener.paths = { "/DSP/a", "/DSP/b" };
        const auto d = device.identity();
        const auto id = std::to_string (idOf (d.mac));

        // The events are compared right after this call without waiting, so the device information
        // exchange has to be complete before the call returns. Frames on the update connection get
        // no such guarantee and are waited for.
        t.udp (device.heartbeat (0));
        EXPECT_EQ (t.listener.events(), (std::vector<std::string> {
            "1 " + id, "2 FakeModel 127.0.0.1 127.0.0.254 255.0.0.0 0",
            "6 " + id + " Fake " + std::to_string (d.controlPort) + " " + std::to_string (d.updatePort) + " 10", "4 0" }));
        // The control connection's own keep-alive may come first.
        const auto control = withoutKeepAlives (device.controlFrames (0));
        // Stops the test before the index below would read from an empty list.
        ASSERT_GE (control.size(), 1u);
        EXPECT_EQ (control[0].substr (0, 9), ESC + "DevInfo ");
        ASSERT_TRUE (device.waitForUpdateFrames (0, 1));
        if (withPaths)
        {
            // The connection thread's own keep-alive may come first.
            ASSERT_TRUE (nettest::waitUntil ([&] { return ! withoutKeepAlives (device.updateFrames (0)).empty(); }));
            EXPECT_EQ (withoutKeepAlives (device.updateFrames (0)), (std::vector<std::string> { ESC + "Subscribe /DSP/a:;/DSP/b:" + CR }));
        }
        else
        {
            // Without paths the update connection is still opened and kept alive, but no Subscribe
            // frame with an empty list goes out.
            EXPECT_EQ (device.updateFrames (0)[0], ESC + "KeepAlive " + CR);
            EXPECT_TRUE (withoutKeepAlives (device.updateFrames (0)).empty());
        }
        if (withPaths)
            EXPECT_EQ (device.subscriptions (0), (std::set<std::string> { "/DSP/a", "/DSP/b" }));
    }
}

// With the device in error mode the listener gets the "3" event in place of the "6" event of a
// successful read, and the status event still follows. The failure is logged twice, once by the
// heartbeat handler and once by the UDP handler that called it.
TEST (XDorvanService, aFailedDeviceInformationReadIsReported)
{
    LogCapture log;
    FakeDorvanDevice device;
    device.setMode (0, FakeDorvanFarm::Mode::error);
    TestService t;
    t.listener.answerRefresh = true;
    t.udp (device.heartbeat (0));
    EXPECT_EQ (t.listener.events(), (std::vector<std::string> { "1 " + std::to_string (idOf (device.identity().mac)), "3 127.0.0.1", "4 0" }));
    EXPECT_EQ (log.count (1, "XDorvanService::xhandleHeartBeatMessage: Error getting device info from device"), 1);
    EXPECT_EQ (log.count (1, "XDorvanService->XudpMessageHandler: Error processing heartbeat message"), 1);
}

// Feeds a complete information frame straight into the parser, without a socket, and checks each
// field of the record. Some values are deliberately odd to pin down the conversions: a flag of
// "01", a port with spaces and a trailing letter, and a number too large for 32 bits.
TEST (XDorvanService, deviceInformationFillsTheRecord)
{
    TestService t;
    const std::string dev = "00-11-22-33-44-55";
    std::vector<std::pair<std::string, std::string>> s {
        { "/Int/SrcMac", dev }, { "/Int/DestMac", kPCMac }, { "/Sys/Ip", "10.1.2.3" }, { "/Sys/Gateway", "10.1.2.254" },
        { "/Sys/Subnet", "255.255.255.0" }, { "/Sys/DNSIp", "8.8.4.4" }, { "/Sys/Dhcp", "1" }, { "/Sys/NTPEnable", "01" },
        { "/Dev/BreltRecovery", "1" }, { "/Sys/CtrlPort", "  -3x" }, { "/Sys/UpdatePort", "19151" },
        { "/Sys/Mac", "00-11-22-33-44-66" }, { "/Sys/Dante1/Mac", "01-02-03-04-05-06" }, { "/Sys/Dante2/Mac", "11-12-13-14-15-16" },
        { "/Sys/Version", "2.0.1" }, { "/Sys/TimeZone", "UTC+1" }, { "/Dev/Model", "DX-8" }, { "/Dev/Name", "Hall" },
        { "/Dev/Password", "pw" }, { "/Dev/MainBoardVersion", "mb3" }, { "/Dev/SerialNumber", "SN9" },
        { "/Dev/SamplingRate", "99999999999" }, { "/Dev/CardID/Dante", "7" } };
    // Adds 24 card types and 24 card versions to the 23 entries above, which makes the 71 checked
    // below. Types run from 101 to 124, so a slot that is off by one is noticed.
    for (int n = 1; n <= 24; ++n)
    {
        s.emplace_back ("/Dev/CardID/" + std::to_string (n), std::to_string (100 + n));
        s.emplace_back ("/Dev/CardVersion/" + std::to_string (n), "v" + std::to_string (n));
    }
    ASSERT_EQ (s.size(), 71u);   // the 69 fields and the two addresses
    std::string frame = ESC + "Ok ";
    for (size_t k = 0; k < s.size(); ++k)
        frame += (k > 0 ? ";" : "") + s[k].first + ":" + s[k].second + NUL;
    frame += CR;

    XDorvanStringMessage m;
    ASSERT_TRUE (m.XinterpretMessageBuffer (frame.data(), (int) frame.size()));
    XDorvanDeviceID r;
    // A preset that the frame must replace; the port segment is present and its value is not 0.
    r.XsetControlPort (555);
    // The expected ID is compared with the sender address of the frame, /Int/SrcMac. The record's
    // own address and ID come from /Sys/Mac instead, which ends in 66 here and not in 55, so the
    // two sources cannot be confused.
    EXPECT_TRUE (t.service.XprocessDeviceInfoMessage (m, idOf (dev), r));
    EXPECT_EQ (r.XgetIPAddressText(), "10.1.2.3");
    EXPECT_EQ (XUtility::XipAddressToString (r.XgetGateway()), "10.1.2.254");
    EXPECT_EQ (XUtility::XipAddressToString (r.XgetSubnetMask()), "255.255.255.0");
    EXPECT_EQ (r.XgetBroadcastAddressText(), "10.1.2.255");
    EXPECT_EQ (XUtility::XipAddressToString (r.XgetDNSAddress()), "8.8.4.4");
    EXPECT_TRUE (r.XgetDHCP());
    EXPECT_FALSE (r.XgetNTP());            // only "1" is true
    EXPECT_TRUE (r.XgetRecoveryModule());
    EXPECT_EQ (r.XgetControlPort(), (juce::uint32) -3);   // "  -3x" reads -3
    EXPECT_EQ (r.XgetUpdatePort(), 19151u);
    EXPECT_EQ (XUtility::XmacAddressToString (r.XgetMACAddress()), "00-11-22-33-44-66");
    EXPECT_EQ (r.XgetDeviceID(), idOf ("00-11-22-33-44-66"));
    EXPECT_EQ (XUtility::XmacAddressToString (r.XgetDanteMACAddress (1)), "01-02-03-04-05-06");
    EXPECT_EQ (XUtility::XmacAddressToString (r.XgetDanteMACAddress (2)), "11-12-13-14-15-16");
    EXPECT_EQ (r.XgetVersion(), "2.0.1");
    EXPECT_EQ (r.XgetTimeZone(), "UTC+1");
    EXPECT_EQ (r.XgetModelName(), "DX-8");
    EXPECT_EQ (r.XgetName(), "Hall");
    EXPECT_EQ (r.XgetPassword(), "pw");
    EXPECT_EQ (r.XgetMainVersion(), "mb3");
    EXPECT_EQ (r.XgetSerialNumber(), "SN9");
    EXPECT_EQ (r.XgetSamplingRate(), 2147483647);        // too many digits clamp
    EXPECT_EQ (r.XgetDanteCardType(), 7);
    // Paths number the slots from 1 and the record's getters from 0, so path 24 is slot 23.
    for (int n = 1; n <= 24; ++n)
    {
        EXPECT_EQ (r.XgetSlotCardID (n - 1), 100 + n);
        EXPECT_EQ (r.XgetCardVersion (n - 1), "v" + juce::String (n));
    }
    EXPECT_EQ (t.listener.count ("6 "), 1);
    EXPECT_EQ (t.listener.events().back().substr (t.listener.events().back().size() - 2), "11");

    // Another device id: parsed, not reported. A port of 0 keeps the field.
    XDorvanStringMessage again;
    ASSERT_TRUE (again.XinterpretMessageBuffer (frame.data(), (int) frame.size()));
    XDorvanDeviceID other;
    EXPECT_FALSE (t.service.XprocessDeviceInfoMessage (again, idOf (dev) + 1, other));
    EXPECT_EQ (t.listener.count ("6 "), 1);

    // Runs once with an update port of "0" and once with the segment left out. Either way the
    // record keeps its earlier 42, the call returns false and the listener gets no further report.
    for (const std::string port : { "0", "" })
    {
        const std::string noUpdate = ESC + "Ok /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:" + kPCMac + NUL + ";/Sys/Ip:10.1.2.3" + NUL
                                     + ";/Sys/CtrlPort:1" + NUL + (port.empty() ? "" : ";/Sys/UpdatePort:" + port + NUL) + CR;
        XDorvanStringMessage u;
        ASSERT_TRUE (u.XinterpretMessageBuffer (noUpdate.data(), (int) noUpdate.size()));
        XDorvanDeviceID keep;
        keep.XsetUpdatePort (42);
        EXPECT_FALSE (t.service.XprocessDeviceInfoMessage (u, idOf (dev), keep));
        EXPECT_EQ (keep.XgetUpdatePort(), 42u);
    }
    EXPECT_EQ (t.listener.count ("6 "), 1);
}

// Sends each kind of UDP command through the handler and checks its effect: a broadcast, a
// listener event or a log line. Log counts add up over the whole test, so a repeated check for 1
// means that nothing was added since.
TEST (XDorvanService, udpCommands)
{
    LogCapture log;
    nettest::RecordingUdpPeer peer;
    // The service sends its broadcasts to the recorder's port, which is how the test gets to see
    // them.
    TestService t (peer.port());
    const std::string dev = "00-11-22-33-44-55";

    // A test request is answered by a broadcast; an answer is reported.
    auto& settings = XSystemSettings::XgetSystemSettings();
    // With no local addresses listed, a single broadcast still goes out.
    settings.localAddresses.set ({});
    t.udp (ESC + "Run /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:00-00-00-00-00-00" + NUL + ";/Int/UdpTest:1" + NUL + CR);
    ASSERT_TRUE (peer.waitForCount (1));
    // The reply turns the addresses round: this PC becomes the source and the asking device the
    // destination, although the request itself was addressed to all zeros.
    EXPECT_EQ (peer.received()[0].bytes, ESC + "Run /Int/SrcMac:" + kPCMac + NUL + ";/Int/DestMac:" + dev + NUL + ";/Int/UdpTestResp:1" + NUL + CR);
    t.udp (ESC + "Run /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:" + kPCMac + NUL + ";/Int/UdpTestResp:1" + NUL + CR);
    EXPECT_EQ (t.listener.events(), (std::vector<std::string> { "12 " + std::to_string (idOf (dev)) }));

    // One broadcast per listed interface.
    settings.localAddresses.set ({ "127.0.0.1", "127.0.0.1", "127.0.0.1" });
    t.udp (ESC + "Run /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:00-00-00-00-00-00" + NUL + ";/Int/UdpTest:1" + NUL + CR);
    EXPECT_TRUE (peer.waitForCount (4));
    // The settings object is shared beyond this test's service, so the list is emptied again to
    // keep the three entries from affecting later broadcasts.
    settings.localAddresses.set ({});

    // Reset: for another PC logged; for us true, also repeated (one report).
    t.listener.clear();
    // A reset for another PC counts as an error, unlike a heartbeat for another PC, which is
    // dropped silently.
    t.udp (ESC + "Reset /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:0A-BB-CC-DD-EE-10" + NUL + CR);
    EXPECT_EQ (log.count (1, "XDorvanService->XudpMessageHandler: Error processing UDP device reset message"), 1);
    t.udp (ESC + "Reset /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:" + kPCMac + NUL + CR);
    t.udp (ESC + "Reset /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:" + kPCMac + NUL + CR);
    EXPECT_EQ (log.count (1, "XDorvanService->XudpMessageHandler: Error processing UDP device reset message"), 1);
    // Two resets reached this PC but one event is expected: the second is accepted without an
    // error and not reported again.
    EXPECT_EQ (t.listener.events(), (std::vector<std::string> { "reset" }));

    t.udp (ESC + "SetEthernet /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:" + kPCMac + NUL + ";/Sys/Ip:10.0.0.9" + NUL
           + ";/Sys/Gateway:10.0.0.1" + NUL + ";/Sys/Subnet:255.255.0.0" + NUL + ";/Sys/DNSIp:1.1.1.1" + NUL + ";/Sys/Dhcp:1" + NUL + CR);
    EXPECT_EQ (t.listener.events().back(), "ethernet 10.0.0.9 10.0.0.1 255.255.0.0 1.1.1.1 1");
    // An address with three parts is refused; the error is logged under the Ethernet message's own
    // text.
    t.udp (ESC + "SetEthernet /Int/SrcMac:" + dev + NUL + ";/Int/DestMac:" + kPCMac + NUL + ";/Sys/Ip:10.0.0" + NUL + CR);
    EXPECT_EQ (log.count (1, "XDorvanService->XudpMessageHandler: Error processing UDP device ethernet setup message"), 1);

    // Set is a known command but not one handled over UDP, so it is logged by its number. The text
    // "junk" fails earlier, where no command can be read from it at all.
    t.udp (ESC + "Set /Dev/Mute:1" + CR);
    EXPECT_EQ (log.count (1, "XDorvanService->XudpMessageHandler: Unexpected Message Command for UDP:9"), 1);
    t.udp ("junk");
    EXPECT_EQ (log.count (1, "XDorvanService->XudpMessageHandler: Invalid command. Skipping message"), 1);
}

// Checks a start that fails because the UDP port is taken, then a normal start and stop, and
// finally that no threads are left behind by either.
TEST (XDorvanService, startAndStop)
{
    // Both managers are fetched before the thread list is taken, so any threads they own belong to
    // the baseline. Created later, they would look like threads the service had left running.
    XNetworkTimerManager::getInstance();
    XNetworkThreadCleanupManager::getInstance();
    const auto before = nettest::threadIds();
    {
        nettest::RecordingUdpPeer taken;         // a plain socket without address reuse
        auto e = TestService::endpoints (9, 19150, 1000);
        e.udpPort = taken.port();
        XDorvanService service (e);
        service.XcreateNetworkClients();
        XHalvorinDeviceID pc;
        juce::Array<int> failed;
        // A failed start returns false and names the port that could not be opened, so the caller
        // can tell the user which one is in use. The clients created before the start are deleted
        // afterwards all the same.
        EXPECT_FALSE (service.XstartNetwork (&pc, failed));
        EXPECT_EQ (failed, juce::Array<int> { taken.port() });
        service.XdeleteNetworkClients();
    }
    {
        TestService t;
        EXPECT_TRUE (t.started);
        t.service.startThread();
        EXPECT_EQ (t.service.getThreadName(), "Dorvan Network Service");
        EXPECT_TRUE (t.service.isThreadRunning());
        // The network is stopped first, then the service's own thread within a time limit.
        t.service.XstopNetwork();
        EXPECT_TRUE (XThreadStop::XstopBounded (t.service, 2000));
    }
    // Connections handed to the cleanup manager may end after the stop returns. Waiting until none
    // is pending keeps the thread comparison below from running too early.
    EXPECT_TRUE (nettest::waitUntil ([] { return XNetworkThreadCleanupManager::getInstance()->XgetNumPending() == 0; }));
    EXPECT_TRUE (nettest::waitForThreadsEndedSince (before));
}

// A command that expects a reply is successful only if the device answers Ok. The test also covers
// an error answer and a record of another family, which each of the three lower-level send methods
// must refuse.
TEST (XDorvanService, requestsSucceedOnlyOnOk)
{
    LogCapture log;
    FakeDorvanDevice device;
    TestService t;
    auto record = recordOf (device.identity());

    EXPECT_TRUE (t.service.XsendTCPCommand (record.get(), "/Dev/Mute", "1"));
    // The connection's first keep-alive may follow the command at once.
    EXPECT_EQ (withoutKeepAlives (device.controlFrames (0)).back(), ESC + "Set /Dev/Mute:1" + CR);
    EXPECT_EQ (device.value (0, "/Dev/Mute"), "1");

    // The failure is logged at two levels, by the exchange that got the error and by the command
    // that called it.
    device.setMode (0, FakeDorvanFarm::Mode::error);
    EXPECT_FALSE (t.service.XsendTCPCommand (record.get(), "/Dev/Mute", "0"));
    EXPECT_EQ (log.count (1, "XDorvanService->xtcpSendControlCommandAndGetReply: Error writing TCP message to remote. Checking whether need to retry..."), 1);
    EXPECT_EQ (log.count (1, "XDorvanService->XsendTCPCommand: Error sending message"), 1);

    // Another family's record is no device.
    XHalvorinDeviceID other;
    XDorvanNumericMessage m;
    m.XinitializeMessage (XDorvanVocabulary::XCMD_SET);
    juce::MemoryBlock reply;
    int length = 0;
    EXPECT_FALSE (t.service.xtcpSendControlCommandAndGetReply (&other, m, reply, length));
    EXPECT_FALSE (t.service.xtcpSendControlCommandNoReply (&other, m));
    EXPECT_FALSE (t.service.xtcpSendAysncCommand (&other, m));
    for (auto* line : { "XDorvanService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!",
                        "XDorvanService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!",
                        "XDorvanService::xtcpSendAysncCommand: Null device to send to! Operation aborted!" })
        EXPECT_EQ (log.count (1, line), 1) << line;
}

// Runs the sender methods against one device and checks result, frame and log line for each, first
// with the device answering normally and then with it in error mode.
TEST (XDorvanService, oneSegmentSendersSendTheirFrames)
{
    FakeDorvanDevice device;
    TestService t;
    auto record = recordOf (device.identity());
    auto& s = t.service;
    using V = XDorvanVocabulary;
    const char bytes[] = { 1, 2, 3 };

    struct Case { std::string name; std::function<bool()> send; std::string frame; bool withReply; };
    // The multi-segment case passes three paths but two values. The path without a value is left
    // out, so the frame ends after /Sys/TimeZone.
    const std::vector<Case> cases {
        { "XsendTCPCommand", [&] { return s.XsendTCPCommand (record.get(), "/Dev/Mute", "1"); }, ESC + "Set /Dev/Mute:1" + CR, true },
        { "XsendTCPStringCommand", [&] { return s.XsendTCPStringCommand (record.get(), V::XCMD_SET_STR, "/Dev/Name", "Hall"); },
          ESC + "SetStr /Dev/Name:Hall" + NUL + CR, true },
        { "XsendTCPMultiSegmentStringCommand",
          [&] { return s.XsendTCPMultiSegmentStringCommand (record.get(), { "/Dev/Name", "/Sys/TimeZone", "/x" }, { "A", "UTC" }); },
          ESC + "SetStr /Dev/Name:A" + NUL + ";/Sys/TimeZone:UTC" + NUL + CR, true },
        // A device answers these too; its answers stay unread on the control
        // connection, so they come after every exchange that reads a reply.
        { "XsendTCPCommandNoReply", [&] { return s.XsendTCPCommandNoReply (record.get(), "/Dev/Mute", "0"); }, ESC + "Set /Dev/Mute:0" + CR, false },
        { "XsendTCPStringCommandNoReply", [&] { return s.XsendTCPStringCommandNoReply (record.get(), V::XCMD_SET_STR, "/Dev/Name", "B"); },
          ESC + "SetStr /Dev/Name:B" + NUL + CR, false },
    };
    // This exchange reads its reply, so it has to come before the senders in the table that leave
    // replies unread. The 17 characters compared are ESC and "Upload /Dev/File"; the payload after
    // them is not checked.
    EXPECT_TRUE (s.XsendTCPBinaryCommand (record.get(), V::XCMD_UPLOAD, "/Dev/File", bytes, 3));
    EXPECT_EQ (withoutKeepAlives (device.controlFrames (0)).back().substr (0, 17), ESC + "Upload /Dev/File");

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // Taken once, before both rounds, so the count must grow by 1 after the normal round and
        // by 2 after the error round.
        const auto before = withoutKeepAlives (device.controlFrames (0)).size();
        for (const bool ok : { true, false })
        {
            LogCapture log;
            device.setMode (0, ok ? FakeDorvanFarm::Mode::normal : FakeDorvanFarm::Mode::error);
            // Without reply the send itself decides.
            EXPECT_EQ (k.send(), ok || ! k.withReply);
            // A sender without reply may return before the device has recorded the frame, so the
            // count is waited for and not read at once.
            ASSERT_TRUE (nettest::waitUntil ([&] { return withoutKeepAlives (device.controlFrames (0)).size() == before + (ok ? 1 : 2); }));
            EXPECT_EQ (withoutKeepAlives (device.controlFrames (0)).back(), k.frame);
            EXPECT_EQ (log.count (1, "XDorvanService->" + k.name + ": Error sending message"), ok || ! k.withReply ? 0 : 1);
        }
    }
    device.setMode (0, FakeDorvanFarm::Mode::normal);
    EXPECT_TRUE (s.XsendTCPBinaryCommandNoReply (record.get(), "/Dev/File", bytes, 3));
    // Twelve frames in all: the first upload, two for each of the five senders in the table, and
    // this last upload. Adding a sender to the table raises the number by two.
    ASSERT_TRUE (nettest::waitUntil ([&] { return withoutKeepAlives (device.controlFrames (0)).size() == 12; }));
    EXPECT_EQ (withoutKeepAlives (device.controlFrames (0)).back().substr (0, 17), ESC + "Upload /Dev/File");

    // A command of the wrong class fails in initialisation.
    LogCapture log;
    // XCMD_SET belongs to the numeric commands, so the text sender refuses it. The log line is the
    // same as for a failed send.
    EXPECT_FALSE (s.XsendTCPStringCommand (record.get(), V::XCMD_SET, "/Dev/Name", "x"));
    EXPECT_EQ (log.count (1, "XDorvanService->XsendTCPStringCommand: Error sending message"), 1);
}

// The first asynchronous command opens the update connection, and the subscription goes out on it
// ahead of the command, so the device already knows the paths when the value changes. The second
// command reuses the connection and sends no new Subscribe.
TEST (XDorvanService, asynchronousCommandsOpenTheUpdateConnectionFirst)
{
    FakeDorvanDevice device;
    TestService t;
    t.listener.paths = { "/DSP/a", "/DSP/b", "/DSP/c" };
    auto record = recordOf (device.identity());
    const auto id = record->XgetDeviceID();

    // Unsubscribe-all without a connection sends nothing.
    EXPECT_TRUE (t.service.xunscribeAllforUpdateTCPConnection (id, "127.0.0.1", device.updatePort()));

    XDorvanNumericMessage set;
    // The message is filled once and sent twice; both sends must produce the same frame.
    set.XinitializeMessage (XDorvanVocabulary::XCMD_SET);
    set.XaddSegment (XDorvanVocabulary::XCMD_SET, juce::String ("/DSP/a"), juce::String ("5"));
    EXPECT_TRUE (t.service.xtcpSendAysncCommand (record.get(), set));
    EXPECT_TRUE (t.service.xtcpSendAysncCommand (record.get(), set));
    ASSERT_TRUE (nettest::waitUntil ([&] { return withoutKeepAlives (device.updateFrames (0)).size() >= 3; }));
    EXPECT_EQ (withoutKeepAlives (device.updateFrames (0)), (std::vector<std::string> {
        ESC + "Subscribe /DSP/a:;/DSP/b:;/DSP/c:" + CR, ESC + "Set /DSP/a:5" + CR, ESC + "Set /DSP/a:5" + CR }));
    // Asynchronous commands stay off the control connection entirely.
    EXPECT_TRUE (withoutKeepAlives (device.controlFrames (0)).empty());

    // The device pushes the change of a subscribed value.
    ASSERT_TRUE (t.listener.waitForCount (2));
    // Values are reported under the 64-bit hash of their path, not the path itself. Two commands
    // were sent but one value event is expected, since the second sets /DSP/a to the 5 it already
    // has.
    EXPECT_EQ (t.listener.events(), (std::vector<std::string> {
        "13 " + std::to_string (id), "v " + std::to_string (juce::String ("/DSP/a").hashCode64()) + " 5" }));

    // Now that a connection exists, the same call sends one Unsubscribe with all the listener's
    // paths, as the fourth frame after one Subscribe and two Sets.
    EXPECT_TRUE (t.service.xunscribeAllforUpdateTCPConnection (id, "127.0.0.1", device.updatePort()));
    ASSERT_TRUE (nettest::waitUntil ([&] { return withoutKeepAlives (device.updateFrames (0)).size() >= 4; }));
    EXPECT_EQ (withoutKeepAlives (device.updateFrames (0)).back(), ESC + "Unsubscribe /DSP/a:;/DSP/b:;/DSP/c:" + CR);
    EXPECT_TRUE (nettest::waitUntil ([&] { return device.subscriptions (0).empty(); }));
}

// Hands frames to the message handler as if they had come in without a request, to show how the
// port decides their treatment. 19150 acts as the control port, where keep-alives report a status;
// the device's update port is where value updates are expected.
TEST (XDorvanService, unaskedFrames)
{
    LogCapture log;
    FakeDorvanDevice device;
    TestService t (9, 19150);
    const auto id = (juce::int64) idOf (device.identity().mac);
    const auto up = device.updatePort();
    // Calls the handler directly with a chosen port, so no connection is needed and the effect can
    // be checked at once.
    auto deliver = [&] (const std::string& f, int port) {
        auto b = block (f);
        t.service.XdorvanMessageHandler (id, "127.0.0.1", port, b, (int) f.size());
    };

    // The status is reported, but with a status of 32 no update connection is opened, although the
    // port is given.
    deliver (ESC + "KeepAlive /Sys/UpdatePort:" + std::to_string (up) + ";/Sys/Status:32" + CR, 19150);
    EXPECT_EQ (t.listener.events(), (std::vector<std::string> { "4 32" }));
    EXPECT_FALSE (t.service.XgetUpdateClient()->XlookupConnection (id, "127.0.0.1", up));

    deliver (ESC + "KeepAlive /Sys/UpdatePort:" + std::to_string (up) + ";/Sys/Status:0" + CR, 4444);   // another port
    EXPECT_EQ (t.listener.events().size(), 1u);

    // Segments are worked through in order. The status comes before the port here, so the port is
    // still 0 when it is handled: the status is reported but nothing is opened.
    deliver (ESC + "KeepAlive /Sys/Status:0;/Sys/UpdatePort:" + std::to_string (up) + CR, 19150);    // status first: port 0
    EXPECT_FALSE (t.service.XgetUpdateClient()->XlookupConnection (id, "127.0.0.1", up));
    EXPECT_EQ (t.listener.events().back(), "4 0");

    // The same two values with the port first do open the connection, so the order of the segments
    // is part of the protocol.
    deliver (ESC + "KeepAlive /Sys/UpdatePort:" + std::to_string (up) + ";/Sys/Status:0" + CR, 19150);
    EXPECT_TRUE (t.service.XgetUpdateClient()->XlookupConnection (id, "127.0.0.1", up));
    ASSERT_TRUE (device.waitForUpdateFrames (0, 1));
    EXPECT_EQ (device.updateFrames (0)[0], ESC + "KeepAlive " + CR);

    t.listener.clear();
    // One frame gives a "13" event with the device ID, then one value event per segment in frame
    // order; negative values keep their sign.
    deliver (ESC + "Update /DSP/x:1;/DSP/y:-2" + CR, up);
    EXPECT_EQ (t.listener.events(), (std::vector<std::string> { "13 " + std::to_string (id),
        "v " + std::to_string (juce::String ("/DSP/x").hashCode64()) + " 1",
        "v " + std::to_string (juce::String ("/DSP/y").hashCode64()) + " -2" }));
    // An Ok that nobody asked for is an error on this path, and the log names the command by its
    // number.
    deliver (ESC + "Ok " + CR, up);
    EXPECT_EQ (log.count (1, "XDorvanService->XdorvanMessageHandler: Error Invalid message command detected. Command:1"), 1);
}

// Shows the live form of the keep-alive handling: the control connection sends one by itself, and
// the device's answer brings both a status event and the update connection.
TEST (XDorvanService, keepAliveAnswersOnTheControlConnectionOpenTheUpdateConnection)
{
    FakeClock clock;
    FakeDorvanDevice device;
    // The service is given the fake's real control port, because a keep-alive answer from any
    // other port would be ignored.
    TestService t (9, device.controlPort());
    auto record = recordOf (device.identity());
    EXPECT_TRUE (t.service.XsendTCPCommand (record.get(), "/Dev/Mute", "1"));
    // The control connection's keep-alive went out at once, before or after
    // the command as its thread came to run; its answer reports the status
    // and opens the update connection.
    ASSERT_TRUE (t.listener.waitForCount (1));
    EXPECT_TRUE (t.listener.events()[0] == "4 0" || t.listener.events()[0] == "4 4") << t.listener.events()[0];
    ASSERT_TRUE (device.waitForUpdateFrames (0, 1));
    EXPECT_EQ (device.updateFrames (0)[0], ESC + "KeepAlive " + CR);
    // The next keep-alive, 5000 ms later, finds the device muted (bit 4).
    clock.advance (5001);
    EXPECT_TRUE (nettest::waitUntil ([&] { return t.listener.count ("4 4") > 0; }));
}

// Sends the heartbeats of a hundred devices from four threads at once and expects one information
// report, one status and one open update connection for each device.
TEST (XDorvanService, aFarmOfAHundredDevicesIsReported)
{
    FakeDorvanFarm farm (100);
    farm.setPCMac (kPCMac);
    // One thread of the farm answers all hundred devices and their keep-alives:
    // on a loaded machine an answer may take longer than the suite's usual
    // 1000 ms of silence, which is not what this test is about.
    TestService t (9, 19150, 20000);
    t.listener.answerNew = t.listener.answerRefresh = true;
    std::vector<std::thread> senders;
    for (int part = 0; part < 4; ++part)
        senders.emplace_back ([&, part] {
            // Each thread takes every fourth device from its own start, thread 1 for example 1, 5,
            // 9 up to 97, so the threads share no device and none is left out.
            for (int i = part; i < farm.size(); i += 4)
                t.udp (farm.heartbeat (i));
        });
    for (auto& s : senders)
        s.join();
    // Once the threads have joined, all heartbeats have been handled, so the counts can be read
    // without waiting.
    EXPECT_EQ (t.listener.count ("6 "), 100);
    EXPECT_EQ (t.listener.count ("4 "), 100);
    for (int i = 0; i < farm.size(); ++i)
        EXPECT_TRUE (t.service.XgetUpdateClient()->XlookupConnection ((juce::int64) idOf (farm.device (i).mac), "127.0.0.1",
                                                                      farm.device (i).updatePort)) << i;
}

// The password has to be set before the heartbeat, because the information read that follows it
// fetches the device's data. The check for one "6" event proves that the read took place; without
// it, a log free of the password would mean nothing.
TEST (XDorvanService, aDevicePasswordNeverReachesTheLog)
{
    LogCapture log (4);
    FakeDorvanDevice device;
    device.editDevice (0, [] (FakeDorvanFarm::Device& d) { d.password = "s3cretPW"; });
    device.setPCMac (kPCMac);
    TestService t;
    t.listener.answerRefresh = true;
    t.udp (device.heartbeat (0));
    ASSERT_EQ (t.listener.count ("6 "), 1);
    for (auto& line : log.lines())
        EXPECT_EQ (line.find ("s3cretPW"), std::string::npos) << line;
}

// Adds listeners from a second thread while heartbeats are being reported, so the listener lists
// are changed and used at the same time.
TEST (XDorvanService, listenersMayBeAddedWhileDevicesReport)
{
    FakeDorvanFarm farm (8);
    TestService t;
    std::vector<std::unique_ptr<RecordingListener>> more;
    for (int i = 0; i < 20; ++i)
        more.push_back (std::make_unique<RecordingListener>());
    std::thread adder ([&] {
        for (auto& l : more)
        {
            t.service.XaddDeviceServiceListener (l.get());
            t.service.XaddDSPServiceListener (l.get());
        }
    });
    for (int round = 0; round < 5; ++round)
        for (int i = 0; i < farm.size(); ++i)
            t.udp (farm.heartbeat (i));
    adder.join();
    // Five rounds over eight devices make 40 events for the listener that was there from the
    // start. How many the added listeners saw depends on timing and is not checked.
    EXPECT_EQ (t.listener.count ("1 "), 40);
    for (auto& l : more)
    {
        // The service was given plain pointers, and the added listeners are destroyed before it
        // because they were declared later. Removing them here keeps the service from holding
        // pointers to destroyed objects.
        t.service.XremoveDeviceServiceListener (l.get());
        t.service.XremoveDSPServiceListener (l.get());
    }
}

} // namespace dorvanservicetest
