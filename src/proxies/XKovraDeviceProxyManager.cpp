/*
 * Turns each adapter report into a proxy that is created or updated, then given its online state.
 * Lookup and creation run under the manager's lock, the listener call or record update under the
 * message manager's lock, and the status update under neither.
 */
#include "proxies/XKovraDeviceProxyManager.h"
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"
#include "proxies/XDeviceProxy.h"
#include "records/XKovraDeviceID.h"

namespace
{
    constexpr int kovraProxyType = 300010;
}

XKovraDeviceProxyManager::XKovraDeviceProxyManager() : XDeviceProxyManagerInstance ("XKovraDeviceProxyManager")
{
}

XKovraDeviceProxyManager::~XKovraDeviceProxyManager() = default;

void XKovraDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XKovraDeviceID& record, bool online)
{
    XDeviceProxy* proxy = nullptr;
    bool added = false;
    {
        // Held from lookup to insertion, so two reports of the same new id cannot both create a
        // proxy.
        const juce::ScopedLock sl (xlock);
        proxy = XgetDeviceProxy (deviceId);
        if (proxy == nullptr)
        {
            auto* copy = new XKovraDeviceID();
            copy->XcopyFrom (record, false);
            auto* made = XBaseObject::XcreateObject (kovraProxyType, nullptr, copy);
            proxy = dynamic_cast<XDeviceProxy*> (made);
            if (proxy == nullptr)
            {
                // With no object made, nothing took the copy over and it is freed here; otherwise
                // only the object is deleted.
                if (made == nullptr)
                    delete copy;
                delete made;
                return;
            }
            added = xaddDeviceProxy (deviceId, record.XgetName(), proxy);
        }
    }

    {
        // Taken after xlock is released, so a message thread waiting for xlock cannot deadlock
        // with this one. If the calling thread is told to exit, the lock is not gained and this
        // step is skipped.
        const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
        if (mml.lockWasGained())
        {
            if (added)
                xtellProxyAdded (proxy);
            else
                proxy->XupdateDeviceID (record);
        }
    }
    proxy->XsetDeviceOnlineStatus (online);
    // Read back from the proxy, so the value follows the state it settled on rather than the
    // argument.
    proxy->XsetStatusValue (proxy->XisOnline() ? 1 : 0);
}

void XKovraDeviceProxyManager::xlogDuplicateID (juce::uint64 deviceId, const juce::String&)
{
    XUtility::XwriteLogString (XUtility::XLOG_WARNING, "XKovraDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device ID \""
                                                           + juce::String (deviceId));
}

juce::String XKovraDeviceProxyManager::xremovalFailureText() const
{
    return "XKovraDeviceProxyManager::xremoveDeviceProxy: Cannot find Kovra Device Proxy to delete";
}
