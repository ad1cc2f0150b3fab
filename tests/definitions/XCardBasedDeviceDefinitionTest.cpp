/*
 * Builds device definitions from short attribute strings and checks the cards that slots and the
 * Dante position offer in three rate modes, then the written attributes, copies and custom
 * defaults. Card names are resolved while a definition loads, so the fixture first fills two
 * libraries of the shared manager with small rows. The manager is a singleton and is therefore
 * cleared before and after each test. Helpers join the parallel lists of the getters into Choice
 * values, and the captured log shows how often a name was looked up in vain.
 */
#include "definitions/XCardBasedDeviceDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

// Card-based device definitions: slot and Dante choices per rate mode, the
// hard-coded card list, the writer, the copy and the user defaults.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    class CardBased : public XCardBasedDeviceDefinition {};

    // One entry of a choice list. The id comes from the token's position in the attribute and not
    // from its place in the filtered list: the first token has 2, the next 3, and so on, even when
    // some are left out. Id 1 belongs to "None" or to a fixed card.
    struct Choice
    {
        std::string name;
        int itemId;
        std::string text;
        bool operator== (const Choice& o) const { return name == o.name && itemId == o.itemId && text == o.text; }
    };
    // Lets GoogleTest print readable entries when two lists differ.
    std::ostream& operator<< (std::ostream& s, const Choice& c) { return s << "(" << c.name << ", " << c.itemId << ", " << c.text << ")"; }

    const Choice none { "", 1, "None" };

    // The three lists must be equally long. A difference is reported but does not stop the loop,
    // in which JUCE arrays give an empty text or 0 beyond their end.
    std::vector<Choice> choices (const juce::StringArray& names, const juce::StringArray& texts, const juce::Array<int>& ids)
    {
        EXPECT_EQ (names.size(), texts.size());
        EXPECT_EQ (names.size(), ids.size());
        std::vector<Choice> result;
        for (int i = 0; i < names.size(); ++i)
            result.push_back ({ names[i].toStdString(), ids[i], texts[i].toStdString() });
        return result;
    }

    std::vector<Choice> slot (const XCardBasedDeviceDefinition& d, int s, int mode)
    {
        return choices (d.XgetSlotCardNames (s, mode), d.XgetSlotCardTexts (s, mode), d.XgetSlotCardItemIDs (s, mode));
    }

    std::vector<Choice> dante (const XCardBasedDeviceDefinition& d, int mode)
    {
        return choices (d.XgetDanteCardNames (mode), d.XgetDanteCardTexts (mode), d.XgetDanteCardItemIDs (mode));
    }

    // The complete log line for an unknown name, so that tests can count exact matches.
    std::string missLine (const char* name)
    {
        return deftest::warning (juce::String ("XDefinitionLibraryManager->XgetDefinition: Definition Name not found: ") + name);
    }

    class XCardBasedDeviceDefinitionTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            manager->XclearDefinitionLibraries();
            // SUPPORT_RATE 0, 1 or 2 ties a card to that mode. CARD_Z has no rate and is offered
            // in each mode, while CARD_R3 with rate 3 is offered in none.
            resources.set ("Cards_xml", deftest::libraryText (
                "    <DEFINITION ID=\"1\" NAME=\"CARD_X\" DESC=\"X card\" SUPPORT_RATE=\"1\"/>\n"
                "    <DEFINITION ID=\"2\" NAME=\"CARD_Z\" DESC=\"Z card\"/>\n"
                "    <DEFINITION ID=\"3\" NAME=\"CARD_R3\" DESC=\"Rate 3 card\" SUPPORT_RATE=\"3\"/>\n"
                "    <DEFINITION ID=\"4\" NAME=\"CARD_D48\" DESC=\"Dante 48\" SUPPORT_RATE=\"0\"/>\n"
                "    <DEFINITION ID=\"5\" NAME=\"CARD_D96\" DESC=\"Dante 96\" SUPPORT_RATE=\"1\"/>\n"
                "    <DEFINITION ID=\"6\" NAME=\"CARD_FIX\" DESC=\"Fixed card\" SUPPORT_RATE=\"2\"/>\n"));
            // Lives in the processor library, so the manager finds the name but what it finds is
            // not an IO card.
            resources.set ("Procs_xml", deftest::libraryText ("    <DEFINITION ID=\"7\" NAME=\"NOT_A_CARD\" DESC=\"Processor\"/>\n"));
            // The resource has to be registered before this, as the library is loaded by the
            // resource's name.
            ASSERT_TRUE (manager->XgetLibrary (Member::ioBoard).XloadLibraryXML ("Cards_xml"));
            ASSERT_TRUE (manager->XgetLibrary (Member::processor).XloadLibraryXML ("Procs_xml"));
        }
        void TearDown() override { manager->XclearDefinitionLibraries(); }

        // The attributes go into the element as they stand, so special characters must arrive
        // escaped. The parsed element is gone when this returns, while the definition lives on
        // with the caller.
        std::unique_ptr<CardBased> load (const juce::String& attributes, int id = 701900)
        {
            auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"DEV\" " + attributes + "/>", "test");
            auto d = std::make_unique<CardBased>();
            EXPECT_EQ (d->XloadXML (element.get()), id) << attributes;
            return d;
        }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        deftest::FixtureResources resources;
        // Built before SetUp runs, so it also hears the loading of the two libraries; an empty log
        // in a test covers that as well.
        deftest::LogCapture log;
    };
}

