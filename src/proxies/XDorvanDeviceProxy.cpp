#include "proxies/XDorvanDeviceProxy.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    const XDorvanDeviceID* dorvanRecord (const XDeviceProxy& proxy)
    {
        return dynamic_cast<const XDorvanDeviceID*> (proxy.XgetDeviceID());
    }
}

XDorvanDeviceProxy::XDorvanDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity)
{
}

XDorvanDeviceProxy::~XDorvanDeviceProxy() = default;

bool XDorvanDeviceProxy::XisRemoteDevice() const
{
    auto* record = dorvanRecord (*this);
    return record != nullptr && record->XisRemote();
}

const juce::uint8* XDorvanDeviceProxy::XgetDanteDeviceMac1() const
{
    auto* record = dorvanRecord (*this);
    return record != nullptr ? record->XgetDanteMACAddress (1) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::XgetDanteDeviceMac2() const
{
    auto* record = dorvanRecord (*this);
    return record != nullptr ? record->XgetDanteMACAddress (2) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::xgetAudioNetworkIP (int number) const
{
    auto* record = dorvanRecord (*this);
    return record != nullptr ? record->XgetDanteIPAddress (number) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::xgetAudioNetworkSubnetMask (int number) const
{
    auto* record = dorvanRecord (*this);
    return record != nullptr ? record->XgetDanteSubnetMask (number) : nullptr;
}

const juce::uint8* XDorvanDeviceProxy::xgetAudioNetworkGateway (int number) const
{
    auto* record = dorvanRecord (*this);
    return record != nullptr ? record->XgetDanteGateway (number) : nullptr;
}

bool XDorvanDeviceProxy::xgetAudioNetworkDHCP (int number) const
{
    auto* record = dorvanRecord (*this);
    return record != nullptr && record->XgetDanteDHCP (number);
}
