/*
 * Tests firmware packages: outer zips whose entry names carry a component key and a version, with
 * the CPU entry itself a zip around one image. A check first finds the keys that belong to a
 * hardware id and notes the versions; the load then extracts the entries with those names, so it
 * depends on an earlier check by the same object. The cases build packages in memory, write them
 * to the test's HOME and compare versions, buffers and error texts. The last test covers the other
 * ways of loading and the buffers they fill.
 */
#include "FirmwareTestSupport.h"
#include "net/XDorvanFirmware.h"

using namespace firmwaretest;

namespace
{
    // The path that was not found is appended to this text.
    const juce::String message450 = "File not found : ";
    const juce::String message451 = "Firmware file does not contain CPU firmware data.";
    const juce::String message452 = "Firmware file does not contain Main board firmware data.";
    const juce::String message475 = "Firmware file does not contain Front Panel firmware data.";

    using Entries = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

    // The file name is the same for each call, so a new package replaces the one before it, and a
    // path returned earlier then leads to the new content. Load a package before building the
    // next.
    juce::String packagePath (const Entries& entries)
    {
        return writeTestFile ("package.zip", zipOf (entries)).getFullPathName();
    }

    // The inner zip of a CPU entry, holding one image with a 64-byte payload. The seed changes the
    // payload, so a test can tell which entry was loaded. Equal arguments are expected to give
    // equal bytes, which works because zipOf stamps its entries with a fixed time; later
    // comparisons rebuild the zip instead of keeping it.
    juce::MemoryBlock firmwareZip (juce::uint16 hardwareType, int seed = 1)
    {
        return zipOf ({ { "cpu.img", makeImage (hardwareType, 64, seed) } });
    }
}

TEST (XDorvanFirmwarePackage, KeyTableRowsFindVersionsAndLoadEveryComponent)
{
    struct Row
    {
        int hardwareId;
        const char* cpuKey;
        const char* mainBoardKey;   // "" where the package has none
        const char* thirdKey;
    };

    // Ids can share a CPU key and differ in the rest: 0x6121, 0x6122 and 0x6123 all use "tuvel_v",
    // yet have two, one and no further components.
    const Row rows[] = {
        { 0x5020, "dorvan_unified_v", "dorvan_kx_main_v", "" },
        { 0x5021, "dorvan_unified_v", "dorvan_hv2_v", "" },
        { 0x6120, "temra_v", "temra_mainboard_v", "" },
        { 0x6121, "tuvel_v", "tuvel_bt_mainboard_v", "bm83_v" },
        { 0x6122, "tuvel_v", "tuvel_usb_mainboard_v", "" },
        { 0x6123, "tuvel_v", "", "" },
        { 0x6124, "pirel_v", "", "pirel_amp_v" },
    };

    for (const auto& row : rows)
    {
        // Adds the hardware id in hex to a failure in this round, as the checks below do not print
        // it.
        SCOPED_TRACE (juce::String::toHexString (row.hardwareId).toStdString());
        const auto cpuZip = firmwareZip ((juce::uint16) row.hardwareId);
        const auto mainBoard = bytesOf ("main board image");
        const auto third = bytesOf ("third component image");

        // The readme comes first to show that an entry without a key is passed over. The CPU entry
        // must stay second, because the last step of the loop drops the first two entries to get a
        // package without it.
        Entries entries = { { "readme.txt", bytesOf ("notes") }, { juce::String (row.cpuKey) + "3.2.1.zip", cpuZip } };

        // Every key the row does not have, with an entry the package load must not need.
        if (*row.mainBoardKey != 0)
            entries.push_back ({ juce::String (row.mainBoardKey) + "7.0-rc1.xfw", mainBoard });

        if (*row.thirdKey != 0)
            entries.push_back ({ juce::String (row.thirdKey) + "1.4.bin", third });

        const auto path = packagePath (entries);

        XDorvanFirmware firmware;
        juce::String error = "earlier";
        ASSERT_TRUE (firmware.XcheckFirmwareFiles ((juce::uint16) row.hardwareId, path, error));
        EXPECT_EQ (error, "earlier");
        // The version is what stands between the key and the extension:
        // "dorvan_unified_v3.2.1.zip" gives 3.2.1. For the main board a dash belongs to it, so
        // 7.0-rc1 comes back whole.
        EXPECT_EQ (firmware.XgetCPUVersion(), "3.2.1");
        EXPECT_EQ (firmware.XgetMainBoardVersion(), *row.mainBoardKey != 0 ? "7.0-rc1" : "");
        EXPECT_EQ (firmware.XgetThirdComponentVersion(), *row.thirdKey != 0 ? "1.4" : "");

        // Of the two numbers, 4 is stored as the type and 2 as the package kind.
        ASSERT_TRUE (firmware.XloadFirmwarePackage ((juce::uint16) row.hardwareId, 4, 2, path));
        EXPECT_EQ (firmware.XgetType(), 4);
        EXPECT_EQ (firmware.XgetPackageKind(), 2);
        // The inner zip is kept as it was packed, next to the image unpacked from it.
        EXPECT_EQ (firmware.XgetImage(), cpuZip);
        EXPECT_EQ (firmware.XgetUnpackedImage(), makeImage ((juce::uint16) row.hardwareId, 64));
        EXPECT_EQ (firmware.XgetHardwareType(), row.hardwareId);
        // A row without this component compares two empty blocks, which sameBytes handles.
        EXPECT_TRUE (sameBytes (firmware.XgetMainBoardImage(), *row.mainBoardKey != 0 ? mainBoard : juce::MemoryBlock()));
        EXPECT_TRUE (sameBytes (firmware.XgetThirdComponentImage(), *row.thirdKey != 0 ? third : juce::MemoryBlock()));

        // Without the CPU entry, the first key is reported missing.
        XDorvanFirmware noCpu;
        // What is left may be a main-board entry, a third component, both or, for 0x6123, nothing.
        // The error is the CPU one in all of these cases.
        Entries rest (entries.begin() + 2, entries.end());
        EXPECT_FALSE (noCpu.XcheckFirmwareFiles ((juce::uint16) row.hardwareId, packagePath (rest), error));
        EXPECT_EQ (error, message451);
    }
}

