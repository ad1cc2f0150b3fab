// The shared run-time conventions of the block kinds: report texts, the
// reading of parameter-write texts and the conversions that must never be
// undefined.
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using V = XCTLRuntimeValues;

// Six significant digits with trailing zeros dropped. The exponent form starts below 1e-4 and at
// 1e6, judged after rounding: 999999.5 rounds up to 1e+06, while 123456.5 is a tie that goes to
// the even 123456. Negative zero keeps its sign.
TEST (XCTLRuntimeValues, numbers_report_in_the_six_digit_general_form)
{
    // Expected texts from Python's "%g".
    const std::pair<double, const char*> cases[] = {
        { 0.5, "0.5" },         { 3.0, "3" },           { -2.25, "-2.25" },      { 1234567.0, "1.23457e+06" },
        { 1e-05, "1e-05" },     { 0.0, "0" },           { -0.0, "-0" },          { 100000.0, "100000" },
        { 1e6, "1e+06" },       { 123456.5, "123456" }, { 0.0001, "0.0001" },    { 0.00012345678, "0.000123457" },
        { 1e300, "1e+300" },    { -1e-300, "-1e-300" }, { 1.0 / 3.0, "0.333333" }, { 999999.5, "1e+06" },
        { 5e-324, "4.94066e-324" }, { 9007199254740992.0, "9.0072e+15" },
        { std::numeric_limits<double>::infinity(), "inf" }, { -std::numeric_limits<double>::infinity(), "-inf" },
        { std::numeric_limits<double>::quiet_NaN(), "nan" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (V::XnumberText (value), text) << value;
}

TEST (XCTLRuntimeValues, byte_texts_match_the_framework_hex_text)
{
    // Every byte value, at lengths around the table's pairs and long streams,
    // against the framework's hex text without blanks.
    juce::Random random (17);
    for (int length : { 1, 2, 3, 255, 256, 257, 1024, 4099 })
    {
        // Pass 0 counts upwards and wraps after 255, so the lengths from 256 on hold every byte
        // value. Pass 1 mixes neighbours at random, from a fixed seed so that a failure can be
        // repeated.
        for (int pass = 0; pass < 2; ++pass)
        {
            juce::MemoryBlock block ((size_t) length);
            for (int i = 0; i < length; ++i)
                block[i] = (char) (pass == 0 ? i & 0xff : random.nextInt (256));
            const auto text = V::XbytesText (block);
            EXPECT_EQ (text, juce::String::toHexString (block.getData(), length, 0)) << length << " pass " << pass;
            // Two digits per byte, leading zeros included: 4099 bytes give 8198 characters. The
            // UTF-8 size below must be the same number, which holds only for plain ASCII.
            EXPECT_EQ (text.length(), 2 * length);
            EXPECT_EQ (text.getNumBytesAsUTF8(), (size_t) (2 * length));
        }
    }
    // A text made from a block stays as it was when the block changes.
    juce::MemoryBlock block ("\x12\x34", 2);
    const auto text = V::XbytesText (block);
    // A text that still read from the block would now give "0034".
    block[0] = 0;
    EXPECT_EQ (text, "1234");
}

TEST (XCTLRuntimeValues, other_report_texts)
{
    EXPECT_EQ (V::XlogicText (true), "1");
    EXPECT_EQ (V::XlogicText (false), "0");
    EXPECT_EQ (V::XfixedText (2.5, 3), "2.500");
    // The nearest double to 0.0005 lies slightly above it, so this is no tie and rounds away from
    // zero.
    EXPECT_EQ (V::XfixedText (-0.0005, 3), "-0.001");
    // Fixed form does not switch to an exponent, so 21 digits stand before the point.
    EXPECT_EQ (V::XfixedText (1e20, 3), "100000000000000000000.000");
    const unsigned char raw[] = { 0x00, 0x0a, 0xab, 0xff };
    EXPECT_EQ (V::XbytesText (juce::MemoryBlock (raw, sizeof raw)), "000aabff");
    EXPECT_EQ (V::XbytesText ({}), "");
    // The lowest 32-bit integer has no positive counterpart in 32 bits, so negating it there
    // before writing the digits would overflow.
    EXPECT_EQ (V::XintegerText (-2147483648LL), "-2147483648");

    // "%*.*f" / "%-*.*f" (Python), with the limits held and nothing cut.
    EXPECT_EQ (V::XpaddedFixed (3.14159, 2, 6, false), "  3.14");
    // 2.25 is an exact tie and goes to the even 2.2; four characters are then filled up to eight
    // on the right.
    EXPECT_EQ (V::XpaddedFixed (-2.25, 1, 8, true), "-2.2    ");
    // The width is a minimum: eight characters stay whole although 3 was asked for.
    EXPECT_EQ (V::XpaddedFixed (-1234.5, 2, 3, false), "-1234.50");
    EXPECT_EQ (V::XpaddedFixed (12.0, 0, 0, false), "12");
    EXPECT_EQ (V::XpaddedFixed (2.5, 0, 0, false), "2");   // to even, as printf
    // Decimals are held to 0 to 10 and the width to 0 to 20, so 99 becomes 10 and -5 becomes 0.
    // The next line meets the two opposite limits.
    EXPECT_EQ (V::XpaddedFixed (1.0, 99, -5, false), "1.0000000000");
    EXPECT_EQ (V::XpaddedFixed (1.0, -3, 99, true), "1" + std::string (19, ' '));
    EXPECT_EQ (V::XpaddedFixed (-std::numeric_limits<double>::infinity(), 2, 6, false), "  -inf");
    // The largest double has 309 digits before the point, then the point and ten decimals. A
    // buffer sized for ordinary numbers would not hold it.
    EXPECT_EQ (V::XpaddedFixed (std::numeric_limits<double>::max(), 10, 0, false).size(), 309u + 11u);
}

TEST (XCTLRuntimeValues, parameter_write_texts)
{
    // Booleans: exactly "1".
    for (const char* text : { "0", "", "true", " 1", "1 ", "01", "2" })
        EXPECT_FALSE (V::XreadBool (text)) << text;
    EXPECT_TRUE (V::XreadBool ("1"));

    // Leading blanks are skipped, reading stops at the first character that does not fit, and no
    // digits means 0. Values past either end stop at that end, as 2147483648 does one step above
    // the limit. The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int.
    const std::pair<const char*, int> integers[] = {
        { "42", 42 },          { "  -17x", -17 },     { "+8", 8 },            { "", 0 },
        { "abc", 0 },          { "-", 0 },            { "3.9", 3 },           { "99999999999", 2147483647 },
        { "-99999999999", -2147483647 - 1 },          { "2147483648", 2147483647 },
        { "\t\n 5", 5 },
    };
    for (const auto& [text, value] : integers)
        EXPECT_EQ (V::XreadInt (text), value) << text;

    // Digits may be missing on one side of the point, and a tail such as the x in " -1e3x" ends
    // the number without spoiling it.
    const std::pair<const char*, double> numbers[] = {
        { "2.5", 2.5 }, { " -1e3x", -1000.0 }, { "+.5", 0.5 }, { "", 0.0 }, { "x1", 0.0 }, { "1e-2", 0.01 }, { "7.", 7.0 },
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ (V::XreadDouble (text), value) << text;

    // The framework's hexadecimal loader.
    const std::pair<const char*, const char*> streams[] = {
        { "0a1B", "0a1b" },   { "0a 1b-ff", "0a1bff" }, { "abc", "ab" },    { "", "" },     { "-- ..", "" },
        { "gz", "23" },       { "GZ", "23" },           { "zz", "33" },     { "f", "" },
    };
    // Other characters than letters and digits are skipped, and half a pair is dropped. Letters
    // after f go on counting, so z is 35, or 0x23: "zz" gives 0x230 | 0x23 = 0x233, of which the
    // low byte 33 is kept.
    for (const auto& [text, hex] : streams)
        EXPECT_EQ (V::XbytesText (V::XreadBytes (juce::String::fromUTF8 (text))), hex) << text;
}

TEST (XCTLRuntimeValues, byte_streams_compare_by_length_and_bytes_also_when_empty)
{
    const unsigned char ab[] = { 0xab, 0x01 };
    const juce::MemoryBlock empty, other, stream (ab, 2), prefix (ab, 1);
    // Empty blocks have no bytes to look at, so equal lengths of zero must be enough.
    EXPECT_TRUE (V::XsameBytes (empty, other));
    EXPECT_TRUE (V::XsameBytes (stream, juce::MemoryBlock (ab, 2)));
    // The first byte is the same in both, so the length alone makes the difference.
    EXPECT_FALSE (V::XsameBytes (stream, prefix));
    EXPECT_FALSE (V::XsameBytes (empty, prefix));
}

TEST (XCTLRuntimeValues, channels_of_parameter_writes)
{
    // With true as the last argument a channel must lie in 0 to count - 1. With false 255 is taken
    // as well, but 254 still is not.
    EXPECT_TRUE (V::XacceptsChannel (0, 2, true));
    EXPECT_TRUE (V::XacceptsChannel (1, 2, true));
    EXPECT_FALSE (V::XacceptsChannel (2, 2, true));
    EXPECT_FALSE (V::XacceptsChannel (255, 2, true));
    EXPECT_TRUE (V::XacceptsChannel (255, 2, false));
    EXPECT_TRUE (V::XacceptsChannel (1, 2, false));
    EXPECT_FALSE (V::XacceptsChannel (2, 2, false));
    EXPECT_FALSE (V::XacceptsChannel (254, 2, false));
}

TEST (XCTLRuntimeValues, conversions_hold_at_the_limits_and_never_go_undefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A plain cast of a double outside the int range, or of NaN, is undefined in C++. The value is
    // therefore held at the nearer end and NaN becomes 0. -2147483648.9 is cut towards zero and so
    // just fits.
    const std::pair<double, int> truncations[] = {
        { 2.9, 2 }, { -2.9, -2 }, { 1e300, 2147483647 }, { -1e300, -2147483647 - 1 }, { nan, 0 }, { inf, 2147483647 },
        { -inf, -2147483647 - 1 }, { 2147483647.5, 2147483647 }, { -2147483648.9, -2147483647 - 1 },
    };
    for (const auto& [value, expected] : truncations)
        EXPECT_EQ (V::XtruncateToInt (value), expected) << value;
    EXPECT_EQ (V::XtruncateToUnsigned (2.9), 2u);
    EXPECT_EQ (V::XtruncateToUnsigned (-3.0), 0u);
    EXPECT_EQ (V::XtruncateToUnsigned (nan), 0u);
    EXPECT_EQ (V::XtruncateToUnsigned (1e20), 4294967295u);

    EXPECT_EQ (V::XroundToFloat (1e300), inf);
    EXPECT_EQ (V::XroundToFloat (-1e300), -inf);
    const double largest = std::numeric_limits<float>::max();
    // The step below the largest float is 2^104, so 2^103 is exactly half a step. Adding 2^102
    // rounds back to the largest float; adding 2^103 is a tie and goes to infinity.
    EXPECT_EQ (V::XroundToFloat (largest + 0x1p102), std::numeric_limits<float>::max());
    EXPECT_EQ (V::XroundToFloat (largest + 0x1p103), inf);
    EXPECT_EQ (V::XroundToFloat (0.1), 0.1f);
    EXPECT_TRUE (std::isnan (V::XroundToFloat (nan)));

    // Values of the engine's table of any kind.
    EXPECT_EQ (V::XtoInt (juce::var (1e300)), 2147483647);
    // Keeping just the low 32 bits of 2^40 would give 0, so this tells holding from cutting.
    EXPECT_EQ (V::XtoInt (juce::var ((juce::int64) 1 << 40)), 2147483647);
    EXPECT_EQ (V::XtoInt (juce::var ("99999999999")), 2147483647);
    EXPECT_EQ (V::XtoDouble (juce::var (" 2.5")), 2.5);
    EXPECT_EQ (V::XtoDouble (juce::var (juce::MemoryBlock (4, true))), 0.0);
    // Values of the table are read more loosely than parameter writes: "yes" is true here, while
    // XreadBool takes nothing but "1". The two are not interchangeable.
    EXPECT_TRUE (V::XtoBool (juce::var ("yes")));
    EXPECT_TRUE (V::XtoBool (juce::var ("99999999999")));
    EXPECT_FALSE (V::XtoBool (juce::var ("0")));
    EXPECT_TRUE (V::XtoBool (juce::var (nan)));
    EXPECT_FALSE (V::XtoBool (juce::var()));
}
