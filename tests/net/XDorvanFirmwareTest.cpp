/*
 * Checks how zipped, raw and panel firmware is loaded, refused and matched to a device. A zipped
 * image starts with a big-endian CRC, a length field and the two bytes of its hardware type, and
 * the helpers build images in which these are wrong or cut off. Raw and panel files are taken as
 * plain bytes. The tests pass a file path or zip bytes in memory, then compare the return value,
 * the error string and the stored state. A load that fails must leave the earlier image and type
 * in place.
 */
#include "FirmwareTestSupport.h"
#include "net/XDorvanFirmware.h"

namespace dorvanfirmwaretest
{

using namespace firmwaretest;

namespace
{
    // A refusal writes the device's type after this prefix, then the arrow, then the type found in
    // the file.
    const juce::String message213 = "Invalid Firmware File Type. (Expected->Actual) : ";
    const juce::String message450 = "File not found : ";

    // The block comes in by value, so the caller's image stays intact for the next row. The CRC is
    // not computed again, which is what makes the result fail the check. The index must lie inside
    // the block.
    juce::MemoryBlock withByte (juce::MemoryBlock block, size_t index, int value)
    {
        static_cast<juce::uint8*> (block.getData())[index] = (juce::uint8) value;
        return block;
    }

    // An image whose CRC is right for a length field that is not.
    juce::MemoryBlock withWrongLengthField (juce::MemoryBlock image)
    {
        auto* p = static_cast<juce::uint8*> (image.getData());
        // A right length field holds the size less 8, for the CRC and the field itself, so size
        // less 7 is one too many.
        putBigEndian32 (p + 4, (juce::uint32) image.getSize() - 7);
        // The CRC covers everything from byte 4 on, the length field included, so it has to be
        // computed after that field is written.
        putBigEndian32 (p, ~XUtility::XcalculateCRC32 (p + 4, (int) image.getSize() - 4));
        return image;
    }

    // Four bytes of CRC, four of length holding 1 (9 - 8), and 0x50 as the upper byte of the
    // hardware type. The lower byte would sit at index 9, just past the end.
    juce::MemoryBlock nineByteImage()
    {
        juce::MemoryBlock nine (9, true);
        auto* p = static_cast<juce::uint8*> (nine.getData());
        p[8] = 0x50;
        putBigEndian32 (p + 4, 1);
        putBigEndian32 (p, ~XUtility::XcalculateCRC32 (p + 4, 5));
        return nine;
    }

