/*
 * Checks the definition library: loading from an XML resource, lookup by id and by name, removal,
 * replacement and the lifetime of the definitions it owns. Loading tests place text in a resource
 * fixture, call XloadLibraryXML and compare both the stored definitions and the exact log lines.
 * Ownership tests add CountedDefinition objects and watch the shared counter alive, which they set
 * to 0 before the first object is made. The id index and the name index can differ, since a
 * definition may be known by id alone, and many tests probe that difference.
 */
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

using deftest::CountedDefinition;
using deftest::TestLibrary;

namespace
{
    // The libraries' lenient reader must take all of these as they stand.
    const char* const lenientLibrary =
        "<!-- a comment block before the declaration -->\n"
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<bernow>\n"
        "  <BERNOW_HEADER XML_TYPE=\"4\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n"
        "  <Library>\n"
        "    <!-- <DEFINITION ID=\"77\" NAME=\"IN_A_COMMENT\"/> -->\n"
        "    <Definition ID=\"1\" NAME=\"FIRST\" NAME=\"SECOND\" DESC=\"twice\"/>\n"
        "    <DEFINITION ID=\"2\" NAME=\"LESS_THAN\" DESC=\"0x0a (<LF>)\"/>\n"
        "    <OTHER ID=\"78\"/>\n"
        "    <DEFINITION ID=\"3\" NAME=\"GLUED\"DESC=\"no blank\"/>\n"
        "    <definition ID=\"4\" NAME=\"CLOSED_BY_ANOTHER\"><PORT/></WRONG_NAME>\n"
        "    <DEFINITION ID=\"5\" NAME=\"AFTER\" HIDDEN=\"TRUE\"/>\n"
        "  </Library>\n"
        "  <NOT_A_LIBRARY><DEFINITION ID=\"79\" NAME=\"OUTSIDE\"/></NOT_A_LIBRARY>\n"
        "</bernow>\n";

    // The library hands out ids in hash order, so tests that care only about which ids are present
    // sort them first. The array is taken by value, which leaves the caller's list in its order.
    std::vector<int> sorted (juce::Array<int> ids)
    {
        ids.sort();
        return { ids.begin(), ids.end() };
    }
}

TEST (XObjectDefinitionLibrary, the_lenient_constructs_and_any_letter_case_of_tags_load)
{
    deftest::LogCapture log;
    deftest::FixtureResources resources;
    resources.set ("Lenient_xml", lenientLibrary);

    TestLibrary library;
    EXPECT_TRUE (library.XloadLibraryXML ("Lenient_xml"));
    // An empty log matters as much as the result: the odd constructs have to pass without an error
    // or a warning.
    EXPECT_TRUE (log.lines().empty());
    // Ids 77, 78 and 79 must be absent: they sit in a comment, under a foreign tag and outside the
    // Library element. Ids 1 and 4 show that Definition and definition count as the same tag as
    // DEFINITION.
    EXPECT_EQ (sorted (library.XgetDefinitionIDList()), (std::vector<int> { 1, 2, 3, 4, 5 }));

    EXPECT_EQ (library.XgetDefinition (1)->XgetName(), "FIRST") << "the first occurrence counts";
    EXPECT_EQ (library.XgetDefinition (2)->XgetDescription(), "0x0a (<LF>)");
    EXPECT_EQ (library.XgetDefinition (3)->XgetDescription(), "no blank");
    EXPECT_EQ (library.XgetDefinition ("CLOSED_BY_ANOTHER")->XgetID(), 4);
    EXPECT_TRUE (library.XgetDefinition ("AFTER")->XisHidden()) << "read on after the foreign closing tag";
    // The repeated NAME attribute must not leave a second entry in the name index.
    EXPECT_EQ (library.XgetDefinition ("SECOND"), nullptr);
}

TEST (XObjectDefinitionLibrary, a_duplicate_id_is_refused_and_the_load_goes_on)
{
    deftest::LogCapture log;
    deftest::FixtureResources resources;
    // Two definitions share id 7 but have different names, so the refusal can come only from the
    // id. The third one proves that reading continues after it.
    resources.set ("Dup_xml", deftest::libraryText (deftest::definition (7, "FIRST", "one")
                                                    + deftest::definition (7, "SECOND", "two")
                                                    + deftest::definition (8, "THIRD", "three")));
    TestLibrary library;
    EXPECT_TRUE (library.XloadLibraryXML ("Dup_xml"));
    EXPECT_EQ (library.XgetDefinition (7)->XgetDescription(), "one");
    // The refused definition must not slip into the name index either, or a lookup by name would
    // reach an object the id index does not know.
    EXPECT_EQ (library.XgetDefinition ("SECOND"), nullptr);
    EXPECT_EQ (library.XgetDefinition ("THIRD")->XgetID(), 8);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=7") });
}

