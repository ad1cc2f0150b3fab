// Rectangles, ellipses, lines, labels and the web browser: defaults, their
// attributes, rows and clones, the dynamic label text and the web entries.
#include "DrawingTestSupport.h"

using namespace drawingtest;

// One table drives all kinds. Most kinds have two ids that give the same view and size, such as
// 112102 and 70011, which both make view 501311 at 60 by 60. The flag word splits the rows in two
// groups: shapes, lines and labels expect 0x1DB, while the browser, image, page button and the
// other 80 by 40 items expect 0xD9. The two words differ in bits 0x100 and 0x02.
TEST_F (DrawingTest, every_id_makes_its_kind_with_its_size_view_and_flag_word)
{
    const struct
    {
        int id;
        int view, width, height, bits;
    } cases[] = {
        { 112102, 501311, 60, 60, 0x1DB }, { 70011, 501311, 60, 60, 0x1DB }, { 112104, 501315, 60, 40, 0x1DB },
        { 70017, 501315, 60, 40, 0x1DB },  { 112103, 501314, 60, 20, 0x1DB }, { 70016, 501314, 60, 20, 0x1DB },
        { 112100, 501304, 60, 20, 0x1DB }, { 70010, 501304, 60, 20, 0x1DB },  { 112105, 501316, 300, 200, 0xD9 },
        { 112101, 501305, 60, 60, 0xD9 },  { 70015, 501305, 60, 60, 0xD9 },  { 112016, 501307, 80, 40, 0xD9 },
        { 112022, 501323, 80, 40, 0xD9 },  { 112023, 501324, 80, 40, 0xD9 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto item = made<XDrawingComponent> (c.id);
        // The assertion has to come before the reads below, since they dereference the item. A
        // null ends the whole test here, so the later rows are then not tried.
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->XgetViewTypeID(), c.view);
        EXPECT_EQ (item->XgetComponentWidth(), c.width);
        EXPECT_EQ (item->XgetComponentHeight(), c.height);
        EXPECT_EQ (item->XgetObjectKindBits(), c.bits);
    }
    // The loop sees items through the base class, so defaults that belong to one class are read
    // here through typed pointers.
    auto line = made<XDrawingLineComponent> (112103);
    EXPECT_EQ (line->XgetLineType(), 1);
    EXPECT_EQ (line->XgetLineThickness(), 1);
    auto rectangle = made<XDrawingRectangleComponent> (112102);
    EXPECT_FALSE (rectangle->XisFilled());
    EXPECT_EQ (rectangle->XgetLineThickness(), 1);
    EXPECT_EQ (made<XDrawingImageComponent> (112101)->XgetImageName(), "");
    EXPECT_EQ (made<XDrawingPageButtonComponent> (112016)->XgetButtonType(), 1);
}

