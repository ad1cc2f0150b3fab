// The button: type table, web object per type, XML, property rows and
// edits, clone.
#include "ControlKindsSupport.h"

using namespace controlkinds;

namespace
{
    // Every button gets component ID 7 because the expected web text below spells out X_7_ names.
    // The default argument still reads an empty element, which is not the same as a fresh object:
    // a fresh button has type 1, while reading an element without a type leaves type 0 and turns
    // always-send off.
    std::unique_ptr<XControlButtonComponent> button (const juce::String& element = "<COMPONENT/>")
    {
        auto b = made<XControlButtonComponent> (112005, element);
        // A failed creation is handed back as null, so the ID is set only when there is an object
        // to set it on.
        if (b != nullptr)
            b->XsetComponentID (7);
        return b;
    }

    // The page part is the same for all the types except for its leading comment, which is passed
    // in. The text is compared whole, so spaces and line ends count as much as the ids.
    juce::String html (const char* comment)
    {
        return juce::String (comment)
             + "   <div class=\"XButtonObject\" id=\"X_7_Obj\" >\n"
               "   <div class=\"XButtonOffMask\" id=\"X_7_OffMask\"></div>\n"
               "   <div class=\"XButtonName\" id=\"X_7_Name\"></div>\n"
               "   <div class=\"XButtonAction\" id=\"X_7_Action\"></div>\n"
               "   <div class=\"XControlOff\" id=\"X_7_Off\"></div>\n   </div>\n";
    }

    // Types 1, 2, 3, 7 and 9 use the action comment, 4, 5, 6, 8 and 10 the toggle one, and 11 to
    // 13 the momentary one.
    const char* const actionComment = "   <!-- Action Button -->\n";
    const char* const toggleComment = "   <!-- Toggle Button -->\n";
    const char* const momentaryComment = "   <!-- Momentary Button -->\n";

    // The tail of an action entry carries the off label and the action value, here the 4 read from
    // VALUE. A toggle tail has the on label, off colour and reverse flag instead, and no action
    // value.
    const juce::String actionLabel = ",\nobjLabel:\"Go\", actionValue:4\n";
    const juce::String toggleLabel = ",\nobjLabel:\"Go\", objOnLabel:\"On\", objOffColor:\"grey\", reverse:true\n";
    // Picture fields come before the label fields, so the table joins these in front of the label
    // text. Type 7 writes just the off picture, types 8 and 12 write both.
    const juce::String offImage = ",\nimage:\"off.png\"";
    const juce::String bothImages = ",\nimage:\"off.png\", onImage:\"on.png\"";

    // Returns which of the listed row ids are present. A row whose id is not in this list goes
    // unnoticed, so a new button row has to be added here before the tables below can check it.
    std::vector<int> rowsOf (XControlButtonComponent& b)
    {
        XPropertyList list;
        EXPECT_TRUE (b.XgetPropertyList (list, true, true));
        return presentRows (list, { 7, 26, 27, 32, 78, 79, 80, 81, 82, 88, 176, 177 });
    }
}

TEST_F (ControlKindTest, the_factory_makes_buttons_with_their_defaults)
{
    // All of these ids must lead to the same class with the same starting state; nothing in the
    // defaults depends on the id used.
    for (int id : { 112005, 112017, 112018, 112019, 112020, 115000, 116000 })
    {
        SCOPED_TRACE (id);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr));
        auto* b = dynamic_cast<XControlButtonComponent*> (object.get());
        // A fatal assert is needed because b is dereferenced right after it; a wrong class ends
        // the whole test, not just this id.
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (b->XgetViewTypeID(), 501303);
        EXPECT_EQ (b->XgetButtonType(), 1);
        EXPECT_EQ (b->XgetComponentWidth(), 60);
        EXPECT_EQ (b->XgetComponentHeight(), 40);
        EXPECT_TRUE (b->XisAlwaysSend());
        EXPECT_FALSE (b->XisOnline());
        EXPECT_TRUE (b->XisOffImageSystem() && b->XisOnImageSystem());
        EXPECT_EQ (b->XgetMinHoldTime(), 50);
    }
}