TEST_F (XCardBasedDeviceDefinitionTest, boot_id_flags_and_control_defaults)
{
    // The text is hex with or without the prefix, so "5021" is not read as decimal. Only the low
    // 16 bits remain, 0x12345 giving 0x2345, and characters that are no hex digits are passed
    // over: Z4-0g01 leaves 4001.
    const std::pair<const char*, int> bootIds[] = {
        { "BOOT_ID=\"0x5021\"", 0x5021 }, { "BOOT_ID=\"5021\"", 0x5021 }, { "BOOT_ID=\"0x\"", 0 }, { "", 0 },
        { "BOOT_ID=\"0x12345\"", 0x2345 }, { "BOOT_ID=\"0xZ4-0g01\"", 0x4001 },
    };
    for (const auto& [attributes, bootId] : bootIds)
        EXPECT_EQ (load (attributes)->XgetBootID(), bootId) << attributes;

    // Lower case does not count; the flag is set by "TRUE".
    auto bare = load ("IOCARD_CONFIGURABLE=\"true\"");
    EXPECT_FALSE (bare->XisIOCardConfigurable());
    // The value of a definition without CTL_PCOL, which the writer also puts out.
    EXPECT_EQ (bare->XgetCtlProtocolID(), 9999999);
    EXPECT_EQ (bare->XgetCtlDriverType(), 0);
    EXPECT_FALSE (bare->XisConfMap() || bare->XisCtlMap() || bare->XisDante() || bare->XisDanteOptionAvailable());
    EXPECT_FALSE (bare->XhasHardCodedIOCards());
    // Each of the 24 slots offers "None" in each mode even when no slot type is given.
    for (int s = 0; s < 24; ++s)
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ (slot (*bare, s, mode), std::vector<Choice> { none }) << s << " " << mode;

    auto d = load ("IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"16\" MASTER_IO_CARD=\"CARD_Z\" CONF_MAP=\"TRUE\" CTL_MAP=\"TRUE\" "
                   "CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"2000004\" DANTE=\"TRUE\" PHYSICAL_MODEL=\"PM\" BASE_NAME=\"BN\"");
    EXPECT_TRUE (d->XisIOCardConfigurable());
    EXPECT_EQ (d->XgetIOCardMax(), 16);
    EXPECT_EQ (d->XgetMasterIOCard(), "CARD_Z");
    EXPECT_TRUE (d->XisConfMap() && d->XisCtlMap() && d->XisDante());
    EXPECT_EQ (d->XgetCtlDriverType(), 1);
    EXPECT_EQ (d->XgetCtlProtocolID(), 2000004);
    EXPECT_EQ (d->XgetPhysicalModel(), "PM");
    EXPECT_EQ (d->XgetBaseName(), "BN");
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XCardBasedDeviceDefinitionTest, slot_choices_per_rate_mode)
{
    // X is a card of mode 1, Y names nothing, Z is a card of every mode.
    auto d = load ("SLOT_TYPE=\"CARD_X CARD_Y\" SLOT_TYPE_2=\"CARD_Z\" IOCARD_3=\"CARD_FIX\"");
    // The slot's own type is appended to the general ones, so the positions are CARD_X 2, CARD_Y 3
    // and CARD_Z 4. CARD_Z keeps 4 here although CARD_X is left out in mode 0 and CARD_Y names
    // nothing.
    EXPECT_EQ (slot (*d, 2, 0), (std::vector<Choice> { none, { "CARD_Z", 4, "Z card" } }));
    EXPECT_EQ (slot (*d, 2, 1), (std::vector<Choice> { none, { "CARD_X", 2, "X card" }, { "CARD_Z", 4, "Z card" } }));
    EXPECT_EQ (slot (*d, 5, 1), (std::vector<Choice> { none, { "CARD_X", 2, "X card" } }));
    EXPECT_EQ (slot (*d, 5, 0), (std::vector<Choice> { none }));
    // A fixed card replaces the whole list, "None" included, and takes id 1. It appears in each
    // mode although its own SUPPORT_RATE is 2.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ (slot (*d, 3, mode), (std::vector<Choice> { { "CARD_FIX", 1, "Fixed card" } })) << mode;
    EXPECT_EQ (d->XgetFixedIOCard (3), "CARD_FIX");
    EXPECT_EQ (d->XgetSlotTypeOfSlot (2), "CARD_Z");

    // Y is looked up once per mode in every free slot.
    const auto lines = log.lines();
    // Slot 3 is fixed and does not read the general types, which leaves 23 of the 24 slots, times
    // 3 modes: 69 lines.
    EXPECT_EQ (std::count (lines.begin(), lines.end(), missLine ("CARD_Y")), 23 * 3);
    EXPECT_EQ (lines.size(), 23u * 3u);
}

