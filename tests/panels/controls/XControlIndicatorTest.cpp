// The meter and the LED: defaults, their attributes and rows, and their web
// objects and page HTML.
#include "ControlKindsSupport.h"
#include "panels/controls/XControlIndicatorComponents.h"

using namespace controlkinds;

namespace
{
    // Appends ten definitions to a copy of the shared libraries, seven for meters and three for
    // leds; the first test makes a control from each of these ids.
    std::map<std::string, std::string> indicatorLibraries()
    {
        auto libs = libraries();
        libs["BernowControlComponentConf_xml"] +=
            "<DEFINITION ID=\"112003\" NAME=\"VerticalMeter\" DESC=\"Vertical Meter\"/>\n"
            "<DEFINITION ID=\"112004\" NAME=\"HorizontalMeter\" DESC=\"Horizontal Meter\"/>\n"
            "<DEFINITION ID=\"112006\" NAME=\"Led\" DESC=\"Led\"/>\n"
            "<DEFINITION ID=\"112007\" NAME=\"VerticalPeakMeter\" DESC=\"Vertical Peak Meter\"/>\n"
            "<DEFINITION ID=\"112008\" NAME=\"HorizontalPeakMeter\" DESC=\"Horizontal Peak Meter\"/>\n"
            "<DEFINITION ID=\"113002\" NAME=\"VerticalTargetMeter\" DESC=\"Target Meter\"/>\n"
            "<DEFINITION ID=\"115002\" NAME=\"3rdPartyMeter\" DESC=\"3rd Party Meter\"/>\n"
            "<DEFINITION ID=\"115003\" NAME=\"3rdPartyLED\" DESC=\"3rd Party LED\"/>\n"
            "<DEFINITION ID=\"116002\" NAME=\"GenericMeter\" DESC=\"Generic Meter\"/>\n"
            "<DEFINITION ID=\"116003\" NAME=\"GenericLED\" DESC=\"Generic LED\"/>\n";
        return libs;
    }

    class IndicatorTest : public testing::Test
    {
    protected:
        // Both members exist by now, so this drops whatever was logged while the definitions were
        // installed.
        IndicatorTest() { log.clear(); }
        LogCapture log { 1 };
        morixtest::fakes::ScopedDefinitions definitions { indicatorLibraries() };
    };

    // No element and an empty COMPONENT are not the same: meter() keeps the constructed defaults,
    // type 1 and 50 by 100, while a loaded element without METER_TYPE, DEF_NAME or a size ends up
    // with 0 for them.
    std::unique_ptr<XControlMeterComponent> meter (const juce::String& element = {}, int id = 112003)
    {
        return made<XControlMeterComponent> (id, element);
    }

    std::unique_ptr<XControlLedComponent> led (const juce::String& element = {})
    {
        return made<XControlLedComponent> (112006, element);
    }
}

TEST_F (IndicatorTest, every_meter_and_led_id_makes_its_kind_with_its_defaults)
{
    // The seven ids start with meter type 1, the horizontal ones too: neither the id nor the
    // library name sets it. A DEF_NAME does, when an element is loaded.
    for (int id : { 112003, 112004, 112007, 112008, 113002, 115002, 116002 })
    {
        SCOPED_TRACE (id);
        auto m = meter ({}, id);
        ASSERT_NE (m, nullptr);
        EXPECT_EQ (m->XgetViewTypeID(), 501302);
        EXPECT_EQ (m->XgetComponentWidth(), 50);
        EXPECT_EQ (m->XgetComponentHeight(), 100);
        EXPECT_EQ (m->XgetMeterType(), 1);
        EXPECT_EQ (m->XgetNumLEDs(), 16);
        EXPECT_FALSE (m->XisOnline());
        // Joined, the four strings are empty only if each one is.
        EXPECT_EQ (m->XgetLEDColour() + m->XgetLEDOffColour() + m->XgetMaxLabel() + m->XgetMinLabel(), "");
    }
    for (int id : { 112006, 115003, 116003 })
    {
        SCOPED_TRACE (id);
        auto l = made<XControlLedComponent> (id);
        ASSERT_NE (l, nullptr);
        EXPECT_EQ (l->XgetViewTypeID(), 501306);
        EXPECT_EQ (l->XgetComponentWidth(), 70);
        EXPECT_EQ (l->XgetComponentHeight(), 30);
        EXPECT_EQ (l->XgetThreshold(), 0);
        EXPECT_FALSE (l->XisReverse());
        EXPECT_FALSE (l->XisOnline());
    }
}

