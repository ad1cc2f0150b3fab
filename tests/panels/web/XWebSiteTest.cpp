/*
 * Fills the fixture with pages, compiles them into a web site and checks the text of what was
 * written. Pages come from page() or goldenSite(), compile() turns them into files under web(),
 * and readText() brings those files back for comparison. A compile answers through its return
 * value, a status, an error text that it appends to, and the captured log; the failure tests check
 * all four. The candidates list, the data folder setting and the log are shared state, so a test
 * that compiles several different sites has to reset them between runs.
 */
#include "WebSiteFixture.h"

using namespace websitetest;

namespace
{
    // Paths relative to the web folder. The golden copies lie flat in one folder, so a slash
    // becomes an underscore: javascript/XObjectList_0.js is compared with
    // javascript_XObjectList_0.js.
    const char* const goldenFiles[] = { "Lobby.html", "Main_Room.html", "javascript/XObjectList_0.js", "javascript/XObjectList_1.js",
                                        "index.html", "password.conf", "webserver.conf" };

    juce::File goldenFolder()
    {
        return juce::File (MORIX_WEB_TEST_DIR).getChildFile ("golden");
    }

    // Copies the captured lines into the type the failure rows hold, so that one EXPECT_EQ
    // compares the number, order and text of the lines.
    std::vector<std::string> errorLines (const LogCapture& log)
    {
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            lines.push_back (line);
        return lines;
    }
}

// The whole site of two pages with one item of every kind, byte for byte.
// MORIX_UPDATE_GOLDEN=1 rewrites the golden files (review the difference).
TEST_F (WebSiteTest, TheSiteOfTwoPagesIsWrittenAsTheGoldenFiles)
{
    goldenSite();
    int status = 0;
    juce::String errorText;
    ASSERT_TRUE (compile (status, errorText)) << errorText << testing::PrintToString (log.lines());
    EXPECT_EQ (status, 0);
    EXPECT_TRUE (log.lines().empty());

    // Only the exact value "1" turns on rewriting. The comparison below then reads the copy just
    // made, so an updating run says nothing about whether the output changed.
    const bool update = juce::SystemStats::getEnvironmentVariable ("MORIX_UPDATE_GOLDEN", {}) == "1";
    for (const auto* name : goldenFiles)
    {
        const auto golden = goldenFolder().getChildFile (juce::String (name).replace ("/", "_"));
        if (update)
            ASSERT_TRUE (web (name).copyFileTo (golden)) << name;
        EXPECT_EQ (readText (web (name)), readText (golden)) << name;
    }
    // Nothing else: no page of the skipped child, no third object list.
    EXPECT_FALSE (web ("javascript/XObjectList_2.js").exists());
}

TEST_F (WebSiteTest, WithoutWebPagesTheHomePageSaysSoAndTheListsAreEmpty)
{
    // The first pass has no candidates at all, the second only one that is not a web page. Both
    // must give the same site, so a skipped child may not leave a trace.
    for (const bool withOtherChild : { false, true })
    {
        candidates.clear();
        if (withOtherChild)
            candidates.add (&notWeb);
        int status = 0;
        juce::String errorText;
        ASSERT_TRUE (compile (status, errorText));
        const auto index = readText (web ("index.html"));
        EXPECT_TRUE (index.endsWith ("<div class=\"XButtonList\" align=\"center\">\n"
                                     "<div class=\"XMessage\">\n<p>No control page defined!</p></div>\n"
                                     "<div class=\"XMessage\">\n<p>Please use \"Morix Console\" to setup web control page</p></div>\n"
                                     "</div>\n</body>\n</html>\n"))
            << index;
        // Both configuration files are written even without pages, with their root element and
        // nothing listed in it.
        EXPECT_EQ (readText (web ("password.conf")), "<BERNOW>\n</BERNOW>");
        EXPECT_EQ (readText (web ("webserver.conf")),
                   "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<DSP_DATA>\n</DSP_DATA>\n</BERNOW>");
        EXPECT_FALSE (web ("javascript/XObjectList_0.js").exists());
    }
}

TEST_F (WebSiteTest, APageWithoutEntriesSaysSoAndStillCountsItsChildren)
{
    // Neither item writes an object entry here, yet the array is still sized by the children: two
    // items give new Array(2) with no G_objectList assignment after it.
    page ("Quiet", { made (112105, "<COMPONENT COMP_ID=\"4\"/>"), made (112010, "<COMPONENT COMP_ID=\"5\"/>") });
    int status = 0;
    juce::String errorText;
    ASSERT_TRUE (compile (status, errorText)) << errorText;
    EXPECT_EQ (readText (web ("javascript/XObjectList_0.js")),
               "var G_pageIndex = 0;\nvar G_objectList = new Array(2);\nfunction XscreenInit()\n{\nXobjectListInit();\n}\n");
    EXPECT_TRUE (readText (web ("Quiet.html"))
                     .endsWith ("<div>\n<div class=\"XMessage\">\n<p>No control object defined!</p></div>\n"
                                "<div class=\"XMessage\">\n<p>Please use \"Morix Console\" to setup web control page</p></div>\n"
                                "</div>\n</body>\n</html>\n"));
}

