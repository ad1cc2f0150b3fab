#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XDeviceProxy.h"
#include "records/XHalvorinDeviceID.h"

XHalvorinDeviceProxyManager::XHalvorinDeviceProxyManager() : XDeviceProxyManagerInstance ("XHalvorinDeviceProxyManager")
{
}

XHalvorinDeviceProxyManager::~XHalvorinDeviceProxyManager() = default;

void XHalvorinDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XHalvorinDeviceID& record, bool online)
{
    auto* proxy = XgetDeviceProxy (deviceId);
    if (proxy == nullptr)
        return;
    {
        const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
        if (! mml.lockWasGained())
            return;
        if (auto* held = proxy->XgetDeviceID())
            held->XcopyFrom (record, true);
    }
    proxy->XsetOnlineFlag (online);
}

juce::String XHalvorinDeviceProxyManager::xremovalFailureText() const
{
    return "XHalvorinDeviceProxyManager::xremoveDeviceProxy: Cannot find Halvorin Device Proxy to delete";
}
