/*
 * Builds an outgoing message in two steps. Loading picks a value for each field of the description
 * and keeps it in host byte order in one fixed store; generating then writes the fields in order,
 * in their wire form, into a fixed buffer and works out the checksum last. A message that outgrows
 * either area is refused as a whole, and stays refused until the next load. The number helpers at
 * the end make texts that do not depend on the locale, and integers that do not suffer from binary
 * rounding.
 */
#include "protocols/generic/XGenericMessage.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericMessageCodec.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

using Field = XGenericMessageField;
using namespace XGenericMessageCodec;

// The description is kept as a pointer and has to outlive the message. The per-field arrays get
// their size here once, so the other methods can set entries by field index. With a null
// description they stay empty, and loading and generating give up.
XGenericMessage::XGenericMessage (const XGenericMessageDescription* d) : description (d)
{
    if (description == nullptr)
        return;
    const int count = description->XgetFieldCount();
    xvaluePositions.insertMultiple (0, -1, count);
    xvalueLengths.insertMultiple (0, 0, count);
    xfieldLengths.insertMultiple (0, 0, count);
}

XGenericMessage::~XGenericMessage() = default;

const juce::uint8* XGenericMessage::XgetFieldValue (int field) const
{
    if (! juce::isPositiveAndBelow (field, xvalueLengths.size()) || xvalueLengths.getUnchecked (field) == 0)
        return nullptr;
    // Points into the store, so the next load can overwrite what it shows.
    return xstore + xvaluePositions.getUnchecked (field);
}

void XGenericMessage::xresetEntries()
{
    // The old bytes stay in the store; without a position and a length they cannot be reached and
    // are overwritten by the next values.
    xusedValueBytes = 0;
    xvaluePositions.fill (-1);
    xvalueLengths.fill (0);
}

// Places a value behind the used bytes; one that does not fit clears 'fits'
// and is not placed. No bytes give the field no value.
void XGenericMessage::xstoreValue (int field, const void* bytes, int length, bool& fits)
{
    if (length <= 0 || bytes == nullptr)
    {
        xvaluePositions.set (field, -1);
        xvalueLengths.set (field, 0);
        return;
    }
    // Compared with the space left, not by adding the length to the used bytes, so that a huge
    // length cannot overflow the sum.
    if (length > XSTORE_SIZE - xusedValueBytes)
    {
        fits = false;
        xvaluePositions.set (field, -1);
        xvalueLengths.set (field, 0);
        return;
    }
    std::memcpy (xstore + xusedValueBytes, bytes, (size_t) length);
    xvaluePositions.set (field, xusedValueBytes);
    xvalueLengths.set (field, length);
    xusedValueBytes += length;
}

void XGenericMessage::xrefuse (const char* method)
{
    // Remembered so that generating after a refused load gives nothing instead of a message with
    // empty fields. The log line reads the description, so callers test it for null first.
    xrefused = true;
    xmessageLength = 0;
    XUtility::XwriteLogString (1, juce::String ("XGenericMessage::") + method
                                      + ": Message longer than 1024 bytes refused, message ID :"
                                      + juce::String (description->XgetID()));
}

// --- loading ----------------------------------------------------------------------------------

