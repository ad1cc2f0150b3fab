#include "devices/XKelpoPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XKelpoPhysicalDevice, XDeviceProxy> (XClassKey::XKelpoPhysicalDevice);
}

XKelpoPhysicalDevice::XKelpoPhysicalDevice (XDeviceProxy* proxy) : XDorvanPhysicalDevice (proxy)
{
}

XKelpoPhysicalDevice::~XKelpoPhysicalDevice() = default;

