/*
 * Checks, rewrites and converts texts that pass between the program, its files and devices.
 * Numbers are read leniently, from the leading part of a text, while the checks judge the whole
 * text and change nothing but their output arguments. XconvertVarToString and XconvertStringToVar
 * are a pair that share the type numbers below and the hex and number helpers. Bytes of unknown
 * encoding become text through XtextFromDeviceBytes, which falls back byte by byte where UTF-8
 * does not hold. The functions keep no state between calls.
 */
#include "core/util/XUtilityText.h"
#include "core/constants/XCharacterConstants.h"
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    constexpr int kShortTextLength = 32;

    // Callers pass these as plain int to the two variant conversions, so the numbers are part of
    // the interface and must not be reordered.
    enum ValueType
    {
        valueInteger = 0,
        valueBoolean = 1,
        valueFloat = 2,
        valueText = 3,
        valueBytes = 4
    };

    // Leading white space, one sign, then decimal digits up to the first other
    // character; no digits give 0. Saturates at the limits of int.
    int xreadLeadingInteger (const juce::String& text)
    {
        auto p = text.getCharPointer();
        while (! p.isEmpty() && p.isWhitespace())
            ++p;

        bool negative = false;
        if (*p == '-' || *p == '+')
        {
            negative = *p == '-';
            ++p;
        }

        juce::int64 value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
        {
            // Capped one above INT_MAX after each digit, so a long run of digits cannot overflow
            // the 64-bit value. The extra one is needed for the negative side: -2147483648 must
            // reach INT_MIN exactly, while the positive 2147483648 is cut to INT_MAX at the end.
            value = value * 10 + (juce::int64) (*p - '0');
            if (value > (juce::int64) INT_MAX + 1)
                value = (juce::int64) INT_MAX + 1;
        }

        if (negative)
            value = -value;

        return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, value);
    }

    int xhexDigit (juce::juce_wchar c)
    {
        if (c >= '0' && c <= '9') return (int) (c - '0');
        if (c >= 'a' && c <= 'f') return (int) (c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return (int) (c - 'A' + 10);
        return -1;
    }

    // Two hex digits per byte; every other character is skipped, and a last single
    // digit without its partner is dropped.
    // Whether a number that from_chars found out of range is too large (rather
    // than too small): its decimal exponent, from the position of the first
    // non-zero digit and the written exponent, is positive.
    bool xisTooLarge (const char* begin, const char* end)
    {
        // Counts integer digits from the first non-zero one, or minus the zeros between the point
        // and that digit. 1e400 gives 1 + 400 = 401, too large; 0.001e-400 gives -2 - 400 = -402,
        // too small.
        long long exponent = 0;
        bool seenPoint = false, seenDigit = false;
        const char* p = begin;
        for (; p < end; ++p)
        {
            const char c = *p;
            if (c == '.')
                seenPoint = true;
            else if (c >= '0' && c <= '9')
            {
                if (c != '0')
                    seenDigit = true;
                if (seenDigit && ! seenPoint)
                    ++exponent;
                else if (! seenDigit && seenPoint)
                    --exponent;
            }
            else
                break;
        }

        if (p < end && (*p == 'e' || *p == 'E'))
        {
            ++p;
            bool negative = false;
            if (p < end && (*p == '+' || *p == '-'))
                negative = *p++ == '-';
            // Capped, so that an exponent of any length cannot overflow the sum.
            long long written = 0;
            for (; p < end && *p >= '0' && *p <= '9'; ++p)
                written = std::min (written * 10 + (*p - '0'), 1LL << 40);
            exponent += negative ? -written : written;
        }
        return exponent > 0;
    }

    // A digit waits in high until its partner comes, even across skipped characters. "1F-2" gives
    // the byte 0x1F and drops the 2; a prefix is not recognised, so "0x1F" pairs 0 with 1, gives
    // 0x01 and drops the F.
    juce::MemoryBlock xloadHexBytes (const juce::String& text)
    {
        juce::MemoryBlock block;
        int high = -1;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const int digit = xhexDigit (*p);
            if (digit < 0)
                continue;

            if (high < 0)
            {
                high = digit;
            }
            else
            {
                const auto byte = (juce::uint8) ((high << 4) | digit);
                block.append (&byte, 1);
                high = -1;
            }
        }

        return block;
    }

    juce::String xhexBytes (const void* data, size_t size, bool separated)
    {
        static const char digits[] = "0123456789abcdef";
        const auto* bytes = static_cast<const juce::uint8*> (data);

        std::string out;
        out.reserve (size * 3);
        for (size_t i = 0; i < size; ++i)
        {
            if (separated && i > 0)
                out.push_back (' ');
            out.push_back (digits[bytes[i] >> 4]);
            out.push_back (digits[bytes[i] & 0x0F]);
        }

        return juce::String (out.data(), out.size());
    }

    // "%g": six significant digits, in the C locale whatever the process locale.
    juce::String xgeneralNumberText (double value)
    {
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value,
                                           std::chars_format::general, 6);
        if (result.ec != std::errc())
            return {};

        // to_chars writes no terminator, so the length must be passed. 0.1 gives "0.1" and 1234567
        // gives "1.23457e+06".
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }
}

