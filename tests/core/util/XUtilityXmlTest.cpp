/*
 * Tests the guarded XML reading of XUtility: hostile or broken input must be refused with a cause,
 * and accepted input must give the same document as JUCE's own parser. A table of cases is run
 * through one checker twice, once on the main thread with the framework comparison and once on a
 * thread with a small stack without it. Further tests cover the size limit, UTF-16 input, a large
 * project file and the log. The log tests use a fixture that points the shared system settings at
 * a test folder and reads the log file back from there.
 */
#include "core/util/XUtility.h"
#include "core/app/XSystemSettings.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace utilityxmltest
{

namespace
{
    // The count must not be negative: the cast to size_t for the reservation would turn -1 into a
    // huge size and the reserve would throw.
    std::string repeat (const std::string& piece, int count)
    {
        std::string s;
        s.reserve (piece.size() * (size_t) count);
        for (int i = 0; i < count; ++i)
            s += piece;
        return s;
    }

    // The depth equals levels only while inner holds no elements; nested (2) gives
    // <a><a>x</a></a>.
    std::string nested (int levels, const std::string& inner = "x")
    {
        return repeat ("<a>", levels) + inner + repeat ("</a>", levels);
    }

    // What the framework's parser alone makes of the text, as a document text
    // (empty for null). Only called for texts it survives.
    juce::String frameworkReading (const std::string& bytes)
    {
        // The bytes first go through JUCE's own decoding, which recognises byte-order marks, so
        // the comparison covers the decoding as well as the parse.
        auto e = juce::XmlDocument::parse (juce::String::createStringFromData (bytes.data(), (int) bytes.size()));
        return e == nullptr ? juce::String() : e->toString();
    }

    // Null and an empty string look alike in the result, so a caller comparing two readings must
    // first make sure that one of them is not empty.
    juce::String guardedReading (const std::string& bytes)
    {
        auto e = XUtility::XreadXmlData (bytes.data(), bytes.size(), "case");
        return e == nullptr ? juce::String() : e->toString();
    }

    // Each case: the bytes and either the cause of the refusal (a part of it) or,
    // for an accepted text, whether it parses (then exactly as the framework
    // parses it).
    struct Case
    {
        const char* name;
        // Held as std::string and passed on with its size, so a row may carry a zero byte. The NUL
        // row gives its length, 10, explicitly: 4 bytes of root, the NUL, and 5 bytes of
        // instruction after it.
        std::string bytes;
        const char* refusal;   // nullptr: accepted
        // Read only when refusal is nullptr. An accepted row with false here passes the check but
        // still gives no document, such as plain text without an element.
        bool parses;
    };

    // Limits are tested from both sides: 512 levels pass and 513 fail, also when the last level is
    // only a self-closed tag. The decimal references rely on 32-bit wrapping: 4295022592 is
    // 4294967296 + 55296, which leaves 55296, or 0xD800, a surrogate. A new refusal row needs a
    // piece of the cause text that the intended check alone would give, otherwise a refusal for
    // another reason would pass too.
    std::vector<Case> xmlCases()
    {
        // Ends in a line break and is put before the root in several rows; used twice in a row,
        // the second copy counts as a processing instruction.
        const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
        return {
            // nesting
            { "40000 levels", nested (40000), "nesting", false },
            { "512 levels (the limit)", nested (512), nullptr, true },
            { "513 levels", nested (513), "nesting", false },
            { "513th level self-closed", repeat ("<a>", 512) + "<b/>" + repeat ("</a>", 512), "nesting", false },
            { "513 levels unclosed", repeat ("<a>", 513), "nesting", false },
            { "levels through an entity's elements", "<r>&" + repeat ("<a>", 600) + ";</r>", "nesting", false },
            { "levels after a resumed error", "<r>" + repeat ("<a x y=\"<b>\">", 600), "nesting", false },
            // processing instructions and declarations
            { "instruction then text in an element", "<BERNOW><?x?>y</BERNOW>", "processing instruction", false },
            { "instruction before the root", "<?x?><a/>", "processing instruction", false },
            { "second declaration", declaration + declaration + "<a/>", "processing instruction", false },
            { "stylesheet instruction", declaration + "<?xml-stylesheet href=\"s\"?><a/>", "processing instruction", false },
            { "instruction among attributes", "<a <?x?> b=\"1\"/>", "processing instruction", false },
            { "declaration then root", declaration + "<a b=\"1\"/>", nullptr, true },
            { "declaration after a comment", "<!-- c -->" + declaration + "<a/>", nullptr, true },
            { "recursive entity", "<!DOCTYPE a [<!ENTITY e \"x&e;\">]><a b=\"&e;\"/>", "DOCTYPE", false },
            { "looping entity text", "<!DOCTYPE a [<!ENTITY e \"&#x34;&e;&amp;\">]><a>&e;</a>", "DOCTYPE", false },
            { "DOCTYPE after a comment", "<!-- c --><!DOCTYPE a><a/>", "DOCTYPE", false },
            { "ENTITY inside an element", "<a><!ENTITY e \"x\"></a>", "ENTITY", false },
            // markup the pre-pass must see as text
            { "instruction inside a comment", "<a><!-- <?x?> <!DOCTYPE b> --></a>", nullptr, true },
            { "instruction inside CDATA", "<a><![CDATA[<?x?><!DOCTYPE b>]]></a>", nullptr, true },
            { "instruction inside a quoted value", "<a b=\"<?x?>\" c='<!DOCTYPE d>'/>", nullptr, true },
            { "deep tags inside a comment", "<r><!--" + repeat ("<a>", 1000) + "--></r>", nullptr, true },
            { "deep tags inside CDATA", "<r><![CDATA[" + repeat ("<a>", 1000) + "]]></r>", nullptr, true },
            { "deep tags inside a value", "<r v=\"" + repeat ("<a>", 1000) + "\"/>", nullptr, true },
            // lenient files read as before
            { "duplicate attributes", "<a b=\"1\" b=\"2\"><c/></a>", nullptr, true },
            { "mismatched closing tags", "<a><b><c></x></y><d/></a>", nullptr, true },
            { "less-than in a quoted value", "<a b=\"x<y\" c='>'><d e=\"<\"/></a>", nullptr, true },
            { "attributes without a blank", "<a b=\"1\"c=\"2\"d='3'/>", nullptr, true },
            { "unclosed closing tag at the end", "<BERNOW><A><B></BERN", nullptr, true },
            { "entity read as elements", "<a>&<b c=\"1\">t</b>;</a>", nullptr, true },
            { "text after the root is ignored", "<a/><b><?x?>", nullptr, true },
            { "self-closing and CR LF", "<a>\r\n  <b/>\r\n  <c d=\"1\" />\r\n</a>", nullptr, true },
            { "NUL ends the text", std::string ("<a/>\0<?x?>", 10), nullptr, true },
            { "UTF-8 byte-order mark", "\xEF\xBB\xBF<a b=\"\xC3\xA9\"/>", nullptr, true },
            { "character references", "<a b=\"&#x41;&#66;&lt;\">&#x43;&amp;</a>", nullptr, true },
            // bytes
            { "broken UTF-8 at the end", "<BERNOW>x\xFF", "UTF-8", false },
            { "broken UTF-8 lead byte inside", "<a b=\"\xC3\"/>", "UTF-8", false },
            { "overlong UTF-8", "<a b=\"\xC0\xBC\"/>", "UTF-8", false },
            { "UTF-8 surrogate", "<a b=\"\xED\xA0\x80\"/>", "UTF-8", false },
            { "hex reference cut off by the end", "<a>&#x4", "character reference", false },
            { "hex reference cut off in a value", "<a b=\"&#x", "character reference", false },
            { "hex reference cut off in an entity's elements", "<r>&<a>&#x1;</r>", "character reference", false },
            { "reference to a surrogate", "<a b=\"&#xD800;\"/>", "no character", false },
            { "reference past the last character", "<a>&#x110000;</a>", "no character", false },
            { "decimal reference wrapping to a surrogate", "<a>&#4295022592;</a>", "no character", false },
            { "decimal reference wrapping to a tab", "<a>&#4294967296a;</a>", nullptr, true },
            { "decimal reference with the top bit set", "<a>&#4278190080;</a>", "no character", false },
            { "decimal reference of letters wrapping past the last character", "<a b=\"&#1OUT><LA_OUT x\"/>",
              "no character", false },
            { "reference to the last character", "<a b=\"&#x10FFFF;&#1114111;\"/>", nullptr, true },
            // work
            { "ampersands without a semicolon", "<a>" + repeat ("&", 200000) + "</a>", "search", false },
            { "unclosed closing tag under 500 levels",
              repeat ("<a>", 500) + "</" + std::string (20000, 'x'), "search", false },
            { "unterminated comment under 500 levels (searched once)",
              repeat ("<a>", 500) + "<!--" + std::string (20000, 'x'), nullptr, false },
            // nothing to read
            { "only white space", "  \n ", nullptr, false },
            { "text without element", "hello", nullptr, false },
        };
    }

    // The framework's own reading is compared on the main thread only: its
    // recursion alone would not fit the small stack.
    void expectCase (const Case& c, bool compareWithFramework)
    {
        SCOPED_TRACE (c.name);
        // The check and the read are called separately on the same bytes, so a row also fails if
        // the two disagree, for example if a cause is reported but a document still comes back.
        const auto cause = XUtility::XcheckXmlData (c.bytes.data(), c.bytes.size());
        auto result = XUtility::XreadXmlData (c.bytes.data(), c.bytes.size(), "case");

        // Refused rows return here and so never reach the framework's parser, which need not
        // survive them.
        if (c.refusal != nullptr)
        {
            EXPECT_TRUE (cause.contains (c.refusal)) << cause;
            EXPECT_EQ (result, nullptr);
            return;
        }

        // An empty cause means accepted, not parsed; whether a document comes out is a separate
        // expectation.
        EXPECT_EQ (cause, juce::String());
        EXPECT_EQ (result != nullptr, c.parses);
        if (result != nullptr && compareWithFramework)
            EXPECT_EQ (result->toString(), frameworkReading (c.bytes));
    }

    // Runs the body on a thread with a small stack and waits for it.
    void onSmallStack (std::function<void()> body)
    {
        // The body is copied into the thread object, which lives on the caller's stack, so the
        // caller has to wait for the thread before leaving.
        struct Runner : juce::Thread
        {
            explicit Runner (std::function<void()> b) : juce::Thread ("small stack", 512 * 1024), body (std::move (b)) {}
            void run() override { body(); }
            std::function<void()> body;
        };

        Runner runner (std::move (body));
        // A fatal assertion leaves only this function, not the test that called it, and needs a
        // void return type.
        ASSERT_TRUE (runner.startThread());
        // Waits up to 120000 ms, two minutes, so a hang in the body shows up as a failed
        // expectation.
        EXPECT_TRUE (runner.waitForThreadToExit (120000));
    }

    // Fixture for tests that count log lines. It changes process-wide settings, so such tests must
    // not run at the same time as others in one process.
    class XUtilityXmlLog : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A reference to the shared settings object, so the assignments below take effect for
            // the code under test.
            auto& s = XSystemSettings::XgetSystemSettings();
            folder = morixtest::testHome().getChildFile ("data");
            folder.createDirectory();
            s.dataFolder = folder.getFullPathName();
            s.logToFile = true;
            XUtility::XsetLogThreshold (1);
            XUtility::XresetLogForNewRun();
        }

        void TearDown() override
        {
            // The log is reset while file logging is still on, and only then is the flag cleared.
            XUtility::XresetLogForNewRun();
            XSystemSettings::XgetSystemSettings().logToFile = false;
        }

        // A log file that does not exist loads as an empty string and so gives no lines. Blank
        // lines are dropped, so the size is the number of written entries as long as each entry
        // takes one line.
        juce::StringArray logLines() const
        {
            juce::StringArray lines;
            lines.addLines (folder.getChildFile ("DorvanSystem.log").loadFileAsString());
            lines.removeEmptyStrings();
            return lines;
        }

        juce::File folder;
    };
}