TEST_F (IndicatorTest, more_than_32_leds_are_read_as_32_but_an_edit_keeps_its_number_until_the_next_load)
{
    // Loading limits the count, an edit does not: 40 loads as 32, the edit stores 40 and saves it
    // as 40, and the reload brings it back to 32. A count of 20 passes unchanged.
    auto m = meter ("<COMPONENT NUM_LED=\"40\"/>");
    EXPECT_EQ (m->XgetNumLEDs(), 32);
    EXPECT_TRUE (m->XsetPropertyValue (75, 40));
    EXPECT_EQ (m->XgetNumLEDs(), 40);
    EXPECT_TRUE (ownAttributes (*m).contains (" NUM_LED=\"40\""));

    auto reloaded = meter (controltest::saved (*m));
    EXPECT_EQ (reloaded->XgetNumLEDs(), 32);
    EXPECT_EQ (meter ("<COMPONENT NUM_LED=\"20\"/>")->XgetNumLEDs(), 20);
}

TEST_F (IndicatorTest, a_meter_without_type_takes_it_from_its_definition_name)
{
    // The four known names map to 1 to 4 by exact spelling and case; another name, a lower-case
    // one or none gives 0. A METER_TYPE in the element wins over the name, so 2 stays 2 beside
    // VerticalPeakMeter.
    const struct
    {
        const char* element;
        int type;
    } cases[] = {
        { "<COMPONENT DEF_NAME=\"VerticalMeter\"/>", 1 },
        { "<COMPONENT DEF_NAME=\"HorizontalMeter\"/>", 2 },
        { "<COMPONENT DEF_NAME=\"VerticalPeakMeter\"/>", 3 },
        { "<COMPONENT DEF_NAME=\"HorizontalPeakMeter\"/>", 4 },
        { "<COMPONENT DEF_NAME=\"VerticalTargetMeter\"/>", 0 },
        { "<COMPONENT DEF_NAME=\"horizontalpeakmeter\"/>", 0 },
        { "<COMPONENT/>", 0 },
        { "<COMPONENT METER_TYPE=\"2\" DEF_NAME=\"VerticalPeakMeter\"/>", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        EXPECT_EQ (meter (c.element)->XgetMeterType(), c.type);
    }

    // type 0: an empty web type and no HTML
    auto target = meter ("<COMPONENT DEF_NAME=\"VerticalTargetMeter\"/>");
    target->XsetComponentID (7);
    const auto out = web (*target);
    EXPECT_TRUE (out.ok);
    // The script entry is still written and the call succeeds. Width and height are 0 because the
    // element gives none.
    EXPECT_EQ (out.script, entry (0, "", 7, 0, 0, ",\nobjLEDColor:\"\", objLEDOffColor:\"\""));
    EXPECT_EQ (out.html, "");
    // the definition name stays through a save and is written as it is
    EXPECT_EQ (ownAttributes (*target), " DEF_NAME=\"VerticalTargetMeter\"");
}

TEST_F (IndicatorTest, attributes_are_written_only_when_they_differ_from_their_defaults)
{
    // Writing treats 0 as the default type while a new meter starts with 1, so a new meter does
    // write its type.
    EXPECT_EQ (ownAttributes (*meter()), " METER_TYPE=\"1\"");
    EXPECT_EQ (ownAttributes (*meter ("<COMPONENT METER_TYPE=\"0\"/>")), "");
    // NUM_LED 16 is dropped as the default although the element gives it. Whole strings are
    // compared, so the order of the attributes counts as well.
    EXPECT_EQ (ownAttributes (*meter ("<COMPONENT NUM_LED=\"16\" METER_TYPE=\"3\" LED_COLOR=\"red\" LED_OFF_COLOR=\"navy\""
                                      " MAX_LABEL=\"0 dB\" MIN_LABEL=\"-60\"/>")),
               " METER_TYPE=\"3\" LED_COLOR=\"red\" LED_OFF_COLOR=\"navy\" MAX_LABEL=\"0 dB\" MIN_LABEL=\"-60\"");
    EXPECT_EQ (ownAttributes (*meter ("<COMPONENT NUM_LED=\"8\" METER_TYPE=\"2\"/>")), " NUM_LED=\"8\" METER_TYPE=\"2\"");

    EXPECT_EQ (ownAttributes (*led()), "");
    // REVERSE is set by TRUE in capitals; "true" loads as false and so vanishes from the saved
    // text.
    EXPECT_EQ (ownAttributes (*led ("<COMPONENT THRESHOLD=\"0\" REVERSE=\"true\"/>")), "");
    EXPECT_EQ (ownAttributes (*led ("<COMPONENT THRESHOLD=\"-3\" LED_COLOR=\"lime\" REVERSE=\"TRUE\"/>")),
               " THRESHOLD=\"-3\" LED_COLOR=\"lime\" REVERSE=\"TRUE\"");
}

TEST_F (IndicatorTest, colour_and_definition_names_are_escaped_in_the_file)
{
    // The file holds escaped text, the fields hold the plain characters. Saving must escape again,
    // otherwise the quote in the first colour would end its attribute early.
    auto m = meter ("<COMPONENT LED_COLOR=\"a&quot;b\" LED_OFF_COLOR=\"c&lt;d\" DEF_NAME=\"x&amp;y\"/>");
    EXPECT_EQ (m->XgetLEDColour(), "a\"b");
    EXPECT_EQ (ownAttributes (*m), " LED_COLOR=\"a&quot;b\" LED_OFF_COLOR=\"c&lt;d\" DEF_NAME=\"x&amp;y\"");
    auto back = meter (controltest::saved (*m));
    EXPECT_EQ (back->XgetLEDColour(), "a\"b");
    EXPECT_EQ (back->XgetLEDOffColour(), "c<d");
    EXPECT_EQ (back->XgetMeterDefinitionName(), "x&y");

    // Unescaped, this value would save as a colour r followed by a separate attribute x with the
    // value 1.
    auto l = led ("<COMPONENT LED_COLOR=\"r&quot; x=&quot;1\"/>");
    EXPECT_EQ (ownAttributes (*l), " LED_COLOR=\"r&quot; x=&quot;1\"");
}

TEST_F (IndicatorTest, meter_rows_and_their_edits)
{
    auto m = meter ("<COMPONENT METER_TYPE=\"3\" NUM_LED=\"12\" LED_COLOR=\"red\" LED_OFF_COLOR=\"navy\" MAX_LABEL=\"hi\" MIN_LABEL=\"lo\"/>");
    XPropertyList list;
    ASSERT_TRUE (m->XgetPropertyList (list, true, true));
    const std::pair<int, juce::var> rows[] = { { 87, 3 }, { 75, 12 }, { 76, "red" }, { 77, "navy" }, { 90, "hi" }, { 91, "lo" } };
    for (const auto& [id, value] : rows)
    {
        SCOPED_TRACE (id);
        ASSERT_TRUE (list.XisPresent (id));
        EXPECT_EQ (list.XgetRow (id)->XgetValue(), value);
        EXPECT_FALSE (list.XgetRow (id)->XisReadOnly());
    }

    // One cause is enough to lock the rows: either of the two flags being false, or the control
    // being non-editable. A new list per round keeps the rows of the round before out of the
    // check.
    for (const auto& [a, b, nonEditable] : { std::tuple { false, true, false }, std::tuple { true, false, false }, std::tuple { true, true, true } })
    {
        m->XsetNonEditable (nonEditable);
        XPropertyList readOnly;
        m->XgetPropertyList (readOnly, a, b);
        for (int id : { 87, 75, 76, 77, 90, 91 })
            EXPECT_TRUE (readOnly.XgetRow (id)->XisReadOnly()) << id;
    }
    m->XsetNonEditable (false);

    // 87, 90 and 91 take only a new value; 75, 76 and 77 take any
    EXPECT_FALSE (m->XsetPropertyValue (87, 3));
    EXPECT_FALSE (m->XsetPropertyValue (90, "hi"));
    EXPECT_FALSE (m->XsetPropertyValue (91, "lo"));
    m->XsetModified (false);
    EXPECT_TRUE (m->XsetPropertyValue (87, 4));
    EXPECT_TRUE (m->XisModified());
    EXPECT_TRUE (m->XsetPropertyValue (90, "top"));
    EXPECT_TRUE (m->XsetPropertyValue (91, "bottom"));
    // 12 is the number already held, so this shows row 75 accepting an unchanged value, as row 87
    // does not.
    EXPECT_TRUE (m->XsetPropertyValue (75, 12));
    // DEFAULT is stored as an empty colour, which also removes the attribute from the saved text.
    EXPECT_TRUE (m->XsetPropertyValue (76, "DEFAULT"));
    EXPECT_TRUE (m->XsetPropertyValue (77, "yellow"));
    EXPECT_EQ (m->XgetMeterType(), 4);
    EXPECT_EQ (m->XgetMaxLabel(), "top");
    EXPECT_EQ (m->XgetMinLabel(), "bottom");
    EXPECT_EQ (m->XgetLEDColour(), "");
    EXPECT_EQ (m->XgetLEDOffColour(), "yellow");
    // The off colour is yellow and still saved at this point; LED_OFF_COLOR does not contain the
    // searched text, so it cannot upset the check.
    EXPECT_FALSE (ownAttributes (*m).contains ("LED_COLOR=\"")) << ownAttributes (*m);
    EXPECT_TRUE (m->XsetPropertyValue (77, "DEFAULT"));
    EXPECT_FALSE (ownAttributes (*m).contains ("LED_OFF_COLOR"));
    // Row 29 is the led's threshold, and a meter refuses a row it does not have.
    EXPECT_FALSE (m->XsetPropertyValue (29, 1));
}

TEST_F (IndicatorTest, led_rows_and_their_edits)
{
    auto l = led ("<COMPONENT THRESHOLD=\"5\" LED_COLOR=\"red\" REVERSE=\"TRUE\"/>");
    XPropertyList list;
    ASSERT_TRUE (l->XgetPropertyList (list, true, true));
    const std::pair<int, juce::var> rows[] = { { 29, 5 }, { 30, "red" }, { 32, true } };
    for (const auto& [id, value] : rows)
    {
        ASSERT_TRUE (list.XisPresent (id)) << id;
        EXPECT_EQ (list.XgetRow (id)->XgetValue(), value) << id;
    }
    XPropertyList readOnly;
    // The same call with true as its last argument filled the list above; false locks the
    // threshold row.
    l->XgetPropertyList (readOnly, true, false);
    EXPECT_TRUE (readOnly.XgetRow (29)->XisReadOnly());

    // reverse with threshold 5: lit for 0 to 4, dark from 5 up
    for (int v : { 0, 4 })
        EXPECT_TRUE (l->XisLitFor (v)) << v;
    for (int v : { 5, 6 })
        EXPECT_FALSE (l->XisLitFor (v)) << v;

    l->XsetModified (false);
    EXPECT_TRUE (l->XsetPropertyValue (29, 7));
    EXPECT_TRUE (l->XisModified());
    EXPECT_TRUE (l->XsetPropertyValue (30, "DEFAULT"));
    EXPECT_TRUE (l->XsetPropertyValue (32, false));
    EXPECT_EQ (l->XgetThreshold(), 7);
    EXPECT_EQ (l->XgetLEDColour(), "");
    EXPECT_FALSE (l->XisReverse());
    // With reverse off the rule turns round: a value is lit from the threshold up, so 7 is lit and
    // 6 is dark.
    EXPECT_TRUE (l->XisLitFor (7));
    EXPECT_FALSE (l->XisLitFor (6));
    // Colour and reverse are back at their defaults, so just the threshold is left to write.
    EXPECT_EQ (ownAttributes (*l), " THRESHOLD=\"7\"");
    EXPECT_FALSE (l->XsetPropertyValue (87, 1));
}

TEST_F (IndicatorTest, clones_copy_the_fields_but_not_the_definition_name_and_refuse_another_class)
{
    // These values all differ from those of a new meter, such as 9 leds against 16, so a field
    // left out of the clone would show.
    auto m = meter ("<COMPONENT METER_TYPE=\"4\" NUM_LED=\"9\" LED_COLOR=\"red\" LED_OFF_COLOR=\"navy\" MAX_LABEL=\"a\" MIN_LABEL=\"b\""
                    " DEF_NAME=\"HorizontalPeakMeter\"/>");
    auto copy = meter();
    m->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetMeterType(), 4);
    EXPECT_EQ (copy->XgetNumLEDs(), 9);
    EXPECT_EQ (copy->XgetLEDColour(), "red");
    EXPECT_EQ (copy->XgetLEDOffColour(), "navy");
    EXPECT_EQ (copy->XgetMaxLabel(), "a");
    EXPECT_EQ (copy->XgetMinLabel(), "b");
    // The copy does not depend on the name for its type, as type 4 itself was copied and is saved
    // as METER_TYPE.
    EXPECT_EQ (copy->XgetMeterDefinitionName(), "");

    auto l = led ("<COMPONENT THRESHOLD=\"3\" LED_COLOR=\"lime\" REVERSE=\"TRUE\"/>");
    auto ledCopy = led();
    l->XobjectClone (ledCopy.get(), true);
    EXPECT_EQ (ledCopy->XgetThreshold(), 3);
    EXPECT_EQ (ledCopy->XgetLEDColour(), "lime");
    EXPECT_TRUE (ledCopy->XisReverse());

    // Drops earlier lines, so that the list compared below holds just the two refusals, in the
    // order of the calls.
    log.clear();
    auto other = led();
    m->XobjectClone (other.get(), true);
    // The target is the meter filled by the first clone; its type 4 must outlast this refused one.
    l->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetMeterType(), 4);
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XControlMeterComponent::XobjectClone: Invalid object type!"),
                                                        error ("XControlLedComponent::XobjectClone: Invalid object type!") }));
}