// --- writing and rewriting texts ------------------------------------------------------

bool XUtilityText::XwriteStringToStream (juce::OutputStream& stream, const juce::String& text)
{
    return stream.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String XUtilityText::XescapeXMLText (const juce::String& text)
{
    // Most texts hold none of the characters: they are returned as they are.
    auto p = text.getCharPointer();
    while (! p.isEmpty() && *p != '&' && *p != '"' && *p != '\'' && *p != '<' && *p != '>')
        ++p;
    if (p.isEmpty())
        return text;

    juce::String result (text);
    // The two lists are matched by index. Each pass runs over the result of the one before, so the
    // ampersand has to precede the other characters in the list, or the ampersands of entities
    // already inserted would be escaped again.
    for (int i = 0; i < XXML_ESCAPE_CHARACTERS.size(); ++i)
        result = result.replace (XXML_ESCAPE_CHARACTERS[i], XXML_ESCAPE_ENTITIES[i]);

    return result;
}

juce::String XUtilityText::XescapeQuotes (const juce::String& text)
{
    juce::String inner (text);
    // One surrounding pair is removed, then the remaining quotes get a backslash: "a"b" becomes
    // a\"b. A lone quote passes both tests with the same character, so the length check turns it
    // into an empty text.
    if (inner.startsWith (XXML_QUOTE) && inner.endsWith (XXML_QUOTE))
        inner = inner.length() > 1 ? inner.substring (1, inner.length() - 1) : juce::String();

    return inner.replace (XXML_QUOTE, "\\" + XXML_QUOTE);
}

juce::String XUtilityText::XreplaceSeparatorsWithUnderscore (const juce::String& text)
{
    return text.replaceCharacter ('-', '_').replaceCharacter ('.', '_');
}

juce::String XUtilityText::XreplaceBlanksWithUnderscore (const juce::String& text)
{
    return text.replaceCharacter (' ', '_');
}

juce::String XUtilityText::XescapeCarriageReturns (const juce::String& text)
{
    return text.replace (XSTR_CARRIAGE_RETURN, XSTR_ESCAPED_CR);
}

// Gives back the text XescapeCarriageReturns was handed, provided that text did not already hold
// the escaped form.
juce::String XUtilityText::XunescapeCarriageReturns (const juce::String& text)
{
    return text.replace (XSTR_ESCAPED_CR, XSTR_CARRIAGE_RETURN);
}

// --- checks of texts -------------------------------------------------------------------

bool XUtilityText::XisIntegerNumber (const juce::String& text)
{
    // The last minus may be absent (-1) or in front (0), so "5-" and "--5" fail with index 1. The
    // size of the number is not checked; XreadLeadingInteger saturates what goes beyond int.
    return text.isNotEmpty() && text.containsOnly (XCHARS_INTEGER)
        && text.lastIndexOf (XCHARS_MINUS) <= 0;
}

bool XUtilityText::XisDecimalNumber (const juce::String& text)
{
    // First and last point must be the same one, or both absent (-1): "1.5" has 1 and 1, "1.2.3"
    // has 1 and 3 and fails.
    return text.isNotEmpty() && text.containsOnly (XCHARS_DECIMAL)
        && text.lastIndexOf (XCHARS_MINUS) <= 0
        && text.indexOf (XCHARS_DECIMAL_POINT) == text.lastIndexOf (XCHARS_DECIMAL_POINT);
}

bool XUtilityText::XisHexByteText (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly (XCHARS_HEX_BYTES);
}

bool XUtilityText::XisFourDigitCode (const juce::String& text)
{
    // An empty text passes, as a code that is not set.
    return text.isEmpty() || (text.length() == 4 && text.containsOnly (XCHARS_DIGITS));
}

bool XUtilityText::XhasMACAddressLayout (const juce::String& text)
{
    // Twelve characters and five dashes. Just the layout is tested: whether the characters between
    // the dashes are hex digits is left to the caller.
    if (text.getNumBytesAsUTF8() != 17)
        return false;

    for (int position : { 2, 5, 8, 11, 14 })
        if (text[position] != '-')
            return false;

    return true;
}

bool XUtilityText::XisPrintableBlock (const juce::MemoryBlock& block)
{
    // Refuses bytes above 0x7F, LF and CR, the same ones XgetPrintableString shows as dots. Other
    // control bytes, NUL included, pass, and so does an empty block.
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    for (size_t i = 0; i < block.getSize(); ++i)
        if (bytes[i] > 0x7F || bytes[i] == 0x0A || bytes[i] == 0x0D)
            return false;

    return true;
}

bool XUtilityText::XisShortText (const juce::String& text)
{
    return text.length() <= kShortTextLength;
}

bool XUtilityText::XisBlankText (const juce::String& text)
{
    return ! text.containsNonWhitespaceChars();
}

bool XUtilityText::XisPrintableHexText (const juce::String& text)
{
    // The character check has to come first, because xloadHexBytes would silently skip what is not
    // a hex digit. "41" passes, "0a" and "80" fail; an empty text passes.
    return text.containsOnly (XCHARS_HEX) && XisPrintableBlock (xloadHexBytes (text));
}

bool XUtilityText::XfindForbiddenCharacters (const juce::String& text, juce::String& found)
{
    // True means that nothing was found, and then the output keeps the caller's old content.
    if (! text.containsAnyOf (XCHARS_FORBIDDEN_IN_NAME))
        return true;

    found.clear();
    // Runs over the forbidden set, not the text, so a character repeated in the text is not
    // repeated in the output.
    for (auto p = XCHARS_FORBIDDEN_IN_NAME.getCharPointer(); ! p.isEmpty(); ++p)
        if (text.containsChar (*p))
            found << juce::String::charToString (*p);

    return false;
}

bool XUtilityText::XfindInvalidHostNameCharacters (const juce::String& text, juce::String& invalid)
{
    if (text.containsOnly (XCHARS_HOST_NAME))
        return true;

    invalid.clear();
    // Runs over the text here, so the output follows its order and repeats a character as often as
    // it occurs.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (! XCHARS_HOST_NAME.containsChar (*p))
            invalid << juce::String::charToString (*p);

    return false;
}

// --- renderings of bytes --------------------------------------------------------------

juce::String XUtilityText::XgetPrintableString (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    std::string out;
    out.reserve (block.getSize());

    for (size_t i = 0; i < block.getSize(); ++i)
    {
        // NUL bytes are dropped, not dotted, so the result can be shorter than the block: 41 00 0A
        // 42 gives "A.B".
        const auto b = bytes[i];
        if (b > 0x7F || b == 0x0A || b == 0x0D)
            out.push_back ('.');
        else if (b != 0)
            out.push_back ((char) b);
    }

    return juce::String (out.data(), out.size());
}

juce::String XUtilityText::XmemoryBlockToHexString (const juce::MemoryBlock& block)
{
    return xhexBytes (block.getData(), block.getSize(), true);
}

juce::String XUtilityText::XstringToHexString (const juce::String& text)
{
    return xhexBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), true);
}

