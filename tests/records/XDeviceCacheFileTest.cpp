/*
 * Checks how several kinds of device record are written to cache files named after the device id,
 * and how some are loaded back. A record needs a non-zero device id before it can use its file; a
 * write goes through a "temp_" file, so a failed one leaves the old file whole. The tests compare
 * file bytes with the record's own buffer, feed in missing, damaged or oversized files, and match
 * the captured log exactly, so a successful path must log nothing. The rest covers hashes, record
 * layouts and the lifetime of shared records.
 */
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XDeviceCacheFile.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XHalvorinPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XHalvorinWebFileListConfig.h"
#include "RecordBytesTestSupport.h"
#include "support/FileSizeLimit.h"

namespace devicecachefiletest
{

using namespace bytestest;
using paramtest::LogCapture;

namespace
{
    constexpr juce::uint64 kDevice = 0x1234;   // "4660"

    // Builds the expected path by hand and not through XgetCacheFile, so the naming rule is tested
    // against an independent value.
    juce::File cacheFile (const char* suffix) { return morixtest::testHome().getChildFile (juce::String ("4660") + suffix); }

    // The result of the load is not checked: a file that cannot be read gives an empty vector,
    // which then fails the comparison in the caller.
    std::vector<juce::uint8> fileBytes (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        const auto* b = static_cast<const juce::uint8*> (block.getData());
        return std::vector<juce::uint8> (b, b + block.getSize());
    }

