#include "protocols/generic/XDSPGenericParameterID.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericXml.h"
#include "records/XRecordAttributes.h"
#include <cmath>
#include <cstring>

namespace
{
    const char* const elementName = "GENERIC_CONTROL";
    const char* const keyValueTag = "KEY_ATTR";

    using Store = XDeviceGenericParameterID;

    const XDSPGenericParameterID* asOwnKind (const XDSPParameterID* other)
    {
        return dynamic_cast<const XDSPGenericParameterID*> (other);
    }

    bool writeNumber (juce::OutputStream& out, const char* name, juce::int64 value)
    {
        return XGenericXml::XwriteAttribute (out, name, juce::String (value));
    }

    juce::int64 powerOfTen (int decimals)
    {
        juce::int64 p = 1;
        for (int i = 0; i < decimals; ++i)
            p *= 10;
        return p;
    }

    juce::int64 roundHalfUp (double value)
    {
        const double rounded = std::floor (value + 0.5);
        if (! (rounded == rounded))
            return 0;
        return (juce::int64) juce::jlimit (-9.2e18, 9.2e18, rounded);
    }

    // v from [fromLow, fromHigh] into [toLow, toHigh]: 64-bit product, truncating quotient.
    int mapLinear (juce::int64 v, juce::int64 fromLow, juce::int64 fromHigh, juce::int64 toLow, juce::int64 toHigh)
    {
        const juce::int64 span = fromHigh - fromLow;
        if (span == 0)
            return (int) v;
        return (int) (toLow + (v - fromLow) * (toHigh - toLow) / span);
    }

    // The binary value text: every token (a blank, line feed, carriage return
    // or tab ends one) read as hexadecimal, non-hex characters skipped.
    juce::MemoryBlock hexTokens (const juce::String& text)
    {
        juce::MemoryBlock bytes;
        if (text.isEmpty())
            return bytes;
        juce::uint32 value = 0;
        for (auto p = text.getCharPointer(); ; ++p)
        {
            const auto c = *p;
            if (c == 0 || c == ' ' || c == '\n' || c == '\r' || c == '\t')
            {
                const auto byte = (juce::uint8) (value & 0xFFu);
                bytes.append (&byte, 1);
                value = 0;
                if (c == 0)
                    break;
                continue;
            }
            const int digit = juce::CharacterFunctions::getHexDigitValue (c);
            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }
        return bytes;
    }
}

// --- XML -----------------------------------------------------------------------------------------

bool XDSPGenericParameterID::XloadXMLAttributes (const juce::XmlElement& element)
{
    XDSPParameterID::XloadXMLAttributes (element);
    xip = element.getStringAttribute ("IP");
    xperiodicRead = element.getStringAttribute ("PERIODIC_READ") != "FALSE";
    xdevicePermID = (juce::uint16) (XGenericXml::XreadInteger (element, "DEVICE_PERM_ID", 0) & 0xFFFF);
    xprotocolID = XGenericXml::XreadInteger (element, "PROTOCOL", 0);
    xwriteMessageID = XGenericXml::XreadInteger (element, "WRITE_MSG_ID", 0);
    xwriteReplyID = XGenericXml::XreadInteger (element, "WRITE_REPLY_ID", 0);
    xreadMessageID = XGenericXml::XreadInteger (element, "READ_MSG_ID", 0);
    xreadReplyID = XGenericXml::XreadInteger (element, "READ_REPLY_ID", 0);
    xdspMax = XGenericXml::XreadInteger (element, "DSP_MAX", 1);
    xdspMin = XGenericXml::XreadInteger (element, "DSP_MIN", 0);
    xdecimals = XGenericXml::XreadInteger (element, "DSP_DECIMAL", 0);
    xunit = element.getStringAttribute ("DSP_UNIT");

    xkeyValues.Xclear();
    for (auto* child : element.getChildWithTagNameIterator (keyValueTag))
        xreadKeyValue (*child);
    return true;
}

