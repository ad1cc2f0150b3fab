// The Temra wall panel's proxy against the fake current-family device: the
// two-image network upgrade (CPU image always, main board when its version
// differs) with its refusals and read-back checks, the plain Dorvan upgrade
// for other images, and the USB upgrade's boot id patch and refusals.
#include "DorvanProxyFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/FirmwareTestSupport.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "proxies/XDraskTemraDeviceProxy.h"
#include "proxies/XProxyModes.h"
#include "records/XHalvorinPanelConfig.h"
#include <algorithm>

using namespace dorvanproxytest;
using R = XRemoteCommands;

namespace
{
    // The definitions differ in the boot id: TEMRA-1 carries 0x6120, the id the test images are
    // built with, and TEMRA-0 carries 0, which the network upgrade must refuse.
    const std::string models = "    <DEFINITION ID=\"245220\" NAME=\"TEMRA-MODEL\" BOOT_ID=\"0x6120\" CPU_FW=\"1.0\"/>\n";
    const std::string devices = "    <DEFINITION ID=\"701980\" NAME=\"TEMRA-1\" BOOT_ID=\"0x6120\"/>\n"
                                "    <DEFINITION ID=\"701981\" NAME=\"TEMRA-0\" BOOT_ID=\"0\"/>\n";
    const std::string kCpu = "/root/tmp/Firmware.zip", kMain = "/root/tmp/board/mainboard.xfw";
    const std::string kFirmware = "XDraskTemraDeviceProxy::xloadDeviceFirmware: ";
    const std::string kUSB = "XDraskTemraDeviceProxy::xloadDeviceUSBFirmware: ";

    // Gives null for a definition that is not a XDorvanDeviceDefinition. The lookup only finds the
    // entries above while the fixture's definitions member is alive.
    XDorvanDeviceDefinition* definitionOf (const std::string& name)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (juce::String (name)));
    }

    juce::String key (int k) { return XUtility::XFIRMWARE_KEY_PREFIXES[k]; }

    // A Temra package: the CPU zip and, with a version, a main-board image.
    XDorvanFirmware::Ptr packageOf (const juce::String& mainVersion)
    {
        // The package is a zip within a zip: the CPU image is zipped first, and that zip becomes
        // one entry of the package beside the main-board image.
        const auto cpuZip = firmwaretest::zipOf ({ { "cpu.img", firmwaretest::makeImage (0x6120, 48) } });
        std::vector<std::pair<juce::String, juce::MemoryBlock>> entries { { key (XUtility::XFIRMWARE_KEY_TEMRA) + "3.0.zip", cpuZip } };
        // The version is handed over only as part of the entry name, between prefix and extension:
        // "2.1" gives the prefix followed by "2.1.xfw". The content is the same for every version,
        // so the tests can compare it with a fixed text.
        entries.push_back ({ key (XUtility::XFIRMWARE_KEY_TEMRA_MAINBOARD) + mainVersion + ".xfw", firmwaretest::bytesOf ("main board") });
        XDorvanFirmware::Ptr package (new XDorvanFirmware());
        juce::String error;
        EXPECT_TRUE (package->XcheckFirmwareEntryNames (0x6120, { entries[0].first, entries[1].first }, error)) << error;
        EXPECT_TRUE (package->XloadFirmwarePackageData (0x6120, XBernowFirmware::XFIRMWARE_TYPE_DORVAN, 2, firmwaretest::zipOf (entries)));
        return package;
    }

    // A plain firmware zip of the family: a package without a main-board image (its version empty).
    XDorvanFirmware::Ptr cpuOnly()
    {
        XDorvanFirmware::Ptr package (new XDorvanFirmware());
        juce::String error;
        EXPECT_TRUE (package->XloadFirmwareZipData (XBernowFirmware::XFIRMWARE_TYPE_DORVAN,
                                                    firmwaretest::zipOf ({ { "cpu.img", firmwaretest::makeImage (0x6120, 48) } }), error))
            << error;
        return package;
    }

    // A recovery file of the given first-block size: CRC-32 of the rest, boot id, block 1.
    XDorvanRecoveryFirmware::Ptr recoveryOf (size_t blockSize, const juce::String& port)
    {
        // Bytes 0 to 3 are left for the checksum, 4 and 5 hold the boot id with its high byte
        // first, and the block starts at 6. The 0x11 filler differs from both boot id bytes, so a
        // later patch shows up.
        std::string file (6 + blockSize, '\x11');
        file[4] = 0x61;
        file[5] = 0x20;
        XUtility::XinitializeCRC32Table();
        // The sum covers everything from byte 4, so the boot id has to be in place before this
        // line, and the table has to be initialised first. The result is complemented before it is
        // stored.
        const auto crc = ~XUtility::XcalculateCRC32 (file.data() + 4, (int) file.size() - 4);
        // Stores the high byte first: a sum of 0x12345678 becomes 12 34 56 78.
        for (int b = 0; b < 4; ++b)
            file[(size_t) b] = (char) (crc >> (24 - 8 * b));
        XDorvanRecoveryFirmware::Ptr image (new XDorvanRecoveryFirmware (10));
        EXPECT_TRUE (image->XloadRecoveryData (XDorvanRecoveryFirmware::XKIND_DORVAN, file.data(), file.size()));
        // The serial port travels in the image's file path. An empty string here is how a test
        // asks for an upgrade without a port.
        image->XsetFirmwareFilePath (port);
        return image;
    }

    // Opens the proxy's USB busy flag to the test.
    struct TemraProxy : XDraskTemraDeviceProxy
    {
        using XDraskTemraDeviceProxy::XDraskTemraDeviceProxy;
        using XDraskTemraDeviceProxy::xbeginUSBUpgrade;
        using XDraskTemraDeviceProxy::xendUSBUpgrade;
    };
}

