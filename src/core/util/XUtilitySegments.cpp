/*
 * Builds and reads runs of name and value segments in a caller's byte buffer, and renders
 * fixed-length fields and raw bytes as text. The append functions meet in appendSegment, where one
 * flag tells string from numeric form. The caller holds the position and hands it from call to
 * call: appending leaves it behind the closing CR, and reading moves it to the next segment until
 * a call returns false. No state is kept here between calls.
 */
#include "core/util/XUtilitySegments.h"
#include "core/app/XLog.h"
#include "core/util/XUtilityText.h"
#include <cstring>

namespace
{
    constexpr char segmentStart = '/';
    constexpr char nameEnd = ':';
    constexpr char separator = ';';
    constexpr char segmentEnd = '\r';

    // "/CTL" and "/D_B": the targets whose values are byte data.
    const char* const targetControl = "/CTL";
    const char* const targetDataBlock = "/D_B";
    constexpr size_t targetLength = 4;

    // A prefix test, so a longer name such as /CTL2 matches too. The length comes first because
    // names carry no terminator and a short one would be read past its end.
    bool startsWith (const char* name, size_t nameLength, const char* target)
    {
        return nameLength >= targetLength && std::memcmp (name, target, targetLength) == 0;
    }

    bool isByteDataTarget (const char* name, size_t nameLength)
    {
        return startsWith (name, nameLength, targetControl) || startsWith (name, nameLength, targetDataBlock);
    }

    // Whether name and value plus the given extra bytes fit between the
    // position and the capacity; computed without any sum that could wrap.
    bool fits (juce::uint32 capacity, juce::uint32 position, size_t nameLength, size_t valueLength, size_t extra)
    {
        // Without this the subtraction below would wrap to a huge room. With capacity 10, position
        // 5, a 2-byte name, a 1-byte value and 2 extra bytes the room goes 5, 3, 2 and the segment
        // just fits.
        if (position > capacity)
            return false;
        size_t room = capacity - position;
        if (nameLength > room)
            return false;
        room -= nameLength;
        if (valueLength > room)
            return false;
        room -= valueLength;
        return extra <= room;
    }

    // Checks everything before the first write, so a refused segment leaves buffer and position as
    // they were. From position 0, /A with 5 gives /A:5 and CR, position 5; /B with 7 then gives
    // /A:5;/B:7 and CR, position 10.
    bool appendSegment (char* buffer, juce::uint32 capacity, juce::uint32& position,
                        const char* name, size_t nameLength, const char* value, size_t valueLength,
                        bool isString)
    {
        if (buffer == nullptr)
            return false;
        if ((name == nullptr && nameLength > 0) || (value == nullptr && valueLength > 0))
            return false;

        // The colon and the CR, and for a string the NUL between value and CR.
        const size_t extra = isString ? 3 : 2;
        if (! fits (capacity, position, nameLength, valueLength, extra))
            return false;

        // A mismatch is logged, yet the segment is written. The reader picks the way a value ends
        // by name alone: a buffer of /CTL:5;/A:1 and CR reads back as one /CTL value, 5;/A:1,
        // because no NUL ends it.
        if (isString)
        {
            if (! isByteDataTarget (name, nameLength))
                XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                                        "XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. Warning this can cause error !!!!");
        }
        else if (isByteDataTarget (name, nameLength))
        {
            XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR,
                                    "Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!");
        }

        // Relies on the position lying right behind the previous segment's CR, so callers must not
        // move it between appends. The separator replaces that CR and needs no room of its own,
        // which is why fits does not count it.
        if (position != 0)
            buffer[position - 1] = separator;

        char* out = buffer + position;
        if (nameLength > 0)
            std::memcpy (out, name, nameLength);
        out += nameLength;
        *out++ = nameEnd;
        if (valueLength > 0)
            std::memcpy (out, value, valueLength);
        out += valueLength;
        if (isString)
            *out++ = '\0';
        *out++ = segmentEnd;

        position = (juce::uint32) (out - buffer);
        return true;
    }
}

bool XUtilitySegments::XaddNextNumericSegmentToBuffer (char* buffer, juce::uint32 capacity, juce::uint32& position,
                                                       const char* name, size_t nameLength,
                                                       const char* value, size_t valueLength)
{
    return appendSegment (buffer, capacity, position, name, nameLength, value, valueLength, false);
}

bool XUtilitySegments::XaddNextStringSegmentToBuffer (char* buffer, juce::uint32 capacity, juce::uint32& position,
                                                      const char* name, size_t nameLength,
                                                      const char* value, size_t valueLength)
{
    return appendSegment (buffer, capacity, position, name, nameLength, value, valueLength, true);
}

bool XUtilitySegments::XaddNextIntegerSegmentToBuffer (char* buffer, juce::uint32 capacity, juce::uint32& position,
                                                       const juce::String& name, int value)
{
    const juce::String valueText (value);
    return XaddNextNumericSegmentToBuffer (buffer, capacity, position,
                                           name.toRawUTF8(), name.getNumBytesAsUTF8(),
                                           valueText.toRawUTF8(), valueText.getNumBytesAsUTF8());
}

