// The current-family design push (commands 13 and 14) against the fake
// device: what is sent for an unchanged and a forced design, every device
// path with its local source, the failure of each step, the read-back
// checks, the push gate and pushes that overlap.
#include "DorvanPushFixture.h"
#include "proxies/XPushResults.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "support/TestEnvironment.h"
#include <thread>

using namespace dorvanpushtest;

TEST_F (DorvanPushTest, ArgumentsOfAnotherClassAreRefusedAtOnce)
{
    // One valid design supplies all four arguments, so in each case below the replaced argument is
    // the sole reason for refusal.
    const auto d = design (1);
    // A real reference-counted object of an unrelated class. It shows that the class is tested,
    // not merely whether the argument holds an object.
    juce::DynamicObject::Ptr stranger = new juce::DynamicObject();
    const juce::var good[] = { juce::var (d.netlist.get()), juce::var (d.schematic.get()), juce::var (d.preset.get()),
                               juce::var (d.config.get()) };
    // Four positions with three wrong values give twelve calls. The third value is the next
    // argument's object, wrapping at the end: for position 3 it is good[0], the netlist in place
    // of the configuration.
    for (int wrong = 0; wrong < 4; ++wrong)
        for (const auto& bad : { juce::var(), juce::var (stranger.get()), good[(wrong + 1) % 4] })
        {
            SCOPED_TRACE (wrong);
            juce::var args[4] = { good[0], good[1], good[2], good[3] };
            args[wrong] = bad;
            const auto first = frameCount();
            EXPECT_FALSE (dsp->XperformRemoteCommand (XRemoteCommands::XPUSH_DESIGN, args[0], args[1], args[2], args[3], false,
                                                      "n", ""));
            EXPECT_TRUE (framesFrom (first).empty());
            // A refused call must leave no push slot taken, because the slots are counted for all
            // proxies together.
            EXPECT_EQ (XDorvanDSPDeviceProxy::XgetNumRunningPushes(), 0);
        }
}

TEST_F (DorvanPushTest, ForcedPushWritesTheDesignAndRunsTheNetlistLast)
{
    const auto d = design (1);
    // The failure flag is set by hand beforehand, so that finding it cleared at the end is the
    // work of the successful push.
    dspRecord().XsetStateFlags (XDorvanDSPDeviceProxy::XALERT_PUSH_FAILED, true);
    ActionRecorder actions (*dsp);
    const auto first = frameCount();
    ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN_FORCED));
    EXPECT_TRUE (actions.take().contains ("f"));

    const auto frames = framesFrom (first);
    // A blank hash is 32 spaces, not an empty text. It stands on the device while the data is
    // being sent, so a push that breaks off leaves no hash of a complete design there.
    const auto blank = std::string (32, ' ');
    // Gives the index of the first frame with this start, or -1. Only init is tested against -1
    // below: each later index must be larger than the one before it, so a missing frame fails the
    // chain too.
    const auto at = [&] (const std::string& start)
    {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].compare (0, start.size(), start) == 0)
                return (int) i;
        return -1;
    };
    // The blanking information, the data, then the full information.
    const int init = at (run ("/Dev/NetlistInit", "1"));
    const int blanked = at (ESC + "SetStr /Dev/ProjectID:" + NUL + ";/Dev/Netlist/Hash:" + blank);
    const int netlist = at (ESC + "Upload /Dev/Netlist:");
    const int schematic = at (ESC + "Upload /Dev/Schematic:");
    const int full = at (ESC + "SetStr /Dev/ProjectID:PRJ-1" + NUL + ";/Dev/Netlist/Hash:" + d.netlist->XgetHash().toStdString());
    ASSERT_GE (init, 0);
    EXPECT_LT (init, blanked);
    EXPECT_LT (blanked, netlist);
    EXPECT_LT (netlist, schematic);
    EXPECT_LT (schematic, full);
    // The start command has to be the very last frame, after the read-back and the settings, so
    // the device does not run a design that is still being checked.
    EXPECT_EQ (frames.back(), run ("/Dev/NetlistRun", "1"));

    EXPECT_EQ (fake.block (0, "/Dev/Netlist"), d.netlistBytes());
    EXPECT_EQ (fake.block (0, "/Dev/Schematic"), d.schematicBytes());
    EXPECT_EQ (fake.value (0, "/Dev/Schematic/Size"), std::to_string (d.schematic->XgetDataSize()));
    // The identity record takes the design, the cache files are written, the flag 64 goes.
    EXPECT_EQ (dspRecord().XgetNetlistHash(), d.netlist->XgetHash());
    EXPECT_EQ (dspRecord().XgetNetlistSize(), d.netlist->XgetUsedSize());
    EXPECT_EQ (dspRecord().XgetSchematicHash(), d.schematic->XgetHash());
    EXPECT_TRUE (cacheFile (XDeviceCacheFile::kNetlistSuffix).existsAsFile());
    EXPECT_EQ (dspRecord().XgetStateFlags() & XDorvanDSPDeviceProxy::XALERT_PUSH_FAILED, 0u);
    EXPECT_EQ (dsp->XgetStatusValue(), 1);
    EXPECT_FALSE (dsp->XisPushInProgress());
    EXPECT_FALSE (dsp->XisOnlineCheckRunning());
}

