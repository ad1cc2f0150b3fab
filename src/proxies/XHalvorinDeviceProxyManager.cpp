#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XDeviceProxy.h"
#include "records/XHalvorinDeviceID.h"

XHalvorinDeviceProxyManager::XHalvorinDeviceProxyManager() : XDeviceProxyManagerInstance ("XHalvorinDeviceProxyManager")
{
}

XHalvorinDeviceProxyManager::~XHalvorinDeviceProxyManager() = default;

void XHalvorinDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XHalvorinDeviceID& record, bool online)
{
    if (auto* proxy = xcopyIntoHeldRecord (deviceId, record))
        proxy->XsetOnlineFlag (online);
}

juce::String XHalvorinDeviceProxyManager::xremovalFailureText() const
{
    return "XHalvorinDeviceProxyManager::xremoveDeviceProxy: Cannot find Halvorin Device Proxy to delete";
}