TEST (XObjectDefinitionLibrary, a_definition_refused_for_its_id_is_deleted_unless_it_is_the_indexed_one)
{
    // The counter is static and shared between tests, so it is reset before the first object is
    // built.
    CountedDefinition::alive = 0;
    {
        TestLibrary library;
        auto* first = new CountedDefinition (7, "A");
        library.xaddDefinition (first);
        // The library takes ownership on the call, even when it refuses the object, so the caller
        // keeps no pointer to it and must not delete it.
        library.xaddDefinition (new CountedDefinition (7, "B"));
        EXPECT_EQ (CountedDefinition::alive, 1) << "the refused one is gone";

        // The id is already taken here too, but by this very object. Deleting it as a refused
        // duplicate would leave both indexes pointing at freed memory, hence the comparison by
        // pointer below.
        library.xaddDefinition (first); // passed back: still the indexed object
        EXPECT_EQ (CountedDefinition::alive, 1);
        EXPECT_EQ (library.XgetDefinition (7), first);
        EXPECT_EQ (library.XgetDefinition ("A"), first);
    }
    // Checked after the inner block, when the library's destructor has run.
    EXPECT_EQ (CountedDefinition::alive, 0);
}

TEST (XObjectDefinitionLibrary, a_duplicate_name_keeps_the_definition_by_id_only)
{
    deftest::LogCapture log;
    TestLibrary library;
    // Unlike a duplicate id, a duplicate name does not cost the definition its place: id 2 stays
    // reachable by id, while the name keeps leading to id 1.
    library.xaddDefinition (new CountedDefinition (1, "GAIN"));
    library.xaddDefinition (new CountedDefinition (2, "GAIN"));

    // Names of the same 64-bit hash count as one name.
    const juce::String name1 = juce::String::fromUTF8 ("A\xc3\x83"); // 'A', U+00C3
    const juce::String name2 ("B^");                                 // 66 * 101 + 94 == 65 * 101 + 195
    // A precondition of the test: both names hash to 6760, as 65 * 101 + 195 and 66 * 101 + 94. If
    // the hash ever changed, the checks below would no longer test a collision, so the test stops
    // here.
    ASSERT_EQ (name1.hashCode64(), name2.hashCode64());
    library.xaddDefinition (new CountedDefinition (3, name1));
    library.xaddDefinition (new CountedDefinition (4, name2));

    EXPECT_EQ (library.XgetDefinition (2)->XgetName(), "GAIN");
    EXPECT_EQ (library.XgetDefinition ("GAIN")->XgetID(), 1);
    // The lookup compares hashes and not texts, so asking for the second name returns the
    // definition stored under the first.
    EXPECT_EQ (library.XgetDefinition (name2)->XgetID(), 3);
    EXPECT_TRUE (library.XhasDefinitionName (name2));
    EXPECT_FALSE (library.XhasDefinitionName ("GAIN2"));
    EXPECT_EQ (library.XgetDefinitionIDList().size(), 4);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=GAIN"),
        deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=B^") }));
}

TEST (XObjectDefinitionLibrary, an_invalid_definition_stops_the_load_and_keeps_the_earlier_ones)
{
    deftest::LogCapture log;
    deftest::FixtureResources resources;
    // The text 0x10 reads as the decimal number 0, which is no valid id. The valid definition
    // behind it shows that the load stops there instead of skipping one entry.
    resources.set ("Bad_xml", deftest::libraryText (deftest::definition (1, "A") + deftest::definition (2, "B")
                                                    + "    <DEFINITION ID=\"0x10\" NAME=\"BAD\"/>\n"
                                                    + deftest::definition (3, "C")));
    TestLibrary library;
    EXPECT_FALSE (library.XloadLibraryXML ("Bad_xml"));
    // What was added before the failure stays, so a false result does not mean an empty library.
    EXPECT_EQ (sorted (library.XgetDefinitionIDList()), (std::vector<int> { 1, 2 }));
    // Two lines are expected in this order: the definition reports the missing id first, then the
    // library reports that it gives up.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"),
        deftest::error ("XTestDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!") }));
}

TEST (XObjectDefinitionLibrary, a_root_other_than_BERNOW_loads_nothing_and_succeeds)
{
    deftest::LogCapture log;
    deftest::FixtureResources resources;
    // The first text has a LIBRARY under a foreign root, the second has the right root but its
    // definition sits outside any library. Neither may add a definition, yet both loads return
    // true; only the foreign root causes a warning.
    resources.set ("Xml_xml", "<XML><LIBRARY>" + deftest::definition (1, "A") + "</LIBRARY></XML>");
    resources.set ("NoLibrary_xml", "<BERNOW><BERNOW_HEADER XML_TYPE=\"4\"/>" + deftest::definition (1, "A") + "</BERNOW>");

    TestLibrary library;
    EXPECT_TRUE (library.XloadLibraryXML ("Xml_xml"));
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::warning ("XObjectDeifnitionLibrary->XloadLibraryXML: Empty library, no definition foundXml_xml") });

    // Cleared so that the next check sees only the lines of the second load.
    log.clear();
    EXPECT_TRUE (library.XloadLibraryXML ("NoLibrary_xml"));
    EXPECT_TRUE (log.lines().empty());
    EXPECT_TRUE (library.XgetDefinitionIDList().isEmpty());
}

