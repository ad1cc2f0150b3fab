/*
 * Adds two operations to the control device it derives from, a firmware upgrade and a panel
 * configuration push, and hands both to the XVistapDeviceProxy behind the device. The static
 * constant registers the class before any device is made, so the object factory can build one from
 * a device proxy by class key.
 */
#include "devices/XVistapPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XVistapDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinPanelConfig.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registeredVistapPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XVistapPhysicalDevice, XDeviceProxy> (XClassKey::XVistapPhysicalDevice);
}

XVistapPhysicalDevice::XVistapPhysicalDevice (XDeviceProxy* proxy) : XDorvanPhysicalDevice (proxy)
{
}

XVistapPhysicalDevice::~XVistapPhysicalDevice() = default;

bool XVistapPhysicalDevice::XupgradeFirmware (int kind, int, const juce::String& file, juce::String& error)
{
    auto* proxy = dynamic_cast<XVistapDeviceProxy*> (XgetProxy());
    if (proxy == nullptr)
        return false;
    if (! proxy->XisOnline())
    {
        error = XgetMessageText (210);
        return false;
    }
    xsetCurrentFirmware (xcreateBernowFirmware());
    // The image is already the current firmware at this point, so a refused kind or a failed load
    // must drop it again. A kind other than 3 skips the load and leaves the error text as the
    // caller passed it.
    if (kind != 3 || ! XgetCurrentFirmware()->XloadFirmwareFile (3, file, error))
    {
        xdropCurrentFirmware();
        return false;
    }
    // The proxy queues command 23 (a refusal: message 214, the image stays current).
    return proxy->XstartFirmwareUpgrade (XgetCurrentFirmware(), error);
}

bool XVistapPhysicalDevice::XrequestPanelConfigPush (XHalvorinPanelConfig* panel, const juce::String& driverText,
                                                 const juce::String& deviceName)
{
    return xqueuePushCommand (dynamic_cast<XVistapDeviceProxy*> (XgetProxy()), XRemoteCommands::XLOAD_PANEL_CONFIG,
                              { juce::var (panel), driverText, deviceName });
}
