/*
 * Carries out remote commands for a Dorvan device and keeps its identity record, card ids, IO
 * counts and status in step with what the device reports. Commands are dispatched by argument
 * count, and those not handled here go to the base class. A reported record passes through
 * XupdateDeviceID, which resolves card types to card ids and then recomputes the IO counts. A
 * status word can mark information as due after an upgrade, and the queued online command then
 * reads it with retries. Record writes, the clock text and the IO tables each have their own lock,
 * which is released before listeners are told.
 */
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XProxyRecordGuard.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "net/XBernowFirmware.h"
#include "net/XBernowNetworkConfig.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    // One pointer for all proxies of the process, atomic because it may be set on one thread while
    // others look up the service.
    std::atomic<XDorvanService*> serviceForTests { nullptr };

    // The card definition id of a reported card type through the model's
    // table; a code the table does not hold names no card.
    juce::int32 cardIDOf (const XDeviceModelDefinition* model, juce::int32 cardType)
    {
        // The range test comes before the table lookup, because the card type is a number reported
        // by the device. Valid codes run from 0 to kNumCardTypeCodes - 1; the others, negative
        // ones included, give XNO_CARD.
        if (model == nullptr || cardType < 0 || cardType >= XDeviceModelDefinition::kNumCardTypeCodes)
            return XDorvanDeviceProxy::XNO_CARD;
        return model->XgetIOBoardID ((int) cardType);
    }

    const XIOBoardDefinition* ioBoardOf (juce::int32 cardId)
    {
        // Null stands for no card: for an id of zero or below, for a missing library manager, and
        // for a definition that is not an IO board. Callers skip such a card and add nothing for
        // it.
        auto* manager = XDefinitionLibraryManager::getInstance();
        if (manager == nullptr || cardId <= 0)
            return nullptr;
        using Member = XDefinitionLibraryManager::Member;
        return dynamic_cast<const XIOBoardDefinition*> (manager->XgetLibrary (Member::ioBoard).XgetDefinition ((int) cardId));
    }
}

XDorvanDeviceProxy::XDorvanDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity, XFIRMWARE_UPLOAD_PATH)
{
}

XDorvanDeviceProxy::XDorvanDeviceProxy (XDeviceID* identity, const juce::String& firmwareUploadPath)
    : XHalvorinDeviceProxy (identity), xfirmwareUploadPath (firmwareUploadPath)
{
}

XDorvanDeviceProxy::~XDorvanDeviceProxy() = default;

// --- service and record ---------------------------------------------------------------------------

void XDorvanDeviceProxy::xuseDorvanServiceForTests (XDorvanService* service)
{
    // Passing null brings back the regular singleton, since the getter falls through to it.
    serviceForTests = service;
}

XDorvanService* XDorvanDeviceProxy::xgetDorvanService()
{
    if (auto* service = serviceForTests.load())
        return service;
    return XDorvanService::getInstance();
}

const XDorvanDeviceID* XDorvanDeviceProxy::xgetDorvanRecord() const
{
    // Null both when the proxy has no record and when the record is of another family, so the
    // callers test one pointer for both cases.
    return dynamic_cast<const XDorvanDeviceID*> (XgetDeviceID());
}

XDorvanDeviceID* XDorvanDeviceProxy::xgetDorvanRecord()
{
    return dynamic_cast<XDorvanDeviceID*> (XgetDeviceID());
}

bool XDorvanDeviceProxy::xhasFamilyRecord() const
{
    return xgetDorvanRecord() != nullptr;
}

// --- remote commands ------------------------------------------------------------------------------

