// The online check of XDorvanDSPDeviceProxy: brings the local netlist,
// schematic and presets and the identity record in step with the device.
// It runs on a worker without holding a lock; the online-check mark keeps a
// second check out. Sizes the device announces are checked against the
// buffers they go into before anything is downloaded.
#include "core/util/XUtility.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "records/XDorvanDeviceID.h"
#include <array>

namespace
{
    constexpr const char* kPrefix = "XDorvanDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ";
    constexpr int kNumSlots = XDorvanService::XNUM_PRESETS;

    void logErrorDorvanDSPDeviceProxyCheck (const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (kPrefix) + text);
    }
}

// Shared exit of xrunOnlineCheck, on success and on failure, so that the mark taken before the
// check is given back once on each path. The "i" message goes out while the mark is still held,
// before another check can start to change the records.
bool XDorvanDSPDeviceProxy::xendOnlineCheck (bool announce, bool result)
{
    if (announce)
        xsendLocalDesignAction();
    xstopOnlineCheckProcess();
    return result;
}

bool XDorvanDSPDeviceProxy::xrefuseDeviceSize (const char* text, bool announce)
{
    logErrorDorvanDSPDeviceProxyCheck (text);
    XsetStatusValue (2);
    return xendOnlineCheck (announce, false);
}

// True can mean two things: the check ran and succeeded, or another one holds the mark and nothing
// was compared here. A caller that needs a verified answer waits for its turn with
// xverifyWithOnlineCheck instead.
bool XDorvanDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool forceRead, bool readCurrentValues, bool writeCache)
{
    if (! xstartOnlineCheckProcess())
        return true;
    return xrunOnlineCheck (forceRead, readCurrentValues, writeCache);
}

