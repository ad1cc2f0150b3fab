// The current-family device proxy: its remote commands and device operations
// with the frames the fake device receives, the status word, the answers to
// the views and the command table, against the real service.
#include "DorvanProxyFixture.h"
#include "net/XBernowFirmware.h"
#include "net/XBernowNetworkConfig.h"
#include "support/RemoteCommandTable.h"

using namespace dorvanproxytest;
using R = XRemoteCommands;

namespace
{
    // One row: what runs, the control frames the device must have got (in
    // order), the result, the action letters, and a further check.
    struct Row
    {
        // Goes to SCOPED_TRACE, so a failed check tells which row it belongs to.
        const char* name;
        std::function<bool (XDorvanDeviceProxy&)> run;
        // Compared as a whole list with what arrived during the row, so an extra frame, a missing
        // one or a changed order fails; {} demands that nothing was sent.
        std::vector<std::string> frames;
        bool result;
        const char* actions;
        // Runs last, after the frames and letters have been compared, and may be left empty.
        std::function<void (XDorvanDeviceProxy&)> check = {};
        // The first reply answers the first frame of the row and so on: { ok, refused } lets a
        // first step pass and the second fail. Left empty, the fake answers by itself.
        std::vector<std::string> replies = {};   // canned replies of the device, in order
    };

    // Packs a command for later: the call is made only when runRows hands over the proxy. The
    // number is captured by value because the parameter is gone by then.
    std::function<bool (XDorvanDeviceProxy&)> command (int number)
    {
        return [number] (XDorvanDeviceProxy& p) { return p.XperformRemoteCommand (number); };
    }
    // The argument is copied into the closure. A juce::var made from a reference-counted object
    // holds a reference, so that object lives at least as long as the row.
    std::function<bool (XDorvanDeviceProxy&)> command (int number, juce::var argument)
    {
        return [number, argument] (XDorvanDeviceProxy& p) { return p.XperformRemoteCommand (number, argument); };
    }

    // Counts the change messages of one broadcaster. It is registered from construction to
    // destruction and keeps a plain reference, so the broadcaster must outlive it; in the tests
    // the counter is a local declared after the proxy exists.
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int take()
        {
            // A posted juce::ChangeBroadcaster message is delivered by the message loop, and
            // several posted before it runs merge into one callback. Without this pause the count
            // would still be the old one.
            morixtest::runMessageLoopFor (40);
            // Reading also sets the count back to zero, so each call reports only what came since
            // the call before.
            return std::exchange (count, 0);
        }
        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };
}

// Runs tables of rows against one proxy and one fake device. Both keep their state from row to
// row, so the order within a table matters: a row may rely on what an earlier one stored or left
// untouched.
class DorvanCommandTest : public DorvanProxyTest
{
protected:
    void runRows (const std::vector<Row>& rows)
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            // The replies have to be waiting before the command runs, because the request and its
            // answer happen inside row.run.
            fake.queueReplies (0, row.replies);
            // A new recorder for each row, so letters raised by earlier rows are not counted here.
            ActionRecorder actions (*proxy);
            // The fake's list of frames keeps growing; this mark cuts off what earlier rows sent.
            const size_t before = frameCount();
            EXPECT_EQ (row.run (*proxy), row.result);
            EXPECT_EQ (framesFrom (before), row.frames);
            EXPECT_EQ (actions.take(), juce::String (row.actions));
            // An empty std::function throws when called, hence the test before the call.
            if (row.check)
                row.check (*proxy);
        }
    }
};

