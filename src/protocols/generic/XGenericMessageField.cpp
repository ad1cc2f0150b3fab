/*
 * Holds the settings of one message field, reads and writes them as XML, and changes them for an
 * editor. The defined value has two forms: the text, which is saved and copied, and the bytes,
 * which XparseDefinedValue makes from that text for the current data type. The data type therefore
 * has to be in place before the text is parsed, in loading, copying and editing alike. The editing
 * methods pass through xsetRoles, which replaces the whole set of role flags, and then adjust
 * type, width and defined value to suit the new role.
 */
#include "protocols/generic/XGenericMessageField.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include "protocols/generic/XGenericValueChecks.h"
#include "protocols/generic/XGenericXml.h"

namespace
{
    // The type of the argument decides how many bytes come out, so the casts at the calls matter.
    // A 16-bit 258 gives the bytes 02 01 on a little-endian processor.
    template <typename Number>
    juce::MemoryBlock bytesOfGenericMessageField (Number value)
    {
        return juce::MemoryBlock (&value, sizeof (value));
    }

    // Bool values are kept as a 32-bit integer, four bytes, whatever the word. The case of the
    // text is ignored, and a text other than the true word gives 0: for "TRUE", the text "true"
    // gives 1 and "1" gives 0.
    juce::MemoryBlock flagBytes (const juce::String& text, const char* trueWord)
    {
        return bytesOfGenericMessageField<juce::int32> (text.equalsIgnoreCase (trueWord) ? 1 : 0);
    }

    // Relies on the codes 30 to 35 being consecutive; a new code placed between them would count
    // as text-like too.
    bool isTextLike (int dataType)
    {
        return dataType >= XGenericMessageField::X_FIELD_ASCII && dataType <= XGenericMessageField::X_FIELD_ASCII_INT32;
    }
}

XGenericMessageField::~XGenericMessageField() = default;

bool XGenericMessageField::XloadXML (const juce::XmlElement& element)
{
    // The low 8 bits are kept, so an ID of 300 becomes 44.
    id = (juce::uint8) (XGenericXml::XreadInteger (element, "ID", 0) & 0xff);
    isKey = XGenericXml::XreadFlag (element, "IS_KEY");
    isDeviceKey = XGenericXml::XreadFlag (element, "IS_DEVICE_KEY");
    isValue = XGenericXml::XreadFlag (element, "IS_VALUE");
    isProxy = XGenericXml::XreadFlag (element, "IS_PROXY");
    isDynamicUDPPort = XGenericXml::XreadFlag (element, "IS_DYNAMIC_UDP_PORT");
    isSequenceNumber = XGenericXml::XreadFlag (element, "IS_SEQUENCE_NUMBER");
    // Going through the unsigned byte makes the wrap explicit: 200 becomes -56, and the default -1
    // becomes 255 and then -1 again. XwriteXML leaves negative numbers out.
    paramNum = (juce::int8) (juce::uint8) (XGenericXml::XreadInteger (element, "PARAM_NUM", -1) & 0xff);
    width = XGenericXml::XreadInteger (element, "WIDTH", -1);
    byteOrderLE = XGenericXml::XreadFlag (element, "BYTE_ORDER_LE");
    // Derived from WIDTH and not stored as an attribute of its own. An absent WIDTH reads as -1
    // and so gives a variable width.
    fixedWidth = width > 0;
    writeTerm = XGenericXml::XreadFlag (element, "WRITE_TERM");
    readTerm = XGenericXml::XreadFlag (element, "READ_TERM");
    termByte = (juce::uint8) (XGenericXml::XparseHex (element.getStringAttribute ("TERM_BYTE")) & 0xff);
    stringFormat = element.getStringAttribute ("STR_FORMAT");
    dataType = XGenericXml::XreadInteger (element, "FIELD_D_TYPE", X_FIELD_UNKNOW_TYPE);
    valueNumDecimals = XGenericXml::XreadInteger (element, "VALUE_NUM_DEC", 0);
    checksumType = XGenericXml::XreadInteger (element, "CS_TYPE", X_CS_NORMAL);
    inChecksum = XGenericXml::XreadFlag (element, "CS_REQ");
    validate = XGenericXml::XreadFlag (element, "VALIDATE");
    stringTableId = XGenericXml::XreadInteger (element, "STRING_LOOKUP_TABLE", -1);
    // The tables belong to the description, which links them later through
    // XresolveStringLookupTable.
    stringTable = nullptr;

    // Must come after FIELD_D_TYPE is read, since the data type decides how the text becomes
    // bytes. An empty text is not parsed, so a new field stays without a defined value.
    const auto defined = element.getStringAttribute ("DEFINED_V");
    if (defined.isNotEmpty())
        XparseDefinedValue (defined);

    // Only the first FIELD_PROXY counts.
    if (isProxy)
        for (auto* child : element.getChildIterator())
            if (XGenericXml::XisTag (*child, "FIELD_PROXY"))
            {
                XcreateFieldProxy()->XloadXML (*child);
                break;
            }
    return true;
}

