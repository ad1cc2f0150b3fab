/*
 * Checks the multi-message transfers of XHalvorinService against a fake device: a begin message,
 * one message per data segment, then an end message. Each test fills a buffer with a known
 * pattern, runs a load or read, then compares the device state or the buffer, the recorded TCP
 * frames and the progress reports. A table drives the ordinary block transfers, while separate
 * tests cover odd sizes, failures, file loads and two devices at once. Frames pile up within a
 * test, so later steps subtract the count taken before them.
 */
#include "HalvorinTCPFixture.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "text/XLocalisedText.h"
#include <functional>
#include <thread>

namespace halvorinsequencetest
{

using namespace halvorintest;
using C = XHalvorinCPUCommands;
using Fault = FakeHalvorinDevice::Fault;
using State = FakeHalvorinDevice::State;

namespace
{
    // Gives repeatable bytes that differ by seed and by position. i * 31 alone repeats after 256
    // bytes, which would make whole 512-byte segments identical; i / 251 shifts them. With seed 1,
    // byte 0 is 17 and byte 512 is 19, so swapped segments show up in a comparison.
    Bytes pattern (size_t size, int seed)
    {
        Bytes b (size);
        for (size_t i = 0; i < size; ++i)
            b[i] = (juce::uint8) ((i * 31 + (size_t) seed * 17 + i / 251) & 0xFF);
        return b;
    }

    // One row of the sequence table.
    struct Row
    {
        const char* name;
        // w0 is the command of the segment messages. w1 is the word that follows the command in
        // begin, segment and end alike: the preset number, or 0 where the block has none.
        juce::uint16 w0, w1;
        // True when data goes from the caller to the device; it decides which side is filled
        // beforehand and which side is compared afterwards.
        bool load;
        juce::uint16 begin, end;
        int segment;             // the segment length of the row (the firmware rows: the one given)
        int textId;
        // Returns a reference into the given State, so the same function serves to plant data for
        // a read and to inspect it after a load.
        std::function<Bytes& (State&)> block;
        std::function<bool (XHalvorinService&, const XDeviceID*, Bytes&)> run;
    };

