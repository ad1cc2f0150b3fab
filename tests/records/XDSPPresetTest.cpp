/*
 * Exercises two families of preset storage behind one base class: the first keeps text segments of
 * target path and value in slots of about a megabyte, the second keeps numbered integers in slots
 * of 0x5200 bytes. Tests give a slot a buffer, usually by enabling it, append values, then compare
 * the raw bytes at fixed offsets, so the byte layout itself is pinned down. Hashes are checked
 * against an MD5 that Python computes independently. Where messages matter, a LogCapture is
 * created first and its full list is compared in order, so an extra or missing line fails as well.
 */
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinPreset.h"
#include "RecordBytesTestSupport.h"
#include <cstring>
#include <functional>

namespace dsppresettest
{

using namespace bytestest;
using paramtest::LogCapture;

namespace
{
    // XresetPresets stores this id; it is expected back from XgetDeviceID and from the parameter
    // ids decoded afterwards.
    constexpr juce::uint64 kDevice = 0x1234;

    // python3's hashlib MD5 of the file's first count bytes with the 32 bytes
    // at hashOffset set to 0xFF.
    std::string pythonHash (const juce::uint8* bytes, size_t count, int hashOffset)
    {
        auto file = morixtest::testHome().getChildFile ("slot.bin");
        // Replacing the content matters because the name is reused: a longer slot from an earlier
        // call must not leave a tail that would be hashed too.
        file.replaceWithData (bytes, count);
        // The slice is replaced by exactly as many bytes as it covers, so the hashed length stays
        // count as long as hashOffset + 32 does not exceed it. Offset 39 masks bytes 39 to 70,
        // offset 33 masks bytes 33 to 64. Thanks to the mask a slot can be passed in after its
        // hash has been stored.
        return shell ("python3 -c \"import hashlib,sys; b=bytearray(open(sys.argv[1],'rb').read()); "
                      "b[" + juce::String (hashOffset) + ":" + juce::String (hashOffset + 32) + "]=b'\\xff'*32; "
                      "print(hashlib.md5(b).hexdigest())\" " + file.getFullPathName().quoted());
    }

