/*
 * Tests the firmware helpers of XUtility: version comparison, package names, and reading and
 * patching an image stored as hex text. Such a text is a row of equally long records, each with
 * two hex digits per image byte followed by a two-digit checksum; XFirmwareNibbleArrangement says
 * where the digits of a byte stand. The helpers encodeRecords and decodeRecords convert between
 * image bytes and that text, so a test can patch the text and compare whole images. Separately,
 * expectWellFormed recomputes the checksums. Since both converters share the arrangement with the
 * code under test, one test also compares against digits written out by hand.
 */
#include "core/util/XUtility.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{
    // Builds a firmware text of `count` records of `length` characters from image
    // bytes, using the shared nibble arrangement; digits in the given case and a
    // deliberately wrong checksum ("ZZ"), so that re-encoding has to rewrite it.
    std::string encodeRecords (const std::vector<juce::uint8>& image, int count, int length, bool lowerCase)
    {
        const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
        // Two characters of a record are the checksum and the others are digit pairs: a length of
        // 66 gives 32 bytes.
        const int n = (length - 2) / 2;
        std::string text ((size_t) (count * length), '?');

        for (int r = 0; r < count; ++r)
        {
            char* record = text.data() + r * length;

            for (int k = 0; k < n; ++k)
            {
                // Bytes run on from record to record, so the image must hold at least count * n of
                // them.
                const auto byte = image[(size_t) (r * n + k)];
                record[XFirmwareNibbleArrangement::XdigitOfHighNibble (k, n)] = digits[byte >> 4];
                record[XFirmwareNibbleArrangement::XdigitOfLowNibble (k, n)] = digits[byte & 15];
            }

            record[2 * n] = 'Z';
            record[2 * n + 1] = 'Z';
        }

        return text;
    }

    // Reverses encodeRecords and ignores the checksums, which is why tests that need them call
    // expectWellFormed as well. Characters after the last record are not looked at.
    std::vector<juce::uint8> decodeRecords (const std::string& text, int count, int length)
    {
        const int n = (length - 2) / 2;
        std::vector<juce::uint8> image ((size_t) (count * n));

        for (int r = 0; r < count; ++r)
            for (int k = 0; k < n; ++k)
            {
                const char* record = text.data() + r * length;
                image[(size_t) (r * n + k)] = XUtility::XhexPairToByte (record[XFirmwareNibbleArrangement::XdigitOfHighNibble (k, n)],
                                                                         record[XFirmwareNibbleArrangement::XdigitOfLowNibble (k, n)]);
            }

        return image;
    }

    // Checks records first .. count-1: upper-case hex digits and the checksum over them.
    void expectWellFormed (const std::string& text, int count, int length, int first = 0)
    {
        // A failing ASSERT leaves just this helper, not the test that called it; the test goes on
        // with its next check.
        for (int r = first; r < count; ++r)
        {
            const char* record = text.data() + r * length;
            unsigned sum = 0;

            for (int d = 0; d < length - 2; ++d)
            {
                ASSERT_NE (std::string ("0123456789ABCDEF").find (record[d]), std::string::npos) << r;
                // The checksum adds character codes, not digit values: eight '0' characters give 8
                // * 48 = 384, and 384 % 256 = 128 is written "80".
                sum += (unsigned char) record[d];
            }

            // Room for two digits and the terminating zero that snprintf writes.
            char expected[3];
            std::snprintf (expected, sizeof (expected), "%02X", sum % 256);
            ASSERT_EQ (std::string (record + length - 2, 2), std::string (expected)) << "record " << r;
        }
    }
}

