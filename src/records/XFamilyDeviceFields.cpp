/*
 * Sets, saves, loads, compares and copies the fields that both record families keep: Dante
 * interfaces, DNS and time settings, preset state and design sizes. A record class fits these
 * steps into its own operations: several small writers that it places among its own attributes,
 * but one reader for all of them. Interfaces are numbered 1 and 2 for callers and stored at
 * indexes 0 and 1. The withMAC argument takes the MAC addresses in or out, and a record must pass
 * the same value when it saves, loads and compares.
 */
#include "records/XFamilyDeviceFields.h"
#include "core/util/XUtilityAddress.h"
#include "records/XRecordAttributes.h"
#include <algorithm>

namespace
{
    using A = XRecordAttributes;
}

// --- interfaces and addresses ------------------------------------------------------------------

const XFamilyDeviceFields::XDanteInterface& XFamilyDeviceFields::XgetDanteInterface (int number) const
{
    // Answers for a number other than 1 or 2, so that there is something to refer to. It is const
    // and shared, and holds the initial values of an interface.
    static const XDanteInterface none;
    return number == 1 || number == 2 ? xdante[number - 1] : none;
}

// The writable counterpart answers null instead of a default interface, so a setter given a bad
// number has nothing to write to. Number 2 gives the address of xdante[1].
XFamilyDeviceFields::XDanteInterface* XFamilyDeviceFields::xdanteInterface (int number)
{
    return number == 1 || number == 2 ? &xdante[number - 1] : nullptr;
}

void XFamilyDeviceFields::XsetDanteIPAddress (int number, const juce::uint8* address)
{
    // The address must hold at least four bytes; it is not read when the number is bad. The
    // gateway and mask setters follow the same rule.
    if (auto* d = xdanteInterface (number))
        std::copy (address, address + 4, d->ip);
}

void XFamilyDeviceFields::XsetDanteGateway (int number, const juce::uint8* address)
{
    if (auto* d = xdanteInterface (number))
        std::copy (address, address + 4, d->gateway);
}

void XFamilyDeviceFields::XsetDanteSubnetMask (int number, const juce::uint8* mask)
{
    if (auto* d = xdanteInterface (number))
        std::copy (mask, mask + 4, d->subnetMask);
}

void XFamilyDeviceFields::XsetDanteDHCP (int number, bool dhcp)
{
    if (auto* d = xdanteInterface (number))
        d->dhcp = dhcp ? 1 : 0;
}

void XFamilyDeviceFields::XsetDNSAddress (const juce::uint8* address)
{
    // There is no number to check here, so four bytes are read on every call and the address must
    // not be null.
    std::copy (address, address + 4, xdns);
}

// --- attributes ----------------------------------------------------------------------------------

bool XFamilyDeviceFields::xwritePresetStateAttributes (juce::OutputStream& out) const
{
    return A::XwriteAttribute (out, "LAST_RECALLED_PRESET", juce::String ((int) xlastRecalledPreset))
        && A::XwriteAttribute (out, "UNINIT", juce::String ((int) xuninitialised));
}

bool XFamilyDeviceFields::xwriteDanteAttributes (juce::OutputStream& out, bool withMAC) const
{
    // The numbered names as literals: every record of the devices list
    // writes them (the reader makes them with XnumberedName).
    struct Names
    {
        const char* mac;
        const char* ip;
        const char* gateway;
        const char* subnet;
        const char* dhcp;
    };
    // Row i belongs to xdante[i], so row 0 carries the names ending in _1. They must equal what
    // XnumberedName builds in xreadSharedAttributes, or the value is written but not found again.
    static constexpr Names names[2] = {
        { "DANTE_MAC_1", "DANTE_IP_1", "DANTE_GATEWAY_1", "DANTE_SUBNET_1", "DANTE_DHCP_1" },
        { "DANTE_MAC_2", "DANTE_IP_2", "DANTE_GATEWAY_2", "DANTE_SUBNET_2", "DANTE_DHCP_2" },
    };
    for (int i = 0; i < 2; ++i)
    {
        const auto& d = xdante[i];
        const auto& name = names[i];
        // Without MACs only the first name of the row goes unused; the other four attributes are
        // still written.
        if (withMAC && ! A::XwriteAttribute (out, name.mac, A::XmacText (d.mac)))
            return false;
        if (! (A::XwriteAttribute (out, name.ip, A::XipText (d.ip))
               && A::XwriteAttribute (out, name.gateway, A::XipText (d.gateway))
               && A::XwriteAttribute (out, name.subnet, A::XipText (d.subnetMask))
               && A::XwriteAttribute (out, name.dhcp, d.dhcp != 0 ? "1" : "0")))
            return false;
    }
    return true;
}

