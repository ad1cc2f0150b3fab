/*
 * Checks how the boot id is read from a recovery file and written into a loaded image. Python
 * builds the files: four bytes of CRC, the boot id high byte first, then the payload. The reader
 * answers 0 for each refused input here, from a missing file to a CRC that does not match. A
 * loaded image holds just the payload, and XreplaceTemraFirmwareInfo writes the new id at a fixed
 * place in it, so it needs an image that reaches that far.
 */
#include "FirmwareTestSupport.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "core/util/XUtility.h"
#include "support/LogFileCapture.h"

using namespace firmwaretest;

namespace
{
    // Makes a recovery file with python3's zlib: the big-endian CRC-32 of the
    // rest, then the boot id and the payload (hex text), and answers its path.
    juce::File pythonRecoveryFile (const juce::String& name, const juce::String& restHex, bool corruptCRC = false, int zeros = 0)
    {
        auto file = morixtest::testHome().getChildFile (name);
        juce::ChildProcess process;
        // Python's CRC is independent of the code under test. "^1" flips the lowest CRC bit, which
        // is enough to make the file fail, and `zeros` adds a long payload without a long
        // argument.
        const juce::String script =
            "import sys,zlib\n"
            "rest=bytes.fromhex(sys.argv[2])+bytes(int(sys.argv[3]))\n"
            "crc=zlib.crc32(rest)" + juce::String (corruptCRC ? "^1" : "") + "\n"
            "open(sys.argv[1],'wb').write(crc.to_bytes(4,'big')+rest)\n";
        EXPECT_TRUE (process.start (juce::StringArray { "python3", "-c", script, file.getFullPathName(), restHex, juce::String (zeros) }));
        process.readAllProcessOutput();
        process.waitForProcessToFinish (20000);
        return file;
    }
}

TEST (XRecoveryBootID, ReadsTheBootIdOfAFileWhoseCRCMatches)
{
    EXPECT_EQ (XDorvanRecoveryFirmware::XreadFirmwareFileBootID (pythonRecoveryFile ("six.rec", "1234").getFullPathName()), 0x1234);
    // The six-byte fixture is 18 99 96 99 12 34: the standard CRC is the
    // inverse of the CRC register of XcalculateCRC32.
    const auto six = pythonRecoveryFile ("six.rec", "1234");
    juce::MemoryBlock bytes;
    six.loadFileAsData (bytes);
    ASSERT_EQ (bytes.getSize(), 6u);
    EXPECT_EQ (bigEndian32 (bytes.getData(), 0), ~XUtility::XcalculateCRC32 (static_cast<const char*> (bytes.getData()) + 4, 2));
    EXPECT_EQ (bigEndian32 (bytes.getData(), 0), 0x18999699u);

    EXPECT_EQ (XDorvanRecoveryFirmware::XreadFirmwareFileBootID (pythonRecoveryFile ("long.rec", "abcd0001020304").getFullPathName()), 0xABCD);
    EXPECT_EQ (XDorvanRecoveryFirmware::XreadFirmwareFileBootID (pythonRecoveryFile ("bad.rec", "1234", true).getFullPathName()), 0);
    // One byte after a valid CRC is too short for the two-byte id.
    EXPECT_EQ (XDorvanRecoveryFirmware::XreadFirmwareFileBootID (pythonRecoveryFile ("five.rec", "12").getFullPathName()), 0);
}

TEST (XRecoveryBootID, NoPathAFolderOrAMissingFileGiveZero)
{
    EXPECT_EQ (XDorvanRecoveryFirmware::XreadFirmwareFileBootID (""), 0);
    auto folder = morixtest::testHome().getChildFile ("folder.rec");
    folder.createDirectory();
    EXPECT_EQ (XDorvanRecoveryFirmware::XreadFirmwareFileBootID (folder.getFullPathName()), 0);
    EXPECT_EQ (XDorvanRecoveryFirmware::XreadFirmwareFileBootID (morixtest::testHome().getChildFile ("none.rec").getFullPathName()), 0);
    // Six bytes would be long enough, so it is the null pointer that is refused.
    EXPECT_EQ (XDorvanRecoveryFirmware::XreadBootIDFromData (nullptr, 6), 0);
}

TEST (XRecoveryBootID, TheBootIdLandsLowByteFirstAtTheEndOfAnImageLongEnough)
{
    // Without the network timer's watchdog line, which a loaded machine writes
    // whenever the message thread is held (the files here take seconds to make).
    morixtest::LogFileCapture log { 1 };
    XDorvanRecoveryFirmware empty (2);
    EXPECT_FALSE (empty.XreplaceTemraFirmwareInfo (0x1234));

    const juce::String bootHex = "0001";
    XDorvanRecoveryFirmware tooShort (2);
    // The id takes offsets 0x42000 and 0x42001, so 0x42002 payload bytes are the least that fit.
    // This file has 0x42001, room for the first id byte only, and must be refused.
    ASSERT_TRUE (tooShort.XloadRecoveryFile (4, pythonRecoveryFile ("short.rec", bootHex, false, 0x42001).getFullPathName()));
    EXPECT_FALSE (tooShort.XreplaceTemraFirmwareInfo (0x1234));

    XDorvanRecoveryFirmware image (2);
    ASSERT_TRUE (image.XloadRecoveryFile (4, pythonRecoveryFile ("fits.rec", bootHex, false, 0x42002).getFullPathName()));
    EXPECT_TRUE (image.XreplaceTemraFirmwareInfo (0x1234));
    int size = 0;
    const auto* data = image.XgetBufferData (0, size);
    ASSERT_EQ (size, 0x42002);
    // 0x1234 is stored as 34 12, the reverse of its order in the file.
    EXPECT_EQ (data[0x42000], 0x34);
    EXPECT_EQ (data[0x42001], 0x12);
    EXPECT_EQ (data[0x41FFF], 0x00);

    const std::string line = "XDorvanRecoveryFirmware::XreplaceTemraFirmwareInfo: Invalid data buffer : BootID segment not exists";
    // One line each from the empty and the short image; the one that fits logs none.
    EXPECT_EQ (log.levelAndTextLines (true), (std::vector<std::string> { "ERROR|" + line, "ERROR|" + line }));
}
