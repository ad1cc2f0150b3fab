/*
 * Runs the requests of an XHalvorinService against a FakeHalvorinDevice and checks both ends:
 * return value, outputs and log lines on one side, received bytes and device state on the other. A
 * table holds the single-command requests, and one loop takes its rows through success, a bad
 * result code and stopped clients. The later tests cover text fields, reset over UDP, presets, DSP
 * parameters and calls from several threads. The fake's frame list grows during a test, so checks
 * count from a size noted earlier. Faults and result codes are queued before the call that is to
 * meet them.
 */
#include "HalvorinTCPFixture.h"
#include "core/app/XSystemSettings.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "records/XDSPCorvindaleParameterID.h"
#include <functional>
#include <thread>

using namespace halvorintest;
using C = XHalvorinCPUCommands;
using Fault = FakeHalvorinDevice::Fault;
using State = FakeHalvorinDevice::State;
using Frame = FakeHalvorinDevice::Frame;

namespace
{
    // Selects which checks the loop makes. tcp and extended rows take the same path there, and
    // their different frame layout is tested by the row's own check. noReply skips the bad result
    // code and polls the device state instead. udp expects a datagram with 2 in byte 4 and also
    // skips the bad result code.
    enum class Way { tcp, noReply, extended, udp };

    // One row of the request table.
    struct Row
    {
        // Shown by SCOPED_TRACE, so a failed expectation in the shared loop tells which row it
        // belongs to.
        const char* name;
        // Compared with the word at offset 19 of the frame the request produced.
        juce::uint16 command;
        Way way;
        std::function<void (FakeHalvorinDevice&)> arrange;          // device state before (may be empty)
        // Called up to three times per row: once to succeed, once against result code 5 and once
        // without clients. It must therefore be repeatable and keep no state of its own that a
        // second call would upset.
        std::function<bool (XHalvorinService&, const XDeviceID*)> run;
        // Gets the frame, the device state after the successful call, and an identity holding the
        // device's name and password as they stand then. May be empty, in which case the loop
        // makes just its common checks.
        std::function<void (const Frame&, const State&, const XHalvorinDeviceID&)> check;
        // If empty, the request logs no line of its own, and the loop looks for the line of
        // xtcpSendCommandAndGetReply instead.
        std::string failure;                                          // the line of a failing request
    };

    // Takes a fixed-width field out of a frame, zero bytes included, so that padding can be
    // compared too. The caller must make sure that at + width lies within b, since nothing is
    // checked here.
    std::string text (const Bytes& b, size_t at, size_t width) { return std::string (b.begin() + (long) at, b.begin() + (long) (at + width)); }

    // Outputs of the read requests.
    struct Outputs
    {
        // Shared by the netlist, schematic and file rows. Each of them expects a different size,
        // so a value left by an earlier row would not pass.
        juce::uint32 size = 0;
        juce::String hash, time, timeZone, texts[6];
        juce::uint8 dns[4] {};
        bool ntp = false;
    };

    // Arguments of the Ethernet row: these three go to the first interface, while dip and dgw go
    // to the second, which uses mask again.
    const juce::uint8 ip[4] { 10, 0, 0, 5 }, gw[4] { 10, 0, 0, 1 }, mask[4] { 255, 255, 255, 0 };
    const juce::uint8 dip[4] { 10, 1, 0, 5 }, dgw[4] { 10, 1, 0, 1 };

