/*
 * Checks typed-in values against a data type and turns accepted texts into bytes or hex text. The
 * checks return true, or false with the reason in the message, which stays as it was on success.
 * Parameter values and message fields number their types differently, so each has its own switch
 * over shared helpers, and XgenericValueTypeToFieldType maps the first numbering to the second.
 * XgenericHardcodedKeyText expects a text that has passed its check, because its conversions
 * report no errors.
 */
#include "protocols/generic/XGenericValueChecks.h"
#include "core/util/XUtilityText.h"
#include "protocols/generic/XGenericXml.h"
#include <limits>

namespace
{
    // What a START_BYTES or STOP_BYTES attribute holds and reads back.
    constexpr int kMaxListBytes = 10;

    const char* const kHexMessageOfDefinitions = "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"";
    const char* const kHexMessageOfFields = "Value contains non hex data. Proper format should be space separated Hex value \"FF FF FF\"";
    const char* const kNonDecimal = "Value contain non-decimal characters.";
    const char* const kNonDouble = "Value contain non-double value characters.";
    const char* const kEmpty = "Value cannot be empty string.";

    // A decimal range; the number the too-great message names is the maximum
    // for the 8-bit types and one above it for the others.
    struct Range
    {
        bool wide;                 // read as a 64-bit number (the 32-bit types)
        juce::int64 min, max;
        const char* greaterText;
    };

    constexpr Range kUInt8 { false, 0, 255, "255" };
    constexpr Range kUInt16 { false, 0, 65535, "65536" };
    constexpr Range kUInt32 { true, 0, 4294967295LL, "4294967296" };
    constexpr Range kInt8 { false, -128, 127, "127" };
    constexpr Range kInt16 { false, -32768, 32767, "32768" };
    constexpr Range kInt32 { true, -2147483648LL, 2147483647LL, "2147483648" };

    // Always false, so that a check can be written as "test || fail (...)" and sets the message
    // just when the test fails.
    bool fail (juce::String& message, const juce::String& text)
    {
        message = text;
        return false;
    }

    bool checkDecimal (const juce::String& text, const Range* range, juce::String& message)
    {
        // The form is checked first, so that the number readers get nothing but digits and a
        // leading minus.
        if (! XGenericValueChecks::XisDecimalText (text))
            return fail (message, kNonDecimal);
        // Without a range, as for the 64-bit types, the form alone decides and a number of any
        // length passes.
        if (range == nullptr)
            return true;
        const juce::int64 value = range->wide ? XGenericXml::XparseInteger64 (text) : (juce::int64) XGenericXml::XparseInteger (text);
        // For example "-5" as an unsigned 8-bit value has a valid form, but is below 0 and gives
        // "Value cannot be less than 0."
        if (value < range->min)
            return fail (message, "Value cannot be less than " + juce::String (range->min) + ".");
        if (value > range->max)
            return fail (message, juce::String ("Value cannot be greater than ") + range->greaterText + ".");
        return true;
    }

    bool checkDouble (const juce::String& text, juce::String& message)
    {
        return XGenericValueChecks::XisDoubleText (text) || fail (message, kNonDouble);
    }

    bool checkWord (const juce::String& text, const char* yes, const char* no, const char* refusal, juce::String& message)
    {
        // Case does not matter but blanks do: "true" passes for TRUE, " true" does not.
        return text.equalsIgnoreCase (yes) || text.equalsIgnoreCase (no) || fail (message, refusal);
    }

    // "0x" in either case becomes a blank.
    juce::String withoutPrefixes (const juce::String& text)
    {
        // "0xFF0x10" becomes " FF 10". The result serves the check of the form; the bytes are read
        // from the text as typed.
        return text.replace ("0x", " ", true);
    }
}

bool XGenericValueChecks::XisDecimalText (const juce::String& text)
{
    // The last minus is at -1 (none) or 0 (in front) in a valid text; "1-2" and "--5" both have it
    // at 1 and fail. The empty text needs its own test, as containsOnly accepts it.
    return text.isNotEmpty() && text.containsOnly ("0123456789-") && text.lastIndexOfChar ('-') <= 0;
}

