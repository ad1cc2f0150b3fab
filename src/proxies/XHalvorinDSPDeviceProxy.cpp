/*
 * Keeps one device's netlist, schematic and presets in memory and in step with the hardware, and
 * passes the device's live values on to the parameter proxies. Loading a definition fills the
 * records from their cache files and clears each identity-record hash that does not fit. The
 * online check then asks the device for its hashes, reads only what differs, and ends with the
 * current values, which need the netlist to map an index to a parameter. Commands enter through
 * the XperformRemoteCommand overloads, and the timer queues the current-value read as one of those
 * commands. Record pointers are copied under the design lock, and a guard object ends the check's
 * mark on each return path.
 */
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "proxies/XPushResults.h"
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinDeviceID.h"
#include <algorithm>
#include <cstdlib>
#include <functional>

// The online check, the current values, the definition cache and the
// commands; the design push is in XHalvorinDSPDeviceProxyPush.cpp.

namespace
{
    // The value itself is not read. Its initialiser runs the registration at static
    // initialisation, so the factory can create this proxy from a class key and an identity
    // record.
    const bool registeredHalvorinDSPDeviceProxy = XObjectFactory::XregisterClassWithCreator<XHalvorinDSPDeviceProxy, XDeviceID> (XClassKey::XHalvorinDSPDeviceProxy);

    const char* const checkPrefixHalvorinDSPDeviceProxy = "XHalvorinDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ";
    const char* const cachePrefix = "XHalvorinDSPDeviceProxy::XsetDeviceDefinitionCache: ";

    void logErrorHalvorinDSPDeviceProxy (const juce::String& text) { XUtility::XwriteLogString (XUtility::XLOG_ERROR, text); }

    // The check guard of the proxy for the rest of a scope.
    struct CheckMark
    {
        // The constructor only stores the callback and does not set the mark: the caller must hold
        // it already. The callback runs in the destructor, so each return of the guarded function
        // releases the mark. Do not copy this object, since each copy would call stop again.
        explicit CheckMark (std::function<void()> stop) : stop (std::move (stop)) {}
        ~CheckMark() { stop(); }
        std::function<void()> stop;
    };

    // XgetDeviceID means two things here: on the proxy it returns the identity record, on the
    // record it returns the number. This helper is for the second step, and callers test the
    // record for null first.
    juce::uint64 idOf (const XDeviceID& record) { return record.XgetDeviceID(); }
}

// The four records are created at once and stay empty until the caches are loaded or the device is
// read, so the getters have an object to return from the start. The core count of 1 is a first
// setting that xloadLocalCaches replaces.
XHalvorinDSPDeviceProxy::XHalvorinDSPDeviceProxy (XDeviceID* identity)
    : XHalvorinDeviceProxy (identity),
      xnetlist (new XDSPHalvorinNetlist()),
      xschematic (new XDSPBernowSchematic()),
      xconfig (new XDSPHalvorin3rdPartyControlConfig()),
      xpresets (new XDSPHalvorinPreset())
{
    // Each record knows the device, so that its cache file is the device's
    // before the definition is known.
    if (const auto* record = xgetHalvorinRecord())
    {
        const auto id = idOf (*record);
        xnetlist->XinitializeNetlistHeader (id, 1);
        xschematic->XsetSchematicData (id, {}, XDSPBernowSchematic::kNoPowerOnPreset);
        xpresets->XsetDeviceID (id);
        xconfig->XsetDeviceID (id);
    }
    // The counter starts at zero or below, so the first periodic read comes up to interval - 1
    // ticks later than a full round. Proxies created together thus tend to read on different
    // ticks.
    const int interval = XSystemSettings::XgetSystemSettings().dspPeriodicRead.load();
    xresyncCounter = interval > 0 ? -xrandomWait (interval) : 0;
}

XHalvorinDSPDeviceProxy::~XHalvorinDSPDeviceProxy()
{
    const juce::ScopedLock sl (xheldLock);
    // A held proxy is still filed unless the manager was shut down (which
    // deleted it): only filed ones give their use back.
    if (auto* manager = XDSPProxyManager::XgetInstanceIfExists())
    {
        const auto* record = XgetDeviceID();
        const auto deviceId = record != nullptr ? (juce::int64) idOf (*record) : 0;
        // Each entry is looked up again by its key and only the pointers are compared, so a proxy
        // that is no longer filed is never dereferenced. Without a manager the uses are dropped
        // along with the list.
        for (const auto& held : xheld)
            if (manager->XfindDSPProxy (deviceId, held.key) == held.proxy)
                held.proxy->XreleaseProxy();
    }
    xheld.clear();
}

