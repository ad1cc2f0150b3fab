/*
 * Tests loading a firmware image into memory, matching the six-character trailer at its end
 * against a device, and writing a device's id into that trailer. Inputs come from files in the
 * test's HOME or straight in as bytes, and results are read back from the object. Error texts
 * often start as a marker such as "earlier", so a case can tell an error that was set from one
 * left alone. The last part checks object lifetimes by reference count and the zeroed start of the
 * network configuration.
 */
#include "FirmwareTestSupport.h"
#include "net/XBernowFirmware.h"
#include "net/XBernowNetworkConfig.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanRecoveryFirmware.h"

using namespace firmwaretest;

namespace
{
    const juce::String message211 = "Invalid Firmware File Size. Operation Abort.";
    const juce::String message213 = "Invalid Firmware File Type. (Expected->Actual) : ";

    // Writes the text to plain.bin, replacing what an earlier call left there, and loads it as
    // kind 1. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value; after a failed load the caller still gets the object.
    XBernowFirmware::Ptr withImage (const juce::String& bytes)
    {
        XBernowFirmware::Ptr firmware (new XBernowFirmware());
        const auto file = writeTestFile ("plain.bin", bytesOf (bytes));
        juce::String error;
        EXPECT_TRUE (firmware->XloadFirmwareFile (1, file.getFullPathName(), error));
        return firmware;
    }
}

TEST (XBernowFirmware, LoadsTheWholeFileAndTakesTheKind)
{
    const auto content = bytesOf ("firmware payload 404000");
    const auto file = writeTestFile ("fw.bin", content);

    XBernowFirmware firmware;
    EXPECT_EQ (firmware.XgetType(), 0);
    EXPECT_EQ (firmware.XgetImageSize(), 0);

    juce::String error = "untouched";
    ASSERT_TRUE (firmware.XloadFirmwareFile (3, file.getFullPathName(), error));
    EXPECT_EQ (firmware.XgetType(), 3);
    EXPECT_EQ (firmware.XgetImage(), content);
    EXPECT_EQ (firmware.XgetImageSize(), (int) content.getSize());
    EXPECT_EQ (error, "untouched");
}

TEST (XBernowFirmware, EmptyFileLogsItsNameAndSetsMessage211)
{
    // Made before the load, since its constructor turns on file logging and starts a new log.
    LogCapture log;
    const auto file = writeTestFile ("empty_fw.bin", {});

    XBernowFirmware firmware;
    juce::String error;
    EXPECT_FALSE (firmware.XloadFirmwareFile (1, file.getFullPathName(), error));
    EXPECT_EQ (error, message211);
    EXPECT_EQ (firmware.XgetType(), 0);
    EXPECT_EQ (log.count ("XBernowFirmware::XloadFirmwareFile: invalid firmware size for file:empty_fw.bin"), 1);
}

TEST (XBernowFirmware, PathsThatNameNoFileFailWithTheErrorUnchanged)
{
    const auto folder = morixtest::testHome().getChildFile ("a_folder");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const juce::String path : { juce::String(), morixtest::testHome().getChildFile ("missing.bin").getFullPathName(),
                                     folder.getFullPathName() })
    {
        XBernowFirmware firmware;
        juce::String error = "earlier";
        EXPECT_FALSE (firmware.XloadFirmwareFile (1, path, error)) << path;
        EXPECT_EQ (error, "earlier") << path;
        EXPECT_EQ (firmware.XgetType(), 0);
    }
}

TEST (XBernowFirmware, ShortReadFailsAndKeepsTheEarlierImage)
{
    const auto file = writeTestFile ("fw.bin", bytesOf ("0123456789404000"));

    // Delivers 4 of the 16 bytes while the stream reports 16, so the load has to compare the two
    // counts. Nothing was loaded before, so size and kind must stay 0.
    ShortReadFirmware<XBernowFirmware> firmware (4);
    juce::String error = "earlier";
    EXPECT_FALSE (firmware.XloadFirmwareFile (1, file.getFullPathName(), error));
    EXPECT_EQ (error, "earlier");
    EXPECT_EQ (firmware.XgetImageSize(), 0);
    EXPECT_EQ (firmware.XgetType(), 0);
}