// Runs a Temra proxy on the base fixture's fake device. Frames are counted from an index taken
// before each step, so several steps can share one test and one device.
class TemraTest : public DorvanProxyTest
{
protected:
    void SetUp() override
    {
        DorvanProxyTest::SetUp();
        // The record is given up to the proxy here, and the tests reach it again through
        // temraRecord().
        temra = std::make_unique<TemraProxy> (newRecord().release());
        temra->XobjectInitialize();
        temra->XsetDeviceDefinitionCache (definitionOf ("TEMRA-1"));
        // Main-board versions are compared with this value up to its "-", so "2.0" counts as equal
        // and "2.1" as different.
        temraRecord().XsetMainVersion ("2.0-7");
    }
    void TearDown() override
    {
        // Work still waiting on the proxy pool may use the proxy, so it has to finish before temra
        // is destroyed.
        EXPECT_TRUE (morixtest::drainProxyPool());
        temra.reset();
        DorvanProxyTest::TearDown();
    }

    XDorvanDeviceID& temraRecord() { return *dynamic_cast<XDorvanDeviceID*> (temra->XgetDeviceID()); }

    // Counts the upload frames for one path from index first on. rfind with position 0 matches
    // only at the start of a frame, and the "[" after the path keeps a longer path with the same
    // beginning from being counted.
    size_t uploadsFrom (size_t first, const std::string& path) const
    {
        size_t n = 0;
        for (const auto& f : framesFrom (first))
            n += f.rfind (ESC + "UploadFile " + path + "[", 0) == 0 ? 1 : 0;
        return n;
    }
    size_t countFrom (size_t first, const std::string& start) const
    {
        size_t n = 0;
        for (const auto& f : framesFrom (first))
            n += f.rfind (start, 0) == 0 ? 1 : 0;
        return n;
    }

    // Declared before temra, so the definitions exist before SetUp looks one up and are destroyed
    // only after the proxy that was given a pointer to one.
    Definitions definitions { models, {}, devices };
    std::unique_ptr<TemraProxy> temra;
};