bool XGenericMessage::xvalueOfVariant (const Field& field, const juce::var& variant, double scale,
                                       juce::MemoryBlock& bytes) const
{
    // Numeric fields start from this 32-bit integer, so a variant reaches them without a fraction;
    // decimals come back only through the scale. With 2 decimals the scale is 100, and 1250 is
    // stored as 12.5 in a double field.
    const juce::int32 v = XvariantToInt32 (variant);
    bytes.reset();
    switch (field.XgetDataType())
    {
        case Field::X_FIELD_UINT8:
        case Field::X_FIELD_INT8:
        case Field::X_FIELD_ASCII_HEX_BYTE:
        case Field::X_FIELD_YV_BYTE:
            bytes = XhostBytes ((juce::uint8) v);
            break;
        case Field::X_FIELD_YV_DEVICE_ID:
            // Device ids are stored one lower: 1 becomes 0, and 0 wraps to 255. The unsigned
            // subtraction keeps the lowest 32-bit value defined.
            bytes = XhostBytes ((juce::uint8) ((juce::uint32) v - 1u));
            break;
        case Field::X_FIELD_UINT16:
        case Field::X_FIELD_INT16:
            bytes = XhostBytes ((juce::uint16) v);
            break;
        case Field::X_FIELD_UINT32:
        case Field::X_FIELD_INT32:
        case Field::X_FIELD_BOOL_TRUE_FALSE:
        case Field::X_FIELD_BOOL_YES_NO:
        case Field::X_FIELD_BOOL_ON_OFF:
        case Field::X_FIELD_ASCII_INT32:
        case Field::X_FIELD_YV_INT:
            bytes = XhostBytes (v);
            break;
        case Field::X_FIELD_UINT64:
        case Field::X_FIELD_INT64:
            // Widened with its sign, so -1 stays -1 in eight bytes.
            bytes = XhostBytes ((juce::int64) v);
            break;
        case Field::X_FIELD_DOUBLE:
        case Field::X_FIELD_ASCII_DOUBLE:
            bytes = XhostBytes ((double) v / scale);
            break;
        case Field::X_FIELD_FLOAT:
            bytes = XhostBytes ((float) ((double) v / scale));
            break;
        case Field::X_FIELD_ASCII:
        case Field::X_FIELD_QUOTED_ASCII:
        case Field::X_FIELD_DOUBLE_QUOTED_ASCII:
        {
            // A string table comes first, then a text variant as it stands, and last the scaled
            // number: 125 with 1 decimal gives "12.5".
            juce::String text;
            if (auto* table = field.XgetStringTable())
                text = table->XgetTextByValue (v);
            else if (variant.isString())
                text = variant.toString();
            else
                text = XdefaultDoubleText ((double) v / scale);
            bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
            break;
        }
        default:
            break;
    }
    // An empty text counts as no value, just like a type without a case above.
    return bytes.getSize() > 0;
}

namespace
{
    // A key or device value copied by the field's data type: the whole value
    // for binary and text fields, else the type's size (1 for a device id,
    // less one). A value shorter than that size is taken as zero-extended,
    // as its slot is. No value for other types and for a value without bytes.
    bool copyKeyValue (const Field& field, const XDeviceGenericParameterID& store, int index, juce::MemoryBlock& bytes)
    {
        bytes.reset();
        const int length = store.XgetValueLength (index);
        const auto* position = store.XgetValuePosition (index);
        if (length <= 0 || position == nullptr)
            return false;

        const int type = field.XgetDataType();
        // Texts and binary values keep their full stored length here; they are fitted to the
        // field's width only when the field is written.
        if (XisTextType (type) || type == Field::X_FIELD_BINARY)
        {
            bytes.append (position, (size_t) length);
            return true;
        }
        const int size = XnumberSize (type);
        if (size == 0)
            return false;
        // The block is zeroed before the copy, so a stored single byte 05 fills a four-byte field
        // as 05 00 00 00. A longer value gives only its first bytes.
        bytes.setSize ((size_t) size, true);
        std::memcpy (bytes.getData(), position, (size_t) juce::jmin (size, length));
        // The same step down as in xvalueOfVariant, so a device id looks alike in the store
        // whichever source it came from.
        if (type == Field::X_FIELD_YV_DEVICE_ID)
            bytes[0] = (char) (juce::uint8) ((juce::uint8) bytes[0] - 1u);
        return true;
    }
}

