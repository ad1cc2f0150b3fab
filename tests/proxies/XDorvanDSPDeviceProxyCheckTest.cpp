// The current-family DSP proxy's online check against the fake device:
// device states, the netlist, schematic and preset downloads, the clock and
// scheduler information, command 6's retries and modes, and the refusal of
// sizes past the local buffers.
#include "DorvanDSPProxyFixture.h"
#include "core/constants/XCharacterConstants.h"
#include "support/TestEnvironment.h"

namespace dorvandspdeviceproxychecktest
{

using namespace dorvandsptest;

// The status separates the failures: 2 for a configuration that cannot be read or a size too
// large, 3 for a device without a usable design, 0 where a later download is refused. A whole
// design leaves 0 as well, so the status has to be read together with the result.
TEST_F (DorvanDSPTest, CheckOverDeviceStates)
{
    XUtility::XsetLogThreshold (4);
    const std::string netlist (9000, 'n');
    const std::string schematic = "<SCHEMATIC>design</SCHEMATIC>";
    // The arrangements are stored as functions because they must run inside the loop, after the
    // proxy has been replaced. Where reportConfig follows putDesign, it overrides what the device
    // says of its design: 9000 bytes are there, for example, but 0x7FFFFFF0 are reported.
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        bool result;
        int status;
        std::string line;
    } rows[] = {
        { "no netlist on the device", [&] { putDesign (netlist, schematic); reportConfig (0xFFFFFFFFu, "", 30, "SH"); },
          false, 2, error (kCheck + "error reading device config!") },
        { "no schematic on the device", [&] { putDesign (netlist, schematic); reportConfig (9000, "NH", 0xFFFFFFFFu, ""); },
          false, 2, error (kCheck + "error reading device config!") },
        { "zero-size netlist", [&] { putDesign (netlist, schematic); reportConfig (0, "NH", 30, "SH"); },
          false, 3, debugLine (kCheck + "detected empty device!") },
        { "hash-less schematic", [&] { putDesign (netlist, schematic); reportConfig (9000, "NH", 30, ""); },
          false, 3, debugLine (kCheck + "detected empty device!") },
        { "netlist past the local buffer", [&] { putDesign (netlist, schematic); reportConfig (0x7FFFFFF0u, "NH", 30, "SH"); },
          false, 2, error (kCheck + "device netlist size exceeds the local netlist buffer!") },
        { "schematic past the maximum", [&] { putDesign (netlist, schematic); reportConfig (9000, "NH", 0x7FFFFFF0u, "SH"); },
          false, 2, error (kCheck + "device schematic size exceeds the largest schematic taken!") },
        { "netlist download refused", [&] { putDesign (netlist, schematic); fake.failOn (0, "Download /Dev/Netlist"); },
          false, 0, error (kCheck + "error reading Netlist Data from Device!") },
        { "preset table refused", [&] { putDesign (netlist, schematic); fake.failOn (0, "Download /Dev/PresetInfo"); },
          false, 0, error (kCheck + "error reading preset info!") },
        { "a whole design", [&] { putDesign (netlist, schematic); },
          true, 0, "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        fake.clearFailures (0);
        // The probe still watches the old proxy, which the next assignment destroys, so it is
        // detached first and attached to the new one afterwards.
        probe.watch (nullptr);
        // A new proxy and record for each row keep the hashes and presets of one row from making
        // the next one skip a download.
        dsp = std::make_unique<XDorvanDSPDeviceProxy> (newRecord().release());
        dsp->XobjectInitialize();
        probe.watch (dsp.get());
        dsp->XgetDevicePresets()->XenablePreset (4, "local", false);
        dsp->XgetDevicePresets()->XwriteNextPresetValue (4, "/DSP/Gain/3/1/0/0/1", 1);
        row.arrange();

        EXPECT_EQ (dsp->xcheckDSPDeviceOnlineAction (false, false, true), row.result);
        EXPECT_EQ (dsp->XgetStatusValue(), row.status);
        if (! row.line.empty())
            EXPECT_TRUE (hasLine (log, row.line)) << row.line;
        // Checked in every row because the error paths must end the running mark too; one left
        // behind would make later checks return without reading the device.
        EXPECT_FALSE (dsp->XisOnlineCheckRunning());
        // An empty device empties the local presets; a device with a design
        // and an empty preset table does too (slot 4 empty on the device).
        if (row.status == 3 || row.result)
            EXPECT_FALSE (dsp->XgetDevicePresets()->XhasPreset (4));
    }
}

// The first check starts without a design and fetches everything, the second finds equal hashes
// and fetches nothing, and the third is forced through its first argument.
TEST_F (DorvanDSPTest, WholeDesignIsDownloadedStoredAndNotDownloadedAgain)
{
    const std::string netlist (9000, 'n');
    const std::string schematic = "<SCHEMATIC>design</SCHEMATIC>";
    const auto slot0 = presetSlot (dspRecord().XgetDeviceID(), 0, 7);
    const auto slot9 = presetSlot (dspRecord().XgetDeviceID(), 9, 3);
    putDesign (netlist, schematic, { { 0, slot0 }, { 9, slot9 } });
    ActionRecorder actions (*dsp);

    // Marks the present end of the sent frames, so that the counts below cover this check alone.
    // The text "Preset/" without a number counts the downloads of all slots together.
    const auto first = frameCount();
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, true));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Netlist"), 1u);
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Schematic"), 1u);
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Preset/"), 2u);

    // The identity record takes the device's texts and the sizes read.
    EXPECT_EQ (dspRecord().XgetNetlistHash(), "NH-9000");
    EXPECT_EQ (dspRecord().XgetNetlistSize(), 9000u);
    EXPECT_EQ (dspRecord().XgetSchematicSize(), (juce::uint32) schematic.size());
    EXPECT_EQ (dspRecord().XgetSchematicHash(), dsp->XgetLocalSchematic().XgetHash());
    EXPECT_EQ (dspRecord().XgetPresetHash (0), juce::String (slot0.hash));
    EXPECT_EQ (dspRecord().XgetPresetHash (9), juce::String (slot9.hash));
    EXPECT_EQ (dsp->XgetDevicePresets()->XgetHash (9), juce::String (slot9.hash));
    EXPECT_EQ (dsp->XgetLocalNetlist().XgetUsedSize(), 9000u);
    EXPECT_EQ (schematicCopyOf (*dsp), schematic);
    EXPECT_TRUE (actions.take().contains ("i"));

    // Nothing changed on the device: nothing is downloaded again, and the
    // device's netlist hash is still written to the record.
    dspRecord().XsetNetlistHash ("NH-9000");
    const auto second = frameCount();
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, true));
    EXPECT_EQ (countFrom (second, ESC + "Download /Dev/Netlist"), 0u);
    EXPECT_EQ (countFrom (second, ESC + "Download /Dev/Schematic"), 0u);
    EXPECT_EQ (countFrom (second, ESC + "Download /Dev/Preset/"), 0u);

    // Forced: both again, presets by hash still kept.
    const auto third = frameCount();
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (true, false, false));
    EXPECT_EQ (countFrom (third, ESC + "Download /Dev/Netlist"), 1u);
    EXPECT_EQ (countFrom (third, ESC + "Download /Dev/Schematic"), 1u);
    EXPECT_EQ (countFrom (third, ESC + "Download /Dev/Preset/"), 0u);
}

