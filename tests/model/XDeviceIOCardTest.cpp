/*
 * Builds I/O cards from library definitions and checks their point counts per card type and
 * direction, their totals, limits, XML form and cloning. The fixture makes a card through the
 * object factory and flattens its non-zero counts into one vector, so that a whole configuration
 * is compared in one step. Direction 0 is input, 1 output and 2 in-out, and in-out points add to
 * the input total. The setters refuse a side that would pass 256 points, while loading from XML
 * refuses one past 1024.
 */
#include "model/CardTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include <gtest/gtest.h>

using namespace cardtest;

namespace
{
    struct CardTest : CardFixture
    {
        // Looks the definition up by id and hands it to the factory; the caller becomes the sole
        // owner of the card. The id has to name an I/O board definition, or the cast gives null.
        std::unique_ptr<XDeviceIOCard> card (int id)
        {
            auto* definition = dynamic_cast<XIOBoardDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (id));
            // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
            // value. A failed lookup is reported with its id, and creation goes on with a null
            // definition.
            EXPECT_NE (definition, nullptr) << id;
            return std::unique_ptr<XDeviceIOCard> (
                dynamic_cast<XDeviceIOCard*> (XBaseObject::XcreateObject (id, nullptr, XObjectCreator ((XObjectDefinition*) definition))));
        }

        // Returns triples of card type, direction and count, leaving zero counts out. Within a
        // type the order is input, in-out, output, so two inputs and two outputs of type 0 read 0,
        // 0, 2, 0, 1, 2.
        static std::vector<int> counts (const XDeviceIOCard& c)
        {
            std::vector<int> r;
            for (int b = 0; b < XDeviceIOCard::XNUM_CARD_TYPES; ++b)
                for (int d : { 0, 2, 1 })
                    if (c.XgetCount (b, d) != 0)
                        r.insert (r.end(), { b, d, c.XgetCount (b, d) });
            return r;
        }
    };
}

TEST (XDeviceIOCardTypes, CardTypeIndexTable)
{
    // The position is the card type and the value its point type: card type 4 pairs with point
    // type 8, and the lookup back from 8 must give 4.
    const int pointTypes[12] = { 4, 2, 5, 3, 8, 7, 9, 10, 11, 12, 13, 20 };
    for (int b = 0; b < 12; ++b)
    {
        EXPECT_EQ (XDeviceIOCard::XgetPointTypeOfCardType (b), pointTypes[b]) << b;
        EXPECT_EQ (XDeviceIOCard::XgetCardTypeOfPointType (pointTypes[b]), b) << b;
    }
    // Point types without a card type give -1, not 0, because 0 is a valid card type.
    for (int t : { 0, 1, 6, 14, 15, 16, 17, 18, 19, 21 })
        EXPECT_EQ (XDeviceIOCard::XgetCardTypeOfPointType (t), -1) << t;
    // Card types run from 0 to 11, so 12 is the first index past the table.
    EXPECT_EQ (XDeviceIOCard::XgetPointTypeOfCardType (12), -1);
}

TEST_F (CardTest, MadeByTheFactoryWithItsDefinition)
{
    auto master = card (masterA);
    ASSERT_NE (master, nullptr);
    EXPECT_EQ (master->XgetCardDefinition()->XgetID(), masterA);
    // Group 3 of the definition: audio 2 in, 2 out; logic 1 in. Totals follow the counts.
    EXPECT_EQ (counts (*master), (std::vector<int> { 0, 0, 2, 0, 1, 2, 2, 0, 1 }));
    // Two inputs of type 0 and one of type 2 make 3.
    EXPECT_EQ (master->XgetInputTotal(), 3);
    EXPECT_EQ (master->XgetOutputTotal(), 2);
    EXPECT_EQ (master->XgetViewTypeID(), XBaseObject::XOBJECT_ID_NONE);
    EXPECT_EQ (master->XgetPortName (4, 0, 0), "Mic L");
    EXPECT_EQ (master->XgetPortName (4, 0, 1), "");
    EXPECT_TRUE (master->XisConfigurable());

    // The range flag is expected where minimum and maximum differ, as with 16 and 64; a card with
    // 4 and 4 has no range.
    struct Case { int id; const char* display; int module, minimum, maximum, rate; bool configurable, range; };
    const Case cases[] = {
        { ain4, "AIN4", 65512, 4, 4, 4, false, false },
        { aout2, "AO-2", 9999999, 0, 0, 0, false, false },
        { dante64, "DANTE_64", 65526, 16, 64, 0, true, true },
        { netLogic, "NET_LOGIC", 65510, 4, 16, 4, true, true },
    };
    for (const auto& c : cases)
    {
        auto k = card (c.id);
        EXPECT_EQ (k->XgetDisplayName(), c.display) << c.id;
        EXPECT_EQ (k->XgetCardModuleID(), c.module) << c.id;
        EXPECT_EQ (k->XgetMinNumOfPoints(), c.minimum) << c.id;
        EXPECT_EQ (k->XgetNumOfPoints(), c.maximum) << c.id;
        EXPECT_EQ (k->XgetSupportRate(), c.rate) << c.id;
        EXPECT_EQ (k->XisConfigurable(), c.configurable) << c.id;
        EXPECT_EQ (k->XhasPointRange(), c.range) << c.id;
    }

    // A card without a definition must still answer: no counts, an empty name, and 9999999 as
    // module id, the same value the AO-2 row expects.
    XDeviceIOCard bare (nullptr);
    bare.XobjectInitialize();
    EXPECT_TRUE (counts (bare).empty());
    EXPECT_EQ (bare.XgetDisplayName(), "");
    EXPECT_EQ (bare.XgetCardModuleID(), 9999999);
    EXPECT_EQ (bare.XgetSupportRate(), 0);
    EXPECT_FALSE (bare.XisConfigurable());
}

