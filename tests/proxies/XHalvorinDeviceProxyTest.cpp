// The older-family device proxy: its remote commands and the messages each
// puts on the wire, the answers to the views, the firmware check, passwords,
// the TCP and UDP network tests and the clock, against the real service and
// the fake device.
#include "HalvorinProxyFixture.h"
#include "definitions/XDeviceModelDefinition.h"
#include "core/object/XBaseObject.h"
#include "net/XBernowFirmware.h"
#include "net/XBernowNetworkConfig.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "proxies/XRemoteCommands.h"
#include "support/RemoteCommandTable.h"
#include <functional>
#include <map>
#include <set>

using namespace halvorinproxytest;
using C = XHalvorinCPUCommands;
using R = XRemoteCommands;
using Frame = FakeHalvorinDevice::Frame;
using State = FakeHalvorinDevice::State;

namespace
{
    // A frame too short for the asked field gives an empty string instead of reading past its end,
    // so the comparison with the expected text fails cleanly. With 58 bytes, a field of 32 at
    // offset 25 ends at 57 and is accepted.
    std::string text (const Frame& f, size_t at, size_t width)
    {
        return at + width <= f.bytes.size() ? std::string (f.bytes.begin() + (long) at, f.bytes.begin() + (long) (at + width)) : std::string();
    }

    // One row of a command table: the command, what the fake must have got,
    // the result and the action letters.
    struct CommandRow
    {
        // Goes to SCOPED_TRACE, so a failure inside the shared loop still tells which row it
        // belongs to.
        const char* name;
        // Runs later, inside runRows, so whatever the lambda needs must be captured by value or
        // outlive the table.
        std::function<bool (XHalvorinDeviceProxy&)> run;
        // Compared as a whole vector: an extra, missing or swapped command fails the row.
        std::vector<juce::uint16> tcp;                 // command words over TCP, in order
        std::vector<juce::uint16> udp;                 // over UDP
        bool result;
        // One letter for each action the proxy broadcast while the row ran, in order; an empty
        // string demands that nothing was broadcast.
        const char* actions;
        // May be left empty. It receives the TCP frames of this row, the state of the fake after
        // the command and the proxy itself; UDP frames are not handed over.
        std::function<void (const std::vector<Frame>& tcp, const State&, const XHalvorinDeviceProxy&)> check;
    };
}

// Adds a table runner to the fixture. The rows of one table share the proxy and the fake device,
// so each row starts from what the earlier ones left behind and their order matters.
class HalvorinCommandTest : public HalvorinProxyTest
{
protected:
    void runRows (const std::vector<CommandRow>& rows)
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            // A fresh recorder for each row, attached before the command runs, keeps the letters
            // of one row out of the next.
            ActionRecorder actions (*proxy);
            // Marks the place in the frame log where this row begins; the comparisons below look
            // only at frames from here on.
            const size_t before = frameCount();
            EXPECT_EQ (row.run (*proxy), row.result);
            // UDP frames reach the fake on their own time, so the expected number is awaited
            // before the two command lists are compared.
            EXPECT_TRUE (waitForUdp (before, row.udp.size()));
            EXPECT_EQ (commandsFrom (before, true), row.tcp);
            EXPECT_EQ (commandsFrom (before, false), row.udp);
            EXPECT_EQ (actions.take(), juce::String (row.actions));
            if (row.check)
                row.check (framesFrom (before, true), fake.state (device), *proxy);
        }
    }
};

// The table goes through the overload without an argument. Command 0 is the one row here that puts
// the same word on both transports; command 12 sends nothing and only changes the proxy's own
// state.
TEST_F (HalvorinCommandTest, CommandsWithoutArgumentsReachTheirOperations)
{
    // The device's clock is what the proxy sent; read back it lies within the window.
    record().XsetStateFlags (XHalvorinDeviceProxy::XALERT_CLOCK_OFF | XHalvorinDeviceProxy::XALERT_CLOCK_AHEAD, true);
    // Taken once, before the rows run. Row 25 compares the sent text with it to the second, so the
    // time must stand still until then.
    const auto now = XUtility::XgetCurrentTimeText();
    // Builds the function for a row: the command number is stored in the closure and the proxy is
    // supplied when runRows calls it.
    const auto run = [] (int command) { return [command] (XHalvorinDeviceProxy& p) { return p.XperformRemoteCommand (command); }; };
    runRows ({
        { "0 reset", run (R::XRESET_DEVICE), { C::XRESET_DEVICE }, { C::XRESET_DEVICE }, true, "", {} },
        { "9 TCP test", run (R::XTCP_TEST), { C::XPROXY_COMMAND }, {}, true, "g",
          [] (const auto&, const State&, const XHalvorinDeviceProxy& p) { EXPECT_EQ (p.XgetTcpTestState(), 2); } },
        { "10 UDP test", run (R::XUDP_TEST), {}, { C::XUDP_TEST }, true, "h",
          [] (const auto&, const State&, const XHalvorinDeviceProxy& p) {
              // State 1 with a wait of 0 means that a probe is out and no tick has passed yet. The
              // answer is not part of this row.
              EXPECT_EQ (p.XgetUdpTestState(), 1);
              EXPECT_EQ (p.XgetUdpWait(), 0);
              EXPECT_EQ (p.XgetProbesSent(), 1);
          } },
        { "12 stop the continuous test", run (R::XSTOP_CONTINUOUS_UDP_TEST), {}, {}, true, "h",
          [] (const auto&, const State&, const XHalvorinDeviceProxy& p) {
              // The row before left a single test waiting in state 1, so the 0 shows that the stop
              // command also ends a test that is not continuous.
              EXPECT_EQ (p.XgetUdpTestState(), 0);
              EXPECT_FALSE (p.XisContinuousUdpTest());
          } },
        { "16 clear data", run (R::XCLEAR_DEVICE_DATA), { C::XPROXY_SIMPLE_COMMAND }, {}, true, "b",
          [] (const auto&, const State&, const XHalvorinDeviceProxy& p) { EXPECT_EQ (p.XgetStatusValue(), 3); } },
        { "25 clock", run (R::XSYNC_DEVICE_CLOCK), { C::XSET_RTC, C::XREAD_RTC }, {}, true, "ff",
          [now] (const auto& frames, const State& st, const XHalvorinDeviceProxy& p) {
              // The command's data begins at byte 25 of the frame, and a time such as "2000-01-02
              // 03:04:05" takes 19 characters.
              EXPECT_EQ (text (frames[0], 25, 19), now.toStdString());
              EXPECT_EQ (st.clock, now.toStdString());
              // Both clock alerts were raised before the table ran. The read-back lies within the
              // window, so both are cleared, and each cleared bit accounts for one letter f.
              EXPECT_EQ (p.XgetDeviceID()->XgetStateFlags(), 0u);
          } },
    });
}