TEST_F (TemraTest, TheMainBoardImageGoesOnlyWhenItsVersionDiffersWithItsUpgradeType)
{
    // The steps count each image twice, once going up and once being read back: the CPU image
    // alone gives 2, both images give 4. The type is the number written to /Dev/FirmwareRun.
    const struct
    {
        const char* mainVersion;
        bool mainBoard;
        int type;
        int steps;
    } rows[] = {
        { "2.0", false, 1, 2 },   // equal to "2.0-7" up to its "-"
        { "2.1", true, 2, 4 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mainVersion);
        // A successful upgrade leaves the flag set, as the last check of the loop expects, so each
        // row has to start by clearing it.
        temra->XsetPushInProgress (false);
        const auto first = frameCount();
        const auto package = packageOf (row.mainVersion);
        EXPECT_TRUE (temra->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XNETWORK_FIRMWARE, juce::var (package.get())));
        EXPECT_TRUE (waitForLastFrame (setStr ("/Dev/FirmwareRun", std::to_string (row.type))));
        EXPECT_GT (uploadsFrom (first, kCpu), 0u);
        EXPECT_EQ (uploadsFrom (first, kMain) > 0, row.mainBoard);
        // The file on the device is compared with the package's image data byte for byte, not just
        // by its length.
        EXPECT_EQ (fake.file (0, kCpu), std::string ((const char*) package->XgetImageData(), (size_t) package->XgetImageSize()));
        if (row.mainBoard)
            EXPECT_EQ (fake.file (0, kMain), "main board");
        EXPECT_EQ (temra->XgetProgressStepTotal(), row.steps);
        EXPECT_TRUE (temra->XisPushInProgress()) << "the device restarts into the upgrade";
    }
}

TEST_F (TemraTest, RefusalsAndReadBackDifferencesLogTheirLinesAndSendNoUpgrade)
{
    // A package without main-board image whose (empty) version differs: nothing is uploaded.
    log.clear();
    auto first = frameCount();
    // The record holds "2.0-7" and the package an empty version. The two differ, so a main-board
    // image is called for, and its missing buffer ends the upgrade before the CPU image is sent.
    EXPECT_FALSE (temra->xloadDeviceFirmware (cpuOnly().get()));
    EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (kFirmware + "Invalid main board firmware buffer size!") });
    EXPECT_TRUE (framesFrom (first).empty());
    EXPECT_FALSE (temra->XisPushInProgress());

    // A device definition with boot id 0, and none at all.
    for (auto* definition : { definitionOf ("TEMRA-0"), (XDorvanDeviceDefinition*) nullptr })
    {
        TemraProxy other (newRecord().release());
        other.XsetDeviceDefinitionCache (definition);
        log.clear();
        EXPECT_FALSE (other.xloadDeviceFirmware (packageOf ("2.1").get()));
        EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (kFirmware + "Invalid Device ID object") });
    }
    // first still dates from the start of the test, so this covers the missing image and both
    // definitions: none of the refusals sent a frame.
    EXPECT_TRUE (framesFrom (first).empty());

    // The damaged byte is XORed with 0x5A on the device. The 'm' of "main board" is 109 and comes
    // back as 55, so the second line ends in "value:109 device value:55". The CPU row leaves the
    // values out, and the lines are therefore compared by their start only.
    const struct
    {
        std::function<void()> arrange;
        std::string line;
    } rows[] = {
        { [&] { fake.damageAfterUpload (0, kCpu, 3); },
          kFirmware + "CPU FW Validation error at positoin :3 value:" },
        { [&] { fake.damageAfterUpload (0, kMain, 0); },
          kFirmware + "Main board Validation error at positoin :0 value:" + std::to_string ((int) 'm') + " device value:"
              + std::to_string ((int) (juce::uint8) ('m' ^ 0x5A)) },
        { [&] { fake.failOn (0, "UploadFile " + kMain); }, kFirmware + "error loading device firmware!" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        row.arrange();
        log.clear();
        temra->XsetPushInProgress (false);
        first = frameCount();
        EXPECT_FALSE (temra->xloadDeviceFirmware (packageOf ("2.1").get()));
        // The failure arranged for this row must be gone before the next one arranges its own.
        fake.clearFailures (0);
        const auto lines = log.levelAndTextLines (true);
        ASSERT_FALSE (lines.empty());
        EXPECT_EQ (lines.back().rfind (error (row.line), 0), 0u) << lines.back();
        EXPECT_FALSE (temra->XisPushInProgress());
        // An image that did not read back as sent must not be started, so no run request may
        // follow any of these failures.
        EXPECT_EQ (countFrom (first, ESC + "SetStr /Dev/FirmwareRun"), 0u);
    }
}

