// The current-family proxy's network firmware upgrade, its download of device
// files into local files, and the WAN proxy with its device-information query.
#include "DorvanProxyFixture.h"
#include "core/object/XBaseObject.h"
#include "net/XBernowFirmware.h"
#include "proxies/XDorvanWanDeviceProxy.h"
#include "support/TestEnvironment.h"

using namespace dorvanproxytest;
using R = XRemoteCommands;

namespace
{
    const std::string kUploadPath = "/root/tmp/Firmware.zip";
    // The run request names the same path as the default upload path, and it stays the same for a
    // proxy that uploads elsewhere.
    const std::string kRun = run ("/Dev/FirmwareRun", "/root/tmp/Firmware.zip");
    const std::string kLine = "XDorvanDeviceProxy::xloadDeviceFirmware: ";

    // Makes an image of the given kind from raw bytes. The tests below show that
    // XDorvanDeviceProxy takes kinds 3 and 4 and refuses 0 and 1 by their type.
    XBernowFirmware::Ptr imageOf (int kind, const std::string& bytes)
    {
        XBernowFirmware::Ptr image (new XBernowFirmware());
        juce::String message;
        EXPECT_TRUE (image->XloadFirmwareData (kind, juce::MemoryBlock (bytes.data(), bytes.size()), "fw.zip", message));
        return image;
    }

    // An image of the current family's kind that holds no bytes.
    struct EmptyImage : XBernowFirmware
    {
        // Sets the type directly and loads nothing, so the image passes the type check and reaches
        // the check of the buffer size.
        EmptyImage() { type = XFIRMWARE_TYPE_DORVAN; }
    };

    // The fixed seed gives the same bytes in each run, so a failure can be repeated. The size is
    // chosen to need several pieces: three of 1 MB each way.
    std::string threeMegabytes()
    {
        std::string bytes (3 * 1024 * 1024, '\0');
        juce::Random random (99);
        for (auto& b : bytes)
            b = (char) random.nextInt (256);
        return bytes;
    }

    // A proxy that uploads firmware where the touch panels take it.
    struct PanelPathProxy : XDorvanDeviceProxy
    {
        // Differs from its base only in the upload path given to the constructor.
        explicit PanelPathProxy (XDeviceID* record) : XDorvanDeviceProxy (record, "/./Firmware.zip") {}
    };

    // Push flags seen at the transfer reports: some, and all set.
    bool setThroughout (const std::vector<bool>& flags)
    {
        // all_of is true for an empty range, so the flags must also be non-empty; otherwise a
        // transfer without any report would pass.
        return ! flags.empty() && std::all_of (flags.begin(), flags.end(), [] (bool b) { return b; });
    }

    size_t countOf (const std::vector<std::string>& frames, const std::string& prefix)
    {
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test that does not search the rest of a long frame.
        return (size_t) std::count_if (frames.begin(), frames.end(), [&] (const std::string& f) { return f.rfind (prefix, 0) == 0; });
    }
}

