// The older-family DSP proxy: its online check, commands 6, 7, 8, 15 and
// 21, the current values, the periodic re-sync and the definition cache,
// against the real service and the fake device.
#include "HalvorinDSPFixture.h"
#include "core/app/XSystemSettings.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "proxies/XDorvanControlDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "support/RemoteCommandTable.h"
#include <set>

using namespace halvorindsptest;

namespace
{
    // The read sequences of the check: netlist, schematic, preset.
    const std::vector<juce::uint16> readBegins { C::XNETLIST_READ_BEGIN, C::XSCHEMATIC_READ_BEGIN, C::XPRESET_READ_BEGIN };
}

// Adds nothing to the fixture. It groups the tests of the online check and of the definition cache
// under one suite name.
class HalvorinDSPCheckTest : public HalvorinDSPProxyTest
{
};

TEST_F (HalvorinDSPCheckTest, ADeviceWithoutDesignEndsWithStatus3AndReadsNothing)
{
    XUtility::XsetLogThreshold (XUtility::XLOG_INFO);   // the line is an info line; the capture restores the threshold
    // A netlist size of 0xFFFFFFFF together with a schematic size of 12 is how the device looks
    // without a design. Both are set, since the check asks for both before it decides.
    fake.modifyState (device, [] (State& st) { st.netlistSize = 0xFFFFFFFF; st.schematicSize = 12; });
    const size_t before = frameCount();
    EXPECT_FALSE (dsp().XperformRemoteCommand (R::XCHECK_DEVICE));
    EXPECT_EQ (dsp().XgetStatusValue(), 3);
    // The whole list is compared, so it shows that the two information requests were sent in this
    // order and that no read sequence followed them.
    EXPECT_EQ (commandsFrom (before, true), (std::vector<juce::uint16> { C::XREAD_NETLIST_INFO, C::XREAD_SCHEMATIC_INFO }));
    EXPECT_TRUE (hasLine (log, "INFO|XHalvorinDSPDeviceProxy->xcheckDSPDeviceOnlineAction: Empty Netlist and Schematic"));
}

TEST_F (HalvorinDSPCheckTest, AFailedInformationRequestSetsStatus2)
{
    // Only the second of the two requests fails. Status 2 stands for a check that could not
    // finish, as opposed to 3 for a device that answered and has no design.
    fake.failNextCommand (C::XREAD_SCHEMATIC_INFO);
    EXPECT_FALSE (dsp().xcheckDSPDeviceOnlineAction (false, false, true));
    EXPECT_EQ (dsp().XgetStatusValue(), 2);
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading Netlist or Schematic info!")));
}

TEST_F (HalvorinDSPCheckTest, AnAnnouncedSchematicAboveTheMaximumIsRefusedBeforeAnyRead)
{
    putDesign();
    // One byte above the maximum, which is 16,777,216 here, as the number in the log line shows.
    // The announced size alone must cause the refusal, since the design on the device is an
    // ordinary one.
    fake.modifyState (device, [] (State& st) { st.schematicSize = XHalvorinDSPDeviceProxy::XMAX_SCHEMATIC_BYTES + 1; });
    const size_t before = frameCount();
    EXPECT_FALSE (dsp().xcheckDSPDeviceOnlineAction (false, false, true));
    EXPECT_EQ (countOf (before, C::XSCHEMATIC_READ_BEGIN), 0);
    EXPECT_EQ (dsp().XgetStatusValue(), 2);
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->xreadSchematic: Schematic size too large:16777217")));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading Schematic Data from Device!")));
    EXPECT_EQ (record().XgetSchematicSize(), 0u) << "the record keeps what it had";
}

TEST_F (HalvorinDSPCheckTest, WithCacheWritingTheRecordTakesTheDeviceDesignAndIOnlyOnChange)
{
    putDesign();
    ActionRecorder actions (*proxy);
    // The record has no hashes yet, so both differ from the device's and both parts are read. The
    // third argument lets the result into the record and the cache files.
    EXPECT_TRUE (dsp().xcheckDSPDeviceOnlineAction (false, false, true));
    EXPECT_EQ (record().XgetNetlistHash(), deviceNetlist->XgetHash());
    EXPECT_EQ (record().XgetNetlistSize(), 4096u);
    EXPECT_EQ (record().XgetSchematicHash(), deviceSchematic->XgetHash());
    EXPECT_EQ (record().XgetSchematicSize(), deviceSchematic->XgetDataSize());
    EXPECT_EQ (dsp().XgetDeviceNetlist()->XgetHash(), deviceNetlist->XgetHash());
    // The progress letters are taken out first because only the "i" matters, and it must come once
    // although two parts changed.
    EXPECT_EQ (actions.take().removeCharacters ("f"), "i") << "progress aside";
    EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kNetlistSuffix).existsAsFile());
    EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kSchematicSuffix).existsAsFile());
    int length = 0;
    EXPECT_NE (dsp().XgetDeviceSchematic().XgetData (length), nullptr);
    EXPECT_EQ (length, (int) deviceSchematic->XgetDataSize());

    // Unchanged hashes: no read sequence, no "i".
    const size_t before = frameCount();
    // The record now holds the device's hashes, so the same call ends after comparing them. The
    // recorder was emptied by the earlier take, and a second "i" would show below.
    EXPECT_TRUE (dsp().xcheckDSPDeviceOnlineAction (false, false, true));
    for (auto begin : readBegins)
        EXPECT_EQ (countOf (before, begin), 0) << begin;
    EXPECT_EQ (actions.take().removeCharacters ("f"), "");
}

