/*
 * Turns field values into the forms a message carries and back: byte order, number and boolean
 * texts, variants as integers, and checksums. The conversion functions keep nothing between calls;
 * a running checksum is the one piece of state. A number's text depends on the format check, which
 * decides whether the field's own format may reach snprintf or the default text is used. A
 * checksum is fed with bytes in message order, then asked for the field's bytes, with the same
 * type both times.
 */
#include "protocols/generic/XGenericMessageCodec.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericMessageField.h"
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

using Field = XGenericMessageField;

// A range test, so it relies on the text types having adjacent values: a type numbered between the
// two ends counts as text too.
bool XGenericMessageCodec::XisTextType (int dataType)
{
    return dataType >= Field::X_FIELD_ASCII && dataType <= Field::X_FIELD_DOUBLE_QUOTED_ASCII;
}

// Bytes of the number in its binary form, not of its text: an ASCII_INT32 is 4 however many digits
// it prints. 0 means the type has no fixed-size number.
int XGenericMessageCodec::XnumberSize (int dataType)
{
    switch (dataType)
    {
        case Field::X_FIELD_UINT8:
        case Field::X_FIELD_INT8:
        case Field::X_FIELD_ASCII_HEX_BYTE:
        case Field::X_FIELD_YV_BYTE:
        case Field::X_FIELD_YV_DEVICE_ID:
            return 1;
        case Field::X_FIELD_UINT16:
        case Field::X_FIELD_INT16:
            return 2;
        case Field::X_FIELD_UINT32:
        case Field::X_FIELD_INT32:
        case Field::X_FIELD_FLOAT:
        case Field::X_FIELD_BOOL_TRUE_FALSE:
        case Field::X_FIELD_BOOL_YES_NO:
        case Field::X_FIELD_BOOL_ON_OFF:
        case Field::X_FIELD_ASCII_INT32:
        case Field::X_FIELD_YV_INT:
            return 4;
        case Field::X_FIELD_UINT64:
        case Field::X_FIELD_INT64:
        case Field::X_FIELD_DOUBLE:
        case Field::X_FIELD_ASCII_DOUBLE:
            return 8;
        default:
            return 0;
    }
}

// Reversal is its own inverse, so the same call serves writing and reading. The two buffers may
// overlap only when the orders agree; the reversing loop would read bytes it had already
// overwritten.
void XGenericMessageCodec::XtoFieldOrder (const juce::uint8* from, juce::uint8* to, int size, bool littleEndian)
{
    if (littleEndian != juce::ByteOrder::isBigEndian())
        std::memmove (to, from, (size_t) size);
    else
        for (int i = 0; i < size; ++i)
            to[i] = from[size - 1 - i];
}

juce::int32 XGenericMessageCodec::XvariantToInt32 (const juce::var& value)
{
    if (value.isInt())
        return (int) value;
    // Keeps the low 32 bits instead of clamping: 4294967297 becomes 1.
    if (value.isInt64())
        return (juce::int32) (juce::uint32) (juce::uint64) (juce::int64) value;
    if (value.isBool())
        return (bool) value ? 1 : 0;
    if (value.isDouble())
    {
        // Not-a-number fails every comparison, so it is tested first. The limits come before the
        // cast because converting an out-of-range double to an integer is undefined in C++. The
        // cast cuts toward zero: -2.9 gives -2.
        const double d = (double) value;
        if (std::isnan (d))
            return 0;
        if (d >= 2147483647.0)
            return std::numeric_limits<juce::int32>::max();
        if (d <= -2147483648.0)
            return std::numeric_limits<juce::int32>::min();
        return (juce::int32) d;
    }
    if (value.isString())
        return XUtility::XreadLeadingInteger (value.toString());
    return 0;
}

// Bitwise CRC-16, lowest bit first, with the reflected polynomial 0xA001. The caller supplies the
// start value, and passing the result back in continues the sum, so bytes may arrive in pieces.
juce::uint16 XGenericMessageCodec::XcrcUpdate (juce::uint16 crc, const juce::uint8* bytes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) != 0 ? (juce::uint16) ((crc >> 1) ^ 0xA001u) : (juce::uint16) (crc >> 1);
    }
    return crc;
}

const char* XGenericMessageCodec::XtrueWord (int dataType)
{
    return dataType == Field::X_FIELD_BOOL_YES_NO ? "YES" : dataType == Field::X_FIELD_BOOL_ON_OFF ? "ON" : "TRUE";
}

std::string XGenericMessageCodec::XboolWord (int dataType, bool value)
{
    if (value)
        return XtrueWord (dataType);
    return dataType == Field::X_FIELD_BOOL_YES_NO ? "NO" : dataType == Field::X_FIELD_BOOL_ON_OFF ? "OFF" : "FALSE";
}

