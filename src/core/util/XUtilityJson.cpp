#include "core/util/XUtilityJson.h"
#include <cstring>
#include <vector>

namespace
{
    // Strict UTF-8: no stray continuation byte, no sequence cut off by the
    // end, no overlong form, surrogate or code point past U+10FFFF.
    bool isUTF8 (const juce::uint8* bytes, size_t length)
    {
        size_t i = 0;
        while (i < length)
        {
            const auto lead = bytes[i];
            if (lead < 0x80)
            {
                ++i;
                continue;
            }
            int extra = 0;
            juce::uint32 value = 0;
            if ((lead & 0xE0) == 0xC0) { extra = 1; value = lead & 0x1Fu; }
            else if ((lead & 0xF0) == 0xE0) { extra = 2; value = lead & 0x0Fu; }
            else if ((lead & 0xF8) == 0xF0) { extra = 3; value = lead & 0x07u; }
            else return false;
            if (length - i <= (size_t) extra)
                return false;
            for (int k = 1; k <= extra; ++k)
            {
                const auto next = bytes[i + (size_t) k];
                if ((next & 0xC0) != 0x80)
                    return false;
                value = (value << 6) | (next & 0x3Fu);
            }
            const juce::uint32 smallest[] = { 0, 0x80, 0x800, 0x10000 };
            if (value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                return false;
            i += (size_t) extra + 1;
        }
        return true;
    }

    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }
}

bool XUtilityJson::XisStrictUTF8 (const void* data, size_t length)
{
    return data != nullptr && isUTF8 (static_cast<const juce::uint8*> (data), length);
}

juce::String XUtilityJson::XrefusalOfJson (const juce::String& text, int maxDepth)
{
    // Damaged sequences are stepped over differently by the parser's reads
    // and its skipping of blanks: such a text is not read at all.
    const auto* raw = text.toRawUTF8();
    if (! isUTF8 (reinterpret_cast<const juce::uint8*> (raw), std::strlen (raw)))
        return "not UTF-8 text";

    // The characters as the parser reads them: one decode step each, which
    // stops at the end even inside a damaged sequence (stepping a pointer
    // over a sequence by its lead byte alone would not).
    std::vector<juce::juce_wchar> chars;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        chars.push_back (p.getAndAdvance());
    chars.push_back (0);

    int depth = 0, deepest = 0, longestInteger = 0, longestExponent = 0;
    bool loneMinus = false;
    juce::juce_wchar quote = 0;
    bool escaped = false;

    for (size_t i = 0; i + 1 < chars.size();)
    {
        const auto c = chars[i++];
        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
            continue;
        }

        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[' || c == '{')
            deepest = juce::jmax (deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
        else if (c == '-' && ! isDigit (chars[i]))
            loneMinus = true;
        else if (isDigit (c))
        {
            // One number as the parser reads it: integer digits, then an
            // optional fraction and an optional signed exponent.
            int integerDigits = 1;
            while (isDigit (chars[i]))
            {
                ++i;
                ++integerDigits;
            }
            if (chars[i] == '.')
            {
                ++i;
                while (isDigit (chars[i]))
                    ++i;
            }
            if (chars[i] == 'e' || chars[i] == 'E')
            {
                ++i;
                if (chars[i] == '-' || chars[i] == '+')
                    ++i;
                int exponentDigits = 0;
                while (isDigit (chars[i]))
                {
                    ++i;
                    ++exponentDigits;
                }
                longestExponent = juce::jmax (longestExponent, exponentDigits);
            }
            longestInteger = juce::jmax (longestInteger, integerDigits);
        }
    }

    if (deepest > maxDepth)
        return "nesting " + juce::String (deepest) + " levels, more than " + juce::String (maxDepth);
    if (longestInteger > XMAX_JSON_INTEGER_DIGITS)
        return "a number of " + juce::String (longestInteger) + " digits, more than " + juce::String (XMAX_JSON_INTEGER_DIGITS);
    if (longestExponent > XMAX_JSON_EXPONENT_DIGITS)
        return "an exponent of " + juce::String (longestExponent) + " digits, more than " + juce::String (XMAX_JSON_EXPONENT_DIGITS);
    if (loneMinus)
        return "a '-' without a digit after it";
    return {};
}

juce::Result XUtilityJson::XparseJson (const juce::String& text, juce::var& result, int maxDepth)
{
    result = juce::var();
    if (const auto refusal = XrefusalOfJson (text, maxDepth); refusal.isNotEmpty())
        return juce::Result::fail (refusal);
    return juce::JSON::parse (text, result);
}