TEST_F (HalvorinDSPCheckTest, WithoutCacheWritingTheRecordStaysAsItWas)
{
    putDesign();
    // Only the third argument differs from the test above. The design is still read, but it stays
    // in the proxy's local copies and leaves no trace in the record or on disk.
    EXPECT_TRUE (dsp().xcheckDSPDeviceOnlineAction (false, false, false));
    EXPECT_EQ (record().XgetNetlistHash(), "");
    EXPECT_EQ (record().XgetSchematicSize(), 0u);
    EXPECT_FALSE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kNetlistSuffix).existsAsFile());
    // The local copy was read all the same.
    EXPECT_EQ (dsp().XgetLocalSchematic()->XgetHash(), deviceSchematic->XgetHash());
}

TEST_F (HalvorinDSPCheckTest, PresetsAreClearedOrReadByStatusByteAndHash)
{
    putDesign();
    // The slots cover each combination: 1 is filled only on the device and is read, 2 differs and
    // is read, 0 and 3 have no hash on the device and are cleared locally, and 4 is equal and is
    // left alone.
    auto onDevice = makePresets (id(), { { 1, 11 }, { 2, 22 } });
    putPreset (*onDevice, 1);
    putPreset (*onDevice, 2);
    // Local: slot 0 filled (device empty), slot 2 filled with another value
    // (device hash differs), slot 3 filled while the device reports an empty
    // hash, slot 4 equal on both sides.
    auto local = makePresets (id(), { { 0, 5 }, { 2, 99 }, { 3, 33 }, { 4, 44 } });
    // The device gets slot 4 from the local object, so the two hashes are bound to be equal. Made
    // from separate values, the slot might be read for the wrong reason.
    putPreset (*local, 4);
    // An entry with a name but an empty hash: the slot must count as empty although the device
    // reports something for it.
    fake.modifyState (device, [] (State& st) { st.presetEntries[3] = { 0, "Preset 3", "" }; });
    dsp().XsetDevicePresets (local.get());

    const size_t before = frameCount();
    ActionRecorder actions (*proxy);
    EXPECT_TRUE (dsp().xcheckDSPDeviceOnlineAction (false, false, true));

    // The slots are collected from the frames sent: the word at offset 19 is the command, and for
    // a preset read the word at 21 is the slot number. The set drops repeats, so it tells which
    // slots were read and not how often.
    std::set<int> readSlots;
    for (const auto& f : framesFrom (before, true))
        if (FakeHalvorinDevice::wordOf (f, 19) == C::XPRESET_READ_BEGIN)
            readSlots.insert (FakeHalvorinDevice::wordOf (f, 21));
    EXPECT_EQ (readSlots, (std::set<int> { 1, 2 }));
    EXPECT_FALSE (local->XhasPreset (0));
    EXPECT_EQ (local->XgetHash (1), onDevice->XgetHash (1));
    EXPECT_EQ (local->XgetHash (2), onDevice->XgetHash (2));
    EXPECT_FALSE (local->XhasPreset (3));
    EXPECT_TRUE (local->XhasPreset (4));
    // The record maps each slot filled on both sides to the device's hash.
    EXPECT_EQ (record().XgetNumPresetHashes(), 3);
    EXPECT_EQ (record().XgetPresetHash (2), onDevice->XgetHash (2));
    EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), XDeviceCacheFile::kPresetSuffix).existsAsFile());
    EXPECT_EQ (actions.take().removeCharacters ("f"), "i") << "progress aside";
}

