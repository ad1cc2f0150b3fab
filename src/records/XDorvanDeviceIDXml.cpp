// The XML form of the main-family identity record: the "DEVICE_DORVAN"
// element of "Devices.xml".
#include "records/XDorvanDeviceID.h"
#include "core/util/XUtilityAddress.h"
#include "records/XDeviceIDElements.h"
#include "records/XRecordAttributes.h"

namespace
{
    using A = XRecordAttributes;
}

bool XDorvanDeviceID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, XDeviceIDElements::XDEVICE_DORVAN);
}

// Stops with false at the first write that fails. What has gone out by then stays in the stream,
// so after a failure the output is an incomplete element. The loader looks attributes up by name,
// so their order is free, but a name changed here must change there too.
bool XDorvanDeviceID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (! XDeviceID::XsaveXMLAttributes (out))
        return false;

    // A port of 0, the initial value, is left out. The loader assigns the field all the same, from
    // whatever XreadDecimal returns for a missing name.
    if (xcontrolPort != 0 && ! A::XwriteAttribute (out, "CONTROL_PORT", juce::String (xcontrolPort)))
        return false;
    if (xupdatePort != 0 && ! A::XwriteAttribute (out, "UPDATE_PORT", juce::String (xupdatePort)))
        return false;
    // Escaped because a serial number is free text: a raw quote would end the value early and a
    // raw ampersand would make the element malformed. The ports are digits and need no escaping.
    if (xserialNumber.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "SERIAL_NO", xserialNumber))
        return false;
    if (xmainVersion.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "MAIN_VER", xmainVersion))
        return false;

    // The true asks for the MAC addresses as well. The loader passes the same value to
    // xreadSharedAttributes; if the two differed, the MACs would not survive saving and loading.
    if (! (xwritePresetStateAttributes (out) && xwriteDanteAttributes (out, true)))
        return false;

    if (! A::XwriteAttribute (out, "DNS_IP", A::XipText (xdns)))
        return false;
    // Written only when set, while NTP below is written in both states.
    if (xremote != 0 && ! A::XwriteAttribute (out, "REMOTE", "TRUE"))
        return false;
    if (! A::XwriteAttribute (out, "NTP", A::XflagText (xntp != 0)))
        return false;
    if (xtimeZone.isNotEmpty() && ! A::XwriteEscapedAttribute (out, "TIMEZONE", xtimeZone))
        return false;

    // Not tied to a condition: a cleared flag or an empty hash is passed on too. The && chain
    // keeps the order and ends at the first failed write.
    if (! (A::XwriteAttribute (out, "SCHEDULER", A::XflagText (xscheduler != 0))
           && A::XwriteEscapedAttribute (out, "SCH_HASH", xschedulerHash)
           && A::XwriteAttribute (out, "CONTROLLER", A::XflagText (xcontroller != 0))
           && A::XwriteEscapedAttribute (out, "CTL_HASH", xcontrollerHash)
           && A::XwriteEscapedAttribute (out, "PRJ_HASH", xprojectHash)
           && A::XwriteEscapedAttribute (out, "XT_HASH", xxtHash)
           && xwriteDesignSizeAttributes (out)
           && A::XwriteAttribute (out, "SAMPLING_RATE", juce::String (xsamplingRate))))
        return false;

    if (xrecoveryModule != 0 && ! A::XwriteAttribute (out, "BRELT_RECOVERY", "TRUE"))
        return false;
    if (xupgrading != 0 && ! A::XwriteAttribute (out, "UPGRADING", "TRUE"))
        return false;

    // Written as 1 or 0 because the option setters test for a leading "1". The explicit 0 matters:
    // without the attribute, loading into a record that has the option on would leave it on.
    if (! (A::XwriteAttribute (out, "INSTALLED_OPTIONS", xinstalledOptions != 0 ? "1" : "0")
           && A::XwriteAttribute (out, "ENABLED_OPTIONS", xenabledOptions != 0 ? "1" : "0")))
        return false;

    // Card versions come from the devices: escaped like every other text.
    for (int i = 0; i < XNUM_CARD_SLOTS; ++i)
    {
        // An empty slot is passed over rather than ending the loop, since an occupied one may
        // follow. With cards at indexes 0 and 4 only, the attributes numbered 1 and 5 are written.
        if (xcardIDs[i] == 0)
            continue;
        const int n = i + 1;
        if (! (A::XwriteAttribute (out, A::XnumberedName ("CARD_", n).toRawUTF8(), juce::String (xcardIDs[i]))
               && A::XwriteAttribute (out, A::XnumberedName ("CARDTYPE_", n).toRawUTF8(), juce::String (xcardTypes[i]))
               && A::XwriteEscapedAttribute (out, A::XnumberedName ("CARD_VER_", n).toRawUTF8(), xcardVersions[i])))
            return false;
    }

    // Id and type are tested apart, so a type is written even without an id, unlike in the slots
    // above.
    if (xdanteCardID != 0 && ! A::XwriteAttribute (out, "CARD_DANTE", juce::String (xdanteCardID)))
        return false;
    if (xdanteCardType != 0 && ! A::XwriteAttribute (out, "CARD_DANTETYPE", juce::String (xdanteCardType)))
        return false;

    return true;
}