// Returns a number from 0 to range - 1, or 0 for a range of zero or less, which also keeps the
// remainder from dividing by zero. The absolute value is taken so that a negative random number
// still gives a wait: -125 with range 60 gives 125 % 60 = 5. Callers negate the result.
int XHalvorinDSPDeviceProxy::xrandomWait (int range)
{
    if (range <= 0)
        return 0;
    return (int) (std::llabs ((long long) XUtility::XgetRandomNumber()) % range);
}

// --- local copies -----------------------------------------------------------------------------

void XHalvorinDSPDeviceProxy::XsetDevicePresets (XDSPHalvorinPreset* presets)
{
    // Only the pointer is swapped. A check that is already running took its own copy at the start
    // and finishes on the former record. The check and the cache loading use the pointer without a
    // null test, so pass a real record.
    const juce::ScopedLock sl (xdesignLock);
    xpresets = presets;
}

XDSPHalvorinPreset::Ptr XHalvorinDSPDeviceProxy::XgetDevicePresets() const
{
    // The Ptr is copied while the lock is held, and the lock is gone when the caller uses it. It
    // protects the choice of record, not the record's contents.
    const juce::ScopedLock sl (xdesignLock);
    return xpresets;
}

void XHalvorinDSPDeviceProxy::XsetDeviceNetlist (XDSPHalvorinNetlist* netlist)
{
    const juce::ScopedLock sl (xdesignLock);
    xnetlist = netlist;
}

XDSPHalvorinNetlist::Ptr XHalvorinDSPDeviceProxy::XgetDeviceNetlist() const
{
    const juce::ScopedLock sl (xdesignLock);
    return xnetlist;
}

XDSPBernowSchematic::Ptr XHalvorinDSPDeviceProxy::XgetLocalSchematic() const
{
    const juce::ScopedLock sl (xdesignLock);
    return xschematic;
}

XDSPHalvorin3rdPartyControlConfig::Ptr XHalvorinDSPDeviceProxy::XgetLocal3rdPartyConfig() const
{
    const juce::ScopedLock sl (xdesignLock);
    return xconfig;
}

int XHalvorinDSPDeviceProxy::XgetNumHeldProxies() const
{
    const juce::ScopedLock sl (xheldLock);
    return (int) xheld.size();
}

// --- remote commands --------------------------------------------------------------------------

