/*
 * Checks how the DSP read and write messages, single and multi, turn a parameter id and value into
 * frame bytes and back. Outgoing messages get a buffer through initOwn, are filled, and are
 * compared either as a finished frame, once length and checksum are set, or as the raw buffer.
 * Incoming ones are bound to prepared bytes and read into an id. A frame has 19 header bytes, then
 * the payload, then an end byte; a multi payload starts with a two-byte count, so its first entry
 * begins at byte 21.
 */
#include "HalvorinTestSupport.h"
#include "protocols/halvorin/XHalvorinDSPMessages.h"
#include <algorithm>

using namespace halvorintest;

namespace
{
    // The address fills bytes 19 to 32: eight for the name, then type, module word (high byte
    // first), channel, aux and parameter number. The length word in bytes 1 and 2 leaves two bytes
    // of the frame uncounted: 00 20 is 32 for 34 bytes.
    const Bytes readGain1 = hex ("04 00 20 5B 01 00 1B 2C 3D 4E 5F 00 1B 2C 00 00 01 00 00 "
                                 "47 41 49 4E 5F 31 00 00 03 00 0C 01 00 02 05");
    // Same address as the read, with bit 15 set in the module word (12 becomes 80 0C) and four
    // value bytes before the end byte. -600 is FF FF FD A8 in two's complement, and the length
    // grows by four to 00 24.
    const Bytes writeGain1 = hex ("04 00 24 82 01 00 1B 2C 3D 4E 5F 00 1B 2C 00 00 01 00 00 "
                                  "47 41 49 4E 5F 31 00 00 03 80 0C 01 00 02 FF FF FD A8 05");

    // The fill callback receives the concrete message type, so each test can call the loader of
    // its own class. Length and checksum come last because they are computed from the filled
    // message; a load after them would leave the checksum stale.
    template <typename Message, typename Fill>
    Bytes build (Fill fill)
    {
        Message m;
        initOwn (m);
        fill (m);
        m.XloadMACAddresses (mac ("00-1B-2C-00-00-01"));
        m.XloadTransportType (XHalvorinMessage::XTRANSPORT_TCP);
        // A result of 0 counts as a failure to complete the frame.
        EXPECT_NE (m.XupdateMessageLengthAndCRC(), 0);
        return frameOf (m);
    }
}

TEST (HalvorinDSP, ReadAndWriteOfGain1AreTheWorkedFrames)
{
    // Has to exist before the frames are built: it supplies the source address 00 1B 2C 3D 4E 5F
    // expected in bytes 5 to 10.
    LocalInterface local;
    const auto gain = parameter ("GAIN_1", 3, 12, 1, 0, 2);
    EXPECT_EQ (build<XHalvorinDSPReadMessage> ([&] (auto& m) { m.XloadParameterID (gain.get()); }), readGain1);
    const auto written = build<XHalvorinDSPWriteMessage> ([&] (auto& m) { m.XloadParameterValue (gain.get(), -600); });
    EXPECT_EQ (written, writeGain1);
    // Bytes 28 and 29 are the module word, checked apart from the whole frame so that a failure
    // points at the write flag.
    EXPECT_EQ (written[28], 0x80);
    EXPECT_EQ (written[29], 0x0C);
}

TEST (HalvorinDSP, ReceivedWriteFrameDecodesAddressAndValue)
{
    // The expected frame is const and shared between tests, so the message is bound to a copy.
    Bytes received = writeGain1;
    EXPECT_EQ (XHalvorinMessage::XgetPayloadType (received.data(), (juce::uint32) received.size()), 0);
    XHalvorinDSPWriteMessage m;
    bindFrame (m, received);
    EXPECT_TRUE (m.XvalidateMessageCRC());
    XDSPBernowParameterID id;
    juce::int32 value = 0;
    m.XreadParameterValue (&id, value);
    EXPECT_EQ (id.XgetModuleName(), "GAIN_1");
    EXPECT_EQ (id.XgetModuleType(), 3);
    // The word on the wire is 80 0C; the write flag has to be masked off, or this would read
    // 32780.
    EXPECT_EQ (id.XgetModuleID(), 12);
    EXPECT_EQ (id.XgetChannelID(), 1);
    EXPECT_EQ (id.XgetAuxID(), 0);
    EXPECT_EQ (id.XgetParameterNumber(), 2);
    EXPECT_EQ (value, -600);
}

