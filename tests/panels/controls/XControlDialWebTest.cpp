// The dial's web object and page HTML, one golden entry per dial type.
#include "ControlKindsSupport.h"

using namespace controlkinds;

namespace
{
    // Value box shared by the dial entries, types 1, 4 to 6, 8 and 11; the sliders spell out their
    // own class names. The 41 in its ids must match the component ID that dialOfType sets, or the
    // ids on the page will not agree.
    const char* const value = "   <div class=\"XDialValueHolder\" id=\"X_41_ValueHolder\">\n"
                              "   <input class=\"XDialValue\" id=\"X_41_Value\" type=\"text\" ></div>\n";
    // Holds one closing tag more than it opens: the last </div> closes the X_41_Obj div that every
    // non-empty entry opens. It therefore has to come last in an entry.
    const char* const off = "   <div class=\"XControlOff\" id=\"X_41_Off\"></div>\n   </div>\n";

    // One expected result: the DIAL_TYPE number put into the element, the type name expected in
    // the script entry, and the exact page HTML.
    struct Golden
    {
        int type;
        const char* webType;
        // A juce::String, because the entries are joined at run time from literals and the shared
        // fragments. Empty means the type writes no HTML.
        juce::String html;
    };

    // Types 1 to 12 have full entries, while 0 and 13, just outside that range, expect an empty
    // type name and no HTML. Types 4 and 8 share the same HTML and differ only in the name. Types
    // 7 and 12 share the name OptionDial and differ only in the HTML comment. Whitespace and
    // newlines count, as the texts are compared whole.
    std::vector<Golden> goldens()
    {
        // The fragments become juce::String first because two char pointers cannot be added,
        // whereas a literal plus a juce::String can.
        const juce::String offLine (off);
        const juce::String dialValue (value);
        return {
            { 1, "Dial",
              "   <!-- Round Dial -->\n"
              "   <div class=\"XDialObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XDialRotateThumb\" id=\"X_41_RotateThumb\" ></div>\n"
              "   <div class=\"XDialUp\" id=\"X_41_Up\" ></div>\n"
              "   <div class=\"XDialDown\" id=\"X_41_Down\" ></div>\n" + dialValue + offLine },
            { 2, "VerticalSlider",
              "   <!-- Vertical Slider -->\n"
              "   <div class=\"XVerticalSliderObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XVerticalSliderSlit\" id=\"X_41_Slit\"></div>\n"
              "   <div class=\"XVerticalSliderThumb\" id=\"X_41_Thumb\"></div>\n"
              "   <div class=\"XVerticalSliderValueHolder\" id=\"X_41_ValueHolder\">\n"
              "   <input class=\"XVerticalSliderValue\" id=\"X_41_Value\" type=\"text\" ></div>\n" + offLine },
            { 3, "HorizontalSlider",
              "   <!-- Horizontal Slider -->\n"
              "   <div class=\"XHorizontalSliderObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XHorizontalSliderSlit\" id=\"X_41_Slit\"></div>\n"
              "   <div class=\"XHorizontalSliderThumb\" id=\"X_41_Thumb\"></div>\n"
              "   <div class=\"XHorizontalSliderValueHolder\" id=\"X_41_ValueHolder\">\n"
              "   <input class=\"XHorizontalSliderValue\" id=\"X_41_Value\" type=\"text\" ></div>\n" + offLine },
            { 4, "TextDial",
              "   <!-- Text Dial -->\n"
              "   <div class=\"XDialObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XDialThumb\" id=\"X_41_Thumb\" ></div>\n"
              "   <div class=\"XDialIndicator\" id=\"X_41_Indicator\" ></div>\n" + dialValue + offLine },
            { 5, "UpDownDial",
              "   <!-- Up Down Dial -->\n"
              "   <div class=\"XDialObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XDialUp\" id=\"X_41_Up\" ></div>\n"
              "   <div class=\"XDialDown\" id=\"X_41_Down\" ></div>\n" + dialValue + offLine },
            { 6, "UpDownScaleDial",
              "   <!-- Up Down Scale Dial -->\n"
              "   <div class=\"XDialObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XDialUp\" id=\"X_41_Up\" ></div>\n"
              "   <div class=\"XDialDown\" id=\"X_41_Down\" ></div>\n"
              "   <div class=\"XDial1X\" id=\"X_41_1X\" ></div>\n"
              "   <div class=\"XDial5X\" id=\"X_41_5X\" ></div>\n"
              "   <div class=\"XDial10X\" id=\"X_41_10X\" ></div>\n" + dialValue + offLine },
            { 7, "OptionDial",
              "   <!-- Option Dial -->\n"
              "   <div class=\"XOptionObject\" id=\"X_41_Obj\" >\n"
              "   <select class=\"XOptionSelect\" id=\"X_41_Select\" ></select>\n" + offLine },
            { 8, "CompactDial",
              "   <!-- Text Dial -->\n"
              "   <div class=\"XDialObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XDialThumb\" id=\"X_41_Thumb\" ></div>\n"
              "   <div class=\"XDialIndicator\" id=\"X_41_Indicator\" ></div>\n" + dialValue + offLine },
            { 9, "VerticalSimpleSlider",
              "   <!-- Vertical Simple Slider -->\n"
              "   <div class=\"XVerticalSliderObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XVerticalSliderSlit\" id=\"X_41_Slit\"></div>\n"
              "   <div class=\"XVerticalSimpleSliderThumb\" id=\"X_41_Thumb\"></div>\n"
              "   <div class=\"XVerticalSliderValueHolder\" id=\"X_41_ValueHolder\">\n"
              "   <input class=\"XVerticalSliderValue\" id=\"X_41_Value\" type=\"text\" ></div>\n" + offLine },
            { 10, "HorizontalSimpleSlider",
              "   <!-- Horizontal Simple Slider -->\n"
              "   <div class=\"XHorizontalSliderObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XHorizontalSliderSlit\" id=\"X_41_Slit\"></div>\n"
              "   <div class=\"XHorizontalSimpleSliderThumb\" id=\"X_41_Thumb\"></div>\n"
              "   <div class=\"XHorizontalSliderValueHolder\" id=\"X_41_ValueHolder\">\n"
              "   <input class=\"XHorizontalSliderValue\" id=\"X_41_Value\" type=\"text\" ></div>\n" + offLine },
            { 11, "SimpleDial",
              "   <!-- Simple Round Dial -->\n"
              "   <div class=\"XDialObject\" id=\"X_41_Obj\" >\n"
              "   <div class=\"XDialSimpleRotateThumb\" id=\"X_41_RotateThumb\" >\n"
              "        <div class=\"XDialSimpleRotateMark\" id=\"X_41_RotateMark\" ></div>\n</div>\n"
              "   <div class=\"XDialUp\" id=\"X_41_Up\" ></div>\n"
              "   <div class=\"XDialDown\" id=\"X_41_Down\" ></div>\n" + dialValue + offLine },
            { 12, "OptionDial",
              "   <!-- Radio Button Dial TEMP use Option menu -->\n"
              "   <div class=\"XOptionObject\" id=\"X_41_Obj\" >\n"
              "   <select class=\"XOptionSelect\" id=\"X_41_Select\" ></select>\n" + offLine },
            { 0, "", "" },
            { 13, "", "" },
        };
    }

