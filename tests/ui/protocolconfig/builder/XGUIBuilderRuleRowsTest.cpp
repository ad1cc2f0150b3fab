/*
 * Exercises two row editors, one for polling entries and one for process rules, against small
 * objects parsed from inline XML. A test sets a selector or text editor on the row, then reads
 * both the widget and the entry or rule behind it, because the rows write straight through to the
 * object they were given. The fixtures hold the messages, fields and id lists that the rows point
 * into, so those have to outlive the rows. Selector item ids for messages and fields are the id
 * plus 1, which keeps 0 free for ComboBox's "nothing selected".
 */
#include "BuilderProtocolFixture.h"
#include "protocols/generic/XGenericOutMessage.h"
#include "protocols/generic/XGenericProcessProxy.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessagePolling.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageProcessing.h"
#include "protocols/generic/XGenericXml.h"
#include <cstring>
#include <limits>

namespace guibuilderrulerowstest
{

using morixtest::settle;
using Polling = XGUIBuilderMessagePolling;
using Processing = XGUIBuilderMessageProcessing;

namespace
{
    // Reads the popup menu rather than the box's own item list, since getNumItems() and
    // getItemText() skip separators. An item comes out as "text=id", for example "50ms=50", and a
    // separator as "---", so one string comparison covers order, texts and ids.
    juce::StringArray menuItems (juce::ComboBox& box)
    {
        juce::StringArray out;
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        {
            auto& item = it.getItem();
            out.add (item.isSeparator ? juce::String ("---") : item.text + "=" + juce::String (item.itemID));
        }
        return out;
    }

    // The attributes are pasted into the tag as they stand, so they must be well-formed:
    // parseXML() returns null on a parse error, and the result is dereferenced at once.
    std::unique_ptr<XGenericOutMessage> entry (const juce::String& attributes)
    {
        auto xml = juce::parseXML ("<OUT_MESSAGE " + attributes + "/>");
        auto e = std::make_unique<XGenericOutMessage>();
        e->XloadXML (*xml);
        return e;
    }

    // Takes the whole element, unlike entry(), because a rule can carry HARDCODE_PARAM_ID children
    // as well as attributes.
    std::unique_ptr<XGenericProcessProxy> rule (const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        auto r = std::make_unique<XGenericProcessProxy>();
        r->XloadXML (*element);
        return r;
    }

    // The synchronous notification makes the row's handler run before this returns, so a test can
    // read the entry or rule on the next line. ComboBox notifies on a change, so choosing the item
    // that is already selected does nothing.
    void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }
}

// --- polling rows ------------------------------------------------------------------------------

class BuilderPolling : public BuilderProtocolFixture
{
protected:
    // Message editors for messages 0 (out), 1 (in), 2 (out); the id list is one longer.
    BuilderPolling()
    {
        for (int i = 0; i < 3; ++i)
        {
            // The vector holds unique_ptrs, so when it grows the pointers move but the messages
            // stay where they are, and the raw pointer given to each editor below remains valid.
            messages.push_back (message ("<MSG ID=\"" + juce::String (i) + "\" IN_OUT=\"" + juce::String (i == 1 ? 1 : 0)
                                         + "\"/>"));
            editors.add (new XGUIBuilderMessage (messages.back().get(), &testId, &keyNumbers, &keys, &deviceNumbers,
                                                 &devices, &tables, true));
            editorList.add (editors.getLast());
        }
    }

    // The order of these members matters: they are destroyed in reverse, so the editors go before
    // the messages they point to. editorList owns nothing and repeats the editors' pointers in the
    // form the row's constructor takes.
    std::vector<std::unique_ptr<XGenericMessageDescription>> messages;
    juce::OwnedArray<XGUIBuilderMessage> editors;
    juce::Array<XGUIBuilderMessage*> editorList;
    // Id 3 has no editor in editorList, and the menu expected in the first test shows that it gets
    // no item.
    juce::Array<int> ids { 0, 1, 2, 3 };
};

