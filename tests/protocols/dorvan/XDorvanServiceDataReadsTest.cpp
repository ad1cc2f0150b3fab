/*
 * Runs the service's device reads and test commands against a fake device and compares the exact
 * frame sent, the values handed back, the log lines and the progress reports. A test prepares the
 * fake with stored values, blocks, queued replies or an error mode, calls the service through one
 * shared device record, then looks at what both sides recorded. Control traffic is read from the
 * fake device, while UDP datagrams land at a separate recording peer. The list of local interface
 * addresses is process-wide state, so it is emptied again after each test.
 */
#include "DorvanProgressListener.h"
#include "DorvanServiceFixture.h"
#include "support/net/RecordingUdpPeer.h"
#include <algorithm>
#include <cstring>

namespace dorvanservicedatareadstest
{

using namespace dorvanservice;
// Named here: the other files of the folder's batch see helpers of the same name.
using dorvanservice::CR;
using dorvanservice::ESC;
using dorvanservice::NUL;
using nettest::LogCapture;
using Report = ProgressListener::Report;

namespace
{
    // Keep-alive frames are taken out so that checks on the last frame, the frame count or the
    // whole list see only the commands a test caused.
    std::vector<std::string> requests (const FakeDorvanFarm& f)
    {
        auto frames = f.controlFrames (0);
        frames.erase (std::remove (frames.begin(), frames.end(), ESC + "KeepAlive " + CR), frames.end());
        return frames;
    }

    // The 80-byte header of a stored preset.
    std::string presetHeader (int number, juce::uint32 size, const std::string& name, const std::string& hash)
    {
        // The zero fill supplies the unused bytes and the padding: number in bytes 0-1, size in
        // 2-5, name in 7-38, hash in 39-70, and zeros at 6 and 71-79.
        std::string h (80, '\0');
        h[0] = (char) (number >> 8);
        h[1] = (char) number;
        // Big-endian, high byte first: size 120 gives shifts of 24, 16, 8 and 0 and the bytes 0,
        // 0, 0, 0x78.
        for (int i = 0; i < 4; ++i)
            h[(size_t) (2 + i)] = (char) (size >> (24 - 8 * i));
        // As many bytes are replaced as are inserted, so the header stays 80 bytes long. "Five"
        // leaves 28 zeros behind it, while a 40-character name is cut to 32 and fills the field
        // with no closing zero.
        h.replace (7, std::min<size_t> (32, name.size()), name.substr (0, 32));
        h.replace (39, std::min<size_t> (32, hash.size()), hash.substr (0, 32));
        return h;
    }

    // Member order matters: the service is built from the peer's port and the record from the
    // device's identity, so the peer and the device must be declared before them.
    struct DataReadsTest : testing::Test
    {
        DataReadsTest() { t.service.XaddDeviceServiceListener (&progress); }
        ~DataReadsTest() override
        {
            // The listener is declared after the service and is destroyed before it, so it has to
            // be unregistered here, while both still exist.
            t.service.XremoveDeviceServiceListener (&progress);
            XSystemSettings::XgetSystemSettings().localAddresses.set ({});
        }

