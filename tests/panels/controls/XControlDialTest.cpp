// The dial: type table, XML, property rows and edits, remapping, the radio
// button dial's choices, clone and the fixed panels' setters.
#include "ControlKindsSupport.h"

using namespace controlkinds;

namespace
{
    // Reads the given element into a dial. With the default empty element the type ends up as 0,
    // not the 2 of a dial made without an element. No component ID is set here, so web text names
    // the object X_0.
    std::unique_ptr<XControlDialComponent> dial (const juce::String& element = "<COMPONENT/>")
    {
        return made<XControlDialComponent> (112001, element);
    }

    // Binds a parameter by placing its element inside the component. The parameter's range,
    // decimals and value texts then drive the rows and conversions under test.
    juce::String withParameter (const juce::String& attributes, int parameter)
    {
        return "<COMPONENT " + attributes + ">" + parameterElement (parameter) + "</COMPONENT>";
    }

    // Holds the list together with the result of filling it. Keep the object in a variable for as
    // long as row pointers taken from its list are in use.
    struct Rows
    {
        XPropertyList list;
        bool ok = false;
    };

    // The flags go straight on to the dial. With flagB false the rows come back read-only, which
    // the read-only test relies on.
    std::unique_ptr<Rows> rowsOf (XControlDialComponent& d, bool flagA = true, bool flagB = true)
    {
        auto rows = std::make_unique<Rows>();
        rows->ok = d.XgetPropertyList (rows->list, flagA, flagB);
        return rows;
    }

    // Only rows named here are seen by the row table; a new dial row must be added to be checked.
    // Row 145 belongs to the base class and is listed because one dial type removes it.
    const std::initializer_list<int> dialRowIds { 23, 24, 25, 26, 27, 86, 90, 91, 92, 93, 94, 145, 164, 169, 170, 171, 172, 204 };
}

TEST_F (ControlKindTest, the_factory_makes_dials_with_their_defaults)
{
    for (int id : { 112000, 112001, 112002, 112009, 112011, 112013, 112014, 112021, 115001, 116001 })
    {
        SCOPED_TRACE (id);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr));
        auto* d = dynamic_cast<XControlDialComponent*> (object.get());
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (d->XgetViewTypeID(), 501301);
        EXPECT_EQ (d->XgetDialType(), 2);
        EXPECT_EQ (d->XgetComponentWidth(), 50);
        EXPECT_EQ (d->XgetComponentHeight(), 100);
        EXPECT_FALSE (d->XisOnline());
        EXPECT_FALSE (d->XisRemapOn());
        // The range starts at the unset mark, not at a number, so a dial without its own maximum
        // can be told apart from one set to 0.
        EXPECT_EQ (d->XgetMax(), XControlBaseComponent::XUNSET_MAX);
    }
}

TEST_F (ControlKindTest, dial_type_names_web_types_and_the_offered_order)
{
    // Types 7 and 12 share the web type OptionDial, so a type number cannot be recovered from the
    // web type alone. The numbers 0 and 13 sit just outside the range and give empty texts for
    // both lookups.
    const struct { int type; const char* name; const char* webType; } rows[] = {
        { 1, "Round Dial", "Dial" }, { 2, "Vertical Slider", "VerticalSlider" }, { 3, "Horizontal Slider", "HorizontalSlider" },
        { 4, "Text Dial", "TextDial" }, { 5, "Up/Down Dial", "UpDownDial" }, { 6, "Up/Donn Dial with Scale", "UpDownScaleDial" },
        { 7, "Option Box", "OptionDial" }, { 8, "Compact Dial", "CompactDial" }, { 9, "Vertical Custom Slider", "VerticalSimpleSlider" },
        { 10, "Horizontal Custom Slider", "HorizontalSimpleSlider" }, { 11, "Custom Round Dial", "SimpleDial" },
        { 12, "Radio Button", "OptionDial" }, { 0, "", "" }, { 13, "", "" },
    };
    for (const auto& r : rows)
    {
        EXPECT_EQ (XControlDialComponent::XgetDialTypeName (r.type), r.name) << r.type;
        EXPECT_EQ (XControlDialComponent::XgetWebObjectType (r.type), r.webType) << r.type;
    }

    // Made without an element on purpose: the row must show the constructor's type 2, which
    // reading an empty element would replace with 0.
    auto d = made<XControlDialComponent> (112001);
    auto rowList = rowsOf (*d);
    const auto* row = rowList->list.XgetRow (86);
    ASSERT_TRUE (row->XisPresent());
    EXPECT_EQ (row->XgetValue(), juce::var (2));
    EXPECT_EQ (row->XgetChoiceTexts(), juce::StringArray ({ "Vertical Slider", "Vertical Custom Slider", "Horizontal Slider",
                                                            "Horizontal Custom Slider", "Compact Dial", "Text Dial", "Round Dial",
                                                            "Custom Round Dial", "Up/Down Dial", "Up/Donn Dial with Scale",
                                                            "Option Box", "Radio Button" }));
    // Parallel to the texts above and grouped by kind: the second text, the vertical custom
    // slider, stands for type 9. Inserting a type means adding it at the same place in both lists.
    EXPECT_EQ (row->XgetChoiceValues(), juce::Array<int> ({ 2, 9, 3, 10, 8, 4, 1, 11, 5, 6, 7, 12 }));
}