TEST_F (HalvorinCommandTest, CommandsWithOneArgumentReachTheirOperations)
{
    // The juce::var arguments below hold a counted reference to this object, and the Ptr keeps it
    // alive for the whole test as well.
    XBernowNetworkConfig::Ptr config (new XBernowNetworkConfig());
    config->ipAddress = { 10, 0, 0, 5 };
    config->gateway = { 10, 0, 0, 1 };
    config->subnetMask = { 255, 255, 255, 0 };
    config->dhcp = 1;
    // The two audio networks are filled unevenly on purpose of the checks below: address in the
    // first, gateway and DHCP in the second. Values landing in the wrong interface would then
    // show.
    config->audioNetworkIPAddress[0] = { 10, 1, 0, 5 };
    config->audioNetworkGateway[1] = { 10, 2, 0, 1 };
    config->audioNetworkDHCP[1] = 1;
    XBernowFirmware::Ptr notKindOne (new XBernowFirmware());
    juce::String error;
    // The object is a valid firmware image of kind 2. It serves twice: as the wrong type of object
    // for command 5 and as the wrong kind of image for command 24. The 9 leaves out the
    // terminating zero of the literal.
    ASSERT_TRUE (notKindOne->XloadFirmwareData (2, juce::MemoryBlock ("zip-bytes", 9), "f.zip", error));

    // The argument is copied into the closure as a juce::var, so a bool, a text, a number or an
    // object all fit the same table.
    const auto run = [] (int command, juce::var argument) {
        return [command, argument] (XHalvorinDeviceProxy& p) { return p.XperformRemoteCommand (command, argument); };
    };
    // The raw pointer carries no length, so it must point to at least four bytes. The DNS row uses
    // it to fix the byte order: 0xC0A80102 splits into C0, A8, 01, 02 and must arrive as 192, 168,
    // 1, 2. That number is above the signed 32-bit maximum, which is why the row casts it to 64
    // bits.
    const auto sameBytes = [] (const juce::uint8* a, std::array<juce::uint8, 4> b) { return std::equal (b.begin(), b.end(), a); };
    runRows ({
        { "2 flash on", run (R::XFLASH_DEVICE, true), { C::XPROXY_ACTION }, {}, true, "",
          [] (const auto&, const State& st, const XHalvorinDeviceProxy&) { EXPECT_EQ (st.actions.at (13), 1); } },
        { "3 mute on", run (R::XMUTE_DEVICE, true), { C::XPROXY_ACTION_2 }, {}, true, "",
          [] (const auto&, const State& st, const XHalvorinDeviceProxy&) { EXPECT_EQ (st.actions.at (42), 1); } },
        { "3 mute off", run (R::XMUTE_DEVICE, false), { C::XPROXY_ACTION_2 }, {}, true, "",
          [] (const auto&, const State& st, const XHalvorinDeviceProxy&) { EXPECT_EQ (st.actions.at (42), 0); } },
        { "4 password", run (R::XSET_DEVICE_PASSWORD, "Pa55word"), { C::XSET_PASSWORD }, {}, true, "",
          [] (const auto& frames, const State&, const XHalvorinDeviceProxy&) { EXPECT_EQ (text (frames[0], 25, 8), "Pa55word"); } },
        { "5 network settings", run (R::XSET_NETWORK_CONFIG, juce::var (config.get())), { C::XSET_ETHERNET }, {}, true, "",
          [sameBytes] (const auto&, const State& st, const XHalvorinDeviceProxy&) {
              // Interface 0 of the device takes the main settings, while audio networks 0 and 1 of
              // the config become interfaces 1 and 2.
              EXPECT_TRUE (sameBytes (st.ethernet[0].ip, { 10, 0, 0, 5 }));
              EXPECT_TRUE (sameBytes (st.ethernet[0].gateway, { 10, 0, 0, 1 }));
              EXPECT_TRUE (sameBytes (st.ethernet[0].mask, { 255, 255, 255, 0 }));
              EXPECT_TRUE (st.ethernet[0].dhcp);
              EXPECT_TRUE (sameBytes (st.ethernet[1].ip, { 10, 1, 0, 5 }));
              // DHCP was never set for the first audio network, so the flag of the second must not
              // spill over into it.
              EXPECT_FALSE (st.ethernet[1].dhcp);
              EXPECT_TRUE (sameBytes (st.ethernet[2].gateway, { 10, 2, 0, 1 }));
              EXPECT_TRUE (st.ethernet[2].dhcp);
          } },
        { "5 with another object", run (R::XSET_NETWORK_CONFIG, juce::var (notKindOne.get())), {}, {}, false, "", {} },
        { "6 with an argument", run (R::XDEVICE_ONLINE, 7), {}, {}, true, "b",
          [] (const auto&, const State&, const XHalvorinDeviceProxy& p) { EXPECT_EQ (p.XgetStatusValue(), 1); } },
        { "11 continuous UDP test", run (R::XSTART_CONTINUOUS_UDP_TEST, "127.0.0.1"), {}, { C::XUDP_TEST }, true, "h",
          [] (const auto&, const State&, const XHalvorinDeviceProxy& p) {
              // Unlike the single test of command 10, this one takes the address of an interface,
              // keeps it, and stays marked as continuous after its first probe.
              EXPECT_TRUE (p.XisContinuousUdpTest());
              EXPECT_EQ (p.XgetUdpTestInterface(), "127.0.0.1");
              EXPECT_EQ (p.XgetProbesSent(), 1);
          } },
        { "23 with no firmware", run (R::XNETWORK_FIRMWARE, juce::var (config.get())), {}, {}, true, "", {} },
        { "24 with no firmware", run (R::XUSB_FIRMWARE, juce::var (config.get())), {}, {}, true, "", {} },
        { "24 with a firmware image of kind 2", run (R::XUSB_FIRMWARE, juce::var (notKindOne.get())), {}, {}, true, "", {} },
        { "26 DNS", run (R::XSET_DNS, (juce::int64) 0xC0A80102), { C::XSET_DNS }, {}, true, "",
          [sameBytes] (const auto&, const State& st, const XHalvorinDeviceProxy&) { EXPECT_TRUE (sameBytes (st.dns, { 192, 168, 1, 2 })); } },
    });
    EXPECT_EQ (fake.state (device).commandCounts.count (C::XSET_ETHERNET), 1u) << "the other object sent nothing";
}