TEST (XDorvanFirmwarePackage, VersionAndTheEntryTheLoadExtracts)
{
    const auto wanted = firmwareZip (0x6123, 7);
    // The first entry has the key inside its name, not at the start; if that counted, the version
    // would be 1.0.0. The last one begins with the wanted name but goes on after .zip. Seeds 2, 7
    // and 3 show in the payload which entry was extracted.
    const auto path = packagePath ({ { "old_tuvel_v1.0.0.zip", firmwareZip (0x6123, 2) },
                                     { "tuvel_v2.1.0.zip", wanted },
                                     { "tuvel_v2.1.0.zip.bak", firmwareZip (0x6123, 3) } });

    XDorvanFirmware firmware;
    juce::String error;
    ASSERT_TRUE (firmware.XcheckFirmwareFiles (0x6123, path, error));
    EXPECT_EQ (firmware.XgetCPUVersion(), "2.1.0");
    ASSERT_TRUE (firmware.XloadFirmwarePackage (0x6123, 4, 2, path));
    EXPECT_EQ (firmware.XgetImage(), wanted);
    EXPECT_EQ (firmware.XgetUnpackedImage(), makeImage (0x6123, 64, 7));
}

TEST (XDorvanFirmwarePackage, NameWithoutExtensionGivesTheWholeRestAndTheLoadFails)
{
    const auto path = packagePath ({ { "tuvel_v2.1.0", firmwareZip (0x6123) } });

    XDorvanFirmware firmware;
    juce::String error;
    // The check passes because it needs no extension: without a known one, all the text after the
    // key becomes the version. The load puts .zip behind key and version and finds no such entry.
    ASSERT_TRUE (firmware.XcheckFirmwareFiles (0x6123, path, error));
    EXPECT_EQ (firmware.XgetCPUVersion(), "2.1.0");
    EXPECT_FALSE (firmware.XloadFirmwarePackage (0x6123, 4, 2, path));   // no "tuvel_v2.1.0.zip"
    EXPECT_EQ (firmware.XgetImageSize(), 0);

    // For the CPU key .img is not an extension to cut off, so it stays in the version, and the
    // load would need "tuvel_v2.1.0.img.zip".
    const auto otherExtension = packagePath ({ { "tuvel_v2.1.0.img", firmwareZip (0x6123) } });
    ASSERT_TRUE (firmware.XcheckFirmwareFiles (0x6123, otherExtension, error));
    EXPECT_EQ (firmware.XgetCPUVersion(), "2.1.0.img");
    EXPECT_FALSE (firmware.XloadFirmwarePackage (0x6123, 4, 2, otherExtension));
}

