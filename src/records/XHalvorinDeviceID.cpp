#include "records/XHalvorinDeviceID.h"
#include "core/util/XUtilityAddress.h"
#include "records/XDeviceIDElements.h"
#include "records/XRecordAttributes.h"
#include <algorithm>

namespace
{
    using A = XRecordAttributes;

    template <typename T, size_t N>
    bool same (const T (&a)[N], const T (&b)[N])
    {
        return std::equal (std::begin (a), std::end (a), std::begin (b));
    }

    template <typename T, size_t N>
    void copyArray (T (&target)[N], const T (&source)[N])
    {
        std::copy (std::begin (source), std::end (source), std::begin (target));
    }

    juce::String dotted (const juce::uint8* address)
    {
        return XUtilityAddress::XipAddressToString (address);
    }

    juce::String numbered (const char* prefix, int n)
    {
        return prefix + juce::String (n);
    }
}

XHalvorinDeviceID::XHalvorinDeviceID() = default;
XHalvorinDeviceID::~XHalvorinDeviceID() = default;

// --- XML ---------------------------------------------------------------------------------------

bool XHalvorinDeviceID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, XDeviceIDElements::XDEVICE_HALVORIN);
}

bool XHalvorinDeviceID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (! XDeviceID::XsaveXMLAttributes (out))
        return false;

    if (xlocalPassword.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "LOCAL_PASS", xlocalPassword))
        return false;
    if (xdevicePassword.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "PASSWORD0", xdevicePassword))
        return false;

    if (! (A::XwriteAttribute (out, "BOOT_ID", juce::String ((unsigned int) xbootID))
           && A::XwriteAttribute (out, "ANALOG_ID", juce::String ((int) xanalog[0]))
           && A::XwriteAttribute (out, "ANALOG_VERSION", juce::String ((int) xanalog[1]))
           && A::XwriteAttribute (out, "PANEL_ID", juce::String ((int) xpanel[0]))
           && A::XwriteAttribute (out, "PANEL_VERSION", juce::String ((int) xpanel[1]))
           && A::XwriteAttribute (out, "LAST_RECALLED_PRESET", juce::String ((int) xlastRecalledPreset))
           && A::XwriteAttribute (out, "UNINIT", juce::String ((int) xuninitialised))))
        return false;

    for (int i = 0; i < 2; ++i)
    {
        const auto& d = xdante[i];
        const int n = i + 1;
        if (! (A::XwriteAttribute (out, numbered ("DANTE_IP_", n).toRawUTF8(), dotted (d.ip))
               && A::XwriteAttribute (out, numbered ("DANTE_GATEWAY_", n).toRawUTF8(), dotted (d.gateway))
               && A::XwriteAttribute (out, numbered ("DANTE_SUBNET_", n).toRawUTF8(), dotted (d.subnetMask))
               && A::XwriteAttribute (out, numbered ("DANTE_DHCP_", n).toRawUTF8(), d.dhcp != 0 ? "1" : "0")))
            return false;
    }

    if (! (A::XwriteAttribute (out, "DNS_IP", dotted (xdns))
           && A::XwriteAttribute (out, "NTP", A::XflagText (xntp != 0))))
        return false;
    if (xtimeZone.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "TIMEZONE", xtimeZone))
        return false;

    if (! (A::XwriteAttribute (out, "CONSOLE_APP", juce::String (xconsoleApplication))
           && A::XwriteAttribute (out, "NETLIST_SIZE", juce::String (xnetlistSize))
           && A::XwriteEscapedAttribute (out, "NETLIST_HASH", xnetlistHash)
           && A::XwriteAttribute (out, "SCHEMATIC_SIZE", juce::String (xschematicSize))
           && A::XwriteEscapedAttribute (out, "SCHEMATIC_HASH", xschematicHash)))
        return false;

    if (xfirmwareUpgrade != 0 && ! A::XwriteAttribute (out, "FW_UPGRADE", "TRUE"))
        return false;
    if (xupgrading != 0 && ! A::XwriteAttribute (out, "UPGRADING", "TRUE"))
        return false;

    return true;
}

bool XHalvorinDeviceID::XloadXMLAttributes (const juce::XmlElement& element)
{
    if (! XDeviceID::XloadXMLAttributes (element))
        return false;

    xlocalPassword = element.getStringAttribute ("LOCAL_PASS");
    xdevicePassword = element.getStringAttribute ("PASSWORD0");
    xbootID = (juce::uint16) A::XreadDecimal (element, "BOOT_ID");
    xanalog[0] = (juce::uint8) A::XreadDecimal (element, "ANALOG_ID");
    xanalog[1] = (juce::uint8) A::XreadDecimal (element, "ANALOG_VERSION");
    xpanel[0] = (juce::uint8) A::XreadDecimal (element, "PANEL_ID");
    xpanel[1] = (juce::uint8) A::XreadDecimal (element, "PANEL_VERSION");
    xlastRecalledPreset = (juce::uint8) A::XreadDecimal (element, "LAST_RECALLED_PRESET");
    xuninitialised = (juce::uint8) A::XreadDecimal (element, "UNINIT");

    for (int i = 0; i < 2; ++i)
    {
        auto& d = xdante[i];
        const int n = i + 1;
        A::XreadIPv4 (element, numbered ("DANTE_IP_", n).toRawUTF8(), d.ip);
        A::XreadIPv4 (element, numbered ("DANTE_GATEWAY_", n).toRawUTF8(), d.gateway);
        A::XreadIPv4 (element, numbered ("DANTE_SUBNET_", n).toRawUTF8(), d.subnetMask);
        d.dhcp = (juce::uint8) A::XreadDecimal (element, numbered ("DANTE_DHCP_", n).toRawUTF8());
    }

    A::XreadIPv4 (element, "DNS_IP", xdns);
    xntp = A::XreadTrueFlag (element, "NTP") ? 1 : 0;
    xtimeZone = element.getStringAttribute ("TIMEZONE");
    xconsoleApplication = (juce::int32) (juce::uint32) A::XreadDecimal (element, "CONSOLE_APP");
    xnetlistSize = (juce::uint32) A::XreadDecimal (element, "NETLIST_SIZE");
    xnetlistHash = element.getStringAttribute ("NETLIST_HASH");
    xschematicSize = (juce::uint32) A::XreadDecimal (element, "SCHEMATIC_SIZE");
    xschematicHash = element.getStringAttribute ("SCHEMATIC_HASH");
    xfirmwareUpgrade = A::XreadTrueFlag (element, "FW_UPGRADE") ? 1 : 0;
    xupgrading = A::XreadTrueFlag (element, "UPGRADING") ? 1 : 0;
    return true;
}