    // Builds the table. The small lambdas wrap service methods of different signatures into the
    // one shape that Row::run needs, taking the length from the size of the buffer.
    std::vector<Row> rows()
    {
        using S = XHalvorinService;
        const auto load = [] (bool (S::*op) (const XDeviceID*, const juce::uint8*, juce::uint32)) {
            return [op] (S& s, const XDeviceID* d, Bytes& b) { return (s.*op) (d, b.data(), (juce::uint32) b.size()); };
        };
        const auto read = [] (bool (S::*op) (const XDeviceID*, juce::uint8*, juce::uint32)) {
            return [op] (S& s, const XDeviceID* d, Bytes& b) { return (s.*op) (d, b.data(), (juce::uint32) b.size()); };
        };
        // Firmware methods take the segment length as an extra argument, so it is bound here and
        // has to match the segment column of the same row.
        const auto loadFw = [] (bool (S::*op) (const XDeviceID*, const juce::uint8*, juce::uint32, juce::uint16), juce::uint16 segment) {
            return [op, segment] (S& s, const XDeviceID* d, Bytes& b) { return (s.*op) (d, b.data(), (juce::uint32) b.size(), segment); };
        };
        const auto readFw = [] (bool (S::*op) (const XDeviceID*, juce::uint8*, juce::uint32, juce::uint16), juce::uint16 segment) {
            return [op, segment] (S& s, const XDeviceID* d, Bytes& b) { return (s.*op) (d, b.data(), (juce::uint32) b.size(), segment); };
        };
        // The Bytes& return type is spelled out because a deduced one would be a copy, and data
        // written through row.block would never reach the State.
        const auto member = [] (Bytes State::*m) { return [m] (State& st) -> Bytes& { return st.*m; }; };
        const auto preset = [] (int n) { return [n] (State& st) -> Bytes& { return st.presets[(size_t) n]; }; };

        // Columns follow the fields of Row. Reading the current values uses the preset read
        // commands with number 70, and its method takes no length. The zip and plain firmware rows
        // share their commands and differ in segment length, 4096 against 512.
        return {
            { "XloadNetlistToDevice", 0x0016, 0, true, 0x0014, 0x0018, 1024, 257, member (&State::netlist), load (&S::XloadNetlistToDevice) },
            { "XreadNetlistFromDevice", 0x0015, 0, false, 0x0013, 0x0017, 1024, 258, member (&State::netlist), read (&S::XreadNetlistFromDevice) },
            { "XloadSchematicToDevice", 0x001E, 0, true, 0x001C, 0x0020, 512, 259, member (&State::schematic), load (&S::XloadSchematicToDevice) },
            { "XreadSchematicFromDevice", 0x001D, 0, false, 0x001B, 0x001F, 512, 260, member (&State::schematic), read (&S::XreadSchematicFromDevice) },
            { "XloadPresetToDevice", 0x002E, 9, true, 0x002C, 0x0030, 512, 261, preset (9),
              [] (S& s, const XDeviceID* d, Bytes& b) { return s.XloadPresetToDevice (d, 9, b.data(), (juce::uint32) b.size()); } },
            { "XreadPresetFromDevice", 0x002D, 9, false, 0x002B, 0x002F, 512, 262, preset (9),
              [] (S& s, const XDeviceID* d, Bytes& b) { return s.XreadPresetFromDevice (d, 9, b.data(), (juce::uint32) b.size()); } },
            { "XreadCurrentValueFromDevice", 0x002D, 70, false, 0x002B, 0x002F, 512, 256, preset (70),
              [] (S& s, const XDeviceID* d, Bytes& b) { b.resize (S::XCURRENT_VALUES_SIZE); return s.XreadCurrentValueFromDevice (d, b.data()); } },
            { "XloadMiniPanelConfigToDevice", 0x0033, 0, true, 0x0039, 0x003B, 1024, 279, member (&State::miniPanel), load (&S::XloadMiniPanelConfigToDevice) },
            { "XreadMiniPanelConfigFromDevice", 0x0034, 0, false, 0x003A, 0x003C, 1024, 280, member (&State::miniPanel), read (&S::XreadMiniPanelConfigFromDevice) },
            { "Xload3rdPartyConfigToDevice", 0x0053, 0, true, 0x0051, 0x0055, 512, 489, member (&State::thirdParty), load (&S::Xload3rdPartyConfigToDevice) },
            { "Xread3rdPartyConfigFromDevice", 0x0054, 0, false, 0x0052, 0x0056, 512, 488, member (&State::thirdParty), read (&S::Xread3rdPartyConfigFromDevice) },
            { "XloadZipFirmwareToDevice", 0x0024, 0, true, 0x0022, 0x0025, 4096, 623, member (&State::firmware), loadFw (&S::XloadZipFirmwareToDevice, 4096) },
            { "XreadZipFirmwareFromDevice", 0x0023, 0, false, 0x0021, 0x0025, 4096, 623, member (&State::firmware), readFw (&S::XreadZipFirmwareFromDevice, 4096) },
            { "XloadFirmwareToDevice", 0x0024, 0, true, 0x0022, 0x0025, 512, 623, member (&State::firmware), loadFw (&S::XloadFirmwareToDevice, 512) },
            { "XreadFirmwareFromDevice", 0x0023, 0, false, 0x0021, 0x0025, 512, 623, member (&State::firmware), readFw (&S::XreadFirmwareFromDevice, 512) },
        };
    }
}

// Runs each row through the same steps: prepare one side, transfer, compare the bytes, then check
// the frames and progress reports this row produced.
TEST_F (HalvorinTCPTest, EveryRowOfTheSequenceTable)
{
    const auto table = rows();
    // Pins the number of rows, so that one dropped from the table fails here instead of silently
    // going untested.
    ASSERT_EQ (table.size(), 15u);
    int seed = 0;
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        // Progress reports are counted per row below, so those of the previous row have to go
        // first.
        listener.clear();
        const auto before = tcpFrames().size();
        // The segment length of a firmware read is chosen by the caller, so the fake has to be set
        // to the same length before the transfer.
        fake.setFirmwareReadSegment (row.segment);
        // Two and a half segments (the current values: their fixed size).
        const size_t size = row.w1 == 70 ? XHalvorinService::XCURRENT_VALUES_SIZE : (size_t) row.segment * 5 / 2;
        // A fresh seed per row keeps data left by an earlier row from passing as this one's; the
        // four firmware rows, for example, share one State member.
        const auto data = pattern (size, ++seed);
        Bytes buffer;
        if (row.load)
            buffer = data;
        else
        {
            // For a read the device gets the data and the buffer starts as zeros, so a segment
            // that is never copied shows up as a mismatch.
            fake.modifyState (one, [&] (State& st) { row.block (st) = data; });
            buffer.assign (size, 0);
        }
        ASSERT_TRUE (row.run (*service, &deviceOne, buffer));
        auto st = fake.state (one);
        EXPECT_EQ (row.load ? row.block (st) : buffer, data) << "byte-identical";

        auto frames = tcpFrames();
        frames.erase (frames.begin(), frames.begin() + (long) before);
        // Rounds up. A 512-byte row moves 1280 bytes: (1280 + 511) / 512 = 3 segments, the last
        // one holding 256 bytes.
        const size_t count = (size + (size_t) row.segment - 1) / (size_t) row.segment;
        // The two extra frames are begin and end.
        ASSERT_EQ (frames.size(), count + 2);
        // Offsets into a frame: 19 holds the command, 21 the w1 word and 23 the segment index,
        // which counts from 0.
        EXPECT_EQ (word (frames.front(), 19), row.begin);
        EXPECT_EQ (word (frames.front(), 21), row.w1);
        EXPECT_EQ (frames.front().bytes.size(), 27u);
        EXPECT_EQ (word (frames.back(), 19), row.end);
        EXPECT_EQ (word (frames.back(), 21), row.w1);
        for (size_t i = 0; i < count; ++i)
        {
            const auto& f = frames[i + 1];
            EXPECT_TRUE (f.checksumOk);
            EXPECT_EQ (word (f, 19), row.w0);
            EXPECT_EQ (word (f, 21), row.w1);
            EXPECT_EQ (word (f, 23), i);
            // Full segments except for a shorter last one: with 1280 bytes, i = 2 leaves 1280 -
            // 1024 = 256.
            const size_t length = std::min ((size_t) row.segment, size - i * (size_t) row.segment);
            // A message without data is 26 bytes long. Load segments add their data to that, while
            // read requests stay at 26 because the data comes back in the reply.
            EXPECT_EQ (f.bytes.size(), row.load ? 26 + length : 26u) << i;
        }

        const auto progress = listener.progress();
        // One report per segment; begin and end produce none.
        ASSERT_EQ (progress.size(), count);
        for (size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ (progress[i].id, deviceOne.XgetDeviceID());
            EXPECT_EQ (progress[i].first, i == 0);
            EXPECT_EQ (progress[i].last, i == count - 1);
            EXPECT_EQ (progress[i].text, XgetUIText (row.textId));
            // Three segments report 0, 0.5 and 1. The formula needs at least two segments, which
            // the sizes above ensure; a single segment has its own test.
            EXPECT_DOUBLE_EQ (progress[i].fraction, (double) i / (double) (count - 1));
        }
        // 41 segments of 512 mean a fixed size between 20481 and 20992 bytes.
        if (row.w1 == 70)
            EXPECT_EQ (count, 41u);
    }
    // The loop takes its expected text from XgetUIText too, so it would not notice wrong wording;
    // this literal ties one id to its actual text.
    EXPECT_EQ (XgetUIText (261), "Loading Preset");
}

