/*
 * Adds two side effects to the base's presence handling: a flag change moves the proxy on or off
 * the network timer, and a status change queues a remote command.
 */
#include "proxies/XCorvindaleDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "net/XNetworkTimerManager.h"
#include "proxies/XRemoteCommands.h"

XCorvindaleDeviceProxy::XCorvindaleDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity)
{
}

XCorvindaleDeviceProxy::~XCorvindaleDeviceProxy() = default;

bool XCorvindaleDeviceProxy::XsetOnlineFlag (bool online)
{
    if (! XDeviceProxy::XsetOnlineFlag (online))
        return false;
    xsendAction (XACTION_ONLINE);
    if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
    {
        if (online)
            timer->XaddTimerListener (this);
        else
            timer->XremoveTimerListener (this);
    }
    return true;
}

void XCorvindaleDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // Sampled before the base call, which may change it; a repeated status, such as true while
    // already online, compares equal and queues nothing.
    const bool before = XisOnline();
    XDeviceProxy::XsetDeviceOnlineStatus (online);
    if (before != online)
        XprocessRemoteCommand (XMODE_QUEUE, online ? XRemoteCommands::XDEVICE_ONLINE : XRemoteCommands::XDEVICE_OFFLINE);
}