TEST (HalvorinDSP, ModuleNameIsCutToEightBytesAndZeroFilled)
{
    // Pairs the name handed in with the eight bytes expected in the frame and the text expected
    // back. CROSSOVER_12 fills the field completely, so its decoding has to stop after eight bytes
    // without meeting a zero.
    struct Row { const char* name; Bytes field; const char* decoded; };
    const std::vector<Row> rows {
        { "GAIN_1", hex ("47 41 49 4E 5F 31 00 00"), "GAIN_1" },
        { "CROSSOVER_12", hex ("43 52 4F 53 53 4F 56 45"), "CROSSOVE" },
        { "", Bytes (8, 0), "" },
    };
    for (const auto& row : rows)
    {
        const auto id = parameter (row.name, 1, 1, 0, 0, 0);
        XHalvorinDSPReadMessage m;
        initOwn (m);
        m.XloadParameterID (id.get());
        // The name field can be checked in the raw buffer, without setting length or checksum
        // first.
        const auto buffer = wholeBuffer (m);
        EXPECT_EQ (Bytes (buffer.begin() + 19, buffer.begin() + 27), row.field) << row.name;

        XDSPBernowParameterID back;
        m.XreadParameterID (&back);
        EXPECT_EQ (back.XgetModuleName(), juce::String (row.decoded)) << row.name;
    }
}

// A kind of id that answers its own fields: the frame carries what its
// getters answer, not what the maker's id it derives from keeps.
namespace
{
    // Only three getters are overridden, and the inherited setters still store their values in the
    // base. Stored and answered fields can therefore disagree, which is what the test needs.
    class RenamedParameterID : public XDSPBernowParameterID
    {
    public:
        juce::String XgetModuleName() const override { return "MIXER_2"; }
        juce::uint16 XgetModuleID() const override { return 77; }
        juce::uint8 XgetChannelID() const override { return 6; }
    };
}

TEST (HalvorinDSP, AnIdOfADerivedKindIsWrittenWithWhatItsOwnGettersAnswer)
{
    RenamedParameterID renamed;
    // Name, module and channel are stored here with values the overridden getters hide. If the
    // loader copied stored fields, entry 1 would come out the same as entry 0.
    renamed.XsetModuleName ("GAIN_1");
    renamed.XsetModuleType (3);
    renamed.XsetModuleID (12);
    renamed.XsetChannelID (1);
    renamed.XsetParameterNumber (2);

    XHalvorinDSPMultiWriteMessage m;
    initOwn (m);
    m.XloadParameterCount (2);
    const auto plain = parameter ("GAIN_1", 3, 12, 1, 0, 2);
    m.XloadParameterValue (0, plain.get(), 1);
    m.XloadParameterValue (1, &renamed, 2);
    const auto buffer = wholeBuffer (m);
    // Entry 0 has its address in bytes 21 to 34 and its value in 35 to 38, so entry 1 starts at 21
    // + 18 = 39. The module word is 00 0C: a multi write does not set the flag of the single
    // write.
    EXPECT_EQ (Bytes (buffer.begin() + 21, buffer.begin() + 35), hex ("47 41 49 4E 5F 31 00 00 03 00 0C 01 00 02"));
    // MIXER_2, module 77 (00 4D) and channel 6 come from the overrides; type 3 and parameter 2 are
    // the stored values.
    EXPECT_EQ (Bytes (buffer.begin() + 39, buffer.begin() + 53), hex ("4D 49 58 45 52 5F 32 00 03 00 4D 06 00 02"));
}