// Ties together, for each type number, the display name, the web object type, the script entry and
// the HTML. The second half checks the order in which the property row offers the types.
TEST_F (ControlKindTest, every_button_type_writes_its_golden_entry_and_html)
{
    // The web type alone does not identify a button type: 11, 12 and 13 reuse the web types of 6,
    // 8 and 10 and differ from them only in the HTML comment. Types 0 and 14 lie just outside the
    // range and must give empty names and an empty page.
    const struct { int type; const char* name; const char* webType; juce::String own; juce::String page; } rows[] = {
        { 1, "Push/Action Button", "ActionButton", actionLabel, html (actionComment) },
        { 2, "Colour Push/Action Button", "ActionColorButton", actionLabel, html (actionComment) },
        { 3, "Round Colour Push/Action Button", "ActionRoundButton", actionLabel, html (actionComment) },
        { 4, "Toggle Button", "ToggleButton", toggleLabel, html (toggleComment) },
        { 5, "Colour Toggle Button", "ToggleColorButton", toggleLabel, html (toggleComment) },
        { 6, "Round Colour Toggle Button", "ToggleRoundButton", toggleLabel, html (toggleComment) },
        { 7, "Image Push/Action Button", "ActionImageButton", offImage + actionLabel, html (actionComment) },
        { 8, "Image Toggle Button", "ToggleImageButton", bothImages + toggleLabel, html (toggleComment) },
        { 9, "Custom Push/Action Button", "ActionSimpleButton", actionLabel, html (actionComment) },
        { 10, "Custom Toggle Button", "ToggleSimpleButton", toggleLabel, html (toggleComment) },
        { 11, "Round Colour Momentary ON/OFF Button", "ToggleRoundButton", toggleLabel, html (momentaryComment) },
        { 12, "Image Momentary ON/OFF Button", "ToggleImageButton", bothImages + toggleLabel, html (momentaryComment) },
        { 13, "Custom Momentary ON/OFF Button", "ToggleSimpleButton", toggleLabel, html (momentaryComment) },
        { 0, "", "", "", "" },
        { 14, "", "", "", "" },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.type);
        EXPECT_EQ (XControlButtonComponent::XgetButtonTypeName (r.type), r.name);
        // Each type gets the same full set of attributes, so the check also shows what a type
        // leaves out. Type 1, for example, is given an on label and two pictures but writes only
        // its label and action value.
        auto b = button ("<COMPONENT BUTTON_TYPE=\"" + juce::String (r.type) + "\" BUTTON_TEXT=\"Go\" BUTTON_ON_TEXT=\"On\""
                         " BUTTON_OFF_COLOR=\"grey\" BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\" VALUE=\"4\" REVERSE=\"TRUE\""
                         " WIDTH=\"60\" HEIGHT=\"40\"/>");
        const auto out = web (*b, 5);
        EXPECT_TRUE (out.ok);
        // The entry is numbered with the counter passed in, and the counter then moves on by one:
        // 5 in, 6 out. This holds for types 0 and 14 too, which still take up an entry although
        // they have no page.
        EXPECT_EQ (out.counter, 6);
        EXPECT_EQ (out.script, entry (5, r.webType, 7, 60, 40, r.own));
        EXPECT_EQ (out.html, r.page);
    }

    XPropertyList list;
    auto b = button();
    b->XgetPropertyList (list, true, true);
    // The offered order is by kind, not by type number: action types first, then toggles, then
    // momentary ones. The two image and custom action types therefore come before type 4.
    EXPECT_EQ (list.XgetRow (88)->XgetChoiceTexts(),
               juce::StringArray ({ "Push/Action Button", "Colour Push/Action Button", "Round Colour Push/Action Button",
                                    "Image Push/Action Button", "Custom Push/Action Button", "Toggle Button", "Colour Toggle Button",
                                    "Round Colour Toggle Button", "Image Toggle Button", "Custom Toggle Button",
                                    "Round Colour Momentary ON/OFF Button", "Image Momentary ON/OFF Button",
                                    "Custom Momentary ON/OFF Button" }));
    // Texts and values are parallel lists. The fourth text, the image action button, pairs with
    // the fourth value, 7, so both lists have to change together.
    EXPECT_EQ (list.XgetRow (88)->XgetChoiceValues(), juce::Array<int> ({ 1, 2, 3, 7, 9, 4, 5, 6, 8, 10, 11, 12, 13 }));
}