// Goes through the fields once, works out the bytes of each from its flags and stores them by
// field index. A field that no source applies to is stored without a value, and xwriteField then
// uses its defined value or zero. The caller owns the sequence number and has to protect it, as it
// is changed here.
bool XGenericMessage::XloadMessageParamID (const XDSPGenericParameterID* parameterID,
                                           const juce::Array<const juce::var*>* proxyValues,
                                           const juce::var& dspValue, const juce::var& dynamicUDPPort,
                                           int& sequenceNumber)
{
    if (description == nullptr || parameterID == nullptr)
    {
        XUtility::XwriteLog (1, "XGenericMessage::XloadMessageParamID: Null messsage description");
        return false;
    }

    // Cleared before anything is stored, so that a message refused earlier can be used again with
    // new values.
    xrefused = false;
    xresetEntries();
    const double scale = std::pow (10.0, (double) parameterID->XgetNumberOfDecimals());
    const auto& keys = parameterID->XgetKeyValues();
    const auto& deviceValues = parameterID->XgetDeviceValues();
    int nextProxy = 0;
    bool fits = true;
    juce::MemoryBlock bytes;

    for (int i = 0; i < description->XgetFieldCount() && fits; ++i)
    {
        const auto& field = *description->XgetField (i);
        bytes.reset();

        // Each source that applies replaces what an earlier one gave, also
        // with nothing (a key number beyond the list).
        if (field.XisProxy() && proxyValues != nullptr && nextProxy < proxyValues->size())
            if (const auto* entry = proxyValues->getUnchecked (nextProxy))
            {
                xvalueOfVariant (field, *entry, scale, bytes);
                // Moves on only after an entry is used, so the next proxy field takes the next
                // entry. The position counts proxy fields, not all fields.
                ++nextProxy;
            }

        // The branches below exclude each other: a field marked both as key and as value takes the
        // key. A key flag with a negative number does not count, and the later flags are tried.
        const int number = field.XgetParamNum();
        if (field.XisKey() && number >= 0)
        {
            if (! (number < keys.XgetValueCount() && copyKeyValue (field, keys, number, bytes)))
                bytes.reset();
        }
        else if (field.XisDeviceKey() && number >= 0)
        {
            if (! (number < deviceValues.XgetValueCount() && copyKeyValue (field, deviceValues, number, bytes)))
                bytes.reset();
        }
        else if (field.XisValue())
        {
            xvalueOfVariant (field, dspValue, scale, bytes);
        }
        else if (field.XisDynamicUDPPort())
        {
            xvalueOfVariant (field, dynamicUDPPort, scale, bytes);
        }
        else if (field.XisSequenceNumber())
        {
            // The message carries the number as it was before the step, so the first one for a new
            // address is 0. The unsigned addition makes 2147483647 wrap to -2147483648 without
            // undefined overflow.
            xvalueOfVariant (field, juce::var (sequenceNumber), scale, bytes);
            sequenceNumber = (int) ((juce::uint32) sequenceNumber + 1u);
        }

        // Also called without bytes, which marks the field as having no value.
        xstoreValue (i, bytes.getData(), (int) bytes.getSize(), fits);
    }

    if (! fits)
    {
        // No half-loaded values stay behind for XgetFieldValue to give out.
        xresetEntries();
        xrefuse ("XloadMessageParamID");
        return false;
    }
    return true;
}

// --- generation ---------------------------------------------------------------------------------

namespace
{
    // Writes into a bounded area; a write past it is dropped and remembered.
    struct Writer
    {
        juce::uint8* out;
        int room;
        int written = 0;
        // Once cleared it stays so. A shorter write after a dropped one may still land, but
        // xwriteField then reports -1 all the same.
        bool fits = true;

        void put (const void* bytes, int count)
        {
            if (count <= 0)
                return;
            if (count > room - written)
            {
                fits = false;
                return;
            }
            std::memcpy (out + written, bytes, (size_t) count);
            written += count;
        }
        void put (juce::uint8 byte) { put (&byte, 1); }
        void zeros (int count)
        {
            // Counts below zero are ignored, which lets callers pass width - taken without testing
            // it first.
            if (count <= 0)
                return;
            if (count > room - written)
            {
                fits = false;
                return;
            }
            std::memset (out + written, 0, (size_t) count);
            written += count;
        }
        void put (const std::string& text) { put (text.data(), (int) text.size()); }
    };
}

