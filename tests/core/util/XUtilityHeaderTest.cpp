/*
 * Checks the XML prologue and footer that XUtility writes, and the two readers that take header
 * attributes back out of a file. The writer tests stream into memory or into a stream with a byte
 * limit and compare exact text; the reader tests put small documents into the test home folder and
 * compare the return value together with the outputs. Outputs are preset to marker values, so a
 * reader that leaves them alone can be told from one that clears them. The edition index is state
 * shared through XUtility, so tests whose expected text depends on it set it for their own scope.
 * The last test runs both readers over generated damaged files, first on the test's thread and
 * then on a small stack.
 */
#include "core/util/XUtility.h"
#include "support/HostileXml.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

namespace
{
    // Takes whole writes until the next one would pass the limit, then
    // refuses every write; what it took is kept.
    class LimitedOutputStream : public juce::OutputStream
    {
    public:
        explicit LimitedOutputStream (size_t limitBytes) : limit (limitBytes) {}

        bool write (const void* data, size_t numBytes) override
        {
            // The flag outlives the write that set it, so a later, shorter piece that would still
            // fit is turned away too, and the kept bytes stay an unbroken start of the output.
            // With a limit of 10 and 8 bytes taken, a write of 3 fails, and so does a write of 1
            // after it.
            if (refused || taken.getSize() + numBytes > limit)
            {
                refused = true;
                return false;
            }
            taken.append (data, numBytes);
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        // Counts accepted bytes only, so a refused write does not move the position.
        juce::int64 getPosition() override { return (juce::int64) taken.getSize(); }

        juce::String text() const { return taken.toString(); }

    private:
        size_t limit;
        bool refused = false;
        juce::MemoryBlock taken;
    };

    // Sets the edition index for one scope and puts the earlier value back on exit, also when a
    // failed ASSERT returns from the test early. Without this the index would leak into tests that
    // run later in the same process.
    struct EditionScope
    {
        // The initialiser runs before the body, so previous holds the index from before the
        // change.
        explicit EditionScope (int edition) : previous (XUtility::XgetEditionIndex()) { XUtility::XsetEditionIndex (edition); }
        ~EditionScope() { XUtility::XsetEditionIndex (previous); }
        int previous;
    };

    // The writer's output is compared with these two pieces and the reader tests build documents
    // from them. The blank before the closing mark and the line feeds count, because byte limits
    // are worked out from the lengths.
    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    const juce::String rootOpening = "<BERNOW>\n";

    juce::File writeFile (const juce::String& name, const juce::String& content)
    {
        auto f = morixtest::testHome().getChildFile (name);
        // Writes UTF-8 without a byte order mark; nullptr as line ending keeps the line breaks of
        // the text, which the CR LF case needs. EXPECT is used because a function that returns a
        // value cannot contain a googletest ASSERT.
        EXPECT_TRUE (f.replaceWithText (content, false, false, nullptr));
        return f;
    }

    juce::File headerFile (const juce::String& headerAttributes)
    {
        return writeFile ("h.xml", declaration + rootOpening + "  <BERNOW_HEADER" + headerAttributes
                                       + "></BERNOW_HEADER>\n<BODY/>\n</BERNOW>");
    }

    struct CheckResult
    {
        int result;
        juce::String console, version;
        int edition;
    };