    // Not a neutral read: XgetEntirePresetBuffer creates a buffer for a slot that has none, so
    // calling this can change what later calls report. The pointer leads into the preset object's
    // own storage and must not be used once that is cleared or gone.
    juce::uint8* slotOf (XDSPBernowPreset& presets, juce::uint16 id)
    {
        juce::uint32 size = 0;
        return presets.XgetEntirePresetBuffer (id, size);
    }
}

// --- main family -------------------------------------------------------------------------

TEST (XDSPPresetTest, EnablingAMainSlotWritesItsHeader)
{
    XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
    // 0x100050 is an 80-byte header followed by 0x100000 bytes for segments.
    EXPECT_EQ (presets->XgetSlotSize(), 0x100050u);
    EXPECT_EQ (presets->XgetSlotCount(), 200);

    const juce::String longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";   // 40 characters
    ASSERT_TRUE (presets->XenablePreset (0x00C5, longName, true));
    ASSERT_TRUE (presets->XenablePreset (3, "Abc", false));

    const auto* a = slotOf (*presets, 0x00C5);
    // The id takes two bytes, high byte first, then four bytes hold the data length, still zero,
    // and byte 6 holds the last argument of XenablePreset: 0xFF for true, 0x00 for false.
    EXPECT_EQ (bytes (a, 0, 7), (std::vector<juce::uint8> { 0x00, 0xC5, 0, 0, 0, 0, 0xFF }));
    EXPECT_EQ (std::string ((const char*) a + 7, 32), longName.substring (0, 32).toStdString());
    EXPECT_EQ (a[39], 0xFF);                       // no terminator: the hash field follows
    // The third argument of bytes is a count, that of nonFF an end offset. The 41 bytes here are
    // the 32 of the hash field and the nine that complete the header, 71 to 79.
    EXPECT_EQ (bytes (a, 39, 41), filled (41, 0xFF));
    EXPECT_TRUE (nonFF (a, 80, 0x100050).empty());
    EXPECT_EQ (presets->XgetPresetName (0x00C5), longName.substring (0, 32));

    const auto* b = slotOf (*presets, 3);
    EXPECT_EQ (b[6], 0x00);
    EXPECT_EQ (std::string ((const char*) b + 7, 3), "Abc");
    // A short name is padded with zeros, not 0xFF: it ends at 7 + 3 = 10, and 29 zeros fill the
    // field up to byte 38.
    EXPECT_EQ (bytes (b, 10, 29), filled (29, 0));
    EXPECT_EQ (bytes (b, 71, 9), filled (9, 0xFF));
    EXPECT_EQ (presets->XgetPresetName (3), "Abc");

    // Enabled but without values: no preset yet, 80 bytes to send.
    EXPECT_FALSE (presets->XhasPreset (3));
    EXPECT_EQ (presets->XgetFilledPresetSize (3), 80u);
    juce::uint32 size = 0;
    // Pointer equality shows that the bytes to send are the front of the slot itself, not a copy.
    EXPECT_EQ (presets->XgetFilledPresetBuffer (3, size), b);
    EXPECT_EQ (size, 80u);
    EXPECT_EQ (presets->XgetPresetName (4), "");
}

TEST (XDSPPresetTest, MainValuesAreAppendedAsSegmentsWithTheirLength)
{
    XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
    presets->XenablePreset (0, "P", false);
    EXPECT_TRUE (presets->XwriteNextPresetValue (0, "/DSP/G/1/2/0/0/1", -5));
    EXPECT_TRUE (presets->XwriteNextPresetValue (0, "/DSP/G/1/2/0/0/2", 70));
    const auto* slot = slotOf (*presets, 0);
    // Segments are separated by a semicolon and the last one ends in a carriage return, so
    // appending has to turn the previous carriage return into a semicolon. Each segment here is 16
    // characters of path plus 4 more, which makes 40 bytes of data and 120 with the header.
    const std::string expected = "/DSP/G/1/2/0/0/1:-5;/DSP/G/1/2/0/0/2:70\r";
    EXPECT_EQ (std::string ((const char*) slot + 80, expected.size()), expected);
    EXPECT_EQ (slot[80 + expected.size()], 0xFF);
    // The length is held twice, in header bytes 2 to 5 and behind XgetDataLength, and the two must
    // agree after each append.
    EXPECT_EQ (longWord (slot, 2), (juce::uint32) expected.size());
    EXPECT_EQ (presets->XgetDataLength (0), (juce::uint32) expected.size());
    EXPECT_TRUE (presets->XhasPreset (0));
    EXPECT_EQ (presets->XgetFilledPresetSize (0), 80u + expected.size());

    // A slot without buffer takes nothing; a segment that does not fit
    // changes nothing.
    EXPECT_FALSE (presets->XwriteNextPresetValue (1, "/DSP/G/1/2/0/0/1", 1));
    // The path alone is 0x100005 characters, more than the whole data area, so it could not fit
    // even into an empty slot.
    const juce::String big = "/DSP/" + juce::String::repeatedString ("x", 0x100000);
    EXPECT_FALSE (presets->XwriteNextPresetValue (0, big, 1));
    EXPECT_EQ (presets->XgetDataLength (0), (juce::uint32) expected.size());
    EXPECT_EQ (longWord (slot, 2), (juce::uint32) expected.size());
    // The old terminator must survive the refusal: the room has to be checked before the carriage
    // return is overwritten, or the slot would end in a dangling separator.
    EXPECT_EQ (slot[80 + expected.size() - 1], '\r');
    EXPECT_EQ (slot[80 + expected.size()], 0xFF);
}

TEST (XDSPPresetTest, MainHashCoversHeaderAndSegmentsWithItsOwnFieldFF)
{
    XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
    presets->XenablePreset (7, "Hashed", true);
    for (int i = 0; i < 20; ++i)
        presets->XwriteNextPresetValue (7, "/DSP/M/3/1/0/0/" + juce::String (i), i * 3);
    EXPECT_EQ (presets->XgenerateHash (5), "");          // no buffer

    const auto hash = presets->XgenerateHash (7);
    const auto* slot = slotOf (*presets, 7);
    const auto length = presets->XgetDataLength (7);
    EXPECT_EQ (hash.length(), 32);
    // Only the 80 header bytes and the used data are hashed, not the unused rest of the slot.
    EXPECT_EQ (hash.toStdString(), pythonHash (slot, 80 + length, 39));
    EXPECT_EQ (std::string ((const char*) slot + 39, 32), hash.toStdString());
    EXPECT_EQ (presets->XgetHash (7), hash);
    EXPECT_EQ (presets->XgenerateHash (7), hash);        // the stored hash does not feed itself

    // An enabled slot without values has no hash.
    presets->XenablePreset (8, "Empty", false);
    // The header alone is not hashed; the field keeps its 0xFF fill instead of receiving a digest.
    EXPECT_EQ (presets->XgenerateHash (8), "");
    EXPECT_EQ (bytes (slotOf (*presets, 8), 39, 32), filled (32, 0xFF));
}

TEST (XDSPPresetTest, DecodingAMainSlotWalksItsSegments)
{
    LogCapture log;
    XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
    // The reset comes before enabling because it refills buffers and empties lengths; done later
    // it would wipe the segments. It also supplies the device id that decoding puts into each
    // parameter id.
    presets->XresetPresets (kDevice);
    presets->XenablePreset (2, "Walk", false);
    presets->XwriteNextPresetValue (2, "/DSP/Gain/12/3/0/1/7", -20);
    presets->XwriteNextPresetValue (2, "/DSP/LOGIC_01/4/5/2/0/1", 1);
    presets->XwriteNextPresetValue (2, "/DSP/Mix/9/8/1/2/3", 2147483647);

    struct Expected { const char* path; int value; int moduleId; int channel; };
    // The first number of a path is the module and the third is the channel: /DSP/Gain/12/3/0/1/7
    // gives module 12 and channel 0. The values include a negative one and the largest int, to
    // cover the sign and the full range.
    const Expected expected[] = { { "/DSP/Gain/12/3/0/1/7", -20, 12, 0 },
                                  { "/DSP/LOGIC_01/4/5/2/0/1", 1, 4, 2 },
                                  { "/DSP/Mix/9/8/1/2/3", 2147483647, 9, 1 } };
    // Passed by reference and moved on by each decoding call, so it must be kept between calls and
    // start at 0.
    juce::uint32 position = 0;
    for (auto& e : expected)
    {
        XDSPBernowParameterID id;
        id.XsetDSPType (1);
        int value = 0;
        ASSERT_TRUE (presets->XobtainParamIDAndDateFromBuffer (2, position, id, value)) << e.path;
        EXPECT_EQ (value, e.value);
        EXPECT_EQ (id.XgetDevicePhysicalID(), (juce::int64) kDevice);
        EXPECT_EQ (id.XgetTargetPath(), e.path);
        EXPECT_EQ (id.XgetModuleID(), e.moduleId);
        EXPECT_EQ (id.XgetChannelID(), e.channel);

        XDSPBernowParameterID fresh;
        fresh.XsetDSPType (1);
        fresh.XparseTargetPath (e.path);
        // Decoding must leave the cached packed id current: it has to equal the one a fresh object
        // computes from the same path, or lookups by the cached id would miss.
        EXPECT_EQ (id.XgetCachedPackedID(), fresh.XgetPackedID());
    }
    XDSPBernowParameterID id;
    int value = 0;
    // Reaching the end of the data is the normal way to stop the walk: it returns false and logs
    // nothing.
    EXPECT_FALSE (presets->XobtainParamIDAndDateFromBuffer (2, position, id, value));
    EXPECT_TRUE (log.lines().empty());
}

TEST (XDSPPresetTest, DecodingLogsAnUndecodableTargetAndAnOutOfRangePosition)
{
    LogCapture log;
    XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
    presets->XenablePreset (0, "Odd", false);
    presets->XwriteNextPresetValue (0, "/XYZ/whatever", 12);
    XDSPBernowParameterID id;
    id.XsetDSPType (1);
    int value = 0;
    juce::uint32 position = 0;
    // An undecodable target is logged but still counts as a segment read: the call returns true
    // and delivers the value, so a walk can go on to the next one.
    EXPECT_TRUE (presets->XobtainParamIDAndDateFromBuffer (0, position, id, value));
    EXPECT_EQ (value, 12);

    // A target cut inside a multi-byte sequence (device bytes) reads safely.
    juce::uint32 size = 0;
    auto* slot = presets->XgetEntirePresetBuffer (1, size);
    // F0 9F starts a four-byte UTF-8 sequence that never finishes. The log is expected to show
    // each of the two bytes as a character of its own, U+00F0 and U+009F, which are C3 B0 and C2
    // 9F in UTF-8.
    const char cut[] = "/D\xF0\x9F:77\r";
    std::memcpy (slot + 80, cut, sizeof (cut) - 1);
    // The memcpy goes around the writer, so the length has to be set by hand: 8 bytes, without the
    // literal's closing zero.
    ASSERT_TRUE (presets->XupdatePresetDataSize (1, (juce::uint32) sizeof (cut) - 1));
    juce::uint32 cutPosition = 0;
    EXPECT_TRUE (presets->XobtainParamIDAndDateFromBuffer (1, cutPosition, id, value));
    EXPECT_EQ (value, 77);

    // Positions count from the start of the data, not of the slot, so 0x100000 is the first one
    // outside.
    position = 0x100000;
    EXPECT_FALSE (presets->XobtainParamIDAndDateFromBuffer (0, position, id, value));
    juce::uint32 start = 0;
    EXPECT_FALSE (presets->XobtainParamIDAndDateFromBuffer (2, start, id, value));   // no buffer: silent
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPDorvanPreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : /XYZ/whatever",
                                "XDSPDorvanPreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : /D\xC3\xB0\xC2\x9F",
                                "XDSPDorvanPreset->XobtainParamIDAndDateFromBuffer: BufferIndex out of range. Max size of buffer:1048576 pointer:1048576" }));
}