// Rows with two reasons for refusal fix the order of the checks: a missing image is reported
// before a wrong record, and a wrong type before a wrong record.
TEST_F (DorvanProxyTest, FirmwareIsRefusedInOrderBeforeAnythingIsSent)
{
    XDorvanDeviceProxy otherFamily (new XHalvorinDeviceID());
    const auto dorvanImage = imageOf (4, "image");
    const auto plainImage = imageOf (0, "plain");
    const auto olderImage = imageOf (1, "hex");
    const XBernowFirmware::Ptr emptyImage (new EmptyImage());
    const struct
    {
        const char* name;
        XDorvanDeviceProxy* target;
        XBernowFirmware* image;
        const char* line;
    } rows[] = {
        { "no image", proxy.get(), nullptr, "Null firmware data passed in!" },
        { "no image, other record", &otherFamily, nullptr, "Null firmware data passed in!" },
        { "plain file", proxy.get(), plainImage.get(), "Invalid firmware type." },
        { "older family's kind", proxy.get(), olderImage.get(), "Invalid firmware type." },
        { "plain file, other record", &otherFamily, plainImage.get(), "Invalid firmware type." },
        { "other record", &otherFamily, dorvanImage.get(), "Invalid Device ID object" },
        { "no bytes", proxy.get(), emptyImage.get(), "Invalid buffer size!" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        log.clear();
        EXPECT_FALSE (row.target->xloadDeviceFirmware (row.image));
        // Compares the whole log, so each refusal leaves one line and the later checks do not add
        // theirs.
        EXPECT_EQ (log.levelAndTextLines (true), (std::vector<std::string> { error (kLine + row.line) }));
        EXPECT_FALSE (row.target->XisPushInProgress());
        // A total of 0 shows that progress was not started for a refused image.
        EXPECT_EQ (row.target->XgetProgressStepTotal(), 0);
    }
    EXPECT_TRUE (framesFrom (0).empty());
}

TEST_F (DorvanProxyTest, AnImageIsUploadedReadBackAndRun)
{
    const auto bytes = threeMegabytes();
    const auto image = imageOf (4, bytes);
    ActionRecorder actions (*proxy);
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XNETWORK_FIRMWARE, juce::var (image.get())));

    EXPECT_TRUE (fake.file (0, kUploadPath) == bytes);
    // The run request may reach the fake device a little after the command has returned, so the
    // test waits for it before it collects the frames.
    EXPECT_TRUE (waitForLastFrame (kRun));
    const auto frames = framesFrom (0);
    // 3 MB go up in pieces of 1 MB, so three requests, and the read-back takes three as well.
    EXPECT_EQ (countOf (frames, ESC + "UploadFile /root/tmp/Firmware.zip["), 3u);
    EXPECT_EQ (countOf (frames, ESC + "DownloadFile /root/tmp/Firmware.zip["), 3u);
    EXPECT_EQ (countOf (frames, ESC + "Run "), 1u);
    EXPECT_EQ (actions.take(), "j");
    EXPECT_EQ (proxy->XgetProgressStepTotal(), 2);
    EXPECT_EQ (proxy->XgetProgressStepsDone(), 0);

    // Set through every transfer report, cleared on return.
    const auto flags = probe.takePushFlags();
    // Two transfers, the upload and the read-back, each with three reports for its pieces and two
    // more: 2 x (3 + 2) = 10.
    EXPECT_EQ (flags.size(), 2u * (3 + 2));
    EXPECT_TRUE (setThroughout (flags));
    EXPECT_FALSE (proxy->XisPushInProgress());
}

TEST_F (DorvanProxyTest, AByteChangedOnTheDeviceFailsTheUpgradeWithoutRun)
{
    const auto bytes = threeMegabytes();
    // Damaging the very last byte, at position 3145727, shows that the comparison runs through all
    // three pieces to the end.
    const auto last = bytes.size() - 1;
    fake.damageAfterUpload (0, kUploadPath, last);
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XNETWORK_FIRMWARE, juce::var (imageOf (4, bytes).get())));

    // Converted through unsigned char, since a plain char may be signed and a byte of 128 or more
    // would then be printed as a negative number.
    const int sent = (unsigned char) bytes[last];
    const auto line = kLine + "Validation error at positoin :" + std::to_string (last) + " value:" + std::to_string (sent)
                      + " device value:" + std::to_string (sent ^ 0x5A);
    EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (line) });
    EXPECT_EQ (countOf (framesFrom (0), ESC + "Run "), 0u);
    // The action that a successful upgrade announces must not appear.
    EXPECT_EQ (actions.take(), "");
    EXPECT_TRUE (setThroughout (probe.takePushFlags()));
    EXPECT_FALSE (proxy->XisPushInProgress());
}

TEST_F (DorvanProxyTest, ARunThatCannotBeSentFailsAlthoughTheImageIsOnTheDevice)
{
    // Once the read-back ended, the device takes no more connections and the
    // proxy's pooled one is gone.
    const auto copy = newRecord();
    probe.setHook ([&] (bool end)
    {
        // The first transfer to end is the upload and the second the read-back, so this fires
        // between the comparison and the run request.
        if (end && probe.endsSoFar() == 2)
        {
            // Both steps are needed. With the pooled connection alive the run request would still
            // get through, and with the device still listening a new connection could be opened
            // for it.
            t->service.XreleaseDeviceTCPConnections (copy.get(), true);
            fake.stopListening (0);
        }
    });
    const auto bytes = std::string (5000, 'x');
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XNETWORK_FIRMWARE, juce::var (imageOf (3, bytes).get())));
    EXPECT_TRUE (setThroughout (probe.takePushFlags()));
    EXPECT_TRUE (fake.file (0, kUploadPath) == bytes);
    EXPECT_TRUE (hasLine (log, error (kLine + "error sending upgrade run command!")));
    EXPECT_EQ (countOf (framesFrom (0), ESC + "Run "), 0u);
    EXPECT_FALSE (proxy->XisPushInProgress());
}

TEST_F (DorvanProxyTest, AFailedUploadEndsWithTheLoadLine)
{
    fake.setMode (0, FakeDorvanFarm::Mode::error);
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XNETWORK_FIRMWARE, juce::var (imageOf (4, "abc").get())));
    EXPECT_TRUE (hasLine (log, error (kLine + "error loading device firmware!")));
    // The read-back is not tried once the upload has failed.
    EXPECT_EQ (countOf (framesFrom (0), ESC + "DownloadFile "), 0u);
    EXPECT_TRUE (setThroughout (probe.takePushFlags()));
    EXPECT_FALSE (proxy->XisPushInProgress());
}