TEST (XDorvanFirmwarePackage, FirstMatchingEntryOfEachKeyWins)
{
    // The order in the archive decides, not the higher version, so CPU 1 wins over 2 and main
    // board 5 over 6. The keys are mixed to show that they may come in any order.
    const auto path = packagePath ({ { "tuvel_bt_mainboard_v5.xfw", bytesOf ("main 5") },
                                     { "tuvel_v1.zip", firmwareZip (0x6121, 1) },
                                     { "bm83_v8.bin", bytesOf ("bt 8") },
                                     { "tuvel_v2.zip", firmwareZip (0x6121, 2) },
                                     { "tuvel_bt_mainboard_v6.xfw", bytesOf ("main 6") },
                                     { "bm83_v9.bin", bytesOf ("bt 9") } });

    XDorvanFirmware firmware;
    juce::String error;
    ASSERT_TRUE (firmware.XcheckFirmwareFiles (0x6121, path, error));
    EXPECT_EQ (firmware.XgetCPUVersion(), "1");
    EXPECT_EQ (firmware.XgetMainBoardVersion(), "5");
    EXPECT_EQ (firmware.XgetThirdComponentVersion(), "8");

    ASSERT_TRUE (firmware.XloadFirmwarePackage (0x6121, 4, 2, path));
    EXPECT_EQ (firmware.XgetUnpackedImage(), makeImage (0x6121, 64, 1));
    EXPECT_EQ (firmware.XgetMainBoardImage(), bytesOf ("main 5"));
    EXPECT_EQ (firmware.XgetThirdComponentImage(), bytesOf ("bt 8"));
}

TEST (XDorvanFirmwarePackage, MissingKeysAreReportedInKeyOrder)
{
    struct Row
    {
        int hardwareId;
        Entries entries;
        juce::String error;
    };

    // Keys are looked for in the order CPU, main board, third component, and the first one missing
    // gives the error. 0x6124 has no main-board key, so with its CPU entry present the third
    // component is reported. For 0x5020 the "dorvan_hv2_v" entry does not help, as that key
    // belongs to 0x5021.
    const std::vector<Row> rows = {
        { 0x6121, {}, message451 },
        { 0x6121, { { "bm83_v1.bin", bytesOf ("b") } }, message451 },
        { 0x6121, { { "tuvel_v1.zip", firmwareZip (0x6121) }, { "bm83_v1.bin", bytesOf ("b") } }, message452 },
        { 0x6121, { { "tuvel_v1.zip", firmwareZip (0x6121) }, { "tuvel_bt_mainboard_v1.xfw", bytesOf ("m") } }, message475 },
        { 0x5020, { { "dorvan_unified_v1.zip", firmwareZip (0x5020) }, { "dorvan_hv2_v1.xfw", bytesOf ("m") } }, message452 },
        { 0x6124, { { "pirel_v1.zip", firmwareZip (0x6124) }, { "tuvel_bt_mainboard_v1.xfw", bytesOf ("m") } }, message475 },
        // a CPU entry names only the first key: it cannot serve as a main-board entry too
        { 0x6120, { { "temra_v1.zip", firmwareZip (0x6120) }, { "temra_v2.xfw", bytesOf ("m") } }, message452 },
    };

    for (const auto& row : rows)
    {
        XDorvanFirmware firmware;
        juce::String error;
        EXPECT_FALSE (firmware.XcheckFirmwareFiles ((juce::uint16) row.hardwareId, packagePath (row.entries), error));
        EXPECT_EQ (error, row.error) << juce::String::toHexString (row.hardwareId);
    }
}

