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
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    if (! mml.lockWasGained())
        return;

    auto* proxy = XgetDeviceProxy (deviceId);
    if (proxy != nullptr)
    {
        if (auto* held = proxy->XgetDeviceID())
            held->XcopyFrom (record, true);
    }
    else
    {
        auto* copy = new XKovraDeviceID();
        copy->XcopyFrom (record, false);
        proxy = dynamic_cast<XDeviceProxy*> (XBaseObject::XcreateObject (kovraProxyType, nullptr, copy));
        if (proxy == nullptr)
        {
            delete copy;
            return;
        }
        if (xaddDeviceProxy (deviceId, record.XgetName(), proxy))
            xtellProxyAdded (proxy);
    }
    proxy->XsetOnlineFlag (online);
    proxy->XsetStatusValue (online ? 1 : 0);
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
