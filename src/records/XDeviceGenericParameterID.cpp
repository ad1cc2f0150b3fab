/*
 * Keeps a list of typed values in one growing memory block, each in a slot padded with zeros to a
 * multiple of 4 bytes. Parallel arrays hold the type code, position, length and slot size under
 * the value's index, and the slots lie back to back in index order. The positions are raw pointers
 * into the block, so whatever moves bytes or replaces the block must also correct them. Typed
 * setters and getters work only on a value of the same type code. The text conversions at the end
 * carry the values to and from DEV_ATTR elements.
 */
#include "records/XDeviceGenericParameterID.h"
#include "core/util/XUtility.h"
#include "records/XRecordAttributes.h"
#include "core/util/XUtilityText.h"
#include <cstdint>
#include <cstring>
#include <new>

namespace
{
    constexpr int kSmallSlot = 4;
    constexpr int kWideSlot = 8;

    // Slot size of a fixed-size value: types of 1, 2 and 4 bytes take 4, the 8-byte ones take 8.
    template <typename T>
    int slotOf()
    {
        return sizeof (T) <= 4 ? kSmallSlot : kWideSlot;
    }

    // A decimal integer as C reads one: leading blanks, one sign, the digits up
    // to the first other character (none: 0); the low 64 bits of the result.
    juce::uint64 decimalOf (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        if (*p == '+')
        {
            ++p;
            // Only one sign is allowed, so "+-5" reads 0 instead of being passed on with its
            // minus.
            if (*p == '-')
                return 0;
        }
        return XRecordAttributes::XreadDecimalText (juce::String (p));
    }
}

XDeviceGenericParameterID::XDeviceGenericParameterID()
    : xblock (XBLOCK_STEP, true)
{
}

XDeviceGenericParameterID::~XDeviceGenericParameterID() = default;

// Rounds a length up to the next multiple of 4: 4 stays 4, 5 becomes 8. An empty value takes no
// room at all.
int XDeviceGenericParameterID::XslotSizeOf (int length)
{
    if (length <= 0)
        return 0;
    return (int) (((juce::uint32) length + 3u) & ~3u);
}

// --- room and slots --------------------------------------------------------------------------

void XDeviceGenericParameterID::XensureCapacity (juce::uint32 numBytes, juce::uint8*& position)
{
    // Added in 64 bits, so the sum cannot wrap around and pass for a small need.
    const juce::uint64 needed = (juce::uint64) xused + numBytes;
    if (needed <= xcapacity)
        return;

    juce::uint64 capacity = xcapacity;
    // Grows in whole steps until the need fits, so a run of small appends seldom reallocates.
    while (capacity < needed)
        capacity += XBLOCK_STEP;
    // The capacity is kept in 32 bits. Throwing here, before anything has changed, leaves the
    // store as it was.
    if (capacity > 0xFFFFFFFFull)
        throw std::bad_alloc();

    juce::HeapBlock<juce::uint8> block ((size_t) capacity, true);
    std::memcpy (block.get(), xblock.get(), xused);

    // The caller's position is measured against the old block before the swap, because that block
    // is freed when this method returns. The upper bound is inclusive: an append to a full block
    // passes the address just past its end, and that must be carried over as well.
    const auto oldStart = reinterpret_cast<std::uintptr_t> (xblock.get());
    const auto at = reinterpret_cast<std::uintptr_t> (position);
    const bool positionInBlock = position != nullptr && at >= oldStart && at <= oldStart + xcapacity;

    xblock.swapWith (block);
    xcapacity = (juce::uint32) capacity;
    // The stored positions still point into the old block at this point.
    xrebuildPositions();
    // Same offset, new block. A position that was null or outside the old block is left alone.
    if (positionInBlock)
        position = xblock.get() + (at - oldStart);
}

// Derives each position from the running sum of the slot sizes before it: slots of 4, 8 and 4
// bytes start at offsets 0, 4 and 12. This holds only while the slot sizes describe the bytes as
// they lie in the block now.
void XDeviceGenericParameterID::xrebuildPositions()
{
    juce::uint32 offset = 0;
    for (int i = 0; i < xvalueCount; ++i)
    {
        xvaluePositions.set (i, xblock.get() + offset);
        offset += (juce::uint32) xslotSizes[i];
    }
}

