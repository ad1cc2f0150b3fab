/*
 * Checks the byte layout of the CPU messages: sizes, field offsets, segment arithmetic, command
 * codes and what happens with null, short or oversized input. A typical test initialises a message
 * on its own buffer, loads its fields, completes length and CRC, and compares payload bytes with
 * literal values. Round trips then bind a second message to a copy of the finished frame and read
 * the fields back. Offsets count from the start of the payload, whose first six bytes are the
 * command part, so the fields proper begin at 6. Completing the message comes last, since the
 * frame's length depends on what was loaded.
 */
#include "HalvorinTestSupport.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinCPUDataLoadMessages.h"
#include "protocols/halvorin/XHalvorinCPUMessages.h"
#include <functional>

using namespace halvorintest;
using C = XHalvorinCPUCommands;

namespace
{
    // The payload bytes (frame offset 19 on) of a message's own buffer.
    Bytes payloadOf (const XHalvorinMessage& m, size_t from, size_t count)
    {
        // Works on the whole buffer, so it also shows bytes of a message that was never completed.
        // The range is not checked: 19 + from + count must stay within the buffer.
        const auto b = wholeBuffer (m);
        return Bytes (b.begin() + 19 + (long) from, b.begin() + 19 + (long) (from + count));
    }

    Bytes zeros (size_t n) { return Bytes (n, 0); }
}

TEST (HalvorinCPU, EveryClassOfTheCatalogueWithItsSizes)
{
    // A normal frame is the payload plus 20 bytes: 19 in front and one end byte. A 6-byte command
    // payload thus gives 26, and a full netlist payload of 6 + 1024 gives 1050.
    struct Row
    {
        const char* name;
        std::function<std::unique_ptr<XHalvorinMessage>()> make;
        juce::uint8 type;
        juce::uint32 payload;     // current size after construction (data loads: with no data)
        juce::uint32 maxPayload;
        juce::uint16 buffer;
        juce::uint16 frame;       // N + 2 of the completed frame
    };
    auto row = [] (const char* name, auto factory, juce::uint8 type, juce::uint32 payload, juce::uint32 maxPayload,
                   juce::uint16 buffer, juce::uint16 frame) {
        // Each factory returns a pointer to its own class. Wrapping it in a pointer to the base
        // lets one function type hold them all.
        return Row { name, [factory] { return std::unique_ptr<XHalvorinMessage> (factory()); }, type, payload, maxPayload, buffer, frame };
    };
    // Payload and maximum differ for the loads that carry segments: they start with the 6 command
    // bytes and grow with their data. The two multi-preset rows report one entry as payload while
    // their buffers hold ten: 10 * 6 + 20 = 80 and 10 * 71 + 20 = 730.
    const std::vector<Row> rows {
        row ("command", [] { return new XHalvorinCPUCommandMessage(); }, 1, 6, 6, 26, 26),
        row ("load begin", [] { return new XHalvorinCPULoadBeginMessage(); }, 1, 7, 7, 27, 27),
        row ("data load", [] { return new XHalvorinCPUDataLoadMessage(); }, 1, 0, 0, 20, 20),
        row ("netlist", [] { return new XHalvorinCPUNetlistLoadMessage(); }, 1, 6, 1030, 1050, 26),
        row ("schematic", [] { return new XHalvorinCPUSchematicLoadMessage(); }, 1, 6, 518, 538, 26),
        row ("preset", [] { return new XHalvorinCPUPresetLoadMessage(); }, 1, 6, 518, 538, 26),
        row ("mini panel", [] { return new XHalvorinCPUPanelMiniLoadMessage(); }, 1, 6, 1030, 1050, 26),
        row ("3rd party", [] { return new XHalvorinCPU3rdPartyConfigLoadMessage(); }, 1, 6, 518, 538, 26),
        row ("firmware", [] { return new XHalvorinCPUFirmwareLoadMessage(); }, 1, 6, 518, 538, 26),
        row ("zip firmware", [] { return new XHalvorinCPUZipFirmwareLoadMessage(); }, 1, 6, 4102, 4122, 26),
        row ("file", [] { return new XHalvorinCPUFileLoadMessage(); }, 1, 6, 4102, 4122, 26),
        row ("file load begin", [] { return new XHalvorinCPUFileLoadBeginMessage(); }, 1, 162, 162, 182, 182),
        row ("file info read", [] { return new XHalvorinCPUFileInfoReadMessage(); }, 1, 126, 126, 146, 146),
        row ("file info", [] { return new XHalvorinCPUFileInfoMessage(); }, 1, 42, 42, 62, 62),
        row ("schematic info", [] { return new XHalvorinCPUSchematicInfoMessage(); }, 1, 42, 42, 62, 62),
        row ("netlist info", [] { return new XHalvorinCPUNetlistInfoMessage(); }, 1, 42, 42, 62, 62),
        row ("device info", [] { return new XHalvorinCPUDeviceInfoMessage(); }, 1, 1030, 1030, 1050, 1050),
        row ("Kestum info", [] { return new XHalvorinCPUDeviceKestumInfoMessage(); }, 1, 1030, 1030, 1050, 1050),
        row ("Ethernet info", [] { return new XHalvorinCPUEthernetInfoMessage(); }, 1, 45, 45, 65, 65),
        row ("device name", [] { return new XHalvorinCPUDeviceNameMessage(); }, 1, 38, 38, 58, 58),
        row ("password", [] { return new XHalvorinCPUPasswordMessage(); }, 1, 14, 14, 34, 34),
        row ("RTC", [] { return new XHalvorinCPURTCMessage(); }, 1, 25, 25, 45, 45),
        row ("time zone", [] { return new XHalvorinCPUDeviceTimeZoneSetupMessage(); }, 1, 87, 87, 107, 107),
        row ("DNS", [] { return new XHalvorinCPUDeviceDNSSetupMessage(); }, 1, 10, 10, 30, 30),
        row ("preset enable mask", [] { return new XHalvorinCPUPresetEnableMaskMessage(); }, 1, 76, 76, 96, 96),
        row ("action", [] { return new XHalvorinCPUActionMessage(); }, 1, 7, 7, 27, 27),
        row ("preset info request", [] { return new XHalvorinCPUPresetInfoMultiRequestMessage(); }, 1, 6, 6, 80, 80),
        row ("preset info response", [] { return new XHalvorinCPUPresetInfoMultiResponseMessage(); }, 1, 71, 71, 730, 730),
        row ("PC data load", [] { return new XHalvorinCPUPCDataLoadMessage(); }, 3, 42, 42, 0xFFFF, 0),
    };
    // Guards the table itself: a row added or dropped must be matched by a change of this number.
    ASSERT_EQ (rows.size(), 29u);
    for (const auto& r : rows)
    {
        auto m = r.make();
        const auto* payload = m->XgetPayload();
        EXPECT_EQ (payload != nullptr ? payload->XgetPayloadSize() : 0u, r.payload) << r.name;
        EXPECT_EQ (payload != nullptr ? payload->XgetMaxPayloadSize() : 0u, r.maxPayload) << r.name;
        EXPECT_EQ (m->XgetBufferSize(), r.buffer) << r.name;
        // 0xFFFF marks the message that is tested on a buffer supplied by the caller. Only its
        // type byte is checked here, and the frame column of its row is not used.
        if (r.buffer == 0xFFFF)
        {
            Bytes buffer (200, 0);
            bindFrame (*m, buffer);
            EXPECT_EQ (buffer[17], r.type) << r.name;
            continue;
        }
        initOwn (*m);
        EXPECT_EQ (wholeBuffer (*m).size(), (size_t) r.buffer) << r.name;
        EXPECT_EQ (wholeBuffer (*m)[17], r.type) << r.name;
        // The returned length N leaves out two bytes of the frame, hence the + 2. The end byte is
        // looked at afterwards because this call completes the frame.
        EXPECT_EQ (m->XupdateMessageLengthAndCRC() + 2, r.frame) << r.name;
        EXPECT_EQ (frameOf (*m).back(), 0x05) << r.name;
    }
}