TEST (HalvorinDSP, WriteFlagIsBit15OnlyInASingleWriteAndDecodesAwayBothWays)
{
    // The module id already has bit 15 set, so the test shows both that a read clears it and that
    // decoding gives 1 whichever way the bit stands in the frame.
    const auto id = parameter ("EQ", 2, 0x8001, 0, 0, 0);
    XHalvorinDSPReadMessage read;
    initOwn (read);
    read.XloadParameterID (id.get());
    XHalvorinDSPWriteMessage write;
    initOwn (write);
    write.XloadParameterValue (id.get(), 5);
    XHalvorinDSPMultiReadMessage multi;
    initOwn (multi);
    multi.XloadParameterCount (1);
    multi.XloadParameterID (0, id.get());

    const auto r = wholeBuffer (read), w = wholeBuffer (write), mr = wholeBuffer (multi);
    EXPECT_EQ (Bytes (r.begin() + 28, r.begin() + 30), hex ("00 01"));
    EXPECT_EQ (Bytes (w.begin() + 28, w.begin() + 30), hex ("80 01"));
    // The count word moves the address two bytes on, so the module word is at 30 instead of 28.
    EXPECT_EQ (Bytes (mr.begin() + 30, mr.begin() + 32), hex ("00 01"));

    XDSPBernowParameterID fromRead, fromWrite;
    read.XreadParameterID (&fromRead);
    juce::int32 value = 0;
    write.XreadParameterValue (&fromWrite, value);
    EXPECT_EQ (fromRead.XgetModuleID(), 1);
    EXPECT_EQ (fromWrite.XgetModuleID(), 1);
    EXPECT_EQ (value, 5);
}

TEST (HalvorinDSP, SizesOfEveryMessageClass)
{
    XHalvorinDSPMessage plain;
    XHalvorinDSPReadMessage read;
    XHalvorinDSPWriteMessage write;
    XHalvorinDSPMultiReadMessage multiRead;
    XHalvorinDSPMultiWriteMessage multiWrite;

    // The buffer is the largest payload plus 20 bytes for header and end byte. For the multi
    // classes the payload is the count word and 70 entries: 2 + 70 * 14 = 982 for reads, 2 + 70 *
    // 18 = 1262 for writes.
    struct Row { XHalvorinMessage* m; juce::uint32 maxPayload; juce::uint16 buffer; juce::uint8 type; };
    for (const auto& row : std::vector<Row> { { &plain, 0, 20, 0 }, { &read, 14, 34, 0 }, { &write, 18, 38, 0 },
                                              { &multiRead, 982, 1002, 2 }, { &multiWrite, 1262, 1282, 2 } })
    {
        // The plain message has no payload object, which stands for a size of 0 here.
        EXPECT_EQ (row.m->XgetPayload() != nullptr ? row.m->XgetPayload()->XgetMaxPayloadSize() : 0u, row.maxPayload);
        EXPECT_EQ (row.m->XgetBufferSize(), row.buffer);
        // Asked before a buffer is attached, the length is that of a bare frame for each class: 20
        // bytes less the two that are not counted.
        EXPECT_EQ (row.m->XgetExtendedMessageLength(), 18u + 0u);
        initOwn (*row.m);
        EXPECT_EQ (wholeBuffer (*row.m).size(), (size_t) row.buffer);
        EXPECT_EQ (wholeBuffer (*row.m)[17], row.type);
    }
}