TEST_F (CardTest, CustomCountsAreRefusedOnFixedCardsAndPastTwoHundredFiftySix)
{
    LogCapture log (1);
    auto master = card (masterA);
    auto fixed = card (ain4);
    XDeviceIOCard bare (nullptr);
    bare.XobjectInitialize();

    struct Case
    {
        // The call is stored, not made, so that it runs in the loop after the log has been
        // cleared.
        std::function<bool()> call;
        bool result;
        const char* line;
    };
    // The rows work on one master card and accepted changes stay in force, so their order matters.
    // Setting a count replaces the old one for that type: 255 outputs of type 0 take the place of
    // 2, and 253 in-out points bring the input side from 3 to 256.
    const Case cases[] = {
        { [&] { return fixed->XsetCustomInputPointsForType (0, 2); }, false, "XDeviceIOCard::XsetCustomInputPointsForType: Card NON-Configurable" },
        { [&] { return fixed->XsetCustomOutputPointsForType (0, 2); }, false, "XDeviceIOCard::XsetCustomOutputPointsForType: Card NON-Configurable" },
        { [&] { return bare.XsetCustomInputOutputPointsForType (0, 2); }, false, "XDeviceIOCard::XsetCustomInputOutputPointsForType: Card NON-Configurable" },
        // outputs: 2 audio; 255 audio makes 255, then a 2 elsewhere 257 and a 1 makes 256
        { [&] { return master->XsetCustomOutputPointsForType (0, 255); }, true, nullptr },
        { [&] { return master->XsetCustomOutputPointsForType (2, 2); }, false, "XDeviceIOCard::XsetCustomOutputPointsForType: Exceed max number of Output points" },
        { [&] { return master->XsetCustomOutputPointsForType (2, 1); }, true, nullptr },
        // inputs and in-out points share one total: 3 now
        { [&] { return master->XsetCustomInputOutputPointsForType (6, 253); }, true, nullptr },
        { [&] { return master->XsetCustomInputPointsForType (0, 3); }, false, "XDeviceIOCard::XsetCustomInputPointsForType: Exceed max number of Input points" },
        { [&] { return master->XsetCustomInputOutputPointsForType (7, 1); }, false, "XDeviceIOCard::XsetCustomInputOutputPointsForType: Exceed max number of Input points" },
        { [&] { return master->XsetCustomInputPointsForType (0, 1); }, true, nullptr },
    };
    for (const auto& c : cases)
    {
        log.clear();
        EXPECT_EQ (c.call(), c.result) << (c.line != nullptr ? c.line : "");
        EXPECT_EQ (log.lines(), c.line != nullptr ? std::vector<std::string> { error (c.line) } : std::vector<std::string> {});
    }
    EXPECT_EQ (master->XgetOutputTotal(), 256);
    // 1 input of type 0, 1 of type 2 and 253 in-out points; the refused calls added nothing.
    EXPECT_EQ (master->XgetInputTotal(), 255);
    EXPECT_EQ (master->XgetCount (0, 1), 255);
    EXPECT_EQ (master->XgetCount (2, 1), 1);
}

// The totals follow a replaced configuration, so the card's own check
// counts what the card holds.
TEST_F (CardTest, CustomConfigReplacesCountsAndTotals)
{
    LogCapture log (1);
    auto master = card (masterA);
    XDeviceIOCard::XCounts inputs {}, inOuts {}, outputs {};
    inputs[0] = 250;
    inOuts[6] = 4;
    outputs[1] = 10;
    // The three arrays replace the whole configuration, so the input of type 2 that came from the
    // definition is gone as well.
    ASSERT_TRUE (master->XsetCustomCardConfig (inputs, inOuts, outputs));
    EXPECT_EQ (counts (*master), (std::vector<int> { 0, 0, 250, 1, 1, 10, 6, 2, 4 }));
    EXPECT_EQ (master->XgetInputTotal(), 254);
    EXPECT_EQ (master->XgetOutputTotal(), 10);
    // The input side holds 250 + 4 = 254, so 3 more would make 257 and are refused, while 2 more
    // make exactly 256.
    EXPECT_FALSE (master->XsetCustomInputPointsForType (2, 3));
    EXPECT_TRUE (master->XsetCustomInputPointsForType (2, 2));

    auto fixed = card (ain4);
    // Drops the line logged by the refused call above, so that only the fixed card's error is
    // compared.
    log.clear();
    EXPECT_FALSE (fixed->XsetCustomCardConfig (inputs, inOuts, outputs));
    EXPECT_EQ (counts (*fixed), (std::vector<int> { 0, 0, 4 }));
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XDeviceIOCard->XsetCustomCardConfig: Trying to set custom config to fixed architecture card.") });
}

