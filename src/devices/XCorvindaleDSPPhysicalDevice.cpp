#include "devices/XCorvindaleDSPPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    const bool registered
        = XObjectFactory::XregisterClassWithCreator<XCorvindaleDSPPhysicalDevice, XDeviceProxy> (XClassKey::XCorvindaleDSPPhysicalDevice);
}

XCorvindaleDSPPhysicalDevice::XCorvindaleDSPPhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy)
{
}

XCorvindaleDSPPhysicalDevice::~XCorvindaleDSPPhysicalDevice() = default;