TEST_F (HalvorinDSPCheckTest, AConcurrentCheckReturnsTrueWithoutTouchingTheDevice)
{
    XUtility::XsetLogThreshold (XUtility::XLOG_WARNING);   // the line is a warning
    putDesign();
    // The test takes the check itself, so the call below finds one running. It must also be given
    // back at the end, because the call that was skipped does not do it.
    ASSERT_TRUE (dsp().xstartOnlineCheckProcess());
    const size_t before = frameCount();
    // True here means only that the check was skipped. A caller that needs the device's state
    // cannot rely on it, which is why commands 6 and 8 wait instead.
    EXPECT_TRUE (dsp().xcheckDSPDeviceOnlineAction (true, true, true));
    EXPECT_EQ (frameCount(), before);
    EXPECT_TRUE (hasLine (log, "WARNING|XDeviceProxy->xstartOnlineCheckProcess: --- Online checking already in progress! Skip this one."));
    dsp().xstopOnlineCheckProcess();
}

TEST_F (HalvorinDSPCheckTest, Command6TriesThreeTimes5000MsApartThenGivesUp)
{
    putDesign();
    // Three failures in a row use up all the attempts. With two, the third attempt would succeed.
    fake.failNextCommand (C::XREAD_NETLIST_INFO, 1, 3);
    const size_t before = frameCount();
    EXPECT_FALSE (dsp().XperformRemoteCommand (R::XDEVICE_ONLINE));
    EXPECT_EQ (countOf (before, C::XREAD_NETLIST_INFO), 3);
    // 3 * 5000 ms: the pause follows each failed attempt, the last one included. The clock is the
    // fixture's, so the test itself does not wait.
    EXPECT_EQ (clock.totalSleptMs(), 15000);
    EXPECT_EQ (dsp().XgetStatusValue(), 2);
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.")));
}

TEST_F (HalvorinDSPCheckTest, Command6ReadsTheDesignAndTheCurrentValuesOnceWithStatus1)
{
    // Three parameters whose current values on the device are 100, 101 and 102, so index 0 and
    // index 2 are enough to show that the right positions were applied.
    putDesign (3);
    EXPECT_TRUE (dsp().XperformRemoteCommand (R::XDEVICE_ONLINE));
    EXPECT_EQ (dsp().XgetStatusValue(), 1);
    // No sleep means that the first attempt was enough and that no retry was spent.
    EXPECT_EQ (clock.totalSleptMs(), 0);
    const auto local = dsp().XgetDeviceNetlist();
    EXPECT_EQ (valueAt (*local, 0), juce::var (100));
    EXPECT_EQ (valueAt (*local, 2), juce::var (102));
}

