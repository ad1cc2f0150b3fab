/*
 * Loads the embedded device model, processor and IO card resources into the shared manager before
 * each test and looks at them from three sides: as loaded definitions, as raw XML elements and
 * through the messages of xmllint. The tests follow references between the libraries, so that a
 * card id named by a device model or by another card must exist and a boot id must lead back to
 * its model. The manager is a singleton and is cleared around each test.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <set>

// The embedded device model, processor and IO card libraries: they load
// silently, hold the rows they are given with, and agree with each other.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    // Ends the text at the first zero byte, or at the full size when there is none.
    juce::String resourceText (const char* name)
    {
        const auto data = XResources::XgetResourceData (name);
        return juce::String::fromUTF8 ((const char*) data.getData(), (int) strnlen ((const char*) data.getData(), data.getSize()));
    }

    // The DEFINITION elements of a resource that load (those in comments do not).
    std::vector<const juce::XmlElement*> definitionsOf (const juce::XmlElement& root)
    {
        // The pointers belong to the tree under root, which must stay alive as long as the result
        // is used.
        std::vector<const juce::XmlElement*> result;
        for (auto* library : root.getChildWithTagNameIterator ("LIBRARY"))
            for (auto* d : library->getChildWithTagNameIterator ("DEFINITION"))
                result.push_back (d);
        return result;
    }

    // Counts the presence of the attribute, so an empty value counts too.
    int countWith (const std::vector<const juce::XmlElement*>& rows, const char* attribute)
    {
        int n = 0;
        for (auto* r : rows)
            n += r->hasAttribute (attribute) ? 1 : 0;
        return n;
    }

    // What an outside checker says of a resource written to a file.
    std::string xmllintSays (const char* name)
    {
        const auto file = morixtest::testHome().getChildFile (juce::String (name) + ".xml");
        // Passing no line ending leaves those of the resource as they are.
        file.replaceWithText (resourceText (name), false, false, nullptr);
        // The report has the same name on each call and is overwritten by the redirection, so the
        // text is read back before the next call.
        const auto report = morixtest::testHome().getChildFile ("xmllint.txt");
        // The exit status is not used; callers search the messages for the one they expect.
        std::system (("xmllint --noout '" + file.getFullPathName() + "' 2> '" + report.getFullPathName() + "'").toRawUTF8());
        return report.loadFileAsString().toStdString();
    }

    class XCardModelResourcesTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            manager->XclearDefinitionLibraries();
            // A failed assertion in SetUp keeps the test body from running, so the tests can rely
            // on all three libraries being loaded.
            for (auto [name, member] : { std::pair { "BernowDeviceModelComponentConf_xml", Member::deviceModel },
                                         std::pair { "BernowDeviceProcessorConf_xml", Member::processor },
                                         std::pair { "BernowIOBoardConf_xml", Member::ioBoard } })
                ASSERT_TRUE (manager->XgetLibrary (member).XloadLibraryXML (name)) << name;
        }
        void TearDown() override { manager->XclearDefinitionLibraries(); }

        // Gives null for an unknown id as well as for a definition of another type.
        template <class D>
        D* get (Member member, int id) const { return dynamic_cast<D*> (manager->XgetLibrary (member).XgetDefinition (id)); }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        // A member, and so listening before SetUp loads the libraries.
        deftest::LogCapture log;
    };
}

TEST_F (XCardModelResourcesTest, load_without_a_line_and_hold_every_row)
{
    // Covers the three loads done by SetUp, since nothing else has run yet.
    EXPECT_TRUE (log.lines().empty());
    EXPECT_EQ (manager->XgetLibrary (Member::deviceModel).XgetDefinitionIDList().size(), 90);
    EXPECT_EQ (manager->XgetLibrary (Member::processor).XgetDefinitionIDList().size(), 18);
    EXPECT_EQ (manager->XgetLibrary (Member::ioBoard).XgetDefinitionIDList().size(), 176);
}

TEST_F (XCardModelResourcesTest, the_given_device_model_rows)
{
    struct Row { int id; const char* name; int bootId; const char* description; };
    // The last two decimal digits of the id return as hex digits of the boot id: 320010 has 0x6010
    // and not 0x600a.
    const Row physical[] = {
        { 320000, "PHYSICAL_GENERIC_DEVICE", 0x6000, "Generic Physical Device" },
        { 320001, "PHYSICAL_HALVORIN_GENERAL_DEVICE", 0x6001, "Generic Halvorin Physical Device" },
        { 320002, "PHYSICAL_HALVORIN_DSP_DEVICE", 0x6002, "Physical Halvorin DSP Device" },
        { 320003, "PHYSICAL_HALVORIN_MINI_DEVICE", 0x6003, "Physical Halvorin Mini Device" },
        { 320004, "PHYSICAL_HALVORIN_TOUCH_DEVICE", 0x6004, "Physical Halvorin Touch Device" },
        { 320005, "PHYSICAL_HALVORIN_PC_DEVICE", 0x6005, "Physical Halvorin PC Device" },
        { 320006, "PHYSICAL_HALVORIN_SM_DEVICE", 0x6006, "Physical Halvorin SM Device" },
        { 320007, "PHYSICAL_DANTE_DEVICE", 0x6007, "Physical Dante Device" },
        { 320008, "PHYSICAL_DORVAN_DSP_DEVICE", 0x6008, "Physical Dorvan DSP Device" },
        { 320009, "PHYSICAL_DORVAN_CONTROL_DEVICE", 0x6009, "Physical Dorvan Control Device" },
        { 320010, "PHYSICAL_KOVRA_DEVICE", 0x6010, "Physical Kovra Device" },
        { 320011, "PHYSICAL_VISTAP_DEVICE", 0x6011, "Physical Vistap Device" },
    };
    for (const auto& row : physical)
    {
        auto* d = get<XDeviceModelDefinition> (Member::deviceModel, row.id);
        ASSERT_NE (d, nullptr) << row.id;
        EXPECT_EQ (d->XgetName(), row.name);
        EXPECT_EQ (d->XgetDescription(), row.description);
        EXPECT_EQ (d->XgetBootID(), row.bootId) << row.name;
        // The lookup by boot id must return the same object, so no other model may answer to this
        // id.
        EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID ((juce::uint16) row.bootId), d) << row.name;
        EXPECT_EQ (d->XgetProxyID(), 0);
        EXPECT_EQ (d->XgetNVGUIID(), 0);
        EXPECT_TRUE (d->XgetModelNameList().isEmpty());
        EXPECT_TRUE (d->XgetCPUFirmwareVersion().isEmpty());
    }

    auto* dante = get<XDeviceModelDefinition> (Member::deviceModel, 245010);
    ASSERT_NE (dante, nullptr);
    EXPECT_EQ (dante->XgetName(), "GENERIC_DANTE_MODEL");
    EXPECT_EQ (dante->XgetDescription(), "Generic Dante Device");
    // Custom card-based definitions are given this same boot id by XinitCustomDefinition, as their
    // own test shows.
    EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (0x4001), dante);
    EXPECT_EQ (dante->XgetProxyID(), 300006);
    EXPECT_EQ (dante->XgetNVGUIID(), 400006);
    EXPECT_EQ (dante->XgetModelNameList(), juce::StringArray ("DANTE"));
    EXPECT_EQ (dante->XgetAnalogFirmwareVersion(), "255:255");
    EXPECT_EQ (dante->XgetPanelFirmwareVersion(), "255:255");
    EXPECT_TRUE (dante->XgetCPUFirmwareVersion().isEmpty());
}

TEST_F (XCardModelResourcesTest, model_blocks_boot_ids_proxies_and_card_tables)
{
    // Collects the distinct boot ids; with 90 models, a size of 90 at the end means that no two
    // share one.
    std::set<int> bootIds;
    int blocks[4] {};
    for (int id : manager->XgetLibrary (Member::deviceModel).XgetDefinitionIDList())
    {
        auto* d = get<XDeviceModelDefinition> (Member::deviceModel, id);
        ASSERT_NE (d, nullptr);
        bootIds.insert (d->XgetBootID());
        EXPECT_EQ (manager->XgetDeviceModelDefinitionByBootID (d->XgetBootID()), d) << id;
        EXPECT_TRUE (d->XgetManufacturer().isEmpty() && d->XgetOEM().isEmpty() && d->XgetRegion().isEmpty()) << id;
        for (int code = 0; code < 23; ++code)
        {
            // Code 0 to 22 selects an entry of the model's card table. A result of 0 means no
            // card, and anything else must be the id of a loaded card.
            const int card = d->XgetIOBoardID (code);
            if (card != 0)
                EXPECT_NE (get<XIOBoardDefinition> (Member::ioBoard, card), nullptr) << id << " code " << code;
        }
        if (id >= 240000 && id <= 240042)
        {
            ++blocks[0];
            EXPECT_TRUE (d->XgetName().endsWith ("-")) << id;
            EXPECT_FALSE (d->XgetModelNameList().isEmpty()) << id;
            // Within this block the boot id decides the family: 0x2220 to 0x2226 goes with proxy
            // 300003 and GUI 400003, 0x2020 to 0x2044 with 300002 and 400002. A model at 0x2100
            // would fit neither and fail.
            const bool wall = d->XgetBootID() >= 0x2220;
            EXPECT_TRUE (wall ? d->XgetBootID() <= 0x2226 : (d->XgetBootID() >= 0x2020 && d->XgetBootID() <= 0x2044)) << id;
            EXPECT_EQ (d->XgetProxyID(), wall ? 300003 : 300002) << id;
            EXPECT_EQ (d->XgetNVGUIID(), wall ? 400003 : 400002) << id;
        }
        else if (id >= 243000 && id <= 243023)
            ++blocks[1];
        else if (id >= 245000 && id <= 245010)
            ++blocks[2];
        else if (id >= 320000 && id <= 320011)
            ++blocks[3];
        else
            ADD_FAILURE() << "id outside the blocks: " << id;
        // Takes in the second and third block. The generic Dante model is left out, as its exact
        // proxy is compared in the test of the given rows.
        if (id >= 243000 && id < 320000 && id != 245010)
            EXPECT_TRUE (d->XgetProxyID() >= 300002 && d->XgetProxyID() <= 300016) << id;
    }
    EXPECT_EQ (bootIds.size(), 90u);
    // Each block is as large as its id range, 240000 to 240042 being 43 ids, so there are no gaps.
    // The four add up to the 90 models of the library.
    EXPECT_EQ (blocks[0], 43);
    EXPECT_EQ (blocks[1], 24);
    EXPECT_EQ (blocks[2], 11);
    EXPECT_EQ (blocks[3], 12);

    // The two DSP sizes turn card codes 1-18 into option cards, code 0 into none.
    for (int bootId : { 0x5020, 0x5021 })
    {
        auto* d = manager->XgetDeviceModelDefinitionByBootID ((juce::uint16) bootId);
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (d->XgetProxyID(), 300007);
        EXPECT_EQ (d->XgetIOBoardID (0), 0);
        // Single codes may be empty, so the loop by itself would accept a table without any card;
        // the count rules that out.
        int used = 0;
        for (int code = 1; code <= 18; ++code)
            if (const int card = d->XgetIOBoardID (code); card != 0)
            {
                ++used;
                EXPECT_TRUE (card >= 600105 && card <= 600139) << card;
            }
        EXPECT_GT (used, 0);
        for (int code = 19; code < 23; ++code)
            EXPECT_EQ (d->XgetIOBoardID (code), 0);
    }
}

TEST_F (XCardModelResourcesTest, card_rows_and_their_statistics)
{
    auto* master = get<XIOBoardDefinition> (Member::ioBoard, 600000);
    auto* io = get<XIOBoardDefinition> (Member::ioBoard, 600001);
    ASSERT_TRUE (master != nullptr && io != nullptr);
    // The name that XinitCustomDefinition enters as the master card, so renaming this row would
    // leave custom devices pointing at nothing.
    EXPECT_EQ (master->XgetName(), "CARD_CUSTOM_MASTER");
    EXPECT_EQ (io->XgetName(), "CARD_CUSTOM_IO");
    for (auto* card : { master, io })
    {
        EXPECT_EQ (card->XgetDescription(), "Custom IO card");
        EXPECT_EQ (card->XgetCategory1(), "OTHERS");
        EXPECT_FALSE (card->XisIOFixed());
    }
    EXPECT_EQ (master->XgetDisplayOrder(), 1000);
    EXPECT_EQ (io->XgetDisplayOrder(), 1001);
    EXPECT_TRUE (master->XisMaster());
    EXPECT_FALSE (io->XisMaster());
    // One point in group 3, type 9 and the third direction, which is neither the input index 0 nor
    // the output index 1.
    EXPECT_EQ (master->XgetIOCount (3, 9, 2), 1);
    EXPECT_EQ (master->XgetIOName (3, 9, 2, 0), "Control");
    for (int g = 0; g < 4; ++g)
        EXPECT_FALSE (io->XhasIOGroup (g));

    // The raw elements are needed because a loaded definition does not tell an attribute that was
    // left out from one that holds the default.
    auto root = XUtility::XreadXmlText (resourceText ("BernowIOBoardConf_xml"), "cards");
    ASSERT_NE (root, nullptr);
    const auto rows = definitionsOf (*root);
    ASSERT_EQ (rows.size(), 176u);
    EXPECT_EQ (countWith (rows, "CARD_MODULE_ID"), 30);
    EXPECT_EQ (countWith (rows, "NUM_OF_POINTS"), 30);
    EXPECT_EQ (countWith (rows, "MIN_NUM_OF_POINTS"), 11);
    EXPECT_EQ (countWith (rows, "AFFELIATES"), 13);
    EXPECT_EQ (countWith (rows, "SKU"), 12);
    EXPECT_EQ (countWith (rows, "SUPPORT_RATE"), 7);
    int blocks[3] {};
    for (auto* r : rows)
    {
        for (auto* a : { "ID", "NAME", "DESC", "DISPLAY_ORDER", "CAT1", "IOFIX", "MASTER" })
            EXPECT_TRUE (r->hasAttribute (a)) << a;
        const int id = r->getIntAttribute ("ID");
        // Card 600001 is the one row without an IO element, in line with its empty groups above.
        EXPECT_EQ (r->getChildByName ("IO") != nullptr, id != 600001) << id;
        // Sorts by range: below 600100 into 0, from 600100 into 1, from 601000 into 2. Id 600138,
        // for example, lands in 1.
        blocks[id >= 601000 ? 2 : id >= 600100 ? 1 : 0] += 1;

        auto* card = get<XIOBoardDefinition> (Member::ioBoard, id);
        ASSERT_NE (card, nullptr) << id;
        // Leaves out types 2 to 5 and 7 to 10, which are the ones up to 20 that a card may have.
        // The control-logic types 17 to 19 are among those ruled out.
        for (int t : { 0, 1, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 })
            EXPECT_FALSE (card->XhasIOType (t)) << id << " type " << t;
        // Together with the single point of the master this leaves group 3 as the place for card
        // IO.
        for (int g = 0; g < 3; ++g)
            EXPECT_FALSE (card->XhasIOGroup (g)) << id;
        // An affiliate has to be a card of the same library.
        for (int other : card->XgetAffiliates())
            EXPECT_NE (get<XIOBoardDefinition> (Member::ioBoard, other), nullptr) << id;
        const int module = card->XgetCardModuleID();
        EXPECT_TRUE (module == 9999999 || (module >= 65505 && module <= 65527)) << id;
        // Starts after the two custom cards, because the custom master has a description that does
        // not begin with "LAN".
        if (id >= 600002 && id != 600001 && card->XisMaster())
        {
            EXPECT_TRUE (card->XgetName().startsWith ("CARD_")) << id;
            EXPECT_TRUE (card->XgetDescription().startsWith ("LAN")) << id;
        }
        if (id >= 600100 && id <= 600138)
            EXPECT_FALSE (card->XisMaster()) << id;
    }
    EXPECT_EQ (blocks[0], 35);
    EXPECT_EQ (blocks[1], 43);
    EXPECT_EQ (blocks[2], 98);

    // The modules the text names for the analog input, Dante, network logic and network control cards.
    std::set<int> modules;
    for (auto* r : rows)
        modules.insert (get<XIOBoardDefinition> (Member::ioBoard, r->getIntAttribute ("ID"))->XgetCardModuleID());
    // A set holds a value at most once, so this asks whether at least one card names the module,
    // not how many do.
    for (int m : { 65527, 65525, 65511, 65509 })
        EXPECT_EQ (modules.count (m), 1u) << m;

    int rateVariants[3] {};
    // Rates of 3 and more are passed over, which also keeps the index inside the array. Variants
    // of rate 2 are counted but not required.
    for (int id : manager->XgetLibrary (Member::ioBoard).XgetDefinitionIDList())
        if (const int rate = get<XIOBoardDefinition> (Member::ioBoard, id)->XgetSupportRate(); rate < 3)
            ++rateVariants[rate];
    EXPECT_GT (rateVariants[0], 0);
    EXPECT_GT (rateVariants[1], 0);
}

TEST_F (XCardModelResourcesTest, outside_checker_finds_the_lenient_constructs)
{
    // XML allows the declaration only as the very first characters, so anything ahead of it draws
    // this message. The fixture has already shown that the library loads the same text.
    EXPECT_NE (xmllintSays ("BernowDeviceProcessorConf_xml").find ("XML declaration allowed only at the start of the document"), std::string::npos);
    const auto models = xmllintSays ("BernowDeviceModelComponentConf_xml");
    // XML forbids the same attribute twice in one element, and the message names the one that is
    // repeated.
    EXPECT_NE (models.find ("Attribute T_1 redefined"), std::string::npos) << models;
    const auto cards = xmllintSays ("BernowIOBoardConf_xml");
    EXPECT_NE (cards.find ("redefined"), std::string::npos) << cards;

    // The repeated attribute is the first one's: read as written first.
    auto* repeated = get<XDeviceModelDefinition> (Member::deviceModel, 243003);
    ASSERT_NE (repeated, nullptr);
    // The first model name comes from the first of the repeated attributes, so a reader that let
    // the later one win would fail here.
    EXPECT_EQ (repeated->XgetModelNameList()[0], "HPC-4-A");
}