TEST_F (BuilderPolling, ListsOutgoingMessagesAndEveryTiming)
{
    auto e = entry ("MESSAGE_ID=\"2\" MSG_START_OFFSET=\"0\" MSG_SEND_GAP=\"50\"");
    Polling row (e.get(), Polling::startUpForm, &editorList, &ids, true);
    // Message 0 becomes item 1 and message 2 becomes item 3. Message 1 is missing because it is
    // incoming.
    EXPECT_EQ (menuItems (row.messageSelector).joinIntoString ("|"), "Message 0=1|Message 2=3");
    EXPECT_EQ (row.messageSelector.getSelectedId(), 3);
    // The item ids of the time selectors are the milliseconds themselves, so a choice can be
    // stored without a lookup table. "Not Specified" needs an id of its own, and 9999999 lies far
    // above the longest time offered, 60000.
    EXPECT_EQ (menuItems (row.startOffsetSelector).joinIntoString ("|"),
               "Not Specified=9999999|---|50ms=50|100ms=100|150ms=150|200ms=200|250ms=250|300ms=300|400ms=400|"
               "500ms=500|600ms=600|700ms=700|800ms=800|900ms=900|1s=1000");
    EXPECT_EQ (menuItems (row.sendGapSelector), menuItems (row.startOffsetSelector));
    EXPECT_EQ (menuItems (row.periodicTimeSelector).joinIntoString ("|"),
               "Not Specified=9999999|---|100ms=100|200ms=200|500ms=500|1s=1000|2s=2000|5s=5000|10s=10000|"
               "20s=20000|30s=30000|60s=60000");

    // A new start-up row: its offset of 0 ms has no item, the gap shows 50ms.
    EXPECT_EQ (row.startOffsetSelector.getSelectedId(), 0);
    EXPECT_EQ (row.sendGapSelector.getText(), "50ms");
    EXPECT_TRUE (row.startOffsetSelector.isVisible());
    EXPECT_FALSE (row.periodicTimeSelector.isVisible());
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 430, 25));
    EXPECT_EQ (row.sendGapSelector.getBounds(), juce::Rectangle<int> (260, 0, 150, 20));
    EXPECT_EQ (row.messageSelector.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xffeeeeee));

    // An incoming message is not offered: naming it leaves the selector empty.
    auto in = entry ("MESSAGE_ID=\"1\" PERIODIC_TIME=\"1000\"");
    // The periodic form swaps the start offset selector for the periodic time one. Passing false
    // for the last argument leaves the selectors disabled but still filled from the entry.
    Polling periodic (in.get(), Polling::periodicForm, &editorList, &ids, false);
    EXPECT_EQ (periodic.messageSelector.getSelectedId(), 0);
    EXPECT_FALSE (periodic.startOffsetSelector.isVisible());
    EXPECT_TRUE (periodic.periodicTimeSelector.isVisible());
    EXPECT_EQ (periodic.periodicTimeSelector.getText(), "1s");
    EXPECT_FALSE (periodic.sendGapSelector.isEnabled());

    // No outgoing message at all.
    juce::Array<XGUIBuilderMessage*> onlyIncoming { editorList[1] };
    juce::Array<int> oneId { 1 };
    // The menu really is empty here, with no "Not Specified" entry or separator standing in for a
    // message.
    Polling none (in.get(), Polling::periodicForm, &onlyIncoming, &oneId, true);
    EXPECT_EQ (none.messageSelector.getNumItems(), 0);
}