//==============================================================================
TEST (XUtilityFirmware, version_comparison)
{
    struct Case
    {
        const char* required;
        const char* actual;
        bool atLeast;
    };

    const Case cases[] = {
        { "4.1.0", "4.1.2", true },   { "4.1.0", "4.0.9", false },  { "4.9.9", "5", true },
        { "4.1.0", "4.1", true },     { "4.1", "4.1.0", true },     { "6.0", "6.0.1-beta", true },
        { "6.0", "6_1", true },       { "6.0", "5.9.9", false },    { "4.1", "4.1.2", true },
        { "4.1.0", "", false },       { "6.0", "", false },         { "", "", true },
        { "", "1.0", true },          { "1.10", "1.9", false },     { "1.9", "1.10", true },
        { "2.0.0", "2 0 1", true },   { "2.0.1", "2-0-0", false },  { "4.1.3", "4.1.2abc", false },
        { "1.0", "x.y", false },      { "0.0", "x.y", true },       { "4.1.0", "+4.1.0", true },
        { "4.1.0", "4.1.0.9", true }, { "4.1.1", "4.1.0.9", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisVersionAtLeast (c.required, c.actual), c.atLeast) << c.required << " vs " << c.actual;
}

TEST (XUtilityFirmware, major_version_comparison)
{
    struct Case
    {
        const char* required;
        const char* actual;
        bool atLeast;
    };

    // Just the first part decides: 4.0 satisfies 4.9. It is compared as a number, so "10_0" passes
    // a requirement of 4 although '1' sorts before '4'.
    for (const auto& c : { Case { "", "", true }, Case { "", "3", true }, Case { "4", "", false },
                           Case { "4.9", "4.0", true }, Case { "5.0", "4.9.9", false }, Case { "4", "10_0", true } })
        EXPECT_EQ (XUtility::XisMajorVersionAtLeast (c.required, c.actual), c.atLeast) << c.required << " vs " << c.actual;
}

// Each constant is tested with a version it must admit and one it must refuse, which pins how it
// acts in a comparison and not its spelling.
TEST (XUtilityFirmware, minimum_versions_gate_the_main_boards)
{
    EXPECT_TRUE (XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_VERSION_5020, "6.0"));
    EXPECT_FALSE (XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_VERSION_5020, "5.9.9"));
    EXPECT_TRUE (XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_VERSION_5021, "4.1.2"));
    EXPECT_FALSE (XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_VERSION_5021, ""));
    EXPECT_TRUE (XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_DORVAN_VERSION, "4.1.0"));
    EXPECT_FALSE (XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_DORVAN_VERSION, "4.0.9"));
}

TEST (XUtilityFirmware, package_entry_names_identify_one_prefix_each)
{
    const juce::StringArray extensions { XUtility::XFIRMWARE_EXTENSION_ZIP, XUtility::XFIRMWARE_EXTENSION_XFW,
                                         XUtility::XFIRMWARE_EXTENSION_BIN };
    EXPECT_EQ (extensions, juce::StringArray (".zip", ".xfw", ".bin"));

    // A set drops duplicates, so its size at the end equals the number of prefixes only if no
    // prefix is listed twice.
    std::set<std::string> distinct;

    for (const auto* prefix : XUtility::XFIRMWARE_KEY_PREFIXES)
    {
        const juce::String p (prefix);
        EXPECT_TRUE (p.endsWith ("_v")) << prefix;
        distinct.insert (prefix);

        // The entry made from this prefix starts with no other prefix, so the first
        // matching prefix is always the right one; the version comes back whole.
        for (const auto& ext : extensions)
        {
            // The version has dots and a hyphen on purpose: cutting it at the first dot, and not
            // at the extension, would return "6".
            const auto entry = p + "6.1.2-beta" + ext;
            // The entry's own prefix is counted too, so 1 is the lowest possible result and 2
            // would mean that one prefix begins with another.
            int matches = 0;

            for (const auto* other : XUtility::XFIRMWARE_KEY_PREFIXES)
                matches += entry.startsWith (other) ? 1 : 0;

            EXPECT_EQ (matches, 1) << entry;
            EXPECT_EQ (entry.fromFirstOccurrenceOf (p, false, false).upToFirstOccurrenceOf (ext, false, false), "6.1.2-beta");
        }
    }

    EXPECT_EQ (distinct.size(), (size_t) XUtility::XNUM_FIRMWARE_KEY_PREFIXES);
    EXPECT_EQ (XUtility::XNUM_FIRMWARE_KEY_PREFIXES, 11);
}

