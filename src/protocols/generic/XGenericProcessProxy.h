#pragma once
#include "core/Juce.h"
#include "protocols/generic/XGenericHardcodedKeyValues.h"

class XGenericParamDefinition;

// How one value of a received message becomes a parameter value (element
// PROCESS_PROXY, a child of an incoming MSG): which fields give the key values
// of the parameter id, which field gives the value, how the value is masked
// and shifted, which key values are fixed, and whether a parameter proxy may
// be made for a key no control uses.
//
// Key fields: one entry per key value of the parameter id, naming the message
// field (by position) that carries it, or a negative number when the key is
// not taken from a field (it then keeps the parameter id's own value, unless
// a hard-coded value with that key number is given).
//
// PROCESS_PROXY: ID (absent -1; the message then replaces its low 8 bits by
// the element's position among the MSG's children, and only those 8 bits are
// written), KEY_FIELDS (decimal numbers separated by blanks, carriage returns,
// line feeds or tabs; an empty piece reads as 0), VALUE_FIELD (absent -1),
// CREATE_PROXY_IF_NEEDED (flag), VALUE_BIT_MASK (hex, low 8 bits; 0 means no
// masking), VALUE_BIT_SHIFT (decimal, low 8 bits; applied only with a mask);
// HARDCODE_PARAM_ID children (see XGenericHardcodedKeyValues: the width is the
// byte count of the value text).
//
// A new one has every list empty and every value 0.
class XGenericProcessProxy : public XGenericHardcodedKeyValues
{
public:
    XGenericProcessProxy() = default;

    // Reads the element (what it held before is kept: call on a new one).
    // Always true.
    bool XloadXML (const juce::XmlElement& element);

    // PROCESS_PROXY with ID (low 8 bits), KEY_FIELDS, VALUE_FIELD, then
    // VALUE_BIT_MASK ("0x" and two lower-case hex digits) only when not 0,
    // VALUE_BIT_SHIFT only when not 0, CREATE_PROXY_IF_NEEDED only when set;
    // the hard-coded entries; a line feed before the end tag only when there
    // was an entry. False at the first write the stream refuses.
    bool XwriteXML (juce::OutputStream& stream) const;

    // The target becomes an equal copy (the whole 32-bit id, fresh byte
    // arrays); nothing when it is null.
    void XcopyTo (XGenericProcessProxy* target) const;

    // Sets the low 8 bits of the id (the message's position counter).
    void XsetIDByte (int position) { id = (int) (((juce::uint32) id & ~0xffu) | ((juce::uint32) position & 0xffu)); }

    int XgetID() const { return id; }
    int XgetValueField() const { return valueField; }
    bool XgetCreateProxyIfNeeded() const { return createProxyIfNeeded; }
    juce::uint8 XgetValueBitMask() const { return valueBitMask; }
    juce::uint8 XgetValueBitShift() const { return valueBitShift; }

    // --- key fields ----------------------------------------------------------------------------
    int XgetKeyFieldCount() const { return xkeyFields.size(); }
    // The field of a key, or -1 for a key number out of range.
    int XgetKeyField (int keyNumber) const;
    const juce::Array<int>& XgetKeyFields() const { return xkeyFields; }
    // Appends the field of the next key, as the reader does for KEY_FIELDS.
    void XappendKeyField (int field);

    // Key k is afterwards taken neither from a field nor from a hard-coded
    // value: its key field becomes -1 and every hard-coded entry for k goes,
    // with its bytes; the other entries keep their order. False, changing
    // nothing, when k is not below the number of key fields.
    bool XclearKey (int keyNumber);

    // --- editing -----------------------------------------------------------------------------------
    // Key k comes from the field at the position: every hard-coded entry for
    // k goes. False, changing nothing, when k is not below the number of key
    // fields.
    bool XsetKeyField (int keyNumber, int fieldPosition);
    // Key k comes from a fixed value: its key field becomes -1 and the first
    // entry for k (or a new last one) takes the bytes of the text for the
    // type (XGenericXml::XtypedTextToBytes; an empty text gives no bytes).
    // False, changing nothing, when k is not below the number of key fields.
    bool XsetHardcodedKeyValue (int keyNumber, const juce::String& text, int fieldDataType);
    // The fixed value of key k as the editor shows it (the text types as
    // text, others as lower-case hex pairs), with its width and type. False,
    // the outputs untouched, when k is out of range, is taken from a field,
    // or has no entry.
    bool XgetHardcodedKeyValue (int keyNumber, juce::String& text, int& width, int& fieldDataType) const;
    // Makes the key field list as long as the number of key definitions (new
    // keys -1, none at all for 0 definitions) and drops the entries of key
    // numbers that no definition has.
    void XfitToKeyCount (const juce::OwnedArray<XGenericParamDefinition>& keyDefinitions);
    // The same for a number of key definitions.
    void XfitToKeyCount (int keyCount);

    // The builder's plain edits.
    void XsetID (int newId) { id = newId; }
    void XsetValueField (int field) { valueField = field; }
    void XsetValueBitMask (juce::uint8 mask) { valueBitMask = mask; }
    void XsetValueBitShift (juce::uint8 shift) { valueBitShift = shift; }
    void XsetCreateProxyIfNeeded (bool create) { createProxyIfNeeded = create; }
    // Key k's field entry alone becomes the given one (its hard-coded entries
    // stay); nothing when k is out of range.
    void XsetKeyFieldEntry (int keyNumber, int field);

private:
    int id = 0;
    juce::Array<int> xkeyFields;
    int valueField = 0;
    bool createProxyIfNeeded = false;
    juce::uint8 valueBitMask = 0;
    juce::uint8 valueBitShift = 0;
};