TEST_F (BuilderPolling, ChoicesAreStoredInMilliseconds)
{
    auto e = entry ("MESSAGE_ID=\"0\" PERIODIC_TIME=\"500\" MSG_SEND_GAP=\"-1\"");
    Polling row (e.get(), Polling::periodicForm, &editorList, &ids, true);
    // The entry holds -1 for an unset time, which has to be translated to the id of the "Not
    // Specified" item on loading and back to -1 on storing, as the next choice shows.
    EXPECT_EQ (row.sendGapSelector.getSelectedId(), Polling::notSpecifiedId);

    choose (row.periodicTimeSelector, Polling::notSpecifiedId);
    EXPECT_EQ (e->XgetPeriodicTime(), -1);
    choose (row.periodicTimeSelector, 20000);
    EXPECT_EQ (e->XgetPeriodicTime(), 20000);
    choose (row.sendGapSelector, 150);
    EXPECT_EQ (e->XgetSendGap(), 150);
    // Item 3 is message 2, so the row has to take off the 1 that it added when it built the menu.
    choose (row.messageSelector, 3);
    EXPECT_EQ (e->XgetMessageID(), 2);

    // A value without an item leaves its selector empty.
    e->XsetPeriodicTime (750);
    // 750 was set on the entry itself and not through a selector, so the row is told to load
    // again. It falls between the 500ms and 1s items.
    row.XloadFromEntry();
    EXPECT_EQ (row.periodicTimeSelector.getSelectedId(), 0);

    // The entry holds 2 at this point. The map is applied once and not followed further: 2 becomes
    // 0, and the pair 0 to 5 must not then turn that 0 into 5.
    row.XremapMessageId ({ { 2, 0 }, { 0, 5 } });
    EXPECT_EQ (e->XgetMessageID(), 0);
    // An id that the map does not mention is kept.
    row.XremapMessageId ({ { 9, 1 } });
    EXPECT_EQ (e->XgetMessageID(), 0);
}

// --- processing rows -----------------------------------------------------------------------------

class BuilderProcessing : public BuilderProtocolFixture
{
protected:
    // An incoming message with fields 0, 1 and 3 and their rows, titled.
    BuilderProcessing()
    {
        // The ids skip 2 on purpose, so that a field's id and its position differ for the last
        // field. Code that mixes the two up would pass with ids 0, 1, 2 but fails here.
        msg = message ("<MSG ID=\"4\" IN_OUT=\"1\"><FIELD ID=\"0\" FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_SEQUENCE_NUMBER=\"TRUE\"/>"
                       "<FIELD ID=\"1\" FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_SEQUENCE_NUMBER=\"TRUE\"/>"
                       "<FIELD ID=\"3\" FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_SEQUENCE_NUMBER=\"TRUE\"/></MSG>");
        for (int i = 0; i < msg->XgetFieldCount(); ++i)
        {
            auto* f = msg->XgetEditableField (i);
            fieldIds.add (f->XgetID());
            auto* row = fieldRows.add (new XGUIBuilderMessageField (f, 1, &keyNumbers, &keys, &deviceNumbers, &devices,
                                                                   &tables, true));
            // Titles follow the position, so the field with id 3 is called "Field 2".
            row->XsetFieldTitle ("Field " + juce::String (i));
            rowList.add (row);
        }
    }

    // The row receives the addresses of the rule and of the fixture's lists. The rule must
    // therefore outlive the row, which the tests ensure by declaring it first, and later changes
    // to fieldIds are visible to the row without a new one being made.
    std::unique_ptr<Processing> make (XGenericProcessProxy& r, bool editable = true)
    {
        return std::make_unique<Processing> (&r, &keyNumbers, &keys, &fieldIds, &rowList, editable);
    }

    // Declared ahead of fieldRows so that the rows are destroyed first, as they point at fields
    // owned by this message.
    std::unique_ptr<XGenericMessageDescription> msg;
    juce::Array<int> fieldIds;
    juce::OwnedArray<XGUIBuilderMessageField> fieldRows;
    juce::Array<XGUIBuilderMessageField*> rowList;
};