TEST_F (HalvorinCommandTest, ANewNameIsSentAndTheDeviceAskedWhoItIsSoItsAnswerBringsTheName)
{
    // No other answer of the device carries its name: without the question the
    // console kept showing the old one.
    const auto udpCommands = [this] (size_t from) {
        // A set, because the question goes out once for each interface and the number of copies
        // depends on the machine. Only which commands were sent can be compared, not how often.
        std::set<juce::uint16> words;
        for (auto w : commandsFrom (from, false))
            words.insert (w);
        return words;
    };
    auto before = frameCount();
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XSET_DEVICE_NAME, "A name far longer than the thirty-two byte field"));
    ASSERT_EQ (commandsFrom (before, true), std::vector<juce::uint16> { C::XSET_DEVICE_NAME });
    const auto frames = framesFrom (before, true);
    // The first 32 characters end in the middle of "thirty", so the name is cut at the field width
    // rather than refused.
    EXPECT_EQ (text (frames[0], 25, 32), "A name far longer than the thirt");
    // 25 bytes stand before the name and one byte follows it: 25 + 32 + 1 = 58. The long text must
    // not make the frame grow.
    EXPECT_EQ (frames[0].bytes.size(), 26u + 32u);
    ASSERT_TRUE (waitForUdp (before, 1));
    EXPECT_EQ (udpCommands (before), std::set<juce::uint16> { C::XDEVICE_INFO });   // broadcast on every interface

    // A name the device refuses is not asked about. The broadcast above goes
    // out on every interface: its last copies are let arrive first.
    for (size_t seen = 0, now = frameCount(); seen != now; now = frameCount())
    {
        // The loop ends when a whole pass of 300 ms brings no new frame. A late copy of the first
        // question would otherwise be counted against the refused name.
        seen = now;
        morixtest::runMessageLoopFor (300);
    }
    fake.failNextCommand (C::XSET_DEVICE_NAME);
    before = frameCount();
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XSET_DEVICE_NAME, "Refused"));
    // The refusal comes from the device, so the name itself is still sent; what must be absent is
    // the question after it.
    EXPECT_EQ (commandsFrom (before, true), std::vector<juce::uint16> { C::XSET_DEVICE_NAME });
    // Gives a question sent by mistake the time to arrive. Without the pause the empty set below
    // would prove nothing.
    morixtest::runMessageLoopFor (200);
    EXPECT_TRUE (udpCommands (before).empty());
}