// Makes one slot smaller or larger by moving everything behind it, then corrects the used size and
// the later positions. The entry in the slot size array is left to the caller, who must set it
// afterwards: growing the block rebuilds the positions from the old sizes, and the shift below
// counts on that.
void XDeviceGenericParameterID::xresizeValueSlot (juce::uint32 index, int slotSize, int newSlotSize)
{
    if (index >= (juce::uint32) xvalueCount || newSlotSize == slotSize)
        return;

    const int i = (int) index;
    juce::uint8* p = xvaluePositions[i];
    const juce::uint8* end = xblock.get() + xused;
    const juce::uint8* tailStart = p + slotSize;
    // Kept as a byte count rather than a pointer, so it stays valid if the block is replaced
    // below.
    const size_t tail = tailStart < end ? (size_t) (end - tailStart) : 0;

    if (newSlotSize < slotSize)
    {
        // Slots of 8 and 4 bytes with the first cut to 4: the 4 tail bytes move from offset 8 to
        // 4, the used size falls from 12 to 8 and the second position moves back by 4.
        const int d = slotSize - newSlotSize;
        // Source and destination can overlap, which rules out memcpy.
        if (tail > 0)
            std::memmove (p + newSlotSize, p + slotSize, tail);
        xused -= (juce::uint32) d;
        for (int j = i + 1; j < xvalueCount; ++j)
            xvaluePositions.set (j, xvaluePositions[j] - d);
        return;
    }

    const int d = newSlotSize - slotSize;
    // Room must exist before the tail moves up. The call also rebases p when it replaces the
    // block.
    if ((juce::uint64) xused + (juce::uint32) d > xcapacity)
        XensureCapacity ((juce::uint32) d, p);
    if (tail > 0)
        std::memmove (p + newSlotSize, p + slotSize, tail);
    xused += (juce::uint32) d;
    // Positions up to the resized value keep their place; those behind it move with the tail.
    for (int j = i + 1; j < xvalueCount; ++j)
        xvaluePositions.set (j, xvaluePositions[j] + d);
}

// --- appends ------------------------------------------------------------------------------------

int XDeviceGenericParameterID::xappendValue (int typeCode, const void* bytes, int numBytes, int slotSize)
{
    // A null source counts as an empty value, whatever length came with it.
    if (bytes == nullptr || numBytes < 0)
        numBytes = 0;
    // The new slot starts at the end of the used bytes. The position is passed by reference
    // because growing the block changes it.
    juce::uint8* position = xblock.get() + xused;
    XensureCapacity ((juce::uint32) slotSize, position);
    if (numBytes > 0)
        std::memcpy (position, bytes, (size_t) numBytes);
    // The padding is cleared explicitly, since the block can still hold bytes from before an
    // Xclear or a shrink. A 5-byte text in an 8-byte slot gets 3 zeros.
    if (slotSize > numBytes)
        std::memset (position + numBytes, 0, (size_t) (slotSize - numBytes));

    // All four arrays get one entry each, so an index means the same value in every one of them.
    xvalueTypes.add (typeCode);
    xvaluePositions.add (position);
    xvalueLengths.add (numBytes);
    xslotSizes.add (slotSize);
    xused += (juce::uint32) slotSize;
    // Answers the index of the new value, which is the count before the increment.
    return xvalueCount++;
}

// An empty value gets a slot of 0 bytes, so its position is the same as that of the value added
// next.
int XDeviceGenericParameterID::XaddBytesValue (const void* bytes, int numBytes)
{
    const int length = bytes != nullptr && numBytes > 0 ? numBytes : 0;
    return xappendValue (X_BINARY, bytes, length, XslotSizeOf (length));
}