    // Builds the rows in the order they run. The lambdas of the read requests hold a reference to
    // out, so out must outlive the returned rows; the strings and small values are captured by
    // copy.
    std::vector<Row> table (Outputs& out)
    {
        using S = XHalvorinService;
        const std::string p = "XHalvorinService->";
        // Check for commands that leave nothing but a count in the device. The count runs from the
        // start of the test, so it is 1 only if no earlier row sent the same command and the check
        // comes before the failing call. An absent command reads as 0 rather than making at()
        // throw.
        const auto counted = [] (juce::uint16 command) {
            return [command] (const Frame&, const State& st, const XHalvorinDeviceID&) {
                EXPECT_EQ (st.commandCounts.count (command) != 0 ? st.commandCounts.at (command) : 0, 1);
            };
        };
        // Check for commands with a single value byte: 25 bytes before the data, 1 byte of data
        // and 1 closing byte give 27.
        const auto action = [] (juce::uint16 command, juce::uint8 value) {
            return [command, value] (const Frame& f, const State& st, const XHalvorinDeviceID&) {
                EXPECT_EQ (f.bytes.size(), 27u);
                EXPECT_EQ (st.actions.at (command), value);
            };
        };
        // Static, so the lambdas can use it without capturing it and it still exists when they run
        // after table() has returned. The bytes count up in threes and wrap: index 85 holds 255
        // and index 86 holds 258 - 256 = 2, so shifted or cut data shows up.
        static const Bytes pcData = [] { Bytes b (700); for (size_t i = 0; i < b.size(); ++i) b[i] = (juce::uint8) (i * 3); return b; }();
        // Check for the extended frames. Word 1 is 0xFFFF here, whereas the short frames in
        // CommandTexts hold their total size less two there, and byte 17 is 3. The name is
        // captured as a pointer, so it has to be a literal or something else that outlives the
        // rows.
        const auto pc = [] (juce::uint16 command, const char* name) {
            return [command, name] (const Frame& f, const State& st, const XHalvorinDeviceID&) {
                EXPECT_EQ (f.bytes.size(), 62u + 700u) << "L = 60 + size";
                EXPECT_EQ (FakeHalvorinDevice::wordOf (f, 1), 0xFFFF);
                EXPECT_EQ (f.bytes[17], 3);
                EXPECT_EQ (st.pcData.at (command).name, name);
                EXPECT_EQ (st.pcData.at (command).data, pcData);
            };
        };
        // Common start of the line for requests sent through the simple action path. The command
        // follows in hex, padded with blanks to four places: 0x002A ends in "0x  2a" and 0x000D in
        // "0x   d".
        const char* simpleAction = "XHalvorinService->xtcpSendSimpleCPUActionCommandMessage: Error sending TCP action message to device! Command:";

        return {
            { "XsendRemoteResetRequest", 0x0001, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendRemoteResetRequest (d, false); },
              counted (0x0001), p + "XsendRemoteResetRequest: Error sending TCP remote reset message to device!" },
            { "XsendDevicePasswordChangeRequest", 0x0003, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDevicePasswordChangeRequest (d, "Pa55word"); },
              [] (const Frame& f, const State&, const XHalvorinDeviceID& id) { EXPECT_EQ (text (f.bytes, 25, 8), "Pa55word"); EXPECT_EQ (f.bytes.size(), 34u); EXPECT_EQ (id.XgetPassword(), "Pa55word"); },
              p + "XsendDevicePasswordChangeRequest: Error sending TCP password change message to device!" },
            { "XsendDeviceNameChangeRequest", 0x000B, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceNameChangeRequest (d, "Foyer"); },
              [] (const Frame& f, const State&, const XHalvorinDeviceID& id) { EXPECT_EQ (text (f.bytes, 25, 32), std::string ("Foyer") + std::string (27, '\0')); EXPECT_EQ (id.XgetName(), "Foyer"); },
              p + "XsendDeviceNameChangeRequest: Error sending TCP name change message to device!" },
            { "XsendDeviceEthernetSetupRequest", 0x000C, Way::tcp, {},
              [] (S& s, const XDeviceID* d) { return s.XsendDeviceEthernetSetupRequest (d, ip, gw, mask, 0, dip, dgw, mask, 1, nullptr, nullptr, nullptr, 1); },
              [] (const Frame& f, const State& st, const XHalvorinDeviceID&) {
                  // Three blocks of 13 bytes: address, gateway and mask of 4 bytes each, then the
                  // DHCP flag, 39 bytes in all from offset 25 to 63. The null pointers given for
                  // the third interface become 12 zero bytes, followed by its flag 1.
                  EXPECT_EQ (Bytes (f.bytes.begin() + 25, f.bytes.begin() + 64),
                             hex ("0A 00 00 05 0A 00 00 01 FF FF FF 00 00  0A 01 00 05 0A 01 00 01 FF FF FF 00 01  00 00 00 00 00 00 00 00 00 00 00 00 01"));
                  EXPECT_EQ (Bytes (st.ethernet[1].ip, st.ethernet[1].ip + 4), hex ("0A 01 00 05"));
                  EXPECT_TRUE (st.ethernet[2].dhcp);
              },
              p + "XsendDeviceEthernetSetupRequest: Error sending IP setup message to device!" },
            { "XloadPresetMaskToDevice", 0x0010, Way::tcp, {},
              [] (S& s, const XDeviceID* d) { Bytes m (70); for (int i = 0; i < 70; ++i) m[(size_t) i] = (juce::uint8) (i % 3 == 0); return s.XloadPresetMaskToDevice (d, m.data()); },
              [] (const Frame&, const State& st, const XHalvorinDeviceID&) { ASSERT_EQ (st.presetMask.size(), 70u); EXPECT_EQ (st.presetMask[3], 1); EXPECT_EQ (st.presetMask[4], 0); },
              p + "XloadPresetMaskToDevice: Error writing Preset mask to device!" },
            { "XsendNetlistInfoRequest", 0x0011, Way::tcp, [] (FakeHalvorinDevice& f) { f.modifyState (0, [] (State& st) { st.netlistSize = 70000; st.netlistHash = "9f86d081884c7d659a2feaa0c55ad015"; }); },
              [&out] (S& s, const XDeviceID* d) { return s.XsendNetlistInfoRequest (d, out.size, out.hash); },
              [&out] (const Frame&, const State&, const XHalvorinDeviceID&) { EXPECT_EQ (out.size, 70000u); EXPECT_EQ (out.hash, "9f86d081884c7d659a2feaa0c55ad015"); },
              p + "XsendNetlistInfoRequest: Error sending Netlist Info Request to device!" },
            { "XloadNetlistInfoToDevice", 0x0012, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XloadNetlistInfoToDevice (d, 4096, "netlist-hash"); },
              [] (const Frame& f, const State& st, const XHalvorinDeviceID&) { EXPECT_EQ (f.bytes.size(), 62u); EXPECT_EQ (st.netlistSize, 4096u); EXPECT_EQ (st.netlistHash, "netlist-hash"); },
              p + "XloadNetlistInfoToDevice: Error sending Netlist Info Load Request to device!" },
            { "XsendSchematicInfoRequest", 0x0019, Way::tcp, [] (FakeHalvorinDevice& f) { f.modifyState (0, [] (State& st) { st.schematicSize = 123; st.schematicHash = "s-hash"; }); },
              [&out] (S& s, const XDeviceID* d) { return s.XsendSchematicInfoRequest (d, out.size, out.hash); },
              [&out] (const Frame&, const State&, const XHalvorinDeviceID&) { EXPECT_EQ (out.size, 123u); EXPECT_EQ (out.hash, "s-hash"); },
              p + "XsendSchematicInfoRequest: Error sending Schematic Info Request to device!" },
            { "XloadSchematicInfoToDevice", 0x001A, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XloadSchematicInfoToDevice (d, 77, "schematic-hash"); },
              [] (const Frame&, const State& st, const XHalvorinDeviceID&) { EXPECT_EQ (st.schematicSize, 77u); EXPECT_EQ (st.schematicHash, "schematic-hash"); },
              p + "XloadSchematicInfoToDevice: Error sending Schematic Info Load Request to device!" },
            { "XsendDeviceNetlistRunRequest", 0x0027, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceNetlistRunRequest (d); },
              counted (0x0027), p + "XsendDeviceNetlistRunRequest: Error sending netlist run command to device" },
            { "XsendDeviceFirmwareUpgradeRunRequest", 0x0029, Way::noReply, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceFirmwareUpgradeRunRequest (d); },
              {}, p + "XsendDeviceFirmwareUpgradeRunRequest: Error sending firmware upgrade run command to device" },
            { "XsendDeviceAction2ARequest", 0x002A, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceAction2ARequest (d, 5); },
              action (0x002A, 5), std::string (simpleAction) + "0x  2a" },
            { "XsendDeviceAction0DRequest", 0x000D, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceAction0DRequest (d, 3); },
              action (0x000D, 3), std::string (simpleAction) + "0x   d" },
            { "XsendDeviceInitializeRequest", 0x0050, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceInitializeRequest (d); },
              action (0x0050, 1), std::string (simpleAction) + "0x  50" },
            { "XsendDevicePresetRecallRequest", 0x0031, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDevicePresetRecallRequest (d, 17); },
              [] (const Frame& f, const State& st, const XHalvorinDeviceID&) { EXPECT_EQ (FakeHalvorinDevice::wordOf (f, 21), 17); EXPECT_EQ (st.lastRecalledPreset, 17); },
              p + "XsendDevicePresetRecallRequest: Error sending TCP preset recall message to device!" },
            { "XsendDeviceCommand36Request", 0x0036, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceCommand36Request (d); },
              counted (0x0036), "" },
            { "XsendDeviceCommand49Request", 0x0049, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceCommand49Request (d); },
              counted (0x0049), "XHalvorinService->xtcpSendSimpleCPUCommandMessage: Error sending simple command request to device! Command:0x  49" },
            { "XreadFileInfoFromDevice", 0x0043, Way::tcp,
              [] (FakeHalvorinDevice& f) { f.modifyState (0, [] (State& st) { st.files["/web/index.html"] = { "d41d8cd98f00b204e9800998ecf8427e", 5120, {} }; }); },
              [&out] (S& s, const XDeviceID* d) { return s.XreadFileInfoFromDevice (d, "/web/index.html", out.hash, out.size); },
              [&out] (const Frame& f, const State&, const XHalvorinDeviceID&) {
                  // 25 bytes before the data, 120 bytes of data and the closing byte. The path is
                  // much shorter than that, so the size does not depend on its length.
                  EXPECT_EQ (f.bytes.size(), 146u);
                  EXPECT_EQ (out.hash, "d41d8cd98f00b204e9800998ecf8427e");
                  EXPECT_EQ (out.size, 5120u);
              },
              p + "XreadFileInfoFromDevice: Error sending File Info Request to device!" },
            { "XloadRTClockToDevice", 0x0045, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XloadRTClockToDevice (d, "2026/12/13 20:41:05"); },
              [] (const Frame&, const State& st, const XHalvorinDeviceID&) { EXPECT_EQ (st.clock, "2026/12/13 20:41:05"); },
              p + "XloadRTClockToDevice: Error sending Read Time Clock to device!" },
            { "XreadDeviceRTClock", 0x0046, Way::tcp, [] (FakeHalvorinDevice& f) { f.modifyState (0, [] (State& st) { st.clock = "2026/01/02 03:04:05"; }); },
              [&out] (S& s, const XDeviceID* d) { return s.XreadDeviceRTClock (d, out.time); },
              [&out] (const Frame&, const State&, const XHalvorinDeviceID&) { EXPECT_EQ (out.time, "2026/01/02 03:04:05"); },
              p + "XreadDeviceRTClock: Error sending read RTC Request to device!" },
            { "XsendDeviceSiteManagerConfigReloadRequest", 0x0047, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceSiteManagerConfigReloadRequest (d); },
              counted (0x0047), p + "XsendDeviceSiteManagerConfigReloadRequest: Error sending Site Manager Config Reload command to device" },
            { "XsendDeviceSiteManagerClearConfigRequest", 0x0048, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceSiteManagerClearConfigRequest (d); },
              counted (0x0048), p + "XsendDeviceSiteManagerClearConfigRequest: Error sending Site Manager Config clear command to device" },
            { "XloadDNSIPToDevice", 0x004C, Way::tcp, {}, [] (S& s, const XDeviceID* d) { const juce::uint8 dns[4] { 9, 9, 9, 9 }; return s.XloadDNSIPToDevice (d, dns); },
              [] (const Frame&, const State& st, const XHalvorinDeviceID&) { EXPECT_EQ (Bytes (st.dns, st.dns + 4), hex ("09 09 09 09")); },
              p + "XloadDNSIPToDevice: Error sending DNS ip to device!" },
            { "XloadTimeZoneToDevice", 0x004D, Way::tcp, {}, [] (S& s, const XDeviceID* d) { return s.XloadTimeZoneToDevice (d, "Europe/Oslo", 1); },
              [] (const Frame& f, const State& st, const XHalvorinDeviceID&) { EXPECT_EQ (f.bytes[25], 1); EXPECT_TRUE (st.ntp); EXPECT_EQ (st.timeZone, "Europe/Oslo"); },
              p + "XloadTimeZoneToDevice: Error sending timeZone to device!" },
            { "XreadDeviceKestumInfo", 0x004F, Way::tcp,
              [] (FakeHalvorinDevice& f) {
                  // The values differ from the initial ones in Outputs, so a reply that is not
                  // unpacked cannot pass as a good one.
                  f.modifyState (0, [] (State& st) {
                      st.ntp = true;
                      st.timeZone = "Asia/Tokyo";
                      const juce::uint8 dns[4] { 1, 1, 1, 1 };
                      std::memcpy (st.dns, dns, 4);
                      // The texts have different lengths, so a wrong offset between the six fields
                      // would mix up or cut the ones compared below.
                      const char* texts[6] { "one", "two", "three", "four4", "five", "six" };
                      for (int i = 0; i < 6; ++i)
                          st.kestumTexts[i] = texts[i];
                  });
              },
              [&out] (S& s, const XDeviceID* d) { return s.XreadDeviceKestumInfo (d, out.dns, out.timeZone, out.ntp, out.texts[0], out.texts[1], out.texts[2], out.texts[3], out.texts[4], out.texts[5]); },
              [&out] (const Frame&, const State&, const XHalvorinDeviceID&) {
                  EXPECT_TRUE (out.ntp);
                  EXPECT_EQ (out.timeZone, "Asia/Tokyo");
                  EXPECT_EQ (Bytes (out.dns, out.dns + 4), hex ("01 01 01 01"));
                  EXPECT_EQ (out.texts[2], "three");
                  EXPECT_EQ (out.texts[3], "four4");
                  EXPECT_EQ (out.texts[5], "six");
              },
              p + "XreadDeviceKestumInfo: Error sending read Kestum Request to device!" },
            { "XloadPCPanelConfigToDevice", 0x8200, Way::extended, {}, [] (S& s, const XDeviceID* d) { return s.XloadPCPanelConfigToDevice (d, "panel.xml", pcData.data(), 700); },
              pc (0x8200, "panel.xml"), p + "XloadPCPanelConfigToDevice: Error sending Panel Config Load Request to device!" },
            { "XloadPCImageFileToDevice", 0x8202, Way::extended, {}, [] (S& s, const XDeviceID* d) { return s.XloadPCImageFileToDevice (d, "bg.png", pcData.data(), 700); },
              pc (0x8202, "bg.png"), p + "XloadPCImageFileToDevice: Error sending Image Load Request to device!" },
            { "XloadAndroidFirmwareToDevice", 0x8204, Way::extended, {}, [] (S& s, const XDeviceID* d) { return s.XloadAndroidFirmwareToDevice (d, "app.zip", pcData.data(), 700); },
              pc (0x8204, "app.zip"), p + "XloadAndroidFirmwareToDevice: Error sending Android Firmware upgrade Request to device!" },
            { "XsendDeviceUDPTestResponse", 0x8037, Way::udp, {}, [] (S& s, const XDeviceID* d) { return s.XsendDeviceUDPTestResponse (d); },
              {}, p + "XsendDeviceUDPTestResponse: UDP Client not available. Send Aborted!" },
            { "XperformUdpTest", 0x0037, Way::udp, {}, [] (S& s, const XDeviceID* d) { return s.XperformUdpTest (d); },
              {}, p + "XperformUdpTest: UDP Client not available. Send Aborted!" },
            { "XperformUdpTest (interface)", 0x0037, Way::udp, {}, [] (S& s, const XDeviceID* d) { return s.XperformUdpTest (d, nettest::kLoopback); },
              {}, p + "XperformUdpTest: UDP Client not available. Send Aborted!" },
        };
    }
}