TEST_F (DorvanPushTest, UnchangedDesignSendsOnlyWhatAlwaysGoes)
{
    XUtility::XsetLogThreshold (4);
    const auto d = design (2);
    // The forced push puts the design on the device first. The second push then sends identical
    // data, so whatever it still sends does not depend on a change.
    ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN_FORCED));

    int stepTotal = -1;
    // The hook keeps the total from its first call and ignores later ones. It captures a local by
    // reference and is therefore removed straight after the push.
    probe.setHook ([&] (bool) { if (stepTotal < 0) stepTotal = dsp->XgetProgressStepTotal(); });
    const auto first = frameCount();
    ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN, false, "Again"));
    probe.setHook ({});

    EXPECT_TRUE (hasLine (log, "INFO|" + kPush + "No need to load same netlist to device. Return."));
    for (const auto* absent : { "Run /Dev/NetlistInit", "Upload /Dev/Netlist", "Upload /Dev/Schematic", "Upload /Dev/Preset/",
                                "Run /Dev/NetlistRun", "Download /Dev/Netlist" })
        EXPECT_EQ (countFrom (first, ESC + absent), 0u) << absent;
    // These go out even for an unchanged design, each exactly once. The configuration is also
    // downloaded again for its check, while the unchanged netlist is not.
    for (const auto* sent : { "Upload /Dev/3rdPartyConfig", "ProjectGroup /Dev/GroupID", "Set /Dev/Scheduler/Enable:0",
                              "Set /Dev/Controller/Enable:0", "Set /Dev/PowerOnPreset:3", "SetStr /Dev/Name:Again",
                              "Download /Dev/3rdPartyConfig" })
        EXPECT_EQ (countFrom (first, ESC + sent), 1u) << sent;
    EXPECT_EQ (stepTotal, 3);
    EXPECT_EQ (fake.value (0, "/Dev/Name"), "Again");
}

// The device keeps its control connection open, so it is not asked for its
// information again: the name a push gave it is the record's at once, and the
// views hear of it ("d"). A refused name leaves the record's.
TEST_F (DorvanPushTest, TheNameAPushGaveTheDeviceIsTheRecordsAtOnce)
{
    XUtility::XsetLogThreshold (4);
    const auto before = dspRecord().XgetName();
    // If the record already had this name, the comparisons below would pass without the push doing
    // anything.
    ASSERT_NE (before, "Stage Left");
    ActionRecorder actions (*dsp);

    fake.failOn (0, "SetStr /Dev/Name");
    EXPECT_FALSE (push (design (1), XRemoteCommands::XPUSH_DESIGN_FORCED, false, "Stage Left"));
    fake.clearFailures (0);
    // The rest of the design was accepted, but the record follows the name the device confirmed
    // and not the one requested.
    EXPECT_EQ (dspRecord().XgetName(), before);
    EXPECT_FALSE (actions.take().contains ("d"));

    ASSERT_TRUE (push (design (1), XRemoteCommands::XPUSH_DESIGN_FORCED, false, "Stage Left"));
    EXPECT_EQ (fake.value (0, "/Dev/Name"), "Stage Left");
    EXPECT_EQ (dspRecord().XgetName(), "Stage Left");
    EXPECT_TRUE (actions.take().contains ("d"));

    // The same name again: the push succeeds, yet no "d" is reported because the record did not
    // change.
    ASSERT_TRUE (push (design (1), XRemoteCommands::XPUSH_DESIGN, false, "Stage Left"));
    EXPECT_FALSE (actions.take().contains ("d"));
}