// Writes one field's bytes; -1 when they do not fit in 'room'. The
// checksum field reserves its width as zero bytes.
int XGenericMessage::xwriteField (const Field& field, int fieldIndex, juce::uint8* out, int room) const
{
    Writer w { out, room };
    const int type = field.XgetDataType();
    const int width = field.XgetWidth();
    const auto* loaded = XgetFieldValue (fieldIndex);
    const int loadedLength = XgetFieldValueLength (fieldIndex);
    const auto& defined = field.XgetDefinedBytes();
    const bool hasDefined = field.XhasDefinedValue();

    // The numeric source: the defined value, else the loaded value, of the
    // type's size; else none (zero).
    const auto numberSource = [&] (int size) -> const juce::uint8*
    {
        // A source counts only when its size is exactly that of the type. A defined value of
        // another size is passed over for the loaded one, and if that does not match either, the
        // field is written as zero.
        if (hasDefined && (int) defined.getSize() == size)
            return static_cast<const juce::uint8*> (defined.getData());
        if (loaded != nullptr && loadedLength == size)
            return loaded;
        return nullptr;
    };
    const auto number = [&] (int size)
    {
        juce::uint8 host[8] {};
        if (const auto* source = numberSource (size))
            std::memcpy (host, source, (size_t) size);
        // Stored numbers are in host order; the order of the field is applied only here, on a
        // copy.
        juce::uint8 wire[8];
        XtoFieldOrder (host, wire, size, field.XisByteOrderLE());
        w.put (wire, size);
    };

    switch (type)
    {
        case Field::X_FIELD_BINARY:
        {
            const juce::uint8* source = hasDefined ? static_cast<const juce::uint8*> (defined.getData()) : loaded;
            const int sourceLength = hasDefined ? (int) defined.getSize() : loadedLength;
            // A width of 4 takes the first 4 bytes of a longer value, and fills a 3-byte value
            // with one zero. A width of 0 or less writes nothing.
            const int taken = source != nullptr ? juce::jlimit (0, juce::jmax (0, width), sourceLength) : 0;
            w.put (source, taken);
            w.zeros (width - taken);
            break;
        }
        case Field::X_FIELD_UINT8:
        case Field::X_FIELD_INT8:
        case Field::X_FIELD_UINT16:
        case Field::X_FIELD_INT16:
        case Field::X_FIELD_UINT32:
        case Field::X_FIELD_INT32:
        case Field::X_FIELD_UINT64:
        case Field::X_FIELD_INT64:
        case Field::X_FIELD_DOUBLE:
        case Field::X_FIELD_FLOAT:
            number (XnumberSize (type));
            break;
        case Field::X_FIELD_BOOL_TRUE_FALSE:
        case Field::X_FIELD_BOOL_YES_NO:
        case Field::X_FIELD_BOOL_ON_OFF:
        {
            // The three kinds of truth value are loaded as 32-bit integers, hence the size of 4; a
            // number other than 0 is written as the word for true.
            const auto* source = numberSource (4);
            w.put (XboolWord (type, source != nullptr && XreadHost<juce::int32> (source) != 0));
            break;
        }
        case Field::X_FIELD_ASCII:
        case Field::X_FIELD_QUOTED_ASCII:
        case Field::X_FIELD_DOUBLE_QUOTED_ASCII:
        {
            const juce::uint8* source = hasDefined ? static_cast<const juce::uint8*> (defined.getData()) : loaded;
            const int sourceLength = source == nullptr ? 0 : (hasDefined ? (int) defined.getSize() : loadedLength);
            const bool quoted = type != Field::X_FIELD_ASCII;
            const juce::uint8 quote = type == Field::X_FIELD_QUOTED_ASCII ? 0x27 : 0x22;
            if (field.XisFixedWidth())
            {
                if (! quoted)
                {
                    // Padded with zero bytes, not blanks. Longer texts are cut by bytes.
                    const int taken = juce::jmin (width, sourceLength);
                    w.put (source, taken);
                    w.zeros (width - taken);
                }
                else
                {
                    // A width of 1 holds the opening quote only.
                    w.put (quote);
                    // The quotes count as part of the width: with a width of 6 the text ab becomes
                    // quote, a, b, two zero bytes, quote.
                    const int inner = width - 2;
                    const int taken = juce::jlimit (0, juce::jmax (0, inner), sourceLength);
                    w.put (source, taken);
                    w.zeros (inner - taken);
                    if (width >= 2)
                        w.put (quote);
                }
            }
            else
            {
                // Without a fixed width the whole text goes out, and the terminator, if one is
                // wanted, comes after the closing quote.
                if (quoted)
                    w.put (quote);
                w.put (source, sourceLength);
                if (quoted)
                    w.put (quote);
                if (field.XgetWriteTerm())
                    w.put (field.XgetTermByte());
            }
            break;
        }
        case Field::X_FIELD_ASCII_HEX_BYTE:
        {
            const auto* source = numberSource (1);
            // Two digits and the closing null of snprintf; only the digits are sent, so 10 goes
            // out as "0a".
            char text[3];
            std::snprintf (text, sizeof (text), "%02x", source != nullptr ? (unsigned) source[0] : 0u);
            w.put (text, 2);
            break;
        }
        case Field::X_FIELD_ASCII_DOUBLE:
        {
            const auto* source = numberSource (8);
            const double value = source != nullptr ? XreadHost<double> (source) : 0.0;
            // One of the two pointers is null, which tells XnumberText whether to format a double
            // or an integer.
            w.put (XnumberText (field, &value, nullptr));
            break;
        }
        case Field::X_FIELD_ASCII_INT32:
        {
            const auto* source = numberSource (4);
            const juce::int32 value = source != nullptr ? XreadHost<juce::int32> (source) : 0;
            w.put (XnumberText (field, nullptr, &value));
            break;
        }
        case Field::X_FIELD_YV_INT:
        {
            const auto* source = numberSource (4);
            const juce::int32 n = source != nullptr ? XreadHost<juce::int32> (source) : 0;
            // The tag 0x12 (18) comes first, then three base-96 digits, highest first, each raised
            // by 32. For 9411 the digits are 1, 2 and 3 and the bytes 33, 34 and 35, which
            // xreadYVFrame turns back into 9411. Three digits hold numbers from 0 to 884735.
            const juce::uint8 yv[4] = { 0x12, (juce::uint8) ((n / 9216) % 96 + 32), (juce::uint8) ((n / 96) % 96 + 32),
                                        (juce::uint8) (n % 96 + 32) };
            w.put (yv, 4);
            break;
        }
        case Field::X_FIELD_YV_BYTE:
        case Field::X_FIELD_YV_DEVICE_ID:
        {
            const auto* source = numberSource (1);
            // Raised by 32 like the digits above. A device id of 1 was stored as 0 and so goes out
            // as 32.
            w.put ((juce::uint8) ((source != nullptr ? source[0] : 0) + 32));
            break;
        }
        case Field::X_FIELD_CHECKSUM:
            w.zeros (width);
            break;
        // A type without a case writes no bytes, which is not an error: the field gets length 0
        // and the message goes on.
        default:
            break;
    }
    return w.fits ? w.written : -1;
}

