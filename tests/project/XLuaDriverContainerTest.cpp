/*
 * Checks the Lua driver container from its XML element up to the driver file on disk. Most tests
 * start from filledDriver, which sets known fields and one page with two items, then save to the
 * fixture's target file and compare bytes, log lines and modified flags. The fake clock fixes the
 * date that a save stores, so whole files can be compared as text. Failed saves are provoked by
 * short streams, folders in the way, a file size limit and a missing data folder, and must leave
 * the old target as it was.
 */
#include "ProjectTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "project/XContainerEditingAttributes.h"
#include "project/XLuaDriverContainer.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "records/XPropertyList.h"
#include "support/FakeClock.h"
#include "support/LogFileCapture.h"
#include "panels/pages/XControlPanelLuaContainer.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "support/fakes/FakeControlPanels.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace projecttest;
using morixtest::fakes::FakeEditor;
using morixtest::fakes::FakePanelControl;
using morixtest::fakes::LuaDriverRegistrations;

// The Lua driver container: its element and driver file, the save through the
// temporary file, the load with its refusals, the setters, the default page,
// the editors, the summary row and cloning.
namespace
{
    constexpr int driverId = 4500007;
    // Must agree with the clock time set in SetUp, since a save stamps the definition with the
    // clock's time.
    const char* const savedDate = "2026-01-02 03:04:05";

    std::unique_ptr<XLuaDriverContainer> newDriver()
    {
        return make<XLuaDriverContainer> (XLuaDriverContainer::kObjectID);
    }

    // A driver with known fields and one page holding two items.
    std::unique_ptr<XLuaDriverContainer> filledDriver()
    {
        // The name, note and script hold markup characters and quotes, so byte comparisons also
        // cover escaping. A test that counts parameters, pages or items relies on the numbers made
        // here: one, one and two.
        auto driver = newDriver();
        driver->XsetDriverID (driverId);
        driver->XsetDriverInfoText ("Projector <A&B>");
        driver->XsetDriverNoteText ("Projector \"RS-232\" driver");
        driver->XsetDriverCategory1 ("Video");
        driver->XsetDriverCategory2 ("Projectors");
        driver->XsetDriverManufacturer ("Acme");
        driver->XsetDriverVersion ("2.1.0");
        driver->XsetDriverAuthor ("Installer");
        driver->XgetDriverDefinition().XsetCreationDate ("2025-12-01 10:00:00");
        driver->XsetDriverText ("function Init()\n  return 1 < 2\nend\n");
        driver->XsetNumberOfInputs (2);
        driver->XsetNumberOfNetworkOutputs (4);
        int index = -1;
        driver->XaddDriverParameter (index);
        // XcreateDefaultChild both makes the page and adds it to the driver, so it must not be
        // added a second time.
        auto* page = dynamic_cast<XControlPanelLuaContainer*> (driver->XcreateDefaultChild());
        EXPECT_NE (page, nullptr);
        // EXPECT does not stop the function, so a missing page has to be guarded against here.
        if (page != nullptr)
        {
            // Two items of a page read back as they were written.
            for (const char* label : { "Power", "Input" })
            {
                auto* item = XBaseObject::XcreateObject (113003, page);
                // Property 33 is the label, which appears in the saved page as KELPO_LABEL.
                EXPECT_TRUE (item != nullptr && item->XsetPropertyValue (33, label));
                page->XaddChild (item);
            }
        }
        return driver;
    }

    juce::String element (XLuaDriverContainer& driver)
    {
        return written ([&] (juce::OutputStream& out) { return driver.XsaveXML (out, true, 0, false); });
    }

    juce::String definitionElement (const XLuaDeviceDriverDefinition& definition)
    {
        return written ([&] (juce::OutputStream& out) { return definition.XwriteXMLAttributes (out); });
    }

    juce::File dataFile (const juce::String& name)
    {
        return morixtest::testHome().getChildFile (name);
    }

    // Children of other classes are left out and the child order is kept, so index 0 is the page
    // that was added first.
    std::vector<XControlPanelLuaContainer*> pages (XBaseContainer& driver)
    {
        std::vector<XControlPanelLuaContainer*> result;
        for (auto* child : driver.XgetChildren())
            if (auto* page = dynamic_cast<XControlPanelLuaContainer*> (child))
                result.push_back (page);
        return result;
    }

    // Looks at the driver, its pages and the items directly on them. Children of the driver that
    // are not pages are not asked.
    bool anyModified (XLuaDriverContainer& driver)
    {
        bool modified = driver.XisModified();
        for (auto* page : pages (driver))
        {
            modified = modified || page->XisModified();
            for (auto* item : page->XgetChildren())
                modified = modified || dynamic_cast<XComponent*> (item)->XisModified();
        }
        return modified;
    }

    std::vector<std::string> errorLines (const morixtest::LogFileCapture& log)
    {
        return log.levelAndTextLines (true);
    }

    // Builds a line in the level and text form that errorLines returns, so that the two can be
    // compared directly.
    std::string errorLine (const juce::String& text)
    {
        return ("ERROR|" + text).toStdString();
    }

