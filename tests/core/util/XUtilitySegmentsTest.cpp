/*
 * Checks the byte format in which name and value segments are written into a fixed-size buffer and
 * read back, and also fixed-length text fields, the eight-byte copy and hex texts. The Buffer
 * helper holds the memory, capacity and write position together, so successive appends in a test
 * continue one section. The read helper runs the reader on a string and turns its pointers and
 * lengths into a Segment that is easy to compare. LogCapture sends the log to a file, where the
 * warnings can be counted; it has to exist before the calls whose log lines are checked.
 */
#include "core/util/XUtility.h"
#include "core/app/XSystemSettings.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
    // Both texts are compared with the end of a log line, so they must match the logged wording
    // exactly, down to the last exclamation mark.
    const char* const numericWarning =
        "Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!";
    const char* const stringWarning =
        "XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as string. Warning this can cause error !!!!";

    // Sends the log to a file in the test's home for the rest of the test.
    struct LogCapture
    {
        // Changes process-wide settings. They are set before the log is reset, so that the reset
        // already sees the test's folder and the file switch.
        LogCapture()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            s.dataFolder = morixtest::testHome().getFullPathName();
            s.logToFile = true;
            XUtility::XsetLogThreshold (1);
            XUtility::XresetLogForNewRun();
        }
        // Switches file logging off before the reset. The data folder and the threshold keep the
        // values set by the constructor.
        ~LogCapture()
        {
            XSystemSettings::XgetSystemSettings().logToFile = false;
            XUtility::XresetLogForNewRun();
        }
        juce::String text() const { return XUtility::XgetLogFile().loadFileAsString(); }
        // Reads the file afresh on each call and compares line ends only, so whatever the log puts
        // in front of a message does not matter.
        int count (const juce::String& line) const
        {
            juce::StringArray lines;
            lines.addLines (text());
            int n = 0;
            for (auto& l : lines)
                n += l.endsWith (line) ? 1 : 0;
            return n;
        }
    };

    // A buffer with a guard pattern, so that writes past the capacity show.
    struct Buffer
    {
        // Allocates eight bytes more than the capacity the writer is told about. A write of one
        // byte too many then changes a '#' and stays inside the vector's own memory.
        explicit Buffer (juce::uint32 capacityBytes) : capacity (capacityBytes), bytes (capacityBytes + 8, '#') {}
        bool numeric (const std::string& name, const std::string& value)
        {
            return XUtility::XaddNextNumericSegmentToBuffer (bytes.data(), capacity, position, name.data(), name.size(),
                                                             value.data(), value.size());
        }
        bool string (const std::string& name, const std::string& value)
        {
            return XUtility::XaddNextStringSegmentToBuffer (bytes.data(), capacity, position, name.data(), name.size(),
                                                            value.data(), value.size());
        }
        // Takes the length from the position, not from a terminator, so NUL bytes inside string
        // segments are kept.
        std::string used() const { return std::string (bytes.data(), position); }
        // Includes the guard bytes, so comparing it before and after a call shows a change
        // anywhere in the block.
        std::string all() const { return std::string (bytes.data(), bytes.size()); }

        juce::uint32 capacity;
        juce::uint32 position = 0;
        std::vector<char> bytes;
    };

    struct Segment
    {
        bool ok;
        std::string name, value;
        // Kept apart from value, because a null pointer and an empty text both become an empty
        // std::string.
        bool valueIsNull;
    };

    Segment read (const std::string& buffer, juce::uint32& position)
    {
        // The outputs start as impossible pointers and lengths. A reader that returned without
        // setting them would not pass as one that had reported nothing.
        const char* name = reinterpret_cast<const char*> (1);
        const char* value = reinterpret_cast<const char*> (1);
        int nameLength = -1, valueLength = -1;
        Segment s;
        s.ok = XUtility::XreadNextSegmentFromBuffer (buffer.data(), (juce::uint32) buffer.size(), position,
                                                     name, nameLength, value, valueLength);
        // Converted even when the read failed, since a refused segment can still report its name:
        // "/x:12" without a terminator gives "/x".
        s.name = name != nullptr ? std::string (name, (size_t) nameLength) : std::string();
        s.value = value != nullptr ? std::string (value, (size_t) valueLength) : std::string();
        s.valueIsNull = value == nullptr && valueLength == 0;
        return s;
    }
}