    // Gives a small complete netlist for one device: one module, one id pair and one segment. The
    // header comes first, since it carries the device id, and finalizing and hashing come last,
    // after the content is in. Device 0 makes a netlist that refuses the cache.
    XDSPDorvanNetlist::Ptr filledNetlist (juce::uint64 device)
    {
        XDSPDorvanNetlist::Ptr n = new XDSPDorvanNetlist();
        n->XinitializeNetlistHeader (device, 1);
        n->XsetHeaderNumOfModule (0, 1);
        n->XwriteBinaryDataArray (0, 0x0102);
        // The two ids are added as a pair: after a load, the id map gives 6 for key 5.
        n->XaddPermID (5);
        n->XaddDynamicID (6);
        n->XaddNextNumericSegment ("/DSP/A/1/0/0/0/0", 9);
        n->XfinalizeNetlist();
        // Stores the hash that XgetHash returns later; the load test compares a loaded netlist
        // against it.
        n->XgenerateHash();
        return n;
    }
}

// Every test has the data folder (and the log) in its temporary home.
class XDeviceCacheFileTest : public ::testing::Test
{
protected:
    // gtest makes a new fixture object for each test, so the capture starts before the test body
    // and holds only that test's lines.
    LogCapture log;
};

// --- names and the device-id and not-found lines --------------------------------------------

TEST_F (XDeviceCacheFileTest, NamesAreTheDecimalDeviceIdAndTheSuffixInTheDataFolder)
{
    for (auto suffix : { "_Netlist.dat", "_Preset.dat", "_3rdParty.dat", "_Schematic.xml", "_Panel.xml", "_MiniPanel.dat" })
        EXPECT_EQ (XDeviceCacheFile::XgetCacheFile (kDevice, suffix), cacheFile (suffix)) << suffix;
    // The largest 64-bit id must appear as an unsigned decimal; a signed conversion would give
    // "-1" in the name.
    EXPECT_EQ (XDeviceCacheFile::XgetCacheFile (0xFFFFFFFFFFFFFFFFull, "_Netlist.dat").getFileName(), "18446744073709551615_Netlist.dat");

    auto netlist = filledNetlist (kDevice);
    XDSPDorvanPreset::Ptr main = new XDSPDorvanPreset();
    // The reset is what gives a preset record its device id; without it the write is refused, as
    // the next test shows.
    main->XresetPresets (kDevice);
    main->XenablePreset (0, "P", false);
    main->XwriteNextPresetValue (0, "/DSP/a/1/0/0/0/0", 1);
    XDSPHalvorinPreset::Ptr older = new XDSPHalvorinPreset();
    older->XresetPresets (kDevice);
    XDSPDorvan3rdPartyControlConfig::Ptr third = new XDSPDorvan3rdPartyControlConfig();
    third->XsetDeviceID (kDevice);
    XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
    schematic->XsetSchematicData (kDevice, "P1", 3);
    XHalvorinPanelConfig::Ptr panel = new XHalvorinPanelConfig();
    panel->XsetDeviceID (kDevice);
    XHalvorinMiniPanelConfig::Ptr mini = new XHalvorinMiniPanelConfig();
    mini->XsetDeviceID (kDevice);

    EXPECT_TRUE (netlist->XwriteToCacheFile());
    EXPECT_TRUE (main->XwriteToCacheFile());
    EXPECT_TRUE (third->XwriteToCacheFile());
    EXPECT_TRUE (schematic->XwriteToCacheFile());
    EXPECT_TRUE (panel->XwriteToCacheFile());
    EXPECT_TRUE (mini->XwriteToCacheFile());
    // Checked before the older preset family writes, so "_Preset.dat" is known to come from the
    // main family here.
    for (auto suffix : { "_Netlist.dat", "_Preset.dat", "_3rdParty.dat", "_Schematic.xml", "_Panel.xml", "_MiniPanel.dat" })
        EXPECT_TRUE (cacheFile (suffix).existsAsFile()) << suffix;
    EXPECT_TRUE (older->XwriteToCacheFile());     // the same suffix as the main family's presets
    // The older family has replaced the file with its fixed size: 70 slots of 0x5200 (20992) bytes
    // are 1469440.
    EXPECT_EQ (cacheFile ("_Preset.dat").getSize(), 1469440);
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XDeviceCacheFileTest, DeviceIdZeroAndMissingFilesLogTheirLines)
{
    // This netlist is given id 0 explicitly; the other records are left as constructed, and their
    // id is 0 as well.
    auto netlist = filledNetlist (0);
    XDSPDorvanPreset::Ptr main = new XDSPDorvanPreset();
    XDSPHalvorinPreset::Ptr older = new XDSPHalvorinPreset();
    XDSPDorvan3rdPartyControlConfig::Ptr third = new XDSPDorvan3rdPartyControlConfig();
    XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
    XHalvorinPanelConfig::Ptr panel = new XHalvorinPanelConfig();
    XHalvorinMiniPanelConfig::Ptr mini = new XHalvorinMiniPanelConfig();

    // The order of these calls is the order of the first twelve expected lines. Each refusal logs
    // one line, so moving a call means moving its line.
    EXPECT_FALSE (netlist->XwriteToCacheFile());
    EXPECT_FALSE (netlist->XloadFromCacheFile());
    EXPECT_FALSE (main->XwriteToCacheFile());
    EXPECT_FALSE (main->XloadFromCacheFile());
    EXPECT_FALSE (older->XwriteToCacheFile());
    EXPECT_FALSE (older->XloadFromCacheFile());
    EXPECT_FALSE (third->XwriteToCacheFile());
    EXPECT_FALSE (schematic->XwriteToCacheFile());
    EXPECT_FALSE (schematic->XloadFromCacheFile());
    EXPECT_FALSE (panel->XwriteToCacheFile());
    EXPECT_FALSE (mini->XwriteToCacheFile());
    EXPECT_FALSE (mini->XloadFromCacheFile());

    // From here on the ids are valid but no file exists, so each load gets past the id check and
    // stops at the missing file.
    auto present = filledNetlist (kDevice);
    main->XresetPresets (kDevice);
    older->XresetPresets (kDevice);
    schematic->XsetSchematicData (kDevice, "", 1000);
    mini->XsetDeviceID (kDevice);
    EXPECT_FALSE (present->XloadFromCacheFile());
    EXPECT_FALSE (main->XloadFromCacheFile());
    EXPECT_FALSE (older->XloadFromCacheFile());
    cacheFile ("_Schematic.xml").createDirectory();      // a folder is not a cache file
    EXPECT_FALSE (schematic->XloadFromCacheFile());
    EXPECT_FALSE (mini->XloadFromCacheFile());

    // The class named in a line is not always the type created here: XDSPDorvanNetlist logs as
    // XDSPBernowNetlist, and XDSPDorvan3rdPartyControlConfig as XDSPBernow3rdPartyControlConfig.
    // The texts are compared exactly, so they must stay as the records write them.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        "XDSPBernowNetlist->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPBernowNetlist->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPDorvanPreset->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPDorvanPreset->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPHalvorinPreset->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPHalvorinPreset->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPBernow3rdPartyControlConfig->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPBernowSchematic->XwriteToCacheFile: Cannot read, device ID 0",
        "XDSPBernowSchematic->XloadFromCacheFile: Cannot load, device ID 0",
        "XHalvorinPanelConfig->XwriteToCacheFile: Cannot read, device ID 0",
        "XHalvorinMiniPanelConfig->XwriteToCacheFile: Cannot read, device ID 0",
        "XHalvorinMiniPanelConfig->XloadFromCacheFile: Cannot load, device ID 0",
        "XDSPBernowNetlist->XloadFromCacheFile: File Not Found 4660_Netlist.dat",
        "XDSPDorvanPreset->XloadFromCacheFile: File Not Found 4660_Preset.dat",
        "XDSPHalvorinPreset->XloadFromCacheFile: File Not Found 4660_Preset.dat",
        "XDSPBernowSchematic->XloadFromCacheFile: File Not Found 4660_Schematic.xml",
        "XHalvorinMiniPanelConfig->XloadFromCacheFile: File Not Found 4660_MiniPanel.dat" }));
}

