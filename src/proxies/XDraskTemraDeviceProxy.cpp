#include "proxies/XDraskTemraDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDraskTemraDeviceProxy, XDeviceID> (XClassKey::XDraskTemraDeviceProxy);
}

XDraskTemraDeviceProxy::XDraskTemraDeviceProxy (XDeviceID* identity) : XKelpoDeviceProxy (identity)
{
}

XDraskTemraDeviceProxy::~XDraskTemraDeviceProxy() = default;