TEST_F (DorvanPushTest, EveryDevicePathCarriesItsLocalSource)
{
    const auto id = std::to_string (deviceId());
    // Each row prepares one source, is pushed in full and then looks at one path on the device. An
    // empty arrange means that the plain design already covers the path.
    struct Row
    {
        const char* path;
        std::function<void (Design&)> arrange;   // before the forced push
        std::function<void (const Design&)> check;
    };
    const auto fileIs = [&] (const std::string& path, const std::string& bytes) { EXPECT_EQ (fake.file (0, path), bytes) << path; };
    const auto noFrame = [&] (size_t first, const std::string& start) { EXPECT_EQ (countFrom (first, ESC + start), 0u) << start; };
    // Declared ahead of the table because the row functions capture it by reference. They read the
    // value it has when they run, which the loop sets just before each push.
    size_t first = 0;
    // Block rows compare exact bytes. Group IDs travel as eight bytes each, highest byte first:
    // 0x0102030405060708 becomes 01 to 08 and 0xA0 becomes seven zero bytes and A0, sixteen bytes
    // in all. The two card values of the slot row take four bytes each, eight together.
    const Row rows[] = {
        { "/Dev/NetlistInit", {}, [&] (const Design&) { EXPECT_EQ (countFrom (first, run ("/Dev/NetlistInit", "1")), 1u); } },
        { "/Dev/Netlist", {}, [&] (const Design& d) { EXPECT_EQ (fake.block (0, "/Dev/Netlist"), d.netlistBytes()); } },
        { "/Dev/Schematic", {}, [&] (const Design& d) { EXPECT_EQ (fake.block (0, "/Dev/Schematic"), d.schematicBytes()); } },
        { "design information", {}, [&] (const Design& d)
          {
              EXPECT_EQ (fake.value (0, "/Dev/ProjectID"), "PRJ-7");
              EXPECT_EQ (fake.value (0, "/Dev/Netlist/Hash"), d.netlist->XgetHash().toStdString());
              // The size reported to the device is the used size of the netlist, the same value
              // the identity record takes after a push.
              EXPECT_EQ (fake.value (0, "/Dev/Netlist/Size"), std::to_string (d.netlist->XgetUsedSize()));
              EXPECT_EQ (fake.value (0, "/Dev/Schematic/Hash"), d.schematic->XgetHash().toStdString());
          } },
        { "/Dev/SlotInfo", [] (Design& d) { d.netlist->XaddCardConfig (0x11223344u); d.netlist->XaddCardConfig (7u); },
          [&] (const Design& d) { EXPECT_EQ (fake.block (0, "/Dev/SlotInfo"), std::string ((const char*) d.netlist->XgetCardConfig(), 8)); } },
        { "/Dev/Preset/n", {}, [&] (const Design& d) { EXPECT_EQ (fake.block (0, "/Dev/Preset/5"), d.presetBytes (4)); } },
        { "/Dev/3rdPartyConfig", [] (Design& d) { d.config->XwriteDorvanNextConfigValue ("Gain", 1, 0, 0, 1, 2, 3, "/DSP/Gain/3/1/0/0/1"); },
          [&] (const Design& d) { EXPECT_EQ (fake.block (0, "/Dev/3rdPartyConfig"), std::string ((const char*) d.config->XgetBuffer(), d.config->XgetCapacity())); } },
        { "NetworkLogicConfig.xml", [] (Design& d) { d.netlist->XsetNetworkLogicConfig (0, 0x1122334455667788ull, 9); },
          [&] (const Design& d) { fileIs ("/root/data/NetworkLogicConfig.xml", std::string ((const char*) d.netlist->XgetNetworkLogicConfig(), d.netlist->XgetNetworkLogicConfigSize())); } },
        { "NetworkVoltageConfig.xml", [] (Design& d) { d.netlist->XsetNetworkVoltageConfig (1, 42, 5); },
          [&] (const Design& d) { fileIs ("/root/data/NetworkVoltageConfig.xml", std::string ((const char*) d.netlist->XgetNetworkVoltageConfig(), d.netlist->XgetNetworkVoltageConfigSize())); } },
        { "/Dev/GroupID", [] (Design& d) { d.schematic->XsetDeviceIDList ({ 0x0102030405060708ull, 0xA0ull }); },
          [&] (const Design&) { EXPECT_EQ (fake.block (0, "/Dev/GroupID"), std::string ("\x01\x02\x03\x04\x05\x06\x07\x08\0\0\0\0\0\0\0\xA0", 16)); } },
        { "scheduler.conf", [] (Design& d) { d.netlist->XsetNetlistFlags (0, 1, 0); putDataFile ("systemScheduler.conf", "sched"); },
          [&] (const Design&) { fileIs ("/root/data/scheduler.conf", "sched"); } },
        { "ProjectControlSchematic.xml", [&] (Design& d)
          {
              // The third flag switches the controller files on and the second the scheduler file.
              // Without the flag the local file below would stay unsent.
              d.netlist->XsetNetlistFlags (0, 0, 1);
              putDataFile ("ProjectControlSchematic.xml", "<CTL/>");
              // An old file is placed on the device so that its deletion can be seen; this design
              // allocates no generic protocol data.
              fake.setFile (0, "/root/data/CustomGenericProtocolConf.xml", "old");
          },
          [&] (const Design&)
          {
              fileIs ("/root/data/ProjectControlSchematic.xml", "<CTL/>");
              // No custom protocol in the design: the device's is deleted.
              EXPECT_FALSE (fake.hasFile (0, "/root/data/CustomGenericProtocolConf.xml"));
          } },
        { "CustomGenericProtocolConf.xml", [] (Design& d)
          {
              d.netlist->XsetNetlistFlags (0, 0, 1);
              // The buffer is allocated for exactly the five characters of the text, so no closing
              // zero is copied.
              std::memcpy (d.netlist->XallocateGenericProtocolData (5), "<GP/>", 5);
          },
          [&] (const Design&) { fileIs ("/root/data/CustomGenericProtocolConf.xml", "<GP/>"); } },
        { "LuaDriverCache", [] (Design& d)
          {
              d.netlist->XsetNetlistFlags (0, 0, 1);
              d.netlist->XallocateGenericProtocolData (1)[0] = 'x';
              // The identifiers are separated by two spaces and by a tab, so runs of blanks must
              // not produce empty entries. The middle one has no local file: it is passed over and
              // the push still succeeds.
              d.netlist->XsetLuaDriverList ("4000001  4000002\t4000003");
              putDataFile ("LuaDriverCache/Lua_4000001.xml", "driver one");
              putDataFile ("LuaDriverCache/Lua_4000003.xml", "driver three");
          },
          [&] (const Design&)
          {
              fileIs ("/root/data/LuaDriverCache/Lua_4000001.xml", "driver one");
              fileIs ("/root/data/LuaDriverCache/Lua_4000003.xml", "driver three");
              EXPECT_FALSE (fake.hasFile (0, "/root/data/LuaDriverCache/Lua_4000002.xml"));
          } },
        { "enable flags", [] (Design& d) { d.netlist->XsetNetlistFlags (0, 1, 0); },
          [&] (const Design&)
          {
              // The two switches follow their own flags: the scheduler is on and the controller is
              // explicitly set to 0 rather than left as it was.
              EXPECT_EQ (fake.value (0, "/Dev/Scheduler/Enable"), "1");
              EXPECT_EQ (fake.value (0, "/Dev/Controller/Enable"), "0");
          } },
        { "ProjectFileBackup.xml", [] (Design& d) { d.netlist->XsetNetlistFlags (0, 1, 0); putDataFile ("TempProjectXML.zip", "PK-backup"); },
          [&] (const Design&) { fileIs ("/root/data/ProjectFileBackup.xml", "PK-backup"); } },
        { "VistapConfig.xml", [&] (Design&) { putDataFile (id + "temp_VistapConfig.xml", "<TOUCH/>"); },
          [&] (const Design&) { fileIs ("/root/data/VistapConfig.xml", "<TOUCH/>"); } },
        { "/Dev/PowerOnPreset", [] (Design& d) { d.schematic->XsetSchematicData (d.schematic->XgetDeviceID(), "PRJ-7", 12); },
          [&] (const Design&) { EXPECT_EQ (fake.value (0, "/Dev/PowerOnPreset"), "12"); } },
        { "/Dev/Name", {}, [&] (const Design&) { EXPECT_EQ (fake.value (0, "/Dev/Name"), "Row name"); } },
        { "/Dev/NetlistRun", {}, [&] (const Design&) { EXPECT_EQ (framesFrom (first).back(), run ("/Dev/NetlistRun", "1")); } },
    };
    // Keeps the table at its full set of paths. A row added or removed needs this number changed
    // as well.
    ASSERT_EQ (std::size (rows), 20u);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.path);
        auto d = design (7);
        if (row.arrange)
            row.arrange (d);
        // The arrange step may have altered the netlist after its hash was made. The hash is
        // renewed so that the information sent and the data describe the same contents.
        d.netlist->XgenerateHash();
        first = frameCount();
        // The touch panel configuration is asked for in one row only; in the others the push is
        // told that it is not wanted.
        const bool touch = std::string (row.path) == "VistapConfig.xml";
        ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN_FORCED, touch, "Row name", "backup"));
        row.check (d);
        // Without their flags the scheduler, controller and generic files are not sent.
        if (d.netlist->XgetScheduleFlag() == 0)
            noFrame (first, "UploadFile /root/data/scheduler.conf");
        if (d.netlist->XgetControlLogicFlag() == 0)
            noFrame (first, "UploadFile /root/data/ProjectControlSchematic.xml");
        // The local files are removed after each row, so a source from one row cannot be picked up
        // by a later push.
        for (const auto* name : { "systemScheduler.conf", "ProjectControlSchematic.xml", "TempProjectXML.zip" })
            juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + name).deleteFile();
    }
}