TEST (XUtilityXml, caseTable)
{
    for (const auto& c : xmlCases())
        expectCase (c, true);
}

// The accepted row with 512 levels has just 1 KiB of this 512 KiB stack per level, and its tree is
// also destroyed here. Running out of stack would end the whole process instead of failing an
// expectation.
TEST (XUtilityXml, caseTableOnAThreadWithA512KStack)
{
    onSmallStack ([]
    {
        for (const auto& c : xmlCases())
            expectCase (c, false);
    });
}

TEST (XUtilityXml, sizeLimitAndOnePast)
{
    const std::string head = "<a>", tail = "</a>";
    // The padding is the limit minus the 7 bytes of the two tags. Blanks keep the text well
    // formed, so size is the only thing under test.
    std::string atLimit = head + std::string ((size_t) XUtility::kMaxXmlBytes - head.size() - tail.size(), ' ') + tail;
    ASSERT_EQ ((juce::int64) atLimit.size(), XUtility::kMaxXmlBytes);
    EXPECT_EQ (XUtility::XcheckXmlData (atLimit.data(), atLimit.size()), juce::String());

    // One blank inside the element makes the text one byte too long without changing its
    // structure, which shows that the limit itself is still allowed.
    atLimit.insert (head.size(), " ");
    EXPECT_TRUE (XUtility::XcheckXmlData (atLimit.data(), atLimit.size()).contains ("more than"));
    EXPECT_EQ (XUtility::XreadXmlData (atLimit.data(), atLimit.size(), "big"), nullptr);
}

