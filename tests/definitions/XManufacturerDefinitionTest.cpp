/*
 * Checks how maker and dragable definitions are filled from XML, written back, copied, turned into
 * custom ones and queried for listing and instance limits. Most tests build a short XML string and
 * pass it through load, which parses it with element and hands the result to XloadXML, and then
 * compare the getters. The dragable definition builds on the maker one, which builds on the common
 * attributes, so several tests check which of these layers takes part in a load, a copy or a
 * write.
 */
#include "definitions/XDragableDefinition.h"
#include "text/XLocalisedText.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::XmlElement> element (const juce::String& xml)
    {
        auto e = XUtility::XreadXmlText (xml, "test");
        // A non-fatal check is used because the ASSERT macros cannot return from a function that
        // has a result; on a parse failure the caller still receives null.
        EXPECT_NE (e, nullptr) << xml;
        return e;
    }

    // XloadXML returns the id it read, with 0 for an invalid definition, so each XML text given to
    // this helper needs a non-zero ID. The element is released on return, while the definition
    // lives on with the values it took.
    template <class D>
    std::unique_ptr<D> load (const juce::String& xml)
    {
        auto d = std::make_unique<D>();
        auto e = element (xml);
        EXPECT_NE (d->XloadXML (e.get()), 0) << xml;
        return d;
    }
}

TEST (XManufacturerDefinition, reads_the_three_texts_after_the_common_ones)
{
    auto d = load<XManufacturerDefinition> ("<DEFINITION ID=\"600001\" NAME=\"CARD\" MANUFACTURER=\"Bernow\" OEM=\"OEM_ALL\""
                                            " REGION=\"Europe Asia_Pacific\"/>");
    EXPECT_EQ (d->XgetManufacturer(), "Bernow");
    EXPECT_EQ (d->XgetOEM(), "OEM_ALL");
    EXPECT_EQ (d->XgetRegion(), "Europe Asia_Pacific");

    auto bare = load<XManufacturerDefinition> ("<DEFINITION ID=\"1\"/>");
    EXPECT_TRUE (bare->XgetManufacturer().isEmpty() && bare->XgetOEM().isEmpty() && bare->XgetRegion().isEmpty());

    // Built by hand instead of through load, because load would report the returned 0 as a
    // failure. The missing ID ends the load before MANUFACTURER is looked at.
    XManufacturerDefinition invalid;
    auto e = element ("<DEFINITION MANUFACTURER=\"X\"/>");
    EXPECT_EQ (invalid.XloadXML (e.get()), 0);
    EXPECT_TRUE (invalid.XgetManufacturer().isEmpty()) << "nothing read after an invalid id";
}

TEST (XManufacturerDefinition, writes_the_texts_escaped_after_the_common_ones_and_reads_them_back)
{
    auto d = load<XManufacturerDefinition> ("<DEFINITION ID=\"2000100\" NAME=\"P\" DESC=\"D\" CAT1=\"A\" CAT2=\"B\""
                                            " MANUFACTURER=\"Smith &amp; Sons\" OEM=\"&quot;OEM1&quot;\" REGION=\"All\"/>");
    // The stream receives only the attributes, each with a leading blank and without the tag
    // around them. That is why the text can be put straight behind "<DEFINITION" further down to
    // form a readable element again.
    juce::MemoryOutputStream out;
    ASSERT_TRUE (d->XwriteXMLAttributes (out));
    EXPECT_EQ (out.toString(), " ID=\"2000100\" NAME=\"P\" DESC=\"D\" CAT1=\"A\" CAT2=\"B\""
                               " MANUFACTURER=\"Smith &amp; Sons\" OEM=\"&quot;OEM1&quot;\" REGION=\"All\"");

    auto back = load<XManufacturerDefinition> ("<DEFINITION" + out.toString() + "/>");
    EXPECT_EQ (back->XgetManufacturer(), "Smith & Sons");
    EXPECT_EQ (back->XgetOEM(), "\"OEM1\"");
    EXPECT_EQ (back->XgetRegion(), "All");
}