TEST_F (BuilderProcessing, TheRuleIsFittedToTheKeyParameters)
{
    // Lengthened with -1.
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1\" VALUE_FIELD=\"3\"/>");
    // Building the row already changes the rule: its key field list is brought to the number of
    // key parameters, two in this fixture, before a user touches anything.
    auto row = make (*r);
    EXPECT_EQ (r->XgetKeyFields(), juce::Array<int> ({ 1, -1 }));
    EXPECT_EQ (row->keySources.size(), 2);
    // The fixed part is 65 high and each key adds 30, which gives 125 for two keys.
    EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (0, 0, 760, 65 + 2 * 30));
    EXPECT_EQ (row->keyNames[1]->getText(), "Source");

    // Cut, with the hardcoded entries past the count dropped.
    auto cut = rule ("<PROCESS_PROXY ID=\"1\" KEY_FIELDS=\"0 1 3\" VALUE_FIELD=\"0\">"
                     "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\"/></PROCESS_PROXY>");
    // Key fields 0 1 3 lose their third entry. The hardcoded entry is for key number 3, while the
    // valid numbers are 0 and 1, so it goes too.
    auto cutRow = make (*cut);
    EXPECT_EQ (cut->XgetKeyFields(), juce::Array<int> ({ 0, 1 }));
    EXPECT_EQ (cut->XgetHardcodedCount(), 0);

    // Without key parameters: 65 high, the value source selector left empty.
    juce::Array<XGenericParamDefinition*> noKeys;
    auto bare = rule ("<PROCESS_PROXY ID=\"2\" KEY_FIELDS=\"1\" VALUE_FIELD=\"1\"/>");
    // Compared with make(), only the list of key definitions differs, so it is that list and not
    // keyNumbers that sets the count.
    Processing bareRow (bare.get(), &keyNumbers, &noKeys, &fieldIds, &rowList, true);
    EXPECT_EQ (bare->XgetKeyFieldCount(), 0);
    EXPECT_EQ (bareRow.getHeight(), 65);
    EXPECT_EQ (bareRow.valueSourceSelector.getNumItems(), 0);
    EXPECT_TRUE (bareRow.keySources.isEmpty());
}

TEST_F (BuilderProcessing, LoadsEachKeyFromItsFieldOrHardcodedValue)
{
    // Key 0 names field 3. Key 1 has -1 as its field and a hardcoded entry instead, so one rule
    // covers both sources.
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"3 -1\" VALUE_FIELD=\"1\" VALUE_BIT_MASK=\"0x0f\" VALUE_BIT_SHIFT=\"4\">"
                   "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"16\" HARDCODED_VALUE=\"00 00 01 2c\"/></PROCESS_PROXY>");
    auto row = make (*r);
    EXPECT_EQ (row->valueSourceSelector.getNumItems(), 3);
    EXPECT_EQ (row->valueSourceSelector.getItemText (2), "Field 2");
    EXPECT_EQ (row->valueSourceSelector.getItemId (2), 4);   // field id 3
    // Pending messages are run before the value source's selection is read. The item then selected
    // is 2, which stands for field id 1.
    settle();
    EXPECT_EQ (row->valueSourceSelector.getSelectedId(), 2);
    EXPECT_EQ (row->maskEditor.getText(), "0x0f");
    // Mask and shift are shown as 0x and two lowercase hex digits, so a shift of 4 is padded to
    // 0x04.
    EXPECT_EQ (row->shiftEditor.getText(), "0x04");

    EXPECT_EQ (row->keySources[0]->getSelectedId(), Processing::sourceMessageField);
    EXPECT_EQ (row->keyFieldSelectors[0]->getSelectedId(), 4);
    EXPECT_FALSE (row->keyFieldSelectors[0]->isVisible());   // id 3 is past the count of three fields
    EXPECT_EQ (row->keySources[1]->getSelectedId(), Processing::sourceHardcoded);
    EXPECT_EQ (row->keyTypeLabels[1]->getText(), "Signed 32 bit Integer");
    EXPECT_EQ (row->keyValueEditors[1]->getText(), "00 00 01 2c");
    // The width is counted from the stored bytes: 00 00 01 2c is four. It follows from the value,
    // so its editor is read-only.
    EXPECT_EQ (row->keyWidthEditors[1]->getText(), "4");
    EXPECT_TRUE (row->keyWidthEditors[1]->isReadOnly());
    // Key 1 has -1 as its field, and its field selector carries the pink colour even though the
    // key takes a hardcoded value.
    EXPECT_EQ (row->keyFieldSelectors[1]->findColour (juce::ComboBox::backgroundColourId), juce::Colour (Processing::pinkColour));
    EXPECT_TRUE (row->keyValueEditors[1]->isVisible());
}

