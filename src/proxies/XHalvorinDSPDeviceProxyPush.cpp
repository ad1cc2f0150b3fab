/*
 * Takes one design from the caller's objects to the device through the service, as a straight
 * chain in which the first failing step ends the push and returns false. Whether the netlist pair
 * goes out, and which preset slots differ, is settled before anything is written. Verification
 * relies on the inherited online check refreshing the local copies, whose hashes are then held
 * against those of the design. What earlier steps wrote to the device is not rolled back when a
 * later step fails.
 */
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "records/XDSPBernow3rdPartyControlConfig.h"
#include "records/XDSPBernowNetlist.h"
#include "records/XDSPBernowPreset.h"
#include "records/XHalvorinDeviceID.h"
#include <array>

// The design push of XHalvorinDSPDeviceProxy: what differs from the device
// is sent (netlist and schematic unless the device holds them, the presets
// whose hash differs from the local copy, a configuration that holds
// entries), read back and compared, the local copies cached; then the preset
// mask, the name, the initialise action, the netlist run when it was sent,
// and the current values read back.

namespace
{
    const char* const pushPrefix = "XHalvorinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ";

    juce::String hashOf (XDSPBernowNetlist& netlist)
    {
        // A stored hash is taken as it stands; one is generated only when the stored one is empty,
        // which is why the parameter is not const.
        return netlist.XgetHash().isNotEmpty() ? netlist.XgetHash() : netlist.XgenerateHash();
    }
    juce::String hashOf (XDSPBernowSchematic& schematic)
    {
        return schematic.XgetHash().isNotEmpty() ? schematic.XgetHash() : schematic.XgenerateHash();
    }
}

// The result is false in each case, so a failing step can log, end the progress display and leave
// the push in a single return statement. It is also reached from checks that run before the push
// was marked as in progress.
bool XHalvorinDSPDeviceProxy::xpushFails (const juce::String& text)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, pushPrefix + text);
    // The flag only feeds the progress display: a push that ends here is no
    // longer in progress, whichever step failed.
    XsetPushInProgress (false);
    return false;
}

