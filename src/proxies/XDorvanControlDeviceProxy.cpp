#include "proxies/XDorvanControlDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDorvanControlDeviceProxy, XDeviceID> (XClassKey::XDorvanControlDeviceProxy);
}

XDorvanControlDeviceProxy::XDorvanControlDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity)
{
}

XDorvanControlDeviceProxy::~XDorvanControlDeviceProxy() = default;