TEST_F (XDeviceCacheFileTest, AFileThatCannotBeReplacedGivesTheRemovalLine)
{
    auto netlist = filledNetlist (kDevice);
    // Creating a child file also creates its parent folders, so the cache path itself becomes a
    // folder that cannot be removed like a single file.
    cacheFile ("_Netlist.dat").getChildFile ("inside").create();   // a non-empty folder in the way
    EXPECT_FALSE (netlist->XwriteToCacheFile());
    XDSPDorvan3rdPartyControlConfig::Ptr third = new XDSPDorvan3rdPartyControlConfig();
    third->XsetDeviceID (kDevice);
    cacheFile ("_3rdParty.dat").getChildFile ("inside").create();
    EXPECT_FALSE (third->XwriteToCacheFile());
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        "XDSPBernowNetlist->XwriteToCacheFile: error removing old netlist File:4660_Netlist.dat",
        "XDSPBernow3rdPartyControlConfig->XwriteToCacheFile: error removing old 3rd Party Config File:4660_3rdParty.dat" }));
    // The temporary file must be gone after the failure too, not only after a successful write.
    EXPECT_FALSE (morixtest::testHome().getChildFile ("temp_4660_Netlist.dat").exists());
}

TEST_F (XDeviceCacheFileTest, AFileThatCannotBeWrittenFailsWithALine)
{
    // A non-empty folder where the temporary file goes: it can be neither
    // removed nor opened for writing.
    morixtest::testHome().getChildFile ("temp_4660_MiniPanel.dat").getChildFile ("inside").create();
    XHalvorinMiniPanelConfig::Ptr mini = new XHalvorinMiniPanelConfig();
    mini->XsetDeviceID (kDevice);
    EXPECT_FALSE (mini->XwriteToCacheFile());
    // The failure comes before the final name is touched, so no cache file appears.
    EXPECT_FALSE (cacheFile ("_MiniPanel.dat").exists());
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        "XHalvorinMiniPanelConfig->XwriteToCacheFile: error writing mini panel File:4660_MiniPanel.dat" }));
}

// A full disk: the write line, the old cache file whole and no temporary
// file left behind. (The limit leaves room for the log's own lines.)
TEST_F (XDeviceCacheFileTest, AFullDiskLeavesTheOldFileWhole)
{
    auto old = filledNetlist (kDevice);
    ASSERT_TRUE (old->XwriteToCacheFile());
    const auto before = fileBytes (cacheFile ("_Netlist.dat"));
    // Makes sure that the smaller limit of 1024 bytes really lies inside the file; with a tiny
    // netlist the write would fit and the test would prove nothing.
    ASSERT_GT (before.size(), 2048u);
    auto netlist = filledNetlist (kDevice);
    // The extra segment makes the new content different from the old, so a replaced or partly
    // replaced file would show in the byte comparison.
    netlist->XaddNextNumericSegment ("/DSP/B/1/0/0/0/0", 10);

    // Two places to run out of room: early in the file, and one byte short of the old file's size,
    // when nearly everything has been written.
    for (rlim_t room : { (rlim_t) 1024, (rlim_t) before.size() - 1 })
    {
        SCOPED_TRACE (room);
        // The helper returns an optional, so the result must be present and false; an empty
        // optional does not count as a failed write.
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [&] { return netlist->XwriteToCacheFile(); }),
                   std::optional<bool> (false));
        EXPECT_EQ (fileBytes (cacheFile ("_Netlist.dat")), before);
        EXPECT_FALSE (morixtest::testHome().getChildFile ("temp_4660_Netlist.dat").exists());
    }
    const std::string line = "XDSPBernowNetlist->XwriteToCacheFile: error writing netlist File:4660_Netlist.dat";
    // One line for each of the two limits, and no removal line, since the old file is never
    // reached.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { line, line }));
}

// --- netlist ---------------------------------------------------------------------------------