// Without the warning level logged, slots listing only the general types
// share one set of lists: every slot and mode must read as when each slot
// made its own, in the definition and in a copy of it.
TEST_F (XCardBasedDeviceDefinitionTest, slots_read_the_same_whatever_the_log_level)
{
    // Mixes slots that have only the general types with slots 2 and 9, which add their own, and
    // slots 3 and 23, which are fixed, one of them to an unknown card.
    const juce::String attributes = "SLOT_TYPE=\"CARD_X CARD_Y CARD_Z\" SLOT_TYPE_2=\"CARD_R3\" SLOT_TYPE_9=\"CARD_D96\" "
                                    "IOCARD_3=\"CARD_FIX\" IOCARD_23=\"CARD_MISSING\"";
    auto logged = load (attributes);
    // Set between the two loads, so the same attributes are read once with warnings logged and
    // once without.
    XUtility::XsetLogThreshold (1);
    auto quiet = load (attributes);
    CardBased copy;
    quiet->XcopyDefinition (&copy);
    // The source is destroyed before the copy is read, so the copy must not lean on lists that
    // belong to it.
    quiet.reset();
    for (int s = 0; s < 24; ++s)
        for (int mode = 0; mode < 3; ++mode)
        {
            const auto expected = slot (*logged, s, mode);
            // Two empty lists would compare equal and prove nothing.
            EXPECT_FALSE (expected.empty()) << s << " " << mode;
            EXPECT_EQ (slot (copy, s, mode), expected) << s << " " << mode;
        }
    EXPECT_EQ (slot (copy, 9, 1), (std::vector<Choice> { none, { "CARD_X", 2, "X card" }, { "CARD_Z", 4, "Z card" }, { "CARD_D96", 5, "Dante 96" } }));
}

