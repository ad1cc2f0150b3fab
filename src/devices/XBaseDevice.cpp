#include "devices/XBaseDevice.h"
#include "definitions/XCardBasedDeviceDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "devices/XPhysicalDevice.h"
#include "model/XNamedComponent.h"
#include "model/XProjectDeviceQuery.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceGenericParameterID.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"

namespace
{
    // The network-view wiring asks through the model's query whether a
    // point's owner is a project device and where it is mapped.
    bool queryProjectDevice (XBaseObject* object, XProjectDeviceQuery::XMapping& mapping)
    {
        auto* device = dynamic_cast<XBaseDevice*> (object);
        if (device == nullptr)
            return false;
        mapping.deviceId = device->XgetMappedDeviceID();
        mapping.deviceName = device->XgetMappedDeviceName();
        return true;
    }

    const bool queryRegistered = [] {
        XProjectDeviceQuery::XsetQuery (&queryProjectDevice);
        return true;
    }();

    // A dotted IPv4 address of four decimal numbers 0-255, first octet most
    // significant; 0 when the text is anything else.
    juce::uint32 parseIPv4 (const juce::String& text)
    {
        juce::StringArray parts;
        parts.addTokens (text, ".", "");
        if (parts.size() != 4)
            return 0;
        juce::uint32 address = 0;
        for (auto& part : parts)
        {
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789"))
                return 0;
            const int value = part.getIntValue();
            if (value > 255)
                return 0;
            address = (address << 8) | (juce::uint32) value;
        }
        return address;
    }
}

XBaseDevice::XBaseDevice (XPhysicalDevice* physicalDevice)
{
    if (physicalDevice != nullptr)
        xmapTo (physicalDevice, physicalDevice->XgetDeviceID64());
}

XBaseDevice::~XBaseDevice()
{
    xunmap();
}

bool XBaseDevice::XisMappedDeviceOnline()
{
    if (xmappedDeviceId == 0 || xmappedDevice == nullptr)
        return false;
    auto* proxy = xmappedDevice->XgetProxy();
    return proxy != nullptr && proxy->XisOnline();
}

bool XBaseDevice::XisControlIPInUse (const juce::String& ipAddress, juce::String& message)
{
    // A device without control IP uses no address, not even the empty one.
    if (xcontrolIP.isEmpty() || xcontrolIP != ipAddress)
        return false;

    juce::String name;
    if (auto* named = dynamic_cast<XNamedComponent*> (this))
        name = named->XgetName();
    message = XgetMessageText (233) + ipAddress + XgetMessageText (234) + name + XgetMessageText (235);
    return true;
}

bool XBaseDevice::XunmapPhysicalDevice()
{
    xunmap();
    return true;
}

bool XBaseDevice::XsetControlIP (const juce::String& ipAddress)
{
    xcontrolIP = ipAddress;
    xcontrolAddress = ((juce::uint64) 0x0F000000 << 32) | parseIPv4 (ipAddress);
    return true;
}

bool XBaseDevice::XclearControlIP()
{
    xcontrolIP = {};
    xcontrolAddress = 0;
    return true;
}

bool XBaseDevice::XhasConfigMap()
{
    auto* definition = xgetDeviceDefinition();
    if (auto* cardBased = dynamic_cast<XCardBasedDeviceDefinition*> (definition))
        return cardBased->XisConfMap();
    if (auto* older = dynamic_cast<XHalvorinDeviceDefinition*> (definition))
        return older->XisConfMap();
    return false;
}

bool XBaseDevice::XhasControlMap()
{
    auto* definition = xgetDeviceDefinition();
    if (auto* cardBased = dynamic_cast<XCardBasedDeviceDefinition*> (definition))
        return cardBased->XisCtlMap();
    if (auto* older = dynamic_cast<XHalvorinDeviceDefinition*> (definition))
        return older->XisCtlMap();
    return false;
}

juce::String XBaseDevice::XgetDeviceImageName()
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDeviceImageName() : juce::String ("device_default_png");
}

int XBaseDevice::XgetDSPDeviceType()
{
    auto* definition = xgetDeviceDefinition();
    if (auto* current = dynamic_cast<XDorvanDeviceDefinition*> (definition))
        return current->XgetDSPType();
    if (auto* older = dynamic_cast<XHalvorinDeviceDefinition*> (definition))
        return older->XgetDSPType();
    return 0;
}

bool XBaseDevice::XcheckBeforeSave (int& errorCode, juce::String& messages)
{
    juce::ignoreUnused (errorCode, messages);
    return true;
}

bool XBaseDevice::XprepareOnline (int& errorCode, juce::String& messages)
{
    juce::ignoreUnused (errorCode, messages);
    return true;
}

bool XBaseDevice::XpushDesign (void* context, juce::uint8 option, juce::uint8 value, int number)
{
    juce::ignoreUnused (context, option, value, number);
    return true;
}

void XBaseDevice::XphysicalDeviceDeleted (XPhysicalDevice* device)
{
    if (device != nullptr && device == xmappedDevice)
        XunmapPhysicalDevice();
}

juce::uint64 XBaseDevice::XgetMappedProxyDeviceID() const
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDeviceID64() : 0;
}

juce::String XBaseDevice::XgetMappedDeviceName() const
{
    return xmappedDevice != nullptr ? xmappedDevice->XgetDeviceName() : juce::String();
}

bool XBaseDevice::XgetMappedDeviceOnline()
{
    if (xmappedDevice != nullptr)
        xcachedOnline = xmappedDevice->XisProxyOnline();
    return xcachedOnline;
}

XComponent* XBaseDevice::xgetDeviceComponent()
{
    return dynamic_cast<XComponent*> (this);
}

XObjectDefinition* XBaseDevice::xgetDeviceDefinition()
{
    auto* component = xgetDeviceComponent();
    return component != nullptr ? component->XgetDefinition() : nullptr;
}

void XBaseDevice::xmapTo (XPhysicalDevice* device, juce::uint64 deviceId)
{
    if (device == nullptr)
        return;
    device->XaddStatusListener (this);
    xmappedDevice = device;
    xmappedDeviceId = deviceId;
}

void XBaseDevice::xunmap()
{
    if (xmappedDevice != nullptr)
        xmappedDevice->XremoveStatusListener (this);
    xmappedDevice = nullptr;
    xmappedDeviceId = 0;
}