// The fixed-size values are stored in the machine's own byte order, with their exact size as
// length; the typed getters and setters below insist on that length.
int XDeviceGenericParameterID::XaddUInt8Value (juce::uint8 value) { return xappendValue (X_UINT8, &value, sizeof (value), slotOf<juce::uint8>()); }
int XDeviceGenericParameterID::XaddUInt16Value (juce::uint16 value) { return xappendValue (X_UINT16, &value, sizeof (value), slotOf<juce::uint16>()); }
int XDeviceGenericParameterID::XaddUInt32Value (juce::uint32 value) { return xappendValue (X_UINT32, &value, sizeof (value), slotOf<juce::uint32>()); }
int XDeviceGenericParameterID::XaddUInt64Value (juce::uint64 value) { return xappendValue (X_UINT64, &value, sizeof (value), slotOf<juce::uint64>()); }
int XDeviceGenericParameterID::XaddInt8Value (juce::int8 value) { return xappendValue (X_INT8, &value, sizeof (value), slotOf<juce::int8>()); }
int XDeviceGenericParameterID::XaddInt16Value (juce::int16 value) { return xappendValue (X_INT16, &value, sizeof (value), slotOf<juce::int16>()); }
int XDeviceGenericParameterID::XaddInt32Value (juce::int32 value) { return xappendValue (X_INT32, &value, sizeof (value), slotOf<juce::int32>()); }
int XDeviceGenericParameterID::XaddInt64Value (juce::int64 value) { return xappendValue (X_INT64, &value, sizeof (value), slotOf<juce::int64>()); }
int XDeviceGenericParameterID::XaddDoubleValue (double value) { return xappendValue (X_DOUBLE, &value, sizeof (value), slotOf<double>()); }
int XDeviceGenericParameterID::XaddFloatValue (float value) { return xappendValue (X_FLOAT, &value, sizeof (value), slotOf<float>()); }

int XDeviceGenericParameterID::XaddBoolValue (bool value)
{
    // Stored as one byte of 0 or 1, the form XgetBoolValue and XsetBoolValue expect.
    const juce::uint8 byte = value ? 1 : 0;
    return xappendValue (X_BOOL, &byte, 1, kSmallSlot);
}

int XDeviceGenericParameterID::XaddStringValue (const juce::String& text)
{
    // Counts UTF-8 bytes, not characters, and leaves out the terminator: "Gain" has length 4 and
    // fills a 4-byte slot. Readers must therefore go by the length.
    const int length = (int) text.getNumBytesAsUTF8();
    return xappendValue (X_STRING, text.toRawUTF8(), length, XslotSizeOf (length));
}

// --- replacing -------------------------------------------------------------------------------------

bool XDeviceGenericParameterID::xreplaceSizedValue (int index, int typeCode, const void* bytes, int numBytes)
{
    // A value keeps the type it was added with; another type code is refused and nothing changes.
    if (index < 0 || index >= xvalueCount || xvalueTypes[index] != typeCode)
        return false;
    if (bytes == nullptr || numBytes < 0)
        numBytes = 0;

    const int newSlotSize = XslotSizeOf (numBytes);
    xresizeValueSlot ((juce::uint32) index, xslotSizes[index], newSlotSize);
    // Read only after the resize, which may have moved the value to a new block.
    juce::uint8* position = xvaluePositions[index];
    if (numBytes > 0)
        std::memcpy (position, bytes, (size_t) numBytes);
    if (newSlotSize > numBytes)
        std::memset (position + numBytes, 0, (size_t) (newSlotSize - numBytes));
    // Length and slot size are recorded last, because the resize needs the old slot size in the
    // array.
    xvalueLengths.set (index, numBytes);
    xslotSizes.set (index, newSlotSize);
    return true;
}

bool XDeviceGenericParameterID::XsetBytesValue (int index, const void* bytes, int numBytes)
{
    return xreplaceSizedValue (index, X_BINARY, bytes, numBytes);
}