// --- older family -------------------------------------------------------------------------

TEST (XDSPPresetTest, OlderSlotLayoutAndPositionalValues)
{
    LogCapture log;
    XDSPHalvorinPreset::Ptr presets = new XDSPHalvorinPreset();
    EXPECT_EQ (presets->XgetSlotCount(), 70);
    EXPECT_EQ (presets->XgetSlotSize(), 0x5200u);
    EXPECT_FALSE (presets->XwriteNextPresetValue (4, 1));   // no buffer yet

    ASSERT_TRUE (presets->XenablePreset (4, "Older", true));
    // Taken before the values are written and read after them, so this relies on the writers
    // filling the buffer in place.
    const auto* slot = slotOf (*presets, 4);
    // The name follows this byte at 1 to 32, then the hash at 33 to 64 and the flag at 65. Here
    // the id is not stored: slot 4 still begins with 0x00.
    EXPECT_EQ (slot[0], 0x00);
    EXPECT_EQ (std::string ((const char*) slot + 1, 5), "Older");
    EXPECT_EQ (bytes (slot, 6, 27), filled (27, 0));
    EXPECT_EQ (bytes (slot, 33, 32), filled (32, 0xFF));
    EXPECT_EQ (slot[65], 0xFF);
    EXPECT_TRUE (nonFF (slot, 66, 0x5200).empty());
    EXPECT_EQ (presets->XgetPresetName (4), "Older");
    // Unlike the main family, enabling is enough to count as a preset, and the size to send is the
    // whole slot whatever it holds.
    EXPECT_TRUE (presets->XhasPreset (4));
    EXPECT_EQ (presets->XgetFilledPresetSize (4), 0x5200u);

    EXPECT_TRUE (presets->XwriteNextPresetValue (4, -2));
    EXPECT_TRUE (presets->XwriteNextDisabledPresetValue (4));
    // Starts at 2 because the value -2 and the disabled entry took indexes 0 and 1; from here on
    // value and index are equal, which makes the later checks easy to follow.
    for (int i = 2; i < 4094; ++i)
        ASSERT_TRUE (presets->XwriteNextPresetValue (4, i));
    EXPECT_FALSE (presets->XwriteNextPresetValue (4, 1));
    EXPECT_FALSE (presets->XwriteNextDisabledPresetValue (4));
    EXPECT_EQ (presets->XgetDataLength (4), 4094u);

    // Each index has a state byte from 0x200, 0x00 for a value and 0xFF for a disabled entry, and
    // a four-byte value from 0x1200, high byte first.
    EXPECT_EQ (slot[0x200], 0x00);
    EXPECT_EQ (slot[0x201], 0xFF);
    EXPECT_EQ (longWord (slot, 0x1200), 0xFFFFFFFEu);
    EXPECT_EQ (bytes (slot, 0x1204, 4), filled (4, 0xFF));
    EXPECT_EQ (longWord (slot, 0x1200 + 4 * 4093), 4093u);
    // The 4094 state bytes end at 0x200 + 4094 = 0x11FE and the values at 0x1200 + 4 * 4094 =
    // 0x51F8, so 2 and 8 bytes of fill remain. A change there means a write ran past its area.
    EXPECT_EQ (bytes (slot, 0x11FE, 2), filled (2, 0xFF));
    EXPECT_EQ (bytes (slot, 0x51F8, 8), filled (8, 0xFF));

    int value = 0;
    EXPECT_TRUE (presets->XgetPresetDataValue (4, 0, value));
    EXPECT_EQ (value, -2);
    // A disabled entry returns false without a message, whereas an index past the end also logs.
    EXPECT_FALSE (presets->XgetPresetDataValue (4, 1, value));
    EXPECT_TRUE (presets->XgetPresetDataValue (4, 4093, value));
    EXPECT_EQ (value, 4093);
    EXPECT_TRUE (log.lines().empty());
    EXPECT_FALSE (presets->XgetPresetDataValue (4, 4094, value));
    EXPECT_EQ (log.lines(), (std::vector<std::string> { "XDSPHalvorinPreset->XgetPresetDataValue: Invalid data index:4094" }));
}

