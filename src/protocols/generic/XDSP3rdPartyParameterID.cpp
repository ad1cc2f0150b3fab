/*
 * Holds one control of a third-party device that is driven by raw command strings, and keeps it in
 * step with its XML form. The texts for write, read and read result are parsed into byte blocks;
 * the value's place in a block, the framing and the keys depend on those bytes. Setters therefore
 * store a field and then rebuild what hangs on it, reporting through "changed" whether anything
 * differed. Loading fills the fields first and derives the rest at the end. Token lists are built
 * on first request, and an empty list means not built yet.
 */
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericXml.h"
#include "records/XRecordAttributes.h"

namespace
{
    const char* const elementNameDSP3rdPartyParameterID = "THIRD_PARTY_CONTROL";

    // Null for a null pointer or another parameter kind; the comparisons below take that as "not
    // the same".
    const XDSP3rdPartyParameterID* asOwnKind (const XDSPParameterID* other)
    {
        return dynamic_cast<const XDSP3rdPartyParameterID*> (other);
    }

    // Takes 64 bits so that an unsigned port above 2147483647 is still written as a positive
    // number.
    bool writeNumber (juce::OutputStream& out, const char* name, juce::int64 value)
    {
        return XGenericXml::XwriteAttribute (out, name, juce::String (value));
    }

    // For free text such as the address and the raw strings, which may hold characters that XML
    // reserves.
    bool writeText (juce::OutputStream& out, const char* name, const juce::String& text)
    {
        return XRecordAttributes::XwriteEscapedAttribute (out, name, text);
    }

    bool writeFlag (juce::OutputStream& out, const char* name, const char* value)
    {
        return XGenericXml::XwriteAttribute (out, name, value);
    }

    // The absent value must agree with what XsaveXMLAttributes leaves out, or a saved default
    // would come back as something else.
    int readNumber (const juce::XmlElement& element, const char* name, int absent)
    {
        return XGenericXml::XreadInteger (element, name, absent);
    }

    // (The framework's assignment copies even an empty block with memcpy from null.)
    void copyBlockDSP3rdPartyParameterID (juce::MemoryBlock& target, const juce::MemoryBlock& source)
    {
        // An empty source leaves the target empty, so bytes from an earlier text don't linger.
        target.replaceAll (source.getData(), source.getSize());
    }
}

// --- XML -----------------------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::XloadXMLAttributes (const juce::XmlElement& element)
{
    XDSPParameterID::XloadXMLAttributes (element);
    xip = element.getStringAttribute ("IP");
    // Written unsigned, so read by its low 32 bits.
    xport = (int) (juce::uint32) XRecordAttributes::XreadDecimal (element, "PORT");
    xtransport = readNumber (element, "TRANSPORT", 0);
    xtcpKeep = XGenericXml::XreadFlag (element, "TCP_KEEP");
    // True unless the text is exactly "FALSE", so a missing attribute means on; the writer stores
    // only the off state.
    xperiodicRead = element.getStringAttribute ("PERIODIC_READ") != "FALSE";
    xcheckSumType = readNumber (element, "CHECK_SUM", 0);
    // Without a checksum its place is unset (-1), whatever the element says.
    xcheckSumPos = xcheckSumType != 0 ? readNumber (element, "CHECK_SUM_START", -1) : -1;
    xcheckSumLength = xcheckSumType != 0 ? readNumber (element, "CHECK_SUM_LENGTH", -1) : -1;
    xwriteEnabled = XGenericXml::XreadFlag (element, "WRITE_ENABLE");
    xreadEnabled = XGenericXml::XreadFlag (element, "READ_ENABLE");
    xstringFormat = readNumber (element, "STRING_FORMAT", 0);
    xvalueFormat = readNumber (element, "VALUE_FORMAT", 1);
    xreadRangeAttributes (element);
    xstartType = readNumber (element, "START_TYPE", 0);
    xendType = readNumber (element, "END_TYPE", 0);
    // The raw byte counts only with start type 1, and the end byte only with end type 4; otherwise
    // they are 0. The cast keeps the low 8 bits, so 300 would load as 44.
    xstartRaw = xstartType == 1 ? (juce::uint8) readNumber (element, "START_RAW", 0) : 0;
    xendRaw = xendType == 4 ? (juce::uint8) readNumber (element, "END_RAW", 0) : 0;

    // Texts and value places of a disabled direction are dropped rather than loaded, so the two
    // enable flags have to be read before this point.
    xwriteRaw = xwriteEnabled ? element.getStringAttribute ("WRITE_RAW") : juce::String();
    xwriteValuePos = xwriteEnabled ? readNumber (element, "WRITE_VALUE_START", -1) : -1;
    xwriteValueLength = xwriteEnabled ? readNumber (element, "WRITE_VALUE_LENGTH", -1) : -1;
    xreadRaw = xreadEnabled ? element.getStringAttribute ("READ_RAW") : juce::String();
    xreadResultRaw = xreadEnabled ? element.getStringAttribute ("READ_RESULT_RAW") : juce::String();
    xreadValuePos = xreadEnabled ? readNumber (element, "READ_RESULT_VALUE_START", -1) : -1;
    xreadValueLength = xreadEnabled ? readNumber (element, "READ_RESULT_VALUE_LENGTH", -1) : -1;

    // Must stay last, since it works from the fields loaded above. A failure is only logged: the
    // parameter still counts as loaded, with its texts kept for correction.
    if (! XupdateDerivedSettings())
        XUtility::XwriteLog (1, "XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Error re-generating data buffer");
    return true;
}

