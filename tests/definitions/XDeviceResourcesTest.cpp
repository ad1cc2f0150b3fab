#include "definitions/XDefinitionLibraryManager.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <set>

// The embedded device libraries of the current family, the older family and
// other makers: they load silently over the model, processor and card
// libraries, and hold the rows they are given with.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    juce::String resourceText (const char* name)
    {
        const auto data = XResources::XgetResourceData (name);
        return juce::String::fromUTF8 ((const char*) data.getData(), (int) strnlen ((const char*) data.getData(), data.getSize()));
    }

    std::vector<const juce::XmlElement*> definitionsOf (const juce::XmlElement& root)
    {
        std::vector<const juce::XmlElement*> result;
        for (auto* library : root.getChildWithTagNameIterator ("LIBRARY"))
            for (auto* d : library->getChildWithTagNameIterator ("DEFINITION"))
                result.push_back (d);
        return result;
    }

    class XDeviceResourcesTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            manager->XclearDefinitionLibraries();
            for (auto [name, member] : { std::pair { "BernowDeviceModelComponentConf_xml", Member::deviceModel },
                                         std::pair { "BernowDeviceProcessorConf_xml", Member::processor },
                                         std::pair { "BernowIOBoardConf_xml", Member::ioBoard },
                                         std::pair { "BernowDorvanDeviceComponentConf_xml", Member::dorvanDevice } })
                ASSERT_TRUE (manager->XgetLibrary (member).XloadLibraryXML (name)) << name;
        }
        void TearDown() override { manager->XclearDefinitionLibraries(); }

        template <class D>
        D* get (Member member, int id) const { return dynamic_cast<D*> (manager->XgetLibrary (member).XgetDefinition (id)); }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        deftest::LogCapture log;
    };
}

TEST_F (XDeviceResourcesTest, current_family_rows_resolve_everything_they_name)
{
    EXPECT_TRUE (log.lines().empty());
    const std::set<int> ids { 701037, 701200, 701201, 702200, 702201, 702210, 702105 };
    const auto listed = manager->XgetLibrary (Member::dorvanDevice).XgetDefinitionIDList();
    EXPECT_EQ (std::set<int> (listed.begin(), listed.end()), ids);

    auto root = XUtility::XreadXmlText (resourceText ("BernowDorvanDeviceComponentConf_xml"), "dorvan");
    ASSERT_NE (root, nullptr);
    for (auto* row : definitionsOf (*root))
    {
        for (auto* a : { "ID", "NAME", "DESC", "CAT1", "MANUFACTURER", "REGION", "IMAGE", "DRAG_CUR", "DRAG_TYPE", "DISPLAY_ORDER",
                         "PHYSICAL_MODEL", "BOOT_ID", "BASE_NAME" })
            EXPECT_TRUE (row->hasAttribute (a)) << row->getIntAttribute ("ID") << " " << a;
    }
    EXPECT_TRUE (resourceText ("BernowDorvanDeviceComponentConf_xml").contains ("ID=\"702222\""));

    for (int id : ids)
    {
        auto* d = get<XDorvanDeviceDefinition> (Member::dorvanDevice, id);
        ASSERT_NE (d, nullptr) << id;
        EXPECT_NE (d->XgetDeviceModelDefinition(), nullptr) << id;
        EXPECT_NE (d->XgetProcessorDefinition(), nullptr) << id;
        if (d->XgetMasterIOCard().isNotEmpty())
            EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (d->XgetMasterIOCard())), nullptr) << id;
    }

    // The processor with 16 configurable slots, network GPIO and the Dante option.
    auto* processor = get<XDorvanDeviceDefinition> (Member::dorvanDevice, 702105);
    EXPECT_TRUE (processor->XisIOCardConfigurable());
    EXPECT_EQ (processor->XgetIOCardMax(), 16);
    EXPECT_TRUE (processor->XisNetworkGPIOAvailable());
    EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (processor->XgetNetworkLogicType())), nullptr);
    EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (processor->XgetNetworkVoltageType())), nullptr);
    EXPECT_TRUE (processor->XisDanteOptionAvailable());
    for (int mode = 0; mode < 3; ++mode)
    {
        EXPECT_GT (processor->XgetSlotCardNames (0, mode).size(), 10) << mode;
        EXPECT_GT (processor->XgetDanteCardNames (mode).size(), 1) << mode;
    }
    EXPECT_EQ (processor->XgetDefaultDanteCard (0), "CARD_DANTE64x64_48K");
    EXPECT_EQ (processor->XgetDefaultDanteCard (1), "CARD_DANTE64x64_96K");
    EXPECT_EQ (processor->XgetDeviceModelDefinition()->XgetProxyID(), 300007);

    // Five amplifiers with a fixed master card and architecture.
    int amplifiers = 0;
    for (int id : ids)
    {
        auto* d = get<XDorvanDeviceDefinition> (Member::dorvanDevice, id);
        if (d->XgetCategory1() == "AMPLIFIER")
        {
            ++amplifiers;
            EXPECT_TRUE (d->XisFixedArchitecture()) << id;
            EXPECT_TRUE (d->XgetMasterIOCard().isNotEmpty()) << id;
            EXPECT_FALSE (d->XisIOCardConfigurable()) << id;
        }
    }
    EXPECT_EQ (amplifiers, 5);
    EXPECT_TRUE (get<XDorvanDeviceDefinition> (Member::dorvanDevice, 701037)->XisHidden());
}