TEST (HalvorinDSP, MultiReadOfThreeAndCountsAboveSeventy)
{
    LocalInterface local;
    XHalvorinDSPMultiReadMessage m;
    initOwn (m);
    m.XloadParameterCount (3);
    for (int i = 0; i < 3; ++i)
    {
        // The channel is the one field that differs between the entries, so it shows which slot an
        // entry landed in.
        const auto id = parameter ("GAIN_1", 3, 12, (juce::uint8) i, 0, 2);
        m.XloadParameterID (i, id.get());
    }
    // 18 + 2 + 3 * 14 = 62, and the frame is two bytes longer. The size is asserted next because
    // byte 63 is then indexed directly.
    EXPECT_EQ (m.XupdateMessageLengthAndCRC(), 62);
    const auto frame = frameOf (m);
    ASSERT_EQ (frame.size(), 64u);
    EXPECT_EQ (frame[63], 0x05);
    EXPECT_EQ (frame[19 + 2 + 14 + 11], 1) << "channel of the second entry";

    // When a message is built, a count above 70 is cut to 70 instead of being refused. A count
    // word in a received frame is reported as it stands, as a later test shows.
    m.XloadParameterCount (100);
    EXPECT_EQ (m.XgetParameterCount(), 70);
    XHalvorinDSPMultiWriteMessage w;
    initOwn (w);
    w.XloadParameterCount (100);
    EXPECT_EQ (w.XgetParameterCount(), 70);
}

TEST (HalvorinDSP, EntrySeventyIsNeitherWrittenNorRead)
{
    XHalvorinDSPMultiWriteMessage m;
    initOwn (m);
    m.XloadParameterCount (70);
    const auto id = parameter ("GAIN_1", 3, 12, 1, 0, 2);
    // Valid indexes run from 0 to 69. Entry 70 would start at 21 + 70 * 18 = 1281, the last byte
    // of the 1282-byte buffer, and run past its end, so the load has to change nothing.
    const auto before = wholeBuffer (m);
    m.XloadParameterValue (70, id.get(), 9);
    EXPECT_EQ (wholeBuffer (m), before);

    m.XloadParameterValue (69, id.get(), 9);
    const auto afterLast = wholeBuffer (m);
    // Entry 69 starts at byte 1263, and the low byte of its value is at 1280, just before the end
    // byte.
    EXPECT_EQ (afterLast[19 + 2 + 69 * 18], 'G');
    EXPECT_EQ (afterLast[19 + 2 + 69 * 18 + 17], 9);

    // Recognisable start values: a refused read must leave both the id and the value as they were,
    // not reset them.
    auto untouched = parameter ("KEEP", 7, 7, 7, 7, 7);
    juce::int32 value = 1234;
    m.XreadParameterValue (70, untouched.get(), value);
    EXPECT_EQ (untouched->XgetModuleName(), "KEEP");
    EXPECT_EQ (untouched->XgetModuleID(), 7);
    EXPECT_EQ (value, 1234);
    m.XreadParameterValue (69, untouched.get(), value);
    EXPECT_EQ (untouched->XgetModuleName(), "GAIN_1");
    EXPECT_EQ (value, 9);
}

TEST (HalvorinDSP, MissingParameterIdLeavesAnAddressOfZeros)
{
    XHalvorinDSPWriteMessage m;
    initOwn (m);
    // With a null id the value is not written either: -1 would show as four FF bytes, yet the 38
    // bytes stay zero.
    m.XloadParameterValue (nullptr, -1);
    EXPECT_EQ (wholeBuffer (m), Bytes (38, 0));
    juce::int32 value = 3;
    m.XreadParameterValue (nullptr, value);
    EXPECT_EQ (value, 3);
}

