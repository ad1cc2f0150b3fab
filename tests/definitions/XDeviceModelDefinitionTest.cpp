/*
 * Checks how a device model definition reads its attributes, and how its library indexes models by
 * boot id. The plain tests build one definition from an attribute string through load and read it
 * back with the getters. The fixture tests load a small library through the manager's own device
 * model library, then query both the library and the manager, which must agree. Since the manager
 * is shared by the whole process, the fixture empties it after each test.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceModelDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

namespace devicemodeldefinitiontest
{

// Device model definitions, the boot id index and the embedded models.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    // Wraps the attributes in an element with a fixed id and name, so callers must not pass ID or
    // NAME again. The element is destroyed on return, so the getters can use just what XloadXML
    // took over. EXPECT is used because a fatal ASSERT cannot sit in a function that returns a
    // value.
    std::unique_ptr<XDeviceModelDefinition> load (const juce::String& attributes)
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"240900\" NAME=\"M-\" " + attributes + "/>", "test");
        auto d = std::make_unique<XDeviceModelDefinition>();
        EXPECT_EQ (d->XloadXML (element.get()), 240900) << attributes;
        return d;
    }

    std::vector<std::string> namesOf (const juce::StringArray& a)
    {
        std::vector<std::string> v;
        for (auto& s : a)
            v.push_back (s.toStdString());
        return v;
    }

    // TearDown runs before the members are destroyed, so the log capture and the fixture resources
    // still exist while the manager is cleared.
    class XDeviceModelLibraryTest : public testing::Test
    {
    protected:
        void TearDown() override { manager->XclearDefinitionLibraries(); }
        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        deftest::LogCapture log;
        deftest::FixtureResources resources;
    };
}

TEST (XDeviceModelDefinition, model_names_in_attribute_order_skipping_absent_and_empty_ones)
{
    // The result follows the attribute number, not the place in the text: T_16 is written before
    // T_2, yet B comes before P. T_17 is past the last number read, an empty value leaves no gap
    // in the list, and of two T_1 attributes the first wins.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { "T_1=\"A\" T_3=\"C\"", { "A", "C" } },
        { "T_1=\"A\" T_2=\"\" T_3=\"C\"", { "A", "C" } },
        { "T_1=\"A\" T_1=\"B\"", { "A" } },
        { "T_16=\"P\" T_17=\"Q\" T_2=\"B\"", { "B", "P" } },
        { "", {} },
    };
    for (const auto& [attributes, names] : cases)
        EXPECT_EQ (namesOf (load (attributes)->XgetModelNameList()), names) << attributes;

    // The list handed out is the caller's own.
    auto d = load ("T_1=\"A\"");
    // Adding to the returned list must not change the definition, whose own list still has one
    // name afterwards.
    auto copy = d->XgetModelNameList();
    copy.add ("mine");
    EXPECT_EQ (d->XgetModelNameList().size(), 1);
}

TEST (XDeviceModelDefinition, numbers_versions_and_the_card_table)
{
    // The boot id is read as hex and cut to sixteen bits, so 0x12345 becomes 0x2345. An empty
    // PROXY_ID gives 0, and the firmware versions stay text, with their separators untouched.
    auto d = load ("BOOT_ID=\"0x12345\" PROXY_ID=\"\" NV_GUI=\"400002\" CPU_FW=\"5_4_1\" ANALOG_FW=\"255:255\" PANEL_FW=\"2\" "
                   "IO_BOARD_T_0=\"0\" IO_BOARD_T_5=\"600121\" IO_BOARD_T_23=\"600100\"");
    EXPECT_EQ (d->XgetBootID(), 0x2345);
    EXPECT_EQ (d->XgetProxyID(), 0);
    EXPECT_EQ (d->XgetNVGUIID(), 400002);
    EXPECT_EQ (d->XgetCPUFirmwareVersion(), "5_4_1");
    EXPECT_EQ (d->XgetAnalogFirmwareVersion(), "255:255");
    EXPECT_EQ (d->XgetPanelFirmwareVersion(), "2");
    // Codes outside the table must give 0 instead of reading past it. IO_BOARD_T_23 has a non-zero
    // id in the element but still reads 0, so code 23 counts as outside, as do -2, -1 and 24.
    for (int code = -2; code <= 24; ++code)
        EXPECT_EQ (d->XgetIOBoardID (code), code == 5 ? 600121 : 0) << code;
    EXPECT_EQ (d->XgetIOBoardID (std::numeric_limits<int>::min()), 0);
    // The 0x prefix is optional: 2034 is still taken as hex, not as decimal.
    EXPECT_EQ (load ("BOOT_ID=\"2034\"")->XgetBootID(), 0x2034);
}

TEST_F (XDeviceModelLibraryTest, boot_id_index_keeps_the_first_model_and_logs_the_second)
{
    // A and B share a boot id once parsed, since 2020 and 0x2020 both mean 8224, the decimal
    // number in the log line. C has no boot id and D repeats the id of A.
    resources.set ("Models_xml", deftest::libraryText (
        "    <DEFINITION ID=\"1\" NAME=\"A\" BOOT_ID=\"0x2020\"/>\n"
        "    <DEFINITION ID=\"2\" NAME=\"B\" BOOT_ID=\"2020\"/>\n"
        "    <DEFINITION ID=\"3\" NAME=\"C\"/>\n"
        "    <DEFINITION ID=\"1\" NAME=\"D\" BOOT_ID=\"0x3000\"/>\n"));
    auto& library = manager->XgetLibrary (Member::deviceModel);
    // Duplicates are logged but do not fail the load, which still returns true.
    ASSERT_TRUE (library.XloadLibraryXML ("Models_xml"));
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID=8224"),
        deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=1") }));

    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0x2020), library.XgetDefinition (1));
    // B loses just its place in the boot id index; it can still be found by id and by name.
    EXPECT_NE (library.XgetDefinition (2), nullptr);
    EXPECT_EQ (library.XgetDefinition ("B"), library.XgetDefinition (2));
    // A model without BOOT_ID is indexed under 0, so looking up 0 finds C instead of missing.
    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0), library.XgetDefinition (3));
    // The refused duplicate id took no boot id with it.
    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0x3000), nullptr);

    log.clear();
    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0x7777), nullptr);
    EXPECT_TRUE (log.lines().empty());

    // Clearing must empty the boot id index along with the definitions, or the lookups below would
    // return pointers to models that are gone.
    library.XclearDefinitions();
    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0x2020), nullptr);
    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0), nullptr);
}

TEST_F (XDeviceModelLibraryTest, an_element_without_id_stops_the_load)
{
    resources.set ("Models_xml", deftest::libraryText ("    <DEFINITION NAME=\"A\" BOOT_ID=\"0x2020\"/>\n"
                                                       "    <DEFINITION ID=\"2\" NAME=\"B\"/>\n"));
    auto& library = manager->XgetLibrary (Member::deviceModel);
    // Unlike a duplicate, a missing id makes the load return false and ends it there: the valid
    // model B after it is not added, so the id list stays empty.
    EXPECT_FALSE (library.XloadLibraryXML ("Models_xml"));
    EXPECT_EQ (log.lines().back(),
               deftest::error ("XDeviceModelDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
    EXPECT_TRUE (library.XgetDefinitionIDList().isEmpty());
    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0x2020), nullptr);
}

} // namespace devicemodeldefinitiontest