bool XHalvorinDSPDeviceProxy::XperformRemoteCommand (int command)
{
    using R = XRemoteCommands;
    const auto* record = XgetDeviceID();
    const auto deviceId = record != nullptr ? (juce::int64) idOf (*record) : 0;
    switch (command)
    {
        case R::XDEVICE_ONLINE:
        {
            // The manager is told before the check starts, and a check that fails does not take
            // this back: the parameter proxies stay marked online until command 7 runs.
            XDSPProxyManager::getInstance().XsetDeviceOnlineState (deviceId, true);
            // Without the service or a record of the family no attempt can
            // succeed: one attempt (with its line), no waiting.
            const bool canRetry = xgetHalvorinService() != nullptr && xgetHalvorinRecord() != nullptr;
            // A check that meets another (a push's read-back) waits for it:
            // that one's outcome is not this one's.
            for (int attempt = 0; attempt < XONLINE_CHECK_ATTEMPTS; ++attempt)
            {
                // The netlist read is not forced, so a retry repeats only what still differs; what
                // an earlier attempt read and recorded is skipped. A device without a design also
                // returns false here and is tried again.
                if (xcheckDSPDeviceOnlineActionInTurn (false, true, true))
                {
                    XsetStatusValue (1);
                    return true;
                }
                if (! canRetry)
                    return false;
                // The wait follows each failed attempt, the third included, so a device that keeps
                // failing occupies the calling thread for at least 3 x 5000 ms = 15 s.
                XClock::XsleepMs (XONLINE_CHECK_RETRY_MS);
            }
            XUtility::XwriteLog (XUtility::XLOG_ERROR,
                                 "XHalvorinDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.");
            return false;
        }
        case R::XDEVICE_OFFLINE:
            XDSPProxyManager::getInstance().XsetDeviceOnlineState (deviceId, false);
            return true;
        case R::XCHECK_DEVICE:
        {
            const bool checked = xcheckDSPDeviceOnlineActionInTurn (false, true, true);
            if (checked)
                XsetStatusValue (1);
            return checked;
        }
        case R::XREAD_CURRENT_VALUES:
            return xreadDeviceCurrentValue();
        default:
            return XHalvorinDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XHalvorinDSPDeviceProxy::XperformRemoteCommand (int command, XArg a1)
{
    if (command == XRemoteCommands::XRECALL_PRESET)
        return xrecallPreset ((int) a1);
    return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1);
}

bool XHalvorinDSPDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5)
{
    if (command != XRemoteCommands::XPUSH_DESIGN && command != XRemoteCommands::XPUSH_DESIGN_FORCED)
        return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4, a5);
    // A variant holding no object or one of another class turns into a null pointer here. The push
    // is then skipped, yet the end is still noted as failed below, so that a waiting caller is not
    // left without a result.
    auto* netlist = dynamic_cast<XDSPBernowNetlist*> (a1.getObject());
    auto* schematic = dynamic_cast<XDSPBernowSchematic*> (a2.getObject());
    auto* preset = dynamic_cast<XDSPBernowPreset*> (a3.getObject());
    auto* config = dynamic_cast<XDSPBernow3rdPartyControlConfig*> (a4.getObject());
    const bool pushed = netlist != nullptr && schematic != nullptr && preset != nullptr && config != nullptr
                        && xloadDeviceNetlistPresetSchematic (netlist, preset, schematic, config, a5.toString(),
                                                              command == XRemoteCommands::XPUSH_DESIGN_FORCED);
    // The end of the push, for whoever waits for the load ("f": look again).
    if (auto* record = XgetDeviceID())
        XPushResults::XnoteEnded (record->XgetDeviceID(), pushed);
    xsendAction (XACTION_PROGRESS);
    return pushed;
}

bool XHalvorinDSPDeviceProxy::xrecallPreset (int preset)
{
    auto* service = xgetHalvorinService();
    const auto* record = xgetHalvorinRecord();
    // The range is tested before the cast to 16 bits. Without the test 65536 would turn into 0 and
    // recall preset 0.
    if (service == nullptr || record == nullptr || preset < 0 || preset > 0xFFFF)
        return false;
    // The service writes its own line on failure.
    return service->XsendDevicePresetRecallRequest (record, (juce::uint16) preset);
}

// --- the online check --------------------------------------------------------------------------

bool XHalvorinDSPDeviceProxy::xcheckFails (const char* text, int status)
{
    logErrorHalvorinDSPDeviceProxy (juce::String (checkPrefixHalvorinDSPDeviceProxy) + text);
    // Status 0 leaves the former status value in place. The check uses it for failures after the
    // netlist and schematic reads, such as presets or current values.
    if (status != 0)
        XsetStatusValue (status);
    return false;
}

bool XHalvorinDSPDeviceProxy::xreadSchematic (XHalvorinService& service, const XHalvorinDeviceID& record,
                                              XDSPBernowSchematic& schematic, juce::uint32 size)
{
    // The size comes from the device and decides how much memory is allocated, so it is tested
    // first. Exactly 16777216 bytes still pass; one byte more is refused.
    if (size > XMAX_SCHEMATIC_BYTES)
    {
        logErrorHalvorinDSPDeviceProxy ("XHalvorinDSPDeviceProxy->xreadSchematic: Schematic size too large:" + juce::String ((juce::int64) size));
        return false;
    }
    auto* data = schematic.XallocateData (size);
    return data != nullptr && service.XreadSchematicFromDevice (&record, data, size);
}

