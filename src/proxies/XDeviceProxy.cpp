/*
 * Keeps the state of one device: its identity record, presence, online check guard and progress.
 * Record updates compare first, write under locks and then announce what changed through
 * xsendAction. An online report restarts a countdown that the network timer's ticks run down, and
 * its expiry takes the device offline through the same method that brought it online. Most getters
 * answer from the record and fall back to null, false or empty without one.
 */
#include "proxies/XDeviceProxy.h"
#include "proxies/XProxyRecordGuard.h"
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "net/XNetworkTimerManager.h"
#include "records/XDeviceID.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    const bool registeredDeviceProxy = XObjectFactory::XregisterClassWithCreator<XDeviceProxy, XDeviceID> (XClassKey::XDeviceProxy);
}

XDeviceProxy::XDeviceProxy (XDeviceID* identity) : xidentity (identity)
{
}

XDeviceProxy::~XDeviceProxy()
{
    // The timer must not keep a pointer to a destroyed proxy. If the manager no longer exists
    // there is nothing to leave.
    if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
        timer->XremoveTimerListener (this);
}

void XDeviceProxy::XobjectInitialize()
{
    XBaseProxy::XobjectInitialize();
    xcountdown = -1;
    xstatus = 0;
}

bool XDeviceProxy::XsetStatusValue (int status)
{
    // The exchange stores the new value and returns the old one in a single step, so when two
    // threads set the same new status only one of them sees a change and announces it.
    if (xstatus.exchange (status) == status)
        return false;
    xsendAction (XACTION_STATUS_VALUE);
    return true;
}

// --- identity ---------------------------------------------------------------------------------

XDeviceProxy::XIdentityWriteScope::XIdentityWriteScope (const XDeviceProxy& proxy)
    : lock (proxy.xidentityLock)
{
    // The scope can exist without holding the lock. It only logs that case, so each user must test
    // isLocked() before writing to the record.
    if (! lock.isLocked())
        XUtility::XwriteLogString (XUtility::XLOG_DEBUG, "XDeviceProxy->XupdateDeviceID: Device "
                                                             + juce::String (proxy.xidentity != nullptr ? proxy.xidentity->XgetDeviceID() : (juce::uint64) 0)
                                                             + " busy, its record follows the next report");
}

bool XDeviceProxy::XupdateDeviceID (const XDeviceID& record)
{
    const XIdentityWriteScope scope (*this);
    // False means a busy record, no record or equal contents, so a caller cannot take it as proof
    // that the record is up to date.
    if (! scope.isLocked() || xidentity == nullptr || xidentity->XisEqual (record))
        return false;
    // Both comparisons must run before XcopyFrom overwrites the old values they need.
    const bool newID = ! xidentity->XisSameID (record);
    const bool newName = ! xidentity->XisSameName (record);
    {
        // The record guard covers only the copy and is released before the actions go out, while
        // the write scope stays held until the method returns. A change in other fields returns
        // true without sending either action.
        const juce::ScopedLock copy (XgetRecordGuard (*this));
        xidentity->XcopyFrom (record, false);
    }
    if (newID)
        xsendAction (XACTION_DEVICE_ID);
    if (newName)
        xsendAction (XACTION_NAME);
    return true;
}

void XDeviceProxy::XnoteNameWrittenToDevice (const juce::String& name)
{
    const XIdentityWriteScope scope (*this);
    // An unchanged name sends no action. If the record is busy the name is dropped here, not
    // queued.
    if (! scope.isLocked() || xidentity == nullptr || xidentity->XgetName() == name)
        return;
    {
        const juce::ScopedLock copy (XgetRecordGuard (*this));
        xidentity->XsetName (name);
    }
    xsendAction (XACTION_NAME);
}

bool XDeviceProxy::XisSameModel (const XDeviceID& record) const
{
    return xidentity != nullptr && xidentity->XisSameModelName (record);
}

// --- presence ---------------------------------------------------------------------------------

void XDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // The flag setter is virtual, so a derived proxy's own online handling runs before the steps
    // below.
    const bool changed = XsetOnlineFlag (online);
    const juce::String device = "XDeviceProxy->XsetDeviceOnlineStatus: Device "
                                + juce::String (xidentity != nullptr ? xidentity->XgetDeviceID() : (juce::uint64) 0);
    if (changed && ! online)
    {
        XUtility::XwriteLogString (XUtility::XLOG_DEBUG, device + " Go OFFLINE");
        if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
            timer->XremoveTimerListener (this);
        // Back to the idle value that XobjectInitialize sets, so no remaining ticks carry over to
        // the next online period.
        xcountdown = -1;
        return;
    }
    // Going online joins the timer. A repeated online report skips this and only renews the
    // countdown below, and a repeated offline report changes nothing.
    if (changed)
    {
        XUtility::XwriteLogString (XUtility::XLOG_DEBUG, device + " Go ONLINE");
        if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
            timer->XaddTimerListener (this);
    }
    else if (! online)
    {
        return;
    }
    // The first read of the settings resets them to their defaults.
    xcountdown = xgrace.load() + XSystemSettings::XgetSystemSettings().deviceTimeout.load();
}

void XDeviceProxy::timerCallback()
{
    // fetch_sub returns the value before the subtraction. With a grace of 2 and a timeout of 5 the
    // countdown starts at 7, seven ticks pass and the eighth reads 0 and takes the device offline,
    // unless an online report restarts it first.
    if (xcountdown.fetch_sub (1) <= 0)
        XsetDeviceOnlineStatus (false);
}