// Besides the frames, the rows pin down how a refusal shows: the TCP test and the clear return
// false, while a refused clock read still returns true and merely raises no "o" and keeps the old
// text.
TEST_F (DorvanCommandTest, CommandsWithoutArgumentsSendTheirFrames)
{
    // Gives the refused clear a flag to preserve: its row expects XisOnline to be still true, the
    // later successful clear expects it false.
    proxy->XsetOnlineFlag (true);
    // Taken once, before the rows run. The clock rows expect exactly this text in their frame, so
    // the proxy's time must not move on before they have run.
    const auto now = XUtility::XgetCurrentTimeText().toStdString();
    // The text the clock read must bring into the record. The refused read after it expects the
    // same text, which shows that the failed answer did not overwrite it.
    fake.setValue (0, "/Sys/Clock", "2031-01-02 03:04:05");
    // The two clock-set rows differ only in the time read back. With the fake's own answer the
    // state flags end at 0; with the canned pair, Ok for the set and then a time in 2099 for the
    // read, they become 2 | 16 = 18. The set itself succeeded in both, so the result is true and
    // the letters are the same.
    runRows ({
        { "0 reset", command (R::XRESET_DEVICE), { ESC + "Reset " + CR }, true, "" },
        { "6 status 1 without traffic", command (R::XDEVICE_ONLINE), {}, true, "b",
          [] (auto& p) { EXPECT_EQ (p.XgetStatusValue(), 1); } },
        { "9 TCP test", command (R::XTCP_TEST), { run ("/Int/TcpTest", "1") }, true, "g",
          [] (auto& p) { EXPECT_EQ (p.XgetTcpTestState(), 2); } },
        { "9 TCP test refused", command (R::XTCP_TEST), { run ("/Int/TcpTest", "1") }, false, "g",
          [] (auto& p) { EXPECT_EQ (p.XgetTcpTestState(), 3); }, { refused } },
        { "40 clock read", command (R::XREAD_DEVICE_CLOCK), { getStr ("/Sys/Clock") }, true, "o",
          [] (auto& p) { EXPECT_EQ (dynamic_cast<XDorvanDeviceID*> (p.XgetDeviceID())->XgetClockText(), "2031-01-02 03:04:05"); } },
        { "40 clock read refused: nothing stored", command (R::XREAD_DEVICE_CLOCK), { getStr ("/Sys/Clock") }, true, "",
          [] (auto& p) { EXPECT_EQ (dynamic_cast<XDorvanDeviceID*> (p.XgetDeviceID())->XgetClockText(), "2031-01-02 03:04:05"); },
          { refused } },
        { "25 clock set and read back", command (R::XSYNC_DEVICE_CLOCK), { setStr ("/Sys/Clock", now), getStr ("/Sys/Clock") },
          true, "ff", [] (auto& p) { EXPECT_EQ (p.XgetDeviceID()->XgetStateFlags(), 0u); } },
        { "25 a device clock far ahead", command (R::XSYNC_DEVICE_CLOCK), { setStr ("/Sys/Clock", now), getStr ("/Sys/Clock") },
          true, "ff", [] (auto& p) { EXPECT_EQ (p.XgetDeviceID()->XgetStateFlags(), 2u | 16u); },
          { ok, FakeDorvanFarm::stringFrameOf ("Ok", { { "/Sys/Clock", "2099-01-01 00:00:00" } }) } },
        { "16 clear refused: still online", command (R::XCLEAR_DEVICE_DATA), { run ("/Dev/ClearData", "1") }, false, "b",
          [] (auto& p) { EXPECT_EQ (p.XgetStatusValue(), 3); EXPECT_TRUE (p.XisOnline()); }, { refused } },
        { "7 is no command of this class", command (R::XDEVICE_OFFLINE), {}, false, "",
          [this] (auto&) { EXPECT_TRUE (hasLine (log, error ("XBaseProxy->XperformRemoteCommand: unknown command with 0 argument :7"))); } },
    });

    // A clear that worked drops the online flag and the device's pooled
    // connections: the next request connects afresh.
    proxy->XsetStatusValue (1);
    auto* control = t->service.XgetControlClient();
    const auto id = (juce::int64) record().XgetDeviceID();
    // The rows above must have left a pooled connection. Without this check its absence after the
    // clear would prove nothing.
    ASSERT_TRUE (control->XlookupConnection (id, "127.0.0.1", fake.controlPort()));
    runRows ({
        { "16 clear", command (R::XCLEAR_DEVICE_DATA), { run ("/Dev/ClearData", "1") }, true, "bc",
          [] (auto& p) { EXPECT_EQ (p.XgetStatusValue(), 3); EXPECT_FALSE (p.XisOnline()); } },
    });
    // The connection need not be gone when the command returns, so the client's timer callback is
    // called by hand on each poll until the lookup finds nothing.
    EXPECT_TRUE (nettest::waitUntil ([&] { control->timerCallback(); return ! control->XlookupConnection (id, "127.0.0.1", fake.controlPort()); }, 5000));
}