TEST_F (ControlKindTest, the_definition_name_gives_the_type_only_when_none_was_read)
{
    // A DIAL_TYPE of 0 counts as not read, so TextDial still gives 4, while a type of 3 beats the
    // name Dial. Names are compared with case, which leaves "dial" at 0. OptionDial always gives
    // 7, never 12, although both types share that web name.
    const struct { const char* attributes; int type; } cases[] = {
        { "DEF_NAME=\"Dial\"", 1 },
        { "DEF_NAME=\"VerticalSlider\"", 2 },
        { "DEF_NAME=\"HorizontalSlider\"", 3 },
        { "DEF_NAME=\"TextDial\"", 4 },
        { "DEF_NAME=\"UpDownDial\"", 5 },
        { "DEF_NAME=\"UpDownScaleDial\"", 6 },
        { "DEF_NAME=\"OptionDial\"", 7 },
        { "DEF_NAME=\"CompactDial\"", 0 },
        { "DEF_NAME=\"dial\"", 0 },
        { "DIAL_TYPE=\"0\" DEF_NAME=\"TextDial\"", 4 },
        { "DIAL_TYPE=\"3\" DEF_NAME=\"Dial\"", 3 },
        { "", 0 },
    };
    for (const auto& c : cases)
    {
        auto d = dial (juce::String ("<COMPONENT ") + c.attributes + "/>");
        EXPECT_EQ (d->XgetDialType(), c.type) << c.attributes;
    }

    // a compact-dial definition name leaves no type: no web type name, no HTML
    auto compact = dial ("<COMPONENT DEF_NAME=\"CompactDial\"/>");
    const auto out = web (*compact);
    // A dial without a type is no error for the web output: the call succeeds and the entry is
    // written with an empty type, so later entries keep their numbers.
    EXPECT_TRUE (out.ok);
    EXPECT_TRUE (out.script.startsWith ("G_objectList[0] =\n{\nobjType:\"\", objName:\"X_0\", \n")) << out.script;
    EXPECT_EQ (out.html, "");
}

