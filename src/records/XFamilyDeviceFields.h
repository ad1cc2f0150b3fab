#pragma once
#include "core/Juce.h"
#include <algorithm>

// What the identity records of the two device families (main and older)
// share beside the base record: the passwords, the preset state the device
// reports, its two audio-network (Dante) interfaces, DNS and time settings,
// the sizes and hashes of the netlist and schematic stored on it and the
// upgrading flag, with their attributes. Each record writes them in its own
// attribute order through the helpers below; which of them it compares and
// copies is its own too. Passwords never go into a log, and no record writes
// them: the device password is read from the device again, and the local
// (unlock) password lasts until the console ends. An element written by an
// earlier version may still hold both in the clear; they are read back, so
// that such a file loads as before, and are gone at the next write.
class XFamilyDeviceFields
{
public:
    // Settings of one audio-network interface (the older family reports no
    // MAC: it stays zero there and is neither written nor compared).
    struct XDanteInterface
    {
        juce::uint8 mac[6] {};
        juce::uint8 ip[4] {};
        juce::uint8 gateway[4] {};
        juce::uint8 subnetMask[4] {};
        juce::uint8 dhcp = 1;
    };

    const juce::String& XgetLocalPassword() const { return xlocalPassword; }
    void XsetLocalPassword (const juce::String& password) { xlocalPassword = password; }
    const juce::String& XgetPassword() const { return xdevicePassword; }
    void XsetPassword (const juce::String& password) { xdevicePassword = password; }
    juce::uint8 XgetLastRecalledPreset() const { return xlastRecalledPreset; }
    void XsetLastRecalledPreset (juce::uint8 preset) { xlastRecalledPreset = preset; }
    juce::uint8 XgetUninitialised() const { return xuninitialised; }
    void XsetUninitialised (juce::uint8 uninitialised) { xuninitialised = uninitialised; }

    // Audio-network interfaces by number, 1 or 2; other numbers read
    // interface settings of zeros with DHCP on, and change nothing.
    const XDanteInterface& XgetDanteInterface (int number) const;
    const juce::uint8 (&XgetDanteIPAddress (int number) const)[4] { return XgetDanteInterface (number).ip; }
    const juce::uint8 (&XgetDanteGateway (int number) const)[4] { return XgetDanteInterface (number).gateway; }
    const juce::uint8 (&XgetDanteSubnetMask (int number) const)[4] { return XgetDanteInterface (number).subnetMask; }
    bool XgetDanteDHCP (int number) const { return XgetDanteInterface (number).dhcp != 0; }
    void XsetDanteIPAddress (int number, const juce::uint8* address);
    void XsetDanteGateway (int number, const juce::uint8* address);
    void XsetDanteSubnetMask (int number, const juce::uint8* mask);
    void XsetDanteDHCP (int number, bool dhcp);

    const juce::uint8 (&XgetDNSAddress() const)[4] { return xdns; }
    void XsetDNSAddress (const juce::uint8* address);
    bool XgetNTP() const { return xntp != 0; }
    void XsetNTP (bool ntp) { xntp = ntp ? 1 : 0; }
    const juce::String& XgetTimeZone() const { return xtimeZone; }
    void XsetTimeZone (const juce::String& timeZone) { xtimeZone = timeZone; }

    juce::uint32 XgetNetlistSize() const { return xnetlistSize; }
    void XsetNetlistSize (juce::uint32 size) { xnetlistSize = size; }
    const juce::String& XgetNetlistHash() const { return xnetlistHash; }
    void XsetNetlistHash (const juce::String& hash) { xnetlistHash = hash; }
    juce::uint32 XgetSchematicSize() const { return xschematicSize; }
    void XsetSchematicSize (juce::uint32 size) { xschematicSize = size; }
    const juce::String& XgetSchematicHash() const { return xschematicHash; }
    void XsetSchematicHash (const juce::String& hash) { xschematicHash = hash; }

    // The UPGRADING flag.
    bool XisUpgrading() const { return xupgrading != 0; }
    void XsetUpgrading (bool upgrading) { xupgrading = upgrading ? 1 : 0; }

protected:
    XFamilyDeviceFields() = default;
    ~XFamilyDeviceFields() = default;

    XDanteInterface* xdanteInterface (int number);

    // Element-wise equality and copy of fixed arrays of the records.
    template <typename T, size_t N>
    static bool xsame (const T (&a)[N], const T (&b)[N])
    {
        return std::equal (std::begin (a), std::end (a), std::begin (b));
    }
    template <typename T, size_t N>
    static void xcopyArray (T (&target)[N], const T (&source)[N])
    {
        std::copy (std::begin (source), std::end (source), std::begin (target));
    }

    // LAST_RECALLED_PRESET and UNINIT.
    bool xwritePresetStateAttributes (juce::OutputStream& out) const;
    // DANTE_MAC_n (only withMAC), DANTE_IP_n, DANTE_GATEWAY_n, DANTE_SUBNET_n
    // and DANTE_DHCP_n of interfaces 1 and 2.
    bool xwriteDanteAttributes (juce::OutputStream& out, bool withMAC) const;
    // NETLIST_SIZE, NETLIST_HASH, SCHEMATIC_SIZE and SCHEMATIC_HASH.
    bool xwriteDesignSizeAttributes (juce::OutputStream& out) const;
    // Every attribute above, and DNS_IP, NTP, TIMEZONE and UPGRADING, and the
    // LOCAL_PASS and PASSWORD0 of an earlier version's element; missing ones
    // read 0, empty, 0.0.0.0 or off (a missing DANTE_DHCP_n reads off).
    void xreadSharedAttributes (const juce::XmlElement& element, bool withMAC);

    // The interfaces (MAC only withMAC), the device password, DNS, NTP,
    // time zone and upgrading flag are the same.
    bool xhasSameSettings (const XFamilyDeviceFields& other, bool withMAC) const;
    // Copies the interfaces, the device password, DNS, NTP and time zone.
    void xcopySettings (const XFamilyDeviceFields& other);
    // Copies the netlist and schematic sizes and hashes.
    void xcopyDesignSizes (const XFamilyDeviceFields& other);

    juce::String xlocalPassword;
    juce::String xdevicePassword;
    juce::uint8 xlastRecalledPreset = 0;
    juce::uint8 xuninitialised = 0;
    XDanteInterface xdante[2];
    juce::uint8 xdns[4] {};
    juce::uint8 xntp = 0;
    juce::String xtimeZone;
    juce::uint32 xnetlistSize = 0;
    juce::String xnetlistHash;
    juce::uint32 xschematicSize = 0;
    juce::String xschematicHash;
    juce::uint8 xupgrading = 0;
};
