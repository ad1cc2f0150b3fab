#include "proxies/XKelpoDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XKelpoDeviceProxy, XDeviceID> (XClassKey::XKelpoDeviceProxy);
}

XKelpoDeviceProxy::XKelpoDeviceProxy (XDeviceID* identity) : XDorvanDeviceProxy (identity)
{
}

XKelpoDeviceProxy::~XKelpoDeviceProxy() = default;