TEST (XDorvanFirmwarePackage, UnknownHardwareIdIsNamedWithFourDigits)
{
    const auto path = packagePath ({ { "tuvel_v1.zip", firmwareZip (0x6123) } });

    // The package is good for 0x6123, so the id is the sole reason to fail. 0x12 is padded to
    // 0x0012 in the message. The first row spells out the pair type so that the others can be
    // plain braces.
    for (const auto& [id, text] : { std::pair<int, const char*> { 0x4010, "0x4010" }, { 0x12, "0x0012" }, { 0x6125, "0x6125" } })
    {
        XDorvanFirmware firmware;
        juce::String error;
        EXPECT_FALSE (firmware.XcheckFirmwareFiles ((juce::uint16) id, path, error));
        EXPECT_EQ (error, juce::String ("Unsupported device bootID : ") + text);
        EXPECT_FALSE (firmware.XloadFirmwarePackage ((juce::uint16) id, 4, 2, path));
    }
}

TEST (XDorvanFirmwarePackage, PathAndArchiveFailures)
{
    const auto missing = morixtest::testHome().getChildFile ("none.zip").getFullPathName();
    XDorvanFirmware firmware;
    juce::String error;
    EXPECT_FALSE (firmware.XcheckFirmwareFiles (0x6123, missing, error));
    EXPECT_EQ (error, message450 + missing);
    // The kind passed in is 2, but the object must still report the 1 it started with.
    EXPECT_FALSE (firmware.XloadFirmwarePackage (0x6123, 4, 2, missing));
    EXPECT_EQ (firmware.XgetPackageKind(), 1);   // the path check comes first

    // A file that is no archive lists no entries.
    const auto notZip = writeTestFile ("garbage.zip", bytesOf ("tuvel_v1.zip")).getFullPathName();
    // The file's text spells a valid entry name, which must not count as an entry.
    EXPECT_FALSE (firmware.XcheckFirmwareFiles (0x6123, notZip, error));
    EXPECT_EQ (error, message451);
}

TEST (XDorvanFirmwarePackage, BadInnerImageOrMissingComponentFailsAndKeepsTheEarlierLoad)
{
    const auto good = packagePath ({ { "dorvan_unified_v1.zip", firmwareZip (0x5020) }, { "dorvan_kx_main_v1.xfw", bytesOf ("m") } });
    XDorvanFirmware firmware;
    juce::String error;
    ASSERT_TRUE (firmware.XcheckFirmwareFiles (0x5020, good, error));
    ASSERT_TRUE (firmware.XloadFirmwarePackage (0x5020, 4, 2, good));

    juce::MemoryBlock badImage = makeImage (0x5020, 64);
    // Byte 30 lies in the payload, which starts at byte 10, and the CRC covers everything from
    // byte 4. Flipping one bit without computing the CRC again makes the stored value wrong.
    static_cast<juce::uint8*> (badImage.getData())[30] ^= 1;

    // The first two packages break the CPU part: a wrong CRC, then content that is no zip. The
    // last two have a good CPU entry with seed 9 and fail at the main board, once because the
    // check noted version 1 and the entry is version 2, once because the entry is empty. Had the
    // load stored the CPU part before reading the main board, the seed 9 image would show up
    // below.
    const std::vector<Entries> failing = {
        { { "dorvan_unified_v1.zip", zipOf ({ { "cpu.img", badImage } }) }, { "dorvan_kx_main_v1.xfw", bytesOf ("m") } },
        { { "dorvan_unified_v1.zip", bytesOf ("not a zip") }, { "dorvan_kx_main_v1.xfw", bytesOf ("m") } },
        { { "dorvan_unified_v1.zip", firmwareZip (0x5020, 9) }, { "dorvan_kx_main_v2.xfw", bytesOf ("m") } },
        { { "dorvan_unified_v1.zip", firmwareZip (0x5020, 9) }, { "dorvan_kx_main_v1.xfw", {} } },   // empty entry
    };

    for (const auto& entries : failing)
    {
        // No new check is run, so the names noted from the good package still apply.
        EXPECT_FALSE (firmware.XloadFirmwarePackage (0x5020, 4, 2, packagePath (entries)));
        // Compares with the seed 1 zip of the good package, whose file has been overwritten by
        // now, so the buffers must come from memory.
        EXPECT_EQ (firmware.XgetImage(), firmwareZip (0x5020));
        EXPECT_EQ (firmware.XgetMainBoardImage(), bytesOf ("m"));
    }
}