TEST_F (DorvanPushTest, PresetsAreSentDeletedOrLeftByTheirHashes)
{
    // On the device: slots 4 and 9; the design: 4 changed, 6 new, 9 gone; slot 20 empty on both sides.
    const auto before = design (3, { { 4, 1 }, { 9, 2 } });
    ASSERT_TRUE (push (before, XRemoteCommands::XPUSH_DESIGN_FORCED));
    // The device path counts from one and the slots from zero: slot 9 is /Dev/Preset/10. The
    // delete command takes the slot number itself, so the same preset is deleted as 9.
    ASSERT_TRUE (fake.hasBlock (0, "/Dev/Preset/10"));

    const auto after = design (3, { { 4, 8 }, { 6, 2 } });
    const auto first = frameCount();
    ASSERT_TRUE (push (after));
    EXPECT_EQ (fake.block (0, "/Dev/Preset/5"), after.presetBytes (4));
    EXPECT_EQ (fake.block (0, "/Dev/Preset/7"), after.presetBytes (6));
    EXPECT_FALSE (fake.hasBlock (0, "/Dev/Preset/10"));
    // Two uploads in total: slot 4 because its hash differs and slot 6 because the device lacks
    // it.
    EXPECT_EQ (countFrom (first, ESC + "Upload /Dev/Preset/"), 2u);
    // The closing CR makes the match exact, so a delete of slot 90 would not be counted here.
    EXPECT_EQ (countFrom (first, ESC + "Set /Dev/PresetDelete:9" + CR), 1u);
    EXPECT_EQ (countFrom (first, ESC + "Set /Dev/PresetDelete:20"), 0u);
    EXPECT_EQ (dspRecord().XgetPresetHash (6), after.preset->XgetHash (6));
    // The record has to lose the hash together with the preset, or a later comparison would still
    // see slot 9 on the device.
    EXPECT_FALSE (dspRecord().XhasPresetHash (9));
}

