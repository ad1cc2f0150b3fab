/*
 * Gives access to the schematic and the kept value that the proxy of a Corvindale DSP processor
 * holds. Each getter narrows the general proxy to the Corvindale class on every call and keeps no
 * copy here, falling back to an empty result when the cast fails.
 */
#include "devices/XCorvindaleDSPPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XCorvindaleDeviceProxy.h"

namespace
{
    const bool registeredCorvindaleDSPPhysicalDevice
        = XObjectFactory::XregisterClassWithCreator<XCorvindaleDSPPhysicalDevice, XDeviceProxy> (XClassKey::XCorvindaleDSPPhysicalDevice);
}

XCorvindaleDSPPhysicalDevice::XCorvindaleDSPPhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy)
{
}

XCorvindaleDSPPhysicalDevice::~XCorvindaleDSPPhysicalDevice() = default;

XCorvindaleDSPDeviceProxy* XCorvindaleDSPPhysicalDevice::xgetCorvindaleProxy() const
{
    return dynamic_cast<XCorvindaleDSPDeviceProxy*> (XgetProxy());
}

const void* XCorvindaleDSPPhysicalDevice::XgetDeviceSchematicData (int& length)
{
    // Zeroed first, since XgetData is not reached without a matching proxy and the caller would
    // otherwise read its own old length beside a null pointer.
    length = 0;
    auto* proxy = xgetCorvindaleProxy();
    return proxy != nullptr ? proxy->XgetDeviceSchematic().XgetData (length) : nullptr;
}

juce::String XCorvindaleDSPPhysicalDevice::XgetDeviceSchematicText()
{
    auto* proxy = xgetCorvindaleProxy();
    return proxy != nullptr ? proxy->XgetDeviceSchematic().XgetText() : juce::String();
}

juce::int32 XCorvindaleDSPPhysicalDevice::XgetProxyValue()
{
    auto* proxy = xgetCorvindaleProxy();
    return proxy != nullptr ? proxy->XgetKeptValue() : 0;
}