// Each append replaces the closing CR of the one before it with a semicolon. "/a:1\r" takes 5
// bytes, and the second segment brings the total to 10 rather than 11.
TEST (XUtilitySegments, numericSegmentsAreJoinedBySemicolonAndEndWithCR)
{
    Buffer b (64);
    ASSERT_TRUE (b.numeric ("/a", "1"));
    EXPECT_EQ (b.used(), "/a:1\r");
    ASSERT_TRUE (b.numeric ("/b", "2"));
    EXPECT_EQ (b.used(), "/a:1;/b:2\r");
    // Nine bytes of text plus the CR: the position counts the terminator too.
    EXPECT_EQ (b.position, 9u + 1u);
    ASSERT_TRUE (b.numeric ("/c", ""));
    EXPECT_EQ (b.used(), "/a:1;/b:2;/c:\r");
}

TEST (XUtilitySegments, numericCapacityIsExact)
{
    // The name has 9 bytes, the colon 1, the value 3 and the CR 1, which makes exactly 14.
    Buffer fits (14);
    ASSERT_TRUE (fits.numeric ("/DSP/Gain", "-12"));
    EXPECT_EQ (fits.used(), "/DSP/Gain:-12\r");
    EXPECT_EQ (fits.position, 14u);
    EXPECT_EQ (fits.all().substr (14), std::string (8, '#'));

    // With one byte less the whole append is refused. Nothing is written in part, not even the
    // name that would still have fitted.
    Buffer tooSmall (13);
    EXPECT_FALSE (tooSmall.numeric ("/DSP/Gain", "-12"));
    EXPECT_EQ (tooSmall.position, 0u);
    EXPECT_EQ (tooSmall.all(), std::string (13 + 8, '#'));
}

TEST (XUtilitySegments, failedAppendLeavesBufferAndPositionUntouched)
{
    // After "/a:1\r" the position is 5. A refused append must keep that section valid, so its CR
    // may not already have become a semicolon.
    Buffer b (12);
    ASSERT_TRUE (b.numeric ("/a", "1"));
    const auto before = b.all();
    // The string segment needs one byte more than the numeric one.
    EXPECT_FALSE (b.string ("/CTL/x", ""));    // 5 + 6 + 0 + 3 = 14 > 12
    EXPECT_EQ (b.all(), before);
    EXPECT_EQ (b.position, 5u);
    EXPECT_TRUE (b.numeric ("/b", "22"));      // 5 + 2 + 2 + 2 = 11
    // Needs 11 + 2 + 0 + 2 = 15 bytes, more than the 12 available, although the value is empty.
    EXPECT_FALSE (b.numeric ("/c", ""));
    EXPECT_EQ (b.used(), "/a:1;/b:22\r");
}

TEST (XUtilitySegments, capacityTestCannotWrap)
{
    Buffer b (16);
    const char name[] = "/DSP/x";
    const char value[] = "1";
    // Lengths whose sum wraps around to a small number must not pass.
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (b.bytes.data(), b.capacity, b.position, name,
                                                            (size_t) -1, value, 3));
    // The same for the string form with its two closing bytes: 6 - 3 + 3 wraps to 6.
    EXPECT_FALSE (XUtility::XaddNextStringSegmentToBuffer (b.bytes.data(), b.capacity, b.position, name, 6,
                                                           value, (size_t) -3));
    // A position beyond the capacity.
    juce::uint32 beyond = 20;
    // Capacity minus position would wrap as well when the position is 20 and the capacity 16. The
    // refused call leaves the position as it was.
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (b.bytes.data(), b.capacity, beyond, name, 6, value, 1));
    EXPECT_EQ (beyond, 20u);
    juce::uint32 zero = 0;
    // The lengths alone would fit, 6 + 1 + 2 = 9 of 16, so the null buffer is the reason for the
    // refusal.
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (nullptr, 16, zero, name, 6, value, 1));
    EXPECT_EQ (b.all(), std::string (16 + 8, '#'));
}

