#include "core/util/XUtilityJson.h"

namespace
{
    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }
}

juce::String XUtilityJson::XrefusalOfJson (const juce::String& text, int maxDepth)
{
    int depth = 0, deepest = 0, longestInteger = 0, longestExponent = 0;
    bool loneMinus = false;
    juce::juce_wchar quote = 0;
    bool escaped = false;

    auto p = text.getCharPointer();
    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();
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
        else if (c == '-' && ! isDigit (*p))
            loneMinus = true;
        else if (isDigit (c))
        {
            // One number as the parser reads it: integer digits, then an
            // optional fraction and an optional signed exponent.
            int integerDigits = 1;
            while (isDigit (*p))
            {
                ++p;
                ++integerDigits;
            }
            if (*p == '.')
            {
                ++p;
                while (isDigit (*p))
                    ++p;
            }
            if (*p == 'e' || *p == 'E')
            {
                ++p;
                if (*p == '-' || *p == '+')
                    ++p;
                int exponentDigits = 0;
                while (isDigit (*p))
                {
                    ++p;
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
