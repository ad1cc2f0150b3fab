// The remote operations of the current family's devices: the commands queued
// on the current-family and DSP proxies, the firmware run sent directly, the
// readers of the identity record and definition, and the card compatibility
// check against the IO board definitions.
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "proxies/XProxyRecordGuard.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/dorvan/XDorvanVocabulary.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPBernow3rdPartyControlConfig.h"
#include "records/XDSPBernowNetlist.h"
#include "records/XDSPBernowPreset.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    using R = XRemoteCommands;

    // The IO board definition of a card id; null for an unknown id.
    const XIOBoardDefinition* boardOf (int cardId)
    {
        // A missing manager, an unknown id and an id whose definition is of another kind all end
        // as null here, since the cast filters by type. Callers cannot tell the three apart.
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager != nullptr ? dynamic_cast<const XIOBoardDefinition*> (manager->XgetDefinition (cardId)) : nullptr;
    }

    // Whether a planned card may take the installed card's place: the same
    // card, an installed card without definition, or one its AFFELIATES lists.
    bool mayReplace (int installedId, int plannedId)
    {
        // Equality is tested before any lookup, so an unchanged card passes even when its id has
        // no definition. This also covers 0 planned over 0.
        if (plannedId == installedId)
            return true;
        // Only the installed card's list is asked, so the relation runs one way: if card 5 lists
        // 7, then 7 may replace 5, but 5 may replace 7 only if 7 lists 5 too or has no definition.
        const auto* board = boardOf (installedId);
        return board == nullptr || board->XgetAffiliates().contains (plannedId);
    }
}

// --- XDorvanPhysicalDevice -----------------------------------------------------------------------

XDorvanDeviceID* XDorvanPhysicalDevice::xgetDorvanRecord() const
{
    // Null means either no current-family proxy or a record of another type. A non-null result
    // therefore proves that the proxy exists, and the readers below rely on this when they
    // dereference xgetDorvanProxy() without testing it again.
    auto* proxy = xgetDorvanProxy();
    return proxy != nullptr ? dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()) : nullptr;
}

bool XDorvanPhysicalDevice::XsendCommand43 (const juce::String& text)
{
    // The text travels as the command's single argument. The answer belongs to the queueing step
    // and does not tell how the command ends later.
    return xqueueRemoteCommand (xgetDorvanProxy(), R::XFETCH_RUNTIME_LOG, { text });
}

bool XDorvanPhysicalDevice::XsendFirmwareRunCommand()
{
    // This command bypasses the proxy's queue and goes straight to the service, with the record
    // naming the target. If either is missing, nothing is sent and the answer is false.
    auto* record = xgetDorvanRecord();
    auto* service = XDorvanDeviceProxy::xgetDorvanService();
    return record != nullptr && service != nullptr
           && service->XsendTCPStringCommandNoReply (record, XDorvanVocabulary::XCMD_SET_STR, "/Dev/FirmwareRun", "8");
}

int XDorvanPhysicalDevice::XgetDanteCardID()
{
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return 0;
    // The lock is taken only once the record is known to exist, because the guard is reached
    // through the proxy. It is held until the value to return has been read.
    const juce::ScopedLock copy (XgetRecordGuard (*xgetDorvanProxy()));
    return record->XgetDanteCardID();
}

int XDorvanPhysicalDevice::XgetSlotCardID (int slotIndex)
{
    // 0 is the answer without a record. The slot index is passed to the record as given, with no
    // range test at this level.
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return 0;
    const juce::ScopedLock copy (XgetRecordGuard (*xgetDorvanProxy()));
    return record->XgetSlotCardID (slotIndex);
}

int XDorvanPhysicalDevice::XgetIOCardMax()
{
    // The proxy is tested only for being of the current family; the count itself comes from the
    // device definition. A device with another kind of proxy thus answers 0 even if it has a
    // definition.
    auto* definition = xgetDorvanProxy() != nullptr ? XgetDeviceDefinition() : nullptr;
    return definition != nullptr ? definition->XgetIOCardMax() : 0;
}

