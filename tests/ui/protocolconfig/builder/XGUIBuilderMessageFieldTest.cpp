/*
 * Drives single builder rows through their widgets and checks what reaches the message field
 * record behind them, and how the record in turn sets what the row shows. A test parses a record
 * from XML attributes, builds a row over it with the number and definition lists of one small
 * protocol, then picks items, flips toggles or calls the editor callbacks. Notifications run
 * synchronously, so record and widgets can be compared on the next line. The row works on the
 * record through a raw pointer, so each test declares the record before its row. Reports to
 * listeners land in a recorder as strings, which tests clear before the step they want to observe.
 */
#include "BuilderFixture.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"

using morixtest::settle;
using Row = XGUIBuilderMessageField;

namespace
{
    // The protocol around the field: key parameters 0 "Volume" and 1 "Mute",
    // device parameter 0 "Address", string tables 3 and 5.
    struct Protocol
    {
        // Owns the definitions, while the key and device lists are filled with the raw pointers
        // that make() returns. Growing the vector moves the unique_ptrs and not the definitions,
        // so pointers handed out earlier stay valid.
        std::vector<std::unique_ptr<XGenericParamDefinition>> owned;
        // These lists decide which numbers a row can offer. Several tests rely on the gaps:
        // parameter 5 and string table 9 are absent and must show as unknown or none.
        Row::Numbers keyNumbers { 0, 1 }, deviceNumbers { 0 }, tables { 3, 5 };
        Row::Definitions keys, devices;

        Protocol()
        {
            keys.add (make ("KEY_PARAM_ID", 0, "Volume"));
            keys.add (make ("KEY_PARAM_ID", 1, "Mute"));
            keys.add (make ("KEY_PARAM_ID", 2, ""));   // nameless: no item
            // A null entry in the list must be skipped when names are looked up; the selector test
            // expects no item for it.
            keys.add (nullptr);
            devices.add (make ("DEVICE_PARAM_ID", 0, "Address"));
        }

        // Tag and name are pasted into the XML unescaped, so a name must not contain quotes,
        // ampersands or angle brackets. An empty name is allowed and gives the nameless
        // definition.
        XGenericParamDefinition* make (const char* tag, int id, const juce::String& name)
        {
            auto xml = juce::parseXML (juce::String ("<") + tag + " ID=\"" + juce::String (id)
                                       + "\" PARAM_ID_D_TYPE=\"2\" NAME=\"" + name + "\" DEFAULT=\"0\"/>");
            owned.push_back (std::make_unique<XGenericParamDefinition>());
            owned.back()->XloadXML (*xml);
            return owned.back().get();
        }
    };

    // The argument is the attribute list of one FIELD element with its own quoting, and has to be
    // well-formed because the parsed element is dereferenced at once. A case leaves out a flag to
    // describe a field without that role.
    std::unique_ptr<XGenericMessageField> field (const juce::String& attributes)
    {
        auto xml = juce::parseXML ("<FIELD ID=\"4\" " + attributes + "/>");
        auto f = std::make_unique<XGenericMessageField>();
        f->XloadXML (*xml);
        return f;
    }

    // Flattens a box to "text=id" strings in display order, so one comparison covers texts, ids
    // and order together.
    juce::StringArray items (juce::ComboBox& box)
    {
        juce::StringArray out;
        for (int i = 0; i < box.getNumItems(); ++i)
            out.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
        return out;
    }

    // The row's handler has run by the time this returns. JUCE sends no change when the id is
    // already selected, so a test has to choose an item other than the one shown to trigger
    // anything.
    void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }
    // As with choose(), the handler runs before the return, and setting the state a button already
    // has triggers nothing.
    void toggle (juce::Button& b, bool on) { b.setToggleState (on, juce::sendNotificationSync); }
}