bool XDSP3rdPartyParameterID::XsaveXML (juce::OutputStream& out)
{
    return xsaveElement (out, elementNameDSP3rdPartyParameterID);
}

// Writes mostly what differs from the values the loader assumes for absent attributes, so both
// methods have to change together. The first failed write ends the method with false, leaving the
// attributes written so far in the stream.
bool XDSP3rdPartyParameterID::XsaveXMLAttributes (juce::OutputStream& out)
{
    // The unsigned cast pairs with the low 32 bits taken on loading.
    if (! writeText (out, "IP", xip) || ! writeNumber (out, "PORT", (juce::uint32) xport)
        || ! writeNumber (out, "TRANSPORT", xtransport))
        return false;
    if ((xtcpKeep && ! writeFlag (out, "TCP_KEEP", "TRUE"))
        || (! xperiodicRead && ! writeFlag (out, "PERIODIC_READ", "FALSE")))
        return false;
    if (xcheckSumType != 0
        && (! writeNumber (out, "CHECK_SUM", xcheckSumType) || ! writeNumber (out, "CHECK_SUM_START", xcheckSumPos)
            || ! writeNumber (out, "CHECK_SUM_LENGTH", xcheckSumLength)))
        return false;
    if ((xwriteEnabled && ! writeFlag (out, "WRITE_ENABLE", "TRUE"))
        || (xreadEnabled && ! writeFlag (out, "READ_ENABLE", "TRUE")))
        return false;
    if (! writeNumber (out, "STRING_FORMAT", xstringFormat) || ! writeNumber (out, "VALUE_FORMAT", xvalueFormat)
        || ! xwriteRangeAttributes (out))
        return false;
    // The inner test writes the raw byte only for type 1, matching the condition under which the
    // loader reads it.
    if (xstartType != 0
        && (! writeNumber (out, "START_TYPE", xstartType) || (xstartType == 1 && ! writeNumber (out, "START_RAW", xstartRaw))))
        return false;
    if (xendType != 0 && (! writeNumber (out, "END_TYPE", xendType) || (xendType == 4 && ! writeNumber (out, "END_RAW", xendRaw))))
        return false;
    // A value place of -1 means unset and is left out; the loader gives -1 for a missing
    // attribute. Texts of a disabled direction are not saved, so they don't survive a save and
    // load.
    if (xwriteEnabled
        && ((xwriteRaw.isNotEmpty() && ! writeText (out, "WRITE_RAW", xwriteRaw))
            || (xwriteValuePos != -1 && ! writeNumber (out, "WRITE_VALUE_START", xwriteValuePos))
            || (xwriteValueLength != -1 && ! writeNumber (out, "WRITE_VALUE_LENGTH", xwriteValueLength))))
        return false;
    if (xreadEnabled
        && ((xreadRaw.isNotEmpty() && ! writeText (out, "READ_RAW", xreadRaw))
            || (xreadResultRaw.isNotEmpty() && ! writeText (out, "READ_RESULT_RAW", xreadResultRaw))
            || (xreadValuePos != -1 && ! writeNumber (out, "READ_RESULT_VALUE_START", xreadValuePos))
            || (xreadValueLength != -1 && ! writeNumber (out, "READ_RESULT_VALUE_LENGTH", xreadValueLength))))
        return false;
    return true;
}