bool XDorvanPhysicalDevice::XisDanteOptionAvailable()
{
    // The proxy gate of XgetIOCardMax applies here and in the next two queries as well, so false
    // can mean "no" or "no current-family proxy or definition".
    auto* definition = xgetDorvanProxy() != nullptr ? XgetDeviceDefinition() : nullptr;
    return definition != nullptr && definition->XisDanteOptionAvailable();
}

bool XDorvanPhysicalDevice::XisIOCardConfigurable()
{
    auto* definition = xgetDorvanProxy() != nullptr ? XgetDeviceDefinition() : nullptr;
    return definition != nullptr && definition->XisIOCardConfigurable();
}

bool XDorvanPhysicalDevice::XisInstallOnly()
{
    auto* definition = xgetDorvanProxy() != nullptr ? XgetDeviceDefinition() : nullptr;
    return definition != nullptr && definition->XisInstallOnly();
}

bool XDorvanPhysicalDevice::XgetProxyFileFlag()
{
    // The flag tells whether the proxy holds a runtime log, the thing that XsendCommand43
    // requests.
    auto* proxy = xgetDorvanProxy();
    return proxy != nullptr && proxy->XhasRuntimeLog();
}

bool XDorvanPhysicalDevice::XcheckCardCompatibility (const juce::Array<int>& plannedCardIDs, int plannedDanteCardID)
{
    // A missing record does not fail the check. Each installed id then counts as 0, and the plan
    // is judged by what mayReplace says for 0.
    auto* record = xgetDorvanRecord();
    // The smaller count bounds the loop and keeps getUnchecked within the array. Planned entries
    // beyond the last slot are ignored, and slots beyond a short plan are not checked.
    const int slots = juce::jmin (plannedCardIDs.size(), (int) XDorvanDeviceID::XNUM_CARD_SLOTS);
    // The first slot that refuses ends the check. With 5 and 7 installed and 5 and 9 planned, slot
    // 0 passes by equality and slot 1 passes only if 7 has no definition or lists 9.
    for (int slot = 0; slot < slots; ++slot)
        if (! mayReplace (record != nullptr ? record->XgetSlotCardID (slot) : 0, plannedCardIDs.getUnchecked (slot)))
            return false;
    // The Dante card follows the same rule as the slots and is reached only when all compared
    // slots have passed.
    return mayReplace (record != nullptr ? record->XgetDanteCardID() : 0, plannedDanteCardID);
}

bool XDorvanPhysicalDevice::XhasCardInformation() const
{
    // True says that a record can be read, not that a card is fitted: the ids in it may still be
    // 0.
    return xgetDorvanRecord() != nullptr;
}

// --- XDorvanDSPPhysicalDevice --------------------------------------------------------------------

XDorvanDSPDeviceProxy* XDorvanDSPPhysicalDevice::xgetDorvanDSPProxy() const
{
    // This cast is narrower than the one for the current family, so a device whose proxy lacks the
    // DSP part gets null here and the DSP readers below fall back to their defaults.
    return dynamic_cast<XDorvanDSPDeviceProxy*> (XgetProxy());
}

bool XDorvanDSPPhysicalDevice::XrecallPreset (juce::uint16 presetNumber)
{
    // The number is widened to int for the argument list, so the full range from 0 to 65535 stays
    // positive.
    return xqueueRemoteCommand (xgetDorvanDSPProxy(), R::XRECALL_PRESET, { (int) presetNumber });
}

bool XDorvanDSPPhysicalDevice::XrequestDesignPush (XDSPBernowNetlist* netlist, XDSPBernowPreset* presets,
                                                   XDSPBernowSchematic* schematic,
                                                   XDSPBernow3rdPartyControlConfig* thirdPartyConfig, bool linkedControllers,
                                                   const juce::String& deviceName, const juce::String& projectPath,
                                                   bool modeFlag)
{
    // The argument order is netlist, schematic, presets, which differs from the parameter order
    // above. Whatever reads the command depends on these positions, so keep them when adding an
    // argument. The mode flag is not passed on; it only selects which of the two commands is
    // queued.
    return xqueuePushCommand (xgetDorvanDSPProxy(), modeFlag ? R::XPUSH_DESIGN_FORCED : R::XPUSH_DESIGN,
                              { juce::var (netlist), juce::var (schematic), juce::var (presets), juce::var (thirdPartyConfig),
                                linkedControllers, deviceName, projectPath });
}

