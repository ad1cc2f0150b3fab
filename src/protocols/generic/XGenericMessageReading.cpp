// XGenericMessage: reading received bytes and applying process proxies.
#include "core/util/XUtility.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericMessageCodec.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericStringToValueTable.h"
#include <cmath>
#include <cstring>
#include <limits>

using Field = XGenericMessageField;
using namespace XGenericMessageCodec;

namespace
{
    // Space and the codes 9 to 13, tested directly so that the result does not depend on the C
    // locale.
    bool isBlankGenericMessageReading (juce::uint8 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool isDigitGenericMessageReading (juce::uint8 c) { return c >= '0' && c <= '9'; }

    // Leading white space, a sign, decimal digits up to the first other
    // byte (none give 0); stops at the ends of the 32-bit range.
    juce::int32 textInteger (const juce::uint8* p, const juce::uint8* end)
    {
        while (p != end && isBlankGenericMessageReading (*p))
            ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        // One more than the largest positive value, so that a negative text can still reach
        // -2147483648. Clamping at each digit also keeps the multiplication by ten far from the
        // 64-bit limit: "-9999999999" gives -2147483648, and "9999999999" is cut to 2147483647 by
        // the last line.
        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<juce::int32>::max() + 1;
        juce::int64 value = 0;
        for (; p != end && isDigitGenericMessageReading (*p); ++p)
            value = juce::jmin (limit, value * 10 + (*p - '0'));
        if (negative)
            value = -value;
        return (juce::int32) juce::jmin (value, (juce::int64) std::numeric_limits<juce::int32>::max());
    }

    // Leading white space, then a decimal floating-point number read as far
    // as it goes; none gives 0.
    double textDouble (const juce::uint8* p, const juce::uint8* end)
    {
        while (p != end && isBlankGenericMessageReading (*p))
            ++p;
        return XUtility::XparseDecimalNumber (reinterpret_cast<const char*> (p), reinterpret_cast<const char*> (end));
    }

    // The hex digits of the text as a number (other bytes skipped), low byte.
    juce::uint8 textHexByte (const juce::uint8* p, const juce::uint8* end)
    {
        // Earlier digits move up and are dropped by the final cast: "1A3" builds 0x1A3 and returns
        // 0xA3. In "0x1F" the x is skipped and the leading 0 adds nothing, so the result is 0x1F.
        juce::uint32 value = 0;
        for (; p != end; ++p)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p);
            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }
        return (juce::uint8) value;
    }

    // Only the received text is converted to upper case, so the word must be given in upper case.
    // The lengths must be equal first, which keeps the loop inside the text and makes a trailing
    // blank a mismatch.
    bool equalsIgnoringCase (const juce::uint8* p, int length, const char* word)
    {
        const int n = (int) std::strlen (word);
        if (length != n)
            return false;
        for (int i = 0; i < n; ++i)
            if (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) p[i]) != (juce::juce_wchar) word[i])
                return false;
        return true;
    }

    // What generation writes for a text or binary field's defined value,
    // without a term byte: the comparison of a VALIDATE field.
    juce::MemoryBlock definedLayout (const Field& field)
    {
        const auto& defined = field.XgetDefinedBytes();
        const int type = field.XgetDataType();
        const int width = field.XgetWidth();
        juce::MemoryBlock layout;
        // A fixed size is filled with zero bytes or cut: "AB" in a width of 4 becomes A, B, 0, 0,
        // and in a width of 1 just A.
        if (type == Field::X_FIELD_BINARY || (type == Field::X_FIELD_ASCII && field.XisFixedWidth()))
        {
            layout.setSize ((size_t) juce::jmax (0, width), true);
            layout.copyFrom (defined.getData(), 0, juce::jmin (layout.getSize(), defined.getSize()));
            return layout;
        }
        if (type == Field::X_FIELD_ASCII)
            return defined;

        const char quote = type == Field::X_FIELD_QUOTED_ASCII ? '\'' : '"';
        if (! field.XisFixedWidth())
        {
            layout.append (&quote, 1);
            layout.append (defined.getData(), defined.getSize());
            layout.append (&quote, 1);
            return layout;
        }
        // The quotes count towards the width, so at most width - 2 bytes of text fit and the gap
        // before the closing quote stays zero. A width of 6 with AB gives quote, A, B, 0, 0,
        // quote; a width of 1 holds the opening quote alone.
        layout.setSize ((size_t) width, true);
        layout[0] = quote;
        if (width >= 2)
        {
            layout.copyFrom (defined.getData(), 1, juce::jmin ((size_t) width - 2, defined.getSize()));
            layout[(int) width - 1] = quote;
        }
        return layout;
    }

    // Compares as numbers and not as bytes, so 0.0 agrees with -0.0 and a NaN agrees with nothing.
    // A defined value of another size never agrees, which also keeps the read inside its bytes.
    template <typename Number>
    bool sameNumber (const juce::uint8* stored, const juce::MemoryBlock& defined)
    {
        if (defined.getSize() != sizeof (Number))
            return false;
        return XreadHost<Number> (stored) == XreadHost<Number> (static_cast<const juce::uint8*> (defined.getData()));
    }
}