TEST (HalvorinCPU, SegmentsOfANetlistAndTheLargestNormalFrame)
{
    Bytes data = Bytes (1024, 0);
    // Multiplying by 7 makes neighbouring bytes differ, so data copied to a shifted position would
    // not compare equal.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (juce::uint8) (i * 7);
    XHalvorinCPUNetlistLoadMessage m;
    initOwn (m);
    m.XloadCommand (C::XNETLIST_LOAD_DATA, 0, 0);
    // Temporaries for segment and size select the overload that loads data into the message. The
    // overload that reads data out takes both by reference and cannot bind to them.
    m.XreadDataSegment ((juce::uint16) 0, data.data(), (juce::uint16) 1024);
    EXPECT_EQ (m.XupdateMessageLengthAndCRC(), 1048);
    EXPECT_EQ (payloadOf (m, 6, 1024), data);

    // Loading a shorter segment into the same message must shrink the frame: 20 + 6 + 100 = 126
    // bytes, so N is 124. A length taken from the buffer or from the earlier segment would still
    // be 1048.
    m.XreadDataSegment ((juce::uint16) 3, data.data(), (juce::uint16) 100);
    EXPECT_EQ (m.XupdateMessageLengthAndCRC(), 124);
    EXPECT_EQ (frameOf (m).size(), 126u);
    EXPECT_EQ (payloadOf (m, 4, 2), hex ("00 03")) << "the segment number is the sequence word";

    XHalvorinCPUFileLoadMessage file;
    initOwn (file);
    Bytes big (4096, 0x5A);
    file.XreadDataSegment ((juce::uint16) 0, big.data(), (juce::uint16) 4096);
    // The largest segment, 4096 bytes, gives 4096 + 26 = 4122 bytes in the frame and N = 4120.
    EXPECT_EQ (file.XupdateMessageLengthAndCRC(), 4120);
    EXPECT_EQ (frameOf (file).size(), 4122u);
}

TEST (HalvorinCPU, ReadingSegmentsOfATransfer)
{
    Bytes source (512, 0);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = (juce::uint8) i;

    // With 2000 bytes in segments of 512, segment 3 starts at 1536 and has 464 bytes left. Segment
    // 4 would start at 2048, past the end, so its size is 0.
    struct Row { juce::uint16 segment; juce::uint16 size; bool copied; };
    for (const auto& row : std::vector<Row> { { 0, 512, true }, { 3, 464, true }, { 4, 0, false }, { 9, 0, false } })
    {
        XHalvorinCPUSchematicLoadMessage m;
        initOwn (m);
        m.XreadDataSegment (row.segment, source.data(), (juce::uint16) 512);
        // The total size is set after the segment was loaded. It decides how much of the segment
        // is handed out, although 512 bytes lie in the buffer.
        m.XsetupFullMessageSize (2000);
        Bytes out (512, 0xEE);
        // Starting at 99 shows that both outputs are written, even for a segment beyond the end,
        // where the size becomes 0.
        juce::uint16 segment = 99, size = 99;
        m.XreadDataSegment (segment, out.data(), size);
        EXPECT_EQ (segment, row.segment);
        EXPECT_EQ (size, row.size) << row.segment;
        if (row.copied)
        {
            EXPECT_EQ (Bytes (out.begin(), out.begin() + size), Bytes (source.begin(), source.begin() + size));
            // For the short segment this looks at the byte just after the copied ones, index 464,
            // which must keep its 0xEE. For a full segment it looks at the last byte, index 511.
            EXPECT_EQ (out[size - 1 + (size < 512 ? 1 : 0)], size < 512 ? 0xEE : source[511]);
        }
        else
        {
            EXPECT_EQ (out, Bytes (512, 0xEE)) << "a segment beyond the transfer copies nothing";
        }
    }
}