TEST_F (XCardBasedDeviceDefinitionTest, tokens_keep_their_positions_and_names_may_repeat)
{
    // Each separator ends a token, so the two leading spaces yield two empty tokens that take ids
    // 2 and 3. The two CARD_Z tokens therefore have 4 and 5.
    auto d = load ("SLOT_TYPE=\"  CARD_Z\tCARD_Z CARD_R3 \" IOCARD_0=\"CARD_MISSING\" IOCARD_1=\"NOT_A_CARD\"");
    for (int mode = 0; mode < 3; ++mode)
    {
        EXPECT_EQ (slot (*d, 7, mode), (std::vector<Choice> { none, { "CARD_Z", 4, "Z card" }, { "CARD_Z", 5, "Z card" } })) << mode;
        // A fixed card keeps its name when it cannot be resolved, and only its text falls back to
        // "None".
        EXPECT_EQ (slot (*d, 0, mode), (std::vector<Choice> { { "CARD_MISSING", 1, "None" } }));
        EXPECT_EQ (slot (*d, 1, mode), (std::vector<Choice> { { "NOT_A_CARD", 1, "None" } }));
    }
    // One warning for each mode from slot 0. NOT_A_CARD adds none, because its name is found.
    EXPECT_EQ (log.lines(), (std::vector<std::string> (3, missLine ("CARD_MISSING"))));

    // Empty tokens are dropped here, unlike in the slot types. Text that does not start with a
    // number becomes 0 and still takes a place, and negative numbers are kept.
    const std::pair<const char*, std::vector<int>> hardCodes[] = {
        { "IOCARD_HARDCODE=\"  600101   600102  \"", { 600101, 600102 } },
        { "IOCARD_HARDCODE=\"600101 A7 -3\"", { 600101, 0, -3 } },
        { "IOCARD_HARDCODE=\" \"", {} },
    };
    for (const auto& [attributes, cards] : hardCodes)
    {
        auto h = load (attributes);
        // An attribute of a single blank counts as hard-coded with an empty list; an attribute
        // without any characters does not count.
        EXPECT_TRUE (h->XhasHardCodedIOCards()) << attributes;
        EXPECT_EQ (std::vector<int> (h->XgetHardCodedIOCards().begin(), h->XgetHardCodedIOCards().end()), cards) << attributes;
    }
    EXPECT_FALSE (load ("IOCARD_HARDCODE=\"\"")->XhasHardCodedIOCards());
}

TEST_F (XCardBasedDeviceDefinitionTest, dante_choices_and_defaults)
{
    auto without = load ("DANTE_TYPE=\"CARD_D48 CARD_Z\" DANTE_DEFAULT_TYPE=\"CARD_D96 CARD_D48\"");
    EXPECT_TRUE (log.lines().empty()) << "DANTE_TYPE is not read without the option";
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE (dante (*without, mode).empty()) << mode;
    // The defaults do not depend on the option. Each mode gets the listed card of its rate, and
    // mode 2 stays empty because neither card supports it.
    EXPECT_EQ (without->XgetDefaultDanteCard (0), "CARD_D48");
    EXPECT_EQ (without->XgetDefaultDanteCard (1), "CARD_D96");
    EXPECT_EQ (without->XgetDefaultDanteCard (2), "");

    auto with = load ("DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"CARD_D48 CARD_D96  CARD_NONE CARD_Z\" DANTE_DEFAULT_TYPE=\"CARD_Z\"");
    // The double space counts as a token again: CARD_D48 2, CARD_D96 3, the empty one 4, the
    // unknown CARD_NONE 5, CARD_Z 6.
    EXPECT_EQ (dante (*with, 0), (std::vector<Choice> { none, { "CARD_D48", 2, "Dante 48" }, { "CARD_Z", 6, "Z card" } }));
    EXPECT_EQ (dante (*with, 1), (std::vector<Choice> { none, { "CARD_D96", 3, "Dante 96" }, { "CARD_Z", 6, "Z card" } }));
    EXPECT_EQ (dante (*with, 2), (std::vector<Choice> { none, { "CARD_Z", 6, "Z card" } }));
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ (with->XgetDefaultDanteCard (mode), "CARD_Z");
}

