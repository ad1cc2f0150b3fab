#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDorvanDraskIOPhysicalDevice, XDeviceProxy> (XClassKey::XDorvanDraskIOPhysicalDevice);
}

XDorvanDraskIOPhysicalDevice::XDorvanDraskIOPhysicalDevice (XDeviceProxy* proxy) : XDorvanDSPPhysicalDevice (proxy)
{
}

XDorvanDraskIOPhysicalDevice::~XDorvanDraskIOPhysicalDevice() = default;

bool XDorvanDraskIOPhysicalDevice::XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error)
{
    if (dynamic_cast<XDorvanDraskIODeviceProxy*> (XgetProxy()) == nullptr)
        return false;
    return xupgradePackageFirmware (kind, option, file, error);
}
