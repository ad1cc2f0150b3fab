/*
 * Reads single IO card elements and checks the point counts a card offers, its defaults and its
 * list of affiliates. Both tests build a definition from an attribute string through one helper
 * and compare the getters with the expected values.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

// IO card definitions: point-count choices, defaults and affiliates.
namespace
{
    std::unique_ptr<XIOBoardDefinition> load (const juce::String& attributes, const juce::String& children = {})
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"600900\" NAME=\"CARD_T\" " + attributes + ">" + children
                                                   + "</DEFINITION>", "test");
        auto d = std::make_unique<XIOBoardDefinition>();
        EXPECT_EQ (d->XloadXML (element.get()), 600900) << attributes;
        return d;
    }

    // Copies into a std::vector, so a result can be compared with a braced list and printed on
    // failure.
    std::vector<int> listOf (const juce::Array<int>& a) { return { a.begin(), a.end() }; }
}

TEST (XIOBoardDefinition, point_count_choices_run_from_the_minimum_to_the_count)
{
    struct Case { const char* attributes; int minimum; std::vector<int> choices; };
    // Choices exist only if the minimum is at least 1 and below the count: 1 and 4 give 1, 2, 3,
    // 4. An absent minimum takes the count itself, so 8 alone offers nothing.
    const Case cases[] = {
        { "MIN_NUM_OF_POINTS=\"1\" NUM_OF_POINTS=\"4\"", 1, { 1, 2, 3, 4 } },
        { "NUM_OF_POINTS=\"8\"", 8, {} },
        { "MIN_NUM_OF_POINTS=\"0\" NUM_OF_POINTS=\"8\"", 0, {} },
        { "MIN_NUM_OF_POINTS=\"8\" NUM_OF_POINTS=\"8\"", 8, {} },
        { "MIN_NUM_OF_POINTS=\"9\" NUM_OF_POINTS=\"8\"", 9, {} },
        { "MIN_NUM_OF_POINTS=\"-2\" NUM_OF_POINTS=\"2\"", -2, {} },
    };
    for (const auto& c : cases)
    {
        auto d = load (c.attributes);
        EXPECT_EQ (d->XgetMinNumOfPoints(), c.minimum) << c.attributes;
        EXPECT_EQ (listOf (d->XgetPointChoices()), c.choices) << c.attributes;
        EXPECT_EQ (d->XgetPointChoiceTexts().size(), (int) c.choices.size()) << c.attributes;
    }

    // The list starts at 1, so index i holds i + 1, and the texts run parallel to the numbers.
    auto d = load ("MIN_NUM_OF_POINTS=\"1\" NUM_OF_POINTS=\"64\"");
    ASSERT_EQ (d->XgetPointChoices().size(), 64);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (d->XgetPointChoices()[i], i + 1);
        EXPECT_EQ (d->XgetPointChoiceTexts()[i], juce::String (i + 1));
    }
}

TEST (XIOBoardDefinition, defaults_rate_modes_flags_and_affiliates)
{
    auto bare = load ("");
    EXPECT_EQ (bare->XgetCardModuleID(), 9999999);
    EXPECT_EQ (bare->XgetSupportRate(), 4);
    EXPECT_EQ (bare->XgetNumOfPoints(), 0);
    EXPECT_FALSE (bare->XisIOFixed());
    EXPECT_FALSE (bare->XisMaster());
    EXPECT_TRUE (bare->XgetAffiliates().isEmpty());
    EXPECT_TRUE (bare->XgetSKU().isEmpty());
    // The default rate of 4 is available in modes 0 to 2, while a rate of 3 below is available in
    // none of them.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE (bare->XisAvailableInRateMode (mode));

    auto rate3 = load ("SUPPORT_RATE=\"3\"");
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_FALSE (rate3->XisAvailableInRateMode (mode));
    auto rate1 = load ("SUPPORT_RATE=\"1\"");
    EXPECT_TRUE (rate1->XisAvailableInRateMode (1));
    EXPECT_FALSE (rate1->XisAvailableInRateMode (0));

    // MASTER in lower case does not count as set, and the repeated point count keeps its first
    // value, 4.
    auto d = load ("IOFIX=\"TRUE\" MASTER=\"true\" CARD_MODULE_ID=\"65525\" AFFELIATES=\"600122 600123\" SKU=\"BRN-1\"",
                   "<IO G_3_T_2_IN=\"4\" G_3_T_2_IN=\"8\"/>");
    EXPECT_TRUE (d->XisIOFixed());
    EXPECT_FALSE (d->XisMaster());
    EXPECT_EQ (d->XgetCardModuleID(), 65525);
    EXPECT_EQ (listOf (d->XgetAffiliates()), (std::vector<int> { 600122, 600123 }));
    // Every space separates, so the two spaces enclose an empty item. Both that and x9 read as 0,
    // which gives 7, 0, 0.
    EXPECT_EQ (listOf (load ("AFFELIATES=\"7  x9\"")->XgetAffiliates()), (std::vector<int> { 7, 0, 0 }));
    EXPECT_EQ (d->XgetSKU(), "BRN-1");
    // The arguments follow the attribute name G_3_T_2_IN: 3 after G, 2 after T, then the
    // direction, where 0 is IN.
    EXPECT_EQ (d->XgetIOCount (3, 2, 0), 4);
}