bool XDorvanDeviceProxy::XperformRemoteCommand (int command)
{
    using R = XRemoteCommands;
    switch (command)
    {
        case R::XRESET_DEVICE:
            return XresetDevice();
        case R::XDEVICE_ONLINE:
            XsetStatusValue (1);
            // Tries at most XUPGRADE_INFO_ATTEMPTS times and pauses between attempts but not after
            // the last one. When no information is due, the first call returns true and the loop
            // ends without a pause. The command reports success even when the reading failed; the
            // failure is only logged, and the information stays due for a later online command.
            for (int attempt = 1; ! xreadInfoAfterUpgrade(); ++attempt)
            {
                if (attempt == XUPGRADE_INFO_ATTEMPTS)
                {
                    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDorvanDeviceProxy->XperformRemoteCommand: device information not read after the firmware upgrade");
                    break;
                }
                XClock::XsleepMs (XUPGRADE_INFO_PAUSE_MS);
            }
            return true;
        case R::XCLEAR_DEVICE_DATA:
            return xclearDataAndReleaseConnections();
        case R::XSYNC_DEVICE_CLOCK:
            return XsyncDeviceClock();
        case R::XWAN_DEVICE_INFO:
            return xqueryWanDeviceInfo();
        case R::XREAD_DEVICE_CLOCK:
            return xreadDeviceClock();
        default:
            return XHalvorinDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XDorvanDeviceProxy::XperformRemoteCommand (int command, XArg a1)
{
    using R = XRemoteCommands;
    switch (command)
    {
        case R::XSET_DEVICE_NAME:
            return XsetDeviceName (a1.toString());
        case R::XFLASH_DEVICE:
            return XsetDeviceFlash ((int) a1 != 0);
        case R::XMUTE_DEVICE:
            return XsetDeviceMute ((int) a1 != 0);
        case R::XSET_DEVICE_PASSWORD:
            return XsetDevicePassword (a1.toString());
        case R::XSET_NETWORK_CONFIG:
        {
            // An argument that is not a network configuration gives null, and the command fails
            // without reaching the device. The firmware case below does the same.
            auto* config = dynamic_cast<XBernowNetworkConfig*> (a1.getObject());
            return config != nullptr && XsetNetworkConfig (*config);
        }
        case R::XNETWORK_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XBernowFirmware*> (a1.getObject());
            return firmware != nullptr && xloadDeviceFirmware (firmware);
        }
        case R::XUSB_FIRMWARE:
        {
            auto* image = dynamic_cast<XDorvanRecoveryFirmware*> (a1.getObject());
            return image == nullptr || xloadDeviceUSBFirmware (image);
        }
        case R::XFETCH_RUNTIME_LOG:
            return xreadDeviceFileToLocalFile (XRUNTIME_LOG_PATH, a1.toString(), false);
        default:
            return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XDorvanDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2)
{
    if (command == XRemoteCommands::XRECOVERY_BOOT)
        return xbootDeviceIntoRecoveryMode (a1.toString(), (int) a2);
    return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1, a2);
}

bool XDorvanDeviceProxy::xclearDataAndReleaseConnections()
{
    // The device has to accept the clearing first, since that request still needs the connection.
    // If it fails, the connections and the online flag stay as they are. Without a service there
    // is nothing to release, but the proxy still goes offline.
    if (! XclearDeviceData())
        return false;
    if (auto* service = xgetDorvanService())
        service->XreleaseDeviceTCPConnections (xgetDorvanRecord(), true);
    XsetOnlineFlag (false);
    return true;
}

bool XDorvanDeviceProxy::xqueryWanDeviceInfo()
{
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    // Id and address are copied before the query because the answer overwrites the record. The id
    // from before decides at the end whether this method sends the change message itself.
    const auto idBefore = record->XgetDeviceID();
    // The answer is read into the proxy's own record (MAC address, name,
    // model, ...), which the remote device search shows after the change
    // message; the service reports it to the proxy manager only when the
    // device's id is the one the record held.
    const auto ip = record->XgetIPAddressText();
    if (auto* service = xgetDorvanService())
        service->XsendWanDeviceInfoQueryRequest (idBefore, ip, *record);
    else
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDorvanService::XsendWanDeviceInfoQueryRequest: Error getting device info from device");
    // Tests the id from before the query and not the one the answer may have brought. The message
    // is sent whether or not an answer came, and the command also returns true without one.
    if (idBefore == XDorvanService::XNO_UPDATE_CHECK_ID)
        sendChangeMessage();
    return true;
}

bool XDorvanDeviceProxy::xreadDeviceClock()
{
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    juce::String clock;
    // The device is asked before the clock lock is taken, so XgetDeviceClockText does not have to
    // wait for the network. The action is sent after the lock is released, and only when a new
    // text was stored. A failed read keeps the old text, and the command still returns true.
    if (record != nullptr && service != nullptr && service->XreadDeviceRTClock (record, clock))
    {
        {
            const juce::ScopedLock sl (xclockLock);
            record->XsetClockText (clock);
        }
        xsendAction (XACTION_DEVICE_CLOCK);
    }
    return true;
}

juce::String XDorvanDeviceProxy::XgetDeviceClockText() const
{
    const juce::ScopedLock sl (xclockLock);
    const auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetClockText() : juce::String();
}

// --- identity and views ---------------------------------------------------------------------------

bool XDorvanDeviceProxy::XupdateDeviceID (const XDeviceID& record)
{
    const XIdentityWriteScope scope (*this);
    // The update is given up when the scope did not get its lock. The counter records that, so
    // xreadInfoAfterUpgrade can tell that a reply arrived but may not have reached the record.
    if (! scope.isLocked())
    {
        ++xskippedIdentityUpdates;
        return false;
    }
    // A reported record carries card types only: its card ids are the ones
    // the model's table gives them, as they will be once it is held.
    const auto* held = xgetDorvanRecord();
    // The comparison has to come before the base class update, which overwrites the held record.
    // It works on a filled copy: the report has no card ids of its own, so comparing it directly
    // would show a change on each report from a device with cards. Without a held record, no
    // change is announced.
    bool cardsChanged = held != nullptr;
    if (const auto* reported = dynamic_cast<const XDorvanDeviceID*> (&record); held != nullptr && reported != nullptr)
    {
        XDorvanDeviceID filled;
        filled.XcopyFrom (*reported, false);
        xfillCardIDs (filled);
        cardsChanged = ! held->XisSameCardConfiguration (filled);
    }

    // The base class stores the reported fields, which leaves the card ids to be worked out again.
    // The IO counts come last because they are computed from the ids stored just before.
    const bool updated = XHalvorinDeviceProxy::XupdateDeviceID (record);
    if (updated)
    {
        if (auto* now = xgetDorvanRecord())
        {
            // Looked up outside the record guard, then stored under it.
            XDorvanDeviceID filled;
            filled.XcopyFrom (*now, false);
            xfillCardIDs (filled);
            // The guard covers just the copying of the ids, so readers of the record do not wait
            // for the library lookup.
            const juce::ScopedLock copy (XgetRecordGuard (*this));
            now->XsetDanteCardID (filled.XgetDanteCardID());
            for (int slot = 0; slot < XDorvanDeviceID::XNUM_CARD_SLOTS; ++slot)
                now->XsetSlotCardID (slot, filled.XgetSlotCardID (slot));
        }
        xrecomputeIODimensions();
    }
    if (cardsChanged)
        xsendAction (XACTION_DEVICE_DATA);
    return updated;
}

void XDorvanDeviceProxy::xfillCardIDs (XDorvanDeviceID& record) const
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    auto* definition = manager != nullptr ? dynamic_cast<XDorvanDeviceDefinition*> (manager->XgetDefinition (record.XgetModelName()))
                                          : nullptr;
    // For a model the library does not know, the card ids in the record are left as they are. The
    // static version below behaves differently: without a definition it sets each of them to
    // XNO_CARD.
    if (definition == nullptr)
        return;
    XfillCardIDs (record, definition);
}

