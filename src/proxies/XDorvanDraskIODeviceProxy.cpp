/*
 * Keeps one DRASK-IO or PIREL-AMP device and its local record in step, over a service that carries
 * the reads and writes. XsetDeviceDefinitionCache has to run first: it matches the record's model
 * name to a table and sets the model flags and default design that the later steps rely on. The
 * online check then reads the device's design hash and size, downloads the netlist if it differs,
 * and tries to load the default into an empty device. A design push sends a netlist, verifies it,
 * then names and starts the device. Values read from the device go into the shared record, from
 * which the setup screen's getter answers.
 */
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/dorvan/XDorvanVocabulary.h"
#include "proxies/XProxyModes.h"
#include "proxies/XDraskDefaultDesigns.h"
#include "proxies/XPushResults.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"
#include <mutex>
#include <set>

namespace
{
    // Initialising this constant performs the registration during static initialisation, so no
    // other code in this file has to call it. The bool itself is not read again here.
    const bool registeredDorvanDraskIODeviceProxy = XObjectFactory::XregisterClassWithCreator<XDorvanDraskIODeviceProxy, XDeviceID> (XClassKey::XDorvanDraskIODeviceProxy);

    constexpr const char* kCheck = "XDorvanDraskIODeviceProxy->xcheckDSPDeviceOnlineAction: ";
    constexpr const char* kReload = "XDorvanDraskIODeviceProxy->xreloadDefaultNetlistSchematic: ";
    constexpr const char* kPush = "XDorvanDraskIODeviceProxy->xloadDeviceNetlistPresetSchematic: ";
    // The size arrives as a signed 32-bit value and is cast before the comparison, so a reading of
    // -1 becomes 4294967295 and matches this marker. A reading of 0 does not match and goes on as
    // an empty design.
    constexpr juce::uint32 kNoData = 0xFFFFFFFFu;
    // Stands in for both hashes, together with sizes of 0, when the design information on the
    // device is blanked before a load. It is 32 spaces and not an empty string.
    const juce::String kBlankHashDorvanDraskIODeviceProxy = juce::String::repeatedString (" ", 32);