    // Takes the first `capacity` bytes, then refuses every write.
    class ShortStream : public juce::OutputStream
    {
    public:
        explicit ShortStream (size_t limit) : capacity (limit) {}
        bool write (const void* data, size_t size) override
        {
            // A write that would cross the limit is refused whole and nothing of it is kept. With
            // a capacity of 10 and 8 bytes taken, a write of 3 fails and leaves the count at 8.
            if (taken.getDataSize() + size > capacity)
                return false;
            return taken.write (data, size);
        }
        void flush() override {}
        // Seeking is refused, so the writer has to produce the file in one pass from start to end.
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) taken.getDataSize(); }

        juce::MemoryOutputStream taken;
        size_t capacity;
    };

    class XLuaDriverContainerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // JUCE counts months from 0, so this is 2 January. The last argument selects UTC,
            // which is independent of the time zone of the machine.
            clock.set (juce::Time (2026, 0, 2, 3, 4, 5, 0, false));
            // Tests write the old target directly with replaceWithText, so its folder has to be
            // there first.
            ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
        }

        LuaDriverRegistrations registrations;
        morixtest::LogFileCapture log;
        FakeClock clock;
        juce::File target = morixtest::testHome().getChildFile ("drivers/Projector.xml");
    };
}

// --- the element and the file ------------------------------------------------------------------

TEST_F (XLuaDriverContainerTest, ElementWrapsTheDefinitionAndThePagesByteForByte)
{
    auto driver = filledDriver();
    auto* page = pages (*driver).at (0);
    // The page is written by itself first, and the driver's element must contain exactly these
    // bytes.
    const auto pageText = written ([&] (juce::OutputStream& out) { return page->XsaveXML (out, true, 0, false); });
    // Y is 0 and is left out of the element, so only X appears in the expected text.
    driver->XgetEditingAttributes()->XsetPosition (5, 0);

    // The definition comes first in an element of its own, then the interface element with the
    // pages and, after them, the editing attributes. The definition text is produced by its own
    // writer, so this test fixes the wrapping and not the definition's attributes.
    const auto expected = "\n<DRIVER_DEF>\n" + definitionElement (driver->XgetDriverDefinition()) + "\n</DRIVER_DEF>\n"
                          + "\n<LUA_INTERFACE_DEF DEF_ID=\"130026\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\""
                            " BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"3000\""
                            " CONTAINER_HEIGHT=\"2000\" NAME=\"Name\">"
                          + pageText + "\n<EDIT_ATTR DEF_ID=\"231001\" X=\"5\">\n</EDIT_ATTR>"
                          + "\n</LUA_INTERFACE_DEF>\n";
    EXPECT_EQ (element (*driver), expected);
    EXPECT_TRUE (pageText.startsWith ("\n<LUA_PANEL DEF_ID=\"130027\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\""));
    EXPECT_TRUE (pageText.contains (" NAME=\"Page 1\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\">"));
    EXPECT_TRUE (pageText.contains ("KELPO_LABEL=\"Power\"") && pageText.contains ("KELPO_LABEL=\"Input\""));
}

TEST_F (XLuaDriverContainerTest, FileIsHeaderLibraryElementAndFooterAndXmllintAcceptsIt)
{
    auto driver = filledDriver();
    ASSERT_TRUE (driver->XsaveDriverXML (target));

    auto& definition = driver->XgetDriverDefinition();
    EXPECT_EQ (definition.XgetModificationDate(), savedDate);
    // The stored sign equals one worked out again after the save, so nothing that goes into it may
    // change once it has been set.
    EXPECT_EQ (definition.XgetSign(), definition.XgenerateSign());
    EXPECT_EQ (definition.XgetSign().length(), 32);

    const auto header = written ([] (juce::OutputStream& out) { return XUtility::XwriteXMLFileHeader (out, 15); });
    const auto footer = written ([] (juce::OutputStream& out) { return XUtility::XwriteXMLFileFooter (out); });
    const auto text = target.loadFileAsString();
    // The expected element is written after the save, because the save itself changes the date and
    // the sign in the definition.
    EXPECT_EQ (text, header + "\n<LIBRARY>\n" + element (*driver) + "\n</LIBRARY>\n" + footer);
    EXPECT_TRUE (text.contains ("M_DATE=\"" + juce::String (savedDate) + "\""));
    EXPECT_TRUE (text.contains (" ID=\"4500007\"") && text.contains (" CTL_PCOL=\"4500007\""));
    // The exit code is 0 only if xmllint can be run and finds the file well formed. The quotes
    // keep a path with spaces in one piece.
    EXPECT_EQ (std::system (("xmllint --noout '" + target.getFullPathName() + "'").toRawUTF8()), 0);

    EXPECT_FALSE (dataFile (XLuaDriverContainer::kTempFileName).exists());
    // A successful save clears the modified flag on the pages and their items as well as on the
    // driver.
    EXPECT_FALSE (anyModified (*driver));
    EXPECT_TRUE (errorLines (log).empty());
}

TEST_F (XLuaDriverContainerTest, ModificationDateComesFromTheClockAtEachSave)
{
    auto driver = filledDriver();
    ASSERT_TRUE (driver->XsaveDriverXML (target));
    const auto first = target.loadFileAsString();

    // The clock stands at 5.900 seconds after this step. The date holds whole seconds, so the file
    // must not change by a byte.
    clock.advance (900);   // same second
    ASSERT_TRUE (driver->XsaveDriverXML (target));
    EXPECT_EQ (target.loadFileAsString(), first);

    // 5.900 plus 0.100 reaches second 6, so the date moves on by one.
    clock.advance (100);   // next second, nothing else changed
    ASSERT_TRUE (driver->XsaveDriverXML (target));
    const auto second = target.loadFileAsString();
    EXPECT_EQ (driver->XgetDriverModificationDate(), "2026-01-02 03:04:06");
    // Replacing the date text in the first file must give the second one exactly. Anything else in
    // the file that depended on the time would make this fail.
    EXPECT_EQ (second, first.replace ("M_DATE=\"2026-01-02 03:04:05\"", "M_DATE=\"2026-01-02 03:04:06\""));
    EXPECT_NE (second, first);
}