// Commands 31 and 37 each carry one text, 36 carries one number, and 32 and 35 carry nothing.
bool XDorvanDSPPhysicalDevice::XsendCommand31 (const juce::String& text) { return xqueueRemoteCommand (xgetDorvanDSPProxy(), R::XDEVICE_FILE_31, { text }); }
bool XDorvanDSPPhysicalDevice::XrunRemoteCommand32() { return xqueueRemoteCommand (xgetDorvanDSPProxy(), R::XREAD_RESOURCES); }
// Command 35 has no name among the proxies' commands yet: no proxy handles it.
bool XDorvanDSPPhysicalDevice::XrunRemoteCommand35() { return xqueueRemoteCommand (xgetDorvanDSPProxy(), 35); }
bool XDorvanDSPPhysicalDevice::XsendCommand36 (int value) { return xqueueRemoteCommand (xgetDorvanDSPProxy(), R::XSET_SAMPLING_RATE, { value }); }
bool XDorvanDSPPhysicalDevice::XsendCommand37 (const juce::String& text) { return xqueueRemoteCommand (xgetDorvanDSPProxy(), R::XDEVICE_FILE_37, { text }); }

namespace
{
    // The current-family record of a DSP proxy; null without.
    XDorvanDeviceID* recordOfDorvanPhysicalDeviceRemote (XDorvanDSPDeviceProxy* proxy)
    {
        // This starts from the DSP proxy rather than the family proxy, so the cast on the proxy
        // has already been made by the caller and only the record's type is tested here.
        return proxy != nullptr ? dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()) : nullptr;
    }
}

int XDorvanDSPPhysicalDevice::XgetDeviceIDWord()
{
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    if (record == nullptr)
        return 0;
    // As above, a record in hand implies a proxy, so the guard can be fetched without another
    // test.
    const juce::ScopedLock copy (XgetRecordGuard (*xgetDorvanDSPProxy()));
    // The word returned is the record's sampling rate, not an identifier.
    return record->XgetSamplingRate();
}

bool XDorvanDSPPhysicalDevice::XhasDanteCard()
{
    // Card id 0 stands for no card, so a missing record and an empty Dante position both give
    // false.
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr && record->XgetDanteCardID() != 0;
}

juce::String XDorvanDSPPhysicalDevice::XgetXTHash()
{
    // Here and in the four hash readers below, an empty text can mean that there is no record or
    // that the record holds an empty hash.
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr ? record->XgetXTHash() : juce::String();
}

juce::String XDorvanDSPPhysicalDevice::XgetCTLHash()
{
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr ? record->XgetControllerHash() : juce::String();
}

juce::String XDorvanDSPPhysicalDevice::XgetSCHHash()
{
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr ? record->XgetSchedulerHash() : juce::String();
}

juce::String XDorvanDSPPhysicalDevice::XgetNetlistHash()
{
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr ? record->XgetNetlistHash() : juce::String();
}

juce::String XDorvanDSPPhysicalDevice::XgetSchematicHash()
{
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr ? record->XgetSchematicHash() : juce::String();
}

bool XDorvanDSPPhysicalDevice::XhasController()
{
    // False covers both a device without the role and one without a record; the scheduler query
    // below does the same.
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr && record->XgetController();
}

bool XDorvanDSPPhysicalDevice::XhasScheduler()
{
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr && record->XgetScheduler();
}

juce::String XDorvanDSPPhysicalDevice::XgetPresetHash (juce::uint16 presetNumber)
{
    // The text is found through the record's name lookup by preset number, and it is empty when
    // there is no record.
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    return record != nullptr ? record->XgetPresetNameByID (presetNumber) : juce::String();
}