TEST_F (HalvorinCommandTest, TheTimeZoneCommandSetsTheZoneAndReadsTheSettingsBack)
{
    // Planted straight in the fake, past the proxy. When the proxy later reports 9, the value can
    // only have come from the settings read back after the command.
    fake.modifyState (device, [] (State& st) { st.dns[0] = 9; });
    // The same call serves both rows. The second run sends the same two messages but finds equal
    // settings, so it broadcasts no letter k.
    const auto run = [] (XHalvorinDeviceProxy& p) { return p.XperformRemoteCommand (R::XSET_TIME_ZONE, true, "UTC+08:00"); };
    runRows ({
        { "27 changed", run, { C::XSET_TIME_ZONE, C::XREAD_KESTUM_INFO }, {}, true, "k",
          [] (const auto& frames, const State& st, const XHalvorinDeviceProxy& p) {
              // The first data byte carries the NTP switch, the command's first argument; the zone
              // text is checked through the state of the fake.
              EXPECT_EQ (frames[0].bytes[25], 1);
              EXPECT_EQ (st.timeZone, "UTC+08:00");
              EXPECT_TRUE (p.XisNTPEnabled());
              EXPECT_EQ (p.XgetTimeZone(), "UTC+08:00");
              EXPECT_EQ (p.XgetDNSIp()[0], 9);
          } },
        { "27 again: nothing changed", run, { C::XSET_TIME_ZONE, C::XREAD_KESTUM_INFO }, {}, true, "", {} },
    });
    // A refused zone still reads the settings back, and fails.
    fake.queueTcpResults ({ 1 });
    EXPECT_FALSE (run (*proxy));
}

TEST_F (HalvorinProxyTest, EveryNumberOfTheTableReachesItsHandlerOrTheUnknownLine)
{
    // A record of no family: the handled commands reach operations that do nothing.
    XHalvorinDeviceProxy plain (new XDeviceID());
    plain.XobjectInitialize();
    // Numbers tried in addition to those of the table. One that is in both lists is merely run
    // twice.
    std::vector<int> numbers { -1, 28, 29, 33, 34, 35, 45, 99, 102 };
    for (const auto& row : morixtest::remoteCommandTable())
        numbers.insert (numbers.end(), row.numbers.begin(), row.numbers.end());
    // Pins the size of the shared table, so that a row added or dropped there is noticed here.
    EXPECT_EQ (morixtest::remoteCommandTable().size(), 37u);

    // Eight values are enough for the largest count tried; each call is told to use only the first
    // count of them.
    const juce::var arguments[8] { 1, 2, 3, 4, 5, 6, 7, 8 };
    for (int number : numbers)
    {
        bool handledSomewhere = false;
        for (int count = 0; count <= 8; ++count)
        {
            // Whether a command is handled depends on the number together with its argument count,
            // and several rows may carry the same number, so all rows are asked.
            bool handled = false;
            for (const auto& row : morixtest::remoteCommandTable())
                handled = handled || row.handles ("XHalvorinDeviceProxy", number, count);
            handledSomewhere = handledSomewhere || handled;
            // Cleared before each call, so that an unknown line found afterwards belongs to this
            // number and count.
            log.clear();
            const bool result = plain.XperformRemoteCommandWith (number, arguments, count);
            const auto unknown = error ("XBaseProxy->XperformRemoteCommand: unknown command with " + std::to_string (count)
                                        + " argument :" + std::to_string (number));
            // Checked in both directions: an unhandled pair must log the line, a handled pair must
            // not. For 28 with 3 arguments the line would end in "with 3 argument :28". The result
            // is checked only for unhandled pairs, since handled ones may also return false.
            EXPECT_EQ (hasLine (log, unknown), ! handled) << number << " with " << count;
            if (! handled)
                EXPECT_FALSE (result) << number << " with " << count;
        }
        (void) handledSomewhere;
    }
}

// The status change queues its command without an argument, and the proxy handles 6 only with one.
// The unknown line in the log is therefore the visible proof that the queued command was run.
TEST_F (HalvorinProxyTest, GoingOnlineOrOfflineQueuesCommandSixOrSeven)
{
    const auto unknown = [] (int n) { return error ("XBaseProxy->XperformRemoteCommand: unknown command with 0 argument :" + std::to_string (n)); };
    ActionRecorder actions (*proxy);
    proxy->XsetDeviceOnlineStatus (true);
    // Repeating the same status must do nothing: one log line is expected below, and the whole
    // test yields one letter c for going online and one for going offline.
    proxy->XsetDeviceOnlineStatus (true);
    // The queued command runs on the pool, so the pool must be empty before the log is read.
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { unknown (6) });
    proxy->XsetDeviceOnlineStatus (false);
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_TRUE (hasLine (log, unknown (7)));
    EXPECT_EQ (actions.take(), "cc");

    log.clear();
    {
        // While this object lives no processor can be created. The scope ends before the checks,
        // so the refusal touches this one status change.
        morixtest::ScopedProcessorRefusal refusal;
        proxy->XsetDeviceOnlineStatus (true);
    }
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { error ("XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!") });
    // The status itself is changed even though its command could not be queued.
    EXPECT_TRUE (proxy->XisOnline());
    proxy->XsetDeviceOnlineStatus (false);
}

TEST_F (HalvorinProxyTest, AFlipOfTheUpgradingFlagBroadcastsJ)
{
    ActionRecorder actions (*proxy);
    XHalvorinDeviceID changed;
    // Starting from a copy of the current record leaves the upgrading flag as the one difference,
    // so a single letter is expected.
    changed.XcopyFrom (record(), false);
    changed.XsetUpgrading (true);
    EXPECT_TRUE (proxy->XupdateDeviceID (changed));
    EXPECT_EQ (actions.take(), "j");
    EXPECT_TRUE (proxy->XisUpgrading());

    // The flag is still set, now on both sides. Only the name differs, which gives d and no second
    // j.
    changed.XsetName ("Renamed");
    EXPECT_TRUE (proxy->XupdateDeviceID (changed));
    EXPECT_EQ (actions.take(), "d");
}

