/*
 * Keeps a parameter value together with its type and address, and turns the three into a map key
 * and an XML element. Setting a value derives the type from it, while reading and copying take the
 * type as given. The type then decides how the value is written, so the two must change together.
 */
#include "model/XModulePresetValue.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "model/XModelXml.h"
#include <charconv>

XModulePresetValue::XModulePresetValue (juce::uint8 moduleType, juce::uint8 channelByte, juce::uint8 auxByte,
                                        juce::uint8 parameter, const juce::var& newValue)
{
    address.XsetModuleType (moduleType);
    address.XsetChannelID (channelByte);
    address.XsetAuxID (auxByte);
    address.XsetParameterNumber (parameter);
    address.XgetPacked();
    XsetValue (newValue);
}

XModulePresetValue::XModulePresetValue (int key, const juce::var& newValue)
{
    address.XsetFromPacked (key);
    address.XgetPacked();
    XsetValue (newValue);
}

// The tests look at the stored type, not at what the value could convert to: 1 gives 0, true gives
// 1 and the text "1" gives 3.
int XModulePresetValue::XderiveValueType (const juce::var& v)
{
    if (v.isInt() || v.isInt64())
        return typeInteger;
    if (v.isBool())
        return typeBoolean;
    if (v.isDouble())
        return typeFloat;
    if (v.isString())
        return typeText;
    return typeOther;
}

void XModulePresetValue::XsetValue (const juce::var& newValue)
{
    value = newValue;
    valueType = XderiveValueType (newValue);
}

void XModulePresetValue::XcopyFrom (const XModulePresetValue& other)
{
    // The type is copied, not derived, because a record read from a file carries the type stated
    // there.
    valueType = other.valueType;
    value = other.value;
    address.XcopyFrom (&other.address);
    address.XgetPacked();
}

int XModulePresetValue::XgetKey() const
{
    const int cached = address.XgetPackedCache();
    // -1 stands for an empty cache. A key that really is -1 is packed anew on each call, with the
    // same result.
    if (cached != -1)
        return cached;
    return XDSPParameterAddress::XpackBytes (address.XgetModuleType(), address.XgetChannelID(), address.XgetAuxID(),
                                             address.XgetParameterNumber());
}

void XModulePresetValue::XclearDisplayFields()
{
    // These channel and aux fields are for display only; the address, and with it the key, is not
    // touched.
    displayed = false;
    deviceText.reset();
    moduleText.reset();
    channel = 0;
    aux = 0;
    parameterName.reset();
    valueText = {};
}

bool XModulePresetValue::XreadXMLAttributes (const juce::XmlElement& element)
{
    // The type must be read before V, since it steers the conversion of the text.
    valueType = XModelXml::XreadInt (element, "VT", typeInteger);
    value = juce::var();
    XUtility::XconvertStringToVar (value, valueType, XModelXml::XreadText (element, "V", {}));
    address.XreadXMLAttributes (element);
    address.XgetPacked();
    return true;
}

bool XModulePresetValue::XsaveXML (juce::OutputStream& out) const
{
    if (! (XwriteXmlBytes (out, "\n<DSP_V")
           && address.XwriteXMLAttributes (out)
           && (valueType == typeInteger || XModelXml::XwriteAttribute (out, "VT", valueType))))
        return false;
    bool written = false;
    if (valueType == typeInteger)
    {
        // The text of the 64-bit integer, as the conversion to a string gives
        // it (digits need no escaping), without making a string: every module
        // of a schematic writes its values.
        char digits[24];
        // to_chars adds no terminating zero, so the length is passed on. The longest 64-bit value,
        // -9223372036854775808, takes 20 of the 24 characters.
        const auto end = std::to_chars (digits, digits + sizeof (digits), (juce::int64) value).ptr;
        written = XwriteXmlAttributeBytes (out, "V", digits, (size_t) (end - digits));
    }
    else
    {
        written = XModelXml::XwriteEscapedAttribute (out, "V", XUtility::XconvertVarToString (valueType, value));
    }
    return written && XwriteXmlBytes (out, "></DSP_V>");
}