// --- variant values ------------------------------------------------------------------

juce::String XUtilityText::XconvertVarToString (int valueType, const juce::var& value)
{
    switch (valueType)
    {
        case valueInteger:
            return juce::String ((juce::int64) value);

        case valueBoolean:
            return (bool) value ? XSTR_ONE : XSTR_ZERO;

        case valueFloat:
            return xgeneralNumberText ((double) value);

        case valueText:
            return value.toString();

        case valueBytes:
            // A variant without binary data gives an empty text. The pairs are joined without
            // blanks; xloadHexBytes reads both forms.
            if (const auto* block = value.getBinaryData())
                return xhexBytes (block->getData(), block->getSize(), false);
            return {};

        default:
            return {};
    }
}

void XUtilityText::XconvertStringToVar (juce::var& value, int valueType, const juce::String& text)
{
    switch (valueType)
    {
        case valueInteger: value = xreadLeadingInteger (text); break;
        case valueBoolean: value = (text == XSTR_ONE); break;
        case valueFloat:   value = XreadLeadingDouble (text); break;
        case valueText:    value = text; break;
        case valueBytes:   value = xloadHexBytes (text); break;
        // An unknown type leaves the variant as the caller passed it, whereas the opposite
        // conversion returns an empty text.
        default:           break;
    }
}