TEST_F (DorvanPushTest, EmptyThirdPartyConfigurationGoesAsTwoZeroBytes)
{
    ASSERT_TRUE (push (design (4)));
    // The length is given explicitly because both characters are zero. An empty configuration
    // still replaces the one on the device instead of being skipped.
    EXPECT_EQ (fake.block (0, "/Dev/3rdPartyConfig"), std::string (2, '\0'));
}

TEST_F (DorvanPushTest, BackupAndTouchConfigurationAreDeletedWhenNotWanted)
{
    putDataFile ("TempProjectXML.zip", "PK-backup");
    fake.setFile (0, "/root/data/ProjectFileBackup.xml", "old backup");
    fake.setFile (0, "/root/data/VistapConfig.xml", "old touch");
    bool changed = false;
    // The two old files were put on the device without the proxy taking part, so their status is
    // read before the pushes that must delete them.
    ASSERT_TRUE (dsp->xreadDeviceFileStatus (changed));

    // Scheduler off: the backup goes although the backup text is set.
    ASSERT_TRUE (push (design (5), XRemoteCommands::XPUSH_DESIGN, false, "n", "backup"));
    EXPECT_FALSE (fake.hasFile (0, "/root/data/ProjectFileBackup.xml"));
    // The touch argument is false, which is a request to remove the file and not to leave it
    // alone.
    EXPECT_FALSE (fake.hasFile (0, "/root/data/VistapConfig.xml"));

    // Sent once; a backup whose MD5 the record already holds is not sent again.
    auto d = design (5);
    d.netlist->XsetNetlistFlags (0, 1, 0);
    ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN, false, "n", "backup"));
    EXPECT_EQ (fake.file (0, "/root/data/ProjectFileBackup.xml"), "PK-backup");
    // The record receives the value made from the very file the next push would send. Equal values
    // are what makes that push skip the upload.
    dspRecord().XsetProjectHash (XUtility::XreadFileAsString (putDataFile ("TempProjectXML.zip", "PK-backup")));
    const auto first = frameCount();
    ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN, false, "n", "backup"));
    EXPECT_EQ (countFrom (first, ESC + "UploadFile /root/data/ProjectFileBackup.xml"), 0u);
}

TEST_F (DorvanPushTest, SchematicWithoutGroupIdsFailsBeforeAnyFileIsSent)
{
    auto d = design (6);
    // With the flag set and the file present, the scheduler file would be sent if the push went
    // on. Its absence below therefore proves that the push stopped at the group IDs.
    d.netlist->XsetNetlistFlags (0, 1, 0);
    putDataFile ("systemScheduler.conf", "sched");
    d.schematic->XsetDeviceIDList ({});
    const auto first = frameCount();
    EXPECT_FALSE (push (d));
    EXPECT_TRUE (hasLine (log, error (kPush + "error updating empty device group ID!")));
    EXPECT_EQ (countFrom (first, ESC + "ProjectGroup"), 0u);
    EXPECT_EQ (countFrom (first, ESC + "UploadFile /root/data/scheduler.conf"), 0u);
    EXPECT_NE (dspRecord().XgetStateFlags() & XDorvanDSPDeviceProxy::XALERT_PUSH_FAILED, 0u);
}

TEST_F (DorvanPushTest, MoreThan256GroupIdsSendTheFirstAndWarn)
{
    XUtility::XsetLogThreshold (4);
    auto d = design (6);
    juce::Array<juce::uint64> ids;
    // The IDs equal their position, so the bytes of the last one sent show exactly where the list
    // was cut.
    for (juce::uint64 i = 1; i <= 300; ++i)
        ids.add (i);
    d.schematic->XsetDeviceIDList (ids);
    ASSERT_TRUE (push (d));
    const auto sent = fake.block (0, "/Dev/GroupID");
    ASSERT_EQ (sent.size(), 256u * 8u);
    // The last ID sent is 256, or 0x0100. With the highest byte first its final byte is 0 and the
    // one before it is 1. The warning counts the rest: 300 - 256 = 44.
    EXPECT_EQ ((juce::uint8) sent[255 * 8 + 7], 0u + 256 % 256);
    EXPECT_EQ ((juce::uint8) sent[255 * 8 + 6], 1u);
    EXPECT_TRUE (hasLine (log, "WARNING|" + kPush + "more than 256 group IDs, not sent: 44"));
}

