// The current-family DSP proxy's definition cache and main-board version
// alert, its one-argument commands (preset recall, device files, sampling
// rate) and the firmware upgrade of a processor's packages.
#include "DorvanDSPProxyFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/FirmwareTestSupport.h"
#include "net/XDorvanFirmware.h"
#include "support/TestEnvironment.h"

namespace dorvandspdeviceproxyfirmwaretest
{

using namespace dorvandsptest;
using R = XRemoteCommands;

namespace
{
    // BOOT_ID links these entries to the device entries below, and CPU_FW is the version a
    // device's main board is measured against: 6.0 for 0x5020 and 4.1 for 0x5021. The alert and
    // upgrade tables further down are built on these two numbers, so changing one changes their
    // expected results.
    const std::string models =
        "    <DEFINITION ID=\"245200\" NAME=\"DVN-MODEL\" BOOT_ID=\"0x5020\" CPU_FW=\"6.0\"/>\n"
        "    <DEFINITION ID=\"245201\" NAME=\"DVN-MODEL-2\" BOOT_ID=\"0x5021\" CPU_FW=\"4.1\"/>\n";
    // DVN-1 and DVN-2 find their model through BOOT_ID. DVN-0 carries none, which gives the tests
    // a device with no model version to compare and no hardware type for a firmware package.
    const std::string devices =
        "    <DEFINITION ID=\"701960\" NAME=\"DVN-1\" BOOT_ID=\"0x5020\"/>\n"
        "    <DEFINITION ID=\"701961\" NAME=\"DVN-2\" BOOT_ID=\"0x5021\"/>\n"
        "    <DEFINITION ID=\"701962\" NAME=\"DVN-0\"/>\n";

    // Both prefixes are joined to message texts to form expected log lines, so the colon and the
    // closing space are part of the match.
    const std::string kCache = "XDorvanDSPDeviceProxy::XsetDeviceDefinitionCache: ";
    const std::string kFirmware = "XDorvanDSPDeviceProxy::xloadDeviceFirmware: ";

    // The cast gives null when the library's entry is of another class. The tests pass the pointer
    // on without checking it, so a name used here has to exist in the device table above.
    XDorvanDeviceDefinition* definitionOf (const char* name)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (juce::String (name)));
    }

    // Builds the same bytes on each call, so the read-back test can take the expected first byte
    // from a new call.
    juce::MemoryBlock mainBoardImage() { return firmwaretest::bytesOf ("main board image bytes"); }

    // A package of the hardware type whose main-board entry has the version.
    XDorvanFirmware::Ptr packageOf (juce::uint16 hardware, int packageType, const juce::String& mainVersion)
    {
        const juce::String cpuKey = "dorvan_unified_v";
        // The entry name carries both hardware and version. For 0x5020 and "7.0" the package holds
        // dorvan_unified_v3.0.zip and dorvan_kx_main_v7.0.xfw; any other hardware number gets the
        // dorvan_hv2_v name.
        const juce::String mainKey = hardware == 0x5020 ? "dorvan_kx_main_v" : "dorvan_hv2_v";
        // The CPU entry is a zip of its own inside the outer package zip, while the main-board
        // entry is stored as plain bytes.
        const auto cpuZip = firmwaretest::zipOf ({ { "cpu.img", firmwaretest::makeImage (hardware, 64) } });
        const std::vector<std::pair<juce::String, juce::MemoryBlock>> entries {
            { cpuKey + "3.0.zip", cpuZip }, { mainKey + mainVersion + ".xfw", mainBoardImage() } };
        XDorvanFirmware::Ptr package (new XDorvanFirmware());
        juce::String error;
        // The names checked here are the same ones zipped below, in the same order. EXPECT is used
        // because a fatal ASSERT cannot appear in a function that returns a value; a failed step
        // is reported and the package is still returned.
        EXPECT_TRUE (package->XcheckFirmwareEntryNames (hardware, { entries[0].first, entries[1].first }, error)) << error;
        EXPECT_TRUE (package->XloadFirmwarePackageData (hardware, 4, packageType, firmwaretest::zipOf (entries)));
        return package;
    }

    XDorvanFirmware::Ptr fileOf (int packageType, const juce::String& content)
    {
        XDorvanFirmware::Ptr package (new XDorvanFirmware());
        // Both loaders take a path, so the content has to be on disk before either is called.
        const auto path = firmwaretest::writeTestFile ("component.bin", firmwaretest::bytesOf (content)).getFullPathName();
        juce::String error;
        // Type 7 goes through the raw loader, which also gets the error text. Other types go
        // through the I/O loader, which receives the type so that the package knows which card it
        // is for.
        if (packageType == 7)
            EXPECT_TRUE (package->XloadRawFirmwareFile (path, 7, error));
        else
            EXPECT_TRUE (package->XloadIOFirmwareFile (packageType, path));
        return package;
    }

    // The device paths of the uploads since the first frame, in order, once each.
    std::vector<std::string> uploadedPaths (const std::vector<std::string>& frames)
    {
        std::vector<std::string> paths;
        const std::string start = ESC + "UploadFile ";
        for (const auto& f : frames)
            if (f.compare (0, start.size(), start) == 0)
            {
                // The path is the text between the command and the bracket that follows it.
                // Without a bracket, find gives npos, the length becomes huge and substr simply
                // takes the rest of the frame.
                const auto path = f.substr (start.size(), f.find ('[') - start.size());
                // Only neighbouring repeats are merged, so a file sent in several frames counts
                // once. Frames for A, A, B, A give A, B, A, which means a return to an earlier
                // file still shows up in the comparison.
                if (paths.empty() || paths.back() != path)
                    paths.push_back (path);
            }
        return paths;
    }
}

