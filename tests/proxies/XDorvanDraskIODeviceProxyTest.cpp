// The wall-panel I/O proxy against the fake device: the default design per
// model, the netlist-only check with the default netlist put back and alert
// 128, the netlist-only push, the one multiple read of read mode 1, the
// Bluetooth/USB/amplifier reads and the USB recovery types.
#include "DorvanPushFixture.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "proxies/XDraskDefaultDesigns.h"
#include "net/FirmwareTestSupport.h"
#include "support/TestEnvironment.h"

namespace dorvandraskiodeviceproxytest
{

using namespace dorvanpushtest;
using R = XRemoteCommands;

namespace
{
    // The three wall-panel devices share boot id 0x6121 and differ only in ID and name, so the
    // tests can tell the models apart by name alone. The amplifier is missing from this list
    // because the constructor of DraskTest loads it from the shipped library.
    const std::string models = "    <DEFINITION ID=\"245210\" NAME=\"DRASK-MODEL\" BOOT_ID=\"0x6121\" CPU_FW=\"1.0\"/>\n";
    const std::string devices =
        "    <DEFINITION ID=\"701970\" NAME=\"DRASK-IO-XLR\" BOOT_ID=\"0x6121\"/>\n"
        "    <DEFINITION ID=\"701971\" NAME=\"DRASK-IO-USB\" BOOT_ID=\"0x6121\"/>\n"
        "    <DEFINITION ID=\"701972\" NAME=\"DRASK-IO-BT\" BOOT_ID=\"0x6121\"/>\n";

    const std::string kDraskCheck = "XDorvanDraskIODeviceProxy->xcheckDSPDeviceOnlineAction: ";
    const std::string kDraskPush = "XDorvanDraskIODeviceProxy->xloadDeviceNetlistPresetSchematic: ";

    // The cast gives null when the library has no definition of that name or holds one of another
    // type. makeDrask relies on that null to fall back to the first panel model.
    XDorvanDeviceDefinition* definitionOf (const std::string& name)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (juce::String (name)));
    }

    // An unknown resource name yields an empty string instead of an error.
    // EveryDefaultDesignResourceLoadsAsAOneCoreNetlist therefore asserts that the strings are not
    // empty; the other tests compare against the same names.
    std::string resourceBytes (const char* name)
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource (name, size);
        return data != nullptr ? std::string (data, (size_t) size) : std::string();
    }
}

// Each test builds its proxy with makeDrask, acts on it, and then reads back what the fake device
// holds, which frames it received and what the log says. The placeholder switch is static state
// shared by all proxies, so it is set in the constructor and put back in TearDown.
class DraskTest : public DorvanPushTest
{
protected:
    // The wall-panel models are made up here; the amplifier is the shipped
    // library's. The shipped default designs are placeholders, taken as the
    // devices' own by these tests unless a test says otherwise.
    DraskTest()
    {
        // The definitions member is constructed before this body runs, so the made-up models are
        // in place before the shipped library is loaded.
        EXPECT_TRUE (XDefinitionLibraryManager::getInstance()->XgetLibrary (XDefinitionLibraryManager::Member::dorvanDevice)
                         .XloadLibraryXML ("BernowDorvanDeviceComponentConf_xml"));
        XDraskDefaultDesigns::XacceptPlaceholders (true);
    }

    void TearDown() override
    {
        // The order matters: work still waiting in the pool could use the proxy, so the pool is
        // drained first, then the probe lets go of the proxy, and only then is the proxy
        // destroyed. The base fixture goes last because the proxy works with what it set up.
        EXPECT_TRUE (morixtest::drainProxyPool());
        probe.watch (nullptr);
        drask.reset();
        XDraskDefaultDesigns::XacceptPlaceholders (false);
        DorvanPushTest::TearDown();
    }

    // A proxy of the model with the definition of the model's name (the
    // first model's for a name without one).
    void makeDrask (const std::string& model)
    {
        // A test may call this several times, as the loop over all models does. The probe has to
        // drop the old proxy before that one is destroyed, or it would keep a dangling pointer.
        probe.watch (nullptr);
        drask.reset();
        // The model name goes into the record before the proxy is built from it, as the proxy
        // picks its model by that name. release() hands the record over, so from then on the tests
        // reach it through the proxy with draskRecord.
        auto record = newRecord();
        record->XsetModelName (model);
        drask = std::make_unique<XDorvanDraskIODeviceProxy> (record.release());
        drask->XobjectInitialize();
        probe.watch (drask.get());
        auto* definition = definitionOf (model);
        drask->XsetDeviceDefinitionCache (definition != nullptr ? definition : definitionOf ("DRASK-IO-XLR"));
    }