    // Builds a 50 by 100 dial, the sizes the script entries expect again. The extra text goes
    // straight after the closing quote of DIAL_TYPE, so it must begin with a space and hold
    // complete attributes with XML escaping. May return null, so callers assert before using the
    // dial.
    std::unique_ptr<XControlDialComponent> dialOfType (int type, const juce::String& extra = {})
    {
        auto dial = made<XControlDialComponent> (112001, "<COMPONENT WIDTH=\"50\" HEIGHT=\"100\" DIAL_TYPE=\"" + juce::String (type) + "\"" + extra + "/>");
        // The ID is set only on a dial that was really made; a null result goes back to the
        // caller, whose ASSERT_NE then reports it.
        if (dial != nullptr)
            dial->XsetComponentID (41);
        return dial;
    }
}

TEST_F (ControlKindTest, every_dial_type_writes_its_golden_entry_and_html)
{
    // The table is returned by value; the range-for keeps that temporary alive for the whole loop,
    // so the references into it stay valid.
    for (const auto& g : goldens())
    {
        // Adds the dial type to any failure message, as all the types run through the same lines.
        SCOPED_TRACE (g.type);
        // colours set on every type: only the simple kinds carry them
        auto dial = dialOfType (g.type, " KNOB_COLOR=\"red\" RAIL_COLOR=\"navy\"");
        // A failed ASSERT leaves the whole test, not just this pass, so later types are not tried.
        // It has to, since the dial is dereferenced next.
        ASSERT_NE (dial, nullptr);
        // The counter starts at 3 rather than 0, so the test sees both that the entry is numbered
        // with the incoming value, 3, and that the counter goes out as 4. This holds for types 0
        // and 13 too, although they write no HTML.
        const auto out = web (*dial, 3);
        EXPECT_TRUE (out.ok);
        EXPECT_EQ (out.counter, 4);
        // Types 9, 10 and 11 are the two simple sliders and the simple dial. Only they append the
        // colour fields to their script entry; the rest must ignore the attributes.
        const bool simple = g.type >= 9 && g.type <= 11;
        const juce::String own = simple ? ",\nobjKnobColor:\"red\", objRailColor:\"navy\"" : "";
        EXPECT_EQ (out.script, entry (3, g.webType, 41, 50, 100, own));
        EXPECT_EQ (out.html, g.html);
    }
}