void XDorvanDeviceProxy::XfillCardIDs (XDorvanDeviceID& record, const XDorvanDeviceDefinition* definition)
{
    const auto* model = definition != nullptr ? definition->XgetDeviceModelDefinition() : nullptr;
    record.XsetDanteCardID (cardIDOf (model, record.XgetDanteCardType()));
    for (int slot = 0; slot < XDorvanDeviceID::XNUM_CARD_SLOTS; ++slot)
        record.XsetSlotCardID (slot, cardIDOf (model, record.XgetSlotCardType (slot)));
}

void XDorvanDeviceProxy::xrecomputeIODimensions()
{
    auto* definition = XgetDeviceDefinition();
    const auto* record = xgetDorvanRecord();
    // Returning here keeps the counts computed earlier; they are not reset to zero.
    if (definition == nullptr || ! definition->XisIOCardConfigurable() || record == nullptr)
        return;

    // The sums are built in local arrays and stored at the end in one step, so a reader never sees
    // a half-finished sum and the lock is not held during the lookups. Starting from zero on each
    // run keeps repeated calls from adding up.
    std::array<int, XNUM_IO_TOTALS> totals {};
    std::array<int, XNUM_IO_ENTRIES> table {};
    const auto totalCount = [] (const XIOBoardDefinition& card, int index)
    {
        // The totals come in pairs of directions, so index % 2 gives the direction: index 2 is
        // direction 0 and index 3 is direction 1. The type comes from the table entry of the same
        // index.
        return card.XgetIOCount (XCARD_IO_GROUP, XIO_TOTAL_TYPES[(size_t) index], index % 2);
    };
    for (int slot = 0; slot < XDorvanDeviceID::XNUM_CARD_SLOTS; ++slot)
    {
        const auto* card = ioBoardOf (record->XgetSlotCardID (slot));
        if (card == nullptr)
            continue;
        // Each type has a row of XNUM_IO_DIRECTIONS entries, and XgetIODimension uses the same
        // index formula. The counts of several slot cards add up: two cards with 4 points of one
        // type and direction give 8.
        for (int t = 0; t < XNUM_IO_TYPES; ++t)
            for (int d = 0; d < XNUM_IO_DIRECTIONS; ++d)
                table[(size_t) (t * XNUM_IO_DIRECTIONS + d)] += card->XgetIOCount (XCARD_IO_GROUP, t, d);
        for (int i = 0; i < XNUM_IO_TOTALS; ++i)
            totals[(size_t) i] += totalCount (*card, i);
    }
    // A Dante card stands for the whole table; of the totals it adds only its
    // network points (type 2).
    if (const auto* dante = ioBoardOf (record->XgetDanteCardID()))
    {
        // Assigns where the slot loop adds. If the slot cards gave 8 for an entry and the Dante
        // card has 64, the entry becomes 64 and not 72, while the totals keep what the slot cards
        // contributed.
        for (int t = 0; t < XNUM_IO_TYPES; ++t)
            for (int d = 0; d < XNUM_IO_DIRECTIONS; ++d)
                table[(size_t) (t * XNUM_IO_DIRECTIONS + d)] = dante->XgetIOCount (XCARD_IO_GROUP, t, d);
        totals[2] += totalCount (*dante, 2);
        totals[3] += totalCount (*dante, 3);
    }

    const juce::ScopedLock sl (xioLock);
    xioTotals = totals;
    xioTable = table;
}