TEST (XManufacturerDefinition, copies_the_texts_only_into_another_maker_definition)
{
    // The source carries common, maker and dragable values at once, so each copy below shows which
    // of the three groups reaches a given type of target.
    auto d = load<XDragableDefinition> ("<DEFINITION ID=\"5\" NAME=\"N\" MANUFACTURER=\"M\" OEM=\"O\" REGION=\"R\" IMAGE=\"I\"/>");

    XManufacturerDefinition maker;
    d->XcopyDefinition (&maker);
    EXPECT_EQ (maker.XgetID(), 5);
    EXPECT_EQ (maker.XgetManufacturer(), "M");
    EXPECT_EQ (maker.XgetOEM(), "O");
    EXPECT_EQ (maker.XgetRegion(), "R");

    // A target without maker texts still gets the common attributes; the copy must cope with a
    // type that has no place for the rest.
    XObjectDefinition plain;
    d->XcopyDefinition (&plain);
    EXPECT_EQ (plain.XgetName(), "N");

    XDragableDefinition dragable;
    d->XcopyDefinition (&dragable);
    EXPECT_EQ (dragable.XgetManufacturer(), "M");
    EXPECT_TRUE (dragable.XgetImage().isEmpty()) << "dragable attributes are not copied";
    // A null target must be tolerated without a crash; there is no result to check.
    d->XcopyDefinition (nullptr);
}

TEST (XManufacturerDefinition, a_custom_definition_is_user_defined_and_keeps_oem_and_region)
{
    auto d = load<XManufacturerDefinition> ("<DEFINITION ID=\"5\" CAT1=\"X\" HIDDEN=\"TRUE\" MANUFACTURER=\"M\" OEM=\"O\" REGION=\"R\"/>");
    // HIDDEN, CAT1 and MANUFACTURER are loaded with other values first, so the checks show that
    // they are overwritten and not merely left at a default.
    d->XinitCustomDefinition();
    EXPECT_EQ (d->XgetCategory1(), "Custom Defined");
    EXPECT_EQ (d->XgetCategory2(), "Others");
    EXPECT_FALSE (d->XisHidden());
    EXPECT_EQ (d->XgetManufacturer(), "User Defined");
    EXPECT_EQ (d->XgetOEM(), "O");
    EXPECT_EQ (d->XgetRegion(), "R");
}

TEST (XManufacturerDefinition, the_listing_filter_by_region_edition_and_super_user)
{
    struct Case { const char* region; const char* oem; int regionIndex; const char* edition; bool superUser; bool listed; };
    // Region and edition must both admit the definition: China with OEM3 is listed for region 6
    // but not for region 1, although the edition matches in both rows. An empty or absent text
    // does not restrict, and a super user passes either filter.
    const Case cases[] = {
        { nullptr, nullptr, 6, "Bernow", false, true },        // no texts: everywhere
        { "Europe South_America", nullptr, 1, "Bernow", false, true },
        { "Europe South_America", nullptr, 3, "Bernow", false, true },
        { "Europe South_America", nullptr, 6, "Bernow", false, false },  // not for China
        { "Europe South_America", nullptr, 0, "Bernow", false, true },   // setting "All"
        { "All", nullptr, 6, "Bernow", false, true },
        { "", nullptr, 6, "Bernow", false, true },
        { "Europe", nullptr, 6, "Bernow", true, true },                  // super user
        { nullptr, "OEM_ALL", 0, "OEM3", false, true },
        { nullptr, "OEM3", 0, "OEM3", false, true },
        { nullptr, "OEM3", 0, "Bernow", false, false },
        { nullptr, "OEM3", 0, "Bernow", true, true },
        { "China", "OEM3", 6, "OEM3", false, true },
        { "China", "OEM3", 1, "OEM3", false, false },
    };
    for (const auto& c : cases)
    {
        // A null text leaves the attribute out, while "" writes an empty one, so the table can
        // tell an absent REGION from an empty REGION.
        juce::String xml ("<DEFINITION ID=\"1\"");
        if (c.region != nullptr)
            xml << " REGION=\"" << c.region << "\"";
        if (c.oem != nullptr)
            xml << " OEM=\"" << c.oem << "\"";
        auto d = load<XManufacturerDefinition> (xml + "/>");
        EXPECT_EQ (d->XisListedFor (c.regionIndex, c.edition, c.superUser), c.listed)
            << xml << " region " << c.regionIndex << " edition " << c.edition << " super " << c.superUser;
    }
}