TEST (HalvorinDSP, ReceivedFramesShorterThanTheirClassAreNotReadPastTheirEnd)
{
    // A single-read frame (34 bytes) bound as a write: the value is not there.
    Bytes readFrame = readGain1;
    XHalvorinDSPWriteMessage asWrite;
    bindFrame (asWrite, readFrame);
    auto id = parameter ("KEEP", 7, 7, 7, 7, 7);
    juce::int32 value = 77;
    asWrite.XreadParameterValue (id.get(), value);
    EXPECT_EQ (value, 77);
    // The address is complete in this frame, but it is not taken on its own: id and value are read
    // together or not at all.
    EXPECT_EQ (id->XgetModuleName(), "KEEP");

    // A multi-write frame announcing 100 entries that carries 3.
    XHalvorinDSPMultiWriteMessage built;
    initOwn (built);
    built.XloadParameterCount (3);
    for (int i = 0; i < 3; ++i)
        built.XloadParameterValue (i, id.get(), i);
    // Asserted because the count word is overwritten by index below. The finished frame is 74 + 2
    // = 76 bytes.
    ASSERT_EQ (built.XupdateMessageLengthAndCRC(), 18 + 2 + 54);
    Bytes received = frameOf (built);
    // The checksum is not renewed after this change; the reads below do not depend on it.
    received[19] = 0;
    received[20] = 100;
    XHalvorinDSPMultiWriteMessage m;
    bindFrame (m, received);
    EXPECT_EQ (m.XgetParameterCount(), 100);
    // 76 bytes less header and end byte leave 56, and (56 - 2) / 18 = 3. Readers have to go by
    // this number, since the announced count of 100 is returned unchanged.
    EXPECT_EQ (m.XgetNumEntriesPresent(), 3);
    value = 55;
    m.XreadParameterValue (2, id.get(), value);
    EXPECT_EQ (value, 2);
    value = 55;
    m.XreadParameterValue (3, id.get(), value);
    EXPECT_EQ (value, 55);
}

// The entries a received multi frame offers, for every count word and every
// frame length from the bare header on: the count, at most 70, at most the
// whole entries the bytes between count word and end byte hold.
TEST (HalvorinDSP, EntriesPresentFollowCountLimitAndWholeEntriesOfEveryFrameLength)
{
    // An independent statement of the rule to compare against. With fewer than two payload bytes
    // there is no whole count word and so no entry; the division drops a partly received last
    // entry.
    const auto reference = [] (int count, int frameSize, int entrySize) {
        const int available = frameSize - 20;   // payload bytes: after the header, before the end byte
        if (available < 2)
            return 0;
        return std::min ({ count, 70, (available - 2) / entrySize });
    };
    const auto check = [&] (auto& message, int entrySize, const char* kind) {
        int mismatches = 0;
        // 69, 70 and 71 lie around the limit. 300 is 01 2C and would read as 44 if the high byte
        // were lost; 0xFFFF would turn negative in a signed 16-bit type.
        for (const int count : { 0, 1, 3, 69, 70, 71, 300, 0xFFFF })
        {
            // Lengths go up to room for 71 whole entries and one byte more, so the limit of 70 is
            // also met by frames that hold enough bytes for another entry.
            for (int size = 20; size <= 20 + 2 + 70 * entrySize + entrySize + 1; ++size)
            {
                Bytes frame ((size_t) size, 0);
                // Count bytes are written only where they belong to the payload: in a frame of 21
                // bytes, byte 20 is already the end byte.
                if (size >= 21)
                    frame[19] = (juce::uint8) (count >> 8);
                if (size >= 22)
                    frame[20] = (juce::uint8) count;
                // The same message is bound again for each frame, so nothing may carry over from
                // the one before.
                bindFrame (message, frame);
                const int expected = reference (count, size, entrySize);
                // The counter moves only on a mismatch, and just the first five are printed; the
                // total is checked after the loops.
                if (message.XgetNumEntriesPresent() != expected && ++mismatches <= 5)
                    ADD_FAILURE() << kind << " count " << count << " frame of " << size << " bytes: "
                                  << message.XgetNumEntriesPresent() << " entries, expected " << expected;
            }
        }
        EXPECT_EQ (mismatches, 0) << kind;
    };
    XHalvorinDSPMultiReadMessage reads;
    XHalvorinDSPMultiWriteMessage writes;
    check (reads, 14, "multi read");
    check (writes, 18, "multi write");
}

// Every entry of a received multi write, read into one id of the maker's kind
// after another (names repeated, changed and changed back), into a fresh one
// each time and into an id of a derived kind (which takes each field through
// its own setter), against the entry's bytes decoded here.
namespace
{
    // The numbers are ints starting at -1, which no decoded byte or module word can equal, so a
    // setter that was not called stands out.
    struct ReadFields
    {
        juce::String name;
        int type = -1, module = -1, channel = -1, aux = -1, parameter = -1;
    };