void XGenericMessageField::XparseDefinedValue (const juce::String& text)
{
    // Emptied first, so that a type without a case below ends with no bytes and thus with no
    // defined value.
    definedBytes.reset();
    // A lambda, so the text is parsed as an integer just in the cases that need one.
    const auto integer = [&text] { return XGenericXml::XparseInteger64 (text); };

    switch (dataType)
    {
        case X_FIELD_BINARY:
            definedBytes = XGenericXml::XtypedTextToBytes (text, dataType);
            break;
        // Signed and unsigned types share a case because the cast keeps the low bits, which are
        // the same for both: -1 gives the byte ff and 300 gives 2c (44).
        case X_FIELD_UINT8:
        case X_FIELD_INT8:
        case X_FIELD_ASCII_HEX_BYTE:
            definedBytes = bytesOfGenericMessageField ((juce::uint8) integer());
            break;
        case X_FIELD_UINT16:
        case X_FIELD_INT16:
            definedBytes = bytesOfGenericMessageField ((juce::uint16) integer());
            break;
        case X_FIELD_UINT32:
        case X_FIELD_INT32:
        // Number fields sent as text keep the number here, four bytes for this type and a double
        // for type 34, not the characters of the text.
        case X_FIELD_ASCII_INT32:
            definedBytes = bytesOfGenericMessageField ((juce::uint32) integer());
            break;
        case X_FIELD_UINT64:
        case X_FIELD_INT64:
            definedBytes = bytesOfGenericMessageField (integer());
            break;
        case X_FIELD_DOUBLE:
        case X_FIELD_ASCII_DOUBLE:
            definedBytes = bytesOfGenericMessageField (text.getDoubleValue());
            break;
        case X_FIELD_FLOAT:
            definedBytes = bytesOfGenericMessageField (text.getFloatValue());
            break;
        case X_FIELD_BOOL_TRUE_FALSE:
            definedBytes = flagBytes (text, "TRUE");
            break;
        case X_FIELD_BOOL_YES_NO:
            definedBytes = flagBytes (text, "YES");
            break;
        case X_FIELD_BOOL_ON_OFF:
            definedBytes = flagBytes (text, "ON");
            break;
        case X_FIELD_ASCII:
        case X_FIELD_QUOTED_ASCII:
        case X_FIELD_DOUBLE_QUOTED_ASCII:
            definedBytes = XGenericXml::XtypedTextToBytes (text, dataType);
            break;
        // The checksum, YV and unknown types come here and get no bytes.
        default:
            break;
    }

    // The flag and the text both follow from the bytes, so a text that gives none is dropped and
    // will not be saved as DEFINED_V.
    hasDefinedValue = definedBytes.getSize() > 0;
    definedText = hasDefinedValue ? text : juce::String();
}

XGenericFieldProxy* XGenericMessageField::XcreateFieldProxy()
{
    // The field owns the proxy. A pointer returned by an earlier call is invalid after this,
    // because the old proxy is destroyed.
    fieldProxy = std::make_unique<XGenericFieldProxy>();
    return fieldProxy.get();
}

void XGenericMessageField::XresolveStringLookupTable (const juce::HashMap<int, XGenericStringToValueTable*>& stringTables)
{
    // HashMap gives a default value for a key it does not hold, here a null pointer, so an unknown
    // id ends up without a table just like a negative one.
    stringTable = stringTableId >= 0 ? stringTables[stringTableId] : nullptr;
}