TEST_F (ControlKindTest, button_labels_lose_their_line_breaks_and_are_escaped_in_the_web_object)
{
    // A single line feed becomes one space, and so does a carriage return with its line feed,
    // giving "Mute All" and one space before the quoted b. The quotes then get a backslash so that
    // the script string does not end early.
    auto b = button ("<COMPONENT BUTTON_TYPE=\"6\" BUTTON_TEXT=\"Mute&#10;All\" BUTTON_ON_TEXT=\"a&#13;&#10;&quot;b&quot;\""
                     " BUTTON_OFF_COLOR=\"DEFAULT\" WIDTH=\"60\" HEIGHT=\"40\"/>");
    EXPECT_EQ (b->XgetOffColour(), "DEFAULT");   // only the property row turns it empty
    // The edit counts as a change because the stored text goes from DEFAULT to empty, and the
    // entry below then carries an empty off colour.
    ASSERT_TRUE (b->XsetPropertyValue (82, "DEFAULT"));
    EXPECT_EQ (web (*b).script,
               entry (0, "ToggleRoundButton", 7, 60, 40, ",\nobjLabel:\"Mute All\", objOnLabel:\"a \\\"b\\\"\", objOffColor:\"\", reverse:false\n"));
}

TEST_F (ControlKindTest, the_definition_name_gives_the_button_type_only_when_none_was_read)
{
    // A type that was read wins over the definition name, as in the row with type 7 and
    // ToggleButton. A name that is not known, such as ActionImageButton, leaves type 0. The names
    // are matched as spelled here: ActionColourButton gives type 2, although the web type of type
    // 2 is written ActionColorButton. Always-send follows the resulting type and is on for the
    // action types.
    const struct { const char* attributes; int type; bool alwaysSend; } cases[] = {
        { "DEF_NAME=\"ActionButton\"", 1, true },
        { "DEF_NAME=\"ActionColourButton\"", 2, true },
        { "DEF_NAME=\"ActionRoundButton\"", 3, true },
        { "DEF_NAME=\"ToggleButton\"", 4, false },
        { "DEF_NAME=\"ToggleColorButton\"", 5, false },
        { "DEF_NAME=\"ToggleRoundButton\"", 6, false },
        { "DEF_NAME=\"ActionImageButton\"", 0, false },
        { "BUTTON_TYPE=\"3\"", 3, true },
        { "BUTTON_TYPE=\"7\" DEF_NAME=\"ToggleButton\"", 7, true },
        { "BUTTON_TYPE=\"12\"", 12, false },
        { "BUTTON_TYPE=\"10\"", 10, false },
        { "", 0, false },
    };
    for (const auto& c : cases)
    {
        auto b = button (juce::String ("<COMPONENT ") + c.attributes + "/>");
        EXPECT_EQ (b->XgetButtonType(), c.type) << c.attributes;
        EXPECT_EQ (b->XisAlwaysSend(), c.alwaysSend) << c.attributes;
    }
}