// Several commands here are two requests in a row, and the second is sent only if the first was
// accepted. Their result covers both: a name that was set but whose information read was refused
// still gives false.
TEST_F (DorvanCommandTest, CommandsWithOneArgumentSendTheirFrames)
{
    const auto now = XUtility::XgetCurrentTimeText().toStdString();
    XBernowNetworkConfig::Ptr config (new XBernowNetworkConfig());
    config->ipAddress = { 10, 0, 0, 5 };
    config->gateway = { 10, 0, 0, 1 };
    config->subnetMask = { 255, 255, 255, 0 };
    config->dhcp = 1;
    config->dnsServer = { 8, 8, 4, 4 };
    // The 17 bytes the upload must carry: address 4, gateway 4, mask 4, DHCP flag 1, DNS 4. The
    // braces build the string from single bytes, so the zeros stay in it; 255 needs the cast
    // because it does not fit a signed char and would be a narrowing error.
    const std::string block { 10, 0, 0, 5, 10, 0, 0, 1, (char) 255, (char) 255, (char) 255, 0, 1, 8, 8, 4, 4 };
    // Serves as the object of the wrong type for command 5, as the network settings do for command
    // 23. Both commands must refuse it before anything is sent.
    XBernowFirmware::Ptr image (new XBernowFirmware());
    juce::String message;
    ASSERT_TRUE (image->XloadFirmwareData (0, juce::MemoryBlock ("plain", 5), "plain.bin", message));

    // The flash argument counts as on when it is not zero: 7 is sent as "1". The DNS address is a
    // number with its first part in the highest byte: 0xC0 = 192, 0xA8 = 168, then 1 and 2 give
    // 192.168.1.2. It is passed as a 64-bit integer because 0xC0A80102 is above the largest signed
    // 32-bit value.
    runRows ({
        { "1 name, then the device information", command (R::XSET_DEVICE_NAME, "Foyer"), { setStr ("/Dev/Name", "Foyer"), devInfo }, true, "" },
        { "1 name set, information refused", command (R::XSET_DEVICE_NAME, "Hall"), { setStr ("/Dev/Name", "Hall"), devInfo }, false, "",
          {}, { ok, refused } },
        { "1 name refused: no information asked", command (R::XSET_DEVICE_NAME, "Hall"), { setStr ("/Dev/Name", "Hall") }, false, "",
          {}, { refused } },
        { "2 flash on", command (R::XFLASH_DEVICE, 7), { set ("/Dev/Flash", "1") }, true, "" },
        { "2 flash off", command (R::XFLASH_DEVICE, 0), { set ("/Dev/Flash", "0") }, true, "" },
        { "3 mute on", command (R::XMUTE_DEVICE, 1), { set ("/Dev/Mute", "1") }, true, "" },
        { "3 mute off", command (R::XMUTE_DEVICE, 0), { set ("/Dev/Mute", "0") }, true, "" },
        { "4 password, then the device information", command (R::XSET_DEVICE_PASSWORD, "s3cret"), { setStr ("/Dev/Password", "s3cret"), devInfo }, true, "" },
        { "5 network settings, then the device information", command (R::XSET_NETWORK_CONFIG, juce::var (config.get())),
          { ESC + "Upload /Sys/NetworkConfig:" + FakeDorvanFarm::encodeBinary (block) + CR, devInfo }, true, "" },
        { "5 with another object", command (R::XSET_NETWORK_CONFIG, juce::var (image.get())), {}, false, "" },
        { "6 with an argument: status 1", command (R::XDEVICE_ONLINE, 3), {}, true, "b" },
        { "23 with another object", command (R::XNETWORK_FIRMWARE, juce::var (config.get())), {}, false, "" },
        { "26 DNS as dotted text", command (R::XSET_DNS, (juce::int64) 0xC0A80102), { setStr ("/Sys/DNSIp", "192.168.1.2") }, true, "" },
        // The clock with the reboot after it: in this order, and no reboot
        // when the clock was not set.
        { "25 clock, then the reboot", command (R::XSYNC_DEVICE_CLOCK, true),
          { setStr ("/Sys/Clock", now), getStr ("/Sys/Clock"), ESC + "Reset " + CR }, true, "ff" },
        { "25 clock refused: no reboot", command (R::XSYNC_DEVICE_CLOCK, true), { setStr ("/Sys/Clock", now) }, false, "",
          {}, { refused } },
        { "25 without the reboot", command (R::XSYNC_DEVICE_CLOCK, false), { setStr ("/Sys/Clock", now), getStr ("/Sys/Clock") },
          true, "ff" },
    });
    // Read from the fake rather than from the frames: the last mute row sent 0, and the password
    // arrived unaltered.
    EXPECT_EQ (fake.value (0, "/Dev/Mute"), "0");
    EXPECT_EQ (fake.value (0, "/Dev/Password"), "s3cret");
}