TEST_F (ControlKindTest, a_non_controllable_dial_closes_its_value_input_and_select_with_their_tails)
{
    for (const auto& g : goldens())
    {
        // With no HTML to change, the replacements below would leave the text as it is and the
        // EXPECT_NE would fail for types 0 and 13.
        if (g.html.isEmpty())
            continue;
        SCOPED_TRACE (g.type);
        auto dial = dialOfType (g.type, " NON_CONTROLLABLE=\"TRUE\"");
        ASSERT_NE (dial, nullptr);
        const auto html = web (*dial).html;
        // The expected page is derived from the golden one instead of being written out twice.
        // Dials and sliders match the first pattern and get readonly; types 7 and 12 match the
        // second and get disabled. The pattern that does not match changes nothing.
        const auto expected = g.html.replace ("type=\"text\" ></div>\n", "type=\"text\" readonly></div>\n")
                                  .replace ("_Select\" ></select>\n", "_Select\" disabled></select>\n");
        // Guards the derivation: if a golden text changed so that neither pattern matched, the
        // next check would compare against the ordinary controllable page.
        EXPECT_NE (expected, g.html);
        EXPECT_EQ (html, expected);
    }
}

TEST_F (ControlKindTest, default_colours_of_a_simple_dial_are_written_empty)
{
    auto dial = dialOfType (10, " KNOB_COLOR=\"red\"");
    ASSERT_NE (dial, nullptr);
    // Setting this property to DEFAULT clears the red read from the element: the getter gives an
    // empty text and the attribute is no longer among those written.
    EXPECT_TRUE (dial->XsetPropertyValue (93, "DEFAULT"));
    EXPECT_EQ (dial->XgetKnobColour(), "");
    EXPECT_FALSE (attributesOf (*dial).contains ("KNOB_COLOR"));
    // The script still carries both colour keys, with empty strings. The rail colour was never
    // given and comes out the same way.
    EXPECT_EQ (web (*dial).script, entry (0, "HorizontalSimpleSlider", 41, 50, 100, ",\nobjKnobColor:\"\", objRailColor:\"\""));
}

TEST_F (ControlKindTest, script_texts_of_a_dial_are_escaped_once)
{
    // Two layers are peeled off before the dial sees the texts: the C++ literal and the XML
    // entity. The knob colour arrives as a"b and the rail colour as c\d.
    auto dial = dialOfType (11, " KNOB_COLOR=\"a&quot;b\" RAIL_COLOR=\"c\\d\"");
    ASSERT_NE (dial, nullptr);
    // In the script each special character gains exactly one backslash: a\"b and c\\d. Escaping
    // twice would add further backslashes and fail here.
    EXPECT_EQ (web (*dial).script, entry (0, "SimpleDial", 41, 50, 100, ",\nobjKnobColor:\"a\\\"b\", objRailColor:\"c\\\\d\""));
}

TEST_F (ControlKindTest, a_dial_without_streams_or_definition_fails_after_its_frame)
{
    auto dial = dialOfType (2);
    ASSERT_NE (dial, nullptr);
    int counter = 0;
    juce::MemoryOutputStream html;
    // Only the HTML stream is given; the two null pointers after it make the call fail.
    EXPECT_FALSE (dial->XgenerateWebFiles (&html, nullptr, nullptr, 0, counter));
    // Nothing may reach the one valid stream, so a failed call leaves no half-written page behind.
    EXPECT_TRUE (html.toString().isEmpty());
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!") }));
}

TEST (ScriptText, texts_placed_in_the_page_script_are_escaped_and_plain_ones_kept)
{
    const std::pair<juce::String, juce::String> cases[] = {
        { "plain text 12 %&<>'", "plain text 12 %&<>'" },
        { juce::CharPointer_UTF8 ("gr\xc3\xbcn \xe2\x82\xac"), juce::CharPointer_UTF8 ("gr\xc3\xbcn \xe2\x82\xac") },
        { "a\"b", "a\\\"b" },
        { "a\\b", "a\\\\b" },
        { "a\nb\rc\td", "a\\nb\\rc\\td" },
        { juce::String ("x") + juce::String::charToString (1) + "y" + juce::String::charToString (0x7F), "x\\u0001y\\u007F" },
        { juce::String ("p") + juce::String::charToString (0x2028) + juce::String::charToString (0x2029), "p\\u2028\\u2029" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (XSizableComponent::XescapeScriptText (in), out) << in;
}