TEST (XObjectDefinitionLibrary, a_resource_that_is_missing_or_not_xml_fails_with_the_parser_error)
{
    deftest::LogCapture log;
    deftest::FixtureResources resources;
    resources.set ("Text_xml", "<BERNOW NAME=\"unclosed>");

    TestLibrary library;
    EXPECT_FALSE (library.XloadLibraryXML ("Missing_xml"));
    EXPECT_FALSE (library.XloadLibraryXML ("Text_xml"));

    // The expected parser text is taken from the framework at run time, so a change of wording in
    // JUCE does not break the test. The missing resource has a fixed text instead.
    juce::XmlDocument framework ("<BERNOW NAME=\"unclosed>"); // the error text the framework gives
    EXPECT_EQ (framework.getDocumentElement(), nullptr);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:Missing_xml *** Error : not enough input"),
        deftest::error ("XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:Text_xml *** Error : "
                        + framework.getLastParseError()) }));
    // Guards the comparison above: with an empty parser error it would show nothing about the
    // reason being passed on.
    EXPECT_TRUE (framework.getLastParseError().isNotEmpty());
}

TEST (XObjectDefinitionLibrary, a_resource_is_read_up_to_its_terminating_zero)
{
    deftest::LogCapture log;
    // The zero byte is appended through a one-character string because a literal "\0<junk" would
    // end at its first byte. The reported size covers the junk too, so the load succeeds only if
    // reading stops at the zero.
    const std::string text = deftest::libraryText (deftest::definition (1, "A")) + std::string (1, '\0') + "<junk";
    // The override answers any resource name with the same bytes, so the name requested below does
    // not matter.
    XResources::XsetOverride ([&text] (const juce::String&, int& size) { size = (int) text.size(); return text.data(); });
    TestLibrary library;
    EXPECT_TRUE (library.XloadLibraryXML ("Any_xml"));
    EXPECT_NE (library.XgetDefinition (1), nullptr);
    EXPECT_TRUE (log.lines().empty());
}

TEST (XObjectDefinitionLibrary, a_removed_definition_stays_alive_until_the_library_is_cleared)
{
    CountedDefinition::alive = 0;
    TestLibrary library;
    // The raw pointer is kept to look at the object after its removal; the library remains the
    // owner.
    auto* gain = new CountedDefinition (1, "GAIN");
    library.xaddDefinition (gain);
    library.xaddDefinition (new CountedDefinition (2, "MUTE"));

    // Removal takes the definition out of both indexes but does not delete it, so pointers held
    // elsewhere stay valid. The counter therefore stays at 2 until XclearDefinitions.
    EXPECT_TRUE (library.XremoveDefinitionByID (1));
    EXPECT_EQ (library.XgetDefinition (1), nullptr);
    EXPECT_EQ (library.XgetDefinition ("GAIN"), nullptr);
    EXPECT_FALSE (library.XhasDefinitionName ("GAIN"));
    EXPECT_EQ (gain->XgetName(), "GAIN") << "still a valid object";
    EXPECT_EQ (CountedDefinition::alive, 2);
    // A second removal of the same id finds nothing and reports false.
    EXPECT_FALSE (library.XremoveDefinitionByID (1));
    EXPECT_EQ (library.XgetDefinitionIDList(), juce::Array<int> { 2 });

    library.XclearDefinitions();
    EXPECT_EQ (CountedDefinition::alive, 0) << "indexed and removed ones deleted";
    EXPECT_TRUE (library.XgetDefinitionIDList().isEmpty());
    EXPECT_EQ (library.XgetDefinition ("MUTE"), nullptr);

    library.xaddDefinition (new CountedDefinition (3, "AGAIN")); // usable after clearing
    EXPECT_NE (library.XgetDefinition ("AGAIN"), nullptr);
}

TEST (XObjectDefinitionLibrary, the_destructor_deletes_the_removed_definitions_too)
{
    CountedDefinition::alive = 0;
    {
        TestLibrary library;
        library.xaddDefinition (new CountedDefinition (1, "A"));
        library.xaddDefinition (new CountedDefinition (2, "B"));
        // The removed definition is no longer in an index, so the destructor has to reach it by
        // another way than the one still indexed.
        library.XremoveDefinitionByID (2);
    }
    EXPECT_EQ (CountedDefinition::alive, 0);
}

