// The design push of XDorvanDSPDeviceProxy (commands 13 and 14): what differs
// from the device is sent, then everything is read back with the online
// check; the cache files and the identity record change only once every
// read-back matched. The push gate lets at most 50 pushes run at once.
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityFiles.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/dorvan/XDorvanVocabulary.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XPushResults.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPBernowNetlist.h"
#include "records/XDSPBernowPreset.h"
#include "records/XDorvanDeviceID.h"
#include <array>
#include <limits>
#include <vector>

namespace
{
    constexpr const char* kPrefix = "XDorvanDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ";
    // Every slot loop of the push runs over this count and not over the design's own, so a slot
    // the design does not reach is treated as empty and gets cleared on the device.
    constexpr int kNumSlots = XDorvanService::XNUM_PRESETS;
    // A hash field blanked while a new design is being written.
    const juce::String kBlankHashDorvanDSPDeviceProxyPush = juce::String::repeatedString (" ", 32);

    // The gate's count; changed only under the gate lock.
    int runningPushes = 0;

    // The function-local static is built once even when several threads arrive together. The
    // acquire, release and count functions all go through here, because runningPushes is a plain
    // int and depends on them locking the same object.
    juce::CriticalSection& gateLock()
    {
        // The start-up sequence builds the gate lock; a process that did not
        // run it (a tool, a test binary) gets one of its own.
        static juce::CriticalSection fallback;
        auto* built = XStartupObjects::XgetDesignPushGateLock();
        return built != nullptr ? *built : fallback;
    }

    juce::File dataFile (const juce::String& name)
    {
        return juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + name);
    }

    // The file's whole content; false when it is missing or cannot be read.
    bool readWhole (const juce::File& file, std::unique_ptr<char[]>& data, juce::int64& size)
    {
        // The size limit belongs to the uploads, which pass the length as a 32-bit signed integer:
        // 2147483647 bytes still pass, one more is refused. An empty file is refused too, so
        // callers treat it like a missing one. The size is tested after the read, so data and size
        // may already have been overwritten when this returns false.
        return file.existsAsFile() && XUtility::XreadFileToBuffer (file.getFullPathName(), data, size) && size > 0
               && size <= std::numeric_limits<juce::int32>::max();
    }

    // A push step's error line, kept as the push's failure reason.
    void pushError (const XDeviceProxy& proxy, const juce::String& text)
    {
        // The log line is written even when the proxy holds no identity record; the failure reason
        // needs the device id and is skipped then. This does not end the push: steps whose failure
        // is tolerated call it and carry on.
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, kPrefix + text);
        if (auto* record = proxy.XgetDeviceID())
            XPushResults::XnoteFailureReason (record->XgetDeviceID(), text);
    }

    // What a verification may change of the identity record, put back when it fails.
    struct RecordHashes
    {
        // Copies the values out of the record, so the snapshot stays valid while the online check
        // rewrites the record. It has to be taken before that check starts.
        explicit RecordHashes (const XDorvanDeviceID& r)
            : netlistHash (r.XgetNetlistHash()), schematicHash (r.XgetSchematicHash()),
              netlistSize (r.XgetNetlistSize()), schematicSize (r.XgetSchematicSize())
        {
            // Slots without a hash are left out of the list, which lets restore tell a missing
            // hash from an empty one.
            for (int slot = 0; slot < kNumSlots; ++slot)
                if (r.XhasPresetHash ((juce::uint16) slot))
                    presets.emplace_back (slot, r.XgetPresetHash ((juce::uint16) slot));
        }

        void restore (XDorvanDeviceID& r) const
        {
            r.XsetNetlistHash (netlistHash);
            r.XsetSchematicHash (schematicHash);
            r.XsetNetlistSize (netlistSize);
            r.XsetSchematicSize (schematicSize);
            // Clearing first removes hashes the read-back added for slots that had none before.
            // With slots 0 and 2 saved and slot 5 added by the check, writing back without the
            // clear would leave slot 5 in the record.
            r.XclearPresetHashes();
            for (const auto& [slot, hash] : presets)
                r.XsetPresetHash ((juce::uint16) slot, hash);
        }

        juce::String netlistHash, schematicHash;
        juce::uint32 netlistSize, schematicSize;
        std::vector<std::pair<int, juce::String>> presets;
    };
}