// Contrasts a size that leaves a remainder with an exact multiple. 1300 splits into 512 + 512 +
// 276, while 2048 gives two full netlist segments and no empty third one.
TEST_F (HalvorinTCPTest, APresetOf1300BytesAndANetlistOf2048)
{
    const auto preset = pattern (1300, 3);
    ASSERT_TRUE (service->XloadPresetToDevice (&deviceOne, 12, preset.data(), 1300));
    auto frames = tcpFrames();
    ASSERT_EQ (frames.size(), 5u);
    const juce::uint16 commands[] { 0x002C, 0x002E, 0x002E, 0x002E, 0x0030 };
    const size_t sizes[] { 27, 26 + 512, 26 + 512, 26 + 276, 26 };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (word (frames[i], 19), commands[i]);
        EXPECT_EQ (word (frames[i], 21), 12) << "the preset number in every message";
        EXPECT_EQ (frames[i].bytes.size(), sizes[i]);
        // Frames 0 and 4 are begin and end, so the index check covers just the three segments
        // between them.
        if (i >= 1 && i <= 3)
            EXPECT_EQ (word (frames[i], 23), i - 1);
    }
    EXPECT_EQ (fake.state (one).presets[12], preset);

    const auto netlist = pattern (2048, 4);
    ASSERT_TRUE (service->XloadNetlistToDevice (&deviceOne, netlist.data(), 2048));
    frames = tcpFrames();
    // Five frames from the preset plus four from the netlist: 5 is begin, 6 and 7 are the
    // segments, 8 is end.
    ASSERT_EQ (frames.size(), 5u + 4u);
    EXPECT_EQ (frames[6].bytes.size(), 26u + 1024u);
    EXPECT_EQ (frames[7].bytes.size(), 26u + 1024u);
    EXPECT_EQ (fake.state (one).netlist, netlist);
}

