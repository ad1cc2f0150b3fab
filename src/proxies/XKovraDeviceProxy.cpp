/*
 * Sends adapter configurations through a replaceable service and ties the proxy's place on the
 * network tick to its online flag. Command 22 picks the service at each call, so a test's
 * replacement takes effect at once. The base class decides whether the flag really changed, and
 * the broadcast and the timer list follow only then.
 */
#include "proxies/XKovraDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "net/XNetworkTimerManager.h"
#include "protocols/generic/XKovraService.h"
#include "proxies/XRemoteCommands.h"
#include "records/XKovraDeviceID.h"
#include <atomic>

namespace
{
    const bool registeredKovraDeviceProxy = XObjectFactory::XregisterClassWithCreator<XKovraDeviceProxy, XDeviceID> (XClassKey::XKovraDeviceProxy);

    std::atomic<XKovraService*>& testService()
    {
        static std::atomic<XKovraService*> service { nullptr };
        return service;
    }
}

XKovraDeviceProxy::XKovraDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity)
{
    XsetOnlineGrace (XONLINE_GRACE_SECONDS);
}

XKovraDeviceProxy::~XKovraDeviceProxy() = default;

void XKovraDeviceProxy::xuseServiceForTests (XKovraService* service)
{
    testService() = service;
}

bool XKovraDeviceProxy::XperformRemoteCommand (int command, XArg a1)
{
    // Other commands go straight to XBaseProxy, past XDeviceProxy.
    if (command != XRemoteCommands::XSEND_ADAPTER_CONFIG)
        return XBaseProxy::XperformRemoteCommand (command, a1);

    auto* record = dynamic_cast<XKovraDeviceID*> (a1.getObject());
    if (record == nullptr)
        return false;
    auto* service = testService().load();
    if (service == nullptr)
        service = XKovraService::getInstance();
    if (service == nullptr)
    {
        XUtility::XwriteLog (1, "XKovraService->XsendKovraConfig: Error sending UDP message to remote");
        return false;
    }
    return service->XsendKovraConfig (record);
}

bool XKovraDeviceProxy::XsetOnlineFlag (bool online)
{
    // A repeated state stops here, so it causes neither a second broadcast nor a second
    // registration.
    if (! XBaseProxy::XsetOnlineFlag (online))
        return false;
    xsendAction ((XAction) XACTION_ADAPTER_ONLINE);
    // Asks only for an existing manager, so a flag change during shutdown does not create a new
    // one.
    if (auto* timer = XNetworkTimerManager::XgetInstanceIfExists())
    {
        if (online)
            timer->XaddTimerListener (this);
        else
            timer->XremoveTimerListener (this);
    }
    return true;
}