TEST_F (XLuaDriverContainerTest, SaveBindsEveryPageToTheDriverId)
{
    auto driver = filledDriver();
    // The binding step has to pass over a child that is not a page and still reach the page added
    // after it.
    driver->XaddChild (newChild (driver.get(), "not a page"));
    auto* second = driver->XcreateDefaultChild();
    ASSERT_NE (second, nullptr);

    ASSERT_EQ (pages (*driver).size(), 2u);
    // One control bound to a generic protocol on each page, one to a device's own DSP.
    std::vector<FakePanelControl*> generic, ownDSP;
    for (auto* page : pages (*driver))
    {
        generic.push_back (morixtest::fakes::addControl (*page));
        // Protocol 77 is deliberately not the driver's id, so the check after the save can only
        // pass if the save rebinds the control to 4500007.
        generic.back()->bindGeneric (XControlBaseComponent::XKIND_GENERIC, 77, 3);
        ownDSP.push_back (morixtest::fakes::addControl (*page));
        ownDSP.back()->bindOwnDSP ({ 5 });
    }
    ASSERT_TRUE (driver->XsaveDriverXML (target));
    for (auto* control : generic)
    {
        EXPECT_EQ (control->XgetBindingKind(), XControlBaseComponent::XKIND_LUA_DRIVER);
        EXPECT_EQ (control->XgetGenericCache()->XgetProtocolID(), driverId);
    }
    // A control bound to a device's own DSP keeps its binding; only the generic ones are taken
    // over by the driver.
    for (auto* control : ownDSP)
        EXPECT_EQ (control->XgetBindingKind(), XControlBaseComponent::XKIND_OWN_DSP);
}

TEST_F (XLuaDriverContainerTest, EachWriteStageFailsWithItsOwnLine)
{
    auto driver = filledDriver();
    juce::MemoryOutputStream whole;
    ASSERT_TRUE (driver->XwriteDriverFile (whole));
    const auto text = whole.toString();
    // A character index serves as a byte count here, which holds as long as the text before it is
    // plain ASCII.
    const auto elementStart = (size_t) text.indexOf ("\n<DRIVER_DEF>");
    // The closing tag has 20 characters and a newline on either side, so adding 22 gives the
    // offset just after it.
    const auto elementEnd = (size_t) text.indexOf ("\n</LUA_INTERFACE_DEF>\n") + 22;
    ASSERT_GT (elementStart, 0u);

    // The capacities fall on both sides of each boundary. Three bytes before the element lies the
    // opening LIBRARY tag, which counts as header. Four bytes after it lies the closing tag, which
    // counts as footer. The last case is a single byte short of the whole file.
    const struct { size_t capacity; const char* line; } cases[] = {
        { 0, "XLuaDriverContainer::XsaveDriverXML: Error writing header" },
        { elementStart - 3, "XLuaDriverContainer::XsaveDriverXML: Error writing header" },
        { elementStart + 5, "XLuaDriverContainer::XsaveDriverXML: Error writing container data" },
        { elementEnd - 3, "XLuaDriverContainer::XsaveDriverXML: Error writing container data" },
        { elementEnd + 4, "XLuaDriverContainer::XsaveDriverXML: Error writing end tag and footer" },
        { whole.getDataSize() - 1, "XLuaDriverContainer::XsaveDriverXML: Error writing end tag and footer" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.capacity);
        log.clear();
        ShortStream out (c.capacity);
        EXPECT_FALSE (driver->XwriteDriverFile (out));
        EXPECT_EQ (errorLines (log), std::vector<std::string> { errorLine (c.line) });
    }
    // A stream of exactly the file's size is enough, so the writer sends no extra bytes that are
    // not in the result.
    ShortStream enough (whole.getDataSize());
    EXPECT_TRUE (driver->XwriteDriverFile (enough));
}

TEST_F (XLuaDriverContainerTest, AFolderAtTheTemporaryPathFailsTheSaveAndKeepsTheTarget)
{
    // Both kinds of folder are tried because they behave differently: JUCE's deleteFile removes an
    // empty folder but not one with content. Either way the folder must still be there after the
    // failed save.
    for (bool withContent : { false, true })
    {
        SCOPED_TRACE (withContent);
        log.clear();
        ASSERT_TRUE (target.replaceWithText ("old driver"));
        const auto blocker = dataFile (XLuaDriverContainer::kTempFileName);
        ASSERT_TRUE (blocker.createDirectory().wasOk());
        if (withContent)
            ASSERT_TRUE (blocker.getChildFile ("inside").create().wasOk());

        auto driver = filledDriver();
        EXPECT_FALSE (driver->XsaveDriverXML (target));
        EXPECT_EQ (target.loadFileAsString(), "old driver");
        EXPECT_TRUE (blocker.isDirectory());
        // The flag has to survive a failed save, or the unsaved changes would look stored.
        EXPECT_TRUE (driver->XisModified());
        EXPECT_EQ (errorLines (log), std::vector<std::string> { errorLine ("XLuaDriverContainer::XsaveDriverXML: Error copying temp file") });
        // The next round creates the folder afresh, and one left over with content would blur the
        // two cases.
        ASSERT_TRUE (blocker.deleteRecursively());
    }
}