TEST_F (DorvanPushTest, EveryStepFailsWithItsOwnText)
{
    const struct
    {
        // Matched against the start of a request. The preset row refuses /Dev/Preset/5, which is
        // slot 4, and so expects the text for preset ID 4.
        const char* request;   // the request the device refuses
        std::string line;
        // True for the two network configuration files and the Lua drivers: the error is logged,
        // the push carries on and counts as successful.
        bool pushed;           // a failure that is only logged
        // True for the last three rows, the steps that follow the read-back. A failure there
        // leaves the progress flag set, while earlier failures release it.
        bool progressKept;
        int command = XRemoteCommands::XPUSH_DESIGN_FORCED;
    } rows[] = {
        { "GetStr /Dev/ProjectID", error (kPush + "error reading Netlist or Schematic info!"), false, false, XRemoteCommands::XPUSH_DESIGN },
        { "Run /Dev/NetlistInit", error (kPush + "error updating device Netlist/Schematic!"), false, false },
        { "Upload /Dev/Schematic", error (kPush + "error updating device Netlist/Schematic!"), false, false },
        { "Upload /Dev/SlotInfo", error (kPush + "error loading card config to device"), false, false },
        { "Upload /Dev/Preset/5", error (kPush + "error loading preset data for Preset ID:4"), false, false },
        { "Set /Dev/PresetDelete", error (kPush + "error deleting old preset data"), false, false },
        { "Upload /Dev/3rdPartyConfig", error (kPush + "error updating device 3rd Party Config!"), false, false },
        { "UploadFile /root/data/NetworkLogicConfig.xml", error (kPush + "error uploading Logic network config buffer"), true, false },
        { "UploadFile /root/data/NetworkVoltageConfig.xml", error (kPush + "error uploading Voltage network config buffer"), true, false },
        { "ProjectGroup /Dev/GroupID", error (kPush + "error updating device group ID!"), false, false },
        { "UploadFile /root/data/scheduler.conf", error (kPush + "error loading scheduler config file"), false, false },
        { "UploadFile /root/data/ProjectControlSchematic.xml", error (kPush + "error loading controller config file"), false, false },
        { "UploadFile /root/data/CustomGenericProtocolConf.xml",
          error ("XDorvanDSPDeviceProxy::xloadDeviceNetlistPresetSchematic error updating device generic protocol definition!"), false, false },
        { "UploadFile /root/data/LuaDriverCache", error (kPush + "error updating Lua device driver definition!"), true, false },
        { "Set /Dev/Controller/Enable", error (kPush + "Device option setup error"), false, false },
        { "UploadFile /root/data/ProjectFileBackup.xml", error (kPush + "error loading project backup file"), false, false },
        { "UploadFile /root/data/VistapConfig.xml", error (kPush + "error loading touch panel config file"), false, false },
        { "Download /Dev/Netlist", error (kPush + "Netlist verification error"), false, false },
        { "Download /Dev/3rdPartyConfig", error (kPush + "3rd party config verification error!"), false, false },
        { "Set /Dev/PowerOnPreset", error (kPush + "error setting device power on preset!"), false, true },
        { "SetStr /Dev/Name", error (kPush + "error setting device name!"), false, true },
        { "Run /Dev/NetlistRun", error (kPush + "error issuing netlist run command to device!"), false, true },
    };
    // Every optional upload needs a local source. Without one, its step might not reach the
    // refused request at all.
    putDataFile ("systemScheduler.conf", "sched");
    putDataFile ("ProjectControlSchematic.xml", "<CTL/>");
    putDataFile ("TempProjectXML.zip", "PK");
    putDataFile (std::to_string (deviceId()) + "temp_VistapConfig.xml", "<T/>");
    putDataFile ("LuaDriverCache/Lua_4000001.xml", "lua");
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.request);
        // The device holds preset 9 so that it is deleted (the local copy is
        // brought in step first: a failed push leaves it as the last check saw it).
        dsp->xcheckDSPDeviceOnlineAction (true, false, false);
        ASSERT_TRUE (push (design (8, { { 9, 1 } }), XRemoteCommands::XPUSH_DESIGN_FORCED))
            << ::testing::PrintToString (log.levelAndTextLines (true));
        // Another design than the one just pushed, so the netlist, schematic and presets differ
        // and their steps are really taken. It lacks preset 9, which brings in the delete step.
        auto d = design (9);
        d.netlist->XaddCardConfig (3);
        d.netlist->XsetNetlistFlags (0, 1, 1);
        d.netlist->XsetLuaDriverList ("4000001");
        std::memcpy (d.netlist->XallocateGenericProtocolData (4), "<G/>", 4);
        // A backup or touch file whose hash the record already holds would be skipped. Clearing
        // both hashes makes the two uploads happen again in each row.
        dspRecord().XsetProjectHash ({});
        dspRecord().XsetXTHash ({});
        // Cleared after the preparing push, so the line looked for below can only come from the
        // push that is meant to fail.
        log.clear();
        fake.failOn (0, row.request);
        EXPECT_EQ (push (d, row.command, true, "Failing", "backup"), row.pushed);
        // The refusal has to end here, because the next row begins with a check and a push that
        // must succeed.
        fake.clearFailures (0);
        EXPECT_TRUE (hasLine (log, row.line)) << row.line;
        EXPECT_EQ (dsp->XisPushInProgress(), row.progressKept);
        // The preparing push succeeded and cleared this flag, so the value seen here belongs to
        // this row.
        EXPECT_EQ ((dspRecord().XgetStateFlags() & XDorvanDSPDeviceProxy::XALERT_PUSH_FAILED) != 0, ! row.pushed);
        // The push's end and, when it failed, its step and reason as logged, for the view that waits.
        EXPECT_EQ (XPushResults::XgetOutcome ((juce::uint64) deviceId()), row.pushed ? XPushResults::XSUCCEEDED : XPushResults::XFAILED);
        // The reason is the logged line without its prefix. Colons and spaces are stripped as
        // single characters, which also handles the generic protocol line, where no colon follows
        // the function name: it leaves "error updating device generic protocol definition!".
        auto reason = row.line.substr (row.line.find ("PresetSchematic") + std::string ("PresetSchematic").size());
        reason.erase (0, reason.find_first_not_of (": "));
        EXPECT_EQ (XPushResults::XgetFailureReason ((juce::uint64) deviceId()).toStdString(), row.pushed ? std::string() : reason);
    }
}