TEST (XObjectDefinitionLibrary, removing_a_definition_known_by_id_only_keeps_the_holder_of_its_name)
{
    TestLibrary library;
    auto* first = new CountedDefinition (1, "GAIN");
    library.xaddDefinition (first);
    library.xaddDefinition (new CountedDefinition (2, "GAIN"));

    // Id 2 carries the name GAIN without holding it in the name index. Removing it must not erase
    // the entry by name alone, because that entry belongs to id 1.
    EXPECT_TRUE (library.XremoveDefinitionByID (2));
    EXPECT_EQ (library.XgetDefinition ("GAIN"), first);
    EXPECT_EQ (library.XgetDefinition (1), first);
}

TEST (XObjectDefinitionLibrary, replace_refuses_a_name_of_another_id_and_otherwise_replaces)
{
    CountedDefinition::alive = 0;
    TestLibrary library;
    auto* gain = new CountedDefinition (1, "GAIN");
    library.xaddDefinition (gain);
    library.xaddDefinition (new CountedDefinition (2, "MUTE"));

    // A refused replacement remains the caller's property, in contrast to xaddDefinition, which
    // deletes what it refuses. The unique_ptr keeps ownership here for that reason.
    auto clash = std::make_unique<CountedDefinition> (2, "GAIN");
    EXPECT_FALSE (library.XreplaceDefinition (2, clash.get()));
    EXPECT_EQ (library.XgetDefinition (2)->XgetName(), "MUTE") << "nothing changed";
    EXPECT_EQ (library.XgetDefinition ("GAIN"), gain);

    // Same id and same name: the name is taken, but by the definition being replaced, so this is
    // no clash. Both indexes must then lead to the new object.
    auto* renamed = new CountedDefinition (1, "GAIN");
    EXPECT_TRUE (library.XreplaceDefinition (1, renamed)) << "its own id holds the name";
    EXPECT_EQ (library.XgetDefinition (1), renamed);
    EXPECT_EQ (library.XgetDefinition ("GAIN"), renamed);
    EXPECT_EQ (gain->XgetID(), 1) << "the old one is kept alive";

    auto* fresh = new CountedDefinition (9, "NEW");
    EXPECT_TRUE (library.XreplaceDefinition (9, fresh)) << "no definition of that id: just added";
    EXPECT_EQ (library.XgetDefinition ("NEW"), fresh);

    // Replacing an object by itself must neither delete it nor drop it from the index. A null
    // replacement is refused and leaves the entry as it was.
    EXPECT_TRUE (library.XreplaceDefinition (9, fresh)) << "the indexed object itself";
    EXPECT_EQ (library.XgetDefinition (9), fresh);
    EXPECT_FALSE (library.XreplaceDefinition (9, nullptr));
    EXPECT_EQ (library.XgetDefinition (9), fresh);

    library.XclearDefinitions();
    // The refused object is still owned by the test and would count as alive, so it is released
    // before the final check.
    clash.reset();
    EXPECT_EQ (CountedDefinition::alive, 0) << "each deleted once";
}

TEST (XObjectDefinitionLibrary, lists_follow_the_hash_map_order_and_match_by_index)
{
    // The ids 5, 106 and 207 leave the same remainder 5 when divided by 101, the default slot
    // count of juce::HashMap, so the order within a shared slot is tested as well.
    const int ids[] = { 5, 106, 3, 1000, 207, 4, 80000, 280021, 2000038 };
    TestLibrary library;
    // The reference map gets the same keys in the same order as the library, because insertion
    // order can affect the position of keys that share a slot.
    juce::HashMap<int, int> reference;
    for (int id : ids)
    {
        library.xaddDefinition (new CountedDefinition (id, "N" + juce::String (id)));
        reference.set (id, id);
    }
    std::vector<int> expected;
    for (juce::HashMap<int, int>::Iterator i (reference); i.next();)
        expected.push_back (i.getKey());
    // If hash order happened to equal insertion order, the test could not tell the two apart, so
    // it stops here in that case.
    ASSERT_NE (expected, std::vector<int> (std::begin (ids), std::end (ids))) << "order differs from insertion";

    const auto idList = library.XgetDefinitionIDList();
    const auto descriptions = library.XgetDefinitionDescriptionList();
    EXPECT_EQ (std::vector<int> (idList.begin(), idList.end()), expected);
    // The sizes have to agree before the loop, which uses one index for both lists: entry i of the
    // descriptions belongs to entry i of the ids.
    ASSERT_EQ (descriptions.size(), idList.size());
    for (int i = 0; i < idList.size(); ++i)
        EXPECT_EQ (descriptions[i], library.XgetDefinition (idList[i])->XgetDescription());
}