        nettest::RecordingUdpPeer peer;
        FakeDorvanDevice device;
        TestService t { peer.port() };
        ProgressListener progress;
        std::unique_ptr<XDorvanDeviceID> record = [this] {
            auto r = recordOf (device.identity());
            juce::uint8 mac[6] { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
            r->XsetMACAddress (mac);
            return r;
        }();
    };
}

TEST_F (DataReadsTest, udpTests)
{
    LogCapture log;
    auto& settings = XSystemSettings::XgetSystemSettings();
    // A MAC with letters: the device compares the destination in upper case.
    const juce::uint8 mac[6] { 0x00, 0x1a, 0x2b, 0x5c, 0xde, 0xf0 };
    record->XsetMACAddress (mac);
    // One expected text serves all three datagrams, whichever call sent them. The destination is
    // the record's MAC in upper case with dashes, and each value is closed by a NUL.
    const std::string test = ESC + "Run /Int/SrcMac:" + kPCMac + NUL + ";/Int/DestMac:00-1A-2B-5C-DE-F0" + NUL + ";/Int/UdpTest:1" + NUL + CR;

    // A listed interface is the binding; an unlisted one goes through the default binding.
    settings.localAddresses.set ({ "127.0.0.1" });
    // Each send is waited for before the address list changes, so a datagram belongs to the
    // setting it was sent under.
    EXPECT_TRUE (t.service.XperformUdpTestOnInterface (record.get(), "127.0.0.1"));
    ASSERT_TRUE (peer.waitForCount (1));
    settings.localAddresses.set ({ "no-such-interface" });
    EXPECT_TRUE (t.service.XperformUdpTestOnInterface (record.get(), "127.0.0.1"));
    ASSERT_TRUE (peer.waitForCount (2));
    // Going through the default binding for an unlisted interface is not logged as an error.
    EXPECT_TRUE (log.lines().empty());
    // A listed interface that cannot be bound: logged, still true, nothing arrives.
    EXPECT_TRUE (t.service.XperformUdpTestOnInterface (record.get(), "no-such-interface"));
    EXPECT_EQ (log.count (1, "XDorvanService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :no-such-interface"), 1);
    settings.localAddresses.set ({});
    EXPECT_TRUE (t.service.XperformUdpTest (record.get()));
    // The count is 3 and not 4 because the failed interface sent nothing.
    ASSERT_TRUE (peer.waitForCount (3));
    for (auto& d : peer.received())
        EXPECT_EQ (d.bytes, test);

    EXPECT_FALSE (t.service.XperformUdpTest (nullptr));
    EXPECT_FALSE (t.service.XperformUdpTestOnInterface (nullptr, "127.0.0.1"));
    EXPECT_EQ (log.count (1, "XDorvanService::XperformUdpTest: Null device to send to! Operation aborted!"), 1);
    EXPECT_EQ (log.count (1, "XDorvanService::XperformUdpTestOnInterface: Null device to send to! Operation aborted!"), 1);
    // A short wait for a fourth datagram shows that the two null calls sent nothing either.
    EXPECT_FALSE (peer.waitForCount (4, 100));

    // The TCP test travels over the control connection, so it appears among the device's frames
    // and not at the peer.
    EXPECT_TRUE (t.service.XperformTcpTest (record.get()));
    EXPECT_EQ (requests (device).back(), ESC + "Run /Int/TcpTest:1" + NUL + CR);
}

TEST_F (DataReadsTest, controllerAndScheduler)
{
    // Both start with values the call has to overwrite: a disabled controller must give false and
    // also clear the old hash.
    bool enabled = true;
    juce::String hash = "old";
    device.setValue (0, "/Dev/Controller/Enable", "0");
    ASSERT_TRUE (t.service.XreadDeviceControllerInfo (record.get(), "/root/data/ProjectControlSchematic.xml", enabled, hash));
    EXPECT_FALSE (enabled);
    EXPECT_TRUE (hash.isEmpty());
    // The complete list is compared: when the controller is disabled, no file hash is requested.
    EXPECT_EQ (requests (device), (std::vector<std::string> { ESC + "Get /Dev/Controller/Enable:0" + CR }));

    device.setValue (0, "/Dev/Controller/Enable", "1");
    device.setFile (0, "/root/data/ProjectControlSchematic.xml", "<x/>");
    ASSERT_TRUE (t.service.XreadDeviceControllerInfo (record.get(), "/root/data/ProjectControlSchematic.xml", enabled, hash));
    EXPECT_TRUE (enabled);
    EXPECT_EQ (hash.toStdString(), FakeDorvanFarm::fileHash ("<x/>"));
    EXPECT_EQ (requests (device).back(), ESC + "GetFileInfo /root/data/ProjectControlSchematic.xml:0" + NUL + CR);

    // Enabled, but the file is not there.
    LogCapture log;
    device.setValue (0, "/Dev/Scheduler/Enable", "1");
    EXPECT_FALSE (t.service.XreadDeviceSchedulerInfo (record.get(), "/root/data/scheduler.conf", enabled, hash));
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceSchedulerInfo: Error reading file hash"), 1);

    // No enable segment reads as disabled.
    device.queueReplies (0, { ESC + "Ok " + CR });
    // The stored value is still "1", so the false result comes from the queued reply. One more
    // frame means that the file hash request was skipped.
    const auto before = requests (device).size();
    ASSERT_TRUE (t.service.XreadDeviceSchedulerInfo (record.get(), "/root/data/scheduler.conf", enabled, hash));
    EXPECT_FALSE (enabled);
    EXPECT_EQ (requests (device).size(), before + 1);

    device.setMode (0, FakeDorvanFarm::Mode::error);
    EXPECT_FALSE (t.service.XreadDeviceSchedulerInfo (record.get(), "/x", enabled, hash));
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceSchedulerInfo: Error writing TCP message to remote. Checking whether need to retry..."), 1);
}

TEST_F (DataReadsTest, clock)
{
    LogCapture log;
    juce::String clock;
    device.setValue (0, "/Sys/Clock", "2026-12-13 20:00:00");
    ASSERT_TRUE (t.service.XreadDeviceRTClock (record.get(), clock));
    EXPECT_EQ (clock, "2026-12-13 20:00:00");
    EXPECT_EQ (requests (device).back(), ESC + "GetStr /Sys/Clock:0" + NUL + CR);

    // An empty clock value makes the read fail, but without a log line.
    device.setValue (0, "/Sys/Clock", "");
    EXPECT_FALSE (t.service.XreadDeviceRTClock (record.get(), clock));
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (DataReadsTest, downloads)
{
    LogCapture log;
    // The length 11 is given because of the embedded zero; it counts ten written characters and
    // the literal's closing zero. Zero, CR and ESC also occur in the framing, so they show that
    // the payload survives the transfer.
    const std::string netlist = std::string ("net\0list\r\x1b", 11) + std::string (3000, 'n');
    device.setBlock (0, "/Dev/Netlist", netlist);
    // Exactly as large as the data, 3011 bytes, which is still accepted; the case below offers
    // 3010.
    std::vector<char> buffer (netlist.size(), 'x');
    ASSERT_TRUE (t.service.XreadDeviceNetlist (record.get(), buffer.data(), (juce::int32) buffer.size()));
    EXPECT_EQ (std::string (buffer.begin(), buffer.end()), netlist);
    EXPECT_EQ (requests (device).back(), ESC + "Download /Dev/Netlist:" + CR);
    EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, "Reading Netlist", 0.0 }, { false, true, "Reading Netlist", 1.0 } }));

    // One byte too large for the buffer: refused, nothing copied, no end.
    std::vector<char> small (netlist.size() - 1, 'x');
    EXPECT_FALSE (t.service.XreadDeviceNetlist (record.get(), small.data(), (juce::int32) small.size()));
    EXPECT_EQ (std::string (small.begin(), small.end()), std::string (small.size(), 'x'));
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceNetlist: Error reading back Netlist data"), 1);
    EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, "Reading Netlist", 0.0 } }));

    // The current values report the byte count.
    device.setBlock (0, "/Dev/CurrentValue", "values");
    std::vector<char> values (1024 * 1024, 'x');
    // The count goes in as the buffer's capacity and comes back as the number of bytes read: 6 for
    // "values". With a capacity of 5 the read fails and the count becomes 0.
    juce::int32 count = (juce::int32) values.size();
    ASSERT_TRUE (t.service.XreadDeviceCurrentDSPValue (record.get(), values.data(), count));
    EXPECT_EQ (count, 6);
    EXPECT_EQ (std::string (values.data(), 6), "values");
    EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, "Reading Current Value", 0.0 }, { false, true, "Reading Current Value", 1.0 } }));
    count = 5;
    EXPECT_FALSE (t.service.XreadDeviceCurrentDSPValue (record.get(), values.data(), count));
    EXPECT_EQ (count, 0);
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceCurrentDSPValue: Error reading back current value data"), 1);
    // Drops the failed read's report so that it does not show up in the first row's comparison.
    progress.take();

    // The other downloads name their segments and texts.
    struct Row { std::function<bool (char*, int)> read; std::string segment, text, error; };
    // Preset indices count from 0 while segment names count from 1, so the rows take both ends of
    // the range: 0 reads segment 1 and 199 reads segment 200.
    const std::vector<Row> rows {
        { [&] (char* b, int n) { return t.service.XreadDevicePresetData (record.get(), 0, b, n); }, "/Dev/Preset/1", "Reading Preset",
          "XDorvanService->XreadDevicePresetData: Error reading back preset data" },
        { [&] (char* b, int n) { return t.service.XreadDevicePresetData (record.get(), 199, b, n); }, "/Dev/Preset/200", "Reading Preset",
          "XDorvanService->XreadDevicePresetData: Error reading back preset data" },
        { [&] (char* b, int n) { return t.service.XreadDeviceSchematic (record.get(), b, n); }, "/Dev/Schematic", "Reading Schematic",
          "XDorvanService->XreadDeviceSchematic: Error reading back Schematic data" },
        { [&] (char* b, int n) { return t.service.XreadDevice3rdPartyConfig (record.get(), b, n); }, "/Dev/3rdPartyConfig",
          "Reading 3rd Party Config", "XDorvanService->XreadDevice3rdPartyConfig: Error reading back 3rd party config data" },
    };
    for (auto& row : rows)
    {
        device.setBlock (0, row.segment, "data of " + row.segment);
        // Zeroed so that the text read ends in a zero; the longest one, 27 characters, leaves room
        // for it.
        char b[64] {};
        ASSERT_TRUE (row.read (b, sizeof (b))) << row.segment;
        EXPECT_EQ (std::string (b), "data of " + row.segment);
        EXPECT_EQ (requests (device).back(), ESC + "Download " + row.segment + ":" + CR);
        EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, row.text, 0.0 }, { false, true, row.text, 1.0 } }));

        // Another segment's data, and an "Ok" whose message id lacks its ">": nothing stored.
        log.clear();
        // Two replies for the two reads below, one each.
        device.queueReplies (0, { FakeDorvanFarm::binaryFrame ("Ok", "/Dev/Other", "zz"),
                                  ESC + "Ok <5 " + row.segment + ":" + FakeDorvanFarm::encodeBinary ("zz") + CR });
        std::memset (b, 'x', sizeof (b));
        EXPECT_FALSE (row.read (b, sizeof (b)));
        EXPECT_FALSE (row.read (b, sizeof (b)));
        EXPECT_EQ (std::string (b, sizeof (b)), std::string (sizeof (b), 'x'));
        // The log was cleared for this row, so the two preset rows, which share an error text, are
        // counted separately.
        EXPECT_EQ (log.count (1, row.error), 2) << row.segment;
        EXPECT_EQ (progress.take().size(), 2u);
    }

    // A device ID of another type is refused with the same message as a null one.
    XHalvorinDeviceID other;
    EXPECT_FALSE (t.service.XreadDeviceSchematic (&other, buffer.data(), 10));
    EXPECT_EQ (log.count (1, "XDorvanService::XreadDeviceSchematic: Null device to send to! Operation aborted!"), 1);
    device.setMode (0, FakeDorvanFarm::Mode::error);
    EXPECT_FALSE (t.service.XreadDeviceSchematic (record.get(), buffer.data(), 10));
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceSchematic: Error writing TCP message to remote. Checking whether need to retry..."), 1);
}