bool XHalvorinDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool forceNetlistRead, bool readCurrentValues, bool writeCache)
{
    // True here means that another check holds the mark, not that the copy is in step. Callers
    // that need the outcome use the InTurn variant, which waits for the mark.
    if (! xstartOnlineCheckProcess())
        return true;
    return xrunMarkedOnlineCheck (forceNetlistRead, readCurrentValues, writeCache);
}

bool XHalvorinDSPDeviceProxy::xcheckDSPDeviceOnlineActionInTurn (bool forceNetlistRead, bool readCurrentValues, bool writeCache)
{
    xwaitToStartOnlineCheckProcess();
    return xrunMarkedOnlineCheck (forceNetlistRead, readCurrentValues, writeCache);
}

bool XHalvorinDSPDeviceProxy::xrunMarkedOnlineCheck (bool forceNetlistRead, bool readCurrentValues, bool writeCache)
{
    // The mark must be set before this method is entered. From here on the guard clears it,
    // whichever return is taken.
    const CheckMark mark ([this] { xstopOnlineCheckProcess(); });

    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr || service == nullptr)
    {
        logErrorHalvorinDSPDeviceProxy (juce::String (checkPrefixHalvorinDSPDeviceProxy) + "Invalid Device ID object");
        return false;
    }

    juce::uint32 netlistSize = 0, schematicSize = 0;
    juce::String netlistHash, schematicHash;
    if (! service->XsendNetlistInfoRequest (record, netlistSize, netlistHash)
        || ! service->XsendSchematicInfoRequest (record, schematicSize, schematicHash))
        return xcheckFails ("error reading Netlist or Schematic info!", 2);

    // This test has to precede the schematic read: a size of 0xFFFFFFFF would be refused there as
    // too large and end as status 2 (reading failed) instead of 3 (no design).
    if (netlistSize == XNO_DESIGN || schematicSize == XNO_DESIGN)
    {
        XUtility::XwriteLogString (XUtility::XLOG_INFO, juce::String (checkPrefixHalvorinDSPDeviceProxy) + "Empty Netlist and Schematic");
        XsetStatusValue (3);
        return false;
    }

    // These copies are used for the whole check, so a record swapped in by a setter meanwhile is
    // not touched by it.
    const auto netlist = XgetDeviceNetlist();
    const auto schematic = XgetLocalSchematic();
    const auto presets = XgetDevicePresets();
    bool cachesChanged = false, presetChanged = false;

    // Netlist.
    if (forceNetlistRead || netlistHash != record->XgetNetlistHash())
    {
        // The device's data is read straight into the netlist's own buffer, so one must exist. A
        // netlist without a buffer gets its header set up first, and if that yields none the check
        // ends before the read.
        if (netlist->XgetBuffer() == nullptr)
            netlist->XinitializeNetlistHeader (idOf (*record), 1);
        if (netlist->XgetBuffer() == nullptr
            || ! service->XreadNetlistFromDevice (record, netlist->XgetBuffer(), netlist->XgetBufferSize()))
            return xcheckFails ("error reading Netlist Data from Device!", 2);
        netlist->XsetNetlistSize (netlist->XgetBufferSize());
        netlist->XgenerateHash();
        if (writeCache)
        {
            // The recorded hash is the one computed from the bytes just read, not the one the
            // device announced. If the two differ, the next check finds a mismatch and reads the
            // netlist again. Without writeCache the record keeps its old hash, so the difference
            // remains visible to a later check.
            record->XsetNetlistHash (netlist->XgetHash());
            record->XsetNetlistSize (XDEVICE_NETLIST_SIZE);
            cachesChanged = true;
            // A failed write is only logged because the netlist in memory is complete. When the
            // caches are next loaded, a stale file hashes differently and xloadLocalCaches clears
            // the record's hash.
            if (! netlist->XwriteToCacheFile())
                logErrorHalvorinDSPDeviceProxy (juce::String (checkPrefixHalvorinDSPDeviceProxy) + "error writing Netlist to cache file!");
        }
    }

    // Schematic.
    if (forceNetlistRead || schematicSize != record->XgetSchematicSize() || schematicHash != record->XgetSchematicHash())
    {
        if (! xreadSchematic (*service, *record, *schematic, schematicSize) || (writeCache && ! schematic->XwriteToCacheFile()))
            return xcheckFails ("error reading Schematic Data from Device!", 2);
        schematic->XgenerateHash();
        // The separate copy behind XgetDeviceSchematic is refreshed at each successful read, and
        // also when a cache file is loaded, so it follows the local schematic.
        xschematicCopy.XsetData (schematic->XgetData(), schematic->XgetDataSize(), schematic->XgetText());
        if (writeCache)
        {
            record->XsetSchematicHash (schematic->XgetHash());
            record->XsetSchematicSize (schematicSize);
            cachesChanged = true;
            if (! schematic->XwriteToCacheFile())
                return xcheckFails ("error writing Schematic to cache file!", 0);
        }
    }

    // Presets.
    juce::Array<juce::uint8> statuses;
    juce::StringArray names, hashes;
    if (! service->XsendPresetInfoRequest (record, statuses, names, hashes)
        || statuses.size() < XNUM_PRESET_SLOTS || hashes.size() < XNUM_PRESET_SLOTS)
        return xcheckFails ("error reading preset info!", 0);
    // Presets are compared with the hashes of the local records, not with those in the identity
    // record. A slot ends in one of four ways: status 0xFF clears it, an equal hash leaves it, a
    // different non-empty hash reads it, and an empty device hash clears a slot that has a local
    // one.
    for (int slot = 0; slot < XNUM_PRESET_SLOTS; ++slot)
    {
        const auto id = (juce::uint16) slot;
        const auto& deviceHash = hashes[slot];
        if (statuses[slot] == 0xFF)
        {
            if (presets->XhasPreset (id))
            {
                presets->XclearPreset (id);
                presetChanged = true;
            }
            continue;
        }
        if (deviceHash == presets->XgetHash (id))
            continue;
        if (deviceHash.isNotEmpty())
        {
            juce::uint32 size = 0;
            // The buffer belongs to the preset record and size is filled in by the call, so the
            // device's data lands directly in the slot. The hash must be generated afterwards, or
            // the next check would compare the old one and read the slot again.
            auto* buffer = presets->XgetEntirePresetBuffer (id, size);
            if (buffer == nullptr || ! service->XreadPresetFromDevice (record, id, buffer, size))
                return xcheckFails ("error reading preset data!", 0);
            presets->XgenerateHash (id);
            presetChanged = true;
        }
        else if (presets->XgetHash (id).isNotEmpty())
        {
            presets->XclearPreset (id);
            presetChanged = true;
        }
    }
    if (presetChanged && writeCache)
        presets->XwriteToCacheFile();

    // The list is rebuilt from nothing, so slots cleared above leave no old hash behind. A slot is
    // entered only if it exists locally and the device gave a hash for it.
    record->XclearPresetHashes();
    for (int slot = 0; slot < XNUM_PRESET_SLOTS; ++slot)
        if (presets->XhasPreset ((juce::uint16) slot) && hashes[slot].isNotEmpty())
            record->XsetPresetHash ((juce::uint16) slot, hashes[slot]);

    // This comes after the netlist is up to date because the values carry no parameter ids, only
    // their position. With an old netlist they would be applied to the wrong parameters.
    if (readCurrentValues && ! xreadDeviceCurrentValue())
        return xcheckFails ("error reading or applying Current Value from Device!", 0);

    // Listeners are told once, at the end, and only by a check that got this far. One that fails
    // earlier sends no such action, even if it has already replaced a record.
    if (cachesChanged || presetChanged)
        xsendAction (XACTION_DESIGN_RECORDS);
    return true;
}