    // Each setter notes its argument and then passes it on to the base, so the getters still
    // answer the same values and both views can be compared.
    class RecordingParameterID : public XDSPBernowParameterID
    {
    public:
        void XsetModuleName (const juce::String& name) override { seen.name = name; XDSPBernowParameterID::XsetModuleName (name); }
        void XsetModuleType (juce::uint8 v) override { seen.type = v; XDSPBernowParameterID::XsetModuleType (v); }
        void XsetModuleID (juce::uint16 v) override { seen.module = v; XDSPBernowParameterID::XsetModuleID (v); }
        void XsetChannelID (juce::uint8 v) override { seen.channel = v; XDSPBernowParameterID::XsetChannelID (v); }
        void XsetAuxID (juce::uint8 v) override { seen.aux = v; XDSPBernowParameterID::XsetAuxID (v); }
        void XsetParameterNumber (juce::uint8 v) override { seen.parameter = v; XDSPBernowParameterID::XsetParameterNumber (v); }
        ReadFields seen;
    };

    ReadFields fieldsOf (const XDSPParameterID& id)
    {
        return { id.XgetModuleName(), id.XgetModuleType(), id.XgetModuleID(), id.XgetChannelID(), id.XgetAuxID(),
                 id.XgetParameterNumber() };
    }
}