TEST (XDorvanFirmwarePackage, PackageKindsFillTheirBuffers)
{
    // Which buffers hold data, in the order used by the brace lists below.
    struct Filled
    {
        bool image, unpacked, mainBoard, panel, third;
    };

    const auto filled = [] (const XDorvanFirmware& f)
    {
        return Filled { f.XgetImageSize() > 0, f.XgetUnpackedImage().getSize() > 0, f.XgetMainBoardImage().getSize() > 0,
                        f.XgetPanelImage().getSize() > 0, f.XgetThirdComponentImage().getSize() > 0 };
    };

    // Checks the empty buffers as well as the filled ones, so data that lands in the wrong place
    // is found. The kind is printed to tell the calls apart.
    const auto expectFilled = [&] (const XDorvanFirmware& f, int kind, Filled want)
    {
        const auto got = filled (f);
        EXPECT_EQ (f.XgetPackageKind(), kind);
        EXPECT_EQ (got.image, want.image) << kind;
        EXPECT_EQ (got.unpacked, want.unpacked) << kind;
        EXPECT_EQ (got.mainBoard, want.mainBoard) << kind;
        EXPECT_EQ (got.panel, want.panel) << kind;
        EXPECT_EQ (got.third, want.third) << kind;
    };

    juce::String error;
    XDorvanFirmware cpu;
    // A CPU zip loaded by itself needs no check before it and gives kind 1; the 4 is the type.
    ASSERT_TRUE (cpu.XloadFirmwareFile (4, writeTestFile ("cpu.zip", firmwareZip (0x5020)).getFullPathName(), error));
    expectFilled (cpu, 1, { true, true, false, false, false });

    const auto package = packagePath ({ { "tuvel_v1.zip", firmwareZip (0x6121) }, { "tuvel_bt_mainboard_v1.xfw", bytesOf ("m") },
                                        { "bm83_v1.bin", bytesOf ("b") } });
    // 0x6121 is used because its package has both a main board and a third component, so one load
    // fills four of the five buffers.
    XDorvanFirmware withThird;
    ASSERT_TRUE (withThird.XcheckFirmwareFiles (0x6121, package, error));
    ASSERT_TRUE (withThird.XloadFirmwarePackage (0x6121, 4, 2, package));
    expectFilled (withThird, 2, { true, true, true, false, true });

    // Both kinds put the file in the panel buffer and leave the CPU image empty; the argument
    // comes back as the package kind.
    for (int kind : { 0, 3 })
    {
        XDorvanFirmware io;
        ASSERT_TRUE (io.XloadIOFirmwareFile (kind, writeTestFile ("io.bin", bytesOf ("io")).getFullPathName()));
        expectFilled (io, kind, { false, false, false, true, false });
    }

    XDorvanFirmware raw;
    // The 7 becomes the package kind. The three bytes are neither a zip nor an image with a
    // header, so they are kept as they are and the unpacked buffer stays empty.
    ASSERT_TRUE (raw.XloadRawFirmwareFile (writeTestFile ("raw.bin", bytesOf ("raw")).getFullPathName(), 7, error));
    expectFilled (raw, 7, { true, false, false, false, false });
}
