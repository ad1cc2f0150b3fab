// The three text-box controls: defaults, their own attributes, clone by
// class and the generic text box's web entry.
#include "ControlKindsSupport.h"
#include "panels/controls/XControlTextBoxComponents.h"

using namespace controlkinds;

// Makes one object of each kind through the factory, with no element text, so the values seen are
// the ones a new control starts with. The shared properties are compared by table, and the fields
// that belong to a single class are checked after the loop.
TEST_F (ControlKindTest, text_box_kinds_are_made_with_their_defaults)
{
    auto box = made<XControlTextBoxComponent> (116004);
    auto ctl = made<XControlCTLTextBoxComponent> (116005);
    auto editor = made<XControlCTLTextEditorComponent> (116006);
    // Fatal on purpose: the table below holds plain pointers taken from these three, and the loop
    // dereferences them without another check.
    ASSERT_TRUE (box != nullptr && ctl != nullptr && editor != nullptr);

    // The editor is the odd one out: it starts at 60 by 40 and online, while both text boxes start
    // at 100 by 30 and offline.
    const struct
    {
        XControlBaseComponent* control;
        int objectId, view, width, height;
        bool online;
    } cases[] = {
        { box.get(), 116004, 501317, 100, 30, false },
        { ctl.get(), 116005, 501318, 100, 30, false },
        { editor.get(), 116006, 501322, 60, 40, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.objectId);
        EXPECT_EQ (c.control->XgetObjectID(), c.objectId);
        EXPECT_EQ (c.control->XgetViewTypeID(), c.view);
        EXPECT_EQ (c.control->XgetComponentWidth(), c.width);
        EXPECT_EQ (c.control->XgetComponentHeight(), c.height);
        EXPECT_EQ (c.control->XisOnline(), c.online);
    }
    EXPECT_EQ (ctl->XgetValueKind(), 0);
    EXPECT_EQ (ctl->XgetHexConversion(), 0);
    // -1 stands for no maximum length having been set. It has to stay distinct from 0, which is a
    // value of its own and is written out, as the next test shows.
    EXPECT_EQ (ctl->XgetMaxLength(), -1);
    EXPECT_TRUE (editor->XisLoadFromFile());
    EXPECT_EQ (ownAttributes (*ctl), "");
    // The load flag is on in a new editor and is written whenever it is on. A new editor therefore
    // already has an attribute of its own, unlike the two text boxes.
    EXPECT_EQ (ownAttributes (*editor), " LOAD_FILE=\"TRUE\"");
    EXPECT_EQ (ownAttributes (*box), "");
}

// Each row gives the element read, the three fields expected from it and the exact attribute text
// written back. The attribute order TEXT_VT, HEX_CONV, MAX_ASCII is part of the expectation
// because the strings are compared whole.
TEST_F (ControlKindTest, ctl_text_box_writes_only_values_off_their_defaults_and_reads_them_back)
{
    // MAX_ASCII="0" is kept and written, while "-1" equals the default and disappears. Text that
    // is not a number falls back to the field's default, so "?" gives -1 and not 0. A negative
    // TEXT_VT such as -3 is taken as it is.
    const struct
    {
        const char* element;
        int kind, hex, length;
        const char* written;
    } cases[] = {
        { "<COMPONENT/>", 0, 0, -1, "" },
        { "<COMPONENT MAX_ASCII=\"0\"/>", 0, 0, 0, " MAX_ASCII=\"0\"" },
        { "<COMPONENT MAX_ASCII=\"-1\"/>", 0, 0, -1, "" },
        { "<COMPONENT TEXT_VT=\"4\" HEX_CONV=\"1\" MAX_ASCII=\"16\"/>", 4, 1, 16, " TEXT_VT=\"4\" HEX_CONV=\"1\" MAX_ASCII=\"16\"" },
        { "<COMPONENT TEXT_VT=\"x\" HEX_CONV=\"\" MAX_ASCII=\"?\"/>", 0, 0, -1, "" },
        { "<COMPONENT TEXT_VT=\"-3\"/>", -3, 0, -1, " TEXT_VT=\"-3\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto ctl = made<XControlCTLTextBoxComponent> (116005, c.element);
        ASSERT_NE (ctl, nullptr);
        EXPECT_EQ (ctl->XgetValueKind(), c.kind);
        EXPECT_EQ (ctl->XgetHexConversion(), c.hex);
        EXPECT_EQ (ctl->XgetMaxLength(), c.length);
        const auto written = ownAttributes (*ctl);
        EXPECT_EQ (written, c.written);

        // Second half of the round trip: a new element is built from the first control's full
        // attribute text, and the control read from it must write the same own attributes. For the
        // row with 4, 1 and 16 all three come back; for the default rows the text stays empty.
        auto again = made<XControlCTLTextBoxComponent> (116005, "<COMPONENT" + attributesOf (*ctl) + "/>");
        EXPECT_EQ (ownAttributes (*again), written);
    }
}

// The flag has two different starting points: a new editor has it on, but reading an element sets
// it from the attribute, so a missing LOAD_FILE means off. This is what lets "off" be saved by
// writing nothing.
TEST_F (ControlKindTest, text_editor_load_from_file_is_on_when_new_and_off_when_read_without_it)
{
    const struct
    {
        const char* element;
        bool on;
    } cases[] = {
        { "<COMPONENT/>", false },
        { "<COMPONENT LOAD_FILE=\"TRUE\"/>", true },
        { "<COMPONENT LOAD_FILE=\"true\"/>", false },
        { "<COMPONENT LOAD_FILE=\"1\"/>", false },
    };
    // The value is matched exactly: lower-case "true" and "1" both read as off.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto editor = made<XControlCTLTextEditorComponent> (116006, c.element);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->XisLoadFromFile(), c.on);
        EXPECT_EQ (ownAttributes (*editor), c.on ? " LOAD_FILE=\"TRUE\"" : "");
    }

    // Initialising again turns it back on.
    auto editor = made<XControlCTLTextEditorComponent> (116006, "<COMPONENT/>");
    // The editor was just read from an element without the attribute, so its flag is off here and
    // the initialisation alone must switch it on.
    editor->XobjectInitialize();
    EXPECT_TRUE (editor->XisLoadFromFile());
}