juce::String XDorvanDSPPhysicalDevice::XgetProcessorText()
{
    // Three things can be missing: the DSP proxy, the definition or its processor entry. Each
    // leads to the fixed text NO_PROCESSOR, so callers should compare with that and not with an
    // empty text.
    auto* definition = xgetDorvanDSPProxy() != nullptr ? XgetDeviceDefinition() : nullptr;
    auto* processor = definition != nullptr ? definition->XgetProcessorDefinition() : nullptr;
    return processor != nullptr ? processor->XgetName() : juce::String ("NO_PROCESSOR");
}

void XDorvanDSPPhysicalDevice::XgetIdentityValues (juce::int32& dataCore1, juce::int32& dataCore2,
                                                   juce::int32& programCore1, juce::int32& programCore2,
                                                   juce::int32& externalCore1, juce::int32& externalCore2)
{
    // Without a record the six outputs are left untouched, so the caller must set them beforehand.
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    if (record == nullptr)
        return;
    // One lock spans all six reads, so the values belong to the same state of the record. Locking
    // for each value would let an update fall between two cores.
    const juce::ScopedLock copy (XgetRecordGuard (*xgetDorvanDSPProxy()));
    using D = XDorvanDeviceID;
    dataCore1 = record->XgetResourceReading (D::XDATA_MEMORY_CORE_1);
    dataCore2 = record->XgetResourceReading (D::XDATA_MEMORY_CORE_2);
    programCore1 = record->XgetResourceReading (D::XPROGRAM_MEMORY_CORE_1);
    programCore2 = record->XgetResourceReading (D::XPROGRAM_MEMORY_CORE_2);
    externalCore1 = record->XgetResourceReading (D::XEXTERNAL_MEMORY_CORE_1);
    externalCore2 = record->XgetResourceReading (D::XEXTERNAL_MEMORY_CORE_2);
}

juce::int32 XDorvanDSPPhysicalDevice::XgetIdentityValueA()
{
    // Value A is the record's temperature. A reading of 0 looks the same as a missing record.
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    if (record == nullptr)
        return 0;
    const juce::ScopedLock copy (XgetRecordGuard (*xgetDorvanDSPProxy()));
    return record->XgetTemperature();
}

juce::int32 XDorvanDSPPhysicalDevice::XgetIdentityValueB()
{
    // Value B is the record's count of DSP write errors, and 0 again also stands for no record.
    auto* record = recordOfDorvanPhysicalDeviceRemote (xgetDorvanDSPProxy());
    if (record == nullptr)
        return 0;
    const juce::ScopedLock copy (XgetRecordGuard (*xgetDorvanDSPProxy()));
    return record->XgetDSPWriteErrorCount();
}

juce::uint8 XDorvanDSPPhysicalDevice::XgetProxyFlagByte()
{
    // This byte is kept by the proxy itself, so no record is needed and only the proxy is tested.
    auto* proxy = xgetDorvanDSPProxy();
    return proxy != nullptr ? proxy->XgetFlagByte() : (juce::uint8) 0;
}

const void* XDorvanDSPPhysicalDevice::XgetDeviceSchematicData (int& length)
{
    // The length is cleared first so that a null result always comes with 0 when there is no
    // proxy. Otherwise XgetData receives it to fill in.
    length = 0;
    auto* proxy = xgetDorvanDSPProxy();
    return proxy != nullptr ? proxy->XgetDeviceSchematic().XgetData (length) : nullptr;
}

juce::String XDorvanDSPPhysicalDevice::XgetDeviceSchematicText()
{
    auto* proxy = xgetDorvanDSPProxy();
    return proxy != nullptr ? proxy->XgetDeviceSchematic().XgetText() : juce::String();
}

void XDorvanDSPPhysicalDevice::XgetReportedRoles (bool& scheduler, bool& controller, juce::String& schedulerHash,
                                                  juce::String& controllerHash)
{
    // Each call looks up the record by itself. Unlike XgetIdentityValues, this writes every
    // output: without a record the caller gets false, false and two empty texts.
    scheduler = XhasScheduler();
    controller = XhasController();
    schedulerHash = XgetSCHHash();
    controllerHash = XgetCTLHash();
}