// --- current values ----------------------------------------------------------------------------

bool XHalvorinDSPDeviceProxy::xreadDeviceCurrentValue()
{
    // The exchange tests and sets the flag in one step, so two threads cannot both start a read.
    // There must be no return between here and the reset at the end: a flag left set would turn
    // each later read into a true with nothing done.
    if (xcurrentValueReadRunning.exchange (true))
        return true;

    // During a push the progress steps are left as they are; otherwise the read shows itself as a
    // single step.
    if (! XisPushInProgress())
        XsetProgressSteps (1, 0);

    bool applied = false;
    auto* service = xgetHalvorinService();
    const auto* record = xgetHalvorinRecord();
    if (service != nullptr && record != nullptr)
    {
        juce::HeapBlock<juce::uint8> block (XCURRENT_VALUES_SIZE, true);
        if (service->XreadCurrentValueFromDevice (record, block.get()))
            applied = xapplyDeviceCurrentValueToDSPProxy (block.get());
    }

    // Push-in-progress is cleared on success and failure alike, so callers must not expect it to
    // survive this call. The running flag is cleared last, so no new read can start and set its
    // progress before this one has reset it.
    XsetPushInProgress (false);
    XsetProgressSteps (0, 0);
    xcurrentValueReadRunning = false;
    return applied;
}