// Attributes in this order, each only under its condition:
//   ID always; the six IS_ flags when set; PARAM_NUM with IS_KEY or
//   IS_DEVICE_KEY when 0 or more; WIDTH when not -1; BYTE_ORDER_LE when set;
//   WRITE_TERM and READ_TERM (when set) and TERM_BYTE (two lower-case hex
//   digits) only on a variable-width field of types 30 to 35; STR_FORMAT when
//   not empty (escaped); FIELD_D_TYPE always; CS_REQ when set; CS_TYPE on
//   type 100 and on every field with CS_REQ; VALUE_NUM_DEC when not 0;
//   VALIDATE when set; STRING_LOOKUP_TABLE when 0 or more; DEFINED_V when not
//   empty (escaped).
//
// A field in the checksum feeds it by its own CS_TYPE (a CRC-16 or an XOR
// is fed only by the fields of that type), so its CS_TYPE is written too:
// without it the field came back as a part of the normal sum, and a CRC-16
// or XOR checksum of a saved protocol was computed over none of its bytes.
// It is written even when it is 0: a field in the checksum without a CS_TYPE
// is read as one of a file written before, and takes the type of the
// message's checksum field (XGenericMessageDescription::XloadXML).
bool XGenericMessageField::XwriteXML (juce::OutputStream& stream) const
{
    const bool terminated = isTextLike (dataType) && ! fixedWidth;
    const bool checksumTypeWritten = dataType == X_FIELD_CHECKSUM || inChecksum;
    // An unset flag counts as success, so the chains below go on and stop at the first write that
    // fails.
    const auto flag = [&stream] (bool set, const char* name)
    {
        return ! set || XGenericXml::XwriteAttribute (stream, name, "TRUE");
    };

    if (! XGenericXml::XwriteText (stream, "\n<FIELD")
        || ! XGenericXml::XwriteAttribute (stream, "ID", juce::String ((int) id))
        || ! flag (isKey, "IS_KEY") || ! flag (isDeviceKey, "IS_DEVICE_KEY") || ! flag (isValue, "IS_VALUE")
        || ! flag (isProxy, "IS_PROXY") || ! flag (isDynamicUDPPort, "IS_DYNAMIC_UDP_PORT")
        || ! flag (isSequenceNumber, "IS_SEQUENCE_NUMBER"))
        return false;
    // With other roles the number is not saved, and it reads back as -1.
    if ((isKey || isDeviceKey) && paramNum >= 0 && ! XGenericXml::XwriteAttribute (stream, "PARAM_NUM", juce::String ((int) paramNum)))
        return false;
    // Only -1 is left out, because that is what XloadXML assumes for an absent WIDTH; a width of 0
    // is written. The fixed-width flag is not saved and comes back from WIDTH being above 0.
    if ((width != -1 && ! XGenericXml::XwriteAttribute (stream, "WIDTH", juce::String (width)))
        || ! flag (byteOrderLE, "BYTE_ORDER_LE"))
        return false;
    if (terminated
        && (! flag (writeTerm, "WRITE_TERM") || ! flag (readTerm, "READ_TERM")
            || ! XGenericXml::XwriteAttribute (stream, "TERM_BYTE", XGenericXml::XhexPairs (&termByte, 1))))
        return false;
    // The defined value is saved as its text, and loading makes the bytes again. The test is on
    // the text and not on hasDefinedValue, so a role change that drops the value has to empty the
    // text as well.
    if ((stringFormat.isNotEmpty() && ! XGenericXml::XwriteAttribute (stream, "STR_FORMAT", XUtility::XescapeXMLText (stringFormat)))
        || ! XGenericXml::XwriteAttribute (stream, "FIELD_D_TYPE", juce::String (dataType))
        || ! flag (inChecksum, "CS_REQ")
        || (checksumTypeWritten && ! XGenericXml::XwriteAttribute (stream, "CS_TYPE", juce::String (checksumType)))
        || (valueNumDecimals != 0 && ! XGenericXml::XwriteAttribute (stream, "VALUE_NUM_DEC", juce::String (valueNumDecimals)))
        || ! flag (validate, "VALIDATE")
        || (stringTableId >= 0 && ! XGenericXml::XwriteAttribute (stream, "STRING_LOOKUP_TABLE", juce::String (stringTableId)))
        || (definedText.isNotEmpty() && ! XGenericXml::XwriteAttribute (stream, "DEFINED_V", XUtility::XescapeXMLText (definedText)))
        || ! XGenericXml::XwriteText (stream, ">"))
        return false;
    // A field proxy can outlive a change of role, as the role methods do not free it. It is saved
    // only with IS_PROXY, the one case in which XloadXML looks for it.
    if (isProxy && fieldProxy != nullptr && ! fieldProxy->XwriteXML (stream))
        return false;
    return XGenericXml::XwriteText (stream, "</FIELD>");
}