TEST_F (HalvorinProxyTest, TheVersionTextNamesAllThreeBoards)
{
    record().XsetVersion ("1.2");
    record().XsetAnalogBoard (3, 4);
    record().XsetPanel (5, 6);
    EXPECT_EQ (proxy->XgetFirmwareVersionText(), "Digital(1.2) Analog(3:4) Panel(5:6)");
    EXPECT_EQ (proxy->XgetVersionText(), "Digital(1.2) Analog(3:4) Panel(5:6)");
    // 255 is printed like any other number; it does not hide the board.
    record().XsetAnalogBoard (255, 0);
    EXPECT_EQ (proxy->XgetFirmwareVersionText(), "Digital(1.2) Analog(255:0) Panel(5:6)");

    // A plain XDeviceID is not the record this proxy works with, and the text stays empty instead
    // of showing zeros.
    XHalvorinDeviceProxy other (new XDeviceID());
    EXPECT_EQ (other.XgetFirmwareVersionText(), "");
}

TEST_F (HalvorinProxyTest, TheFirmwareCheckSetsTheMinorOrMajorBit)
{
    // The shipped 2 x 2 processor: its model's firmware is 5_4_1.
    ShippedDefinitions definitions;
    auto* definition = definitions.older ("OLD_HV46900");
    ASSERT_NE (definition, nullptr);
    ASSERT_NE (definition->XgetDeviceModelDefinition(), nullptr);
    // The rows below are worked out against this version. If the shipped definition moves on, the
    // test stops here rather than failing row by row.
    ASSERT_EQ (definition->XgetDeviceModelDefinition()->XgetCPUFirmwareVersion(), "5_4_1");

    // Against 5.4.1, version 5.4.0 has the same first number and is a minor step behind, while
    // 4.9.9 has a lower first number and is a major one. An empty version counts as major, and an
    // equal or newer one sets neither bit.
    const struct { const char* current; bool minor, major; } rows[] = {
        { "5.4.0", true, false }, { "4.9.9", false, true }, { "5.4.1", false, false }, { "", false, true }, { "5.4.2", false, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.current);
        // The opposite state first, so that every row must change both bits.
        record().XsetStateFlags (XHalvorinDeviceProxy::XALERT_FIRMWARE_MINOR, ! row.minor);
        record().XsetStateFlags (XHalvorinDeviceProxy::XALERT_FIRMWARE_MAJOR, ! row.major);
        record().XsetVersion (row.current);
        ActionRecorder actions (*proxy);
        proxy->XsetHalvorinDefinitionCache (definition);
        // The reading call takes the number of the bit, 2 for minor and 3 for major, where the
        // setting call above takes a mask.
        EXPECT_EQ (record().XisStateFlagSet (2), row.minor);
        EXPECT_EQ (record().XisStateFlagSet (3), row.major);
        // Both bits were turned round beforehand, so each row changes both and yields one f for
        // each.
        EXPECT_EQ (actions.take(), "ff");
    }

    // An identity update that changed something checks again.
    XHalvorinDeviceID newer;
    newer.XcopyFrom (record(), false);
    // The definition is still the one from the loop, so 5.3.9 is measured against 5.4.1: same
    // first number, older, hence the minor bit.
    newer.XsetVersion ("5.3.9");
    EXPECT_TRUE (proxy->XupdateDeviceID (newer));
    EXPECT_TRUE (record().XisStateFlagSet (2));

    // Without a device model nothing is required.
    const auto unknownModel = olderDefinition ("BOOT_ID=\"0x4999\"");
    // The minor bit is set at this point, so the checks show that a definition without a model
    // clears it.
    proxy->XsetHalvorinDefinitionCache (unknownModel.get());
    EXPECT_FALSE (record().XisStateFlagSet (2));
    EXPECT_FALSE (record().XisStateFlagSet (3));
}

TEST_F (HalvorinProxyTest, TheTileAndCountsComeFromTheDefinition)
{
    // The shipped 2 x 2 processor with its Dante interface (16 network
    // channels each way) and the tile of its model.
    ShippedDefinitions definitions;
    auto* definition = definitions.older ("OLD_HV46900");
    ASSERT_NE (definition, nullptr);
    ASSERT_NE (definition->XgetDeviceModelDefinition(), nullptr);
    // These are the values the proxy falls back on while it has no definition; the dimension is
    // then 0.
    EXPECT_EQ (proxy->XgetNetworkViewId(), 410000);
    EXPECT_EQ (proxy->XgetDeviceImageKey(), "device_default_png");
    EXPECT_EQ (proxy->XgetDeviceModelName(), "HAL-1");
    EXPECT_EQ (proxy->XgetIODimension (4, 0), 0);

    proxy->XsetHalvorinDefinitionCache (definition);
    EXPECT_EQ (proxy->XgetNetworkViewId(), 400002);
    EXPECT_EQ (proxy->XgetDeviceImageKey(), "Halvorin_DSP_png");
    EXPECT_EQ (proxy->XgetDeviceModelName(), "Halvorin 469 DSP 2 x 2");
    EXPECT_EQ (proxy->XgetDefinitionBootID(), 0x2020);
    EXPECT_EQ (proxy->XgetDefinitionBaseName(), "HV46900");
    EXPECT_EQ (proxy->XgetCapabilities(), definition);
    // The last three rows ask for a direction or type the definition has no count for, and must
    // give 0 rather than an error.
    const struct { int type, direction, count; } counts[] = {
        { 4, 0, 2 }, { 4, 1, 2 }, { 2, 0, 16 }, { 2, 1, 16 }, { 5, 0, 4 }, { 5, 1, 2 }, { 4, 2, 0 }, { 3, 0, 0 }, { 0, 1, 0 },
    };
    for (const auto& c : counts)
        EXPECT_EQ (proxy->XgetIODimension (c.type, c.direction), c.count) << c.type << "/" << c.direction;

    const auto noModel = olderDefinition ("BOOT_ID=\"0x4999\"");
    proxy->XsetHalvorinDefinitionCache (noModel.get());
    // A definition alone is not enough: without a model the view number returns to the fallback
    // seen at the start.
    EXPECT_EQ (proxy->XgetNetworkViewId(), 410000);
}

