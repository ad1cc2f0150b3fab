#include "records/XDeviceGenericParameterID.h"
#include <cstdint>
#include <cstring>
#include <new>

namespace
{
    constexpr int kSmallSlot = 4;
    constexpr int kWideSlot = 8;

    template <typename T>
    int slotOf()
    {
        return sizeof (T) <= 4 ? kSmallSlot : kWideSlot;
    }
}

XDeviceGenericParameterID::XDeviceGenericParameterID()
    : xblock (XBLOCK_STEP, true)
{
}

XDeviceGenericParameterID::~XDeviceGenericParameterID() = default;

int XDeviceGenericParameterID::XslotSizeOf (int length)
{
    if (length <= 0)
        return 0;
    return (int) (((juce::uint32) length + 3u) & ~3u);
}

// --- room and slots --------------------------------------------------------------------------

void XDeviceGenericParameterID::XensureCapacity (juce::uint32 numBytes, juce::uint8*& position)
{
    const juce::uint64 needed = (juce::uint64) xused + numBytes;
    if (needed <= xcapacity)
        return;

    juce::uint64 capacity = xcapacity;
    while (capacity < needed)
        capacity += XBLOCK_STEP;
    if (capacity > 0xFFFFFFFFull)
        throw std::bad_alloc();

    juce::HeapBlock<juce::uint8> block ((size_t) capacity, true);
    std::memcpy (block.get(), xblock.get(), xused);

    const auto oldStart = reinterpret_cast<std::uintptr_t> (xblock.get());
    const auto at = reinterpret_cast<std::uintptr_t> (position);
    const bool positionInBlock = position != nullptr && at >= oldStart && at <= oldStart + xcapacity;

    xblock.swapWith (block);
    xcapacity = (juce::uint32) capacity;
    xrebuildPositions();
    if (positionInBlock)
        position = xblock.get() + (at - oldStart);
}

void XDeviceGenericParameterID::xrebuildPositions()
{
    juce::uint32 offset = 0;
    for (int i = 0; i < xvalueCount; ++i)
    {
        xvaluePositions.set (i, xblock.get() + offset);
        offset += (juce::uint32) xslotSizes[i];
    }
}

void XDeviceGenericParameterID::xresizeValueSlot (juce::uint32 index, int slotSize, int newSlotSize)
{
    if (index >= (juce::uint32) xvalueCount || newSlotSize == slotSize)
        return;

    const int i = (int) index;
    juce::uint8* p = xvaluePositions[i];
    const juce::uint8* end = xblock.get() + xused;
    const juce::uint8* tailStart = p + slotSize;
    const size_t tail = tailStart < end ? (size_t) (end - tailStart) : 0;

    if (newSlotSize < slotSize)
    {
        const int d = slotSize - newSlotSize;
        if (tail > 0)
            std::memmove (p + newSlotSize, p + slotSize, tail);
        xused -= (juce::uint32) d;
        for (int j = i + 1; j < xvalueCount; ++j)
            xvaluePositions.set (j, xvaluePositions[j] - d);
        return;
    }

    const int d = newSlotSize - slotSize;
    if ((juce::uint64) xused + (juce::uint32) d > xcapacity)
        XensureCapacity ((juce::uint32) d, p);
    if (tail > 0)
        std::memmove (p + newSlotSize, p + slotSize, tail);
    xused += (juce::uint32) d;
    for (int j = i + 1; j < xvalueCount; ++j)
        xvaluePositions.set (j, xvaluePositions[j] + d);
}

// --- appends ------------------------------------------------------------------------------------

int XDeviceGenericParameterID::xappendValue (int typeCode, const void* bytes, int numBytes, int slotSize)
{
    if (bytes == nullptr || numBytes < 0)
        numBytes = 0;
    juce::uint8* position = xblock.get() + xused;
    XensureCapacity ((juce::uint32) slotSize, position);
    if (numBytes > 0)
        std::memcpy (position, bytes, (size_t) numBytes);
    if (slotSize > numBytes)
        std::memset (position + numBytes, 0, (size_t) (slotSize - numBytes));

    xvalueTypes.add (typeCode);
    xvaluePositions.add (position);
    xvalueLengths.add (numBytes);
    xslotSizes.add (slotSize);
    xused += (juce::uint32) slotSize;
    return xvalueCount++;
}

int XDeviceGenericParameterID::XaddBytesValue (const void* bytes, int numBytes)
{
    const int length = bytes != nullptr && numBytes > 0 ? numBytes : 0;
    return xappendValue (X_BINARY, bytes, length, XslotSizeOf (length));
}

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
    const juce::uint8 byte = value ? 1 : 0;
    return xappendValue (X_BOOL, &byte, 1, kSmallSlot);
}

int XDeviceGenericParameterID::XaddStringValue (const juce::String& text)
{
    const int length = (int) text.getNumBytesAsUTF8();
    return xappendValue (X_STRING, text.toRawUTF8(), length, XslotSizeOf (length));
}

// --- replacing -------------------------------------------------------------------------------------

bool XDeviceGenericParameterID::xreplaceSizedValue (int index, int typeCode, const void* bytes, int numBytes)
{
    if (index < 0 || index >= xvalueCount || xvalueTypes[index] != typeCode)
        return false;
    if (bytes == nullptr || numBytes < 0)
        numBytes = 0;

    const int newSlotSize = XslotSizeOf (numBytes);
    xresizeValueSlot ((juce::uint32) index, xslotSizes[index], newSlotSize);
    juce::uint8* position = xvaluePositions[index];
    if (numBytes > 0)
        std::memcpy (position, bytes, (size_t) numBytes);
    if (newSlotSize > numBytes)
        std::memset (position + numBytes, 0, (size_t) (newSlotSize - numBytes));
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

// --- whole store -------------------------------------------------------------------------------------

void XDeviceGenericParameterID::Xclear()
{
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
    xvaluePositions.clearQuick();
    xvaluePositions.insertMultiple (0, nullptr, xvalueCount);
    xrebuildPositions();
}

// --- reading the store -----------------------------------------------------------------------------------

int XDeviceGenericParameterID::XgetValueType (int index) const
{
    return index >= 0 && index < xvalueCount ? xvalueTypes[index] : -1;
}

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