// With one segment, i / (count - 1) would be 0 / 0; the report has to say 1.0 and be first and
// last at once.
TEST_F (HalvorinTCPTest, OneSegmentReportsTheWholeFraction)
{
    const auto data = pattern (100, 5);
    ASSERT_TRUE (service->XloadSchematicToDevice (&deviceOne, data.data(), 100));
    const auto progress = listener.progress();
    ASSERT_EQ (progress.size(), 1u);
    EXPECT_TRUE (progress[0].first);
    EXPECT_TRUE (progress[0].last);
    EXPECT_EQ (progress[0].fraction, 1.0);
}

// Goes through the ways a sequence can end early, checking the log text and how many frames went
// out. The blocks share one service and one device, so their order matters: the netlist has to be
// still empty when the failed segment is tested, and stopping the clients comes last.
TEST_F (HalvorinTCPTest, SequencesThatFail)
{
    const std::string prefix = "XHalvorinService->xtcpSendCommandSequenceAndGetReply: ";
    Bytes buffer (3000, 1);
    {
        SCOPED_TRACE ("nothing to send");
        nettest::LogCapture log (1);
        EXPECT_FALSE (service->XloadNetlistToDevice (&deviceOne, buffer.data(), 0));
        EXPECT_EQ (log.count (1, prefix + "Number of segment is less than or equal zero"), 1);
        // The refusal comes before the begin message, so the device never sees a sequence it would
        // have to abandon.
        EXPECT_TRUE (tcpFrames().empty());
    }
    {
        SCOPED_TRACE ("more segments than 16 bits count");
        nettest::LogCapture log (1);
        // This length makes 65537 segments. The buffer holds just 3000 bytes, so the call has to
        // be refused before any data is read from it.
        EXPECT_FALSE (service->XloadPresetToDevice (&deviceOne, 1, buffer.data(), 65536u * 512u + 1u));
        EXPECT_EQ (log.countStartingWith (prefix + "Number of segment too large for one sequence:"), 1);
        EXPECT_TRUE (tcpFrames().empty());
        // 65535 segments is the most one sequence counts: refused only above.
        EXPECT_FALSE (service->XloadPresetToDevice (nullptr, 1, buffer.data(), 65535u * 512u));
        // Still 1: the call with exactly 65535 segments returned false without adding a second
        // message of this kind.
        EXPECT_EQ (log.countStartingWith (prefix + "Number of segment too large"), 1);
    }
    {
        SCOPED_TRACE ("wrong segment in a read reply");
        fake.modifyState (one, [] (State& st) { st.schematic = pattern (1500, 6); });
        // Faults are used up one per message: begin and segment 0 go through, segment 1 is
        // answered with the wrong segment.
        fake.queueTcpFaults ({ Fault::none, Fault::none, Fault::wrongSegment });
        nettest::LogCapture log (1);
        Bytes into (1500, 0);
        const auto before = tcpFrames().size();
        EXPECT_FALSE (service->XreadSchematicFromDevice (&deviceOne, into.data(), 1500));
        EXPECT_EQ (log.count (1, prefix + "return buffer wrong at segment:1"), 1);
        const auto frames = tcpFrames();
        ASSERT_EQ (frames.size() - before, 3u) << "no end message";
        EXPECT_EQ (word (frames.back(), 19), 0x001D);
        const auto stored = pattern (1500, 6);
        // A failed read does not restore the caller's buffer: segment 0 was copied before the
        // fault and stays there.
        EXPECT_EQ (Bytes (into.begin(), into.begin() + 512), Bytes (stored.begin(), stored.begin() + 512));
    }
    {
        SCOPED_TRACE ("a failed segment stops at once");
        // Result codes for begin, segment 0 and segment 1. The 3000 bytes make three segments, so
        // the third segment and the end message are the ones not sent.
        fake.queueTcpResults ({ 0, 0, 5 });
        nettest::LogCapture log (1);
        const auto before = tcpFrames().size();
        EXPECT_FALSE (service->XloadNetlistToDevice (&deviceOne, buffer.data(), 3000));
        EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendCommand: Error in reply result code :5"), 1);
        EXPECT_EQ (log.count (1, prefix + "Failed to send load command at segment:1"), 1);
        const auto frames = tcpFrames();
        ASSERT_EQ (frames.size() - before, 3u);
        EXPECT_EQ (word (frames.back(), 19), 0x0016);
        // Segment 0 was accepted, yet the fake's netlist stays empty because the sequence did not
        // complete.
        EXPECT_TRUE (fake.state (one).netlist.empty());
    }
    {
        SCOPED_TRACE ("begin and end refused");
        nettest::LogCapture log (1);
        // 100 bytes fit one segment, so the messages are begin, segment, end. One queued code hits
        // begin; three are needed to reach end. The log shows the command in decimal: 20 is 0x0014
        // and 24 is 0x0018.
        fake.queueTcpResults ({ 7 });
        EXPECT_FALSE (service->XloadNetlistToDevice (&deviceOne, buffer.data(), 100));
        EXPECT_EQ (log.count (1, prefix + "Error sending begin message:20"), 1);
        fake.queueTcpResults ({ 0, 0, 7 });
        EXPECT_FALSE (service->XloadNetlistToDevice (&deviceOne, buffer.data(), 100));
        EXPECT_EQ (log.count (1, prefix + "Error sending end message:24"), 1);
    }
    {
        SCOPED_TRACE ("busy segment retried");
        // Begin succeeds, segment 0 gets code 20 and then succeeds when sent again. Unlike 5 and 7
        // above, code 20 does not end the sequence but costs a wait of 2000 ms on the test clock.
        fake.queueTcpResults ({ 0, 20, 0 });
        const auto slept = clock.totalSleptMs();
        const auto data = pattern (700, 8);
        EXPECT_TRUE (service->XloadPresetToDevice (&deviceOne, 3, data.data(), 700));
        EXPECT_EQ (clock.totalSleptMs() - slept, 2000);
        EXPECT_EQ (fake.state (one).presets[3], data);
    }
    {
        SCOPED_TRACE ("no TCP client");
        // Nothing starts the clients again, so a block that needs a connection has to come before
        // this one.
        service->XstopNetworkClients();
        nettest::LogCapture log (1);
        EXPECT_FALSE (service->XloadNetlistToDevice (&deviceOne, buffer.data(), 100));
        EXPECT_EQ (log.count (1, prefix + "cannot obtain TCP client! Message sending abort"), 1);
        EXPECT_FALSE (service->XloadFileToDevice (&deviceOne, "a", "b", buffer.data(), 100));
        EXPECT_EQ (log.count (1, "XHalvorinService->xtcpSendFileLoadCommandSequenceAndGetReply: cannot obtain TCP client! Message sending abort"), 1);
    }
}

