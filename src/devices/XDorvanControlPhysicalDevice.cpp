#include "devices/XDorvanControlPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDorvanControlPhysicalDevice, XDeviceProxy> (XClassKey::XDorvanControlPhysicalDevice);
}

XDorvanControlPhysicalDevice::XDorvanControlPhysicalDevice (XDeviceProxy* proxy) : XHalvorinPhysicalDevice (proxy)
{
}

XDorvanControlPhysicalDevice::~XDorvanControlPhysicalDevice() = default;

