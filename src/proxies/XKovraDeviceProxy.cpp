#include "proxies/XKovraDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XKovraDeviceProxy, XDeviceID> (XClassKey::XKovraDeviceProxy);
}

XKovraDeviceProxy::XKovraDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity)
{
    XsetOnlineGrace (XONLINE_GRACE_SECONDS);
}

XKovraDeviceProxy::~XKovraDeviceProxy() = default;
