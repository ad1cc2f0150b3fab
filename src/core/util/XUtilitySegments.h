#pragma once
#include "core/Juce.h"

// Device message segments: runs of "/name:value" inside a byte buffer, as the
// current device family names parameters and carries their values; the reader
// of fixed-length text fields of binary payloads; hex renderings of device data.
// Reached as XUtility::...
//
// A numeric segment is name, ":", value text, CR; a string segment is name,
// ":", value bytes, NUL, CR. Appending to a non-empty buffer first turns the
// CR that ended the previous segment into ";".
struct XUtilitySegments
{
    // Appends a numeric segment. Lengths are byte counts. Returns false and
    // writes nothing when the buffer is null or the segment does not fit in
    // the capacity. A name starting "/CTL" or "/D_B" is written with a warning.
    static bool XaddNextNumericSegmentToBuffer (char* buffer, juce::uint32 capacity, juce::uint32& position,
                                                const char* name, size_t nameLength,
                                                const char* value, size_t valueLength);

    // Appends a string segment (value, NUL, CR). A name starting neither
    // "/CTL" nor "/D_B" is written with a warning.
    static bool XaddNextStringSegmentToBuffer (char* buffer, juce::uint32 capacity, juce::uint32& position,
                                               const char* name, size_t nameLength,
                                               const char* value, size_t valueLength);

    // Appends the numeric segment of a 32-bit value in decimal.
    static bool XaddNextIntegerSegmentToBuffer (char* buffer, juce::uint32 capacity, juce::uint32& position,
                                                const juce::String& name, int value);

    // Reads the segment at the position. The outputs point into the buffer;
    // the value pointer is null for an empty value. On success the position
    // moves past the segment (and past a following ";"); on failure it stays.
    static bool XreadNextSegmentFromBuffer (const char* buffer, juce::uint32 size, juce::uint32& position,
                                            const char*& name, int& nameLength,
                                            const char*& value, int& valueLength);

    // The text of a fixed-length field: the bytes before the first 0x00 or
    // 0xFF, read as UTF-8; the whole field when neither occurs.
    static juce::String XgetTextFromFixedField (const juce::uint8* field, int fieldLength);

    // Copies min(count, 8) bytes and fills the rest of the 8-byte field with 0.
    static void XcopyToEightByteField (juce::uint8* destination, const juce::uint8* source, int count);

    // The count of bytes before the first 0x00 or 0xFF, at most the field's length.
    static int XgetFixedFieldTextLength (const juce::uint8* field, int fieldLength);

    // The prefix followed by every byte as two lower-case hex digits and a blank.
    static juce::String XgetHexDumpString (const juce::String& prefix, const void* bytes, int count);
    // The same text written to the application log at level 1.
    static void XlogHexDump (const juce::String& prefix, const void* bytes, int count);
    // Lower-case hex pairs separated by single blanks; empty for no bytes.
    static juce::String XbufferToHexString (const void* bytes, int count);
    // Every byte as a hex pair and a blank, without the final blank.
    static juce::String XbytesToHexString (const void* bytes, int count);
};