    // Runs the checker with marker values in the outputs. An output still reading "unchanged" or
    // -1 was not touched, while an empty string or 0 was written by the checker.
    CheckResult check (const juce::File& f)
    {
        CheckResult r { -1, "unchanged", "unchanged", -1 };
        r.result = XUtility::XcheckXMLFileHeader (f, r.console, r.version, r.edition);
        return r;
    }
}

// Fixes the order of the attributes, the indentation and the line feeds. The type comes from the
// argument 16, and XML_OEM_ID from the edition index set here.
TEST (XUtilityHeader, writesThePrologueByteForByte)
{
    EditionScope scope (8);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (XUtility::XwriteXMLFileHeader (out, 16));
    // The caller supplies the line feeds around the body: the header ends right after its closing
    // tag and the footer starts with its own tag.
    out << "\n<DEVICE_LINKS>" << "</DEVICE_LINKS>\n";
    ASSERT_TRUE (XUtility::XwriteXMLFileFooter (out));

    const char* expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<BERNOW>\n"
        "  <BERNOW_HEADER XML_TYPE=\"16\" XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" "
        "XML_OEM_ID=\"8\"></BERNOW_HEADER>\n"
        "<DEVICE_LINKS></DEVICE_LINKS>\n"
        "</BERNOW>";
    EXPECT_EQ (out.toString(), juce::String (expected));
}

TEST (XUtilityHeader, footerIsTheRootClosingWithoutLineFeed)
{
    juce::MemoryOutputStream out;
    ASSERT_TRUE (XUtility::XwriteXMLFileFooter (out));
    EXPECT_EQ (out.toString(), "</BERNOW>");

    // With a limit of 0 the first byte is already too much, so the footer has to report the failed
    // write through its return value.
    LimitedOutputStream refusing (0);
    EXPECT_FALSE (XUtility::XwriteXMLFileFooter (refusing));
}

TEST (XUtilityHeader, writeThatFailsPartWayKeepsWhatWasWritten)
{
    EditionScope scope (8);
    // The stream refuses only above its limit, so both pieces fit exactly and the next one is the
    // first to fail.
    const size_t firstTwo = (size_t) (declaration.getNumBytesAsUTF8() + rootOpening.getNumBytesAsUTF8());

    LimitedOutputStream third (firstTwo);
    EXPECT_FALSE (XUtility::XwriteXMLFileHeader (third, 4));
    EXPECT_EQ (third.text(), declaration + rootOpening);

    // A limit inside an attribute: the attribute is not written at all.
    const juce::String beforeVersion = declaration + rootOpening
                                       + "  <BERNOW_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"DorvanConsole\"";
    // The five spare bytes must stay unused. If the attribute went out in small bits, such as its
    // leading blank alone, part of it would be in the text and the comparison would fail.
    LimitedOutputStream sixth ((size_t) beforeVersion.getNumBytesAsUTF8() + 5);
    EXPECT_FALSE (XUtility::XwriteXMLFileHeader (sixth, 4));
    EXPECT_EQ (sixth.text(), beforeVersion);

    // The last piece refused.
    juce::MemoryOutputStream whole;
    // A complete run with the same type and edition gives the full length. One byte less leaves
    // room for everything but the final piece, so the kept text ends with the last attribute and
    // lacks the closing of the tag.
    ASSERT_TRUE (XUtility::XwriteXMLFileHeader (whole, 4));
    LimitedOutputStream last (whole.getDataSize() - 1);
    EXPECT_FALSE (XUtility::XwriteXMLFileHeader (last, 4));
    EXPECT_TRUE (last.text().endsWith ("XML_OEM_ID=\"8\""));
}

// Ties writer and checker together: if one side renamed an attribute or wrote a console name that
// the other takes as foreign, the values would not come back.
TEST (XUtilityHeader, writtenFileReadsBackThroughTheChecker)
{
    EditionScope scope (8);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (XUtility::XwriteXMLFileHeader (out, 12));
    out << "\n<DSP_PARAMETERS></DSP_PARAMETERS>\n";
    ASSERT_TRUE (XUtility::XwriteXMLFileFooter (out));
    auto f = writeFile ("DSPParameter.xml", out.toString());

    auto r = check (f);
    EXPECT_EQ (r.result, 12);
    EXPECT_EQ (r.console, "DorvanConsole");
    EXPECT_EQ (r.version, "4.6.3 Beta2");
    EXPECT_EQ (r.edition, 8);
}

// The return value 0 alone does not single out these files. A header that is found but has no
// readable type also gives 0, yet it sets the strings to empty and the edition to 0, as the case
// table below shows. Here the outputs must keep their markers.
TEST (XUtilityHeader, filesWithoutUsableHeaderGiveZeroAndKeepTheOutputs)
{
    auto folder = morixtest::testHome().getChildFile ("folder.xml");
    ASSERT_TRUE (folder.createDirectory());

    // The files are written while this table is built, before the loop starts, so each needs a
    // name of its own. The later case table can reuse one name because it writes each file just
    // before checking it.
    const struct { const char* label; juce::File file; } cases[] = {
        { "empty path", juce::File() },
        { "missing", morixtest::testHome().getChildFile ("missing.xml") },
        { "folder", folder },
        { "empty", writeFile ("empty.xml", "") },
        { "not XML", writeFile ("text.xml", "XML_TYPE=4 this is not a document") },
        { "truncated", writeFile ("cut.xml", declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"4\"") },
        { "other root", writeFile ("root.xml", declaration + "<OTHER>\n  <BERNOW_HEADER XML_TYPE=\"4\"/>\n</OTHER>") },
        { "no header", writeFile ("nohead.xml", declaration + rootOpening + "  <HEADER XML_TYPE=\"4\"/>\n</BERNOW>") },
        { "header not a child", writeFile ("deep.xml", declaration + rootOpening
                                                          + "<X><BERNOW_HEADER XML_TYPE=\"4\"/></X>\n</BERNOW>") },
    };
    for (const auto& c : cases)
    {
        auto r = check (c.file);
        EXPECT_EQ (r.result, 0) << c.label;
        EXPECT_EQ (r.console, "unchanged") << c.label;
        EXPECT_EQ (r.version, "unchanged") << c.label;
        EXPECT_EQ (r.edition, -1) << c.label;

        juce::String lua = "unchanged";
        EXPECT_EQ (XUtility::XreadLuaDriverFileHeader (c.file, lua), 0) << c.label;
        EXPECT_EQ (lua, "unchanged") << c.label;
    }
}

// Headers that are found, with what the checker makes of them. Element names match in either case,
// while attribute, console and edition names need the exact case. An absent attribute sets its
// output to empty or 0.
TEST (XUtilityHeader, checkerCaseTable)
{
    const struct
    {
        const char* label;
        juce::String content;
        // A console name that is present but not accepted gives 99 whatever the type says:
        // "dorvanconsole" with type 4 yields 99, and version and edition are still filled in. A
        // missing console name does not count as foreign, so type 3 stays 3.
        int result;
        const char* console;
        const char* version;
        // A known XML_OEM name decides before XML_OEM_ID: "Bernow" with index 8 gives 0. "Nobody"
        // with index 5 is not known, so the index is used and gives 5.
        int edition;
    } cases[] = {
        { "lower-case root and header tags",
          declaration + "<bernow>\n  <bernow_header XML_TYPE=\"4\" XML_CONSOLE_APP=\"DorvanConsole\"/>\n</bernow>",
          4, "DorvanConsole", "", 0 },
        { "lower-case XML_TYPE attribute name",
          declaration + rootOpening + "  <BERNOW_HEADER xml_type=\"4\"/>\n</BERNOW>",
          0, "", "", 0 },
        { "no console application",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"3\" XML_APP_VERSION=\"3_7_0\" XML_OEM_ID=\"0\"/>\n</BERNOW>",
          3, "", "3_7_0", 0 },
        { "older console application",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"15\" XML_CONSOLE_APP=\"KanduConsole\"/>\n</BERNOW>",
          15, "KanduConsole", "", 0 },
        { "console name in lower case is foreign",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"dorvanconsole\" XML_APP_VERSION=\"1.0\" XML_OEM_ID=\"3\"/>\n</BERNOW>",
          99, "dorvanconsole", "1.0", 3 },
        { "foreign console without a type",
          declaration + rootOpening + "  <BERNOW_HEADER XML_CONSOLE_APP=\"OtherApp\" XML_APP_VERSION=\"2\"/>\n</BERNOW>",
          99, "OtherApp", "2", 0 },
        { "edition name wins over the index",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"4\" XML_OEM=\"Bernow\" XML_OEM_ID=\"8\"/>\n</BERNOW>",
          4, "", "", 0 },
        { "unknown edition name falls back to the index",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"4\" XML_OEM=\"Nobody\" XML_OEM_ID=\"5\"/>\n</BERNOW>",
          4, "", "", 5 },
        { "edition name compared with case",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"4\" XML_OEM=\"BERNOW\" XML_OEM_ID=\"6\"/>\n</BERNOW>",
          4, "", "", 6 },
        { "number followed by letters",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"15abc\" XML_OEM_ID=\"7x\"/>\n</BERNOW>",
          15, "", "", 7 },
        { "blank and a negative number",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\" -3\"/>\n</BERNOW>",
          -3, "", "", 0 },
        { "type that is not a number",
          declaration + rootOpening + "  <BERNOW_HEADER XML_TYPE=\"abc\" XML_CONSOLE_APP=\"DorvanConsole\"/>\n</BERNOW>",
          0, "DorvanConsole", "", 0 },
        { "CR LF lines, other indentation and extra attributes",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<BERNOW>\r\n\t<BERNOW_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\" />\r\n\t<DEVICE/>\r\n</BERNOW>\r\n",
          4, "", "", 0 },
        { "first header child is taken",
          declaration + rootOpening + "<X/><BERNOW_HEADER XML_TYPE=\"1\"/><BERNOW_HEADER XML_TYPE=\"2\"/>\n</BERNOW>",
          1, "", "", 0 },
    };
    for (const auto& c : cases)
    {
        auto r = check (writeFile ("case.xml", c.content));
        EXPECT_EQ (r.result, c.result) << c.label;
        EXPECT_EQ (r.console, c.console) << c.label;
        EXPECT_EQ (r.version, c.version) << c.label;
        EXPECT_EQ (r.edition, c.edition) << c.label;
    }
}

// Blanks are skipped, one sign is accepted, and digits are read up to the first other character.
// "--3" and "- 3" give 0 because no digit follows the first sign.
TEST (XUtilityHeader, headerIntegerReading)
{
    // Values beyond the int range stop at its ends instead of wrapping. The lowest one is spelled
    // as a subtraction because 2147483648 does not fit an int before the minus is applied.
    const struct { const char* text; int value; } cases[] = {
        { "", 0 }, { "42", 42 }, { "  \t7", 7 }, { "+5", 5 }, { "-0", 0 }, { "--3", 0 },
        { "- 3", 0 }, { "3 4", 3 }, { "x1", 0 },
        { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 },
    };
    // The quotes in the message make the empty text and leading blanks visible when a case fails.
    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XparseHeaderInteger (c.text), c.value) << "'" << c.text << "'";
}