// File loads have their own begin message, carrying path, hash and size, and their own log prefix.
// The success case comes first, then a refusal at begin, at end and at a middle segment, and an
// empty file.
TEST_F (HalvorinTCPTest, AFileLoad)
{
    const auto data = pattern (10000, 9);
    const juce::String path ("/web/panels/lobby/index.html");
    const juce::String hash ("0123456789abcdef0123456789abcdef");
    ASSERT_TRUE (service->XloadFileToDevice (&deviceOne, path, hash, data.data(), 10000));
    const auto frames = tcpFrames();
    ASSERT_EQ (frames.size(), 5u);
    const auto& begin = frames[0].bytes;
    // 26 bytes of framing plus 120 for the path, 32 for the hash and 4 for the size make 182.
    ASSERT_EQ (begin.size(), 182u);
    EXPECT_EQ (word (frames[0], 19), 0x003D);
    EXPECT_EQ (std::string (begin.begin() + 25, begin.begin() + 25 + path.length()), path.toStdString());
    // The path field has a fixed width: 28 characters here, then 92 zero bytes up to the hash at
    // offset 145.
    EXPECT_EQ (Bytes (begin.begin() + 25 + path.length(), begin.begin() + 145), Bytes (120 - (size_t) path.length(), 0));
    EXPECT_EQ (std::string (begin.begin() + 145, begin.begin() + 177), hash.toStdString());
    // The file size, most significant byte first: 10000 is 0x2710.
    EXPECT_EQ (Bytes (begin.begin() + 177, begin.begin() + 181), hex ("00 00 27 10"));
    const size_t sizes[] { 4096, 4096, 1808 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (word (frames[i + 1], 19), 0x003F);
        EXPECT_EQ (word (frames[i + 1], 23), i);
        EXPECT_EQ (frames[i + 1].bytes.size(), 26 + sizes[i]);
    }
    EXPECT_EQ (word (frames[4], 19), 0x0041);
    const auto stored = fake.state (one).files[path.toStdString()];
    EXPECT_EQ (stored.data, data);
    EXPECT_EQ (stored.size, 10000u);
    EXPECT_EQ (stored.hash, hash.toStdString());
    const auto progress = listener.progress();
    ASSERT_EQ (progress.size(), 3u);
    EXPECT_EQ (progress[1].text, XgetUIText (281));
    EXPECT_DOUBLE_EQ (progress[1].fraction, 0.5);

    const std::string prefix = "XHalvorinService->xtcpSendFileLoadCommandSequenceAndGetReply: ";
    nettest::LogCapture log (1);
    fake.queueTcpResults ({ 9 });
    EXPECT_FALSE (service->XloadFileToDevice (&deviceOne, path, hash, data.data(), 10000));
    EXPECT_EQ (log.count (1, prefix + "Error sending begin message:61"), 1);
    // Five codes, for begin, three segments and end, so that the 9 lands on the end message,
    // 0x0041 or 65 in the log.
    fake.queueTcpResults ({ 0, 0, 0, 0, 9 });
    EXPECT_FALSE (service->XloadFileToDevice (&deviceOne, path, hash, data.data(), 10000));
    EXPECT_EQ (log.count (1, prefix + "Error sending end message:65"), 1);
    fake.queueTcpResults ({ 0, 0, 9 });
    EXPECT_FALSE (service->XloadFileToDevice (&deviceOne, path, hash, data.data(), 10000));
    EXPECT_EQ (log.count (1, prefix + "Failed to send load command at segment:1"), 1);
    EXPECT_FALSE (service->XloadFileToDevice (&deviceOne, path, hash, data.data(), 0));
    EXPECT_EQ (log.count (1, prefix + "Number of segment is less than or equal zero"), 1);
}

// Runs a load to one device and a read from another on the same service in parallel. Different
// seeds and lengths make data that crossed over between the two transfers visible.
TEST_F (HalvorinTCPTest, SequencesWithTwoDevicesAtOnce)
{
    const auto a = pattern (5000, 10), b = pattern (7000, 11);
    fake.modifyState (two, [&] (State& st) { st.netlist = b; });
    // Each flag is written by one thread and read after both joins, so no lock is needed.
    bool loaded = false, read = false;
    Bytes into (7000, 0);
    std::thread first ([&] { loaded = service->XloadSchematicToDevice (&deviceOne, a.data(), 5000); });
    std::thread second ([&] { read = service->XreadNetlistFromDevice (&deviceTwo, into.data(), 7000); });
    first.join();
    second.join();
    EXPECT_TRUE (loaded);
    EXPECT_TRUE (read);
    EXPECT_EQ (fake.state (one).schematic, a);
    EXPECT_EQ (into, b);
}

} // namespace halvorinsequencetest