bool XUtilitySegments::XreadNextSegmentFromBuffer (const char* buffer, juce::uint32 size, juce::uint32& position,
                                                   const char*& name, int& nameLength,
                                                   const char*& value, int& valueLength)
{
    name = nullptr;
    nameLength = 0;
    value = nullptr;
    valueLength = 0;

    if (position >= size)
        return false;

    // Not the start of a segment. Every complete read of a section ends here
    // (the last numeric segment leaves the position on its CR), so no
    // diagnostic dump is written.
    if (buffer == nullptr || buffer[position] != segmentStart)
        return false;

    juce::uint32 i = position + 1;
    for (;; ++i)
    {
        if (i >= size)
            return false;
        const char c = buffer[i];
        if (c == nameEnd)
            break;
        // A separator or CR ahead of the colon means this segment has no value part; scanning on
        // would swallow the next one into the name.
        if (c == separator || c == segmentEnd)
            return false;
    }

    // Set before the value is scanned: a failure further down returns false with the name filled
    // in and the value null, so callers must go by the result.
    name = buffer + position;
    nameLength = (int) (i - position);

    const juce::uint32 valueStart = i + 1;
    juce::uint32 valueEnd = valueStart;
    juce::uint32 next = 0;

    if (isByteDataTarget (name, (size_t) nameLength))
    {
        // String or binary: up to the first NUL, or to the last byte of the
        // buffer, which is not part of the value.
        for (;; ++valueEnd)
        {
            if (valueEnd >= size)
                return false;
            if (buffer[valueEnd] == '\0')
            {
                next = valueEnd + 1;
                break;
            }
            // Without a NUL the last byte counts as the end mark. In /D_B:xy and CR, size 8, the
            // value starts at 5, the scan stops at 7 and the value is xy.
            if (valueEnd == size - 1)
            {
                next = size;
                break;
            }
        }
    }
    else
    {
        for (;; ++valueEnd)
        {
            if (valueEnd >= size)
                return false;
            if (buffer[valueEnd] == separator || buffer[valueEnd] == segmentEnd)
                break;
        }
        next = valueEnd;
    }

    valueLength = (int) (valueEnd - valueStart);
    value = valueLength > 0 ? buffer + valueStart : nullptr;

    // A CR is left in place, so the next call finds no slash there and ends the caller's loop.
    if (next < size && buffer[next] == separator)
        ++next;
    position = next;
    return true;
}

juce::String XUtilitySegments::XgetTextFromFixedField (const juce::uint8* field, int fieldLength)
{
    const int length = XgetFixedFieldTextLength (field, fieldLength);
    if (length <= 0)
        return {};
    return XUtilityText::XtextFromDeviceBytes (field, (size_t) length);
}

// A null pointer on either side leaves the destination as it was, not zeroed. A count of 3 copies
// 3 bytes and clears 5; a negative count clears all 8.
void XUtilitySegments::XcopyToEightByteField (juce::uint8* destination, const juce::uint8* source, int count)
{
    constexpr int fieldLength = 8;
    if (destination == nullptr || source == nullptr)
        return;
    const int n = juce::jlimit (0, fieldLength, count);
    std::memcpy (destination, source, (size_t) n);
    std::memset (destination + n, 0, (size_t) (fieldLength - n));
}

int XUtilitySegments::XgetFixedFieldTextLength (const juce::uint8* field, int fieldLength)
{
    if (field == nullptr)
        return 0;
    int n = 0;
    while (n < fieldLength && field[n] != 0x00 && field[n] != 0xFF)
        ++n;
    return n;
}

namespace
{
    // Every byte as two lower-case hex digits, each followed by the separator.
    juce::String hexPairs (const void* bytes, int count, const char* separatorText)
    {
        juce::String result;
        if (bytes == nullptr || count <= 0)
            return result;
        const auto* b = static_cast<const juce::uint8*> (bytes);
        // Two digits and the separator for each byte, plus the terminator. The padding below
        // matters for bytes under 16: 0x0A would otherwise come out as a single digit.
        result.preallocateBytes ((size_t) count * 3 + 1);
        for (int i = 0; i < count; ++i)
            result << juce::String::toHexString ((int) b[i]).paddedLeft ('0', 2) << separatorText;
        return result;
    }
}

juce::String XUtilitySegments::XgetHexDumpString (const juce::String& prefix, const void* bytes, int count)
{
    return prefix + hexPairs (bytes, count, " ");
}

void XUtilitySegments::XlogHexDump (const juce::String& prefix, const void* bytes, int count)
{
    XUtilityLog::XwriteLogString (XUtilityLog::XLOG_ERROR, XgetHexDumpString (prefix, bytes, count));
}

juce::String XUtilitySegments::XbufferToHexString (const void* bytes, int count)
{
    // Cuts the blank behind the last pair, so 0x0A and 0xFF give "0a ff"; an empty text stays
    // empty.
    return hexPairs (bytes, count, " ").dropLastCharacters (1);
}

juce::String XUtilitySegments::XbytesToHexString (const void* bytes, int count)
{
    return hexPairs (bytes, count, " ").dropLastCharacters (1);
}
