/*
 * Checks text, value and address helpers mostly through tables: each row holds an input and the
 * expected result, and one loop runs them all. Output parameters are often preset to a value that
 * no correct result has, so a test can tell "left alone" from "written". Archives for the
 * extraction tests are built in memory, byte by byte, by makeZip. Clock, time zone, locale and
 * message language are process-wide state, so tests that depend on them set them before the call
 * under test.
 */
#include "core/util/XUtility.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
    juce::String utf8 (const char* text)
    {
        return juce::String::fromUTF8 (text);
    }

    // Takes ints so that the tables can list values such as 0xFF without casts; each is cut to one
    // byte. An empty list gives an empty block.
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (int v : values)
        {
            const auto b = (juce::uint8) v;
            block.append (&b, 1);
        }
        return block;
    }

    // A stream that records every write call and can refuse them.
    class RecordingStream : public juce::OutputStream
    {
    public:
        // With refuse set, each write fails as on a full or closed target, and nothing is stored.
        explicit RecordingStream (bool refuse) : refuseWrites (refuse) {}

        bool write (const void* data, size_t numBytes) override
        {
            // Counted before the refusal, so a failed attempt is seen too.
            ++writeCalls;
            if (refuseWrites)
                return false;
            written.append (data, numBytes);
            return true;
        }
        void flush() override {}
        juce::int64 getPosition() override { return (juce::int64) written.getSize(); }
        // The stream only appends, so its position is simply the number of bytes stored.
        bool setPosition (juce::int64) override { return false; }

        bool refuseWrites;
        int writeCalls = 0;
        juce::MemoryBlock written;
    };

    // Switches the process to a locale for the lifetime of the object.
    class ScopedLocale
    {
    public:
        // The current locale is asked for before it is changed. The name is copied into a
        // std::string because the pointer returned by setlocale may become invalid with the next
        // call.
        explicit ScopedLocale (const char* name)
            : saved (std::setlocale (LC_ALL, nullptr))
        {
            ok = std::setlocale (LC_ALL, name) != nullptr;
        }
        ~ScopedLocale() { std::setlocale (LC_ALL, saved.c_str()); }
        // Stays false when the system does not have the locale; setlocale then changes nothing.
        bool ok = false;

    private:
        std::string saved;
    };

    // --- a hand-made zip archive (stored entries) -----------------------------------------

    juce::uint32 crc32Of (const std::string& data)
    {
        // Bitwise CRC-32 as zip archives use it. The register starts with all bits set and is
        // inverted at the end, so empty data gives 0.
        juce::uint32 crc = 0xFFFFFFFFu;
        for (unsigned char c : data)
        {
            crc ^= c;
            // Subtracting the lowest bit from 0 gives a mask of all ones or all zeros, so the
            // polynomial is applied only when a one is shifted out.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    struct ZipItem
    {
        std::string name;
        std::string data;
        bool symlink = false; // data is then the link target
    };

    // Zip numbers are little-endian, so the low byte goes first: 0x0314 becomes 14 03.
    void put16 (std::string& out, unsigned v)
    {
        out.push_back ((char) (v & 0xFF));
        out.push_back ((char) ((v >> 8) & 0xFF));
    }

    // Low half first, which together with put16 turns 0x04034b50 into the bytes 50 4b 03 04.
    void put32 (std::string& out, juce::uint32 v)
    {
        put16 (out, v & 0xFFFF);
        put16 (out, v >> 16);
    }

    // Builds the three parts of an archive in their fixed order: the entries with their data, the
    // central directory and the end record. Names are taken over as given, so a test can include
    // paths that an ordinary packer would not write.
    std::string makeZip (const std::vector<ZipItem>& items)
    {
        // Packed in the DOS format of zip: 12:30:00 here, and below it the years since 1980, the
        // month and the day, giving 2024-03-07.
        const unsigned dosTime = (12u << 11) | (30u << 5);
        const unsigned dosDate = ((2024u - 1980u) << 9) | (3u << 5) | 7u;

        // The directory is collected separately, because it stands behind all entries but needs
        // the offset of each.
        std::string out, directory;
        for (const auto& item : items)
        {
            // Taken before the entry is appended, as the directory has to point to the start of
            // its local header.
            const auto offset = (juce::uint32) out.size();
            const auto crc = crc32Of (item.data);
            const auto size = (juce::uint32) item.data.size();

            put32 (out, 0x04034b50);
            // The zero for the method means stored, so the data is appended as it is and needs no
            // compressor.
            put16 (out, 10); put16 (out, 0); put16 (out, 0);
            put16 (out, dosTime); put16 (out, dosDate);
            // Both sizes are the same, since stored data is as long packed as unpacked.
            put32 (out, crc); put32 (out, size); put32 (out, size);
            put16 (out, (unsigned) item.name.size()); put16 (out, 0);
            out += item.name;
            out += item.data;

            put32 (directory, 0x02014b50);
            // The high byte 3 marks the entry as made on Unix. Extractors then look for file type
            // and permissions in the attributes written below.
            put16 (directory, 0x0314); put16 (directory, 10); put16 (directory, 0); put16 (directory, 0);
            put16 (directory, dosTime); put16 (directory, dosDate);
            put32 (directory, crc); put32 (directory, size); put32 (directory, size);
            put16 (directory, (unsigned) item.name.size()); put16 (directory, 0); put16 (directory, 0);
            put16 (directory, 0); put16 (directory, 0);
            // The Unix mode sits in the upper 16 bits: 0xA1FF is a symbolic link, 0x81A4 a regular
            // file. This is the only difference between a link and a file here.
            put32 (directory, item.symlink ? 0xA1FF0000u : 0x81A40000u);
            put32 (directory, offset);
            directory += item.name;
        }

        // Has to be read before the directory is appended, otherwise it would point to its end.
        const auto directoryOffset = (juce::uint32) out.size();
        out += directory;
        put32 (out, 0x06054b50);
        put16 (out, 0); put16 (out, 0);
        // The number of entries is written twice, for this disk and for the whole archive; in a
        // single file they are equal.
        put16 (out, (unsigned) items.size()); put16 (out, (unsigned) items.size());
        put32 (out, (juce::uint32) directory.size()); put32 (out, directoryOffset);
        put16 (out, 0);
        return out;
    }
}

// --- writing and rewriting texts ----------------------------------------------------------

TEST (XUtilityText, writeStringToStream)
{
    // The expected bytes are a std::string, so the UTF-8 form is compared exactly, without a byte
    // order mark or terminating zero.
    struct Case { juce::String text; bool refuse; bool expected; std::string bytes; };
    const Case cases[] = {
        { "<A KEY=\"1\"/>", false, true, "<A KEY=\"1\"/>" },
        { utf8 ("Gr\xc3\xbc\xc3\x9f" "e"), false, true, "Gr\xc3\xbc\xc3\x9f" "e" },
        { "", false, true, "" },
        { "lost", true, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        RecordingStream stream (c.refuse);
        EXPECT_EQ (XUtility::XwriteStringToStream (stream, c.text), c.expected);
        // Exactly one call is expected, even for an empty text and after a refusal: no splitting
        // and no second attempt.
        EXPECT_EQ (stream.writeCalls, 1);
        EXPECT_EQ (std::string (static_cast<const char*> (stream.written.getData()), stream.written.getSize()), c.bytes);
    }
}

TEST (XUtilityText, escapeXMLText)
{
    // An entity already in the text is not recognised, so "&amp;" is escaped again. The "&<" row
    // would give "&amp;amp;lt;" for the second character if ampersands were replaced after the
    // angle brackets.
    const std::pair<juce::String, juce::String> cases[] = {
        { "plain", "plain" },
        { "&amp;", "&amp;amp;" },
        { "a<b>c", "a&lt;b&gt;c" },
        { "it's \"x\"", "it&apos;s &quot;x&quot;" },
        { "&<", "&amp;&lt;" },
        { "", "" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (XUtility::XescapeXMLText (in), out) << in;
}

TEST (XUtilityText, escapeQuotes)
{
    // One pair of quotes around the text is removed, then the remaining ones get a backslash. A
    // quote at one end only is not a pair and is escaped, while a single quote as the whole text
    // leaves nothing.
    const std::pair<juce::String, juce::String> cases[] = {
        { "\"", "" },
        { "\"\"", "" },
        { "\"say \"hi\"\"", "say \\\"hi\\\"" },
        { "\"open", "\\\"open" },
        { "close\"", "close\\\"" },
        { "in\"side", "in\\\"side" },
        { "none", "none" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (XUtility::XescapeQuotes (in), out) << in;
}

TEST (XUtilityText, replaceSeparatorsWithUnderscore)
{
    // Dots and dashes are replaced one for one, so runs keep their length; blanks are left to the
    // next helper.
    const std::pair<juce::String, juce::String> cases[] = {
        { "1.2-3", "1_2_3" }, { "a b", "a b" }, { "", "" }, { "--..", "____" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (XUtility::XreplaceSeparatorsWithUnderscore (in), out) << in;
}

TEST (XUtilityText, replaceBlanksWithUnderscore)
{
    // The opposite choice: only blanks are replaced, again one for one.
    const std::pair<juce::String, juce::String> cases[] = {
        { "a b  c", "a_b__c" }, { "a-b.c", "a-b.c" }, { "", "" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (XUtility::XreplaceBlanksWithUnderscore (in), out) << in;
}

TEST (XUtilityText, escapeAndUnescapeCarriageReturns)
{
    // Used in both directions, so each row also shows that the original comes back. Line feeds
    // pass unchanged.
    const std::pair<juce::String, juce::String> cases[] = {
        { "a\rb", "a\\rb" }, { "\r\r", "\\r\\r" }, { "a\nb", "a\nb" }, { "", "" },
    };
    for (const auto& [plain, escaped] : cases)
    {
        EXPECT_EQ (XUtility::XescapeCarriageReturns (plain), escaped) << plain;
        EXPECT_EQ (XUtility::XunescapeCarriageReturns (escaped), plain) << escaped;
    }
}

// --- checks of texts ---------------------------------------------------------------------

TEST (XUtilityText, isIntegerNumber)
{
    // A check of characters, not of a value: an optional minus in first place, then digits only.
    // That is why a lone "-" passes, and why callers can't take true as proof that a digit is
    // there.
    const std::pair<juce::String, bool> cases[] = {
        { "0", true }, { "-12", true }, { "-", true }, { "007", true },
        { "", false }, { "1-", false }, { "--1", false }, { "1.5", false }, { " 1", false }, { "+1", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XisIntegerNumber (text), expected) << "'" << text << "'";
}

TEST (XUtilityText, isDecimalNumber)
{
    // Adds one optional point to the integer rule. No digit is required, so "-." passes; a comma
    // or an exponent does not.
    const std::pair<juce::String, bool> cases[] = {
        { "1.5", true }, { "-", true }, { ".", true }, { "-.", true }, { ".5", true }, { "5.", true },
        { "-0.25", true }, { "12", true },
        { "", false }, { "1.2.3", false }, { "1-", false }, { "1.-5", false }, { "1,5", false }, { "1e3", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XisDecimalNumber (text), expected) << "'" << text << "'";
}

TEST (XUtilityText, isHexByteText)
{
    // Digits and blanks are checked one by one without forming pairs. A text of blanks passes, an
    // empty one does not.
    const std::pair<juce::String, bool> cases[] = {
        { "0A ff 1b", true }, { "   ", true }, { "DEADbeef", true },
        { "", false }, { "0x1F", false }, { "0g", false }, { "0A,0B", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XisHexByteText (text), expected) << "'" << text << "'";
}

TEST (XUtilityText, isFourDigitCode)
{
    // Either no code at all or exactly four digits.
    const std::pair<juce::String, bool> cases[] = {
        { "", true }, { "0000", true }, { "1234", true },
        { "123", false }, { "12345", false }, { "12a4", false }, { "-123", false }, { "12 4", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XisFourDigitCode (text), expected) << "'" << text << "'";
}

TEST (XUtilityText, hasMACAddressLayout)
{
    // The last row has the right number of characters and still fails, so the length of 17 is
    // measured in UTF-8 bytes.
    const std::pair<juce::String, bool> cases[] = {
        { "00-1a-2b-3c-4d-5e", true },
        { "zz-zz-zz-zz-zz-zz", true },   // only the dashes are looked at
        { "00:1a:2b:3c:4d:5e", false },
        { "00-1a-2b-3c-4d-5e0", false },
        { "00-1a-2b-3c-4d-5", false },
        { "", false },
        { utf8 ("\xc3\xa4" "0-1a-2b-3c-4d-5e"), false }, // 17 characters, 18 bytes
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XhasMACAddressLayout (text), expected) << text;
}

TEST (XUtilityText, isPrintableBlock)
{
    // Refuses line feed, carriage return and bytes from 0x80 upwards. Other control bytes pass,
    // even zero and tab, and so does an empty block.
    const std::pair<juce::MemoryBlock, bool> cases[] = {
        { bytes ({}), true },
        { bytes ({ 0x41, 0x20, 0x7F, 0x00, 0x09 }), true },
        { bytes ({ 0x41, 0x0A }), false },
        { bytes ({ 0x0D }), false },
        { bytes ({ 0x41, 0x80 }), false },
        { bytes ({ 0xFF }), false },
    };
    for (const auto& [block, expected] : cases)
        EXPECT_EQ (XUtility::XisPrintableBlock (block), expected) << block.toBase64Encoding();
}

TEST (XUtilityText, isShortText)
{
    // The limit of 32 is inclusive.
    const std::pair<juce::String, bool> cases[] = {
        { "", true },
        { juce::String::repeatedString ("a", 32), true },
        { juce::String::repeatedString ("a", 33), false },
        { juce::String::repeatedString (utf8 ("\xc3\xa4"), 32), true }, // characters, not bytes
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XisShortText (text), expected) << text;
}

TEST (XUtilityText, isBlankText)
{
    // Tabs and line ends count as blank, and an empty text is blank too.
    const std::pair<juce::String, bool> cases[] = {
        { "", true }, { "   ", true }, { " \t\r\n", true }, { " a ", false }, { "-", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XisBlankText (text), expected) << "'" << text << "'";
}

TEST (XUtilityText, isPrintableHexText)
{
    // The digits are read in pairs and the resulting bytes follow the limits of the block check
    // above: "410A" is 0x41 and a line feed, so it fails although its digits are fine.
    const std::pair<juce::String, bool> cases[] = {
        { "", true }, { "4142", true }, { "7f7F", true },
        { "410A", false },  // line feed
        { "0d", false },    // carriage return
        { "80", false },    // above 0x7F
        { "41 42", false }, // blank not allowed
        { "0x41", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (XUtility::XisPrintableHexText (text), expected) << "'" << text << "'";
}

TEST (XUtilityText, findForbiddenCharacters)
{
    // On success the output keeps its previous content, so a caller may read it only after false.
    struct Case { juce::String text; bool expected; juce::String found; };
    const Case cases[] = {
        { "Name_1", true, "untouched" },
        { "", true, "untouched" },
        { "a b", false, " " },
        { " x\"y=z \"", false, "=\" " }, // each once, in set order
        { "==", false, "=" },
    };
    for (const auto& c : cases)
    {
        juce::String found = "untouched";
        EXPECT_EQ (XUtility::XfindForbiddenCharacters (c.text, found), c.expected) << c.text;
        EXPECT_EQ (found, c.found) << c.text;
    }
}

TEST (XUtilityText, findInvalidHostNameCharacters)
{
    // Letters, digits and the dash are accepted in these rows. Here the output follows the text,
    // repeats included, unlike in the forbidden-character search above.
    struct Case { juce::String text; bool expected; juce::String invalid; };
    const Case cases[] = {
        { "Dsp-01", true, "untouched" },
        { "", true, "untouched" },
        { "my host_1.", false, " _." },
        { "a..b", false, ".." }, // repetitions kept, text order
        { utf8 ("K\xc3\xbc" "che"), false, utf8 ("\xc3\xbc") },
    };
    for (const auto& c : cases)
    {
        juce::String invalid = "untouched";
        EXPECT_EQ (XUtility::XfindInvalidHostNameCharacters (c.text, invalid), c.expected) << c.text;
        EXPECT_EQ (invalid, c.invalid) << c.text;
    }
}

TEST (XUtilityText, validateIPConfiguration)
{
    using Quad = std::array<juce::uint8, 4>;
    // A messageId of 0 stands for no message, in which case the output text must stay as it was.
    struct Case { Quad address, gateway, mask; bool dhcp; bool expected; int messageId; };
    const Case cases[] = {
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, true, true, 0 },
        { { 192, 168, 1, 10 }, { 192, 168, 2, 1 }, { 255, 255, 255, 0 }, true, true, 0 },
        { { 192, 168, 1, 10 }, { 192, 168, 1, 1 }, { 255, 255, 255, 0 }, false, true, 0 },
        { { 192, 168, 1, 10 }, { 192, 168, 2, 1 }, { 255, 255, 255, 0 }, false, false, 352 },
        { { 192, 168, 1, 10 }, { 192, 168, 2, 1 }, { 255, 255, 0, 0 }, false, true, 0 },
        { { 10, 0, 0, 5 }, { 11, 0, 0, 1 }, { 255, 0, 0, 0 }, false, false, 352 },
        { { 0, 0, 0, 0 }, { 192, 168, 1, 1 }, { 255, 255, 255, 0 }, false, false, 351 },
        { { 192, 168, 1, 10 }, { 0, 0, 0, 0 }, { 255, 255, 255, 0 }, false, false, 351 },
        { { 192, 168, 1, 10 }, { 192, 168, 1, 1 }, { 0, 0, 0, 0 }, false, false, 351 },
    };

    // The two refusals, as an English-speaking user reads them.
    XsetMessageTextLanguage (0);
    // The loop compares with what XgetMessageText returns, so the wording itself is pinned here; a
    // wrong number would otherwise go unnoticed.
    ASSERT_EQ (XgetMessageText (351),
               "IP or gateway or subnet mask address cannot be 0.0.0.0. Please fix the issue and try again.");
    ASSERT_EQ (XgetMessageText (352),
               "IP and gateway need to be on the same network segment. Please fix the issue and try again.");

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (i);
        const auto& c = cases[i];
        juce::String message = "untouched";
        EXPECT_EQ (XUtility::XvalidateIPConfiguration (c.address.data(), c.gateway.data(), c.mask.data(), c.dhcp, message),
                   c.expected);
        EXPECT_EQ (message, c.messageId == 0 ? juce::String ("untouched") : XgetMessageText (c.messageId));
    }
}

TEST (XUtilityText, isTimeWithinThirtySeconds)
{
    // Months count from 0 in juce::Time, so this is 7 March 2024. With the clock fixed, the edges
    // of the window can be hit to the second.
    const FakeClock clock (juce::Time (2024, 2, 7, 9, 5, 0, 0, false));
    const auto textAt = [&] (int seconds) {
        return (clock.now() + juce::RelativeTime::seconds (seconds)).formatted ("%Y-%m-%d %H:%M:%S");
    };

    // ahead tells on which side of the window a refused text lies; it is true only for texts
    // behind the upper edge.
    struct Case { juce::String text; bool expected; bool ahead; };
    // Both edges are outside the window: 29 seconds pass, 30 do not, and exactly 30 seconds later
    // is not yet ahead. The comparison is one of texts, so "9:05:10" counts as far ahead because
    // '9' sorts after '0', though it is only ten seconds later.
    const Case cases[] = {
        { textAt (-31), false, false },
        { textAt (-30), false, false },
        { textAt (-29), true, false },
        { textAt (0), true, false },
        { textAt (29), true, false },
        { textAt (30), false, false },
        { textAt (31), false, true },
        { "2024-03-07 09:05:00", true, false },
        { "2024-03-07 9:05:10", false, true },  // not zero-padded: sorts after
        { "", false, false },
    };
    for (const auto& c : cases)
    {
        // Preset to the wrong answer, so the function has to write it in each case.
        bool ahead = ! c.ahead;
        EXPECT_EQ (XUtility::XisTimeWithinThirtySeconds (c.text, ahead), c.expected) << c.text;
        EXPECT_EQ (ahead, c.ahead) << c.text;
    }
}

// --- renderings of bytes -----------------------------------------------------------------

TEST (XUtilityText, getPrintableString)
{
    // Each CR, LF or byte from 0x80 upwards becomes one dot. As zero bytes vanish, the text can be
    // shorter than the block and positions need not agree.
    const std::pair<juce::MemoryBlock, juce::String> cases[] = {
        { bytes ({ 0x41, 0x0D, 0x0A, 0x80, 0x42 }), "A...B" },
        { bytes ({ 0x41, 0x00, 0x42 }), "AB" }, // a zero byte gives nothing
        { bytes ({ 0x7F, 0x09, 0xFF }), juce::String ("\x7f\t") + "." },
        { bytes ({}), "" },
    };
    for (const auto& [block, text] : cases)
    {
        EXPECT_EQ (XUtility::XgetPrintableString (block), text);
    }
}

TEST (XUtilityText, memoryBlockToHexString)
{
    // Lower-case pairs with a blank between them and none at the end.
    const std::pair<juce::MemoryBlock, juce::String> cases[] = {
        { bytes ({ 0x0A, 0xFF }), "0a ff" },
        { bytes ({ 0x00 }), "00" },
        { bytes ({ 0x12, 0x34, 0xAB }), "12 34 ab" },
        { bytes ({}), "" },
    };
    for (const auto& [block, text] : cases)
        EXPECT_EQ (XUtility::XmemoryBlockToHexString (block), text);
}

TEST (XUtilityText, stringToHexString)
{
    const std::pair<juce::String, juce::String> cases[] = {
        { "AB", "41 42" },
        { utf8 ("a\xc3\xa9"), "61 c3 a9" }, // both bytes of the two-byte character
        { "", "" },
    };
    for (const auto& [text, hex] : cases)
        EXPECT_EQ (XUtility::XstringToHexString (text), hex) << text;
}

// --- archives -------------------------------------------------------------------------------

TEST (XUtilityText, unzipToFolder)
{
    // The target folder lies directly in the home folder. An entry that escapes by one level would
    // therefore appear in home, where the test can look for it.
    const auto home = morixtest::testHome();
    const auto outsideFile = home.getChildFile ("outside.txt");
    // Its full path is used as an entry name, to see that an absolute name does not replace the
    // target folder.
    const auto absoluteEntry = home.getChildFile ("absolute.txt");

    struct Case
    {
        const char* name;
        std::string archive;
        bool expected;
        // Also checked for refused archives, because entries extracted before the refusal stay on
        // disk.
        std::vector<std::pair<std::string, std::string>> present; // relative to the folder
        std::vector<juce::File> absent;
    };

    // "sub/../../escaped2.txt" goes down one level and up two, so it leaves the folder although it
    // does not begin with dots. Bytes without a zip directory are no error: there is nothing to
    // extract and the result is true.
    const std::vector<Case> cases = {
        { "plain entries, folders created",
          makeZip ({ { "a.txt", "alpha" }, { "sub/deeper/b.txt", "beta" }, { "empty/", "" } }),
          true, { { "a.txt", "alpha" }, { "sub/deeper/b.txt", "beta" } }, {} },
        { "existing file overwritten",
          makeZip ({ { "keep.txt", "new" } }),
          true, { { "keep.txt", "new" } }, {} },
        { "parent reference refused",
          makeZip ({ { "../escaped.txt", "x" } }),
          false, {}, { home.getChildFile ("escaped.txt") } },
        { "hidden parent reference refused",
          makeZip ({ { "sub/../../escaped2.txt", "x" } }),
          false, {}, { home.getChildFile ("escaped2.txt") } },
        { "absolute path refused",
          makeZip ({ { absoluteEntry.getFullPathName().toStdString(), "x" } }),
          false, {}, { absoluteEntry } },
        { "stops at the first refused entry",
          makeZip ({ { "first.txt", "1" }, { "../bad.txt", "2" }, { "third.txt", "3" } }),
          false, { { "first.txt", "1" } }, { home.getChildFile ("bad.txt") } },
        { "nothing written through a linked folder",
          makeZip ({ { "link", home.getFullPathName().toStdString(), true }, { "link/pwned.txt", "x" } }),
          false, {}, { home.getChildFile ("pwned.txt") } },
        { "no zip directory: nothing to extract",
          std::string ("this is not an archive"),
          true, {}, {} },
        { "no bytes at all",
          std::string(),
          true, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto folder = home.getChildFile ("target");
        // Each case starts with a fresh folder, so a file left by an earlier one cannot satisfy a
        // later check.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        // Planted in each case, though only the overwriting row looks at it; there "old" must have
        // become "new".
        ASSERT_TRUE (folder.getChildFile ("keep.txt").replaceWithText ("old"));

        EXPECT_EQ (XUtility::XunzipToFolder (c.archive.data(), c.archive.size(), folder), c.expected);

        for (const auto& [path, content] : c.present)
            EXPECT_EQ (folder.getChildFile (path).loadFileAsString().toStdString(), content) << path;
        for (const auto& file : c.absent)
            EXPECT_FALSE (file.exists()) << file.getFullPathName();

        EXPECT_FALSE (outsideFile.exists());
    }
}

TEST (XUtilityText, unzipToFolderRefusesLinkEntries)
{
    const auto home = morixtest::testHome();
    const auto victim = home.getChildFile ("victim.txt");
    // The content is compared after the call, so a write through the link would be seen even
    // though the file exists either way.
    ASSERT_TRUE (victim.replaceWithText ("precious"));
    const auto folder = home.getChildFile ("target");

    // A link to a file outside, then a plain entry of the same name: the
    // archive is refused at the link, and neither the link nor the outside
    // file is touched or created.
    const auto archive = makeZip ({ { "ok.txt", "fine" },
                                    { "x.txt", victim.getFullPathName().toStdString(), true },
                                    { "x.txt", "replaced" } });
    EXPECT_FALSE (XUtility::XunzipToFolder (archive.data(), archive.size(), folder));

    EXPECT_EQ (victim.loadFileAsString(), "precious");
    // Comes before the link in the archive, so it is already extracted when the refusal happens
    // and is not removed again.
    EXPECT_EQ (folder.getChildFile ("ok.txt").loadFileAsString(), "fine");
    EXPECT_FALSE (folder.getChildFile ("x.txt").exists());
    // Asked separately, because exists follows a link to its target, while this looks at the entry
    // itself.
    EXPECT_FALSE (folder.getChildFile ("x.txt").isSymbolicLink());
}

TEST (XUtilityText, unzipToFolderNullBytes)
{
    const auto folder = morixtest::testHome().getChildFile ("target");
    // Null is treated like an empty archive, whatever size is given. The result is true and the
    // target folder is not even created.
    EXPECT_TRUE (XUtility::XunzipToFolder (nullptr, 100, folder));
    EXPECT_FALSE (folder.exists());
}

// --- variant values ----------------------------------------------------------------------

TEST (XUtilityText, convertVarToString)
{
    // The code selects the form of the text: 0 whole number, 1 truth value, 2 floating point, 3
    // text, 4 bytes. Other codes give an empty text.
    struct Case { int code; juce::var value; juce::String text; };
    // Floating-point numbers keep six significant digits, so 1234567 becomes "1.23457e+06" and
    // does not come back exactly. Whole numbers may exceed 32 bits. Bytes are written without
    // blanks, unlike in the hex helpers above, and a value that holds no block gives an empty
    // text.
    const Case cases[] = {
        { 0, 42, "42" },
        { 0, -7, "-7" },
        { 0, (juce::int64) 5000000000LL, "5000000000" },
        { 1, true, "1" },
        { 1, false, "0" },
        { 2, 0.1, "0.1" },
        { 2, 1500000.0, "1.5e+06" },
        { 2, 123456.0, "123456" },
        { 2, 1234567.0, "1.23457e+06" },
        { 2, 0.0001, "0.0001" },
        { 2, 0.00001, "1e-05" },
        { 2, -2.5, "-2.5" },
        { 2, 3, "3" },
        { 3, "some text", "some text" },
        { 4, juce::var (bytes ({ 0x0A, 0xFF, 0x00 })), "0aff00" },
        { 4, juce::var (bytes ({})), "" },
        { 4, "0aff", "" }, // no block held
        { 5, 42, "" },
        { -1, "x", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XconvertVarToString (c.code, c.value), c.text) << "code " << c.code << " " << c.text;
}

TEST (XUtilityText, convertStringToVar)
{
    // The way back, with the same codes. expected also carries the type that the value must have
    // afterwards.
    struct Case { int code; juce::String text; juce::var expected; };
    // Numbers are read as far as they go: leading blanks and trailing letters are ignored, and a
    // text without a number gives 0. Truth values are strict, only "1" is true. For bytes the
    // digits are paired after dropping other characters, so "0A:zz:0b:c" leaves 0A0bc and yields
    // two bytes.
    const Case cases[] = {
        { 0, "42", 42 },
        { 0, "  -17abc", -17 },
        { 0, "+5", 5 },
        { 0, "abc", 0 },
        { 0, "", 0 },
        { 0, "--5", 0 },
        { 1, "1", true },
        { 1, "true", false },
        { 1, " 1", false },
        { 1, "0", false },
        { 2, "1.5", 1.5 },
        { 2, "-2.5e3xyz", -2500.0 },
        { 2, "nothing", 0.0 },
        { 3, "text", "text" },
        { 4, "0A 0b", juce::var (bytes ({ 0x0A, 0x0B })) },
        { 4, "ff00", juce::var (bytes ({ 0xFF, 0x00 })) },
        { 4, "0A:zz:0b:c", juce::var (bytes ({ 0x0A, 0x0B })) }, // others skipped, lone digit dropped
        { 4, "", juce::var (bytes ({})) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.code) + " '" + c.text + "'");
        // Starts as a text, so a conversion that did nothing would fail the type checks for the
        // other types.
        juce::var value = "previous";
        XUtility::XconvertStringToVar (value, c.code, c.text);

        // The type is checked before the value, because juce::var converts between types when it
        // compares and would hide a number stored as a text.
        if (c.expected.isBinaryData())
        {
            ASSERT_TRUE (value.isBinaryData());
            EXPECT_EQ (XUtility::XmemoryBlockToHexString (*value.getBinaryData()),
                       XUtility::XmemoryBlockToHexString (*c.expected.getBinaryData()));
        }
        else if (c.expected.isBool())
        {
            ASSERT_TRUE (value.isBool());
            EXPECT_EQ ((bool) value, (bool) c.expected);
        }
        else if (c.expected.isDouble())
        {
            ASSERT_TRUE (value.isDouble());
            EXPECT_DOUBLE_EQ ((double) value, (double) c.expected);
        }
        else if (c.expected.isInt())
        {
            ASSERT_TRUE (value.isInt());
            EXPECT_EQ ((int) value, (int) c.expected);
        }
        else
        {
            ASSERT_TRUE (value.isString());
            EXPECT_EQ (value.toString(), c.expected.toString());
        }
    }

    // An unknown code leaves the value and its type alone, whereas the conversion to text returns
    // an empty text for it.
    for (int code : { -1, 5, 99 })
    {
        juce::var value = 12;
        XUtility::XconvertStringToVar (value, code, "34");
        EXPECT_TRUE (value.isInt());
        EXPECT_EQ ((int) value, 12) << "code " << code;
    }
}

TEST (XUtilityText, numberTextsIgnoreTheProcessLocale)
{
    // Restored at the end of the scope, so the decimal comma does not reach later tests.
    const ScopedLocale german ("de_DE.UTF-8");
    ASSERT_TRUE (german.ok) << "the German locale is missing; scripts/install-deps.sh generates it";

    char printed[32];
    // Shows that the locale is really in force. Without this the test could pass with a decimal
    // point and prove nothing.
    std::snprintf (printed, sizeof (printed), "%g", 1.5);
    ASSERT_STREQ (printed, "1,5"); // the locale really uses a decimal comma

    // Each number fits into six significant digits, so it survives the way to text and back
    // without rounding.
    const std::pair<double, juce::String> cases[] = {
        { 1.5, "1.5" }, { 0.1, "0.1" }, { 1500000.0, "1.5e+06" }, { -0.00025, "-0.00025" },
    };
    for (const auto& [number, text] : cases)
    {
        EXPECT_EQ (XUtility::XconvertVarToString (2, number), text);

        juce::var value;
        XUtility::XconvertStringToVar (value, 2, text);
        EXPECT_DOUBLE_EQ ((double) value, number) << text;
    }
}

// --- grid arithmetic ---------------------------------------------------------------------

TEST (XUtilityText, gridArithmetic)
{
    using Op = void (*) (int&, int&);
    // Gives the four-argument function the two-argument shape of the table. The other two
    // arguments get the same inputs and must end with the same results. As nothing is captured,
    // the lambda converts to the plain function pointer Op.
    const auto rectSnap = [] (int& a, int& b) { int c = a, d = b; XUtility::XsnapRectangleToGrid (a, b, c, d); EXPECT_EQ (c, a); EXPECT_EQ (d, b); };
    const auto rectUp = [] (int& a, int& b) { int c = a, d = b; XUtility::XroundRectangleUpToGrid (a, b, c, d); EXPECT_EQ (c, a); EXPECT_EQ (d, b); };

    struct Case { const char* name; Op op; int in; int out; };
    // The grid step is 10. The rounding rows fit adding 5 and dropping the remainder towards zero:
    // 15 gives 20 / 10 = 2, so 20, and -7 gives -2 / 10 = 0. Rounding up fits adding 9 in the same
    // way, hence -15 goes to 0 and not to -10. Snapping drops the remainder alone, so -19 becomes
    // -10.
    const Case cases[] = {
        { "round", &XUtility::XroundPointToGrid, 14, 10 },
        { "round", &XUtility::XroundPointToGrid, 15, 20 },
        { "round", &XUtility::XroundPointToGrid, -7, 0 },
        { "round", &XUtility::XroundPointToGrid, -16, -10 },
        { "round", &XUtility::XroundPointToGrid, 0, 0 },
        { "roundUp", &XUtility::XroundPointUpToGrid, 1, 10 },
        { "roundUp", &XUtility::XroundPointUpToGrid, 10, 10 },
        { "roundUp", &XUtility::XroundPointUpToGrid, 11, 20 },
        { "roundUp", &XUtility::XroundPointUpToGrid, -15, 0 },
        { "snap", &XUtility::XsnapPointToGrid, 19, 10 },
        { "snap", &XUtility::XsnapPointToGrid, -19, -10 },
        { "snap", &XUtility::XsnapPointToGrid, 20, 20 },
        { "snapRect", rectSnap, 19, 10 },
        { "snapRect", rectSnap, -19, -10 },
        { "roundRectUp", rectUp, 1, 10 },
        { "roundRectUp", rectUp, 10, 10 },
        { "roundRectUp", rectUp, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Both coordinates get the same input, so one that is left out shows at once.
        int x = c.in, y = c.in;
        c.op (x, y);
        EXPECT_EQ (x, c.out) << c.name << " " << c.in;
        EXPECT_EQ (y, c.out) << c.name << " " << c.in;
    }
}

// --- date and time ------------------------------------------------------------------------

TEST (XUtilityText, dateTimeTexts)
{
    // The zones use POSIX notation, where the sign is reversed: "XYZ-1" is one hour ahead of UTC,
    // so 23:30:05 becomes 00:30:05 on the next day, and "XYZ+5" is five hours behind.
    struct Case { juce::Time utc; const char* tz; const char* text; };
    const Case cases[] = {
        { juce::Time (2024, 2, 7, 9, 5, 0, 0, false), "UTC", "2024-03-07 09:05:00" },
        { juce::Time (2025, 11, 31, 23, 59, 59, 999, false), "UTC", "2025-12-31 23:59:59" },
        { juce::Time (2024, 2, 7, 23, 30, 5, 0, false), "XYZ-1", "2024-03-08 00:30:05" }, // local time
        { juce::Time (2024, 0, 1, 0, 0, 1, 0, false), "XYZ+5", "2023-12-31 19:00:01" },
    };

    for (const auto& c : cases)
    {
        // Has to come before the texts are made, since they are given in local time. Milliseconds
        // are dropped, not rounded: 59.999 seconds stay 59.
        morixtest::setTimeZone (c.tz);
        const FakeClock clock (c.utc);
        EXPECT_EQ (XUtility::XgetCurrentDateTimeString(), c.text) << c.tz;
        EXPECT_EQ (XUtility::XgetCurrentTimeText(), c.text) << c.tz;
    }
}

// --- splitting ---------------------------------------------------------------------------

TEST (XUtilityText, splitAtAtSign)
{
    struct Case { juce::String text; juce::String after; juce::String before; };
    // The first at sign divides, so "a@b@c" keeps its second one in the rear part. Without an at
    // sign the whole text is the rear part, and with one in first place both parts are empty.
    const Case cases[] = {
        { "CH01@Amp-3", "Amp-3", "CH01" },
        { "Amp-3", "Amp-3", "" },
        { "@Amp-3", "", "" },
        { "a@b@c", "b@c", "a" },
        { "a@", "", "a" },
        { "", "", "" },
    };
    for (const auto& c : cases)
    {
        juce::String after = "x", before = "y";
        XUtility::XsplitAtAtSign (c.text, after, before);
        EXPECT_EQ (after, c.after) << c.text;
        EXPECT_EQ (before, c.before) << c.text;
    }
}

TEST (XUtilityText, splitNameAndNumber)
{
    struct Case { juce::String text; juce::String name; int number; };
    // A name needs at least one character before the at sign; "@12" is therefore taken whole as a
    // name with number 0. Without an at sign the text is read as a number, so "plain" gives an
    // empty name and 0. Characters behind the number are ignored.
    const Case cases[] = {
        { "Input@12", "Input", 12 },
        { "Input@-3x", "Input", -3 },
        { "Input@", "Input", 0 },
        { "@12", "@12", 0 },
        { "42", "", 42 },
        { "plain", "", 0 },
    };
    for (const auto& c : cases)
    {
        juce::String name = "x";
        // No row expects -99, so an output that was not written shows.
        int number = -99;
        XUtility::XsplitNameAndNumber (c.text, name, number);
        EXPECT_EQ (name, c.name) << c.text;
        EXPECT_EQ (number, c.number) << c.text;
    }
}

// --- addresses and raw fields ----------------------------------------------------------------

TEST (XUtilityText, areAddressesEqual)
{
    using Quad = std::array<juce::uint8, 4>;
    // The differences lie in the last and in the first byte, so a comparison that stops early or
    // starts late fails.
    const std::tuple<Quad, Quad, bool> cases[] = {
        { { 10, 0, 0, 1 }, { 10, 0, 0, 1 }, true },
        { { 10, 0, 0, 1 }, { 10, 0, 0, 2 }, false },
        { { 10, 0, 0, 1 }, { 11, 0, 0, 1 }, false },
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, true },
    };
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ (XUtility::XareAddressesEqual (a.data(), b.data()), expected);
}

TEST (XUtilityText, addressToUInt32)
{
    using Quad = std::array<juce::uint8, 4>;
    const std::pair<Quad, juce::uint32> cases[] = {
        { { 192, 168, 1, 20 }, 0xC0A80114u },
        { { 0, 0, 0, 1 }, 1u },
        { { 255, 255, 255, 255 }, 0xFFFFFFFFu },
    };
    for (const auto& [address, value] : cases)
        EXPECT_EQ (XUtility::XaddressToUInt32 (address.data()), value);
    EXPECT_EQ (XUtility::XaddressToUInt32 (nullptr), 0u);
}

TEST (XUtilityText, isInSubnetOfAny)
{
    using Quad = std::array<juce::uint8, 4>;
    struct Case { Quad address; juce::StringArray list; Quad mask; bool expected; };
    const Case cases[] = {
        { { 192, 168, 1, 10 }, { "10.0.0.1", "192.168.1.200" }, { 255, 255, 255, 0 }, true },
        { { 192, 168, 1, 10 }, { "10.0.0.1", "192.168.2.200" }, { 255, 255, 255, 0 }, false },
        { { 192, 168, 1, 10 }, { "192.168.2.200" }, { 255, 255, 0, 0 }, true },
        { { 192, 168, 1, 10 }, {}, { 255, 255, 255, 0 }, false },
        { { 0, 0, 0, 5 }, { "not an address" }, { 255, 255, 255, 0 }, false },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (XUtility::XisInSubnetOfAny (cases[i].address.data(), cases[i].list, cases[i].mask.data()),
                   cases[i].expected) << i;
}

TEST (XUtilityText, copyTextToFixedField)
{
    // Short texts are filled up with zeros. A text that fills the field has no terminator, so a
    // reader needs the field's size.
    struct Case { juce::String text; size_t size; std::vector<char> field; };
    const Case cases[] = {
        { "abc", 6, { 'a', 'b', 'c', 0, 0, 0 } },
        { "abcdef", 4, { 'a', 'b', 'c', 'd' } }, // no terminating zero
        { "abcd", 4, { 'a', 'b', 'c', 'd' } },
        { "", 3, { 0, 0, 0 } },
        { utf8 ("\xc3\xa4x"), 2, { '\xc3', '\xa4' } }, // bytes of the UTF-8 form
    };
    for (const auto& c : cases)
    {
        // One byte more than the function is told about, to catch a terminator written behind a
        // full field.
        std::vector<char> field (c.size + 1, '#');
        XUtility::XcopyTextToFixedField (field.data(), c.size, c.text);
        EXPECT_EQ (std::vector<char> (field.begin(), field.begin() + (long) c.size), c.field) << c.text;
        EXPECT_EQ (field.back(), '#') << "wrote past the field for " << c.text;
    }
    // Has no result to compare; the call passes by returning without touching the null target.
    XUtility::XcopyTextToFixedField (nullptr, 8, "ignored");
}

TEST (XUtilityText, swapByteOrder32)
{
    const std::pair<juce::uint32, juce::uint32> cases[] = {
        { 0x11223344u, 0x44332211u }, { 0x000000FFu, 0xFF000000u }, { 0u, 0u },
    };
    for (const auto& [in, out] : cases)
    {
        // The swap works in place, so it gets a copy and the table row stays unchanged.
        auto value = in;
        XUtility::XswapByteOrder32 (value);
        EXPECT_EQ (value, out);
    }
}
