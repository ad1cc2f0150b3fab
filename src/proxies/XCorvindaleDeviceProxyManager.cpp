/*
 * Turns device reports into proxy updates. A text report is packed into a record and passed on as
 * offline. A record report goes through xapplyDeviceInfo, then the listeners are told under the
 * message lock, and last the online status is set. A heartbeat acts on a proxy already held and
 * sets it online.
 */
#include "proxies/XCorvindaleDeviceProxyManager.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "proxies/XCorvindaleDeviceProxy.h"
#include "records/XCorvindaleDeviceID.h"

XCorvindaleDeviceProxyManager::XCorvindaleDeviceProxyManager() : XDeviceProxyManagerInstance ("XCorvindaleDeviceProxyManager")
{
}

XCorvindaleDeviceProxyManager::~XCorvindaleDeviceProxyManager() = default;

void XCorvindaleDeviceProxyManager::XisUnknownDevice (juce::uint64 deviceId, bool& unknown)
{
    unknown = XgetDeviceProxy (deviceId) == nullptr;
}

void XCorvindaleDeviceProxyManager::XDeviceInfoTextReceived (juce::uint64 deviceId, const juce::String& name, const juce::String& ip,
                                                             const juce::String& gateway, const juce::String& subnetMask, bool dhcp)
{
    if (name.isEmpty())
        return;
    XCorvindaleDeviceID record;
    xfillRecordFromTexts (record, deviceId, name, ip, gateway, subnetMask, dhcp);
    XDeviceInfoReceived (deviceId, record, false);
}

void XCorvindaleDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 deviceId, juce::uint32 statusWord)
{
    if (auto* proxy = XgetDeviceProxy (deviceId))
    {
        proxy->XsetDeviceOnlineStatus (true);
        proxy->XsetDeviceStatusFlags (statusWord);
    }
}

XDeviceID* XCorvindaleDeviceProxyManager::xcopyRecordForNewProxy (const XDeviceID& record, XObjectDefinition&)
{
    // The text path hands over a record that lives on its stack, so the new proxy needs a heap
    // copy that outlasts the call.
    auto* copy = new XCorvindaleDeviceID();
    copy->XcopyFrom (record, false);
    return copy;
}

void XCorvindaleDeviceProxyManager::xgiveDefinition (XDeviceProxy& proxy, XObjectDefinition& definition)
{
    // A proxy of another class is passed over without a line.
    if (auto* device = dynamic_cast<XCorvindaleDeviceProxy*> (&proxy))
        device->XsetDeviceDefinition (&definition);
}

void XCorvindaleDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XCorvindaleDeviceID& record, bool online)
{
    const auto outcome = xapplyDeviceInfo (deviceId, record);
    auto* proxy = outcome.proxy;
    if (proxy == nullptr)
        return;
    {
        // Given the current thread, the wait for the message lock is abandoned when that thread is
        // asked to exit. The record update and the listener calls are then skipped, while the
        // online status below is still set.
        const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
        if (mml.lockWasGained())
        {
            if (outcome.existing)
                proxy->XupdateDeviceID (record);
            if (outcome.added)
                xtellProxyAdded (proxy);
            else
                xtellProxyUpdated (proxy);
        }
    }
    proxy->XsetDeviceOnlineStatus (online);
}

void XCorvindaleDeviceProxyManager::xlogDuplicateName (juce::uint64 deviceId, const juce::String& name)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XCorvindaleDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name \""
                                                         + juce::String ((juce::int64) deviceId) + "\" device Name \"" + name + "\"");
}

juce::String XCorvindaleDeviceProxyManager::xremovalFailureText() const
{
    return "XCorvindaleDeviceProxyManager::xremoveDeviceProxy: Cannot find Corvindale Device Proxy to delete";
}