TEST (XUtilityXml, utf16WithByteOrderMarkReadsAsItsUtf8)
{
    // The first character of the value is one UTF-16 unit, 0x00E9; the second, U+1F3B5, lies
    // beyond the 16-bit range and needs the surrogate pair D83C DFB5.
    const juce::String text = juce::String::fromUTF8 ("<a b=\"\xC3\xA9\xF0\x9F\x8E\xB5\"><c/></a>");
    const auto utf8 = guardedReading (text.toStdString());
    // Without this, two failed readings would both be empty and compare equal below.
    ASSERT_TRUE (utf8.isNotEmpty());

    for (const bool bigEndian : { false, true })
    {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        const auto utf16 = text.toUTF16();
        for (auto* u = utf16.getAddress(); *u != 0; ++u)
        {
            // The unit is made unsigned before the shift so that a surrogate such as 0xD83C does
            // not bring sign bits along.
            const auto unit = (juce::uint16) *u;
            const char hi = (char) (unit >> 8), lo = (char) (unit & 0xFF);
            // Built from single characters because half of the bytes are zero for plain ASCII: '<'
            // is 3C 00 in little-endian order, and a C string would stop at the zero.
            bytes += bigEndian ? std::string { hi, lo } : std::string { lo, hi };
        }
        EXPECT_EQ (guardedReading (bytes), utf8) << bigEndian;

        // Puts the high surrogate D800 right after the byte-order mark. The unit that follows is
        // '<', not a low surrogate, so the pair is incomplete. The explicit length 2 keeps the
        // zero byte.
        auto lone = bytes.substr (0, 2) + (bigEndian ? std::string ("\xD8\x00", 2) : std::string ("\x00\xD8", 2))
                    + bytes.substr (2);
        EXPECT_TRUE (XUtility::XcheckXmlData (lone.data(), lone.size()).contains ("UTF-16"));
        // One extra byte leaves half a unit at the end.
        auto odd = bytes + "x";
        EXPECT_TRUE (XUtility::XcheckXmlData (odd.data(), odd.size()).contains ("UTF-16"));
    }
}