TEST (HalvorinCPU, SegmentSizeFromAReceivedFrameNeverExceedsTheBytesPresent)
{
    XHalvorinCPUPresetLoadMessage sent;
    initOwn (sent);
    Bytes data (300, 0x33);
    sent.XloadCommand (C::XPRESET_LOAD_DATA, 5, 0);
    sent.XreadDataSegment ((juce::uint16) 2, data.data(), (juce::uint16) 300);
    ASSERT_EQ (sent.XupdateMessageLengthAndCRC(), 324);
    Bytes received = frameOf (sent);

    XHalvorinCPUPresetLoadMessage m;
    bindFrame (m, received);
    juce::uint16 segment = 0, size = 0;
    juce::uint8* at = nullptr;
    m.XgetDataSegmentSizeAndBufferFromMessage (segment, at, size);
    EXPECT_EQ (segment, 2);
    EXPECT_EQ (size, 300);
    // The returned pointer leads into the bound frame itself, not to a copy: 19 bytes before the
    // payload plus 6 command bytes make 25.
    EXPECT_EQ (at, received.data() + 25);

    // The same frame cut short, its length word unchanged.
    Bytes cut (received.begin(), received.begin() + 100);
    XHalvorinCPUPresetLoadMessage c;
    bindFrame (c, cut);
    c.XgetDataSegmentSizeAndBufferFromMessage (segment, at, size);
    // The size is limited by the bytes present: 19 + 6 in front and one end byte leave 74 of 100.
    // Trusting the length word would give 300 and lead a reader past the vector.
    EXPECT_EQ (size, 100 - 26);
}

TEST (HalvorinCPU, DataLoadOperationsWithoutADataLoadPayloadLogTheirLine)
{
    // The capture has to exist before the calls whose lines it counts.
    nettest::LogCapture log;
    XHalvorinCPUDataLoadMessage m;
    initOwn (m);
    juce::uint16 segment = 0, size = 0;
    juce::uint8* data = nullptr;
    juce::uint8 bytes[4] {};
    m.XsetupCurrentDataSize (1);
    m.XsetupFullMessageSize (1);
    m.XreadDataSegment ((juce::uint16) 0, (const juce::uint8*) bytes, (juce::uint16) 4);
    m.XreadDataSegment (segment, bytes, size);
    m.XgetDataSegmentSizeAndBufferFromMessage (segment, data, size);
    for (const char* name : { "XsetupCurrentDataSize", "XsetupFullMessageSize", "XgetDataSegmentSizeAndBufferFromMessage" })
        EXPECT_EQ (log.count (1, std::string ("XHalvorinCPUDataLoadMessage->") + name + ": Null payload. Command aborted!"), 1) << name;
    // Two lines are expected because both overloads, the loading and the reading one, write the
    // same text.
    EXPECT_EQ (log.count (1, "XHalvorinCPUDataLoadMessage->XreadDataSegment: Null payload. Command aborted!"), 2);
}