// First clones each kind into a target of the same class, then into a target of another class,
// where the call must log one error and leave the target's own fields alone.
TEST_F (ControlKindTest, text_box_kinds_clone_their_own_fields_only_into_their_own_class)
{
    auto ctl = made<XControlCTLTextBoxComponent> (116005, "<COMPONENT TEXT_VT=\"5\" HEX_CONV=\"2\" MAX_ASCII=\"12\"/>");
    // Read from an empty element so that its flag is off. The new copy below starts with the flag
    // on, so the clone has to change it to pass.
    auto editor = made<XControlCTLTextEditorComponent> (116006, "<COMPONENT/>");
    auto box = made<XControlTextBoxComponent> (116004, "<COMPONENT WIDTH=\"120\"/>");

    auto ctlCopy = made<XControlCTLTextBoxComponent> (116005);
    ctl->XobjectClone (ctlCopy.get(), true);
    EXPECT_EQ (ctlCopy->XgetValueKind(), 5);
    EXPECT_EQ (ctlCopy->XgetHexConversion(), 2);
    EXPECT_EQ (ctlCopy->XgetMaxLength(), 12);

    auto editorCopy = made<XControlCTLTextEditorComponent> (116006);
    editor->XobjectClone (editorCopy.get(), true);
    EXPECT_FALSE (editorCopy->XisLoadFromFile());

    auto boxCopy = made<XControlTextBoxComponent> (116004);
    box->XobjectClone (boxCopy.get(), true);
    EXPECT_EQ (boxCopy->XgetComponentWidth(), 120);
    // The three matching clones must log nothing, which also shows that the errors below come from
    // the mismatched pairs.
    EXPECT_TRUE (log.lines().empty());

    // The targets are the copies filled above, so they hold known values. The expected line names
    // the class of the source, not that of the target.
    const struct
    {
        XControlBaseComponent* source;
        XControlBaseComponent* target;
        const char* line;
    } wrong[] = {
        { box.get(), ctlCopy.get(), "XControlTextBoxComponent::XobjectClone: Invalid object type!" },
        { ctl.get(), editorCopy.get(), "XControlCTLTextBoxComponent::XobjectClone: Invalid object type!" },
        { editor.get(), boxCopy.get(), "XControlCTLTextEditorComponent::XobjectClone: Invalid object type!" },
    };
    for (const auto& c : wrong)
    {
        SCOPED_TRACE (c.line);
        // Cleared in each round because the comparison below is with the whole log: exactly one
        // line, and no leftover from the round before.
        log.clear();
        c.source->XobjectClone (c.target, true);
        EXPECT_EQ (log.lines(), std::vector<std::string> { error (c.line) });
    }
    // The CTL box's fields did not reach the editor, nor the editor's the box.
    EXPECT_FALSE (editorCopy->XisLoadFromFile());
}

// Compares the generated markup and script as whole strings, so a change in spacing or line breaks
// fails the test as well. The component ID 41 appears in each element id, as in X_41_Obj.
TEST_F (ControlKindTest, text_box_web_entry_is_the_led_element_set_under_a_text_box_object)
{
    const juce::String html = "   <!-- Text Box -->\n"
                              "   <div class=\"XLedObject\" id=\"X_41_Obj\" >\n"
                              "   <div class=\"XLedOnMask\" id=\"X_41_OnMask\"></div>\n"
                              "   <div class=\"XLedOffMask\" id=\"X_41_OffMask\"></div>\n"
                              "   <div class=\"XLedValueHolder\" id=\"X_41_ValueHolder\">\n"
                              "   <input class=\"XLedValue\" id=\"X_41_Value\" type=\"text\" ></div>\n"
                              "   <div class=\"XControlOff\" id=\"X_41_Off\"></div>\n   </div>\n";

    auto box = made<XControlTextBoxComponent> (116004);
    box->XsetComponentID (41);
    // The counter passed in is the index of the script entry: starting from 2 the box becomes
    // entry 2, and the counter comes back as 3 for the next object.
    const auto out = web (*box, 2);
    EXPECT_TRUE (out.ok);
    EXPECT_EQ (out.counter, 3);
    EXPECT_EQ (out.script, entry (2, "TextBox", 41, 100, 30, ""));
    EXPECT_EQ (out.html, html);

    auto readOnly = made<XControlTextBoxComponent> (116004, "<COMPONENT WIDTH=\"100\" HEIGHT=\"30\" NON_CONTROLLABLE=\"TRUE\"/>");
    // The same ID as the first box, so that its markup can serve as the expectation below with one
    // small change.
    readOnly->XsetComponentID (41);
    const auto locked = web (*readOnly);
    EXPECT_TRUE (locked.ok);
    // The markup may differ in one place: the word readonly follows the blank after type="text".
    // The replace returns a new string, so html itself stays as it was.
    EXPECT_EQ (locked.html, html.replace ("type=\"text\" ></div>", "type=\"text\" readonly></div>"));
    EXPECT_TRUE (locked.script.contains ("nonControl:true,\n"));
}
