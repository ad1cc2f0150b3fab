/*
 * Checks the calls that change a device's settings, mostly by the exact frame each one puts on the
 * control connection. Expected frames come from small builders, and one table drives the calls
 * that send a single name and value. The fixture pairs a fake device with a UDP peer: when the
 * record's control port refuses a connection, reset and network configuration fall back to a
 * broadcast, which the peer records. Later tests cover device information and the opening and
 * release of the update connection, where client timers are ticked by hand.
 */
#include "DorvanServiceFixture.h"
#include "support/net/RecordingUdpPeer.h"
#include <algorithm>
#include <functional>

namespace dorvanservicesettingstest
{

using namespace dorvanservice;
using nettest::LogCapture;

namespace
{
    // Control frames of device 0 since the test began, without keep-alives, which could otherwise
    // slip between two counts and break the check for exactly one frame per call.
    std::vector<std::string> requests (const FakeDorvanFarm& f)
    {
        auto frames = f.controlFrames (0);
        frames.erase (std::remove (frames.begin(), frames.end(), ESC + "KeepAlive " + CR), frames.end());
        return frames;
    }

    // For numbers and switches: the value ends directly at the CR, so a flash command is ESC, "Set
    // /Dev/Flash:1", CR.
    std::string set (const std::string& name, const std::string& value) { return ESC + "Set " + name + ":" + value + CR; }
    // For texts: a NUL closes the value before the CR, and it is there for an empty text too.
    std::string setStr (const std::string& name, const std::string& value) { return ESC + "SetStr " + name + ":" + value + NUL + CR; }
    // For actions. The value is sent as text, with its NUL, even when it is just "1".
    std::string run (const std::string& name, const std::string& value) { return ESC + "Run " + name + ":" + value + NUL + CR; }

    // A port on 127.0.0.1 that nobody listens on.
    int closedPort()
    {
        juce::StreamingSocket s;
        // Port 0 lets the system pick a free port.
        s.createListener (0, "127.0.0.1");
        // Read while the socket is still open, since a closed one no longer has a port to report.
        const int port = s.getBoundPort();
        s.close();
        return port;
    }

    // The order of the members matters: t takes the ports of peer and device when it is built, and
    // is destroyed before both.
    struct SettingsTest : testing::Test
    {
        // The address list belongs to one object shared by the whole process. Without this reset
        // the addresses one test sets would still be there for the next.
        ~SettingsTest() override { XSystemSettings::XgetSystemSettings().localAddresses.set ({}); }

        nettest::RecordingUdpPeer peer;
        FakeDorvanDevice device;
        // Broadcasts are aimed at the peer's port. The last argument lets a query by address alone
        // reach the fake's control port.
        TestService t { peer.port(), 19150, 1000, device.controlPort() };
        // The lambda runs while the fixture is being built, after device, whose identity it reads.
        // The MAC address set here is the one the broadcast tests expect as /Int/DestMac.
        std::unique_ptr<XDorvanDeviceID> record = [this] {
            auto r = recordOf (device.identity());
            juce::uint8 mac[6] { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
            r->XsetMACAddress (mac);
            return r;
        }();
    };

    using Setter = std::function<bool (XDorvanService&, const XDeviceID*)>;
    // One setter call with the complete frame it must produce; the label appears in failure
    // messages.
    struct Row { const char* what; Setter call; std::string frame; };

