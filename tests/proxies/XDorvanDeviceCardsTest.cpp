// The current-family proxy's installed cards: card ids from the model's card
// table, the "k" message, and the IO table and totals summed over the cards'
// definitions (a Dante card standing for the whole table).
#include "DorvanProxyFixture.h"
#include <map>

namespace dorvandevicecardstest
{

using namespace dorvanproxytest;

namespace
{
    // Card type codes 1, 2 and 22 name cards; code 3 the Dante card; code 0 none.
    const std::string models =
        "    <DEFINITION ID=\"245200\" NAME=\"DVN-MODEL\" BOOT_ID=\"0x5020\" IO_BOARD_T_0=\"0\" IO_BOARD_T_1=\"600101\""
        " IO_BOARD_T_2=\"600102\" IO_BOARD_T_3=\"600103\" IO_BOARD_T_22=\"600104\"/>\n";
    const std::string cards =
        "    <DEFINITION ID=\"600101\" NAME=\"AIN4\"><IO G_3_T_4_IN=\"4\" G_3_T_0_IN=\"1\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600102\" NAME=\"MIXED\"><IO G_3_T_4_OUT=\"2\" G_3_T_5_IN=\"3\" G_3_T_20_INOUT=\"1\" G_3_T_8_OUT=\"5\""
        " G_3_T_3_IN=\"6\" G_3_T_7_OUT=\"7\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600103\" NAME=\"DANTE\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"32\" G_3_T_4_IN=\"9\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"600104\" NAME=\"NET2\"><IO G_3_T_2_IN=\"2\"/></DEFINITION>\n";
    const std::string devices =
        "    <DEFINITION ID=\"701960\" NAME=\"DVN-1\" BOOT_ID=\"0x5020\" IOCARD_CONFIGURABLE=\"TRUE\"/>\n"
        "    <DEFINITION ID=\"701961\" NAME=\"DVN-NO-TABLE\" BOOT_ID=\"0x5999\" IOCARD_CONFIGURABLE=\"TRUE\"/>\n"
        "    <DEFINITION ID=\"701962\" NAME=\"DVN-FIXED\" BOOT_ID=\"0x5020\"/>\n";

    constexpr juce::int32 kNoCard = XDorvanDeviceProxy::XNO_CARD;

    XDorvanDeviceDefinition* deviceDefinition (const char* name)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (juce::String (name)));
    }

    // The 63 table entries as "type/direction=count" for the non-zero ones.
    std::map<std::string, int> tableOf (const XDorvanDeviceProxy& p)
    {
        std::map<std::string, int> table;
        for (int t = 0; t < 21; ++t)
            for (int d = 0; d < 3; ++d)
                if (const int n = p.XgetIODimension (t, d); n != 0)
                    table[std::to_string (t) + "/" + std::to_string (d)] = n;
        return table;
    }

    std::vector<int> totalsOf (const XDorvanDeviceProxy& p)
    {
        std::vector<int> totals;
        for (int i = 0; i < XDorvanDeviceProxy::XNUM_IO_TOTALS; ++i)
            totals.push_back (p.XgetIOTotal (i));
        return totals;
    }
}

class DorvanCardsTest : public DorvanProxyTest
{
protected:
    // A report of the device: the held record with these card types (slot
    // index -> code) and Dante card type.
    std::unique_ptr<XDorvanDeviceID> reportWith (const std::map<int, juce::int32>& slots, juce::int32 danteType)
    {
        auto report = std::make_unique<XDorvanDeviceID>();
        report->XcopyFrom (record(), false);
        for (int slot = 0; slot < XDorvanDeviceID::XNUM_CARD_SLOTS; ++slot)
            report->XsetCardType (slot, slots.count (slot) > 0 ? slots.at (slot) : 0);
        report->XsetDanteCardType (danteType);
        return report;
    }

    Definitions definitions { models, cards, devices };
};

