/*
 * Tests the manager that owns the definition libraries: the fixed order in which it fills them,
 * the order in which it searches them, and how it clears them. The fixture replaces the embedded
 * resources with small generated ones and records both the requests and the log lines, so a test
 * can tell exactly how far a load went. Expected orders are written out as tables at the top. The
 * manager is one object for the whole process, so its libraries are emptied before and after each
 * test.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

using Member = XDefinitionLibraryManager::Member;

namespace
{
    // The resources of the load sequence, in order, with the library each fills.
    const std::pair<const char*, Member> loadOrder[] = {
        { "BernowIOConf_xml", Member::io },
        { "BernowLinkConf_xml", Member::link },
        { "BernowDeviceModelComponentConf_xml", Member::deviceModel },
        { "BernowDeviceProcessorConf_xml", Member::processor },
        { "BernowIOBoardConf_xml", Member::ioBoard },
        { "BernowControlComponentConf_xml", Member::control },
        { "BernowContainerConf_xml", Member::container },
        { "BernowEditorConf_xml", Member::editor },
        { "BernowMiniPanelConf_xml", Member::miniPanel },
        { "BernowAWDSPComponentConf_xml", Member::awDSPModule },
        { "BernowDSPComponentConf_xml", Member::dspModule },
        { "BernowCTLComponentConf_xml", Member::ctlModule },
        { "BernowSystemComponentConf_xml", Member::systemComponent },
        { "BernowHalvorinDeviceComponentConf_xml", Member::halvorinDevice },
        { "BernowDorvanDeviceComponentConf_xml", Member::dorvanDevice },
        { "Bernow3rdPartyDeviceConf_xml", Member::dorvanDevice },
        { "Bernow3rdPartyControlComponentConf_xml", Member::thirdPartyControl },
        { "BernowGenericControlComponentConf_xml", Member::genericControl },
        { "BernowGenericProtocolConf_xml", Member::genericProtocol },
    };

    // Holds the eighteen searched libraries once each. The Lua driver library is missing because
    // the manager's lookup does not reach it.
    const Member idSearchOrder[] = {
        Member::dspModule, Member::dorvanDevice, Member::halvorinDevice, Member::systemComponent, Member::control,
        Member::thirdPartyControl, Member::genericControl, Member::container, Member::io, Member::link, Member::editor,
        Member::miniPanel, Member::deviceModel, Member::processor, Member::ctlModule, Member::awDSPModule,
        Member::ioBoard, Member::genericProtocol,
    };

    // Differs from the id order in one place only: awDSPModule comes before ctlModule here and
    // after it there.
    const Member nameSearchOrder[] = {
        Member::dspModule, Member::dorvanDevice, Member::halvorinDevice, Member::systemComponent, Member::control,
        Member::thirdPartyControl, Member::genericControl, Member::container, Member::io, Member::link, Member::editor,
        Member::miniPanel, Member::deviceModel, Member::processor, Member::awDSPModule, Member::ctlModule,
        Member::ioBoard, Member::genericProtocol,
    };

    // The library of each index of XgetDefinitionIDList.
    const Member libraryOfIndex[18] = {
        Member::io, Member::link, Member::deviceModel, Member::processor, Member::ioBoard, Member::control,
        Member::container, Member::editor, Member::miniPanel, Member::dspModule, Member::ctlModule,
        Member::systemComponent, Member::halvorinDevice, Member::dorvanDevice, Member::thirdPartyControl,
        Member::genericControl, Member::genericProtocol, Member::awDSPModule,
    };

    // Expected once for each load that gets past the resources and finds no user file.
    const char* const userFileWarning =
        "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : CustomGenericProtocolConf.xml";

    // Ids of the fixture definitions: 1000 per load step, so step s holds s * 1000 + 1 and + 2.
    int stepId (int step, int n) { return (step + 1) * 1000 + n; }

    // Builds a user file with the program's own header and footer writers, so the valid case
    // follows the real format. The type goes into the header, and consoleApp, when given, replaces
    // the application name there.
    std::string userLibrary (int type, const std::string& definitions, const char* consoleApp = nullptr)
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, type);
        out << "\n<LIBRARY>\n" << juce::String (definitions) << "</LIBRARY>\n";
        XUtility::XwriteXMLFileFooter (out);
        auto text = out.toString();
        // A null name leaves the header as it was written, which is the accepted form.
        if (consoleApp != nullptr)
            text = text.replace ("DorvanConsole", consoleApp);
        return text.toStdString();
    }

    class XDefinitionLibraryManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Asserted before the first use, so a missing manager fails the test instead of
            // crashing it.
            ASSERT_NE (manager, nullptr);
            manager->XclearDefinitionLibraries();
        }

        void TearDown() override { manager->XclearDefinitionLibraries(); }

        // Every resource with two definitions of its own.
        void setEveryResource()
        {
            // The step number must rise with each entry of loadOrder, because stepId and the
            // "S<step>_<n>" names are built from it and the tests compute the same values.
            int step = 0;
            for (const auto& [name, member] : loadOrder)
            {
                // The first definition of each step also gets the resource name as its
                // description, which the test of the generic protocol list looks for.
                auto text = deftest::libraryText (deftest::definition (stepId (step, 1), "S" + std::to_string (step) + "_1", name)
                                                  + deftest::definition (stepId (step, 2), "S" + std::to_string (step) + "_2"));
                // Device models index their boot ids: each its own.
                if (member == Member::deviceModel)
                    text = juce::String (text).replace ("NAME=\"S2_2\"", "NAME=\"S2_2\" BOOT_ID=\"0x2\"").toStdString();
                // Current-family devices name no processor (the default one is not among these).
                if (member == Member::dorvanDevice)
                    text = juce::String (text).replace ("<DEFINITION ", "<DEFINITION PROCESSOR=\"\" ").toStdString();
                resources.set (name, text);
                ++step;
            }
        }

        // Only gives the path under the test home and creates nothing, so a test can ask whether
        // the file exists.
        juce::File userFile() const
        {
            return morixtest::testHome().getChildFile ("ConfigXML").getChildFile ("CustomGenericProtocolConf.xml");
        }

        void expectEveryResourceLoaded()
        {
            // Finds each definition three ways: by id in its own library, by id through the
            // manager, and by name through the manager. Tests of a failing user file use it to
            // show that the resources survived.
            int step = 0;
            for (const auto& [name, member] : loadOrder)
            {
                for (int n : { 1, 2 })
                {
                    EXPECT_EQ (manager->XgetLibrary (member).XgetDefinition (stepId (step, n))->XgetID(), stepId (step, n)) << name;
                    EXPECT_NE (manager->XgetDefinition (stepId (step, n)), nullptr) << name;
                    EXPECT_NE (manager->XgetDefinition ("S" + juce::String (step) + "_" + juce::String (n)), nullptr) << name;
                }
                ++step;
            }
        }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        // Declared before the resources, so it already captures while they are set up and is
        // destroyed after them.
        deftest::LogCapture log;
        deftest::FixtureResources resources;
    };
}

TEST_F (XDefinitionLibraryManagerTest, is_the_object_of_the_start_up_sequence)
{
    // The singleton and the object held by the start-up sequence must be the same, or definitions
    // loaded through one would be missing from the other.
    EXPECT_EQ (manager, XStartupObjects::XgetProcessObjects().XgetObject<XDefinitionLibraryManager> (
                            XStartupObjects::Step::definitionLibraries));
}

// Runs two loads, one without and one with a user file, so the second shows what the file adds.
TEST_F (XDefinitionLibraryManagerTest, loads_the_19_resources_in_order_then_the_user_file)
{
    setEveryResource();
    EXPECT_TRUE (manager->XloadDefinitionLibraries());

    std::vector<std::string> expected;
    for (const auto& [name, member] : loadOrder)
        expected.push_back (name);
    // Compared as a whole sequence, so a resource that is skipped, repeated or out of place fails.
    EXPECT_EQ (resources.requests, expected);
    expectEveryResourceLoaded();
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::warning (userFileWarning) });

    // The user file adds to the generic protocols after their resource.
    manager->XclearDefinitionLibraries();
    log.clear();
    // 19001 is already taken by the generic protocol resource and 2000100 is new. The resource is
    // loaded first, so its S18_1 stays, the repeated one is logged and dropped, and MINE is added.
    deftest::writeFile ("ConfigXML/CustomGenericProtocolConf.xml",
                        userLibrary (4, deftest::definition (stepId (18, 1), "AGAIN") + deftest::definition (2000100, "MINE")));
    // A duplicate id is reported but does not make the load fail.
    EXPECT_TRUE (manager->XloadDefinitionLibraries());
    EXPECT_EQ (manager->XgetLibrary (Member::genericProtocol).XgetDefinition (2000100)->XgetName(), "MINE");
    EXPECT_EQ (manager->XgetDefinition (stepId (18, 1))->XgetName(), "S18_1");
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=" + juce::String (stepId (18, 1))) });
}

TEST_F (XDefinitionLibraryManagerTest, a_failure_at_step_11_keeps_steps_1_to_10_and_leaves_the_rest_empty)
{
    setEveryResource();
    // The definition without an ID stands between two good ones, which shows where reading stops:
    // 11001 is kept and 11002 is not reached.
    resources.set ("BernowDSPComponentConf_xml",
                   deftest::libraryText (deftest::definition (stepId (10, 1), "S10_1") + "<DEFINITION NAME=\"NO_ID\"/>"
                                         + deftest::definition (stepId (10, 2), "S10_2")));
    // The file is valid, so its absence from the result below can only mean that it was not read.
    deftest::writeFile ("ConfigXML/CustomGenericProtocolConf.xml", userLibrary (4, deftest::definition (2000100, "MINE")));

    EXPECT_FALSE (manager->XloadDefinitionLibraries());
    // Step 11 is the last one requested; the eight resources after it are not asked for.
    EXPECT_EQ (resources.requests.size(), 11u);
    // Earlier steps are not rolled back: each of the first ten libraries keeps its two
    // definitions.
    for (int step = 0; step < 10; ++step)
        EXPECT_EQ (manager->XgetLibrary (loadOrder[step].second).XgetDefinitionIDList().size(), 2) << loadOrder[step].first;
    EXPECT_EQ (manager->XgetLibrary (Member::dspModule).XgetDefinitionIDList(), juce::Array<int> { stepId (10, 1) });
    for (int step = 11; step < 19; ++step)
        EXPECT_TRUE (manager->XgetLibrary (loadOrder[step].second).XgetDefinitionIDList().isEmpty()) << loadOrder[step].first;
    EXPECT_TRUE (manager->XgetLibrary (Member::genericProtocol).XgetDefinitionIDList().isEmpty()) << "user file not read";
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"),
        deftest::error ("XDSPDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!") }));
}

TEST_F (XDefinitionLibraryManagerTest, the_first_failing_step_stops_the_sequence_whichever_it_is)
{
    // Takes the first step, the last step, and step 15, which adds to a library that step 14 has
    // already filled.
    for (int failing : { 0, 15, 18 })
    {
        manager->XclearDefinitionLibraries();
        // The request list grows over loads, so it is emptied to count this pass alone.
        resources.requests.clear();
        setEveryResource();
        resources.set (loadOrder[failing].first, "not xml");
        EXPECT_FALSE (manager->XloadDefinitionLibraries()) << failing;
        // A failure at index 15 means that steps 0 to 15 were requested, which makes 16.
        EXPECT_EQ ((int) resources.requests.size(), failing + 1);
        EXPECT_EQ (resources.requests.back(), loadOrder[failing].first);
    }
}

TEST_F (XDefinitionLibraryManagerTest, finds_an_id_in_the_first_library_of_the_search_order_never_in_the_lua_drivers)
{
    // The same id goes into each resource, so the search order alone decides which definition is
    // found.
    for (const auto& [name, member] : loadOrder)
        resources.set (name, deftest::libraryText (deftest::definition (4242, "SHARED", name)));
    ASSERT_TRUE (manager->XloadDefinitionLibraries());
    auto& lua = manager->XgetLibrary (Member::luaDriver);
    ASSERT_TRUE (lua.XreplaceDefinition (4242, new deftest::CountedDefinition (4242, "SHARED")));

    // Peels the libraries off one at a time: the manager must return the definition of the current
    // library, which is then removed so that the next one in the order comes to the front.
    for (auto member : idSearchOrder)
    {
        auto* expected = manager->XgetLibrary (member).XgetDefinition (4242);
        ASSERT_NE (expected, nullptr);
        EXPECT_EQ (manager->XgetDefinition (4242), expected) << (int) member;
        EXPECT_TRUE (manager->XgetLibrary (member).XremoveDefinitionByID (4242));
    }
    // Drops the lines logged so far, so that only the warning of the failed lookup is compared.
    log.clear();
    EXPECT_EQ (manager->XgetDefinition (4242), nullptr) << "the Lua driver library is not searched";
    // The Lua definition is still there, so the null result above comes from the search and not
    // from an empty library.
    EXPECT_NE (lua.XgetDefinition (4242), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::warning ("XDefinitionLibraryManager->XgetDefinition: Definition ID not found: 4242") });
}

TEST_F (XDefinitionLibraryManagerTest, finds_a_name_in_the_same_order_with_audio_weaver_before_control_logic)
{
    int id = 1;
    // The ids differ between the resources and only the name is shared, so a match can come from
    // the name alone.
    for (const auto& [name, member] : loadOrder)
        resources.set (name, deftest::libraryText (deftest::definition (id++, "SHARED", name)));
    ASSERT_TRUE (manager->XloadDefinitionLibraries());
    auto& lua = manager->XgetLibrary (Member::luaDriver);
    // 999 lies outside the ids 1 to 19 used for the resources.
    ASSERT_TRUE (lua.XreplaceDefinition (999, new deftest::CountedDefinition (999, "SHARED")));

    for (auto member : nameSearchOrder)
    {
        auto* expected = manager->XgetLibrary (member).XgetDefinition ("SHARED");
        ASSERT_NE (expected, nullptr);
        EXPECT_EQ (manager->XgetDefinition ("SHARED"), expected) << (int) member;
        // Removal works by id, so the id is taken from the definition just found by name.
        EXPECT_TRUE (manager->XgetLibrary (member).XremoveDefinitionByID (expected->XgetID()));
    }
    log.clear();
    EXPECT_EQ (manager->XgetDefinition ("SHARED"), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::warning ("XDefinitionLibraryManager->XgetDefinition: Definition Name not found: SHARED") });
}

TEST_F (XDefinitionLibraryManagerTest, an_id_of_zero_is_not_found_with_its_warning)
{
    setEveryResource();
    ASSERT_TRUE (manager->XloadDefinitionLibraries());
    log.clear();
    // Zero has no special path: it is searched for like any other id and gives the usual warning.
    EXPECT_EQ (manager->XgetDefinition (0), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::warning ("XDefinitionLibraryManager->XgetDefinition: Definition ID not found: 0") });
}

TEST_F (XDefinitionLibraryManagerTest, id_lists_by_library_index)
{
    setEveryResource();
    ASSERT_TRUE (manager->XloadDefinitionLibraries());

    for (int index = 0; index < 18; ++index)
    {
        auto expected = manager->XgetLibrary (libraryOfIndex[index]).XgetDefinitionIDList();
        // Two empty lists would compare equal and prove nothing, so the expected list must hold
        // something.
        EXPECT_FALSE (expected.isEmpty());
        EXPECT_EQ (manager->XgetDefinitionIDList (index), expected) << index;
    }

    // Index 13 is filled by two resources, steps 14 and 15, so it holds 15001, 15002, 16001 and
    // 16002. Sorting keeps the check free of the order in which the library lists them.
    auto devices = manager->XgetDefinitionIDList (13);
    devices.sort();
    EXPECT_EQ (devices, (juce::Array<int> { stepId (14, 1), stepId (14, 2), stepId (15, 1), stepId (15, 2) }))
        << "the main-family and the 3rd-party devices";

    // 18 is one past the last index and -1 one before the first; both give an empty list instead
    // of failing.
    EXPECT_TRUE (manager->XgetDefinitionIDList (18).isEmpty());
    EXPECT_TRUE (manager->XgetDefinitionIDList (-1).isEmpty());
}

TEST_F (XDefinitionLibraryManagerTest, clears_every_library_in_member_order_the_lua_drivers_last)
{
    std::vector<int> deleted;
    // Puts one definition into each library, with a callback that records the member number when
    // the definition is deleted. The number is captured by value because the loop variable goes on
    // changing.
    for (int m = 0; m < XDefinitionLibraryManager::kNumMembers; ++m)
        ASSERT_TRUE (manager->XgetLibrary ((Member) m).XreplaceDefinition (
            m + 1, new deftest::CountedDefinition (m + 1, "D", [&deleted, m] { deleted.push_back (m); })));

    // Called here and not left to TearDown, since the callbacks write to a vector that lives only
    // as long as this test body.
    manager->XclearDefinitionLibraries();
    std::vector<int> expected;
    for (int m = 0; m < XDefinitionLibraryManager::kNumMembers; ++m)
        expected.push_back (m);
    EXPECT_EQ (deleted, expected);
    // Ties the enum to the clearing order: a new member added after luaDriver would fail here.
    EXPECT_EQ (expected.back(), (int) Member::luaDriver);
}

TEST_F (XDefinitionLibraryManagerTest, the_generic_protocol_operations_work_on_the_generic_protocol_library)
{
    setEveryResource();
    ASSERT_TRUE (manager->XloadDefinitionLibraries());
    const int first = stepId (18, 1);

    EXPECT_EQ (manager->XgetGenericProtocolDescriptionList(),
               manager->XgetLibrary (Member::genericProtocol).XgetDefinitionDescriptionList());
    EXPECT_TRUE (manager->XgetGenericProtocolDescriptionList().contains ("BernowGenericProtocolConf_xml"));
    EXPECT_TRUE (manager->XhasGenericProtocolName ("S18_1"));
    // S0_1 does exist, but in the IO library, so the name check must not look beyond the generic
    // protocols.
    EXPECT_FALSE (manager->XhasGenericProtocolName ("S0_1"));

    // S18_2 is the name of the other generic protocol, 19002, so giving it to 19001 is refused. A
    // name that is not in use is accepted below.
    EXPECT_FALSE (manager->XreplaceGenericProtocolDefinition (first, new deftest::CountedDefinition (first, "S18_2")));
    auto* replacement = new deftest::CountedDefinition (first, "RENAMED");
    EXPECT_TRUE (manager->XreplaceGenericProtocolDefinition (first, replacement));
    EXPECT_EQ (manager->XgetDefinition (first), replacement);

    EXPECT_TRUE (manager->XremoveGenericProtocolDefinition (first));
    // The second removal finds nothing and must say so by returning false.
    EXPECT_FALSE (manager->XremoveGenericProtocolDefinition (first));
    EXPECT_FALSE (manager->XhasGenericProtocolName ("RENAMED"));
}

TEST_F (XDefinitionLibraryManagerTest, a_refused_user_file_fails_the_load_and_changes_nothing_else)
{
    setEveryResource();
    const std::string valid = userLibrary (4, deftest::definition (2000100, "MINE"));
    // Each case spoils one thing in the file: its type, its header, the root tag, the application
    // name, or the XML itself. The definition text stays usable in most of them, so it is the
    // envelope that decides.
    const std::pair<const char*, std::string> cases[] = {
        { "type 3", userLibrary (3, deftest::definition (2000100, "MINE")) },
        { "no header", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BERNOW><LIBRARY>"
                       + deftest::definition (2000100, "MINE") + "</LIBRARY></BERNOW>" },
        { "no type in the header", "<BERNOW><BERNOW_HEADER/><LIBRARY>" + deftest::definition (2000100, "MINE") + "</LIBRARY></BERNOW>" },
        { "not xml", "CustomGenericProtocol 2000100 MINE" },
        { "cut short", valid.substr (0, valid.size() - 30) },
        { "root XML", "<XML><BERNOW_HEADER XML_TYPE=\"4\"/><LIBRARY>" + deftest::definition (2000100, "MINE") + "</LIBRARY></XML>" },
        { "another application", userLibrary (4, deftest::definition (2000100, "MINE"), "OtherConsole") },
    };
    for (const auto& [what, text] : cases)
    {
        // Emptied in each pass, or definitions from the previous load would be reported as
        // duplicates and upset the log comparison.
        manager->XclearDefinitionLibraries();
        const auto file = deftest::writeFile ("ConfigXML/CustomGenericProtocolConf.xml", text);
        juce::MemoryBlock before;
        file.loadFileAsData (before);
        log.clear();

        EXPECT_FALSE (manager->XloadDefinitionLibraries()) << what;
        // The different faults share one message, which names the file but not the reason.
        EXPECT_EQ (log.lines(), std::vector<std::string> {
            deftest::error ("XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:CustomGenericProtocolConf.xml") })
            << what;
        // The user file is read after the resources, so its refusal turns the result to false but
        // leaves what was already loaded in place.
        expectEveryResourceLoaded();
        EXPECT_EQ (manager->XgetDefinition (2000100), nullptr) << what;

        juce::MemoryBlock after;
        file.loadFileAsData (after);
        // The load must not repair, rewrite or truncate a file it refuses, so the bytes are
        // compared before and after.
        EXPECT_EQ (after, before) << what;
    }
}

TEST_F (XDefinitionLibraryManagerTest, an_absent_user_file_is_one_warning_and_a_success)
{
    setEveryResource();
    userFile().getParentDirectory().createDirectory(); // the folder alone is not the file
    EXPECT_TRUE (manager->XloadDefinitionLibraries());
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::warning (userFileWarning) });
    // The load must not create an empty file in place of the missing one.
    EXPECT_FALSE (userFile().exists());
    expectEveryResourceLoaded();
}
