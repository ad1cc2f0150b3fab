/*
 * Holds one parameter definition as four plain values and converts between them, their XML form
 * and a typed value. A loaded type number is kept unchecked, so the methods that use it decide
 * what it allows. XappendDefaultTo turns the default text into a real value in a store, and
 * XsetDefaultValue fills an empty text from XgetTypeDefaultText. Changing the type later does not
 * touch the stored text.
 */
#include "protocols/generic/XGenericParamDefinition.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericValueChecks.h"
#include "protocols/generic/XGenericXml.h"
#include "records/XDeviceGenericParameterID.h"
#include "records/XRecordAttributes.h"

int XGenericParamDefinition::XloadXML (const juce::XmlElement& element)
{
    id = XGenericXml::XreadInteger (element, "ID", -1);
    valueType = XGenericXml::XreadInteger (element, "PARAM_ID_D_TYPE", 0);
    name = element.getStringAttribute ("NAME");
    defaultValue = element.getStringAttribute ("DEFAULT");
    return id;
}

bool XGenericParamDefinition::XwriteXML (juce::OutputStream& stream, const char* tagName) const
{
    // The chain stops at the first refused write, so a false result can leave part of the element
    // in the stream. Only the two free texts need escaping, as the others are plain numbers.
    return XUtility::XwriteStringToStream (stream, juce::String ("\n<") + tagName)
        && XGenericXml::XwriteAttribute (stream, "ID", juce::String (id))
        && XGenericXml::XwriteAttribute (stream, "PARAM_ID_D_TYPE", juce::String (valueType))
        && XGenericXml::XwriteAttribute (stream, "NAME", XUtility::XescapeXMLText (name))
        && XGenericXml::XwriteAttribute (stream, "DEFAULT", XUtility::XescapeXMLText (defaultValue))
        && XUtility::XwriteStringToStream (stream, juce::String ("></") + tagName + ">");
}

void XGenericParamDefinition::XcopyTo (XGenericParamDefinition* target) const
{
    if (target == nullptr)
        return;
    target->id = id;
    target->valueType = valueType;
    target->name = name;
    target->defaultValue = defaultValue;
}

// Assigns a newly built object, so the member initialisers stay the one place that defines the
// starting values.
void XGenericParamDefinition::Xreset()
{
    *this = XGenericParamDefinition();
}

int XGenericParamDefinition::XappendDefaultTo (XDeviceGenericParameterID& store) const
{
    using Store = XDeviceGenericParameterID;
    // The type comes unchecked from the file or a setter, so numbers outside the range from
    // X_BINARY to X_FLOAT are turned away before the store sees them.
    if (valueType < Store::X_BINARY || valueType > Store::X_FLOAT)
        return -1;
    if (valueType == Store::X_BINARY && defaultValue.isEmpty())
    {
        const juce::uint8 zero = 0;
        return store.XaddBytesValue (&zero, 1);
    }
    // The number must be exactly 1: "1" gives true, while "2" and "0" both give false.
    if (valueType == Store::X_BOOL)
        return store.XaddBoolValue (XGenericXml::XparseInteger64 (defaultValue) == 1);
    return store.XappendValueFromText (valueType, defaultValue);
}

bool XGenericParamDefinition::XvalidateValue (const juce::String& text, juce::String& message) const
{
    return XGenericValueChecks::XcheckParameterValue (valueType, text, message);
}

juce::String XGenericParamDefinition::XgetTypeDefaultText() const
{
    switch (valueType)
    {
        case XDeviceGenericParameterID::X_BINARY: return "00";
        case XDeviceGenericParameterID::X_DOUBLE:
        case XDeviceGenericParameterID::X_FLOAT: return "0.0";
        case XDeviceGenericParameterID::X_BOOL: return "0";
        default: break;
    }
    // This range test relies on the integer types lying between X_UINT8 and X_INT64. The types in
    // the switch above have already returned.
    if (valueType >= XDeviceGenericParameterID::X_UINT8 && valueType <= XDeviceGenericParameterID::X_INT64)
        return "0";
    return {};
}

void XGenericParamDefinition::XsetDefaultValue (const juce::String& text)
{
    defaultValue = text.isNotEmpty() ? text : XgetTypeDefaultText();
}
