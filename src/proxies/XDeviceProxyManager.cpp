#include "proxies/XDeviceProxyManager.h"
#include "core/util/XUtility.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XProxyListener.h"
#include "records/XDeviceID.h"

XDeviceProxyManager::XDeviceProxyManager (const char* className) : xclassName (className)
{
}

XDeviceProxyManager::~XDeviceProxyManager()
{
    const juce::ScopedLock sl (xlock);
    for (juce::HashMap<juce::uint64, XDeviceProxy*>::Iterator i (xproxies); i.next();)
        delete i.getValue();
    xproxies.clear();
    xunfiled.clear();
}

// --- listeners -------------------------------------------------------------------------------------

void XDeviceProxyManager::XaddProxyListener (XProxyListener* listener)
{
    const juce::ScopedLock sl (xlistenerLock);
    if (listener != nullptr)
        xaddedListeners.addIfNotAlreadyThere (listener);
}

void XDeviceProxyManager::XremoveProxyListener (XProxyListener* listener)
{
    const juce::ScopedLock sl (xlistenerLock);
    xaddedListeners.removeFirstMatchingValue (listener);
}

void XDeviceProxyManager::XaddProxyRemovedListener (XProxyListener* listener)
{
    const juce::ScopedLock sl (xlistenerLock);
    if (listener != nullptr)
        xremovedListeners.addIfNotAlreadyThere (listener);
}

void XDeviceProxyManager::XremoveProxyRemovedListener (XProxyListener* listener)
{
    const juce::ScopedLock sl (xlistenerLock);
    xremovedListeners.removeFirstMatchingValue (listener);
}

bool XDeviceProxyManager::XhasProxyListener (XProxyListener* listener) const
{
    const juce::ScopedLock sl (xlistenerLock);
    return xaddedListeners.contains (listener);
}

bool XDeviceProxyManager::XhasProxyRemovedListener (XProxyListener* listener) const
{
    const juce::ScopedLock sl (xlistenerLock);
    return xremovedListeners.contains (listener);
}

void XDeviceProxyManager::xtellProxyAdded (XDeviceProxy* proxy)
{
    xtell (XListenerKind::added, proxy);
}

XDeviceProxy* XDeviceProxyManager::xcopyIntoHeldRecord (juce::uint64 deviceId, const XDeviceID& record)
{
    auto* proxy = XgetDeviceProxy (deviceId);
    if (proxy == nullptr)
        return nullptr;
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    if (! mml.lockWasGained())
        return nullptr;
    if (auto* held = proxy->XgetDeviceID())
        held->XcopyFrom (record, true);
    return proxy;
}

void XDeviceProxyManager::xtellProxyUpdated (XDeviceProxy* proxy)
{
    xtell (XListenerKind::updated, proxy);
}

void XDeviceProxyManager::xtell (XListenerKind kind, XDeviceProxy* proxy)
{
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    if (! mml.lockWasGained())
        return;

    juce::Array<XProxyListener*> listeners;
    {
        const juce::ScopedLock sl (xlistenerLock);
        listeners = kind == XListenerKind::removed ? xremovedListeners : xaddedListeners;
    }
    for (int i = listeners.size(); --i >= 0;)
    {
        auto* listener = listeners.getUnchecked (i);
        switch (kind)
        {
            case XListenerKind::added: listener->XproxyAddedHandler (proxy); break;
            case XListenerKind::updated: listener->XproxyUpdatedHandler (proxy); break;
            case XListenerKind::removed: listener->xremoveDevice (proxy); break;
        }
    }
}

// --- the proxies ----------------------------------------------------------------------------------

XDeviceProxy* XDeviceProxyManager::XgetDeviceProxy (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (xlock);
    return xproxies[deviceId];
}

XDeviceID* XDeviceProxyManager::XgetDeviceIDByID (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (xlock);
    auto* proxy = xproxies[deviceId];
    return proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
}

int XDeviceProxyManager::XgetNumDeviceProxies() const
{
    const juce::ScopedLock sl (xlock);
    return xproxies.size();
}

void XDeviceProxyManager::xlogDuplicateID (juce::uint64 deviceId, const juce::String& name)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, xclassName + "::xaddDeviceProxy: try to add in duplicate device ID \""
                                                         + juce::String ((juce::int64) deviceId) + "\" device Name \"" + name + "\"");
}

juce::String XDeviceProxyManager::xremovalFailureText() const
{
    return xclassName + "::xremoveDeviceProxy: Cannot find Device Proxy to delete";
}

bool XDeviceProxyManager::xaddDeviceProxy (juce::uint64 deviceId, const juce::String& name, XDeviceProxy* proxy)
{
    if (proxy == nullptr)
        return false;
    const juce::ScopedLock sl (xlock);
    if ((juce::int32) (deviceId >> 32) < 0)
    {
        if (! xunfiled.contains (proxy))
            xunfiled.add (proxy);
        return false;
    }
    auto* present = xproxies[deviceId];
    if (present == nullptr)
    {
        xproxies.set (deviceId, proxy);
        return true;
    }
    if (present != proxy)
    {
        xlogDuplicateID (deviceId, name);
        xunfiled.add (present);
        xproxies.set (deviceId, proxy);
    }
    return false;
}

bool XDeviceProxyManager::xremoveDeviceProxy (juce::uint64 deviceId)
{
    XDeviceProxy* proxy = nullptr;
    {
        const juce::ScopedLock sl (xlock);
        proxy = xproxies[deviceId];
        if (proxy == nullptr)
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, xremovalFailureText());
            return false;
        }
        xproxies.remove (deviceId);
    }

    // The removed listeners leave the proxy before it goes; both happen
    // under the message-thread lock, where the physical devices read it.
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    xtell (XListenerKind::removed, proxy);
    if (mml.lockWasGained())
        delete proxy;
    else
    {
        const juce::ScopedLock sl (xlock);
        xunfiled.add (proxy);
    }
    return true;
}

bool XDeviceProxyManager::XremoveOfflineProxy (juce::uint64 deviceId)
{
    {
        const juce::ScopedLock sl (xlock);
        auto* proxy = xproxies[deviceId];
        if (proxy == nullptr)
        {
            XUtility::XwriteLogString (XUtility::XLOG_WARNING, xclassName + "::XremoveOfflineProxy: Device Not found! Device ID:"
                                                                   + juce::String (deviceId));
            return false;
        }
        if (proxy->XisOnline())
        {
            XUtility::XwriteLogString (XUtility::XLOG_WARNING, xclassName + "::XremoveOfflineProxy: Device is ONLINE! Device ID:"
                                                                   + juce::String (deviceId));
            return false;
        }
    }
    return xremoveDeviceProxy (deviceId);
}