TEST_F (XLuaDriverContainerTest, ATargetThatCannotBeReplacedFailsWithTheCopyingLine)
{
    // Here the temporary file can be written, but a folder stands where the driver file should go,
    // so the failure comes at the last step.
    ASSERT_TRUE (target.createDirectory().wasOk());
    auto driver = filledDriver();
    EXPECT_FALSE (driver->XsaveDriverXML (target));
    EXPECT_TRUE (target.isDirectory());
    EXPECT_TRUE (anyModified (*driver));
    EXPECT_EQ (errorLines (log), std::vector<std::string> { errorLine ("XLuaDriverContainer::XsaveDriverXML: Error copying temp file") });
}

TEST_F (XLuaDriverContainerTest, AFullDiskNeverReplacesTheTargetWithATruncatedFile)
{
    ASSERT_TRUE (target.replaceWithText ("old driver"));
    auto driver = filledDriver();
    // 16 characters times 500 gives 8000 bytes of script alone, well over the limit of 4096 set
    // below.
    driver->XsetDriverText (juce::String::repeatedString ("-- padding line\n", 500));   // about 8 kB

    // The file system takes only the first 4 kB of any file.
    rlimit saved {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error that the save can notice.
    auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);
    // The limit applies to the whole process, including the log and the test output. The result is
    // therefore kept in a variable, and limit and handler are restored before anything is checked.
    const bool saved4k = driver->XsaveDriverXML (target);
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved4k);
    EXPECT_EQ (target.loadFileAsString(), "old driver");
    EXPECT_TRUE (driver->XisModified());
    EXPECT_EQ (errorLines (log), std::vector<std::string> { errorLine ("XLuaDriverContainer::XsaveDriverXML: Error copying temp file") });

    // The same driver saves once the limit is gone, so the failed attempt leaves nothing behind
    // that blocks the next one.
    log.clear();
    EXPECT_TRUE (driver->XsaveDriverXML (target));
    EXPECT_TRUE (target.loadFileAsString().contains ("-- padding line"));
}

TEST_F (XLuaDriverContainerTest, SaveWithoutADataFolderFailsAndKeepsTheTarget)
{
    ASSERT_TRUE (target.replaceWithText ("old driver"));
    XSystemSettings::XgetSystemSettings().logToFile = false;   // the log lives in the data folder too
    // The temporary file lives in the data folder, so without one the save has no place to write
    // and must fail before it touches the target.
    XSystemSettings::XgetSystemSettings().dataFolder.set ({});
    auto driver = filledDriver();
    EXPECT_FALSE (driver->XsaveDriverXML (target));
    // The settings object is shared by the whole process, so the folder is put back before the
    // checks.
    XSystemSettings::XgetSystemSettings().dataFolder.set (morixtest::testHome().getFullPathName());
    EXPECT_EQ (target.loadFileAsString(), "old driver");
}

// --- loading -------------------------------------------------------------------------------------

TEST_F (XLuaDriverContainerTest, SaveLoadSaveGivesTheSameBytes)
{
    auto driver = filledDriver();
    ASSERT_TRUE (driver->XsaveDriverXML (target));
    const auto first = target.loadFileAsString();

    auto loaded = newDriver();
    ASSERT_TRUE (loaded->XloadDriverXML (target.getFullPathName()));
    // Loading fills the fields, pages and items but must leave none of them marked modified.
    EXPECT_FALSE (anyModified (*loaded));
    EXPECT_EQ (loaded->XgetDriverID(), driverId);
    EXPECT_EQ (loaded->XgetDriverInfoText(), "Projector <A&B>");
    EXPECT_EQ (loaded->XgetNumDriverParameters(), 1);
    ASSERT_EQ (pages (*loaded).size(), 1u);
    EXPECT_EQ (pages (*loaded)[0]->XgetNumChildren(), 2);

    const auto again = morixtest::testHome().getChildFile ("again.xml");
    ASSERT_TRUE (loaded->XsaveDriverXML (again));
    // The bytes can only match because the clock stands still: the second save stamps the same
    // date as the first.
    EXPECT_EQ (again.loadFileAsString(), first);
    EXPECT_TRUE (errorLines (log).empty());
}

TEST_F (XLuaDriverContainerTest, PathsThatNameNoFileAreRefusedWithTheirLine)
{
    ASSERT_TRUE (dataFile ("folder.xml").createDirectory().wasOk());
    // An empty path, a missing file, a folder and a relative path share one refusal. The path
    // appears in the line just as it was passed in.
    const juce::String paths[] = { {}, dataFile ("missing.xml").getFullPathName(), dataFile ("folder.xml").getFullPathName(),
                                   "relative/driver.xml" };
    for (const auto& path : paths)
    {
        SCOPED_TRACE (path);
        log.clear();
        auto driver = newDriver();
        EXPECT_FALSE (driver->XloadDriverXML (path));
        EXPECT_EQ (errorLines (log),
                   std::vector<std::string> { errorLine ("XLuaDriverContainer::XloadDriverXML: Driver file does not exists :" + path) });
    }
}