bool XHalvorinDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPBernowNetlist* netlist, XDSPBernowPreset* preset,
                                                                 XDSPBernowSchematic* schematic,
                                                                 XDSPBernow3rdPartyControlConfig* config,
                                                                 const juce::String& name, bool force)
{
    if (netlist == nullptr || preset == nullptr || schematic == nullptr || config == nullptr)
        return xpushFails ("Null netlist, preset, schematic or config passed in!");
    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr || service == nullptr)
        return xpushFails ("Invalid Device ID object");

    // 1. Does the device hold this netlist and schematic already?
    const auto newNetlistHash = hashOf (*netlist);
    const auto newSchematicHash = hashOf (*schematic);
    // Starts as true so that a forced push skips both info requests and sends without asking the
    // device.
    bool sendNetlist = true;
    if (! force)
    {
        juce::uint32 netlistSize = 0, schematicSize = 0;
        juce::String netlistHash, schematicHash;
        if (! service->XsendNetlistInfoRequest (record, netlistSize, netlistHash)
            || ! service->XsendSchematicInfoRequest (record, schematicSize, schematicHash))
            return xpushFails ("error reading Netlist or Schematic info!");
        // The netlist is matched by hash alone, the schematic by size and hash. One flag covers
        // the pair, so a mismatch in either sends both.
        if (netlistHash == newNetlistHash && schematicSize == schematic->XgetDataSize() && schematicHash == newSchematicHash)
        {
            XUtility::XwriteLogString (XUtility::XLOG_INFO, juce::String (pushPrefix) + "No need to load same netlist to device. Return.");
            sendNetlist = false;
        }
    }

    // 2. The presets: the mask, and the slots whose hash differs from the local copy.
    const auto localPresets = XgetDevicePresets();
    // The slot hashes must be fresh before the loop compares them with the local copy; the same
    // hashes serve again after the readback.
    preset->XgenerateAllHashes();
    std::array<juce::uint8, XNUM_PRESET_SLOTS> mask {};
    std::array<bool, XNUM_PRESET_SLOTS> filled {}, differs {};
    int differing = 0;
    for (int slot = 0; slot < XNUM_PRESET_SLOTS; ++slot)
    {
        const auto id = (juce::uint16) slot;
        // The slot count is tested first, so that XhasPreset is asked only about slots within the
        // preset's own range.
        filled[(size_t) slot] = slot < preset->XgetSlotCount() && preset->XhasPreset (id);
        // 0x00 marks a filled slot and 0xFF an empty one: with slots 0 and 2 filled and slot 1
        // empty, the first three bytes are 00 FF 00.
        mask[(size_t) slot] = filled[(size_t) slot] ? 0x00 : 0xFF;
        // An empty slot never counts as differing, so the device learns of it through its mask
        // byte alone.
        if (filled[(size_t) slot] && preset->XgetHash (id) != localPresets->XgetHash (id))
        {
            differs[(size_t) slot] = true;
            ++differing;
        }
    }

    // 3. A configuration counts when it holds entries.
    const juce::uint8* configData = config->XgetBuffer();
    // The first byte is read only after the pointer and capacity tests; a zero there means that
    // there is nothing to send.
    const bool configPresent = configData != nullptr && config->XgetCapacity() > 0 && configData[0] != 0;

    // When nothing differs, this whole block is skipped, yet the mask, the name and the initialise
    // action below still go out.
    if (sendNetlist || differing > 0 || configPresent)
    {
        XsetPushInProgress (true);
        // Each item counts twice, for sending and for reading back, with netlist and schematic as
        // two items, plus one closing step. A netlist push with three differing presets and a
        // configuration gives 2 * (2 + 3 + 1) + 1 = 13.
        XsetProgressSteps (2 * (2 * (sendNetlist ? 1 : 0) + differing + (configPresent ? 1 : 0)) + 1, 0);

        if (sendNetlist)
        {
            // The size and hash on the device are blanked first, and the real ones are written
            // only after both bodies went through. A transfer that breaks off therefore leaves no
            // matching hash behind, and the next push sends the pair again instead of taking half
            // a design for a complete one.
            const bool loaded = service->XloadNetlistInfoToDevice (record, 0, {})
                             && service->XloadSchematicInfoToDevice (record, 0, {})
                             && netlist->XgetBuffer() != nullptr
                             && service->XloadNetlistToDevice (record, netlist->XgetBuffer(), netlist->XgetUsedSize())
                             && service->XloadSchematicToDevice (record, schematic->XgetData(), schematic->XgetDataSize())
                             && service->XloadNetlistInfoToDevice (record, XDEVICE_NETLIST_SIZE, newNetlistHash)
                             && service->XloadSchematicInfoToDevice (record, schematic->XgetDataSize(), newSchematicHash);
            if (! loaded)
                return xpushFails ("error updating device Netlist/Schematic!");
        }

        for (int slot = 0; slot < XNUM_PRESET_SLOTS; ++slot)
        {
            if (! differs[(size_t) slot])
                continue;
            juce::uint32 length = 0;
            const auto* data = preset->XgetFilledPresetBuffer ((juce::uint16) slot, length);
            // A slot marked as differing is known to be filled, so a missing or empty buffer is an
            // error here and not a slot to skip.
            if (data == nullptr || length == 0 || ! service->XloadPresetToDevice (record, (juce::uint16) slot, data, length))
                return xpushFails ("error loading preset data for Preset ID:" + juce::String (slot));
        }

        if (configPresent && ! service->Xload3rdPartyConfigToDevice (record, configData, config->XgetCapacity()))
            return xpushFails ("error updating device 3rd Party Config!");

        // Verify: the check reads back what changed (the netlist and
        // schematic at once when they were sent), writing no cache; after
        // any other check of the device, which would make it read nothing.
        if (! xcheckDSPDeviceOnlineActionInTurn (sendNetlist, false, false))
            return xpushFails ("Netlist verification error");
        // Fetched after the check, so that the hashes compared belong to what was read back.
        const auto localNetlist = XgetDeviceNetlist();
        const auto localSchematic = XgetLocalSchematic();
        if (localNetlist->XgetHash() != newNetlistHash || localSchematic->XgetHash() != newSchematicHash)
            return xpushFails ("Netlist verification error");

        // This object was fetched before the check, so the comparison relies on the readback
        // having filled it in place. Its hashes are regenerated to match the data it holds now.
        localPresets->XgenerateAllHashes();
        // Covers each filled slot, including those that were not sent because their hashes already
        // agreed.
        for (int slot = 0; slot < XNUM_PRESET_SLOTS; ++slot)
            if (filled[(size_t) slot] && localPresets->XgetHash ((juce::uint16) slot) != preset->XgetHash ((juce::uint16) slot))
                return xpushFails ("Preset:" + juce::String (slot) + " verification error!");

        const auto localConfig = XgetLocal3rdPartyConfig();
        if (configPresent)
        {
            // The configuration is read straight into the local copy's own buffer, so that copy is
            // what gets compared and then cached.
            auto* buffer = localConfig->XgetBuffer();
            if (buffer == nullptr
                || ! service->Xread3rdPartyConfigFromDevice (record, buffer, localConfig->XgetCapacity())
                || localConfig->XgetHash() != config->XgetHash())
                return xpushFails ("3rd party config verification error!");
        }

        // The files are written only after all comparisons passed, so a failed verification leaves
        // the cached design as it was.
        if (! localNetlist->XwriteToCacheFile() || ! localSchematic->XwriteToCacheFile() || ! localPresets->XwriteToCacheFile()
            || ! localConfig->XwriteToCacheFile())
            return xpushFails ("error saving netlist, schematic, preset or 3rd party config to cache file!");

        record->XsetNetlistHash (newNetlistHash);
        // The same constant that was written to the device as the netlist size, not the used size
        // of the buffer.
        record->XsetNetlistSize (XDEVICE_NETLIST_SIZE);
        record->XsetSchematicHash (newSchematicHash);
        record->XsetSchematicSize (localSchematic->XgetDataSize());
        xsendAction (XACTION_DESIGN_RECORDS);
    }

    // Sent after the preset loads, so that no slot is announced as filled before its data has
    // arrived.
    if (! service->XloadPresetMaskToDevice (record, mask.data()))
        return xpushFails ("error loading preset mask");
    if (! service->XsendDeviceNameChangeRequest (record, name))
        return xpushFails ("error setting device name!");
    XnoteNameWrittenToDevice (name);
    if (! service->xtcpSendSimpleCPUActionCommandMessage (record, XHalvorinCPUCommands::XINITIALIZE_DEVICE, 1))
        return xpushFails ("error initializing device!");
    if (sendNetlist && ! service->XsendDeviceNetlistRunRequest (record))
        return xpushFails ("error issuing netlist run command to device!");
    if (! xreadDeviceCurrentValue())
        return xpushFails ("error reading back current value from device!");

    XsetStatusValue (1);
    return true;
}