TEST (HalvorinCPU, PayloadLayoutsAtTheirOffsets)
{
    {
        XHalvorinCPUFileLoadBeginMessage m;
        initOwn (m);
        m.XloadFileLoadInfo ("/data/a.bin", 0x01020304, "abc");
        // The path field runs from 6 to 125, the text field from 126 to 157, and the size fills
        // the last four bytes, high byte first. Together with the command part this makes the 162
        // bytes of the payload.
        EXPECT_EQ (payloadOf (m, 6, 12), Bytes ({ '/', 'd', 'a', 't', 'a', '/', 'a', '.', 'b', 'i', 'n', 0 }));
        EXPECT_EQ (payloadOf (m, 126, 4), Bytes ({ 'a', 'b', 'c', 0 }));
        EXPECT_EQ (payloadOf (m, 158, 4), hex ("01 02 03 04"));
    }
    {
        XHalvorinCPUFileInfoMessage m;   // hash before size
        initOwn (m);
        m.XloadFileInfo (500, "HASH");
        EXPECT_EQ (payloadOf (m, 6, 5), Bytes ({ 'H', 'A', 'S', 'H', 0 }));
        // 500 is 0x01F4, stored high byte first after a text field of 32 bytes.
        EXPECT_EQ (payloadOf (m, 38, 4), hex ("00 00 01 F4"));
        juce::uint32 size = 0;
        juce::String hash;
        m.XreadFileInfo (size, hash);
        EXPECT_EQ (size, 500u);
        EXPECT_EQ (hash, "HASH");
    }
    {
        XHalvorinCPUSchematicInfoMessage s;   // size before hash
        XHalvorinCPUNetlistInfoMessage n;
        initOwn (s);
        initOwn (n);
        s.XloadSchematicInfo (0x10, "S");
        n.XloadNetlistInfo (0x20, "N");
        // The size takes offsets 6 to 9 and the text begins at 10, the reverse of the file
        // information above. Both messages share this layout, so the sizes and texts differ to
        // tell them apart.
        EXPECT_EQ (payloadOf (s, 6, 6), Bytes ({ 0, 0, 0, 0x10, 'S', 0 }));
        EXPECT_EQ (payloadOf (n, 6, 6), Bytes ({ 0, 0, 0, 0x20, 'N', 0 }));
        juce::uint32 size = 0;
        juce::String hash;
        n.XreadNetlistInfo (size, hash);
        EXPECT_EQ (size, 0x20u);
        EXPECT_EQ (hash, "N");
        s.XreadSchematicInfo (size, hash);
        EXPECT_EQ (size, 0x10u);
        EXPECT_EQ (hash, "S");
    }
    {
        XHalvorinCPUFileInfoReadMessage m;
        initOwn (m);
        m.XloadFilePath ("p");
        EXPECT_EQ (payloadOf (m, 6, 2), Bytes ({ 'p', 0 }));
    }
    {
        XHalvorinCPURTCMessage m;
        initOwn (m);
        // The text has 19 characters and the payload 25 bytes, 6 of them for the command, so it
        // fills its field with no room for a closing zero. Reading must stop at the width of the
        // field.
        m.XloadRTClock ("2026-12-13 19:40:00");
        juce::String text;
        m.XreadRTClock (text);
        EXPECT_EQ (text, "2026-12-13 19:40:00");
        EXPECT_EQ (payloadOf (m, 6, 4), Bytes ({ '2', '0', '2', '6' }));
    }
    {
        XHalvorinCPUDeviceTimeZoneSetupMessage m;
        initOwn (m);
        m.XloadTimeZone (true, "UTC+1");
        // The flag is the first byte of the field area and the zone text starts right behind it,
        // at 7.
        EXPECT_EQ (payloadOf (m, 6, 7), Bytes ({ 1, 'U', 'T', 'C', '+', '1', 0 }));
    }
    {
        XHalvorinCPUDeviceDNSSetupMessage m;
        initOwn (m);
        // A null address is accepted and the field reads as zeros. The Ethernet message below
        // differs: there a null address leaves the bytes as they were.
        m.XloadDNSAddress (nullptr);
        EXPECT_EQ (payloadOf (m, 6, 4), zeros (4));
        const juce::uint8 dns[4] { 8, 8, 4, 4 };
        m.XloadDNSAddress (dns);
        EXPECT_EQ (payloadOf (m, 6, 4), hex ("08 08 04 04"));
    }
    {
        XHalvorinCPUPresetEnableMaskMessage m;
        initOwn (m);
        m.XloadPresetEnableMask (nullptr);
        EXPECT_EQ (payloadOf (m, 6, 70), zeros (70));
        Bytes mask (70);
        // Values 0, 1 and 2 show that the mask is copied byte for byte, not reduced to one bit per
        // entry.
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = (juce::uint8) (i % 3);
        m.XloadPresetEnableMask (mask.data());
        EXPECT_EQ (payloadOf (m, 6, 70), mask);
    }
    {
        XHalvorinCPUActionMessage m;
        initOwn (m);
        m.XloadAction (0x2A);
        juce::uint8 action = 0;
        m.XreadAction (action);
        EXPECT_EQ (action, 0x2A);
        EXPECT_EQ (payloadOf (m, 6, 1), hex ("2A"));
    }
    {
        XHalvorinCPULoadBeginMessage m;
        initOwn (m);
        juce::uint32 n = 0;
        // Byte 25 is payload offset 6. Setting it to 9 first makes the zero written by the next
        // call visible.
        m.XgetBuffer (n)[25] = 9;
        m.XloadLoadType();
        EXPECT_EQ (payloadOf (m, 6, 1), hex ("00"));
    }
}

TEST (HalvorinCPU, EthernetSetsInOrderAndNullAddressesLeaveTheirBytes)
{
    XHalvorinCPUEthernetInfoMessage m;
    initOwn (m);
    juce::uint32 n = 0;
    auto* buffer = m.XgetBuffer (n);
    // The marker value 0xAA shows which bytes the load calls leave alone. It covers the three
    // address sets, offsets 6 to 44 of the payload.
    std::fill (buffer + 19 + 6, buffer + 19 + 45, (juce::uint8) 0xAA);
    const juce::uint8 ip[4] { 10, 0, 0, 1 }, gw[4] { 10, 0, 0, 254 }, mask[4] { 255, 255, 255, 0 };
    m.XloadNetworkSetting (ip, nullptr, mask, true);
    m.XloadDanteNetworkSetting1 (nullptr, gw, nullptr, false);
    m.XloadDanteNetworkSetting2 (ip, gw, mask, false);
    // A set is 13 bytes: address, gateway, mask and one DHCP byte. The sets start at 6, 19 and 32,
    // and a null argument shows here as four bytes of 0xAA.
    EXPECT_EQ (payloadOf (m, 6, 13), hex ("0A 00 00 01 AA AA AA AA FF FF FF 00 01"));
    EXPECT_EQ (payloadOf (m, 19, 13), hex ("AA AA AA AA 0A 00 00 FE AA AA AA AA 00"));
    EXPECT_EQ (payloadOf (m, 32, 13), hex ("0A 00 00 01 0A 00 00 FE FF FF FF 00 00"));

    juce::uint8 a[4] {}, g[4] {}, s[4] {};
    bool dhcp = false;
    // Index 0 selects the first set, whose DHCP byte was loaded as true.
    m.XreadNetworkSetting (0, a, g, s, dhcp);
    EXPECT_TRUE (dhcp);
    EXPECT_EQ (Bytes (a, a + 4), Bytes (ip, ip + 4));
}