TEST_F (DorvanDSPTest, UnchangedNetlistHashDownloadsNothingButStoresTheDevicesHash)
{
    putDesign (std::string (9000, 'n'), "<S/>");
    // This is the hash text the device reports for 9000 bytes. The check therefore sees an
    // unchanged netlist although this proxy never downloaded one: the decision rests on the
    // record's hash, not on the local buffer.
    dspRecord().XsetNetlistHash ("NH-9000");
    const auto first = frameCount();
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Netlist"), 0u);
    EXPECT_EQ (dspRecord().XgetNetlistHash(), "NH-9000");

    // Without cache writing the record keeps the device's hash text too.
    fake.setValue (0, "/Dev/Netlist/Hash", "NEW");
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_EQ (dspRecord().XgetNetlistHash(), "NEW");
}

// Each local slot stands for one case: slot 1 equals the device's by hash and is kept, slot 2
// differs (value 99 against 6) and is downloaded, slot 3 is empty on the device and is cleared.
TEST_F (DorvanDSPTest, PresetSlotsAreClearedDownloadedOrKeptByHash)
{
    const auto id = dspRecord().XgetDeviceID();
    const auto kept = presetSlot (id, 1, 5);
    const auto changed = presetSlot (id, 2, 6);
    putDesign (std::string (9000, 'n'), "<S/>", { { 1, kept }, { 2, changed } });
    auto local = dsp->XgetDevicePresets();
    for (int slot : { 1, 2, 3 })
    {
        local->XenablePreset ((juce::uint16) slot, "L", false);
        local->XwriteNextPresetValue ((juce::uint16) slot, "/DSP/Gain/3/1/0/0/1", slot == 1 ? 5 : 99);
    }
    // Slot 1 is written again under the name "P1" to give it the hash of the device's slot. The
    // ASSERT below guards this premise: with unequal hashes the slot would be downloaded and
    // nothing shown about keeping it.
    local->XenablePreset (1, "P1", false);
    local->XwriteNextPresetValue (1, "/DSP/Gain/3/1/0/0/1", 5);
    ASSERT_EQ (local->XgenerateHash (1), juce::String (kept.hash));
    local->XgenerateAllHashes();

    const auto first = frameCount();
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, true));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Preset/3"), 1u);   // slot 2 is the device's preset 3
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Preset/"), 1u);   // slot 1 kept by hash
    EXPECT_TRUE (local->XhasPreset (1));
    EXPECT_EQ (local->XgetHash (2), juce::String (changed.hash));
    EXPECT_FALSE (local->XhasPreset (3));   // empty on the device: cleared
    // Clearing covers the hash in the identity record as well as the preset itself.
    EXPECT_FALSE (dspRecord().XhasPresetHash (3));
}