TEST (XBernowFirmware, TrailerCheckTable)
{
    struct Row
    {
        const char* content;
        int hardwareId;
        int subtype;
        bool accepted;
        const char* error;   // after message 213
    };

    // The last six characters are the trailer: four for the hardware id, two for the subtype, both
    // hex. In "payload5020 3" the subtype " 3" reads 3 and matches, so the id is what fails. In
    // "payload4g4000" dropping the g leaves 0x440. The message shows the expected value bare and
    // the file's value after 0x.
    const Row rows[] = {
        { "payload404000", 0x4040, 0, true, "" },
        { "404000", 0x4040, 0, true, "" },                       // the trailer alone
        { "xxAbCd1f", 0xabcd, 0x1f, true, "" },                  // either letter case
        { "payload404100", 0x4040, 0, false, "4040->0x4041" },
        { "payload404001", 0x4040, 0, false, "0->0x01" },
        { "payload404101", 0x4040, 0, false, "0->0x01" },        // subtype checked first
        { "payload0012 0", 0x12, 0, true, "" },                  // non-hex characters skipped
        { "payload4g4000", 0x440, 0, true, "" },
        { "payload00120a", 0x12, 0, false, "0->0x0a" },
        { "payload5020 3", 0x5021, 3, false, "5021->0x5020" },
    };

    for (const auto& row : rows)
    {
        auto firmware = withImage (row.content);
        juce::String error = "earlier";
        EXPECT_EQ (firmware->XvalidateFirmwareType ((juce::uint16) row.hardwareId, (juce::uint8) row.subtype, error),
                   row.accepted) << row.content;
        EXPECT_EQ (error, row.accepted ? juce::String ("earlier") : message213 + row.error) << row.content;
    }
}

TEST (XBernowFirmware, ImageShorterThanTheTrailerFailsWithMessage211)
{
    for (const char* content : { "", "40400" })
    {
        XBernowFirmware firmware;

        // The empty case loads nothing and checks a new object; "40400" is one character short of
        // a trailer.
        if (*content != 0)
        {
            juce::String loadError;
            ASSERT_TRUE (firmware.XloadFirmwareData (1, bytesOf (content), "f", loadError));
        }

        juce::String error;
        EXPECT_FALSE (firmware.XvalidateFirmwareType (0x4040, 0, error)) << content;
        EXPECT_EQ (error, message211) << content;
    }
}

TEST (XBernowFirmware, GenericRecoveryFileTakesTheDeviceBootId)
{
    auto firmware = withImage ("recovery image 404000");
    juce::String error;
    ASSERT_TRUE (firmware->XvalidateFirmwareType (0x4040, 0, error));

    // The id is written as hex, padded on the left with spaces to four characters, so 0x12 becomes
    // "  12", and the subtype after it still reads 00. The later check with 0x12 passes because
    // the reader skips the spaces.
    firmware->XreplaceBootID (0x12);
    const auto& image = firmware->XgetImage();
    EXPECT_EQ (juce::String ((const char*) image.getData() + image.getSize() - 6, 6), "  1200");
    EXPECT_EQ (juce::String ((const char*) image.getData(), image.getSize() - 6), "recovery image ");
    EXPECT_TRUE (firmware->XvalidateFirmwareType (0x12, 0, error));

    // A four-digit id needs no padding. The same reference shows the new text, so XgetImage must
    // give access to the object's own buffer and not to a copy.
    firmware->XreplaceBootID (0xbeef);
    EXPECT_EQ (juce::String ((const char*) image.getData() + image.getSize() - 6, 6), "beef00");
}

TEST (XBernowFirmware, BootIdIsWrittenOnlyOverAWholeTrailer)
{
    for (const char* content : { "40400", "404000" })
    {
        XBernowFirmware firmware;
        juce::String error;
        ASSERT_TRUE (firmware.XloadFirmwareData (1, bytesOf (content), "f", error));
        firmware.XreplaceBootID (0x7);
        const auto& image = firmware.XgetImage();
        // Five characters stay as they were; six are all trailer, and 0x7 turns them into three
        // spaces, 7 and 00.
        EXPECT_EQ (juce::String ((const char*) image.getData(), image.getSize()),
                   juce::String (content).length() == 6 ? "   700" : content);
    }

    XBernowFirmware empty;
    empty.XreplaceBootID (0x7);
    EXPECT_EQ (empty.XgetImageSize(), 0);
}