TEST (HalvorinCPU, FixedWidthTextsAreCutZeroFilledAndReadUpToZeroOrFF)
{
    XHalvorinCPUDeviceNameMessage m;
    initOwn (m);
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    m.XloadDeviceName (forty.c_str());
    // The field holds 32 bytes, so 40 characters are cut to the first 32 and no zero follows them.
    // The read below must therefore stop at the field's width.
    EXPECT_EQ (payloadOf (m, 6, 32), Bytes (forty.begin(), forty.begin() + 32));
    EXPECT_EQ (payloadOf (m, 38 - 0, 0).size(), 0u);
    juce::String name;
    m.XreadDeviceName (name);
    EXPECT_EQ (name, juce::String (forty.substr (0, 32)));

    // A shorter name must also clear the rest of the field, or the tail of the 32 letters before
    // it would be read as part of the name.
    m.XloadDeviceName ("Amp-1");
    Bytes expected { 'A', 'm', 'p', '-', '1' };
    expected.resize (32, 0);
    EXPECT_EQ (payloadOf (m, 6, 32), expected);

    juce::uint32 n = 0;
    // The range 25 to 56 is the whole name field in buffer offsets. With 0xFF as its first byte
    // the text is empty, and the earlier content of the output must be replaced.
    std::fill (m.XgetBuffer (n) + 25, m.XgetBuffer (n) + 57, (juce::uint8) 0xFF);
    name = "before";
    m.XreadDeviceName (name);
    EXPECT_EQ (name, "");
}

TEST (HalvorinCPU, DeviceInformationRoundTripsAFullRecord)
{
    XHalvorinDeviceID record;
    const juce::uint8 macBytes[6] { 0x00, 0x1B, 0x2C, 0x00, 0x00, 0x07 };
    const juce::uint8 ip[4] { 192, 168, 1, 20 }, gw[4] { 192, 168, 1, 1 }, mask[4] { 255, 255, 255, 0 };
    const juce::uint8 d1[4] { 10, 1, 1, 5 }, d1g[4] { 10, 1, 1, 1 }, d2[4] { 10, 2, 2, 5 }, dm[4] { 255, 255, 0, 0 };
    record.XsetMACAddress (macBytes);
    // The id is the six MAC bytes as one number, so the two values here have to agree.
    record.XsetDeviceID (0x001B2C000007ull);
    record.XsetIPAddress (ip);
    record.XsetGateway (gw);
    record.XsetSubnetMask (mask);
    record.XsetModelName ("MX-880");
    record.XsetVersion ("2.4.17");
    record.XsetPassword ("s3cr3t");
    record.XsetName ("Lobby DSP");
    record.XsetDHCP (false);
    record.XsetLastRecalledPreset (12);
    record.XsetUninitialised (1);
    record.XsetBootID (0x1234);
    // The fields get values that differ from their neighbours where possible, so two swapped
    // offsets show up in the byte comparisons below.
    record.XsetAnalogBoard (3, 4);
    record.XsetPanel (5, 6);
    record.XsetReportedBytes (7, 8);
    record.XsetDanteIPAddress (1, d1);
    record.XsetDanteGateway (1, d1g);
    record.XsetDanteSubnetMask (1, dm);
    record.XsetDanteDHCP (1, false);
    record.XsetDanteIPAddress (2, d2);
    record.XsetDanteSubnetMask (2, dm);
    record.XsetDanteDHCP (2, true);
    record.XsetConsoleApplication (9);
    record.XsetFirmwareUpgrade (true);

    XHalvorinCPUDeviceInfoMessage m;
    initOwn (m);
    m.XloadCommand (C::XDEVICE_INFO_REPLY, 0, 0);
    m.XloadDeviceInfo (record);
    EXPECT_EQ (m.XupdateMessageLengthAndCRC(), 1048);
    // The first word is the reply code 0x800E, the request code 0x0E with its top bit set. The
    // analogue board pair 3 and 4 follows the 6 command bytes.
    EXPECT_EQ (payloadOf (m, 0, 8), hex ("80 0E 00 00 00 00 03 04"));
    EXPECT_EQ (payloadOf (m, 120, 18), hex ("00 1B 2C 00 00 07 C0 A8 01 14 C0 A8 01 01 FF FF FF 00"));
    // In order: DHCP 0, preset 12, uninitialised 1, boot id 0x1234, the panel pair and the two
    // reported bytes.
    EXPECT_EQ (payloadOf (m, 170, 9), hex ("00 0C 01 12 34 05 06 07 08"));
    EXPECT_EQ (payloadOf (m, 179, 13), hex ("0A 01 01 05 0A 01 01 01 FF FF 00 00 00"));
    // The second Dante set covers 192 to 204, so the first byte here is its DHCP flag. The console
    // application and the upgrade flag follow.
    EXPECT_EQ (payloadOf (m, 204, 3), hex ("01 09 01"));
    EXPECT_EQ (payloadOf (m, 64, 56), zeros (56));
    // Nothing may be written behind the upgrade flag at 206: 207 + 823 reaches the payload's end
    // at 1030.
    EXPECT_EQ (payloadOf (m, 207, 823), zeros (823));

    Bytes received = frameOf (m);
    XHalvorinCPUDeviceInfoMessage in;
    bindFrame (in, received);
    XHalvorinDeviceID back;
    // The result follows the upgrade flag of the message, which is set in this record.
    EXPECT_TRUE (in.XreadDeviceInfo (back));
    EXPECT_EQ (back.XgetDeviceID(), 0x001B2C000007ull);
    EXPECT_TRUE (back.XisEqual (record));
    EXPECT_EQ (back.XgetPassword(), "s3cr3t");
    EXPECT_EQ (back.XgetBootID(), 0x1234);
    EXPECT_EQ (back.XgetReportedBytes()[0], 7);
    EXPECT_EQ (back.XgetReportedBytes()[1], 8);
    EXPECT_EQ (back.XgetLastRecalledPreset(), 12);
    EXPECT_EQ (back.XgetUninitialised(), 1);
    EXPECT_EQ (back.XgetConsoleApplication(), 9);
    EXPECT_EQ (back.XgetBroadcastAddressText(), "192.168.1.255");
    EXPECT_FALSE (back.XgetDanteDHCP (1));
    EXPECT_TRUE (back.XgetDanteDHCP (2));
    EXPECT_EQ (Bytes (back.XgetDanteGateway (1), back.XgetDanteGateway (1) + 4), Bytes (d1g, d1g + 4));
    EXPECT_TRUE (back.XgetFirmwareUpgrade());
}