//==============================================================================
TEST (XUtilityFirmware, hex_pair_to_byte)
{
    struct Case
    {
        char high, low;
        int byte;
    };

    // A character that is no hex digit counts as 0 without spoiling its partner: 'g' with '7'
    // gives 7. '9' with 'a' gives 9 * 16 + 10 = 154. '\x80' is negative where char is signed and
    // must still count as 0.
    for (const auto& c : { Case { '0', 'G', 0 }, Case { '9', 'a', 154 }, Case { 'F', 'F', 255 }, Case { 'f', '0', 240 },
                           Case { '1', '1', 17 }, Case { 'A', 'b', 0xab }, Case { 'g', '7', 7 }, Case { ' ', '-', 0 },
                           Case { '\x80', 'C', 12 } })
        EXPECT_EQ ((int) XUtility::XhexPairToByte (c.high, c.low), c.byte) << c.high << c.low;
}

// The trailer is the last 14 characters: four hex digits each for record count and record length,
// two each for the high and low byte, then two characters that are not evaluated.
TEST (XUtilityFirmware, hex_trailer)
{
    // From the end backwards this is the line end, "00A5", "0022" and "0010", so the count is 0x10
    // = 16 and the length 0x22 = 34. The text in front has no influence.
    const std::string text = "0123456789ABCDEF:00100022" "00A5\r\n";
    int count = -1, length = -1;
    juce::uint8 high = 1, low = 1;

    ASSERT_TRUE (XUtility::XreadHexTrailer (text.data(), (int) text.size(), count, length, high, low));
    EXPECT_EQ (count, 16);
    EXPECT_EQ (length, 34);
    EXPECT_EQ (high, 0);
    EXPECT_EQ (low, 165);
    EXPECT_EQ (high * 256 + low, 165);

    // Exactly 14 characters: the whole buffer is the trailer.
    const std::string only = "FFFF1234ABCDxx";
    ASSERT_TRUE (XUtility::XreadHexTrailer (only.data(), 14, count, length, high, low));
    EXPECT_EQ (count, 0xFFFF);
    EXPECT_EQ (length, 0x1234);
    EXPECT_EQ (high, 0xAB);
    EXPECT_EQ (low, 0xCD);

    // Refused lengths and no buffer leave the outputs untouched.
    std::string big ((size_t) XUtility::XFIRMWARE_TEXT_MAX_LENGTH + 1, '1');

    for (const auto& [buffer, n] : { std::pair<const char*, int> { only.data(), 13 },
                                     std::pair<const char*, int> { nullptr, 20 },
                                     std::pair<const char*, int> { big.data(), (int) big.size() } })
    {
        // Values that no trailer could give for count and length, so a write before the refusal
        // would show.
        count = length = -7;
        high = low = 9;
        EXPECT_FALSE (XUtility::XreadHexTrailer (buffer, n, count, length, high, low)) << n;
        EXPECT_EQ (count, -7);
        EXPECT_EQ (length, -7);
        EXPECT_EQ (high, 9);
        EXPECT_EQ (low, 9);
    }

    // The largest length is still read.
    EXPECT_TRUE (XUtility::XreadHexTrailer (big.data(), (int) big.size() - 1, count, length, high, low));
    // The buffer holds nothing but '1', so the four digits of the count read 0x1111.
    EXPECT_EQ (count, 0x1111);
}

//==============================================================================
TEST (XUtilityFirmware, nibble_arrangement_is_a_permutation_of_the_digits)
{
    // For n bytes, 2 * n different places from 0 to 2 * n - 1 mean that no two nibbles share a
    // place and none falls on the checksum behind them. With n = 32 the places are 0 to 63.
    for (int n = 1; n <= 80; ++n)
    {
        std::set<int> used;

        for (int k = 0; k < n; ++k)
        {
            used.insert (XFirmwareNibbleArrangement::XdigitOfHighNibble (k, n));
            used.insert (XFirmwareNibbleArrangement::XdigitOfLowNibble (k, n));
        }

        ASSERT_EQ (used.size(), (size_t) (2 * n)) << n;
        EXPECT_EQ (*used.begin(), 0) << n;
        EXPECT_EQ (*used.rbegin(), 2 * n - 1) << n;
    }
}