// The time zone command takes two arguments and sends two requests, the zone first. A refused zone
// stops it before the NTP setting; a refused NTP setting makes the result false although the zone
// was already accepted.
TEST_F (DorvanCommandTest, CommandsWithTwoOrMoreArgumentsGoToTheBase)
{
    // Makes a row's function for one NTP setting; the zone text is the same in each row.
    const auto zone = [] (bool ntp) {
        return [ntp] (XDorvanDeviceProxy& p) { return p.XperformRemoteCommand (R::XSET_TIME_ZONE, ntp, "UTC+08:00"); };
    };
    runRows ({
        { "27 zone, then NTP", zone (true), { setStr ("/Sys/TimeZone", "UTC+08:00"), set ("/Sys/NTPEnable", "1") }, true, "" },
        { "27 NTP refused", zone (false), { setStr ("/Sys/TimeZone", "UTC+08:00"), set ("/Sys/NTPEnable", "0") }, false, "", {},
          { ok, refused } },
        { "27 zone refused: no NTP", zone (true), { setStr ("/Sys/TimeZone", "UTC+08:00") }, false, "", {}, { refused } },
    });

    const juce::var arguments[7] { 1, 2, 3, 4, 5, 6, 7 };
    const auto before = frameCount();
    // Command 1 is known with one argument, so what is tested is the count: with 3 to 7 arguments
    // the same number must end in the unknown line, which names the count.
    for (int count = 3; count <= 7; ++count)
    {
        log.clear();
        EXPECT_FALSE (proxy->XperformRemoteCommandWith (R::XSET_DEVICE_NAME, arguments, count));
        EXPECT_TRUE (hasLine (log, error ("XBaseProxy->XperformRemoteCommand: unknown command with " + std::to_string (count) + " argument :1")))
            << count;
    }
    // Covers the whole loop: none of the five calls may have reached the device.
    EXPECT_TRUE (framesFrom (before).empty());
}

// Calls the operations directly instead of through command numbers. The letters can differ from
// the command's: the TCP test raises "g" as command 9, but none here.
TEST_F (DorvanCommandTest, TheDeviceOperationsSendTheirSegments)
{
    // A fixed address: the information is read at it, so it is the device's own here.
    XBernowNetworkConfig config;
    // Only the address is set. The fields left alone make up the 13 zero bytes of the expected
    // upload: gateway 4, mask 4, DHCP 1, DNS 4.
    config.ipAddress = { 127, 0, 0, 1 };
    // The UDP tests send no control frame, so their datagrams are counted apart, from this mark
    // on.
    const auto udpBefore = fake.udpReceived().size();
    const auto now = XUtility::XgetCurrentTimeText().toStdString();
    // The two UDP rows build on each other: the number of probes sent is 1 after the first and 2
    // after the second.
    runRows ({
        { "reset", [] (auto& p) { return p.XresetDevice(); }, { ESC + "Reset " + CR }, true, "" },
        { "clear data", [] (auto& p) { return p.XclearDeviceData(); }, { run ("/Dev/ClearData", "1") }, true, "b" },
        { "TCP test", [] (auto& p) { return p.XperformTcpTest(); }, { run ("/Int/TcpTest", "1") }, true, "" },
        { "UDP test", [] (auto& p) { return p.XperformUdpTest(); }, {}, true, "",
          [] (auto& p) { EXPECT_EQ (p.XgetUdpTestState(), 1); EXPECT_EQ (p.XgetUdpWait(), 0); EXPECT_EQ (p.XgetProbesSent(), 1); } },
        { "UDP test on an interface", [] (auto& p) { return p.XperformUdpTestOnInterface ("127.0.0.1"); }, {}, true, "",
          [] (auto& p) { EXPECT_EQ (p.XgetProbesSent(), 2); } },
        { "name", [] (auto& p) { return p.XsetDeviceName ("Stage"); }, { setStr ("/Dev/Name", "Stage"), devInfo }, true, "" },
        // The device information read after it tells the views the device has a password now.
        { "password", [] (auto& p) { return p.XsetDevicePassword ("pw"); }, { setStr ("/Dev/Password", "pw"), devInfo }, true, "" },
        { "flash", [] (auto& p) { return p.XsetDeviceFlash (true); }, { set ("/Dev/Flash", "1") }, true, "" },
        { "mute", [] (auto& p) { return p.XsetDeviceMute (true); }, { set ("/Dev/Mute", "1") }, true, "" },
        { "UDP test answer: the older family's only", [] (auto& p) { return p.XsendUDPTestResponse(); }, {}, false, "" },
        { "clock", [] (auto& p) { return p.XsyncDeviceClock(); }, { setStr ("/Sys/Clock", now), getStr ("/Sys/Clock") }, true, "ff" },
        { "DNS", [] (auto& p) { return p.XsetDNSIp (0x0A000102u); }, { setStr ("/Sys/DNSIp", "10.0.1.2") }, true, "" },
        { "time zone", [] (auto& p) { return p.XsetTimeZone (false, "UTC"); }, { setStr ("/Sys/TimeZone", "UTC"), set ("/Sys/NTPEnable", "0") }, true, "" },
        // Last: the read after it waits for the device to take its address (the clock moves on).
        { "network", [&config] (auto& p) { return p.XsetNetworkConfig (config); },
          { ESC + "Upload /Sys/NetworkConfig:"
                + FakeDorvanFarm::encodeBinary (std::string { 127, 0, 0, 1 } + std::string (13, '\0')) + CR, devInfo },
          true, "a" },
    });
    // Datagrams arrive on their own time, so the test waits for the two probes before it looks at
    // their text.
    ASSERT_TRUE (nettest::waitUntil ([&] { return fake.udpReceived().size() >= udpBefore + 2; }, 5000));
    const auto udp = fake.udpReceived();
    for (size_t i = udpBefore; i < udp.size(); ++i)
        EXPECT_NE (udp[i].find ("/Int/UdpTest:1"), std::string::npos) << i;
}

