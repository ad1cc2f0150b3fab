#pragma once
#include "core/Juce.h"
#include "protocols/generic/XGenericFieldProxy.h"
#include <memory>

class XGenericStringToValueTable;

// One field of a generic protocol message (element FIELD): where its value
// comes from (a key or device value of the parameter id, the parameter's
// value, the proxy values, the system's UDP port, a running sequence
// number, or its defined value), its width and byte order, its terminator,
// its data type and its part in the checksum.
//
// FIELD attributes (absent value): ID (0, low 8 bits), IS_KEY, IS_DEVICE_KEY,
// IS_VALUE, IS_PROXY, IS_DYNAMIC_UDP_PORT, IS_SEQUENCE_NUMBER (flags),
// PARAM_NUM (-1, a signed byte: 128 to 255 read as negative), WIDTH (-1; 0 or
// less means variable width), BYTE_ORDER_LE, WRITE_TERM, READ_TERM (flags),
// TERM_BYTE (hex, low 8 bits), STR_FORMAT (text), FIELD_D_TYPE (1000),
// VALUE_NUM_DEC (0), CS_REQ (flag), CS_TYPE (0; a field in the checksum
// without one takes its message's checksum field's type), VALIDATE (flag),
// STRING_LOOKUP_TABLE (-1), DEFINED_V (text); one FIELD_PROXY child, read
// only with IS_PROXY.
//
// The defined value is kept as its text and as bytes in the form of the data
// type (numbers in the processor's byte order); a field has a defined value
// exactly when there are bytes. The string table link is set by the
// description that holds the field.
class XGenericMessageField
{
public:
    // FIELD_D_TYPE codes.
    enum XFieldDataType
    {
        X_FIELD_BINARY = 0,
        X_FIELD_UINT8 = 10,
        X_FIELD_UINT16 = 11,
        X_FIELD_UINT32 = 12,
        X_FIELD_UINT64 = 13,
        X_FIELD_INT8 = 14,
        X_FIELD_INT16 = 15,
        X_FIELD_INT32 = 16,
        X_FIELD_INT64 = 17,
        X_FIELD_DOUBLE = 18,
        X_FIELD_FLOAT = 19,
        X_FIELD_BOOL_TRUE_FALSE = 20,
        X_FIELD_BOOL_YES_NO = 21,
        X_FIELD_BOOL_ON_OFF = 22,
        X_FIELD_ASCII = 30,
        X_FIELD_QUOTED_ASCII = 31,
        X_FIELD_DOUBLE_QUOTED_ASCII = 32,
        X_FIELD_ASCII_HEX_BYTE = 33,
        X_FIELD_ASCII_DOUBLE = 34,
        X_FIELD_ASCII_INT32 = 35,
        X_FIELD_YV_INT = 40,
        X_FIELD_YV_BYTE = 41,
        X_FIELD_YV_DEVICE_ID = 42,
        X_FIELD_CHECKSUM = 100,
        X_FIELD_UNKNOW_TYPE = 1000
    };

    // CS_TYPE codes.
    enum XChecksumType
    {
        X_CS_NORMAL = 0,
        X_CS_YV = 1,
        X_CS_CRC16 = 2,
        X_CS_XOR = 3
    };

    // ID 0, no flags, PARAM_NUM -1, fixed width 1, TERM_BYTE 0, type 1000,
    // STRING_LOOKUP_TABLE -1, no field proxy, no defined value.
    XGenericMessageField() = default;
    ~XGenericMessageField();

    // Reads the attributes, the defined value and (with IS_PROXY) the first
    // FIELD_PROXY child; call on a new field. The string table link stays
    // empty. Always true.
    bool XloadXML (const juce::XmlElement& element);

    // FIELD with its attributes, each under its condition (see the .cpp),
    // then the field proxy when IS_PROXY is set and there is one, then
    // "</FIELD>" on the same line. False at the first write the stream refuses.
    bool XwriteXML (juce::OutputStream& stream) const;

    // Every attribute, a copy of the field proxy, the defined value made again
    // from its text; the target's string table link is cleared. Nothing when
    // the target is null.
    void XcopyTo (XGenericMessageField* target) const;

    // Replaces the defined value by the bytes the text gives for the data type
    // (none for the checksum, the YV and unknown types and for an empty
    // binary text); with bytes the text is kept and the field has a defined
    // value, without them the text is emptied.
    void XparseDefinedValue (const juce::String& text);

    // Frees any field proxy and gives the field a new empty one.
    XGenericFieldProxy* XcreateFieldProxy();

    // Links the string table of STRING_LOOKUP_TABLE among the description's
    // tables (none for a negative id or one without table).
    void XresolveStringLookupTable (const juce::HashMap<int, XGenericStringToValueTable*>& stringTables);

    // --- editing -----------------------------------------------------------------------------------
    // Checks a value text against FIELD_D_TYPE; on false the message says
    // why (XGenericValueChecks::XcheckFieldValue).
    bool XvalidateValue (const juce::String& text, juce::String& message) const;

    // A new FIELD_D_TYPE with the WIDTH and fixed width it implies (100 makes
    // the field the checksum field first, its width by CS_TYPE); the defined
    // value is made again for the new type, from "0" when its text does not
    // pass the new type's check.
    void XsetDataType (int fieldDataType);