void XGenericMessageField::XcopyTo (XGenericMessageField* target) const
{
    // A copy onto itself has to stop here, because the reset of the field proxy below would
    // destroy the source's own proxy.
    if (target == nullptr || target == this)
        return;
    target->id = id;
    target->isKey = isKey;
    target->isDeviceKey = isDeviceKey;
    target->isValue = isValue;
    target->isProxy = isProxy;
    target->isDynamicUDPPort = isDynamicUDPPort;
    target->isSequenceNumber = isSequenceNumber;
    target->paramNum = paramNum;
    target->fixedWidth = fixedWidth;
    target->width = width;
    target->byteOrderLE = byteOrderLE;
    target->writeTerm = writeTerm;
    target->readTerm = readTerm;
    target->termByte = termByte;
    target->stringFormat = stringFormat;
    target->dataType = dataType;
    target->valueNumDecimals = valueNumDecimals;
    target->inChecksum = inChecksum;
    target->checksumType = checksumType;
    target->validate = validate;
    target->stringTableId = stringTableId;
    // The target may belong to a description with other tables, so the link has to be resolved
    // again there.
    target->stringTable = nullptr;

    // Reset first, so that a source without a proxy also leaves the target without one.
    target->fieldProxy.reset();
    if (fieldProxy != nullptr)
        fieldProxy->XcopyTo (target->XcreateFieldProxy());

    target->definedBytes.reset();
    target->hasDefinedValue = false;
    target->definedText = {};
    // Works because the target already has the source's data type, which XparseDefinedValue reads.
    if (definedText.isNotEmpty())
        target->XparseDefinedValue (definedText);
}

// --- editing --------------------------------------------------------------------------------------

bool XGenericMessageField::XvalidateValue (const juce::String& text, juce::String& message) const
{
    return XGenericValueChecks::XcheckFieldValue (dataType, text, message);
}

// Sets the width first and then remakes the defined value, as its bytes were in the form of the
// old type. Callers that want another width must call XsetWidth afterwards.
void XGenericMessageField::XsetDataType (int fieldDataType)
{
    dataType = fieldDataType;
    const auto fixed = [this] (int bytes)
    {
        width = bytes;
        fixedWidth = true;
    };
    switch (fieldDataType)
    {
        // For the binary and text types 1 is just a starting width, which XsetWidth can change.
        case X_FIELD_BINARY: case X_FIELD_UINT8: case X_FIELD_INT8:
        case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
        case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_ASCII_DOUBLE: case X_FIELD_ASCII_INT32:
        case X_FIELD_YV_BYTE: case X_FIELD_YV_DEVICE_ID:
            fixed (1);
            break;
        case X_FIELD_UINT16: case X_FIELD_INT16:
            fixed (2);
            break;
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_FLOAT: case X_FIELD_YV_INT:
            fixed (4);
            break;
        case X_FIELD_UINT64: case X_FIELD_INT64: case X_FIELD_DOUBLE:
            fixed (8);
            break;
        // The words differ in length ("TRUE" has four characters, "FALSE" five), so these types
        // get a variable width.
        case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO: case X_FIELD_BOOL_ON_OFF:
            width = -1;
            fixedWidth = false;
            break;
        case X_FIELD_CHECKSUM:
            // Clears the defined flag too, so the code after the switch returns early for a
            // checksum field.
            xsetRoles (0, false);
            xclearDefinedValue();
            // The width follows the CS_TYPE already set, so XsetChecksumType has to be called
            // before this method: type 2 gives two bytes, types 0, 1 and 3 give one. With another
            // CS_TYPE the old width stays.
            if (checksumType == X_CS_NORMAL || checksumType == X_CS_YV || checksumType == X_CS_XOR)
                fixed (1);
            else if (checksumType == X_CS_CRC16)
                fixed (2);
            break;
        // Unknown and unlisted types keep the current width.
        default:
            break;
    }

    if (! hasDefinedValue)
    {
        xclearDefinedValue();
        return;
    }
    juce::String ignored;
    // A copy, since XparseDefinedValue takes its text by reference and assigns definedText itself.
    const auto text = definedText;
    // A text that the new type's check refuses is replaced by "0". For a type that gives no bytes,
    // such as the YV types, the parse clears the flag and the text instead.
    XparseDefinedValue (XvalidateValue (text, ignored) ? text : juce::String ("0"));
}