// GoogleTest builds a new fixture for each test, so the lists and recorded calls of one test do
// not reach the next. Within a test that loops over cases, the recorder is shared by all the rows.
class BuilderField : public BuilderFixture
{
protected:
    // The defaults give an editable row of an outgoing message, the situation most tests start
    // from. The caller keeps ownership of the field, which has to outlive the returned row.
    std::unique_ptr<Row> row (XGenericMessageField& f, int direction = Row::outgoing, bool editable = true)
    {
        auto r = std::make_unique<Row> (&f, direction, &p.keyNumbers, &p.keys, &p.deviceNumbers, &p.devices,
                                        &p.tables, editable);
        // The recorder is added after construction, so reports made while the row is being built
        // do not reach it.
        r->XaddComponentListener (&recorder);
        return r;
    }

    // Declared in the fixture because rows are given the addresses of these lists; the rows are
    // locals of the test bodies and are gone before the fixture is destroyed.
    Protocol p;
    BuilderRecorder recorder;
};

// Pins texts, ids and order, since the ids are what the handlers turn back into record values. A
// changed id would store something else for the same visible text.
TEST_F (BuilderField, SelectorsHoldEveryItemInOrder)
{
    auto f = field ("IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"");
    auto r = row (*f);
    EXPECT_EQ (items (r->dataSourceSelector).joinIntoString ("|"),
               "Hardcode Value=4|Control Objet Value=3|Control Object Parameter=1|Device Parameter=2|"
               "Message Sequence Number=7|Message Check Sum=8|Unknown=100");
    EXPECT_EQ (items (r->incomingSourceSelector).joinIntoString ("|"), "Validate Incoming Value=4|General Data=9");
    // The id is the data type number plus one, because a JUCE combo box keeps id 0 for "nothing
    // selected". So type 0 is item 1, type 10 (uint8) is item 11 and type 30 (ASCII) is item 31.
    // The checksum and hardcoded type boxes use the same offset: type 100 is item 101.
    EXPECT_EQ (items (r->dataTypeSelector).joinIntoString ("|"),
               "Binary Data=1|uint8=11|uint16=12|uint32=13|uint64=14|int8=15|int16=16|int32=17|int64=18|"
               "double=19|float=20|boolean (True/False)=21|boolean (Yes/No)=22|boolean (On/off)=23|ASCII=31|"
               "Quoted ASCII=32|Double Quoted ASCII=33|ASCII (Hex Byte)=34|ASCII (Double)=35|ASCII (int32)=36");
    EXPECT_EQ (items (r->checksumTypeSelector).joinIntoString ("|"), "CheckSum=101");
    EXPECT_EQ (items (r->hardcodedTypeSelector).joinIntoString ("|"), "Binary Data=1|ASCII=31");

    // One "Variable" item plus widths 1 to 60 makes 61. A width is its own id, and 1000 lies well
    // outside that range, so the two cannot be confused.
    auto widths = items (r->widthSelector);
    ASSERT_EQ (widths.size(), 61);
    EXPECT_EQ (widths[0], "Variable=1000");
    for (int w = 1; w <= 60; ++w)
        EXPECT_EQ (widths[w], juce::String (w) + "=" + juce::String (w));

    // Byte values start at 0, so the id is the byte plus one: 0x0d is item 14 and 0xff is item
    // 256.
    auto bytes = items (r->terminationSelector);
    ASSERT_EQ (bytes.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ (bytes[b], juce::String::formatted ("0x%02x", b) + "=" + juce::String (b + 1));

    // Numbers are again shifted by one: table 3 is item 4, key parameter 0 is item 1. Id 1001 is
    // Row::noneId, shown as "None" here and as "Unknown" in the parameter boxes.
    EXPECT_EQ (items (r->stringTableSelector).joinIntoString ("|"), "None=1001|3=4|5=6");
    EXPECT_EQ (items (r->keyParameterSelector).joinIntoString ("|"), "Volume=1|Mute=2|Unknown=1001");
    EXPECT_EQ (items (r->deviceParameterSelector).joinIntoString ("|"), "Address=1|Unknown=1001");

    // Label texts are compared character for character, spelling included.
    EXPECT_EQ (r->hardcodedLabel.getText(), "Hardcoded Value :");
    EXPECT_EQ (r->checksumLabel.getText(), "Include in ChcekSum :");
    EXPECT_EQ (r->byteOrderLabel.getText(), "Little Endian Byte Order :");
    EXPECT_EQ (r->stringTableLabel.getText(), "String look up table :");
    EXPECT_EQ (r->terminationLabel.getText(), "Termination Byte :");
}

// Choosing a source rewrites the role of the field and, where the old type no longer fits, its
// data type and defined value too.
TEST_F (BuilderField, TheDataSourceSetsTheRoleOfTheField)
{
    struct Case
    {
        const char* start;
        int item;
        int type;                 // FIELD_D_TYPE after the change
        bool defined;             // a defined value after it
        juce::String definedText;
        // Whether listeners hear "checksum". In the cases this goes with type 100: it is expected
        // when the field enters or leaves that type and at no other change.
        bool checksumNotified;
    };
    // Leaving the checksum type 100 for a key or sequence number gives type 1000, while leaving it
    // for a hardcoded value gives type 0 with the text "0". A field that was no checksum keeps its
    // type, as 11 does when it becomes a device parameter. Moving from a hardcoded value to the
    // control value drops the defined text.
    const Case cases[] = {
        { "DEFINED_V=\"0A\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::sourceValue, 0, false, "", false },
        { "FIELD_D_TYPE=\"100\" WIDTH=\"1\"", Row::sourceKey, 1000, false, "", true },
        { "FIELD_D_TYPE=\"100\" WIDTH=\"1\"", Row::sourceSequence, 1000, false, "", true },
        { "FIELD_D_TYPE=\"100\" WIDTH=\"1\"", Row::sourceHardcoded, 0, true, "0", true },
        { "IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\" WIDTH=\"2\"", Row::sourceChecksum, 100, false, "", true },
        { "IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\" WIDTH=\"2\"", Row::sourceDeviceKey, 11, false, "", false },
        { "IS_KEY=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"", Row::sourceUnknown, 10, false, "", false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " -> " + juce::String (c.item));
        auto f = field (c.start);
        auto r = row (*f);
        // The recorder still holds the calls of the previous case; without this a "checksum" from
        // there would count for this one.
        recorder.calls.clear();
        choose (r->dataSourceSelector, c.item);
        EXPECT_EQ (f->XgetDataType(), c.type);
        EXPECT_EQ (f->XhasDefinedValue(), c.defined);
        EXPECT_EQ (f->XgetDefinedText(), c.definedText);
        EXPECT_EQ (recorder.calls.contains ("checksum"), c.checksumNotified);
        // The row shows the source the field now has ("Unknown" changes nothing).
        const int shown = c.item == Row::sourceUnknown ? Row::sourceKey : c.item;
        EXPECT_EQ (r->dataSourceSelector.getSelectedId(), shown);
    }
}

// For an incoming message both choices set the sequence number flag, so it is the validate flag
// that tells them apart.
TEST_F (BuilderField, IncomingSourcesValidateOrTakeGeneralData)
{
    auto f = field ("DEFINED_V=\"41\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"");
    auto r = row (*f, Row::incoming);
    choose (r->incomingSourceSelector, Row::sourceHardcoded);
    EXPECT_TRUE (f->XgetValidate());
    EXPECT_TRUE (f->XisSequenceNumber());
    // Switching to validation keeps the value already defined, which is then what incoming data is
    // compared with.
    EXPECT_EQ (f->XgetDefinedText(), "41");
    EXPECT_TRUE (r->hardcodedEditor.isVisible());
    EXPECT_TRUE (r->hardcodedTypeSelector.isVisible());

    // General data has nothing to compare with, so the defined value goes as well and the plain
    // data type box replaces the hardcoded widgets.
    choose (r->incomingSourceSelector, Row::sourceGeneralData);
    EXPECT_FALSE (f->XgetValidate());
    EXPECT_TRUE (f->XisSequenceNumber());
    EXPECT_FALSE (f->XhasDefinedValue());
    EXPECT_TRUE (r->dataTypeSelector.isVisible());
    EXPECT_FALSE (r->hardcodedEditor.isVisible());
    // Neither parameter selector nor the checksum toggle in an incoming message.
    r->XsetMessageHasChecksum (true);
    EXPECT_FALSE (r->keyParameterSelector.isVisible());
    EXPECT_FALSE (r->deviceParameterSelector.isVisible());
    EXPECT_FALSE (r->checksumToggle.isVisible());
}

// A record may refer to a parameter that has since left the lists. The row marks this in colour
// and must not overwrite the stored number on its own.
TEST_F (BuilderField, AParameterNoLongerListedShowsUnknownOnPink)
{
    const auto pink = juce::Colour (Row::pinkColour);
    // Number 5 is not among the key numbers 0 and 1, so no item matches and the row falls back to
    // noneId.
    auto f = field ("IS_KEY=\"TRUE\" PARAM_NUM=\"5\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"");
    auto r = row (*f);
    EXPECT_EQ (r->keyParameterSelector.getSelectedId(), Row::noneId);
    EXPECT_EQ (background (r->keyParameterSelector), pink);

    // A listed choice is written and leaves the pink until the next load.
    choose (r->keyParameterSelector, 2);
    // Item 2 stands for number 1, the id less one.
    EXPECT_EQ (f->XgetParamNum(), 1);
    EXPECT_EQ (background (r->keyParameterSelector), pink);
    // The colour is worked out on loading, so the reload is what turns the selector back to the
    // enabled colour.
    r->XloadFromField();
    EXPECT_EQ (background (r->keyParameterSelector), juce::Colour (Row::enabledColour));

    // "Unknown" leaves the record and turns pink.
    choose (r->keyParameterSelector, Row::noneId);
    EXPECT_EQ (f->XgetParamNum(), 1);
    EXPECT_EQ (background (r->keyParameterSelector), pink);

    // A device parameter field likewise against the device list.
    auto d = field ("IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"");
    auto rd = row (*d);
    EXPECT_EQ (rd->deviceParameterSelector.getSelectedId(), 1);
    EXPECT_TRUE (rd->deviceParameterSelector.isVisible());
    EXPECT_FALSE (rd->keyParameterSelector.isVisible());
    // Maps an old parameter number to its new one, as needed after parameters are renumbered. Key
    // and device numbers are separate ranges that both start at 0, so the key remap must leave
    // this device field at 0 and only the device remap may turn it into 7.
    std::map<int, int> remap { { 0, 7 } };
    rd->XremapKeyParameterNumber (remap);
    EXPECT_EQ (d->XgetParamNum(), 0);
    rd->XremapDeviceParameterNumber (remap);
    EXPECT_EQ (d->XgetParamNum(), 7);
}

// One terminator byte serves both directions, but an outgoing row works with the write flag and an
// incoming row with the read flag.
TEST_F (BuilderField, TerminationFlagsFollowTheDirection)
{
    // An ASCII field of variable width shows the terminator.
    auto f = field ("IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WIDTH=\"-1\" TERM_BYTE=\"0d\" WRITE_TERM=\"TRUE\"");
    auto r = row (*f);
    EXPECT_EQ (r->terminationSelector.getSelectedId(), 0x0d + 1);
    EXPECT_TRUE (r->writeTermToggle.getToggleState());
    EXPECT_TRUE (r->writeTermToggle.isVisible());
    EXPECT_FALSE (r->readTermToggle.isVisible());

    // Item 11 is byte 0x0a. Choosing it in an outgoing row must leave the write flag on and the
    // read flag off.
    choose (r->terminationSelector, 0x0a + 1);
    EXPECT_EQ (f->XgetTermByte(), 0x0a);
    EXPECT_TRUE (f->XgetWriteTerm());
    EXPECT_FALSE (f->XgetReadTerm());
    toggle (r->writeTermToggle, false);
    EXPECT_FALSE (f->XgetWriteTerm());
    // Item 1 is byte 0x00; choosing it must not switch the write flag back on after it was toggled
    // off.
    choose (r->terminationSelector, 0x00 + 1);
    EXPECT_FALSE (f->XgetWriteTerm());

    auto in = field ("FIELD_D_TYPE=\"30\" WIDTH=\"-1\" IS_SEQUENCE_NUMBER=\"TRUE\"");
    auto ri = row (*in, Row::incoming);
    EXPECT_TRUE (ri->readTermToggle.isVisible());
    toggle (ri->readTermToggle, true);
    EXPECT_TRUE (in->XgetReadTerm());
    // The same choice in an incoming row keeps the read flag on and the write flag off, the
    // reverse of the outgoing case.
    choose (ri->terminationSelector, 0x3b + 1);
    EXPECT_EQ (in->XgetTermByte(), 0x3b);
    EXPECT_TRUE (in->XgetReadTerm());
    EXPECT_FALSE (in->XgetWriteTerm());
    toggle (ri->writeTermToggle, true);   // hidden, but its rule holds: write on clears read
    EXPECT_FALSE (in->XgetReadTerm());
}

// Text typed into the editor reaches the record only after it passes the check, and an accepted
// value also fixes the width of the field.
TEST_F (BuilderField, HardcodedValuesAreCheckedAndSetTheWidth)
{
    auto f = field ("DEFINED_V=\"0A\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"");
    auto r = row (*f);
    EXPECT_EQ (r->hardcodedEditor.getText(), "0A");
    EXPECT_TRUE (r->hardcodedEditor.isEnabled());

    r->hardcodedEditor.setText ("0A 0B 0C");
    // The editor callbacks are called directly, so the test needs neither key events nor keyboard
    // focus.
    r->textEditorReturnKeyPressed (r->hardcodedEditor);
    EXPECT_EQ (f->XgetDefinedText(), "0A 0B 0C");
    EXPECT_TRUE (f->XisFixedWidth());
    // Three hex bytes give a fixed width of 3, and the width box follows because a width is its
    // own item id.
    EXPECT_EQ (f->XgetWidth(), 3);
    EXPECT_EQ (r->widthSelector.getSelectedId(), 3);
    EXPECT_TRUE (boxes.isEmpty());

    r->hardcodedEditor.setText ("zz");
    r->textEditorFocusLost (r->hardcodedEditor);
    juce::String check;
    // The expected message is fetched from the field's own check, so the test does not repeat its
    // wording. Exactly one box with that text must have appeared.
    EXPECT_FALSE (f->XvalidateValue ("zz", check));
    EXPECT_EQ (boxes, juce::StringArray ({ check }));
    EXPECT_EQ (f->XgetDefinedText(), "0A 0B 0C");
    EXPECT_EQ (r->hardcodedEditor.getText(), "zz");   // kept until Escape
    // Escape drops the rejected text and restores the value from the record, which the failed
    // check left untouched.
    r->textEditorEscapeKeyPressed (r->hardcodedEditor);
    EXPECT_EQ (r->hardcodedEditor.getText(), "0A 0B 0C");

    // The same text again is not checked.
    boxes.clear();
    r->textEditorFocusLost (r->hardcodedEditor);
    EXPECT_TRUE (boxes.isEmpty());
}

// Settings without checks of their own, together with the values that stand for "none" and
// "variable".
TEST_F (BuilderField, PlainSettingsAreWrittenAsChosen)
{
    auto f = field ("IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WIDTH=\"-1\" STRING_LOOKUP_TABLE=\"9\" CS_REQ=\"TRUE\"");
    auto r = row (*f);
    EXPECT_EQ (r->stringTableSelector.getSelectedId(), Row::noneId);   // table 9 is not listed
    EXPECT_EQ (r->widthSelector.getSelectedId(), Row::variableId);

    choose (r->stringTableSelector, 5 + 1);
    EXPECT_EQ (f->XgetStringTableID(), 5);
    // "None" is stored as -1 and not as its item id less one, which would be 1000.
    choose (r->stringTableSelector, Row::noneId);
    EXPECT_EQ (f->XgetStringTableID(), -1);

    r->formatEditor.setText ("%03d x");
    r->textEditorReturnKeyPressed (r->formatEditor);
    EXPECT_EQ (f->XgetStringFormat(), "%03d x");   // stored as typed, unchecked

    toggle (r->byteOrderToggle, true);
    EXPECT_TRUE (f->XisByteOrderLE());
    toggle (r->checksumToggle, false);
    EXPECT_FALSE (f->XisInChecksum());
    toggle (r->checksumToggle, true);
    // When the message loses its checksum the field is taken out of it too. The toggle is switched
    // on just before, so the cleared flag can come only from this call.
    r->XsetMessageHasChecksum (false);
    EXPECT_FALSE (f->XisInChecksum());

    choose (r->widthSelector, 12);
    EXPECT_TRUE (f->XisFixedWidth());
    EXPECT_EQ (f->XgetWidth(), 12);
    // The variable item clears the fixed flag and stores -1 as the width.
    choose (r->widthSelector, Row::variableId);
    EXPECT_FALSE (f->XisFixedWidth());
    EXPECT_EQ (f->XgetWidth(), -1);

    // Item 12 is type 11, uint16. A type of known size brings its own width, so the box goes from
    // variable to 2 without a separate choice.
    choose (r->dataTypeSelector, 11 + 1);
    EXPECT_EQ (f->XgetDataType(), 11);
    EXPECT_EQ (r->widthSelector.getSelectedId(), 2);
}

// A record can carry several role flags at once. These cases fix which one wins when the row picks
// the source to show.
TEST_F (BuilderField, LoadingFollowsTheOrderOfTests)
{
    // The width here is the id expected in the width box, so Row::variableId stands for a record
    // width of 0 or less, as in the cases with 0 and -3.
    struct Case { const char* attributes; int source; int width; bool pink; };
    // Key is tested before value, value before sequence number, and sequence number before a
    // defined value. Type 100 without flags counts as the checksum. A field that matches none of
    // these is "Unknown", the one case shown on pink.
    const Case cases[] = {
        { "IS_KEY=\"TRUE\" IS_VALUE=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"", Row::sourceKey, 1, false },
        { "IS_VALUE=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"0\"", Row::sourceValue, Row::variableId, false },
        // The UDP port (6) is tested before the sequence number; 6 has no item, so nothing shows.
        { "IS_DYNAMIC_UDP_PORT=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"11\" WIDTH=\"2\"", 0, 2, false },
        { "IS_SEQUENCE_NUMBER=\"TRUE\" DEFINED_V=\"01\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::sourceSequence, 1, false },
        { "DEFINED_V=\"01\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::sourceHardcoded, 1, false },
        { "FIELD_D_TYPE=\"100\" WIDTH=\"2\"", Row::sourceChecksum, 2, false },
        { "FIELD_D_TYPE=\"10\" WIDTH=\"-3\"", Row::sourceUnknown, Row::variableId, true },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto f = field (c.attributes);
        auto r = row (*f);
        EXPECT_EQ (r->dataSourceSelector.getSelectedId(), c.source);
        EXPECT_EQ (r->widthSelector.getSelectedId(), c.width);
        EXPECT_EQ (background (r->dataSourceSelector) == juce::Colour (Row::pinkColour), c.pink);
        EXPECT_TRUE (recorder.calls.isEmpty());   // loading tells nobody (the first layout aside)
        // A failed expectation does not stop the loop, so clearing here keeps stray calls of one
        // case from failing the following ones too.
        recorder.calls.clear();
    }
}

// Which widgets accept input depends on source, data type, direction and the editable flag
// together.
TEST_F (BuilderField, EditingRules)
{
    struct Case
    {
        const char* attributes;
        int direction;
        bool editable;
        juce::ComboBox Row::* enabledType;   // null: none
        bool width, hardcoded;
    };
    // At most one of the three type boxes is enabled. The width is open for ASCII and binary
    // fields but closed for uint16, whose size is given, and for the checksum. A hardcoded value
    // leaves it open when outgoing and closes it when validated on input. A field with no source
    // has no usable type box, yet its width can still be set. Without the editable flag everything
    // checked here is disabled.
    const Case cases[] = {
        { "IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WIDTH=\"4\"", Row::outgoing, true, &Row::dataTypeSelector, true, false },
        { "IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\" WIDTH=\"2\"", Row::outgoing, true, &Row::dataTypeSelector, false, false },
        { "DEFINED_V=\"0A\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::outgoing, true, &Row::hardcodedTypeSelector, true, true },
        { "FIELD_D_TYPE=\"100\" WIDTH=\"1\"", Row::outgoing, true, &Row::checksumTypeSelector, false, false },
        { "FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::outgoing, true, nullptr, true, false },
        { "DEFINED_V=\"0A\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::outgoing, false, nullptr, false, false },
        { "IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::incoming, true, &Row::dataTypeSelector, true, false },
        { "VALIDATE=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" DEFINED_V=\"0A\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"",
          Row::incoming, true, &Row::hardcodedTypeSelector, false, true },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attributes) + " dir " + juce::String (c.direction) + (c.editable ? " E" : ""));
        auto f = field (c.attributes);
        auto r = row (*f, c.direction, c.editable);
        // Comparing member pointers tests all three boxes in one loop; a null enabledType equals
        // none of them, so all three must then be disabled.
        for (auto member : { &Row::dataTypeSelector, &Row::hardcodedTypeSelector, &Row::checksumTypeSelector })
            EXPECT_EQ (((*r).*member).isEnabled(), member == c.enabledType);
        EXPECT_EQ (r->widthSelector.isEnabled(), c.width);
        EXPECT_EQ (r->hardcodedEditor.isEnabled(), c.hardcoded);
        EXPECT_EQ (r->dataSourceSelector.isEnabled(), c.editable);
        EXPECT_EQ (r->byteOrderToggle.isEnabled(), c.editable);
        // The background must follow the enabled state, so a change to one without the other shows
        // up here.
        EXPECT_EQ (background (r->widthSelector),
                   juce::Colour (c.width ? Row::enabledColour : Row::disabledColour));
    }
}

// Groups that apply are packed from left to right, so hiding one moves all later ones and shrinks
// the row.
TEST_F (BuilderField, LayoutPlacesTheGroupsThatApply)
{
    struct Case
    {
        const char* attributes;
        int direction;
        bool messageChecksum;
        std::vector<std::pair<juce::Component Row::*, int>> xs;   // widget and its x
        int width;
    };
    using C = juce::Component Row::*;
    const auto at = [] (auto member) { return (C) member; };
    // Title, type, source and width take the first 500 pixels. After that a parameter adds 240, a
    // hardcoded value 320, the terminator 370, byte order 180, the string table 220, the format
    // 200 and the checksum toggle 160. The variable ASCII value shows the sum: 500 + 370 + 180 +
    // 220 + 200 + 160 = 1630. With a table and a fixed width the terminator and format drop out,
    // leaving 500 + 180 + 220 = 900. Changing the width of one group means recomputing every x
    // after it.
    const Case cases[] = {
        // A key parameter, fixed width: type, source, width, parameter.
        { "IS_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"", Row::outgoing, false,
          { { at (&Row::titleLabel), 0 }, { at (&Row::dataTypeSelector), 100 }, { at (&Row::dataSourceSelector), 240 },
            { at (&Row::widthSelector), 410 }, { at (&Row::parameterLabel), 500 }, { at (&Row::keyParameterSelector), 600 } },
          740 },
        // A hardcoded value.
        { "DEFINED_V=\"0A\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::outgoing, true,
          { { at (&Row::hardcodedTypeSelector), 100 }, { at (&Row::hardcodedLabel), 500 }, { at (&Row::hardcodedEditor), 600 },
            { at (&Row::checksumLabel), 820 }, { at (&Row::checksumToggle), 940 } },
          980 },
        // The control value as ASCII of variable width without table, in a message with a checksum.
        { "IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WIDTH=\"-1\"", Row::outgoing, true,
          { { at (&Row::terminationLabel), 500 }, { at (&Row::terminationSelector), 620 }, { at (&Row::writeTermLabel), 710 },
            { at (&Row::writeTermToggle), 830 }, { at (&Row::byteOrderLabel), 870 }, { at (&Row::byteOrderToggle), 1010 },
            { at (&Row::stringTableLabel), 1050 }, { at (&Row::stringTableSelector), 1150 }, { at (&Row::formatLabel), 1270 },
            { at (&Row::formatEditor), 1350 }, { at (&Row::checksumLabel), 1470 } },
          1630 },
        // With a string table the format string goes.
        { "IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"31\" WIDTH=\"4\" STRING_LOOKUP_TABLE=\"3\"", Row::outgoing, false,
          { { at (&Row::byteOrderLabel), 500 }, { at (&Row::stringTableLabel), 680 } },
          900 },
        // The checksum field itself has no checksum toggle.
        { "FIELD_D_TYPE=\"100\" WIDTH=\"1\"", Row::outgoing, true,
          { { at (&Row::checksumTypeSelector), 100 }, { at (&Row::widthSelector), 410 } },
          500 },
        // A field without any source shows the data type selector, disabled.
        { "FIELD_D_TYPE=\"10\" WIDTH=\"1\"", Row::outgoing, false,
          { { at (&Row::dataTypeSelector), 100 } },
          500 },
        // Incoming: validated value, then general data as ASCII with the read terminator.
        { "VALIDATE=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" DEFINED_V=\"0A\" FIELD_D_TYPE=\"0\" WIDTH=\"1\"", Row::incoming, true,
          { { at (&Row::hardcodedTypeSelector), 100 }, { at (&Row::incomingSourceSelector), 240 }, { at (&Row::hardcodedLabel), 500 } },
          820 },
        { "IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"32\" WIDTH=\"-1\"", Row::incoming, true,
          { { at (&Row::dataTypeSelector), 100 }, { at (&Row::terminationLabel), 500 }, { at (&Row::readTermLabel), 710 },
            { at (&Row::readTermToggle), 830 } },
          870 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto f = field (c.attributes);
        auto r = row (*f, c.direction);
        // Set after the row is built, so the positions below also prove that the row lays itself
        // out again on this call.
        r->XsetMessageHasChecksum (c.messageChecksum);
        for (auto& [member, x] : c.xs)
        {
            auto& widget = (*r).*member;
            EXPECT_TRUE (widget.isVisible()) << x;
            EXPECT_EQ (widget.getX(), x);
            EXPECT_EQ (widget.getY(), 0);
            EXPECT_EQ (widget.getHeight(), 20);
        }
        EXPECT_EQ (r->getWidth(), c.width);
        EXPECT_EQ (r->getHeight(), 25);
        // Picks out the case without any source. The checksum case is also 500 wide, so the data
        // type is needed to tell them apart.
        if (c.width == 500 && c.direction == Row::outgoing && f->XgetDataType() == 10)
        {
            EXPECT_FALSE (r->dataTypeSelector.isEnabled());
        }
    }
}

// The container has to lay out again when a row grows, but a call that changes nothing must stay
// silent.
TEST_F (BuilderField, ASizeChangeIsReportedOnce)
{
    auto f = field ("IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"");
    auto r = row (*f);
    recorder.calls.clear();
    r->XsetMessageHasChecksum (true);
    // Comparing the whole list also proves that no other report, such as "checksum", comes with
    // the size change.
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "size" }));
    r->XsetMessageHasChecksum (true);
    EXPECT_EQ (recorder.calls.size(), 1);
    r->XsetFieldTitle ("Field 0");
    EXPECT_EQ (r->titleLabel.getText(), "Field 0");
    EXPECT_EQ (r->XgetFieldTitle(), "Field 0");
}

// Saves images for viewing; the only thing checked is the colour of one pixel.
TEST_F (BuilderField, Screenshots)
{
    auto value = field ("IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WIDTH=\"-1\"");
    auto r = row (*value);
    r->XsetFieldTitle ("Field 0");
    r->XsetMessageHasChecksum (true);
    saveScreenshot (snapshot (*r), "builder_message_field_value");

    auto unknown = field ("FIELD_D_TYPE=\"10\" WIDTH=\"1\"");
    auto ru = row (*unknown);
    const auto image = snapshot (*ru);
    saveScreenshot (image, "builder_message_field_unknown");
    // The source selector of a field without source is drawn pink.
    const auto at = ru->dataSourceSelector.getBounds().getCentre().translated (25, 0);
    // The match is exact, so the point, 25 pixels right of the selector's centre, must fall on
    // plain background and not on text or the arrow. Row coordinates are used as image
    // coordinates, which requires a snapshot at one pixel per unit.
    EXPECT_EQ (image.getPixelAt (at.x, at.y), juce::Colour (Row::pinkColour));
}