TEST_F (TemraTest, AnUpgradeRequestThatCannotBeSentFailsWithItsLineAndClearsTheFlag)
{
    // Once both images are read back (four transfer ends), the device takes
    // no more connections and the proxy's pooled one is gone.
    const auto copy = newRecord();
    // The probe follows this proxy's transfers and notes its push flag along the way. The notes
    // are read at the end to show that the flag was set during the uploads.
    probe.watch (temra.get());
    // The fourth end is the main board's read-back, after the CPU image up and back and the
    // main-board image up. Acting any earlier would make a transfer fail and not the request under
    // test.
    probe.setHook ([&] (bool end)
    {
        if (end && probe.endsSoFar() == 4)
        {
            // Both steps are needed. With the pooled connection left open the request would still
            // go through, and with the listener running a new connection could be made.
            t->service.XreleaseDeviceTCPConnections (copy.get(), true);
            fake.stopListening (0);
        }
    });
    log.clear();
    const auto first = frameCount();
    EXPECT_FALSE (temra->xloadDeviceFirmware (packageOf ("2.1").get()));

    EXPECT_EQ (fake.file (0, kMain), "main board") << "both images are on the device";
    const auto lines = log.levelAndTextLines (true);
    ASSERT_FALSE (lines.empty());
    EXPECT_EQ (lines.back(), error (kFirmware + "error sending upgrade SETSTR command!"));
    EXPECT_EQ (countFrom (first, ESC + "SetStr /Dev/FirmwareRun"), 0u);
    const auto flags = probe.takePushFlags();
    // std::all_of is true for an empty list, so the list has to be shown to hold something first.
    EXPECT_FALSE (flags.empty());
    EXPECT_TRUE (std::all_of (flags.begin(), flags.end(), [] (bool set) { return set; })) << "set while the images went up";
    EXPECT_FALSE (temra->XisPushInProgress()) << "cleared by the failure";
    // The probe still points at temra, which TearDown destroys, so the watch ends here.
    probe.watch (nullptr);
}

TEST_F (TemraTest, APlainImageTakesTheDorvanUpgradeWithItsRunRequest)
{
    // This is the base firmware type and not a XDorvanFirmware, and that alone sends the upgrade
    // down the plain route. Its run request carries the path of the uploaded file where the
    // two-image upgrade sends a type number.
    XBernowFirmware::Ptr plain (new XBernowFirmware());
    juce::String error;
    ASSERT_TRUE (plain->XloadFirmwareData (XBernowFirmware::XFIRMWARE_TYPE_DORVAN, firmwaretest::bytesOf ("plain"), "f.bin", error));
    const auto first = frameCount();
    EXPECT_TRUE (temra->xloadDeviceFirmware (plain.get()));
    EXPECT_TRUE (waitForLastFrame (run ("/Dev/FirmwareRun", kCpu)));
    EXPECT_EQ (fake.file (0, kCpu), "plain");
    EXPECT_EQ (uploadsFrom (first, kMain), 0u);
    // Unlike the two-image upgrade, the plain one leaves the push flag clear when it succeeds.
    EXPECT_FALSE (temra->XisPushInProgress());
}