TEST_F (XDeviceCacheFileTest, NetlistCacheHoldsTheUsedBytesAndLoadsBack)
{
    auto source = filledNetlist (kDevice);
    ASSERT_TRUE (source->XwriteToCacheFile());
    const auto written = fileBytes (cacheFile ("_Netlist.dat"));
    // The file ends at the used size and does not include the unused rest of the buffer.
    EXPECT_EQ (written, bytes (source->XgetBuffer(), 0, source->XgetUsedSize()));

    XDSPDorvanNetlist::Ptr loaded = new XDSPDorvanNetlist();
    // The loading record needs the same device id, because the id is what selects the file.
    loaded->XinitializeNetlistHeader (kDevice, 1);
    ASSERT_TRUE (loaded->XloadFromCacheFile());
    EXPECT_EQ (loaded->XgetUsedSize(), source->XgetUsedSize());
    // Compares the whole buffer and not just the used part, so the bytes behind the loaded data
    // must match the source as well.
    EXPECT_EQ (bytes (loaded->XgetBuffer(), 0, loaded->XgetBufferSize()), bytes (source->XgetBuffer(), 0, source->XgetBufferSize()));
    // This record never had ids added to it, so the pair can only have come from the load.
    EXPECT_EQ (loaded->XgetIDMap()[5], 6);
    EXPECT_EQ (loaded->XgetNumOfModules(), 1);
    EXPECT_EQ (loaded->XgenerateHash(), source->XgetHash());

    // A second write leaves one file with the second content.
    source->XaddNextNumericSegment ("/DSP/B/1/0/0/0/0", 10);
    ASSERT_TRUE (source->XwriteToCacheFile());
    EXPECT_EQ (fileBytes (cacheFile ("_Netlist.dat")), bytes (source->XgetBuffer(), 0, source->XgetUsedSize()));
    // The pattern "4660_*" does not match a name that starts with "temp_", which is why the
    // temporary file has its own check below.
    EXPECT_EQ (morixtest::testHome().findChildFiles (juce::File::findFiles, false, "4660_*").size(), 1);
    EXPECT_FALSE (morixtest::testHome().getChildFile ("temp_4660_Netlist.dat").exists());

    // Too short and too long files are refused.
    cacheFile ("_Netlist.dat").replaceWithData (written.data(), 8191);
    EXPECT_FALSE (loaded->XloadFromCacheFile());
    // One byte more than the buffer holds, the smallest size that is too large.
    std::vector<juce::uint8> tooLong (loaded->XgetBufferSize() + 1, 0);
    cacheFile ("_Netlist.dat").replaceWithData (tooLong.data(), tooLong.size());
    EXPECT_FALSE (loaded->XloadFromCacheFile());
    // Both refusals give the same text, so the line alone does not tell a short file from a long
    // one.
    const std::string line = "XDSPBernowNetlist->XloadFromCacheFile: File data less than netlist size or larger than buffer. Invalid netlist file 4660_Netlist.dat";
    EXPECT_EQ (log.lines(), (std::vector<std::string> { line, line }));
}

// --- presets ---------------------------------------------------------------------------------

TEST_F (XDeviceCacheFileTest, MainPresetFileHoldsFilledSlotsAndLoadsThemWithTheirHash)
{
    XDSPDorvanPreset::Ptr source = new XDSPDorvanPreset();
    source->XresetPresets (kDevice);
    source->XenablePreset (0, "First", true);
    source->XwriteNextPresetValue (0, "/DSP/a/1", 1234);
    // This slot is enabled and named but gets no value, so its data length is zero and it is left
    // out of the file.
    source->XenablePreset (5, "Empty", false);
    const auto length0 = source->XgetDataLength (0);
    ASSERT_TRUE (source->XwriteToCacheFile());
    const auto file = fileBytes (cacheFile ("_Preset.dat"));
    // A record is an 80-byte header followed by the slot's data. Here "/DSP/a/1:1234" and its
    // carriage return are 14 bytes, so the file has 94.
    ASSERT_EQ (file.size(), 80u + length0);
    juce::uint32 size = 0;
    // The record in the file equals the start of the slot's buffer in memory, so header and data
    // are written as they stand. The size argument only satisfies the call.
    EXPECT_EQ (file, bytes (source->XgetEntirePresetBuffer (0, size), 0, 80 + length0));

    XDSPDorvanPreset::Ptr loaded = new XDSPDorvanPreset();
    loaded->XresetPresets (kDevice);
    // Slot 5 is not in the file. Its name must survive, which shows that a load changes only the
    // slots it finds.
    loaded->XenablePreset (5, "Kept", false);
    ASSERT_TRUE (loaded->XloadFromCacheFile());
    EXPECT_EQ (loaded->XgetDataLength (0), length0);
    EXPECT_EQ (loaded->XgetPresetName (0), "First");
    // No hash was generated on the loaded record here, so the load itself must have set it.
    EXPECT_EQ (loaded->XgetHash (0), source->XgenerateHash (0));
    EXPECT_EQ (loaded->XgetPresetName (5), "Kept");
    // A slot counts as present only when it holds data; being enabled and named is not enough.
    EXPECT_FALSE (loaded->XhasPreset (5));
}

TEST_F (XDeviceCacheFileTest, TenByteSlotGivesANinetyByteRecord)
{
    XDSPDorvanPreset::Ptr source = new XDSPDorvanPreset();
    source->XresetPresets (kDevice);
    source->XenablePreset (0, "Ten", false);
    ASSERT_TRUE (source->XwriteNextPresetValue (0, "/DSP/ab", 5));  // "/DSP/ab:5\r" = 10 bytes
    source->XenablePreset (5, "Zero", false);
    ASSERT_EQ (source->XgetDataLength (0), 10u);
    ASSERT_TRUE (source->XwriteToCacheFile());
    // 80 header bytes and 10 data bytes; the empty slot 5 adds nothing, not even a header.
    EXPECT_EQ (cacheFile ("_Preset.dat").getSize(), 90);
}

