/*
 * Drives the definition libraries and their manager into failing or empty cases and compares what
 * they log with exact strings. A table pairs an action with the lines it must write, and one loop
 * clears the captured log, runs the action and compares. The rows share one library and the
 * manager singleton, so a row can depend on state left by the row before it. A second test lowers
 * the capture level and shows that a failed lookup then still returns null but writes nothing.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "DefinitionTestSupport.h"
#include <functional>
#include <gtest/gtest.h>

// Every log line of the definition libraries and their manager that a case
// can reach, word for word (the class names spelt as the lines spell them).
TEST (XDefinitionLogTexts, every_reachable_line_word_for_word)
{
    using deftest::error;
    using deftest::warning;
    // Level 2 is needed for the two "not found" rows at the end of the table: the second test
    // makes the same kind of lookup at level 1 and gets no line.
    deftest::LogCapture log (2);
    deftest::FixtureResources resources;
    resources.set ("Bad_xml", deftest::libraryText ("<DEFINITION NAME=\"NO_ID\"/>"));
    resources.set ("Dup_xml", deftest::libraryText (deftest::definition (7, "A") + deftest::definition (7, "B")
                                                    + deftest::definition (8, "A")));
    // The quote opened before unclosed is not closed, which yields the "unmatched quotes" parser
    // text in the expected line. Other_xml, in contrast, parses well and fails on its root name,
    // so it ends in a warning instead of an error.
    resources.set ("Broken_xml", "<BERNOW NAME=\"unclosed>");
    resources.set ("Other_xml", "<XML/>");
    // One file serves two rows. Asked for as Type3.xml it is found under ConfigXML, and asked for
    // by full path it is found directly; the logged line repeats the argument as the caller gave
    // it.
    const auto header3 = deftest::writeFile ("ConfigXML/Type3.xml",
                                             "<BERNOW><BERNOW_HEADER XML_TYPE=\"3\"/><LIBRARY/></BERNOW>");

    deftest::TestLibrary library;
    auto* manager = XDefinitionLibraryManager::getInstance();
    ASSERT_NE (manager, nullptr);
    // The manager is a singleton, so definitions loaded by an earlier test could still be in it.
    // The lookups of id 0 and of NO SUCH NAME need it empty to be sure of a miss.
    manager->XclearDefinitionLibraries();

    struct Row
    {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> lines;
    };
    // Order matters here: the row "null in the id index" plants a null under id 99, and the
    // descriptions row after it relies on that entry before removing it. The lambdas capture by
    // reference and run later in the loop, so the locals they use must outlive the table.
    const Row rows[] = {
        { "null element", [] { XObjectDefinition().XloadXML (nullptr); },
          { error ("XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!") } },
        { "definition without id", [&] { library.XloadLibraryXML ("Bad_xml"); },
          { error ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"),
            error ("XTestDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!") } },
        { "duplicate id and name", [&] { library.XloadLibraryXML ("Dup_xml"); },
          { error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=7"),
            error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=A") } },
        { "null to add", [&] { library.xaddDefinition (nullptr); },
          { error ("XObjectDefinitionLibrary::xaddDefinition: Null definition to add, skipping") } },
        { "null to remove", [&] { library.xremoveDefinition (nullptr); },
          { error ("XObjectDefinitionLibrary::xremoveDefinition: Null definition to remove, skipping") } },
        { "null in the id index", [&] { library.idIndex.set (99, nullptr); library.XgetDefinitionIDList(); },
          { error ("XObjectDeifnitionLibrary->XgetDefinitionIDList: Detected Null definition in hashmap") } },
        { "null in the id index (descriptions)", [&] { library.XgetDefinitionDescriptionList(); library.idIndex.remove (99); },
          { error ("XObjectDeifnitionLibrary->XgetDefinitionDescriptionList: Detected Null definition in hashmap") } },
        { "resource not xml", [&] { library.XloadLibraryXML ("Broken_xml"); },
          { error ("XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:Broken_xml *** Error : unmatched quotes") } },
        { "resource root not BERNOW", [&] { library.XloadLibraryXML ("Other_xml"); },
          { warning ("XObjectDeifnitionLibrary->XloadLibraryXML: Empty library, no definition foundOther_xml") } },
        { "user file absent", [&] { library.XloadLibraryConfigFile ("Absent.xml"); },
          { warning ("XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : Absent.xml") } },
        { "user file of another type", [&] { library.XloadLibraryConfigFile ("Type3.xml"); },
          { error ("XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:Type3.xml") } },
        { "user file of another type, by full path", [&] { library.XloadLibraryConfigFile (header3.getFullPathName()); },
          { error ("XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:" + header3.getFullPathName()) } },
        { "id not found", [&] { manager->XgetDefinition (0); },
          { warning ("XDefinitionLibraryManager->XgetDefinition: Definition ID not found: 0") } },
        { "name not found", [&] { manager->XgetDefinition ("NO SUCH NAME"); },
          { warning ("XDefinitionLibraryManager->XgetDefinition: Definition Name not found: NO SUCH NAME") } },
    };

    for (const auto& row : rows)
    {
        // Clearing first leaves just this row's lines to compare. Comparing whole vectors checks
        // count and order as well as text, so an extra line fails the row too.
        log.clear();
        row.action();
        EXPECT_EQ (log.lines(), row.lines) << row.what;
    }
}

TEST (XDefinitionLogTexts, a_miss_below_the_threshold_writes_nothing)
{
    deftest::LogCapture log (1);
    auto* manager = XDefinitionLibraryManager::getInstance();
    // With the libraries emptied, 12345 and NOTHING are sure to miss, so the silence checked below
    // comes from the level and not from a successful lookup.
    manager->XclearDefinitionLibraries();
    EXPECT_EQ (manager->XgetDefinition (12345), nullptr);
    EXPECT_EQ (manager->XgetDefinition ("NOTHING"), nullptr);
    EXPECT_TRUE (log.lines().empty());
}