TEST_F (BuilderProcessing, KeySourcesSwitchBetweenFieldHardcodedAndUnknown)
{
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"-1 -1\" VALUE_FIELD=\"0\">"
                   "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"09\"/></PROCESS_PROXY>");
    auto row = make (*r);
    juce::String text;
    int width = 0, type = 0;

    // Key 1 becomes hardcoded: the type's default text with the key's field type.
    choose (*row->keySources[1], Processing::sourceHardcoded);
    ASSERT_TRUE (r->XgetHardcodedKeyValue (1, text, width, type));
    // The field type is derived from the definition of key 1. Key 0's existing entry has type 10,
    // so a mix-up of the two keys would show here.
    EXPECT_EQ (type, 16);
    EXPECT_EQ (row->keyValueEditors[1]->getText(), text);
    // A hardcoded key keeps -1 as its field, so the two sources do not both claim the key.
    EXPECT_EQ (r->XgetKeyField (1), -1);

    // Unknown takes both away; back to hardcoded gives a fresh default, key 0 untouched.
    row->keyValueEditors[1]->setText ("12");
    // setText() fills the editor without pressing Return, so the commit is called directly. It
    // stores 12, a value that must not come back after the detour through Unknown.
    row->XcommitTextEditor (*row->keyValueEditors[1]);
    choose (*row->keySources[1], Processing::sourceUnknown);
    EXPECT_FALSE (r->XgetHardcodedKeyValue (1, text, width, type));
    EXPECT_EQ (r->XgetKeyField (1), -1);
    EXPECT_EQ (row->keySources[1]->findColour (juce::ComboBox::backgroundColourId), juce::Colour (Processing::pinkColour));
    choose (*row->keySources[1], Processing::sourceHardcoded);
    ASSERT_TRUE (r->XgetHardcodedKeyValue (1, text, width, type));
    // Had the committed 12 survived, one of these bytes would be 0c.
    EXPECT_EQ (text, "00 00 00 00");   // the signed 32-bit default 0, four bytes
    EXPECT_EQ (width, 4);
    ASSERT_TRUE (r->XgetHardcodedKeyValue (0, text, width, type));
    EXPECT_EQ (text, "09");

    // Message Field: key field 0, the hardcoded entry gone; then a field chosen.
    choose (*row->keySources[0], Processing::sourceMessageField);
    EXPECT_EQ (r->XgetKeyField (0), 0);
    EXPECT_FALSE (r->XgetHardcodedKeyValue (0, text, width, type));
    EXPECT_TRUE (row->keyFieldSelectors[0]->isVisible());
    // Item 2 is field id 1.
    choose (*row->keyFieldSelectors[0], 2);
    EXPECT_EQ (r->XgetKeyField (0), 1);
    choose (*row->keyFieldSelectors[0], Processing::unknownFieldId);
    // The unknown item is no field, so picking it leaves the earlier choice, field 1, in the rule.
    EXPECT_EQ (r->XgetKeyField (0), 1);

    choose (row->valueSourceSelector, 4);
    EXPECT_EQ (r->XgetValueField(), 3);
    row->createProxyToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (r->XgetCreateProxyIfNeeded());
}

