/*
 * Saves and loads the base attributes followed by five attributes for each of the two interfaces.
 * Both directions build the same attribute names, so a name changed in one must change in the
 * other. A failed write ends the save with false, whereas the result of a load depends on the base
 * attributes alone.
 */
#include "records/XCorvindaleDeviceID.h"
#include "core/util/XUtilityAddress.h"
#include "records/XDeviceIDElements.h"
#include "records/XRecordAttributes.h"

namespace
{
    using A = XRecordAttributes;
}

XCorvindaleDeviceID::XCorvindaleDeviceID() = default;
XCorvindaleDeviceID::~XCorvindaleDeviceID() = default;

bool XCorvindaleDeviceID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, XDeviceIDElements::XDEVICE_CORVINDALE);
}

bool XCorvindaleDeviceID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (! XDeviceID::XsaveXMLAttributes (out))
        return false;

    for (int i = 0; i < 2; ++i)
    {
        const auto& d = xdante[i];
        // Names count from 1 and the array from 0: xdante[0] is stored under DANTE_MAC_1,
        // xdante[1] under DANTE_MAC_2.
        const int n = i + 1;
        // The chain stops at the first write that fails, leaving the later attributes unwritten.
        // Any nonzero dhcp is saved as 1.
        if (! (A::XwriteAttribute (out, A::XnumberedName ("DANTE_MAC_", n).toRawUTF8(), A::XmacText (d.mac))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_IP_", n).toRawUTF8(), A::XipText (d.ip))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_GATEWAY_", n).toRawUTF8(), A::XipText (d.gateway))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_SUBNET_", n).toRawUTF8(), A::XipText (d.subnetMask))
               && A::XwriteAttribute (out, A::XnumberedName ("DANTE_DHCP_", n).toRawUTF8(), d.dhcp != 0 ? "1" : "0")))
            return false;
    }

    return true;
}

bool XCorvindaleDeviceID::XloadXMLAttributes (const juce::XmlElement& element)
{
    if (! XDeviceID::XloadXMLAttributes (element))
        return false;

    for (int i = 0; i < 2; ++i)
    {
        auto& d = xdante[i];
        const int n = i + 1;
        A::XreadMAC (element, A::XnumberedName ("DANTE_MAC_", n).toRawUTF8(), d.mac);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_IP_", n).toRawUTF8(), d.ip);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_GATEWAY_", n).toRawUTF8(), d.gateway);
        A::XreadIPv4 (element, A::XnumberedName ("DANTE_SUBNET_", n).toRawUTF8(), d.subnetMask);
        d.dhcp = (juce::uint8) A::XreadDecimal (element, A::XnumberedName ("DANTE_DHCP_", n).toRawUTF8());
    }

    return true;
}

const XCorvindaleDeviceID::XDanteInterface& XCorvindaleDeviceID::XgetDanteInterface (int number) const
{
    // Shared by all records and never changed, so a number out of range still yields a valid
    // reference. For 1 or 2 the reference is to the record's own settings and shows later changes
    // to them.
    static const XDanteInterface none;
    return number == 1 || number == 2 ? xdante[number - 1] : none;
}

void XCorvindaleDeviceID::XsetDanteInterface (int number, const XDanteInterface& settings)
{
    // Without this test, number 0 would write before the array and 3 past its end.
    if (number == 1 || number == 2)
        xdante[number - 1] = settings;
}