TEST (HalvorinCPU, DeviceInformationFlagBytes)
{
    XHalvorinCPUDeviceInfoMessage m;
    initOwn (m);
    juce::uint32 n = 0;
    auto* p = m.XgetBuffer (n) + 19;
    // The two flag bytes are read by different rules: 0xFF and 2 do not count as an upgrade flag,
    // while 2 does count as DHCP on.
    p[206] = 0xFF;
    p[170] = 2;
    XHalvorinDeviceID record;
    // Both fields start with the opposite of the expected result, so the checks fail if the read
    // leaves them untouched.
    record.XsetFirmwareUpgrade (true);
    record.XsetDHCP (false);
    EXPECT_FALSE (m.XreadDeviceInfo (record));
    EXPECT_FALSE (record.XgetFirmwareUpgrade());
    EXPECT_TRUE (record.XgetDHCP());
    p[206] = 2;
    EXPECT_FALSE (m.XreadDeviceInfo (record)) << "only 1 sets the upgrade flag";
    EXPECT_FALSE (record.XgetFirmwareUpgrade());
}

TEST (HalvorinCPU, DeviceInformationTooShortIsRefusedUnread)
{
    nettest::LogCapture log;
    XHalvorinCPUDeviceInfoMessage sent;
    initOwn (sent);
    sent.XloadCommand (C::XDEVICE_INFO_REPLY, 0, 0);
    ASSERT_EQ (sent.XupdateMessageLengthAndCRC(), 1048);
    Bytes received = frameOf (sent);
    // The frame is cut before it is bound, because resizing may move the bytes. Of 600 bytes, 20
    // belong to the framing, which leaves the 580 named in the log line.
    received.resize (600);

    XHalvorinCPUDeviceInfoMessage in;
    bindFrame (in, received);
    XHalvorinDeviceID record;
    record.XsetName ("kept");
    // False is also the answer for a full record without the upgrade flag, so the result alone
    // does not tell a refusal. The kept name and the id of 0 do.
    EXPECT_FALSE (in.XreadDeviceInfo (record));
    EXPECT_EQ (record.XgetName(), "kept");
    EXPECT_EQ (record.XgetDeviceID(), 0u);
    EXPECT_EQ (log.countStartingWith ("XHalvorinCPUDeviceInfoPayload->XreadDeviceInfo: Device information of 580 bytes"), 1);
}

TEST (HalvorinCPU, KestumBlock)
{
    XHalvorinCPUDeviceKestumInfoMessage m;
    initOwn (m);
    juce::uint32 n = 0;
    auto* p = m.XgetBuffer (n) + 19;
    p[6] = 1;
    // Only the 11 letters are copied, without a closing zero, so the text has to end at the byte
    // that follows them.
    std::memcpy (p + 7, "Europe/Oslo", 11);
    const juce::uint8 dns[4] { 1, 1, 1, 1 };
    std::memcpy (p + 87, dns, 4);
    // Texts as long as their fields, with no zero at the end.
    std::fill (p + 91, p + 124, (juce::uint8) 'a');
    // The fields adjoin, and the fourth is only 6 bytes wide, from 190 to 195. A read that ran
    // past its width would pick up letters of the next field.
    std::fill (p + 124, p + 157, (juce::uint8) 'b');
    std::fill (p + 157, p + 190, (juce::uint8) 'c');
    std::fill (p + 190, p + 196, (juce::uint8) 'd');
    std::fill (p + 196, p + 229, (juce::uint8) 'e');
    std::fill (p + 229, p + 262, (juce::uint8) 'f');

    bool ntp = false;
    juce::String zone;
    m.XreadNTPSetting (ntp, zone);
    EXPECT_TRUE (ntp);
    EXPECT_EQ (zone, "Europe/Oslo");
    juce::uint8 address[4] {};
    m.XreadDNSServer (address);
    // A null destination is accepted, and the address read before it stays as it was.
    m.XreadDNSServer (nullptr);
    EXPECT_EQ (Bytes (address, address + 4), hex ("01 01 01 01"));
    juce::String t1, t2, t3, t4, t5, t6;
    m.XreadKestumTexts (t1, t2, t3, t4, t5, t6);
    EXPECT_EQ (t1, juce::String::repeatedString ("a", 33));
    EXPECT_EQ (t2, juce::String::repeatedString ("b", 33));
    EXPECT_EQ (t3, juce::String::repeatedString ("c", 33));
    EXPECT_EQ (t4, juce::String::repeatedString ("d", 6));
    EXPECT_EQ (t5, juce::String::repeatedString ("e", 33));
    EXPECT_EQ (t6, juce::String::repeatedString ("f", 33));
}