// Takes a row through up to three calls: one that succeeds, one answered with result 5, and one
// with the clients stopped. The order matters, because the checks on counts and state describe the
// device after a single call. The clients are started again at the end for the next row.
TEST_F (HalvorinTCPTest, EveryRowOfTheRequestTable)
{
    Outputs out;
    const auto rows = table (out);
    // Must be raised when a row is added; it keeps a row from dropping out unnoticed.
    ASSERT_EQ (rows.size(), 31u);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        if (row.arrange)
            row.arrange (fake);
        // The index the next frame will get, since received frames are appended.
        const auto before = fake.received().size();
        EXPECT_TRUE (row.run (*service, &deviceOne));
        // A datagram can still be on its way when the call returns. This has to be an ASSERT,
        // because the next line indexes the new frame.
        ASSERT_TRUE (fake.waitForFrames (before + 1));
        const auto frame = fake.received()[before];
        EXPECT_EQ (frame.tcp, row.way != Way::udp);
        EXPECT_TRUE (frame.checksumOk);
        // Byte 4 tells the transport: 1 over TCP, 2 over UDP.
        EXPECT_EQ (frame.bytes[4], row.way == Way::udp ? 2 : 1);
        EXPECT_EQ (FakeHalvorinDevice::wordOf (frame, 19), row.command);
        // Bytes 11 to 16 carry the identifier of the addressed device, here deviceOne. The
        // sender's six bytes come just before them, as CommandTexts shows.
        EXPECT_EQ (Bytes (frame.bytes.begin() + 11, frame.bytes.begin() + 17), hex ("00 1B 2C 00 00 01"));
        // Having received the frame does not prove that the device has already counted the
        // command, so the state is polled until it has.
        if (row.way == Way::noReply)
            EXPECT_TRUE (nettest::waitUntil ([&] { return fake.state (one).commandCounts[row.command] == 1; }));
        if (row.check)
        {
            XHalvorinDeviceID identity;
            // Name and password are copied out inside the callback, so the check works on a
            // separate identity and not on the device's own record. The name and password rows use
            // it to see that the device took over the new text.
            fake.modifyDevice (one, [&] (XHalvorinDeviceID& r) { identity.XsetName (r.XgetName()); identity.XsetPassword (r.XgetPassword()); });
            row.check (frame, fake.state (one), identity);
        }

        // A failing exchange (result 5); the UDP requests fail only without a client.
        if (row.way != Way::udp && row.way != Way::noReply)
        {
            // The capture lives just as long as this block. The next block expects the same line
            // exactly once, which would fail if both shared one capture.
            nettest::LogCapture log (1);
            // One bad result is queued for one call. If the service sent the request again after a
            // bad result code, the second exchange would succeed and the call would return true,
            // so this also shows that such a reply is not retried.
            fake.queueTcpResults ({ 5 });
            EXPECT_FALSE (row.run (*service, &deviceOne));
            if (row.failure.empty())
                EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendCommandAndGetReply: Error in reply result code :5"), 1);
            else
                EXPECT_EQ (log.count (1, row.failure), 1);
        }
        // No client.
        service->XstopNetworkClients();
        {
            nettest::LogCapture log (1);
            // Compared after the call to show that a request without clients fails before anything
            // reaches the device.
            const auto sent = fake.received().size();
            EXPECT_FALSE (row.run (*service, &deviceOne));
            if (row.failure.empty())
                EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendCommandAndGetReply: Error writing TCP message to remote. Checking whether need to retry..."), 1);
            else
                EXPECT_EQ (log.count (1, row.failure), 1);
            EXPECT_EQ (fake.received().size(), sent);
        }
        // Without this, the next row would find no clients and its first call would fail.
        service->XinitializeNetworkClients();
    }
}