// Each row gives an element and the exact text the item must write for its own attributes. Line
// thickness and line type are written even at 1, while flags that are off and empty texts are left
// out. A flag is on for the exact word TRUE: "true" and "yes" in the rows, and "1" at the end, all
// read as off.
TEST_F (DrawingTest, attributes_are_written_by_their_rules_and_read_back)
{
    // The expected text fixes the order of writing as well as the values. The line row that reads
    // LINE_TYPE before LINE_THICKNESS still expects the thickness first. The label row with just a
    // NAME expects that name to come back as LABEL_TEXT, so the value moves to the other attribute
    // on the next save.
    const struct
    {
        int id;
        const char* element;
        const char* own;
    } cases[] = {
        { 112102, "<COMPONENT/>", " LINE_THICKNESS=\"1\"" },
        { 112102, "<COMPONENT LINE_THICKNESS=\"3\" FILL_AREA=\"TRUE\"/>", " LINE_THICKNESS=\"3\" FILL_AREA=\"TRUE\"" },
        { 112102, "<COMPONENT FILL_AREA=\"true\"/>", " LINE_THICKNESS=\"1\"" },
        { 112104, "<COMPONENT LINE_THICKNESS=\"2\" FILL_AREA=\"TRUE\"/>", " LINE_THICKNESS=\"2\" FILL_AREA=\"TRUE\"" },
        { 112103, "<COMPONENT/>", " LINE_THICKNESS=\"1\" LINE_TYPE=\"1\"" },
        { 112103, "<COMPONENT LINE_TYPE=\"7\" LINE_THICKNESS=\"4\"/>", " LINE_THICKNESS=\"4\" LINE_TYPE=\"7\"" },
        { 112100, "<COMPONENT/>", "" },
        { 112100, "<COMPONENT LABEL_TEXT=\"Gain\" DYNAMIC_LABEL_TEXT=\"In #i\"/>", " LABEL_TEXT=\"Gain\" DYNAMIC_LABEL_TEXT=\"In #i\"" },
        { 112100, "<COMPONENT NAME=\"Old &amp; named\"/>", " LABEL_TEXT=\"Old &amp; named\"" },
        { 112100, "<COMPONENT LABEL_TEXT=\"a&quot;b&lt;\"/>", " LABEL_TEXT=\"a&quot;b&lt;\"" },
        { 112105, "<COMPONENT/>", "" },
        { 112105, "<COMPONENT WEB_URL=\"http://x/?a=1&amp;b=2\" WEB_MENU=\"TRUE\" WEB_RELOAD=\"TRUE\" WEB_BACK=\"TRUE\" WEB_FORWARD=\"TRUE\"/>",
          " WEB_URL=\"http://x/?a=1&amp;b=2\" WEB_MENU=\"TRUE\" WEB_RELOAD=\"TRUE\" WEB_BACK=\"TRUE\" WEB_FORWARD=\"TRUE\"" },
        { 112105, "<COMPONENT WEB_MENU=\"yes\" WEB_BACK=\"TRUE\"/>", " WEB_BACK=\"TRUE\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto item = made<XDrawingComponent> (c.id, c.element);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (ownAttributes (*item), c.own);
        // the saved element reads back into the same attributes
        const auto text = saved (*item);
        // Even an item without children is saved with a separate end tag on its own line, and the
        // text starts with a line break.
        EXPECT_TRUE (text.startsWith ("\n<COMPONENT ")) << text;
        EXPECT_TRUE (text.endsWith (">\n</COMPONENT>")) << text;
        // Loading the saved text into a new item and comparing with the same expected string
        // proves that nothing is lost or escaped twice, for example in the &amp; of the URL row.
        auto back = made<XDrawingComponent> (c.id, text);
        EXPECT_EQ (ownAttributes (*back), c.own);
    }

    // With both attributes present LABEL_TEXT wins; NAME serves as the text just when LABEL_TEXT
    // is missing.
    auto label = made<XDrawingLabelComponent> (112100, "<COMPONENT LABEL_TEXT=\"L\" NAME=\"N\"/>");
    EXPECT_EQ (label->XgetLabelText(), "L");
    auto filled = made<XDrawingRectangleComponent> (112102, "<COMPONENT FILL_AREA=\"TRUE\"/>");
    EXPECT_TRUE (filled->XisFilled());
    EXPECT_FALSE (made<XDrawingRectangleComponent> (112102, "<COMPONENT FILL_AREA=\"1\"/>")->XisFilled());
}

TEST_F (DrawingTest, a_failed_write_fails_the_save)
{
    auto line = made<XDrawingLineComponent> (112103);
    // Overriding write to return false makes the stream refuse each block, whatever its size, so
    // the result must travel back through the item's return values.
    struct Refusing : juce::MemoryOutputStream
    {
        bool write (const void*, size_t) override { return false; }
    } refusing;
    // A line writes its thickness and type even at their defaults, so both calls have something to
    // push into the stream and a failure to report.
    EXPECT_FALSE (line->XsaveXML (refusing, true, 0, false));
    EXPECT_FALSE (line->XwriteXMLAttributes (refusing, 0, false));
}

// Checks which property rows each kind offers, when they are read-only, and that an edit by row id
// reaches the matching field. Ids 3 to 9 and 22 are expected on all five kinds, and the table adds
// the rows of the kind itself.
TEST_F (DrawingTest, rows_of_each_kind_and_their_edits)
{
    const struct
    {
        int id;
        std::vector<int> rows;
    } cases[] = {
        { 112102, { 71, 72 } }, { 112104, { 71, 72 } }, { 112103, { 71, 89 } }, { 112100, { 33 } }, { 112105, { 147, 148, 151, 149, 150 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto item = made<XDrawingComponent> (c.id);
        XPropertyList list;
        ASSERT_TRUE (item->XgetPropertyList (list, true, true));
        for (int id : { 3, 4, 5, 6, 7, 8, 9, 22 })
            EXPECT_TRUE (list.XisPresent (id)) << id;
        for (int id : c.rows)
        {
            ASSERT_TRUE (list.XisPresent (id)) << id;
            // A new browser has its menu bar off, so rows 151, 149 and 150 start read-only, while
            // 147 (the URL) and 148 (the bar) can be edited. For the other kinds the expected
            // value is false on each row.
            EXPECT_EQ (list.XgetRow (id)->XisReadOnly(), c.id == 112105 && id != 147 && id != 148) << id;
        }
        XPropertyList readOnly;
        // The item is made non-editable before a second list is filled, and in that list each of
        // the kind's rows must be read-only, including those that were editable above.
        item->XsetNonEditable (true);
        item->XgetPropertyList (readOnly, true, true);
        for (int id : c.rows)
            EXPECT_TRUE (readOnly.XgetRow (id)->XisReadOnly()) << id;
        EXPECT_FALSE (item->XsetPropertyValue (200, 1));
    }

    auto rectangle = made<XDrawingRectangleComponent> (112102);
    // The modified mark is cleared first, so that finding it set afterwards can only come from the
    // edit of row 71.
    rectangle->XsetModified (false);
    EXPECT_TRUE (rectangle->XsetPropertyValue (71, 5));
    EXPECT_TRUE (rectangle->XisModified());
    EXPECT_TRUE (rectangle->XsetPropertyValue (72, true));
    EXPECT_EQ (rectangle->XgetLineThickness(), 5);
    EXPECT_TRUE (rectangle->XisFilled());

    auto line = made<XDrawingLineComponent> (112103);
    EXPECT_TRUE (line->XsetPropertyValue (89, 13));
    EXPECT_EQ (line->XgetLineType(), 13);
    // Row 72 is the fill flag of rectangles and ellipses. A line has no such row and answers
    // false.
    EXPECT_FALSE (line->XsetPropertyValue (72, true));

    auto label = made<XDrawingLabelComponent> (112100);
    EXPECT_TRUE (label->XsetPropertyValue (33, "Out"));
    EXPECT_EQ (label->XgetLabelText(), "Out");
}

// Row 148 switches the menu bar, and rows 151, 149 and 150 (reload, back, forward) depend on it.
// The steps build on one browser in order: the bar goes on, the buttons go on, the bar goes off
// and then on again.
TEST_F (DrawingTest, the_menu_bar_rules_of_the_web_browser)
{
    auto browser = made<XDrawingWebBrowserComponent> (112105);
    EXPECT_TRUE (browser->XsetPropertyValue (147, "http://host/"));
    EXPECT_EQ (browser->XgetURL(), "http://host/");
    EXPECT_TRUE (browser->XsetPropertyValue (148, true));
    for (int id : { 151, 149, 150 })
    {
        // The mark is cleared for each button so that each edit has to set it again. Setting the
        // same value a second time returns false, so for these rows the result tells whether
        // something changed.
        browser->XsetModified (false);
        EXPECT_TRUE (browser->XsetPropertyValue (id, true)) << id;
        EXPECT_TRUE (browser->XisModified());
        EXPECT_FALSE (browser->XsetPropertyValue (id, true)) << id;
    }
    EXPECT_TRUE (browser->XisReloadShown() && browser->XisBackShown() && browser->XisForwardShown());

    XPropertyList on;
    browser->XgetPropertyList (on, true, true);
    for (int id : { 151, 149, 150 })
    {
        EXPECT_EQ (on.XgetRow (id)->XgetValue(), juce::var (true)) << id;
        EXPECT_FALSE (on.XgetRow (id)->XisReadOnly()) << id;
    }

    // off clears the three and they stay cleared when the bar comes back
    EXPECT_TRUE (browser->XsetPropertyValue (148, false));
    EXPECT_FALSE (browser->XisReloadShown() || browser->XisBackShown() || browser->XisForwardShown());
    // With the bar off the dependent rows stay in the list, but show false and are locked.
    XPropertyList off;
    browser->XgetPropertyList (off, true, true);
    for (int id : { 151, 149, 150 })
    {
        EXPECT_EQ (off.XgetRow (id)->XgetValue(), juce::var (false)) << id;
        EXPECT_TRUE (off.XgetRow (id)->XisReadOnly()) << id;
    }
    EXPECT_TRUE (browser->XsetPropertyValue (148, true));
    EXPECT_FALSE (browser->XisReloadShown() || browser->XisBackShown() || browser->XisForwardShown());
    // The saved form agrees with the fields: after the bar has gone off and on, just the URL and
    // the menu flag are written, and no button returns from the earlier state.
    EXPECT_EQ (ownAttributes (*browser), " WEB_URL=\"http://host/\" WEB_MENU=\"TRUE\"");

    // a file may hold the buttons without the bar: the rows still show them off
    auto loaded = made<XDrawingWebBrowserComponent> (112105, "<COMPONENT WEB_RELOAD=\"TRUE\"/>");
    XPropertyList rows;
    loaded->XgetPropertyList (rows, true, true);
    EXPECT_EQ (rows.XgetRow (151)->XgetValue(), juce::var (false));
}

// XobjectClone is called on the source and fills the target passed in. Each copy starts as a
// default item, so the values compared afterwards must have come from the source. The X of 30 on
// the rectangle shows that the common placement is copied along with the class's own fields.
TEST_F (DrawingTest, clones_copy_by_class_and_refuse_another_class)
{
    auto rectangle = made<XDrawingRectangleComponent> (112102, "<COMPONENT LINE_THICKNESS=\"4\" FILL_AREA=\"TRUE\" X=\"30\"/>");
    auto rectangleCopy = made<XDrawingRectangleComponent> (112102);
    rectangle->XobjectClone (rectangleCopy.get(), true);
    EXPECT_EQ (rectangleCopy->XgetLineThickness(), 4);
    EXPECT_TRUE (rectangleCopy->XisFilled());
    EXPECT_EQ (rectangleCopy->XgetX(), 30);

    auto ellipse = made<XDrawingEllipseComponent> (112104, "<COMPONENT LINE_THICKNESS=\"2\" FILL_AREA=\"TRUE\"/>");
    auto ellipseCopy = made<XDrawingEllipseComponent> (112104);
    ellipse->XobjectClone (ellipseCopy.get(), true);
    EXPECT_EQ (ellipseCopy->XgetLineThickness(), 2);
    EXPECT_TRUE (ellipseCopy->XisFilled());

    auto line = made<XDrawingLineComponent> (112103, "<COMPONENT LINE_TYPE=\"9\" LINE_THICKNESS=\"3\"/>");
    auto lineCopy = made<XDrawingLineComponent> (112103);
    line->XobjectClone (lineCopy.get(), true);
    EXPECT_EQ (lineCopy->XgetLineType(), 9);
    EXPECT_EQ (lineCopy->XgetLineThickness(), 3);

    auto label = made<XDrawingLabelComponent> (112100, "<COMPONENT LABEL_TEXT=\"A\" DYNAMIC_LABEL_TEXT=\"#o\"/>");
    auto labelCopy = made<XDrawingLabelComponent> (112100);
    label->XobjectClone (labelCopy.get(), true);
    EXPECT_EQ (labelCopy->XgetLabelText(), "A");
    EXPECT_EQ (labelCopy->XgetDynamicLabelText(), "#o");

    auto browser = made<XDrawingWebBrowserComponent> (112105, "<COMPONENT WEB_URL=\"u\" WEB_MENU=\"TRUE\" WEB_BACK=\"TRUE\"/>");
    auto browserCopy = made<XDrawingWebBrowserComponent> (112105);
    browser->XobjectClone (browserCopy.get(), true);
    EXPECT_EQ (browserCopy->XgetURL(), "u");
    EXPECT_TRUE (browserCopy->XisMenuShown() && browserCopy->XisBackShown());
    EXPECT_FALSE (browserCopy->XisReloadShown());

    // The log is emptied here so that the comparison below sees just the five refusals, in the
    // order of the calls.
    log.clear();
    // Each source meets a target of another class. Rectangle and ellipse hold the same two
    // attributes, yet the class decides and the clone is refused. The message names the class of
    // the source, not of the target.
    rectangle->XobjectClone (ellipseCopy.get(), true);
    ellipse->XobjectClone (lineCopy.get(), true);
    line->XobjectClone (labelCopy.get(), true);
    label->XobjectClone (browserCopy.get(), true);
    browser->XobjectClone (rectangleCopy.get(), true);
    // The label copy was the target of the refused line clone and still holds the text from its
    // earlier successful clone.
    EXPECT_EQ (labelCopy->XgetLabelText(), "A");
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XDrawingRectangleComponent::XobjectClone: Invalid object type!"),
                                                        error ("XDrawingEllipseComponent::XobjectClone: Invalid object type!"),
                                                        error ("XDrawingLineComponent::XobjectClone: Invalid object type!"),
                                                        error ("XDrawingLabelComponent::XobjectClone: Invalid object type!"),
                                                        error ("XDrawingWebBrowserComponent::XobjectClone: Invalid object type!") }));
}