    juce::String pathOf (const juce::String& name, const juce::MemoryBlock& content)
    {
        return writeTestFile (name, content).getFullPathName();
    }
}

//==============================================================================
TEST (XDorvanFirmware, MadeWithTypeFourAndPackageKindOne)
{
    XDorvanFirmware firmware;
    EXPECT_EQ (firmware.XgetType(), 4);
    // The failure tests below read 1 as the sign that a failed load left the package kind alone.
    EXPECT_EQ (firmware.XgetPackageKind(), 1);
    EXPECT_EQ (firmware.XgetHardwareType(), 0);
    EXPECT_EQ (firmware.XgetImageSize(), 0);
    EXPECT_TRUE (firmware.XgetCPUVersion().isEmpty());
}

TEST (XDorvanFirmware, FirmwareZipKeepsTheZipAndTheHardwareType)
{
    const auto image = makeImage (0x6123, 300);
    // Two entries with different types show that the first one is used whatever its name is: a
    // loader taking the second would report 0x5020.
    const auto zip = zipOf ({ { "whatever-name.img", image }, { "second.img", makeImage (0x5020, 10) } });

    XDorvanFirmware firmware;
    juce::String error = "untouched";
    ASSERT_TRUE (firmware.XloadFirmwareFile (4, pathOf ("fw.zip", zip), error));
    EXPECT_EQ (error, "untouched");
    // The zip is kept byte for byte as the image, and the unpacked content is held beside it.
    EXPECT_EQ (firmware.XgetImage(), zip);
    EXPECT_EQ (firmware.XgetUnpackedImage(), image);
    EXPECT_EQ (firmware.XgetHardwareTypeHigh(), 0x61);
    EXPECT_EQ (firmware.XgetHardwareTypeLow(), 0x23);
    EXPECT_EQ (firmware.XgetType(), 4);
    EXPECT_EQ (firmware.XgetPackageKind(), 1);
}

TEST (XDorvanFirmware, FirmwareZipFailureTable)
{
    const auto good = makeImage (0x5020, 40);

    struct Row
    {
        const char* what;
        juce::MemoryBlock file;
        juce::String error;
    };

    // The CRC is checked before the length, so the row with both wrong reports the CRC. An image
    // of 8 bytes, a file that is no zip and an empty file fail with the error string untouched, so
    // the return value has to be tested, not the text.
    const std::vector<Row> rows = {
        { "image of 8 bytes", zipOf ({ { "a", juce::MemoryBlock (8, true) } }), "earlier" },
        // right CRC and length, but too short to hold the hardware type's second byte
        { "image of 9 bytes", zipOf ({ { "a", nineByteImage() } }), "Detected invalid Dorvan DSP fimware file!" },
        { "wrong CRC", zipOf ({ { "a", withByte (good, 20, 0xff) } }), "Invalid CRC32 checksum" },
        { "wrong CRC and length", zipOf ({ { "a", withByte (withWrongLengthField (good), 20, 0xff) } }),
          "Invalid CRC32 checksum" },
        { "wrong length", zipOf ({ { "a", withWrongLengthField (good) } }), "Detected invalid Dorvan DSP fimware file!" },
        { "not a zip", good, "earlier" },
        { "empty file", {}, "earlier" },
    };

    for (const auto& row : rows)
    {
        // A new object for each row, so the zero size and type below show that the failed load
        // stored nothing.
        XDorvanFirmware firmware;
        juce::String error = "earlier";
        const bool loaded = firmware.XloadFirmwareFile (4, pathOf ("fw.zip", row.file), error);

        EXPECT_FALSE (loaded) << row.what;
        EXPECT_EQ (error, row.error) << row.what;
        EXPECT_EQ (firmware.XgetImageSize(), 0) << row.what;
        EXPECT_EQ (firmware.XgetHardwareType(), 0) << row.what;
    }
}

TEST (XDorvanFirmware, MissingFirmwareZipNamesThePath)
{
    const auto missing = morixtest::testHome().getChildFile ("no_such.zip").getFullPathName();

    XDorvanFirmware firmware;
    juce::String error;
    EXPECT_FALSE (firmware.XloadFirmwareFile (4, missing, error));
    EXPECT_EQ (error, message450 + missing);

    error.clear();
    // With an empty path the message is the bare prefix, with nothing after it.
    EXPECT_FALSE (firmware.XloadFirmwareFile (4, {}, error));
    EXPECT_EQ (error, message450);
}

TEST (XDorvanFirmware, FailedLoadKeepsTheEarlierImage)
{
    const auto zip = zipOf ({ { "a", makeImage (0x5021, 50) } });
    XDorvanFirmware firmware;
    juce::String error;
    ASSERT_TRUE (firmware.XloadFirmwareFile (4, pathOf ("good.zip", zip), error));

    // This image has a right CRC and fails at the length check, so the refusal comes after
    // unpacking, and even then the earlier zip and type must survive.
    EXPECT_FALSE (firmware.XloadFirmwareFile (4, pathOf ("bad.zip", zipOf ({ { "a", withWrongLengthField (makeImage (0x6120, 5)) } })), error));
    EXPECT_EQ (firmware.XgetImage(), zip);
    EXPECT_EQ (firmware.XgetHardwareType(), 0x5021);
}

//==============================================================================
TEST (XDorvanFirmware, HardwareTypeAcceptanceTable)
{
    struct Row
    {
        int device;
        std::vector<int> accepted;
    };

    // Three groups accept each other's images: 0x5020 with 0x5021, 0x3022 with 0x6024, and 0x6120
    // to 0x6124. A device outside them takes its own type alone, zero included.
    const std::vector<Row> rows = {
        { 0x5020, { 0x5020, 0x5021 } },
        { 0x5021, { 0x5020, 0x5021 } },
        { 0x3022, { 0x3022, 0x6024 } },
        { 0x6024, { 0x3022, 0x6024 } },
        { 0x6120, { 0x6120, 0x6121, 0x6122, 0x6123, 0x6124 } },
        { 0x6121, { 0x6120, 0x6121, 0x6122, 0x6123, 0x6124 } },
        { 0x6122, { 0x6120, 0x6121, 0x6122, 0x6123, 0x6124 } },
        { 0x6123, { 0x6120, 0x6121, 0x6122, 0x6123, 0x6124 } },
        { 0x6124, { 0x6120, 0x6121, 0x6122, 0x6123, 0x6124 } },
        { 0x4010, { 0x4010 } },
        { 0x6125, { 0x6125 } },
        { 0x0000, { 0x0000 } },
    };

    // 0x5022, 0x611f and 0x6125 lie right beside a group, so a range that is one too wide shows up
    // here.
    const int imageTypes[] = { 0x0000, 0x3022, 0x4010, 0x5020, 0x5021, 0x5022, 0x6024, 0x611f,
                               0x6120, 0x6121, 0x6122, 0x6123, 0x6124, 0x6125 };

    for (const auto& row : rows)
        for (int imageType : imageTypes)
        {
            const bool expected = std::find (row.accepted.begin(), row.accepted.end(), imageType) != row.accepted.end();
            EXPECT_EQ (XDorvanFirmware::XacceptsHardwareType ((juce::uint16) row.device, (juce::uint16) imageType), expected)
                << std::hex << row.device << " takes " << imageType;
        }

    // Through a loaded image.
    XDorvanFirmware firmware;
    juce::String error = "earlier";
    ASSERT_TRUE (firmware.XloadFirmwareZipData (4, zipOf ({ { "a", makeImage (0x6123, 4) } }), error));

    for (int device = 0x6120; device <= 0x6124; ++device)
        EXPECT_TRUE (firmware.XvalidateFirmwareType ((juce::uint16) device, 0, error)) << std::hex << device;

    // Accepting a type leaves the error string as it was.
    EXPECT_EQ (error, "earlier");
}

TEST (XDorvanFirmware, RefusedHardwareTypeNamesTheDeviceThenTheFile)
{
    struct Row
    {
        int imageType, device;
        const char* error;
    };

    // The device is printed as one hex number, the file's type as two bytes each padded with a
    // space to two places: 0x6005 gives "60 5" and 0x0a0b gives " a b", while device 0x12 stays
    // "12".
    const Row rows[] = {
        { 0x6005, 0x5020, "5020->60 5" },
        { 0x0a0b, 0x4010, "4010-> a b" },
        { 0x5020, 0x12, "12->5020" },
        { 0x5040, 0x5021, "5021->5040" },   // a file for another model
    };

    for (const auto& row : rows)
    {
        XDorvanFirmware firmware;
        juce::String error;
        ASSERT_TRUE (firmware.XloadFirmwareZipData (4, zipOf ({ { "a", makeImage ((juce::uint16) row.imageType, 4) } }), error));
        EXPECT_FALSE (firmware.XvalidateFirmwareType ((juce::uint16) row.device, 0, error));
        EXPECT_EQ (error, message213 + row.error);
    }
}

//==============================================================================
TEST (XDorvanFirmware, RawFileFillsTheImageWithPackageKind7)
{
    // Plain text with no header still loads, so a raw file is not put through the CRC and length
    // checks of a zipped image.
    const auto content = bytesOf ("all the I/O cards");
    XDorvanFirmware firmware;
    juce::String error = "earlier";
    ASSERT_TRUE (firmware.XloadRawFirmwareFile (pathOf ("cards.bin", content), 7, error));
    EXPECT_EQ (firmware.XgetImage(), content);
    EXPECT_EQ (firmware.XgetPackageKind(), 7);
    EXPECT_EQ (error, "earlier");
    EXPECT_EQ (firmware.XgetPanelImage().getSize(), 0u);
}

TEST (XDorvanFirmware, RawFileFailures)
{
    const auto missing = morixtest::testHome().getChildFile ("none.bin").getFullPathName();
    XDorvanFirmware firmware;
    juce::String error;
    EXPECT_FALSE (firmware.XloadRawFirmwareFile (missing, 7, error));
    EXPECT_EQ (error, message450 + missing);
    EXPECT_EQ (firmware.XgetPackageKind(), 1);

    // Three of the ten bytes arrive. The load has to notice the short count and store nothing,
    // rather than keep a partial image.
    ShortReadFirmware<XDorvanFirmware> shortRead (3);
    error.clear();
    EXPECT_FALSE (shortRead.XloadRawFirmwareFile (pathOf ("cards.bin", bytesOf ("0123456789")), 7, error));
    EXPECT_EQ (error, "Cannot read fimware file!");
    EXPECT_EQ (shortRead.XgetImageSize(), 0);
}

TEST (XDorvanFirmware, IOFileFillsThePanelImage)
{
    const auto content = bytesOf ("front panel firmware");

    // Kind 0 is stored like any other and not taken as unset. The bytes go to the panel image, and
    // the main image stays empty.
    for (int kind : { 0, 3 })
    {
        XDorvanFirmware firmware;
        ASSERT_TRUE (firmware.XloadIOFirmwareFile (kind, pathOf ("panel.bin", content)));
        EXPECT_EQ (firmware.XgetPanelImage(), content);
        EXPECT_EQ (firmware.XgetPackageKind(), kind);
        EXPECT_EQ (firmware.XgetImageSize(), 0);
    }

    XDorvanFirmware missing;
    EXPECT_FALSE (missing.XloadIOFirmwareFile (3, morixtest::testHome().getChildFile ("none.bin").getFullPathName()));
    EXPECT_EQ (missing.XgetPackageKind(), 1);

    // This load has no error string, so the return value and the empty panel image are what tell
    // of the short read.
    ShortReadFirmware<XDorvanFirmware> shortRead (5);
    EXPECT_FALSE (shortRead.XloadIOFirmwareFile (3, pathOf ("panel.bin", content)));
    EXPECT_EQ (shortRead.XgetPanelImage().getSize(), 0u);
}

} // namespace dorvanfirmwaretest