class DorvanDSPDefinitionTest : public DorvanDSPTest
{
protected:
    // No middle table is needed by these tests. As a member of the derived class, the library is
    // built after the base fixture's constructor and before the test body, so definitionOf can be
    // called from the first line of a test.
    Definitions definitions { models, {}, devices };
};

TEST_F (DorvanDSPDefinitionTest, MissingCachesClearTheRecordsHashes)
{
    // The record claims two hashes while no cache file has been written in this test. A hash
    // without matching local data must not survive, or the device's design would be taken as
    // known.
    dspRecord().XsetNetlistHash ("NH");
    dspRecord().XsetSchematicHash ("SH");
    dsp->XsetDeviceDefinitionCache (definitionOf ("DVN-1"));
    EXPECT_EQ (dspRecord().XgetNetlistHash(), "");
    EXPECT_EQ (dspRecord().XgetSchematicHash(), "");
    for (const auto& line : { kCache + "netlist local cache and hash mismatch. Device : Fake", kCache + "clearing device ID netlist hash value",
                              kCache + "schematic local cache and hash mismatch. Device : Fake",
                              kCache + "clearing device ID schematic hash value", kCache + "Error loading preset local cache" })
        EXPECT_TRUE (hasLine (log, error (line))) << line;
}

TEST_F (DorvanDSPDefinitionTest, CachesWrittenByTheCheckAreLoadedWhenTheyMatch)
{
    const auto slot = presetSlot (dspRecord().XgetDeviceID(), 3, 9);
    putDesign (std::string (9000, 'n'), "<SCHEMATIC/>", { { 3, slot } });
    // This check reads the design from the fake device and leaves the cache files behind. The
    // second proxy below depends on them, so the test stops here if it fails.
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, true));
    const auto netlistHash = dsp->XgetLocalNetlist().XgetHash();

    // A new proxy of the same device whose record holds the device's hashes.
    auto record = newRecord();
    // The netlist hash, schematic hash and schematic size are copied because the caches are
    // accepted by comparing with them. No preset hash is copied, so the value expected for slot 3
    // further down comes from the preset cache.
    record->XsetNetlistHash (netlistHash);
    record->XsetSchematicHash (dspRecord().XgetSchematicHash());
    record->XsetSchematicSize (dspRecord().XgetSchematicSize());
    // The proxy receives the released pointer and the local one is null from here on, which is why
    // the record is read back through XgetDeviceID below.
    XDorvanDSPDeviceProxy again (record.release());
    again.XsetDeviceDefinitionCache (definitionOf ("DVN-1"));
    auto* held = dynamic_cast<XDorvanDeviceID*> (again.XgetDeviceID());
    EXPECT_EQ (held->XgetNetlistHash(), netlistHash);
    EXPECT_EQ (held->XgetSchematicHash(), dsp->XgetLocalSchematic().XgetHash());
    EXPECT_EQ (again.XgetDevicePresets()->XgetHash (3), juce::String (slot.hash));
    EXPECT_EQ (schematicCopyOf (again), "<SCHEMATIC/>");
    EXPECT_FALSE (hasLine (log, error (kCache + "clearing device ID netlist hash value")));
    EXPECT_FALSE (hasLine (log, error (kCache + "clearing device ID schematic hash value")));

    // A schematic of another size than the record's is read again.
    auto other = newRecord();
    other->XsetSchematicHash (dspRecord().XgetSchematicHash());
    // The hash is right and the size is off by one. The hash must still be cleared, which shows
    // that a matching hash alone does not make the cached schematic acceptable.
    other->XsetSchematicSize (dspRecord().XgetSchematicSize() + 1);
    XDorvanDSPDeviceProxy mismatched (other.release());
    mismatched.XsetDeviceDefinitionCache (definitionOf ("DVN-1"));
    EXPECT_EQ (dynamic_cast<XDorvanDeviceID*> (mismatched.XgetDeviceID())->XgetSchematicHash(), "");
}