TEST_F (XCardBasedDeviceDefinitionTest, getters_outside_the_table_give_empty_lists)
{
    auto d = load ("SLOT_TYPE=\"CARD_Z\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"CARD_Z\" DANTE_DEFAULT_TYPE=\"CARD_Z\"");
    // Valid slots are 0 to 23 and valid modes 0 to 2. The pairs step just over each end, and the
    // last one lies far outside both.
    for (auto [s, mode] : { std::pair { -1, 0 }, { 24, 0 }, { 0, -1 }, { 0, 3 }, { 1000, 1000 } })
    {
        // Not even "None" is offered, which tells an invalid index from a valid slot without
        // cards.
        EXPECT_TRUE (slot (*d, s, mode).empty()) << s << " " << mode;
        EXPECT_TRUE (d->XgetFixedIOCard (s).isEmpty());
    }
    for (int mode : { -1, 3, 255 })
    {
        EXPECT_TRUE (dante (*d, mode).empty());
        EXPECT_TRUE (d->XgetDefaultDanteCard (mode).isEmpty());
    }
}

TEST_F (XCardBasedDeviceDefinitionTest, writes_its_attributes_exactly)
{
    // The entities are decoded on loading and must be escaped again on writing. IOCARD_MAX, IMAGE
    // and SLOT_TYPE are set here too but do not appear in the expected text.
    auto full = load ("DESC=\"A &amp; B\" MANUFACTURER=\"M\" OEM=\"O\" REGION=\"All\" MASTER_IO_CARD=\"C&lt;1&gt;\" BOOT_ID=\"0x5021\" "
                      "PHYSICAL_MODEL=\"P\" BASE_NAME=\"B&quot;\" CONF_MAP=\"TRUE\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"5\" "
                      "DANTE=\"TRUE\" IOCARD_MAX=\"4\" IMAGE=\"img\" SLOT_TYPE=\"CARD_Z\"");
    juce::MemoryOutputStream out;
    ASSERT_TRUE (full->XwriteXMLAttributes (out));
    EXPECT_EQ (out.toString(),
               " ID=\"701900\" NAME=\"DEV\" DESC=\"A &amp; B\" CAT1=\"\" CAT2=\"\" MANUFACTURER=\"M\" OEM=\"O\" REGION=\"All\""
               " MASTER_IO_CARD=\"C&lt;1&gt;\" BOOT_ID=\"0x5021\" PHYSICAL_MODEL=\"P\" BASE_NAME=\"B&quot;\" CONF_MAP=\"TRUE\""
               " CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"5\" DANTE=\"TRUE\"");

    juce::MemoryOutputStream bare;
    ASSERT_TRUE (load ("BOOT_ID=\"1\"")->XwriteXMLAttributes (bare));
    // The general attributes are written even when empty, while an unset master card, physical
    // model, base name and flags are left out. The boot id is padded to four hex digits, so "1"
    // becomes 0x0001.
    EXPECT_EQ (bare.toString(), " ID=\"701900\" NAME=\"DEV\" DESC=\"\" CAT1=\"\" CAT2=\"\" MANUFACTURER=\"\" OEM=\"\" REGION=\"\""
                                " BOOT_ID=\"0x0001\" CTL_DRIVER_TYPE=\"0\" CTL_PCOL=\"9999999\"");
}

