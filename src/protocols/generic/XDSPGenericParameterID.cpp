/*
 * Stores one control's link to a device value as XML, compares and copies such links, computes
 * their keys and converts their values. The key store feeds both the 64-bit key and the short id,
 * while the IP text feeds the device id; these results are cached in fields, so they follow a
 * change only after being computed again. Conversions ask the value table first when one is set.
 * The numeric ones fall back to the linear maps or the scaling of the range, but the text ones
 * give an empty text when the table has no match.
 */
#include "protocols/generic/XDSPGenericParameterID.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericValueTable.h"
#include "protocols/generic/XGenericXml.h"
#include "records/XRecordAttributes.h"
#include <cstring>
#include <limits>

namespace
{
    // Used for both the opening and the closing tag, so the two cannot drift apart.
    const char* const elementNameDSPGenericParameterID = "GENERIC_CONTROL";
    // Shared by the loader and the writer; changing it makes key values in existing files
    // unreadable.
    const char* const keyValueTag = "KEY_ATTR";

    const XDSPGenericParameterID* asOwnKindDSPGenericParameterID (const XDSPParameterID* other)
    {
        // Gives null for a null pointer as well as for another kind of id, so callers need just
        // one test.
        return dynamic_cast<const XDSPGenericParameterID*> (other);
    }

}

// --- XML -----------------------------------------------------------------------------------------

bool XDSPGenericParameterID::XloadXMLAttributes (const juce::XmlElement& element)
{
    XDSPParameterID::XloadXMLAttributes (element);
    xip = element.getStringAttribute ("IP");
    // Anything but the exact text FALSE, including a missing attribute, means on; the writer
    // relies on this when it leaves the attribute out.
    xperiodicRead = element.getStringAttribute ("PERIODIC_READ") != "FALSE";
    xdevicePermID = (juce::uint16) (XGenericXml::XreadInteger (element, "DEVICE_PERM_ID", 0) & 0xFFFF);
    // Written unsigned, so read by their low 32 bits: a negative id survives.
    const auto id32 = [&element] (const char* name) { return (int) (juce::uint32) XRecordAttributes::XreadDecimal (element, name); };
    xprotocolID = id32 ("PROTOCOL");
    xwriteMessageID = id32 ("WRITE_MSG_ID");
    xwriteReplyID = id32 ("WRITE_REPLY_ID");
    xreadMessageID = id32 ("READ_MSG_ID");
    xreadReplyID = id32 ("READ_REPLY_ID");
    xreadRangeAttributes (element);

    // The loop below appends, so without this a second load would add its values behind the old
    // ones. Their order in the file becomes their index.
    xkeyValues.Xclear();
    for (auto* child : element.getChildWithTagNameIterator (keyValueTag))
    {
        // A child without a type is read as type 0.
        const int type = child->hasAttribute ("T") ? XGenericXml::XparseInteger (child->getStringAttribute ("T")) : 0;
        xkeyValues.XappendValueFromText (type, child->getStringAttribute ("V"));
    }
    return xdeviceValues.XloadXML (element);
}

bool XDSPGenericParameterID::XsaveXML (juce::OutputStream& out)
{
    // The base call must come between the tag name and the children, because the attributes and
    // the end of the start tag are written there.
    if (! XUtility::XwriteStringToStream (out, juce::String ("\n<") + elementNameDSPGenericParameterID) || ! XDSPParameterID::XsaveXML (out))
        return false;
    for (int i = 0; i < xkeyValues.XgetValueCount(); ++i)
        if (! XUtility::XwriteStringToStream (out, juce::String ("\n<") + keyValueTag + " T=\"" + juce::String (xkeyValues.XgetValueType (i))
                                                       + "\" V=\"" + XUtility::XescapeXMLText (xkeyValues.XgetValueText (i))
                                                       + "\" > </" + keyValueTag + ">"))
            return false;
    return xdeviceValues.XwriteXML (out) && XUtility::XwriteStringToStream (out, juce::String ("\n</") + elementNameDSPGenericParameterID + ">");
}

bool XDSPGenericParameterID::XsaveXMLAttributes (juce::OutputStream& out)
{
    if (! XRecordAttributes::XwriteEscapedAttribute (out, "IP", xip))
        return false;
    if (! xperiodicRead && ! XGenericXml::XwriteAttribute (out, "PERIODIC_READ", "FALSE"))
        return false;
    // The casts turn a negative id into its unsigned 32-bit form: -1 is written as 4294967295, and
    // the loader's low 32 bits make it -1 again.
    const std::pair<const char*, juce::uint32> numbers[] = {
        { "DEVICE_PERM_ID", xdevicePermID },           { "PROTOCOL", (juce::uint32) xprotocolID },
        { "WRITE_MSG_ID", (juce::uint32) xwriteMessageID }, { "WRITE_REPLY_ID", (juce::uint32) xwriteReplyID },
        { "READ_MSG_ID", (juce::uint32) xreadMessageID },   { "READ_REPLY_ID", (juce::uint32) xreadReplyID }
    };
    for (const auto& [name, value] : numbers)
        if (value != 0 && ! XGenericXml::XwriteAttribute (out, name, juce::String ((juce::uint64) value)))
            return false;
    return xwriteRangeAttributes (out);
}