// A device given a fixed address answers only there once it has taken the
// settings: its information is read at the new address, which the record
// then holds (and the views are told). Under DHCP the device keeps its
// address here (no server gives it another) and is read where it is.
TEST_F (DorvanProxyTest, NewNetworkSettingsAreFollowedByAReadWhereTheDeviceNowIs)
{
    // Both cases send the same address, 127.0.0.2. Only the DHCP flag decides whether the device
    // moves there, and only a move gives the views an "a".
    const struct
    {
        const char* name;
        juce::uint8 dhcp;
        const char* addressAfter;
        const char* actions;
    } cases[] { { "fixed address", 0, "127.0.0.2", "a" }, { "DHCP", 1, "127.0.0.1", "" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeDorvanFarm::Binding binding;
        binding.takesNetworkSettings = true;
        // Each case has its own fake device, service and proxy, since the device's address changes
        // during the case.
        FakeDorvanFarm moving (1, 0x30, binding);
        moving.setPCMac (dorvanservice::kPCMac);
        dorvanservice::TestService service (moving.udpPort(), 19150, 3000, moving.device (0).controlPort);
        ASSERT_TRUE (service.started);
        // The proxies find their service through this shared pointer. It points to a local of the
        // loop body, so the fixture's service is put back at the end of the body, before the local
        // one is destroyed.
        XDorvanDeviceProxy::xuseDorvanServiceForTests (&service.service);
        auto held = dorvanservice::recordOf (moving.device (0));
        juce::uint8 mac[6] {};
        // The record gets the fake's MAC address, converted from text to the six bytes the record
        // takes.
        XUtility::XparseMACAddress (moving.device (0).mac, mac);
        held->XsetMACAddress (mac);
        XDorvanDeviceProxy device (held.release());
        device.XobjectInitialize();
        ActionRecorder actions (device);

        XBernowNetworkConfig config;
        config.ipAddress = { 127, 0, 0, 2 };
        config.gateway = { 127, 0, 0, 254 };
        config.subnetMask = { 255, 0, 0, 0 };
        config.dhcp = c.dhcp;
        // The proxy's pauses pass in real time as far as the device is
        // concerned: it has moved by then, and the network tick has passed.
        clock.setOnSleep ([&] (int)
        {
            // Waits for the address this case expects. For the device that stays where it is, the
            // condition already holds and the wait ends at once.
            nettest::waitUntil ([&] { return moving.device (0).ip == c.addressAfter; }, 2000);
            juce::Thread::sleep (50);
            service.service.XgetControlClient()->timerCallback();
        });
        EXPECT_TRUE (device.XsetNetworkConfig (config));
        // The hook refers to the service, the fake and the case by reference, so it has to be
        // removed before they go out of scope.
        clock.setOnSleep ({});
        std::vector<std::string> frames;
        // Keep-alive frames come by timing, not by the call under test, and would shift the
        // positions checked below.
        for (const auto& f : moving.controlFrames (0))
            if (f != ESC + "KeepAlive " + CR)
                frames.push_back (f);
        // Guards the index below: with fewer than two frames, size() - 2 would wrap around to a
        // huge number.
        ASSERT_GE (frames.size(), 2u);
        // rfind with start position 0 can match only at the beginning, so this tests the prefix.
        // The upload has to come directly before the information request.
        EXPECT_EQ (frames[frames.size() - 2].rfind (ESC + "Upload /Sys/NetworkConfig:", 0), 0u);
        EXPECT_EQ (frames.back(), devInfo);
        EXPECT_EQ (moving.device (0).ip, c.addressAfter);
        EXPECT_EQ (device.XgetDeviceID()->XgetIPAddressText(), c.addressAfter);
        EXPECT_EQ (actions.take(), juce::String (c.actions));
        XDorvanDeviceProxy::xuseDorvanServiceForTests (&t->service);
    }
}

// Tries each number with 0 to 8 arguments and compares the outcome with the command table, so the
// table and the dispatching code cannot drift apart unnoticed.
TEST_F (DorvanProxyTest, EveryNumberOfTheTableReachesItsHandlerOrTheUnknownLine)
{
    // A record of no family: the handled commands reach operations that do nothing.
    XDorvanDeviceProxy plain (new XDeviceID());
    plain.XobjectInitialize();
    // Further numbers tried besides those of the table. One that appears in both lists is merely
    // tried twice.
    std::vector<int> numbers { -1, 28, 29, 33, 34, 35, 45, 99, 102 };
    for (const auto& row : morixtest::remoteCommandTable())
        numbers.insert (numbers.end(), row.numbers.begin(), row.numbers.end());

    const juce::var arguments[8] { 1, 2, 3, 4, 5, 6, 7, 8 };
    for (int number : numbers)
    {
        for (int count = 0; count <= 8; ++count)
        {
            // What this class does not take goes unchanged to the older family's proxy.
            bool handled = false;
            // The number and the argument count must match together, in either of the two classes.
            for (const auto& row : morixtest::remoteCommandTable())
                handled = handled || row.handles ("XDorvanDeviceProxy", number, count) || row.handles ("XHalvorinDeviceProxy", number, count);
            // Cleared for each call, so a line left by an earlier one cannot satisfy the check.
            log.clear();
            const bool result = plain.XperformRemoteCommandWith (number, arguments, count);
            const auto unknown = error ("XBaseProxy->XperformRemoteCommand: unknown command with " + std::to_string (count)
                                        + " argument :" + std::to_string (number));
            // Checks both directions: an unhandled call must log the line, and a handled one must
            // not.
            EXPECT_EQ (hasLine (log, unknown), ! handled) << number << " with " << count;
            // The result is checked only for unhandled calls; what a handled command returns on
            // such a record is left open.
            if (! handled)
                EXPECT_FALSE (result) << number << " with " << count;
        }
    }
    EXPECT_TRUE (framesFrom (0).empty());
}

TEST_F (DorvanProxyTest, TheStatusWordFollowsUpgradingAndAsksForInformationWhenBitEightFalls)
{
    ActionRecorder actions (*proxy);
    ChangeCounter changes (*proxy);
    // Counts from the first frame of the test, so the devInfos column below is a running total and
    // not a number per step.
    const auto countDevInfos = [this]
    {
        const auto frames = framesFrom (0);
        return std::count (frames.begin(), frames.end(), devInfo);
    };

    // The record starts with the word 0, so setting 0 is no change: false, and no letter.
    EXPECT_FALSE (proxy->XsetDeviceStatusFlags (0));
    EXPECT_EQ (actions.take(), "");

    // 0x140 is bit 8 (0x100) plus bit 6 (0x40). Going to 0x040 drops only bit 8, which sends the
    // one request while the device still counts as upgrading. 0x001 then drops bit 6, which ends
    // the upgrade and posts a change message but no second request.
    const struct { juce::uint32 word; bool upgrading; int changeMessages; long devInfos; } steps[] = {
        { 0x140, true, 1, 0 },    // bit 6 rises (with bit 8): upgrading
        { 0x140, true, 0, 0 },    // the same word: nothing
        { 0x040, true, 0, 1 },    // bit 8 falls: one request
        { 0x041, true, 0, 1 },    // another bit: nothing more
        { 0x001, false, 1, 1 },   // bit 6 falls
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.word);
        // Has to be worked out before the call, which stores the new word.
        const bool same = proxy->XgetDeviceID()->XgetStatusWord() == step.word;
        EXPECT_EQ (proxy->XsetDeviceStatusFlags (step.word), ! same);
        EXPECT_EQ (actions.take(), same ? "" : "e");
        EXPECT_EQ (changes.take(), step.changeMessages);
        EXPECT_EQ (proxy->XisUpgrading(), step.upgrading);
        EXPECT_EQ (countDevInfos(), step.devInfos);
    }
}

