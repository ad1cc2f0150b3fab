#include "devices/XPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDeviceStatusListener.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceID.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XPhysicalDevice, XDeviceProxy> (XClassKey::XPhysicalDevice);
}

XPhysicalDevice::XPhysicalDevice (XDeviceProxy* proxy) : xproxy (proxy)
{
    if (xproxy != nullptr)
        xonline = xproxy->XisOnline();
    XsetSize (200, 300);
}

XPhysicalDevice::~XPhysicalDevice()
{
    // A listener may remove itself (or another) while it is told.
    for (int i = xstatusListeners.size(); --i >= 0;)
    {
        if (i >= xstatusListeners.size())
            continue;
        xstatusListeners.getUnchecked (i)->XphysicalDeviceDeleted (this);
    }
    xstatusListeners.clear();
    xproxy = nullptr;
}

void XPhysicalDevice::XobjectInitialize()
{
    XNamedComponent::XobjectInitialize();
    XsetSize (200, 300);
    if (auto* record = XgetDeviceIDRecord())
        XsetName (record->XgetName());
}

void XPhysicalDevice::XobjectClone (XBaseObject*, bool)
{
    XUtility::XwriteLog (XUtility::XLOG_ERROR,
                         "XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!");
}

juce::String XPhysicalDevice::XgetDeviceImageName()
{
    return xproxy != nullptr ? xproxy->XgetDeviceImageKey() : juce::String ("device_default_png");
}

void XPhysicalDevice::XaddStatusListener (XPhysicalDeviceStatusListener* listener)
{
    if (listener != nullptr)
        xstatusListeners.addIfNotAlreadyThere (listener);
}

void XPhysicalDevice::XremoveStatusListener (XPhysicalDeviceStatusListener* listener)
{
    const int index = xstatusListeners.indexOf (listener);
    if (index >= 0)
        xstatusListeners.remove (index);
}

XDeviceID* XPhysicalDevice::XgetDeviceIDRecord() const
{
    return xproxy != nullptr ? xproxy->XgetDeviceID() : nullptr;
}

juce::String XPhysicalDevice::XgetDeviceName() const
{
    auto* record = XgetDeviceIDRecord();
    return record != nullptr ? record->XgetName() : juce::String();
}

juce::String XPhysicalDevice::XgetModelName() const
{
    auto* record = XgetDeviceIDRecord();
    return record != nullptr ? record->XgetModelName() : juce::String();
}

juce::uint64 XPhysicalDevice::XgetDeviceID64() const
{
    auto* record = XgetDeviceIDRecord();
    return record != nullptr ? record->XgetDeviceID() : 0;
}

bool XPhysicalDevice::XisOnline() const
{
    return xproxy != nullptr ? xproxy->XisOnline() : xonline;
}

bool XPhysicalDevice::XisProxyOnline() const
{
    return xproxy != nullptr && xproxy->XisOnline();
}