TEST (XBernowFirmware, PathTextIsStored)
{
    XBernowFirmware firmware;
    EXPECT_TRUE (firmware.XgetFirmwareFilePath().isEmpty());
    firmware.XsetFirmwareFilePath ("USB Serial (ttyUSB0)");
    EXPECT_EQ (firmware.XgetFirmwareFilePath(), "USB Serial (ttyUSB0)");
}

//==============================================================================
namespace
{
    // Counts the objects of T alive.
    template <class T>
    struct Counted : T
    {
        // The counter is held by reference and must outlive the object, as the destructor still
        // changes it. T needs a virtual destructor, both for the override below and for a delete
        // through a pointer to T to reach it.
        template <class... Args>
        explicit Counted (int& liveCount, Args... args) : T (args...), live (liveCount) { ++live; }
        ~Counted() override { --live; }
        int& live;
    };

    template <class T, class... Args>
    void expectReferenceCounted (Args... args)
    {
        int live = 0;
        {
            juce::ReferenceCountedObjectPtr<T> first (new Counted<T> (live, args...));
            EXPECT_EQ (live, 1);
            {
                juce::ReferenceCountedObjectPtr<T> second (first);   // e.g. a queued remote command
                EXPECT_EQ (first->getReferenceCount(), 2);
                // Letting go of one of two references must leave the object alive; it is deleted
                // when second leaves its scope.
                first = nullptr;
                EXPECT_EQ (live, 1);
                EXPECT_EQ (second->getReferenceCount(), 1);
            }
            EXPECT_EQ (live, 0);
        }
        EXPECT_EQ (live, 0);
    }
}

TEST (XFirmwareObjects, EveryObjectIsDeletedWithItsLastReference)
{
    expectReferenceCounted<XBernowFirmware>();
    expectReferenceCounted<XDorvanFirmware>();
    expectReferenceCounted<XDorvanRecoveryFirmware> (3);
    expectReferenceCounted<XBernowNetworkConfig>();
}

TEST (XBernowNetworkConfig, EveryFieldIsZeroWhenMade)
{
    // Made over memory that was not zero, to show that the fields are set.
    alignas (XBernowNetworkConfig) unsigned char storage[sizeof (XBernowNetworkConfig)];
    // A field the constructor left alone would read 0xa5 and fail the checks below.
    std::memset (storage, 0xa5, sizeof (storage));
    // The object lies in the local array, so no counted pointer may hold it: dropping the last
    // reference would call delete on memory that did not come from the heap. That is why the
    // destructor is called by hand at the end.
    auto* config = new (storage) XBernowNetworkConfig();

    const auto allZero = [] (const auto& bytes)
    {
        return std::all_of (bytes.begin(), bytes.end(), [] (juce::uint8 b) { return b == 0; });
    };

    EXPECT_TRUE (allZero (config->ipAddress));
    EXPECT_TRUE (allZero (config->subnetMask));
    EXPECT_TRUE (allZero (config->gateway));
    EXPECT_EQ (config->dhcp, 0);
    EXPECT_TRUE (allZero (config->dnsServer));

    for (int i = 0; i < XBernowNetworkConfig::XNUM_AUDIO_NETWORK_INTERFACES; ++i)
    {
        EXPECT_TRUE (allZero (config->audioNetworkIPAddress[(size_t) i]));
        EXPECT_TRUE (allZero (config->audioNetworkSubnetMask[(size_t) i]));
        EXPECT_TRUE (allZero (config->audioNetworkGateway[(size_t) i]));
        EXPECT_EQ (config->audioNetworkDHCP[(size_t) i], 0);
    }

    EXPECT_EQ (config->getReferenceCount(), 0);
    config->~XBernowNetworkConfig();
}
