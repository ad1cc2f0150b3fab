/*
 * Checks the Lua driver library mostly through driver files that the tests write into the driver
 * cache and install by path. The outcome is read back through lookups by id, name, description and
 * signature, through the captured log, and through the manager, which works with a Lua library and
 * a device library side by side. Library, manager and log come from the shared fixture, so a test
 * clears the log where earlier steps may have written to it. Order counts at start-up: the
 * libraries are loaded first, then the official list, then the cached files.
 */
#include "LuaTestSupport.h"
#include <gtest/gtest.h>

// Installing driver files, the signature index, the name registers, and the
// manager's driver operations: official list, cache, lookups and marks.
using namespace luatest;

namespace
{
    class XLuaDeviceDriverLibraryTest : public LuaFixture
    {
    protected:
        // Only writes the file and returns its full path; nothing is installed until the caller
        // passes that path to XinstallLuaDriverXML. The id goes to the file alone, so the
        // definitions inside may carry other ids. Writing the same id again replaces the content
        // at the same path. Type 15 is the one the install accepts in these tests.
        juce::String install (int id, const juce::String& definitions, int type = 15)
        {
            return writeCacheFile (id, "<LIBRARY><DRIVER_DEF>" + definitions + "</DRIVER_DEF></LIBRARY>", type).getFullPathName();
        }

        // Built from the data folder setting at each call. The spelling of the file name must
        // match the one the manager opens, or the list tests would write a file nobody reads.
        juce::File officialList() const
        {
            return juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/LuaOfficalDriver.xml");
        }

        // Gives the whole log line with the library's own prefix, so the tests pin the exact text
        // and not just a part of it.
        static std::string lib (const juce::String& text)
        {
            return deftest::error ("XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: " + text);
        }
    };
}

// A refused path returns false and logs exactly one line. The line depends on how far the install
// got: no file behind the path gives the not-found text, an existing file that fails the header
// check gives the type text.
TEST_F (XLuaDeviceDriverLibraryTest, install_failures_log_their_lines)
{
    const auto folder = juce::File (XLuaDeviceDriverDefinition::XgetDriverFolder());
    folder.createDirectory();
    const auto wrongType = install (4000001, driverElement (4000001, "A"), 4);
    // Both elements are left open, so the file exists in the cache but cannot be parsed. It
    // therefore gets the type message and not the not-found one.
    const auto broken = writeCacheFile (4000002, "<LIBRARY><DRIVER_DEF>").getFullPathName();
    // Files that do not parse fail the header check, which comes first.
    const auto notXml = deftest::writeFile ("bad/Lua_4000003.xml", "garbage").getFullPathName();

    struct Case { juce::String path; std::string line; };
    // The folder exists on disk but is not a file, so it counts as not found. The drive-letter
    // path is expected with its file name only, while the first case keeps its full path.
    const Case cases[] = {
        { folder.getChildFile ("Lua_4000009.xml").getFullPathName(), lib ("Driver file not found. Skipping config file : "
                                                                          + folder.getChildFile ("Lua_4000009.xml").getFullPathName()) },
        { folder.getFullPathName(), lib ("Driver file not found. Skipping config file : " + folder.getFullPathName()) },
        { "", lib ("Driver file not found. Skipping config file : ") },
        { "C:\\Drivers\\Lua_9.xml", lib ("Driver file not found. Skipping config file : Lua_9.xml") },
        { wrongType, lib ("invalid XML Type detected in file:" + wrongType) },
        { notXml, lib ("invalid XML Type detected in file:" + notXml) },
        { broken, lib ("invalid XML Type detected in file:" + broken) },
    };
    for (const auto& c : cases)
    {
        // Lines add up over the cases; without this the one-line comparison would fail from the
        // second case on.
        log.clear();
        EXPECT_FALSE (lua().XinstallLuaDriverXML (c.path)) << c.path;
        EXPECT_EQ (log.lines(), std::vector<std::string> { c.line }) << c.path;
    }

}

