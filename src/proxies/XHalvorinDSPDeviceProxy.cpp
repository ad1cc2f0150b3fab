#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XHalvorinDSPDeviceProxy, XDeviceID> (XClassKey::XHalvorinDSPDeviceProxy);
}

XHalvorinDSPDeviceProxy::XHalvorinDSPDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity)
{
}

XHalvorinDSPDeviceProxy::~XHalvorinDSPDeviceProxy() = default;
