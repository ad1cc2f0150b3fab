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

    // --- replacing a binary or text value (the slot follows the new length) ------------------
    // False, changing nothing, when the index is not below the value count or
    // the value has another type.
    bool XsetBytesValue (int index, const void* bytes, int numBytes);
    bool XsetStringValue (int index, const juce::String& text);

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