TEST (XUtilityHeader, luaDriverHeaderReader)
{
    // The checker would answer 99 for this console name; this reader returns the type, 15.
    auto f = writeFile ("LuaDriver.xml", declaration + rootOpening
                                             + "  <BERNOW_HEADER XML_TYPE=\"15\" XML_CONSOLE_APP=\"SomeoneElse\" XML_LUA_VERSION=\"1.2.3\" XML_OEM=\"Nobody\"/>\n"
                                               "<LUA_DRIVERS/>\n</BERNOW>");
    juce::String luaVersion = "unchanged";
    // Neither the console check nor the edition lookup is made.
    EXPECT_EQ (XUtility::XreadLuaDriverFileHeader (f, luaVersion), 15);
    EXPECT_EQ (luaVersion, "1.2.3");

    auto noVersion = writeFile ("LuaDriver2.xml", declaration + "<bernow><Bernow_Header XML_TYPE=\"15x\"/></bernow>");
    // Set again because the first call left "1.2.3" here. The empty result then shows that a
    // header without the attribute clears the output.
    luaVersion = "unchanged";
    EXPECT_EQ (XUtility::XreadLuaDriverFileHeader (noVersion, luaVersion), 15);
    EXPECT_EQ (luaVersion, "");
}

// Damaged or hostile files give 0 from both header readers and leave the
// outputs alone; the nesting limit itself still reads. Also on a thread with a
// small stack.
TEST (XUtilityHeader, hostileFilesGiveNoHeader)
{
    // One header serves both readers: the checker takes the console and edition attributes, the
    // other reader takes XML_LUA_VERSION.
    const std::string header = "  <BERNOW_HEADER XML_TYPE=\"7\" XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" "
                               "XML_OEM_ID=\"8\" XML_LUA_VERSION=\"2.1\"></BERNOW_HEADER>";
    const auto home = morixtest::testHome();

    // Hides the helper of the same name inside this test. As a lambda without arguments the same
    // loop can run on two threads; a failed ASSERT in it ends only that run, not the test.
    auto check = [&]
    {
        for (const auto& c : morixtest::hostileXmlFiles (header))
        {
            SCOPED_TRACE (c.name);
            const auto file = home.getChildFile ("hostile.xml");
            ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

            juce::String app = "kept", version = "kept";
            int edition = -5;
            // The type 7 and edition 8 come from the header above. For an unreadable file the
            // result is 0 and the markers "kept" and -5 must survive.
            EXPECT_EQ (XUtility::XcheckXMLFileHeader (file, app, version, edition), c.readable ? 7 : 0);
            EXPECT_EQ (app, c.readable ? "DorvanConsole" : "kept");
            EXPECT_EQ (edition, c.readable ? 8 : -5);

            juce::String lua = "kept";
            EXPECT_EQ (XUtility::XreadLuaDriverFileHeader (file, lua), c.readable ? 7 : 0);
            EXPECT_EQ (lua, c.readable ? "2.1" : "kept");
        }
    };

    check();
    EXPECT_TRUE (morixtest::runOnSmallStack (check));
}