TEST (XUtilityXml, projectSizedFileReadsAsTheFrameworkReadsIt)
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n"
                      "  <BERNOW_HEADER XML_TYPE=\"2\" XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\"></BERNOW_HEADER>\n"
                      "<PROJECT NAME=\"Hall &amp; Foyer\">\n";
    // Builds 600 devices with 12 parameters each, 7200 PARAM lines of 65 or 66 bytes, which alone
    // come to about 469 KB. The remainder by 250 keeps the last part of the address between 0 and
    // 249.
    for (int d = 0; d < 600; ++d)
    {
        doc += "  <DEVICE DEF_ID=\"" + std::to_string (d) + "\" NAME=\"Amp " + std::to_string (d)
               + "\" IP=\"192.168.1." + std::to_string (d % 250) + "\">\n";
        for (int p = 0; p < 12; ++p)
            doc += "    <PARAM ID=\"" + std::to_string (p) + "\" VT=\"2\" VALUE=\"-12.5\" LABEL=\"Gain &lt;dB&gt;\"/>\n";
        // Adds a comment and a CDATA section holding a bare '<' to each device, so the large file
        // also exercises the places where markup must be taken as text.
        doc += "    <!-- channel strip -->\n    <NOTE><![CDATA[a < b]]></NOTE>\n  </DEVICE>\n";
    }
    doc += "</PROJECT>\n</BERNOW>";
    ASSERT_GT (doc.size(), (size_t) 500000);

    auto file = morixtest::testHome().getChildFile ("project.pjxml");
    ASSERT_TRUE (file.replaceWithData (doc.data(), doc.size()));
    auto root = XUtility::XreadXmlFile (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->toString(), frameworkReading (doc));
    // Counts the devices independently of the framework, since the comparison above would also
    // hold if both readings had lost some.
    EXPECT_EQ (root->getChildByName ("PROJECT")->getNumChildElements(), 600);
}