bool XFamilyDeviceFields::xwriteDesignSizeAttributes (juce::OutputStream& out) const
{
    // The sizes are digits and go out plain; the hashes are texts and are escaped.
    return A::XwriteAttribute (out, "NETLIST_SIZE", juce::String (xnetlistSize))
        && A::XwriteEscapedAttribute (out, "NETLIST_HASH", xnetlistHash)
        && A::XwriteAttribute (out, "SCHEMATIC_SIZE", juce::String (xschematicSize))
        && A::XwriteEscapedAttribute (out, "SCHEMATIC_HASH", xschematicHash);
}

void XFamilyDeviceFields::xreadSharedAttributes (const juce::XmlElement& element, bool withMAC)
{
    // Only an earlier version's element holds these.
    xlocalPassword = element.getStringAttribute ("LOCAL_PASS");
    // Both passwords are assigned whatever the element holds, so loading one without these
    // attributes empties the passwords already in the record.
    xdevicePassword = element.getStringAttribute ("PASSWORD0");
    // The cast keeps the low eight bits, so a value of 257 would be stored as 1.
    xlastRecalledPreset = (juce::uint8) A::XreadDecimal (element, "LAST_RECALLED_PRESET");
    xuninitialised = (juce::uint8) A::XreadDecimal (element, "UNINIT");

    for (int i = 0; i < 2; ++i)
    {
        auto& d = xdante[i];
        const int n = i + 1;
        if (withMAC)
            A::XreadMAC (element, A::XnumberedName ("DANTE_MAC_", n).toRawUTF8(), d.mac);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_IP_", n).toRawUTF8(), d.ip);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_GATEWAY_", n).toRawUTF8(), d.gateway);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_SUBNET_", n).toRawUTF8(), d.subnetMask);
        // Kept as a number, not reduced to 0 or 1; a nonzero value counts as on, and
        // xwriteDanteAttributes writes it back as 1.
        d.dhcp = (juce::uint8) A::XreadDecimal (element, A::XnumberedName ("DANTE_DHCP_", n).toRawUTF8());
    }

    // The DNS, NTP, time zone and upgrading attributes have no writer in this class: the record
    // class writes them itself, and its names must match those read here.
    A::XreadIPv4 (element, "DNS_IP", xdns);
    xntp = A::XreadTrueFlag (element, "NTP") ? 1 : 0;
    xtimeZone = element.getStringAttribute ("TIMEZONE");
    xnetlistSize = (juce::uint32) A::XreadDecimal (element, "NETLIST_SIZE");
    xnetlistHash = element.getStringAttribute ("NETLIST_HASH");
    xschematicSize = (juce::uint32) A::XreadDecimal (element, "SCHEMATIC_SIZE");
    xschematicHash = element.getStringAttribute ("SCHEMATIC_HASH");
    xupgrading = A::XreadTrueFlag (element, "UPGRADING") ? 1 : 0;
}

// --- equality and copy ---------------------------------------------------------------------------

bool XFamilyDeviceFields::xhasSameSettings (const XFamilyDeviceFields& other, bool withMAC) const
{
    // Interfaces are compared position by position, so the same two settings in swapped places
    // count as different. With withMAC false the first test is true at once and the MACs do not
    // matter.
    for (int i = 0; i < 2; ++i)
    {
        const auto& a = xdante[i];
        const auto& b = other.xdante[i];
        if (! ((! withMAC || xsame (a.mac, b.mac)) && xsame (a.ip, b.ip) && xsame (a.gateway, b.gateway)
               && xsame (a.subnetMask, b.subnetMask) && a.dhcp == b.dhcp))
            return false;
    }
    // The device password and the upgrading flag count, so a record marked as upgrading differs
    // from its earlier state. The local password, the preset state and the design sizes are left
    // to the caller.
    return xdevicePassword == other.xdevicePassword
        && xsame (xdns, other.xdns)
        && xntp == other.xntp
        && xtimeZone == other.xtimeZone
        && xupgrading == other.xupgrading;
}

void XFamilyDeviceFields::xcopySettings (const XFamilyDeviceFields& other)
{
    // Whole interfaces are assigned, MAC included; there is no withMAC choice here. The upgrading
    // flag, the local password, the preset state and the design sizes stay as they are in the
    // target.
    xdante[0] = other.xdante[0];
    xdante[1] = other.xdante[1];
    xdevicePassword = other.xdevicePassword;
    std::copy (std::begin (other.xdns), std::end (other.xdns), std::begin (xdns));
    xntp = other.xntp;
    xtimeZone = other.xtimeZone;
}

// Kept apart from xcopySettings so that a copy can refresh the settings and still leave the
// target's design state alone; XDorvanDeviceID::XcopyFrom calls it only when keepDesignState is
// false. Each size moves together with its hash, since values from two records would not describe
// the same design.
void XFamilyDeviceFields::xcopyDesignSizes (const XFamilyDeviceFields& other)
{
    xnetlistSize = other.xnetlistSize;
    xnetlistHash = other.xnetlistHash;
    xschematicSize = other.xschematicSize;
    xschematicHash = other.xschematicHash;
}
