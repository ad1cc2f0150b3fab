#pragma once
#include "core/Juce.h"
#include <array>

// The network settings a setup screen wants a device to take: the control
// interface's address, mask, gateway, DHCP flag and DNS server, and the same
// (without DNS) for the two audio-network interfaces. Handed to a proxy with
// remote command 5. Every field is zero when made; the writers set the fields
// directly. Addresses are four octets, first octet first.
class XBernowNetworkConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XBernowNetworkConfig>;
    using XAddress = std::array<juce::uint8, 4>;

    static constexpr int XNUM_AUDIO_NETWORK_INTERFACES = 2;

    XBernowNetworkConfig() = default;
    ~XBernowNetworkConfig() override = default;

    XAddress ipAddress {};
    XAddress subnetMask {};
    XAddress gateway {};
    juce::uint8 dhcp = 0;
    XAddress dnsServer {};
    std::array<XAddress, XNUM_AUDIO_NETWORK_INTERFACES> audioNetworkIPAddress {};
    std::array<XAddress, XNUM_AUDIO_NETWORK_INTERFACES> audioNetworkSubnetMask {};
    std::array<XAddress, XNUM_AUDIO_NETWORK_INTERFACES> audioNetworkGateway {};
    std::array<juce::uint8, XNUM_AUDIO_NETWORK_INTERFACES> audioNetworkDHCP {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBernowNetworkConfig)
};