// Bytes in reverse order, low digit first: a text placed at 16384 reads back
// from the digits the device's loader takes it from.
TEST (XUtilityFirmware, records_carry_their_bytes_reversed_low_digit_first)
{
    const int length = 10;          // 4 bytes and the checksum per record
    // Record 4096 starts at image byte 4096 * 4 = 16384, where text A goes, so 4097 records are
    // the fewest that contain it.
    const int count = 16384 / 4 + 1;
    std::string text ((size_t) (length * count), '0');
    // Text A is exactly four bytes long and fills the record; the empty text B writes nothing.
    ASSERT_TRUE (XUtility::XpatchFirmwareText (text.data(), (int) text.size(), count, length, "AB\x12\x34", ""));
    // image bytes 16384..16387 = 41 42 12 34, record 4096
    const auto record = text.substr ((size_t) (4096 * length), (size_t) length);
    // Reversed, the bytes are 34 12 42 41, and with the low digit of each first they read 43 21 24
    // 14. This literal is independent of the arrangement functions, which the encoding helpers
    // share with the patcher.
    EXPECT_EQ (record.substr (0, 8), "43212414");
    // The codes of "43212414" add up to 405, and 405 - 256 = 149 gives the checksum "95".
    unsigned sum = 0;
    for (char c : record.substr (0, 8))
        sum += (unsigned char) c;
    char checksum[3];
    std::snprintf (checksum, sizeof (checksum), "%02X", sum & 0xffu);
    EXPECT_EQ (record.substr (8), checksum);
}

TEST (XUtilityFirmware, patching_writes_both_texts_and_re_encodes_every_record)
{
    const int length = 66;   // 32 bytes per record
    const int count = 600;   // 19200 image bytes: covers both text places
    const int n = (length - 2) / 2;
    // The constant seed makes a failure repeatable with the same image.
    juce::Random random (42);
    std::vector<juce::uint8> image ((size_t) (count * n));

    for (auto& b : image)
        b = (juce::uint8) random.nextInt (256);

    // Lower-case digits and invalid checksums go in, so a record that the patcher skipped would
    // fail expectWellFormed, even one far from both texts.
    auto text = encodeRecords (image, count, length, true);
    text += "0258004200A5\r\n";   // a trailer after the records stays as it is
    const std::string trailer = text.substr ((size_t) (count * length));

    // The buffer length includes the trailer, while count and length describe the records alone;
    // the patcher must stop where the records end.
    ASSERT_TRUE (XUtility::XpatchFirmwareText (text.data(), (int) text.size(), count, length, "DEVICE-A", "SERIAL-B"));

    expectWellFormed (text, count, length);
    EXPECT_EQ (text.substr ((size_t) (count * length)), trailer);

    // Text A starts at record 512, as 512 * 32 = 16384, and text B at byte 16 of record 513.
    // Comparing whole images shows that no other byte changed.
    auto expected = image;
    std::memcpy (expected.data() + 16384, "DEVICE-A", 8);
    std::memcpy (expected.data() + 16432, "SERIAL-B", 8);
    EXPECT_EQ (decodeRecords (text, count, length), expected);

    // A second pass with the same texts changes nothing.
    const auto once = text;
    // Patching must be repeatable: digits are already upper case and checksums already right, so
    // the text has to come out identical.
    ASSERT_TRUE (XUtility::XpatchFirmwareText (text.data(), (int) text.size(), count, length, "DEVICE-A", "SERIAL-B"));
    EXPECT_EQ (text, once);
}

TEST (XUtilityFirmware, patching_upper_cases_digits_and_zeroes_non_digits)
{
    const int length = 10;   // 4 bytes per record
    const int count = 5000;  // 20000 image bytes
    std::string text;

    // Record 3 mixes cases and has 'x' and 'Z' among its digits, which must become 0 in place:
    // "aBcDxZ0f" turns into "ABCD000F".
    for (int r = 0; r < count; ++r)
        text += r == 3 ? "aBcDxZ0f??" : "a1b2c3d4??";

    // With two empty texts no image byte is replaced, yet all records are still rewritten with
    // clean digits and new checksums.
    ASSERT_TRUE (XUtility::XpatchFirmwareText (text.data(), (int) text.size(), count, length, "", ""));
    expectWellFormed (text, count, length);
    EXPECT_EQ (text.substr (0, 8), "A1B2C3D4");
    EXPECT_EQ (text.substr (3 * length, 8), "ABCD000F");
}