bool XDSPGenericParameterID::xreadKeyValue (const juce::XmlElement& child)
{
    const int type = XGenericXml::XreadInteger (child, "T", 0);
    const auto text = child.getStringAttribute ("V");
    const auto integer = (juce::int64) XGenericXml::XparseInteger (text);
    switch (type)
    {
        case Store::X_BINARY:
        {
            const auto bytes = hexTokens (text);
            return xkeyValues.XaddBytesValue (bytes.getData(), (int) bytes.getSize()) >= 0;
        }
        case Store::X_UINT8: return xkeyValues.XaddUInt8Value ((juce::uint8) integer) >= 0;
        case Store::X_UINT16: return xkeyValues.XaddUInt16Value ((juce::uint16) integer) >= 0;
        case Store::X_UINT32: return xkeyValues.XaddUInt32Value ((juce::uint32) integer) >= 0;
        case Store::X_UINT64: return xkeyValues.XaddUInt64Value ((juce::uint64) text.getLargeIntValue()) >= 0;
        case Store::X_INT8: return xkeyValues.XaddInt8Value ((juce::int8) integer) >= 0;
        case Store::X_INT16: return xkeyValues.XaddInt16Value ((juce::int16) integer) >= 0;
        case Store::X_INT32: return xkeyValues.XaddInt32Value ((juce::int32) integer) >= 0;
        case Store::X_INT64: return xkeyValues.XaddInt64Value (text.getLargeIntValue()) >= 0;
        case Store::X_DOUBLE: return xkeyValues.XaddDoubleValue (text.getDoubleValue()) >= 0;
        case Store::X_BOOL: return xkeyValues.XaddBoolValue (text == "TRUE") >= 0;
        case Store::X_STRING: return xkeyValues.XaddStringValue (text) >= 0;
        case Store::X_FLOAT: return xkeyValues.XaddFloatValue ((float) text.getDoubleValue()) >= 0;
        default: return false;   // a value of unknown type holds nothing
    }
}

bool XDSPGenericParameterID::XsaveXML (juce::OutputStream& out)
{
    if (! XUtility::XwriteStringToStream (out, juce::String ("\n<") + elementName) || ! XDSPParameterID::XsaveXML (out))
        return false;
    for (int i = 0; i < xkeyValues.XgetValueCount(); ++i)
        if (! xwriteKeyValue (out, i))
            return false;
    return XUtility::XwriteStringToStream (out, juce::String ("\n</") + elementName + ">");
}

bool XDSPGenericParameterID::xwriteKeyValue (juce::OutputStream& out, int index) const
{
    const int type = xkeyValues.XgetValueType (index);
    const auto* p = xkeyValues.XgetValuePosition (index);
    const int length = xkeyValues.XgetValueLength (index);
    auto read = [p] (auto& value) { std::memcpy (&value, p, sizeof (value)); return value; };

    juce::String text;
    if (p != nullptr)
    {
        switch (type)
        {
            case Store::X_BINARY:
                for (int i = 0; i < length; ++i)
                    text << (i > 0 ? " " : "") << juce::String::toHexString ((int) p[i]).paddedLeft ('0', 2);
                break;
            case Store::X_UINT8: text = juce::String ((int) p[0]); break;
            case Store::X_UINT16: { juce::uint16 v; text = juce::String ((int) read (v)); break; }
            case Store::X_UINT32: { juce::uint32 v; text = juce::String ((juce::uint64) read (v)); break; }
            case Store::X_UINT64: { juce::uint64 v; text = juce::String (read (v)); break; }
            case Store::X_INT8: text = juce::String ((int) (juce::int8) p[0]); break;
            case Store::X_INT16: { juce::int16 v; text = juce::String ((int) read (v)); break; }
            case Store::X_INT32: { juce::int32 v; text = juce::String (read (v)); break; }
            case Store::X_INT64: { juce::int64 v; text = juce::String (read (v)); break; }
            case Store::X_DOUBLE: { double v; text = juce::String (read (v)); break; }
            case Store::X_BOOL: text = p[0] != 0 ? "TRUE" : "FALSE"; break;
            case Store::X_STRING: text = juce::String::fromUTF8 ((const char*) p, length); break;
            case Store::X_FLOAT: { float v; text = juce::String ((double) read (v)); break; }
            default: break;
        }
    }
    return XUtility::XwriteStringToStream (out, "\n<KEY_ATTR T=\"" + juce::String (type) + "\" V=\""
                                                    + XUtility::XescapeXMLText (text) + "\" > </KEY_ATTR>");
}

