/*
 * Checks how a current-family device definition is read from XML and how its library updates
 * definitions already in use. The fixture first registers a small processor library and a one-row
 * model library, because a definition resolves both references while it loads. The field tests
 * build a definition straight from an attribute string, outside any library. The reload and driver
 * tests go through the library and watch what becomes of pointers, names and ids. Log lines
 * accumulate and are compared exactly, so cases that provoke messages are separated by clearing
 * the log.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <functional>

namespace dorvandevicedefinitiontest
{

// Current-family device definitions: fields, resolved processor and model,
// in-place reloads and the install of Lua driver files.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    using D = XDorvanDeviceDefinition;

    class XDorvanDeviceDefinitionTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            manager->XclearDefinitionLibraries();
            // NO_PROCESSOR has to be here, since a row without a PROCESSOR attribute refers to it.
            // The texts are registered before XloadLibraryXML asks for them by name.
            resources.set ("Procs_xml", deftest::libraryText (
                "    <DEFINITION ID=\"610000\" NAME=\"NO_PROCESSOR\" DESC=\"None\"/>\n"
                "    <DEFINITION ID=\"610008\" NAME=\"DORVAN_569_WIDE\" NUM_OF_DSP_CORE=\"2\" MAX_MIPS=\"600000\" MAX_MEM=\"1 2 3 4 5 6 7\" "
                "SAMPLE_RATES=\"0 1 2\" MAX_AUDIO_IO=\"32\" MAX_NETWORK_IO=\"64\"/>\n"));
            resources.set ("Models_xml", deftest::libraryText ("    <DEFINITION ID=\"245001\" NAME=\"DSP-\" BOOT_ID=\"0x5021\"/>\n"));
            ASSERT_TRUE (manager->XgetLibrary (Member::processor).XloadLibraryXML ("Procs_xml"));
            ASSERT_TRUE (manager->XgetLibrary (Member::deviceModel).XloadLibraryXML ("Models_xml"));
        }
        void TearDown() override { manager->XclearDefinitionLibraries(); }

        // Loads one definition without adding it to a library; XloadXML returns the id on success.
        // The parsed element is freed on return, so later getter calls work from what the
        // definition took over while loading. The attribute text is inserted as it stands, so
        // callers escape quotes themselves. The default id 701900 turns up in the expected
        // warnings.
        std::unique_ptr<D> load (const juce::String& attributes, int id = 701900)
        {
            auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"DEV\" " + attributes + "/>", "test");
            auto d = std::make_unique<D>();
            EXPECT_EQ (d->XloadXML (element.get()), id) << attributes;
            return d;
        }

        // A cast to a reference throws std::bad_cast if the manager holds another library type, so
        // the tests need no null check.
        XDorvanDeviceDefinitionLibrary& library()
        {
            return dynamic_cast<XDorvanDeviceDefinitionLibrary&> (manager->XgetLibrary (Member::dorvanDevice));
        }

        // A Lua driver file of the test's HOME holding the given elements.
        juce::File driverFile (const juce::String& name, const juce::String& body, int type = 15)
        {
            // The body may hold several elements side by side, as it is placed between header and
            // footer unchanged. The type goes into the header: 15 is accepted by the driver
            // install, and 4 is refused in a test below.
            juce::MemoryOutputStream out;
            XUtility::XwriteXMLFileHeader (out, type);
            out << "\n" << body << "\n";
            XUtility::XwriteXMLFileFooter (out);
            return deftest::writeFile ("drivers/" + name, out.toString());
        }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        deftest::FixtureResources resources;
        deftest::LogCapture log;
    };

    // std::function wraps a pointer to a getter, so f.get (*d) calls that getter on the given
    // definition. The tables for numbers and texts work the same way.
    struct Flag { const char* attribute; std::function<bool (const D&)> get; };
    const Flag flags[] = {
        { "NETWORK_GPIO_AVAILABLE", &D::XisNetworkGPIOAvailable }, { "CHECK_SCHEMATIC", &D::XisCheckSchematic },
        { "CHECK_MINI", &D::XisCheckMini }, { "CHECK_TOUCH", &D::XisCheckTouch }, { "CHECK_CLOCK", &D::XisCheckClock },
        { "NEED_INIT", &D::XisNeedInit }, { "FIXED_ARCHI", &D::XisFixedArchitecture }, { "FIXED_MODS", &D::XisFixedModules },
        { "HIDE_MIPS", &D::XisHideMIPS }, { "CLEAR_DATA", &D::XcanClearData }, { "EXPORT_DSG", &D::XcanExportDesign },
        { "IMPORT_DSG", &D::XcanImportDesign }, { "FLASH", &D::XcanFlash }, { "MUTE", &D::XcanMute },
        { "SCHEDULER", &D::XcanSchedule }, { "CONTROLLER", &D::XisController }, { "CAN", &D::XhasCAN },
        { "PRESET_TRIGGER", &D::XhasPresetTrigger }, { "FWUPGRADE", &D::XcanUpgradeFirmware },
        { "FPFWUPGRADE", &D::XcanUpgradeFrontPanelFirmware }, { "IOFWUPGRADE", &D::XcanUpgradeIOCardFirmware },
        { "BRELT_RECOVERY", &D::XhasRecoveryModule }, { "SET_NET", &D::XcanSetNetwork }, { "NET_TEST", &D::XcanTestNetwork },
        { "SET_NAME", &D::XcanSetName }, { "SET_PASS", &D::XcanSetPassword }, { "REMOTE_RST", &D::XcanRemoteReset },
        { "DORVAN_CTL", &D::XisDorvanControl },
    };

    struct Number { const char* attribute; std::function<int (const D&)> get; };
    // The test gives these entries the values 1 to 14 in table order and walks the table the same
    // way again to compare them.
    const Number numbers[] = {
        { "NUM_IN", &D::XgetNumIn }, { "NUM_OUT", &D::XgetNumOut }, { "NUM_NET_IN", &D::XgetNumNetIn },
        { "NUM_NET_OUT", &D::XgetNumNetOut }, { "NUM_LOG_IN", &D::XgetNumLogicIn }, { "NUM_LOG_OUT", &D::XgetNumLogicOut },
        { "MAX_HW_MIC_PRE_CHNL", &D::XgetMaxHWMicPreChannels }, { "MAX_HW_LOGIC_OUT_CHNL", &D::XgetMaxHWLogicOutChannels },
        { "MAX_HW_CHNL", &D::XgetMaxHWChannels }, { "MAX_SYS_CHNL", &D::XgetMaxSysChannels }, { "MAX_CPU_CHNL", &D::XgetMaxCPUChannels },
        { "MAX_ANALOG_IN", &D::XgetMaxAnalogIn }, { "MAX_ANALOG_OUT", &D::XgetMaxAnalogOut }, { "MAX_PHANTOM", &D::XgetMaxPhantom },
    };

    struct Text { const char* attribute; std::function<juce::String (const D&)> get; };
    const Text texts[] = {
        { "NETWORK_LOGIC_TYPE", &D::XgetNetworkLogicType }, { "NETWORK_VOLTAGE_TYPE", &D::XgetNetworkVoltageType },
        { "CHILD", &D::XgetChild }, { "HW_PANEL_NAME", &D::XgetHWPanelName }, { "SYS_PANEL_NAME", &D::XgetSysPanelName },
        { "CPU_PANEL_NAME", &D::XgetCPUPanelName }, { "DEVICE_CHILD_DRAG_TYPE", &D::XgetDeviceChildDragType },
        { "EXCLUDE_PROJECT_TYPE", &D::XgetExcludeProjectType },
    };
}

TEST_F (XDorvanDeviceDefinitionTest, every_field_defaults_and_reads)
{
    // A definition without attributes loads silently: the processor falls back to NO_PROCESSOR,
    // and the absent boot id leaves the model null without a warning.
    auto bare = load ("");
    EXPECT_TRUE (log.lines().empty());
    EXPECT_EQ (bare->XgetProcessorName(), "NO_PROCESSOR");
    EXPECT_EQ (bare->XgetProcessorDefinition(), manager->XgetLibrary (Member::processor).XgetDefinition (610000));
    EXPECT_EQ (bare->XgetDeviceModelDefinition(), nullptr);
    EXPECT_TRUE (bare->XgetSeriesModels().isEmpty());
    EXPECT_EQ (bare->XgetFirmwareType(), 0);
    EXPECT_EQ (bare->XgetDSPType(), 0);

    // The loops check each default and also add each attribute to this string, so that one
    // definition can then be loaded with all of them at once.
    juce::String all;
    int value = 1;
    for (const auto& f : flags)
    {
        EXPECT_FALSE (f.get (*bare)) << f.attribute;
        // Only the exact text TRUE is taken as set here; the same word in small letters leaves the
        // flag false.
        EXPECT_FALSE (f.get (*load (juce::String (f.attribute) + "=\"true\""))) << f.attribute;
        all << f.attribute << "=\"TRUE\" ";
    }
    for (const auto& n : numbers)
    {
        EXPECT_EQ (n.get (*bare), 0) << n.attribute;
        // Different values show a getter that reads its neighbour's attribute: NUM_NET_IN, third
        // in the table, must give 3.
        all << n.attribute << "=\"" << value++ << "\" ";
    }
    for (const auto& t : texts)
    {
        EXPECT_TRUE (t.get (*bare).isEmpty()) << t.attribute;
        all << t.attribute << "=\"" << t.attribute << " text\" ";
    }
    auto d = load (all + "DSP_D_TYPE=\"3\"");
    for (const auto& f : flags)
        EXPECT_TRUE (f.get (*d)) << f.attribute;
    value = 1;
    for (const auto& n : numbers)
        EXPECT_EQ (n.get (*d), value++) << n.attribute;
    for (const auto& t : texts)
        EXPECT_EQ (t.get (*d), juce::String (t.attribute) + " text") << t.attribute;
    EXPECT_EQ (d->XgetDSPType(), 3);

    // The count keeps 16 bits, so 70000 wraps to 70000 - 65536 = 4464. No message is logged for
    // it, as the last line of the test confirms.
    EXPECT_EQ (load ("NUM_IN=\"70000\" MAX_PHANTOM=\"65537\"")->XgetNumIn(), 4464);
    // Blanks and tabs separate the models. Two blanks in a row leave an empty entry between them,
    // and a quoted part keeps its inner blank together with its quotes.
    EXPECT_EQ (load ("SERIES_MODEL=\"A  &quot;B C&quot;&#9;D\"")->XgetSeriesModels(), juce::StringArray ({ "A", "", "\"B C\"", "D" }));
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XDorvanDeviceDefinitionTest, firmware_types_compare_exactly)
{
    // Case and trailing blanks count: "Dorvan_xfw" is type 4, while the small-letter form and the
    // one ending in a blank give 0, the same as empty text.
    const std::pair<const char*, int> cases[] = {
        { "Halvorin_img", 1 }, { "Halvorin_zip", 2 }, { "Android_zip", 3 }, { "Dorvan_xfw", 4 },
        { "dorvan_xfw", 0 }, { "Dorvan_xfw ", 0 }, { "", 0 },
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ (load ("FWTYPE=\"" + juce::String (text) + "\"")->XgetFirmwareType(), type) << text;
}

TEST_F (XDorvanDeviceDefinitionTest, processor_and_model_references_with_their_warnings)
{
    auto d = load ("PROCESSOR=\"DORVAN_569_WIDE\" BOOT_ID=\"0x5021\"");
    EXPECT_EQ (d->XgetProcessorDefinition(), manager->XgetLibrary (Member::processor).XgetDefinition (610008));
    EXPECT_EQ (d->XgetDeviceModelDefinition(), manager->XgetDeviceModelDefinitionByBootID (0x5021));
    EXPECT_EQ (d->XgetNumCores(), 2);
    EXPECT_EQ (d->XgetMaxMIPS(), 600000);
    // The seventh MAX_MEM word; the limits read here come from the processor row, not from the
    // device row.
    EXPECT_EQ (d->XgetMaxMem()[6], 7);
    EXPECT_EQ (d->XgetSampleRates().size(), 3);
    EXPECT_EQ (d->XgetMaxAudioIO(), 32);
    EXPECT_EQ (d->XgetMaxNetworkIO(), 64);
    EXPECT_TRUE (log.lines().empty());

    // An empty processor name and a boot id without digits are passed over without a warning. This
    // differs from leaving PROCESSOR out, which gives the NO_PROCESSOR definition and not null.
    auto empty = load ("PROCESSOR=\"\" BOOT_ID=\"0x\"");
    EXPECT_EQ (empty->XgetProcessorDefinition(), nullptr);
    EXPECT_TRUE (log.lines().empty());

    // 0x4001 is 16385, a boot id the fixture's model library lacks. The lines come in load order:
    // the boot id first, then the manager's failed name lookup, then the definition's own warning.
    auto missing = load ("PROCESSOR=\"NO_SUCH\" BOOT_ID=\"0x4001\"");
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::warning ("XDorvanDeviceDefinition->XloadXML: cannot locate BootID for device= 701900 ID=16385"),
        deftest::warning ("XDefinitionLibraryManager->XgetDefinition: Definition Name not found: NO_SUCH"),
        deftest::warning ("XDorvanDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor=NO_SUCH") }));

    // A name of another kind is no processor either.
    log.clear();
    // The name exists as a device model, so the manager finds it and has nothing to report. A
    // single line remains, and the processor stays null because the definition found is of the
    // wrong type.
    auto notProcessor = load ("PROCESSOR=\"DSP-\"");
    EXPECT_EQ (notProcessor->XgetProcessorDefinition(), nullptr);
    EXPECT_EQ (log.lines().size(), 1u);

    // Without a processor: the fixed answers, shared between definitions.
    for (auto* d2 : { empty.get(), missing.get() })
    {
        // Without a processor the core count is 1, unlike the other figures, which are 0 or empty.
        EXPECT_EQ (d2->XgetNumCores(), 1);
        EXPECT_EQ (d2->XgetMaxMIPS(), 0);
        EXPECT_EQ (d2->XgetMaxAudioIO(), 0);
        EXPECT_EQ (d2->XgetMaxNetworkIO(), 0);
        EXPECT_EQ (d2->XgetMaxMem(), XDeviceProcessorDefinition::MemoryWords {});
        EXPECT_TRUE (d2->XgetSampleRates().isEmpty());
    }
    // These getters return references, so they need an object to refer to even without a
    // processor. Equal addresses show that both definitions use the same one.
    EXPECT_EQ (&empty->XgetMaxMem(), &missing->XgetMaxMem());
    EXPECT_EQ (&empty->XgetSampleRates(), &missing->XgetSampleRates());
}

TEST_F (XDorvanDeviceDefinitionTest, reload_reuses_the_definition_and_follows_a_new_name)
{
    auto& lib = library();
    auto first = XUtility::XreadXmlText ("<DEFINITION ID=\"701901\" NAME=\"OLD\" PROCESSOR=\"\"/>", "t");
    // The same call adds a definition whose id the library does not hold yet.
    ASSERT_TRUE (lib.XreloadComponentDefinition (first.get()));
    auto* held = dynamic_cast<D*> (lib.XgetDefinition (701901));
    ASSERT_NE (held, nullptr);
    EXPECT_FALSE (held->XcanFlash());
    EXPECT_TRUE (log.lines().empty());

    auto again = XUtility::XreadXmlText ("<DEFINITION ID=\"701901\" NAME=\"NEW\" FLASH=\"TRUE\" PROCESSOR=\"\"/>", "t");
    // The held object is filled again, not replaced, so pointers kept elsewhere stay valid and see
    // the new values. The call returns true although it logs the duplicate id, and the old name no
    // longer finds the definition.
    ASSERT_TRUE (lib.XreloadComponentDefinition (again.get()));
    EXPECT_TRUE (held->XcanFlash());
    EXPECT_EQ (lib.XgetDefinition (701901), held);
    EXPECT_EQ (lib.XgetDefinition ("NEW"), held);
    EXPECT_EQ (lib.XgetDefinition ("OLD"), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=701901") });

    // A name another definition holds stays with it.
    auto other = XUtility::XreadXmlText ("<DEFINITION ID=\"701902\" NAME=\"TAKEN\" PROCESSOR=\"\"/>", "t");
    ASSERT_TRUE (lib.XreloadComponentDefinition (other.get()));
    log.clear();
    auto clash = XUtility::XreadXmlText ("<DEFINITION ID=\"701901\" NAME=\"TAKEN\" PROCESSOR=\"\"/>", "t");
    // The reload succeeds but cannot take over the name. TAKEN stays with 701902 and the former
    // name NEW is gone, so 701901 is found under neither of them.
    ASSERT_TRUE (lib.XreloadComponentDefinition (clash.get()));
    EXPECT_EQ (lib.XgetDefinition ("TAKEN")->XgetID(), 701902);
    EXPECT_EQ (lib.XgetDefinition ("NEW"), nullptr);
    EXPECT_EQ (log.lines().back(), deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=TAKEN"));

    log.clear();
    // Id 0 counts as no id, and the refusal leaves no log line.
    auto noId = XUtility::XreadXmlText ("<DEFINITION ID=\"0\" NAME=\"Z\"/>", "t");
    EXPECT_FALSE (lib.XreloadComponentDefinition (noId.get()));
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XDorvanDeviceDefinitionTest, reinstall_refuses_what_is_no_driver_file)
{
    auto& lib = library();
    const auto folder = morixtest::testHome().getChildFile ("drivers");
    folder.createDirectory();
    // The header has the accepted type 15 but sits under a root of another name, which is enough
    // for the file to be refused.
    const auto bernowRootOther = deftest::writeFile ("drivers/other.xml", "<OTHER><BERNOW_HEADER XML_TYPE=\"15\"/></OTHER>");

    struct Case { juce::String path; std::string line; };
    // An empty path, a missing file and a folder all count as not found, while a wrong type or
    // root is reported under the other method name, XinstallLuaDriverDeviceXML. The messages give
    // just the last part of the path, and backslashes separate parts too: the path ending in
    // \Lua_9.xml is reported as Lua_9.xml.
    const Case cases[] = {
        { "", "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : " },
        { folder.getChildFile ("missing.xml").getFullPathName(),
          "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : missing.xml" },
        { folder.getFullPathName(), "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : drivers" },
        { driverFile ("Lua_4.xml", "<LIBRARY/>", 4).getFullPathName(),
          "XDorvanDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: invalid XML Type detected in file:Lua_4.xml" },
        { bernowRootOther.getFullPathName(), "XDorvanDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: invalid XML Type detected in file:other.xml" },
        { "C:\\Drivers\\Lua_9.xml", "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : Lua_9.xml" },
    };
    for (const auto& c : cases)
    {
        log.clear();
        EXPECT_FALSE (lib.XreInstallLuaDriverDeviceXML (c.path)) << c.path;
        EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (c.line) }) << c.path;
    }
    // None of the refused files may leave a definition behind.
    EXPECT_TRUE (lib.XgetDefinitionIDList().isEmpty());
}

TEST_F (XDorvanDeviceDefinitionTest, reinstall_walks_the_driver_definitions)
{
    auto& lib = library();
    // Element names match without regard to case, as library and Definition show. Each DRIVER_DEF
    // inside the LIBRARY is walked and other elements in it are skipped. A DRIVER_DEF beside the
    // LIBRARY is ignored, so ids 5 and 4000003 are not added.
    auto ok = driverFile ("Lua_4000001.xml",
        "<library><DRIVER_DEF><Definition ID=\"4000001\" NAME=\"LUA_A\" PROCESSOR=\"\"/><OTHER ID=\"5\"/></DRIVER_DEF>"
        "<DRIVER_DEF><DEFINITION ID=\"4000002\" NAME=\"LUA_B\" PROCESSOR=\"\" FLASH=\"TRUE\"/></DRIVER_DEF></library>"
        "<DRIVER_DEF><DEFINITION ID=\"4000003\" NAME=\"OUTSIDE\"/></DRIVER_DEF>");
    EXPECT_TRUE (lib.XreInstallLuaDriverDeviceXML (ok.getFullPathName()));
    EXPECT_TRUE (log.lines().empty());
    EXPECT_NE (lib.XgetDefinition ("LUA_A"), nullptr);
    auto* b = dynamic_cast<D*> (lib.XgetDefinition (4000002));
    ASSERT_NE (b, nullptr);
    EXPECT_TRUE (b->XcanFlash());
    EXPECT_EQ (lib.XgetDefinition (4000003), nullptr);
    EXPECT_EQ (lib.XgetDefinition (5), nullptr);

    // An id already held is loaded again in place, under its new name.
    auto update = driverFile ("Lua_4000002.xml",
        "<LIBRARY><DRIVER_DEF><DEFINITION ID=\"4000002\" NAME=\"LUA_B2\" PROCESSOR=\"\"/></DRIVER_DEF></LIBRARY>");
    EXPECT_TRUE (lib.XreInstallLuaDriverDeviceXML (update.getFullPathName()));
    EXPECT_EQ (lib.XgetDefinition (4000002), b);
    // The new row leaves FLASH out, and the flag returns to its default instead of keeping the
    // earlier TRUE. Unlike a direct XreloadComponentDefinition on a held id, this path logs no
    // duplicate line.
    EXPECT_FALSE (b->XcanFlash());
    EXPECT_EQ (lib.XgetDefinition ("LUA_B2"), b);
    EXPECT_EQ (lib.XgetDefinition ("LUA_B"), nullptr);
    EXPECT_TRUE (log.lines().empty());

    // A second definition without an id: the first stays installed.
    auto half = driverFile ("Lua_4000010.xml",
        "<LIBRARY><DRIVER_DEF><DEFINITION ID=\"4000010\" NAME=\"LUA_C\" PROCESSOR=\"\"/><DEFINITION NAME=\"LUA_D\"/>"
        "<DEFINITION ID=\"4000011\" NAME=\"LUA_E\" PROCESSOR=\"\"/></DRIVER_DEF></LIBRARY>");
    // Definitions are installed one after another and not taken back on failure. 4000010 is
    // already in place when the row without an id ends the walk, and 4000011 behind it is not
    // reached.
    EXPECT_FALSE (lib.XreInstallLuaDriverDeviceXML (half.getFullPathName()));
    EXPECT_NE (lib.XgetDefinition (4000010), nullptr);
    EXPECT_EQ (lib.XgetDefinition (4000011), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error (
        "XDorvanDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot obtain proper protocol ID for file : Lua_4000010.xml") });
}

} // namespace dorvandevicedefinitiontest