// --- the push gate ---------------------------------------------------------------------------------

void XDorvanDSPDeviceProxy::XacquirePushSlot()
{
    // Polls until a slot is free. The test and the increment happen under one hold of the gate
    // lock, so two threads cannot both take the last slot: at 49 running pushes the first makes it
    // 50, and the second then sees 50 and waits. The sleep lies outside the lock, because
    // XreleasePushSlot needs that lock to free a slot. Waiting pushes are not served in order of
    // arrival.
    for (;;)
    {
        {
            const juce::ScopedLock sl (gateLock());
            if (runningPushes < XMAX_CONCURRENT_PUSHES)
            {
                ++runningPushes;
                break;
            }
        }
        XClock::XsleepMs (XPUSH_GATE_POLL_MS);
    }
    // A push that got its slot at once still pauses for one poll interval before it begins. The
    // slot is already counted during this pause, and the gate lock is free.
    XClock::XsleepMs (XPUSH_GATE_POLL_MS);
}

void XDorvanDSPDeviceProxy::XreleasePushSlot()
{
    const juce::ScopedLock sl (gateLock());
    // The count never drops below zero, so a release without a matching acquire cannot raise the
    // number of pushes the gate admits.
    if (runningPushes > 0)
        --runningPushes;
}

int XDorvanDSPDeviceProxy::XgetNumRunningPushes()
{
    const juce::ScopedLock sl (gateLock());
    return runningPushes;
}

// --- commands 13 and 14 ----------------------------------------------------------------------------

bool XDorvanDSPDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7)
{
    // Other commands keep the base class's handling. The two push commands share the path below
    // and differ just in the force argument, which skips the comparison with the design the device
    // reports.
    if (command != XRemoteCommands::XPUSH_DESIGN && command != XRemoteCommands::XPUSH_DESIGN_FORCED)
        return XDorvanDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4, a5, a6, a7);
    // A cast gives null for an empty argument as well as for an object of another type, so both
    // end in the same refusal below. The arguments arrive as netlist, schematic, preset,
    // configuration, while the push method takes the preset before the schematic.
    auto* netlist = dynamic_cast<XDSPBernowNetlist*> (a1.getObject());
    auto* schematic = dynamic_cast<XDSPBernowSchematic*> (a2.getObject());
    auto* preset = dynamic_cast<XDSPBernowPreset*> (a3.getObject());
    auto* config = dynamic_cast<XDSPBernow3rdPartyControlConfig*> (a4.getObject());
    if (netlist == nullptr || schematic == nullptr || preset == nullptr || config == nullptr)
    {
        // A queued push that cannot start has ended all the same.
        if (auto* record = XgetDeviceID())
        {
            XPushResults::XnoteFailureReason (record->XgetDeviceID(), "the design to load was incomplete");
            XPushResults::XnoteEnded (record->XgetDeviceID(), false);
        }
        XsetDeviceStatusBits (XALERT_PUSH_FAILED, true);
        return false;
    }

    // One push of this device at a time; the second waits before it takes a slot.
    const juce::ScopedLock pushing (xpushLock);
    // The device lock comes first so that a second push of the same device does not occupy one of
    // the shared slots while it waits. Taken the other way round, repeated pushes of one slow
    // device could hold up the other devices.
    XacquirePushSlot();
    const bool pushed = xloadDeviceNetlistPresetSchematic (netlist, preset, schematic, config, (bool) a5, a6.toString(),
                                                           a7.toString(), command == XRemoteCommands::XPUSH_DESIGN_FORCED);
    XreleasePushSlot();
    // The result is noted after the slot is released but still under the device lock, so the end
    // of this push is on record before a waiting push of the same device starts. The alert bit
    // follows the latest result: a successful push clears what an earlier failure set.
    if (auto* record = XgetDeviceID())
        XPushResults::XnoteEnded (record->XgetDeviceID(), pushed);
    XsetDeviceStatusBits (XALERT_PUSH_FAILED, ! pushed);
    return pushed;
}