// The frames are examined together after the calls, so their index follows the order of the calls:
// two names, two passwords, then the DNS address. The second half stops and restarts the clients
// to test the reset with and without UDP.
TEST_F (HalvorinTCPTest, TextFieldsAndTheRemoteReset)
{
    // 40 characters for a field of 32. The frame must carry three full runs of ten digits and then
    // "01".
    ASSERT_TRUE (service->XsendDeviceNameChangeRequest (&deviceOne, juce::String::repeatedString ("0123456789", 4)));
    // A short name right after a long one: the remaining 29 bytes must be zero and not the rest of
    // the earlier text.
    ASSERT_TRUE (service->XsendDeviceNameChangeRequest (&deviceOne, "Bar"));
    {
        // Captures up to level 4 instead of 1, so the password is looked for in the more detailed
        // lines as well as in the errors.
        nettest::LogCapture log (4);
        ASSERT_TRUE (service->XsendDevicePasswordChangeRequest (&deviceOne, "hunter42"));
        // Result 9 makes the second password change fail, so the lines written on the error path
        // are searched too.
        fake.queueTcpResults ({ 9 });
        EXPECT_FALSE (service->XsendDevicePasswordChangeRequest (&deviceOne, "hunter42"));
        for (const auto& line : log.lines())
            EXPECT_EQ (line.find ("hunter42"), std::string::npos) << line;
        // Guards the loop above, which would pass without testing anything if no line had been
        // captured.
        EXPECT_FALSE (log.lines().empty());
    }
    // A null address is accepted and sent as four zero bytes, as the check on frames[4] shows.
    EXPECT_TRUE (service->XloadDNSIPToDevice (&deviceOne, nullptr));
    auto frames = tcpFrames();
    // The password change that failed is counted too: its frame went out, and the bad result came
    // back in the reply.
    ASSERT_EQ (frames.size(), 5u);
    EXPECT_EQ (text (frames[0].bytes, 25, 32), "01234567890123456789012345678901");
    EXPECT_EQ (frames[0].bytes.size(), 58u);
    EXPECT_EQ (text (frames[1].bytes, 25, 32), std::string ("Bar") + std::string (29, '\0'));
    EXPECT_EQ (text (frames[2].bytes, 25, 8), "hunter42");
    EXPECT_EQ (frames[2].bytes.size(), 34u);
    EXPECT_EQ (Bytes (frames[4].bytes.begin() + 25, frames[4].bytes.begin() + 29), Bytes (4, 0));

    // Reset: no TCP client and no UDP wanted: the TCP line, no datagram.
    const auto sent = fake.received().size();
    service->XstopNetworkClients();
    {
        nettest::LogCapture log (1);
        EXPECT_FALSE (service->XsendRemoteResetRequest (&deviceOne, false));
        EXPECT_EQ (log.count (1, "XHalvorinService->XsendRemoteResetRequest: Error sending TCP remote reset message to device!"), 1);
        // Has to be checked before the next call, which asks for UDP as well and writes this line
        // into the same capture.
        EXPECT_EQ (log.count (1, "XHalvorinService->XsendRemoteResetRequest: Error sending UDP remote reset message to device!"), 0);
        EXPECT_FALSE (service->XsendRemoteResetRequest (&deviceOne, true));
        EXPECT_EQ (log.count (1, "XHalvorinService->XsendRemoteResetRequest: Error sending UDP remote reset message to device!"), 1);
    }
    EXPECT_EQ (fake.received().size(), sent);

    // With UDP too: the datagram to the device's address through every listed interface.
    service->XinitializeNetworkClients();
    // This setting is shared by the whole process, so the old list is put back right after the
    // call, ahead of the ASSERT that could leave the test early.
    const auto saved = XSystemSettings::XgetSystemSettings().localAddresses.get();
    // The same address twice stands for two interfaces. Entries are not merged, so two datagrams
    // are expected.
    XSystemSettings::XgetSystemSettings().localAddresses.set (juce::StringArray { nettest::kLoopback, nettest::kLoopback });
    EXPECT_TRUE (service->XsendRemoteResetRequest (&deviceOne, true));
    XSystemSettings::XgetSystemSettings().localAddresses.set (saved);
    // One TCP frame and two datagrams.
    ASSERT_TRUE (fake.waitForFrames (sent + 3));
    const auto all = fake.received();
    int datagrams = 0;
    // The TCP frame and the datagrams may be recorded in any order, so they are told apart by
    // their tcp flag and not by position.
    for (size_t i = sent; i < all.size(); ++i)
    {
        EXPECT_EQ (FakeHalvorinDevice::wordOf (all[i], 19), 0x0001);
        EXPECT_TRUE (all[i].checksumOk);
        if (! all[i].tcp)
        {
            ++datagrams;
            EXPECT_EQ (all[i].bytes[4], 2);
            EXPECT_EQ (Bytes (all[i].bytes.begin() + 11, all[i].bytes.begin() + 17), hex ("00 1B 2C 00 00 01"));
        }
    }
    EXPECT_EQ (datagrams, 2);
}