bool XDSPGenericParameterID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (! XRecordAttributes::XwriteEscapedAttribute (out, "IP", xip))
        return false;
    if (! xperiodicRead && ! XGenericXml::XwriteAttribute (out, "PERIODIC_READ", "FALSE"))
        return false;
    if (xdevicePermID != 0 && ! writeNumber (out, "DEVICE_PERM_ID", xdevicePermID))
        return false;
    const std::pair<const char*, int> ids[] = { { "PROTOCOL", xprotocolID }, { "WRITE_MSG_ID", xwriteMessageID },
                                                { "WRITE_REPLY_ID", xwriteReplyID }, { "READ_MSG_ID", xreadMessageID },
                                                { "READ_REPLY_ID", xreadReplyID } };
    for (const auto& [name, value] : ids)
        if (value != 0 && ! writeNumber (out, name, (juce::uint32) value))
            return false;
    if (xdspMax != 1 && ! writeNumber (out, "DSP_MAX", xdspMax))
        return false;
    if (xdspMin != 0 && ! writeNumber (out, "DSP_MIN", xdspMin))
        return false;
    if (xdecimals != 0 && ! writeNumber (out, "DSP_DECIMAL", xdecimals))
        return false;
    return xunit.isEmpty() || XRecordAttributes::XwriteEscapedAttribute (out, "DSP_UNIT", xunit);
}

// --- comparisons and copy -------------------------------------------------------------------------

bool XDSPGenericParameterID::XisSameParameter (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xcachedKey == xcachedKey;
}

bool XDSPGenericParameterID::XisEqual (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    if (o == nullptr || o->xip != xip || o->xprotocolID != xprotocolID || o->xwriteMessageID != xwriteMessageID
        || o->xwriteReplyID != xwriteReplyID || o->xreadMessageID != xreadMessageID || o->xreadReplyID != xreadReplyID
        || o->xdspMax != xdspMax || o->xdspMin != xdspMin || o->xdecimals != xdecimals
        || o->xkeyValues.XgetUsedBytes() != xkeyValues.XgetUsedBytes())
        return false;
    return xkeyValues.XgetUsedBytes() == 0
        || std::memcmp (o->xkeyValues.XgetBlock(), xkeyValues.XgetBlock(), xkeyValues.XgetUsedBytes()) == 0;
}

bool XDSPGenericParameterID::XisSameDevice (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xip == xip;
}

void XDSPGenericParameterID::XcopyFrom (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFrom (other);
    const auto* o = asOwnKind (other);
    if (o == nullptr || o == this)
        return;
    xip = o->xip;
    xperiodicRead = o->xperiodicRead;
    xdevicePermID = o->xdevicePermID;
    xdeviceID = o->xdeviceID;
    xshortID = o->xshortID;
    xvalueTable = o->xvalueTable;
    xprotocolID = o->xprotocolID;
    xwriteMessageID = o->xwriteMessageID;
    xwriteReplyID = o->xwriteReplyID;
    xreadMessageID = o->xreadMessageID;
    xreadReplyID = o->xreadReplyID;
    xdspMax = o->xdspMax;
    xdspMin = o->xdspMin;
    xdecimals = o->xdecimals;
    xunit = o->xunit;
    xrefresh = o->xrefresh;
    xkeyValues.XcopyFrom (&o->xkeyValues);
    xdeviceValues.XcopyFrom (&o->xdeviceValues);
}

