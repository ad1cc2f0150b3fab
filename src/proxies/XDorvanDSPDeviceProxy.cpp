#include "proxies/XDorvanDSPDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDorvanDSPDeviceProxy, XDeviceID> (XClassKey::XDorvanDSPDeviceProxy);
}

XDorvanDSPDeviceProxy::XDorvanDSPDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity)
{
}

XDorvanDSPDeviceProxy::~XDorvanDSPDeviceProxy() = default;
