#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDorvanDeviceID.h"

XDorvanDeviceProxyManager::XDorvanDeviceProxyManager() : XDeviceProxyManagerInstance ("XDorvanDeviceProxyManager")
{
}

XDorvanDeviceProxyManager::~XDorvanDeviceProxyManager() = default;

void XDorvanDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XDorvanDeviceID& record, bool online, bool remote)
{
    record.XsetRemote (remote);
    auto* proxy = xcopyIntoHeldRecord (deviceId, record);
    if (proxy == nullptr)
        return;
    xtellProxyUpdated (proxy);
    proxy->XsetOnlineFlag (online);
}