TEST_F (XDeviceCacheFileTest, DamagedMainPresetFilesAreReadUpToTheDamage)
{
    XDSPDorvanPreset::Ptr source = new XDSPDorvanPreset();
    source->XresetPresets (kDevice);
    for (juce::uint16 id : { 1, 2 })
    {
        source->XenablePreset (id, "S" + juce::String (id), false);
        source->XwriteNextPresetValue (id, "/DSP/x/" + juce::String (id), id * 10);
    }
    ASSERT_TRUE (source->XwriteToCacheFile());
    auto file = fileBytes (cacheFile ("_Preset.dat"));
    // Slots are written in the order of their ids, so this is the offset where slot 2 begins.
    // "/DSP/x/1:10" with its carriage return is 12 bytes, which gives 92.
    const size_t record = 80 + source->XgetDataLength (1);

    // Records passed over: an id of 200 and a length above 0x100000 (headers only).
    std::vector<juce::uint8> skipped (80, 0xFF);
    // The header starts with a two-byte id and a four-byte length, high byte first: id 200, length
    // 1. No data byte follows, so the reader must go straight on to the next header after passing
    // over this one.
    skipped[0] = 0; skipped[1] = 200; skipped[2] = 0; skipped[3] = 0; skipped[4] = 0; skipped[5] = 1;
    std::vector<juce::uint8> tooLong (80, 0xFF);
    // Id 3 with length 0x00100001, one above the limit, so the length alone is the reason for
    // passing it over.
    tooLong[0] = 0; tooLong[1] = 3; tooLong[2] = 0; tooLong[3] = 0x10; tooLong[4] = 0; tooLong[5] = 1;
    std::vector<juce::uint8> damaged (file.begin(), file.begin() + (long) record);
    damaged.insert (damaged.end(), skipped.begin(), skipped.end());
    damaged.insert (damaged.end(), tooLong.begin(), tooLong.end());
    // Dropping the last 3 bytes leaves 9 of slot 2's 12 data bytes behind a whole header.
    damaged.insert (damaged.end(), file.begin() + (long) record, file.end() - 3);   // slot 2 cut short
    cacheFile ("_Preset.dat").replaceWithData (damaged.data(), damaged.size());

    XDSPDorvanPreset::Ptr loaded = new XDSPDorvanPreset();
    loaded->XresetPresets (kDevice);
    // Damage does not make the load fail: what was read before it is kept, and the result is still
    // true.
    EXPECT_TRUE (loaded->XloadFromCacheFile());
    EXPECT_TRUE (loaded->XhasPreset (1));
    EXPECT_EQ (loaded->XgetPresetName (1), "S1");
    EXPECT_FALSE (loaded->XhasPreset (2));
    EXPECT_FALSE (loaded->XhasPreset (3));
    // The line gives the length stated in the header, not the number of bytes found. The two
    // records passed over log nothing.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        "Cannot read in full data segment of size :" + std::to_string (source->XgetDataLength (2)) }));
}

TEST_F (XDeviceCacheFileTest, OlderPresetFileHoldsSeventySlots)
{
    XDSPHalvorinPreset::Ptr source = new XDSPHalvorinPreset();
    source->XresetPresets (kDevice);
    source->XenablePreset (3, "Three", true);
    source->XwriteNextPresetValue (3, 42);
    source->XgenerateHash (3);
    ASSERT_TRUE (source->XwriteToCacheFile());
    const auto file = fileBytes (cacheFile ("_Preset.dat"));
    ASSERT_EQ (file.size(), 1469440u);
    juce::uint32 size = 0;
    // Slots have a fixed size here, so slot 3 lies at 3 * 0x5200 = 62976 whether or not the slots
    // before it are filled.
    EXPECT_EQ (std::vector<juce::uint8> (file.begin() + 3 * 0x5200, file.begin() + 4 * 0x5200),
               bytes (source->XgetEntirePresetBuffer (3, size), 0, 0x5200));
    // An unused slot still takes its full place in the file, filled with 0xFF.
    EXPECT_EQ (std::vector<juce::uint8> (file.begin(), file.begin() + 0x5200), filled (0x5200, 0xFF));

    XDSPHalvorinPreset::Ptr loaded = new XDSPHalvorinPreset();
    loaded->XresetPresets (kDevice);
    loaded->XenablePreset (7, "Gone", false);         // a slot whose file bytes are 0xFF loses its buffer
    ASSERT_TRUE (loaded->XloadFromCacheFile());
    int value = 0;
    EXPECT_TRUE (loaded->XgetPresetDataValue (3, 0, value));
    EXPECT_EQ (value, 42);
    EXPECT_EQ (loaded->XgetPresetName (3), "Three");
    // The source had a hash for this slot, but it does not travel with the file; whoever needs it
    // after a load has to generate it.
    EXPECT_EQ (loaded->XgetHash (3), "");             // hashes are not touched by the load
    EXPECT_EQ (loaded->XgetFilledPresetBuffer (7, size), nullptr);
    // Slot 7 was enabled before the load and is gone now: unlike the main family, this load also
    // clears slots that are empty in the file.
    for (juce::uint16 i = 0; i < 70; ++i)
        EXPECT_EQ (loaded->XhasPreset (i), i == 3) << i;

    // A short file ends at its last whole slot.
    std::vector<juce::uint8> shortFile (file.begin(), file.begin() + 3 * 0x5200 + 100);
    // The file ends 100 bytes into slot 3, so slots 0 to 2 are whole and slot 3 is not.
    cacheFile ("_Preset.dat").replaceWithData (shortFile.data(), shortFile.size());
    XDSPHalvorinPreset::Ptr partial = new XDSPHalvorinPreset();
    partial->XresetPresets (kDevice);
    partial->XenablePreset (3, "Mine", false);
    EXPECT_TRUE (partial->XloadFromCacheFile());
    // The partial slot is ignored and the record's own slot 3 stays, while the load still reports
    // success.
    EXPECT_EQ (partial->XgetPresetName (3), "Mine");
}