// --- comparisons and copy -------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::XisSameParameter (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xcachedKey == xcachedKey;
}

// Looks at where the command goes and at its texts. Framing, formats, range, checksum and value
// places may differ between two parameters that are equal here.
bool XDSP3rdPartyParameterID::XisEqual (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xip == xip && o->xport == xport && o->xtransport == xtransport
        && o->xwriteRaw == xwriteRaw && o->xreadRaw == xreadRaw && o->xreadResultRaw == xreadResultRaw;
}

// Compares the address as text and ignores the port, so two ports on one address are the same
// device.
bool XDSP3rdPartyParameterID::XisSameDevice (const XDSPParameterID* other) const
{
    const auto* o = asOwnKind (other);
    return o != nullptr && o->xip == xip;
}

// The base part is copied before the kind is checked, so a source of another kind still passes on
// what the base class takes from it.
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
    xcheckSumType = o->xcheckSumType;
    xcheckSumPos = o->xcheckSumPos;
    xcheckSumLength = o->xcheckSumLength;
    xwriteValuePos = o->xwriteValuePos;
    xwriteValueLength = o->xwriteValueLength;
    xreadValuePos = o->xreadValuePos;
    xreadValueLength = o->xreadValueLength;
    // Keys and byte blocks are copied as they stand, not derived again, so the copy has the
    // source's computed state without another parse.
    xcachedKey = o->xcachedKey;
    xshortID = o->xshortID;
    xdeviceID = o->xdeviceID;
    xwriteEnabled = o->xwriteEnabled;
    xreadEnabled = o->xreadEnabled;
    xstringFormat = o->xstringFormat;
    xvalueFormat = o->xvalueFormat;
    xstartType = o->xstartType;
    xendType = o->xendType;
    xstartRaw = o->xstartRaw;
    xendRaw = o->xendRaw;
    xcopyRange (*o);
    xstartByte = o->xstartByte;
    xendByte = o->xendByte;
    xstartCount = o->xstartCount;
    xendCount = o->xendCount;
    xwriteRaw = o->xwriteRaw;
    xreadRaw = o->xreadRaw;
    xreadResultRaw = o->xreadResultRaw;
    copyBlockDSP3rdPartyParameterID (xwriteBytes, o->xwriteBytes);
    copyBlockDSP3rdPartyParameterID (xreadBytes, o->xreadBytes);
    copyBlockDSP3rdPartyParameterID (xreadResultBytes, o->xreadResultBytes);
}

// --- keys -----------------------------------------------------------------------------------------

juce::int64 XDSP3rdPartyParameterID::xcomputeKey()
{
    // Bits 16 to 23 are forced on, so addresses that differ only there share a device id.
    // 0x0A000005 becomes 0x0AFF0005, and with port 23 the id is 0x0AFF000500000017.
    const juce::uint32 address = XUtility::XipAddressToUInt32 (xip) | 0x00FF0000u;
    // The address is widened before the shift, which would otherwise lose it in 32 bits. The port
    // goes through an unsigned type so that a negative one doesn't spread ones into the upper
    // half.
    xdeviceID = (juce::int64) (((juce::uint64) address << 32) | (juce::uint32) xport);
    // The read command identifies the parameter; the write command stands in when there are no
    // read bytes.
    xcachedKey = XUtility::XgetInt64FromMemoryBlock (xreadBytes.isEmpty() ? xwriteBytes : xreadBytes);
    return xcachedKey;
}

