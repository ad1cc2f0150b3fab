/*
 * Turns the service's reports about devices into changes on their proxies. A heartbeat passes the
 * rate gate first, and one that passes also replays a report kept while the proxy's record was
 * busy. Device information, whether live, stored or built from texts, ends in XDeviceInfoReceived,
 * which creates or updates the proxy, tells the listeners under the message manager lock and sets
 * the online state last. Network settings, status words, progress and test answers go straight to
 * the proxy found by id. The report times are shared under xlock, while the refresh time lives in
 * the proxy and is handled outside that lock.
 */
#include "proxies/XDorvanDeviceProxyManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XProxyModes.h"
#include "proxies/XProxyRecordGuard.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"

XDorvanDeviceProxyManager::XDorvanDeviceProxyManager() : XDeviceProxyManagerInstance ("XDorvanDeviceProxyManager")
{
}

XDorvanDeviceProxyManager::~XDorvanDeviceProxyManager() = default;

// --- rate gate ------------------------------------------------------------------------------------

XDeviceProxy* XDorvanDeviceProxyManager::XcheckDeviceReportRate (juce::uint64 deviceId, bool& dropped, bool& newDevice, bool& refreshDue)
{
    // One reading of the clock serves both the gate and the refresh test, so the two cannot
    // disagree.
    const auto now = XClock::XgetCurrentTime().toMilliseconds();
    XDeviceProxy* proxy = nullptr;
    {
        const juce::ScopedLock sl (xlock);
        // One lookup: a device not heard from before gets its first time here.
        const auto [entry, first] = xreportTimes.try_emplace (deviceId, now);
        if (! first)
        {
            // A dropped report leaves the stored time alone. A device reporting every 60 ms passes
            // at 0, is dropped at 60 and passes again at 120; if each report moved the time, such
            // a device would be shut out for as long as it kept reporting.
            if (now - entry->second < XMIN_REPORT_INTERVAL_MS)
            {
                dropped = true;
                newDevice = false;
                refreshDue = false;
                return nullptr;
            }
            entry->second = now;
        }
        dropped = false;
        proxy = XgetDeviceProxy (deviceId);
    }

    // A proxy of another class gives null here: it counts as known, but no refresh falls due for
    // it.
    auto* device = dynamic_cast<XDorvanDeviceProxy*> (proxy);
    if (proxy == nullptr)
    {
        // Until a proxy exists, each report that passes the gate says this again, so a failed
        // information read is asked for anew.
        newDevice = true;
        refreshDue = true;
        return nullptr;
    }
    newDevice = false;
    // Only the service thread that handles the device writes its refresh time.
    refreshDue = device != nullptr && now - device->XgetLastRefreshTime() > XREFRESH_INTERVAL_MS;
    // The time is written when the refresh is announced, not when it is done. After one at 20,000
    // ms, a report at 30,000 is not yet due and one at 30,001 is.
    if (refreshDue)
        device->XsetLastRefreshTime (now);
    return proxy;
}

void XDorvanDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 id, bool& drop, bool& newDevice, bool& refresh)
{
    XcheckDeviceReportRate (id, drop, newDevice, refresh);
    // A dropped heartbeat must leave before the kept report is taken, which then waits for the
    // next one that passes.
    if (drop)
        return;
    // A report the proxy could not take while a command read its record.
    XKeptReport kept;
    // The kept report goes through the ordinary path with its own flags, so it can be kept again
    // if the record is still busy. The downcast relies on this class handing over XDorvanDeviceID
    // records only.
    if (xtakeKeptReport (id, kept))
        XDeviceInfoReceived (id, static_cast<XDorvanDeviceID&> (*kept.record), kept.online, kept.remote);
}

// --- device information ---------------------------------------------------------------------------

void XDorvanDeviceProxyManager::xproxyListenerAdded()
{
    XProxyModes::XdorvanDeviceFileCheckMode() = 0;
}

XDeviceID* XDorvanDeviceProxyManager::xcopyRecordForNewProxy (const XDeviceID& record, XObjectDefinition& definition)
{
    // The caller's record ends with the call, so the new proxy needs an object of its own.
    auto* copy = new XDorvanDeviceID();
    copy->XcopyFrom (record, false);
    XDorvanDeviceProxy::XfillCardIDs (*copy, dynamic_cast<XDorvanDeviceDefinition*> (&definition));
    return copy;
}

void XDorvanDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XDorvanDeviceID& record, bool online, bool remote)
{
    // Set before the record is applied, so that a copy made for a new proxy carries the flag too.
    record.XsetRemote (remote);
    const auto outcome = xapplyDeviceInfo (deviceId, record);
    auto* proxy = outcome.proxy;
    if (proxy == nullptr)
        return;

    if (remote)
    {
        proxy->XsetOnlineGrace (XREMOTE_GRACE_SECONDS);
        // The countdown covers the grace and the normal timeout: a timeout of 30 gives 40.
        proxy->XsetHeartbeatCountdown (XREMOTE_GRACE_SECONDS + XSystemSettings::XgetSystemSettings().deviceTimeout.load());
    }

    {
        // The record changes where the views read it.
        const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
        // The lock is not gained when this thread is asked to stop while waiting. The record and
        // the listeners are then left alone, but the online state below still follows.
        if (mml.lockWasGained())
        {
            if (outcome.existing)
                xkeepUnlessTaken (deviceId, *proxy, record, online, remote, proxy->XupdateDeviceID (record));
            if (outcome.added)
                xtellProxyAdded (proxy);
            else
                xtellProxyUpdated (proxy);
        }
    }

    // Tested before the new state is set, so it sees the state before this report: a device only
    // now coming online queues nothing here.
    if (online && proxy->XisOnline() && proxy->XgetStatusValue() == 2)
        proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XDEVICE_ONLINE);
    proxy->XsetDeviceOnlineStatus (online);
}

void XDorvanDeviceProxyManager::XDeviceInfoTextReceived (juce::uint64 deviceId, const juce::String& name, const juce::String& ip,
                                                         const juce::String& gateway, const juce::String& subnetMask, bool dhcp)
{
    if (name.isEmpty())
        return;

    XDorvanDeviceID record;
    xfillRecordFromTexts (record, deviceId, name, ip, gateway, subnetMask, dhcp);
    XDeviceInfoReceived (deviceId, record, false, false);
}

void XDorvanDeviceProxyManager::XDeviceDiscovered (juce::uint64, const juce::String&, const juce::String&, const juce::String&,
                                                   const juce::String&, bool)
{
    // The text announced is the model, not the name. A record made of it as
    // a name has no model: every new device would be logged as of an unknown
    // model, and that once-per-device line would hide the true one, which the
    // information read right after gives for a model no definition knows.
}

void XDorvanDeviceProxyManager::XDeviceNetworkConfigReceived (juce::uint64 deviceId, const juce::String& ip, const juce::String& gateway,
                                                              const juce::String& subnetMask, bool dhcp)
{
    auto* proxy = XgetDeviceProxy (deviceId);
    if (proxy == nullptr)
        return;
    if (auto* device = dynamic_cast<XDorvanDeviceProxy*> (proxy))
        device->XupdateNetworkSettings (ip, gateway, subnetMask, dhcp);
    // XDeviceInfoReceived asks for this value before it queues the online command.
    proxy->XsetStatusValue (2);
}

void XDorvanDeviceProxyManager::XDeviceNetworkInfoUpdate (juce::uint64 id, const juce::String& ip, const juce::String& gateway,
                                                          const juce::String& subnet, bool dhcp)
{
    XDeviceNetworkConfigReceived (id, ip, gateway, subnet, dhcp);
}

// --- heartbeats, progress, tests ------------------------------------------------------------------

bool XDorvanDeviceProxyManager::XDeviceStatusWordReceived (juce::uint64 deviceId, juce::uint32 statusWord)
{
    auto* proxy = XgetDeviceProxy (deviceId);
    if (proxy == nullptr)
        return false;
    proxy->XsetDeviceOnlineStatus (true);
    return proxy->XsetDeviceStatusFlags (statusWord);
}

void XDorvanDeviceProxyManager::XDeviceStatusReceived (juce::uint64 id, juce::int32 status)
{
    // The cast keeps the bit pattern: -1 arrives as 0xFFFFFFFF.
    XDeviceStatusWordReceived (id, (juce::uint32) status);
}

void XDorvanDeviceProxyManager::XDeviceLocalProgressUpdate (juce::uint64 id, bool, bool stepDone, const juce::String& text, double fraction)
{
    if (auto* proxy = XgetDeviceProxy (id))
        proxy->XupdateLocalProgress (stepDone, text, fraction);
    else
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDorvanDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object");
}

void XDorvanDeviceProxyManager::XDeviceUDPTestResponse (juce::uint64 id)
{
    if (auto* device = dynamic_cast<XHalvorinDeviceProxy*> (XgetDeviceProxy (id)))
        device->XUDPTestResponseReceived();
}

void XDorvanDeviceProxyManager::XwaitDSPDeviceIdle (juce::uint64 deviceId)
{
    if (auto* dsp = dynamic_cast<XDorvanDSPDeviceProxy*> (XgetDeviceProxy (deviceId)))
    {
        // Taking the lock and releasing it at once is the whole wait; a read that starts
        // afterwards is not held off.
        const juce::ScopedLock idle (dsp->XgetCurrentValueLock());
    }
}

void XDorvanDeviceProxyManager::XDeviceUpdateReceived (juce::uint64 id)
{
    XwaitDSPDeviceIdle (id);
}

bool XDorvanDeviceProxyManager::XgetDSPDeviceProxyList (juce::Array<XDorvanDSPDeviceProxy*>& list) const
{
    XforEachProxy ([&list] (XDeviceProxy& proxy)
    {
        if (auto* dsp = dynamic_cast<XDorvanDSPDeviceProxy*> (&proxy))
            list.add (dsp);
    });
    return ! list.isEmpty();
}
