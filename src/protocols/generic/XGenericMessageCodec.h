#pragma once
#include "core/Juce.h"
#include <cstring>
#include <string>

class XGenericMessageField;

// The byte-level helpers of the generic message engine (XGenericMessage):
// values in host order, the field byte order, variants read as integers,
// the CRC-16 of the checksum fields and the texts of number fields.
namespace XGenericMessageCodec
{
    // The field data types whose values are texts (30 to 32).
    bool XisTextType (int dataType);
    // Bytes of a numeric field data type (1, 2, 4 or 8), 0 for the others.
    int XnumberSize (int dataType);

    template <typename Number>
    juce::MemoryBlock XhostBytes (Number value)
    {
        return juce::MemoryBlock (&value, sizeof (value));
    }

    template <typename Number>
    Number XreadHost (const juce::uint8* bytes)
    {
        Number value;
        std::memcpy (&value, bytes, sizeof (value));
        return value;
    }

    // Host-order bytes into the field's order (most significant first
    // unless little-endian) and back: the same operation.
    void XtoFieldOrder (const juce::uint8* from, juce::uint8* to, int size, bool littleEndian);

    // A variant as a 32-bit signed integer: integers (64-bit ones by their
    // low 32 bits), doubles cut toward zero and stopped at the ends of the
    // range (not-a-number gives 0), texts by their leading decimal integer,
    // bools 0 or 1, anything else 0.
    juce::int32 XvariantToInt32 (const juce::var& value);

    // CRC-16 with the reflected polynomial 0xA001, no final XOR.
    juce::uint16 XcrcUpdate (juce::uint16 crc, const juce::uint8* bytes, int count);

    // A running checksum: the sum of CS_TYPE 0 and 1, the CRC-16 of type 2
    // and the XOR of type 3, each fed by the fields of its own CS_TYPE.
    struct XChecksum
    {
        juce::uint32 sum = 0;
        juce::uint16 crc = 0;
        juce::uint8 exclusive = 0;

        void add (int checksumType, const juce::uint8* bytes, int count);
        // The checksum field's bytes by the rule of the type: the sum
        // right-aligned, most significant byte first; the YV byte
        // ((sum mod 256) mod 96 + 32) or the XOR in the first byte; the CRC
        // right-aligned, its bytes swapped first for a little-endian field.
        // Bytes no rule reaches are zero.
        void expected (int checksumType, bool littleEndian, juce::uint8* out, int width) const;
    };

    // "TRUE"/"FALSE", "YES"/"NO" or "ON"/"OFF" for the types 20, 21, 22.
    std::string XboolWord (int dataType, bool value);
    // The true word of those types ("TRUE", "YES", "ON").
    const char* XtrueWord (int dataType);

    // The conversion letter of a STR_FORMAT that may format a number field
    // of the data type (see XGenericMessage::XisSafeNumberFormat), else 0.
    char XnumberConversion (const juce::String& format, int dataType);

    // The text of a number field (34: the double, 35: the integer): formatted
    // with STR_FORMAT when the field has a fixed width and a format that
    // XGenericMessage::XisSafeNumberFormat accepts, else the default text
    // (six significant digits for a double, decimal for an integer).
    std::string XnumberText (const XGenericMessageField& field, const double* value, const juce::int32* integer);
}
