#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDorvanDraskIODeviceProxy, XDeviceID> (XClassKey::XDorvanDraskIODeviceProxy);
}

XDorvanDraskIODeviceProxy::XDorvanDraskIODeviceProxy (XDeviceID* identity) : XDorvanDSPDeviceProxy (identity)
{
}

XDorvanDraskIODeviceProxy::~XDorvanDraskIODeviceProxy() = default;