TEST_F (XLuaDriverContainerTest, AnUnparsableFileNamesTheFileAndTheParserError)
{
    const auto file = dataFile ("broken/Driver.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // The attribute's quote is never closed, so the parser reaches the end of the text inside the
    // value.
    ASSERT_TRUE (file.replaceWithText ("<BERNOW X=\"1><LIBRARY/></BERNOW>"));
    juce::String parserText;
    // The parser's message is fetched directly and used in the expected line, so the test does not
    // depend on its wording. The log is cleared afterwards, so that only lines from the driver's
    // own load are compared.
    ASSERT_EQ (XUtility::XreadXmlFile (file, parserText), nullptr);
    ASSERT_TRUE (parserText.isNotEmpty());
    log.clear();

    auto driver = newDriver();
    EXPECT_FALSE (driver->XloadDriverXML (file.getFullPathName()));
    // The line carries the file name alone, Driver.xml, without the folder it lies in.
    EXPECT_EQ (errorLines (log), std::vector<std::string> {
        errorLine ("XLuaDriverContainer::XloadDriverXML: Cannot Parse XML from file:Driver.xml *** Error : " + parserText) });
}

TEST_F (XLuaDriverContainerTest, LoadRefusalsAndTheirLines)
{
    const juce::String definition = "<DEFINITION ID=\"4500009\" NAME=\"Loaded\"/>";
    const juce::String interface = "<LUA_INTERFACE_DEF NAME=\"Pages\"/>";
    // A wrong root or a missing LIBRARY is refused without a line, which the empty lists state. An
    // interface that is present but fails to load gives the same line as a missing one, after the
    // line that tells the cause.
    const struct { const char* name; juce::String text; std::vector<std::string> lines; } cases[] = {
        { "other root", "<OTHER><LIBRARY><DRIVER_DEF>" + definition + "</DRIVER_DEF>" + interface + "</LIBRARY></OTHER>", {} },
        { "no library", "<BERNOW><DRIVER_DEF>" + definition + "</DRIVER_DEF>" + interface + "</BERNOW>", {} },
        { "no definition", "<BERNOW><LIBRARY><DRIVER_DEF/>" + interface + "</LIBRARY></BERNOW>",
          { errorLine ("XLuaDriverContainer::XloadXML: Driver tag not found!") } },
        { "definition outside DRIVER_DEF", "<BERNOW><LIBRARY>" + definition + interface + "</LIBRARY></BERNOW>",
          { errorLine ("XLuaDriverContainer::XloadXML: Driver tag not found!") } },
        { "no definition that loads", "<BERNOW><LIBRARY><DRIVER_DEF><DEFINITION ID=\"0\"/></DRIVER_DEF>" + interface + "</LIBRARY></BERNOW>",
          { errorLine ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"),
            errorLine ("XLuaDriverContainer::XloadXML: Driver tag not found!") } },
        { "no interface", "<BERNOW><LIBRARY><DRIVER_DEF>" + definition + "</DRIVER_DEF></LIBRARY></BERNOW>",
          { errorLine ("XLuaDriverContainer::XloadXML: Interface tag not found!") } },
        // Saved, such a page would be written under its own element name and lost.
        { "a page of another class", "<BERNOW><LIBRARY><DRIVER_DEF>" + definition + "</DRIVER_DEF>"
              "<LUA_INTERFACE_DEF NAME=\"Pages\"><LUA_PANEL DEF_ID=\"1#0027\" COMP_ID=\"1\" NAME=\"Page 1\"/></LUA_INTERFACE_DEF>"
              "</LIBRARY></BERNOW>",
          { errorLine ("XBaseContainer->XloadContainerXML: Object type not accepted in this container. Object ID:1"),
            errorLine ("XLuaDriverContainer::XloadXML: Interface tag not found!") } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = dataFile ("case.xml");
        ASSERT_TRUE (file.replaceWithText (c.text));
        log.clear();
        auto driver = newDriver();
        EXPECT_FALSE (driver->XloadDriverXML (file.getFullPathName()));
        // The whole list is compared, so an extra line or another order fails as well.
        EXPECT_EQ (errorLines (log), c.lines);
    }
}

TEST_F (XLuaDriverContainerTest, TheFirstDefinitionThatLoadsWins)
{
    // The search goes past a definition that fails to load and past an empty DRIVER_DEF, and stops
    // at the first success. In the first case id 4500012 is valid but comes too late.
    const struct { const char* name; const char* drivers; int id; const char* driverName; } cases[] = {
        { "two valid", "<DRIVER_DEF><DEFINITION ID=\"4500011\" NAME=\"First\"/><DEFINITION ID=\"4500012\" NAME=\"Second\"/></DRIVER_DEF>",
          4500011, "First" },
        { "first refused", "<DRIVER_DEF><DEFINITION ID=\"0\" NAME=\"Zero\"/><DEFINITION ID=\"4500012\" NAME=\"Second\"/></DRIVER_DEF>",
          4500012, "Second" },
        { "in a later DRIVER_DEF", "<DRIVER_DEF/><DRIVER_DEF><DEFINITION ID=\"4500013\" NAME=\"Third\"/></DRIVER_DEF>",
          4500013, "Third" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = dataFile ("two.xml");
        ASSERT_TRUE (file.replaceWithText (juce::String ("<BERNOW><BERNOW_HEADER XML_TYPE=\"15\"/><LIBRARY>") + c.drivers
                                           + "<LUA_INTERFACE_DEF NAME=\"Pages\"/></LIBRARY></BERNOW>"));
        auto driver = newDriver();
        ASSERT_TRUE (driver->XloadDriverXML (file.getFullPathName()));
        EXPECT_EQ (driver->XgetDriverID(), c.id);
        EXPECT_EQ (driver->XgetDriverInfoText(), c.driverName);
        // The driver has two names: the definition's, checked above, and the container's, which
        // comes from the interface element.
        EXPECT_EQ (driver->XgetName(), "Pages");
    }
}

// --- setters and parameters ------------------------------------------------------------------------

TEST_F (XLuaDriverContainerTest, SettersStoreAndMarkModifiedOnlyOnAChange)
{
    using Driver = XLuaDriverContainer;
    // Each row pairs a setter with its getter and the expected value as text. Numbers are turned
    // into strings so that all rows fit one table.
    const struct
    {
        const char* name;
        std::function<void (Driver&)> set;
        std::function<juce::String (Driver&)> get;
        const char* value;
    } cases[] = {
        { "script", [] (Driver& d) { d.XsetDriverText ("print(1)"); }, [] (Driver& d) { return d.XgetDriverText(); }, "print(1)" },
        { "name", [] (Driver& d) { d.XsetDriverInfoText ("Amp"); }, [] (Driver& d) { return d.XgetDriverInfoText(); }, "Amp" },
        { "description", [] (Driver& d) { d.XsetDriverNoteText ("An amp"); }, [] (Driver& d) { return d.XgetDriverNoteText(); }, "An amp" },
        { "CAT1", [] (Driver& d) { d.XsetDriverCategory1 ("Audio"); }, [] (Driver& d) { return d.XgetDriverCategory1(); }, "Audio" },
        { "CAT2", [] (Driver& d) { d.XsetDriverCategory2 ("Amps"); }, [] (Driver& d) { return d.XgetDriverCategory2(); }, "Amps" },
        { "manufacturer", [] (Driver& d) { d.XsetDriverManufacturer ("Acme"); }, [] (Driver& d) { return d.XgetDriverManufacturer(); }, "Acme" },
        { "version", [] (Driver& d) { d.XsetDriverVersion ("3.0"); }, [] (Driver& d) { return d.XgetDriverVersion(); }, "3.0" },
        { "author", [] (Driver& d) { d.XsetDriverAuthor ("Me"); }, [] (Driver& d) { return d.XgetDriverAuthor(); }, "Me" },
        { "inputs", [] (Driver& d) { d.XsetNumberOfInputs (7); }, [] (Driver& d) { return juce::String (d.XgetNumberOfInputs()); }, "7" },
        { "outputs", [] (Driver& d) { d.XsetNumberOfOutputs (9); }, [] (Driver& d) { return juce::String (d.XgetNumberOfOutputs()); }, "9" },
        { "network inputs", [] (Driver& d) { d.XsetNumberOfNetworkInputs (3); },
          [] (Driver& d) { return juce::String (d.XgetNumberOfNetworkInputs()); }, "3" },
        { "network outputs", [] (Driver& d) { d.XsetNumberOfNetworkOutputs (5); },
          [] (Driver& d) { return juce::String (d.XgetNumberOfNetworkOutputs()); }, "5" },
        { "id", [] (Driver& d) { d.XsetDriverID (4500100); }, [] (Driver& d) { return juce::String (d.XgetDriverID()); }, "4500100" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestNamedContainer project;
        auto driver = make<XLuaDriverContainer> (XLuaDriverContainer::kObjectID, &project);
        project.XaddChild (driver.get());
        // Creating the driver and adding it may set the flags, so both are cleared before the
        // setter under test runs.
        driver->XsetModifiedRecursive (false);
        project.XsetModified (false);

        c.set (*driver);
        EXPECT_EQ (c.get (*driver), c.value);
        EXPECT_TRUE (driver->XisModified());
        // A change in the driver must reach the flag of the project that holds it.
        EXPECT_TRUE (project.XisModified());

        driver->XsetModified (false);
        // The same value a second time has to leave the flag cleared, which takes a comparison in
        // each setter.
        c.set (*driver);
        EXPECT_FALSE (driver->XisModified());
        EXPECT_EQ (c.get (*driver), c.value);
        // The release makes the unique_ptr give up the driver, so it does not delete it again at
        // the end of the round.
        project.XremoveChild (driver.release());
    }
}

TEST_F (XLuaDriverContainerTest, TheDriverIdIsKeptInBothPlaces)
{
    auto driver = newDriver();
    driver->XsetDriverID (4500200);
    // The setter writes the id to two fields of the definition, which the file shows as ID and
    // CTL_PCOL. They must not drift apart.
    EXPECT_EQ (driver->XgetDriverDefinition().XgetID(), 4500200);
    EXPECT_EQ (driver->XgetDriverDefinition().XgetCtlProtocolID(), 4500200);
}

TEST_F (XLuaDriverContainerTest, NetworkPortsFlagFollowsBothNetworkCounts)
{
    auto driver = newDriver();
    EXPECT_FALSE (driver->XhasNetworkPorts());
    // The counts carry over from step to step. After the third step inputs are 0 but outputs are
    // still 2, so the flag stays set; only the fourth, with both at 0, clears it. The last step
    // sets it again, which the saved DANTE attribute relies on.
    const struct { bool inputs; juce::uint16 count; bool flag; } steps[] = {
        { true, 3, true }, { false, 2, true }, { true, 0, true }, { false, 0, false }, { false, 1, true },
    };
    for (const auto& s : steps)
    {
        if (s.inputs)
            driver->XsetNumberOfNetworkInputs (s.count);
        else
            driver->XsetNumberOfNetworkOutputs (s.count);
        EXPECT_EQ (driver->XhasNetworkPorts(), s.flag) << (s.inputs ? "in " : "out ") << s.count;
    }
    ASSERT_TRUE (driver->XsaveDriverXML (target));
    EXPECT_TRUE (target.loadFileAsString().contains (" DANTE=\"TRUE\""));
}

TEST_F (XLuaDriverContainerTest, AddedParametersTakeTheirIndexAsId)
{
    auto driver = newDriver();
    int index = -1;
    for (int i = 0; i < 3; ++i)
        driver->XaddDriverParameter (index);
    // The first three additions also set the flag, so it is cleared to test the fourth one by
    // itself.
    driver->XsetModified (false);

    auto* parameter = driver->XaddDriverParameter (index);
    ASSERT_NE (parameter, nullptr);
    // The index is handed back through the argument. Ids 0 to 2 are taken by the loop, so the
    // fourth parameter gets 3 for both its position and its id.
    EXPECT_EQ (index, 3);
    EXPECT_EQ (parameter->XgetID(), 3);
    EXPECT_EQ (parameter->XgetName(), "New Parameter");
    EXPECT_EQ (parameter->XgetValueType(), 12);
    EXPECT_EQ (parameter->XgetDefault(), "Default");
    EXPECT_TRUE (driver->XisModified());
    EXPECT_EQ (driver->XgetNumDriverParameters(), 4);
    EXPECT_EQ (driver->XgetDriverParameter (3), parameter);
    // With four parameters the valid range is 0 to 3, so 4 is the first index past the end.
    // Outside the range the getter returns null.
    for (int outside : { -1, 4, 100 })
        EXPECT_EQ (driver->XgetDriverParameter (outside), nullptr) << outside;
}

// --- default page, editors, summary row, cloning -------------------------------------------------------

TEST_F (XLuaDriverContainerTest, DefaultChildIsALuaPageNamedPage1)
{
    auto driver = newDriver();
    driver->XsetModified (false);
    auto* page = dynamic_cast<XControlPanelLuaContainer*> (driver->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->XgetObjectID(), 130027);
    EXPECT_EQ (page->XgetName(), "Page 1");
    EXPECT_EQ (page->XgetParent(), static_cast<XBaseObject*> (driver.get()));
    EXPECT_EQ (driver->XgetChildren(), juce::Array<XBaseObject*> { page });
    EXPECT_TRUE (driver->XisModified());
}

TEST_F (XLuaDriverContainerTest, DefaultChildWithoutAPanelClassIsLogged)
{
    // An empty constructor in place of the panel's leaves the factory unable to build the page.
    XObjectFactory::XregisterConstructor (XClassKey::XControlPanelLuaContainer, {});
    auto driver = newDriver();
    log.clear();
    EXPECT_EQ (driver->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (driver->XgetNumChildren(), 0);
    const auto lines = errorLines (log);
    ASSERT_FALSE (lines.empty());
    // Only the last line is fixed, which allows other lines before it.
    EXPECT_EQ (lines.back(), errorLine ("XLuaDriverContainer::XcreateDefaultChild: Error creating child panel"));
}

TEST_F (XLuaDriverContainerTest, EditorsAreTheDriverAndScriptEditorsThenOnePerPage)
{
    auto driver = filledDriver();
    driver->XaddChild (newChild (driver.get(), "not a page"));
    auto* second = driver->XcreateDefaultChild();
    const auto all = pages (*driver);
    ASSERT_EQ (all.size(), 2u);

    FakeEditor stale (nullptr);
    // The list starts with an object on the stack. The call must drop it from the list without
    // deleting it, as deleting a stack object would be undefined behaviour.
    juce::Array<XBaseObject*> editors { &stale };
    int kind = 0;
    XBaseObject parentView;
    ASSERT_TRUE (driver->XcreateObjectEditor (&parentView, &kind, &editors));
    EXPECT_EQ (kind, 1);

    // Two editors work on the driver itself, first 220021 and then 220020, followed by 220008 for
    // each page in child order. The child that is not a page gets none.
    const std::vector<std::pair<int, XBaseObject*>> expected {
        { 220021, driver.get() }, { 220020, driver.get() }, { 220008, all[0] }, { 220008, second } };
    ASSERT_EQ ((size_t) editors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto* editor = dynamic_cast<FakeEditor*> (editors[(int) i]);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->XgetObjectID(), expected[i].first) << i;
        EXPECT_EQ (editor->edited, expected[i].second) << i;
        EXPECT_EQ (editor->XgetParent(), &parentView) << i;
    }
    // The list only holds raw pointers, so the caller has to delete the editors.
    for (auto* editor : editors)
        delete editor;
}

TEST_F (XLuaDriverContainerTest, EditorsThatCannotBeMadeAreLeftOut)
{
    // Without the script editor's constructor, 220020 is missing from the list. The call still
    // returns true and the editors around the gap keep their order.
    XObjectFactory::XregisterConstructor (XClassKey::XLuaDriverScriptEditor, {});
    auto driver = filledDriver();
    juce::Array<XBaseObject*> editors;
    int kind = 0;
    EXPECT_TRUE (driver->XcreateObjectEditor (nullptr, &kind, &editors));
    ASSERT_EQ (editors.size(), 2);
    EXPECT_EQ (editors[0]->XgetObjectID(), 220021);
    EXPECT_EQ (editors[1]->XgetObjectID(), 220008);
    for (auto* editor : editors)
        delete editor;
}

TEST_F (XLuaDriverContainerTest, EditorForAChildOnlyForItsOwnLuaPages)
{
    auto driver = filledDriver();
    auto* page = pages (*driver).at (0);
    auto* item = newChild (driver.get(), "item");
    driver->XaddChild (item);
    auto other = filledDriver();
    auto* foreignPage = pages (*other).at (0);

    std::unique_ptr<XBaseObject> editor (driver->XcreateObjectEditorForChild (nullptr, static_cast<XBaseObject*> (page)));
    auto* panelEditor = dynamic_cast<FakeEditor*> (editor.get());
    ASSERT_NE (panelEditor, nullptr);
    EXPECT_EQ (panelEditor->XgetObjectID(), 220008);
    EXPECT_EQ (panelEditor->edited, page);

    // The item is a child but not a page, the foreign page belongs to another driver, and the last
    // is null. All three end in the same line, so both the class and the parent have to be right.
    for (XBaseObject* refused : { static_cast<XBaseObject*> (item), static_cast<XBaseObject*> (foreignPage),
                                  static_cast<XBaseObject*> (nullptr) })
    {
        log.clear();
        EXPECT_EQ (driver->XcreateObjectEditorForChild (nullptr, refused), nullptr);
        EXPECT_EQ (errorLines (log),
                   std::vector<std::string> { errorLine ("XLuaDriverContainer::XcreateObjectEditorForChild: Child object not found!") });
    }
}

TEST_F (XLuaDriverContainerTest, SummaryRowIsReadOnlyAfterTheNamedContainerRows)
{
    auto driver = filledDriver();
    auto* second = dynamic_cast<XBaseContainer*> (driver->XcreateDefaultChild());
    ASSERT_NE (second, nullptr);
    // The rows cover a name used twice, names that differ only in case, a control of another kind
    // and an empty name. They are spread over both pages, so names must be gathered across the
    // driver.
    const struct
    {
        XBaseContainer* page;
        int kind;
        const char* name;
    } controls[] = {
        { pages (*driver).at (0), XControlBaseComponent::XKIND_LUA_DRIVER, "Volume" },
        { second, XControlBaseComponent::XKIND_LUA_DRIVER, "Input" },
        { second, XControlBaseComponent::XKIND_LUA_DRIVER, "Volume" },        // once
        { second, XControlBaseComponent::XKIND_LUA_DRIVER, "input" },         // case counts
        { second, XControlBaseComponent::XKIND_GENERIC, "Power" },            // not a driver control
        { pages (*driver).at (0), XControlBaseComponent::XKIND_LUA_DRIVER, "" },   // names nothing
    };
    for (const auto& c : controls)
        morixtest::fakes::addControl (*c.page)->bindGeneric (c.kind, driverId, 3, c.name);
    // The names have to be gathered from the controls before the summary is asked for.
    XControlPanelLuaContainer::XupdateAvailableUINames (*driver);
    const auto summary = driver->XgetPanelSummary();
    // Volume appears once, and Power and the empty name are left out. The order compares character
    // codes, so both capitalised names come before input. Each name ends with a newline, the last
    // one too.
    ASSERT_EQ (summary, "Input\nVolume\ninput\n");

    XPropertyList list;
    ASSERT_TRUE (driver->XgetPropertyList (list, true, true));
    ASSERT_TRUE (list.XisPresent (203));
    EXPECT_EQ (list.XgetRow (203)->XgetValue().toString(), summary);
    EXPECT_TRUE (list.XgetRow (203)->XisReadOnly());
    EXPECT_TRUE (list.XisPresent (1));
    EXPECT_EQ (list.XgetRow (1)->XgetValue().toString(), "Name");
}

TEST_F (XLuaDriverContainerTest, CloningChildrenCopiesTheDefinition)
{
    auto source = filledDriver();
    // This local driver hides the fixture's target file, which the test does not use.
    auto target = newDriver();
    ASSERT_TRUE (source->XcloneChildren (target.get()));

    EXPECT_EQ (target->XgetDriverID(), driverId);
    EXPECT_EQ (target->XgetDriverInfoText(), "Projector <A&B>");
    EXPECT_EQ (target->XgetDriverText(), source->XgetDriverText());
    EXPECT_EQ (target->XgetNumDriverParameters(), 1);
    // The parameters are copies: the clone holds an object of its own, so editing one driver does
    // not reach the other.
    EXPECT_NE (target->XgetDriverParameter (0), source->XgetDriverParameter (0));
    ASSERT_EQ (pages (*target).size(), 1u);
    EXPECT_EQ (pages (*target)[0]->XgetName(), "Page 1");
    EXPECT_EQ (pages (*target)[0]->XgetNumChildren(), 2);

    // A target that is no Lua driver has nowhere to keep a definition. The call still succeeds and
    // copies the one page.
    TestNamedContainer plain;
    EXPECT_TRUE (source->XcloneChildren (&plain));
    EXPECT_EQ (plain.XgetNumChildren(), 1);
}
