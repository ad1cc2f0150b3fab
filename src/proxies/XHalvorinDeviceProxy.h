#pragma once
#include "proxies/XDeviceProxy.h"

class XDorvanDeviceDefinition;

// The online proxy of an older-family (Halvorin) device, and the base of
// every proxy of both of the maker's families: the older family's DSP and
// panel proxies, the current family's control-device proxy and, through
// XDorvanDeviceProxy, every other current-family proxy. It adds the device's
// definition (set by its proxy manager) and the family's answers to the views,
// among them the addresses of the device's two audio-network interfaces.
//
// The identity record is an XHalvorinDeviceID for this family; every
// family-specific answer first checks the record's class and answers its
// default (null, false, empty) for another.
class XHalvorinDeviceProxy : public XDeviceProxy
{
public:
    explicit XHalvorinDeviceProxy (XDeviceID* identity);
    ~XHalvorinDeviceProxy() override;

    // The definition's image key (IMAGE), else "device_default_png".
    juce::String XgetDeviceImageKey() const override;

    // Audio-network interfaces 1 and 2 of the record: the MAC (this family's
    // record has none: null), IP address, subnet mask, gateway (null without
    // a record of the family) and DHCP flag.
    virtual const juce::uint8* XgetDanteDeviceMac1() const { return nullptr; }
    virtual const juce::uint8* XgetDanteDeviceIp1() const;
    virtual const juce::uint8* XgetDanteDeviceSubnetMask1() const;
    virtual const juce::uint8* XgetDanteDeviceGateway1() const;
    virtual bool XgetDanteDeviceDHCP1() const;
    virtual const juce::uint8* XgetDanteDeviceMac2() const { return nullptr; }
    virtual const juce::uint8* XgetDanteDeviceIp2() const;
    virtual const juce::uint8* XgetDanteDeviceSubnetMask2() const;
    virtual const juce::uint8* XgetDanteDeviceGateway2() const;
    virtual bool XgetDanteDeviceDHCP2() const;

    // Stores the device's definition (not owned; the definition libraries keep it).
    virtual void XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition) { xdefinition = definition; }
    // The device's definition; null until the proxy manager set it.
    XDorvanDeviceDefinition* XgetDeviceDefinition() const { return xdefinition; }

protected:
    // The audio-network interface (1 or 2) of the record: what the getters read.
    virtual const juce::uint8* xgetAudioNetworkIP (int number) const;
    virtual const juce::uint8* xgetAudioNetworkSubnetMask (int number) const;
    virtual const juce::uint8* xgetAudioNetworkGateway (int number) const;
    virtual bool xgetAudioNetworkDHCP (int number) const;

private:
    XDorvanDeviceDefinition* xdefinition = nullptr;
};