bool XHalvorinDSPDeviceProxy::xapplyDeviceCurrentValueToDSPProxy (const juce::uint8* block)
{
    const juce::String prefix ("XHalvorinDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: ");
    auto& manager = XDSPProxyManager::getInstance();
    const auto netlist = XgetDeviceNetlist();
    const auto* record = XgetDeviceID();
    // The probe only finds out whether the netlist holds a parameter at all, searching from index
    // 0. An empty netlist is thus reported as an error instead of passing as a run that applied
    // nothing.
    XDSPBernowParameterID probe;
    if (netlist == nullptr || record == nullptr || netlist->XobtainNextParamID (0, probe) < 0)
    {
        logErrorHalvorinDSPDeviceProxy (prefix + "Invalid Netlist Data");
        return false;
    }
    if (block == nullptr || block[0] != 0)
    {
        logErrorHalvorinDSPDeviceProxy (prefix + "Current Preset Value not enabled");
        return false;
    }

    const auto deviceId = (juce::int64) idOf (*record);
    // Value n belongs to netlist index n, and the first index without a parameter ends the run.
    // The limit keeps reads inside the block: the last index, 4093, starts at 4608 + 4 x 4093 =
    // 20980 and ends at byte 20983 of 20992.
    for (int index = 0; index < XMAX_CURRENT_VALUES; ++index)
    {
        XDSPBernowParameterID id;
        if (! netlist->XobtainParamIDFromIndex (index, id))
            break;
        const juce::uint8* at = block + XCURRENT_VALUES_OFFSET + 4 * (juce::uint32) index;
        // The bytes are widened to unsigned before shifting, so a high first byte does not shift
        // into the sign bit of an int. For example 00 00 01 02 gives 258, and FF FF FF FE gives
        // -2.
        const int value = (int) (((juce::uint32) at[0] << 24) | ((juce::uint32) at[1] << 16) | ((juce::uint32) at[2] << 8) | at[3]);
        // Only a proxy that had to be created here is held. One already known to the manager gets
        // its value without a use being taken. If none can be obtained, this index is skipped and
        // the rest go on.
        if (! manager.XhasDSPProxy (deviceId, &id))
        {
            auto* proxy = manager.XobtainDSPProxy (deviceId, &id);
            if (proxy == nullptr)
                continue;
            // The key is stored beside the pointer because the destructor needs it to ask the
            // manager whether the proxy is still filed.
            const auto key = id.XgetCachedPackedID();
            const juce::ScopedLock sl (xheldLock);
            // A pointer is entered once, so each entry stands for exactly one acquired use and the
            // destructor gives back exactly one.
            const bool held = std::any_of (xheld.begin(), xheld.end(), [proxy] (const XHeldProxy& h) { return h.proxy == proxy; });
            if (! held)
            {
                proxy->XacquireProxy();
                xheld.push_back ({ proxy, key });
            }
        }
        manager.XapplyDSPIntValue (&id, value);
    }
    return true;
}

// --- definition cache --------------------------------------------------------------------------

void XHalvorinDSPDeviceProxy::XsetHalvorinDefinitionCache (XHalvorinDeviceDefinition* definition)
{
    XHalvorinDeviceProxy::XsetHalvorinDefinitionCache (definition);
    xloadLocalCaches (1);
}

void XHalvorinDSPDeviceProxy::XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition)
{
    XHalvorinDeviceProxy::XsetDeviceDefinitionCache (definition);
    // A null definition counts as one core. The caches are loaded in that case too.
    xloadLocalCaches (definition != nullptr ? definition->XgetNumCores() : 1);
}