TEST (XUtilitySegments, stringSegmentAfterNumericEndsWithNulAndCR)
{
    Buffer b (64);
    ASSERT_TRUE (b.numeric ("/DSP/g", "3"));
    ASSERT_TRUE (b.string ("/D_B/blk", "ab"));
    // The first segment and its semicolon take 9 bytes, the second 8 + 1 + 2 + 2 = 13. The length
    // 22 is given because a plain literal would end at the NUL.
    EXPECT_EQ (b.used(), std::string ("/DSP/g:3;/D_B/blk:ab\0\r", 22));

    Buffer exact (12);   // "/CTL/m" ":" "ab" NUL CR = 11, plus one
    // 6 + 1 + 3 + NUL + CR = 12 bytes, so the capacity is used up exactly; the next buffer is one
    // byte short and refuses.
    ASSERT_TRUE (exact.string ("/CTL/m", "abc"));
    EXPECT_EQ (exact.position, 12u);
    Buffer oneShort (11);
    EXPECT_FALSE (oneShort.string ("/CTL/m", "abc"));
}

TEST (XUtilitySegments, targetWarningsAreWrittenButNeverStopTheWrite)
{
    LogCapture log;
    Buffer b (256);
    EXPECT_TRUE (b.numeric ("/CTL/m", "1"));
    EXPECT_TRUE (b.numeric ("/D_B/m", "1"));
    EXPECT_TRUE (b.numeric ("/DSP/m", "1"));
    EXPECT_TRUE (b.numeric ("/ctl", "1"));        // case counts
    // Only the names beginning with /CTL/ and /D_B/ count here; each call still returned true.
    EXPECT_EQ (log.count (numericWarning), 2);
    EXPECT_EQ (log.count (stringWarning), 0);

    EXPECT_TRUE (b.string ("/DSP/s", "x"));
    EXPECT_TRUE (b.string ("/D_B/s", "x"));
    EXPECT_TRUE (b.string ("/CTL/s", "x"));
    EXPECT_TRUE (b.string ("/CT", "x"));          // too short to name a byte-data target
    // The two lines come from "/DSP/s" and "/CT". The names with a byte-data target add none.
    EXPECT_EQ (log.count (stringWarning), 2);
    EXPECT_EQ (log.count (numericWarning), 2);
    EXPECT_TRUE (log.text().contains ("*ERROR  * " + juce::String (stringWarning)));
}

TEST (XUtilitySegments, integerSegmentUsesTheCallersCapacityAndByteCounts)
{
    // The integer text takes all 14 bytes, so the next append finds no room, however short it is.
    Buffer b (14);
    ASSERT_TRUE (XUtility::XaddNextIntegerSegmentToBuffer (b.bytes.data(), b.capacity, b.position, "/DSP/Gain", -12));
    EXPECT_EQ (b.used(), "/DSP/Gain:-12\r");
    EXPECT_FALSE (XUtility::XaddNextIntegerSegmentToBuffer (b.bytes.data(), b.capacity, b.position, "/x", 0));
    EXPECT_EQ (b.all().substr (14), std::string (8, '#'));

    // "/é" is two characters but three bytes.
    const auto name = juce::String::fromUTF8 ("/\xc3\xa9");
    Buffer c (8);    // 3 + 1 + 2 + 1 = 7 bytes
    ASSERT_TRUE (XUtility::XaddNextIntegerSegmentToBuffer (c.bytes.data(), c.capacity, c.position, name, 42));
    EXPECT_EQ (c.used(), "/\xc3\xa9:42\r");
    // Tells bytes from characters: counted in characters the segment would need 2 + 1 + 2 + 1 = 6
    // and seem to fit, but it needs 7 bytes.
    Buffer d (6);
    EXPECT_FALSE (XUtility::XaddNextIntegerSegmentToBuffer (d.bytes.data(), d.capacity, d.position, name, 42));
    EXPECT_EQ (d.all(), std::string (6 + 8, '#'));

    Buffer e (32);
    // The smallest int has no positive counterpart, so code that negates it and prints a minus
    // sign in front would fail here.
    ASSERT_TRUE (XUtility::XaddNextIntegerSegmentToBuffer (e.bytes.data(), e.capacity, e.position, "/m",
                                                           std::numeric_limits<int>::min()));
    EXPECT_EQ (e.used(), "/m:-2147483648\r");
}

