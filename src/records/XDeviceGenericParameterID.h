#pragma once
#include "core/Juce.h"

// A store of typed values in one byte block, as a generic-protocol parameter
// id keeps them: the device values (this class) and the key values (a second
// store of the same layout inside XDSPGenericParameterID).
//
// Every value lies in a slot of a multiple of 4 bytes; slots follow each
// other from the start of the block in value order, so the position of value
// i is the start of the block plus the slot sizes of the values before it.
// Per value the store lists its type code, position, length and slot size.
// "used" is the sum of the slot sizes and never exceeds the capacity; bytes
// of a slot beyond the value's length are zero.
//
// The block starts at 128 bytes and grows in steps of 128 bytes, only when a
// value does not fit; it never shrinks. A position taken before an operation
// that may grow the block is stale afterwards, except the one handed to
// XensureCapacity. Only binary and text values change size after they were
// appended; changing a slot moves only the bytes behind it.
//
// Numbers are stored in the processor's (little-endian) byte order. No lock:
// the owning parameter id is used on one thread at a time.
class XDeviceGenericParameterID
{
public:
    // Value type codes; 0 and 14 mark the ends of the range and store nothing.
    enum XValueType
    {
        X_INVALID = 0,
        X_BINARY = 1,
        X_UINT8 = 2,
        X_UINT16 = 3,
        X_UINT32 = 4,
        X_UINT64 = 5,
        X_INT8 = 6,
        X_INT16 = 7,
        X_INT32 = 8,
        X_INT64 = 9,
        X_DOUBLE = 10,
        X_BOOL = 11,
        X_STRING = 12,
        X_FLOAT = 13,
        X_PARAM_TYPE_MAX = 14
    };

    // The block's size at construction and its growth step, in bytes.
    static constexpr juce::uint32 XBLOCK_STEP = 128;

    XDeviceGenericParameterID();
    ~XDeviceGenericParameterID();
    XDeviceGenericParameterID (const XDeviceGenericParameterID&) = delete;
    XDeviceGenericParameterID& operator= (const XDeviceGenericParameterID&) = delete;

    // --- appends: each writes its value behind the used bytes and answers its index --------
    // Binary bytes (none when 'bytes' is null or the count is not above 0).
    int XaddBytesValue (const void* bytes, int numBytes);
    int XaddUInt8Value (juce::uint8 value);
    int XaddUInt16Value (juce::uint16 value);
    int XaddUInt32Value (juce::uint32 value);
    int XaddUInt64Value (juce::uint64 value);
    int XaddInt8Value (juce::int8 value);
    int XaddInt16Value (juce::int16 value);
    int XaddInt32Value (juce::int32 value);
    int XaddInt64Value (juce::int64 value);
    int XaddDoubleValue (double value);
    // Stored as one byte, 0 or 1.
    int XaddBoolValue (bool value);
    // The text's UTF-8 bytes, without a terminating zero.
    int XaddStringValue (const juce::String& text);
    int XaddFloatValue (float value);

    // --- reading a value: false, the out-value untouched, when the index is not
    // below the value count or the value has another type ----------------------------------------
    // A binary value's position in the block and its length (valid until the
    // next change of the store).
    bool XgetBytesValue (int index, const juce::uint8*& start, int& length) const;
    bool XgetUInt8Value (int index, juce::uint8& value) const;
    bool XgetUInt16Value (int index, juce::uint16& value) const;
    bool XgetUInt32Value (int index, juce::uint32& value) const;
    bool XgetUInt64Value (int index, juce::uint64& value) const;
    bool XgetInt8Value (int index, juce::int8& value) const;
    bool XgetInt16Value (int index, juce::int16& value) const;
    bool XgetInt32Value (int index, juce::int32& value) const;
    bool XgetInt64Value (int index, juce::int64& value) const;
    bool XgetDoubleValue (int index, double& value) const;
    bool XgetBoolValue (int index, bool& value) const;
    // A new text from the stored UTF-8 bytes.
    bool XgetStringValue (int index, juce::String& text) const;
    bool XgetFloatValue (int index, float& value) const;

    // --- replacing a value: false, changing nothing, when the index is not
    // below the value count or the value has another type -----------------------------------------
    // Binary and text values take a slot of their new length (later values
    // move); the fixed-width types are overwritten in place.
    bool XsetBytesValue (int index, const void* bytes, int numBytes);
    bool XsetUInt8Value (int index, juce::uint8 value);
    bool XsetUInt16Value (int index, juce::uint16 value);
    bool XsetUInt32Value (int index, juce::uint32 value);
    bool XsetUInt64Value (int index, juce::uint64 value);
    bool XsetInt8Value (int index, juce::int8 value);
    bool XsetInt16Value (int index, juce::int16 value);
    bool XsetInt32Value (int index, juce::int32 value);
    bool XsetInt64Value (int index, juce::int64 value);
    bool XsetDoubleValue (int index, double value);
    bool XsetBoolValue (int index, bool value);
    bool XsetStringValue (int index, const juce::String& text);
    bool XsetFloatValue (int index, float value);