// Sets each role flag from its bit, so roles not named are switched off; bits can be combined. It
// touches the defined flag but neither text nor bytes, so a caller that drops the defined role
// must also call xclearDefinedValue.
void XGenericMessageField::xsetRoles (int roles, bool validateValue)
{
    isKey = (roles & XROLE_KEY) != 0;
    isDeviceKey = (roles & XROLE_DEVICE_KEY) != 0;
    isValue = (roles & XROLE_VALUE) != 0;
    hasDefinedValue = (roles & XROLE_DEFINED) != 0;
    isProxy = (roles & XROLE_PROXY) != 0;
    isDynamicUDPPort = (roles & XROLE_UDP_PORT) != 0;
    isSequenceNumber = (roles & XROLE_SEQUENCE) != 0;
    validate = validateValue;
}

void XGenericMessageField::xclearDefinedValue()
{
    definedBytes.reset();
    hasDefinedValue = false;
    definedText = {};
}

// Not usable for the defined value role: the last step would take away the flag that the role has
// just set.
void XGenericMessageField::xsetSourceRole (int role)
{
    xsetRoles (role, false);
    // Type 100 marks the message's checksum field when a description is loaded, so a field with
    // another source must not keep it.
    if (dataType == X_FIELD_CHECKSUM)
        dataType = X_FIELD_UNKNOW_TYPE;   // its WIDTH stays
    xclearDefinedValue();
}

void XGenericMessageField::XsetAsKey() { xsetSourceRole (XROLE_KEY); }
void XGenericMessageField::XsetAsDeviceKey() { xsetSourceRole (XROLE_DEVICE_KEY); }
void XGenericMessageField::XsetAsValue() { xsetSourceRole (XROLE_VALUE); }
void XGenericMessageField::XsetAsProxy() { xsetSourceRole (XROLE_PROXY); }
void XGenericMessageField::XsetAsDynamicUDPPort() { xsetSourceRole (XROLE_UDP_PORT); }
void XGenericMessageField::XsetAsSequenceNumber() { xsetSourceRole (XROLE_SEQUENCE); }

void XGenericMessageField::XsetAsDefinedValue()
{
    const bool wasChecksum = dataType == X_FIELD_CHECKSUM;
    xsetRoles (XROLE_DEFINED, false);
    // A field that had no text before gets one from XparseDefinedValue, which the caller runs
    // afterwards.
    if (! wasChecksum)
        return;   // text and bytes as they were
    // A checksum field has no defined text: it becomes a one-byte binary
    // field defined as 0.
    xclearDefinedValue();
    // The flag is off at this point, so XsetDataType only sets the type and a width of 1.
    // XparseDefinedValue then needs that type, and it turns the flag on again when it has bytes.
    XsetDataType (X_FIELD_BINARY);
    XparseDefinedValue ("0");
}

void XGenericMessageField::XsetAsChecksum()
{
    xsetRoles (0, false);
    // A field that is already the checksum field skips this and keeps its width, even one set by
    // hand. A field that becomes one gets its width from CS_TYPE, two bytes for type 2.
    if (dataType != X_FIELD_CHECKSUM)
        XsetDataType (X_FIELD_CHECKSUM);
    xclearDefinedValue();
}

void XGenericMessageField::XsetAsValidatedDefinedValue()
{
    // Two roles at once, 8 + 64 = 72: the field is a sequence number and has a defined value,
    // whose text and bytes stay as they were.
    xsetRoles (XROLE_DEFINED | XROLE_SEQUENCE, true);
}

void XGenericMessageField::XsetAsReceivedSequenceNumber()
{
    xsetRoles (XROLE_SEQUENCE, false);
    // Without this the old text would remain and be saved as DEFINED_V, which would bring the
    // defined value back on the next load.
    xclearDefinedValue();
}

void XGenericMessageField::XsetTerminator (juce::uint8 terminator, bool readFlag, bool writeFlag)
{
    termByte = terminator;
    readTerm = readFlag;
    // Reading wins when both flags are given: true and true leave READ_TERM on and WRITE_TERM off.
    // XsetReadTerm and XsetWriteTerm do not keep this rule, as they set one flag each.
    writeTerm = readFlag ? false : writeFlag;
}