// Commands 6 and 8 meeting another check of the device (a push's read-back)
// wait for it to end and check for themselves: the other's outcome is not
// theirs, and a device counted as checked on it would show ready.
TEST_F (HalvorinDSPCheckTest, OnlineCommandsWaitForARunningCheckThenTakeTheirOwnOutcome)
{
    // The rows alternate between an empty and a designed device, so an outcome left over from the
    // row before would be the wrong one for the next.
    const struct
    {
        const char* name;
        int command;
        bool designed;
        bool result;
        int status;
    } rows[] = {
        { "command 6, an empty device", R::XDEVICE_ONLINE, false, false, 3 },
        { "command 6, a designed device", R::XDEVICE_ONLINE, true, true, 1 },
        { "command 8, an empty device", R::XCHECK_DEVICE, false, false, 3 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        if (row.designed)
            putDesign();
        else
            fake.modifyState (device, [] (State& st) { st.netlistSize = 0xFFFFFFFF; st.schematicSize = 12; });
        // Cleared so that the expected status must come from this row's command.
        dsp().XsetStatusValue (0);

        ASSERT_TRUE (dsp().xstartOnlineCheckProcess());
        const size_t before = frameCount();
        int sleeps = 0;
        size_t sentWhileWaiting = 0;
        // The hook runs whenever the waiting command sleeps. On the third call it notes the frames
        // sent so far and only then ends the other check, so any request sent during the wait is
        // counted.
        clock.setOnSleep ([&] (int) {
            if (++sleeps == 3)
            {
                sentWhileWaiting = frameCount() - before;
                dsp().xstopOnlineCheckProcess();
            }
        });
        const bool result = dsp().XperformRemoteCommand (row.command);
        // The hook captures this row's variables by reference, so it is removed before they go out
        // of scope.
        clock.setOnSleep ({});

        EXPECT_EQ (result, row.result);
        EXPECT_EQ (dsp().XgetStatusValue(), row.status);
        EXPECT_GE (sleeps, 3);
        EXPECT_EQ (sentWhileWaiting, 0u);
        // At least one information request of its own proves that the command did not settle for
        // the end of the other check.
        EXPECT_GE (countOf (before, C::XREAD_NETLIST_INFO), 1);
        // The command's own check must release the flag too, or the next row could not take it.
        EXPECT_FALSE (dsp().XisOnlineCheckRunning());
    }
}

TEST_F (HalvorinDSPCheckTest, Command8IsOneAttempt)
{
    putDesign();
    // A single failure is armed. The first command meets it and must not try again, and the second
    // finds the device answering.
    fake.failNextCommand (C::XREAD_NETLIST_INFO);
    const size_t before = frameCount();
    EXPECT_FALSE (dsp().XperformRemoteCommand (R::XCHECK_DEVICE));
    EXPECT_EQ (countOf (before, C::XREAD_NETLIST_INFO), 1);
    EXPECT_EQ (clock.totalSleptMs(), 0);
    EXPECT_EQ (dsp().XgetStatusValue(), 2);
    EXPECT_TRUE (dsp().XperformRemoteCommand (R::XCHECK_DEVICE));
    EXPECT_EQ (dsp().XgetStatusValue(), 1);
}

TEST_F (HalvorinDSPCheckTest, Command7TakesTheParameterProxiesOffline)
{
    putDesign();
    // Going online is what creates the parameter proxies, so it must succeed before there is
    // anything to take offline.
    ASSERT_TRUE (dsp().XperformRemoteCommand (R::XDEVICE_ONLINE));
    XDSPBernowParameterID pid;
    ASSERT_TRUE (dsp().XgetDeviceNetlist()->XobtainParamIDFromIndex (0, pid));
    // The manager finds a parameter proxy by the device id together with the parameter id taken
    // from the netlist.
    auto* parameter = XDSPProxyManager::getInstance().XfindDSPProxy ((juce::int64) id(), &pid);
    ASSERT_NE (parameter, nullptr);
    EXPECT_TRUE (parameter->XisOnline());
    EXPECT_TRUE (dsp().XperformRemoteCommand (R::XDEVICE_OFFLINE));
    EXPECT_FALSE (parameter->XisOnline());
}

// --- current values ------------------------------------------------------------------------------

class HalvorinDSPCurrentValueTest : public HalvorinDSPProxyTest
{
protected:
    // The block as the device holds it: first byte, values from 4608.
    static Bytes block (const std::vector<juce::int32>& values, juce::uint8 first = 0)
    {
        Bytes b (XHalvorinDSPDeviceProxy::XCURRENT_VALUES_SIZE, 0);
        // The first byte decides whether the block is used at all: 0 is accepted, and the test
        // with 1 expects a refusal.
        b[0] = first;
        // Each value takes four bytes, high byte first: 0x01020304 at index 1 fills 4612 to 4615
        // with 01 02 03 04, and -2 at index 0 becomes FF FF FF FE. The cast to unsigned comes
        // before the shift so that a negative value is shifted as plain bits. The 20,992-byte
        // block leaves room for 4096 values after its first 4608 bytes, and more would run past
        // its end.
        for (size_t i = 0; i < values.size(); ++i)
            for (int k = 0; k < 4; ++k)
                b[4608 + 4 * i + (size_t) k] = (juce::uint8) ((juce::uint32) values[i] >> (24 - 8 * k));
        return b;
    }
};

TEST_F (HalvorinDSPCurrentValueTest, Command15ReadsSlot70AndAppliesBigEndianValuesUpToTheFirstGap)
{
    // Parameters at indexes 0-2 and 5: the gap at 3 ends the values.
    auto netlist = makeNetlist (id(), 3);
    // A module number of 0xFFFF marks an index without a parameter. The two entries take indexes 3
    // and 4, so module 40 comes to lie at 5.
    netlist->XaddModuleNumber (0xFFFF);
    netlist->XaddModuleNumber (0xFFFF);
    netlist->XaddModuleNumber (40);
    dsp().XsetDeviceNetlist (netlist.get());
    // All six positions get a value, the gap included. Index 5 could therefore take its 10, and
    // stays void only because the values end at index 3.
    putCurrentValues ({ -2, 0x01020304, 7, 8, 9, 10 });

    const size_t before = frameCount();
    EXPECT_TRUE (dsp().XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XREAD_CURRENT_VALUES));
    const auto frames = framesFrom (before, true);
    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (FakeHalvorinDevice::wordOf (frames.front(), 19), C::XPRESET_READ_BEGIN);
    // Current values are fetched with the preset read sequence, and only slot number 70 sets the
    // request apart from an ordinary preset.
    EXPECT_EQ (FakeHalvorinDevice::wordOf (frames.front(), 21), 70);
    EXPECT_EQ (countOf (before, C::XPRESET_READ_DATA), 41);   // 20,992 bytes in 512-byte segments
    EXPECT_TRUE (texts.take().contains ("Reading Current Value"));

    EXPECT_EQ (valueAt (*netlist, 0), juce::var (-2));
    EXPECT_EQ (valueAt (*netlist, 1), juce::var (0x01020304));
    EXPECT_EQ (valueAt (*netlist, 2), juce::var (7));
    EXPECT_TRUE (valueAt (*netlist, 5).isVoid());
    // One held proxy for each of the indexes 0 to 2. Index 5 must not have created one either.
    EXPECT_EQ (dsp().XgetNumHeldProxies(), 3);
    // The read ends with the progress cleared.
    EXPECT_FALSE (dsp().XisPushInProgress());
    EXPECT_EQ (dsp().XgetProgressStepTotal(), 0);
}