TEST_F (XUtilityXmlLog, refusalWritesOneErrorLineNamingSourceAndCause)
{
    auto file = morixtest::testHome().getChildFile ("Deep.xml");
    // 600 levels are over the limit of 512, so the file is refused for its depth.
    const auto deep = nested (600);
    ASSERT_TRUE (file.replaceWithData (deep.data(), deep.size()));

    EXPECT_EQ (XUtility::XreadXmlFile (file), nullptr);
    EXPECT_EQ (XUtility::XreadXmlText ("<a><?x?>y</a>", "peer 10.0.0.7"), nullptr);

    // Read after both calls: the lines stand in call order, the file first and the text second,
    // and exactly two means one line per refusal.
    const auto lines = logLines();
    ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].contains ("*ERROR  * XUtility::XreadXml: refused \"" + file.getFullPathName() + "\""));
    EXPECT_TRUE (lines[0].contains ("nesting deeper than the limit of 512 levels"));
    EXPECT_TRUE (lines[1].contains ("\"peer 10.0.0.7\""));
    EXPECT_TRUE (lines[1].contains ("processing instruction"));
}

// These inputs give null for lack of a document, not through a refusal, so the caller gets the
// same result as for refused input but the log stays empty.
TEST_F (XUtilityXmlLog, missingEmptyAndMalformedInputsGiveNullWithoutALine)
{
    EXPECT_EQ (XUtility::XreadXmlFile (morixtest::testHome().getChildFile ("missing.xml")), nullptr);
    EXPECT_EQ (XUtility::XreadXmlText ({}, "empty"), nullptr);
    EXPECT_EQ (XUtility::XreadXmlText ("<a><b>", "malformed"), nullptr);
    EXPECT_TRUE (logLines().isEmpty());
}

} // namespace utilityxmltest