// --- equality and copy ------------------------------------------------------------------------

bool XHalvorinDeviceID::XisEqual (const XDeviceID& other) const
{
    const auto* o = dynamic_cast<const XHalvorinDeviceID*> (&other);
    if (o == nullptr || ! XDeviceID::XisEqual (other))
        return false;

    for (int i = 0; i < 2; ++i)
    {
        const auto& a = xdante[i];
        const auto& b = o->xdante[i];
        if (! (same (a.ip, b.ip) && same (a.gateway, b.gateway) && same (a.subnetMask, b.subnetMask)
               && a.dhcp == b.dhcp))
            return false;
    }

    // Not compared: the local password, the two reported bytes, the preset
    // state and the netlist and schematic sizes and hashes.
    return xdevicePassword == o->xdevicePassword
        && xbootID == o->xbootID
        && same (xanalog, o->xanalog)
        && same (xpanel, o->xpanel)
        && same (xdns, o->xdns)
        && xntp == o->xntp
        && xtimeZone == o->xtimeZone
        && xconsoleApplication == o->xconsoleApplication
        && xfirmwareUpgrade == o->xfirmwareUpgrade
        && xupgrading == o->xupgrading;
}

void XHalvorinDeviceID::XcopyFrom (const XDeviceID& other, bool keepDesignState)
{
    XDeviceID::XcopyFrom (other, keepDesignState);

    const auto* o = dynamic_cast<const XHalvorinDeviceID*> (&other);
    if (o == nullptr || o == this)
        return;

    if (! keepDesignState)
        xlocalPassword = o->xlocalPassword;

    xdevicePassword = o->xdevicePassword;
    xbootID = o->xbootID;
    copyArray (xanalog, o->xanalog);
    copyArray (xpanel, o->xpanel);
    copyArray (xreported, o->xreported);
    xlastRecalledPreset = o->xlastRecalledPreset;
    xuninitialised = o->xuninitialised;
    xdante[0] = o->xdante[0];
    xdante[1] = o->xdante[1];
    copyArray (xdns, o->xdns);
    xntp = o->xntp;
    xtimeZone = o->xtimeZone;
    xconsoleApplication = o->xconsoleApplication;
    xnetlistSize = o->xnetlistSize;
    xnetlistHash = o->xnetlistHash;
    xschematicSize = o->xschematicSize;
    xschematicHash = o->xschematicHash;
    xfirmwareUpgrade = o->xfirmwareUpgrade;
    xupgrading = o->xupgrading;
}

bool XHalvorinDeviceID::XisSameUpgradingFlag (const XDeviceID& other) const
{
    const auto* o = dynamic_cast<const XHalvorinDeviceID*> (&other);
    return o != nullptr && xupgrading == o->xupgrading;
}

// --- accessors ---------------------------------------------------------------------------------

const XHalvorinDeviceID::XDanteInterface& XHalvorinDeviceID::XgetDanteInterface (int number) const
{
    static const XDanteInterface none;
    return number == 1 || number == 2 ? xdante[number - 1] : none;
}

XHalvorinDeviceID::XDanteInterface* XHalvorinDeviceID::xdanteInterface (int number)
{
    return number == 1 || number == 2 ? &xdante[number - 1] : nullptr;
}

void XHalvorinDeviceID::XsetDanteIPAddress (int number, const juce::uint8* address)
{
    if (auto* d = xdanteInterface (number))
        std::copy (address, address + 4, d->ip);
}

void XHalvorinDeviceID::XsetDanteGateway (int number, const juce::uint8* address)
{
    if (auto* d = xdanteInterface (number))
        std::copy (address, address + 4, d->gateway);
}

void XHalvorinDeviceID::XsetDanteSubnetMask (int number, const juce::uint8* mask)
{
    if (auto* d = xdanteInterface (number))
        std::copy (mask, mask + 4, d->subnetMask);
}

void XHalvorinDeviceID::XsetDanteDHCP (int number, bool dhcp)
{
    if (auto* d = xdanteInterface (number))
        d->dhcp = dhcp ? 1 : 0;
}

void XHalvorinDeviceID::XsetDNSAddress (const juce::uint8* address)
{
    std::copy (address, address + 4, xdns);
}