TEST (XDragableDefinition, reads_its_six_attributes_after_the_maker_ones)
{
    // The blank in front of 12 is deliberate: the number must be read past leading white space.
    auto d = load<XDragableDefinition> ("<DEFINITION ID=\"1\" MANUFACTURER=\"M\" IMAGE=\"Amplifier_Symbol_png\" DRAG_CUR=\"c.png\""
                                        " DRAG_TYPE=\"SYSTEM\" DISPLAY_ORDER=\" 12\" LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"3\"/>");
    EXPECT_EQ (d->XgetManufacturer(), "M");
    EXPECT_EQ (d->XgetImage(), "Amplifier_Symbol_png");
    EXPECT_EQ (d->XgetDragCursor(), "c.png");
    EXPECT_EQ (d->XgetDragType(), "SYSTEM");
    EXPECT_EQ (d->XgetDisplayOrder(), 12);
    EXPECT_TRUE (d->XisLimitedObject());
    EXPECT_EQ (d->XgetTotalLimit(), 3);

    // Only upper-case TRUE sets the limited flag, so the lower-case text leaves it off, and the
    // absent numbers read as 0.
    auto bare = load<XDragableDefinition> ("<DEFINITION ID=\"1\" LIMITED_OBJ=\"true\"/>");
    EXPECT_FALSE (bare->XisLimitedObject());
    EXPECT_EQ (bare->XgetDisplayOrder(), 0);
    EXPECT_EQ (bare->XgetTotalLimit(), 0);

    juce::MemoryOutputStream out;
    d->XwriteXMLAttributes (out);
    EXPECT_FALSE (out.toString().contains ("IMAGE")) << "the maker writer only";
}

TEST (XDragableDefinition, the_instance_limit)
{
    // The product perCore x cores and TOTAL_LIMIT both bound the count, and a 0 in one of them
    // leaves the other in charge. With 2 per core on 4 cores the product is 8: a total of 5 gives
    // 5, a total of 10 gives 8. When both are 0 the limit is 0, whereas -1 stands for no limit.
    struct Case { const char* attributes; int perCore; int cores; int limit; };
    const Case cases[] = {
        { "TOTAL_LIMIT=\"5\"", 2, 4, -1 },                          // not limited
        { "LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"1\"", 0, 4, 1 },       // product 0: the total
        { "LIMITED_OBJ=\"TRUE\"", 0, 4, 0 },                         // refuses every one
        { "LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"5\"", 2, 4, 5 },       // the smaller
        { "LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"10\"", 2, 4, 8 },
        { "LIMITED_OBJ=\"TRUE\"", 2, 4, 8 },                         // no total
        { "LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"3\"", 2, 0, 3 },       // no cores
    };
    for (const auto& c : cases)
    {
        auto d = load<XDragableDefinition> (juce::String ("<DEFINITION ID=\"1\" ") + c.attributes + "/>");
        EXPECT_EQ (d->XgetInstanceLimit (c.perCore, c.cores), c.limit) << c.attributes << " " << c.perCore << "x" << c.cores;
    }
}

TEST (XDragableDefinition, the_refusal_text_of_the_instance_limit)
{
    auto d = load<XDragableDefinition> ("<DEFINITION ID=\"1\" DESC=\"Matrix Mixer\" LIMITED_OBJ=\"TRUE\"/>");
    // The message language is set outside the definition, so it has to be chosen before the text
    // is requested, or the comparison would depend on the language in force.
    XsetMessageTextLanguage (0);
    // The number in the text is the argument passed in; this definition's own TOTAL_LIMIT is
    // absent. The quoted name comes from DESC.
    EXPECT_EQ (d->XgetInstanceLimitMessage (1), "DSP module type \"Matrix Mixer\" has reached the maximum: 1 for this design.");
}