// Reads the presets in blocks of ten and then repeats the read with a failure in the fourth block.
TEST_F (HalvorinTCPTest, PresetInformationOfAllPresets)
{
    fake.modifyState (one, [] (State& st) {
        // Fills presets 0, 7, 14 and so on up to 63. The status alternates: preset 7 gets 1 and
        // preset 14 gets 0, so a stored status of 0 has to be told apart from an empty preset.
        for (int i = 0; i < 70; i += 7)
            st.presetEntries[i] = { (juce::uint8) (i % 2), "Preset " + std::to_string (i), "hash" + std::to_string (i) };
    });
    juce::Array<juce::uint8> statuses;
    juce::StringArray texts, hashes;
    ASSERT_TRUE (service->XsendPresetInfoRequest (&deviceOne, statuses, texts, hashes));
    ASSERT_EQ (statuses.size(), 70);
    // 70 presets at ten to an exchange.
    EXPECT_EQ (tcpFrames().size(), 7u);
    for (int i = 0; i < 70; ++i)
    {
        // A preset the device does not hold comes back as 0xFF with empty text and hash. It still
        // takes its place in the arrays, so index i stays preset i.
        EXPECT_EQ (statuses[i], i % 7 == 0 ? (juce::uint8) (i % 2) : 0xFF) << i;
        EXPECT_EQ (texts[i], i % 7 == 0 ? juce::String ("Preset ") + juce::String (i) : juce::String()) << i;
        EXPECT_EQ (hashes[i], i % 7 == 0 ? juce::String ("hash") + juce::String (i) : juce::String()) << i;
    }
    for (const auto& f : tcpFrames())
        EXPECT_EQ (f.bytes.size(), 80u);

    // The fourth exchange fails: presets 0 to 29 filled.
    juce::Array<juce::uint8> s2;
    juce::StringArray t2, h2;
    // Three good replies bring 30 presets. What they brought stays in the arrays even though the
    // call returns false.
    fake.queueTcpResults ({ 0, 0, 0, 4 });
    nettest::LogCapture log (1);
    EXPECT_FALSE (service->XsendPresetInfoRequest (&deviceOne, s2, t2, h2));
    EXPECT_EQ (log.count (1, "XHalvorinService->XsendPresetInfoRequest: Error sending Preset Info Request to device!"), 1);
    ASSERT_GE (t2.size(), 30);
    EXPECT_EQ (t2[28], "Preset 28");
    EXPECT_EQ (t2.size(), 30);
    // The 7 frames of the first read and 4 of this one: after the failed exchange the remaining
    // three blocks are not requested.
    EXPECT_EQ (tcpFrames().size(), 11u);
}

