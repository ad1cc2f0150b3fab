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
    xtellProxyUpdated (proxy);
    proxy->XsetOnlineFlag (online);
}