TEST_F (HalvorinDSPCurrentValueTest, ProxiesAreCreatedOnceAndHeldOnce)
{
    auto netlist = makeNetlist (id(), 2);
    dsp().XsetDeviceNetlist (netlist.get());
    auto values = block ({ 1, 2 });
    ASSERT_TRUE (dsp().xapplyDeviceCurrentValueToDSPProxy (values.data()));
    // The second block brings other values for the same parameters, so the proxies must be reused:
    // the new value arrives while the number held stays at 2.
    values = block ({ 3, 4 });
    ASSERT_TRUE (dsp().xapplyDeviceCurrentValueToDSPProxy (values.data()));
    EXPECT_EQ (dsp().XgetNumHeldProxies(), 2);
    EXPECT_EQ (valueAt (*netlist, 1), juce::var (4));
    XDSPBernowParameterID pid;
    ASSERT_TRUE (netlist->XobtainParamIDFromIndex (0, pid));
    auto* parameter = XDSPProxyManager::getInstance().XfindDSPProxy ((juce::int64) id(), &pid);
    ASSERT_NE (parameter, nullptr);
    // One use although the values were applied twice. A second count would never be given back, as
    // the proxy releases each held parameter once.
    EXPECT_EQ (parameter->XgetUseCount(), 1);

    // The proxy's end gives the use back.
    proxy.reset();
    EXPECT_EQ (parameter->XgetUseCount(), 0);
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
}

TEST_F (HalvorinDSPCurrentValueTest, ABlockNotEnabledOrANetlistWithoutParametersIsRefused)
{
    // The same block is used for both refusals. The first call has no netlist and the second has
    // one, and the different lines show that the netlist is checked before the first byte.
    const auto disabled = block ({ 1 }, 1);
    EXPECT_FALSE (dsp().xapplyDeviceCurrentValueToDSPProxy (disabled.data()));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: Invalid Netlist Data")));

    auto netlist = makeNetlist (id(), 1);
    dsp().XsetDeviceNetlist (netlist.get());
    EXPECT_FALSE (dsp().xapplyDeviceCurrentValueToDSPProxy (disabled.data()));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: Current Preset Value not enabled")));
    // A refused block must leave no value behind, not even a void parameter turned into 0.
    EXPECT_TRUE (valueAt (*netlist, 0).isVoid());
}

TEST_F (HalvorinDSPCurrentValueTest, AFullNetlistStopsAtIndex4093)
{
    auto netlist = makeNetlist (id(), XDSPHalvorinNetlist::kMaxParameters);
    dsp().XsetDeviceNetlist (netlist.get());
    // Each value equals its own index, so a value applied at the wrong position would show.
    std::vector<juce::int32> values (XDSPHalvorinNetlist::kMaxParameters);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (juce::int32) i;
    const auto b = block (values);
    EXPECT_TRUE (dsp().xapplyDeviceCurrentValueToDSPProxy (b.data()));
    // Indexes 0 to 4093 make 4094 proxies. The block has room for more, so the limit comes from
    // the code that applies it.
    EXPECT_EQ (dsp().XgetNumHeldProxies(), 4094);
    EXPECT_EQ (valueAt (*netlist, 4093), juce::var (4093));
    // Going past the limit would show as a log line, not as a failed call, so the log has to be
    // searched for it.
    for (const auto& line : log.levelAndTextLines (true))
        EXPECT_EQ (line.find ("Index out of range"), std::string::npos) << line;
}