TEST_F (DorvanCardsTest, CardIdsComeFromTheModelsTableAndAChangeSendsK)
{
    ASSERT_NE (deviceDefinition ("DVN-1"), nullptr);
    proxy->XsetDeviceDefinitionCache (deviceDefinition ("DVN-1"));
    ActionRecorder actions (*proxy);

    // Codes 1, 2, 22; 0 (unused in the table); 23 and -1 and 1000 outside it.
    // (An update that changed something checks the firmware version: "ff".)
    EXPECT_TRUE (proxy->XupdateDeviceID (*reportWith ({ { 0, 1 }, { 1, 2 }, { 4, 22 }, { 5, 23 }, { 6, -1 }, { 23, 1000 } }, 3)));
    EXPECT_EQ (actions.take(), "ffk");
    const std::map<int, juce::int32> expected { { 0, 600101 }, { 1, 600102 }, { 4, 600104 }, { 5, kNoCard }, { 6, kNoCard }, { 23, kNoCard } };
    for (int slot = 0; slot < XDorvanDeviceID::XNUM_CARD_SLOTS; ++slot)
        EXPECT_EQ (record().XgetSlotCardID (slot), expected.count (slot) > 0 ? expected.at (slot) : 0) << "CARD_" << slot + 1;
    EXPECT_EQ (record().XgetDanteCardID(), 600103);

    // The same report again: nothing changed, no "k"; one type code: "k".
    EXPECT_FALSE (proxy->XupdateDeviceID (*reportWith ({ { 0, 1 }, { 1, 2 }, { 4, 22 }, { 5, 23 }, { 6, -1 }, { 23, 1000 } }, 3)));
    EXPECT_EQ (actions.take(), "");
    EXPECT_TRUE (proxy->XupdateDeviceID (*reportWith ({ { 0, 1 }, { 1, 1 }, { 4, 22 }, { 5, 23 }, { 6, -1 }, { 23, 1000 } }, 3)));
    EXPECT_EQ (actions.take(), "ffk");
    EXPECT_EQ (record().XgetSlotCardID (1), 600101);

    // A change elsewhere in the record sends no "k".
    auto renamed = reportWith ({ { 0, 1 }, { 1, 1 }, { 4, 22 }, { 5, 23 }, { 6, -1 }, { 23, 1000 } }, 3);
    renamed->XsetName ("Renamed");
    EXPECT_TRUE (proxy->XupdateDeviceID (*renamed));
    EXPECT_EQ (actions.take(), "dff");
}

TEST_F (DorvanCardsTest, AModelWithoutCardTableGivesNoCardEverywhere)
{
    record().XsetModelName ("DVN-NO-TABLE");
    proxy->XsetDeviceDefinitionCache (deviceDefinition ("DVN-NO-TABLE"));
    EXPECT_TRUE (proxy->XupdateDeviceID (*reportWith ({ { 0, 1 }, { 2, 2 } }, 3)));
    for (int slot = 0; slot < XDorvanDeviceID::XNUM_CARD_SLOTS; ++slot)
        EXPECT_EQ (record().XgetSlotCardID (slot), kNoCard) << slot;
    EXPECT_EQ (record().XgetDanteCardID(), kNoCard);
    EXPECT_TRUE (tableOf (*proxy).empty());
    EXPECT_EQ (totalsOf (*proxy), std::vector<int> (12, 0));
}

TEST_F (DorvanCardsTest, TheTableAndTotalsSumTheCardsAndADanteCardStandsForTheTable)
{
    proxy->XsetDeviceDefinitionCache (deviceDefinition ("DVN-1"));
    // Two analog cards, two mixed cards, one network card; no Dante card (code 0 names none).
    ASSERT_TRUE (proxy->XupdateDeviceID (*reportWith ({ { 0, 1 }, { 1, 2 }, { 2, 1 }, { 4, 2 }, { 23, 22 } }, 0)));
    EXPECT_EQ (tableOf (*proxy), (std::map<std::string, int> {
        { "0/0", 2 }, { "4/0", 8 }, { "4/1", 4 }, { "5/0", 6 }, { "20/2", 2 }, { "8/1", 10 }, { "3/0", 12 }, { "7/1", 14 }, { "2/0", 2 } }));
    //                                    4 in/out  2 in/out  5 in/out  3 in/out  8 in/out  7 in/out
    EXPECT_EQ (totalsOf (*proxy), (std::vector<int> { 8, 4, 2, 0, 6, 0, 12, 0, 0, 10, 0, 14 }));
    EXPECT_EQ (proxy->XgetIODimension (21, 0), 0);
    EXPECT_EQ (proxy->XgetIODimension (4, 3), 0);

    // The Dante card: the table becomes its counts (the other cards' gone),
    // the totals take only its network counts.
    ASSERT_TRUE (proxy->XupdateDeviceID (*reportWith ({ { 0, 1 }, { 1, 2 }, { 2, 1 }, { 4, 2 }, { 23, 22 } }, 3)));
    EXPECT_EQ (tableOf (*proxy), (std::map<std::string, int> { { "2/0", 64 }, { "2/1", 32 }, { "4/0", 9 } }));
    EXPECT_EQ (totalsOf (*proxy), (std::vector<int> { 8, 4, 66, 32, 6, 0, 12, 0, 0, 10, 0, 14 }));

    // A device whose cards cannot be configured keeps what it had.
    proxy->XsetDeviceDefinitionCache (deviceDefinition ("DVN-FIXED"));
    ASSERT_TRUE (proxy->XupdateDeviceID (*reportWith ({ { 0, 1 } }, 0)));
    EXPECT_EQ (proxy->XgetIODimension (2, 0), 64);
}

} // namespace dorvandevicecardstest
