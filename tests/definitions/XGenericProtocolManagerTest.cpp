/*
 * Loads all definition libraries through the shared manager, with the real generic protocol
 * resource and small fixtures in place of the other resources. Each test puts a different user
 * file on disk, or none, and checks the load result, the protocols that remain and the log. The
 * manager is a single instance that outlives a test, so its libraries and the highest custom id
 * are cleared before and after each one.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "GenericProtocolTestSupport.h"
#include <gtest/gtest.h>

using Member = XDefinitionLibraryManager::Member;

namespace
{
    // Logged when there is no user file; the load still succeeds.
    const char* const userFileWarning =
        "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : CustomGenericProtocolConf.xml";

    // The type number goes into the file header. With 4 the tests get their protocols loaded, with
    // 15 the content is refused.
    std::string userLibrary (int type, const std::string& definitions)
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, type);
        out << "\n<LIBRARY>\n" << juce::String (definitions) << "</LIBRARY>\n";
        XUtility::XwriteXMLFileFooter (out);
        return out.toString().toStdString();
    }

    // The manager with the real generic protocol library and its real
    // embedded resource; the other 18 resources are fixtures of one
    // definition each.
    class XGenericProtocolManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (manager, nullptr);
            manager->XclearDefinitionLibraries();
            XGenericProtocolDefinition::XresetHighestCustomID();
            int n = 0;
            for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
                if (step.member != Member::genericProtocol)
                {
                    // Counts only the fixture steps, so they become F1 to F18 with ids 1 to 18 and
                    // the protocol step leaves no gap.
                    ++n;
                    auto text = deftest::libraryText (deftest::definition (n, "F" + std::to_string (n)));
                    // Device definitions of the current family name no processor (the default one is not among these).
                    if (step.member == Member::dorvanDevice)
                        text = juce::String (text).replace ("<DEFINITION ", "<DEFINITION PROCESSOR=\"\" ").toStdString();
                    resources.set (step.resourceName, text);
                }
        }

        void TearDown() override
        {
            manager->XclearDefinitionLibraries();
            XGenericProtocolDefinition::XresetHighestCustomID();
        }

        void expectEveryEmbeddedLibraryLoaded()
        {
            // The names given out in SetUp; one missing name means that one library did not load.
            for (int n = 1; n <= 18; ++n)
                EXPECT_NE (manager->XgetDefinition ("F" + juce::String (n)), nullptr) << n;
            auto& protocols = manager->XgetGenericProtocolLibrary();
            // The ids 2000000 to 2000038 are 39 numbers, and 2000002 is not used, which leaves 38.
            // Customs are subtracted, so the count holds with and without a user file.
            EXPECT_EQ (protocols.XgetDefinitionIDList().size() - customCount(), 38);
            for (int id = 2000000; id <= 2000038; ++id)
                EXPECT_EQ (protocols.XgetDefinition (id) != nullptr, id != 2000002) << id;
        }

        int customCount()
        {
            int count = 0;
            auto& protocols = manager->XgetGenericProtocolLibrary();
            for (int id : protocols.XgetDefinitionIDList())
                if (auto* d = dynamic_cast<XGenericProtocolDefinition*> (protocols.XgetDefinition (id)); d != nullptr && d->XisCustom())
                    ++count;
            return count;
        }

        juce::File userFile() const { return morixtest::testHome().getChildFile ("ConfigXML/CustomGenericProtocolConf.xml"); }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        deftest::LogCapture log;
        deftest::FixtureResources resources;
    };
}

TEST_F (XGenericProtocolManagerTest, the_generic_protocol_member_is_the_protocol_library)
{
    // Both ways must lead to the same object. The cast to the base class gives the two addresses a
    // common type to compare.
    EXPECT_EQ (&manager->XgetLibrary (Member::genericProtocol),
               static_cast<XObjectDefinitionLibrary*> (&manager->XgetGenericProtocolLibrary()));
    ASSERT_TRUE (manager->XloadDefinitionLibraries());
    EXPECT_NE (dynamic_cast<XGenericProtocolDefinition*> (manager->XgetDefinition ("PELCO-D")), nullptr);
    EXPECT_TRUE (manager->XhasGenericProtocolName ("WYRESTORM"));
}

TEST_F (XGenericProtocolManagerTest, a_user_file_whose_second_custom_has_no_id)
{
    const auto file = deftest::writeFile ("ConfigXML/CustomGenericProtocolConf.xml",
                                          userLibrary (4, gptest::customDefinition (2500005, "Kept")
                                                              + "<DEFINITION NAME=\"Lost\" CUSTOM=\"TRUE\"/>"));
    // The result is false for the whole load, yet the embedded libraries and the custom before the
    // broken one stay loaded.
    EXPECT_FALSE (manager->XloadDefinitionLibraries());
    expectEveryEmbeddedLibraryLoaded();
    EXPECT_EQ (customCount(), 1);
    auto* kept = dynamic_cast<XGenericProtocolDefinition*> (manager->XgetDefinition (2500005));
    ASSERT_NE (kept, nullptr);
    EXPECT_TRUE (kept->XisCustom());
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500005u);
    // One fault gives two lines: first the definition reports the missing id, then the library
    // reports the skipped entry.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"),
        deftest::error ("XGenericProtocolDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!") }));
}

TEST_F (XGenericProtocolManagerTest, a_user_file_of_another_type_gives_nothing_and_stays_untouched)
{
    const auto file = deftest::writeFile ("ConfigXML/CustomGenericProtocolConf.xml",
                                          userLibrary (15, gptest::customDefinition (2500005, "Other")));
    // Taken before the load, so any write to the refused file would show in the comparison at the
    // end.
    juce::MemoryBlock before;
    file.loadFileAsData (before);

    EXPECT_FALSE (manager->XloadDefinitionLibraries());
    expectEveryEmbeddedLibraryLoaded();
    EXPECT_EQ (customCount(), 0);
    EXPECT_EQ (manager->XgetDefinition (2500005), nullptr);
    juce::MemoryBlock after;
    file.loadFileAsData (after);
    EXPECT_EQ (after, before);
}

TEST_F (XGenericProtocolManagerTest, the_manager_rewrites_the_user_file_through_the_library)
{
    deftest::writeFile ("ConfigXML/CustomGenericProtocolConf.xml", userLibrary (4, gptest::customDefinition (2500005, "Mine")));
    ASSERT_TRUE (manager->XloadDefinitionLibraries());
    // The removal is followed by a rewrite, and as this was the only custom, the file ends up with
    // an empty library.
    ASSERT_TRUE (manager->XremoveGenericProtocolDefinition (2500005));
    EXPECT_TRUE (manager->XupdateCustomGenericProtocolXML());
    EXPECT_EQ (userFile().loadFileAsString().toStdString(), gptest::fileHeader() + "\n<LIBRARY>\n\n</LIBRARY>\n</BERNOW>");
}

TEST_F (XGenericProtocolManagerTest, with_every_embedded_resource_the_load_succeeds_with_one_warning)
{
    std::vector<std::string> missing;
    for (const auto& step : XDefinitionLibraryManager::XgetLoadSteps())
    {
        int size = 0;
        // SetUp put fixtures over the resources; without this reset the lookup could find those
        // instead of the embedded data.
        XResources::XresetOverride();
        if (XResources::XgetNamedResource (step.resourceName, size) == nullptr)
            missing.push_back (step.resourceName);
    }
    XResources::XresetOverride();
    // The strict check on the log below only makes sense when no embedded library is absent, so
    // the test is skipped otherwise.
    if (! missing.empty())
        GTEST_SKIP() << missing.size() << " embedded libraries are not in yet, the first: " << missing.front();

    EXPECT_TRUE (manager->XloadDefinitionLibraries());
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::warning (userFileWarning) });
}