    // The pointer is null until makeDrask has run, so a test must call that before this function,
    // alert128 or pushDrask. It returns the proxy's own record, not a copy, so flags set here are
    // seen by the next check.
    XDorvanDeviceID& draskRecord() { return *dynamic_cast<XDorvanDeviceID*> (drask->XgetDeviceID()); }
    // Masks out the one alert bit, so other flags, such as the one for a failed push, do not
    // change the answer.
    bool alert128() { return (draskRecord().XgetStateFlags() & XDorvanDraskIODeviceProxy::XALERT_NOT_DEFAULT_NETLIST) != 0; }

    // Sends a whole design through the same remote command entry as the program does. XPUSH_DESIGN
    // skips a netlist the device already runs, while XPUSH_DESIGN_FORCED sends it anyway, so tests
    // that need a real transfer use the forced command.
    bool pushDrask (const Design& d, int command, const juce::String& name)
    {
        // The arguments are positional: netlist, schematic, preset, config, a flag, the device
        // name and a last string. The schematic is passed although this proxy does not send it,
        // which lets a test show that it stays off the device.
        return drask->XperformRemoteCommand (command, juce::var (d.netlist.get()), juce::var (d.schematic.get()),
                                             juce::var (d.preset.get()), juce::var (d.config.get()), juce::var (false),
                                             juce::var (name), juce::var (juce::String()));
    }

    // Declared before drask, so it is constructed earlier and destroyed later than the proxy that
    // uses its definitions.
    Definitions definitions { models, {}, devices };
    std::unique_ptr<XDorvanDraskIODeviceProxy> drask;
};

TEST_F (DraskTest, EveryDefaultDesignResourceLoadsAsAOneCoreNetlist)
{
    std::set<juce::String> hashes;
    for (const auto* base : { "TuvelXLR", "TuvelUSB", "TuvelBT", "PirelAmp" })
    {
        SCOPED_TRACE (base);
        // The pointer from toRawUTF8 belongs to a temporary string. That string lives until the
        // end of the full expression, so the pointer is valid for the whole call but must not be
        // stored.
        const auto netlist = resourceBytes ((juce::String (base) + "_Netlist_dat").toRawUTF8());
        const auto schematic = resourceBytes ((juce::String (base) + "_Schematic_xml").toRawUTF8());
        ASSERT_FALSE (netlist.empty());
        ASSERT_FALSE (schematic.empty());
        XDSPDorvanNetlist loaded;
        loaded.XinitializeNetlistHeader (4660, 1);
        ASSERT_TRUE (loaded.XloadFromMemoryBuffer (netlist.data(), netlist.size()));
        // Equal sizes mean the netlist accounts for every byte of the resource, with no cut-off
        // end and no trailing bytes.
        EXPECT_EQ (loaded.XgetUsedSize(), netlist.size());
        hashes.insert (loaded.XgenerateHash());
        hashes.insert (XUtility::XgetMD5String (schematic.data(), schematic.size()));
    }
    // Four designs give one netlist hash and one schematic hash each, 4 x 2 = 8. The set drops
    // duplicates, so two models sharing a netlist or a schematic by mistake would leave fewer than
    // eight.
    EXPECT_EQ (hashes.size(), 8u);
}