TEST_F (DorvanProxyTest, ARunNamesTheFixedPathWhateverTheUploadPath)
{
    PanelPathProxy panel (newRecord().release());
    EXPECT_EQ (panel.XgetFirmwareUploadPath(), "/./Firmware.zip");
    EXPECT_TRUE (panel.XperformRemoteCommand (R::XNETWORK_FIRMWARE, juce::var (imageOf (4, "panel image").get())));
    EXPECT_EQ (fake.file (0, "/./Firmware.zip"), "panel image");
    EXPECT_FALSE (fake.hasFile (0, kUploadPath));
    // The run request still names the path under /root/tmp, where this fake device holds no file,
    // so the two paths are independent of each other.
    EXPECT_TRUE (waitForLastFrame (kRun));
}

// --- device files into local files ------------------------------------------------------------------

class DorvanLocalFileTest : public DorvanProxyTest
{
protected:
    juce::File folder = morixtest::testHome().getChildFile ("logs");
    juce::File local = folder.getChildFile ("device.log");
};

TEST_F (DorvanLocalFileTest, EmptyNamesAndEmptyFilesAreRefused)
{
    fake.setFile (0, "/root/tmp/empty", "");
    // The refusal for a missing name comes before any request, which the empty frame list
    // confirms. An empty or missing device file can be noticed only after asking the device, and
    // then no local file is created.
    EXPECT_FALSE (proxy->xreadDeviceFileToLocalFile ("", local.getFullPathName(), false));
    EXPECT_FALSE (proxy->xreadDeviceFileToLocalFile ("/root/tmp/empty", "", false));
    EXPECT_TRUE (framesFrom (0).empty()) << "nothing asked without names";
    EXPECT_FALSE (proxy->xreadDeviceFileToLocalFile ("/root/tmp/empty", local.getFullPathName(), false));
    EXPECT_FALSE (proxy->xreadDeviceFileToLocalFile ("/root/tmp/missing", local.getFullPathName(), false));
    EXPECT_FALSE (local.exists());
}

TEST_F (DorvanLocalFileTest, TheRuntimeLogReplacesAnOldLocalFile)
{
    ASSERT_TRUE (folder.createDirectory());
    // The old content is longer than the new, so a file overwritten in place and not cut would
    // show leftovers at its end.
    ASSERT_TRUE (local.replaceWithText ("an old log that is longer than the new one"));
    // The length is given because the text holds a zero byte, at which the string would otherwise
    // stop: 7 + 4 + 1 + 3 = 15 bytes.
    fake.setFile (0, "/root/tmp/bernow_runtime.log", std::string ("line 1\nline\0 2\n", 15));
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XFETCH_RUNTIME_LOG, local.getFullPathName()));
    juce::MemoryBlock written;
    ASSERT_TRUE (local.loadFileAsData (written));
    EXPECT_EQ (std::string ((const char*) written.getData(), written.getSize()), std::string ("line 1\nline\0 2\n", 15));
    // The download starts by asking for information about the file, before any of its content.
    EXPECT_EQ (framesFrom (0).front(), ESC + "GetFileInfo /root/tmp/bernow_runtime.log:0" + NUL + CR);
}