// Walks the description's fields in order, each starting where the one before ended, and stores
// each value as it goes; a false result can therefore leave the earlier fields already updated.
// Fields not reached when the bytes run out at a field boundary do not fail the match, nor do
// bytes left after the last field. An empty buffer gives true for the same reason.
bool XGenericMessage::XinterpretMessageBuffer (const void* data, int length)
{
    if (description == nullptr)
    {
        XUtility::XwriteLog (1, "XGenericMessage::XinterpretMessageBuffer: Null messsage description");
        return false;
    }
    xusedValueBytes = 0;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes == nullptr)
        length = 0;

    // The sum is gathered during the walk and compared only after it, because fields behind the
    // checksum field may still add to it. With several checksum fields, the last one reached sets
    // the position, width and byte order.
    XChecksum checksum;
    int checksumPosition = -1, checksumWidth = 0, lastType = Field::X_CS_NORMAL;
    bool checksumLE = false;
    bool match = true;
    int consumed = 0;

    for (int i = 0; i < description->XgetFieldCount() && match && consumed < length; ++i)
    {
        const auto& field = *description->XgetField (i);
        const int type = field.XgetDataType();
        const auto* p = bytes + consumed;
        // At least 1 here, by the loop condition, so the one-byte types below can read p[0]
        // without a length test.
        const int left = length - consumed;
        const auto& defined = field.XgetDefinedBytes();
        const bool validate = field.XhasDefinedValue() && field.XgetValidate();

        // The field's bytes and its value (host order, in 'value').
        int taken = 0;
        // Large enough for the widest number. Numeric types leave their result here, while binary
        // and text types point 'value' at the received bytes instead.
        juce::uint8 number[8] {};
        const juce::uint8* value = number;
        int valueLength = 0;
        bool runsPast = false;
        bool agrees = true;

        // A text: fixed width, or up to the term byte (consumed with
        // READ_TERM); a width of 0 gives an empty text at once.
        int textLength = 0;
        const auto readText = [&]
        {
            if (field.XisFixedWidth())
            {
                // The length is set even when it runs past the data, so each caller has to test
                // runsPast before it touches the text.
                runsPast = field.XgetWidth() > left;
                textLength = taken = field.XgetWidth();
                return;
            }
            if (field.XgetWidth() == 0)
                return;
            // Without a term byte in the data the text extends to the last received byte. For
            // "12;34" with ';' as term byte the text is "12"; the next field starts at "3" if the
            // term byte is consumed, otherwise at ";".
            while (textLength < left && p[textLength] != field.XgetTermByte())
                ++textLength;
            taken = textLength;
            if (textLength < left && field.XgetReadTerm())
                ++taken;
        };
        const auto readNumber = [&] (int size)
        {
            runsPast = size > left;
            if (runsPast)
                return;
            // Set only after the size test, so a number cut off by the end of the data is never
            // copied.
            taken = valueLength = size;
            XtoFieldOrder (p, number, size, field.XisByteOrderLE());
        };

        switch (type)
        {
            case Field::X_FIELD_BINARY:
                taken = juce::jmax (0, field.XgetWidth());
                runsPast = taken > left;
                value = p;
                valueLength = taken;
                // The defined value is brought to the field's full width first, so a shorter
                // definition matches bytes that are padded with zeros.
                if (! runsPast && validate)
                    agrees = definedLayout (field) == juce::MemoryBlock (p, (size_t) taken);
                break;
            case Field::X_FIELD_UINT8:
            case Field::X_FIELD_INT8:
            case Field::X_FIELD_UINT16:
            case Field::X_FIELD_INT16:
            case Field::X_FIELD_UINT32:
            case Field::X_FIELD_INT32:
            case Field::X_FIELD_UINT64:
            case Field::X_FIELD_INT64:
                readNumber (XnumberSize (type));
                // A byte comparison is enough for integers, since both sides are in host order and
                // equal integers have equal bytes. The floating-point cases need sameNumber
                // instead.
                if (! runsPast && validate)
                    agrees = defined.getSize() == (size_t) valueLength && std::memcmp (number, defined.getData(), (size_t) valueLength) == 0;
                break;
            case Field::X_FIELD_DOUBLE:
                readNumber (8);
                if (! runsPast && validate)
                    agrees = sameNumber<double> (number, defined);
                break;
            case Field::X_FIELD_FLOAT:
                readNumber (4);
                if (! runsPast && validate)
                    agrees = sameNumber<float> (number, defined);
                break;
            case Field::X_FIELD_BOOL_TRUE_FALSE:
            case Field::X_FIELD_BOOL_YES_NO:
            case Field::X_FIELD_BOOL_ON_OFF:
            {
                readText();
                if (runsPast)
                    break;
                // A text other than the true word gives 0, even one that is neither of the two
                // words; it fails the match only through validation. The flag takes four bytes,
                // the size that the validation and the later reads as a 32-bit integer expect.
                const juce::int32 flag = equalsIgnoringCase (p, textLength, XtrueWord (type)) ? 1 : 0;
                std::memcpy (number, &flag, 4);
                valueLength = 4;
                if (validate)
                    agrees = sameNumber<juce::int32> (number, defined);
                break;
            }
            case Field::X_FIELD_ASCII:
            case Field::X_FIELD_QUOTED_ASCII:
            case Field::X_FIELD_DOUBLE_QUOTED_ASCII:
                readText();
                if (runsPast)
                    break;
                value = p;
                valueLength = textLength;
                // The quotes are part of the received text and of the stored value, so the layout
                // compared here has them too. The term byte is in neither: textLength stops before
                // it, though 'taken' may include it.
                if (validate)
                    agrees = definedLayout (field) == juce::MemoryBlock (p, (size_t) textLength);
                break;
            case Field::X_FIELD_ASCII_HEX_BYTE:
                readText();
                if (runsPast)
                    break;
                // Text with no hex digit in it gives 0 and still counts as read.
                number[0] = textHexByte (p, p + textLength);
                valueLength = 1;
                if (validate)
                    agrees = sameNumber<juce::uint8> (number, defined);
                break;
            case Field::X_FIELD_ASCII_DOUBLE:
            {
                readText();
                if (runsPast)
                    break;
                const double d = textDouble (p, p + textLength);
                std::memcpy (number, &d, 8);
                valueLength = 8;
                if (validate)
                    agrees = sameNumber<double> (number, defined);
                break;
            }
            case Field::X_FIELD_ASCII_INT32:
            {
                readText();
                if (runsPast)
                    break;
                const juce::int32 n = textInteger (p, p + textLength);
                std::memcpy (number, &n, 4);
                valueLength = 4;
                if (validate)
                    agrees = sameNumber<juce::int32> (number, defined);
                break;
            }
            case Field::X_FIELD_YV_INT:
            {
                runsPast = 4 > left;
                if (runsPast)
                    break;
                taken = 4;
                // Three digits in base 96, each sent as its value plus 32; the constant removes
                // the three offsets at once, as (32 * 96 + 32) * 96 + 32 = 298016. Bytes 33, 34,
                // 35 are the digits 1, 2, 3 and give 9216 + 192 + 3 = 9411. The first of the four
                // bytes is consumed but has no part in the number.
                const juce::int32 n = ((juce::int32) p[1] * 96 + p[2]) * 96 + p[3] - 298016;
                std::memcpy (number, &n, 4);
                valueLength = 4;
                if (validate)
                    agrees = sameNumber<juce::int32> (number, defined);
                break;
            }
            case Field::X_FIELD_YV_BYTE:
            case Field::X_FIELD_YV_DEVICE_ID:
                taken = 1;
                // A byte below 32 wraps round, 31 becoming 255. Validation therefore looks at the
                // raw byte as well, or such a byte could agree with a defined 255.
                number[0] = (juce::uint8) (p[0] - 32u);
                valueLength = 1;
                if (validate)
                    agrees = p[0] >= 32 && defined.getSize() == 1 && number[0] == (juce::uint8) defined[0];
                break;
            // Only the place is noted here. The value length stays 0, so the received checksum
            // bytes are not what gets stored for the field.
            case Field::X_FIELD_CHECKSUM:
                taken = juce::jmax (0, field.XgetWidth());
                runsPast = taken > left;
                checksumPosition = consumed;
                checksumWidth = taken;
                checksumLE = field.XisByteOrderLE();
                lastType = field.XgetChecksumType();
                break;
            // A type not listed takes no bytes, so the next field starts at the same position.
            default:
                break;
        }

        if (runsPast)
        {
            // The received bytes end inside a field of fixed size.
            xvaluePositions.set (i, -1);
            xvalueLengths.set (i, 0);
            xfieldLengths.set (i, 0);
            match = false;
            break;
        }

        // A disagreeing field is still stored and measured below; the loop ends at its next test.
        match = agrees;
        if (field.XisInChecksum())
        {
            // The sum covers the bytes as received, with quotes, padding and a consumed term byte,
            // and not the converted value. The type recorded last, by a summed field or by the
            // checksum field, picks the rule for the comparison.
            checksum.add (field.XgetChecksumType(), p, taken);
            lastType = field.XgetChecksumType();
        }

        // A defined value is what the field holds; the bytes only validate.
        if (field.XhasDefinedValue())
        {
            value = static_cast<const juce::uint8*> (defined.getData());
            valueLength = (int) defined.getSize();
        }
        // A value that cannot be stored fails the match even when the bytes themselves agreed.
        bool fits = true;
        xstoreValue (i, value, valueLength, fits);
        if (! fits)
            match = false;
        xfieldLengths.set (i, taken);
        consumed += taken;
    }

    // Skipped when the data ended before a checksum field was reached, as there is nothing to
    // compare with.
    if (match && checksumPosition >= 0)
    {
        // At least one byte is allocated, so the block is usable for a checksum width of 0 too. A
        // type outside the four tested below leaves the match as it was.
        juce::HeapBlock<juce::uint8> expected ((size_t) juce::jmax (1, checksumWidth));
        checksum.expected (lastType, checksumLE, expected, checksumWidth);
        // The rules reach the first byte (YV, XOR) or the last ones (sum, CRC).
        if (lastType == Field::X_CS_YV || lastType == Field::X_CS_XOR)
            match = checksumWidth < 1 || bytes[checksumPosition] == expected[0];
        else if (lastType == Field::X_CS_NORMAL || lastType == Field::X_CS_CRC16)
            match = std::memcmp (bytes + checksumPosition, expected, (size_t) checksumWidth) == 0;
    }
    return match;
}