// Expects the online-check mark to be held. It compares the device's sizes and hashes with the
// identity record and downloads what differs; forceRead fetches the netlist and schematic
// regardless, while presets still go by their hashes. With writeCache false, as in a push's
// read-back, the netlist, schematic and preset cache files stay as they were.
bool XDorvanDSPDeviceProxy::xrunOnlineCheck (bool forceRead, bool readCurrentValues, bool writeCache)
{
    bool cachesChanged = false, presetsChanged = false;
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    if (record == nullptr || service == nullptr)
    {
        logErrorDorvanDSPDeviceProxyCheck ("Invalid Device ID object");
        return xendOnlineCheck (false, false);
    }

    // The device clock against the computer's: bits 2 and 16.
    juce::String clock;
    if (service->XreadDeviceRTClock (record, clock))
    {
        xapplyDeviceClock (clock);
    }
    else
    {
        XsetDeviceStatusBits (XALERT_CLOCK_OFF, true);
        XsetDeviceStatusBits (XALERT_CLOCK_AHEAD, false);
    }

    xreadDeviceFileStatus (cachesChanged);

    juce::String projectId, netlistHash, schematicHash;
    juce::int32 netlistSizeRead = 0, schematicSizeRead = 0;
    const bool configRead = service->XreadDeviceConfigInfo (record, projectId, netlistHash, netlistSizeRead, schematicHash, schematicSizeRead);
    // The service delivers signed sizes. Cast to unsigned, -1 becomes 0xFFFFFFFF and equals
    // XNO_DATA_SIZE; another negative value such as -2 becomes 4294967294, which the size limits
    // below refuse before a download.
    const auto netlistSize = (juce::uint32) netlistSizeRead;
    const auto schematicSize = (juce::uint32) schematicSizeRead;
    if (! configRead || netlistSize == XNO_DATA_SIZE || schematicSize == XNO_DATA_SIZE)
    {
        logErrorDorvanDSPDeviceProxyCheck ("error reading device config!");
        XsetStatusValue (2);
        return xendOnlineCheck (cachesChanged, false);
    }

    auto presets = XgetDevicePresets();
    // XsetDeviceDefinitionCache normally prepares the netlist header. If the buffer is still
    // missing it is done here, for one core when there is no definition, because the size limit
    // below is taken from this record's buffer.
    if (xnetlist.XgetBuffer() == nullptr)
    {
        const auto* definition = XgetDeviceDefinition();
        xnetlist.XinitializeNetlistHeader (record->XgetDeviceID(), definition != nullptr ? (juce::uint32) definition->XgetNumCores() : 1u);
    }

    // Scheduler and controller: a failed read counts as not enabled, no hash.
    bool schedulerOn = false, controllerOn = false;
    juce::String schedulerHash, controllerHash;
    if (! service->XreadDeviceSchedulerInfo (record, XSCHEDULER_PATH, schedulerOn, schedulerHash))
    {
        schedulerOn = false;
        schedulerHash = {};
    }
    if (! service->XreadDeviceControllerInfo (record, XCONTROLLER_PATH, controllerOn, controllerHash))
    {
        controllerOn = false;
        controllerHash = {};
    }
    if (schedulerOn != record->XgetScheduler() || schedulerHash != record->XgetSchedulerHash()
        || controllerOn != record->XgetController() || controllerHash != record->XgetControllerHash())
    {
        record->XsetScheduler (schedulerOn);
        record->XsetSchedulerHash (schedulerHash);
        record->XsetController (controllerOn);
        record->XsetControllerHash (controllerHash);
        cachesChanged = true;
    }

    // Netlist.
    if (netlistSize > 0 && netlistHash.isNotEmpty() && (forceRead || netlistHash != record->XgetNetlistHash()))
    {
        // A size past the local buffer is refused before any download.
        if (netlistSize > xnetlist.XgetBufferSize())
            return xrefuseDeviceSize ("device netlist size exceeds the local netlist buffer!", cachesChanged);
        if (xnetlist.XgetBuffer() == nullptr
            || ! service->XreadDeviceNetlist (record, xnetlist.XgetBuffer(), (juce::int32) xnetlist.XgetBufferSize()))
        {
            logErrorDorvanDSPDeviceProxyCheck ("error reading Netlist Data from Device!");
            return xendOnlineCheck (cachesChanged, false);
        }
        // The read is told only the buffer's capacity, so the length of the content has to come
        // from the announced size, set before the hash is generated.
        xnetlist.XsetNetlistSize (netlistSize);
        xnetlist.XgenerateHash();
        if (writeCache)
        {
            record->XsetNetlistHash (xnetlist.XgetHash());
            record->XsetNetlistSize (netlistSize);
            cachesChanged = true;
            if (! xnetlist.XwriteToCacheFile())
                logErrorDorvanDSPDeviceProxyCheck ("error writing Netlist to cache file!");
        }
    }
    // Stored whether or not a download took place, and without writeCache too: the next check
    // compares the device's hash with this value and skips the netlist while the two agree, unless
    // forceRead is set.
    record->XsetNetlistHash (netlistHash);

    // Schematic.
    const bool schematicKnown = ! forceRead && schematicSize == record->XgetSchematicSize() && schematicHash == record->XgetSchematicHash();
    // The netlist is judged by its hash alone, the schematic by hash and size together: a device
    // size of 2000 against 1500 in the record leads to a download even when the hashes agree.
    if (schematicSize > 0 && schematicHash.isNotEmpty() && ! schematicKnown)
    {
        if (schematicSize > XMAX_SCHEMATIC_BYTES)
            return xrefuseDeviceSize ("device schematic size exceeds the largest schematic taken!", cachesChanged);
        auto* data = xschematicRecord.XallocateData (schematicSize);
        const bool read = data != nullptr && service->XreadDeviceSchematic (record, data, (juce::int32) schematicSize)
                          && (! writeCache || xschematicRecord.XwriteToCacheFile());
        if (! read)
        {
            logErrorDorvanDSPDeviceProxyCheck ("error reading Schematic Data from Device!");
            return xendOnlineCheck (cachesChanged, false);
        }
        xschematicRecord.XgenerateHash();
        // Done for each downloaded schematic, ahead of the writeCache branch, so that the export
        // copy also follows a push's read-back.
        xmirrorSchematic();
        if (writeCache)
        {
            record->XsetSchematicHash (xschematicRecord.XgetHash());
            // The size read is kept, so that the next check does not download it again.
            record->XsetSchematicSize (schematicSize);
            cachesChanged = true;
            if (! xschematicRecord.XwriteToCacheFile())
            {
                logErrorDorvanDSPDeviceProxyCheck ("error writing Schematic to cache file!");
                return xendOnlineCheck (true, false);
            }
        }
    }

    // A device without a design.
    if (! (netlistSize > 0 && schematicSize > 0 && netlistHash.isNotEmpty() && schematicHash.isNotEmpty()))
    {
        XUtility::XwriteLogString (XUtility::XLOG_DEBUG, juce::String (kPrefix) + "detected empty device!");
        // One missing size or hash is enough to get here: a netlist of 1200 bytes with a schematic
        // of size 0 counts as no design. The local presets are emptied to match, and the check
        // ends with status 3 and false.
        presets->XclearAllPresets();
        if (writeCache)
            presets->XwriteToCacheFile();
        XsetStatusValue (3);
        return xendOnlineCheck (cachesChanged, false);
    }

    // Presets.
    std::array<juce::uint8, kNumSlots> status {};
    std::array<juce::int32, kNumSlots> sizes {};
    std::array<juce::String, kNumSlots> names, hashes;
    if (! service->XreadDevicePresetInfo (record, status.data(), sizes.data(), names.data(), hashes.data()))
    {
        logErrorDorvanDSPDeviceProxyCheck ("error reading preset info!");
        return xendOnlineCheck (cachesChanged, false);
    }
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        const auto id = (juce::uint16) slot;
        const bool filledLocally = presets->XhasPreset (id);
        // Status 0xFF or a size below 1 means the device's slot is empty; presetsChanged is set
        // only if a local preset really had to go.
        if (status[(size_t) slot] == 0xFF || sizes[(size_t) slot] < 1)
        {
            if (filledLocally)
            {
                presets->XclearPreset (id);
                presetsChanged = true;
            }
            continue;
        }
        const auto& deviceHash = hashes[(size_t) slot];
        if (deviceHash == presets->XgetHash (id))
            continue;
        // Reached only when the local hash is not empty, since equal hashes, two empty ones
        // included, were skipped above. A preset without a device hash cannot be compared later,
        // so the local copy is dropped and nothing is downloaded.
        if (deviceHash.isEmpty())
        {
            presets->XclearPreset (id);
            presetsChanged = true;
            continue;
        }
        const auto size = (juce::uint32) sizes[(size_t) slot];
        if (size > presets->XgetMaxDataLength())
            return xrefuseDeviceSize ("device preset size exceeds the local preset buffer!", cachesChanged || presetsChanged);
        juce::uint32 capacity = 0;
        auto* buffer = presets->XgetEntirePresetBuffer (id, capacity);
        if (buffer == nullptr || ! service->XreadDevicePresetData (record, id, buffer, (juce::int32) capacity))
        {
            logErrorDorvanDSPDeviceProxyCheck ("error reading preset data!");
            return xendOnlineCheck (cachesChanged || presetsChanged, false);
        }
        presets->XupdatePresetDataSize (id, size);
        presets->XgenerateHash (id);
        presetsChanged = true;
    }
    // Written once after the whole loop: a check that stops at a slot in the middle leaves the
    // preset cache file as it was.
    if (presetsChanged && writeCache)
        presets->XwriteToCacheFile();

    // Rebuilt from the device's own hashes for the slots now filled locally, so a slot cleared
    // above also loses its entry in the record.
    record->XclearPresetHashes();
    for (int slot = 0; slot < kNumSlots; ++slot)
        if (presets->XhasPreset ((juce::uint16) slot) && hashes[(size_t) slot].isNotEmpty())
            record->XsetPresetHash ((juce::uint16) slot, hashes[(size_t) slot]);

    // Comes last, when the design copy is already in step. A failure here makes the check return
    // false but does not undo the updates above.
    if (readCurrentValues && ! xreadDeviceCurrentValue())
    {
        logErrorDorvanDSPDeviceProxyCheck ("error reading or applying Current Value from Device!");
        return xendOnlineCheck (cachesChanged || presetsChanged, false);
    }
    return xendOnlineCheck (cachesChanged || presetsChanged, true);
}