// --- comparisons and copy -------------------------------------------------------------------------

bool XDSPGenericParameterID::XisSameParameter (const XDSPParameterID* other) const
{
    const auto* o = asOwnKindDSPGenericParameterID (other);
    // The IP is not compared, so equal keys match across devices. Both keys must be up to date
    // through XgetPackedID for the answer to mean anything.
    return o != nullptr && o->xcachedKey == xcachedKey;
}

bool XDSPGenericParameterID::XisSameParameterType (const XDSPParameterID* other) const
{
    const auto* o = asOwnKindDSPGenericParameterID (other);
    // Key values, IP and unit text are left out: two values of the same kind on different devices
    // are the same type.
    return o != nullptr && o->xprotocolID == xprotocolID && o->xwriteMessageID == xwriteMessageID
        && o->xwriteReplyID == xwriteReplyID && o->xreadMessageID == xreadMessageID && o->xreadReplyID == xreadReplyID
        && xisSameRange (*o);
}

bool XDSPGenericParameterID::XisEqual (const XDSPParameterID* other) const
{
    const auto* o = asOwnKindDSPGenericParameterID (other);
    // Equal byte counts are required before the blocks are compared, so memcmp below never reads
    // past the shorter one. Device values and the unit text play no part.
    if (o == nullptr || o->xip != xip || ! XisSameParameterType (o)
        || o->xkeyValues.XgetUsedBytes() != xkeyValues.XgetUsedBytes())
        return false;
    // Two empty stores are equal without calling memcmp, which needs valid pointers even for a
    // length of 0.
    return xkeyValues.XgetUsedBytes() == 0
        || std::memcmp (o->xkeyValues.XgetBlock(), xkeyValues.XgetBlock(), xkeyValues.XgetUsedBytes()) == 0;
}

bool XDSPGenericParameterID::XisSameDevice (const XDSPParameterID* other) const
{
    const auto* o = asOwnKindDSPGenericParameterID (other);
    // Compares the text and not the parsed address, so two spellings of one address count as
    // different devices.
    return o != nullptr && o->xip == xip;
}

void XDSPGenericParameterID::XcopyFrom (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFrom (other);
    const auto* o = asOwnKindDSPGenericParameterID (other);
    // The base part is already copied at this point; another kind of id has nothing more to give.
    if (o == nullptr || o == this)
        return;
    xip = o->xip;
    xperiodicRead = o->xperiodicRead;
    xdevicePermID = o->xdevicePermID;
    // Can be taken over as it stands, because the key values it was computed from are copied
    // below.
    xshortID = o->xshortID;
    xdeviceID = o->xdeviceID;
    // Only the pointer is copied, so both ids then refer to one table, which has to outlive them.
    xvalueTable = o->xvalueTable;
    xprotocolID = o->xprotocolID;
    xwriteMessageID = o->xwriteMessageID;
    xwriteReplyID = o->xwriteReplyID;
    xreadMessageID = o->xreadMessageID;
    xreadReplyID = o->xreadReplyID;
    // Takes the unit text along with the ends and the decimals, although xisSameRange does not
    // compare it.
    xcopyRange (*o);
    xrefresh = o->xrefresh;
    xkeyValues.XcopyFrom (&o->xkeyValues);
    xdeviceValues.XcopyFrom (&o->xdeviceValues);
}

// --- device id and keys -------------------------------------------------------------------------------

void XDSPGenericParameterID::XsetDevicePhysicalID (juce::int64 id)
{
    // The low word 0x01020304 gives the octets 1, 2, 3 and 4 in this order.
    const auto low = (juce::uint32) ((juce::uint64) id & 0xFFFFFFFFu);
    xip = juce::String (low >> 24) + "." + juce::String ((low >> 16) & 0xFFu) + "." + juce::String ((low >> 8) & 0xFFu)
          + "." + juce::String (low & 0xFFu);
    xdeviceID = (juce::int64) ((juce::uint64) xdeviceID | ((juce::uint64) XDEVICE_ID_MARK << 32));
}

juce::int64 XDSPGenericParameterID::XgetPackedID()
{
    // A service computes the keys of one device's values in a row: the
    // address text is read again only when it is not the last one read.
    thread_local juce::String lastAddressText;
    // One remembered pair per thread, so ids used on different threads do not need a lock for it.
    thread_local juce::uint32 lastAddress = 0;
    if (xip != lastAddressText)
    {
        // Text and address are replaced together; updating one alone would give later ids the
        // address of another device.
        lastAddress = XUtility::XipAddressToUInt32 (xip);
        lastAddressText = xip;
    }
    // Built anew rather than merged, so nothing of an earlier address remains in the low word.
    xdeviceID = (juce::int64) (((juce::uint64) XDEVICE_ID_MARK << 32) | lastAddress);
    xcachedKey = XUtility::XgetInt64FromBuffer (xkeyValues.XgetBlock(), xkeyValues.XgetUsedBytes());
    return xcachedKey;
}