// A reply that ends after its header must make the call fail and leave the caller's address and
// time zone as they were.
TEST_F (HalvorinTCPTest, AShortKestumReplyFails)
{
    fake.queueTcpFaults ({ Fault::headerOnly });
    juce::uint8 dns[4] { 7, 7, 7, 7 };
    juce::String tz ("kept"), t[6];
    bool ntp = true;
    nettest::LogCapture log (1);
    EXPECT_FALSE (service->XreadDeviceKestumInfo (&deviceOne, dns, tz, ntp, t[0], t[1], t[2], t[3], t[4], t[5]));
    // The reply has 24 bytes where 1050 are expected. This line is logged for a reply that is too
    // short as well as for one that is too long.
    EXPECT_EQ (log.countStartingWith ("XHalvorinService->xtcpSendCommandAndGetReply: Error in message length:24 Larger than available buffer:1050"), 1);
    EXPECT_EQ (log.count (1, "XHalvorinService->XreadDeviceKestumInfo: Error sending read Kestum Request to device!"), 1);
    EXPECT_EQ (tz, "kept");
    EXPECT_EQ (Bytes (dns, dns + 4), hex ("07 07 07 07"));
}

// --- DSP commands ------------------------------------------------------------------------------

TEST_F (HalvorinTCPTest, WriteAndReadOneParameter)
{
    const auto gain = parameter ("GAIN_1", 3, 12, 1, 0, 2);
    // A negative value, so that the sign has to survive the trip in both directions.
    ASSERT_TRUE (service->XsendDSPWriteCommand (&deviceTwo, gain.get(), -600));
    EXPECT_EQ (fake.storedValue (two, *gain, 0), -600);

    // Both listeners append their name here, which makes the order of the notifications visible.
    std::vector<std::string> order;
    ProgressListener first (&order, "first"), second (&order, "second");
    service->XaddDSPServiceListener (&first);
    service->XaddDSPServiceListener (&second);
    service->XaddDSPServiceListener (&first);           // once only
    // Built field by field instead of reusing gain, which shows that the device finds a parameter
    // by its fields and that the object itself does not matter.
    XDSPBernowParameterID back;
    back.XsetModuleName ("GAIN_1");
    back.XsetModuleType (3);
    back.XsetModuleID (12);
    back.XsetChannelID (1);
    back.XsetParameterNumber (2);
    juce::int32 value = 0;
    ASSERT_TRUE (service->XsendDSPReadCommand (&deviceTwo, &back, value));
    EXPECT_EQ (value, -600);
    // The repeated add of first neither notifies it twice nor moves it ahead of second.
    EXPECT_EQ (order, (std::vector<std::string> { "second", "first" })) << "last added first";
    ASSERT_EQ (first.dspValues().size(), 1u);
    EXPECT_EQ (first.dspValues()[0].id, deviceTwo.XgetDeviceID());
    EXPECT_EQ (first.dspValues()[0].value, -600);
    EXPECT_EQ (first.dspValues()[0].module, "GAIN_1");

    service->XremoveDSPServiceListener (&second);
    order.clear();
    ASSERT_TRUE (service->XsendDSPReadCommand (&deviceTwo, &back, value));
    EXPECT_EQ (order, (std::vector<std::string> { "first" }));
    // The service was given the addresses of local objects, so both must be removed before this
    // test body ends.
    service->XremoveDSPServiceListener (&first);

    // A device answering the write with a payload: the reply does not fit 20 bytes.
    fake.queueTcpFaults ({ Fault::withPayload });
    // Stays open to the end of the test, so the counts below add up: the write line is expected
    // once here and twice after the last call.
    nettest::LogCapture log (1);
    EXPECT_FALSE (service->XsendDSPWriteCommand (&deviceTwo, gain.get(), 5));
    EXPECT_EQ (log.count (1, "XHalvorinService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!"), 1);
    EXPECT_EQ (log.countStartingWith ("XHalvorinService->xtcpSendCommandAndGetReply: Error in message length:36 Larger than available buffer:20"), 1);
    // The rest of that long reply is not taken for the next one.
    EXPECT_TRUE (service->XsendDSPWriteCommand (&deviceTwo, gain.get(), 6));
    EXPECT_EQ (fake.storedValue (two, *gain, 0), 6);

    // The network stopped: the read line, false, the value kept.
    service->XstopNetworkClients();
    // Different from the -600 read before, so an output overwritten by the failed read would be
    // noticed.
    value = 99;
    EXPECT_FALSE (service->XsendDSPReadCommand (&deviceTwo, &back, value));
    EXPECT_EQ (value, 99);
    EXPECT_EQ (log.count (1, "XHalvorinService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!"), 1);
    EXPECT_FALSE (service->XsendDSPWriteCommand (nullptr, gain.get(), 1));
    EXPECT_EQ (log.count (1, "XHalvorinService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!"), 2);
}