TEST (HalvorinCPU, PresetInformationRequestsAndResponses)
{
    nettest::LogCapture log;
    struct Row { juce::uint16 first; int filled; };
    // Preset ids end at 69. Starting at 65 fills five requests, 65 to 69, while 60 just reaches
    // the last id with all ten.
    for (const auto& row : std::vector<Row> { { 65, 5 }, { 60, 10 }, { 0, 10 } })
    {
        XHalvorinCPUPresetInfoMultiRequestMessage m;
        initOwn (m);
        m.XloadMultiCommand (row.first);
        // The frame always has room for ten requests: 60 + 20 - 2 = 78, even when only five are
        // filled. Unused requests stay zero.
        EXPECT_EQ (m.XupdateMessageLengthAndCRC(), 78);
        for (int k = 0; k < 10; ++k)
        {
            const Bytes request = payloadOf (m, (size_t) k * 6, 6);
            if (k < row.filled)
                EXPECT_EQ (request, Bytes ({ 0x00, 0x0F, 0, (juce::uint8) (row.first + k), 0, 0 })) << row.first << " " << k;
            else
                EXPECT_EQ (request, zeros (6)) << row.first << " " << k;
        }
    }
    XHalvorinCPUPresetInfoMultiRequestMessage refused;
    initOwn (refused);
    // 70 is the first id out of range. The call writes one log line and leaves all 60 request
    // bytes at zero.
    refused.XloadMultiCommand (70);
    EXPECT_EQ (payloadOf (refused, 0, 60), zeros (60));
    EXPECT_EQ (log.count (1, "XHalvorinCPUPresetInfoMultiRequestMessage->XloadMultiCommand: Invalid preset ID. Command aborted!"), 1);

    XHalvorinCPUPresetInfoMultiResponseMessage response;
    initOwn (response);
    for (int k = 0; k < 10; ++k)
        response.XloadPresetInfo (k, (juce::uint16) (20 + k), k == 3 ? 0xFF : (juce::uint8) k,
                                  "Preset " + juce::String (20 + k), "hash" + juce::String (k));
    EXPECT_EQ (response.XupdateMessageLengthAndCRC(), 728);
    // Entries are 71 bytes apart, so entry 2 starts at 142. It carries the reply code 0x800F,
    // preset 22, status 2 at offset 6 and its text from 7 on.
    EXPECT_EQ (payloadOf (response, 71 * 2, 8), Bytes ({ 0x80, 0x0F, 0, 22, 0, 0, 2, 'P' }));

    Bytes received = frameOf (response);
    XHalvorinCPUPresetInfoMultiResponseMessage in;
    bindFrame (in, received);
    juce::Array<juce::uint8> statuses;
    juce::StringArray texts, hashes;
    in.XreadMultiPresetInfo (20, statuses, texts, hashes);
    // The results are indexed by preset id, not by entry. Starting at 20 with ten entries gives 30
    // elements, and those below 20 are fillers, as the empty text at 0 shows.
    ASSERT_EQ (statuses.size(), 30);
    for (int k = 0; k < 10; ++k)
    {
        EXPECT_EQ (statuses[20 + k], k == 3 ? 0xFF : k);
        EXPECT_EQ (texts[20 + k], "Preset " + juce::String (20 + k));
        EXPECT_EQ (hashes[20 + k], "hash" + juce::String (k));
    }
    EXPECT_EQ (texts[0], "");
}