juce::int64 XDSP3rdPartyParameterID::XgetPackedID()
{
    return xcomputeKey();
}

// Uses the read bytes only, unlike the key, which can fall back to the write bytes.
int XDSP3rdPartyParameterID::XgetPackedAddress()
{
    xshortID = XUtility::XgetIntFromMemoryBlock (xreadBytes);
    return xshortID;
}

int XDSP3rdPartyParameterID::XgetCachedPackedAddress()
{
    // Here -1 stands for not computed yet, so a short id that really comes out as -1 is computed
    // again at each call.
    return xshortID != -1 ? xshortID : XgetPackedAddress();
}

// --- texts and tokens -------------------------------------------------------------------------------

bool XDSP3rdPartyParameterID::xfits (const juce::MemoryBlock& block, int pos, int length)
{
    return (juce::int64) block.getSize() >= (juce::int64) pos + length - 1;
}

bool XDSP3rdPartyParameterID::xparseWithValuePlace (const juce::String& text, juce::MemoryBlock& block, int& pos,
                                                     int& length)
{
    // The tokens of this pass are thrown away; the token getters fill the real lists when asked.
    juce::StringArray unused;
    const bool built = xparseRawString (text, block, unused, false);
    // A new text may be shorter than the old one. Position and length are then unset together,
    // because half a place would mean nothing.
    if (! xfits (block, pos, length))
        pos = length = -1;
    return built;
}

// "changed" tells that the text was replaced, the return value whether bytes could be built from
// it. Both matter, as a text that fails to parse is stored all the same.
bool XDSP3rdPartyParameterID::XsetWriteRawString (const juce::String& text, bool& changed)
{
    changed = false;
    if (text == xwriteRaw)
        return true;
    xwriteRaw = text;
    changed = true;
    // Emptied so that XgetWriteTokens parses the new text instead of returning tokens of the old
    // one.
    xwriteTokens.clear();
    return xparseWithValuePlace (xwriteRaw, xwriteBytes, xwriteValuePos, xwriteValueLength);
}

bool XDSP3rdPartyParameterID::XsetReadResultRawString (const juce::String& text, bool& changed)
{
    changed = false;
    if (text == xreadResultRaw)
        return true;
    xreadResultRaw = text;
    changed = true;
    xreadResultTokens.clear();
    return xparseWithValuePlace (xreadResultRaw, xreadResultBytes, xreadValuePos, xreadValueLength);
}

// Ids hang on the read bytes, so this setter also refreshes them, after the parse. That happens
// even for an unchanged text, where the result is true.
bool XDSP3rdPartyParameterID::XsetReadRawString (const juce::String& text, bool& changed)
{
    changed = false;
    bool built = true;
    if (text != xreadRaw)
    {
        xreadRaw = text;
        changed = true;
        built = xparseRawString (xreadRaw, xreadBytes, xreadTokens, false);
    }
    XgetPackedID();
    XgetPackedAddress();
    return built;
}

// The format decides how the raw texts are read, so each text present is parsed again under the
// new one. The parse results are not passed on: true comes back even if a text doesn't suit the
// format. Value places that no longer fit their block become unset.
bool XDSP3rdPartyParameterID::XsetStringFormat (int format, bool& changed)
{
    changed = false;
    if (format == xstringFormat)
        return true;
    xstringFormat = format;
    changed = true;
    if (xwriteRaw.isNotEmpty())
        xparseWithValuePlace (xwriteRaw, xwriteBytes, xwriteValuePos, xwriteValueLength);
    if (xreadRaw.isNotEmpty())
        xparseRawString (xreadRaw, xreadBytes, xreadTokens, false);
    if (xreadResultRaw.isNotEmpty())
        xparseWithValuePlace (xreadResultRaw, xreadResultBytes, xreadValuePos, xreadValueLength);
    // The write and result tokens still belong to the old format and are rebuilt on the next
    // request.
    xwriteTokens.clear();
    xreadResultTokens.clear();
    // Comes after the parsing because both ids are taken from the rebuilt bytes.
    XgetPackedID();
    XgetPackedAddress();
    return true;
}