TEST_F (DorvanPushTest, FailedReadBackChangesNoCacheFileAndKeepsTheRecordsHashes)
{
    const struct
    {
        const char* block;
        // Selects the damaged byte and also varies the design: position 30 gives design 40 with
        // preset value 30, so no row repeats the data of the one before.
        size_t position;
        std::string line;
        // The third-party row needs an entry. An empty configuration is sent as two bytes and
        // would have no byte at position 100 to damage.
        std::function<void (Design&)> arrange;
    } rows[] = {
        { "/Dev/Netlist", 30, error (kPush + "Netlist verification error"), {} },
        { "/Dev/Preset/5", 90, error (kPush + "Preset:4 verification error!"), {} },
        { "/Dev/3rdPartyConfig", 100, error (kPush + "3rd party config verification error!"),
          [] (Design& d) { d.config->XwriteDorvanNextConfigValue ("Gain", 1, 0, 0, 1, 2, 3, "/DSP/Gain/3/1/0/0/1"); } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.block);
        // With the files gone beforehand, finding none after the push means that the failed push
        // wrote none.
        for (const auto* suffix : { XDeviceCacheFile::kNetlistSuffix, XDeviceCacheFile::kSchematicSuffix,
                                    XDeviceCacheFile::kPresetSuffix, XDeviceCacheFile::kThirdPartySuffix })
            cacheFile (suffix).deleteFile();
        // Values that no design produces. If one of them changes, the push took the new design
        // into the record although its read-back failed.
        dspRecord().XsetNetlistHash ("old netlist");
        dspRecord().XsetSchematicHash ("old schematic");
        dspRecord().XsetSchematicSize (11);
        dspRecord().XclearPresetHashes();
        dspRecord().XsetPresetHash (4, "old preset");
        auto d = design (10 + (int) row.position, { { 4, (int) row.position } });
        if (row.arrange)
            row.arrange (d);
        // The damage is done after the upload, so the device accepts the data and only the
        // comparison on reading back can notice it.
        fake.damageAfterUpload (0, row.block, row.position);
        log.clear();
        EXPECT_FALSE (push (d, XRemoteCommands::XPUSH_DESIGN_FORCED));
        EXPECT_TRUE (hasLine (log, row.line)) << row.line;
        for (const auto* suffix : { XDeviceCacheFile::kNetlistSuffix, XDeviceCacheFile::kSchematicSuffix,
                                    XDeviceCacheFile::kPresetSuffix, XDeviceCacheFile::kThirdPartySuffix })
            EXPECT_FALSE (cacheFile (suffix).exists()) << suffix;
        EXPECT_EQ (dspRecord().XgetNetlistHash(), "old netlist");
        EXPECT_EQ (dspRecord().XgetSchematicHash(), "old schematic");
        EXPECT_EQ (dspRecord().XgetSchematicSize(), 11u);
        EXPECT_EQ (dspRecord().XgetPresetHash (4), "old preset");
        // Counted from the first frame of the test: across all rows the device is never told to
        // run data that failed its check.
        EXPECT_EQ (countFrom (0, run ("/Dev/NetlistRun", "1")), 0u);
    }
}

TEST_F (DorvanPushTest, FiftyFirstPushWaitsForAFreeSlot)
{
    // The slots are taken directly, without real pushes, which fills the limit from a single
    // thread.
    for (int i = 0; i < XDorvanDSPDeviceProxy::XMAX_CONCURRENT_PUSHES; ++i)
        XDorvanDSPDeviceProxy::XacquirePushSlot();
    ASSERT_EQ (XDorvanDSPDeviceProxy::XgetNumRunningPushes(), 50);

    // Each sleep is 20 ms of fake time; the fifth gives one running push's slot back.
    std::vector<int> sleeps;
    // The hook runs inside the waiting call, on the same thread. Without the release at the fifth
    // sleep, nothing here would ever free a slot and the call would not return.
    clock.setOnSleep ([&] (int ms)
    {
        sleeps.push_back (ms);
        if (sleeps.size() == 5)
            XDorvanDSPDeviceProxy::XreleasePushSlot();
    });
    const auto slept = clock.totalSleptMs();
    XDorvanDSPDeviceProxy::XacquirePushSlot();
    clock.setOnSleep ({});
    EXPECT_EQ (sleeps, std::vector<int> (6, 20));   // five waits, then the admitted push's pause
    EXPECT_EQ (clock.totalSleptMs() - slept, 120);
    // One slot was given back and one taken, so the count is at the limit again and has not gone
    // past it.
    EXPECT_EQ (XDorvanDSPDeviceProxy::XgetNumRunningPushes(), 50);

    // Sixty releases for fifty slots: the count stops at 0 instead of reaching -10. A negative
    // count would let later pushes exceed the limit.
    for (int i = 0; i < 60; ++i)
        XDorvanDSPDeviceProxy::XreleasePushSlot();
    EXPECT_EQ (XDorvanDSPDeviceProxy::XgetNumRunningPushes(), 0);
}