void XHalvorinDSPDeviceProxy::xloadLocalCaches (int numCores)
{
    auto* record = xgetHalvorinRecord();
    if (record == nullptr)
        return;
    const auto id = idOf (*record);
    const auto netlist = XgetDeviceNetlist();
    const auto schematic = XgetLocalSchematic();
    const auto presets = XgetDevicePresets();
    const auto config = XgetLocal3rdPartyConfig();

    // The header and device id are set before loading, since they determine which cache file is
    // the device's. jmax turns a core count of zero or less into 1.
    netlist->XinitializeNetlistHeader (id, (juce::uint32) juce::jmax (1, numCores));
    const bool netlistLoaded = netlist->XloadFromCacheFile();
    if (netlistLoaded)
        netlist->XgenerateHash();
    if (! netlistLoaded || netlist->XgetHash() != record->XgetNetlistHash())
    {
        logErrorHalvorinDSPDeviceProxy (juce::String (cachePrefix) + "netlist local cache and hash mismatch");
        logErrorHalvorinDSPDeviceProxy (juce::String (cachePrefix) + "clearing device ID hash value");
        // With the hash cleared, a non-empty hash announced by the device differs from it, and the
        // next online check reads the netlist even without being forced.
        record->XsetNetlistHash ({});
    }

    schematic->XsetSchematicData (id, {}, XDSPBernowSchematic::kNoPowerOnPreset);
    const bool schematicLoaded = schematic->XloadFromCacheFile();
    if (schematicLoaded)
    {
        schematic->XgenerateHash();
        xschematicCopy.XsetData (schematic->XgetData(), schematic->XgetDataSize(), schematic->XgetText());
    }
    if (! schematicLoaded || schematic->XgetHash() != record->XgetSchematicHash()
        || schematic->XgetDataSize() != record->XgetSchematicSize())
    {
        logErrorHalvorinDSPDeviceProxy (juce::String (cachePrefix) + "schematic local cache and hash mismatch");
        logErrorHalvorinDSPDeviceProxy (juce::String (cachePrefix) + "clearing device ID schematic hash value");
        // The recorded size can stay, because the online check reads the schematic again when
        // either the size or the hash differs.
        record->XsetSchematicHash ({});
    }

    presets->XsetDeviceID (id);
    if (! presets->XloadFromCacheFile())
        logErrorHalvorinDSPDeviceProxy (juce::String (cachePrefix) + "Error loading preset local cache");
    // The hashes are computed even when loading failed, as the online check compares them slot by
    // slot with the device's.
    presets->XgenerateAllHashes();

    config->XsetDeviceID (id);
}

// --- periodic re-sync ---------------------------------------------------------------------------

void XHalvorinDSPDeviceProxy::timerCallback()
{
    const int interval = XSystemSettings::XgetSystemSettings().dspPeriodicRead.load();
    XHalvorinDeviceProxy::timerCallback();

    if (interval <= 0)
    {
        // While the re-sync is switched off, a counter that had begun to count is set back to a
        // wait of 0 to 59 ticks. Zero and negative values are left alone, so the wait is not drawn
        // anew on each tick.
        if (xresyncCounter.load() > 0)
            xresyncCounter = -xrandomWait (60);
        return;
    }
    if (XgetHeartbeatCountdown() <= 0)
    {
        // The same reset applies when the heartbeat countdown has run out, here with the interval
        // as range. The counter does not advance meanwhile, so a returning device begins with a
        // wait and not with an overdue read.
        if (xresyncCounter.load() > 0)
            xresyncCounter = -xrandomWait (interval);
        return;
    }
    // fetch_add returns the value before the increment. With an interval of 10 and a counter of 0,
    // twelve ticks see 0 to 11, and the twelfth is the first above 10. If the setting is lowered
    // below the current count, the read comes on the next tick.
    const int before = xresyncCounter.fetch_add (1);
    if (before > interval)
    {
        xresyncCounter = 0;
        // The command is queued so that the network read does not run inside the timer callback.
        // The counter is already back at 0, so a refused command is logged and tried again only
        // after another full round.
        if (! XprocessRemoteCommand (XMODE_QUEUE, XRemoteCommands::XREAD_CURRENT_VALUES))
            XUtility::XwriteLog (XUtility::XLOG_ERROR, "XHalvorinDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");
    }
}