// The field type picks the setter, so the key gets the matching type, such as a 16-bit field an
// unsigned or signed 16-bit key. Null or empty bytes leave the key as it was, and so does a type
// with no case, such as a checksum.
void XGenericMessage::XsetKeyFromFieldBytes (XDSPGenericParameterID* id, int key, int type, const juce::uint8* bytes, int length)
{
    if (id == nullptr || bytes == nullptr || length <= 0)
        return;
    // A number shorter than its type reads as zero-extended.
    juce::uint8 n[8] {};
    // Limited to the eight bytes of the copy. Binary and text keys below use the original pointer
    // and length, so they are not cut.
    std::memcpy (n, bytes, (size_t) juce::jmin (length, 8));
    switch (type)
    {
        case Field::X_FIELD_BINARY: id->XsetKeyBytesValue (key, bytes, length); break;
        case Field::X_FIELD_UINT8:
        case Field::X_FIELD_ASCII_HEX_BYTE:
        case Field::X_FIELD_YV_BYTE: id->XsetKeyUInt8Value (key, n[0]); break;
        case Field::X_FIELD_UINT16: id->XsetKeyUInt16Value (key, XreadHost<juce::uint16> (n)); break;
        case Field::X_FIELD_UINT32: id->XsetKeyUInt32Value (key, XreadHost<juce::uint32> (n)); break;
        case Field::X_FIELD_UINT64: id->XsetKeyUInt64Value (key, XreadHost<juce::uint64> (n)); break;
        case Field::X_FIELD_INT8: id->XsetKeyInt8Value (key, (juce::int8) n[0]); break;
        case Field::X_FIELD_INT16: id->XsetKeyInt16Value (key, XreadHost<juce::int16> (n)); break;
        case Field::X_FIELD_INT32:
        case Field::X_FIELD_BOOL_TRUE_FALSE:
        case Field::X_FIELD_BOOL_YES_NO:
        case Field::X_FIELD_BOOL_ON_OFF:
        case Field::X_FIELD_ASCII_INT32:
        case Field::X_FIELD_YV_INT: id->XsetKeyInt32Value (key, XreadHost<juce::int32> (n)); break;
        case Field::X_FIELD_INT64: id->XsetKeyInt64Value (key, XreadHost<juce::int64> (n)); break;
        case Field::X_FIELD_DOUBLE:
        case Field::X_FIELD_ASCII_DOUBLE: id->XsetKeyDoubleValue (key, XreadHost<double> (n)); break;
        case Field::X_FIELD_FLOAT: id->XsetKeyFloatValue (key, XreadHost<float> (n)); break;
        case Field::X_FIELD_ASCII:
        case Field::X_FIELD_QUOTED_ASCII:
        case Field::X_FIELD_DOUBLE_QUOTED_ASCII:
            id->XsetKeyStringValue (key, XUtility::XtextFromDeviceBytes (bytes, (size_t) length));
            break;
        // The stored number counts from 0 and the key from 1: a received byte of 32 is stored as 0
        // and becomes key value 1. A YV_BYTE field with the same byte gives key value 0.
        case Field::X_FIELD_YV_DEVICE_ID: id->XsetKeyInt32Value (key, (juce::int32) n[0] + 1); break;
        default: break;
    }
}