// A file can install in part and still return false: 4000001 and 4000002 are held afterwards. A
// caller must not read false as "nothing changed".
TEST_F (XLuaDeviceDriverLibraryTest, a_definition_without_id_is_reported_and_the_others_install)
{
    // Two elements have no usable id: one lacks the attribute, the other has "x", which holds no
    // number. They give the two equal lines checked below. 700001 is a proper number but outside
    // the range the Lua library takes, so it gets the other message.
    const auto path = install (4000001, driverElement (4000001, "A") + "<DEFINITION NAME=\"NoId\"/><DEFINITION ID=\"x\" NAME=\"Zero\"/>"
                                            + driverElement (4000002, "B") + driverElement (700001, "Builtin")
                                            + "<DEFINITION ID=\"4000003\"/>");
    EXPECT_FALSE (lua().XinstallLuaDriverXML (path));
    EXPECT_NE (lua().XgetDriverDefinition (4000001), nullptr);
    EXPECT_NE (lua().XgetDriverDefinition (4000002), nullptr);
    EXPECT_EQ (lua().XgetDefinition (700001), nullptr);
    const auto noId = lib ("Cannot obtain proper protocol ID for file : " + path);
    const auto invalid = deftest::error ("XLuaDeviceDriverDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    const auto lines = log.lines();
    // A lower bound, because the test does not fix what the last element, an id without a name,
    // logs. It also keeps the indexing below within the vector.
    ASSERT_GE (lines.size(), 3u);
    EXPECT_EQ (lines[0], noId);
    EXPECT_EQ (lines[1], noId);
    EXPECT_EQ (lines[2], invalid); // the id outside the driver range
}

// Installing a held id again refills the existing object, so a pointer taken before the update
// stays usable. The name, description and signature registers must let go of the old texts in the
// same step.
TEST_F (XLuaDeviceDriverLibraryTest, a_second_install_updates_in_place_and_follows_new_texts)
{
    const auto path = install (4500001, driverElement (4500001, "Old", "SIGN=\"s1\" VERSION=\"1\""));
    ASSERT_TRUE (lua().XinstallLuaDriverXML (path));
    auto* d = lua().XgetDriverDefinition (4500001);
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (lua().XgetDriverIDBySign ("s1"), 4500001);
    EXPECT_TRUE (lua().XhasName ("Old"));
    EXPECT_TRUE (lua().XhasDescription ("About Old"));

    // The returned path is dropped because the same id gives the same path as before; only the
    // content changes.
    install (4500001, "<DEFINITION ID=\"4500001\" NAME=\"New\" DESC=\"Other\" SIGN=\"s2\" VERSION=\"2\"/>");
    log.clear();
    ASSERT_TRUE (lua().XinstallLuaDriverXML (path));
    EXPECT_TRUE (log.lines().empty());
    EXPECT_EQ (lua().XgetDriverDefinition (4500001), d);
    EXPECT_EQ (lua().XgetDefinitionIDList().size(), 1);
    EXPECT_EQ (d->XgetVersion(), "2");
    EXPECT_EQ (lua().XgetDefinition ("New"), d);
    EXPECT_EQ (lua().XgetDefinition ("Old"), nullptr);
    EXPECT_FALSE (lua().XhasName ("Old"));
    EXPECT_TRUE (lua().XhasName ("New"));
    EXPECT_FALSE (lua().XhasDescription ("About Old"));
    EXPECT_TRUE (lua().XhasDescription ("Other"));
    EXPECT_EQ (lua().XgetDriverIDBySign ("s1"), 0);
    EXPECT_EQ (lua().XgetDriverIDBySign ("s2"), 4500001);
    // The file is in the cache, with the driver version in no header: present, differs.
    EXPECT_EQ (d->XgetDriverFilePresent(), 1);
    EXPECT_TRUE (d->XisDriverFileVersionDifferent());
}

TEST_F (XLuaDeviceDriverLibraryTest, the_signature_index_holds_custom_drivers_only)
{
    // The id decides whether a signature is indexed: 4499999 is refused, while 4500002 is accepted
    // below.
    EXPECT_FALSE (lua().XsetSignID (4499999, "official"));
    ASSERT_TRUE (lua().XinstallLuaDriverXML (install (4000001, driverElement (4000001, "Official", "SIGN=\"sig-o\""))));
    // The install itself succeeded; only the index entry is left out. A result of 0 therefore does
    // not tell an official driver from an unknown signature.
    EXPECT_EQ (lua().XgetDriverIDBySign ("sig-o"), 0);

    ASSERT_TRUE (lua().XinstallLuaDriverXML (install (4500002, driverElement (4500002, "Custom", "SIGN=\"sig-c\""))));
    EXPECT_EQ (lua().XgetDriverIDBySign ("sig-c"), 4500002);
    EXPECT_EQ (lua().XgetDriverIDBySign ("unknown"), 0);
    // A signature mapped to an id without definition gives 0.
    EXPECT_TRUE (lua().XsetSignID (4500099, "ghost"));
    EXPECT_EQ (lua().XgetDriverIDBySign ("ghost"), 0);
    // One entry per id: a new signature replaces the old.
    EXPECT_TRUE (lua().XsetSignID (4500002, "sig-c2"));
    EXPECT_EQ (lua().XgetDriverIDBySign ("sig-c"), 0);
    EXPECT_EQ (lua().XgetDriverIDBySign ("sig-c2"), 4500002);
    EXPECT_EQ (manager->XgetLuaDriverIDBySign ("sig-c2"), 4500002);

    // Marked removed, or taken out: 0.
    lua().XgetDriverDefinition (4500002)->XsetRemoved();
    EXPECT_EQ (lua().XgetDriverIDBySign ("sig-c2"), 0);
    ASSERT_TRUE (lua().XinstallLuaDriverXML (install (4500003, driverElement (4500003, "Gone", "SIGN=\"sig-g\""))));
    // Taking a definition out must clear its signature and its name together, or the name would
    // stay blocked for later drivers.
    EXPECT_TRUE (lua().XremoveDefinitionByID (4500003));
    EXPECT_EQ (lua().XgetDriverIDBySign ("sig-g"), 0);
    EXPECT_FALSE (lua().XhasName ("Gone"));
}

TEST_F (XLuaDeviceDriverLibraryTest, the_registers_derive_free_texts_and_empty_on_clear)
{
    ASSERT_TRUE (lua().XinstallLuaDriverXML (install (4000001, driverElement (4000001, "Amp"))));
    // Registered as "Amp" and found as "amp", so the name register ignores case.
    EXPECT_TRUE (lua().XhasName ("amp"));
    // "Amp" is taken, so a number is appended and "Amp-1" comes back. A free text such as "Free"
    // is returned unchanged.
    EXPECT_EQ (lua().XmakeUniqueName ("Amp"), "Amp-1");
    EXPECT_EQ (lua().XmakeUniqueName ("Free"), "Free");
    EXPECT_EQ (lua().XmakeUniqueDescription ("About Amp"), "About Amp-1");
    lua().XclearDefinitions();
    EXPECT_FALSE (lua().XhasName ("Amp"));
    EXPECT_FALSE (lua().XhasDescription ("About Amp"));
}

// Here one parsed element is handed over instead of a file. A second element with a held id
// updates the same object and returns true, even though an error line is logged on the way.
TEST_F (XLuaDeviceDriverLibraryTest, reload_reuses_refuses_and_reports)
{
    auto element = XUtility::XreadXmlText (driverElement (4000001, "R"), "t");
    ASSERT_TRUE (lua().XreloadComponentDefinition (element.get()));
    auto* d = lua().XgetDriverDefinition (4000001);
    auto again = XUtility::XreadXmlText (driverElement (4000001, "R2"), "t");
    ASSERT_TRUE (lua().XreloadComponentDefinition (again.get()));
    EXPECT_EQ (lua().XgetDriverDefinition (4000001), d);
    EXPECT_EQ (lua().XgetDefinition ("R2"), d);
    // The reused definition goes through the add, which refuses its id as held.
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (
        "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=4000001") });
    log.clear();

    // A missing id fails without a log line here, unlike the file install, which reports it. An id
    // outside the driver range does get a line.
    auto noId = XUtility::XreadXmlText ("<DEFINITION NAME=\"X\"/>", "t");
    EXPECT_FALSE (lua().XreloadComponentDefinition (noId.get()));
    EXPECT_TRUE (log.lines().empty());
    auto builtin = XUtility::XreadXmlText (driverElement (701900, "B"), "t");
    EXPECT_FALSE (lua().XreloadComponentDefinition (builtin.get()));
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (
        "XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!") });
}

