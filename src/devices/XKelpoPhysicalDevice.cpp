/*
 * Registers the Kelpo wall controller with the object factory and turns a panel configuration push
 * into a queued remote command; marking the push, and undoing that when queueing fails, is left to
 * xqueuePushCommand in XPhysicalDevice.
 */
#include "devices/XKelpoPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XKelpoDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinPanelConfig.h"

namespace
{
    const bool registeredKelpoPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XKelpoPhysicalDevice, XDeviceProxy> (XClassKey::XKelpoPhysicalDevice);
}

XKelpoPhysicalDevice::XKelpoPhysicalDevice (XDeviceProxy* proxy) : XDorvanPhysicalDevice (proxy)
{
}

XKelpoPhysicalDevice::~XKelpoPhysicalDevice() = default;


bool XKelpoPhysicalDevice::XrequestPanelConfigPush (XHalvorinPanelConfig* panel, const juce::String& driverText,
                                                 const juce::String& deviceName)
{
    // A proxy of another kind casts to null, which xqueuePushCommand answers with false before it
    // touches a status.
    return xqueuePushCommand (dynamic_cast<XKelpoDeviceProxy*> (XgetProxy()), XRemoteCommands::XLOAD_PANEL_CONFIG,
                              { juce::var (panel), driverText, deviceName });
}
