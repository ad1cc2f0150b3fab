/*
 * Extends the base device record with the adapter's own fields for saving, loading, comparing and
 * copying. Each operation runs the base version as well, and loading and comparing give up when
 * that fails. The target address is kept as four bytes and as text; the bytes are what is saved
 * and compared, and the text is rebuilt from them. A new adapter field has to be added to all four
 * operations.
 */
#include "records/XKovraDeviceID.h"
#include "core/util/XUtilityAddress.h"
#include "records/XDeviceIDElements.h"
#include "records/XRecordAttributes.h"
#include <algorithm>

namespace
{
    using A = XRecordAttributes;
}

XKovraDeviceID::XKovraDeviceID()
{
    XsetName (XMODEL_TEXT);
    XsetModelName (XMODEL_TEXT);
    XsetDHCP (false);
}

XKovraDeviceID::~XKovraDeviceID() = default;

// --- XML ---------------------------------------------------------------------------------------

bool XKovraDeviceID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, XDeviceIDElements::XDEVICE_KOVRA);
}

bool XKovraDeviceID::XsaveXMLAttributes (juce::OutputStream& out)
{
    // The chain stops at the first failed write, so a false result can leave part of the
    // attributes in the stream. The version text is not among them and does not survive saving and
    // loading.
    return XDeviceID::XsaveXMLAttributes (out)
        && A::XwriteAttribute (out, "KOVRA_VER", juce::String ((int) xadapterVersion))
        && A::XwriteAttribute (out, "TARGET_IP", XUtilityAddress::XipAddressToString (xtargetIP))
        && A::XwriteAttribute (out, "TARGET_PORT", juce::String ((int) xtargetPort))
        && A::XwriteAttribute (out, "DEVICE_PORT", juce::String ((int) xdevicePort))
        && A::XwriteAttribute (out, "KOVRA_MODE", juce::String ((int) xmode))
        && A::XwriteAttribute (out, "BAUDRATE", juce::String (xbaudRate))
        && A::XwriteAttribute (out, "KOVRA_PARAM", juce::String ((int) xlineParameters))
        && A::XwriteAttribute (out, "KOVRA_ID", juce::String ((int) xadapterID))
        && A::XwriteAttribute (out, "KOVRA_IDTYPE", juce::String ((int) xidType));
}

bool XKovraDeviceID::XloadXMLAttributes (const juce::XmlElement& element)
{
    if (! XDeviceID::XloadXMLAttributes (element))
        return false;

    xadapterVersion = (juce::uint8) A::XreadDecimal (element, "KOVRA_VER");
    A::XreadIPv4 (element, "TARGET_IP", xtargetIP);
    xtargetPort = (juce::uint16) A::XreadDecimal (element, "TARGET_PORT");
    xdevicePort = (juce::uint16) A::XreadDecimal (element, "DEVICE_PORT");
    xmode = (juce::uint8) A::XreadDecimal (element, "KOVRA_MODE");
    xbaudRate = (juce::uint32) A::XreadDecimal (element, "BAUDRATE");
    xlineParameters = (juce::uint8) A::XreadDecimal (element, "KOVRA_PARAM");
    xadapterID = (juce::uint16) A::XreadDecimal (element, "KOVRA_ID");
    xidType = (juce::uint8) A::XreadDecimal (element, "KOVRA_IDTYPE");
    // Rebuilt after the bytes are read, as the text would otherwise still show the previous
    // address.
    xtargetIPText = XUtilityAddress::XipAddressToString (xtargetIP);
    return true;
}

// --- equality and copy ------------------------------------------------------------------------

bool XKovraDeviceID::XisEqual (const XDeviceID& other) const
{
    // The cast gives null for a record of another class, which therefore is never equal, even when
    // the base fields match.
    const auto* o = dynamic_cast<const XKovraDeviceID*> (&other);
    if (o == nullptr || ! XDeviceID::XisEqual (other))
        return false;

    return xadapterVersion == o->xadapterVersion
        && std::equal (std::begin (xtargetIP), std::end (xtargetIP), o->xtargetIP)
        && xtargetPort == o->xtargetPort
        && xdevicePort == o->xdevicePort
        && xmode == o->xmode
        && xbaudRate == o->xbaudRate
        && xlineParameters == o->xlineParameters
        && xadapterID == o->xadapterID
        && xidType == o->xidType;
}

void XKovraDeviceID::XcopyFrom (const XDeviceID& other, bool keepDesignState)
{
    // Runs for any source class, so a record of another kind still passes on its base fields.
    XDeviceID::XcopyFrom (other, keepDesignState);

    const auto* o = dynamic_cast<const XKovraDeviceID*> (&other);
    // Copying onto itself has to stop here, because std::copy must not be given a destination
    // inside its source range.
    if (o == nullptr || o == this)
        return;

    // Fields are assigned one by one; the reference count belongs to this object and is not
    // touched.
    xadapterVersion = o->xadapterVersion;
    xversionText = o->xversionText;
    xtargetIPText = o->xtargetIPText;
    std::copy (std::begin (o->xtargetIP), std::end (o->xtargetIP), xtargetIP);
    xtargetPort = o->xtargetPort;
    xdevicePort = o->xdevicePort;
    xmode = o->xmode;
    xbaudRate = o->xbaudRate;
    xlineParameters = o->xlineParameters;
    xadapterID = o->xadapterID;
    xidType = o->xidType;
}

const juce::String& XKovraDeviceID::XgetVersion() const
{
    // Empty until XsetVersionText or a copy fills it; the numeric adapter version does not feed
    // it.
    return xversionText;
}

void XKovraDeviceID::XsetTargetIPAddress (const juce::uint8* address)
{
    // Reads exactly four bytes, so the address must point to at least that many and must not be
    // null.
    std::copy (address, address + 4, xtargetIP);
    xtargetIPText = XUtilityAddress::XipAddressToString (xtargetIP);
}