// Expansion turns the dynamic text into the label text, with indexes counted from 0 and numbers
// shown from 1. A name that exists replaces the whole text: input 2 turns "In #i" into "Podium". A
// blank or missing name puts the number in place of the mark: input 1 gives "In 2", output 5 gives
// "Out 6". With both marks present the output decides and #i stays as it is, hence "#i to 4". Only
// the first #f is replaced.
TEST_F (DrawingTest, dynamic_label_texts_take_names_numbers_and_band_labels)
{
    const juce::StringArray inputs { "Mic", "", "Podium", "" };
    const juce::StringArray outputs { "Hall", "Lobby" };
    // In the #GEQFrequency rows, kind is the number of bands and output picks the band. On the
    // 31-step scale from 20 to 20K the expected texts fit position 2 + 3n for 10 bands and 1 + 2n
    // for 15: band 9 of 10 is position 29, "16K", and band 3 of 15 is position 7, "100". Kind 7
    // expects the first label, "20". Outputs 31 and -1 lie outside the scale and leave the text
    // alone.
    const struct
    {
        const char* dynamic;
        int kind, input, output;
        const char* expected;
    } cases[] = {
        { "In #i", 0, 2, 0, "Podium" },
        { "In #i", 0, 1, 0, "In 2" },
        { "In #i", 0, 3, 0, "In 4" },
        { "In #i", 0, 9, 0, "In 10" },
        { "Out #o", 0, 0, 1, "Lobby" },
        { "Out #o", 0, 0, 5, "Out 6" },
        { "Band #f #f", 0, 0, 4, "Band 5 #f" },
        { "#i to #o", 0, 1, 0, "Hall" },
        { "#i to #o", 0, 1, 3, "#i to 4" },
        { "#GEQFrequency", 10, 0, 0, "31.5" },
        { "#GEQFrequency", 10, 9, 9, "16K" },
        { "#GEQFrequency", 15, 0, 3, "100" },
        { "#GEQFrequency", 31, 0, 30, "20K" },
        { "#GEQFrequency", 31, 0, 0, "20" },
        { "#GEQFrequency", 7, 0, 12, "20" },
        { "#GEQFrequency", 31, 0, 31, "before" },
        { "#GEQFrequency", 10, 0, -1, "before" },
        { "plain", 0, 0, 0, "before" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dynamic) + " " + juce::String (c.kind) + " " + juce::String (c.input) + " " + juce::String (c.output));
        // Expansion overwrites the label text, so each case needs a new label. Starting from
        // "before" makes an unchanged text visible.
        auto label = made<XDrawingLabelComponent> (112100, "<COMPONENT LABEL_TEXT=\"before\"/>");
        label->XsetDynamicLabelText (c.dynamic);
        label->XexpandDynamicLabelText (c.kind, c.input, c.output, inputs, outputs);
        EXPECT_EQ (label->XgetLabelText(), c.expected);
    }

    // Without a dynamic text nothing is expanded, even though kind 10 and output 0 would name a
    // valid band.
    auto empty = made<XDrawingLabelComponent> (112100, "<COMPONENT LABEL_TEXT=\"kept\"/>");
    empty->XexpandDynamicLabelText (10, 0, 0, inputs, outputs);
    EXPECT_EQ (empty->XgetLabelText(), "kept");
    EXPECT_STREQ (XDrawingLabelComponent::XgetBandLabel (17), "1K");
}