// --- device id and keys -------------------------------------------------------------------------------

void XDSPGenericParameterID::XsetDevicePhysicalID (juce::int64 id)
{
    const auto low = (juce::uint32) ((juce::uint64) id & 0xFFFFFFFFu);
    xip = juce::String (low >> 24) + "." + juce::String ((low >> 16) & 0xFFu) + "." + juce::String ((low >> 8) & 0xFFu)
          + "." + juce::String (low & 0xFFu);
    xdeviceID = (juce::int64) (((juce::uint64) 0x0F000000u << 32) | low);
}

juce::int64 XDSPGenericParameterID::XgetPackedID()
{
    xdeviceID = (juce::int64) (((juce::uint64) 0x0F000000u << 32) | XUtility::XipAddressToUInt32 (xip));
    xcachedKey = XUtility::XgetInt64FromBuffer (xkeyValues.XgetBlock(), xkeyValues.XgetUsedBytes());
    return xcachedKey;
}

juce::int64 XDSPGenericParameterID::XgetCachedPackedID()
{
    return xcachedKey != -1 ? xcachedKey : XgetPackedID();
}

// --- key values ---------------------------------------------------------------------------------------

int XDSPGenericParameterID::XaddKeyStringValue (const juce::String& text)
{
    return xkeyValues.XaddStringValue (text);
}

bool XDSPGenericParameterID::XsetKeyStringValue (int index, const juce::String& text)
{
    return xkeyValues.XsetStringValue (index, text);
}

bool XDSPGenericParameterID::XgetKeyStringValue (int index, juce::String& text) const
{
    if (xkeyValues.XgetValueType (index) != Store::X_STRING)
        return false;
    const auto* p = xkeyValues.XgetValuePosition (index);
    text = p == nullptr ? juce::String() : juce::String::fromUTF8 ((const char*) p, xkeyValues.XgetValueLength (index));
    return true;
}

int XDSPGenericParameterID::XgetPackedAddress()
{
    xshortID = XUtility::XgetIntFromBuffer (xkeyValues.XgetBlock(), xkeyValues.XgetUsedBytes());
    return xshortID;
}

int XDSPGenericParameterID::XgetCachedPackedAddress()
{
    return xshortID != -1 ? xshortID : XgetPackedAddress();
}

// --- conversions ----------------------------------------------------------------------------------------

int XDSPGenericParameterID::XmapControlToDSPValue (int high, int low, int controlValue) const
{
    return mapLinear (controlValue, low, high, xdspMin, xdspMax);
}

int XDSPGenericParameterID::XmapDSPToControlValue (int high, int low, int deviceValue) const
{
    return mapLinear (deviceValue, xdspMin, xdspMax, low, high);
}

int XDSPGenericParameterID::XmapDisplayToDSPValue (double number, int high, int low) const
{
    const auto value = XconvertFromDouble (number);
    return mapLinear (value, low, high, xdspMin, xdspMax);
}

juce::int64 XDSPGenericParameterID::XconvertFromDouble (double number) const
{
    return roundHalfUp (xdecimals >= 1 && xdecimals <= 4 ? number * (double) powerOfTen (xdecimals) : number);
}

double XDSPGenericParameterID::XconvertToDouble (juce::int64 value) const
{
    return xdecimals >= 1 && xdecimals <= 4 ? (double) value / (double) powerOfTen (xdecimals) : (double) value;
}

juce::String XDSPGenericParameterID::XgetDisplayString (juce::int64 value) const
{
    if (xdecimals >= 1 && xdecimals <= 4)
        return juce::String (XconvertToDouble (value), xdecimals);
    return juce::String (value);
}

bool XDSPGenericParameterID::XsetNumberOfDecimals (int decimals, bool& changed)
{
    changed = false;
    if (decimals == xdecimals)
        return true;
    if (decimals > 4)
        return false;
    xdecimals = decimals;
    changed = true;
    return true;
}