TEST (XDSPPresetTest, OlderHashIsTheWholeSlotWithItsHashBytesFF)
{
    XDSPHalvorinPreset::Ptr presets = new XDSPHalvorinPreset();
    EXPECT_EQ (presets->XgenerateHash (0), "");
    presets->XenablePreset (0, "H", false);
    presets->XwriteNextPresetValue (0, 77);
    const auto hash = presets->XgenerateHash (0);
    const auto* slot = slotOf (*presets, 0);
    EXPECT_EQ (hash.toStdString(), pythonHash (slot, 0x5200, 33));
    EXPECT_EQ (std::string ((const char*) slot + 33, 32), hash.toStdString());
    EXPECT_EQ (presets->XgenerateHash (0), hash);
}

// --- common -------------------------------------------------------------------------------

TEST (XDSPPresetTest, InvalidIdsLogTheirOperation)
{
    LogCapture log;
    XDSPDorvanPreset::Ptr main = new XDSPDorvanPreset();
    XDSPHalvorinPreset::Ptr older = new XDSPHalvorinPreset();
    juce::uint32 size = 0, position = 0;
    int value = 0;
    XDSPBernowParameterID id;

    // Ids start at 0, so 200 and 70 are the first invalid ones. The order of the calls must match
    // the expected list below.
    main->XhasPreset (200);
    main->XenablePreset (200, "x", false);
    main->XclearPreset (200);
    EXPECT_EQ (main->XgetHash (200), "");
    EXPECT_EQ (main->XgetEntirePresetBuffer (200, size), nullptr);
    EXPECT_EQ (main->XgetFilledPresetBuffer (200, size), nullptr);
    EXPECT_FALSE (main->XupdatePresetDataSize (200, 1));
    EXPECT_EQ (main->XgenerateHash (200), "");
    EXPECT_EQ (main->XgetPresetName (200), "");
    EXPECT_FALSE (main->XwriteNextPresetValue (200, "/DSP/a/1/0/0/0/0", 1));
    EXPECT_FALSE (main->XobtainParamIDAndDateFromBuffer (200, position, id, value));
    EXPECT_EQ (older->XgenerateHash (70), "");
    EXPECT_EQ (older->XgetPresetName (70), "");
    EXPECT_FALSE (older->XgetPresetDataValue (70, 0, value));
    // Silent refusals.
    EXPECT_FALSE (older->XwriteNextPresetValue (70, 1));
    EXPECT_FALSE (older->XwriteNextDisabledPresetValue (70));

    // The class named in a message is the one that implements the operation: shared ones report
    // the base class, the rest their own family.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPBernowPreset->XhasPreset: Invalid preset ID:200",
                                "XDSPBernowPreset->XenablePreset: Invalid preset ID:200",
                                "XDSPBernowPreset->XclearPreset: Invalid preset ID:200",
                                "XDSPBernowPreset->XgetHash: Invalid preset ID:200",
                                "XDSPBernowPreset->XgetEntirePresetBuffer: Invalid preset ID:200",
                                "XDSPBernowPreset->XgetFilledPresetBuffer: Invalid preset ID:200",
                                "XDSPBernowPreset->XupdatePresetDataSize: Invalid preset ID:200",
                                "XDSPDorvanPreset->XgenerateHash: Invalid preset ID:200",
                                "XDSPDorvanPreset->XgetPresetName: Invalid preset ID:200",
                                "XDSPDorvanPreset->XwriteNextPresetValue: Invalid preset ID:200",
                                "XDSPDorvanPreset->XobtainParamIDAndDateFromBuffer: Invalid preset ID:200",
                                "XDSPHalvorinPreset->XgenerateHash: Invalid preset ID:70",
                                "XDSPHalvorinPreset->XgetPresetName: Invalid preset ID:70",
                                "XDSPHalvorinPreset->XgetPresetDataValue: Invalid preset ID:70" }));
}