    // The table that the next test runs twice, once with a device that accepts and once with one
    // that answers errors. Several values sit at the edge of their type: 4000000000 does not fit a
    // signed 32-bit number, so it shows that the preset number stays unsigned all the way into the
    // text.
    std::vector<Row> oneSegmentSetters()
    {
        // The lambda captures this array by value and so gets its own four bytes; a reference
        // would dangle once the function has returned.
        const juce::uint8 dns[4] { 192, 168, 1, 2 };
        // Clearing data and the two netlist actions use Run, while the apply, disconnect and clear
        // pairing actions are a Set of 1. The lowest int is written as -2147483647 - 1 because
        // 2147483648 itself does not fit an int.
        return {
            // device
            { "name", [] (auto& s, auto* d) { return s.XsetDeviceName (d, "Hall A"); }, setStr ("/Dev/Name", "Hall A") },
            { "password", [] (auto& s, auto* d) { return s.XsetDevicePassword (d, "pw"); }, setStr ("/Dev/Password", "pw") },
            { "flash", [] (auto& s, auto* d) { return s.XsetDeviceFlash (d, true); }, set ("/Dev/Flash", "1") },
            { "current preset", [] (auto& s, auto* d) { return s.XsetDeviceCurrentPreset (d, 4000000000u); }, set ("/Dev/CurrentPreset", "4000000000") },
            { "power-on preset", [] (auto& s, auto* d) { return s.XsetDevicePowerOnPreset (d, 65535); }, set ("/Dev/PowerOnPreset", "65535") },
            { "scheduler", [] (auto& s, auto* d) { return s.XsetDeviceSchedulerEnable (d, false); }, set ("/Dev/Scheduler/Enable", "0") },
            { "controller", [] (auto& s, auto* d) { return s.XsetDeviceControllerEnable (d, true); }, set ("/Dev/Controller/Enable", "1") },
            { "clear data", [] (auto& s, auto* d) { return s.XclearDeviceData (d); }, run ("/Dev/ClearData", "1") },
            { "netlist init", [] (auto& s, auto* d) { return s.XinitDeviceNetlist (d); }, run ("/Dev/NetlistInit", "1") },
            { "netlist run", [] (auto& s, auto* d) { return s.XrunDeviceNetlist (d); }, run ("/Dev/NetlistRun", "1") },
            // system
            { "ntp", [] (auto& s, auto* d) { return s.XsetDeviceNTPEnable (d, false); }, set ("/Sys/NTPEnable", "0") },
            { "time zone", [] (auto& s, auto* d) { return s.XsetDeviceTimeZone (d, "Europe/Zurich"); }, setStr ("/Sys/TimeZone", "Europe/Zurich") },
            { "dns", [dns] (auto& s, auto* d) { return s.XsetDeviceDNSIp (d, dns); }, setStr ("/Sys/DNSIp", "192.168.1.2") },
            { "clock", [] (auto& s, auto* d) { return s.XsetDeviceClock (d, "2026-12-13 20:00:00"); }, setStr ("/Sys/Clock", "2026-12-13 20:00:00") },
            // USB
            { "usb enable", [] (auto& s, auto* d) { return s.XsetDeviceUSBEnable (d, true); }, set ("/CPU/USB/Enable", "1") },
            { "usb name", [] (auto& s, auto* d) { return s.XsetDeviceUSBName (d, "Morix USB"); }, setStr ("/CPU/USB/Name", "Morix USB") },
            { "usb id", [] (auto& s, auto* d) { return s.XsetDeviceUSBID (d, -12); }, set ("/CPU/USB/ID", "-12") },
            { "usb apply", [] (auto& s, auto* d) { return s.XapplyDeviceUSBConfig (d); }, set ("/CPU/USB/ConfigApply", "1") },
            // Bluetooth
            { "bt enable", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothEnable (d, false); }, set ("/CPU/BT/Enable", "0") },
            { "bt name", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothBroadcastName (d, "Bar"); }, setStr ("/CPU/BT/BroadcastName", "Bar") },
            { "bt pairing", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothPairing (d, true); }, set ("/CPU/BT/Pairing", "1") },
            { "bt mode", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothConnectionMode (d, 2); }, set ("/CPU/BT/ConnectionMode", "2") },
            { "bt led", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothLED (d, true); }, set ("/CPU/BT/LED", "1") },
            { "bt profile", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothSupportedProfile (d, 7); }, set ("/CPU/BT/SupportedProfile", "7") },
            { "bt pin", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothPIN (d, false); }, set ("/CPU/BT/PIN", "0") },
            { "bt pin code", [] (auto& s, auto* d) { return s.XsetDeviceBluetoothPinCode (d, "0000"); }, setStr ("/CPU/BT/PinCode", "0000") },
            { "bt clear pairing", [] (auto& s, auto* d) { return s.XclearDeviceBluetoothPairing (d); }, set ("/CPU/BT/ClearPairing", "1") },
            { "bt disconnect", [] (auto& s, auto* d) { return s.XdisconnectDeviceBluetooth (d); }, set ("/CPU/BT/Disconnect", "1") },
            { "bt apply", [] (auto& s, auto* d) { return s.XapplyDeviceBluetoothConfig (d); }, set ("/CPU/BT/ConfigApply", "1") },
            // amplifier
            { "mic name", [] (auto& s, auto* d) { return s.XsetDeviceAmpMicName (d, "Mic"); }, setStr ("/CPU/PIREL-AMP/MicName", "Mic") },
            { "ch1 name", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel1Name (d, "L"); }, setStr ("/CPU/PIREL-AMP/Ch1Name", "L") },
            { "ch2 name", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel2Name (d, "R"); }, setStr ("/CPU/PIREL-AMP/Ch2Name", "R") },
            { "ch3 name", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel3Name (d, "C"); }, setStr ("/CPU/PIREL-AMP/Ch3Name", "C") },
            { "ch4 name", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel4Name (d, ""); }, setStr ("/CPU/PIREL-AMP/Ch4Name", "") },
            { "ch1 test", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel1Test (d, 1); }, set ("/CPU/PIREL-AMP/Ch1Test", "1") },
            { "ch2 test", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel2Test (d, 0); }, set ("/CPU/PIREL-AMP/Ch2Test", "0") },
            { "ch3 test", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel3Test (d, 2147483647); }, set ("/CPU/PIREL-AMP/Ch3Test", "2147483647") },
            { "ch4 test", [] (auto& s, auto* d) { return s.XsetDeviceAmpChannel4Test (d, -2147483647 - 1); }, set ("/CPU/PIREL-AMP/Ch4Test", "-2147483648") },
            { "test tone", [] (auto& s, auto* d) { return s.XsetDeviceAmpTestTone (d, 3); }, set ("/CPU/PIREL-AMP/TestTone", "3") },
            { "test volume", [] (auto& s, auto* d) { return s.XsetDeviceAmpTestVolume (d, -20); }, set ("/CPU/PIREL-AMP/TestVol", "-20") },
            { "start test", [] (auto& s, auto* d) { return s.XsetDeviceAmpStartTest (d, 1); }, set ("/CPU/PIREL-AMP/StartTest", "1") },
        };
    }
}