// Parses on the first request and then serves the stored list. A text that yields no tokens is
// parsed at each call. The reference is to the member itself, so its contents change when the text
// or format is set.
const juce::StringArray& XDSP3rdPartyParameterID::XgetWriteTokens()
{
    if (xwriteTokens.isEmpty())
        xparseRawString (xwriteRaw, xwriteBytes, xwriteTokens, true);
    return xwriteTokens;
}

const juce::StringArray& XDSP3rdPartyParameterID::XgetReadTokens()
{
    // The parse is given the read bytes as its target too, so this getter is not a pure read and
    // can't be const.
    if (xreadTokens.isEmpty())
        xparseRawString (xreadRaw, xreadBytes, xreadTokens, true);
    return xreadTokens;
}

const juce::StringArray& XDSP3rdPartyParameterID::XgetReadResultTokens()
{
    if (xreadResultTokens.isEmpty())
        xparseRawString (xreadResultRaw, xreadResultBytes, xreadResultTokens, true);
    return xreadResultTokens;
}

// --- framing setters --------------------------------------------------------------------------------

template <class T>
bool XDSP3rdPartyParameterID::xsetFraming (T& field, T value, bool& changed)
{
    changed = false;
    if (field == value)
        return true;
    field = value;
    XupdateDerivedSettings();
    changed = true;
    return true;
}

// Changes both value lengths along with the format, and does so before the derived settings are
// rebuilt.
bool XDSP3rdPartyParameterID::XsetValueFormat (int format, bool& changed)
{
    changed = false;
    if (format == xvalueFormat)
        return true;
    xvalueFormat = format;
    changed = true;
    // Formats 2 to 5 dictate the length (4, 2, 1 and 3 bytes); 0 means the format leaves it open.
    const int fixedLength = format == 2 ? 4 : format == 3 ? 2 : format == 4 ? 1 : format == 5 ? 3 : 0;
    // Goes through pointers so that the fields themselves change. Format 3 sets both lengths to 2;
    // going on to format 1 keeps that 2, while an unset -1 would become 4.
    for (int* length : { &xwriteValueLength, &xreadValueLength })
        if (fixedLength != 0)
            *length = fixedLength;
        else if (*length < 1)
            *length = 4;
    XupdateDerivedSettings();
    return true;
}

bool XDSP3rdPartyParameterID::XsetCheckSumType (int kind, bool& changed)
{
    changed = false;
    if (kind == xcheckSumType)
        return true;
    xcheckSumType = kind;
    changed = true;
    // Type 3 forces a length of 1. Other types keep a length already set, say 2, and replace only
    // the unset -1 left from having no checksum.
    if (kind == 3 || xcheckSumLength < 0)
        xcheckSumLength = 1;
    XupdateDerivedSettings();
    return true;
}

bool XDSP3rdPartyParameterID::XsetStartType (int type, bool& changed) { return xsetFraming (xstartType, type, changed); }
bool XDSP3rdPartyParameterID::XsetEndType (int type, bool& changed) { return xsetFraming (xendType, type, changed); }
// The byte is kept in memory with any start type, but it is saved only while the type is 1.
bool XDSP3rdPartyParameterID::XsetStartRawByte (juce::uint8 value, bool& changed) { return xsetFraming (xstartRaw, value, changed); }
bool XDSP3rdPartyParameterID::XsetEndRawByte (juce::uint8 value, bool& changed) { return xsetFraming (xendRaw, value, changed); }
bool XDSP3rdPartyParameterID::XsetCheckSumStart (int pos, bool& changed) { return xsetFraming (xcheckSumPos, pos, changed); }
bool XDSP3rdPartyParameterID::XsetCheckSumLength (int length, bool& changed) { return xsetFraming (xcheckSumLength, length, changed); }
// Switching a direction off keeps its text and value place in the object; only saving leaves them
// out.
bool XDSP3rdPartyParameterID::XsetWriteEnable (bool on, bool& changed) { return xsetFraming (xwriteEnabled, on, changed); }
bool XDSP3rdPartyParameterID::XsetReadEnable (bool on, bool& changed) { return xsetFraming (xreadEnabled, on, changed); }

