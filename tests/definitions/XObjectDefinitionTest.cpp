/*
 * Checks the common part of a definition and the XML helpers beneath it: reading attributes,
 * parsing decimal and hexadecimal numbers, writing, copying and the reset to custom defaults. The
 * tests turn a short text into an element, load it and compare getters, output bytes or log lines.
 * Two local classes open paths the plain types do not offer: one permits id 0, the other makes a
 * chosen write fail.
 */
#include "definitions/XDefinitionXml.h"
#include "definitions/XObjectDefinition.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>

namespace objectdefinitiontest
{

namespace
{
    std::unique_ptr<juce::XmlElement> element (const juce::String& xml)
    {
        // The text goes through the lenient reader of XUtility, which lets a later test use an
        // element with repeated attributes.
        auto e = XUtility::XreadXmlText (xml, "test");
        EXPECT_NE (e, nullptr) << xml;
        return e;
    }

    // The permission is set through a protected-style hook of the base class, so a derived type is
    // used to switch it on before loading.
    class ZeroIDDefinition : public XObjectDefinition
    {
    public:
        ZeroIDDefinition() { xsetZeroIDAllowed (true); }
    };

    // Takes writes until the given one, which it refuses (1-based; 0 never refuses).
    class RefusingStream : public juce::MemoryOutputStream
    {
    public:
        explicit RefusingStream (int refuse) : refusedWrite (refuse) {}
        bool write (const void* data, size_t size) override
        {
            // The counter goes up before the comparison, so it includes the refused write. With 0
            // the condition is never met, as the first write already counts as 1.
            if (++writes == refusedWrite)
                return false;
            return juce::MemoryOutputStream::write (data, size);
        }
        int writes = 0;
        int refusedWrite;
    };
}

TEST (XObjectDefinition, reads_the_common_attributes)
{
    XObjectDefinition d;
    // The id has a leading blank that must be skipped, and the escaped ampersand must arrive
    // decoded. DISPLAY_ORDER is no common attribute and must not disturb the load.
    auto e = element ("<DEFINITION ID=\" 280004\" NAME=\"SYSTEM_AUDIO_IO\" DESC=\"a &amp; b\" CAT1=\"SYSTEM\" CAT2=\"IO\""
                      " HIDDEN=\"TRUE\" DISPLAY_ORDER=\"3\"/>");
    EXPECT_EQ (d.XloadXML (e.get()), 280004);
    EXPECT_EQ (d.XgetID(), 280004);
    EXPECT_EQ (d.XgetName(), "SYSTEM_AUDIO_IO");
    EXPECT_EQ (d.XgetDescription(), "a & b");
    EXPECT_EQ (d.XgetCategory1(), "SYSTEM");
    EXPECT_EQ (d.XgetCategory2(), "IO");
    EXPECT_TRUE (d.XisHidden());
    EXPECT_FALSE (d.XisRemoved());
}

TEST (XObjectDefinition, an_id_that_is_absent_zero_or_no_decimal_number_makes_it_invalid)
{
    deftest::LogCapture log;
    // Each text ends in id 0 by its own route: absent, zero, not a number, a hexadecimal prefix
    // that stops after the 0, empty, blank, or an attribute name in the wrong letter case.
    for (const char* attributes : { "", "ID=\"0\"", "ID=\"abc\"", "ID=\"0x10\"", "ID=\"\"", "ID=\" \"", "Id=\"5\"" })
    {
        // The capture outlives the loop, so without clearing it the lines of earlier cases would
        // add up.
        log.clear();
        XObjectDefinition d;
        auto e = element (juce::String ("<DEFINITION ") + attributes + " NAME=\"N\" CAT1=\"C\"/>");
        EXPECT_EQ (d.XloadXML (e.get()), 0) << attributes;
        EXPECT_EQ (d.XgetID(), 0);
        EXPECT_TRUE (d.XgetName().isEmpty()) << "nothing else is read";
        EXPECT_TRUE (d.XgetCategory1().isEmpty());
        EXPECT_EQ (log.lines(), std::vector<std::string> {
            deftest::error ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!") }) << attributes;
    }
}

TEST (XObjectDefinition, a_kind_that_allows_id_zero_reads_on_and_returns_zero)
{
    ZeroIDDefinition d;
    auto e = element ("<DEFINITION NAME=\"GAIN\" HIDDEN=\"TRUE\"/>");
    // The result 0 is the id itself here and not a refusal, so for such a kind the return value
    // alone does not tell success from failure; the fields read afterwards do.
    EXPECT_EQ (d.XloadXML (e.get()), 0);
    EXPECT_EQ (d.XgetName(), "GAIN");
    EXPECT_TRUE (d.XisHidden());
}

TEST (XObjectDefinition, a_null_element_is_refused_with_its_line)
{
    deftest::LogCapture log;
    XObjectDefinition d;
    // Null gives the same 0 as a bad id, but a different log line tells the two apart.
    EXPECT_EQ (d.XloadXML (nullptr), 0);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
        deftest::error ("XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!") });
}

TEST (XObjectDefinition, only_the_exact_text_TRUE_hides)
{
    // The comparison is neither trimmed nor case-folded: a single blank before or after the word
    // is enough to leave the definition visible.
    const std::pair<const char*, bool> cases[] = {
        { "TRUE", true }, { "true", false }, { "True", false }, { "1", false }, { "YES", false },
        { "TRUE ", false }, { " TRUE", false }, { "", false },
    };
    for (const auto& [text, hidden] : cases)
    {
        XObjectDefinition d;
        auto e = element (juce::String ("<DEFINITION ID=\"1\" HIDDEN=\"") + text + "\"/>");
        d.XloadXML (e.get());
        EXPECT_EQ (d.XisHidden(), hidden) << "'" << text << "'";
    }
}

TEST (XDefinitionXml, integers_read_as_decimal_text_with_an_optional_minus_sign)
{
    // Leading white space is skipped, one minus sign may follow, and reading ends at the first
    // other character. A value out of range is clamped instead of wrapped: 4294967297 is 2^32 + 1
    // and would wrap to 1, but gives 2147483647.
    const std::pair<const char*, int> cases[] = {
        { "42", 42 }, { "  -7", -7 }, { "\t\n12abc", 12 }, { "0x2037", 0 }, { "abc", 0 }, { "", 0 },
        { "+5", 0 }, { "--5", 0 }, { "- 5", 0 }, { "2147483647", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() }, { "4294967297", 2147483647 },
        { "-99999999999999999999", std::numeric_limits<int>::min() },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ (XDefinitionXml::XparseInteger (text), value) << text;
}

TEST (XDefinitionXml, hexadecimal_values_take_every_hex_digit_in_order)
{
    // Characters that are no hex digits are skipped instead of ending the number: x-1-A leaves 1
    // and A, which is 0x1a. The 0 of a 0x prefix counts as a digit but adds nothing. Eight F
    // digits fill the 32 bits and read as -1.
    const std::pair<const char*, int> cases[] = {
        { "0x2037", 0x2037 }, { "2037", 0x2037 }, { "0x00ff", 0xff }, { "x-1-A", 0x1a }, { "zz", 0 }, { "", 0 },
        { "0xFFFFFFFF", -1 },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ (XDefinitionXml::XparseHexInteger (text), value) << text;
}

TEST (XDefinitionXml, attribute_names_match_exactly_and_the_first_occurrence_counts)
{
    auto e = element ("<definition id=\"3\" ID=\"4\" ID=\"5\" NAME=\"A\" NAME=\"B\"/>");
    // Tags match in any letter case but attribute names do not: the lower-case id with 3 is passed
    // over, and of the two ID attributes the first, 4, is taken.
    EXPECT_TRUE (XDefinitionXml::XisTag (*e, "DEFINITION"));
    EXPECT_FALSE (XDefinitionXml::XisTag (*e, "DEFINITIONS"));
    EXPECT_EQ (XDefinitionXml::XreadInteger (*e, "ID"), 4);
    EXPECT_EQ (XDefinitionXml::XreadText (*e, "NAME"), "A");
    EXPECT_TRUE (XDefinitionXml::XreadText (*e, "name").isEmpty());
}

TEST (XObjectDefinition, writes_its_attributes_byte_for_byte)
{
    XObjectDefinition d;
    auto e = element ("<DEFINITION ID=\"-12\" NAME=\"a&amp;b\" DESC=\"&lt;x&gt; &quot;q&quot;\" CAT1=\"it&apos;s\""
                      " CAT2=\"\" HIDDEN=\"TRUE\"/>");
    ASSERT_EQ (d.XloadXML (e.get()), -12);

    juce::MemoryOutputStream out;
    EXPECT_TRUE (d.XwriteXMLAttributes (out));
    // The empty CAT2 is still written, while HIDDEN is left out although it was loaded as TRUE.
    // Quotes and apostrophes come back escaped.
    EXPECT_EQ (out.toString(),
               " ID=\"-12\" NAME=\"a&amp;b\" DESC=\"&lt;x&gt; &quot;q&quot;\" CAT1=\"it&apos;s\" CAT2=\"\"");
}

TEST (XObjectDefinition, writing_stops_at_the_first_refused_write)
{
    XObjectDefinition d;
    auto e = element ("<DEFINITION ID=\"1\" NAME=\"N\" DESC=\"D\" CAT1=\"A\" CAT2=\"B\"/>");
    d.XloadXML (e.get());
    // Entry n holds what the stream contains after n accepted writes. Each attribute goes out as
    // one write, so refusing the third leaves ID and NAME complete and no part of DESC.
    const char* const before[] = { "", " ID=\"1\"", " ID=\"1\" NAME=\"N\"", " ID=\"1\" NAME=\"N\" DESC=\"D\"",
                                   " ID=\"1\" NAME=\"N\" DESC=\"D\" CAT1=\"A\"" };
    for (int refused = 1; refused <= 5; ++refused)
    {
        RefusingStream out (refused);
        EXPECT_FALSE (d.XwriteXMLAttributes (out)) << refused;
        EXPECT_EQ (out.writes, refused) << "no write after the refused one";
        EXPECT_EQ (out.toString(), before[refused - 1]);
    }
}

TEST (XObjectDefinition, copy_takes_every_field_but_the_removed_mark)
{
    ZeroIDDefinition source;
    auto e = element ("<DEFINITION ID=\"9\" NAME=\"N\" DESC=\"D\" CAT1=\"A\" CAT2=\"B\" HIDDEN=\"TRUE\"/>");
    source.XloadXML (e.get());
    // Marked before the copy, so the check on the target shows that the mark stays behind while
    // the permission for id 0 travels along.
    source.XsetRemoved();

    XObjectDefinition target;
    source.XcopyDefinition (&target);
    EXPECT_EQ (target.XgetID(), 9);
    EXPECT_EQ (target.XgetName(), "N");
    EXPECT_EQ (target.XgetDescription(), "D");
    EXPECT_EQ (target.XgetCategory1(), "A");
    EXPECT_EQ (target.XgetCategory2(), "B");
    EXPECT_TRUE (target.XisHidden());
    EXPECT_TRUE (target.XisZeroIDAllowed());
    EXPECT_FALSE (target.XisRemoved());

    source.XcopyDefinition (nullptr); // nothing happens
}

TEST (XObjectDefinition, a_custom_definition_gets_its_default_categories_and_is_shown)
{
    XObjectDefinition d;
    auto e = element ("<DEFINITION ID=\"2000100\" NAME=\"MY_PROTOCOL\" CAT1=\"X\" CAT2=\"Y\" HIDDEN=\"TRUE\"/>");
    d.XloadXML (e.get());
    // Both calls are made before the checks, so these cover their combined effect. Id and name
    // must survive, since only categories and visibility have defaults.
    d.XinitCustomDefinition();
    d.XresetToDefault();
    EXPECT_EQ (d.XgetCategory1(), "Custom Defined");
    EXPECT_EQ (d.XgetCategory2(), "Others");
    EXPECT_FALSE (d.XisHidden());
    EXPECT_EQ (d.XgetID(), 2000100);
    EXPECT_EQ (d.XgetName(), "MY_PROTOCOL");
}

} // namespace objectdefinitiontest
