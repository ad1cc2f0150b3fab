/*
 * Links a named control to one parameter of a DSP module and writes that link as a line for the
 * translator. The address of the parameter lives in the parameter member, while the name and
 * precision belong to this component. The physical device id in the line comes from
 * XresolveDeviceID, which looks it up by permanent id, so it should run before
 * XwriteTranslatorEntry whenever the device ids may have changed.
 */
#include "project/XProjectThirdPartyControlComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredProjectThirdPartyControlComponent = XObjectFactory::XregisterClass<XProjectThirdPartyControlComponent> (
        XClassKey::XProjectThirdPartyControlComponent);
}

void XProjectThirdPartyControlComponent::XobjectClone (XBaseObject* target, bool deep)
{
    juce::ignoreUnused (registeredProjectThirdPartyControlComponent);
    XNamedComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XProjectThirdPartyControlComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XProjectThirdPartyControlComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->parameter.XcopyFrom (&parameter);
}

bool XProjectThirdPartyControlComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XNamedComponent::XloadXMLAttribute (element))
        return false;
    // The address is read from the same element as the component's own attributes, so the
    // attribute names of both must not collide.
    parameter.XloadXMLAttributes (element);
    precision = XModelXml::XreadInt (element, "PRECISION", 0);
    return true;
}

bool XProjectThirdPartyControlComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue,
                                                   bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<THIRD_PARTY_CONTROL_OBJECT")
        && XNamedComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</THIRD_PARTY_CONTROL_OBJECT>");
}

bool XProjectThirdPartyControlComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XNamedComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "PRECISION", precision)
        && parameter.XsaveXMLAttributes (out);
}

bool XProjectThirdPartyControlComponent::XresolveDeviceID (const juce::HashMap<juce::uint16, juce::int64>& deviceIds)
{
    const auto permId = parameter.XgetDevicePermID();
    // A permanent id of 0 is refused even if the map has such a key. The contains test matters
    // because a JUCE hash map returns a default value of 0 for an unknown key, which would
    // overwrite the physical id. On false the old physical id stays.
    if (permId == 0 || ! deviceIds.contains (permId))
        return false;
    parameter.XsetDevicePhysicalID (deviceIds[permId]);
    return true;
}

bool XProjectThirdPartyControlComponent::XwriteTranslatorEntry (juce::OutputStream& out) const
{
    auto controlName = XgetName();
    // The name is padded before it is escaped, so the width counts the characters of the name
    // itself: "A&B" counts as 3 although its escaped form is longer. Longer names are not cut.
    if (controlName.length() < kControlNameWidth)
        controlName = controlName.paddedRight (' ', kControlNameWidth);

    // Inserts values as they are, so free text must be escaped by the caller. The numbers need no
    // escaping.
    auto attribute = [] (const char* name, const juce::String& value)
    {
        return juce::String (" ") + name + "=\"" + value + "\"";
    };
    // Padded below to at least 12 hex digits: the id 0x1A2B is written as 0x000000001A2B. A larger
    // value keeps all its digits.
    const auto device = juce::String::toHexString ((juce::int64) parameter.XgetDevicePhysicalID()).toUpperCase();
    juce::String line ("<DSP");
    line << attribute ("CONTROL_ID", XUtility::XescapeXMLText (controlName))
         << attribute ("DEV", "0x" + device.paddedLeft ('0', 12))
         << attribute ("NAME", XUtility::XescapeXMLText (parameter.XgetModuleName()))
         << attribute ("MT", juce::String ((int) parameter.XgetModuleType()))
         << attribute ("MOD", juce::String ((int) parameter.XgetModuleID()))
         << attribute ("CH", juce::String ((int) parameter.XgetChannelID()))
         << attribute ("AUX", juce::String ((int) parameter.XgetAuxID()))
         << attribute ("PARAM", juce::String ((int) parameter.XgetParameterNumber()))
         << attribute ("PRECISION", juce::String (precision))
         << "></DSP>\n";
    return XUtility::XwriteStringToStream (out, line);
}