// A device back from an upgrade, online throughout: the upgrading bit
// falling queues the online check, which reads the device's information;
// refused once (the device has only just restarted), it is asked again
// after the pause, and no further check asks again. A check while the device
// still upgrades reads nothing.
TEST_F (DorvanProxyTest, TheOnlineCheckReadsADeviceBackFromAnUpgradeUntilItAnswers)
{
    const auto countDevInfos = [this]
    {
        const auto frames = framesFrom (0);
        return std::count (frames.begin(), frames.end(), devInfo);
    };
    proxy->XsetDeviceOnlineStatus (true);
    // Lets the work queued by going online finish first, so that it cannot mix with the checks
    // below.
    ASSERT_TRUE (morixtest::drainProxyPool());
    // Bit 6 alone, without bit 8: its later fall must not send the request tied to bit 8, which
    // would spoil the count.
    EXPECT_TRUE (proxy->XsetDeviceStatusFlags (0x40));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE));
    EXPECT_EQ (countDevInfos(), 0) << "read while upgrading";
    // The check during the upgrade must leave the information marked as due, or the check after
    // the upgrade would have nothing to do.
    EXPECT_TRUE (proxy->XisUpgradeInfoDue());

    // Refuses one information request only, so the second attempt succeeds.
    fake.failNext (0, "DevInfo");
    const auto slept = clock.totalSleptMs();
    EXPECT_TRUE (proxy->XsetDeviceStatusFlags (0));
    ASSERT_TRUE (morixtest::drainProxyPool());
    // The refused request plus the one that was answered.
    EXPECT_EQ (countDevInfos(), 2);
    // Two attempts have one gap between them, so exactly one pause is added to the slept time.
    EXPECT_EQ (clock.totalSleptMs() - slept, XDorvanDeviceProxy::XUPGRADE_INFO_PAUSE_MS);
    EXPECT_FALSE (proxy->XisUpgradeInfoDue());
    EXPECT_EQ (proxy->XgetStatusValue(), 1);

    // The due mark is gone, so a further check succeeds without sending anything.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE));
    EXPECT_EQ (countDevInfos(), 2) << "read again";
}