TEST_F (TemraTest, TheUSBUpgradePatchesTheBootIdAndRunsTheWallPanelProcedure)
{
    // One byte short of the boot id segment: both lines, nothing patched, nothing held.
    log.clear();
    // The patch writes offsets 0x42000 and 0x42001, so the block needs at least 0x42002 bytes.
    // With 0x42001 the second boot id byte would fall just outside.
    auto tooShort = recoveryOf (0x42001, "/dev/null-port");
    EXPECT_FALSE (temra->xloadDeviceUSBFirmware (tooShort.get()));
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> { error ("XDorvanRecoveryFirmware::XreplaceTemraFirmwareInfo: Invalid data buffer : BootID segment not exists"),
                                           error (kUSB + "Error replacing data to FW file!") }));

    // Not a recovery image, or no port.
    log.clear();
    XBernowFirmware::Ptr plain (new XBernowFirmware());
    EXPECT_FALSE (temra->xloadDeviceUSBFirmware (plain.get()));
    EXPECT_FALSE (temra->xloadDeviceUSBFirmware (recoveryOf (0x42002, {}).get()));
    EXPECT_EQ (log.levelAndTextLines (true), (std::vector<std::string> { error (kUSB + "Null firmware data or null serial port passed in!"),
                                                                         error (kUSB + "Null firmware data or null serial port passed in!") }));

    // Long enough: patched, then the wall-panel procedure (which takes a whole flash image only).
    ActionRecorder actions (*temra);
    log.clear();
    auto image = recoveryOf (0x42002, "/dev/null-port");
    // False is the expected result: the patch succeeds, but 0x42002 is 270,338 bytes, and the
    // wall-panel procedure takes 33,554,432 only. Its own refusal line proves that the call got
    // that far without a serial port being needed.
    EXPECT_FALSE (temra->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XUSB_FIRMWARE, juce::var (image.get())));
    int size = 0;
    const auto* data = image->XgetBufferData (0, size);
    ASSERT_EQ (size, 0x42002);
    // The definition's boot id 0x6120 is written with its low byte first, 20 61, the reverse of
    // the order used at the head of the recovery file.
    EXPECT_EQ (data[0x42000], 0x20);
    EXPECT_EQ (data[0x42001], 0x61);
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { error ("XDorvanDeviceProxy::xprocessDorvanUSBMainIOFirmwareUpgrade: Invalid firmware data or serial port") });
    EXPECT_TRUE (actions.take().contains ("j"));
    // The failed run must give back what it took, both the record's upgrading state and the busy
    // flag, or the next upgrade would be refused.
    EXPECT_FALSE (temraRecord().XisUpgrading());
    EXPECT_FALSE (temra->XisUSBUpgradeBusy());

    // While another upgrade runs: refused after the patch.
    ASSERT_TRUE (temra->xbeginUSBUpgrade());
    log.clear();
    auto second = recoveryOf (0x42010, "/dev/null-port");
    EXPECT_FALSE (temra->xloadDeviceUSBFirmware (second.get()));
    EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (kUSB + "Loading already in progress! Abort!") });
    // The patch comes before the busy check, so the image is changed even though the upgrade is
    // refused.
    EXPECT_EQ (second->XgetBufferData (0, size)[0x42000], 0x20);
    // The refused call must not clear a flag it did not take. The test still holds it and gives it
    // back on the next line.
    EXPECT_TRUE (temra->XisUSBUpgradeBusy());
    temra->xendUSBUpgrade();

    // An image of another kind through command 24: true, nothing done.
    log.clear();
    EXPECT_TRUE (temra->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XUSB_FIRMWARE, juce::var (plain.get())));
    EXPECT_TRUE (log.levelAndTextLines (true).empty());

    // A record of another family.
    TemraProxy other (new XHalvorinDeviceID());
    EXPECT_FALSE (other.xloadDeviceUSBFirmware (recoveryOf (0x42002, "/dev/null-port").get()));
    EXPECT_TRUE (hasLine (log, error (kUSB + "Invalid Device ID object")));
    // Leaving through the record check must not leave the busy flag set either.
    EXPECT_FALSE (other.XisUSBUpgradeBusy());
}

TEST_F (TemraTest, TheKelpoCommandsAndPushAreTheTemras)
{
    XProxyModes::XdorvanDeviceFileCheckMode() = 1;
    // Set before each of the two commands, because the online command clears it and the offline
    // command could not be seen to do so otherwise.
    temra->XsetRuntimeLog (true);
    EXPECT_TRUE (temra->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE));
    EXPECT_FALSE (temra->XhasRuntimeLog());
    EXPECT_EQ (temra->XgetStatusValue(), 1);
    temra->XsetRuntimeLog (true);
    EXPECT_TRUE (temra->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_OFFLINE));
    EXPECT_FALSE (temra->XhasRuntimeLog());

    XHalvorinPanelConfig::Ptr config (new XHalvorinPanelConfig());
    // Three bytes without a terminator: the config is sized data, so only the allocated length
    // counts.
    memcpy (config->XallocateCacheRecordData (3), "<P>", 3);
    config->XsetDeviceID (temraRecord().XgetDeviceID());
    // An older protocol file is placed on the device so that the push has something to remove.
    // Without it, the check for its absence below would prove nothing.
    fake.setFile (0, "/root/data/CustomGenericProtocolConf.xml", "<OLD/>");
    // The third argument becomes the device's name, read back from /Dev/Name at the end.
    EXPECT_TRUE (temra->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XLOAD_PANEL_CONFIG, juce::var (config.get()), juce::var (""),
                                               juce::var ("Wall")));
    EXPECT_TRUE (fake.hasFile (0, "/./ControlPanelConfig.xml"));
    EXPECT_FALSE (fake.hasFile (0, "/root/data/CustomGenericProtocolConf.xml"));
    EXPECT_EQ (fake.value (0, "/Dev/Name"), "Wall");
}