// --- value places --------------------------------------------------------------------------------------

namespace
{
    // False means refused, with the field untouched; true with "changed" false means the value was
    // already there. The caller works out the fit with the new value before calling.
    bool setPlace (int& field, int value, bool fits, bool& changed)
    {
        changed = false;
        if (! fits)
            return false;
        changed = field != value;
        field = value;
        return true;
    }
}

// The new start is tested with the current length, so the order of two edits counts. In 6 bytes
// with start 1 and length 6, moving to start 3 is refused (3 + 6 - 1 = 8) until the length is cut
// to 4.
bool XDSP3rdPartyParameterID::XsetWriteValueStart (int pos, bool& changed)
{
    return setPlace (xwriteValuePos, pos, xfits (xwriteBytes, pos, xwriteValueLength), changed);
}

bool XDSP3rdPartyParameterID::XsetWriteValueLength (int length, bool& changed)
{
    return setPlace (xwriteValueLength, length, xfits (xwriteBytes, xwriteValuePos, length), changed);
}

// Tested against the bytes of the expected reply, not those of the read command, since the value
// is picked out of the reply.
bool XDSP3rdPartyParameterID::XsetReadResultValueStart (int pos, bool& changed)
{
    return setPlace (xreadValuePos, pos, xfits (xreadResultBytes, pos, xreadValueLength), changed);
}

bool XDSP3rdPartyParameterID::XsetReadResultValueLength (int length, bool& changed)
{
    return setPlace (xreadValueLength, length, xfits (xreadResultBytes, xreadValuePos, length), changed);
}

// --- conversions ------------------------------------------------------------------------------------

juce::int64 XDSP3rdPartyParameterID::XmapDSPToControlValue (int high, int low, int dspValue) const
{
    return xmapLinearDSPToControl (high, low, dspValue);
}

int XDSP3rdPartyParameterID::XmapControlToDSPValue (int high, int low, juce::int64 controlValue) const
{
    return xmapLinearControlToDSP (high, low, controlValue);
}

double XDSP3rdPartyParameterID::XgetControlValueAsDouble (int high, int low, int dspValue) const
{
    // Both sides are made double first, as an integer division would drop the decimals.
    return (double) xmapLinearDSPToControl (high, low, dspValue) / (double) XgetScaleFactor();
}

int XDSP3rdPartyParameterID::XgetControlValueFromDouble (int high, int low, double number) const
{
    // The reverse order of XgetControlValueAsDouble: the number becomes a scaled integer first and
    // is then mapped to the DSP range.
    return xmapLinearControlToDSP (high, low, XconvertFromDouble (number));
}

juce::String XDSP3rdPartyParameterID::XgetControlValueText (int high, int low, int dspValue) const
{
    const auto control = xmapLinearDSPToControl (high, low, dspValue);
    // Only value format 1 is shown with decimals; the others print the mapped integer as it is.
    return xvalueFormat == 1 ? XformatValue (control) : juce::String (control);
}

juce::String XDSP3rdPartyParameterID::XformatValue (juce::int64 value) const
{
    return XformatDecimals (value, xdecimals);
}

juce::int64 XDSP3rdPartyParameterID::XconvertDisplayToRaw (double number) const
{
    // Rounds instead of truncating because the product can fall just short: with a scale factor of
    // 100, 0.29 gives 28.999999999999996, which has to become 29.
    return XroundToInt64 (xvalueFormat == 1 ? number * (double) XgetScaleFactor() : number);
}

// Takes a raw control value with no mapping from the DSP range, the opposite direction to
// XconvertDisplayToRaw, and splits on format 1 in the same way.
juce::String XDSP3rdPartyParameterID::XgetDisplayValueString (juce::int64 value) const
{
    return xvalueFormat == 1 ? XformatValue (value) : juce::String (value);
}
