// What the site writes and the runtime it carries, read back by the programs
// a browser and the device stand for: python3-html5lib and tidy (HTML), node
// (the scripts, and the runtime run over the pages in a stub browser),
// xmllint (configuration files), php -l (server scripts), pngcheck
// (pictures). A missing program skips its test.
#include "WebSiteFixture.h"
#include "core/app/XResources.h"
#include "core/constants/XResourceNames.h"

using namespace websitetest;

namespace
{
    juce::File testFolder()
    {
        return juce::File (MORIX_WEB_TEST_DIR);
    }

    juce::String programOnPath (const juce::String& name)
    {
        juce::StringArray folders;
        folders.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"), ":", {});
        for (const auto& folder : folders)
            if (juce::File (folder).getChildFile (name).existsAsFile())
                return juce::File (folder).getChildFile (name).getFullPathName();
        return {};
    }

    struct Run
    {
        int exitCode = -1;
        juce::String output;
    };

    Run run (juce::StringArray arguments)
    {
        Run result;
        juce::ChildProcess process;
        if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;
        result.output = process.readAllProcessOutput();
        if (process.waitForProcessToFinish (120000))
            result.exitCode = (int) process.getExitCode();
        return result;
    }

#define REQUIRE_PROGRAM(variable, name)                                                                                             \
    const auto variable = programOnPath (name);                                                                                    \
    if (variable.isEmpty())                                                                                                         \
        GTEST_SKIP() << name " is not installed";

    // The 40 runtime files, from the embedded resources, under their folders.
    juce::Array<juce::File> writeRuntime (const juce::File& folder)
    {
        juce::Array<juce::File> files;
        for (const auto& file : XgetOlderFamilyWebFiles())
        {
            int size = 0;
            const char* data = XResources::XgetNamedResource (XUtility::XreplaceSeparatorsWithUnderscore (file.fileName), size);
            EXPECT_NE (data, nullptr) << file.fileName;
            const auto target = folder.getChildFile (file.folder + "/" + file.fileName);
            target.getParentDirectory().createDirectory();
            if (data != nullptr)
                EXPECT_TRUE (target.replaceWithData (data, (size_t) size)) << file.fileName;
            files.add (target);
        }
        return files;
    }
}

class WebSiteReadersTest : public WebSiteTest
{
public:
    // The golden site and a site of hostile texts beside it.
    void bothSites()
    {
        goldenSite();
        const auto hostile = juce::String::fromUTF8 ("q\"'\\</script><&amp;\xe2\x80\xa8../x");
        page ("Bad " + hostile,
              { made (112100, "<COMPONENT COMP_ID=\"31\" X=\"10\" Y=\"0\" WIDTH=\"100\" HEIGHT=\"20\" LABEL_TEXT=\""
                                  + XUtility::XescapeXMLText (hostile) + "\" FILL_COLOR=\"" + XUtility::XescapeXMLText (hostile)
                                  + "\"/>"),
                made (112012, "<COMPONENT COMP_ID=\"32\" X=\"10\" Y=\"40\" WIDTH=\"60\" HEIGHT=\"30\" PRESET_ID=\"2\" PRESET_NAME=\""
                                  + XUtility::XescapeXMLText (hostile) + "\">" + binding (2) + "</COMPONENT>") },
              "p<w&d");
        int status = 0;
        juce::String errorText;
        ASSERT_TRUE (compile (status, errorText)) << errorText;
    }

    juce::Array<juce::File> pages() const
    {
        return web ("").findChildFiles (juce::File::findFiles, false, "*.html");
    }
};

TEST_F (WebSiteReadersTest, EveryPageParsesInHtml5libWithoutAnError)
{
    // The Debian package serves the system's python3, which need not be the first on PATH.
    juce::String python;
    for (const auto& candidate : { programOnPath ("python3"), juce::String ("/usr/bin/python3") })
        if (python.isEmpty() && candidate.isNotEmpty() && run ({ candidate, "-c", "import html5lib" }).exitCode == 0)
            python = candidate;
    if (python.isEmpty())
        GTEST_SKIP() << "python3-html5lib is not installed";
    bothSites();
    ASSERT_EQ (pages().size(), 4);   // home page and three pages
    for (const auto& file : pages())
    {
        const auto result = run ({ python, "-c",
                                   "import sys, html5lib\n"
                                   "html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb'))\n",
                                   file.getFullPathName() });
        EXPECT_EQ (result.exitCode, 0) << file.getFileName() << "\n" << result.output;
    }
}

TEST_F (WebSiteReadersTest, EveryPagePassesTidyWithoutAnError)
{
    REQUIRE_PROGRAM (tidy, "tidy")
    bothSites();
    for (const auto& file : pages())
    {
        // 0: clean, 1: warnings (the pages keep their bgcolor and align), 2: errors.
        const auto result = run ({ tidy, "-q", "-e", file.getFullPathName() });
        EXPECT_GE (result.exitCode, 0) << file.getFileName();
        EXPECT_LE (result.exitCode, 1) << file.getFileName() << "\n" << result.output;
    }
}

TEST_F (WebSiteReadersTest, EveryObjectListRunsInNodeWithItsEntriesWhole)
{
    REQUIRE_PROGRAM (node, "node")
    bothSites();
    const struct
    {
        const char* list;
        const char* index;
        juce::StringArray places;
    } rows[] = {
        { "XObjectList_0.js", "0", { "X_1=30", "X_2=35" } },
        { "XObjectList_1.js", "1", { "X_11=30", "X_18=250" } },
        { "XObjectList_2.js", "2", { "X_31=30", "X_32=70" } },
    };
    for (const auto& row : rows)
    {
        const auto file = web (juce::String ("javascript/") + row.list).getFullPathName();
        const auto syntax = run ({ node, "--check", file });
        EXPECT_EQ (syntax.exitCode, 0) << row.list << "\n" << syntax.output;
        juce::StringArray arguments { node, testFolder().getChildFile ("check_object_list.js").getFullPathName(), file, row.index };
        arguments.addArray (row.places);
        const auto entries = run (arguments);
        EXPECT_EQ (entries.exitCode, 0) << row.list << "\n" << entries.output;
    }
}

