#pragma once
#include "proxies/XHalvorinDeviceProxy.h"

// The online proxy of a current-family (Dorvan) device, and the base of the
// family's other proxies (DSP, Drask IO, Vistap, Kelpo, Temra). It keeps the
// older family's remote-command table but answers from the current family's
// identity record (XDorvanDeviceID): the REMOTE flag, and the MAC and
// addresses of the two audio-network interfaces. Every answer checks the
// record's class first and gives its default for another.
class XDorvanDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XDorvanDeviceProxy (XDeviceID* identity);
    ~XDorvanDeviceProxy() override;

    // The record's REMOTE flag.
    bool XisRemoteDevice() const override;
    const juce::uint8* XgetDanteDeviceMac1() const override;
    const juce::uint8* XgetDanteDeviceMac2() const override;

protected:
    const juce::uint8* xgetAudioNetworkIP (int number) const override;
    const juce::uint8* xgetAudioNetworkSubnetMask (int number) const override;
    const juce::uint8* xgetAudioNetworkGateway (int number) const override;
    bool xgetAudioNetworkDHCP (int number) const override;
};
