#include "devices/XKovraPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XKovraPhysicalDevice, XDeviceProxy> (XClassKey::XKovraPhysicalDevice);
}

XKovraPhysicalDevice::XKovraPhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy)
{
    XsetSize (250, 120);
}

XKovraPhysicalDevice::~XKovraPhysicalDevice() = default;