bool XDeviceGenericParameterID::XsetStringValue (int index, const juce::String& text)
{
    return xreplaceSizedValue (index, X_STRING, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

// Finds a value of fixed size, or null unless index, type code and length all match. The length
// test guarantees that the copies in xreadFixed and xwriteFixed stay within the value.
const juce::uint8* XDeviceGenericParameterID::xfixedValue (int index, int typeCode, int length) const
{
    if (index < 0 || index >= xvalueCount || index >= xvalueTypes.size() || xvalueTypes[index] != typeCode
        || xvalueLengths[index] != length)
        return nullptr;
    return xvaluePositions[index];
}

// Copies the bytes instead of casting the pointer, because slots are aligned to 4 bytes only: an
// 8-byte number after one 4-byte slot starts at offset 4. On false the caller's variable is
// untouched.
template <typename T>
bool XDeviceGenericParameterID::xreadFixed (int index, int typeCode, T& value) const
{
    const auto* p = xfixedValue (index, typeCode, (int) sizeof (T));
    if (p == nullptr)
        return false;
    std::memcpy (&value, p, sizeof (T));
    return true;
}

template <typename T>
bool XDeviceGenericParameterID::xwriteFixed (int index, int typeCode, T value)
{
    // The block belongs to this object, which is not const here. The size stays the same, so no
    // slot moves and no position changes.
    auto* p = const_cast<juce::uint8*> (xfixedValue (index, typeCode, (int) sizeof (T)));
    if (p == nullptr)
        return false;
    std::memcpy (p, &value, sizeof (T));
    return true;
}

bool XDeviceGenericParameterID::XsetUInt8Value (int index, juce::uint8 value) { return xwriteFixed (index, X_UINT8, value); }
bool XDeviceGenericParameterID::XsetUInt16Value (int index, juce::uint16 value) { return xwriteFixed (index, X_UINT16, value); }
bool XDeviceGenericParameterID::XsetUInt32Value (int index, juce::uint32 value) { return xwriteFixed (index, X_UINT32, value); }
bool XDeviceGenericParameterID::XsetUInt64Value (int index, juce::uint64 value) { return xwriteFixed (index, X_UINT64, value); }
bool XDeviceGenericParameterID::XsetInt8Value (int index, juce::int8 value) { return xwriteFixed (index, X_INT8, value); }
bool XDeviceGenericParameterID::XsetInt16Value (int index, juce::int16 value) { return xwriteFixed (index, X_INT16, value); }
bool XDeviceGenericParameterID::XsetInt32Value (int index, juce::int32 value) { return xwriteFixed (index, X_INT32, value); }
bool XDeviceGenericParameterID::XsetInt64Value (int index, juce::int64 value) { return xwriteFixed (index, X_INT64, value); }
bool XDeviceGenericParameterID::XsetDoubleValue (int index, double value) { return xwriteFixed (index, X_DOUBLE, value); }
bool XDeviceGenericParameterID::XsetFloatValue (int index, float value) { return xwriteFixed (index, X_FLOAT, value); }
bool XDeviceGenericParameterID::XsetBoolValue (int index, bool value) { return xwriteFixed (index, X_BOOL, (juce::uint8) (value ? 1 : 0)); }

// --- reading values --------------------------------------------------------------------------------

bool XDeviceGenericParameterID::XgetBytesValue (int index, const juce::uint8*& start, int& length) const
{
    if (index < 0 || index >= xvalueCount || index >= xvalueTypes.size() || xvalueTypes[index] != X_BINARY)
        return false;
    // Hands out a pointer into the block, not a copy; a later append, resize or copy into this
    // store can make it stale. An empty value answers true with length 0, and its start must not
    // be read.
    start = xvaluePositions[index];
    length = xvalueLengths[index];
    return true;
}

bool XDeviceGenericParameterID::XgetStringValue (int index, juce::String& text) const
{
    if (index < 0 || index >= xvalueCount || index >= xvalueTypes.size() || xvalueTypes[index] != X_STRING)
        return false;
    const int length = xvalueLengths[index];
    text = length > 0 ? XUtilityText::XtextFromDeviceBytes (xvaluePositions[index], (size_t) length) : juce::String();
    return true;
}

bool XDeviceGenericParameterID::XgetUInt8Value (int index, juce::uint8& value) const { return xreadFixed (index, X_UINT8, value); }
bool XDeviceGenericParameterID::XgetUInt16Value (int index, juce::uint16& value) const { return xreadFixed (index, X_UINT16, value); }
bool XDeviceGenericParameterID::XgetUInt32Value (int index, juce::uint32& value) const { return xreadFixed (index, X_UINT32, value); }
bool XDeviceGenericParameterID::XgetUInt64Value (int index, juce::uint64& value) const { return xreadFixed (index, X_UINT64, value); }
bool XDeviceGenericParameterID::XgetInt8Value (int index, juce::int8& value) const { return xreadFixed (index, X_INT8, value); }
bool XDeviceGenericParameterID::XgetInt16Value (int index, juce::int16& value) const { return xreadFixed (index, X_INT16, value); }
bool XDeviceGenericParameterID::XgetInt32Value (int index, juce::int32& value) const { return xreadFixed (index, X_INT32, value); }
bool XDeviceGenericParameterID::XgetInt64Value (int index, juce::int64& value) const { return xreadFixed (index, X_INT64, value); }
bool XDeviceGenericParameterID::XgetDoubleValue (int index, double& value) const { return xreadFixed (index, X_DOUBLE, value); }
bool XDeviceGenericParameterID::XgetFloatValue (int index, float& value) const { return xreadFixed (index, X_FLOAT, value); }

// Any byte other than 0 reads as true; on a mismatch the caller's variable keeps its value.
bool XDeviceGenericParameterID::XgetBoolValue (int index, bool& value) const
{
    juce::uint8 byte = 0;
    if (! xreadFixed (index, X_BOOL, byte))
        return false;
    value = byte != 0;
    return true;
}

// --- whole store -------------------------------------------------------------------------------------

void XDeviceGenericParameterID::Xclear()
{
    // Only the bookkeeping is reset. The block and its capacity stay, so refilling the store needs
    // no new allocation until it outgrows them.
    xvalueTypes.clear();
    xvaluePositions.clear();
    xvalueLengths.clear();
    xslotSizes.clear();
    xvalueCount = 0;
    xused = 0;
}

void XDeviceGenericParameterID::XcopyFrom (const XDeviceGenericParameterID* other)
{
    if (other == nullptr || other == this)
        return;
    // The block takes the other's capacity even when that is smaller, so the used bytes are sure
    // to fit. The old contents are not needed.
    if (xcapacity != other->xcapacity)
    {
        xblock.allocate (other->xcapacity, true);
        xcapacity = other->xcapacity;
    }
    std::memcpy (xblock.get(), other->xblock.get(), other->xused);
    xused = other->xused;
    xvalueTypes = other->xvalueTypes;
    xvalueLengths = other->xvalueLengths;
    xslotSizes = other->xslotSizes;
    xvalueCount = other->xvalueCount;
    // The other store's positions point into its own block and cannot be copied. The array is
    // filled with null entries to the right count, then each is computed from the copied slot
    // sizes.
    xvaluePositions.clearQuick();
    xvaluePositions.insertMultiple (0, nullptr, xvalueCount);
    xrebuildPositions();
}

// --- reading the store -----------------------------------------------------------------------------------

int XDeviceGenericParameterID::XgetValueType (int index) const
{
    return index >= 0 && index < xvalueCount ? xvalueTypes[index] : -1;
}

// The pointer follows the same lifetime as the one from XgetBytesValue: it holds until the values
// move or the block is replaced.
const juce::uint8* XDeviceGenericParameterID::XgetValuePosition (int index) const
{
    return index >= 0 && index < xvalueCount ? xvaluePositions[index] : nullptr;
}

int XDeviceGenericParameterID::XgetValueLength (int index) const
{
    return index >= 0 && index < xvalueCount ? xvalueLengths[index] : -1;
}

int XDeviceGenericParameterID::XgetValueSlotSize (int index) const
{
    return index >= 0 && index < xvalueCount ? xslotSizes[index] : -1;
}

// --- value texts -------------------------------------------------------------------------------------------

juce::MemoryBlock XDeviceGenericParameterID::XhexByteTextToBytes (const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (text.isEmpty())
        return bytes;
    juce::uint32 value = 0;
    // The loop has no end condition because the terminator counts as a separator too: it closes
    // the last byte and then leaves. "0A ff" gives the bytes 0A and FF. Each further separator
    // closes a byte of its own, so two blanks in a row, or one at the end, add a 00.
    for (auto p = text.getCharPointer();; ++p)
    {
        const auto c = *p;
        if (c == 0 || c == ' ' || c == '\r' || c == '\n' || c == '\t')
        {
            const auto byte = (juce::uint8) (value & 0xFFu);
            bytes.append (&byte, 1);
            value = 0;
            if (c == 0)
                break;
            continue;
        }
        // Characters that are no hex digits are skipped, and of more than two digits the last two
        // count: "123" gives 23.
        const int digit = juce::CharacterFunctions::getHexDigitValue (c);
        if (digit >= 0)
            value = (value << 4) | (juce::uint32) digit;
    }
    return bytes;
}

juce::String XDeviceGenericParameterID::XgetValueText (int index) const
{
    const auto* p = XgetValuePosition (index);
    const int length = XgetValueLength (index);
    if (p == nullptr)
        return {};
    // The argument only supplies the type to read; its value is overwritten by the copied bytes.
    // Like xreadFixed, this works at offsets that are not aligned for the type.
    auto read = [p] (auto value) { std::memcpy (&value, p, sizeof (value)); return value; };
    switch (XgetValueType (index))
    {
        case X_BINARY:
            // Groups of one byte give text such as "0a ff", which XhexByteTextToBytes turns back
            // into the same bytes.
            return length > 0 ? juce::String::toHexString (p, length, 1).toLowerCase() : juce::String();
        case X_UINT8: return juce::String ((int) p[0]);
        case X_UINT16: return juce::String ((int) read (juce::uint16()));
        // Widened first, so that values above 2147483647 do not turn negative.
        case X_UINT32: return juce::String ((juce::uint64) read (juce::uint32()));
        case X_UINT64: return juce::String (read (juce::uint64()));
        case X_INT8: return juce::String ((int) (juce::int8) p[0]);
        case X_INT16: return juce::String ((int) read (juce::int16()));
        case X_INT32: return juce::String ((int) read (juce::int32()));
        case X_INT64: return juce::String (read (juce::int64()));
        case X_DOUBLE: return juce::String (read (double()));
        case X_BOOL: return p[0] != 0 ? "TRUE" : "FALSE";
        case X_STRING: return length > 0 ? XUtilityText::XtextFromDeviceBytes (p, (size_t) length) : juce::String();
        case X_FLOAT: return juce::String ((double) read (float()));
        // A type code not listed here has no text form and gives an empty text.
        default: return {};
    }
}

// The counterpart of XgetValueText: parses the text by type code and appends the result, answering
// the new index. Text that does not parse still adds a value, so the count of values always
// follows the count of calls.
int XDeviceGenericParameterID::XappendValueFromText (int typeCode, const juce::String& text)
{
    switch (typeCode)
    {
        case X_BINARY:
        {
            const auto bytes = XhexByteTextToBytes (text);
            return XaddBytesValue (bytes.getData(), (int) bytes.getSize());
        }
        // The integer cases keep the low bits when the number is too large for the type: "300"
        // becomes 44 in 8 bits.
        case X_UINT8: return XaddUInt8Value ((juce::uint8) decimalOf (text));
        case X_UINT16: return XaddUInt16Value ((juce::uint16) decimalOf (text));
        case X_UINT32: return XaddUInt32Value ((juce::uint32) decimalOf (text));
        case X_UINT64: return XaddUInt64Value (decimalOf (text));
        case X_INT8: return XaddInt8Value ((juce::int8) decimalOf (text));
        case X_INT16: return XaddInt16Value ((juce::int16) decimalOf (text));
        case X_INT32: return XaddInt32Value ((juce::int32) decimalOf (text));
        case X_INT64: return XaddInt64Value ((juce::int64) decimalOf (text));
        case X_DOUBLE: return XaddDoubleValue (XUtility::XreadLeadingDouble (text));
        // Only the exact text "TRUE" is true; "true" and "1" give false.
        case X_BOOL: return XaddBoolValue (text == "TRUE");
        case X_STRING: return XaddStringValue (text);
        case X_FLOAT: return XaddFloatValue ((float) XUtility::XreadLeadingDouble (text));
        // An unknown type code is kept as a value without bytes or room. Later values thus keep
        // their index, and XwriteXML writes the code again with an empty text.
        default: return xappendValue (typeCode, nullptr, 0, 0);
    }
}

// --- DEV_ATTR ------------------------------------------------------------------------------------------------

bool XDeviceGenericParameterID::XwriteXML (juce::OutputStream& out) const
{
    // Elements are written in index order, and the index itself is not stored: the order alone
    // restores it. The first failed write stops the loop, with the earlier elements already in the
    // stream.
    for (int i = 0; i < xvalueCount; ++i)
        if (! XUtility::XwriteStringToStream (out, "\n<DEV_ATTR  T=\"" + juce::String (xvalueTypes[i]) + "\" V=\""
                                                       + XUtility::XescapeXMLText (XgetValueText (i)) + "\"> </DEV_ATTR>"))
            return false;
    return true;
}

bool XDeviceGenericParameterID::XloadXML (const juce::XmlElement& parent)
{
    // The loaded values replace the present ones; without DEV_ATTR children the store ends up
    // empty.
    Xclear();
    for (auto* child : parent.getChildWithTagNameIterator ("DEV_ATTR"))
    {
        // A missing type reads as code 0. A missing V is an empty text, which gives 0 for the
        // integer types and false for X_BOOL.
        const int type = child->hasAttribute ("T") ? (int) decimalOf (child->getStringAttribute ("T")) : 0;
        XappendValueFromText (type, child->getStringAttribute ("V"));
    }
    return true;
}