// Compares whole messages in text form, which makes this the place to look up the frame layout.
// Nothing is sent.
TEST_F (HalvorinTCPTest, CommandTexts)
{
    // Fixes the sender's address, which fills bytes 5 to 10 and goes into the checksum; otherwise
    // the texts would depend on the machine.
    LocalInterface local5F ("00-1B-2C-3D-4E-5F");
    const auto gain = parameter ("GAIN_1", 3, 12, 1, 0, 2);
    juce::String text ("old");
    service->XobtainDSPReadCommandString (&deviceOne, gain.get(), text);
    // 04 and 05 enclose the message. 00 20 is the length, 34 bytes less two. 5b is the low byte of
    // the sum of everything else between the two marks: 859 = 3 * 256 + 91, and 91 is 0x5b. After
    // both addresses and two zero bytes come the 14 bytes of the parameter: 8 for the name, padded
    // with zeros, then type 03, module 00 0c, channel 01 and 00 02.
    EXPECT_EQ (text, "04 00 20 5b 01 00 1b 2c 3d 4e 5f 00 1b 2c 00 00 01 00 00 47 41 49 4e 5f 31 00 00 03 00 0c 01 00 02 05 ");
    // Two digits and a blank per byte, the last one included.
    EXPECT_EQ (text.length(), 34 * 3);
    service->XobtainDSPWriteCommandString (&deviceOne, gain.get(), -600, text);
    // Differs from the read in three ways: the top bit of the module ID is set, turning 00 0c into
    // 80 0c; the value follows with its high byte first, -600 being ff ff fd a8; and length and
    // checksum change to match, with a sum of 1922 = 7 * 256 + 130, or 0x82.
    EXPECT_EQ (text, "04 00 24 82 01 00 1b 2c 3d 4e 5f 00 1b 2c 00 00 01 00 00 47 41 49 4e 5f 31 00 00 03 80 0c 01 00 02 ff ff fd a8 05 ");
    // Without a device the text is cleared, so a caller does not keep the previous command.
    service->XobtainDSPReadCommandString (nullptr, gain.get(), text);
    EXPECT_TRUE (text.isEmpty());
    EXPECT_TRUE (tcpFrames().empty());
}