TEST_F (XLuaDeviceDriverLibraryTest, the_official_list)
{
    officialList().deleteFile();
    // A missing list is logged as an error but still returns true; a list that cannot be parsed
    // returns false.
    EXPECT_TRUE (manager->XloadLuaOfficalDriverListFromFile());
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (
        "XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: File not found") });

    officialList().replaceWithText ("<ROOT><LUA_DRIVER_LIST");
    EXPECT_FALSE (manager->XloadLuaOfficalDriverListFromFile());

    // A device definition already built in, and a list trying to replace it.
    auto builtin = XUtility::XreadXmlText (driverElement (701900, "BUILTIN", "PROCESSOR=\"\""), "t");
    // Goes into the device library first, so that the list below meets an id that is already held
    // there.
    ASSERT_TRUE (dynamic_cast<XDorvanDeviceDefinitionLibrary&> (devices()).XreloadComponentDefinition (builtin.get()));

    // The root's name is free, other elements are passed over, and each LUA_DRIVER_LIST is read.
    // Versions "7" and "8" are met in that order, so the setting ends as "8".
    officialList().replaceWithText ("<ANY><LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"7\">" + driverElement (4000001, "OFF_A", "PROCESSOR=\"\"")
                                    + "<DEFINITION NAME=\"NoId\"/>" + driverElement (701900, "HIJACK", "PROCESSOR=\"\"")
                                    + "</LUA_DRIVER_LIST><OTHER/><LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"8\">"
                                    + driverElement (4000002, "OFF_B", "PROCESSOR=\"\"") + "</LUA_DRIVER_LIST></ANY>");
    log.clear();
    EXPECT_TRUE (manager->XloadLuaOfficalDriverListFromFile());
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().luaDriverListVersion.get(), "8");
    // Each accepted entry lands in both libraries: as a Lua driver and as a device definition.
    for (int id : { 4000001, 4000002 })
    {
        EXPECT_NE (manager->XgetLuaDeviceDriverDefinition (id), nullptr) << id;
        EXPECT_NE (dynamic_cast<XDorvanDeviceDefinition*> (devices().XgetDefinition (id)), nullptr) << id;
    }
    // The Lua library refuses 701900, and the device library must then keep its own definition
    // instead of taking the name HIJACK.
    EXPECT_EQ (devices().XgetDefinition (701900)->XgetName(), "BUILTIN");
    EXPECT_EQ (lua().XgetDefinition (701900), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (
        "XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!") });
}

