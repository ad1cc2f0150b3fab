// The check in front of the framework's JSON parser: texts that would take the
// parser's number reading past its integer widths (or its recursion past the
// depth) are refused before they are parsed; every other text parses as the
// framework parses it.
#include "core/util/XUtilityJson.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string refusal;   // empty: the text passes
    };

    std::string nested (int levels)
    {
        return std::string ((size_t) levels, '[') + std::string ((size_t) levels, ']');
    }

    std::vector<Case> cases()
    {
        const std::string manyThrees (400, '3');
        return {
            // What the fuzzer found: a processor reply with a very long negative integer.
            { "long negative integer", "[-" + manyThrees + ")5]", "a number of 400 digits, more than 18" },
            { "19 digits", "[1234567890123456789]", "a number of 19 digits, more than 18" },
            { "19 digits before a fraction", "[1234567890123456789.5]", "a number of 19 digits, more than 18" },
            { "19 digits as an object value", R"({"size":1234567890123456789})", "a number of 19 digits, more than 18" },
            { "an exponent of 10 digits", "[1e1234567890]", "an exponent of 10 digits, more than 9" },
            { "a signed exponent of 10 digits", "[2.5E-0000000001]", "an exponent of 10 digits, more than 9" },
            { "a minus before a blank", "[- 5]", "a '-' without a digit after it" },
            { "a minus before a letter", "[-a99999999999999999]", "a '-' without a digit after it" },
            { "a minus at the end", "[1,-", "a '-' without a digit after it" },
            { "a double quote in a single-quoted string hides nothing", "['\"', 99999999999999999999]",
              "a number of 20 digits, more than 18" },
            { "65 levels", nested (65), "nesting 65 levels, more than 64" },

            { "18 digits", "[123456789012345678, -123456789012345678]", {} },
            { "a long fraction", "[0.123456789012345678901234567890]", {} },
            { "an exponent of 9 digits", "[1e-999999999, 1E+999999999]", {} },
            { "digits in strings", R"(["99999999999999999999", '-x', "\"", 1])", {} },
            { "a control list", R"([{"mod_name":"Gain1","classID":7,"ctrlList":[{"ctrl_name":"gain","handle":-12,"size":"10"}]}])", {} },
            { "64 levels", nested (64), {} },
            { "not JSON at all", "not json", {} },
        };
    }
}

TEST (JsonCheck, RefusesWhatTheParserCannotHoldAndPassesTheRest)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (XUtilityJson::XrefusalOfJson (c.text).toStdString(), c.refusal);

        juce::var parsed = "stale";
        const auto result = XUtilityJson::XparseJson (c.text, parsed);
        if (! c.refusal.empty())
        {
            EXPECT_TRUE (result.failed());
            EXPECT_EQ (result.getErrorMessage().toStdString(), c.refusal);
            EXPECT_TRUE (parsed.isVoid());
            continue;
        }
        // A text that passes parses exactly as the framework parses it.
        juce::var expected;
        const auto direct = juce::JSON::parse (c.text, expected);
        EXPECT_EQ (result.wasOk(), direct.wasOk());
        EXPECT_EQ (juce::JSON::toString (parsed, true), juce::JSON::toString (expected, true));
    }
}

TEST (JsonCheck, TheLimitsAreTheGivenDepthAndTheLargestIntegers)
{
    EXPECT_EQ (XUtilityJson::XrefusalOfJson (nested (3), 2), "nesting 3 levels, more than 2");
    EXPECT_TRUE (XUtilityJson::XrefusalOfJson (nested (2), 2).isEmpty());

    juce::var parsed;
    ASSERT_TRUE (XUtilityJson::XparseJson ("[999999999999999999, -999999999999999999]", parsed).wasOk());
    EXPECT_EQ ((juce::int64) parsed[0], 999999999999999999LL);
    EXPECT_EQ ((juce::int64) parsed[1], -999999999999999999LL);
    ASSERT_TRUE (XUtilityJson::XparseJson ("[1e999999999, -2.5e-3]", parsed).wasOk());
    EXPECT_TRUE (std::isinf ((double) parsed[0]));
    EXPECT_DOUBLE_EQ ((double) parsed[1], -0.0025);
}

TEST (JsonCheck, TextThatIsNotUTF8IsRefusedWithoutReadingPastItsEnd)
{
    // Texts made from bytes that are not UTF-8 (as a reply's bytes may be): a
    // four-byte lead cut off by the end (it decodes to a digit), over-long
    // forms of "1", and a five-byte lead that the parser's skipping of blanks
    // would step over together with the quote after it (fuzz findings).
    for (const char* bytes : { "[1\xf0\xb9", "[11111111111111111\xc0\xb1\xc0\xb1]", "[\xfb\"12345678901234567890\"]" })
    {
        const juce::String text (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + std::strlen (bytes)));
        EXPECT_EQ (XUtilityJson::XrefusalOfJson (text).toStdString(), "not UTF-8 text") << bytes;
        juce::var parsed = "stale";
        EXPECT_TRUE (XUtilityJson::XparseJson (text, parsed).failed());
        EXPECT_TRUE (parsed.isVoid());
    }
    EXPECT_TRUE (XUtilityJson::XisStrictUTF8 ("[\"\xc3\xa9\"]", 6));
    EXPECT_FALSE (XUtilityJson::XisStrictUTF8 ("[\"\xc3\"]", 5));
}