// Works on the values stored by XinterpretMessageBuffer, or on others held by the message. Only a
// null description, proxy or id gives false; a key or value without a usable source is passed
// over, and the caller's earlier contents remain.
bool XGenericMessage::XreadMessageProxyParam (const XGenericProcessProxy* proxy, XDSPGenericParameterID* id,
                                              juce::var& value) const
{
    if (description == nullptr || proxy == nullptr || id == nullptr)
    {
        XUtility::XwriteLog (1, "XGenericMessage::XreadMessageProxyParam: Null messsage description");
        return false;
    }
    const int fieldCount = description->XgetFieldCount();

    // 1. Key i from field KEY_FIELDS[i], or (negative) from the first
    //    hard-coded value for key i.
    for (int key = 0; key < proxy->XgetKeyFieldCount(); ++key)
    {
        const int k = proxy->XgetKeyField (key);
        const juce::uint8* bytes = nullptr;
        int length = 0, type = Field::X_FIELD_UNKNOW_TYPE;
        // An index beyond the description's fields leaves this key alone and goes on with the
        // next.
        if (k >= fieldCount)
            continue;
        if (k < 0)
        {
            // Entries with no width are passed over, so a later entry for the same key can still
            // supply it.
            for (int entry = 0; entry < proxy->XgetHardcodedCount(); ++entry)
                if (proxy->XgetHardcodedKeyNumber (entry) == key && proxy->XgetHardcodedWidth (entry) > 0)
                {
                    bytes = proxy->XgetHardcodedBytes (entry);
                    length = proxy->XgetHardcodedWidth (entry);
                    type = proxy->XgetHardcodedDataType (entry);
                    break;
                }
        }
        else
        {
            bytes = XgetFieldValue (k);
            length = XgetFieldValueLength (k);
            type = description->XgetField (k)->XgetDataType();
        }
        // Catches both a field that holds no value and a negative index without a matching
        // hard-coded entry.
        if (bytes == nullptr || length <= 0)
            continue;

        XsetKeyFromFieldBytes (id, key, type, bytes, length);
    }

    // 2. The value, by the value field's type.
    const int k = proxy->XgetValueField();
    const auto* stored = XgetFieldValue (k);
    // When this fails, 'value' stays as the caller passed it, and the mask in step 3 is applied to
    // that.
    if (juce::isPositiveAndBelow (k, fieldCount) && stored != nullptr)
    {
        const auto& field = *description->XgetField (k);
        const int length = XgetFieldValueLength (k);
        juce::uint8 n[8] {};
        std::memcpy (n, stored, (size_t) juce::jmin (length, 8));
        const int decimals = field.XgetValueNumDecimals();
        switch (field.XgetDataType())
        {
            case Field::X_FIELD_UINT8:
            case Field::X_FIELD_ASCII_HEX_BYTE:
            case Field::X_FIELD_YV_BYTE: value = (int) n[0]; break;
            case Field::X_FIELD_INT8: value = (int) (juce::int8) n[0]; break;
            case Field::X_FIELD_UINT16: value = (int) XreadHost<juce::uint16> (n); break;
            case Field::X_FIELD_INT16: value = (int) XreadHost<juce::int16> (n); break;
            // The unsigned type is read as signed, as the result is a 32-bit int: 4294967295
            // arrives as -1. Keys differ here, since XsetKeyFromFieldBytes keeps them unsigned.
            case Field::X_FIELD_UINT32:
            case Field::X_FIELD_INT32:
            case Field::X_FIELD_BOOL_TRUE_FALSE:
            case Field::X_FIELD_BOOL_YES_NO:
            case Field::X_FIELD_BOOL_ON_OFF:
            case Field::X_FIELD_ASCII_INT32:
            case Field::X_FIELD_YV_INT: value = (int) XreadHost<juce::int32> (n); break;
            // Read as signed too, so an unsigned number of 2^63 or more becomes negative.
            case Field::X_FIELD_UINT64:
            case Field::X_FIELD_INT64: value = XreadHost<juce::int64> (n); break;
            case Field::X_FIELD_YV_DEVICE_ID: value = (int) n[0] + 1; break;
            // These go through XscaleToInteger with the field's number of decimals, whereas a key
            // made from the same field gets the unscaled number.
            case Field::X_FIELD_DOUBLE:
            case Field::X_FIELD_ASCII_DOUBLE: value = XscaleToInteger (XreadHost<double> (n), decimals); break;
            case Field::X_FIELD_FLOAT: value = XscaleToInteger (XreadHost<float> (n), decimals); break;
            case Field::X_FIELD_ASCII:
            case Field::X_FIELD_QUOTED_ASCII:
            case Field::X_FIELD_DOUBLE_QUOTED_ASCII:
            {
                const auto text = XUtility::XtextFromDeviceBytes (stored, (size_t) length);
                if (const auto* table = field.XgetStringTable())
                {
                    // An empty text or one missing from the table gives 0, which the caller cannot
                    // tell from an entry whose value is 0. Without a table the text itself is the
                    // value.
                    int found = 0;
                    value = text.isNotEmpty() && table->XgetValueByText (text, found) ? found : 0;
                }
                else
                {
                    value = text;
                }
                break;
            }
            default: break;
        }
    }

    // 3. Masked and shifted.
    if (const juce::uint32 mask = proxy->XgetValueBitMask(); mask != 0)
        value = (int) (((juce::uint32) XvariantToInt32 (value) & mask) >> (proxy->XgetValueBitShift() % 32u));
    return true;
}