TEST_F (DorvanDSPDefinitionTest, MainBoardAlertFollowsTheModelsVersion)
{
    // The part after a dash does not lower a version: 6.0-3 and 4.1-beta count as reaching 6.0 and
    // 4.1, while 5.2-17 and 4.0.9 fall short. DVN-0 has no model to compare with, so even an empty
    // version raises no alert.
    const struct
    {
        const char* definition;
        const char* mainVersion;
        bool alert;
    } rows[] = { { "DVN-1", "5.2-17", true }, { "DVN-1", "6.0-3", false }, { "DVN-1", "6.1", false },
                 { "DVN-2", "4.0.9", true }, { "DVN-2", "4.1-beta", false }, { "DVN-0", "", false } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.definition) + " " + row.mainVersion);
        // The version has to be in the record before the definition is set, because the comparison
        // happens in that call.
        dspRecord().XsetMainVersion (row.mainVersion);
        ActionRecorder actions (*dsp);
        dsp->XsetDeviceDefinitionCache (definitionOf (row.definition));
        // Bit 32 of the state flags is the alert. The rows share one record, so the second row
        // also proves that the bit set by the first is taken away again.
        EXPECT_EQ ((dspRecord().XgetStateFlags() & 32) != 0, row.alert);
        EXPECT_TRUE (actions.take().contains ("f"));
    }
}

TEST_F (DorvanDSPTest, PresetRecallAndDeviceFiles)
{
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XRECALL_PRESET, juce::var (5)));
    EXPECT_EQ (framesFrom (0).back(), set ("/Dev/CurrentPreset", "5"));

    // Two entries are packed to show which one is delivered: the download expects the content of
    // ProjectFileBackup.xml and nothing of the second file.
    const auto backup = firmwaretest::zipOf ({ { "ProjectFileBackup.xml", firmwaretest::bytesOf ("<PROJECT/>") },
                                               { "second.xml", firmwaretest::bytesOf ("<OTHER/>") } });
    fake.setFile (0, "/root/report", "report text");
    // The length is passed explicitly because zip data can contain zero bytes, which would end a
    // plain C string early.
    fake.setFile (0, "/root/data/ProjectFileBackup.xml", std::string ((const char*) backup.getData(), backup.getSize()));
    fake.setFile (0, "/root/data/VistapConfig.xml", "<VISTAP/>");
    const struct
    {
        int command;
        const char* expected;
    } rows[] = { { R::XDEVICE_FILE_31, "report text" }, { R::XDEVICE_FILE_37, "<PROJECT/>" }, { R::XDEVICE_FILE_38, "<VISTAP/>" } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.command);
        // Each command writes to its own local file, so a result left by one row cannot satisfy
        // the next.
        const auto local = morixtest::testHome().getChildFile ("download-" + juce::String (row.command));
        EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, row.command, juce::var (local.getFullPathName())));
        EXPECT_EQ (local.loadFileAsString(), row.expected);
    }
    fake.failOn (0, "Set /Dev/CurrentPreset");
    EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XRECALL_PRESET, juce::var (6)));
}

TEST_F (DorvanDSPTest, SamplingRateAfterClearingTheDesign)
{
    // Preset 2 is the marker for local design data: it must outlive a refused clear and disappear
    // with an accepted one.
    dsp->XgetDevicePresets()->XenablePreset (2, "P", false);
    dsp->XgetDevicePresets()->XwriteNextPresetValue (2, "/DSP/Gain/3/1/0/0/1", 1);

    // Refused clear: no rate, status 3, presets kept.
    fake.failOn (0, "Run /Dev/ClearData");
    auto first = frameCount();
    auto slept = clock.totalSleptMs();
    EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XSET_SAMPLING_RATE, juce::var (48000)));
    EXPECT_EQ (countFrom (first, ESC + "Set /Dev/SamplingRate"), 0u);
    EXPECT_EQ (dsp->XgetStatusValue(), 3);
    // The fake clock has not moved, so the wait belongs to the accepted clear and is skipped when
    // the device refuses.
    EXPECT_EQ (clock.totalSleptMs(), slept);
    EXPECT_TRUE (dsp->XgetDevicePresets()->XhasPreset (2));

    // Accepted: 3000 ms, then the rate without a reply awaited.
    fake.clearFailures (0);
    slept = clock.totalSleptMs();
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XSET_SAMPLING_RATE, juce::var (48000)));
    EXPECT_EQ (clock.totalSleptMs() - slept, 3000);
    // The command returns without waiting for a reply, so the frame may reach the fake device a
    // little later and has to be waited for.
    EXPECT_TRUE (waitForLastFrame (set ("/Dev/SamplingRate", "48000")));
    EXPECT_FALSE (dsp->XgetDevicePresets()->XhasPreset (2));
}