// Writes the fields one behind the other and gives back the message's own buffer, which the next
// call overwrites. On failure the result is null and the length 0. Values come from the last load,
// so each message has to be loaded before it is generated.
const juce::uint8* XGenericMessage::XgenerateMessageBuffer (int& length)
{
    length = 0;
    if (description == nullptr)
    {
        XUtility::XwriteLog (1, "XGenericMessage::XgenerateMessageBuffer: Null messsage description");
        return nullptr;
    }
    xmessageLength = 0;
    if (xrefused)
        return nullptr;

    XChecksum checksum;
    int checksumPosition = -1, checksumWidth = 0, lastType = Field::X_CS_NORMAL;
    bool checksumLE = false;
    int position = 0;

    for (int i = 0; i < description->XgetFieldCount(); ++i)
    {
        const auto& field = *description->XgetField (i);
        // Each field sees only the room that is left, so the whole message stays inside the
        // buffer.
        const int written = xwriteField (field, i, xbuffer + position, XBUFFER_SIZE - position);
        if (written < 0)
        {
            // Lengths of fields already written are wiped too, so that none describes a message
            // that was refused.
            xfieldLengths.fill (0);
            xrefuse ("XgenerateMessageBuffer");
            return nullptr;
        }
        if (field.XgetDataType() == Field::X_FIELD_CHECKSUM)
        {
            // Only the place is kept for now. Fields behind the checksum may belong to the sum as
            // well, so it cannot be worked out before the loop is done. With several checksum
            // fields, the last one is filled.
            checksumPosition = position;
            checksumWidth = written;
            checksumLE = field.XisByteOrderLE();
            lastType = field.XgetChecksumType();
        }
        if (field.XisInChecksum())
        {
            checksum.add (field.XgetChecksumType(), xbuffer + position, written);
            // The final type comes from the last field that is a checksum or counts toward one, so
            // the order of the fields matters here.
            lastType = field.XgetChecksumType();
        }
        xfieldLengths.set (i, written);
        position += written;
    }

    if (checksumPosition >= 0)
        checksum.expected (lastType, checksumLE, xbuffer + checksumPosition, checksumWidth);

    xmessageLength = position;
    length = position;
    return xbuffer;
}