TEST_F (HalvorinProxyTest, TheLocalPasswordIsStoredAndCheckedAgainstTheDevicePassword)
{
    // The comparison is case-sensitive. With skip the call succeeds although the password is
    // wrong, yet the password is still not accepted. An empty device password accepts whatever is
    // entered.
    const struct { const char* device; const char* local; bool skip, result, accepted; } rows[] = {
        { "Secret", "Secret", false, true, true },
        { "Secret", "secret", false, false, false },
        { "Secret", "Other", true, true, false },
        { "", "Anything", false, true, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.device) + "/" + row.local);
        record().XsetPassword (row.device);
        EXPECT_EQ (proxy->XsetLocalPassword (row.local, row.skip), row.result);
        // The entered text is kept even when it does not match.
        EXPECT_EQ (proxy->XgetLocalPassword(), row.local);
        EXPECT_EQ (proxy->XisPasswordAccepted(), row.accepted);
        EXPECT_EQ (proxy->XisLoggedIn(), row.accepted);
        EXPECT_EQ (proxy->XisPasswordProtected(), std::string (row.device).size() > 0);
    }
    XHalvorinDeviceProxy other (new XDeviceID());
    // Without the proper record even skip does not help, and nothing is stored.
    EXPECT_FALSE (other.XsetLocalPassword ("x", true));
    EXPECT_EQ (other.XgetLocalPassword(), "");
}

TEST_F (HalvorinProxyTest, NoPasswordReachesTheLog)
{
    XUtility::XsetLogThreshold (4);
    record().XsetPassword ("DevicePW1");
    proxy->XsetLocalPassword ("LocalPW22", false);
    // One refusal for each of the two commands below, so that both take their failure path and log
    // it.
    fake.queueTcpResults ({ 1, 1 });
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XSET_DEVICE_PASSWORD, "NewPW333"));
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XSET_DEVICE_NAME, "Name"));
    proxy->XsetDeviceOnlineStatus (true);
    proxy->XsetDeviceOnlineStatus (false);
    // The two status changes log from the pool as well; their lines must be in the file before it
    // is read.
    ASSERT_TRUE (morixtest::drainProxyPool());
    const auto text = XUtility::XgetLogFile().loadFileAsString();
    // Shows that logging took place at all. Without it an empty file would pass the checks for the
    // passwords.
    EXPECT_TRUE (text.contains ("XsendDevicePasswordChangeRequest")) << "the failure was logged";
    for (const char* secret : { "DevicePW1", "LocalPW22", "NewPW333" })
        EXPECT_FALSE (text.contains (secret)) << secret;
}

TEST_F (HalvorinProxyTest, TheTcpTestPassesOrFails)
{
    ActionRecorder actions (*proxy);
    // The queue holds one refusal, so the first test ends in state 3 and the second, answered
    // normally, in state 2.
    fake.queueTcpResults ({ 1 });
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XTCP_TEST));
    EXPECT_EQ (proxy->XgetTcpTestState(), 3);
    EXPECT_EQ (actions.take(), "g");
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XTCP_TEST));
    EXPECT_EQ (proxy->XgetTcpTestState(), 2);
}

TEST_F (HalvorinProxyTest, AProbeWithoutUdpClientFails)
{
    // With the clients stopped the probe cannot leave.
    service->XstopNetworkClients();
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XUDP_TEST));
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { error ("XHalvorinService->XperformUdpTest: UDP Client not available. Send Aborted!") });
    // The test ends as failed at once: nothing is awaited, and the unsent probe is not counted.
    // The views are still told with one h.
    EXPECT_EQ (proxy->XgetUdpTestState(), 3);
    EXPECT_EQ (proxy->XgetUdpWait(), -1);
    EXPECT_EQ (proxy->XgetProbesSent(), 0);
    EXPECT_EQ (actions.take(), "h");
}