TEST_F (DorvanDSPDefinitionTest, FirmwarePackagesByTypeHardwareAndVersion)
{
    const std::string cpu = "/root/tmp/Firmware.zip", main = "/root/tmp/board/mainboard.xfw", io = "/root/tmp/board/io-fp.xfw",
                      all = "/root/tmp/board/io.zip";
    const std::string noRequest;
    // The request carries the type as text. It can differ from the package's own type when part of
    // the package is left out.
    const auto setType = [] (int type) { return setStr ("/Dev/FirmwareRun", std::to_string (type)); };
    // A type 2 package asks for type 2 only when its main-board image is usable. With the board at
    // 7.0 already, or at 5.9 under the model's 6.0, the image is dropped and type 1 is requested.
    // Below device version 4.1.0 a CPU package is still run by its path, and the other kinds are
    // refused before any upload.
    const struct
    {
        const char* name;
        const char* definition;
        const char* version;
        const char* mainVersion;
        // A function rather than a finished package, so each one is built inside its own row and
        // its assertions are reported under that row's trace.
        std::function<XDorvanFirmware::Ptr()> package;
        bool result;
        std::vector<std::string> paths;
        std::string request;
    } rows[] = {
        { "CPU only", "DVN-1", "4.1.0", "6.0-1", [] { return packageOf (0x5020, 1, "7.0"); }, true, { cpu }, setType (1) },
        { "CPU and main board", "DVN-1", "4.1.0", "6.0-1", [] { return packageOf (0x5020, 2, "7.0"); }, true, { cpu, main }, setType (2) },
        { "main board already current", "DVN-1", "4.1.0", "7.0", [] { return packageOf (0x5020, 2, "7.0"); }, true, { cpu }, setType (1) },
        { "main board too old for images", "DVN-1", "4.1.0", "5.9", [] { return packageOf (0x5020, 2, "7.0"); }, true, { cpu }, setType (1) },
        { "second hardware type", "DVN-2", "4.2", "4.1", [] { return packageOf (0x5021, 2, "4.5"); }, true, { cpu, main }, setType (2) },
        { "main board only", "DVN-2", "4.1.0", "4.1", [] { return packageOf (0x5021, 0, "4.5"); }, true, { main }, setType (0) },
        { "front panel", "DVN-1", "4.1.0", "6.0", [] { return fileOf (3, "front panel"); }, true, { io }, setType (3) },
        { "all I/O cards", "DVN-1", "4.1.0", "6.0", [] { return fileOf (7, "all cards"); }, true, { all }, setType (7) },
        { "older device, CPU", "DVN-1", "4.0.9", "6.0", [] { return packageOf (0x5020, 1, "7.0"); }, true, { cpu },
          run ("/Dev/FirmwareRun", "/root/tmp/Firmware.zip") },
        { "older device, main board", "DVN-2", "4.0.9", "4.1", [] { return packageOf (0x5021, 0, "4.5"); }, false, {}, noRequest },
        { "older device, front panel", "DVN-1", "4.0.9", "6.0", [] { return fileOf (3, "fp"); }, false, {}, noRequest },
        { "older device, all cards", "DVN-1", "4.0.9", "6.0", [] { return fileOf (7, "all"); }, false, {}, noRequest },
        { "no hardware type", "DVN-0", "4.1.0", "6.0", [] { return packageOf (0x5020, 1, "7.0"); }, false, {}, noRequest },
        { "no panel image", "DVN-1", "4.1.0", "6.0", [] { return packageOf (0x5020, 3, "7.0"); }, false, {}, noRequest },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        dspRecord().XsetVersion (row.version);
        dspRecord().XsetMainVersion (row.mainVersion);
        dsp->XsetDeviceDefinitionCache (definitionOf (row.definition));
        // A successful row leaves this flag set. Without the reset, a later row that expects
        // failure would read the earlier row's value.
        dsp->XsetPushInProgress (false);
        const auto package = row.package();
        const auto first = frameCount();
        EXPECT_EQ (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XNETWORK_FIRMWARE, juce::var (package.get())), row.result);
        if (! row.request.empty())
            EXPECT_TRUE (waitForLastFrame (row.request));
        EXPECT_EQ (uploadedPaths (framesFrom (first)), row.paths);
        // Both request forms are added up, so a row that sends the newer and the older form
        // together fails as well as one that sends neither.
        EXPECT_EQ (countFrom (first, ESC + "SetStr /Dev/FirmwareRun") + countFrom (first, ESC + "Run /Dev/FirmwareRun"),
                   row.request.empty() ? 0u : 1u);
        // The flag stays set after success: the device restarts.
        EXPECT_EQ (dsp->XisPushInProgress(), row.result);
        for (const auto& path : row.paths)
            EXPECT_TRUE (fake.hasFile (0, path)) << path;
    }
    // These lines are gathered over the whole table and checked once: the first comes from the
    // rows at 4.0.9, the second from DVN-0, the third from the type 3 package that holds no panel
    // image.
    EXPECT_TRUE (hasLine (log, error (kFirmware + "device firmware older than 4.1.0 cannot run this firmware package!")));
    EXPECT_TRUE (hasLine (log, error (kFirmware + "Invalid Device ID object")));
    EXPECT_TRUE (hasLine (log, error (kFirmware + "Invalid Front Panel or IO card firmware buffer size!")));
}