const juce::uint8* XGenericMessage::XgetMessageBuffer (int& length) const
{
    // The pointer is never null, so callers have to go by the length: 0 means that there is no
    // finished message.
    length = xmessageLength;
    return xbuffer;
}

// --- number texts ---------------------------------------------------------------------------

juce::String XGenericMessage::XdefaultDoubleText (double value)
{
    // The classic locale keeps the point as decimal sign whatever the user's settings. The
    // stream's default of six significant digits applies: 12.5 gives "12.5", but 1234567 gives
    // "1.23457e+06".
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out << value;
    return out.str();
}

bool XGenericMessage::XisSafeNumberFormat (const juce::String& format, int dataType)
{
    return XnumberConversion (format, dataType) != 0;
}

namespace
{
    // The integer of the decimal digits d times 10^power, cut toward zero,
    // with the sign; stops at the ends of the 32-bit range.
    int scaledDigits (const std::string& digits, int power, bool negative)
    {
        // One above the largest int, the size of the smallest negative one. Stopping there keeps
        // the next multiplication by 10 far inside 64 bits.
        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 value = 0;
        // The digits "125" with a power of -1 keep two digits and give 12; with a power of 1 they
        // keep four, the missing one counted as 0, and give 1250. When no digit is kept the result
        // is 0.
        const int kept = (int) digits.size() + power;   // digits before the cut
        for (int i = 0; i < kept; ++i)
        {
            const int digit = i < (int) digits.size() ? digits[(size_t) i] - '0' : 0;
            value = juce::jmin (limit, value * 10 + digit);
        }
        // The sign comes after the limit, so -2147483648 can be reached, while the positive side
        // ends at 2147483647.
        if (negative)
            value = -value;
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), value);
    }

    // Scales through the decimal text because a plain multiplication can land just below the
    // wanted integer. In binary, 0.29 * 100 gives 28.999999999999996, which would be cut to 28.
    // Here the text is "2.9e-01", the digits are "29", the power is -1 + 1 + 2 - 2 = 0, and the
    // result is 29.
    template <typename Number>
    int scaleShortest (Number value, int decimals)
    {
        // Not-a-number and the infinities have no digits to read, so they are answered before the
        // text is made.
        if (std::isnan (value))
            return 0;
        if (std::isinf (value))
            return value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        // The shortest text that reads back as the same number, "d.ddde±x".
        char text[64];
        const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::scientific);
        const std::string s (text, result.ptr);
        const bool negative = ! s.empty() && s[0] == '-';
        const auto e = s.find ('e');
        std::string digits;
        // Collects the digits before the exponent without sign and point; the value of the point
        // is made up for in the power below.
        for (size_t i = negative ? 1 : 0; i < e; ++i)
            if (s[i] != '.')
                digits += s[i];
        const int exponent = std::atoi (s.c_str() + e + 1);
        // value = 0.digits x 10^(exponent + 1); times 10^decimals.
        const juce::int64 power = (juce::int64) exponent + 1 + decimals - (juce::int64) digits.size();
        // The limit keeps the sum in scaledDigits inside an int and its loop short. It does not
        // change results: so large a power already ends at the limit of the range, and so small a
        // one at 0.
        return scaledDigits (digits, (int) juce::jlimit ((juce::int64) -1000, (juce::int64) 1000, power), negative);
    }
}

int XGenericMessage::XscaleToInteger (double value, int decimals) { return scaleShortest (value, decimals); }
// Has its own float version because the shortest text depends on the type: 0.7f gives "7e-01" and,
// with 1 decimal, 7. Widened to double it would be 0.699999988 and be cut to 6.
int XGenericMessage::XscaleToInteger (float value, int decimals) { return scaleShortest (value, decimals); }