TEST (XDSPPresetTest, ResetRefillsExistingBuffersAndEmptiesHashesAndLengths)
{
    XDSPDorvanPreset::Ptr main = new XDSPDorvanPreset();
    main->XenablePreset (1, "One", false);
    main->XwriteNextPresetValue (1, "/DSP/a/1/0/0/0/0", 3);
    main->XgenerateHash (1);
    main->XresetPresets (kDevice);
    // A reset replaces the device id but leaves the buffers usable, filled with 0xFF from the
    // first header byte on.
    EXPECT_EQ (main->XgetDeviceID(), kDevice);
    EXPECT_TRUE (nonFF (slotOf (*main, 1), 0, 0x100050).empty());
    EXPECT_EQ (main->XgetHash (1), "");
    EXPECT_EQ (main->XgetDataLength (1), 0u);

    XDSPHalvorinPreset::Ptr older = new XDSPHalvorinPreset();
    // The first and last slot, so a loop that stops one short would be noticed.
    for (juce::uint16 i : { 0, 69 })
    {
        older->XenablePreset (i, "O", true);
        older->XwriteNextPresetValue (i, 5);
        older->XgenerateHash (i);
    }
    older->XresetPresets (kDevice);
    EXPECT_EQ (older->XgetSlotCount(), 70);
    for (juce::uint16 i : { 0, 69 })
    {
        EXPECT_TRUE (nonFF (slotOf (*older, i), 0, 0x5200).empty());
        EXPECT_EQ (older->XgetHash (i), "");
        EXPECT_EQ (older->XgetDataLength (i), 0u);
    }
    // Slots 0 and 69 still have buffers here, so a buffer alone must not count as a preset.
    for (juce::uint16 i = 0; i < 70; ++i)
        EXPECT_FALSE (older->XhasPreset (i));
}