// Reads the record through the proxy's getters, one group after the other on the same record, so
// later groups see what earlier ones stored.
TEST_F (DorvanProxyTest, TheViewsReadTheRecord)
{
    record().XsetVersion ("3.1.0");
    record().XsetMainVersion ("2.4-7");
    EXPECT_EQ (proxy->XgetFirmwareVersionText(), "CPU (3.1.0) Main Board (2.4-7)");
    EXPECT_EQ (proxy->XgetVersionText(), "CPU (3.1.0) Main Board (2.4-7)");

    // Passwords: none on the device accepts any local one.
    EXPECT_TRUE (proxy->XsetLocalPassword ("anything", false));
    EXPECT_TRUE (proxy->XisPasswordAccepted());
    EXPECT_FALSE (proxy->XisPasswordProtected());
    record().XsetPassword ("Dev1");
    EXPECT_FALSE (proxy->XisPasswordAccepted());
    EXPECT_FALSE (proxy->XsetLocalPassword ("dev1", false)) << "exact, case-sensitive";
    // With true as the second argument the text is stored although it does not match the device's
    // password; the call before, with false, reported the mismatch.
    EXPECT_TRUE (proxy->XsetLocalPassword ("dev1", true));
    EXPECT_EQ (proxy->XgetLocalPassword(), "dev1");
    EXPECT_TRUE (proxy->XsetLocalPassword ("Dev1", false));
    EXPECT_TRUE (proxy->XisPasswordAccepted());

    // REMOTE, with a change message.
    ChangeCounter changes (*proxy);
    EXPECT_FALSE (proxy->XisRemoteDevice());
    proxy->XsetRemoteDevice (true);
    EXPECT_TRUE (proxy->XisRemoteDevice());
    EXPECT_TRUE (record().XisRemote());
    EXPECT_EQ (changes.take(), 1);

    // Network settings reported by the device.
    ActionRecorder actions (*proxy);
    // Returns whether anything changed: the same four values a second time give false and no
    // letter.
    EXPECT_TRUE (proxy->XupdateNetworkSettings ("10.1.2.3", "10.1.2.254", "255.255.0.0", true));
    EXPECT_EQ (actions.take(), "a");
    EXPECT_FALSE (proxy->XupdateNetworkSettings ("10.1.2.3", "10.1.2.254", "255.255.0.0", true));
    EXPECT_EQ (actions.take(), "");
    EXPECT_EQ (record().XgetIPAddressText(), "10.1.2.3");
    EXPECT_EQ (XUtility::XipAddressToString (record().XgetGateway()), "10.1.2.254");
    EXPECT_EQ (XUtility::XipAddressToString (record().XgetSubnetMask()), "255.255.0.0");
    EXPECT_EQ (record().XgetBroadcastAddressText(), "10.1.255.255");
    EXPECT_TRUE (record().XgetDHCP());
    // A text that is no address leaves that address alone.
    EXPECT_TRUE (proxy->XupdateNetworkSettings ("10.1.2.4", "gateway?", "255.255.0.0", true));
    EXPECT_EQ (record().XgetIPAddressText(), "10.1.2.4");
    EXPECT_EQ (XUtility::XipAddressToString (record().XgetGateway()), "10.1.2.254");

    // Audio-network interfaces and time settings.
    const juce::uint8 mac[6] { 1, 2, 3, 4, 5, 6 }, ip[4] { 10, 9, 8, 7 }, dns[4] { 1, 1, 1, 1 };
    // The index matches the digit in the getter's name: 2 is read by XgetDanteDeviceMac2, 1 by
    // XgetDanteDeviceIp1.
    record().XsetDanteMACAddress (2, mac);
    record().XsetDanteIPAddress (1, ip);
    record().XsetDNSAddress (dns);
    record().XsetNTP (true);
    record().XsetTimeZone ("UTC-05:00");
    EXPECT_TRUE (std::equal (mac, mac + 6, proxy->XgetDanteDeviceMac2()));
    EXPECT_TRUE (std::equal (ip, ip + 4, proxy->XgetDanteDeviceIp1()));
    EXPECT_TRUE (std::equal (dns, dns + 4, proxy->XgetDNSIp()));
    EXPECT_TRUE (proxy->XisNTPEnabled());
    EXPECT_EQ (proxy->XgetTimeZone(), "UTC-05:00");

    // A record of another family answers nothing.
    XDorvanDeviceProxy other (new XHalvorinDeviceID());
    // The getters need a record of their own family. With another one they give an empty text,
    // false or a null pointer, so callers of XgetDNSIp must be ready for null.
    EXPECT_EQ (other.XgetFirmwareVersionText(), "");
    EXPECT_FALSE (other.XsetLocalPassword ("x", true));
    EXPECT_EQ (other.XgetDNSIp(), nullptr);
    EXPECT_FALSE (other.XupdateNetworkSettings ("10.0.0.1", "", "", false));
}

