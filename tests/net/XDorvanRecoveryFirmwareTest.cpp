/*
 * Checks how a recovery file is split into blocks and turned into the buffer for network recovery.
 * After a six-byte header, the plain layout holds one payload, while subtype 3 with kind 4 selects
 * a combined layout of four blocks, some preceded by big-endian lengths. Loading has to come
 * first. One preparation then moves block 1 into the image, and the other packs blocks 3 and 4
 * into recovery.xfw, zips it as recovery.zip in the data folder and keeps the zip as the image.
 * That folder comes from the shared XSystemSettings, so tests that need it set it before
 * preparing.
 */
#include "FirmwareTestSupport.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "support/FileSizeLimit.h"

using namespace firmwaretest;

namespace
{
    // Gives the path without creating the folder, so a test can leave that to the preparation or
    // do it itself.
    juce::File dataFolder() { return morixtest::testHome().getChildFile ("data"); }
}

//==============================================================================
TEST (XDorvanRecoveryFirmware, MadeEmptyWithTypeFour)
{
    XDorvanRecoveryFirmware recovery (3);
    EXPECT_EQ (recovery.XgetType(), 4);
    EXPECT_EQ (recovery.XgetRecoverySubtype(), 3);
    EXPECT_EQ (recovery.XgetBootIDHigh(), 0);
    EXPECT_EQ (recovery.XgetBootIDLow(), 0);

    for (int k = 0; k < 4; ++k)
    {
        int size = -1;
        // Buffers count from 0 and blocks from 1, so buffer k is block k + 1. For an empty block
        // the pointer is null and the size is still written, here from -1 to 0.
        EXPECT_EQ (recovery.XgetBufferData (k, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (recovery.XgetBlock (k + 1).getSize(), 0u);
    }
}

TEST (XDorvanRecoveryFirmware, PlainLayoutTakesThePayloadAsBlock1)
{
    const auto payload = filled (300, 9);
    auto file = header (0x50, 0x21);
    file.append (payload.getData(), payload.getSize());
    const auto path = writeTestFile ("plain.rec", finish (file)).getFullPathName();

    // Every subtype but 3 with kind 4, and any subtype with kind 5 (the Brelt module).
    for (const auto& [subtype, kind] : { std::pair { 2, 4 }, { 4, 4 }, { 5, 4 }, { 3, 5 }, { 2, 5 } })
    {
        XDorvanRecoveryFirmware recovery (subtype);
        ASSERT_TRUE (recovery.XloadRecoveryFile (kind, path)) << subtype << " " << kind;
        EXPECT_EQ (recovery.XgetBlock (1), payload);
        EXPECT_EQ (recovery.XgetBootIDHigh(), 0x50);
        EXPECT_EQ (recovery.XgetBootIDLow(), 0x21);

        int size = 0;
        // Equal addresses, not just equal bytes: the pointer leads into the object's own block and
        // is no copy.
        EXPECT_EQ (recovery.XgetBufferData (0, size), recovery.XgetBlock (1).getData());
        EXPECT_EQ (size, 300);
        EXPECT_EQ (recovery.XgetBufferData (1, size), nullptr);
    }
}

TEST (XDorvanRecoveryFirmware, SixByteFileLoadsEmptyAndTheBreltPreparationFails)
{
    // Has to exist before the preparation runs, or its log line would not be counted.
    LogCapture log;
    const auto path = writeTestFile ("six.rec", finish (header (0x12, 0x34))).getFullPathName();

    XDorvanRecoveryFirmware recovery (2);
    ASSERT_TRUE (recovery.XloadRecoveryFile (5, path));
    // Six bytes are the header alone. That is enough to load and to set the boot ID, and the
    // missing payload is refused later, by the preparation.
    EXPECT_EQ (recovery.XgetBlock (1).getSize(), 0u);
    EXPECT_EQ (recovery.XgetBootIDHigh(), 0x12);
    EXPECT_EQ (recovery.XgetBootIDLow(), 0x34);

    EXPECT_FALSE (recovery.XprepareBreltNetworkRecoveryBuffer());
    EXPECT_EQ (log.count ("XDorvanRecoveryFirmware::XprepareBreltNetworkRecoveryBuffer: Invalid data buffer"), 1);
    EXPECT_EQ (recovery.XgetImageSize(), 0);
}

TEST (XDorvanRecoveryFirmware, BreltPreparationMovesBlock1IntoTheImage)
{
    auto file = header();
    file.append ("module firmware", 15);

    XDorvanRecoveryFirmware recovery (3);
    ASSERT_TRUE (recovery.XloadRecoveryData (5, file.getData(), file.getSize()));
    ASSERT_TRUE (recovery.XprepareBreltNetworkRecoveryBuffer());
    EXPECT_EQ (recovery.XgetImage(), juce::MemoryBlock ("module firmware", 15));
    // The block is moved, not copied, so a second preparation needs a new load first.
    EXPECT_EQ (recovery.XgetBlock (1).getSize(), 0u);
}

TEST (XDorvanRecoveryFirmware, FilesThatAreNoRecoveryFileFail)
{
    // One pair for the plain layout and one for the combined layout, as both must refuse the same
    // files.
    for (const auto& [subtype, kind] : { std::pair { 2, 4 }, { 3, 4 } })
    {
        XDorvanRecoveryFirmware recovery (subtype);
        // One byte short of the six-byte header.
        EXPECT_FALSE (recovery.XloadRecoveryFile (kind, writeTestFile ("five.rec", bytesOf ({ 1, 2, 3, 4, 5 })).getFullPathName()));
        EXPECT_FALSE (recovery.XloadRecoveryFile (kind, writeTestFile ("empty.rec", {}).getFullPathName()));
        EXPECT_FALSE (recovery.XloadRecoveryFile (kind, morixtest::testHome().getChildFile ("none.rec").getFullPathName()));
        EXPECT_FALSE (recovery.XloadRecoveryFile (kind, {}));
        // A folder exists as a path but cannot be read as a file.
        EXPECT_FALSE (recovery.XloadRecoveryFile (kind, morixtest::testHome().getFullPathName()));
    }

    // The combined layout needs the length of block 1.
    XDorvanRecoveryFirmware combined (3);
    auto nine = header();
    // Six header bytes and three more leave length 1 one byte short of its four.
    nine.append ("\0\0\0", 3);
    EXPECT_FALSE (combined.XloadRecoveryData (4, nine.getData(), nine.getSize()));
}

TEST (XDorvanRecoveryFirmware, CombinedFileToTheNetworkRecoveryZip)
{
    CombinedFile combined;
    const auto path = writeTestFile ("combined.rec", combined.bytes (-1, true)).getFullPathName();
    // The preparation takes its target folder from these shared settings, so this has to be set
    // before the call.
    XSystemSettings::XgetSystemSettings().dataFolder = dataFolder().getFullPathName();

    XDorvanRecoveryFirmware recovery (3);
    ASSERT_TRUE (recovery.XloadRecoveryFile (4, path));
    EXPECT_EQ (recovery.XgetBlock (1), combined.block1);
    EXPECT_EQ (recovery.XgetBlock (2), block2());
    EXPECT_EQ (recovery.XgetBlock (3), combined.block3);
    EXPECT_EQ (recovery.XgetBlock (4), combined.block4);
    EXPECT_EQ (recovery.XgetBootIDHigh(), 0x61);
    EXPECT_EQ (recovery.XgetBootIDLow(), 0x23);

    ASSERT_TRUE (recovery.XprepareDorvanNetworkRecoveryBuffer());   // also makes the data folder

    const auto xfw = dataFolder().getChildFile ("recovery.xfw");
    const auto zip = dataFolder().getChildFile ("recovery.zip");
    juce::MemoryBlock xfwBytes, zipBytes;
    ASSERT_TRUE (xfw.loadFileAsData (xfwBytes));
    ASSERT_TRUE (zip.loadFileAsData (zipBytes));

    // Four bytes of CRC, four of total length, then a four-byte length before each block: 4 + 4 +
    // 4 + 100 + 4 + 20 = 136.
    ASSERT_EQ (xfwBytes.getSize(), 136u);
    // The total length leaves out the CRC and itself: 136 - 8 = 128.
    EXPECT_EQ (bigEndian32 (xfwBytes.getData(), 4), 128u);
    EXPECT_EQ (bigEndian32 (xfwBytes.getData(), 8), 100u);
    EXPECT_EQ (juce::MemoryBlock (xfwBytes.begin() + 12, 100), combined.block3);
    EXPECT_EQ (bigEndian32 (xfwBytes.getData(), 112), 20u);
    EXPECT_EQ (juce::MemoryBlock (xfwBytes.begin() + 116, 20), combined.block4);

    // Python's zlib computes the CRC on its own over everything after the first four bytes, so a
    // mistake shared by the writer and the project's own CRC code would still show. The host needs
    // python3, unzip and zipinfo for this test.
    const auto crc = runTool ({ "python3", "-c",
                                "import sys, zlib\n"
                                "d = open(sys.argv[1], 'rb').read()\n"
                                "print('crc ok' if zlib.crc32(d[4:]) == int.from_bytes(d[:4], 'big') else 'crc bad')",
                                xfw.getFullPathName() });
    ASSERT_TRUE (crc.finished);
    EXPECT_EQ (crc.output.trim(), "crc ok");

    const auto test = runTool ({ "unzip", "-t", zip.getFullPathName() });
    ASSERT_TRUE (test.finished);
    EXPECT_EQ (test.exitCode, 0) << test.output;

    const auto info = runTool ({ "zipinfo", zip.getFullPathName() });
    ASSERT_TRUE (info.finished);
    juce::StringArray lines;
    lines.addLines (info.output.trim());
    ASSERT_GE (lines.size(), 2) << info.output;
    // The last line of zipinfo is the total, so the line before it describes the one entry. Its
    // 136 is the size before packing.
    const auto entry = lines[lines.size() - 2];
    EXPECT_TRUE (entry.endsWith (" recovery.xfw")) << info.output;
    EXPECT_TRUE (entry.contains (" 136 ")) << info.output;
    EXPECT_TRUE (entry.contains (" def")) << info.output;   // deflated
    EXPECT_TRUE (lines[lines.size() - 1].startsWith ("1 file,")) << info.output;

    EXPECT_EQ (recovery.XgetImage(), zipBytes);

    // Nothing but the two files is left in the data folder.
    EXPECT_EQ (dataFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST (XDorvanRecoveryFirmware, CombinedLayoutLengthsAgainstTheFileSize)
{
    LogCapture log;
    CombinedFile combined;
    const auto all = combined.bytes();
    const auto through3 = combined.throughLength3();

    struct Row
    {
        const char* what;
        juce::int64 keep;
        bool loads;
        bool block3, block4;
    };

    // Length 3 has to be complete for the load to hold, but what follows it may be cut. Block 3 is
    // taken once length 4 is complete as well: at through3 + 102 its 100 bytes are there, yet it
    // stays empty because length 4 has two of its four bytes. At through3 + 110 block 3 is taken
    // and block 4, with 6 of 20 bytes, is not.
    const Row rows[] = {
        { "whole file", (juce::int64) all.getSize(), true, true, true },
        { "one byte short of length 3", through3 - 1, false, false, false },
        { "ends with length 3", through3, true, false, false },
        { "ends inside block 3", through3 + 50, true, false, false },
        { "ends inside length 4", through3 + 102, true, false, false },
        { "ends inside block 4", through3 + 110, true, true, false },
        { "ten bytes", 10, false, false, false },
    };

    for (const auto& row : rows)
    {
        const auto bytes = combined.bytes (row.keep);
        XDorvanRecoveryFirmware recovery (3);
        EXPECT_EQ (recovery.XloadRecoveryData (4, bytes.getData(), bytes.getSize()), row.loads) << row.what;

        if (! row.loads)
        {
            EXPECT_EQ (recovery.XgetBlock (1).getSize(), 0u) << row.what;
            continue;
        }

        EXPECT_EQ (recovery.XgetBlock (1), combined.block1) << row.what;
        EXPECT_EQ (recovery.XgetBlock (2).getSize(), block2Size) << row.what;
        EXPECT_EQ (recovery.XgetBlock (3).getSize(), row.block3 ? 100u : 0u) << row.what;
        EXPECT_EQ (recovery.XgetBlock (4).getSize(), row.block4 ? 20u : 0u) << row.what;

        // A load that holds does not mean the network preparation can run: it also needs blocks 3
        // and 4, and without them the image stays empty.
        if (! row.block4)
        {
            EXPECT_FALSE (recovery.XprepareDorvanNetworkRecoveryBuffer()) << row.what;
            EXPECT_EQ (recovery.XgetImageSize(), 0) << row.what;
        }
    }

    // One line for each of the four rows that load without block 4.
    EXPECT_EQ (log.count ("XDorvanRecoveryFirmware::XprepareDorvanNetworkRecoveryBuffer: Invalid data buffer"), 4);
    EXPECT_FALSE (morixtest::testHome().getChildFile ("recovery.xfw").exists());
}

TEST (XDorvanRecoveryFirmware, CraftedLengthsAreCheckedBeforeAnythingIsAllocated)
{
    // Length 1 asks for 4 GiB in a file of 14 bytes.
    auto huge = header();
    appendLength (huge, 0xfffffff0u);
    huge.append ("abcd", 4);

    XDorvanRecoveryFirmware recovery (3);
    EXPECT_FALSE (recovery.XloadRecoveryData (4, huge.getData(), huge.getSize()));

    // Length 3 and length 4 past the end: the blocks stay empty and the load holds.
    CombinedFile combined;
    // Cuts off the real length 3 so that a false one can take its place.
    auto file = combined.bytes (combined.throughLength3() - 4);
    // Added to the four bytes of the next length in 32 bits, this would wrap to 3 and seem to fit
    // into "tail", so the sum must not be allowed to wrap.
    appendLength (file, 0xffffffffu);
    file.append ("tail", 4);
    ASSERT_TRUE (recovery.XloadRecoveryData (4, file.getData(), file.getSize()));
    EXPECT_EQ (recovery.XgetBlock (3).getSize(), 0u);

    // Keeps block 3 whole and replaces length 4 alone, so the bad value must cost block 4 and not
    // the block before it.
    file = combined.bytes (combined.throughLength3() + 100);
    appendLength (file, 0xfffffff8u);
    ASSERT_TRUE (recovery.XloadRecoveryData (4, file.getData(), file.getSize()));
    EXPECT_EQ (recovery.XgetBlock (3), combined.block3);
    EXPECT_EQ (recovery.XgetBlock (4).getSize(), 0u);
}

TEST (XDorvanRecoveryFirmware, FailedLoadKeepsTheEarlierBlocks)
{
    auto file = header (1, 2);
    file.append ("payload", 7);
    XDorvanRecoveryFirmware recovery (2);
    ASSERT_TRUE (recovery.XloadRecoveryData (4, file.getData(), file.getSize()));

    // The limit of 8 bytes applies to reading a file. The load from memory below is not affected
    // and gives the object its earlier blocks.
    ShortReadFirmware<XDorvanRecoveryFirmware> shortRead (8, 2);
    ASSERT_TRUE (shortRead.XloadRecoveryData (4, file.getData(), file.getSize()));
    auto longer = header (7, 7);
    longer.append ("longer payload", 14);
    // Eight bytes would pass for a plain file with a payload of two, so the load must compare the
    // count with the file size and not rely on the header being there.
    EXPECT_FALSE (shortRead.XloadRecoveryFile (4, writeTestFile ("r.rec", longer).getFullPathName()));   // 8 of 20 bytes arrive
    EXPECT_EQ (shortRead.XgetBlock (1), juce::MemoryBlock ("payload", 7));
    EXPECT_EQ (shortRead.XgetBootIDHigh(), 1);
    EXPECT_EQ (shortRead.XgetBootIDLow(), 2);
}

TEST (XDorvanRecoveryFirmware, NetworkRecoveryFilesAreReplacedWhole)
{
    XSystemSettings::XgetSystemSettings().dataFolder = dataFolder().getFullPathName();
    ASSERT_TRUE (dataFolder().createDirectory().wasOk());
    // This text has 43 bytes and the new file 24, so writing over it without cutting it off would
    // leave an old tail behind.
    ASSERT_TRUE (dataFolder().getChildFile ("recovery.xfw").replaceWithText ("an older recovery file that was much longer"));
    ASSERT_TRUE (dataFolder().getChildFile ("recovery.zip").replaceWithText ("an older zip"));

    CombinedFile combined;
    combined.block3 = filled (7, 30);
    combined.block4 = filled (1, 40);
    const auto bytes = combined.bytes();

    XDorvanRecoveryFirmware recovery (3);
    ASSERT_TRUE (recovery.XloadRecoveryData (4, bytes.getData(), bytes.getSize()));
    ASSERT_TRUE (recovery.XprepareDorvanNetworkRecoveryBuffer());

    juce::MemoryBlock expected;
    // Builds the same bytes in memory from the two blocks, to compare with both the file on disk
    // and the zipped entry.
    ASSERT_TRUE (XDorvanRecoveryFirmware::XbuildNetworkRecoveryFile (combined.block3, combined.block4, expected));
    juce::MemoryBlock xfw;
    ASSERT_TRUE (dataFolder().getChildFile ("recovery.xfw").loadFileAsData (xfw));
    EXPECT_EQ (xfw, expected);
    // The 16 bytes are the CRC, the total length and the two block lengths, four bytes each.
    EXPECT_EQ (xfw.getSize(), 7u + 1u + 16u);

    juce::MemoryBlock unzipped;
    // Unpacks the image held in memory, which shows that it carries the new recovery file and not
    // the older zip.
    ASSERT_TRUE (XUtility::XunzipEntry (recovery.XgetImageData(), (size_t) recovery.XgetImageSize(), "recovery.xfw", unzipped));
    EXPECT_EQ (unzipped, expected);
    EXPECT_EQ (dataFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST (XDorvanRecoveryFirmware, AFullDiskLeavesTheOldRecoveryFilesWhole)
{
    XSystemSettings::XgetSystemSettings().dataFolder = dataFolder().getFullPathName();
    ASSERT_TRUE (dataFolder().createDirectory().wasOk());
    ASSERT_TRUE (dataFolder().getChildFile ("recovery.xfw").replaceWithText ("an older recovery file"));
    ASSERT_TRUE (dataFolder().getChildFile ("recovery.zip").replaceWithText ("an older zip"));

    CombinedFile combined;
    combined.block3 = filled (7, 30);
    combined.block4 = filled (1, 40);
    const auto bytes = combined.bytes();
    XDorvanRecoveryFirmware recovery (3);
    ASSERT_TRUE (recovery.XloadRecoveryData (4, bytes.getData(), bytes.getSize()));

    // Nothing fits, or a few bytes of the recovery file do.
    for (rlim_t room : { (rlim_t) 0, (rlim_t) 10 })
    {
        SCOPED_TRACE (room);
        // Comparing with a filled optional asks for a call that ran and returned false. An empty
        // optional would fail the test too.
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [&] { return recovery.XprepareDorvanNetworkRecoveryBuffer(); }),
                   std::optional<bool> (false));
        // The old content can survive a write that breaks off only if the new bytes go somewhere
        // else first and replace the file once they are complete. The count below shows that no
        // partial file stays behind.
        EXPECT_EQ (dataFolder().getChildFile ("recovery.xfw").loadFileAsString(), "an older recovery file");
        EXPECT_EQ (dataFolder().getChildFile ("recovery.zip").loadFileAsString(), "an older zip");
        EXPECT_EQ (dataFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    }
}

TEST (XDorvanRecoveryFirmware, NetworkPreparationNeedsADataFolder)
{
    CombinedFile combined;
    const auto bytes = combined.bytes();
    XDorvanRecoveryFirmware recovery (3);
    // The whole file loads with blocks 3 and 4, so the refusal below comes from the folder setting
    // and not from missing data.
    ASSERT_TRUE (recovery.XloadRecoveryData (4, bytes.getData(), bytes.getSize()));

    XSystemSettings::XgetSystemSettings().dataFolder = juce::String();
    EXPECT_FALSE (recovery.XprepareDorvanNetworkRecoveryBuffer());
    EXPECT_EQ (recovery.XgetImageSize(), 0);

    // A data folder path that is a file.
    const auto notFolder = writeTestFile ("not_a_folder", bytesOf ("x"));
    XSystemSettings::XgetSystemSettings().dataFolder = notFolder.getFullPathName();
    EXPECT_FALSE (recovery.XprepareDorvanNetworkRecoveryBuffer());
    EXPECT_EQ (recovery.XgetImageSize(), 0);
}