TEST_F (SettingsTest, everyOneSegmentSetter)
{
    const auto rows = oneSegmentSetters();
    // 41 rows and the sampling rate make 42. The rate is kept out of the table because its call
    // does not wait for a reply and would return true in the error pass. A setter added to the
    // table changes this number.
    ASSERT_EQ (rows.size() + 1, 42u);   // and the sampling rate below
    for (auto& row : rows)
    {
        // Counted anew for each row, so a call that sent two frames, or none, fails under its own
        // label.
        const auto before = requests (device).size();
        EXPECT_TRUE (row.call (t.service, record.get())) << row.what;
        const auto frames = requests (device);
        ASSERT_EQ (frames.size(), before + 1) << row.what;
        EXPECT_EQ (frames.back(), row.frame) << row.what;
    }
    // The device keeps what it was told.
    EXPECT_EQ (device.value (0, "/Dev/Name"), "Hall A");
    EXPECT_EQ (device.value (0, "/CPU/PIREL-AMP/TestVol"), "-20");

    LogCapture log;
    // The fake still records the frames it answers with errors, so the rows add to the count a
    // second time.
    device.setMode (0, FakeDorvanFarm::Mode::error);
    for (auto& row : rows)
        EXPECT_FALSE (row.call (t.service, record.get())) << row.what;

    // Without a reply: true once the frame is written, whatever the device says.
    EXPECT_TRUE (t.service.XsetDeviceSamplingRate (record.get(), 96000));
    // Two passes over 41 rows and the sampling rate give 83. The wait is needed because the call
    // returns once the frame is written, which may be before the device has read it.
    ASSERT_TRUE (nettest::waitUntil ([&] { return requests (device).size() == rows.size() * 2 + 1; }, 5000));
    EXPECT_EQ (requests (device).back(), set ("/Dev/SamplingRate", "96000"));

    XHalvorinDeviceID other;
    EXPECT_FALSE (t.service.XsetDeviceFlash (&other, true));
    // The line names the shared send method and not the setter, so it does not tell which setting
    // was refused.
    EXPECT_EQ (log.count (1, "XDorvanService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!"), 1);
}