// Passwords go through the record, the local setting, an accepted command and a refused one, each
// with its own text, so a failure names the path that wrote it.
TEST_F (DorvanProxyTest, NoPasswordReachesTheLog)
{
    XUtility::XsetLogThreshold (4);
    record().XsetPassword ("DevicePW1");
    proxy->XsetLocalPassword ("LocalPW22", false);
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XSET_DEVICE_PASSWORD, "NewPW333"));
    fake.setMode (0, FakeDorvanFarm::Mode::error);
    // The refused command matters most here: a failure writes a log line about the very request
    // that carried the password.
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XSET_DEVICE_PASSWORD, "NewPW444"));
    proxy->XsetDeviceOnlineStatus (true);
    proxy->XsetDeviceOnlineStatus (false);
    // Background work may still be logging; it has to finish before the file is read.
    ASSERT_TRUE (morixtest::drainProxyPool());
    const auto text = XUtility::XgetLogFile().loadFileAsString();
    // Shows that the log was really written and read. On an empty text the checks below would pass
    // without proving anything.
    EXPECT_TRUE (text.contains ("XsendTCPStringCommand")) << "the refusal was logged";
    for (const char* secret : { "DevicePW1", "LocalPW22", "NewPW333", "NewPW444" })
        EXPECT_FALSE (text.contains (secret)) << secret;
}