TEST_F (IndicatorTest, every_meter_type_writes_its_golden_entry_and_html)
{
    // Types 1 and 3 share the word Vertical, 2 and 4 the word Horizontal: a peak meter has the
    // same HTML as the plain one of its direction and is told apart by the web type in its script
    // entry.
    const struct
    {
        int type;
        const char* webType;
        const char* word;
    } cases[] = { { 1, "VerticalMeter", "Vertical" },
                  { 2, "HorizontalMeter", "Horizontal" },
                  { 3, "VerticalPeakMeter", "Vertical" },
                  { 4, "HorizontalPeakMeter", "Horizontal" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto m = meter ("<COMPONENT WIDTH=\"50\" HEIGHT=\"100\" METER_TYPE=\"" + juce::String (c.type)
                        + "\" LED_COLOR=\"red\" NON_CONTROLLABLE=\"TRUE\"/>");
        m->XsetComponentID (41);
        // The counter goes in as 2, becomes the number of this entry and comes back as 3 for the
        // next one.
        const auto out = web (*m, 2);
        EXPECT_TRUE (out.ok);
        EXPECT_EQ (out.counter, 3);
        // The expected text from entry says nonControl:false, so that part is swapped for this
        // non-controllable meter. The off colour is written even though it is empty.
        EXPECT_EQ (out.script, entry (2, c.webType, 41, 50, 100, ",\nobjLEDColor:\"red\", objLEDOffColor:\"\"")
                                   .replace ("nonControl:false", "nonControl:true"));
        const juce::String w (c.word);
        EXPECT_EQ (out.html, "   <!-- " + w + " Meter -->\n"
                             "   <div class=\"X" + w + "MeterObject\" id=\"X_41_Obj\" >\n"
                             "   <div class=\"X" + w + "MeterScale\" id=\"X_41_Scale\"></div>\n"
                             "   <div class=\"X" + w + "MeterMask\" id=\"X_41_Mask\"></div>\n"
                             "   <div class=\"X" + w + "MeterOffMask\" id=\"X_41_OffMask\"></div>\n"
                             "   <div class=\"X" + w + "MeterPeak\" id=\"X_41_Peak\"></div>\n"
                             "   <div class=\"X" + w + "MeterValueHolder\" id=\"X_41_ValueHolder\">\n"
                             "   <input class=\"X" + w + "MeterValue\" id=\"X_41_Value\" type=\"text\" readonly></div>\n"
                             "   <div class=\"XControlOff\" id=\"X_41_Off\"></div>\n   </div>\n");
    }
}

TEST_F (IndicatorTest, the_led_writes_its_golden_entry_and_a_read_only_value_box_when_not_controllable)
{
    for (bool controllable : { true, false })
    {
        SCOPED_TRACE (controllable);
        auto l = led (juce::String ("<COMPONENT WIDTH=\"70\" HEIGHT=\"30\" THRESHOLD=\"5\" LED_COLOR=\"lime\" REVERSE=\"TRUE\"")
                      + (controllable ? "" : " NON_CONTROLLABLE=\"TRUE\"") + "/>");
        l->XsetComponentID (9);
        const auto out = web (*l);
        EXPECT_TRUE (out.ok);
        // The flag and the number stand without quotes, the colour with them. Unlike the meter's,
        // the led's own lines end with a newline, which is part of the comparison.
        auto expected = entry (0, "Led", 9, 70, 30, ",\nreverse:true, threshold:5, ledColor:\"lime\"\n");
        if (! controllable)
            expected = expected.replace ("nonControl:false", "nonControl:true");
        EXPECT_EQ (out.script, expected);
        // The two variants differ in one word of the page, readonly on the value box, and in the
        // nonControl flag of the script.
        EXPECT_EQ (out.html, juce::String ("   <!-- Led -->\n"
                                           "   <div class=\"XLedObject\" id=\"X_9_Obj\" >\n"
                                           "   <div class=\"XLedOnMask\" id=\"X_9_OnMask\"></div>\n"
                                           "   <div class=\"XLedOffMask\" id=\"X_9_OffMask\"></div>\n"
                                           "   <div class=\"XLedValueHolder\" id=\"X_9_ValueHolder\">\n"
                                           "   <input class=\"XLedValue\" id=\"X_9_Value\" type=\"text\" ")
                                 + (controllable ? "></div>\n" : "readonly></div>\n")
                                 + "   <div class=\"XControlOff\" id=\"X_9_Off\"></div>\n   </div>\n");
    }
}

TEST_F (IndicatorTest, a_failing_base_writer_stops_the_entry_before_its_own_lines)
{
    auto m = meter();
    juce::MemoryOutputStream script;
    int counter = 0;
    // With just a script stream passed, the call returns false before the meter adds its colours.
    // The stream need not be empty, so the check looks for a piece of text that belongs to the
    // meter's own part.
    EXPECT_FALSE (m->XgenerateWebFiles (nullptr, &script, nullptr, 0, counter));
    EXPECT_FALSE (script.toString().contains ("objLEDColor"));
    auto l = led();
    juce::MemoryOutputStream ledScript;
    EXPECT_FALSE (l->XgenerateWebFiles (nullptr, &ledScript, nullptr, 0, counter));
    EXPECT_FALSE (ledScript.toString().contains ("reverse:"));
}