TEST_F (HalvorinDSPCurrentValueTest, Command21RecallsThePreset)
{
    const size_t before = frameCount();
    EXPECT_TRUE (dsp().XperformRemoteCommand (R::XRECALL_PRESET, juce::var (12)));
    const auto frames = framesFrom (before, true);
    // A recall is a single frame with the preset number at word offset 21. The fake's own state
    // then confirms that the device took the same number.
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (FakeHalvorinDevice::wordOf (frames[0], 19), 0x0031);
    EXPECT_EQ (FakeHalvorinDevice::wordOf (frames[0], 21), 12);
    EXPECT_EQ (fake.state (device).lastRecalledPreset, 12);

    fake.failNextCommand (C::XRECALL_PRESET);
    EXPECT_FALSE (dsp().XperformRemoteCommand (R::XRECALL_PRESET, juce::var (3)));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinService->XsendDevicePresetRecallRequest: Error sending TCP preset recall message to device!")));
}

TEST_F (HalvorinDSPCurrentValueTest, TheProxyManagerRunsTheReadAndQueuesTheCheck)
{
    putDesign (2);
    // The proxy gets the very netlist the test holds, so values applied through the proxy can be
    // read back from deviceNetlist.
    dsp().XsetDeviceNetlist (deviceNetlist.get());
    // Fetched before the proxy is handed over, since the fixture's own pointer is empty
    // afterwards.
    const auto deviceId = id();
    XHalvorinDeviceProxyManager manager;
    // The manager takes the proxy over, so the fixture gives it up here. held is kept only for
    // looking at it and must not be deleted.
    auto* held = dynamic_cast<XHalvorinDSPDeviceProxy*> (proxy.release());
    ASSERT_TRUE (manager.xaddDeviceProxy (deviceId, "One", held));

    // The device reports changed values: read at once on the caller's thread.
    manager.XDeviceCurrentValueChanged (deviceId);
    EXPECT_EQ (valueAt (*deviceNetlist, 1), juce::var (101));

    // The device asks to be checked: command 8 on a worker, status 1.
    manager.XDeviceOnlineCheckRequested (deviceId);
    // The check runs on a worker, so its status may be read only after the pool has finished.
    EXPECT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (held->XgetStatusValue(), 1);
    // The manager is a local and ends with this test, together with the proxy it took over. The
    // fixture's relay is detached before that happens.
    relay.attach (nullptr);
}

// --- periodic re-sync ----------------------------------------------------------------------------

namespace
{
    // Keeps the commands the tick queues instead of running them.
    class QueueRecordingProxy : public XHalvorinDSPDeviceProxy
    {
    public:
        using XHalvorinDSPDeviceProxy::XHalvorinDSPDeviceProxy;
        using XHalvorinDSPDeviceProxy::XprocessRemoteCommand;
        // Catches what the timer asks for, so that the ticks can be tested without a command going
        // to the device. The other overloads stay reachable through the using line, as an override
        // of one would hide them.
        bool XprocessRemoteCommand (int mode, int command) override
        {
            queued.push_back ({ mode, command });
            return true;
        }
        std::vector<std::pair<int, int>> queued;
    };

    // Changes a setting shared by the whole process for the length of a scope. The destructor puts
    // the old value back even when an ASSERT leaves the test early, so later tests see the setting
    // as it was.
    struct PeriodicRead
    {
        // The old value is read in the initialiser list, which runs before the body overwrites it.
        explicit PeriodicRead (int seconds) : saved (XSystemSettings::XgetSystemSettings().dspPeriodicRead.load())
        {
            XSystemSettings::XgetSystemSettings().dspPeriodicRead = seconds;
        }
        ~PeriodicRead() { XSystemSettings::XgetSystemSettings().dspPeriodicRead = saved; }
        int saved;
    };
}

class HalvorinDSPResyncTest : public HalvorinDSPProxyTest
{
protected:
    // The fixture builds its proxy through this function, which is what makes the cast in
    // recording() valid.
    XHalvorinDSPDeviceProxy* makeProxy() override { return new QueueRecordingProxy (newRecord()); }
    QueueRecordingProxy& recording() { return *dynamic_cast<QueueRecordingProxy*> (proxy.get()); }
};

TEST_F (HalvorinDSPResyncTest, Interval5QueuesCommand15OnEvery7thTickWhileOnline)
{
    const PeriodicRead setting (5);
    recording().XsetResyncCounter (0);
    std::vector<int> ticksWithRead;
    for (int tick = 1; tick <= 21; ++tick)
    {
        // A fresh countdown before each tick keeps the device counted as online. Without it, the
        // ticks themselves could run it down and change the path under test.
        recording().XsetHeartbeatCountdown (100);
        const auto before = recording().queued.size();
        // The callback is called directly, so a tick is one call and no time has to pass.
        recording().timerCallback();
        if (recording().queued.size() > before)
        {
            EXPECT_EQ (recording().queued.back(), std::make_pair (XBaseProxy::XMODE_QUEUE, (int) R::XREAD_CURRENT_VALUES));
            ticksWithRead.push_back (tick);
        }
    }
    // With a setting of 5 and the counter starting at 0, a read comes every 7 ticks. Running 21
    // ticks shows that the counter starts over in the same way after each read, not just the first
    // time.
    EXPECT_EQ (ticksWithRead, (std::vector<int> { 7, 14, 21 }));
}