int XDSPGenericParameterID::XgetPackedAddress()
{
    // Recomputed on every call; this is the one to use after the key values have changed.
    xshortID = XUtility::XgetIntFromBuffer (xkeyValues.XgetBlock(), xkeyValues.XgetUsedBytes());
    return xshortID;
}

int XDSPGenericParameterID::XgetCachedPackedAddress()
{
    // -1 marks a short id not computed yet. Should the computation itself yield -1, it is simply
    // repeated on each call.
    return xshortID != -1 ? xshortID : XgetPackedAddress();
}

// --- key values ---------------------------------------------------------------------------------------

void XDSPGenericParameterID::XclearKeyValues()
{
    // The cached key and short id still describe the old values afterwards, so both have to be
    // computed again once new ones are added.
    xkeyValues.Xclear();
    xdeviceValues.Xclear();
}

// --- conversions ----------------------------------------------------------------------------------------

namespace
{
    // A 64-bit value as a table key, when it is one.
    bool asTableKey (juce::int64 value, int& key)
    {
        // Without this test 4294967301 would be cut to 5 and find the entry of another value.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;
        key = (int) value;
        return true;
    }
}

int XDSPGenericParameterID::XmapDSPToControlValue (int high, int low, int dspValue) const
{
    int ui = 0;
    // A DSP value missing from the table is not an error here: it goes on to the linear map.
    if (xvalueTable != nullptr && xvalueTable->XgetUIValue (dspValue, ui))
        return ui;
    return (int) xmapLinearDSPToControl (high, low, dspValue);
}

int XDSPGenericParameterID::XmapControlToDSPValue (int high, int low, int controlValue) const
{
    int dsp = 0;
    if (xvalueTable != nullptr && xvalueTable->XgetDSPValue (controlValue, dsp))
        return dsp;
    return xmapLinearControlToDSP (high, low, controlValue);
}

double XDSPGenericParameterID::XgetControlValueAsDouble (int high, int low, int dspValue) const
{
    int ui = 0;
    // Does not go through XmapDSPToControlValue, so a linear result keeps its 64 bits until it is
    // divided. Control value 125 with 1 decimal gives 12.5.
    const juce::int64 control = xvalueTable != nullptr && xvalueTable->XgetUIValue (dspValue, ui)
                                    ? (juce::int64) ui
                                    : xmapLinearDSPToControl (high, low, dspValue);
    return (double) control / (double) XgetScaleFactor();
}

int XDSPGenericParameterID::XgetControlValueFromDouble (double number, int high, int low) const
{
    // Names the base class on purpose: this class's own version would look the number up in the
    // table first. 12.5 with 1 decimal gives 125, which in a control range [0, 1000] and a DSP
    // range [0, 200] maps to 200 x 125 / 1000 = 25.
    const juce::int64 u = XDSPDeviceValueRange::XconvertFromDouble (number);
    int key = 0, dsp = 0;
    if (xvalueTable != nullptr && asTableKey (u, key) && xvalueTable->XgetDSPValue (key, dsp))
        return dsp;
    return xmapLinearControlToDSP (high, low, u);
}

juce::String XDSPGenericParameterID::XgetControlValueText (int high, int low, int dspValue) const
{
    if (xvalueTable != nullptr)
    {
        juce::String text;
        // Unlike the numeric conversions, a failed lookup does not fall back to the linear map.
        return xvalueTable->XgetTextOfDSPValue (dspValue, text) ? text : juce::String();
    }
    // The plain control value without its decimals: 125 stays 125 even when 1 decimal is set.
    return juce::String (xmapLinearDSPToControl (high, low, dspValue));
}

juce::int64 XDSPGenericParameterID::XconvertFromDouble (double number) const
{
    int ui = 0;
    // The table gets the number as given, before any scaling; rounding to the scale is only the
    // fallback.
    if (xvalueTable != nullptr && xvalueTable->XgetUIValueOfNumber (number, ui))
        return ui;
    return XDSPDeviceValueRange::XconvertFromDouble (number);
}

juce::String XDSPGenericParameterID::XgetDisplayString (juce::int64 uiValue) const
{
    if (xvalueTable != nullptr)
    {
        int key = 0;
        juce::String text;
        // A value beyond 32 bits cannot be a table key and gives the empty text too.
        return asTableKey (uiValue, key) && xvalueTable->XgetTextOfUIValue (key, text) ? text : juce::String();
    }
    // 125 with 1 decimal gives 12.5.
    return XformatDecimals (uiValue, xdecimals);
}
