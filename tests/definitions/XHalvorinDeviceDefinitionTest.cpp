/*
 * Reads single XML elements into device definitions and compares every getter with what was
 * written. Tables pair each attribute with its getter, so the same loops check the defaults and
 * the written values. Boot ids are resolved through the manager's device model library, which is
 * why the fixture loads one model before each test and clears the libraries afterwards. The last
 * test goes through the device library itself to show what a broken element does to the rest of a
 * load.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <functional>

namespace halvorindevicedefinitiontest
{

// Older-family device definitions: defaults, keywords, limits and the boot id.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    using H = XHalvorinDeviceDefinition;

    class XHalvorinDeviceDefinitionTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            manager->XclearDefinitionLibraries();
            // The only model known to these tests. A definition with boot id 0x2034 finds it, and
            // a definition with another boot id finds none.
            resources.set ("Models_xml", deftest::libraryText ("    <DEFINITION ID=\"240020\" NAME=\"HV-\" BOOT_ID=\"0x2034\"/>\n"));
            ASSERT_TRUE (manager->XgetLibrary (Member::deviceModel).XloadLibraryXML ("Models_xml"));
        }
        void TearDown() override { manager->XclearDefinitionLibraries(); }

        std::unique_ptr<H> load (const juce::String& attributes, const juce::String& children = {})
        {
            // Wraps the given attributes in an element with a fixed id. XloadXML returns the id it
            // read, so 200500 means that the element was accepted. The element is gone once this
            // helper returns, and the getters are called after that.
            auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"200500\" " + attributes + ">" + children + "</DEFINITION>", "test");
            auto d = std::make_unique<H>();
            EXPECT_EQ (d->XloadXML (element.get()), 200500) << attributes;
            return d;
        }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        deftest::FixtureResources resources;
        deftest::LogCapture log;
    };

    // The std::function wraps a pointer to a const getter, so a loop can call it on any
    // definition.
    struct Flag { const char* attribute; std::function<bool (const H&)> get; };
    // A new flag attribute needs only a row here to be covered by both the default test and the
    // written-value test.
    const Flag flags[] = {
        { "CHECK_SCHEMATIC", &H::XisCheckSchematic }, { "CHECK_MINI", &H::XisCheckMini }, { "CHECK_TOUCH", &H::XisCheckTouch },
        { "CHECK_CLOCK", &H::XisCheckClock }, { "NEED_INIT", &H::XisNeedInit }, { "DANTE", &H::XisDante },
        { "FIXED_ARCHI", &H::XisFixedArchitecture }, { "FIXED_MODS", &H::XisFixedModules }, { "HIDE_MIPS", &H::XisHideMIPS },
        { "CLEAR_DATA", &H::XcanClearData }, { "EXPORT_DSG", &H::XcanExportDesign }, { "IMPORT_DSG", &H::XcanImportDesign },
        { "FLASH", &H::XcanFlash }, { "MUTE", &H::XcanMute }, { "FWUPGRADE", &H::XcanUpgradeFirmware },
        { "FPFWUPGRADE", &H::XcanUpgradeFrontPanelFirmware }, { "IOFWUPGRADE", &H::XcanUpgradeIOCardFirmware },
        { "SET_NET", &H::XcanSetNetwork }, { "NET_TEST", &H::XcanTestNetwork }, { "SET_NAME", &H::XcanSetName },
        { "SET_PASS", &H::XcanSetPassword }, { "REMOTE_RST", &H::XcanRemoteReset }, { "DORVAN_CTL", &H::XisDorvanControl },
        { "CONF_MAP", &H::XisConfMap }, { "CTL_MAP", &H::XisCtlMap },
    };

    struct Number { const char* attribute; std::function<int (const H&)> get; };
    // The position gives the test value: NUM_IN is written as 1, NUM_OUT as 2 and so on up to
    // DSP_D_TYPE as 22.
    const Number numbers[] = {
        { "NUM_IN", &H::XgetNumIn }, { "NUM_OUT", &H::XgetNumOut }, { "NUM_NET_IN", &H::XgetNumNetIn }, { "NUM_NET_OUT", &H::XgetNumNetOut },
        { "NUM_LOG_IN", &H::XgetNumLogicIn }, { "NUM_LOG_OUT", &H::XgetNumLogicOut }, { "MAX_MIPS", &H::XgetMaxMIPS },
        { "MAX_IO", &H::XgetMaxIO }, { "MAX_NETWORK_IO", &H::XgetMaxNetworkIO }, { "MAX_RESERVED_IO", &H::XgetMaxReservedIO },
        { "MAX_LOGIC_IO", &H::XgetMaxLogicIO }, { "HW_MOD_ID", &H::XgetHWModuleID }, { "MAX_HW_CHNL", &H::XgetMaxHWChannels },
        { "HW_MOD_DEF", &H::XgetHWModuleDefinitionID }, { "SYS_MOD_ID", &H::XgetSysModuleID }, { "MAX_SYS_CHNL", &H::XgetMaxSysChannels },
        { "SYS_MOD_DEF", &H::XgetSysModuleDefinitionID }, { "CPU_MOD_ID", &H::XgetCPUModuleID }, { "MAX_CPU_CHNL", &H::XgetMaxCPUChannels },
        { "CPU_MOD_DEF", &H::XgetCPUModuleDefinitionID }, { "CTL_DRIVER_TYPE", &H::XgetCtlDriverType }, { "DSP_D_TYPE", &H::XgetDSPType },
    };

    struct Text { const char* attribute; std::function<juce::String (const H&)> get; };
    const Text texts[] = {
        { "PHYSICAL_MODEL", &H::XgetPhysicalModel }, { "CHILD", &H::XgetChild }, { "HW_PANEL_NAME", &H::XgetHWPanelName },
        { "SYS_PANEL_NAME", &H::XgetSysPanelName }, { "CPU_PANEL_NAME", &H::XgetCPUPanelName },
        { "DEVICE_CHILD_DRAG_TYPE", &H::XgetDeviceChildDragType }, { "BASE_NAME", &H::XgetBaseName },
    };
}

TEST_F (XHalvorinDeviceDefinitionTest, only_an_id_gives_the_defaults)
{
    auto d = load ("");
    EXPECT_EQ (d->XgetProcessorName(), "NO_PROCESSOR");
    // An absent control protocol reads as 9999999, unlike the other numbers, which start at 0.
    EXPECT_EQ (d->XgetCtlProtocolID(), 9999999);
    EXPECT_EQ (d->XgetCompileType(), 0);
    EXPECT_EQ (d->XgetFirmwareType(), 0);
    EXPECT_EQ (d->XgetBootID(), 0);
    for (const auto& f : flags)
        EXPECT_FALSE (f.get (*d)) << f.attribute;
    for (const auto& n : numbers)
        EXPECT_EQ (n.get (*d), 0) << n.attribute;
    for (const auto& t : texts)
        EXPECT_TRUE (t.get (*d).isEmpty()) << t.attribute;
    EXPECT_EQ (d->XgetMaxMem(), XDeviceProcessorDefinition::MemoryWords {});
    // Without rates the list is not empty but holds a single 0.
    EXPECT_EQ (d->XgetSampleRates(), juce::Array<int> { 0 });
    EXPECT_EQ (d->XgetDeviceModelDefinition(), nullptr);
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XHalvorinDeviceDefinitionTest, every_field_reads_as_written)
{
    juce::String all;
    // Each number gets a value of its own, so two getters that read each other's attribute would
    // be noticed.
    int value = 1;
    for (const auto& f : flags)
        all << f.attribute << "=\"TRUE\" ";
    for (const auto& n : numbers)
        all << n.attribute << "=\"" << value++ << "\" ";
    for (const auto& t : texts)
        all << t.attribute << "=\"" << t.attribute << " text\" ";
    auto d = load (all + "PROCESSOR=\"HALVORIN_469\" CTL_PCOL=\"2000001\" COMPILE_TYPE=\"HALVORIN_SITE_MANAGER\" FWTYPE=\"Android_zip\"");
    for (const auto& f : flags)
        EXPECT_TRUE (f.get (*d)) << f.attribute;
    // Starts again at 1 and walks the table in the same order as the writing loop; the two must
    // stay in step.
    value = 1;
    for (const auto& n : numbers)
        EXPECT_EQ (n.get (*d), value++) << n.attribute;
    for (const auto& t : texts)
        EXPECT_EQ (t.get (*d), juce::String (t.attribute) + " text") << t.attribute;
    EXPECT_EQ (d->XgetProcessorName(), "HALVORIN_469");
    EXPECT_EQ (d->XgetCtlProtocolID(), 2000001);
    EXPECT_EQ (d->XgetCompileType(), 5);
    EXPECT_EQ (d->XgetFirmwareType(), 3);

    auto limits = load ("MAX_DM=\"43520\" MAX_PM=\"28000\" MAX_EM=\"8388608\" NUM_IN=\"70000\"");
    // The three limits land at positions 0, 2 and 6 of the memory words, and the ones not given
    // stay 0.
    EXPECT_EQ (limits->XgetMaxMem(), (XDeviceProcessorDefinition::MemoryWords { 43520, 0, 28000, 0, 0, 0, 8388608 }));
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    EXPECT_EQ (limits->XgetNumIn(), 4464);
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XHalvorinDeviceDefinitionTest, keywords_flags_and_boot_ids)
{
    // Keywords must match exactly. Lower case, a trailing space and an empty text all give 0, the
    // same as no attribute.
    const std::pair<const char*, int> compileTypes[] = {
        { "HALVORIN_DSP", 1 }, { "HALVORIN_TOUCH", 2 }, { "HALVORIN_MINI", 3 }, { "HALVORIN_PC", 4 }, { "HALVORIN_SITE_MANAGER", 5 },
        { "DORVAN_CONTROL", 6 }, { "DORVAN_DSP", 7 }, { "halvorin_dsp", 0 }, { "HALVORIN_DSP ", 0 }, { "", 0 },
    };
    for (const auto& [text, type] : compileTypes)
        EXPECT_EQ (load ("COMPILE_TYPE=\"" + juce::String (text) + "\"")->XgetCompileType(), type) << text;
    EXPECT_TRUE (load ("COMPILE_TYPE=\"HALVORIN_DSP\"")->XisHalvorinDSP());

    // A repeated attribute reads as its first occurrence.
    auto repeated = load ("NUM_IN=\"4\" NUM_IN=\"8\" MUTE=\"FALSE\" MUTE=\"TRUE\"");
    EXPECT_EQ (repeated->XgetNumIn(), 4);
    EXPECT_FALSE (repeated->XcanMute());

    // Only the exact text TRUE switches a flag on; other spellings read as false and log nothing.
    for (const char* mute : { "True", "FLASE", "true", "" })
        EXPECT_FALSE (load ("MUTE=\"" + juce::String (mute) + "\"")->XcanMute()) << mute;

    // The text is read as hexadecimal with or without the prefix, so both forms give 0x2034, which
    // is 8244.
    for (const char* boot : { "0x2034", "2034" })
    {
        auto d = load ("BOOT_ID=\"" + juce::String (boot) + "\"");
        EXPECT_EQ (d->XgetBootID(), 0x2034);
        EXPECT_EQ (d->XgetDeviceModelDefinition(), manager->XgetDeviceModelDefinitionByBootID (0x2034));
        // Needed next to the comparison above, which two null pointers would pass as well.
        EXPECT_NE (d->XgetDeviceModelDefinition(), nullptr);
    }
    EXPECT_TRUE (log.lines().empty());

    auto missing = load ("BOOT_ID=\"0x12345\"");
    // Cut to 16 bits, 0x12345 becomes 0x2345. The warning prints that in decimal: 9029.
    EXPECT_EQ (missing->XgetBootID(), 0x2345);
    // An unknown model is only a warning: load has already checked that the definition was
    // accepted with its id.
    EXPECT_EQ (missing->XgetDeviceModelDefinition(), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::warning ("XHalvorinDeviceDefinition->XloadXML: cannot locate BootID for device= 200500 ID=9029") });
}

TEST_F (XHalvorinDeviceDefinitionTest, an_invalid_element_stops_the_library)
{
    // The element without an id stands between two good ones, so the test can tell what happens
    // before the fault from what happens after it.
    resources.set ("Old_xml", deftest::libraryText ("    <DEFINITION ID=\"200001\" NAME=\"OLD_A\"/>\n    <DEFINITION NAME=\"OLD_B\"/>\n"
                                                    "    <DEFINITION ID=\"200002\" NAME=\"OLD_C\"/>\n"));
    auto& library = manager->XgetLibrary (Member::halvorinDevice);
    EXPECT_FALSE (library.XloadLibraryXML ("Old_xml"));
    EXPECT_EQ (log.lines().back(),
               deftest::error ("XHalvorinDeviceDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
    // What was loaded before the fault stays in the library, but loading stops there and 200002 is
    // never reached.
    EXPECT_NE (library.XgetDefinition (200001), nullptr);
    EXPECT_EQ (library.XgetDefinition (200002), nullptr);
}

} // namespace halvorindevicedefinitiontest