TEST_F (XLuaDeviceDriverLibraryTest, start_up_loads_the_list_then_the_cache)
{
    officialList().replaceWithText ("<ANY><LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"3\">" + driverElement (4000001, "OFFICIAL", "PROCESSOR=\"\"")
                                    + "</LUA_DRIVER_LIST></ANY>");
    install (4500001, driverElement (4500001, "C1", "PROCESSOR=\"\" SIGN=\"one\""));
    install (4500007, driverElement (4500007, "C7", "PROCESSOR=\"\""));
    const auto broken = writeCacheFile (4500003, "<LIBRARY><DRIVER_DEF>").getFullPathName();

    // The console's order; it looks at none of the two results.
    manager->XloadDefinitionLibraries();
    log.clear();
    EXPECT_TRUE (manager->XloadLuaOfficalDriverListFromFile());
    auto& settings = XSystemSettings::XgetSystemSettings();
    // The settings object is shared by the whole process. The ids are put back before the
    // assertion below, which would otherwise leave the test early with the changed list in place.
    const auto savedIds = settings.luaDriverIds.get();
    // 4500001 stands in the list twice. The copy keeps the first of equal ids and the order,
    // giving 4500001, 4500003, 4500007.
    settings.luaDriverIds.set ({ 4500001, 4500003, 4500001, 4500007 });
    juce::Array<int> ids;
    XSystemSettings::XcopyLuaDriverIds (ids);
    settings.luaDriverIds.set (savedIds);
    ASSERT_EQ (ids, juce::Array<int> ({ 4500001, 4500003, 4500007 }));

    juce::String errors;
    // One broken file makes the result false but does not end the loop: 4500007 comes after
    // 4500003 and is still loaded. Each failure adds one line, ended by a line break, to the error
    // text.
    EXPECT_FALSE (manager->XloadLuaDriverDefinitionCache (ids, errors));
    EXPECT_EQ (errors, "Lua Driver ID : 4500003 Error loading in driver definition cache file : " + broken + "\n");
    for (int id : { 4000001, 4500001, 4500007 })
    {
        EXPECT_NE (manager->XgetLuaDeviceDriverDefinition (id), nullptr) << id;
        EXPECT_NE (devices().XgetDefinition (id), nullptr) << id;
    }
    EXPECT_EQ (manager->XgetHighestLuaDriverID(), 4500007u);
    EXPECT_EQ (manager->XgetLuaDriverIDBySign ("one"), 4500001);
    // Not found by the general lookup.
    EXPECT_EQ (manager->XgetDefinition (4500001), devices().XgetDefinition (4500001));

    juce::String none;
    EXPECT_TRUE (manager->XloadLuaDriverDefinitionCache ({}, none));
    EXPECT_TRUE (none.isEmpty());
}