bool XDeviceProxy::XsetDeviceStatusFlags (juce::uint32 statusWord)
{
    if (xidentity == nullptr || xidentity->XgetStatusWord() == statusWord)
        return false;
    xidentity->XsetStatusWord (statusWord);
    xsendAction (XACTION_STATUS_WORD);
    return true;
}

// --- online check guard -----------------------------------------------------------------------

bool XDeviceProxy::xstartOnlineCheckProcess()
{
    // Test and set happen under one lock, so only one of several callers gets true. A caller that
    // gets false must not call xstopOnlineCheckProcess, which clears the flag whoever set it.
    const juce::ScopedLock sl (xcheckLock);
    if (xonlineCheckRunning)
    {
        XUtility::XwriteLog (XUtility::XLOG_WARNING,
                             "XDeviceProxy->xstartOnlineCheckProcess: --- Online checking already in progress! Skip this one.");
        return false;
    }
    xonlineCheckRunning = true;
    return true;
}

void XDeviceProxy::xwaitToStartOnlineCheckProcess()
{
    // Another thread can take the check between the poll and the start, so a failed start goes
    // back to waiting. There is no time limit, and a thread that already holds the check would
    // block itself here.
    for (;;)
    {
        while (XisOnlineCheckRunning())
            XClock::XsleepMs (XCHECK_WAIT_POLL_MS);
        if (xstartOnlineCheckProcess())
            return;
    }
}

bool XDeviceProxy::xstopOnlineCheckProcess()
{
    const juce::ScopedLock sl (xcheckLock);
    xonlineCheckRunning = false;
    // The result is false in every case and does not tell whether a check was running.
    return false;
}

bool XDeviceProxy::XisOnlineCheckRunning() const
{
    const juce::ScopedLock sl (xcheckLock);
    return xonlineCheckRunning;
}

// --- progress and alert flags -----------------------------------------------------------------

bool XDeviceProxy::XupdateLocalProgress (bool stepDone, const juce::String& text, double fraction)
{
    if (xidentity == nullptr)
        return false;
    // With 4 steps and 1 done, a finished step gives 2 / 4 = 0.5; a partial 0.5 after 2 done steps
    // gives 2.5 / 4 = 0.625. With a total of 0 the fraction passes through unchanged.
    const int total = xstepTotal.load();
    if (stepDone)
    {
        const int done = total > 0 ? ++xstepsDone : 0;
        // The last step, or a finished step without a total, clears the message instead of showing
        // a full bar. The step counter is not reset here.
        if (total <= 0 || done >= total)
        {
            xidentity->XclearStateMessage();
            xsendAction (XACTION_PROGRESS);
            return true;
        }
        fraction = (double) done / (double) total;
    }
    else if (total > 0)
    {
        fraction = ((double) xstepsDone.load() + fraction) / (double) total;
    }
    xidentity->XsetStateMessage (fraction, text);
    xsendAction (XACTION_PROGRESS);
    return true;
}

namespace
{
    // One counter for all proxies. It wraps to 0 after 4294967295, so two readings should be
    // compared for difference, not for size.
    std::atomic<juce::uint32> unannouncedProgressChanges { 0 };
}

juce::uint32 XDeviceProxy::XgetUnannouncedProgressChanges()
{
    return unannouncedProgressChanges.load();
}

void XDeviceProxy::XnoteUnannouncedProgressChange()
{
    ++unannouncedProgressChanges;
}

bool XDeviceProxy::XsetDeviceStatusBits (juce::uint32 bits, bool set)
{
    if (xidentity == nullptr)
        return false;
    xidentity->XsetStateFlags (bits, set);
    // Sent even if the bits already had the wanted value, under the same action as progress.
    xsendAction (XACTION_PROGRESS);
    return true;
}

juce::String XDeviceProxy::XgetDeviceModelName() const
{
    return xidentity != nullptr ? xidentity->XgetModelName() : juce::String();
}

const juce::uint8* XDeviceProxy::XgetDeviceMAC() const
{
    return xidentity != nullptr ? xidentity->XgetMACAddress() : nullptr;
}

juce::String XDeviceProxy::XgetDeviceIPText() const
{
    return xidentity != nullptr ? xidentity->XgetIPAddressText() : juce::String();
}

const juce::uint8* XDeviceProxy::XgetDeviceIP() const
{
    return xidentity != nullptr ? xidentity->XgetIPAddress() : nullptr;
}

const juce::uint8* XDeviceProxy::XgetDeviceSubnetMask() const
{
    return xidentity != nullptr ? xidentity->XgetSubnetMask() : nullptr;
}

const juce::uint8* XDeviceProxy::XgetDeviceGateway() const
{
    return xidentity != nullptr ? xidentity->XgetGateway() : nullptr;
}

bool XDeviceProxy::XisDeviceDHCP() const
{
    return xidentity != nullptr && xidentity->XgetDHCP();
}

juce::String XDeviceProxy::XgetDeviceSerialNumber() const
{
    // Only this record class supplies a serial number; another class or no record gives an empty
    // text.
    auto* record = dynamic_cast<const XDorvanDeviceID*> (xidentity.get());
    return record != nullptr ? record->XgetSerialNumber() : juce::String();
}

juce::String XDeviceProxy::XgetDeviceVersion() const
{
    return xidentity != nullptr ? xidentity->XgetVersion() : juce::String();
}

int XDeviceProxy::XgetIODimension (int, int) const
{
    // The base reports no IO points; derived proxies override this with their own counts.
    return 0;
}