    // Where the field's value comes from. Each sets its role flags and
    // VALIDATE (the others cleared), then turns a checksum field into an
    // unknown-type field (or a binary one, for the defined value), then
    // clears the defined value unless the role keeps it. PARAM_NUM, WIDTH,
    // the terminator and the field proxy stay.
    void XsetAsKey();
    void XsetAsDeviceKey();
    void XsetAsValue();
    void XsetAsDefinedValue();
    void XsetAsProxy();
    void XsetAsDynamicUDPPort();
    void XsetAsSequenceNumber();
    void XsetAsChecksum();
    void XsetAsValidatedDefinedValue();
    void XsetAsReceivedSequenceNumber();

    // TERM_BYTE becomes the byte; with the read flag READ_TERM is on and
    // WRITE_TERM off, otherwise READ_TERM is off and WRITE_TERM takes the
    // write flag.
    void XsetTerminator (juce::uint8 terminator, bool readFlag, bool writeFlag);

    // ID (low 8 bits).
    void XsetID (int newId) { id = (juce::uint8) (newId & 0xff); }
    // The plain attributes, as given (PARAM_NUM keeps its low 8 bits, signed).
    void XsetParamNum (int number) { paramNum = (juce::int8) number; }
    // WIDTH and whether it is fixed.
    void XsetWidth (int newWidth, bool fixed) { width = newWidth; fixedWidth = fixed; }
    void XsetByteOrderLE (bool littleEndian) { byteOrderLE = littleEndian; }
    void XsetInChecksum (bool included) { inChecksum = included; }
    // CS_TYPE: what the field's bytes feed (and, on the checksum field, what
    // it holds); the width of a checksum field stays.
    void XsetChecksumType (int type) { checksumType = type; }
    void XsetReadTerm (bool on) { readTerm = on; }
    void XsetWriteTerm (bool on) { writeTerm = on; }
    void XsetStringFormat (const juce::String& format) { stringFormat = format; }
    // STRING_LOOKUP_TABLE; the table link is made again by the description.
    void XsetStringTableID (int tableId) { stringTableId = tableId; stringTable = nullptr; }

    juce::uint8 XgetID() const { return id; }
    bool XisKey() const { return isKey; }
    bool XisDeviceKey() const { return isDeviceKey; }
    bool XisValue() const { return isValue; }
    bool XhasDefinedValue() const { return hasDefinedValue; }
    bool XisProxy() const { return isProxy; }
    bool XisDynamicUDPPort() const { return isDynamicUDPPort; }
    bool XisSequenceNumber() const { return isSequenceNumber; }
    juce::int8 XgetParamNum() const { return paramNum; }
    bool XisFixedWidth() const { return fixedWidth; }
    int XgetWidth() const { return width; }
    bool XisByteOrderLE() const { return byteOrderLE; }
    bool XgetWriteTerm() const { return writeTerm; }
    bool XgetReadTerm() const { return readTerm; }
    juce::uint8 XgetTermByte() const { return termByte; }
    const juce::String& XgetStringFormat() const { return stringFormat; }
    int XgetDataType() const { return dataType; }
    int XgetValueNumDecimals() const { return valueNumDecimals; }
    bool XisInChecksum() const { return inChecksum; }
    int XgetChecksumType() const { return checksumType; }
    bool XgetValidate() const { return validate; }
    int XgetStringTableID() const { return stringTableId; }
    const XGenericStringToValueTable* XgetStringTable() const { return stringTable; }
    const XGenericFieldProxy* XgetFieldProxy() const { return fieldProxy.get(); }
    const juce::String& XgetDefinedText() const { return definedText; }
    const juce::MemoryBlock& XgetDefinedBytes() const { return definedBytes; }

private:
    // The role flags bit by bit, then VALIDATE.
    enum XRole
    {
        XROLE_KEY = 1,
        XROLE_DEVICE_KEY = 2,
        XROLE_VALUE = 4,
        XROLE_DEFINED = 8,
        XROLE_PROXY = 16,
        XROLE_UDP_PORT = 32,
        XROLE_SEQUENCE = 64
    };
    void xsetRoles (int roles, bool validateValue);
    // Frees the bytes, clears the flag and empties DEFINED_V.
    void xclearDefinedValue();
    // A role of the data source list other than the defined value: a
    // checksum field becomes an unknown-type field; no defined value.
    void xsetSourceRole (int role);

    juce::uint8 id = 0;
    bool isKey = false;
    bool isDeviceKey = false;
    bool isValue = false;
    bool hasDefinedValue = false;
    bool isProxy = false;
    bool isDynamicUDPPort = false;
    bool isSequenceNumber = false;
    juce::int8 paramNum = -1;
    bool fixedWidth = true;
    int width = 1;
    bool byteOrderLE = false;
    bool writeTerm = false;
    bool readTerm = false;
    juce::uint8 termByte = 0;
    juce::String stringFormat;
    int dataType = X_FIELD_UNKNOW_TYPE;
    int valueNumDecimals = 0;
    bool inChecksum = false;
    int checksumType = X_CS_NORMAL;
    bool validate = false;
    int stringTableId = -1;
    const XGenericStringToValueTable* stringTable = nullptr;
    std::unique_ptr<XGenericFieldProxy> fieldProxy;
    juce::String definedText;
    juce::MemoryBlock definedBytes;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessageField)
};