TEST_F (DorvanLocalFileTest, WithUnpackingTheArchivesFirstEntryIsWritten)
{
    // An archive of two entries made by the framework, the first compressed.
    const auto zipFile = morixtest::testHome().getChildFile ("two.zip");
    {
        juce::ZipFile::Builder builder;
        juce::String first;
        for (int i = 0; i < 200; ++i)
            first << "entry one, line " << i << "\n";
        // Level 9 compresses this entry, so writing it out needs real unpacking, while level 0
        // merely stores the second. The builder takes ownership of both streams.
        builder.addEntry (new juce::MemoryInputStream (first.toRawUTF8(), first.getNumBytesAsUTF8(), true), 9, "first.txt", {});
        builder.addEntry (new juce::MemoryInputStream ("second", 6, true), 0, "second.txt", {});
        // The stream closes at the end of this block, so the archive is complete on disk before it
        // is read back below.
        juce::FileOutputStream out (zipFile);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    juce::MemoryBlock archive;
    ASSERT_TRUE (zipFile.loadFileAsData (archive));
    fake.setFile (0, "/root/data/backup.zip", std::string ((const char*) archive.getData(), archive.getSize()));

    // What the system's unzip gives for that entry.
    juce::ChildProcess unzip;
    // An independent tool supplies the expected text; with -p it writes just the entry's content
    // to its output.
    ASSERT_TRUE (unzip.start (juce::StringArray { "unzip", "-p", zipFile.getFullPathName(), "first.txt" }, juce::ChildProcess::wantStdOut));
    const auto expected = unzip.readAllProcessOutput();
    // Stops the test if the tool gave no usable output, as comparing with an empty text would
    // prove nothing.
    ASSERT_TRUE (expected.startsWith ("entry one, line 0\n"));

    EXPECT_TRUE (proxy->xreadDeviceFileToLocalFile ("/root/data/backup.zip", local.getFullPathName(), true));
    EXPECT_EQ (local.loadFileAsString(), expected);

    // Without the flag, the archive as downloaded; with it, bytes that are no archive as they are.
    EXPECT_TRUE (proxy->xreadDeviceFileToLocalFile ("/root/data/backup.zip", local.getFullPathName(), false));
    juce::MemoryBlock raw;
    ASSERT_TRUE (local.loadFileAsData (raw));
    EXPECT_TRUE (raw == archive);
    fake.setFile (0, "/root/data/plain", "not a zip");
    EXPECT_TRUE (proxy->xreadDeviceFileToLocalFile ("/root/data/plain", local.getFullPathName(), true));
    EXPECT_EQ (local.loadFileAsString(), "not a zip");
}

TEST_F (DorvanLocalFileTest, ALocalFileThatCannotBeWrittenFailsWithALine)
{
    // The folder the file should go into is a file.
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    fake.setFile (0, "/root/tmp/bernow_runtime.log", "log");
    EXPECT_FALSE (proxy->XperformRemoteCommand (R::XFETCH_RUNTIME_LOG, local.getFullPathName()));
    EXPECT_TRUE (hasLine (log, error ("XDorvanDeviceProxy->xreadDeviceFileToLocalFile: error writing local File:" + local.getFullPathName().toStdString())));
}

// --- the WAN proxy ---------------------------------------------------------------------------------------

TEST_F (DorvanProxyTest, TheWanProxyComesFromTheFactoryAndQueriesTheDevice)
{
    // The factory creates the class by its number. It returns a base pointer that the caller owns,
    // and the released record goes to the new proxy.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (300014, nullptr, newRecord().release()));
    auto* wan = dynamic_cast<XDorvanWanDeviceProxy*> (made.get());
    ASSERT_NE (wan, nullptr);
    EXPECT_EQ (wan->XgetDeviceID()->XgetName(), "Fake");

    // The query goes to the control port by address; its reply reaches the service's listeners.
    EXPECT_TRUE (wan->XperformRemoteCommand (R::XWAN_DEVICE_INFO));
    EXPECT_EQ (framesFrom (0), std::vector<std::string> { devInfo });
    // The listener is told once, with the id of the device that answered.
    EXPECT_EQ (t->listener.count ("6 " + std::to_string (record().XgetDeviceID())), 1);
    EXPECT_TRUE (log.levelAndTextLines (true).empty());

    // A silent device: logged, still true.
    fake.setMode (0, FakeDorvanFarm::Mode::silent);
    // Shortened so that the silent device does not hold up the test for the full reply time.
    t->service.XgetControlClient()->XsetReplyTimeout (200);
    EXPECT_TRUE (wan->XperformRemoteCommand (R::XWAN_DEVICE_INFO));
    EXPECT_TRUE (hasLine (log, error ("XDorvanService::XsendWanDeviceInfoQueryRequest: Error getting device info from device")));

    // Another family's record: false, nothing sent.
    XDorvanWanDeviceProxy other (new XHalvorinDeviceID());
    const auto before = frameCount();
    EXPECT_FALSE (other.XperformRemoteCommand (R::XWAN_DEVICE_INFO));
    EXPECT_EQ (frameCount(), before);

    // REMOTE through the WAN class.
    wan->XsetRemoteDevice (true);
    EXPECT_TRUE (wan->XisRemoteDevice());
}

// The first query finds the record with its proper id and posts nothing. After the id is set to 99
// the same query posts one change.
TEST_F (DorvanProxyTest, AWanRecordThatHadTheUncheckedIdPostsAChange)
{
    struct Changes : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;
    proxy->addChangeListener (&changes);
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XWAN_DEVICE_INFO));
    // Change messages are delivered through the message loop, so it has to run for a while before
    // the count means anything, also when no change is expected.
    morixtest::runMessageLoopFor (40);
    EXPECT_EQ (changes.count, 0);

    record().XsetDeviceID (99);
    EXPECT_TRUE (proxy->XperformRemoteCommand (R::XWAN_DEVICE_INFO));
    morixtest::runMessageLoopFor (40);
    EXPECT_EQ (changes.count, 1);
    // The proxy outlives this local listener, so it must be removed before it goes out of scope.
    proxy->removeChangeListener (&changes);
}