// Compares the complete script entry and HTML, character by character. Filling changes the object
// type to its Solid form but not the HTML. Half sizes of an ellipse are cut to whole numbers, so
// 61 by 41 gives 30 and 20, just like 60 by 40. In a label a line feed and a CR LF pair each
// become a single blank.
TEST_F (DrawingTest, golden_web_entries_of_the_shapes_and_the_label)
{
    const struct
    {
        int id;
        const char* element;
        const char* type;
        int width, height;
        const char* own;
        const char* html;
    } cases[] = {
        { 112102, "<COMPONENT WIDTH=\"60\" HEIGHT=\"60\" FILL_AREA=\"TRUE\" LINE_THICKNESS=\"2\"/>", "objType:\"SolidRectangle\", ", 60, 60,
          "lineThickness:2\n", "   <!-- Rectangle -->\n   <div class=\"XRectangleObject\" id=\"X_12_Obj\" ></div>\n" },
        { 112102, "<COMPONENT WIDTH=\"60\" HEIGHT=\"60\"/>", "objType:\"Rectangle\", ", 60, 60, "lineThickness:1\n",
          "   <!-- Rectangle -->\n   <div class=\"XRectangleObject\" id=\"X_12_Obj\" ></div>\n" },
        { 112104, "<COMPONENT WIDTH=\"61\" HEIGHT=\"41\"/>", "objType:\"Ellipse\", ", 61, 41, "lineThickness:1, halfWidth:30, halfHeight:20\n",
          "   <!-- Ellipse -->\n   <div class=\"XEllipseObject\" id=\"X_12_Obj\" ></div>\n" },
        { 112104, "<COMPONENT WIDTH=\"60\" HEIGHT=\"40\" FILL_AREA=\"TRUE\"/>", "objType:\"SolidEllipse\", ", 60, 40,
          "lineThickness:1, halfWidth:30, halfHeight:20\n", "   <!-- Ellipse -->\n   <div class=\"XEllipseObject\" id=\"X_12_Obj\" ></div>\n" },
        { 112103, "<COMPONENT WIDTH=\"60\" HEIGHT=\"20\" LINE_TYPE=\"4\" LINE_THICKNESS=\"3\"/>", "objType:\"Line\", ", 60, 20, "lineThickness:3\n",
          "   <!-- Line -->\n   <div class=\"XLineObject\" id=\"X_12_Obj\" ></div>\n" },
        { 112100, "<COMPONENT WIDTH=\"60\" HEIGHT=\"20\" LABEL_TEXT=\"Main&#10;Hall&#13;&#10;A\"/>", "objType:\"Label\", ", 60, 20,
          "objLabel:\"Main Hall A\", labelText:\"Main Hall A\"",
          "   <!-- Label -->\n   <div class=\"XLabelObject\" id=\"X_12_Obj\" >\n   <div class=\"XLabelName\" id=\"X_12_Name\"></div>\n   </div>\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto item = made<XDrawingComponent> (c.id, c.element);
        // The component id ends up in the element ids, as in X_12_Obj, so it must be set before
        // the page is written.
        item->XsetComponentID (12);
        const auto out = web (*item, 5);
        EXPECT_TRUE (out.ok);
        // The entry is numbered with the counter as passed in, 5, and the counter then moves on by
        // one for the next item.
        EXPECT_EQ (out.counter, 6);
        EXPECT_EQ (out.script, entry (5, c.type, 12, c.width, c.height, c.own));
        EXPECT_EQ (out.html, c.html);
    }
}

TEST_F (DrawingTest, label_texts_are_escaped_in_the_page_script)
{
    // Reading the XML first turns &quot; into a plain quote. In the script each quote then gets a
    // backslash and the backslash itself is doubled, so neither can end or bend the string. The
    // literal below adds the C++ escapes on top of that.
    auto label = made<XDrawingLabelComponent> (112100, "<COMPONENT LABEL_TEXT=\"say &quot;hi&quot;\\&lt;/script&gt;\"/>");
    const auto out = web (*label);
    EXPECT_TRUE (out.script.contains ("objLabel:\"say \\\"hi\\\"\\\\</script>\", labelText:\"say \\\"hi\\\"\\\\</script>\"\n};\n"))
        << out.script;
}

TEST_F (DrawingTest, the_web_browser_writes_nothing_into_a_page_and_no_item_writes_without_streams)
{
    auto browser = made<XDrawingWebBrowserComponent> (112105, "<COMPONENT WEB_URL=\"http://x\"/>");
    const auto out = web (*browser, 2);
    EXPECT_TRUE (out.ok);
    // Writing nothing still counts as success, and the counter stays at 2, so the item leaves no
    // gap in the numbering.
    EXPECT_EQ (out.counter, 2);
    EXPECT_EQ (out.script + out.html, "");

    auto line = made<XDrawingLineComponent> (112103);
    juce::MemoryOutputStream script;
    int counter = 0;
    // Two of the three streams are null. The call reports failure, and the stream that was given
    // must not receive the line's own part of an entry.
    EXPECT_FALSE (line->XgenerateWebFiles (nullptr, &script, nullptr, 0, counter));
    EXPECT_FALSE (script.toString().contains ("lineThickness"));
}
