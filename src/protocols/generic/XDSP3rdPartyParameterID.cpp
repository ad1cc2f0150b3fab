#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericXml.h"
#include "records/XRecordAttributes.h"

namespace
{
    const char* const elementName = "THIRD_PARTY_CONTROL";

    const XDSP3rdPartyParameterID* asOwnKind (const XDSPParameterID* other)
    {
        return dynamic_cast<const XDSP3rdPartyParameterID*> (other);
    }

    bool writeNumber (juce::OutputStream& out, const char* name, juce::int64 value)
    {
        return XGenericXml::XwriteAttribute (out, name, juce::String (value));
    }

    bool writeText (juce::OutputStream& out, const char* name, const juce::String& text)
    {
        return XRecordAttributes::XwriteEscapedAttribute (out, name, text);
    }
}

// --- XML -----------------------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::XloadXMLAttributes (const juce::XmlElement& element)
{
    XDSPParameterID::XloadXMLAttributes (element);
    xip = element.getStringAttribute ("IP");
    xport = XGenericXml::XreadInteger (element, "PORT", 0);
    xtransport = XGenericXml::XreadInteger (element, "TRANSPORT", 0);
    xtcpKeep = XGenericXml::XreadFlag (element, "TCP_KEEP");
    xperiodicRead = element.getStringAttribute ("PERIODIC_READ") != "FALSE";
    xwriteEnabled = XGenericXml::XreadFlag (element, "WRITE_ENABLE");
    xreadEnabled = XGenericXml::XreadFlag (element, "READ_ENABLE");
    xvalueFormat = XGenericXml::XreadInteger (element, "VALUE_FORMAT", 1);
    xreadRangeAttributes (element);
    xwriteRaw = xwriteEnabled ? element.getStringAttribute ("WRITE_RAW") : juce::String();
    xreadRaw = xreadEnabled ? element.getStringAttribute ("READ_RAW") : juce::String();
    xreadResultRaw = xreadEnabled ? element.getStringAttribute ("READ_RESULT_RAW") : juce::String();
    return true;
}

bool XDSP3rdPartyParameterID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, elementName);
}

bool XDSP3rdPartyParameterID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (! writeText (out, "IP", xip) || ! writeNumber (out, "PORT", (juce::uint32) xport)
        || ! writeNumber (out, "TRANSPORT", xtransport))
        return false;
    if (xtcpKeep && ! XGenericXml::XwriteAttribute (out, "TCP_KEEP", "TRUE"))
        return false;
    if (! xperiodicRead && ! XGenericXml::XwriteAttribute (out, "PERIODIC_READ", "FALSE"))
        return false;
    if (xwriteEnabled && ! XGenericXml::XwriteAttribute (out, "WRITE_ENABLE", "TRUE"))
        return false;
    if (xreadEnabled && ! XGenericXml::XwriteAttribute (out, "READ_ENABLE", "TRUE"))
        return false;
    if (! writeNumber (out, "VALUE_FORMAT", xvalueFormat) || ! xwriteRangeAttributes (out))
        return false;
    if (xwriteEnabled && xwriteRaw.isNotEmpty() && ! writeText (out, "WRITE_RAW", xwriteRaw))
        return false;
    if (xreadEnabled && xreadRaw.isNotEmpty() && ! writeText (out, "READ_RAW", xreadRaw))
        return false;
    if (xreadEnabled && xreadResultRaw.isNotEmpty() && ! writeText (out, "READ_RESULT_RAW", xreadResultRaw))
        return false;
    return true;
}

// --- comparisons and copy -------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::XisSameParameter (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xcachedKey == xcachedKey;
}

bool XDSP3rdPartyParameterID::XisEqual (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xip == xip && o->xport == xport && o->xtransport == xtransport
        && o->xwriteRaw == xwriteRaw && o->xreadRaw == xreadRaw && o->xreadResultRaw == xreadResultRaw;
}

bool XDSP3rdPartyParameterID::XisSameDevice (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xip == xip;
}

void XDSP3rdPartyParameterID::XcopyFrom (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFrom (other);
    const auto* o = asOwnKind (other);
    if (o == nullptr || o == this)
        return;
    xip = o->xip;
    xport = o->xport;
    xtransport = o->xtransport;
    xtcpKeep = o->xtcpKeep;
    xperiodicRead = o->xperiodicRead;
    xwriteEnabled = o->xwriteEnabled;
    xreadEnabled = o->xreadEnabled;
    xvalueFormat = o->xvalueFormat;
    xcopyRange (*o);
    xwriteRaw = o->xwriteRaw;
    xreadRaw = o->xreadRaw;
    xreadResultRaw = o->xreadResultRaw;
    xdeviceID = o->xdeviceID;
    xshortID = o->xshortID;
    xcachedKey = o->xcachedKey;
}

// --- keys -----------------------------------------------------------------------------------------

juce::int64 XDSP3rdPartyParameterID::xcomputeKey()
{
    const juce::uint32 address = XUtility::XipAddressToUInt32 (xip) | 0x00FF0000u;
    xdeviceID = (juce::int64) (((juce::uint64) address << 32) | (juce::uint32) xport);
    const auto& command = xreadRaw.isNotEmpty() ? xreadRaw : xwriteRaw;
    const juce::MemoryBlock bytes (command.toRawUTF8(), command.getNumBytesAsUTF8());
    xcachedKey = XUtility::XgetInt64FromMemoryBlock (bytes);
    return xcachedKey;
}

juce::int64 XDSP3rdPartyParameterID::XgetCachedPackedID()
{
    return xcachedKey != -1 ? xcachedKey : xcomputeKey();
}

juce::int64 XDSP3rdPartyParameterID::XgetPackedID()
{
    return xcomputeKey();
}

int XDSP3rdPartyParameterID::XgetPackedAddress()
{
    const juce::MemoryBlock bytes (xreadRaw.toRawUTF8(), xreadRaw.getNumBytesAsUTF8());
    xshortID = XUtility::XgetIntFromMemoryBlock (bytes);
    return xshortID;
}

int XDSP3rdPartyParameterID::XgetCachedPackedAddress()
{
    return xshortID != -1 ? xshortID : XgetPackedAddress();
}

// --- conversions ------------------------------------------------------------------------------------

int XDSP3rdPartyParameterID::XmapDSPToControlValue (int high, int low, int deviceValue) const
{
    if (xdspMax == xdspMin)
        return deviceValue;
    const juce::int64 offset = (juce::int64) deviceValue - xdspMin;
    const juce::int64 product = offset * (juce::int64) (juce::int32) ((juce::uint32) high - (juce::uint32) low);
    const juce::int64 span = (juce::int32) ((juce::uint32) xdspMax - (juce::uint32) xdspMin);
    if (span == 0)
        return deviceValue;
    return (int) ((juce::uint32) low + (juce::uint32) (product / span));
}

juce::String XDSP3rdPartyParameterID::XformatValue (juce::int64 value) const
{
    if (xdecimals >= 1 && xdecimals <= 3)
        return juce::String (XconvertToDouble (value), xdecimals);
    return juce::String (value);
}