    // --- values as texts (the V attribute of DEV_ATTR and KEY_ATTR) ----------------------------
    // By type: binary as two-digit lower-case hex pairs separated by single
    // blanks; the integers in decimal; double and float in the framework's
    // default number text (six significant digits); bool "TRUE" or "FALSE";
    // text as stored. Empty for any other type and outside the range.
    juce::String XgetValueText (int index) const;
    // Appends a value of the type read from such a text and answers its index:
    // binary by XhexByteTextToBytes; the integers as decimal (leading blanks
    // and a sign allowed, up to the first other character), their low 8, 16,
    // 32 or 64 bits kept; double and float as the leading number of the text
    // (XreadLeadingDouble: the framework's own reading overflows on a long
    // exponent); bool true only for "TRUE"; text as its UTF-8 bytes. An empty
    // binary or text value, and every other type code, gives a value of that
    // code without bytes, so that every text gives exactly one value.
    int XappendValueFromText (int typeCode, const juce::String& text);
    // The bytes of a hex byte text: cut at every blank, carriage return, line
    // feed and tab (two in a row, or one at the end, give an empty piece);
    // each piece's hex digits accumulate, other characters are skipped, and
    // the low 8 bits are one byte (an empty piece gives 0). An empty text
    // gives no bytes. The one reading of such texts in every protocol record.
    static juce::MemoryBlock XhexByteTextToBytes (const juce::String& text);

    // --- XML: one DEV_ATTR child per value ------------------------------------------------------
    // Per value in index order: a line feed, "<DEV_ATTR ", then " T=" with the
    // type code and " V=" with the value text (escaped), both quoted, then
    // "> </DEV_ATTR>". False at the first write the stream refuses; an empty
    // store writes nothing.
    bool XwriteXML (juce::OutputStream& out) const;
    // Replaces the values by those of the parent's DEV_ATTR children in
    // document order (T decimal, absent 0; V absent empty), one value per
    // child as XappendValueFromText gives it; other children are skipped.
    // Always true.
    bool XloadXML (const juce::XmlElement& parent);

    // Forgets every value; the block and its capacity stay.
    void Xclear();
    // Takes the other store's values: a block of its capacity with its bytes,
    // its lists, and positions in this store's own block. Null changes nothing.
    void XcopyFrom (const XDeviceGenericParameterID* other);

    // Makes room for that many further bytes: when they do not fit behind the
    // used bytes, the block grows by 128 bytes as often as needed, the used
    // bytes and every value's position move to the new block, and 'position'
    // (a position in the old block) moves to the same offset in the new one.
    void XensureCapacity (juce::uint32 numBytes, juce::uint8*& position);

    // --- the store as it stands ----------------------------------------------------------------
    int XgetValueCount() const { return xvalueCount; }
    juce::uint32 XgetCapacity() const { return xcapacity; }
    juce::uint32 XgetUsedBytes() const { return xused; }
    const juce::uint8* XgetBlock() const { return xblock.get(); }
    // Per value; -1 (type, length, slot) or null (position) outside the range.
    int XgetValueType (int index) const;
    const juce::uint8* XgetValuePosition (int index) const;
    int XgetValueLength (int index) const;
    int XgetValueSlotSize (int index) const;

    // The slot size of a length: rounded up to a multiple of 4.
    static int XslotSizeOf (int length);

protected:
    // Changes the slot of value 'index' from 'slotSize' to 'newSlotSize':
    // the bytes behind the slot move, used and the later positions follow;
    // the block grows first when needed. Nothing when the index is not below
    // the value count or the sizes are equal. The value's own length, slot
    // size and bytes are the caller's to store afterwards.
    void xresizeValueSlot (juce::uint32 index, int slotSize, int newSlotSize);

    // Appends a value of the type with these bytes in a slot of its own size.
    int xappendValue (int typeCode, const void* bytes, int numBytes, int slotSize);
    // Replaces a binary or text value's bytes.
    bool xreplaceSizedValue (int index, int typeCode, const void* bytes, int numBytes);
    // The value's bytes when it is of that type and that length, else null.
    const juce::uint8* xfixedValue (int index, int typeCode, int length) const;
    template <typename T>
    bool xreadFixed (int index, int typeCode, T& value) const;
    template <typename T>
    bool xwriteFixed (int index, int typeCode, T value);
    // Sets every position from the slot sizes, for the block as it is.
    void xrebuildPositions();

    juce::HeapBlock<juce::uint8> xblock;
    juce::uint32 xcapacity = XBLOCK_STEP;
    juce::uint32 xused = 0;
    juce::Array<int> xvalueTypes;
    juce::Array<juce::uint8*> xvaluePositions;
    juce::Array<int> xvalueLengths;
    juce::Array<int> xslotSizes;
    int xvalueCount = 0;
};