TEST_F (BuilderProcessing, ATypedKeyValueIsStoredAsTheBytesTheMessageReaderCompares)
{
    // Key 1's value type changes per row; what is typed is checked as that
    // type's number and stored as its bytes in this machine's order.
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"0 -1\" VALUE_FIELD=\"0\"/>");
    auto row = make (*r);
    choose (*row->keySources[1], Processing::sourceHardcoded);
    // The parameter is auto, so the cast at each use decides how many bytes are written out. As an
    // example, 300 as a uint16 gives "2c 01" on a little-endian machine and "01 2c" on a
    // big-endian one, so the expectations hold on both.
    const auto bytesOf = [] (auto value) {
        return XGenericXml::XhexPairs (&value, (int) sizeof (value));
    };
    struct Case { int valueType; const char* typed; juce::String stored; int fieldType; };
    // Several integer cases sit at the limit of their type, such as 255 and 4294967295, to show
    // that the full range is accepted. The smallest int32 is written as -2147483647 - 1 because
    // 2147483648 does not fit an int. The last two cases are text that is stored exactly as typed.
    const Case cases[] = {
        { 2, "12", bytesOf ((juce::uint8) 12), 10 },
        { 2, "255", bytesOf ((juce::uint8) 255), 10 },
        { 3, "300", bytesOf ((juce::uint16) 300), 11 },
        { 4, "4294967295", bytesOf ((juce::uint32) 4294967295u), 12 },
        { 5, "18446744073709551615", bytesOf (std::numeric_limits<juce::uint64>::max()), 13 },
        { 6, "-1", bytesOf ((juce::int8) -1), 14 },
        { 7, "-300", bytesOf ((juce::int16) -300), 15 },
        { 8, "-2147483648", bytesOf ((juce::int32) -2147483647 - 1), 16 },
        { 9, "-5", bytesOf ((juce::int64) -5), 17 },
        { 10, "1.5", bytesOf (1.5), 18 },
        { 13, "-0.25", bytesOf (-0.25f), 19 },
        { 1, "0a 0b", "0a 0b", 0 },
        { 12, "Play", "Play", 30 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The definition is shared with the row, so the new type applies at the next commit
        // without rebuilding the row.
        keys[1]->XsetValueType (c.valueType);
        row->keyValueEditors[1]->setText (c.typed);
        row->XcommitTextEditor (*row->keyValueEditors[1]);
        juce::String text;
        int width = 0, type = 0;
        ASSERT_TRUE (r->XgetHardcodedKeyValue (1, text, width, type));
        EXPECT_EQ (text, c.stored);
        EXPECT_EQ (type, c.fieldType);
        // The editor is rewritten with the stored form, so a typed 12 reads 0c afterwards.
        EXPECT_EQ (row->keyValueEditors[1]->getText(), c.stored);
    }

    // The message reader takes the stored key back as the typed number.
    keys[1]->XsetValueType (7);
    row->keyValueEditors[1]->setText ("-300");
    row->XcommitTextEditor (*row->keyValueEditors[1]);
    // The index counts hardcoded entries, not keys. Key 1 is the only hardcoded key in this rule,
    // so its entry is number 0.
    const auto* stored = r->XgetHardcodedBytes (0);
    // An assertion rather than an expectation, because the copy below reads two bytes and needs
    // them to be there.
    ASSERT_EQ (r->XgetHardcodedWidth (0), 2);
    juce::int16 read = 0;
    // memcpy() avoids reading an int16 through a byte pointer that may not be aligned for it.
    std::memcpy (&read, stored, sizeof read);
    EXPECT_EQ (read, -300);
}

TEST_F (BuilderProcessing, MaskAndShiftTakeOneHexByte)
{
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"\" VALUE_FIELD=\"0\"/>");
    auto row = make (*r);
    struct Case { const char* typed; bool mask; int stored; const char* box; const char* shown; };
    // The cases run in order on one rule, so a refused text is compared with what an earlier case
    // stored. "100" is hex for 256, one past the limit, and the editor returns to 0xff. Text that
    // is not hex, the empty one included, stays in the editor as typed. Spaces are dropped, so "1
    // 2" is 0x12. The eleven-digit value needs more than 32 bits and must be refused instead of
    // being cut down to its low byte, 01.
    const Case cases[] = {
        { "0xFF", true, 255, "", "0xff" },
        { "100", true, 255, "Value must be between 0 - 255", "0xff" },
        { "G1", true, 255, "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF\"", "G1" },
        { "", true, 255, "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF\"", "" },
        { "1 2", false, 0x12, "", "0x12" },
        { "0X0a", false, 10, "", "0x0a" },
        { "fffffffff01", false, 10, "Value must be between 0 - 255", "0x0a" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        boxes.clear();
        auto& editor = c.mask ? row->maskEditor : row->shiftEditor;
        editor.setText (c.typed);
        row->XcommitTextEditor (editor);
        EXPECT_EQ (c.mask ? r->XgetValueBitMask() : r->XgetValueBitShift(), c.stored);
        // Read without settle(): this box is already recorded when the commit returns, while the
        // one for a key value in the next test appears later.
        EXPECT_EQ (boxes.joinIntoString ("|"), c.box);
        EXPECT_EQ (editor.getText(), c.shown);
    }
}