bool XGenericValueChecks::XisDoubleText (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789.-") || text.lastIndexOfChar ('-') > 0)
        return false;
    // Equal when there is one point, or none (both -1). In "1.2.3" they are 1 and 3, so it is
    // refused.
    return text.indexOfChar ('.') == text.lastIndexOfChar ('.');
}

juce::MemoryBlock XGenericValueChecks::XhexListToBytes (const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (text.isEmpty())
        return bytes;
    for (const auto& piece : XGenericXml::XsplitList (text))
    {
        // Each "0x" starts a new piece; the empty part a prefix leaves in
        // front of it is no byte.
        auto rest = piece;
        // True until a prefix has been passed in this piece. "0x010x02" runs three times: an empty
        // part before the first prefix adds nothing, then "01" and "02" add one byte each.
        bool first = true;
        for (;;)
        {
            const int prefix = rest.indexOfIgnoreCase ("0x");
            const auto part = prefix < 0 ? rest : rest.substring (0, prefix);
            // An empty piece that has no prefix still counts as one byte, while an empty part
            // beside a prefix does not.
            if (part.isNotEmpty() || (first && prefix < 0))
            {
                // Larger numbers are cut and not refused: "1FF" gives the byte FF.
                const auto byte = (juce::uint8) (XGenericXml::XparseHex (part) & 0xffu);
                bytes.append (&byte, 1);
            }
            if (prefix < 0)
                break;
            rest = rest.substring (prefix + 2);
            first = false;
            if (rest.isEmpty())
                break;
        }
    }
    return bytes;
}

bool XGenericValueChecks::XcheckParameterValue (int valueType, const juce::String& text, juce::String& message)
{
    // Types 2 to 4 are unsigned and 6 to 8 signed, with 8, 16 and 32 bits; 5 and 9 are checked for
    // their form alone. An empty text fails the decimal and double types as well, but with their
    // own messages.
    switch (valueType)
    {
        case 1: return XUtilityText::XisHexByteText (text) || fail (message, kHexMessageOfDefinitions);
        case 2: return checkDecimal (text, &kUInt8, message);
        case 3: return checkDecimal (text, &kUInt16, message);
        case 4: return checkDecimal (text, &kUInt32, message);
        case 5:
        case 9: return checkDecimal (text, nullptr, message);
        case 6: return checkDecimal (text, &kInt8, message);
        case 7: return checkDecimal (text, &kInt16, message);
        case 8: return checkDecimal (text, &kInt32, message);
        case 10:
        case 13: return checkDouble (text, message);
        case 11:
            // Tested first so that an empty text gets its own message and not the one about "0"
            // and "1".
            if (text.isEmpty())
                return fail (message, kEmpty);
            return text == "0" || text == "1" || fail (message, "Value should be either be \"0\" or \"1\".");
        case 12: return text.isNotEmpty() || fail (message, kEmpty);
        default: return fail (message, "Unknown Data Type.");
    }
}

bool XGenericValueChecks::XcheckFieldValue (int fieldDataType, const juce::String& text, juce::String& message)
{
    // Types 10 to 17 repeat the checks of parameter types 2 to 9 in the same order. The others are
    // fields' own codes, such as 33, which shares the unsigned 8-bit range with 10.
    switch (fieldDataType)
    {
        case 0: return XUtilityText::XisHexByteText (text) || fail (message, kHexMessageOfFields);
        case 10:
        case 33: return checkDecimal (text, &kUInt8, message);
        case 11: return checkDecimal (text, &kUInt16, message);
        case 12: return checkDecimal (text, &kUInt32, message);
        case 13:
        case 17: return checkDecimal (text, nullptr, message);
        case 14: return checkDecimal (text, &kInt8, message);
        case 15: return checkDecimal (text, &kInt16, message);
        case 16:
        case 35: return checkDecimal (text, &kInt32, message);
        case 18:
        case 19:
        case 34: return checkDouble (text, message);
        case 20: return checkWord (text, "TRUE", "FALSE", "Value can only be \"True\" or \"False\".", message);
        case 21: return checkWord (text, "YES", "NO", "Value can only be \"Yes\" or \"No\".", message);
        case 22: return checkWord (text, "ON", "OFF", "Value can only be \"On\" or \"Off\".", message);
        case 30:
        case 31:
        case 32: return text.isNotEmpty() || fail (message, kEmpty);
        default: return fail (message, "Unknown data type.");
    }
}