TEST_F (HalvorinProxyTest, AnswersCountInTheBucketOfTheirRoundTrip)
{
    ASSERT_TRUE (proxy->XperformRemoteCommand (R::XSTART_CONTINUOUS_UDP_TEST, "127.0.0.1"));
    // Attached after the start, so the letter of the start itself is not collected.
    ActionRecorder actions (*proxy);
    // The delays sit at the edges of the buckets. 0 and 1 share bucket 0, 2 opens bucket 1, 3000
    // still falls in the last bucket, 12, and 3001 is over range, written here as -1.
    const struct { int delay, bucket; } rows[] = { { 4, 3 }, { 3000, 12 }, { 3001, -1 }, { 0, 0 }, { 1, 0 }, { 2, 1 }, { 1000, 10 } };
    int answers = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.delay);
        ASSERT_EQ (proxy->XgetUdpWait(), 0) << "a probe is out";
        // The counters keep growing over the rows, so each row is compared with a snapshot taken
        // just before its answer.
        const auto histogram = [&] { std::vector<int> h; for (int b = 0; b < 13; ++b) h.push_back (proxy->XgetResponseCount (b)); return h; }();
        const int overRange = proxy->XgetOverRangeCount();
        // The test clock is moved instead of waiting, which makes the round trip exactly the delay
        // of the row.
        clock.advance (row.delay);
        ASSERT_TRUE (fake.sendCommand (device, C::XUDP_TEST_REPLY, service->XgetMainPort()));
        // The answer comes in through a real socket, so its effect has to be awaited before any
        // counter is read.
        ASSERT_TRUE (nettest::waitUntil ([&] { return proxy->XgetAnswersReceived() == answers + 1; }, 10000));
        ++answers;
        auto expected = histogram;
        if (row.bucket >= 0)
            ++expected[(size_t) row.bucket];
        // All 13 buckets are compared, so an answer counted twice or in a neighbouring bucket is
        // caught.
        for (int b = 0; b < 13; ++b)
            EXPECT_EQ (proxy->XgetResponseCount (b), expected[(size_t) b]) << "bucket " << b << " over " << proxy->XgetOverRangeCount();
        EXPECT_EQ (proxy->XgetOverRangeCount(), overRange + (row.bucket < 0 ? 1 : 0));
        // -1 means that no answer is awaited.
        EXPECT_EQ (proxy->XgetUdpWait(), -1);
        EXPECT_EQ (actions.take(), "h");
        // The next tick sends the next probe.
        const size_t before = frameCount();
        proxy->timerCallback();
        // The next row answers this probe, so it must be out before the clock moves again.
        ASSERT_TRUE (waitForUdp (before, 1));
    }
    // One probe from the start and one from the tick after each of the seven answers.
    EXPECT_EQ (proxy->XgetProbesSent(), 8);

    // An answer while none is awaited is ignored.
    proxy->XperformRemoteCommand (R::XSTOP_CONTINUOUS_UDP_TEST);
    proxy->XperformRemoteCommand (R::XSTART_CONTINUOUS_UDP_TEST, "127.0.0.1");
    ASSERT_TRUE (fake.sendCommand (device, C::XUDP_TEST_REPLY, service->XgetMainPort()));
    // Seven answers had been counted before; a total of 1 shows that starting again cleared the
    // counter.
    ASSERT_TRUE (nettest::waitUntil ([&] { return proxy->XgetAnswersReceived() == 1; }, 10000));
    actions.take();
    // The relay counts answers as they come in, even those the proxy ignores. Waiting on it makes
    // sure that the second answer has really arrived before the proxy's count is found unchanged.
    const int received = relay.answers.load();
    ASSERT_TRUE (fake.sendCommand (device, C::XUDP_TEST_REPLY, service->XgetMainPort()));
    ASSERT_TRUE (nettest::waitUntil ([&] { return relay.answers.load() == received + 1; }, 10000));
    EXPECT_EQ (proxy->XgetAnswersReceived(), 1);
    EXPECT_EQ (actions.take(), "");
}

TEST_F (HalvorinProxyTest, ASingleTestWithoutAnswerFailsOnTheSixtySecondTick)
{
    ASSERT_TRUE (proxy->XperformRemoteCommand (R::XUDP_TEST));
    ActionRecorder actions (*proxy);
    // The ticks are given by hand, so no real time passes. Each adds one to the wait: after 61 the
    // test is still running, and the next tick ends it.
    for (int tick = 1; tick <= 61; ++tick)
        proxy->timerCallback();
    EXPECT_EQ (proxy->XgetUdpTestState(), 1);
    EXPECT_EQ (proxy->XgetUdpWait(), 61);
    EXPECT_EQ (actions.take(), "");
    proxy->timerCallback();
    EXPECT_EQ (proxy->XgetUdpTestState(), 3);
    EXPECT_EQ (proxy->XgetUdpWait(), -1);
    EXPECT_EQ (actions.take(), "h");
    proxy->timerCallback();
    EXPECT_EQ (proxy->XgetProbesSent(), 1) << "a single test sends no second probe";

    // Answered in time, a single test passes.
    ASSERT_TRUE (proxy->XperformRemoteCommand (R::XUDP_TEST));
    ASSERT_TRUE (fake.sendCommand (device, C::XUDP_TEST_REPLY, service->XgetMainPort()));
    ASSERT_TRUE (nettest::waitUntil ([&] { return proxy->XgetUdpTestState() == 2; }, 10000));
    EXPECT_EQ (proxy->XgetUdpWait(), -1);
}

TEST_F (HalvorinProxyTest, AContinuousTestAgainstASilentDeviceLosesAProbeEveryFiveTicks)
{
    // Taken before the start, so that the first probe is included in the frames counted at the
    // end.
    const size_t before = frameCount();
    ASSERT_TRUE (proxy->XperformRemoteCommand (R::XSTART_CONTINUOUS_UDP_TEST, "127.0.0.1"));
    ActionRecorder actions (*proxy);
    std::vector<int> lostAt;
    for (int tick = 1; tick <= 20; ++tick)
    {
        const int lost = proxy->XgetProbesLost();
        proxy->timerCallback();
        if (proxy->XgetProbesLost() != lost)
            lostAt.push_back (tick);
    }
    // The fifth tick without an answer gives the probe up and sends the next one within the same
    // tick. After 20 ticks 4 probes are lost and 5 are sent, and each lost one also counts as over
    // range.
    EXPECT_EQ (lostAt, (std::vector<int> { 5, 10, 15, 20 }));
    EXPECT_EQ (proxy->XgetOverRangeCount(), 4);
    EXPECT_EQ (proxy->XgetProbesSent(), 5);
    EXPECT_EQ (proxy->XgetAnswersReceived(), 0);
    EXPECT_TRUE (waitForUdp (before, 5));
    EXPECT_EQ (actions.take(), "hhhh");

    // Command 12 stops it: no further probe.
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XSTOP_CONTINUOUS_UDP_TEST));
    EXPECT_EQ (actions.take(), "h");
    for (int tick = 0; tick < 10; ++tick)
        proxy->timerCallback();
    EXPECT_EQ (proxy->XgetProbesSent(), 5);
    EXPECT_EQ (proxy->XgetUdpTestState(), 0);
    // Leaves time for a stray probe to reach the fake before the total is compared.
    juce::Thread::sleep (50);
    EXPECT_EQ (framesFrom (before, false).size(), 5u);
}