TEST (HalvorinDSP, EveryReadEntryGivesTheFieldsOfItsBytesWhateverIdTakesIt)
{
    // Name field, then type, module word, channel, aux, parameter and value;
    // plain: whether the name is ASCII, decoded here as the bytes up to the first zero.
    struct Row { Bytes entry; bool plain; };
    // The order matters, since the reused id meets these entries in turn. Module word 80 0D must
    // give 13, while 7F FF stays 32767, the largest id left once the flag is masked.
    const std::vector<Row> rows {
        { hex ("47 41 49 4E 5F 31 00 00  03 00 0C 01 00 02  FF FF FD A8"), true },
        { hex ("47 41 49 4E 5F 31 00 00  04 80 0D 02 01 03  00 00 00 07"), true },   // same name, write flag set
        { hex ("47 41 49 4E 5F 32 00 00  03 00 0C 01 00 02  00 00 00 01"), true },
        { hex ("47 41 49 4E 5F 31 00 00  03 7F FF FF FF FF  7F FF FF FF"), true },   // back to the first name
        { hex ("43 52 4F 53 53 4F 56 45  01 00 01 00 00 00  80 00 00 00"), true },   // eight bytes, no zero
        { hex ("00 00 00 00 00 00 00 00  00 00 00 00 00 00  00 00 00 00"), true },   // no name
        { hex ("00 00 00 00 00 00 00 00  02 00 02 00 00 00  00 00 00 02"), true },   // no name again
        { hex ("45 51 00 58 59 5A 00 00  05 01 2C 04 06 09  00 00 01 00"), true },   // bytes after the zero
        { hex ("E9 51 5F 31 00 00 00 00  06 00 06 00 00 00  00 00 00 03"), false },  // not UTF-8
        { hex ("45 51 FF 31 FF FF FF FF  06 00 06 00 00 00  00 00 00 04"), false },  // 0xFF bytes
        { hex ("47 41 49 4E 5F 31 00 00  03 00 0C 01 00 02  FF FF FD A8"), true },
    };

    XHalvorinDSPMultiWriteMessage built;
    initOwn (built);
    // Only the count is loaded, to give the frame room for the rows; their bytes are copied in
    // afterwards.
    built.XloadParameterCount ((juce::uint16) rows.size());
    built.XloadMACAddresses (mac ("00-1B-2C-00-00-01"));
    built.XloadTransportType (XHalvorinMessage::XTRANSPORT_TCP);
    ASSERT_NE (built.XupdateMessageLengthAndCRC(), 0);
    Bytes frame = frameOf (built);
    // Copying raw bytes keeps contents such as a set write flag or characters after the name's
    // zero exactly as listed. Each entry takes 18 bytes from byte 21 on.
    for (size_t r = 0; r < rows.size(); ++r)
        std::copy (rows[r].entry.begin(), rows[r].entry.end(), frame.begin() + 21 + (std::ptrdiff_t) (18 * r));

    XHalvorinDSPMultiWriteMessage received;
    bindFrame (received, frame);
    ASSERT_EQ (received.XgetNumEntriesPresent(), (int) rows.size());

    // These two ids live through the loop, so a field left over from the previous entry would show
    // against the fresh id made for each row.
    XDSPBernowParameterID reused;
    RecordingParameterID recording;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const auto& e = rows[r].entry;
        juce::int32 reusedValue = 0, freshValue = 0, recordingValue = 0;
        XDSPBernowParameterID fresh;
        received.XreadParameterValue ((int) r, &reused, reusedValue);
        received.XreadParameterValue ((int) r, &fresh, freshValue);
        // Cleared before each read; otherwise calls recorded for the previous entry could hide a
        // setter that was skipped.
        recording.seen = {};
        received.XreadParameterValue ((int) r, &recording, recordingValue);

        // The bytes are widened to unsigned before shifting, because FF shifted by 24 does not fit
        // a signed int. FF FF FD A8 gives -600.
        const auto expectedValue = (juce::int32) (((juce::uint32) e[14] << 24) | ((juce::uint32) e[15] << 16)
                                                  | ((juce::uint32) e[16] << 8) | e[17]);
        const auto got = fieldsOf (reused);
        // The cast gives both list elements the same pointer type, which the braced list needs.
        for (const auto* other : { &fresh, static_cast<XDSPBernowParameterID*> (&recording) })
        {
            const auto f = fieldsOf (*other);
            EXPECT_EQ (f.name, got.name) << "entry " << r;
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            EXPECT_EQ ((std::vector<int> { f.type, f.module, f.channel, f.aux, f.parameter }),
                       (std::vector<int> { got.type, got.module, got.channel, got.aux, got.parameter })) << "entry " << r;
        }
        // The derived kind was given every field through its setters.
        EXPECT_EQ (recording.seen.name, got.name) << "entry " << r;
        EXPECT_EQ ((std::vector<int> { recording.seen.type, recording.seen.module, recording.seen.channel,
                                       recording.seen.aux, recording.seen.parameter }),
                   (std::vector<int> { got.type, got.module, got.channel, got.aux, got.parameter })) << "entry " << r;
        EXPECT_EQ (reusedValue, expectedValue) << "entry " << r;
        EXPECT_EQ (freshValue, expectedValue) << "entry " << r;
        EXPECT_EQ (recordingValue, expectedValue) << "entry " << r;

        EXPECT_EQ (got.type, e[8]) << "entry " << r;
        // Bit 15 is dropped before comparing: 80 0D becomes 13.
        EXPECT_EQ (got.module, ((e[9] << 8) | e[10]) & 0x7FFF) << "entry " << r;
        EXPECT_EQ ((std::vector<int> { got.channel, got.aux, got.parameter }), (std::vector<int> { e[11], e[12], e[13] }))
            << "entry " << r;
        if (rows[r].plain)
        {
            size_t n = 0;
            // The bound is tested first, so a name without a zero ends after eight bytes and does
            // not run into the type byte.
            while (n < 8 && e[n] != 0)
                ++n;
            EXPECT_EQ (got.name.toStdString(), std::string (e.begin(), e.begin() + (std::ptrdiff_t) n)) << "entry " << r;
        }
        else
        {
            // Device bytes that are no UTF-8 text: the framework's decoding of a fixed field.
            EXPECT_EQ (got.name, XUtility::XgetTextFromFixedField (e.data(), 8)) << "entry " << r;
            // Text that cannot be read as UTF-8 still has to give some name, not an empty one.
            EXPECT_FALSE (got.name.isEmpty()) << "entry " << r;
        }
    }
}