int XDorvanDeviceProxy::XgetIODimension (int ioType, int direction) const
{
    // Both indexes must lie from 0 to one below their limit; otherwise the answer is 0, the same
    // as for a device without such points. Testing each one alone matters, since a direction that
    // is too large could still land inside the table, in the row of another type.
    if (! juce::isPositiveAndBelow (ioType, XNUM_IO_TYPES) || ! juce::isPositiveAndBelow (direction, XNUM_IO_DIRECTIONS))
        return 0;
    const juce::ScopedLock sl (xioLock);
    return xioTable[(size_t) (ioType * XNUM_IO_DIRECTIONS + direction)];
}

int XDorvanDeviceProxy::XgetIOTotal (int index) const
{
    if (! juce::isPositiveAndBelow (index, XNUM_IO_TOTALS))
        return 0;
    const juce::ScopedLock sl (xioLock);
    return xioTotals[(size_t) index];
}

void XDorvanDeviceProxy::XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition)
{
    XHalvorinDeviceProxy::XsetDeviceDefinitionCache (definition);
    // The counts depend on whether the definition allows IO cards to be configured, so a new
    // definition calls for a new computation even when the cards are the same.
    xrecomputeIODimensions();
}

bool XDorvanDeviceProxy::XisRemoteDevice() const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr && record->XisRemote();
}

void XDorvanDeviceProxy::XsetRemoteDevice (bool remote)
{
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return;
    record->XsetRemote (remote);
    sendChangeMessage();
}

juce::String XDorvanDeviceProxy::XgetFirmwareVersionText()
{
    const auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return {};
    const auto text = "CPU (" + record->XgetVersion() + ") Main Board (" + record->XgetMainVersion() + ")";
    // The text is also stored in the proxy, which is why this getter is not const. Without a
    // record the stored text stays unchanged and the result is empty.
    xsetVersionText (text);
    return text;
}

bool XDorvanDeviceProxy::XsetDeviceStatusFlags (juce::uint32 statusWord)
{
    // Runs on the thread that delivers the word and reads the record there.
    const juce::ScopedReadLock identity (xgetIdentityLock());
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    // The old word is saved before the base class handles the new one. The exclusive or then
    // leaves just the bits that differ: an upgrading bit that was set and is now clear is set in
    // changed but not in statusWord, which means the upgrade has ended. If the base class refuses
    // the word, nothing below runs.
    const auto before = record->XgetStatusWord();
    if (! XHalvorinDeviceProxy::XsetDeviceStatusFlags (statusWord))
        return false;
    const auto changed = before ^ statusWord;
    if ((changed & XSTATUS_UPGRADING) != 0)
    {
        record->XsetUpgrading ((statusWord & XSTATUS_UPGRADING) != 0);
        sendChangeMessage();
        // Back from an upgrade without going offline: the online check reads
        // its information on a worker (never on the thread that delivers
        // the word), with its retries.
        if ((statusWord & XSTATUS_UPGRADING) != 0)
            xupgradeInfoDue = true;
        else if (xupgradeInfoDue.load() && XisOnline())
            XprocessRemoteCommand (XMODE_QUEUE, XRemoteCommands::XDEVICE_ONLINE);
    }
    // Reacts only when the bit goes from set to clear, so a run of words with the bit clear sends
    // one request and not one per word.
    if ((changed & XSTATUS_INFO_PENDING) != 0 && (statusWord & XSTATUS_INFO_PENDING) == 0)
        if (auto* service = xgetDorvanService())
            service->XsendDeviceInfoRequest (record);
    return true;
}