TEST (XUtilitySegments, readsSegmentsUntilTheLastCR)
{
    const std::string buffer = "/a:1;/b:2\r";
    juce::uint32 position = 0;

    auto first = read (buffer, position);
    ASSERT_TRUE (first.ok);
    EXPECT_EQ (first.name, "/a");
    EXPECT_EQ (first.value, "1");
    // Four bytes of segment plus the semicolon, which is skipped so that the next read starts on a
    // slash.
    EXPECT_EQ (position, 5u);

    auto second = read (buffer, position);
    ASSERT_TRUE (second.ok);
    EXPECT_EQ (second.name, "/b");
    EXPECT_EQ (second.value, "2");
    EXPECT_EQ (position, 9u);   // on the CR

    // The CR is not skipped, so a further read finds no slash, fails and stays where it is. This
    // is how a caller sees the end.
    auto third = read (buffer, position);
    EXPECT_FALSE (third.ok);
    EXPECT_EQ (position, 9u);
    EXPECT_EQ (third.name, "");
    EXPECT_TRUE (third.valueIsNull);
}

TEST (XUtilitySegments, writtenSectionReadsBack)
{
    Buffer b (128);
    ASSERT_TRUE (b.numeric ("/DSP/1/Gain", "-12"));
    // A semicolon and a CR may stand inside this value because the reader takes string segments up
    // to the NUL. In a numeric segment either would end the value.
    ASSERT_TRUE (b.string ("/CTL/name", "a;b\rc"));
    ASSERT_TRUE (b.numeric ("/DSP/2/Mute", "1"));
    ASSERT_TRUE (b.string ("/D_B/blob", ""));

    const auto used = b.used();
    juce::uint32 position = 0;
    std::vector<std::pair<std::string, std::string>> seen;
    // Ends at the first refused read, so each successful one has to move the position forward.
    for (;;)
    {
        auto s = read (used, position);
        if (! s.ok)
            break;
        seen.emplace_back (s.name, s.value);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        { "/DSP/1/Gain", "-12" }, { "/CTL/name", "a;b\rc" }, { "/DSP/2/Mute", "1" }, { "/D_B/blob", "" }
    };
    EXPECT_EQ (seen, expected);
    EXPECT_EQ (position, (juce::uint32) used.size() - 1);   // on the final CR
}