TEST_F (HalvorinDSPResyncTest, GoingOfflineGivesACounterBetweenMinus4And0)
{
    const PeriodicRead setting (5);
    std::set<int> seen;
    // Forty rounds are enough to tell a drawn value from a fixed one: an even draw from the five
    // values -4 to 0 would practically never give the same one each time.
    for (int round = 0; round < 40; ++round)
    {
        // 3 lies outside the expected range, so a tick that left the counter alone would fail the
        // checks below.
        recording().XsetResyncCounter (3);
        // A negative countdown makes this tick the one on which the device goes offline.
        recording().XsetHeartbeatCountdown (-1);
        recording().timerCallback();
        const int counter = recording().XgetResyncCounter();
        EXPECT_GE (counter, -4);
        EXPECT_LE (counter, 0);
        seen.insert (counter);
    }
    EXPECT_GT (seen.size(), 1u) << "the wait is drawn at random";
    // Going offline may queue other commands, so only the current-value read is ruled out.
    for (const auto& q : recording().queued)
        EXPECT_NE (q.second, (int) R::XREAD_CURRENT_VALUES);
}

TEST_F (HalvorinDSPResyncTest, IntervalOffNeverQueues)
{
    const PeriodicRead setting (0);
    // Starts well above 0 to show that the tick replaces the counter even with the read switched
    // off. The new value lies between -59 and 0.
    recording().XsetResyncCounter (10);
    recording().XsetHeartbeatCountdown (100);
    recording().timerCallback();
    EXPECT_LE (recording().XgetResyncCounter(), 0);
    EXPECT_GT (recording().XgetResyncCounter(), -60);
    // The device is online here and nothing is queued, so it is the setting alone that holds the
    // read back.
    EXPECT_TRUE (recording().queued.empty());
}

// --- definition cache ----------------------------------------------------------------------------

TEST_F (HalvorinDSPCheckTest, MissingCachesClearTheRecordHashes)
{
    // The record claims hashes for which no cache file exists. Kept, they would later match the
    // device's and the design would not be read although no local copy is there, so they have to
    // be cleared.
    record().XsetNetlistHash ("netlist-hash");
    record().XsetSchematicHash ("schematic-hash");
    dsp().XsetDeviceDefinitionCache (nullptr);
    const std::string p = "XHalvorinDSPDeviceProxy::XsetDeviceDefinitionCache: ";
    // The netlist and the schematic log two lines each, one for the mismatch and one for the
    // clearing. The presets log a single one.
    for (const auto* text : { "netlist local cache and hash mismatch", "clearing device ID hash value",
                              "schematic local cache and hash mismatch", "clearing device ID schematic hash value",
                              "Error loading preset local cache" })
        EXPECT_TRUE (hasLine (log, error (p + text))) << text;
    EXPECT_EQ (record().XgetNetlistHash(), "");
    EXPECT_EQ (record().XgetSchematicHash(), "");
}

TEST_F (HalvorinDSPCheckTest, MatchingCachesKeepTheHashesAndLoadThePresets)
{
    auto netlist = makeNetlist (id(), 2);
    ASSERT_TRUE (netlist->XwriteToCacheFile());
    auto schematic = makeSchematic ("<SCHEMATIC/>");
    schematic->XsetSchematicData (id(), {}, 1000);
    ASSERT_TRUE (schematic->XwriteToCacheFile());
    auto presets = makePresets (id(), { { 6, 60 } });
    ASSERT_TRUE (presets->XwriteToCacheFile());
    // The record takes its hashes from the objects just written, so file and record agree. The
    // schematic's size is set as well, to complete the match.
    record().XsetNetlistHash (netlist->XgetHash());
    record().XsetSchematicHash (schematic->XgetHash());
    record().XsetSchematicSize (schematic->XgetDataSize());

    dsp().XsetDeviceDefinitionCache (nullptr);
    EXPECT_EQ (record().XgetNetlistHash(), netlist->XgetHash());
    EXPECT_EQ (record().XgetSchematicHash(), schematic->XgetHash());
    EXPECT_TRUE (dsp().XgetDevicePresets()->XhasPreset (6));
    EXPECT_EQ (dsp().XgetDevicePresets()->XgetHash (6), presets->XgetHash (6));
    // The test above expects errors from the same call, so an empty log shows that all three
    // caches were accepted.
    EXPECT_TRUE (log.levelAndTextLines (true).empty());

    // The netlist cache then answers an unchanged device without a read.
    putNetlist (*netlist);
    putSchematic (*schematic);
    // Counted from after the design is put on the device, so only the check's own frames matter.
    const size_t before = frameCount();
    EXPECT_TRUE (dsp().xcheckDSPDeviceOnlineAction (false, false, true));
    for (auto begin : readBegins)
        EXPECT_EQ (countOf (before, begin), 0) << begin;
}

