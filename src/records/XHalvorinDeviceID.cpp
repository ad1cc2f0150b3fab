/*
 * Saves, loads, compares and copies the identity record of an older-family device. Each of these
 * combines the base record's part, the fields shared through XFamilyDeviceFields and the few
 * fields of this class. Comparing deliberately covers less than copying, so two records that count
 * as equal can still differ in what a copy would carry over.
 */
#include "records/XHalvorinDeviceID.h"
#include "core/util/XUtilityAddress.h"
#include "records/XDeviceIDElements.h"
#include "records/XRecordAttributes.h"
#include <algorithm>

namespace
{
    using A = XRecordAttributes;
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

    // The chain stops at the first failed write, and what was written before it stays in the
    // stream. Passing false to xwriteDanteAttributes leaves out the MAC addresses.
    if (! (A::XwriteAttribute (out, "BOOT_ID", juce::String ((unsigned int) xbootID))
           && A::XwriteAttribute (out, "ANALOG_ID", juce::String ((int) xanalog[0]))
           && A::XwriteAttribute (out, "ANALOG_VERSION", juce::String ((int) xanalog[1]))
           && A::XwriteAttribute (out, "PANEL_ID", juce::String ((int) xpanel[0]))
           && A::XwriteAttribute (out, "PANEL_VERSION", juce::String ((int) xpanel[1]))
           && xwritePresetStateAttributes (out)
           && xwriteDanteAttributes (out, false)))
        return false;

    if (! (A::XwriteAttribute (out, "DNS_IP", XUtilityAddress::XipAddressToString (xdns))
           && A::XwriteAttribute (out, "NTP", A::XflagText (xntp != 0))))
        return false;
    if (xtimeZone.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "TIMEZONE", xtimeZone))
        return false;

    if (! (A::XwriteAttribute (out, "CONSOLE_APP", juce::String (xconsoleApplication))
           && xwriteDesignSizeAttributes (out)))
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

    // Fills the DNS, NTP, time zone, preset, design size and upgrading fields too, so only this
    // class's own fields are left to read. The two reported bytes are not in the element and keep
    // their values.
    xreadSharedAttributes (element, false);
    // The cast keeps the low 16 bits, so 65537 would be held as 1.
    xbootID = (juce::uint16) A::XreadDecimal (element, "BOOT_ID");
    xanalog[0] = (juce::uint8) A::XreadDecimal (element, "ANALOG_ID");
    xanalog[1] = (juce::uint8) A::XreadDecimal (element, "ANALOG_VERSION");
    xpanel[0] = (juce::uint8) A::XreadDecimal (element, "PANEL_ID");
    xpanel[1] = (juce::uint8) A::XreadDecimal (element, "PANEL_VERSION");
    // Going through uint32 keeps the bit pattern of a negative number: 4294967295 becomes -1.
    xconsoleApplication = (juce::int32) (juce::uint32) A::XreadDecimal (element, "CONSOLE_APP");
    // Assigned in either case, so an element without the attribute clears a flag that was set
    // before.
    xfirmwareUpgrade = A::XreadTrueFlag (element, "FW_UPGRADE") ? 1 : 0;
    return true;
}

// --- equality and copy ------------------------------------------------------------------------

bool XHalvorinDeviceID::XisEqual (const XDeviceID& other) const
{
    // The cast to a reference's pointer gives null for another class, which makes such a record
    // unequal before any field is compared.
    const auto* o = dynamic_cast<const XHalvorinDeviceID*> (&other);
    if (o == nullptr || ! XDeviceID::XisEqual (other))
        return false;

    // Not compared: the local password, the two reported bytes, the preset
    // state and the netlist and schematic sizes and hashes.
    return xhasSameSettings (*o, false)
        && xbootID == o->xbootID
        && xsame (xanalog, o->xanalog)
        && xsame (xpanel, o->xpanel)
        && xconsoleApplication == o->xconsoleApplication
        && xfirmwareUpgrade == o->xfirmwareUpgrade;
}

void XHalvorinDeviceID::XcopyFrom (const XDeviceID& other, bool keepDesignState)
{
    // Runs before the class check, so a record of another class still hands over its base fields.
    XDeviceID::XcopyFrom (other, keepDesignState);

    const auto* o = dynamic_cast<const XHalvorinDeviceID*> (&other);
    if (o == nullptr || o == this)
        return;

    if (! keepDesignState)
        xlocalPassword = o->xlocalPassword;

    // Neither this call nor the next depends on keepDesignState; the flag guards only the local
    // password here. The upgrading flag and preset state are outside both helpers and are copied
    // one by one below.
    xcopySettings (*o);
    xcopyDesignSizes (*o);
    xbootID = o->xbootID;
    xcopyArray (xanalog, o->xanalog);
    xcopyArray (xpanel, o->xpanel);
    xcopyArray (xreported, o->xreported);
    xlastRecalledPreset = o->xlastRecalledPreset;
    xuninitialised = o->xuninitialised;
    xconsoleApplication = o->xconsoleApplication;
    xfirmwareUpgrade = o->xfirmwareUpgrade;
    xupgrading = o->xupgrading;
}

bool XHalvorinDeviceID::XisSameUpgradingFlag (const XDeviceID& other) const
{
    const auto* o = dynamic_cast<const XHalvorinDeviceID*> (&other);
    return o != nullptr && xupgrading == o->xupgrading;
}