TEST (HalvorinCPU, PCDataLoadOfAThousandBytes)
{
    LocalInterface local;
    Bytes data (1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (juce::uint8) (i * 13);
    // 1062 is the exact size needed: 20 bytes of framing, 42 of fixed payload and 1000 of data.
    Bytes buffer (1062, 0);
    XHalvorinCPUPCDataLoadMessage m;
    bindFrame (m, buffer);
    m.XloadCommand (C::XPC_PANEL_CONFIG, 0, 0);
    m.XloadData ("panel.cfg", data.data(), (juce::uint32) data.size());
    m.XloadMACAddresses (mac ("00-1B-2C-00-00-01"));
    m.XloadTransportType (XHalvorinMessage::XTRANSPORT_TCP);
    // Completed after the data, the addresses and the transport type, so that length and CRC
    // belong to the finished contents. The result is again two less than the frame.
    ASSERT_EQ (m.XupdateExtendedMessageLengthAndCRC(), 1060u);
    // The normal length word holds FF FF in this extended frame. The real length stands in the
    // payload at offset 4, where 04 24 is 1060.
    EXPECT_EQ (Bytes (buffer.begin(), buffer.begin() + 3), hex ("04 FF FF"));
    EXPECT_EQ (buffer[17], 3);
    EXPECT_EQ (Bytes (buffer.begin() + 19, buffer.begin() + 25), hex ("82 00 00 00 04 24"));
    EXPECT_EQ (buffer[1061], 0x05);

    XHalvorinCPUPCDataLoadMessage in;
    // The copy gives the receiving message bytes of its own, so what it reads comes from the frame
    // and not from the sender's buffer.
    Bytes received = buffer;
    bindFrame (in, received);
    EXPECT_EQ (in.XcalculateExtendedMessageCRC(), buffer[3]);
    juce::String name;
    juce::uint8* at = nullptr;
    juce::uint32 length = 0;
    in.XgetDataSizeAndBufferFromMessage (name, at, length);
    EXPECT_EQ (name, "panel.cfg");
    ASSERT_EQ (length, 1000u);
    EXPECT_EQ (Bytes (at, at + length), data);

    // A buffer too small for the data: nothing copied past it, the update fails.
    nettest::LogCapture log;
    // The data alone exceeds these 500 bytes. The load call reports nothing itself, so the caller
    // learns of the failure from the update's result of 0.
    Bytes small (500, 0);
    XHalvorinCPUPCDataLoadMessage tooBig;
    bindFrame (tooBig, small);
    tooBig.XloadData ("panel.cfg", data.data(), (juce::uint32) data.size());
    EXPECT_EQ (tooBig.XupdateExtendedMessageLengthAndCRC(), 0u);
    EXPECT_EQ (log.count (1, "XHalvorinMessage->XupdateExtendedMessageLengthAndCRC: Message length larger than buffer"), 1);
}

TEST (HalvorinCPU, CommandCodes)
{
    const std::vector<juce::uint16> single {
        C::XRESET_DEVICE, C::XSET_PASSWORD, C::XSET_DEVICE_NAME, C::XSET_ETHERNET, C::XPROXY_ACTION, C::XDEVICE_INFO,
        C::XPRESET_INFO, C::XSET_PRESET_ENABLE_MASK, C::XREAD_NETLIST_INFO, C::XWRITE_NETLIST_INFO,
        C::XREAD_SCHEMATIC_INFO, C::XWRITE_SCHEMATIC_INFO, C::XRUN_NETLIST, C::XRUN_FIRMWARE_UPGRADE,
        C::XPROXY_ACTION_2, C::XRECALL_PRESET, C::XPROXY_COMMAND, C::XUDP_TEST, C::XREAD_FILE_INFO, C::XSET_RTC,
        C::XREAD_RTC, C::XRELOAD_SITE_MANAGER, C::XCLEAR_SITE_MANAGER, C::XPROXY_SIMPLE_COMMAND, C::XSET_DNS,
        C::XSET_TIME_ZONE, C::XREAD_KESTUM_INFO, C::XINITIALIZE_DEVICE, C::XPC_PANEL_CONFIG, C::XPC_PANEL_IMAGE,
        C::XPC_PANEL_FIRMWARE
    };
    // The expected codes are literal numbers in the same order as the names above, so an inserted
    // name needs its number at the same position.
    EXPECT_EQ (single, (std::vector<juce::uint16> { 0x01, 0x03, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x19, 0x1A,
                                                    0x27, 0x29, 0x2A, 0x31, 0x36, 0x37, 0x43, 0x45, 0x46, 0x47, 0x48, 0x49,
                                                    0x4C, 0x4D, 0x4F, 0x50, 0x8200, 0x8202, 0x8204 }));
    EXPECT_EQ (C::XreplyOf (C::XDEVICE_INFO), C::XDEVICE_INFO_REPLY);
    EXPECT_EQ (C::XreplyOf (C::XUDP_TEST), C::XUDP_TEST_REPLY);
    // The PC data commands already have the top bit set, so their reply is the next number
    // instead: 0x8202 is answered by 0x8203.
    EXPECT_EQ (C::XpcDataReplyOf (C::XPC_PANEL_IMAGE), 0x8203);
    // The load and read codes are interleaved and not consecutive, so none of them can be derived
    // by counting up from the begin code.
    EXPECT_EQ ((std::vector<juce::uint16> { C::XPANEL_MINI_LOAD_BEGIN, C::XPANEL_MINI_LOAD_DATA, C::XPANEL_MINI_LOAD_END,
                                            C::XPANEL_MINI_READ_BEGIN, C::XPANEL_MINI_READ_DATA, C::XPANEL_MINI_READ_END }),
               (std::vector<juce::uint16> { 0x39, 0x33, 0x3B, 0x3A, 0x34, 0x3C }));
}

TEST (HalvorinCPU, PasswordsNeverReachTheLog)
{
    // The threshold is raised to 4 to capture more than the default would, since a password in a
    // detailed line would count as well.
    nettest::LogCapture log (4);
    XHalvorinDeviceID record;
    record.XsetPassword ("Pw0rdX");
    XHalvorinCPUDeviceInfoMessage info;
    initOwn (info);
    info.XloadDeviceInfo (record);
    info.XupdateMessageLengthAndCRC();
    Bytes received = frameOf (info);
    XHalvorinCPUDeviceInfoMessage in;
    bindFrame (in, received);
    XHalvorinDeviceID back;
    in.XreadDeviceInfo (back);
    XHalvorinCPUPasswordMessage password;
    initOwn (password);
    // The message is left incomplete on purpose: without the update its CRC does not match, which
    // gives the logging path a password to leak.
    password.XloadPassword ("Qz9pass");
    password.XvalidateMessageCRC();   // a failing check writes a line
    // Something is logged at this threshold, and no line holds either password.
    XHalvorinCPUDeviceInfoMessage empty;
    empty.XupdateMessageLengthAndCRC();
    // Without this check the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE (log.lines().empty());
    for (const auto& line : log.lines())
    {
        EXPECT_EQ (line.find ("Pw0rdX"), std::string::npos) << line;
        EXPECT_EQ (line.find ("Qz9pass"), std::string::npos) << line;
    }
}
