#include "proxies/XHalvorinDeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "records/XHalvorinDeviceID.h"

namespace
{
    const bool registered
        = XObjectFactory::XregisterClassWithCreator<XHalvorinDeviceProxy, XDeviceID> (XClassKey::XHalvorinDeviceProxy);
}

XHalvorinDeviceProxy::XHalvorinDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity)
{
}

XHalvorinDeviceProxy::~XHalvorinDeviceProxy() = default;

juce::String XHalvorinDeviceProxy::XgetDeviceImageKey() const
{
    if (xdefinition != nullptr)
        return xdefinition->XgetImage();
    return XDeviceProxy::XgetDeviceImageKey();
}

const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceIp1() const { return xgetAudioNetworkIP (1); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceSubnetMask1() const { return xgetAudioNetworkSubnetMask (1); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceGateway1() const { return xgetAudioNetworkGateway (1); }
bool XHalvorinDeviceProxy::XgetDanteDeviceDHCP1() const { return xgetAudioNetworkDHCP (1); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceIp2() const { return xgetAudioNetworkIP (2); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceSubnetMask2() const { return xgetAudioNetworkSubnetMask (2); }
const juce::uint8* XHalvorinDeviceProxy::XgetDanteDeviceGateway2() const { return xgetAudioNetworkGateway (2); }
bool XHalvorinDeviceProxy::XgetDanteDeviceDHCP2() const { return xgetAudioNetworkDHCP (2); }

const juce::uint8* XHalvorinDeviceProxy::xgetAudioNetworkIP (int number) const
{
    auto* record = dynamic_cast<const XHalvorinDeviceID*> (XgetDeviceID());
    return record != nullptr ? record->XgetDanteIPAddress (number) : nullptr;
}

const juce::uint8* XHalvorinDeviceProxy::xgetAudioNetworkSubnetMask (int number) const
{
    auto* record = dynamic_cast<const XHalvorinDeviceID*> (XgetDeviceID());
    return record != nullptr ? record->XgetDanteSubnetMask (number) : nullptr;
}

const juce::uint8* XHalvorinDeviceProxy::xgetAudioNetworkGateway (int number) const
{
    auto* record = dynamic_cast<const XHalvorinDeviceID*> (XgetDeviceID());
    return record != nullptr ? record->XgetDanteGateway (number) : nullptr;
}

bool XHalvorinDeviceProxy::xgetAudioNetworkDHCP (int number) const
{
    auto* record = dynamic_cast<const XHalvorinDeviceID*> (XgetDeviceID());
    return record != nullptr && record->XgetDanteDHCP (number);
}