// Returns the conversion letter if the format has exactly one conversion fitting the data type,
// otherwise 0, also for plain text without any. "%05.1f" for a double skips the flag 0, reads
// width 5 and precision 1, and gives 'f'; "%ld" and "%d%d" give 0.
char XGenericMessageCodec::XnumberConversion (const juce::String& format, int dataType)
{
    const char* conversions = dataType == Field::X_FIELD_ASCII_INT32    ? "diuxXo"
                              : dataType == Field::X_FIELD_ASCII_DOUBLE ? "fFeEgGa"
                                                                        : nullptr;
    if (conversions == nullptr)
        return 0;
    const auto isOneOf = [] (char c, const char* set) { return c != 0 && std::strchr (set, c) != nullptr; };
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    const std::string text = format.toStdString();
    char found = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == 0)
            return 0;
        if (text[i] != '%')
            continue;
        // Steps past the '%'. A second one is literal text; a '%' ending the format falls through
        // to the end test below and is refused.
        if (++i < text.size() && text[i] == '%')
            continue;
        while (i < text.size() && isOneOf (text[i], "-+ #0"))
            ++i;
        for (int digits = 0; i < text.size() && isDigit (text[i]); ++i)
            if (++digits > 2)
                return 0;
        if (i < text.size() && text[i] == '.')
            for (int digits = 0; ++i < text.size() && isDigit (text[i]);)
                if (++digits > 2)
                    return 0;
        if (i >= text.size() || ! isOneOf (text[i], conversions) || found != 0)
            return 0;
        found = text[i];
    }
    return found;
}

// Pass 'value' for a double field, else 'integer', which must then not be null. The conversion is
// checked against the field's data type, not against which pointer was given, so the two must
// agree.
std::string XGenericMessageCodec::XnumberText (const Field& field, const double* value, const juce::int32* integer)
{
    const auto& format = field.XgetStringFormat();
    const char conversion = field.XisFixedWidth() && format.isNotEmpty() ? XnumberConversion (format, field.XgetDataType()) : 0;
    if (conversion != 0)
    {
        // Widths and precisions of two digits at most: 512 bytes beyond the
        // format's own text always hold the number.
        const std::string pattern = format.toStdString();
        // The longest case is about 410 characters: the largest double with "%.99f" has 309
        // digits, a point, 99 decimals and perhaps a sign.
        std::vector<char> text (pattern.size() + 512);
        // The format was checked above: one conversion, of the argument's kind.
        int length = 0;
        if (value != nullptr)
            length = std::snprintf (text.data(), text.size(), pattern.c_str(), *value);
        else if (conversion == 'd' || conversion == 'i')
            length = std::snprintf (text.data(), text.size(), pattern.c_str(), (int) *integer);
        else
            length = std::snprintf (text.data(), text.size(), pattern.c_str(), (unsigned int) (juce::uint32) *integer);
        if (length >= 0 && (size_t) length < text.size())
            return std::string (text.data(), (size_t) length);
    }
    // Reached without a fixed width, without a usable format, or when snprintf fails.
    if (value != nullptr)
        return XGenericMessage::XdefaultDoubleText (*value).toStdString();
    return std::to_string (*integer);
}

void XGenericMessageCodec::XChecksum::add (int type, const juce::uint8* bytes, int count)
{
    switch (type)
    {
        case Field::X_CS_NORMAL:
        case Field::X_CS_YV:
            for (int i = 0; i < count; ++i)
                sum += bytes[i];
            break;
        case Field::X_CS_CRC16:
            crc = XcrcUpdate (crc, bytes, count);
            break;
        case Field::X_CS_XOR:
            for (int i = 0; i < count; ++i)
                exclusive ^= bytes[i];
            break;
        default:
            break;
    }
}

// Clears the whole field first, so bytes a type does not set, and unknown types, stay zero.
void XGenericMessageCodec::XChecksum::expected (int type, bool littleEndian, juce::uint8* out, int width) const
{
    std::memset (out, 0, (size_t) juce::jmax (0, width));
    if (width <= 0)
        return;
    switch (type)
    {
        case Field::X_CS_NORMAL:
            // Right-aligned, highest byte first, whatever 'littleEndian' says: a sum of 0x1234
            // gives 12 34 in two bytes and 34 in one.
            for (int i = 0; i < width && i < 4; ++i)
                out[width - 1 - i] = (juce::uint8) (sum >> (8 * i));
            break;
        case Field::X_CS_YV:
            // Always lands in 32 to 127: a sum of 500 gives 244, then 52, then 84.
            out[0] = (juce::uint8) ((sum % 256u) % 96u + 32u);
            break;
        case Field::X_CS_CRC16:
        {
            // Swapping here lets the same two writes serve both orders: 0x1234 goes out as 34 12
            // when little-endian, else as 12 34. In a wider field it takes the last two bytes.
            const juce::uint16 value = littleEndian ? (juce::uint16) ((crc << 8) | (crc >> 8)) : crc;
            out[width - 1] = (juce::uint8) value;
            if (width > 1)
                out[width - 2] = (juce::uint8) (value >> 8);
            break;
        }
        case Field::X_CS_XOR:
            out[0] = exclusive;
            break;
        default:
            break;
    }
}