// --- 3rd-party, schematic and panel records -------------------------------------------------------

TEST_F (XDeviceCacheFileTest, ThirdPartyFileIsTheWholeBuffer)
{
    XDSPDorvan3rdPartyControlConfig::Ptr third = new XDSPDorvan3rdPartyControlConfig();
    third->XsetDeviceID (kDevice);
    third->XwriteDorvanNextConfigValue ("a", 1, 2, 3, 4, 5, 6, "/DSP/t");
    ASSERT_TRUE (third->XwriteToCacheFile());
    // The file is always the full 131072 bytes, however few values were added.
    EXPECT_EQ (fileBytes (cacheFile ("_3rdParty.dat")), bytes (third->XgetBuffer(), 0, 131072));
    // The stored hash covers exactly the bytes in the file, and it is current without a separate
    // generate call here.
    EXPECT_EQ (md5sumOfFile (cacheFile ("_3rdParty.dat")), third->XgetHash().toStdString());
}

TEST_F (XDeviceCacheFileTest, SchematicRecord)
{
    XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
    schematic->XsetSchematicData (kDevice, "PRJ-7", 12);
    schematic->XsetDeviceIDList ({ 1, 0xFFFFFFFFFFFFFFFFull });
    const std::string xml = "<SCHEMATIC A=\"1\"/>";
    // XallocateData returns memory of the requested size, and the caller fills it. The hash must
    // be generated afterwards, since it is taken over these bytes.
    std::memcpy (schematic->XallocateData ((juce::uint32) xml.size()), xml.data(), xml.size());
    EXPECT_EQ (schematic->XgetProjectID(), "PRJ-7");
    EXPECT_EQ (schematic->XgetPowerOnPreset(), 12);
    EXPECT_EQ (schematic->XgetDeviceIDList()[1], 0xFFFFFFFFFFFFFFFFull);
    const auto hash = schematic->XgenerateHash();
    EXPECT_EQ (hash.toStdString(), md5sumOf (xml.data(), xml.size()));
    EXPECT_EQ (schematic->XgetHash(), hash);
    ASSERT_TRUE (schematic->XwriteToCacheFile());
    // Only the XML goes into the file; the project id, the preset number and the device list are
    // not part of it.
    EXPECT_EQ (cacheFile ("_Schematic.xml").loadFileAsString().toStdString(), xml);

    XDSPBernowSchematic::Ptr loaded = new XDSPBernowSchematic();
    // Starts with other values and a 3-byte buffer so that the checks below can tell replaced or
    // reset fields from untouched ones.
    loaded->XsetSchematicData (kDevice, "Other", 4);
    loaded->XallocateData (3);
    ASSERT_TRUE (loaded->XloadFromCacheFile());
    // The string is built with an explicit size, because nothing here promises a terminating zero
    // after the data.
    EXPECT_EQ (std::string ((const char*) loaded->XgetData(), loaded->XgetDataSize()), xml);
    // A load resets what the file cannot supply: the project id becomes empty and the preset
    // number 1000, not the "Other" and 4 set before.
    EXPECT_EQ (loaded->XgetProjectID(), "");
    EXPECT_EQ (loaded->XgetPowerOnPreset(), 1000);
    EXPECT_EQ (loaded->XgenerateHash(), hash);

    // A stream that ends early: the load fails and the data stays.
    juce::MemoryInputStream shortStream ("abc", 3, false);
    EXPECT_FALSE (loaded->XloadFromCacheStream (shortStream, 10));
    // Asking for 10 bytes from a 3-byte stream must leave the 18 bytes of XML in place, so the old
    // data may be released only after a full read.
    EXPECT_EQ (loaded->XgetDataSize(), (juce::uint32) xml.size());
}