// A main slot takes a megabyte; whatever wrote it, the bytes after its data
// read 0xFF, and its hash and the bytes sent are those of the 0xFF-filled slot.
TEST (XDSPPresetTest, MainSlotBytesAfterTheDataAreFFHoweverTheSlotWasFilled)
{
    constexpr juce::uint32 slotSize = 0x100050;
    // An ASSERT inside a lambda only leaves the lambda, so after a failed write the test itself
    // carries on. A segment takes 28 characters plus the digits of its index, so 4000 of them come
    // to 126890 bytes, well within the data area.
    const auto writeMany = [] (XDSPBernowPreset& presets, juce::uint16 id, int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (presets.XwriteNextPresetValue (id, "/DSP/Mixer/12/1/0/0/" + juce::String (i), 100000 + i));
    };
    // The bytes of the slot sent to the device, as a fresh copy.
    const auto sent = [] (XDSPBernowPreset& presets, juce::uint16 id)
    {
        juce::uint32 size = 0;
        const auto* data = presets.XgetFilledPresetBuffer (id, size);
        return data == nullptr ? std::vector<juce::uint8>() : std::vector<juce::uint8> (data, data + size);
    };

    struct Case
    {
        const char* name;
        std::function<void (XDSPDorvanPreset&)> fill;
        // 0 means that the case expects no particular length, only that there is some data.
        juce::uint32 dataLength;
    };
    const std::vector<Case> cases {
        { "values far past the first fill", [&] (XDSPDorvanPreset& p) { writeMany (p, 3, 4000); }, 0 },
        { "reset after many values, then one", [&] (XDSPDorvanPreset& p) {
              writeMany (p, 3, 4000);
              p.XgenerateHash (3);
              p.XresetPresets (kDevice);
              // The reset wiped the header too, so the slot is enabled again before the single
              // value goes in.
              p.XenablePreset (3, "Again", false);
              writeMany (p, 3, 1);
          }, 0 },
        { "the data length set past the values", [&] (XDSPDorvanPreset& p) {
              writeMany (p, 3, 2);
              // Claims 196608 bytes although two values fill only 58. The bytes between become
              // part of what is hashed and sent, so they must already be 0xFF.
              ASSERT_TRUE (p.XupdatePresetDataSize (3, 0x30000));
          }, 0x30000 },
        { "loaded from a cache over a fuller slot", [&] (XDSPDorvanPreset& p) {
              writeMany (p, 3, 4000);
              juce::MemoryOutputStream cache;
              // A cached slot is just the header and its used data, here 80 + 24 bytes, so the
              // loader itself must see that nothing of the 4000 earlier values remains behind it.
              juce::uint8 header[80];
              std::memset (header, 0xFF, sizeof (header));
              const char segment[] = "/DSP/Mixer/12/1/0/0/0:7\r";
              const juce::uint32 length = (juce::uint32) std::strlen (segment);
              header[0] = 0;
              header[1] = 3;
              header[2] = header[3] = header[4] = 0;
              // One byte is enough for the length of 24; the three higher bytes were set to zero
              // above.
              header[5] = (juce::uint8) length;
              cache.write (header, sizeof (header));
              cache.write (segment, length);
              // With false the stream reads the memory of cache without copying it, so cache has
              // to outlive it.
              juce::MemoryInputStream in (cache.getData(), cache.getDataSize(), false);
              p.XloadFromCacheStream (in);
          }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
        presets->XenablePreset (3, "Full", false);
        c.fill (*presets);
        const auto length = presets->XgetDataLength (3);
        ASSERT_GT (length, 0u);
        if (c.dataLength > 0)
            EXPECT_EQ (length, c.dataLength);

        // The hash first, before anything asks for the whole slot.
        const auto hash = presets->XgenerateHash (3);
        // Copied before slotOf is called below, because asking for the whole slot may touch the
        // buffer.
        const auto bytesSent = sent (*presets, 3);
        ASSERT_EQ (bytesSent.size(), 80 + length);
        EXPECT_EQ (hash.toStdString(), pythonHash (bytesSent.data(), bytesSent.size(), 39));
        // The two values end at 80 + 58, so starting at 80 + 256 is clear of them.
        if (c.dataLength > 0)
            EXPECT_TRUE (nonFF (bytesSent.data(), 80 + 0x100, bytesSent.size()).empty()); // past the two values

        const auto* slot = slotOf (*presets, 3);
        EXPECT_TRUE (nonFF (slot, 80 + length, slotSize).empty());
    }
}

TEST (XDSPPresetTest, BuffersClearingAndTheBaseWriters)
{
    LogCapture log;
    XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
    juce::uint32 size = 0;
    EXPECT_EQ (presets->XgetFilledPresetBuffer (9, size), nullptr);
    auto* entire = presets->XgetEntirePresetBuffer (9, size);
    ASSERT_NE (entire, nullptr);
    EXPECT_EQ (size, 0x100050u);
    // The slot now has a buffer but no data, which is not a preset in this family.
    EXPECT_TRUE (presets->XhasPreset (9) == false);
    presets->XclearAllPresets();
    // Clearing drops the buffer, unlike a reset, so the null message appears a second time.
    EXPECT_EQ (presets->XgetFilledPresetBuffer (9, size), nullptr);

    XDSPBernowPreset& base = *presets;
    // Each family supports one form of writer, text path or plain value. The other form ends in
    // the base class, which logs and returns false.
    EXPECT_FALSE (base.XwriteNextPresetValue (0, 1));
    EXPECT_FALSE (base.XwriteNextDisabledPresetValue (0));
    XDSPHalvorinPreset::Ptr older = new XDSPHalvorinPreset();
    EXPECT_FALSE (older->XwriteNextPresetValue (0, "/DSP/a/1/0/0/0/0", 1));

    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPBernowPreset->XgetFilledPresetBuffer: Null buffer detected",
                                "XDSPBernowPreset->XgetFilledPresetBuffer: Null buffer detected",
                                "XDSPBernowPreset::XwriteNextPresetValue: Program error, should not be called",
                                "XDSPBernowPreset::XwriteNextDisabledPresetValue: Program error, should not be called",
                                "XDSPBernowPreset::XwriteNextPresetValue: Program error, should not be called" }));
}