bool XvalidateHexString (const juce::String& text, juce::String& message)
{
    // The form is checked with the prefixes blanked out, but the bytes are counted from the
    // original text. Eleven valid bytes are refused with the same message as a wrong character.
    if (! XUtilityText::XisHexByteText (withoutPrefixes (text))
        || (int) XGenericValueChecks::XhexListToBytes (text).getSize() > kMaxListBytes)
        return fail (message, kHexMessageOfDefinitions);
    return true;
}

juce::String XgenericHardcodedKeyText (int valueType, const juce::String& checkedText)
{
    // The switch below works on field types, so value type 3 arrives as 11 and is written as 16
    // bits.
    const int fieldType = XgenericValueTypeToFieldType (valueType);
    // The size of the argument's type sets how many bytes are written, so the casts below matter:
    // 258 fills two bytes as an unsigned 16-bit number and four as a 32-bit one.
    const auto hexOf = [] (auto value) { return XGenericXml::XhexPairs (&value, (int) sizeof (value)); };
    const auto text = checkedText.trim();
    switch (fieldType)
    {
        case 10: return hexOf ((juce::uint8) XGenericXml::XparseInteger64 (text));
        case 11: return hexOf ((juce::uint16) XGenericXml::XparseInteger64 (text));
        case 12: return hexOf ((juce::uint32) XGenericXml::XparseInteger64 (text));
        case 13:
        {
            // Unsigned 64-bit: the digits accumulate, held at the type's end.
            juce::uint64 value = 0;
            // A negative text leaves the value at 0.
            if (! text.startsWithChar ('-'))
                for (auto c : text)
                {
                    if (c < '0' || c > '9')
                        break;
                    const auto digit = (juce::uint64) (c - '0');
                    // The limit is tested before multiplying, because the product could wrap. For
                    // 18446744073709551615 the last step has 1844674407370955161 and digit 5,
                    // which just fits; with digit 6 the bound drops to 1844674407370955160 and the
                    // value is held at the maximum. Further digits keep it there.
                    value = value > (std::numeric_limits<juce::uint64>::max() - digit) / 10
                                ? std::numeric_limits<juce::uint64>::max() : value * 10 + digit;
                }
            return hexOf (value);
        }
        case 14: return hexOf ((juce::int8) XGenericXml::XparseInteger64 (text));
        case 15: return hexOf ((juce::int16) XGenericXml::XparseInteger64 (text));
        case 16: return hexOf ((juce::int32) XGenericXml::XparseInteger64 (text));
        case 17: return hexOf ((juce::int64) XGenericXml::XparseInteger64 (text));
        // A double fills eight bytes; the float below is first rounded to single precision and
        // fills four.
        case 18: return hexOf (XUtilityText::XreadLeadingDouble (text));
        case 19: return hexOf ((float) XUtilityText::XreadLeadingDouble (text));
        // Hex, text and unknown types come back as given, without the trimming.
        default: return checkedText;
    }
}

int XgenericValueTypeToFieldType (int valueType)
{
    switch (valueType)
    {
        case 1:
        // Type 11, the "0" or "1" value, shares the hex field type with 1, so
        // XgenericHardcodedKeyText returns its text unchanged.
        case 11: return 0;
        case 10: return 18;
        case 12: return 30;
        case 13: return 19;
        default: break;
    }
    // The integer types lie in the same order in both numberings, 8 apart: 2 becomes 10 and 9
    // becomes 17.
    if (valueType >= 2 && valueType <= 9)
        return valueType + 8;
    // No field type has this number, so XcheckFieldValue answers it with "Unknown data type."
    return 1000;
}