TEST (XUtilityFirmware, long_texts_overlap_with_text_b_written_last)
{
    const int length = 34;   // 16 bytes per record
    const int count = 1100;  // 17600 image bytes
    std::vector<juce::uint8> image ((size_t) (count * 16), 0x11);
    auto text = encodeRecords (image, count, length, false);

    // Text A covers bytes 16384 to 16443, while text B starts at 16432 and is written over it.
    const std::string a (60, 'A');   // runs 12 bytes into the place of text B
    ASSERT_TRUE (XUtility::XpatchFirmwareText (text.data(), (int) text.size(), count, length, a, "bbbb"));

    const auto decoded = decodeRecords (text, count, length);
    EXPECT_EQ (std::string (decoded.begin() + 16384, decoded.begin() + 16432), std::string (48, 'A'));
    EXPECT_EQ (std::string (decoded.begin() + 16432, decoded.begin() + 16436), "bbbb");
    // The eight A's behind "bbbb" show that text B is written without a terminating zero or
    // padding.
    EXPECT_EQ (std::string (decoded.begin() + 16436, decoded.begin() + 16444), std::string (8, 'A'));
    // The first byte after text A still has its old value, so text A gets no terminator either.
    EXPECT_EQ (decoded[16444], 0x11);
}

TEST (XUtilityFirmware, patching_refuses_what_does_not_fit)
{
    // Room for exactly 10 records of 66 characters, the valid shape from which the rows below
    // depart.
    std::string text (660, '7');
    const auto before = text;
    const std::string huge ((size_t) XUtility::XFIRMWARE_IMAGE_SIZE, 'x');

    struct Case
    {
        const char* what;
        char* buffer;
        int bufferLength, count, length;
        juce::String a, b;
    };

    // Each row breaks one condition. In the overflow row, 2^20 * 2^12 = 2^32 would wrap to 0 in 32
    // bits and seem to fit the buffer. The long texts are one character longer than the room from
    // their start to the image's end: 2101262 - 16384 = 2084878 for text A and 2084830 for text B.
    const Case cases[] = {
        { "odd record length", text.data(), 660, 10, 65, "a", "b" },
        { "record length below 2", text.data(), 660, 10, 0, "a", "b" },
        { "negative count", text.data(), 660, -1, 66, "a", "b" },
        { "records past the buffer", text.data(), 660, 12, 60, "a", "b" },
        { "count times length overflows", text.data(), 660, 1 << 20, 1 << 12, "a", "b" },
        { "no buffer", nullptr, 660, 10, 66, "a", "b" },
        { "text A past the image", text.data(), 660, 10, 66, juce::String (huge.substr (0, 2101262 - 16384 + 1)), "b" },
        { "text B past the image", text.data(), 660, 10, 66, "a", juce::String (huge.substr (0, 2101262 - 16432 + 1)) },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (XUtility::XpatchFirmwareText (c.buffer, c.bufferLength, c.count, c.length, c.a, c.b)) << c.what;
        // A refusal must come before the first write, since a partly re-encoded buffer would be
        // neither the old text nor a patched one.
        EXPECT_TRUE (text == before) << c.what;
    }

    // Records that exactly fill the image, and texts that end at its last byte, are
    // taken; one record more does not fit the image even though the buffer holds it.
    const int length = 4 + 2;                                   // 2 bytes per record
    const int count = XUtility::XFIRMWARE_IMAGE_SIZE / 2;       // 1050631 records
    // The buffer has one record more than the image takes, so the refusal at the end can't come
    // from the buffer's size.
    std::string full ((size_t) ((count + 1) * length), '0');
    EXPECT_TRUE (XUtility::XpatchFirmwareText (full.data(), (int) full.size(), count, length,
                                               juce::String (huge.substr (0, 2101262 - 16384)), "b"));
    // Checks the first three records here and the last three below, the two ends where a wrong
    // loop bound would show.
    expectWellFormed (full, 3, length);
    expectWellFormed (full, count, length, count - 3);
    EXPECT_EQ (full.substr ((size_t) (count * length)), "000000");   // the extra record is not touched
    const auto patched = full;
    // One record more means two image bytes beyond the end, so the call has to refuse and leave
    // the patched text as it is.
    EXPECT_FALSE (XUtility::XpatchFirmwareText (full.data(), (int) full.size(), count + 1, length, "a", "b"));
    EXPECT_TRUE (full == patched);
}