TEST (XDSPPresetTest, ADataLengthBeyondTheSlotIsRefused)
{
    LogCapture log;
    XDSPDorvanPreset::Ptr main = new XDSPDorvanPreset();
    main->XenablePreset (0, "M", false);
    // The limit is inclusive: 80 + 0x100000 is exactly the slot size. One more is refused and must
    // leave the stored length as it was.
    EXPECT_TRUE (main->XupdatePresetDataSize (0, 0x100000));
    EXPECT_EQ (main->XgetFilledPresetSize (0), 0x100050u);
    EXPECT_FALSE (main->XupdatePresetDataSize (0, 0x100001));
    EXPECT_EQ (main->XgetDataLength (0), 0x100000u);
    EXPECT_EQ (main->XgenerateHash (0).length(), 32);

    XDSPHalvorinPreset::Ptr older = new XDSPHalvorinPreset();
    older->XenablePreset (0, "O", false);
    // In this family the length counts values, not bytes, so the limit is 4094.
    EXPECT_TRUE (older->XupdatePresetDataSize (0, 4094));
    EXPECT_FALSE (older->XupdatePresetDataSize (0, 4095));
    EXPECT_EQ (older->XgetDataLength (0), 4094u);
    // With the length at its maximum the next index would be 4094, so the write is refused, again
    // without a message.
    EXPECT_FALSE (older->XwriteNextPresetValue (0, 1));

    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                "XDSPBernowPreset->XupdatePresetDataSize: Data size too large:1048577 max:1048576",
                                "XDSPBernowPreset->XupdatePresetDataSize: Data size too large:4095 max:4094" }));
}

namespace
{
    // Reports its destruction through a reference, so the flag must outlive the object.
    struct CountedPreset : XDSPHalvorinPreset
    {
        explicit CountedPreset (bool& flag) : deleted (flag) {}
        ~CountedPreset() override { deleted = true; }
        bool& deleted;
    };
}

TEST (XDSPPresetTest, TheLastHoldersReleaseDeletesIt)
{
    // Declared before the pointers so that it is destroyed after them, even if the test ends
    // early.
    bool deleted = false;
    XDSPBernowPreset::Ptr first = new CountedPreset (deleted);
    XDSPBernowPreset::Ptr second = first;
    first = nullptr;
    EXPECT_FALSE (deleted);
    // The pointers are typed to the base class, so this release also shows that deletion goes
    // through a virtual destructor.
    second = nullptr;
    EXPECT_TRUE (deleted);
}

} // namespace dsppresettest
