#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XHalvorinDSPPhysicalDevice, XDeviceProxy> (XClassKey::XHalvorinDSPPhysicalDevice);
}

XHalvorinDSPPhysicalDevice::XHalvorinDSPPhysicalDevice (XDeviceProxy* proxy) : XHalvorinPhysicalDevice (proxy)
{
}

XHalvorinDSPPhysicalDevice::~XHalvorinDSPPhysicalDevice() = default;