TEST_F (XDeviceCacheFileTest, PanelConfigHashesAndCachesItsFirstData)
{
    XHalvorinPanelConfig::Ptr panel = new XHalvorinPanelConfig();
    panel->XsetDeviceID (kDevice);
    std::memcpy (panel->XallocateCacheRecordData (5), "panel", 5);
    // A second, separate buffer: the hash and the cache file below cover only the first one.
    std::memcpy (panel->XallocateProtocolData (8), "protocol", 8);
    EXPECT_EQ (panel->XgetProtocolDataSize(), 8u);
    const auto hash = panel->XgetCacheDataHash();
    EXPECT_EQ (hash.toStdString(), md5sumOf ("panel", 5));
    EXPECT_EQ (panel->XgetCacheRecordHash(), hash);
    ASSERT_TRUE (panel->XwriteToCacheFile());
    EXPECT_EQ (cacheFile ("_Panel.xml").loadFileAsString(), "panel");
    panel->XclearProtocolData();
    EXPECT_EQ (panel->XgetProtocolData(), nullptr);
    EXPECT_EQ (panel->XgetProtocolDataSize(), 0u);
}

TEST_F (XDeviceCacheFileTest, MiniPanelRecordsFieldsAndHash)
{
    XHalvorinMiniPanelConfig::Ptr mini = new XHalvorinMiniPanelConfig();
    // A new record is 15360 bytes of 0xFF, room for 240 records of 64 bytes.
    EXPECT_EQ (bytes (mini->XgetData(), 0, 15360), filled (15360, 0xFF));
    EXPECT_EQ (mini->XgenerateHash().toStdString(), shell ("md5sum < /dev/null").substr (0, 32));   // length 0 hashes nothing

    mini->XnextRecord();                                   // record 1 at offset 64
    mini->XsetRecordValuePair (0x0A0B0C0D, 0x01020304);
    mini->XsetRecordIdentity (0x1122, 0x33, "LongerThan8");
    mini->XsetRecordBytes (1, 2, 3);
    mini->XsetRecordValues (0x10, 0x20, 0x30, 0xFFFFFFFF);
    mini->XsetRecordByte38 (0x38);
    mini->XsetRecordByte39 (0x39);
    const auto* r = mini->XgetData() + 64;
    // The pair is stored in reverse order of the arguments: the second value goes to offset 0 and
    // the first to offset 4.
    EXPECT_EQ (longWord (r, 0), 0x01020304u);
    EXPECT_EQ (longWord (r, 4), 0x0A0B0C0Du);
    EXPECT_EQ (bytes (r, 8, 3), (std::vector<juce::uint8> { 0x11, 0x22, 0x33 }));
    // The name field is 8 bytes at offsets 11 to 18. A longer name is cut and has no terminating
    // zero, so it must be read with its length.
    EXPECT_EQ (std::string ((const char*) r + 11, 8), "LongerTh");
    EXPECT_EQ (bytes (r, 19, 3), (std::vector<juce::uint8> { 1, 2, 3 }));
    EXPECT_EQ (longWord (r, 22), 0x10u);
    EXPECT_EQ (longWord (r, 26), 0x20u);
    EXPECT_EQ (longWord (r, 30), 0x30u);
    EXPECT_EQ (longWord (r, 34), 0xFFFFFFFFu);
    EXPECT_EQ (bytes (r, 38, 2), (std::vector<juce::uint8> { 0x38, 0x39 }));
    // The last 24 bytes of the record are not written by any of the setters used here and keep
    // their 0xFF.
    EXPECT_EQ (bytes (r, 40, 24), filled (24, 0xFF));
    // Record 0 must be untouched, since all the setters work on the current record only.
    EXPECT_EQ (bytes (mini->XgetData(), 0, 64), filled (64, 0xFF));
    mini->XsetRecordIdentity (1, 2, "ab");
    // A shorter name is padded with zeros, so nothing of "LongerTh" is left behind it. The
    // explicit length of 8 is needed because the literal contains zeros.
    EXPECT_EQ (std::string ((const char*) r + 11, 8), std::string ("ab\0\0\0\0\0\0", 8));

    mini->XsetPanelDataSize (1);
    EXPECT_EQ (mini->XgenerateHash().toStdString(), md5sumOf (mini->XgetData(), 15360, 1024));
    EXPECT_EQ (mini->XgetHash(), mini->XgenerateHash());

    mini->XclearCurrentRecord();                           // position 1: bytes 1-64
    EXPECT_EQ (mini->XgetData()[0], 0xFF);
    EXPECT_EQ (bytes (mini->XgetData(), 1, 64), filled (64, 0xFF));

    mini->XclearPanelData();
    int steps = 0;
    while (mini->XnextRecord())
        ++steps;
    // 15360 / 64 = 240, so the step that returns false comes only after all the records have been
    // passed, and the data then counts as full.
    EXPECT_EQ (steps, 240);
    EXPECT_TRUE (mini->XisPanelDataFull());
    // 15296 bytes, one record less than the whole buffer, so there is room again.
    mini->XsetPanelDataSize (15360 - 64);
    EXPECT_FALSE (mini->XisPanelDataFull());
}