TEST_F (DorvanDSPDefinitionTest, ReadBackDifferenceStopsBeforeTheUpgradeRequest)
{
    dspRecord().XsetVersion ("4.1.0");
    dspRecord().XsetMainVersion ("6.0");
    dsp->XsetDeviceDefinitionCache (definitionOf ("DVN-1"));
    const struct
    {
        const char* path;
        const char* text;
    } rows[] = { { "/root/tmp/Firmware.zip", "CPU FW" }, { "/root/tmp/board/mainboard.xfw", "Main board" } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.path);
        const auto package = packageOf (0x5020, 2, "7.0");
        // The first byte of the stored file is changed once the upload is complete, so the
        // transfer succeeds and the difference appears on reading back. In the second row the CPU
        // file passes and the main board stops the upgrade.
        fake.damageAfterUpload (0, row.path, 0);
        const auto first = frameCount();
        EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XNETWORK_FIRMWARE, juce::var (package.get())));
        EXPECT_EQ (countFrom (first, ESC + "SetStr /Dev/FirmwareRun"), 0u);
        EXPECT_FALSE (dsp->XisPushInProgress());
        // The logged device value is the sent byte XOR 0x5A. The main-board image starts with 'm',
        // which is 109, so its line reports value 109 and device value 55.
        const auto sent = (int) (std::string (row.path) == "/root/tmp/Firmware.zip" ? *(const juce::uint8*) package->XgetImageData()
                                                                                   : *(const juce::uint8*) mainBoardImage().getData());
        EXPECT_TRUE (hasLine (log, error (kFirmware + row.text + " Validation error at positoin :0 value:" + std::to_string (sent)
                                          + " device value:" + std::to_string (sent ^ 0x5A))));
    }

    // A refused upload stops with its own line.
    fake.failOn (0, "UploadFile");
    // The temporary package lives until the end of the full expression, so it outlasts the command
    // that uses it.
    EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XNETWORK_FIRMWARE, juce::var (packageOf (0x5020, 1, "7.0").get())));
    EXPECT_TRUE (hasLine (log, error (kFirmware + "error loading device firmware!")));
}

TEST_F (DorvanDSPDefinitionTest, OtherImagesGoToTheFamilysUpgrade)
{
    // This image is of a different class from the packages above. The same command then takes the
    // older route: one file, run by its path, with no type request.
    XBernowFirmware::Ptr plain (new XBernowFirmware());
    juce::String message;
    ASSERT_TRUE (plain->XloadFirmwareData (4, firmwaretest::bytesOf ("plain image"), "fw.zip", message));
    dsp->XsetDeviceDefinitionCache (definitionOf ("DVN-1"));
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XNETWORK_FIRMWARE, juce::var (plain.get())));
    EXPECT_TRUE (waitForLastFrame (run ("/Dev/FirmwareRun", "/root/tmp/Firmware.zip")));
    EXPECT_EQ (fake.file (0, "/root/tmp/Firmware.zip"), "plain image");
}

} // namespace dorvandspdeviceproxyfirmwaretest
