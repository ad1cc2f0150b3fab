/*
 * Registers the wall panel's device class with the object factory at program start and lets a
 * firmware upgrade through to the inherited package installer only for a matching proxy.
 */
#include "devices/XDraskTemraPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDraskTemraDeviceProxy.h"

namespace
{
    const bool registeredDraskTemraPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XDraskTemraPhysicalDevice, XDeviceProxy> (XClassKey::XDraskTemraPhysicalDevice);
}

XDraskTemraPhysicalDevice::XDraskTemraPhysicalDevice (XDeviceProxy* proxy) : XKelpoPhysicalDevice (proxy)
{
}

XDraskTemraPhysicalDevice::~XDraskTemraPhysicalDevice() = default;

bool XDraskTemraPhysicalDevice::XupgradeFirmware (int kind, int option, const juce::String& file, juce::String& error)
{
    // Any other proxy, or none, gives false and leaves the error text untouched.
    if (dynamic_cast<XDraskTemraDeviceProxy*> (XgetProxy()) == nullptr)
        return false;
    return xupgradePackageFirmware (kind, option, file, error);
}