// When the base part fails, no field declared in this class has been changed yet; after that point
// nothing is checked and the result is true. The clock text and the readings have no attributes
// here and keep their values.
bool XDorvanDeviceID::XloadXMLAttributes (const juce::XmlElement& element)
{
    if (! XDeviceID::XloadXMLAttributes (element))
        return false;

    xcontrolPort = (juce::uint32) A::XreadDecimal (element, "CONTROL_PORT");
    xupdatePort = (juce::uint32) A::XreadDecimal (element, "UPDATE_PORT");
    xserialNumber = element.getStringAttribute ("SERIAL_NO");
    xmainVersion = element.getStringAttribute ("MAIN_VER");
    XsetInstalledOptions (element.getStringAttribute ("INSTALLED_OPTIONS"));
    XsetEnabledOptions (element.getStringAttribute ("ENABLED_OPTIONS"));
    // The first cast reduces the number to 32 bits and the second reads those bits as signed, so a
    // result of 4294967295 would be stored as -1. The card ids and types below go the same way.
    xsamplingRate = (juce::int32) (juce::uint32) A::XreadDecimal (element, "SAMPLING_RATE");
    xrecoveryModule = A::XreadTrueFlag (element, "BRELT_RECOVERY") ? 1 : 0;

    // Runs over all 24 slots, including those the writer passed over, so a version text left from
    // before is emptied when its card is absent.
    for (int i = 0; i < XNUM_CARD_SLOTS; ++i)
    {
        const int n = i + 1;
        xcardIDs[i] = (juce::int32) (juce::uint32) A::XreadDecimal (element, A::XnumberedName ("CARD_", n).toRawUTF8());
        xcardTypes[i] = (juce::int32) (juce::uint32) A::XreadDecimal (element, A::XnumberedName ("CARDTYPE_", n).toRawUTF8());
        xcardVersions[i] = element.getStringAttribute (A::XnumberedName ("CARD_VER_", n));
    }

    xdanteCardID = (juce::int32) (juce::uint32) A::XreadDecimal (element, "CARD_DANTE");
    xdanteCardType = (juce::int32) (juce::uint32) A::XreadDecimal (element, "CARD_DANTETYPE");
    // One call reads what the writer spreads over several: preset state, Dante interfaces, DNS and
    // time settings, design sizes and the upgrading flag.
    xreadSharedAttributes (element, true);
    xremote = A::XreadTrueFlag (element, "REMOTE") ? 1 : 0;
    xscheduler = A::XreadTrueFlag (element, "SCHEDULER") ? 1 : 0;
    xschedulerHash = element.getStringAttribute ("SCH_HASH");
    xcontroller = A::XreadTrueFlag (element, "CONTROLLER") ? 1 : 0;
    xcontrollerHash = element.getStringAttribute ("CTL_HASH");
    xprojectHash = element.getStringAttribute ("PRJ_HASH");
    xxtHash = element.getStringAttribute ("XT_HASH");
    return true;
}