TEST_F (DorvanDSPTest, EmptyDeviceHashClearsTheLocalSlotWithoutDownload)
{
    // A slot the device holds with data but without a hash text.
    auto slot = presetSlot (dspRecord().XgetDeviceID(), 5, 2);
    // The hash text takes the 32 bytes at offsets 39 to 70, the end iterator being exclusive. The
    // other bytes stay, so the device still shows a slot with data.
    std::fill (slot.bytes.begin() + 39, slot.bytes.begin() + 71, '\0');
    putDesign (std::string (9000, 'n'), "<S/>", { { 5, slot } });
    auto local = dsp->XgetDevicePresets();
    local->XenablePreset (5, "L", false);
    local->XwriteNextPresetValue (5, "/DSP/Gain/3/1/0/0/1", 1);
    local->XgenerateHash (5);

    const auto first = frameCount();
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Preset/"), 0u);
    EXPECT_FALSE (local->XhasPreset (5));
}

// The length stands in header bytes 2 to 5, highest byte first: 00 10 00 01 is 1048577, against
// the 1048576 bytes that a slot holds.
TEST_F (DorvanDSPTest, PresetSizePastItsBufferIsRefused)
{
    auto slot = presetSlot (dspRecord().XgetDeviceID(), 0, 2);
    // Data length 0x100001 in the header: one byte more than a slot holds.
    slot.bytes[2] = 0; slot.bytes[3] = 0x10; slot.bytes[4] = 0; slot.bytes[5] = 1;
    putDesign (std::string (9000, 'n'), "<S/>", { { 0, slot } });
    const auto first = frameCount();
    EXPECT_FALSE (dsp->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_EQ (dsp->XgetStatusValue(), 2);
    // No download shows that the length is judged from the preset table, before the data itself is
    // requested.
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/Preset/"), 0u);
    EXPECT_TRUE (hasLine (log, error (kCheck + "device preset size exceeds the local preset buffer!")));
}

TEST_F (DorvanDSPTest, ClockBitsFollowTheDeviceClock)
{
    putDesign (std::string (9000, 'n'), "<S/>");
    const auto text = [&] (juce::int64 offsetMs)
    {
        return (clock.now() + juce::RelativeTime::milliseconds (offsetMs)).formatted (XSTR_DATE_TIME_FORMAT).toStdString();
    };
    // `off` is mask 2 and `ahead` mask 16 of the state flags. A clock ahead sets both, one behind
    // sets just the first, and one that cannot be read counts as off but not ahead. The rows share
    // one proxy, so the row after "a minute ahead" also shows mask 16 being cleared again.
    const struct
    {
        const char* name;
        std::string clockText;   // empty: the read fails
        bool off, ahead;
    } rows[] = {
        { "in step", text (0), false, false },
        { "a minute ahead", text (60000), true, true },
        { "a minute behind", text (-60000), true, false },
        { "no clock", "", true, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        fake.clearFailures (0);
        if (row.clockText.empty())
            fake.failOn (0, "GetStr /Sys/Clock");
        else
            fake.setValue (0, "/Sys/Clock", row.clockText);
        dsp->xcheckDSPDeviceOnlineAction (false, false, false);
        EXPECT_EQ ((dspRecord().XgetStateFlags() & 2) != 0, row.off);
        EXPECT_EQ ((dspRecord().XgetStateFlags() & 16) != 0, row.ahead);
    }
}

// The first check brings new scheduler and controller values and must announce "i"; the second
// finds the same values and must not. The expected scheduler hash is that of the file's content on
// the fake device, so the record follows the file and not just the enable value.
TEST_F (DorvanDSPTest, SchedulerAndControllerInformationIsStoredOnChange)
{
    putDesign (std::string (9000, 'n'), "<S/>");
    fake.setValue (0, "/Dev/Scheduler/Enable", "1");
    fake.setFile (0, "/root/data/scheduler.conf", "schedule");
    fake.setValue (0, "/Dev/Controller/Enable", "0");
    ActionRecorder actions (*dsp);
    dspRecord().XsetProjectHash ("");
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_TRUE (dspRecord().XgetScheduler());
    EXPECT_EQ (dspRecord().XgetSchedulerHash(), juce::String (FakeDorvanDevice::fileHash ("schedule")));
    EXPECT_FALSE (dspRecord().XgetController());
    EXPECT_TRUE (actions.take().contains ("i"));

    // The same again: nothing to announce.
    ASSERT_TRUE (dsp->xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_FALSE (actions.take().contains ("i"));
}

// The test sets the running mark itself to stand for another check. The call returns true without
// sending a frame, even when forced, so a true result alone does not prove that the device was
// read.
TEST_F (DorvanDSPTest, CheckStartedDuringAnotherReturnsTrueUntouched)
{
    XUtility::XsetLogThreshold (XUtility::XLOG_WARNING);
    putDesign (std::string (9000, 'n'), "<S/>");
    ASSERT_TRUE (dsp->xstartOnlineCheckProcess());
    const auto first = frameCount();
    EXPECT_TRUE (dsp->xcheckDSPDeviceOnlineAction (true, true, true));
    EXPECT_TRUE (framesFrom (first).empty());
    EXPECT_TRUE (hasLine (log, warningLine (kAlreadyRunning)));
    // The skipped check must leave the mark alone, since it belongs to whoever set it; clearing it
    // would let a further check start beside the running one.
    EXPECT_TRUE (dsp->XisOnlineCheckRunning());
    dsp->xstopOnlineCheckProcess();
}

TEST_F (DorvanDSPTest, CommandSixRetriesThreeTimesThenFails)
{
    // With both sizes reported as 0xFFFFFFFF the configuration read fails on every try, so the
    // command uses up its retries.
    reportConfig (0xFFFFFFFFu, "", 0xFFFFFFFFu, "");
    const auto slept = clock.totalSleptMs();
    EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_ONLINE));
    // The pauses are measured as a difference on the fixture's clock and come to 15 seconds in
    // total for the three retries.
    EXPECT_EQ (clock.totalSleptMs() - slept, 15000);
    EXPECT_TRUE (hasLine (log, error (kCommand + "Online Full Read action failed after all retry.")));
    EXPECT_EQ (dsp->XgetStatusValue(), 2);

    putDesign (std::string (9000, 'n'), "<S/>");
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_ONLINE));
    // The command raises the status to 1 after a good check, while the check called directly
    // leaves it at 0.
    EXPECT_EQ (dsp->XgetStatusValue(), 1);
}

