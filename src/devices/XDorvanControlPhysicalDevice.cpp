/*
 * Registers the control device's class with the object factory and turns a panel push into one
 * queued command on the device's proxy.
 */
#include "devices/XDorvanControlPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDorvanControlDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinPanelConfig.h"

namespace
{
    const bool registeredDorvanControlPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XDorvanControlPhysicalDevice, XDeviceProxy> (XClassKey::XDorvanControlPhysicalDevice);
}

XDorvanControlPhysicalDevice::XDorvanControlPhysicalDevice (XDeviceProxy* proxy) : XHalvorinPhysicalDevice (proxy)
{
}

XDorvanControlPhysicalDevice::~XDorvanControlPhysicalDevice() = default;


bool XDorvanControlPhysicalDevice::XrequestPanelConfigPush (XHalvorinPanelConfig* panel, const juce::String& deviceName)
{
    // The cast gives null for a missing proxy or another kind. The juce::var holds a reference, so
    // the record outlives the caller's release.
    return xqueuePushCommand (dynamic_cast<XDorvanControlDeviceProxy*> (XgetProxy()), XRemoteCommands::XLOAD_PANEL_CONFIG,
                              { juce::var (panel), deviceName });
}