TEST_F (DraskTest, DefinitionCacheTakesTheModelsDefaultDesign)
{
    // One row per model name. The three booleans are expected to exclude each other, and the XLR
    // panel and the unknown name have none of them set.
    const struct
    {
        const char* model;
        const char* netlist;   // null: no default design
        const char* schematic;
        bool usb, bluetooth, amplifier;
    } rows[] = {
        { "DRASK-IO-XLR", "TuvelXLR_Netlist_dat", "TuvelXLR_Schematic_xml", false, false, false },
        { "DRASK-IO-USB", "TuvelUSB_Netlist_dat", "TuvelUSB_Schematic_xml", true, false, false },
        { "DRASK-IO-BT", "TuvelBT_Netlist_dat", "TuvelBT_Schematic_xml", false, true, false },
        { "PIREL-AMP", "PirelAmp_Netlist_dat", "PirelAmp_Schematic_xml", false, false, true },
        { "DRASK-IO-XYZ", nullptr, nullptr, false, false, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        // Cleared before the proxy is made, since the line about an unexpected model name is
        // logged while makeDrask runs.
        log.clear();
        makeDrask (row.model);
        EXPECT_EQ (drask->XisUSBModel(), row.usb);
        EXPECT_EQ (drask->XisBluetoothModel(), row.bluetooth);
        EXPECT_EQ (drask->XisAmplifierModel(), row.amplifier);
        if (row.netlist == nullptr)
        {
            // This proxy was given the XLR definition by the fallback in makeDrask and still has
            // no default design. The design therefore follows the model name in the record and not
            // the definition.
            EXPECT_TRUE (hasLine (log, error ("XDorvanDraskIODeviceProxy->XDorvanDraskIODeviceProxy: Unexpected model name : DRASK-IO-XYZ")));
            EXPECT_EQ (drask->XgetDefaultNetlistLength(), 0u);
            EXPECT_TRUE (drask->XgetDefaultNetlistHash().isEmpty());
            continue;
        }
        const auto netlist = resourceBytes (row.netlist);
        const auto schematic = resourceBytes (row.schematic);
        EXPECT_EQ (drask->XgetDefaultNetlistLength(), netlist.size());
        EXPECT_EQ (std::string ((const char*) drask->XgetDefaultNetlist().XgetBuffer(), netlist.size()), netlist);
        EXPECT_EQ (drask->XgetDefaultSchematicSize(), schematic.size());
        EXPECT_EQ (drask->XgetDefaultSchematicHash(), XUtility::XgetMD5String (schematic.data(), schematic.size()));
        EXPECT_FALSE (drask->XgetDefaultNetlistHash().isEmpty());
    }
}

// Walks the whole recovery: the device reports nothing loaded, the check uploads the default
// netlist, writes its hash and size, runs it and clears the alert.
TEST_F (DraskTest, DeviceWithoutNetlistGetsTheDefaultBackAndItRuns)
{
    makeDrask ("DRASK-IO-BT");
    // Size 0 and an empty hash for both netlist and schematic make the device look as if it held
    // no design.
    reportConfig (0, "", 0, "");
    // Set by hand, so that finding it cleared further down shows that the check did it.
    draskRecord().XsetStateFlags (XDorvanDraskIODeviceProxy::XALERT_NOT_DEFAULT_NETLIST, true);
    // The count marks a position in the frames received so far. countFrom looks only behind it, so
    // traffic from setting up the proxy is not counted.
    const auto first = frameCount();
    EXPECT_TRUE (drask->xcheckDSPDeviceOnlineAction (false, false, true));

    EXPECT_EQ (fake.block (0, "/Dev/Netlist"), resourceBytes ("TuvelBT_Netlist_dat"));
    EXPECT_EQ (fake.value (0, "/Dev/Netlist/Hash"), drask->XgetDefaultNetlistHash().toStdString());
    EXPECT_EQ (fake.value (0, "/Dev/Netlist/Size"), std::to_string (drask->XgetDefaultNetlistLength()));
    // The schematic's hash is written to the device even though its content is not uploaded, so
    // the device can still tell which schematic belongs to its netlist.
    EXPECT_EQ (fake.value (0, "/Dev/Schematic/Hash"), drask->XgetDefaultSchematicHash().toStdString());
    // The schematic itself is not sent; the netlist is run; the Bluetooth settings were read.
    EXPECT_EQ (countFrom (first, ESC + "Upload /Dev/Schematic"), 0u);
    EXPECT_EQ (countFrom (first, run ("/Dev/NetlistRun", "1")), 1u);
    EXPECT_GE (countFrom (first, ESC + "Get /CPU/BT/Enable"), 1u);
    EXPECT_FALSE (alert128());
    EXPECT_EQ (draskRecord().XgetNetlistHash(), drask->XgetDefaultNetlistHash());
    // Both flags must be down again once the check returns, as the recovery is a push running
    // inside an online check.
    EXPECT_FALSE (drask->XisPushInProgress());
    EXPECT_FALSE (drask->XisOnlineCheckRunning());
}

// The proxy compares the reported name with its own list of models. If the name in the shipped
// library and that list ever differed, a real amplifier would get the unexpected-model line and no
// default netlist.
TEST_F (DraskTest, TheShippedAmplifierIsTheAmplifierModel)
{
    // The device reports the name its definition carries in the shipped library.
    auto* definition = definitionOf ("PIREL-AMP");
    ASSERT_NE (definition, nullptr);
    EXPECT_EQ (definition->XgetID(), 701200);
    log.clear();
    makeDrask ("PIREL-AMP");
    EXPECT_TRUE (drask->XisAmplifierModel());
    EXPECT_FALSE (hasLine (log, error ("XDorvanDraskIODeviceProxy->XDorvanDraskIODeviceProxy: Unexpected model name : PIREL-AMP")));
    EXPECT_EQ (drask->XgetDefaultNetlistLength(), resourceBytes ("PirelAmp_Netlist_dat").size());
}

TEST_F (DraskTest, APlaceholderDefaultDesignIsNeverSent)
{
    // Turned off before the proxy is made, so the proxy does not take the placeholder at all and
    // its default length is 0 from the start.
    XDraskDefaultDesigns::XacceptPlaceholders (false);
    makeDrask ("PIREL-AMP");
    EXPECT_EQ (drask->XgetDefaultNetlistLength(), 0u);
    reportConfig (0, "", 0, "");
    draskRecord().XsetStateFlags (XDorvanDraskIODeviceProxy::XALERT_NOT_DEFAULT_NETLIST, true);
    // The tests that look for a WARNING or INFO line set this threshold first; those that look for
    // error lines do not need it.
    XUtility::XsetLogThreshold (4);
    const auto first = frameCount();
    // Two checks of an empty device: nothing of a design goes to it, said once.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE (drask->xcheckDSPDeviceOnlineAction (false, false, true)) << i;
    for (const auto* absent : { "Run /Dev/NetlistInit", "SetStr /Dev/ProjectID", "Upload /Dev/Netlist", "Run /Dev/NetlistRun" })
        EXPECT_EQ (countFrom (first, ESC + absent), 0u) << absent;
    const auto lines = log.levelAndTextLines (true);
    // Exactly one line after two checks, so the warning is not repeated with each check of the
    // same proxy.
    EXPECT_EQ (std::count (lines.begin(), lines.end(),
                           "WARNING|" + std::string ("XDorvanDraskIODeviceProxy->xreloadDefaultNetlistSchematic: ")
                               + "no default design available for model PIREL-AMP; nothing sent to the device"),
               1);
    EXPECT_FALSE (fake.hasBlock (0, "/Dev/Netlist"));
    EXPECT_EQ (drask->XgetStatusValue(), 3);
    EXPECT_FALSE (drask->XisPushInProgress());

    // A device with a netlist of its own is not marked as running another than a default it does not have.
    const auto d = design (23);
    // The forced push gives the device a netlist of its own, so the next check has something to
    // find while the proxy still has no default to compare it with.
    ASSERT_TRUE (pushDrask (d, R::XPUSH_DESIGN_FORCED, "Amp"));
    EXPECT_TRUE (drask->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_FALSE (alert128());
}

// Follows the alert through a push, two checks and the return of the default. What decides is the
// netlist the device reports compared with the default one, not who put it there.
TEST_F (DraskTest, PushedDesignSetsAlert128AfterEachCheckAndTheDefaultClearsIt)
{
    makeDrask ("DRASK-IO-XLR");
    const auto d = design (21);
    ASSERT_TRUE (pushDrask (d, R::XPUSH_DESIGN_FORCED, "Wall"));
    EXPECT_EQ (fake.block (0, "/Dev/Netlist"), d.netlistBytes());
    EXPECT_FALSE (fake.hasBlock (0, "/Dev/Schematic"));
    EXPECT_EQ (drask->XgetLocalNetlist().XgetHash(), d.netlist->XgetHash());
    EXPECT_TRUE (alert128());
    for (int i = 0; i < 2; ++i)
    {
        // Lowered by hand before each check, so a raised alert must come from that check and
        // cannot be left over from the push or the round before.
        draskRecord().XsetStateFlags (XDorvanDraskIODeviceProxy::XALERT_NOT_DEFAULT_NETLIST, false);
        EXPECT_TRUE (drask->xcheckDSPDeviceOnlineAction (false, false, false));
        EXPECT_TRUE (alert128());
    }
    // The default is placed straight into the fake device without a push. The stored block and the
    // reported size and hash are changed together, so the device is consistent whichever of them
    // the check reads.
    fake.setBlock (0, "/Dev/Netlist", resourceBytes ("TuvelXLR_Netlist_dat"));
    reportConfig (drask->XgetDefaultNetlistLength(), drask->XgetDefaultNetlistHash().toStdString(), 0, "");
    EXPECT_TRUE (drask->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_FALSE (alert128());
}

TEST_F (DraskTest, UnchangedNetlistOnlySetsTheNameAndReadsValues)
{
    makeDrask ("PIREL-AMP");
    const auto d = design (22);
    // Forced, so that the device certainly runs this netlist before the same design is pushed
    // again.
    ASSERT_TRUE (pushDrask (d, R::XPUSH_DESIGN_FORCED, "First"));
    XUtility::XsetLogThreshold (4);
    const auto first = frameCount();
    ASSERT_TRUE (pushDrask (d, R::XPUSH_DESIGN, "Second"));
    EXPECT_TRUE (hasLine (log, "INFO|" + kDraskPush + "No need to load same netlist to device. Return."));
    // With the same netlist on the device nothing is initialised, uploaded, read back or run
    // again, which means the running design is not interrupted.
    for (const auto* absent : { "Run /Dev/NetlistInit", "Upload /Dev/Netlist", "Run /Dev/NetlistRun", "Download /Dev/Netlist",
                                "Upload /Dev/3rdPartyConfig", "ProjectGroup" })
        EXPECT_EQ (countFrom (first, ESC + absent), 0u) << absent;
    // The new name is still written, so pushing an unchanged design is a way to rename the device.
    EXPECT_EQ (countFrom (first, ESC + "SetStr /Dev/Name:Second"), 1u);
    EXPECT_EQ (drask->XgetStatusValue(), 1);
}

TEST_F (DraskTest, PushFailuresLogTheirTexts)
{
    makeDrask ("DRASK-IO-USB");
    // Each row names the start of the request the fake device refuses and the error line that
    // refusal must leave. progressKept is false in all rows: whichever step fails, the push flag
    // has to come down, or the proxy would look busy for good.
    const struct
    {
        const char* request;
        std::string line;
        bool progressKept;
    } rows[] = {
        { "Upload /Dev/Netlist", error (kDraskPush + "error updating device Netlist!"), false },
        { "Download /Dev/Netlist", error (kDraskPush + "Netlist verification error"), false },
        { "SetStr /Dev/Name", error (kDraskPush + "error setting device name!"), false },
        { "Run /Dev/NetlistRun", error (kDraskPush + "error issuing netlist run command to device!"), false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.request);
        log.clear();
        fake.failOn (0, row.request);
        // Forced, because all rows push the same design and an earlier row may already have left
        // its netlist on the device. An unforced push could then return early without reaching the
        // request that should fail.
        EXPECT_FALSE (pushDrask (design (23), R::XPUSH_DESIGN_FORCED, "Failing"));
        // Lifted after each push, so that just one kind of request fails per row.
        fake.clearFailures (0);
        EXPECT_TRUE (hasLine (log, row.line)) << row.line;
        EXPECT_EQ (drask->XisPushInProgress(), row.progressKept);
        EXPECT_NE (draskRecord().XgetStateFlags() & XDorvanDSPDeviceProxy::XALERT_PUSH_FAILED, 0u);
    }
}

TEST_F (DraskTest, ReadModeOneSendsEveryUsedIdInOneDSPMultipleRead)
{
    makeDrask ("DRASK-IO-XLR");
    // The accessor returns a reference, so this assignment changes the mode itself. It has to
    // happen before the read below, which picks its way of reading by it.
    XProxyModes::XdorvanOnlineCheckMode() = 1;
    auto& manager = XDSPProxyManager::getInstance();
    // One id of the audio part and one of the control part, to show that both kinds travel in the
    // same request.
    const std::string gain = "/DSP/Gain/3/4/0/0/1", logic = "/CTL/Flag/7/5/0/0/1";
    for (const auto& path : { gain, logic })
    {
        const auto id = textId (path);
        ASSERT_NE (id, nullptr);
        auto* proxy = manager.XobtainDSPProxy (deviceId(), id.get());
        ASSERT_NE (proxy, nullptr);
        // The read covers the ids in use, so each proxy is acquired before it.
        proxy->XacquireProxy();
    }
    const auto first = frameCount();
    EXPECT_TRUE (drask->xreadDeviceCurrentValue());
    const auto frames = framesFrom (first);
    // An assertion and not an expectation, because the next lines index the first frame.
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_NE (frames[0].find (gain), std::string::npos);
    EXPECT_NE (frames[0].find (logic), std::string::npos);
}

TEST_F (DraskTest, InformationReadsStoreTheirValuesAndAnnounceThem)
{
    makeDrask ("DRASK-IO-BT");
    fake.setValue (0, "/CPU/BT/BroadcastName", "Lobby");
    fake.setValue (0, "/CPU/BT/ConnectionMode", "2");
    fake.setValue (0, "/CPU/USB/Name", "Desk");
    fake.setValue (0, "/CPU/USB/ID", "17");
    fake.setValue (0, "/CPU/PIREL-AMP/MicName", "Mic");
    fake.setValue (0, "/CPU/PIREL-AMP/Ch3Name", "Three");
    fake.setValue (0, "/CPU/PIREL-AMP/Out2Status", "5");
    fake.setValue (0, "/CPU/PIREL-AMP/TestVol", "-12");
    fake.setValue (0, "/CPU/PIREL-AMP/StartTest", "1");
    // The amplifier's settings as the tabs read them back.
    const auto ampSettings = [&]
    {
        // Five texts and twelve numbers come back through output parameters. They start empty and
        // zero, so a setting the device did not report shows up as such in the comparison.
        juce::String texts[5];
        juce::int32 values[12] {};
        EXPECT_TRUE (drask->XgetIODeviceSettings (texts[0], texts[1], texts[2], texts[3], texts[4], values[0], values[1], values[2],
                                                  values[3], values[4], values[5], values[6], values[7], values[8], values[9],
                                                  values[10], values[11]));
        return std::make_pair (juce::StringArray (texts, 5), std::vector<juce::int32> (values, values + 12));
    };
    const struct
    {
        int command;
        const char* refused;
        std::string line;
        std::function<void()> check;
    } rows[] = {
        { R::XREAD_BLUETOOTH_INFO, "Get /CPU/BT", error ("XDorvanDraskIODeviceProxy->XperformRemoteCommand: Error reading device bluetooth info"),
          [&] { EXPECT_EQ (draskRecord().XgetBluetoothName(), "Lobby"); EXPECT_EQ (draskRecord().XgetBluetoothConnectionMode(), 2); } },
        { R::XREAD_USB_INFO, "Get /CPU/USB", error ("XDorvanDraskIODeviceProxy->XperformRemoteCommand: Error reading device usb info"),
          [&] { EXPECT_EQ (draskRecord().XgetUSBName(), "Desk"); EXPECT_EQ (draskRecord().XgetUSBID(), 17); } },
        { R::XREAD_AMP_INFO, "Get", error ("XDorvanDraskIODeviceProxy->XperformRemoteCommand: Error reading device Amp info"),
          [&]
          {
              const auto [texts, values] = ampSettings();
              // Only five amplifier values were set on the device. MicName lands in text 0,
              // Ch3Name in text 3, Out2Status (5) in number 2, TestVol (-12) in number 10 and
              // StartTest (1) in number 11; the rest keep their empty or zero value. A mix-up of
              // two fields would move one of them.
              EXPECT_EQ (texts, juce::StringArray ({ "Mic", "", "", "Three", "" }));
              EXPECT_EQ (values, (std::vector<juce::int32> { 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, -12, 1 }));
          } },
    };
    ActionRecorder actions (*drask);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.command);
        // Empties the recorder, so the action found after the command belongs to this row.
        actions.take();
        EXPECT_TRUE (drask->XperformRemoteCommand (row.command));
        row.check();
        EXPECT_TRUE (actions.take().contains ("e"));
        log.clear();
        // The check of the stored values ran before this, so the same command can now be made to
        // fail without disturbing it.
        fake.setMode (0, FakeDorvanFarm::Mode::error);
        EXPECT_FALSE (drask->XperformRemoteCommand (row.command));
        fake.setMode (0, FakeDorvanFarm::Mode::normal);
        EXPECT_TRUE (hasLine (log, row.line)) << row.line;
    }
    // A failed read leaves the settings read before.
    EXPECT_EQ (ampSettings().first[0], "Mic");
}

TEST_F (DraskTest, RecoveryTypesTenToThirteenWriteTheirBootIdAndFourteenIsRefused)
{
    makeDrask ("DRASK-IO-XLR");
    // A recovery file: CRC-32 of the rest, boot id, then block 1.
    std::string file (6 + 0x42010, '\0');
    // In the file header the boot id stands high byte first: 0x61, 0x21 for 0x6121.
    file[4] = 0x61;
    file[5] = 0x21;
    XUtility::XinitializeCRC32Table();
    // The sum starts at byte 4, leaving out its own four bytes, and covers the boot id. It must
    // therefore be calculated after the id is filled in and after the table is initialised.
    const auto crc = XUtility::XcalculateCRC32 (file.data() + 4, (int) file.size() - 4);
    // Stored high byte first: byte 0 takes the sum shifted by 24, byte 3 by 0.
    for (int b = 0; b < 4; ++b)
        file[(size_t) b] = (char) (crc >> (24 - 8 * b));

    for (int type = 10; type <= 14; ++type)
    {
        SCOPED_TRACE (type);
        // A new image for each type, since the upload writes the boot id into the image's own
        // buffer and a reused one would carry the id of the round before.
        XDorvanRecoveryFirmware::Ptr image (new XDorvanRecoveryFirmware (type));
        ASSERT_TRUE (image->XloadRecoveryData (4, file.data(), file.size()));
        image->XsetFirmwareFilePath ("/dev/null-port");
        log.clear();
        // The image is too short for the panel's flash, so the upload itself stops before the port.
        EXPECT_FALSE (drask->xloadDeviceUSBFirmware (image.get()));
        int size = 0;
        const auto* data = image->XgetBufferData (0, size);
        ASSERT_GE (size, 0x42002);
        // In the block the id stands low byte first, the reverse of the file header. For type 12
        // the bytes are 0x23 and 0x61, read as 0x6123.
        const int bootId = data[0x42000] | (data[0x42001] << 8);
        if (type == 14)
        {
            EXPECT_TRUE (hasLine (log, error ("XDorvanDraskIODeviceProxy::xloadDeviceUSBFirmware: Invalid recovery type! Operation aborted")));
            // The refused type leaves the zeros of the file untouched, so the type is checked
            // before anything is written.
            EXPECT_EQ (bootId, 0);
        }
        else
        {
            // Type 10 gives 0x6121 itself and each further type one more, up to 0x6124 for type
            // 13.
            EXPECT_EQ (bootId, 0x6121 + (type - 10));
        }
        EXPECT_FALSE (draskRecord().XisUpgrading());
        EXPECT_FALSE (drask->XisUSBUpgradeBusy());
    }
}

// Both a recovery image and a null pointer are turned down silently. XDorvanDeviceProxy, in
// contrast, logs a line for a null image.
TEST_F (DraskTest, FirmwareOtherThanTheFamilysPackagesIsRefusedWithoutALine)
{
    makeDrask ("DRASK-IO-XLR");
    XDorvanRecoveryFirmware::Ptr other (new XDorvanRecoveryFirmware (10));
    log.clear();
    const auto first = frameCount();
    EXPECT_FALSE (drask->xloadDeviceFirmware (other.get()));
    EXPECT_FALSE (drask->xloadDeviceFirmware (nullptr));
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
    EXPECT_TRUE (framesFrom (first).empty());
}

TEST_F (DraskTest, FirmwareSendsTheImagesWhoseVersionsDifferWithTheirUpgradeType)
{
    makeDrask ("DRASK-IO-BT");
    const std::string cpu = "/root/tmp/Firmware.zip", main = "/root/tmp/board/mainboard.xfw", panel = "/root/tmp/board/frontpanel.bin";
    // A package of the Bluetooth model (hardware 0x6121): CPU, main board and front panel entries.
    const auto packageOf = [] (const juce::String& mainVersion, const juce::String& panelVersion)
    {
        const auto key = [] (int k) { return juce::String (XUtility::XFIRMWARE_KEY_PREFIXES[k]); };
        const auto cpuZip = firmwaretest::zipOf ({ { "cpu.img", firmwaretest::makeImage (0x6121, 64) } });
        const std::vector<std::pair<juce::String, juce::MemoryBlock>> entries {
            { key (XUtility::XFIRMWARE_KEY_TUVEL) + "3.0.zip", cpuZip },
            { key (XUtility::XFIRMWARE_KEY_TUVEL_BT_MAINBOARD) + mainVersion + ".xfw", firmwaretest::bytesOf ("main board") },
            { key (XUtility::XFIRMWARE_KEY_BM83) + panelVersion + ".bin", firmwaretest::bytesOf ("front panel") } };
        XDorvanFirmware::Ptr package (new XDorvanFirmware());
        juce::String error;
        EXPECT_TRUE (package->XcheckFirmwareEntryNames (0x6121, { entries[0].first, entries[1].first, entries[2].first }, error)) << error;
        EXPECT_TRUE (package->XloadFirmwarePackageData (0x6121, 4, 2, firmwaretest::zipOf (entries)));
        return package;
    };
    // The CPU image goes out in every row. Type 1 stands for the CPU alone; otherwise the main
    // board counts 2 and the front panel 4, so both together give 2 + 4 = 6.
    const struct
    {
        const char* mainVersion;
        const char* panelVersion;
        std::vector<std::string> paths;
        int type;
    } rows[] = {
        { "2.0", "5", { cpu }, 1 },
        { "2.1", "5", { cpu, main }, 2 },
        { "2.0", "6", { cpu, panel }, 4 },
        { "2.1", "6", { cpu, main, panel }, 6 },
    };
    // One string holds both installed versions, main board 2.0 and front panel 5. A row with the
    // same version leaves that image out.
    draskRecord().XsetMainVersion ("2.0-5");
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.mainVersion) + " " + row.panelVersion);
        // A successful upgrade leaves the push flag set, as the end of the loop checks, so it is
        // lowered by hand before the next one.
        drask->XsetPushInProgress (false);
        const auto package = packageOf (row.mainVersion, row.panelVersion);
        const auto first = frameCount();
        EXPECT_TRUE (drask->xloadDeviceFirmware (package.get()));
        EXPECT_TRUE (waitForLastFrame (setStr ("/Dev/FirmwareRun", std::to_string (row.type))));
        std::vector<std::string> paths;
        // Collects the paths in a fixed order, so the comparison shows which images were sent but
        // not in which order.
        for (const auto* path : { cpu.c_str(), main.c_str(), panel.c_str() })
            if (countFrom (first, ESC + "UploadFile " + path) > 0)
                paths.push_back (path);
        EXPECT_EQ (paths, row.paths);
        EXPECT_TRUE (drask->XisPushInProgress());
    }

    // A read-back that differs: the front panel's text with the position.
    log.clear();
    fake.damageAfterUpload (0, panel, 0);
    const auto first = frameCount();
    // Main version 2.0 matches the device and panel version 7 does not, so the front panel image
    // is sent and its damaged first byte is found.
    EXPECT_FALSE (drask->xloadDeviceFirmware (packageOf ("2.0", "7").get()));
    // The panel data starts with 'f', which is 102, and the fake device turns it into 102 ^ 0x5A =
    // 60. Both are expected as plain numbers in the line.
    EXPECT_TRUE (hasLine (log, error ("XDorvanDraskIODeviceProxy::xloadDeviceFirmware: Front Panel FW Validation error at positoin :0 value:"
                                      + std::to_string ((int) (juce::uint8) 'f') + " device value:"
                                      + std::to_string ((int) (juce::uint8) ('f' ^ 0x5A)))));
    EXPECT_EQ (countFrom (first, ESC + "SetStr /Dev/FirmwareRun"), 0u);
    // Unlike after a success, the flag is lowered here, so a failed upgrade can be tried again.
    EXPECT_FALSE (drask->XisPushInProgress());
}

} // namespace dorvandraskiodeviceproxytest
