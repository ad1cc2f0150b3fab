/*
 * Reads a Kovra adapter's serial and network settings out of the identity record its proxy holds,
 * and queues a configuration record to it. The getters go through xgetKovraRecord, which goes
 * through xgetKovraProxy, so a missing proxy, a proxy of another kind and a record of another kind
 * all end in the getter's fixed default. No setting is kept here; a call asks the proxy again.
 */
#include "devices/XKovraPhysicalDevice.h"
#include "core/object/XObjectFactory.h"
#include "proxies/XKovraDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XKovraDeviceID.h"

namespace
{
    const bool registeredKovraPhysicalDevice = XObjectFactory::XregisterClassWithCreator<XKovraPhysicalDevice, XDeviceProxy> (XClassKey::XKovraPhysicalDevice);
}

XKovraPhysicalDevice::XKovraPhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy)
{
    // Replaces the base size the XPhysicalDevice constructor has just set; XobjectInitialize later
    // keeps this one.
    XsetSize (250, 120);
}

XKovraPhysicalDevice::~XKovraPhysicalDevice() = default;

XKovraDeviceProxy* XKovraPhysicalDevice::xgetKovraProxy() const
{
    return dynamic_cast<XKovraDeviceProxy*> (XgetProxy());
}

const XKovraDeviceID* XKovraPhysicalDevice::xgetKovraRecord() const
{
    auto* proxy = xgetKovraProxy();
    return proxy != nullptr ? dynamic_cast<const XKovraDeviceID*> (proxy->XgetDeviceID()) : nullptr;
}

bool XKovraPhysicalDevice::XsendCommand22 (XKovraDeviceID* configuration)
{
    // Uses the plain queue call, not xqueuePushCommand, so no pending status is set and no push
    // result is noted.
    return xqueueRemoteCommand (xgetKovraProxy(), XRemoteCommands::XSEND_ADAPTER_CONFIG, { juce::var (configuration) });
}

int XKovraPhysicalDevice::XgetSerialParameters()
{
    auto* record = xgetKovraRecord();
    return record != nullptr ? record->XgetLineParameters() : 3;
}

int XKovraPhysicalDevice::XgetBaudRate()
{
    auto* record = xgetKovraRecord();
    return record != nullptr ? (int) record->XgetBaudRate() : 600;
}

int XKovraPhysicalDevice::XgetSerialMode()
{
    auto* record = xgetKovraRecord();
    return record != nullptr ? record->XgetMode() : 1;
}

juce::uint16 XKovraPhysicalDevice::XgetTargetPort()
{
    auto* record = xgetKovraRecord();
    return record != nullptr ? record->XgetTargetPort() : (juce::uint16) 0;
}

juce::uint16 XKovraPhysicalDevice::XgetDevicePort()
{
    auto* record = xgetKovraRecord();
    return record != nullptr ? record->XgetDevicePort() : (juce::uint16) 0;
}

std::array<juce::uint8, 4> XKovraPhysicalDevice::XgetTargetIP()
{
    // The braces zero all four bytes, so the array has a defined value when no record fills it.
    std::array<juce::uint8, 4> address {};
    if (auto* record = xgetKovraRecord())
        std::copy (std::begin (record->XgetTargetIPAddress()), std::end (record->XgetTargetIPAddress()), address.begin());
    return address;
}