TEST_F (XCardBasedDeviceDefinitionTest, copy_custom_defaults_and_reset)
{
    // The values differ from those of an unset definition, so a field that the copy forgets shows
    // up below.
    auto source = load ("MANUFACTURER=\"M\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\" MASTER_IO_CARD=\"CARD_Z\" SLOT_TYPE=\"CARD_X\" "
                        "SLOT_TYPE_4=\"CARD_Z\" IOCARD_1=\"CARD_FIX\" IOCARD_HARDCODE=\"7 8\" DANTE=\"TRUE\" DANTE_OPTION_AVAILABLE=\"TRUE\" "
                        "DANTE_TYPE=\"CARD_D48\" DANTE_DEFAULT_TYPE=\"CARD_D48\" BOOT_ID=\"0x5021\" PHYSICAL_MODEL=\"P\" BASE_NAME=\"B\" "
                        "CONF_MAP=\"TRUE\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"9\" IMAGE=\"picture\" DISPLAY_ORDER=\"5\"");
    CardBased target;
    source->XcopyDefinition (&target);
    EXPECT_EQ (target.XgetID(), 701900);
    EXPECT_EQ (target.XgetManufacturer(), "M");
    EXPECT_TRUE (target.XisIOCardConfigurable());
    EXPECT_EQ (target.XgetIOCardMax(), 2);
    EXPECT_EQ (target.XgetMasterIOCard(), "CARD_Z");
    EXPECT_EQ (target.XgetSlotType(), "CARD_X");
    EXPECT_EQ (target.XgetSlotTypeOfSlot (4), "CARD_Z");
    EXPECT_EQ (target.XgetFixedIOCard (1), "CARD_FIX");
    EXPECT_EQ (target.XgetHardCodedIOCards(), source->XgetHardCodedIOCards());
    EXPECT_TRUE (target.XhasHardCodedIOCards() && target.XisDante() && target.XisDanteOptionAvailable());
    EXPECT_EQ (target.XgetBootID(), 0x5021);
    EXPECT_EQ (target.XgetPhysicalModel(), "P");
    EXPECT_EQ (target.XgetBaseName(), "B");
    EXPECT_TRUE (target.XisConfMap() && target.XisCtlMap());
    EXPECT_EQ (target.XgetCtlDriverType(), 1);
    EXPECT_EQ (target.XgetCtlProtocolID(), 9);
    // Compares the resolved lists and not just the attributes, including the fixed slot 1 and slot
    // 4 with its own type.
    for (int s = 0; s < 24; ++s)
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ (slot (target, s, mode), slot (*source, s, mode));
    for (int mode = 0; mode < 3; ++mode)
    {
        EXPECT_EQ (dante (target, mode), dante (*source, mode));
        EXPECT_EQ (target.XgetDefaultDanteCard (mode), source->XgetDefaultDanteCard (mode));
    }
    // The dragable fields are not copied.
    EXPECT_TRUE (target.XgetImage().isEmpty());
    // The source was loaded with 5, so 0 shows that the target kept its own value.
    EXPECT_EQ (target.XgetDisplayOrder(), 0);

    auto custom = load ("CAT1=\"X\" CAT2=\"Y\" HIDDEN=\"TRUE\" MANUFACTURER=\"M\" CONF_MAP=\"TRUE\" BOOT_ID=\"0x5021\" IOCARD_MAX=\"3\"", 4000123);
    // Overwrites what was loaded: the categories, the manufacturer, the hidden flag, the maps and
    // the boot id are set anew, whatever the attributes said.
    custom->XinitCustomDefinition();
    EXPECT_EQ (custom->XgetCategory1(), "Custom Defined");
    EXPECT_EQ (custom->XgetCategory2(), "Others");
    EXPECT_FALSE (custom->XisHidden());
    EXPECT_EQ (custom->XgetManufacturer(), "User Defined");
    EXPECT_FALSE (custom->XisConfMap());
    EXPECT_TRUE (custom->XisCtlMap());
    EXPECT_EQ (custom->XgetBootID(), 0x4001);
    EXPECT_EQ (custom->XgetCtlDriverType(), 1);
    // The protocol id becomes the definition's own id.
    EXPECT_EQ (custom->XgetCtlProtocolID(), 4000123);
    EXPECT_EQ (custom->XgetMasterIOCard(), "CARD_CUSTOM_MASTER");
    // The number of cards is left as loaded.
    EXPECT_EQ (custom->XgetIOCardMax(), 3);

    // After the reset the conf map follows the Dante flag. Both definitions start from the
    // opposite state, so the reset has to change the value: Dante without the map gains it, the
    // map without Dante loses it.
    for (bool isDante : { true, false })
    {
        auto d = load (isDante ? "DANTE=\"TRUE\"" : "CONF_MAP=\"TRUE\"");
        d->XresetToDefault();
        EXPECT_EQ (d->XisConfMap(), isDante);
    }
}