TEST_F (WebSiteTest, EarlierFilesAreReplacedNotAppendedTo)
{
    goldenSite();
    // The folders have to exist before the old files can be planted in them, since no compile has
    // run yet.
    ASSERT_TRUE (web ("javascript").createDirectory());
    ASSERT_TRUE (web ("Lobby.html").replaceWithText ("old page that is much longer than nothing at all"));
    ASSERT_TRUE (web ("password.conf").replaceWithText ("old"));
    int status = 0;
    juce::String errorText;
    ASSERT_TRUE (compile (status, errorText));
    const auto first = readText (web ("Lobby.html"));
    const auto firstList = readText (web ("javascript/XObjectList_1.js"));
    // Compiling again with the same pages must give the same text; appended output or a counter
    // carried over from the first run would show here.
    ASSERT_TRUE (compile (status, errorText));
    EXPECT_EQ (readText (web ("Lobby.html")), first);
    EXPECT_EQ (readText (web ("javascript/XObjectList_1.js")), firstList);
    EXPECT_TRUE (first.startsWith ("<!DOCTYPE html>"));
    EXPECT_TRUE (readText (web ("password.conf")).startsWith ("<BERNOW>\n<PAGE>"));
}

TEST_F (WebSiteTest, PasswordsAreKeptAsSaltedHashesWithTheirPageIndex)
{
    page ("Open");
    page ("Shut Room", {}, "a<b&c");
    int status = 0;
    juce::String errorText;
    ASSERT_TRUE (compile (status, errorText));
    const juce::String salt ("00112233445566778899aabbccddeeff");
    // The hash covers the salt as its 32 hex characters, not as 16 bytes, followed directly by the
    // password in UTF-8.
    const auto typed = salt + "a<b&c";
    const auto hash = juce::SHA256 (typed.toRawUTF8(), typed.getNumBytesAsUTF8()).toHexString();
    // The unprotected page gets no entry but still counts, so the second page has index 1. The "<"
    // and "&" of the password need no escaping, because only the hash is stored.
    EXPECT_EQ (readText (web ("password.conf")), "<BERNOW>\n<PAGE>\n  <PAGE_NAME>Shut_Room.html</PAGE_NAME>\n  <PAGE_INDEX>1</PAGE_INDEX>\n"
                                                 "  <PASSWORD>sha256:" + salt + ":" + hash + "</PASSWORD>\n</PAGE>\n</BERNOW>");

    // Without a test's salt each hash has a salt of its own.
    XWebSite::XsetSaltSource ({});
    const auto one = XWebSite::XhashPagePassword ("x"), two = XWebSite::XhashPagePassword ("x");
    EXPECT_NE (one, two);
    // "sha256:" takes 7 characters, the salt 32, the colon 1 and the hash 64, 104 in all.
    EXPECT_EQ (one.length(), 7 + 32 + 1 + 64) << one;
}