TEST_F (SettingsTest, textsThatWouldBreakTheFrameAreRefused)
{
    // (A juce::String ends at its first NUL, so only a CR can reach the codec.)
    const std::string cr = "a\rb";
    const std::vector<std::function<bool()>> calls {
        [&] { return t.service.XsetDeviceName (record.get(), cr); },
        [&] { return t.service.XsetDeviceTimeZone (record.get(), cr); },
        [&] { return t.service.XsetDeviceUSBName (record.get(), cr); },
        [&] { return t.service.XsetDeviceBluetoothBroadcastName (record.get(), cr); },
        [&] { return t.service.XsetDeviceBluetoothPinCode (record.get(), cr); },
        [&] { return t.service.XsetDeviceClock (record.get(), cr); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_FALSE (calls[i]()) << i;
    // The refusal comes before anything is written, so the device has not received even part of a
    // frame.
    EXPECT_TRUE (requests (device).empty());
}

TEST_F (SettingsTest, secretsNeverReachTheLog)
{
    LogCapture log (4);
    EXPECT_TRUE (t.service.XsetDevicePassword (record.get(), "s3cret-Pw"));
    EXPECT_TRUE (t.service.XsetDeviceBluetoothPinCode (record.get(), "4711"));
    // Failures write log lines of their own, so both calls are repeated with a device that answers
    // errors.
    device.setMode (0, FakeDorvanFarm::Mode::error);
    EXPECT_FALSE (t.service.XsetDevicePassword (record.get(), "s3cret-Pw"));
    EXPECT_FALSE (t.service.XsetDeviceBluetoothPinCode (record.get(), "4711"));
    // Without at least one line the loop below would check nothing and the test would pass for the
    // wrong reason.
    EXPECT_FALSE (log.lines().empty());
    for (auto& line : log.lines())
    {
        EXPECT_EQ (line.find ("s3cret-Pw"), std::string::npos) << line;
        EXPECT_EQ (line.find ("4711"), std::string::npos) << line;
    }
}

TEST_F (SettingsTest, presetsAndDesignInformation)
{
    // Blocks are named from 1 and presets are numbered from 0: preset 3 is stored as /Dev/Preset/4
    // and preset 7 as /Dev/Preset/8. The block named 9 is a neighbour that must survive.
    device.setBlock (0, "/Dev/Preset/4", "p3");
    device.setBlock (0, "/Dev/Preset/8", "p7");
    device.setBlock (0, "/Dev/Preset/9", "p8");
    ASSERT_TRUE (t.service.XremoveDevicePreset (record.get(), { 3, 7 }));
    // The delete request uses the numbers from 0 as they were passed in, all in one frame, and
    // being numbers they carry no NUL.
    EXPECT_EQ (requests (device).back(), ESC + "Set /Dev/PresetDelete:3;/Dev/PresetDelete:7" + CR);
    EXPECT_FALSE (device.hasBlock (0, "/Dev/Preset/4"));
    EXPECT_FALSE (device.hasBlock (0, "/Dev/Preset/8"));
    EXPECT_TRUE (device.hasBlock (0, "/Dev/Preset/9"));
    // An empty list is not refused: a bare "Set " goes out and the call succeeds, whereas an empty
    // subscription list is an error.
    ASSERT_TRUE (t.service.XremoveDevicePreset (record.get(), {}));
    EXPECT_EQ (requests (device).back(), ESC + "Set " + CR);

    // The sizes are sent as text along with the hashes, each closed by its own NUL before the
    // semicolon. 4294967295 is the largest unsigned 32-bit value and must not turn into -1 on the
    // way.
    ASSERT_TRUE (t.service.XsetDeviceNetlistSchematicInfo (record.get(), "proj-1", "nh", 4294967295u, "sh", 12));
    EXPECT_EQ (requests (device).back(), ESC + "SetStr /Dev/ProjectID:proj-1" + NUL + ";/Dev/Netlist/Hash:nh" + NUL
                                             + ";/Dev/Netlist/Size:4294967295" + NUL + ";/Dev/Schematic/Hash:sh" + NUL
                                             + ";/Dev/Schematic/Size:12" + NUL + CR);
    // What the next online check reads back.
    juce::String project, netlistHash, schematicHash;
    juce::int32 netlistSize = 0, schematicSize = 0;
    ASSERT_TRUE (t.service.XreadDeviceConfigInfo (record.get(), project, netlistHash, netlistSize, schematicHash, schematicSize));
    EXPECT_EQ (project, "proj-1");
    EXPECT_EQ (schematicSize, 12);

    LogCapture log;
    device.setMode (0, FakeDorvanFarm::Mode::error);
    // Unlike the single setters above, this call logs a failure under its own name.
    EXPECT_FALSE (t.service.XremoveDevicePreset (record.get(), { 1 }));
    EXPECT_EQ (log.count (1, "XDorvanService->XremoveDevicePreset: Error sending message"), 1);
}

TEST_F (SettingsTest, firmwareRequests)
{
    LogCapture log;
    // Types 0 to 8 are accepted. The two calls after the loop try the neighbours on either side, 9
    // and -1, and each logs the same line, hence the count of 2.
    for (int type = 0; type <= 8; ++type)
        EXPECT_TRUE (t.service.XsendDeviceFirmwareUpgradeSetRequest (record.get(), type)) << type;
    EXPECT_FALSE (t.service.XsendDeviceFirmwareUpgradeSetRequest (record.get(), 9));
    EXPECT_FALSE (t.service.XsendDeviceFirmwareUpgradeSetRequest (record.get(), -1));
    EXPECT_EQ (log.count (1, "XDorvanService->XsendDeviceFirmwareUpgradeSetRequest: Error invalid Dorvan FW upgrade type"), 2);
    EXPECT_TRUE (t.service.XrunDeviceFirmwareUpgrade (record.get()));
    // Nine type requests and the run command. Polled, as the last frames may still be on their way
    // when the calls return.
    ASSERT_TRUE (nettest::waitUntil ([&] { return requests (device).size() == 10; }, 5000));
    std::vector<std::string> expected;
    for (int type = 0; type <= 8; ++type)
        expected.push_back (setStr ("/Dev/FirmwareRun", std::to_string (type)));
    expected.push_back (run ("/Dev/FirmwareRun", "/root/tmp/Firmware.zip"));
    // Comparing the whole list proves the order as well, and that the refused types sent nothing.
    // The type request and the run command share one name and differ in command word and value.
    EXPECT_EQ (requests (device), expected);
}

TEST_F (SettingsTest, resetFallsBackToABroadcast)
{
    LogCapture log;
    ASSERT_TRUE (t.service.XsendDeviceResetCommand (record.get()));
    EXPECT_EQ (requests (device).back(), ESC + "Reset " + CR);
    // No datagram within 100 ms: while the control connection works there is no broadcast.
    EXPECT_FALSE (peer.waitForCount (1, 100));

    // Two entries, so that one broadcast for each local address can be counted below.
    XSystemSettings::XgetSystemSettings().localAddresses.set ({ "127.0.0.1", "127.0.0.1" });
    // Points the record at a port that refuses connections, which makes the TCP attempt fail and
    // brings on the broadcast.
    record->XsetControlPort ((juce::uint32) closedPort());
    // Still true: the failed TCP attempt leaves a log line, but the result is that of the
    // broadcast.
    EXPECT_TRUE (t.service.XsendDeviceResetCommand (record.get()));
    EXPECT_EQ (log.count (1, "XDorvanService->XsendSimpleTCPStringCommand: Error sending message"), 1);
    ASSERT_TRUE (peer.waitForCount (2));
    // Over TCP the command had no names in it. A broadcast can reach several devices, so here the
    // frame names the sender and the one device meant by their MAC addresses.
    for (auto& d : peer.received())
        EXPECT_EQ (d.bytes, ESC + "Reset /Int/SrcMac:" + kPCMac + NUL + ";/Int/DestMac:00-11-22-33-44-55" + NUL + CR);
}

TEST_F (SettingsTest, networkConfiguration)
{
    const juce::uint8 ip[4] { 192, 168, 1, 20 }, gateway[4] { 192, 168, 1, 1 }, subnet[4] { 255, 255, 255, 0 }, dns[4] { 192, 168, 1, 2 };
    ASSERT_TRUE (t.service.XsetDeviceNetworkConfig (record.get(), ip, gateway, subnet, false, dns));
    EXPECT_EQ (device.block (0, "/Sys/NetworkConfig"),
               std::string ("\xC0\xA8\x01\x14\xC0\xA8\x01\x01\xFF\xFF\xFF\x00\x00\xC0\xA8\x01\x02", 17));
    // ESC and the 26 characters up to and including the colon. What follows is the encoded block,
    // already checked through the device above.
    EXPECT_EQ (requests (device).back().substr (0, 27), ESC + "Upload /Sys/NetworkConfig:");

    record->XsetControlPort ((juce::uint32) closedPort());
    // DHCP is switched on this time, so the two calls cover both values: a 0 byte in the block,
    // and Dhcp:1 as text in the broadcast.
    EXPECT_TRUE (t.service.XsetDeviceNetworkConfig (record.get(), ip, gateway, subnet, true, dns));
    ASSERT_TRUE (peer.waitForCount (1));
    // The same settings travel as separate named texts here and not as one packed block.
    EXPECT_EQ (peer.received()[0].bytes, ESC + "SetEthernet /Int/SrcMac:" + kPCMac + NUL + ";/Int/DestMac:00-11-22-33-44-55" + NUL
                                             + ";/Sys/Ip:192.168.1.20" + NUL + ";/Sys/Gateway:192.168.1.1" + NUL
                                             + ";/Sys/Subnet:255.255.255.0" + NUL + ";/Sys/Dhcp:1" + NUL + ";/Sys/DNSIp:192.168.1.2" + NUL + CR);
}

TEST_F (SettingsTest, deviceInformationOverTCP)
{
    LogCapture log;
    const auto id = idOf (device.identity().mac);
    ASSERT_TRUE (t.service.XsendDeviceInfoRequest (record.get()));
    // With a start position of 0, rfind can only match at the front, which makes this a test for
    // the prefix.
    EXPECT_EQ (requests (device).back().rfind (ESC + "DevInfo ", 0), 0u);
    EXPECT_EQ (t.listener.count ("6 " + std::to_string (id)), 1);
    // A successful information request also leads to an update connection to the device. It opens
    // in the background, hence the wait.
    EXPECT_TRUE (nettest::waitUntil ([&] { return device.numOpenUpdateConnections (0) == 1; }, 5000));

    XHalvorinDeviceID other;
    // A foreign record is refused without a log line here, where the setters write one.
    EXPECT_FALSE (t.service.XsendDeviceInfoRequest (&other));
    EXPECT_TRUE (log.lines().empty());

    // By address, on the WAN control port: reported only for the expected sender.
    t.listener.clear();
    XDorvanDeviceID wan;
    ASSERT_TRUE (t.service.XsendWanDeviceInfoQueryRequest (id, "127.0.0.1", wan));
    // The caller's empty record has been filled in from the device's reply.
    EXPECT_EQ (wan.XgetName(), "Fake");
    EXPECT_EQ (t.listener.count ("6 " + std::to_string (id)), 1);
    XDorvanDeviceID stranger;
    // The device is reached as before, but it is not the one with the id asked for, one higher.
    // The call fails and the listener hears nothing, so the count below stays at 1.
    EXPECT_FALSE (t.service.XsendWanDeviceInfoQueryRequest (id + 1, "127.0.0.1", stranger));
    EXPECT_EQ (t.listener.count ("6 "), 1);
    EXPECT_EQ (log.count (1, "XDorvanService::XsendWanDeviceInfoQueryRequest: Error getting device info from device"), 1);
}

TEST_F (SettingsTest, updateConnectionOpenAndRelease)
{
    // The path the service is to subscribe to when it opens the update connection; the device sees
    // it further down without any explicit subscription call.
    t.listener.paths = { "/DSP/a" };
    // The test calls the clients' timer callbacks itself and looks connections up directly, so it
    // need not wait for a real timer.
    auto* control = t.service.XgetControlClient();
    auto* update = t.service.XgetUpdateClient();
    const auto id = (juce::int64) record->XgetDeviceID();
    const int controlPort = device.controlPort(), updatePort = device.updatePort();

    EXPECT_TRUE (t.service.XopenDeviceUpdateConnection (record.get()));
    // The connection is there already, so a second open returns false and not true.
    EXPECT_FALSE (t.service.XopenDeviceUpdateConnection (record.get()));
    ASSERT_TRUE (nettest::waitUntil ([&] { return device.subscriptions (0).count ("/DSP/a") == 1; }, 5000));
    EXPECT_TRUE (t.service.XsetDeviceFlash (record.get(), true));     // opens the control connection
    XHalvorinDeviceID other;
    EXPECT_FALSE (t.service.XopenDeviceUpdateConnection (&other));
    EXPECT_FALSE (t.service.XreleaseDeviceTCPConnections (&other, true));

    // Keeping the control connection: unsubscribe all, the update connection goes at the next tick.
    ASSERT_TRUE (t.service.XreleaseDeviceTCPConnections (record.get(), false));
    ASSERT_TRUE (nettest::waitUntil ([&] { return device.subscriptions (0).empty(); }, 5000));
    const auto frames = device.updateFrames (0);
    // The subscribed path is given back in exactly one frame before the connection is dropped.
    EXPECT_EQ (std::count (frames.begin(), frames.end(), ESC + "Unsubscribe /DSP/a:" + CR), 1);
    // A tick retires it once its reader thread lets go of it.
    EXPECT_TRUE (nettest::waitUntil ([&] { update->timerCallback(); return ! update->XlookupConnection (id, "127.0.0.1", updatePort); }, 5000));
    // A tick on the control client must leave its connection alone, since only the update
    // connection was released.
    control->timerCallback();
    EXPECT_TRUE (control->XlookupConnection (id, "127.0.0.1", controlPort));

    // Both.
    EXPECT_TRUE (t.service.XopenDeviceUpdateConnection (record.get()));
    ASSERT_TRUE (t.service.XreleaseDeviceTCPConnections (record.get(), true));
    EXPECT_TRUE (nettest::waitUntil ([&] { update->timerCallback(); return ! update->XlookupConnection (id, "127.0.0.1", updatePort); }, 5000));
    // Each client retires its own connections, so both have to be ticked before the two are gone.
    EXPECT_TRUE (nettest::waitUntil ([&] { control->timerCallback(); return ! control->XlookupConnection (id, "127.0.0.1", controlPort); }, 5000));
}

} // namespace dorvanservicesettingstest