// The mode decides how command 6 reads the device. Mode 1 asks for the state of the touch panel
// file without downloading a design; the unknown mode 5 fails with an error instead of falling
// back to a full check.
TEST_F (DorvanDSPTest, CommandSixModes)
{
    putDesign (std::string (9000, 'n'), "<S/>");

    // Partial: the file status and the values, no design reads.
    XProxyModes::XdorvanOnlineCheckMode() = 1;
    fake.setFile (0, "/root/data/VistapConfig.xml", "touch");
    const auto first = frameCount();
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_ONLINE));
    EXPECT_EQ (dsp->XgetStatusValue(), 1);
    EXPECT_EQ (countFrom (first, ESC + "Download"), 0u);
    EXPECT_EQ (countFrom (first, ESC + "GetFileInfo /root/data/VistapConfig.xml"), 1u);
    EXPECT_TRUE (dsp->XhasTouchPanelConfig());

    XProxyModes::XdorvanOnlineCheckMode() = 5;
    EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_ONLINE));
    EXPECT_TRUE (hasLine (log, error (kCommand + "Unknown proxy behaviour")));
}

// The online command meeting another check of the device (a push's
// read-back, which runs while the command's retries go on): it waits for that
// check to end and then checks for itself, so that a device whose read-back
// failed does not show as ready on it.
TEST_F (DorvanDSPTest, CommandSixWaitsForARunningCheckThenTakesItsOwnOutcome)
{
    // In the first row the other check ends without a complaint, yet the command must return false
    // with status 3, which it can learn just by reading the empty device itself.
    const struct
    {
        const char* name;
        int mode;
        bool designed;
        bool result;
        int status;
        const char* read;   // a frame only the command's own check sends
    } rows[] = {
        { "full check, an empty device", 0, false, false, 3, "GetStr /Dev/ProjectID" },
        { "full check, a designed device", 0, true, true, 1, "Download /Dev/Netlist:" },
        { "partial read", 1, true, true, 1, "GetFileInfo /root/data/VistapConfig.xml" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XProxyModes::XdorvanOnlineCheckMode() = row.mode;
        if (row.designed)
            putDesign (std::string (9000, 'n'), "<S/>");
        else
            reportConfig (0, "", 0, "");
        // With the hash of an earlier row left in place, the designed device would count as
        // unchanged and the expected netlist download would not be sent. The status is reset for
        // the same reason: what is seen later must come from this pass.
        dspRecord().XsetNetlistHash ({});
        dsp->XsetStatusValue (0);

        // The other check ends at the command's third sleep; nothing is sent before.
        ASSERT_TRUE (dsp->xstartOnlineCheckProcess());
        const auto first = frameCount();
        int sleeps = 0;
        size_t sentWhileWaiting = 0;
        // The callback runs inside the command's own sleeps, so the other check ends at a known
        // point without a second thread.
        clock.setOnSleep ([&] (int) {
            // Equality, not "at least": a later sleep must not end the check that the command has
            // started for itself.
            if (++sleeps == 3)
            {
                sentWhileWaiting = frameCount() - first;
                dsp->xstopOnlineCheckProcess();
            }
        });
        const bool result = dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_ONLINE);
        // The callback refers to locals of this pass, so it is removed before they go out of
        // scope.
        clock.setOnSleep ({});

        EXPECT_EQ (result, row.result);
        EXPECT_EQ (dsp->XgetStatusValue(), row.status);
        // More than three sleeps are allowed, because the command may pause again between its own
        // retries.
        EXPECT_GE (sleeps, 3);
        EXPECT_EQ (sentWhileWaiting, 0u);
        // The other check is a bare mark that sends nothing, so a matching frame can come from the
        // command's own check alone.
        EXPECT_GE (countFrom (first, ESC + row.read), 1u);
        EXPECT_FALSE (dsp->XisOnlineCheckRunning());
    }
}

} // namespace dorvandspdeviceproxychecktest