TEST_F (WebSiteTest, PageNamesBecomeFileNamesThatStayInTheWebFolder)
{
    // Spaces, quotes, slashes, colons, angle brackets, the tab and the line separator U+2028 each
    // become one underscore, while "&" and the umlaut stay. The three characters "../" give two
    // underscores. An empty name stays empty instead of becoming ".html". The split literals keep
    // a following "b" or "c" from being read as part of the hex escape.
    const struct
    {
        juce::String name, file;
    } rows[] = {
        { "Main Room", "Main_Room.html" },
        { "Lobby", "Lobby.html" },
        { "../x", "__x.html" },
        { "a\\b/c:d", "a_b_c_d.html" },
        { "say \"hi\" 'x'", "say__hi___x_.html" },
        { "</script>", "__script_.html" },
        { juce::String::fromUTF8 ("a\xe2\x80\xa8" "b\tc"), "a_b_c.html" },
        { "R&D", "R&D.html" },
        { juce::String::fromUTF8 ("K\xc3\xbc" "che"), juce::String::fromUTF8 ("K\xc3\xbc" "che.html") },
        { "", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (XWebSite::XpageFileName (row.name), row.file) << row.name;
}

TEST_F (WebSiteTest, EveryFailureReportsItsTextAndStatus)
{
    const std::string siteCreate = "ERROR  |XHalvorinSMDevice::XgenericCompileWebPanels: Cannot create web files. Web Panel NOT saved!";
    const std::string pageCreate = "ERROR  |XControlPanelWebContainer::XgenerateContainerWebFiles: Cannot create web files. Web Panel NOT saved!";
    const std::string pageName
        = "ERROR  |XControlPanelWebContainer::XgenerateContainerWebFiles: Web page name is null or empty string. Web Panel NOT saved!";
    // A row spoils one thing and lists what compile() must report. A directory bearing a file's
    // name is what blocks that file from being written.
    const struct
    {
        const char* what;
        std::function<void (WebSiteTest&)> setUp;
        // Failures of the site as a whole leave the status at 0; failures of a page set it to 2.
        int status;
        // Only the part that compile() adds to the caller's text; it is empty for failures of the
        // whole site.
        juce::String errorText;
        // Name clashes log nothing, as their explanation is in the error text.
        std::vector<std::string> lines;
    } rows[] = {
        { "no data folder", [] (WebSiteTest& t) { t.page ("A"); XSystemSettings::XgetSystemSettings().dataFolder.set ({}); }, 0, "",
          { siteCreate } },
        { "home page blocked", [] (WebSiteTest& t) { t.page ("A"); t.web ("index.html").createDirectory(); }, 0, "", { siteCreate } },
        { "unnamed page", [] (WebSiteTest& t) { t.page (""); }, 2, "\nError compiling web control page.", { pageName } },
        { "page file blocked", [] (WebSiteTest& t) { t.page ("A"); t.web ("A.html").createDirectory(); }, 2,
          "\nError compiling web control page.", { pageCreate } },
        { "two pages on one file",
          [] (WebSiteTest& t)
          {
              // The names differ, but the space becomes an underscore, so both lead to
              // Main_Room.html. The row after this one shows that the clash is found regardless of
              // case: Index.html against index.html.
              t.page ("Main Room");
              t.page ("Main_Room");
          },
          2, "\nError compiling web control page.\nWeb pages \"Main Room\" and \"Main_Room\" are both written to Main_Room.html.", {} },
        { "a page on the home page", [] (WebSiteTest& t) { t.page ("Index"); }, 2,
          "\nError compiling web control page.\nWeb pages \"Home\" and \"Index\" are both written to Index.html.", {} },
    };
    for (const auto& row : rows)
    {
        owned.clear();
        candidates.clear();
        // Removes the blocking directories and files of the row before, which would otherwise make
        // this row fail for the wrong reason.
        data.getChildFile ("web").deleteRecursively();
        // The first row empties this setting, so it must be put back before the log is reset, and
        // setUp must come after both.
        XSystemSettings::XgetSystemSettings().dataFolder.set (data.getFullPathName());
        XUtility::XresetLogForNewRun();   // the log file lives in the data folder that a row took away
        log.clear();
        row.setUp (*this);
        int status = 0;
        // Starting from a non-empty text shows that compile() appends to it and does not replace
        // it.
        juce::String errorText ("before");
        EXPECT_FALSE (compile (status, errorText)) << row.what;
        EXPECT_EQ (status, row.status) << row.what;
        EXPECT_EQ (errorText, "before" + row.errorText) << row.what;
        EXPECT_EQ (errorLines (log), row.lines) << row.what;
        // A failed site leaves no home page behind.
        EXPECT_FALSE (web ("index.html").existsAsFile()) << row.what;
    }
}

TEST_F (WebSiteTest, AnItemThatRefusesEndsThePageAndLeavesNoPageFile)
{
    // Stands for an item that fails midway: it has already written to both streams and taken an
    // entry number when it returns false.
    struct Refusing : morixtest::fakes::FakeNamedComponent
    {
        bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap*, int,
                                int& entryCounter) override
        {
            *pageStream << "<div>half";
            *scriptStream << "G_objectList[" << entryCounter++ << "] =\n{\n";
            return false;
        }
    };
    page ("Fine");
    page ("Broken", { made (112102, "<COMPONENT COMP_ID=\"9\"/>"), new Refusing() });
    // An earlier Broken.html is planted so that the check below also proves that a stale page is
    // removed, not just that no new one is written.
    ASSERT_TRUE (web ("Broken.html").create());
    int status = 0;
    juce::String errorText;
    EXPECT_FALSE (compile (status, errorText));
    EXPECT_EQ (status, 2);
    EXPECT_EQ (errorText, "\nError compiling web control page.");
    // The refusal adds no log line of its own; the caller learns of it from the status and the
    // error text.
    EXPECT_TRUE (log.lines().empty());
    // Pages finished before the failing one stay on disk, although the compile as a whole fails.
    EXPECT_TRUE (web ("Fine.html").existsAsFile());
    EXPECT_FALSE (web ("Broken.html").exists());
    EXPECT_FALSE (web ("javascript/XObjectList_1.js").exists());
}