TEST_F (XLuaDeviceDriverLibraryTest, lookups_marks_and_available_ids)
{
    ASSERT_TRUE (lua().XinstallLuaDriverXML (install (4000003, driverElement (4000003, "C"))));
    ASSERT_TRUE (lua().XinstallLuaDriverXML (install (4000001, driverElement (4000001, "A"))));
    ASSERT_TRUE (lua().XinstallLuaDriverXML (install (4500002, driverElement (4500002, "B"))));
    // Only 4000003 gets a device definition as well, which is what separates the results of the
    // marks below.
    auto device = XUtility::XreadXmlText (driverElement (4000003, "C", "PROCESSOR=\"\""), "t");
    ASSERT_TRUE (dynamic_cast<XDorvanDeviceDefinitionLibrary&> (devices()).XreloadComponentDefinition (device.get()));

    // The 99 shows that the call empties the array before filling it. The ids come back in
    // ascending order although 4000003 was installed first.
    juce::Array<int> ids { 99 };
    manager->XgetAvailableLuaDriverIDs (ids);
    EXPECT_EQ (ids, juce::Array<int> ({ 4000001, 4000003, 4500002 }));

    // False does not mean that nothing happened: the mark on the Lua driver is set all the same.
    // Of the three ids only 4500002 is still listed as available below, so 4000001 has gone along
    // with 4000003.
    EXPECT_FALSE (manager->XmarkLuaDriverRemoved (4000001)); // no device definition
    EXPECT_TRUE (manager->XmarkLuaDriverRemoved (4000003));
    EXPECT_TRUE (devices().XgetDefinition (4000003)->XisRemoved());
    EXPECT_FALSE (manager->XmarkLuaDriverRemoved (4000777));
    manager->XgetAvailableLuaDriverIDs (ids);
    EXPECT_EQ (ids, juce::Array<int> ({ 4500002 }));

    log.clear();
    EXPECT_EQ (manager->XgetLuaDeviceDriverDefinition (4000777), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::warning (
        "XDefinitionLibraryManager->XgetLuaDeviceDriverDefinition: Definition ID not found: 4000777") });
}