TEST_F (CardTest, ElementByteForByteAndBack)
{
    auto custom = card (customMaster);
    // With no counts set, no TYPE attribute is written at all.
    EXPECT_EQ (written ([&] (auto& out) { return custom->XsaveXML (out, true, 0, false); }),
               "\n<DEVICE_IO_CARD DEF_ID=\"600000\">\n</DEVICE_IO_CARD>");

    auto master = card (masterA);
    master->XsetCustomInputOutputPointsForType (11, 3);
    const auto text = written ([&] (auto& out) { return master->XsaveXML (out, true, 0, false); });
    EXPECT_EQ (text, "\n<DEVICE_IO_CARD DEF_ID=\"600001\" TYPE_0_IN=\"2\" TYPE_0_OUT=\"2\" TYPE_2_IN=\"1\" TYPE_11_INOUT=\"3\">\n</DEVICE_IO_CARD>");

    auto loaded = card (masterA);
    // The card starts with the definition's counts for types 0 and 2; as the element names
    // neither, both must drop to 0.
    ASSERT_TRUE (loaded->XloadXML (*element ("<DEVICE_IO_CARD DEF_ID=\"600001\" TYPE_1_IN=\"8\" TYPE_1_OUT=\"6\" TYPE_6_INOUT=\"2\"/>")));
    EXPECT_EQ (counts (*loaded), (std::vector<int> { 1, 0, 8, 1, 1, 6, 6, 2, 2 }));   // missing counts read 0
    EXPECT_EQ (loaded->XgetInputTotal(), 10);
    EXPECT_EQ (loaded->XgetOutputTotal(), 6);
}

// Counts from a file past 1,024 points on one side refuse the element.
TEST_F (CardTest, LoadedCountsPastTheLimitAreRefused)
{
    // The refused text is the attribute that takes its side past 1024. With 1000 inputs and 25
    // in-out points the sum is 1025, so the in-out attribute is the one reported. Inputs and
    // outputs are summed apart, which is why 1024 of each still load.
    struct Case { const char* attributes; const char* refused; };
    const Case cases[] = {
        { "TYPE_0_IN=\"1024\" TYPE_0_OUT=\"1024\"", nullptr },
        { "TYPE_3_IN=\"1025\"", "TYPE_3_IN=1025" },
        { "TYPE_0_IN=\"1000\" TYPE_1_INOUT=\"25\"", "TYPE_1_INOUT=25" },
        { "TYPE_4_OUT=\"2000000000\"", "TYPE_4_OUT=2000000000" },
        { "TYPE_0_IN=\"-5000\" TYPE_1_IN=\"1025\"", "TYPE_1_IN=1025" },   // a negative count makes no room
    };
    for (const auto& c : cases)
    {
        LogCapture log (1);
        auto master = card (masterA);
        const bool ok = master->XloadXML (*element (juce::String ("<DEVICE_IO_CARD ") + c.attributes + "/>"));
        EXPECT_EQ (ok, c.refused == nullptr) << c.attributes;
        if (c.refused != nullptr)
        {
            EXPECT_EQ (log.lines(), std::vector<std::string> { error (juce::String ("XDeviceIOCard::XreadXMLAttributes: ") + c.refused
                                                                       + " asks for more than 1024 points, load refused") });
            EXPECT_EQ (counts (*master), (std::vector<int> { 0, 0, 2, 0, 1, 2, 2, 0, 1 }));   // left as it was
        }
    }
}

TEST_F (CardTest, CloneCopiesDefinitionCountsAndTotals)
{
    LogCapture log (1);
    auto master = card (masterA);
    master->XsetComponentID (7);
    master->XsetCustomInputPointsForType (5, 9);
    auto target = card (customMaster);
    master->XobjectClone (target.get(), true);
    EXPECT_EQ (target->XgetCardDefinition(), master->XgetCardDefinition());
    EXPECT_EQ (counts (*target), counts (*master));
    // 2 inputs of type 0, 1 of type 2 and the 9 set for type 5.
    EXPECT_EQ (target->XgetInputTotal(), 12);
    EXPECT_EQ (target->XgetComponentID(), 7);

    // A target of another class is refused with an error; the full log comparison also shows that
    // the clone above logged nothing.
    OtherComponent other;
    master->XobjectClone (&other, true);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XDeviceIOCard::XobjectClone: Invalid object type!") });
}