TEST (XUtilitySegments, readerCaseTable)
{
    const struct
    {
        const char* label;
        // Rows with a NUL inside give the length explicitly, as the text would otherwise be cut
        // there.
        std::string buffer;
        juce::uint32 start;
        bool ok;
        const char* name;
        std::string value;
        // In this table it is true exactly where the value is empty, on success as well as on
        // refusal.
        bool valueIsNull;
        // Equals the start in each refused row. After a success a semicolon is skipped and a CR is
        // not: the string row ending in CR stops at 13, on the CR, while "ab" NUL and semicolon
        // lead to 11, on the next slash.
        juce::uint32 end;
    } cases[] = {
        { "empty value", "/x:;/y:1\r", 0, true, "/x", "", true, 4 },
        { "not at a slash", "a/x:1\r", 0, false, "", "", true, 0 },
        { "position at the size", "/x:1\r", 5, false, "", "", true, 5 },
        { "position beyond the size", "/x:1\r", 9, false, "", "", true, 9 },
        { "separator before colon", "/x;y:1\r", 0, false, "", "", true, 0 },
        { "CR before colon", "/x\r:1\r", 0, false, "", "", true, 0 },
        { "name runs to the end", "/xyz", 0, false, "", "", true, 0 },
        { "numeric value runs to the end", "/x:12", 0, false, "/x", "", true, 0 },
        { "string value with separators up to NUL",
          std::string ("/CTL/m:a;b\rc\0\r", 14), 0, true, "/CTL/m", "a;b\rc", false, 13 },
        { "string value followed by another segment",
          std::string ("/D_B/m:ab\0;/x:1\r", 16), 0, true, "/D_B/m", "ab", false, 11 },
        { "binary value runs to the last byte, which is not part of it",
          "/D_B/m:\x01\x02\x03", 0, true, "/D_B/m", "\x01\x02", false, 10 },
        { "binary value of one byte at the end", "/D_B/m:\x07", 0, true, "/D_B/m", "", true, 8 },
        { "colon is the last byte of a byte-data segment", "/CTL/m:", 0, false, "/CTL/m", "", true, 0 },
        { "short name is numeric", std::string ("/CT:a\0b;\r", 9), 0, true, "/CT", std::string ("a\0b", 3), false, 8 },
        { "second segment from its position", "/a:1;/bb:23;", 5, true, "/bb", "23", false, 12 },
    };
    for (const auto& c : cases)
    {
        juce::uint32 position = c.start;
        auto s = read (c.buffer, position);
        EXPECT_EQ (s.ok, c.ok) << c.label;
        EXPECT_EQ (s.name, c.name) << c.label;
        EXPECT_EQ (s.value, c.value) << c.label;
        EXPECT_EQ (s.valueIsNull, c.valueIsNull) << c.label;
        EXPECT_EQ (position, c.end) << c.label;
    }
}

TEST (XUtilitySegments, readerWithoutBuffer)
{
    juce::uint32 position = 0;
    const char* name = "x";
    const char* value = "x";
    int nameLength = 5, valueLength = 5;
    // All outputs are preset to something else, so the reader has to clear them itself even when
    // it refuses at once.
    EXPECT_FALSE (XUtility::XreadNextSegmentFromBuffer (nullptr, 10, position, name, nameLength, value, valueLength));
    EXPECT_EQ (name, nullptr);
    EXPECT_EQ (value, nullptr);
    EXPECT_EQ (nameLength, 0);
    EXPECT_EQ (valueLength, 0);
    EXPECT_EQ (position, 0u);
}