bool XDorvanDeviceProxy::xreadInfoAfterUpgrade()
{
    // Still upgrading (an online check queued meanwhile): read once it is back.
    if (XisUpgrading() || ! xupgradeInfoDue.exchange (false))
        return true;
    // The reply reaches the record through the proxy manager on this thread;
    // an update given up meanwhile may have been this one.
    const auto skipped = xskippedIdentityUpdates.load();
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    // A sent request is not enough. If the counter moved meanwhile, an identity update was given
    // up and the reply may be lost, so the attempt counts as failed. Setting the flag again makes
    // the next attempt read once more.
    if (service != nullptr && record != nullptr && service->XsendDeviceInfoRequest (record)
        && xskippedIdentityUpdates.load() == skipped)
        return true;
    xupgradeInfoDue = true;
    return false;
}

bool XDorvanDeviceProxy::XupdateNetworkSettings (const juce::String& ip, const juce::String& gateway,
                                                 const juce::String& subnetMask, bool dhcp)
{
    auto* record = xgetDorvanRecord();
    // Settings that are already in the record end here with false, so repeated reports of the same
    // addresses do not trigger an action.
    if (record == nullptr || record->XisSameNetworkSettings (ip, gateway, subnetMask, dhcp))
        return false;
    {
        const juce::ScopedLock write (XgetRecordGuard (*this));
        juce::uint8 bytes[4] {};
        // Each address is parsed by itself, and one that cannot be parsed leaves its field in the
        // record unchanged. The buffer is shared, so it may be used only after a successful parse.
        // The method returns true and sends the action even if an address was left out.
        if (XUtility::XparseIPAddress (ip, bytes))
            record->XsetIPAddress (bytes);
        if (XUtility::XparseIPAddress (gateway, bytes))
            record->XsetGateway (bytes);
        if (XUtility::XparseIPAddress (subnetMask, bytes))
            record->XsetSubnetMask (bytes);
        record->XsetDHCP (dhcp);
    }
    xsendAction (XACTION_DEVICE_ID);
    return true;
}

// --- passwords and record fields ------------------------------------------------------------------

juce::String XDorvanDeviceProxy::XgetDevicePassword() const
{
    const auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetPassword() : juce::String();
}

juce::String XDorvanDeviceProxy::XgetLocalPassword() const
{
    const auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetLocalPassword() : juce::String();
}

bool XDorvanDeviceProxy::XsetLocalPassword (const juce::String& password, bool skipCheck)
{
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    // The password is stored whether or not it matches; the return value only tells the caller
    // about the match. It is true when the check is skipped, when the record has no device
    // password, or when the two are equal.
    record->XsetLocalPassword (password);
    return skipCheck || record->XgetPassword().isEmpty() || record->XgetPassword() == password;
}

bool XDorvanDeviceProxy::XisUpgrading() const
{
    const auto* record = xgetDorvanRecord();
    return record != nullptr && record->XisUpgrading();
}

const juce::uint8* XDorvanDeviceProxy::XgetDanteDeviceMac1() const
{
    auto* record = xgetDorvanRecord();
    // This getter and the address getters after it pass on the record's own pointer without
    // copying, and give null when there is no Dorvan record, so callers must test the result. The
    // numbers 1 and 2 select the Dante interface.
    return record != nullptr ? record->XgetDanteMACAddress (1) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::XgetDanteDeviceMac2() const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetDanteMACAddress (2) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::xgetAudioNetworkIP (int number) const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetDanteIPAddress (number) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::xgetAudioNetworkSubnetMask (int number) const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetDanteSubnetMask (number) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::xgetAudioNetworkGateway (int number) const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetDanteGateway (number) : nullptr;
}

bool XDorvanDeviceProxy::xgetAudioNetworkDHCP (int number) const
{
    auto* record = xgetDorvanRecord();
    // Without a record the answer is false, which a caller cannot tell from DHCP being switched
    // off.
    return record != nullptr && record->XgetDanteDHCP (number);
}

const juce::uint8* XDorvanDeviceProxy::XgetDNSIp() const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetDNSAddress() : nullptr;
}

bool XDorvanDeviceProxy::XisNTPEnabled() const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr && record->XgetNTP();
}

juce::String XDorvanDeviceProxy::XgetTimeZone() const
{
    auto* record = xgetDorvanRecord();
    return record != nullptr ? record->XgetTimeZone() : juce::String();
}
