#include "proxies/XDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "records/XDeviceID.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDeviceProxy, XDeviceID> (XClassKey::XDeviceProxy);
}

XDeviceProxy::XDeviceProxy (XDeviceID* identity) : xidentity (identity)
{
}

XDeviceProxy::~XDeviceProxy() = default;

void XDeviceProxy::XobjectInitialize()
{
    XBaseProxy::XobjectInitialize();
    xcountdown = -1;
    xstatus = 0;
}

bool XDeviceProxy::XsetStatusValue (int status)
{
    if (xstatus.exchange (status) == status)
        return false;
    sendActionMessage ("b");
    return true;
}

juce::String XDeviceProxy::XgetDeviceModelName() const
{
    return xidentity != nullptr ? xidentity->XgetModelName() : juce::String();
}

const juce::uint8* XDeviceProxy::XgetDeviceMAC() const
{
    return xidentity != nullptr ? xidentity->XgetMACAddress() : nullptr;
}

juce::String XDeviceProxy::XgetDeviceIPText() const
{
    return xidentity != nullptr ? xidentity->XgetIPAddressText() : juce::String();
}

const juce::uint8* XDeviceProxy::XgetDeviceIP() const
{
    return xidentity != nullptr ? xidentity->XgetIPAddress() : nullptr;
}

const juce::uint8* XDeviceProxy::XgetDeviceSubnetMask() const
{
    return xidentity != nullptr ? xidentity->XgetSubnetMask() : nullptr;
}

const juce::uint8* XDeviceProxy::XgetDeviceGateway() const
{
    return xidentity != nullptr ? xidentity->XgetGateway() : nullptr;
}

bool XDeviceProxy::XisDeviceDHCP() const
{
    return xidentity != nullptr && xidentity->XgetDHCP();
}

juce::String XDeviceProxy::XgetDeviceSerialNumber() const
{
    auto* record = dynamic_cast<const XDorvanDeviceID*> (xidentity.get());
    return record != nullptr ? record->XgetSerialNumber() : juce::String();
}

juce::String XDeviceProxy::XgetDeviceVersion() const
{
    return xidentity != nullptr ? xidentity->XgetVersion() : juce::String();
}

int XDeviceProxy::XgetIODimension (int, int) const
{
    return 0;
}