TEST_F (XDeviceCacheFileTest, MiniPanelFileIsRoundedToBlocksAndBoundedOnLoad)
{
    XHalvorinMiniPanelConfig::Ptr mini = new XHalvorinMiniPanelConfig();
    mini->XsetDeviceID (kDevice);
    mini->XsetRecordByte38 (7);
    // 65 bytes is just over one record; the file is still rounded up to a whole 1024-byte block.
    mini->XsetPanelDataSize (65);
    ASSERT_TRUE (mini->XwriteToCacheFile());
    EXPECT_EQ (fileBytes (cacheFile ("_MiniPanel.dat")), bytes (mini->XgetData(), 0, 1024));

    XHalvorinMiniPanelConfig::Ptr loaded = new XHalvorinMiniPanelConfig();
    loaded->XsetDeviceID (kDevice);
    ASSERT_TRUE (loaded->XloadFromCacheFile());
    EXPECT_EQ (loaded->XgetLength(), 1024u);
    EXPECT_EQ (loaded->XgetData()[38], 7);

    // One byte more than the 15360-byte buffer, the smallest file that has to be refused.
    std::vector<juce::uint8> big (15361, 0);
    cacheFile ("_MiniPanel.dat").replaceWithData (big.data(), big.size());
    EXPECT_FALSE (loaded->XloadFromCacheFile());
    // The refusal also drops the earlier length of 1024, so the record does not go on offering its
    // previous content as valid.
    EXPECT_EQ (loaded->XgetLength(), 0u);
    EXPECT_EQ (log.lines(), (std::vector<std::string> { "XHalvorinMiniPanelConfig->XloadFromCacheFile: cache file size too large" }));
}

TEST_F (XDeviceCacheFileTest, PanelImagesAndWebFileList)
{
    XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
    juce::Image image (juce::Image::RGB, 2, 2, true);
    EXPECT_EQ (images->XmakePanelImageName (image), "PanelImage_1");
    EXPECT_EQ (images->XmakePanelImageName (image), "PanelImage_2");
    // The number advances on each call, even for a null image, and names are not reused for the
    // same image. Only clearing the data starts again at 1.
    EXPECT_EQ (images->XmakePanelImageName (juce::Image()), "PanelImage_3");
    images->XclearData();
    EXPECT_EQ (images->XmakePanelImageName (image), "PanelImage_1");

    XHalvorinWebFileListConfig::Ptr web = new XHalvorinWebFileListConfig();
    // The source comes first and the destination second, and the destination may lead out of the
    // folder with "..".
    web->XaddWebFile ("project.conf", "../conf/project.conf");
    web->XaddWebFile ("index.html", "index.html");
    web->XaddWebFolder ("styles", "styles");
    EXPECT_EQ (web->XgetNumOfFiles(), 2);
    EXPECT_EQ (web->XgetNumOfFolders(), 1);
    EXPECT_EQ (web->XgetFileDestinations()[0], "../conf/project.conf");
    EXPECT_EQ (web->XgetFolderSources()[0], "styles");
    web->XclearFileList();
    EXPECT_EQ (web->XgetNumOfFiles() + web->XgetNumOfFolders() + web->XgetFileDestinations().size()
                   + web->XgetFolderDestinations().size(), 0);
}

namespace
{
    // Reports its own destruction through a flag that belongs to the test. It holds only a
    // reference, so the flag must outlive the object.
    struct CountedSchematic : XDSPBernowSchematic
    {
        explicit CountedSchematic (bool& flag) : deleted (flag) {}
        ~CountedSchematic() override { deleted = true; }
        bool& deleted;
    };
}

TEST_F (XDeviceCacheFileTest, CacheRecordsAreDeletedByTheLastHolder)
{
    bool deleted = false;
    // Held through a pointer to the base type, as other code would hold it, so the derived
    // destructor runs only because the base destructor is virtual.
    XDSPBernowSchematic::Ptr first = new CountedSchematic (deleted);
    auto second = first;
    // Releasing the first holder must not delete the object while the copy still refers to it; the
    // second release brings the count to zero and deletes it.
    first = nullptr;
    EXPECT_FALSE (deleted);
    second = nullptr;
    EXPECT_TRUE (deleted);
}

} // namespace devicecachefiletest