// --- byte checks ---------------------------------------------------------------------

// Position of the first byte that does not belong to a valid UTF-8
// sequence (no overlong forms, no surrogates, nothing above U+10FFFF), or
// `size` when all are valid.
size_t XUtilityText::XfindInvalidUTF8 (const void* data, size_t size) noexcept
{
    const auto* s = static_cast<const unsigned char*> (data);
    // Null counts as invalid at 0, which for size 0 equals the size and so means valid.
    if (s == nullptr)
        return 0;
    size_t i = 0;
    while (i < size)
    {
        // Eight ASCII bytes at a time.
        if (i + 8 <= size)
        {
            // Copied because s + i need not be aligned for a 64-bit read. The mask tests the top
            // bit of each byte, so the byte order of the machine does not matter; a block with any
            // such bit set goes through the single-byte path.
            juce::uint64 block;
            std::memcpy (&block, s + i, 8);
            if ((block & 0x8080808080808080ull) == 0)
            {
                i += 8;
                continue;
            }
        }

        const auto c = s[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 cp = 0, minimum = 0;
        // 0xC0 and 0xC1 could start overlong forms alone and bytes from 0xF5 up would pass
        // U+10FFFF, so neither counts as a lead byte.
        if (c >= 0xC2 && c <= 0xDF)      { extra = 1; cp = c & 0x1Fu; minimum = 0x80; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0Fu; minimum = 0x800; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07u; minimum = 0x10000; }
        else return i;

        // The remaining count includes the lead byte: a three-byte lead with 2 bytes left has 2 <=
        // 2 and is cut off.
        if (size - i <= extra)
            return i;
        for (size_t k = 1; k <= extra; ++k)
        {
            const auto b = s[i + k];
            if ((b & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // Catches what the lead byte cannot show: E0 80 80 gives 0, below 0x800; ED A0 80 gives
        // the surrogate 0xD800; F4 90 80 80 gives 0x110000.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return size;
}

// --- numbers read from files and peers ---------------------------------------------------

int XUtilityText::XreadLeadingInteger (const juce::String& text)
{
    return xreadLeadingInteger (text);
}

double XUtilityText::XparseDecimalNumber (const char* begin, const char* end, const char** stop)
{
    // Set up front for the early returns: stop equal to begin tells the caller that no number was
    // read, which the returned 0.0 alone does not.
    if (stop != nullptr)
        *stop = begin;
    if (begin == nullptr || begin >= end)
        return 0.0;

    // from_chars takes '-' but not '+'.
    const char* p = begin;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The sign is already consumed and from_chars would accept a minus of its own, so "+-5" would
    // otherwise be read as -5.
    if (p < end && (*p == '+' || *p == '-'))
        return 0.0;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars (p, end, value, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        return 0.0;
    // from_chars leaves the value untouched when out of range but still reports the end of the
    // number. 1e400 becomes infinity and 1e-400 becomes 0; the sign is applied afterwards.
    if (ec == std::errc::result_out_of_range)
        value = xisTooLarge (p, ptr) ? std::numeric_limits<double>::infinity() : 0.0;

    if (stop != nullptr)
        *stop = ptr;
    return negative ? -value : value;
}

double XUtilityText::XreadLeadingDouble (const juce::String& text)
{
    auto start = text.getCharPointer().findEndOfWhitespace();
    const char* begin = start.getAddress();
    return XparseDecimalNumber (begin, begin + std::strlen (begin));
}

// --- splitting ---------------------------------------------------------------------------

void XUtilityText::XsplitAtAtSign (const juce::String& text, juce::String& after, juce::String& before)
{
    // The first at sign splits: "a@b@c" gives before "a" and after "b@c". Without one the whole
    // text goes to after, and with one in front both outputs are emptied.
    const int at = text.indexOfChar ('@');
    if (at == 0)
    {
        after.clear();
        before.clear();
        return;
    }

    // Written before text is read again for the other part, so after must not be the same object
    // as text.
    after = text.substring (at + 1);
    before = at < 0 ? juce::String() : text.substring (0, at);
}

void XUtilityText::XsplitNameAndNumber (const juce::String& text, juce::String& name, int& number)
{
    // Tested before the split, which would empty both parts and lose the text. Otherwise "pump@12"
    // gives "pump" and 12, and a plain "12" gives an empty name and 12.
    if (text.indexOfChar ('@') == 0)
    {
        name = text;
        number = 0;
        return;
    }

    juce::String after, before;
    XsplitAtAtSign (text, after, before);
    name = before;
    number = xreadLeadingInteger (after);
}

// --- raw fields -------------------------------------------------------------------------------

void XUtilityText::XcopyTextToFixedField (char* field, size_t fieldSize, const juce::String& text)
{
    if (field == nullptr)
        return;

    // Cut by bytes, so a multi-byte character at the limit can be split. A text that fills the
    // field leaves no terminator; readers must go by the field size.
    const size_t length = juce::jmin (fieldSize, text.getNumBytesAsUTF8());
    std::memcpy (field, text.toRawUTF8(), length);
    std::memset (field + length, 0, fieldSize - length);
}

void XUtilityText::XswapByteOrder32 (juce::uint32& value)
{
    value = juce::ByteOrder::swap (value);
}

namespace
{
    // The length (2 to 4) of the well-formed UTF-8 sequence starting at
    // bytes[i], or 0 when there is none; 'codePoint' gets its value.
    int sequenceAt (const juce::uint8* bytes, size_t size, size_t i, juce::juce_wchar& codePoint)
    {
        const juce::uint8 lead = bytes[i];
        int length = 0;
        juce::uint32 value = 0;
        juce::uint32 smallest = 0;
        if (lead >= 0xC2 && lead <= 0xDF)      { length = 2; value = lead & 0x1Fu; smallest = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0Fu; smallest = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07u; smallest = 0x10000; }
        else
            return 0;

        // Checked before the continuation bytes are read, so the loop stays inside the buffer. The
        // caller's code point is written on success alone.
        if (size - i < (size_t) length)
            return 0;
        for (int k = 1; k < length; ++k)
        {
            const juce::uint8 b = bytes[i + (size_t) k];
            if ((b & 0xC0u) != 0x80u)
                return 0;
            value = (value << 6) | (b & 0x3Fu);
        }
        if (value < smallest || value > 0x10FFFFu || (value >= 0xD800u && value <= 0xDFFFu))
            return 0;
        codePoint = (juce::juce_wchar) value;
        return length;
    }
}

juce::String XUtilityText::XtextFromDeviceBytes (const void* bytes, size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return {};

    const auto* data = static_cast<const juce::uint8*> (bytes);

    // Plain ASCII up to the end or the first NUL (names and most texts from
    // a device): the same text, made straight from the bytes.
    size_t ascii = 0;
    while (ascii < numBytes && data[ascii] != 0 && data[ascii] < 0x80)
        ++ascii;
    // The count bounds the copy, since the bytes need not end in a NUL; for ASCII, characters and
    // bytes are the same number.
    if (ascii == numBytes || data[ascii] == 0)
        return juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (data)), ascii);

    // Well-formed sequences are decoded and other bytes become the code point of the same value:
    // 41 C3 A9 E9 gives A, then U+00E9 from the pair, then U+00E9 again from the single byte.
    std::vector<juce::juce_wchar> codePoints;
    codePoints.reserve (numBytes + 1);
    for (size_t i = 0; i < numBytes && data[i] != 0;)
    {
        juce::juce_wchar c = 0;
        if (data[i] < 0x80)
        {
            codePoints.push_back ((juce::juce_wchar) data[i]);
            ++i;
        }
        else if (const int length = sequenceAt (data, numBytes, i, c); length > 0)
        {
            codePoints.push_back (c);
            i += (size_t) length;
        }
        else
        {
            codePoints.push_back ((juce::juce_wchar) data[i]);
            // Just one byte is passed over, so a valid sequence right behind a stray byte is still
            // recognised.
            ++i;
        }
    }
    // The UTF-32 pointer carries no length and is read up to this zero; the loop stops at a NUL,
    // so none can come earlier.
    codePoints.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (codePoints.data()));
}