TEST_F (DataReadsTest, presetTable)
{
    juce::uint8 presence[200];
    juce::int32 sizes[200];
    juce::String names[200], hashes[200];

    // The device's table, built from the presets it stores.
    const auto p5 = presetHeader (5, 120, "Five", "hash5") + std::string (40, 'd');
    const auto p0 = presetHeader (0, 90, std::string (40, 'N'), "h0");
    ASSERT_TRUE (t.service.XloadDevicePreset (record.get(), 5, p5.data(), (juce::int32) p5.size()));
    ASSERT_TRUE (t.service.XloadDevicePreset (record.get(), 0, p0.data(), (juce::int32) p0.size()));
    // Discards what the uploads reported, so that the empty list checked below speaks for the
    // table read alone.
    progress.take();
    ASSERT_TRUE (t.service.XreadDevicePresetInfo (record.get(), presence, sizes, names, hashes));
    EXPECT_EQ (requests (device).back(), ESC + "Download /Dev/PresetInfo:" + CR);
    // Zero marks a stored preset and 0xFF an empty entry.
    EXPECT_EQ (presence[5], 0);
    EXPECT_EQ (sizes[5], 120);
    EXPECT_EQ (names[5], "Five");
    EXPECT_EQ (hashes[5], "hash5");
    EXPECT_EQ (presence[0], 0);
    // The name fills its field with no closing zero, so the reader must stop after 32 characters
    // or it would run on into the hash.
    EXPECT_EQ (names[0], juce::String (std::string (32, 'N')));
    EXPECT_EQ (presence[1], 0xFF);
    EXPECT_TRUE (progress.take().empty());

    // 240 bytes: presets 3, 250 and 7 with size 0 fill only entry 3.
    device.queueReplies (0, { FakeDorvanFarm::binaryFrame ("Ok", "/Dev/PresetInfo",
                                                           presetHeader (3, 10, "Three", "h3") + presetHeader (250, 10, "Big", "hb")
                                                               + presetHeader (7, 0, "Seven", "h7")) });
    ASSERT_TRUE (t.service.XreadDevicePresetInfo (record.get(), presence, sizes, names, hashes));
    // Entries 0 and 5 were filled by the previous read, so this also shows that each read resets
    // the whole table. Number 250 lies outside 0-199, and size 0 counts as empty.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ (presence[i], i == 3 ? 0 : 0xFF) << i;
    EXPECT_EQ (names[3], "Three");
    EXPECT_TRUE (names[7].isEmpty());

    // 79 bytes: no preset, true.
    device.queueReplies (0, { FakeDorvanFarm::binaryFrame ("Ok", "/Dev/PresetInfo", presetHeader (3, 10, "Three", "h3").substr (0, 79)) });
    ASSERT_TRUE (t.service.XreadDevicePresetInfo (record.get(), presence, sizes, names, hashes));
    // The previous reply filled entry 3, so these values prove that it was reset even though no
    // complete 80-byte header arrived.
    EXPECT_EQ (presence[3], 0xFF);
    EXPECT_EQ (sizes[3], 0);
}

} // namespace dorvanservicedatareadstest