TEST_F (ControlKindTest, dial_attributes_round_trip_byte_for_byte)
{
    // The second text is what the dial writes by itself, the third adds the definition name. A
    // type of 0 is left out altogether. With remap on, the minimum and the decimals read 0 when
    // missing and are written even so.
    const struct { const char* element; const char* own; const char* ownWithDefinition; } cases[] = {
        { "<COMPONENT/>", "", "" },
        { "<COMPONENT DIAL_TYPE=\"11\" MAX_LABEL=\"a &amp; &lt;b&gt;\" MIN_LABEL=\"&quot;lo&quot;\" OPTION_LABEL=\"x,y\""
          " RADIO_LABEL=\"r\" KNOB_COLOR=\"red\" RAIL_COLOR=\"navy\" NO_TEXT_INPUT=\"TRUE\" DEF_NAME=\"Dial\"/>",
          " DIAL_TYPE=\"11\" MAX_LABEL=\"a &amp; &lt;b&gt;\" MIN_LABEL=\"&quot;lo&quot;\" OPTION_LABEL=\"x,y\" RADIO_LABEL=\"r\""
          " KNOB_COLOR=\"red\" RAIL_COLOR=\"navy\" NO_TEXT_INPUT=\"TRUE\"",
          " DIAL_TYPE=\"11\" MAX_LABEL=\"a &amp; &lt;b&gt;\" MIN_LABEL=\"&quot;lo&quot;\" OPTION_LABEL=\"x,y\" RADIO_LABEL=\"r\""
          " KNOB_COLOR=\"red\" RAIL_COLOR=\"navy\" NO_TEXT_INPUT=\"TRUE\" DEF_NAME=\"Dial\"" },
        // remap on: the unit is written even when empty, the maximum reads 1 when missing
        { "<COMPONENT DIAL_TYPE=\"2\" CTL_REMAP=\"TRUE\" CTL_REMAP_MIN=\"-2.5\" CTL_REMAP_DEC=\"2\"/>",
          " DIAL_TYPE=\"2\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"1\" CTL_REMAP_MIN=\"-2.5\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"\"",
          " DIAL_TYPE=\"2\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"1\" CTL_REMAP_MIN=\"-2.5\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"\"" },
        { "<COMPONENT CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"100\" CTL_REMAP_UNIT=\"&quot;%&quot;\" DEF_NAME=\"a&quot;b\"/>",
          " CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"100\" CTL_REMAP_MIN=\"0\" CTL_REMAP_DEC=\"0\" CTL_REMAP_UNIT=\"&quot;%&quot;\"",
          " CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"100\" CTL_REMAP_MIN=\"0\" CTL_REMAP_DEC=\"0\" CTL_REMAP_UNIT=\"&quot;%&quot;\""
          " DEF_NAME=\"a&quot;b\"" },
        // remap off: its numbers are neither written nor needed; other spellings of TRUE are off
        { "<COMPONENT CTL_REMAP=\"true\" CTL_REMAP_MAX=\"9\" NO_TEXT_INPUT=\"1\" DIAL_TYPE=\"0\"/>", "", "" },
        // large and small numbers come back in the framework's form
        { "<COMPONENT CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"1234567\" CTL_REMAP_MIN=\"1e-7\"/>",
          " CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"1.23457e+06\" CTL_REMAP_MIN=\"1e-07\" CTL_REMAP_DEC=\"0\" CTL_REMAP_UNIT=\"\"",
          " CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"1.23457e+06\" CTL_REMAP_MIN=\"1e-07\" CTL_REMAP_DEC=\"0\" CTL_REMAP_UNIT=\"\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        // Numbers are shortened on the first pass: 1234567 is written as 1.23457e+06, so the last
        // digits are gone. The second pass below starts from the shortened text and must leave it
        // alone.
        auto d = dial (c.element);
        EXPECT_EQ (ownAttributes (*d), c.own);
        EXPECT_EQ (ownAttributes (*d, true), c.ownWithDefinition);

        // what was written reads back to the same text
        auto again = dial ("<COMPONENT" + attributesOf (*d, true) + "/>");
        EXPECT_EQ (attributesOf (*again, true), attributesOf (*d, true));
    }
}

TEST_F (ControlKindTest, dial_rows_by_type_and_remap)
{
    // Switching remap on replaces rows 23, 24, 25, 90 and 91 by 169 to 172. The colour rows 93 and
    // 94 belong to the custom types 9, 10 and 11. Row 92 needs type 7 together with one of the
    // three flags shown. Type 12 drops 90, 91 and 164 and gains 204 plus 26 or 27, depending on
    // whether the parameter has value texts.
    const struct { const char* attributes; int parameter; std::vector<int> rows; } cases[] = {
        { "DIAL_TYPE=\"2\"", LEVEL, { 23, 24, 25, 86, 90, 91, 164 } },
        { "DIAL_TYPE=\"9\"", LEVEL, { 23, 24, 25, 86, 90, 91, 93, 94, 164 } },
        { "DIAL_TYPE=\"10\"", LEVEL, { 23, 24, 25, 86, 90, 91, 93, 94, 164 } },
        { "DIAL_TYPE=\"11\"", LEVEL, { 23, 24, 25, 86, 90, 91, 93, 94, 164 } },
        { "DIAL_TYPE=\"7\"", LEVEL, { 23, 24, 25, 86, 90, 91 } },
        { "DIAL_TYPE=\"7\" THIRD_PARTY=\"TRUE\"", 0, { 23, 24, 25, 86, 90, 91, 92 } },
        { "DIAL_TYPE=\"7\" GENERIC=\"TRUE\"", 0, { 23, 24, 25, 86, 90, 91, 92 } },
        { "DIAL_TYPE=\"7\" LUA_DRIVER=\"TRUE\"", 0, { 23, 24, 25, 86, 90, 91, 92 } },
        { "DIAL_TYPE=\"12\"", LEVEL, { 23, 24, 25, 26, 86, 204 } },
        { "DIAL_TYPE=\"12\"", MODE, { 23, 24, 25, 27, 86, 204 } },
        { "DIAL_TYPE=\"4\" CTL_REMAP=\"TRUE\"", LEVEL, { 86, 164, 169, 170, 171, 172 } },
        { "DIAL_TYPE=\"12\" CTL_REMAP=\"TRUE\"", MODE, { 27, 86, 169, 170, 171, 172, 204 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // A parameter of 0 in the table means no binding, and the element is then written without
        // a child.
        auto d = dial (c.parameter > 0 ? withParameter (c.attributes, c.parameter) : juce::String ("<COMPONENT ") + c.attributes + "/>");
        auto rows = rowsOf (*d);
        EXPECT_TRUE (rows->ok);
        EXPECT_EQ (presentRows (rows->list, dialRowIds), c.rows);
    }
}

TEST_F (ControlKindTest, a_radio_dial_withdraws_the_display_unit_row_of_the_base)
{
    // a 3rd-party binding gives the base's 145 row; the radio button dial takes it away
    const juce::String thirdParty ("<THIRD_PARTY_CONTROL IP=\"10.0.0.2\" PORT=\"23\" DSP_UNIT=\"dB\"/>");
    auto slider = dial ("<COMPONENT THIRD_PARTY=\"TRUE\" DIAL_TYPE=\"2\">" + thirdParty + "</COMPONENT>");
    auto radio = dial ("<COMPONENT THIRD_PARTY=\"TRUE\" DIAL_TYPE=\"12\">" + thirdParty + "</COMPONENT>");
    // The slider differs from the radio dial only in its type, so its row shows that the binding
    // does produce row 145 and that the missing one below is the radio type's doing.
    EXPECT_TRUE (rowsOf (*slider)->list.XisPresent (145));
    EXPECT_FALSE (rowsOf (*radio)->list.XisPresent (145));
}

TEST_F (ControlKindTest, dial_rows_are_read_only_by_the_base_rule_and_remap_rows_by_the_caller_alone)
{
    auto d = dial (withParameter ("DIAL_TYPE=\"10\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"100\" CTL_REMAP_DEC=\"1\" CTL_REMAP_UNIT=\"%\"", SPAN));
    // Locking the control makes the dial's own rows read-only but leaves the remap rows open.
    // Those follow flagB alone, as the loop at the end shows.
    d->XsetNonEditable (true);
    auto locked = rowsOf (*d);
    for (int id : { 86, 93, 94, 164 })
        EXPECT_TRUE (locked->list.XgetRow (id)->XisReadOnly()) << id;
    for (int id : { 169, 170, 171, 172 })
        EXPECT_FALSE (locked->list.XgetRow (id)->XisReadOnly()) << id;
    // The remap ends are shown with the remap's own decimals, 1 here, hence 100.0 and 0.0.
    EXPECT_EQ (locked->list.XgetRow (169)->XgetValue(), juce::var ("100.0"));
    EXPECT_EQ (locked->list.XgetRow (170)->XgetValue(), juce::var ("0.0"));
    // Row 171 holds an item number, which is one more than the count of decimals: 1 decimal shows
    // as item 2.
    EXPECT_EQ (locked->list.XgetRow (171)->XgetValue(), juce::var (2));
    EXPECT_EQ (locked->list.XgetRow (172)->XgetValue(), juce::var ("%"));

    d->XsetNonEditable (false);
    for (const bool flagB : { true, false })
    {
        auto rows = rowsOf (*d, true, flagB);
        for (int id : { 86, 164, 169, 172 })
            EXPECT_EQ (rows->list.XgetRow (id)->XisReadOnly(), ! flagB) << id;
    }
}

TEST_F (ControlKindTest, dial_edits_store_changes_and_ignore_equal_or_refused_values)
{
    // Storing does not ask whether the type offers the row: 92, 93 and 204 are accepted although a
    // type 2 dial shows none of them. Row 171 takes the item number, so 3 stores 2 decimals and 1
    // stores 0, which is what the dial already had. DEFAULT in row 94 equals having no colour and
    // is no change.
    const struct { int id; juce::var value; bool changed; const char* attribute; } cases[] = {
        { 86, 9, true, " DIAL_TYPE=\"9\"" },
        { 86, 2, false, " DIAL_TYPE=\"2\"" },
        { 90, "top", true, " MAX_LABEL=\"top\"" },
        { 91, "bottom", true, " MIN_LABEL=\"bottom\"" },
        { 92, "a,b", true, " OPTION_LABEL=\"a,b\"" },
        { 204, "Go", true, " RADIO_LABEL=\"Go\"" },
        { 93, "red", true, " KNOB_COLOR=\"red\"" },
        { 94, "DEFAULT", false, "" },
        { 164, true, true, " NO_TEXT_INPUT=\"TRUE\"" },
        { 164, false, false, "" },
        { 169, "50", true, " CTL_REMAP_MAX=\"50\"" },
        { 169, "20", false, " CTL_REMAP_MAX=\"20\"" },       // equal
        { 169, "-5", false, " CTL_REMAP_MAX=\"20\"" },       // not above the minimum
        { 169, "x", false, " CTL_REMAP_MAX=\"20\"" },
        { 170, "-7.5", true, " CTL_REMAP_MIN=\"-7.5\"" },
        { 170, "30", false, " CTL_REMAP_MIN=\"0\"" },        // not below the maximum
        { 171, 3, true, " CTL_REMAP_DEC=\"2\"" },
        { 171, 1, false, " CTL_REMAP_DEC=\"0\"" },
        { 172, "dB", true, " CTL_REMAP_UNIT=\"dB\"" },
        { 999, 1, false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // remap 0..20, maximum 20 stored so that row 169 compares against it
        auto d = dial ("<COMPONENT DIAL_TYPE=\"2\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"20\" CTL_REMAP_MIN=\"0\"/>");
        // Cleared so that the flag afterwards tells about this edit only; a refused or equal value
        // must leave it off.
        d->XsetModified (false);
        EXPECT_EQ (d->XsetPropertyValue (c.id, c.value), c.changed);
        EXPECT_EQ (d->XisModified(), c.changed);
        if (juce::String (c.attribute).isNotEmpty())
            EXPECT_TRUE (attributesOf (*d).contains (c.attribute)) << attributesOf (*d);
    }
}

TEST_F (ControlKindTest, remapped_texts_and_typed_numbers)
{
    auto d = dial (withParameter ("CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"100.0\" CTL_REMAP_MIN=\"0.0\" CTL_REMAP_DEC=\"1\""
                                  " CTL_REMAP_UNIT=\"%\"", SPAN));
    // The value is scaled from the parameter's range to the remap's. With 200 shown as 100.0, a
    // value of 50 is a quarter of the way and gives 25.0, and 1 gives 0.5.
    EXPECT_EQ (d->XgetMappedValueText (50), "25.0%");
    EXPECT_EQ (d->XgetRemappedValueText(), "25.0%");
    EXPECT_EQ (d->XgetMappedValueText (200), "100.0%");
    EXPECT_EQ (d->XgetMappedValueText (1), "0.5%");
    EXPECT_EQ (d->XconvertDisplayToValueUnchecked (25.0), 50);
    EXPECT_EQ (d->XconvertDisplayToValue (25.0), 50);
    // The way back is 12.34 / 100 * 200 = 24.68, which is cut to 24 and not rounded to 25. A typed
    // number can therefore show slightly lower once it is stored.
    EXPECT_EQ (d->XconvertDisplayToValue (12.34), 24);       // truncated toward zero
    EXPECT_EQ (d->XsetValueFromDisplay (25.0), juce::var (50));

    d->XsetCurrentValue (100);
    EXPECT_EQ (d->XgetValueText(), "50.0%");

    // show unit off drops the unit; decimals from row 171
    d->XsetPropertyValue (95, false);
    // Item 3 means 2 decimals, so the same value 50 now reads 25.00.
    d->XsetPropertyValue (171, 3);
    EXPECT_EQ (d->XgetMappedValueText (50), "25.00");

    // remap off: the base's texts and conversions
    auto plain = dial (withParameter ("CTL_REMAP_MAX=\"100.0\" CTL_REMAP_DEC=\"1\"", SPAN));
    EXPECT_EQ (plain->XgetMappedValueText (50), "50");
    // Without remap the typed 25.0 is taken as the value 25. With remap the same input gave 50.
    EXPECT_EQ (plain->XconvertDisplayToValue (25.0), 25);
}

TEST_F (ControlKindTest, a_remap_with_equal_ends_shows_the_base_text_and_types_nothing)
{
    // The first case has equal remap ends, the second an equal parameter range. Each one would
    // make the scaling divide by zero in one direction, so both have to be caught for both
    // directions.
    for (const char* attributes : { "CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"5\" CTL_REMAP_MIN=\"5\"",
                                    "CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10\" MAX=\"0\" MIN=\"0\"" })
    {
        SCOPED_TRACE (attributes);
        // the second binds nothing: the parameter range is the control's own, 0..0
        auto d = juce::String (attributes).contains ("MAX=\"0\"") ? dial (juce::String ("<COMPONENT ") + attributes + "/>")
                                                                  : dial (withParameter (attributes, SPAN));
        // A current value of 7 differs from the typed 3.0, so the checks can tell "keep the
        // current value" from "convert the number".
        d->XsetCurrentValue (7);
        const auto before = d->XgetCurrentVariant();
        // The qualified call skips the dial's override and asks the base class directly, so the
        // test holds whatever text the base gives.
        EXPECT_EQ (d->XgetMappedValueText (50), d->XControlBaseComponent::XgetMappedValueText (50));
        EXPECT_EQ (d->XgetValueText(), d->XControlBaseComponent::XgetValueText());
        EXPECT_EQ (d->XconvertDisplayToValue (3.0), d->XgetCurrentValue());
        EXPECT_EQ (d->XconvertDisplayToValueUnchecked (3.0), d->XgetCurrentValue());
        EXPECT_EQ (d->XsetValueFromDisplay (3.0), before);
    }
}

TEST_F (ControlKindTest, radio_dial_choices_from_the_highest_value_down)
{
    // The control's own MAX of 2 cuts the list short: the definition goes on to High, value 3, but
    // the dial starts at Mid.
    auto d = dial (withParameter ("DIAL_TYPE=\"12\" MAX=\"2\" VALUE=\"1\"", MODE));
    auto rows = rowsOf (*d);
    const auto* row = rows->list.XgetRow (27);
    ASSERT_TRUE (row->XisPresent());
    EXPECT_EQ (row->XgetChoiceTexts(), juce::StringArray ({ "Mid (2)", "Low (1)", "Off (0)" }));
    // Item numbers are the value plus 1, so the list that runs down from value 2 to 0 has items 3,
    // 2 and 1. The number in brackets in the text is the value itself.
    EXPECT_EQ (row->XgetChoiceValues(), juce::Array<int> ({ 3, 2, 1 }));
    EXPECT_EQ (row->XgetValue(), juce::var ("Low (1)"));

    // An edit must pass the text exactly as offered, with the number in brackets.
    EXPECT_TRUE (d->XsetPropertyValue (27, "Off (0)"));
    EXPECT_EQ (d->XgetActionValue(), 0);
    EXPECT_FALSE (d->XsetPropertyValue (27, "Off (0)"));
    EXPECT_FALSE (d->XsetPropertyValue (27, "High (3)"));   // past MAX: not offered
    EXPECT_EQ (d->XgetActionValue(), 0);

    // a minimum below 0: the definition's own list
    auto signedDial = dial (withParameter ("DIAL_TYPE=\"12\" VALUE=\"2\"", SIGNED));
    auto signedRows = rowsOf (*signedDial);
    const auto* own = signedRows->list.XgetRow (27);
    // This list runs upward and has no numbers in brackets, unlike the one above. An edit
    // therefore takes the plain text, and One stores the value 1.
    EXPECT_EQ (own->XgetChoiceTexts(), juce::StringArray ({ "Zero", "One", "Two" }));
    EXPECT_EQ (own->XgetChoiceValues(), juce::Array<int> ({ 1, 2, 3 }));
    EXPECT_EQ (own->XgetValue(), juce::var ("Two"));
    EXPECT_TRUE (signedDial->XsetPropertyValue (27, "One"));
    EXPECT_EQ (signedDial->XgetActionValue(), 1);
    EXPECT_FALSE (signedDial->XsetPropertyValue (27, "Nine"));

    // a step of 0 offers nothing
    auto flat = dial (withParameter ("DIAL_TYPE=\"12\"", FLAT));
    auto flatRows = rowsOf (*flat);
    // Counting down from the maximum by 0 would never reach the minimum, so no choices may be
    // built from such a parameter.
    EXPECT_TRUE (flatRows->list.XgetRow (27)->XgetChoiceTexts().isEmpty());
}

TEST_F (ControlKindTest, radio_dial_action_value_typed_as_a_number)
{
    // LEVEL has one decimal: the stored -20 is shown as -2.0 with its unit, and a typed 5.5 is
    // stored as 55. The second 5.5 is equal and "loud" is no number, so both are refused and 55
    // stays.
    auto d = dial (withParameter ("DIAL_TYPE=\"12\" VALUE=\"-20\"", LEVEL));
    auto rows = rowsOf (*d);
    EXPECT_EQ (rows->list.XgetRow (26)->XgetValue(), juce::var ("-2.0dB"));
    EXPECT_TRUE (d->XsetPropertyValue (26, "5.5"));
    EXPECT_EQ (d->XgetActionValue(), 55);
    EXPECT_FALSE (d->XsetPropertyValue (26, "5.5"));
    EXPECT_FALSE (d->XsetPropertyValue (26, "loud"));
    EXPECT_EQ (d->XgetActionValue(), 55);
}

TEST_F (ControlKindTest, clone_copies_the_dial_fields_but_not_the_definition_name)
{
    // Each field gets a value that differs from its default, so that one left out of the clone
    // shows up in the text comparison.
    auto source = dial ("<COMPONENT DIAL_TYPE=\"11\" MAX_LABEL=\"hi\" MIN_LABEL=\"lo\" OPTION_LABEL=\"o\" RADIO_LABEL=\"r\""
                        " KNOB_COLOR=\"red\" RAIL_COLOR=\"navy\" NO_TEXT_INPUT=\"TRUE\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"9\""
                        " CTL_REMAP_MIN=\"-1\" CTL_REMAP_DEC=\"3\" CTL_REMAP_UNIT=\"u\" DEF_NAME=\"Dial\"/>");
    auto target = dial();
    target->XsetDialDefinitionName ("Kept");
    source->XobjectClone (target.get(), true);
    // All the source's attributes are expected except the definition name, where the target's own
    // Kept has to survive the copy.
    auto expected = attributesOf (*source, true).replace (" DEF_NAME=\"Dial\"", " DEF_NAME=\"Kept\"");
    EXPECT_EQ (attributesOf (*target, true), expected);

    FakeControl other;
    // A target of another class is reported in the log under the dial's name, and the valid clone
    // before it must not have logged anything.
    source->XobjectClone (&other, true);
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XControlDialComponent::XobjectClone: Invalid object type!") }));
}

TEST_F (ControlKindTest, the_fixed_panel_setters_mark_the_dial_modified)
{
    auto d = dial();
    // Cleared before each setter, so that the second check cannot pass on the mark left by the
    // first.
    d->XsetModified (false);
    d->XsetDialType (3);
    EXPECT_EQ (d->XgetDialType(), 3);
    EXPECT_TRUE (d->XisModified());
    d->XsetModified (false);
    // Takes no type number and always sets 10, the horizontal custom slider. Like XsetDialType it
    // has to mark the dial itself, since no property row is involved.
    d->XsetHorizontalCustomSliderType();
    EXPECT_EQ (d->XgetDialType(), 10);
    EXPECT_TRUE (d->XisModified());
}