TEST (XUtilitySegments, fixedLengthTextFields)
{
    const struct
    {
        const char* label;
        std::vector<juce::uint8> field;
        juce::String text;
        // Counted in bytes, not characters: the UTF-8 row shows three characters but has length 5.
        int length;
    } cases[] = {
        { "NUL ends the text", { 'X', 'Y', 0x00, 'Z', 'W', 0x00, 0x00, 0x00 }, "XY", 2 },
        { "all 0xFF", std::vector<juce::uint8> (8, 0xFF), "", 0 },
        { "starts with NUL", { 0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G' }, "", 0 },
        { "0xFF ends the text", { 'A', 'B', 'C', 0xFF, 'D', 0x00, 0x00, 0x00 }, "ABC", 3 },
        { "no terminator", { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' }, "ABCDEFGH", 8 },
        { "UTF-8 text", { 0xC3, 0xA9, 't', 0xC3, 0xA9, 0x00, 0x00, 0x00 }, juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9"), 5 },
        // A device may cut a character at the field's end; the lead byte stands for itself.
        { "sequence cut by the field end", { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 0xE2 }, juce::String ("ABCDEFG") + juce::String::charToString (0xE2), 8 },
        { "stray continuation byte", { 'A', 0x80, 'B', 0x00, 0x00, 0x00, 0x00, 0x00 }, juce::String ("A") + juce::String::charToString (0x80) + "B", 3 },
    };
    for (const auto& c : cases)
    {
        // The field is copied into an exact-size heap block, so reading past it would show.
        std::unique_ptr<juce::uint8[]> exact (new juce::uint8[c.field.size()]);
        std::copy (c.field.begin(), c.field.end(), exact.get());
        EXPECT_EQ (XUtility::XgetTextFromFixedField (exact.get(), (int) c.field.size()), c.text) << c.label;
        EXPECT_EQ (XUtility::XgetFixedFieldTextLength (exact.get(), (int) c.field.size()), c.length) << c.label;
    }
    EXPECT_EQ (XUtility::XgetTextFromFixedField (nullptr, 8), "");
    EXPECT_EQ (XUtility::XgetFixedFieldTextLength (nullptr, 8), 0);
    // Neither byte ends a text, so only the size of zero or below can make the result empty.
    const juce::uint8 some[] = { 'A', 'B' };
    EXPECT_EQ (XUtility::XgetTextFromFixedField (some, 0), "");
    EXPECT_EQ (XUtility::XgetTextFromFixedField (some, -4), "");
}

TEST (XUtilitySegments, eightByteFieldCopy)
{
    const juce::uint8 source[] = { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J' };
    // The count is limited to the range 0 to 8 and the rest of the field is filled with zeros: 3
    // gives three letters and five zeros, 10 gives the same as 8.
    const struct { int count; std::vector<juce::uint8> field; } cases[] = {
        { 3, { 'A', 'B', 'C', 0, 0, 0, 0, 0 } },
        { 8, { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' } },
        { 10, { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' } },
        { 0, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { -2, { 0, 0, 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        // Two bytes longer than the field and preset to 0x55, so that both missing zero filling
        // and a write past the eighth byte show.
        std::vector<juce::uint8> field (10, 0x55);
        XUtility::XcopyToEightByteField (field.data(), source, c.count);
        EXPECT_EQ (std::vector<juce::uint8> (field.begin(), field.begin() + 8), c.field) << c.count;
        EXPECT_EQ (field[8], 0x55) << c.count;
    }
    std::vector<juce::uint8> untouched (8, 0x55);
    // A null source leaves the field alone, unlike a count of 0, which clears it.
    XUtility::XcopyToEightByteField (untouched.data(), nullptr, 4);
    XUtility::XcopyToEightByteField (nullptr, source, 4);
    EXPECT_EQ (untouched, std::vector<juce::uint8> (8, 0x55));
}

TEST (XUtilitySegments, hexRenderings)
{
    const juce::uint8 bytes[] = { 0x0A, 0xFF };
    EXPECT_EQ (XUtility::XbufferToHexString (bytes, 2), "0a ff");
    EXPECT_EQ (XUtility::XbytesToHexString (bytes, 2), "0a ff");
    // The dump puts a blank after each byte, the last one included, whereas the other two only put
    // blanks between bytes.
    EXPECT_EQ (XUtility::XgetHexDumpString ("P", bytes, 2), "P0a ff ");

    const juce::uint8 one[] = { 0x00 };
    EXPECT_EQ (XUtility::XbufferToHexString (one, 1), "00");
    EXPECT_EQ (XUtility::XbytesToHexString (one, 1), "00");

    EXPECT_EQ (XUtility::XbufferToHexString (nullptr, 2), "");
    EXPECT_EQ (XUtility::XbufferToHexString (bytes, 0), "");
    EXPECT_EQ (XUtility::XbufferToHexString (bytes, -1), "");
    EXPECT_EQ (XUtility::XbytesToHexString (bytes, 0), "");
    EXPECT_EQ (XUtility::XgetHexDumpString ("P", bytes, 0), "P");
}

TEST (XUtilitySegments, hexDumpGoesToTheLogAtLevelOne)
{
    LogCapture log;
    const juce::uint8 bytes[] = { 0x1B, 0x2F, 0x0D };
    XUtility::XlogHexDump ("Received : ", bytes, 3);
    // The expected line ends with the dump's trailing blank, and 1 means that all three bytes
    // stand on one line.
    EXPECT_EQ (log.count ("*ERROR  * Received : 1b 2f 0d "), 1);
}