TEST_F (ControlKindTest, button_attributes_round_trip_byte_for_byte)
{
    // The third column is the text written with the definition included, which adds NAME and
    // DEF_NAME. NAME is taken from the labels and not from the NAME that was read: in the second
    // case Mute goes in and On comes out. The flags need TRUE in capitals, so ON_IMG_SYS="true" is
    // dropped while IMG_SYS="TRUE" is kept.
    const struct { const char* element; const char* own; const char* ownWithDefinition; } cases[] = {
        // labels from NAME when both are missing; IMG_SYS missing reads off
        { "<COMPONENT NAME=\"Mute\" BUTTON_TYPE=\"4\"/>",
          " BUTTON_TEXT=\"Mute\" BUTTON_ON_TEXT=\"Mute\" BUTTON_TYPE=\"4\"",
          " BUTTON_TEXT=\"Mute\" BUTTON_ON_TEXT=\"Mute\" BUTTON_TYPE=\"4\" NAME=\"Mute\"" },
        { "<COMPONENT NAME=\"Mute\" BUTTON_ON_TEXT=\"On\"/>", " BUTTON_ON_TEXT=\"On\"", " BUTTON_ON_TEXT=\"On\" NAME=\"On\"" },
        { "<COMPONENT BUTTON_TYPE=\"8\" BUTTON_TEXT=\"a &amp; b\" BUTTON_OFF_COLOR=\"&lt;red&gt;\" BUTTON_IMG_NAME=\"x.png\""
          " BUTTON_ON_IMG_NAME=\"y.png\" IMG_SYS=\"TRUE\" ON_IMG_SYS=\"true\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"51\""
          " BUTTON_REPEAT_TIME=\"300\" DEF_NAME=\"a&quot;\"/>",
          " BUTTON_TEXT=\"a &amp; b\" BUTTON_OFF_COLOR=\"&lt;red&gt;\" BUTTON_IMG_NAME=\"x.png\" BUTTON_ON_IMG_NAME=\"y.png\""
          " IMG_SYS=\"TRUE\" BUTTON_TYPE=\"8\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"51\" BUTTON_REPEAT_TIME=\"300\"",
          " BUTTON_TEXT=\"a &amp; b\" BUTTON_OFF_COLOR=\"&lt;red&gt;\" BUTTON_IMG_NAME=\"x.png\" BUTTON_ON_IMG_NAME=\"y.png\""
          " IMG_SYS=\"TRUE\" BUTTON_TYPE=\"8\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"51\" BUTTON_REPEAT_TIME=\"300\""
          " DEF_NAME=\"a&quot;\"" },
        // picture names and flags only for the image types; a hold time of 50 or less is not written
        { "<COMPONENT BUTTON_TYPE=\"1\" BUTTON_IMG_NAME=\"x.png\" IMG_SYS=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"20\" BUTTON_REPEAT_TIME=\"0\"/>",
          " BUTTON_TYPE=\"1\"", " BUTTON_TYPE=\"1\"" },
        { "<COMPONENT BUTTON_TYPE=\"7\" BUTTON_ON_IMG_NAME=\"y.png\" ON_IMG_SYS=\"TRUE\"/>", " BUTTON_TYPE=\"7\"", " BUTTON_TYPE=\"7\"" },
        { "<COMPONENT BUTTON_TYPE=\"12\" ON_IMG_SYS=\"TRUE\"/>", " ON_IMG_SYS=\"TRUE\" BUTTON_TYPE=\"12\"",
          " ON_IMG_SYS=\"TRUE\" BUTTON_TYPE=\"12\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto b = button (c.element);
        EXPECT_EQ (ownAttributes (*b), c.own);
        EXPECT_EQ (ownAttributes (*b, true), c.ownWithDefinition);
        // Attributes that a type does not use are lost on the first read and write. Feeding the
        // result back in must then change nothing more, so saving a panel again and again gives
        // the same text.
        auto again = button ("<COMPONENT" + attributesOf (*b) + "/>");
        EXPECT_EQ (attributesOf (*again), attributesOf (*b));
    }

    // Reading keeps a short hold time as it is, even though it will not be written. The property
    // row behaves differently and raises it to 50, see the edits test.
    auto held = button ("<COMPONENT BUTTON_MIN_HOLD_TIME=\"20\"/>");
    EXPECT_EQ (held->XgetMinHoldTime(), 20);
    // A button made without an element keeps the constructor's picture flags, which are on.
    // Reading an element that lacks them turns both off, so the two ways of making a button do not
    // end in the same state.
    auto fresh = made<XControlButtonComponent> (112005);
    EXPECT_TRUE (fresh->XisOffImageSystem());
    auto read = button ("<COMPONENT BUTTON_TYPE=\"8\"/>");
    EXPECT_FALSE (read->XisOffImageSystem() || read->XisOnImageSystem());
}

TEST_F (ControlKindTest, button_rows_by_type)
{
    // The parameter decides between rows 26 and 27: MODE, which has value texts, gives the choice
    // row 27, while LEVEL or no parameter gives the typed row 26. Both belong to action types
    // only. Image types swap the label rows 78 and 79 for the picture rows 80 and 81, and rows 176
    // and 177 appear for the momentary types alone.
    const struct { int type; juce::String parameter; std::vector<int> rows; } cases[] = {
        { 1, parameterElement (LEVEL), { 26, 32, 79, 88 } },
        { 2, parameterElement (MODE), { 7, 27, 32, 79, 88 } },
        { 3, {}, { 7, 26, 32, 79, 88 } },
        { 4, {}, { 32, 78, 79, 88 } },
        { 5, {}, { 7, 32, 78, 79, 82, 88 } },
        { 6, {}, { 7, 32, 78, 79, 82, 88 } },
        { 7, {}, { 7, 26, 32, 81, 88 } },
        { 8, {}, { 7, 32, 80, 81, 88 } },
        { 9, {}, { 7, 26, 32, 79, 88 } },
        { 10, {}, { 7, 32, 78, 79, 82, 88 } },
        { 11, {}, { 7, 32, 78, 79, 82, 88, 176, 177 } },
        { 12, {}, { 7, 32, 80, 81, 88, 176, 177 } },
        { 13, {}, { 7, 32, 78, 79, 82, 88, 176, 177 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto b = button ("<COMPONENT BUTTON_TYPE=\"" + juce::String (c.type) + "\">" + c.parameter + "</COMPONENT>");
        EXPECT_EQ (rowsOf (*b), c.rows);
    }

    // the action value row with value texts offers the definition's texts and item values
    auto b = button ("<COMPONENT BUTTON_TYPE=\"2\" VALUE=\"1\">" + parameterElement (MODE) + "</COMPONENT>");
    XPropertyList list;
    b->XgetPropertyList (list, true, true);
    EXPECT_EQ (list.XgetRow (27)->XgetValue(), juce::var ("Low"));
    EXPECT_EQ (list.XgetRow (27)->XgetChoiceTexts(), juce::StringArray ({ "Off", "Low", "Mid", "High" }));
    // The choice values are item numbers starting at 1, not parameter values. High is item 4 but
    // sets the action value 3, and the stored value 1 shows as Low, which is item 2.
    EXPECT_EQ (list.XgetRow (27)->XgetChoiceValues(), juce::Array<int> ({ 1, 2, 3, 4 }));
    EXPECT_TRUE (b->XsetPropertyValue (27, "High"));
    EXPECT_EQ (b->XgetActionValue(), 3);
    // Choosing the text that is already set is no change, and a text outside the list is refused;
    // both answer false.
    EXPECT_FALSE (b->XsetPropertyValue (27, "High"));
    EXPECT_FALSE (b->XsetPropertyValue (27, "Loud"));
}

TEST_F (ControlKindTest, switching_between_action_and_other_types_resets_the_value_fields)
{
    // A toggle with its own range, so that the switch to an action type has something to clear.
    auto b = button ("<COMPONENT BUTTON_TYPE=\"4\" MAX=\"80\" MIN=\"-50\" STEP=\"10\" VALUE=\"7\">" + parameterElement (LEVEL) + "</COMPONENT>");
    EXPECT_FALSE (b->XisAlwaysSend());
    b->XsetModified (false);
    ASSERT_TRUE (b->XsetPropertyValue (88, 3));
    EXPECT_TRUE (b->XisModified());
    // Going from toggle to action puts the action value at -50, the number given as MIN, instead
    // of keeping the 7. The control's own maximum, minimum and step go back to their unset marks.
    EXPECT_EQ (b->XgetActionValue(), -50);
    EXPECT_EQ (b->XgetMax(), XControlBaseComponent::XUNSET_MAX);
    EXPECT_EQ (b->XgetMin(), XControlBaseComponent::XUNSET_MIN);
    EXPECT_EQ (b->XgetStep(), XControlBaseComponent::XUNSET_STEP);
    EXPECT_TRUE (b->XisAlwaysSend());

    // action to action keeps the value; equal type changes nothing
    b->XsetActionValue (9);
    EXPECT_TRUE (b->XsetPropertyValue (88, 1));
    EXPECT_EQ (b->XgetActionValue(), 9);
    EXPECT_FALSE (b->XsetPropertyValue (88, 1));

    ASSERT_TRUE (b->XsetPropertyValue (88, 11));
    // Leaving the action types sets the action value to -1. The later step from 11 to 6 stays
    // among the other types, so the 5 set in between survives.
    EXPECT_EQ (b->XgetActionValue(), -1);
    EXPECT_FALSE (b->XisAlwaysSend());
    b->XsetActionValue (5);
    ASSERT_TRUE (b->XsetPropertyValue (88, 6));
    EXPECT_EQ (b->XgetActionValue(), 5);
}

TEST_F (ControlKindTest, button_edits)
{
    // Some rows report a change even when the value is the same: reverse is already off when row
    // 32 gets false. Row 26 takes the displayed number and stores it in the parameter's own steps,
    // so with LEVEL 2.5 becomes 25 and -1 becomes -10. Text that is no number, and an unknown id,
    // change nothing.
    const struct { int id; juce::var value; bool changed; const char* check; } cases[] = {
        { 78, "", true, "" },                    // labels always count as a change
        { 79, "Off", true, " BUTTON_TEXT=\"Off\"" },
        { 82, "DEFAULT", true, "" },
        { 82, "red", true, " BUTTON_OFF_COLOR=\"red\"" },
        { 32, false, true, "" },
        { 32, true, true, " REVERSE=\"TRUE\"" },
        { 176, 20, false, "" },                  // stored as 50, the value held
        { 176, 80, true, " BUTTON_MIN_HOLD_TIME=\"80\"" },
        { 177, 0, false, "" },
        { 177, 250, true, " BUTTON_REPEAT_TIME=\"250\"" },
        { 26, "2.5", true, " VALUE=\"25\"" },
        { 26, "x", false, "" },
        { 26, "-1", true, " VALUE=\"-10\"" },
        { 999, 1, false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto b = button ("<COMPONENT BUTTON_TYPE=\"1\">" + parameterElement (LEVEL) + "</COMPONENT>");
        // Cleared first, so that the flag read afterwards can only come from this one edit. It has
        // to agree with the returned value in each case.
        b->XsetModified (false);
        EXPECT_EQ (b->XsetPropertyValue (c.id, c.value), c.changed);
        EXPECT_EQ (b->XisModified(), c.changed);
        if (juce::String (c.check).isNotEmpty())
            EXPECT_TRUE (attributesOf (*b).contains (c.check)) << attributesOf (*b);
    }

    auto held = button();
    EXPECT_TRUE (held->XsetPropertyValue (176, 70));
    // Here 20 does count as a change, because the stored 70 drops to 50. In the table above the
    // same 20 changed nothing, as 50 was already held.
    EXPECT_TRUE (held->XsetPropertyValue (176, 20));
    EXPECT_EQ (held->XgetMinHoldTime(), 50);
    EXPECT_FALSE (attributesOf (*held).contains ("BUTTON_MIN_HOLD_TIME"));

    auto colour = button ("<COMPONENT BUTTON_OFF_COLOR=\"red\"/>");
    EXPECT_TRUE (colour->XsetPropertyValue (82, "DEFAULT"));
    EXPECT_EQ (colour->XgetOffColour(), "");
}

TEST_F (ControlKindTest, clone_copies_the_button_fields_and_pictures_but_not_the_definition_name)
{
    auto source = button ("<COMPONENT BUTTON_TYPE=\"12\" BUTTON_TEXT=\"a\" BUTTON_ON_TEXT=\"b\" BUTTON_OFF_COLOR=\"red\""
                          " BUTTON_IMG_NAME=\"x\" BUTTON_ON_IMG_NAME=\"y\" BUTTON_IMG_DATA=\"3.Ojbf1\" BUTTON_ON_IMG_DATA=\"1.P.\""
                          " IMG_SYS=\"TRUE\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"90\" BUTTON_REPEAT_TIME=\"400\" DEF_NAME=\"ToggleButton\"/>");
    // A new off picture name no longer matches the picture data that was read. The clone has to
    // carry this mark along with the name and the data.
    source->XsetPropertyValue (81, "z");   // stale
    auto target = button();
    target->XsetButtonDefinitionName ("Kept");
    source->XobjectClone (target.get(), true);
    // Comparing the whole attribute text catches a forgotten field without naming each one. The
    // definition name is the one difference allowed: the target keeps its own.
    EXPECT_EQ (attributesOf (*target, true), attributesOf (*source, true).replace ("DEF_NAME=\"ToggleButton\"", "DEF_NAME=\"Kept\""));
    EXPECT_TRUE (target->XisOffImageStale());
    EXPECT_EQ (bytesOf (target->XgetOnImageData()), bytesOf (source->XgetOnImageData()));
    // Two empty blocks would pass the byte comparison as well, so the size proves that there was
    // data to copy.
    EXPECT_EQ (target->XgetOnImageData().getSize(), 1u);

    // a button without pictures empties the target's
    auto empty = made<XControlButtonComponent> (112005);
    // The target still holds the pictures from the first clone. Copying from a button that has
    // none must clear them, or the old pictures would stay behind.
    empty->XobjectClone (target.get(), true);
    EXPECT_TRUE (target->XgetOffImageData().isEmpty() && target->XgetOnImageData().isEmpty());

    FakeControl other;
    source->XobjectClone (&other, true);
    // The whole log is compared, so this also shows that the earlier, valid clones reported
    // nothing.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XControlButtonComponent::XobjectClone: Invalid object type!") }));
}