TEST_F (HalvorinProxyTest, TheClockWindowIsExclusiveAndAheadIsFlagged)
{
    const auto now = clock.now();
    // The window ends just short of 30 seconds: 29 is inside, 30 already outside. The ahead flag
    // needs more than 30, so +30 is outside without being ahead, while +31 is both. A slow clock
    // is never flagged as ahead.
    const struct { int offsetSeconds; bool outside, ahead; } rows[] = {
        { 0, false, false }, { 29, false, false }, { -29, false, false }, { 30, true, false },
        { -30, true, false }, { 31, true, true }, { -31, true, false }, { 3600, true, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.offsetSeconds);
        const auto deviceClock = (now + juce::RelativeTime::seconds (row.offsetSeconds)).formatted ("%Y-%m-%d %H:%M:%S").toStdString();
        // The proxy first sets the clock and then reads it back. The hook replaces the clock just
        // before the read is answered, so the proxy sees the chosen offset and not the time it has
        // just sent. The text is captured by value because the fake keeps the hook.
        fake.setBeforeCPURequest ([deviceClock] (juce::uint16 command, State& st) {
            if (command == C::XREAD_RTC)
                st.clock = deviceClock;
        });
        // Both flags start opposite to what is expected, so a check that changes nothing cannot
        // pass.
        record().XsetStateFlags (XHalvorinDeviceProxy::XALERT_CLOCK_OFF, ! row.outside);
        record().XsetStateFlags (XHalvorinDeviceProxy::XALERT_CLOCK_AHEAD, ! row.ahead);
        EXPECT_TRUE (proxy->XsyncDeviceClock());
        EXPECT_EQ (record().XisStateFlagSet (1), row.outside);
        EXPECT_EQ (record().XisStateFlagSet (4), row.ahead);
    }
    // Removes the hook of the last row before the failing exchanges.
    fake.setBeforeCPURequest ({});

    // A failing exchange changes nothing: the set or the read-back refused.
    for (std::vector<juce::uint8> results : { std::vector<juce::uint8> { 1 }, std::vector<juce::uint8> { 0, 1 } })
    {
        record().XsetStateFlags (XHalvorinDeviceProxy::XALERT_CLOCK_OFF, true);
        record().XsetStateFlags (XHalvorinDeviceProxy::XALERT_CLOCK_AHEAD, true);
        ActionRecorder actions (*proxy);
        fake.queueTcpResults (results);
        EXPECT_FALSE (proxy->XperformRemoteCommand (R::XSYNC_DEVICE_CLOCK));
        EXPECT_TRUE (record().XisStateFlagSet (1));
        EXPECT_TRUE (record().XisStateFlagSet (4));
        EXPECT_EQ (actions.take(), "");
    }
}

// Five ticks against a silent device lose one probe, which gives the counters something to clear.
TEST_F (HalvorinProxyTest, InitialisingEndsAContinuousTestAndClearsTheCounters)
{
    ASSERT_TRUE (proxy->XperformRemoteCommand (R::XSTART_CONTINUOUS_UDP_TEST, "127.0.0.1"));
    for (int tick = 0; tick < 5; ++tick)
        proxy->timerCallback();
    ASSERT_EQ (proxy->XgetProbesLost(), 1);
    proxy->XobjectInitialize();
    EXPECT_FALSE (proxy->XisContinuousUdpTest());
    EXPECT_EQ (proxy->XgetUdpTestState(), 0);
    EXPECT_EQ (proxy->XgetUdpWait(), -1);
    EXPECT_EQ (proxy->XgetProbesSent(), 0);
    EXPECT_EQ (proxy->XgetProbesLost(), 0);
    EXPECT_EQ (proxy->XgetOverRangeCount(), 0);
    EXPECT_EQ (proxy->XgetUdpTestInterface(), "");
    // The tick after the initialising would send a probe if the continuous test were still marked
    // as running.
    proxy->timerCallback();
    EXPECT_EQ (proxy->XgetProbesSent(), 0);
}

TEST_F (HalvorinProxyTest, TheFactoryMakesTheProxyWithItsRecord)
{
    // The factory hands back a plain pointer of the base type, and this test deletes it at the
    // end.
    auto* made = XBaseObject::XcreateObject (300001, nullptr, newRecord());
    auto* halvorin = dynamic_cast<XHalvorinDeviceProxy*> (made);
    ASSERT_NE (halvorin, nullptr);
    EXPECT_EQ (halvorin->XgetDeviceID()->XgetName(), "One");
    // A new proxy awaits no answer, so its wait starts at -1 and not at 0, which would mean that a
    // probe is out.
    EXPECT_EQ (halvorin->XgetUdpWait(), -1);
    delete made;
}