TEST_F (BuilderProcessing, AHardcodedValueIsCheckedWithoutWaiting)
{
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"-1 -1\" VALUE_FIELD=\"0\"/>");
    auto row = make (*r);
    choose (*row->keySources[0], Processing::sourceHardcoded);

    row->keyValueEditors[0]->setText ("300");   // past unsigned 8 bit
    row->XcommitTextEditor (*row->keyValueEditors[0]);
    EXPECT_TRUE (boxes.isEmpty());   // not shown yet: the commit did not wait
    // Lets the queued box appear.
    settle();
    juce::String check;
    // The expected text is taken from the key definition itself, so the test follows its wording
    // and checks that the row passes it on unchanged.
    EXPECT_FALSE (keys[0]->XvalidateValue ("300", check));
    EXPECT_EQ (boxes, juce::StringArray ({ check }));

    // A valid text is stored with the key's field type; the row shows the stored entry.
    row->keyValueEditors[0]->setText ("12");
    row->XcommitTextEditor (*row->keyValueEditors[0]);
    juce::String text;
    int width = 0, type = 0;
    ASSERT_TRUE (r->XgetHardcodedKeyValue (0, text, width, type));
    EXPECT_EQ (type, 10);
    EXPECT_EQ (row->keyValueEditors[0]->getText(), text);
    EXPECT_EQ (row->keyWidthEditors[0]->getText(), juce::String (width));
    EXPECT_EQ (boxes.size(), 1);
}

TEST_F (BuilderProcessing, RemapsAndReferencesToDeletedFields)
{
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1 3\" VALUE_FIELD=\"3\">"
                   "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\"/></PROCESS_PROXY>");
    auto row = make (*r);
    // Value field and key 1 both go from 3 to 2, while key 0 stays at 1 because the map has no
    // pair starting from it. The pair for 7 matches nothing and has no effect.
    row->XremapFieldIDs ({ { 3, 2 }, { 7, 1 } });
    EXPECT_EQ (r->XgetValueField(), 2);
    EXPECT_EQ (r->XgetKeyFields(), juce::Array<int> ({ 1, 2 }));
    // The hardcoded entry moves from key 1 to key 0, which decides the source shown at the end of
    // this test.
    row->XremapKeyParameterNumbers ({ { 1, 0 } });
    EXPECT_EQ (r->XgetHardcodedKeyNumber (0), 0);

    // Field 1 goes: key 0 falls back to -1, the value field (2, not an id now) to 0.
    fieldIds.removeFirstMatchingValue (1);
    // The id list is now 0 and 3, and the row sees that through the pointer it was given. The
    // fallbacks differ: a key can be without a field, so it gets -1, whereas the value field falls
    // back to field 0.
    row->XcheckFieldReferences();
    EXPECT_EQ (r->XgetKeyField (0), -1);
    EXPECT_EQ (r->XgetValueField(), 0);
    EXPECT_EQ (row->keySources[0]->getSelectedId(), Processing::sourceHardcoded);   // key 0 now has the entry
}

TEST_F (BuilderProcessing, PaintsItsPanelAndDisablesWhenNotEditable)
{
    auto r = rule ("<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"0 -1\" VALUE_FIELD=\"0\"/>");
    auto row = make (*r, false);
    EXPECT_FALSE (row->maskEditor.isEnabled());
    EXPECT_FALSE (row->keySources[1]->isEnabled());
    const auto image = snapshot (*row);
    saveScreenshot (image, "builder_processing_row");
    // The row is 760 wide, so x 380 is its middle column.
    EXPECT_EQ (image.getPixelAt (380, 36), juce::Colour (Processing::fillColour));
    // The one-pixel outline at y 4 and x 1 (drawn between pixels, so blended).
    EXPECT_LT (image.getPixelAt (380, 4).getPerceivedBrightness(), 0.8f);
    // The limits 0.8 and 0.9 tell line from fill without fixing the exact blended colour.
    EXPECT_LT (image.getPixelAt (1, 60).getPerceivedBrightness(), 0.8f);
    // Four pixels further in the panel is bright again, so the dark value at y 4 comes from a thin
    // line and not from a dark area.
    EXPECT_GT (image.getPixelAt (380, 8).getPerceivedBrightness(), 0.9f);
}

} // namespace guibuilderrulerowstest