// The common exit for failures between the start of the progress display and the end of the
// verification. It always returns false, so a caller can log, clear the in-progress flag and leave
// in one statement.
bool XDorvanDSPDeviceProxy::xpushFails (const juce::String& text)
{
    pushError (*this, text);
    XsetPushInProgress (false);
    return false;
}

// Passing true makes the check read the design again; the push does so when it has just sent a
// netlist. The wait and the check belong together: without the wait, the push would compare its
// design with copies read before the upload.
bool XDorvanDSPDeviceProxy::xverifyWithOnlineCheck (bool forceRead)
{
    // A check of the device that runs now (the online command's, a second
    // push's) would make the check return true without reading: wait for it.
    xwaitToStartOnlineCheckProcess();
    return xrunOnlineCheck (forceRead, false, false);
}

// --- the push --------------------------------------------------------------------------------------

bool XDorvanDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPBernowNetlist* netlist, XDSPBernowPreset* preset,
                                                               XDSPBernowSchematic* schematic,
                                                               XDSPBernow3rdPartyControlConfig* config, bool touch,
                                                               const juce::String& name, const juce::String& backup, bool force)
{
    const auto logError = [this] (const juce::String& text) { pushError (*this, text); };
    // 1. The records and the identity record.
    if (netlist == nullptr || preset == nullptr || schematic == nullptr || config == nullptr)
    {
        // These early exits return directly and not through xpushFails, because the in-progress
        // flag is first set in step 5.
        logError ("Null netlist, preset, schematic or config passed in!");
        return false;
    }
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    if (record == nullptr || service == nullptr)
    {
        logError ("Invalid Device ID object");
        return false;
    }
    // Stays null when the netlist is of another type. The card, network, generic protocol and Lua
    // steps test for that and then treat the design as having no such data.
    auto* dorvanNetlist = dynamic_cast<XDSPDorvanNetlist*> (netlist);

    // 2. What is to be sent.
    const auto* netlistData = netlist->XgetBuffer();
    const auto netlistLength = netlist->XgetUsedSize();
    // A hash the design already carries is used as it is; it is generated only when empty. The
    // same value is compared with the device's, written to the device and checked against the
    // read-back, so it is fixed once here.
    const auto newNetlistHash = netlist->XgetHash().isNotEmpty() ? netlist->XgetHash() : netlist->XgenerateHash();
    const auto* schematicData = schematic->XgetData();
    const auto schematicSize = schematic->XgetDataSize();
    const auto newSchematicHash = schematic->XgetHash().isNotEmpty() ? schematic->XgetHash() : schematic->XgenerateHash();

    // 3. Does the device hold this netlist and schematic already?
    bool sendNetlist = true;
    if (! force)
    {
        juce::String projectId = schematic->XgetProjectID(), deviceNetlistHash, deviceSchematicHash;
        juce::int32 deviceNetlistSize = 0, deviceSchematicSize = 0;
        if (! service->XreadDeviceConfigInfo (record, projectId, deviceNetlistHash, deviceNetlistSize, deviceSchematicHash,
                                              deviceSchematicSize))
        {
            logError ("error reading Netlist or Schematic info!");
            return false;
        }
        // Netlist and schematic are sent together or not at all: if only the schematic hash
        // differs, the netlist goes out again too. The match skips just that upload; presets,
        // configurations, flags and verification still follow, although the log line says return.
        if (deviceNetlistHash == newNetlistHash && schematicSize == (juce::uint32) deviceSchematicSize
            && deviceSchematicHash == newSchematicHash)
        {
            XUtility::XwriteLogString (XUtility::XLOG_INFO, juce::String (kPrefix) + "No need to load same netlist to device. Return.");
            sendNetlist = false;
        }
    }

    // 4. The presets against the proxy's copy of the device's.
    const auto local = XgetDevicePresets();
    // The design's hashes are brought up to date before the loop compares them with the proxy's
    // copy. From that comparison the loop sorts the slots into changed, unchanged and empty.
    preset->XgenerateAllHashes();
    std::array<bool, kNumSlots> skipped {};
    juce::Array<juce::uint16> deleted;
    bool presetWork = false;
    int changedSlots = 0;
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        const auto id = (juce::uint16) slot;
        const bool filled = slot < preset->XgetSlotCount() && preset->XhasPreset (id);
        if (filled)
        {
            // Example: slot 0 is filled with equal hashes and nothing is sent; slot 1 is filled
            // with different hashes and is counted as changed; slot 2 is empty in the design but
            // has a hash in the proxy's copy, so it is put on the delete list.
            if (preset->XgetHash (id) != local->XgetHash (id))
            {
                ++changedSlots;
                presetWork = true;
            }
            continue;
        }
        skipped[(size_t) slot] = true;
        if (local->XgetHash (id).isNotEmpty())
        {
            deleted.add (id);
            presetWork = true;
        }
    }

    // 5. Progress.
    XsetPushInProgress (true);
    // With the netlist sent and three changed presets this is 3 + 4 + 2 * 3 = 13 steps; with
    // neither it is 3. Deleted slots add no step: if deletions are the only preset work, the
    // product is zero.
    XsetProgressSteps (3 + (sendNetlist ? 4 : 0) + (presetWork ? 2 * changedSlots : 0), 0);

    // 6. Netlist, schematic and the card configuration.
    if (sendNetlist)
    {
        // The order matters, and the chain stops at the first failure. The device's hashes are
        // blanked and its sizes zeroed before new data goes out, and the real values are written
        // only after both uploads succeeded. A push that breaks off in between leaves blank
        // hashes, so the next one finds a difference and sends the design again.
        const bool sent = service->XsendTCPStringCommand (record, XDorvanVocabulary::XCMD_RUN, "/Dev/NetlistInit", "1")
                          && service->XsetDeviceNetlistSchematicInfo (record, {}, kBlankHashDorvanDSPDeviceProxyPush, 0, kBlankHashDorvanDSPDeviceProxyPush, 0)
                          && netlistData != nullptr && service->XloadDeviceNetlist (record, netlistData, (juce::int32) netlistLength)
                          && schematicData != nullptr && service->XloadDeviceSchematic (record, schematicData, (juce::int32) schematicSize)
                          && service->XsetDeviceNetlistSchematicInfo (record, schematic->XgetProjectID(), newNetlistHash,
                                                                      netlistLength, newSchematicHash, schematicSize);
        if (! sent)
            return xpushFails ("error updating device Netlist/Schematic!");
        // Sent only together with a netlist; when the netlist upload was skipped, the card
        // configuration on the device is left alone.
        if (dorvanNetlist != nullptr && dorvanNetlist->XgetCardConfigCount() > 0
            && ! service->XloadDeviceCardConfig (record, dorvanNetlist->XgetCardConfig(), dorvanNetlist->XgetCardConfigSize()))
            return xpushFails ("error loading card config to device");
    }

    // 7. Changed presets, then the slots emptied in the design.
    if (presetWork)
    {
        for (int slot = 0; slot < kNumSlots; ++slot)
        {
            const auto id = (juce::uint16) slot;
            // Repeats the comparison of step 4, so the slots sent here are the ones counted for
            // the progress. The proxy's copy is not updated by the upload; the read-back in step
            // 16 does that.
            if (skipped[(size_t) slot] || preset->XgetHash (id) == local->XgetHash (id))
                continue;
            juce::uint32 length = 0;
            // The call reports the length through its second argument. A missing or empty buffer
            // fails the push just like a refused upload, so a changed slot cannot be passed over
            // silently.
            const auto* data = preset->XgetFilledPresetBuffer (id, length);
            if (data == nullptr || length == 0 || ! service->XloadDevicePreset (record, id, data, (juce::int32) length))
                return xpushFails ("error loading preset data for Preset ID:" + juce::String (slot));
        }
        if (! deleted.isEmpty() && ! service->XremoveDevicePreset (record, deleted))
            return xpushFails ("error deleting old preset data");
    }

    // 8. The 3rd-party configuration; an empty one as two zero bytes.
    const juce::uint8 noEntries[2] {};
    // An empty configuration still has to be sent, or the device would keep the entries of the
    // previous design. With entries, the whole buffer capacity is sent, the same length that the
    // read-back in step 18 asks for.
    const bool configSent = config->XgetNumOfConfig() > 0
                                ? service->XloadDevice3rdPartyConfig (record, config->XgetBuffer(), (juce::int32) config->XgetCapacity())
                                : service->XloadDevice3rdPartyConfig (record, noEntries, 2);
    if (! configSent)
        return xpushFails ("error updating device 3rd Party Config!");

    // 9. The network logic and voltage configurations (failures only logged).
    if (dorvanNetlist != nullptr)
    {
        if (dorvanNetlist->XgetNetworkLogicConfigSize() > 0
            && ! service->XloadDeviceFile (record, "/root/data/NetworkLogicConfig.xml", dorvanNetlist->XgetNetworkLogicConfig(),
                                           (juce::int32) dorvanNetlist->XgetNetworkLogicConfigSize()))
            logError ("error uploading Logic network config buffer");
        if (dorvanNetlist->XgetNetworkVoltageConfigSize() > 0
            && ! service->XloadDeviceFile (record, "/root/data/NetworkVoltageConfig.xml", dorvanNetlist->XgetNetworkVoltageConfig(),
                                           (juce::int32) dorvanNetlist->XgetNetworkVoltageConfigSize()))
            logError ("error uploading Voltage network config buffer");
    }

    // 10. Group ids: 8 bytes each, big-endian, the first 256.
    const auto& groups = schematic->XgetDeviceIDList();
    if (groups.isEmpty())
        return xpushFails ("error updating empty device group ID!");
    // Example: of 300 group ids the first 256 are sent and the warning names 44. An empty list has
    // already failed the push, so there is at least one id to send.
    const int numSent = juce::jmin (groups.size(), XMAX_GROUP_IDS);
    if (groups.size() > numSent)
        XUtility::XwriteLogString (XUtility::XLOG_WARNING, juce::String (kPrefix) + "more than " + juce::String (XMAX_GROUP_IDS)
                                                               + " group IDs, not sent: " + juce::String (groups.size() - numSent));
    std::vector<juce::uint8> groupBytes ((size_t) numSent * 8);
    // The shift goes from 56 down to 0, which puts the highest byte first whatever the byte order
    // of the host. The id 0x0102030405060708 becomes the bytes 01 02 03 04 05 06 07 08, and id i
    // starts at byte i * 8.
    for (int i = 0; i < numSent; ++i)
        for (int b = 0; b < 8; ++b)
            groupBytes[(size_t) i * 8 + (size_t) b] = (juce::uint8) (groups.getReference (i) >> (56 - 8 * b));
    if (! service->XloadDeviceGroupID (record, groupBytes.data(), (juce::int32) groupBytes.size()))
        return xpushFails ("error updating device group ID!");

    // 11. The scheduler configuration.
    const bool scheduler = netlist->XgetScheduleFlag() != 0;
    const bool controller = netlist->XgetControlLogicFlag() != 0;
    std::unique_ptr<char[]> data;
    juce::int64 size = 0;
    // A scheduler file that is missing, empty or too large is skipped without failing the push;
    // only a refused upload ends it. The enable flag in step 13 follows the netlist and not the
    // presence of this file.
    if (scheduler && readWhole (dataFile ("systemScheduler.conf"), data, size)
        && ! service->XloadDeviceFile (record, XSCHEDULER_PATH, data.get(), (juce::int32) size))
        return xpushFails ("error loading scheduler config file");

    // 12. Control schematic, custom generic protocol, Lua drivers.
    if (controller)
    {
        if (readWhole (dataFile ("ProjectControlSchematic.xml"), data, size)
            && ! service->XloadDeviceFile (record, XCONTROLLER_PATH, data.get(), (juce::int32) size))
            return xpushFails ("error loading controller config file");
        // Without protocol data in the design, the file is deleted from the device, so that a
        // definition from an earlier design does not stay in force. This happens only when the
        // netlist uses control logic.
        if (dorvanNetlist != nullptr && dorvanNetlist->XgetGenericProtocolData() != nullptr
            && dorvanNetlist->XgetGenericProtocolDataSize() > 0)
        {
            if (! service->XloadDeviceFile (record, "/root/data/CustomGenericProtocolConf.xml", dorvanNetlist->XgetGenericProtocolData(),
                                            (juce::int32) dorvanNetlist->XgetGenericProtocolDataSize()))
            {
                XUtility::XwriteLog (XUtility::XLOG_ERROR,
                                     "XDorvanDSPDeviceProxy::xloadDeviceNetlistPresetSchematic error updating device generic protocol definition!");
                if (auto* id = XgetDeviceID())
                    XPushResults::XnoteFailureReason (id->XgetDeviceID(), "error updating device generic protocol definition!");
                XsetPushInProgress (false);
                return false;
            }
        }
        else if (! service->XdeleteDeviceFile (record, "/root/data/CustomGenericProtocolConf.xml"))
        {
            return xpushFails ("error deleting device generic protocol definition!");
        }
        if (dorvanNetlist != nullptr && dorvanNetlist->XgetLuaDriverList().isNotEmpty())
        {
            juce::StringArray drivers;
            // The list is split at blanks, tabs and line ends, and empty pieces are dropped: "12
            // 7" gives the drivers 12 and 7. A driver file that cannot be read is passed over, and
            // a refused upload is logged while the remaining drivers are still sent.
            drivers.addTokens (dorvanNetlist->XgetLuaDriverList(), " \t\r\n", "");
            drivers.removeEmptyStrings();
            for (const auto& token : drivers)
            {
                const int id = token.getIntValue();
                if (! XUtility::XreadFileToBuffer (XLuaDeviceDriverDefinition::XgetDriverFilePath (id), data, size))
                    continue;
                if (! service->XloadDeviceFile (record, "/root/data/LuaDriverCache/" + XLuaDeviceDriverDefinition::XgetDriverFileName (id),
                                                data.get(), (juce::int32) size))
                    logError ("error updating Lua device driver definition!");
            }
        }
    }

    // 13. The two enable flags.
    if (! service->XsendTCPCommand (record, "/Dev/Scheduler/Enable", scheduler ? "1" : "0")
        || ! service->XsendTCPCommand (record, "/Dev/Controller/Enable", controller ? "1" : "0"))
        return xpushFails ("Device option setup error");

    // 14. The project backup: sent when its MD5 differs, deleted without the scheduler.
    const auto backupFile = dataFile ("TempProjectXML.zip");
    if (scheduler && backup.isNotEmpty() && backupFile.existsAsFile())
    {
        if (XUtility::XreadFileAsString (backupFile) != record->XgetProjectHash() && readWhole (backupFile, data, size)
            && ! service->XloadDeviceFile (record, XPROJECT_BACKUP_PATH, data.get(), (juce::int32) size))
            return xpushFails ("error loading project backup file");
    }
    else if (XhasProjectBackup())
    {
        service->XdeleteDeviceFile (record, XPROJECT_BACKUP_PATH);
    }

    // 15. The touch-panel configuration.
    if (touch)
    {
        const auto touchFile = dataFile (juce::String (record->XgetDeviceID()) + "temp_" + "VistapConfig.xml");
        if (XUtility::XreadFileAsString (touchFile) != record->XgetXTHash() && readWhole (touchFile, data, size)
            && ! service->XloadDeviceFile (record, XTOUCH_CONFIG_PATH, data.get(), (juce::int32) size))
            return xpushFails ("error loading touch panel config file");
    }
    else if (XhasTouchPanelConfig())
    {
        service->XdeleteDeviceFile (record, XTOUCH_CONFIG_PATH);
    }

    // 16 to 18. Read everything back; a mismatch leaves the record's hashes as they were.
    const RecordHashes before (*record);
    const auto verificationFails = [&] (const juce::String& text)
    {
        before.restore (*record);
        return xpushFails (text);
    };
    // The check refreshes the proxy's own netlist and schematic, and those copies are compared
    // with the hashes worked out in step 2. The check stands first in the condition, so copies it
    // failed to refresh are not compared.
    if (! xverifyWithOnlineCheck (sendNetlist) || xnetlist.XgetHash() != newNetlistHash
        || xschematicRecord.XgetHash() != newSchematicHash)
        return verificationFails ("Netlist verification error");
    // The hashes are generated again from the presets just read back; those from before the check
    // belong to the old contents.
    local->XgenerateAllHashes();
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        const auto id = (juce::uint16) slot;
        if (! skipped[(size_t) slot] && preset->XgetHash (id) != local->XgetHash (id))
            return verificationFails ("Preset:" + juce::String (slot) + " verification error!");
    }
    // The proxy's copy is reset before the read so that entries of the previous configuration
    // cannot pass for an answer. The hashes are compared only when there are entries, since an
    // empty configuration was sent as two zero bytes and the entry count alone decides then.
    x3rdPartyConfig.XresetConfig();
    x3rdPartyConfig.XsetDeviceID (record->XgetDeviceID());
    if (! service->XreadDevice3rdPartyConfig (record, x3rdPartyConfig.XgetBuffer(), (juce::int32) x3rdPartyConfig.XgetCapacity())
        || x3rdPartyConfig.XgetNumOfConfig() != config->XgetNumOfConfig()
        || (config->XgetNumOfConfig() > 0 && x3rdPartyConfig.XgetHash() != config->XgetHash()))
        return verificationFails ("3rd party config verification error!");

    // 19. The cache files (the progress stays set from here on).
    if (! xnetlist.XwriteToCacheFile() || ! xschematicRecord.XwriteToCacheFile() || ! local->XwriteToCacheFile()
        || ! x3rdPartyConfig.XwriteToCacheFile())
    {
        logError ("error saving netlist, schematic, preset or 3rd party config to cache file!");
        return false;
    }

    // 20. The identity record.
    record->XsetNetlistHash (xnetlist.XgetHash());
    record->XsetNetlistSize (netlistLength);
    record->XsetSchematicHash (xschematicRecord.XgetHash());
    record->XsetSchematicSize (xschematicRecord.XgetDataSize());
    xsendLocalDesignAction();

    // 21 to 23. Power-on preset, name, the netlist run.
    if (! service->XsendTCPCommand (record, "/Dev/PowerOnPreset", juce::String ((int) schematic->XgetPowerOnPreset())))
    {
        logError ("error setting device power on preset!");
        return false;
    }
    if (! service->XsetDeviceName (record, name))
    {
        logError ("error setting device name!");
        return false;
    }
    XnoteNameWrittenToDevice (name);
    // The netlist is started only if it was sent in this push, and only after the power-on preset
    // and the name were accepted. A push that changed presets alone leaves the running netlist
    // undisturbed.
    if (sendNetlist && ! service->XrunDeviceNetlist (record))
    {
        logError ("error issuing netlist run command to device!");
        return false;
    }

    // 24. A device with an update connection gets it renewed, which
    // subscribes the manager's paths again once the pool has retired the old
    // one (the next status report opens it).
    if (service->XhasDeviceUpdateConnection (record))
    {
        service->XreleaseDeviceTCPConnections (record, false);
        service->XopenDeviceUpdateConnection (record);
    }

    // 25. The current values (this also clears the progress counters).
    if (! xreadDeviceCurrentValue())
    {
        logError ("error reading back current value from device!");
        return false;
    }
    // Reached only when the current values were read back as well, so a push that fails in one of
    // the last steps does not set this status.
    XsetStatusValue (1);
    return true;
}