// Reads a list of parameters, which the service splits into requests of at most 70. The lists hold
// plain pointers, and the vectors of unique_ptr must keep the objects alive until the last read.
TEST_F (HalvorinTCPTest, ManyParametersAtOnce)
{
    std::vector<std::unique_ptr<XDSPBernowParameterID>> ours;
    std::vector<std::unique_ptr<XDSPCorvindaleParameterID>> others;
    juce::Array<XDSPParameterID*> list;
    for (int i = 0; i < 150; ++i)
    {
        // The module ID makes the parameters distinct; channel and last number vary as well. For i
        // = 149 they are 249, 5 and 18.
        ours.push_back (parameter ("MIX", 5, (juce::uint16) (100 + i), (juce::uint8) (i % 8), 0, (juce::uint8) (i / 8)));
        ASSERT_TRUE (service->XsendDSPWriteCommand (&deviceOne, ours.back().get(), i * 10));
        list.add (ours.back().get());
    }
    const auto written = tcpFrames().size();
    // Starts the count afresh, so the values below come from the list read alone.
    listener.clear();
    ASSERT_TRUE (service->XsendDSPReadCommand (&deviceOne, list));
    auto frames = tcpFrames();
    ASSERT_EQ (frames.size() - written, 3u);
    // 150 parameters: two full requests and the remaining 10.
    const size_t counts[] { 70, 70, 10 };
    for (size_t k = 0; k < 3; ++k)
    {
        const auto& f = frames[written + k];
        EXPECT_EQ (f.bytes[17], 2);
        EXPECT_EQ (FakeHalvorinDevice::wordOf (f, 19), counts[k]);
        // 19 bytes up to the count, 2 for the count, 14 per parameter and 1 closing byte: 1002
        // bytes for 70 parameters and 162 for 10.
        EXPECT_EQ (f.bytes.size(), 22 + 14 * counts[k]);
    }
    const auto values = listener.dspValues();
    ASSERT_EQ (values.size(), 150u);
    for (int i = 0; i < 150; ++i)
    {
        // The values are reported in list order, also across the borders between requests.
        EXPECT_EQ (values[(size_t) i].value, i * 10);
        EXPECT_EQ (values[(size_t) i].channel, i % 8);
    }

    // Five of another kind and three of ours: one exchange of three.
    juce::Array<XDSPParameterID*> mixed;
    // Mixes the two kinds, so the ones to be left out sit between the ones to be sent and not just
    // at the end.
    for (int i = 0; i < 5; ++i)
    {
        others.push_back (std::make_unique<XDSPCorvindaleParameterID>());
        mixed.add (others.back().get());
        if (i < 3)
            mixed.add (ours[(size_t) i].get());
    }
    listener.clear();
    ASSERT_TRUE (service->XsendDSPReadCommand (&deviceOne, mixed));
    frames = tcpFrames();
    // Counted from the same mark as before: three requests of the first read and one of this.
    ASSERT_EQ (frames.size() - written, 4u);
    EXPECT_EQ (FakeHalvorinDevice::wordOf (frames.back(), 19), 3);
    EXPECT_EQ (listener.dspValues().size(), 3u);

    // An empty list counts as a failure and not as a read with nothing to do.
    EXPECT_FALSE (service->XsendDSPReadCommand (&deviceOne, juce::Array<XDSPParameterID*>()));
    nettest::LogCapture log (1);
    // The first 70 parameters succeed and the second request fails. The last 10 are not reported
    // either, so the read stops there.
    fake.queueTcpResults ({ 0, 3 });
    listener.clear();
    EXPECT_FALSE (service->XsendDSPReadCommand (&deviceOne, list));
    EXPECT_EQ (log.count (1, "XHalvorinService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!"), 1);
    EXPECT_EQ (listener.dspValues().size(), 70u) << "values already reported stay reported";
}

// Four threads share one service and two devices. A reply handed to the wrong caller, or two
// exchanges mixed on one connection, would show up as a failed call or a wrong number of frames.
TEST_F (HalvorinTCPTest, RequestsFromSeveralThreads)
{
    const auto gain = parameter ("GAIN_1", 3, 12, 1, 0, 2);
    // Atomic because the threads add to it at the same time; it is compared after they have been
    // joined.
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t] {
            // Even threads use one device and odd threads the other, so there is competition for
            // the same device as well as between devices.
            const XDeviceID* device = t % 2 == 0 ? &deviceOne : &deviceTwo;
            for (int i = 0; i < 10; ++i)
            {
                juce::int32 value = 0;
                XDSPBernowParameterID id;
                // Just the name is set, so this need not be the parameter written above. The test
                // counts whether the read succeeds and does not compare the value.
                id.XsetModuleName ("GAIN_1");
                failures += service->XsendDSPWriteCommand (device, gain.get(), t * 100 + i) ? 0 : 1;
                failures += service->XsendDSPReadCommand (device, &id, value) ? 0 : 1;
                failures += service->XsendDevicePresetRecallRequest (device, (juce::uint16) i) ? 0 : 1;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (failures.load(), 0);
    // 4 threads * 10 rounds * 3 requests. An exact match also means that no request was sent
    // twice.
    EXPECT_EQ (tcpFrames().size(), 120u);
}