    void logErrorDorvanDraskIODeviceProxy (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The models and their default design resources. The resources shipped
    // now are placeholders of our own (resources/defaultdesigns/README.md),
    // not the devices' own default designs: a placeholder is never sent to a
    // device as its default. Mark a model's design as the device's once its
    // real files replace the placeholders.
    struct Model
    {
        const char* name;
        const char* netlist;
        const char* schematic;
        int flag;   // 0 none, 1 USB, 2 Bluetooth, 3 amplifier
        bool devicesOwnDesign;
    };
    // The name must equal the record's model name exactly, including case, or the device counts as
    // an unexpected model. The two resource names are looked up only when the design is the
    // device's own or placeholders are accepted.
    constexpr Model kModels[] = {
        { "DRASK-IO-XLR", "TuvelXLR_Netlist_dat", "TuvelXLR_Schematic_xml", 0, false },
        { "DRASK-IO-USB", "TuvelUSB_Netlist_dat", "TuvelUSB_Schematic_xml", 1, false },
        { "DRASK-IO-BT", "TuvelBT_Netlist_dat", "TuvelBT_Schematic_xml", 2, false },
        { "PIREL-AMP", "PirelAmp_Netlist_dat", "PirelAmp_Schematic_xml", 3, false },
    };

    // Shared by all proxies in the process and atomic, so it can be set and read from different
    // threads without a lock.
    std::atomic<bool> placeholdersAccepted { false };

    // The devices told once that they have no default design.
    std::mutex toldLock;
    // Keyed by device ID and shared between proxies, so it must only be touched while toldLock is
    // held. Entries are not removed, which limits the warning to one per device for the life of
    // the process.
    std::set<juce::uint64> toldNoDefault;
}

void XDraskDefaultDesigns::XacceptPlaceholders (bool accept)
{
    // A change reaches a proxy only when its XsetDeviceDefinitionCache runs next, because the
    // switch is read there. Default designs loaded before that stay as they are.
    placeholdersAccepted = accept;
}

bool XDraskDefaultDesigns::XarePlaceholdersAccepted()
{
    return placeholdersAccepted.load();
}

XDorvanDraskIODeviceProxy::XDorvanDraskIODeviceProxy (XDeviceID* identity) : XDorvanDSPDeviceProxy (identity)
{
}

XDorvanDraskIODeviceProxy::~XDorvanDraskIODeviceProxy() = default;

// --- commands ---------------------------------------------------------------------------------------

bool XDorvanDraskIODeviceProxy::XperformRemoteCommand (int command)
{
    using R = XRemoteCommands;
    switch (command)
    {
        case R::XREAD_BLUETOOTH_INFO:
            if (xreadDeviceBluetoothInfo())
                return true;
            logErrorDorvanDraskIODeviceProxy ("XDorvanDraskIODeviceProxy->XperformRemoteCommand: Error reading device bluetooth info");
            return false;
        case R::XREAD_USB_INFO:
            if (xreadDeviceUSBInfo())
                return true;
            logErrorDorvanDraskIODeviceProxy ("XDorvanDraskIODeviceProxy->XperformRemoteCommand: Error reading device usb info");
            return false;
        case R::XREAD_AMP_INFO:
            if (xreadDeviceAmpInfo())
                return true;
            logErrorDorvanDraskIODeviceProxy ("XDorvanDraskIODeviceProxy->XperformRemoteCommand: Error reading device Amp info");
            return false;
        // Commands not handled above go to the base class, so a new command for these models needs
        // its own case here.
        default:
            return XDorvanDSPDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XDorvanDraskIODeviceProxy::xreadDeviceBluetoothInfo()
{
    // Everything is read into locals first and copied to the record only after the service reports
    // success. A failed read therefore leaves the record's earlier values whole instead of half
    // replaced.
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    bool enabled = false, pairing = false, led = false, pin = false;
    juce::int32 mode = 0, profile = 0;
    juce::String name, code;
    // The null tests come first so that the short circuit keeps the service call from running on a
    // null pointer.
    if (record == nullptr || service == nullptr
        || ! service->XreadDeviceBluetoothInfo (record, enabled, name, pairing, led, mode, profile, pin, code))
        return false;
    record->XsetBluetoothEnabled (enabled);
    record->XsetBluetoothName (name);
    record->XsetBluetoothPairing (pairing);
    record->XsetBluetoothLED (led);
    record->XsetBluetoothConnectionMode (mode);
    record->XsetBluetoothProfile (profile);
    record->XsetBluetoothPINRequired (pin);
    record->XsetBluetoothPINCode (code);
    // Sent after the last setter, so a listener that reads the record in response finds the
    // complete new set of values.
    sendActionMessage (XACTION_TEXTS[(size_t) XACTION_RESOURCES]);
    return true;
}

bool XDorvanDraskIODeviceProxy::xreadDeviceUSBInfo()
{
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    bool enabled = false;
    juce::String name;
    juce::int32 id = 0;
    // As with the Bluetooth read, a missing record or service and a failed request all end here,
    // before the record is changed or listeners are told.
    if (record == nullptr || service == nullptr || ! service->XreadDeviceUSBInfo (record, enabled, name, id))
        return false;
    record->XsetUSBEnabled (enabled);
    record->XsetUSBName (name);
    record->XsetUSBID (id);
    sendActionMessage (XACTION_TEXTS[(size_t) XACTION_RESOURCES]);
    return true;
}

bool XDorvanDraskIODeviceProxy::xreadDeviceAmpInfo()
{
    using R = XDorvanDeviceID;
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    juce::String texts[R::XNUM_AMP_TEXTS];
    // XAMP_START_TEST is the highest index in use, hence the extra element here and the inclusive
    // bound in the copy loop below. The call fills indexes 0 to 11, so the constant must not drop
    // below 11, and XNUM_AMP_TEXTS must not drop below 5 for the texts.
    juce::int32 readings[R::XAMP_START_TEST + 1] {};
    if (record == nullptr || service == nullptr
        || ! service->XreadDeviceAmpInfo (record, texts[0], texts[1], texts[2], texts[3], texts[4], readings[0], readings[1],
                                          readings[2], readings[3], readings[4], readings[5], readings[6], readings[7],
                                          readings[8], readings[9], readings[10], readings[11]))
        return false;
    for (int i = 0; i < R::XNUM_AMP_TEXTS; ++i)
        record->XsetAmpText (i, texts[i]);
    // The position in the service call decides the index under which a reading is stored.
    // XgetIODeviceSettings fetches the same readings by named index, so a change to the argument
    // order or to the constants must keep the two in agreement.
    for (int i = 0; i <= R::XAMP_START_TEST; ++i)
        record->XsetAmpReading (i, readings[i]);
    sendActionMessage (XACTION_TEXTS[(size_t) XACTION_RESOURCES]);
    return true;
}

// --- definition cache -------------------------------------------------------------------------------

void XDorvanDraskIODeviceProxy::XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition)
{
    XDorvanDSPDeviceProxy::XsetDeviceDefinitionCache (definition);
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return;
    // Cleared before the lookup so that a flag from an earlier model cannot survive. If no name
    // matches, all three stay false and the online check skips the model-specific reads.
    xbluetoothModel = false;
    xusbModel = false;
    xampModel = false;
    const Model* model = nullptr;
    // The loop does not stop at a match, so a later duplicate name would win. The names in the
    // table are distinct, which leaves at most one match.
    for (const auto& m : kModels)
        if (record->XgetModelName() == m.name)
            model = &m;
    if (model == nullptr)
    {
        logErrorDorvanDraskIODeviceProxy ("XDorvanDraskIODeviceProxy->XDorvanDraskIODeviceProxy: Unexpected model name : " + record->XgetModelName());
        return;
    }
    // At most one flag becomes true. For DRASK-IO-USB the table holds 1, so only xusbModel is set;
    // DRASK-IO-XLR holds 0 and sets none.
    xusbModel = model->flag == 1;
    xbluetoothModel = model->flag == 2;
    xampModel = model->flag == 3;

    // Only a design that is the device's own is kept as its default.
    if (! model->devicesOwnDesign && ! placeholdersAccepted.load())
    {
        // A length of 0 is how the rest of the class recognises that there is no default. The
        // online check then does not raise the not-default alert, and
        // xreloadDefaultNetlistSchematic returns before it sends anything.
        xdefaultNetlistLength = 0;
        xdefaultSchematicSize = 0;
        xdefaultNetlistHash.clear();
        xdefaultSchematicHash.clear();
        return;
    }
    // The netlist header needs the core count from the definition, so without a definition the
    // netlist is not loaded here. The schematic below does not depend on it and is loaded either
    // way.
    if (definition != nullptr)
    {
        const int cores = definition->XgetNumCores();
        // The header is set up before the data is loaded into the netlist. A definition that
        // reports 0 cores is treated as having 1.
        xdefaultNetlist.XinitializeNetlistHeader (record->XgetDeviceID(), (juce::uint32) juce::jmax (1, cores));
        int size = 0;
        const char* data = XResources::XgetNamedResource (model->netlist, size);
        xdefaultNetlist.XloadFromMemoryBuffer (data, (size_t) juce::jmax (0, size));
        xdefaultNetlist.XgenerateHash();
    }
    int size = 0;
    const char* data = XResources::XgetNamedResource (model->schematic, size);
    // Both conditions are needed before the copy: memcpy must not be given a null source, and a
    // negative size would turn into a huge count when cast to size_t.
    if (data != nullptr && size > 0)
    {
        std::memcpy (xdefaultSchematic.XallocateData ((juce::uint32) size), data, (size_t) size);
        xdefaultSchematic.XgenerateHash();
    }
    // These copies are what the online check compares and what the reload sends, so they are taken
    // last, after loading and hashing are finished.
    xdefaultNetlistLength = xdefaultNetlist.XgetUsedSize();
    xdefaultSchematicSize = xdefaultSchematic.XgetDataSize();
    xdefaultNetlistHash = xdefaultNetlist.XgetHash();
    xdefaultSchematicHash = xdefaultSchematic.XgetHash();
}

// --- the online check -------------------------------------------------------------------------------

bool XDorvanDraskIODeviceProxy::xreadConfig (juce::String& netlistHash, juce::uint32& netlistSize)
{
    // The record is passed on without a null test, so callers must have checked it, as
    // xrunOnlineCheck does. netlistSize is assigned only on success; on failure the status value
    // is set to 2 and the caller should not use the outputs.
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    juce::String projectId, schematicHash;
    juce::int32 netlistRead = 0, schematicRead = 0;
    if (service == nullptr || ! service->XreadDeviceConfigInfo (record, projectId, netlistHash, netlistRead, schematicHash, schematicRead)
        || (juce::uint32) netlistRead == kNoData)
    {
        logErrorDorvanDraskIODeviceProxy (juce::String (kCheck) + "error reading device config!");
        XsetStatusValue (2);
        return false;
    }
    netlistSize = (juce::uint32) netlistRead;
    return true;
}

bool XDorvanDraskIODeviceProxy::xrunOnlineCheck (bool forceRead, bool readCurrentValues, bool writeCache)
{
    // The steps build on one another: read the configuration, refresh the model's own settings,
    // fetch a changed netlist, compare with the default or load it, then read current values. The
    // exits go through xendOnlineCheck, whose second argument is true only when the device holds a
    // netlist and the requested reads succeeded.
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    if (record == nullptr || service == nullptr)
    {
        logErrorDorvanDraskIODeviceProxy (juce::String (kCheck) + "Invalid Device ID object");
        return xendOnlineCheck (false, false);
    }
    juce::String netlistHash;
    juce::uint32 netlistSize = 0;
    if (! xreadConfig (netlistHash, netlistSize))
        return xendOnlineCheck (true, false);

    bool changed = false;
    xreadDeviceFileStatus (changed);
    // The results of these reads are not tested, so a failure here does not fail the online check.
    // The record then simply keeps its previous settings.
    if (xbluetoothModel)
        xreadDeviceBluetoothInfo();
    else if (xusbModel)
        xreadDeviceUSBInfo();
    else if (xampModel)
        xreadDeviceAmpInfo();

    auto& local = XgetLocalNetlist();
    // The download below writes straight into this buffer, so it has to exist first. Without a
    // definition the header is set up for a single core.
    if (local.XgetBuffer() == nullptr)
    {
        const auto* definition = XgetDeviceDefinition();
        local.XinitializeNetlistHeader (record->XgetDeviceID(), definition != nullptr ? (juce::uint32) juce::jmax (1, definition->XgetNumCores()) : 1u);
    }
    // The download is skipped when the device reports the hash already in the record. With the
    // same hash on both sides it happens only if forceRead is true; with a different hash it
    // happens either way. An empty device, with size 0 or no hash, has nothing to fetch.
    if (netlistSize > 0 && netlistHash.isNotEmpty() && (forceRead || netlistHash != record->XgetNetlistHash()))
    {
        // A size past the local buffer is refused before any download.
        if (netlistSize > local.XgetBufferSize() || local.XgetBuffer() == nullptr
            || ! service->XreadDeviceNetlist (record, local.XgetBuffer(), (juce::int32) netlistSize))
        {
            logErrorDorvanDraskIODeviceProxy (juce::String (kCheck) + "error reading Netlist Data from Device!");
            return xendOnlineCheck (true, false);
        }
        // The service fills only the raw buffer, so the netlist must be told its new size before
        // its hash is generated from the content.
        local.XsetNetlistSize (netlistSize);
        local.XgenerateHash();
        if (writeCache)
        {
            // The stored hash, the stored size and the cache file are updated together here. A
            // failed cache write is only logged, because the netlist in memory is already valid
            // for the rest of the check.
            record->XsetNetlistHash (local.XgetHash());
            record->XsetNetlistSize (netlistSize);
            changed = true;
            if (! local.XwriteToCacheFile())
                logErrorDorvanDraskIODeviceProxy (juce::String (kCheck) + "error writing Netlist to cache file!");
        }
    }
    // Must stay after the download test, which compares the device's hash with the previous one in
    // the record. If it were stored earlier, the two would be equal and a changed design would be
    // fetched only with forceRead.
    record->XsetNetlistHash (netlistHash);

    // The alert needs a known default and a difference in size or hash. With a default of 500
    // bytes and a device reporting 480 it is raised; with a default length of 0 it is cleared
    // whatever the device reports.
    if (netlistSize > 0 && netlistHash.isNotEmpty())
    {
        // Without a default design there is nothing to differ from.
        XsetDeviceStatusBits (XALERT_NOT_DEFAULT_NETLIST, xdefaultNetlistLength > 0
                                                              && (netlistSize != xdefaultNetlistLength || netlistHash != xdefaultNetlistHash));
    }
    else
    {
        // An empty device is offered the default design. On success the configuration is read
        // again, so the decision below rests on what the device now reports and not on what was
        // sent.
        if (xreloadDefaultNetlistSchematic())
        {
            XsetDeviceStatusBits (XALERT_NOT_DEFAULT_NETLIST, false);
            if (! xreadConfig (netlistHash, netlistSize))
                return xendOnlineCheck (true, false);
        }
    }

    // Tested a second time because the reload above may have changed both values. A device that
    // was empty at the start can therefore still finish the check as a loaded one.
    if (netlistSize > 0 && netlistHash.isNotEmpty())
    {
        record->XclearPresetHashes();
        if (readCurrentValues && ! xreadDeviceCurrentValue())
        {
            logErrorDorvanDraskIODeviceProxy (juce::String (kCheck) + "error reading or applying Current Value from Device!");
            return xendOnlineCheck (changed, false);
        }
        return xendOnlineCheck (changed, true);
    }
    // Reached when no default could be loaded, or when the device still reports no netlist
    // afterwards. The local presets are cleared to match, the cache file follows only if
    // writeCache is set, and the check ends as unsuccessful with status value 3.
    XUtility::XwriteLogString (XUtility::XLOG_DEBUG, juce::String (kCheck) + "detected empty device!");
    auto presets = XgetDevicePresets();
    presets->XclearAllPresets();
    if (writeCache)
        presets->XwriteToCacheFile();
    XsetStatusValue (3);
    return xendOnlineCheck (changed, false);
}

bool XDorvanDraskIODeviceProxy::xreloadDefaultNetlistSchematic()
{
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    if (record == nullptr || service == nullptr)
    {
        logErrorDorvanDraskIODeviceProxy (juce::String (kReload) + "Invalid Device ID object");
        return false;
    }
    // Nothing reaches the device unless there is a default design to give it:
    // a netlist init or blanked design information would change the device
    // for nothing (and again at every check).
    const auto* data = xdefaultNetlist.XgetBuffer();
    if (data == nullptr || xdefaultNetlistLength == 0)
    {
        bool first = false;
        {
            // The lock covers only the insert and is released before the log is written.
            // insert().second is true only when the ID was not in the set yet, so the first call
            // for a device warns and later ones stay quiet.
            const std::lock_guard<std::mutex> l (toldLock);
            first = toldNoDefault.insert (record->XgetDeviceID()).second;
        }
        if (first)
            XUtility::XwriteLogString (XUtility::XLOG_WARNING, juce::String (kReload) + "no default design available for model "
                                                                   + record->XgetModelName() + "; nothing sent to the device");
        return false;
    }
    XsetProgressSteps (XgetProgressStepTotal(), 0);
    XsetPushInProgress (true);
    // The chain stops at the first failure, so the order matters: initialise, blank the design
    // information, load the netlist, then write the real hashes and sizes. The device is given the
    // default's hash only after the load has succeeded.
    const bool sent = service->XinitDeviceNetlist (record)
                      && service->XsetDeviceNetlistSchematicInfo (record, {}, kBlankHashDorvanDraskIODeviceProxy, 0, kBlankHashDorvanDraskIODeviceProxy, 0)
                      && service->XloadDeviceNetlist (record, data, (juce::int32) xdefaultNetlistLength)
                      && service->XsetDeviceNetlistSchematicInfo (record, {}, xdefaultNetlistHash, xdefaultNetlistLength,
                                                                  xdefaultSchematicHash, xdefaultSchematicSize);
    if (! sent)
    {
        logErrorDorvanDraskIODeviceProxy (juce::String (kReload) + "error updating device Netlist!");
        XsetPushInProgress (false);
        return false;
    }
    // The record takes over the default's hash and size only once the whole chain has succeeded,
    // so a failed load leaves its earlier values in place.
    record->XsetNetlistHash (xdefaultNetlistHash);
    record->XsetNetlistSize (xdefaultNetlistLength);
    xsendLocalDesignAction();
    if (! service->XrunDeviceNetlist (record))
    {
        logErrorDorvanDraskIODeviceProxy (juce::String (kReload) + "error issuing netlist run command to device!");
        return false;
    }
    XsetPushInProgress (false);
    return true;
}

bool XDorvanDraskIODeviceProxy::xsendMultipleReads (const juce::Array<XDSPParameterID*>& used)
{
    // With nothing to read, the call succeeds without needing a service or sending a request.
    if (used.isEmpty())
        return true;
    auto* service = xgetDorvanService();
    return service != nullptr && service->XsendDeviceDSPMultipleRead (xgetDorvanRecord(), used);
}

// --- the design push: the netlist only ----------------------------------------------------------------

bool XDorvanDraskIODeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPBernowNetlist* netlist, XDSPBernowPreset* preset,
                                                                   XDSPBernowSchematic* schematic,
                                                                   XDSPBernow3rdPartyControlConfig* config, bool, const juce::String& name,
                                                                   const juce::String&, bool force)
{
    // Gives failures one exit: log the text, note it as the reason under the device's ID, and
    // return false. clearProgress must be true for failures between setting and clearing the
    // push-in-progress state, and is false outside that stretch.
    const auto fail = [this] (const char* text, bool clearProgress)
    {
        logErrorDorvanDraskIODeviceProxy (juce::String (kPush) + text);
        if (auto* id = XgetDeviceID())
            XPushResults::XnoteFailureReason (id->XgetDeviceID(), text);
        if (clearProgress)
            XsetPushInProgress (false);
        return false;
    };
    // All four must be present, although preset and config are not used after this test. Only the
    // netlist content is sent; the schematic contributes its project ID, hash and size.
    if (netlist == nullptr || preset == nullptr || schematic == nullptr || config == nullptr)
        return fail ("Null netlist, preset, schematic or config passed in!", false);
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    if (record == nullptr || service == nullptr)
        return fail ("Invalid Device ID object", false);

    const auto* data = netlist->XgetBuffer();
    const auto length = netlist->XgetUsedSize();
    // A stored hash is used as it stands and one is generated only if it is empty. Code that
    // changes a netlist must therefore refresh its hash, or the comparison with the device below
    // will use the old one.
    const auto hash = netlist->XgetHash().isNotEmpty() ? netlist->XgetHash() : netlist->XgenerateHash();
    const auto schematicSize = schematic->XgetDataSize();
    const auto schematicHash = schematic->XgetHash().isNotEmpty() ? schematic->XgetHash() : schematic->XgenerateHash();

    bool sendNetlist = true;
    // Without force the device is asked first, and an equal netlist hash skips the transfer. The
    // method does not return at that point, whatever the log text says: the name is still written
    // and the current values are still read back. With force the question is left out and the
    // netlist is always sent.
    if (! force)
    {
        juce::String projectId = schematic->XgetProjectID(), deviceHash, deviceSchematicHash;
        juce::int32 deviceSize = 0, deviceSchematicSize = 0;
        if (! service->XreadDeviceConfigInfo (record, projectId, deviceHash, deviceSize, deviceSchematicHash, deviceSchematicSize))
            return fail ("error reading Netlist or Schematic info!", false);
        if (deviceHash == hash)
        {
            XUtility::XwriteLogString (XUtility::XLOG_INFO, juce::String (kPush) + "No need to load same netlist to device. Return.");
            sendNetlist = false;
        }
    }

    if (sendNetlist)
    {
        XsetProgressSteps (3, 0);
        XsetPushInProgress (true);
        // Same order as in the default reload: the new hashes and sizes are written only after the
        // netlist has been loaded, so a failed load does not leave the device labelled with the
        // new design.
        const bool sent = service->XinitDeviceNetlist (record)
                          && service->XsetDeviceNetlistSchematicInfo (record, {}, kBlankHashDorvanDraskIODeviceProxy, 0, kBlankHashDorvanDraskIODeviceProxy, 0)
                          && data != nullptr && service->XloadDeviceNetlist (record, data, (juce::int32) length)
                          && service->XsetDeviceNetlistSchematicInfo (record, schematic->XgetProjectID(), hash, length,
                                                                      schematicHash, schematicSize);
        if (! sent)
            return fail ("error updating device Netlist!", true);
        // A successful transfer is not enough. After the check, the local netlist must carry the
        // hash of the design that was pushed, otherwise the push counts as failed.
        if (! xverifyWithOnlineCheck (true) || XgetLocalNetlist().XgetHash() != hash)
            return fail ("Netlist verification error", true);
        // The cache file and the record are updated only after verification, so a design that
        // failed it is not stored by these steps.
        if (! XgetLocalNetlist().XwriteToCacheFile())
            return fail ("error saving netlist, preset or 3rd party config to cache file!", true);
        record->XsetNetlistHash (XgetLocalNetlist().XgetHash());
        record->XsetNetlistSize (length);
        xsendLocalDesignAction();
        // Ends the progress state before the remaining steps, which is why the failures below pass
        // false for clearProgress.
        XsetPushInProgress (false);
    }

    // The name is written even when the netlist was left alone, so pushing an unchanged design can
    // still rename the device.
    if (! service->XsendTCPStringCommand (record, XDorvanVocabulary::XCMD_SET_STR, "/Dev/Name", name))
        return fail ("error setting device name!", false);
    XnoteNameWrittenToDevice (name);
    // The run command is sent only after a transfer. When the hash already matched, the netlist on
    // the device was not replaced and is not started again.
    if (sendNetlist && ! service->XrunDeviceNetlist (record))
        return fail ("error issuing netlist run command to device!", false);
    // Read after the run command, so that the values come from the netlist just started. Only when
    // this succeeds too is the status value set to 1 and the push reported as successful.
    if (! xreadDeviceCurrentValue())
        return fail ("error reading back current value from device!", false);
    XsetStatusValue (1);
    return true;
}

// --- settings for the setup screen ------------------------------------------------------------------

bool XDorvanDraskIODeviceProxy::XgetIODeviceSettings (juce::String& micName, juce::String& channel1Name,
                                                      juce::String& channel2Name, juce::String& channel3Name,
                                                      juce::String& channel4Name, juce::int32& inputStatus,
                                                      juce::int32& output1Status, juce::int32& output2Status,
                                                      juce::int32& output3Status, juce::int32& output4Status,
                                                      juce::int32& channel1Test, juce::int32& channel2Test,
                                                      juce::int32& channel3Test, juce::int32& channel4Test,
                                                      juce::int32& testTone, juce::int32& testVolume,
                                                      juce::int32& startTest) const
{
    // Answers from the record without contacting the device, so the values are those last stored,
    // for instance by xreadDeviceAmpInfo. Without a record it returns false and leaves the
    // caller's variables unchanged.
    const auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    using R = XDorvanDeviceID;
    micName = record->XgetAmpText (R::XAMP_MIC_NAME);
    channel1Name = record->XgetAmpText (R::XAMP_CHANNEL_1_NAME);
    channel2Name = record->XgetAmpText (R::XAMP_CHANNEL_2_NAME);
    channel3Name = record->XgetAmpText (R::XAMP_CHANNEL_3_NAME);
    channel4Name = record->XgetAmpText (R::XAMP_CHANNEL_4_NAME);
    inputStatus = record->XgetAmpReading (R::XAMP_INPUT_STATUS);
    output1Status = record->XgetAmpReading (R::XAMP_OUTPUT_1_STATUS);
    output2Status = record->XgetAmpReading (R::XAMP_OUTPUT_2_STATUS);
    output3Status = record->XgetAmpReading (R::XAMP_OUTPUT_3_STATUS);
    output4Status = record->XgetAmpReading (R::XAMP_OUTPUT_4_STATUS);
    channel1Test = record->XgetAmpReading (R::XAMP_CHANNEL_1_TEST);
    channel2Test = record->XgetAmpReading (R::XAMP_CHANNEL_2_TEST);
    channel3Test = record->XgetAmpReading (R::XAMP_CHANNEL_3_TEST);
    channel4Test = record->XgetAmpReading (R::XAMP_CHANNEL_4_TEST);
    testTone = record->XgetAmpReading (R::XAMP_TEST_TONE);
    testVolume = record->XgetAmpReading (R::XAMP_TEST_VOLUME);
    startTest = record->XgetAmpReading (R::XAMP_START_TEST);
    return true;
}