// --- dispatch of the family's proxy classes ------------------------------------------------------

namespace
{
    // Records of no family: the handled commands reach operations that do
    // nothing (and command 6 of the DSP proxy makes a single attempt).
    const struct
    {
        // The name is the key for looking a class up in the command table, and the position in
        // this array is the test parameter. A new entry also needs a larger range at the
        // instantiation below.
        const char* name;
        std::function<XHalvorinDeviceProxy* ()> make;
    } proxyClasses[] {
        { "XHalvorinDSPDeviceProxy", [] { return new XHalvorinDSPDeviceProxy (new XDeviceID()); } },
        { "XHalvorinTouchDeviceProxy", [] { return new XHalvorinTouchDeviceProxy (new XDeviceID()); } },
        { "XHalvorinPCDeviceProxy", [] { return new XHalvorinPCDeviceProxy (new XDeviceID()); } },
        { "XHalvorinSMDeviceProxy", [] { return new XHalvorinSMDeviceProxy (new XDeviceID()); } },
        { "XHalvorinMiniDeviceProxy", [] { return new XHalvorinMiniDeviceProxy (new XDeviceID()); } },
        { "XDorvanControlDeviceProxy", [] { return new XDorvanControlDeviceProxy (new XDeviceID()); } },
    };
}

class HalvorinDispatchTest : public HalvorinDSPProxyTest, public testing::WithParamInterface<int>
{
};

TEST_P (HalvorinDispatchTest, TheClassHandlesItsNumbersWithTheirArgumentCountsAndPassesTheRestOn)
{
    const auto& c = proxyClasses[GetParam()];
    SCOPED_TRACE (c.name);
    // 28 and 99 are tried in addition to the table's numbers, so that the list does not consist
    // only of numbers the table knows.
    std::vector<int> numbers { 28, 99 };
    for (const auto& row : morixtest::remoteCommandTable())
        numbers.insert (numbers.end(), row.numbers.begin(), row.numbers.end());
    // Commands that would start a firmware load or a network test need a
    // device; they are the base's, covered with it.
    const std::set<int> baseOnly { R::XNETWORK_FIRMWARE, R::XUSB_FIRMWARE, R::XSTART_CONTINUOUS_UDP_TEST };

    std::unique_ptr<XHalvorinDeviceProxy> p (c.make());
    p->XobjectInitialize();
    const juce::var arguments[8] { 1, 2, 3, 4, 5, 6, 7, 8 };
    for (int number : numbers)
    {
        if (baseOnly.count (number) != 0)
            continue;
        // Nine argument counts are tried for each number, because a number may be handled with one
        // count and unknown with another.
        for (int count = 0; count <= 8; ++count)
        {
            // A command counts as handled when the table lists it for the class itself or for
            // XHalvorinDeviceProxy, since a number the class does not take is passed on to its
            // base.
            bool handled = false;
            for (const auto& row : morixtest::remoteCommandTable())
                handled = handled || row.handles (c.name, number, count) || row.handles ("XHalvorinDeviceProxy", number, count);
            log.clear();
            const bool result = p->XperformRemoteCommandWith (number, arguments, count);
            const auto unknown = error ("XBaseProxy->XperformRemoteCommand: unknown command with " + std::to_string (count)
                                        + " argument :" + std::to_string (number));
            // Works in both directions: the line must appear for an unhandled pair of number and
            // count, and must not appear for a handled one. The result is checked only in the
            // unhandled case, because a handled command without a proper record may return either
            // value.
            EXPECT_EQ (hasLine (log, unknown), ! handled) << number << " with " << count;
            if (! handled)
                EXPECT_FALSE (result) << number << " with " << count;
        }
    }
    // Summed over all the commands tried, command 6 included, whose retries would otherwise add
    // 5000 ms each.
    EXPECT_EQ (clock.totalSleptMs(), 0) << "no retry waits without a record of the family";
}

// The end of the range is left out, so this gives the indexes 0 to 5, one for each entry of
// proxyClasses.
INSTANTIATE_TEST_SUITE_P (SixClasses, HalvorinDispatchTest, testing::Range (0, 6));