TEST_F (WebSiteReadersTest, TheRuntimeBuildsEveryPageAndMovesItsValuesInAStubBrowser)
{
    REQUIRE_PROGRAM (node, "node")
    bothSites();
    const auto runtime = data.getChildFile ("runtime");
    writeRuntime (runtime);
    const std::pair<const char*, const char*> rows[] = { { "Lobby.html", "XObjectList_0.js" },
                                                         { "Main_Room.html", "XObjectList_1.js" } };
    juce::StringArray checked;
    for (const auto& [pageName, list] : rows)
        checked.add (pageName);
    // The hostile page, under whatever name it was given.
    for (const auto& file : pages())
        if (file.getFileName().startsWith ("Bad"))
            checked.add (file.getFileName());
    ASSERT_EQ (checked.size(), 3);
    for (int i = 0; i < checked.size(); ++i)
    {
        const auto result = run ({ node, testFolder().getChildFile ("check_runtime.js").getFullPathName(),
                                   runtime.getChildFile ("javascript").getFullPathName(), web (checked[i]).getFullPathName(),
                                   web ("javascript/XObjectList_" + juce::String (i) + ".js").getFullPathName() });
        EXPECT_EQ (result.exitCode, 0) << checked[i] << "\n" << result.output;
    }
}

TEST_F (WebSiteReadersTest, TheConfigurationFilesAreWellFormedXml)
{
    REQUIRE_PROGRAM (xmllint, "xmllint")
    bothSites();
    for (const auto* name : { "password.conf", "webserver.conf" })
    {
        const auto result = run ({ xmllint, "--noout", web (name).getFullPathName() });
        EXPECT_EQ (result.exitCode, 0) << name << "\n" << result.output;
    }
    // The password with "<" and "&" went in as a hash of the text typed.
    const auto typed = juce::String ("00112233445566778899aabbccddeeff") + "p<w&d";
    EXPECT_TRUE (readText (web ("password.conf")).contains (juce::SHA256 (typed.toRawUTF8(), typed.getNumBytesAsUTF8()).toHexString()));
}

TEST_F (WebSiteReadersTest, TheRuntimeFilesAreEmbeddedAndPassTheirReaders)
{
    for (const auto* program : { "node", "php", "pngcheck" })
        if (programOnPath (program).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    const auto runtime = data.getChildFile ("runtime");
    const auto files = writeRuntime (runtime);
    ASSERT_EQ (files.size(), 40);
    const std::pair<const char*, juce::StringArray> readers[] = {
        { ".js", { "node", "--check" } },
        { ".php", { "php", "-l" } },
        { ".png", { "pngcheck", "-q" } },
    };
    for (const auto& [extension, command] : readers)
    {
        const auto program = programOnPath (command[0]);
        int checked = 0;
        for (const auto& file : files)
        {
            if (! file.hasFileExtension (extension))
                continue;
            juce::StringArray arguments (command);
            arguments.set (0, program);
            arguments.add (file.getFullPathName());
            const auto result = run (arguments);
            EXPECT_EQ (result.exitCode, 0) << file.getFileName() << "\n" << result.output;
            ++checked;
        }
        EXPECT_GT (checked, 0) << extension;
    }
}

// The site and its server scripts served by php -S on 127.0.0.1 from a
// device-shaped tree, with stub device programs: writes, reads, the update
// stream, the login pages and the page protection, and hostile requests.
TEST_F (WebSiteReadersTest, TheServerScriptsServeTheSiteFromADeviceShapedTree)
{
    REQUIRE_PROGRAM (php, "php")
    REQUIRE_PROGRAM (python, "python3")
    bothSites();
    const auto runtime = data.getChildFile ("runtime");
    writeRuntime (runtime);
    const auto result = run ({ python, testFolder().getChildFile ("check_server.py").getFullPathName(), web ("").getFullPathName(),
                               runtime.getFullPathName(), data.getChildFile ("device").getFullPathName() });
    EXPECT_EQ (result.exitCode, 0) << result.output;
}

// The site in headless Chromium from the same tree, with a stub engine
// feeding the update pipes: no console error, every object built, pushed
// values shown, a click and a drag written, "_Off" back without heartbeats,
// the login pages; a screenshot per object family.
TEST_F (WebSiteReadersTest, TheSiteWorksInAHeadlessBrowser)
{
    REQUIRE_PROGRAM (php, "php")
    if (! juce::File ("/usr/bin/chromium").existsAsFile() || ! juce::File ("/usr/bin/chromedriver").existsAsFile()
        || run ({ "/usr/bin/python3", "-c", "import selenium" }).exitCode != 0)
        GTEST_SKIP() << "chromium, chromium-driver or python3-selenium is not installed";
    bothSites();
    const auto runtime = data.getChildFile ("runtime");
    writeRuntime (runtime);
    const auto result = run ({ "/usr/bin/python3", testFolder().getChildFile ("check_browser.py").getFullPathName(),
                               web ("").getFullPathName(), runtime.getFullPathName(), data.getChildFile ("device").getFullPathName(),
                               MORIX_WEB_SCREENSHOT_DIR });
    EXPECT_EQ (result.exitCode, 0) << result.output;
}