TEST_F (DorvanPushTest, ReadBackWaitsForARunningCheckInsteadOfSkippingIt)
{
    // Another check of the device runs when the push reaches its read-back;
    // it ends during the push's waits.
    ASSERT_TRUE (dsp->xstartOnlineCheckProcess());
    int sleeps = 0;
    clock.setOnSleep ([&] (int) { if (++sleeps == 3) dsp->xstopOnlineCheckProcess(); });
    const auto first = frameCount();
    const auto d = design (11);
    // The result is stored first so that the hook, which refers to a local counter, is removed
    // before anything is asserted.
    const bool pushed = push (d, XRemoteCommands::XPUSH_DESIGN_FORCED);
    clock.setOnSleep ({});
    EXPECT_TRUE (pushed);
    // At least three, because the push may sleep for other reasons once the check is free.
    EXPECT_GE (sleeps, 3);
    // The read-back read the netlist itself.
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Netlist:"), 1u);
    EXPECT_EQ (dsp->XgetLocalNetlist().XgetHash(), d.netlist->XgetHash());
    EXPECT_FALSE (dsp->XisOnlineCheckRunning());
}

TEST_F (DorvanPushTest, TwoPushesToOneDeviceRunOneAfterTheOther)
{
    const auto a = design (12, { { 1, 1 } });
    const auto b = design (13, { { 2, 2 } });
    const auto first = frameCount();
    bool pushedA = false, pushedB = false;
    // The thread writes pushedA through a reference, so the value may be read only after join.
    std::thread other ([&] { pushedA = push (a, XRemoteCommands::XPUSH_DESIGN_FORCED, false, "A"); });
    pushedB = push (b, XRemoteCommands::XPUSH_DESIGN_FORCED, false, "B");
    other.join();
    EXPECT_TRUE (pushedA);
    EXPECT_TRUE (pushedB);

    // Each push's netlist start and run bracket its own frames only.
    std::vector<std::string> marks;
    // Which push comes first is left open, so only the order of the marks is compared. Overlapping
    // pushes would give init, init, run, run instead of two complete pairs.
    for (const auto& f : framesFrom (first))
        if (f == run ("/Dev/NetlistInit", "1") || f == run ("/Dev/NetlistRun", "1"))
            marks.push_back (f);
    EXPECT_EQ (marks, (std::vector<std::string> { run ("/Dev/NetlistInit", "1"), run ("/Dev/NetlistRun", "1"),
                                                  run ("/Dev/NetlistInit", "1"), run ("/Dev/NetlistRun", "1") }));
    EXPECT_EQ (XDorvanDSPDeviceProxy::XgetNumRunningPushes(), 0);
}

TEST_F (DorvanPushTest, AnOpenUpdateConnectionIsRenewedAndNoneIsOpenedByThePush)
{
    const auto d = design (1);
    auto* update = t->service.XgetUpdateClient();
    const auto id = deviceId();
    const int port = fake.updatePort();
    // The timer callback is called by hand, so connections are retired at a known moment, and the
    // lookup then tells whether one is still held for this device and port.
    const auto heldAfterTick = [&]
    {
        update->timerCallback();
        return update->XlookupConnection (id, "127.0.0.1", port);
    };

    // Without an update connection the push opens none.
    ASSERT_FALSE (heldAfterTick());
    ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN_FORCED));
    EXPECT_FALSE (heldAfterTick());

    // With one, the push releases it: the tick retires it and the next
    // open connects afresh with the subscriptions.
    ASSERT_TRUE (t->service.XopenDeviceUpdateConnection (&dspRecord()));
    ASSERT_TRUE (heldAfterTick());
    // An unforced push of the same design is enough: the release does not depend on the netlist
    // being sent.
    ASSERT_TRUE (push (d, XRemoteCommands::XPUSH_DESIGN, false, "Again"));
    // Each poll runs another tick, since retiring the connection may take more than one. The wait
    // gives up after 5000 ms.
    EXPECT_TRUE (nettest::waitUntil ([&] { return ! heldAfterTick(); }, 5000));
    // Opening again has to succeed and be held after a tick, so the released connection does not
    // block its successor.
    EXPECT_TRUE (t->service.XopenDeviceUpdateConnection (&dspRecord()));
    EXPECT_TRUE (heldAfterTick());
}
