/*
 * Tests the dialog that edits a control's generic parameter id, driving the real dialog and screen
 * objects against a loaded protocol library. A test prepares the id, binds it to the dialog,
 * operates editors and combo boxes through small helpers, then compares what the screen shows with
 * what its working copy stores. Edits stay in that working copy until Ok copies them to the id, so
 * many checks read both. The dialog is a singleton created on first use, after the library is
 * loaded, and must be deleted before the control it is bound to. Tests also bind the same dialog
 * repeatedly to check that it picks up changes in the id and library.
 */
#include "builder/BuilderLibraryFixture.h"
#include "core/constants/XCharacterConstants.h"
#include "support/fakes/FakeControlComponents.h"
#include "text/XLocalisedText.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsoleGenericControlDialog.h"
#include "ui/protocolconfig/XConsoleGenericControlScreen.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"

using morixtest::settle;
using Control = XControlBaseComponent;

namespace
{
    // The tests rely on this protocol having two 8-bit keys, Zone and Input, with defaults 1 and
    // 2, and on messages 2 and 5 being described as "set level" and "get level".
    constexpr int kMine = 2500003;
    // Chosen as the protocol to switch to because it has no key rows and no described messages, so
    // leftovers from the previous protocol would show.
    constexpr int kFramed = 2500007;
    // Must equal the ID written out in the first DEFINITION of allTypesProtocol(), where the
    // number is repeated as text.
    constexpr int kAllTypes = 2500011;
    // Must stay an id that no loaded protocol uses, since the test of an unknown protocol depends
    // on the lookup failing.
    constexpr int kMissing = 2999999;

    // Keeps the callbacks in the order they arrive, with kinds[i] and results[i] belonging to the
    // same call. It can be registered with the dialog itself or with the global result listeners.
    // The tests create it on the stack, so it has to be unregistered before the test body ends or
    // dropped in TearDown.
    struct ResultRecorder : XModalDialogResultListener
    {
        juce::Array<int> kinds, results;
        void XmodalDialogResultCallback (int kind, int result) override
        {
            kinds.add (kind);
            results.add (result);
        }
    };

    // One key parameter of every value type 1 to 13 in type order, then three
    // of no known type (0, 14, -1), which hold no value.
    juce::String allTypesProtocol()
    {
        // Indexed by value type, so the entry at 0 is a filler that is not read. The parameter ID
        // is the type minus one, which makes it the row index too: type 6 takes "-1" and appears
        // as "K6" in row 5.
        const char* defaults[] = { "", "00", "1", "2", "3", "4", "-1", "-2", "-3", "-4", "1.5", "1", "text", "2.5" };
        juce::String keys;
        for (int type = 1; type <= 13; ++type)
            keys << "<KEY_PARAM_ID ID=\"" << (type - 1) << "\" PARAM_ID_D_TYPE=\"" << type << "\" NAME=\"K" << type
                 << "\" DEFAULT=\"" << defaults[type] << "\"/>";
        // The unknown types come last on purpose. Key values are stored by position, so the 13
        // real values keep the same index as their rows and the rows without a value follow after
        // them.
        keys << "<KEY_PARAM_ID ID=\"13\" PARAM_ID_D_TYPE=\"0\" NAME=\"Zero\" DEFAULT=\"\"/>"
                "<KEY_PARAM_ID ID=\"14\" PARAM_ID_D_TYPE=\"14\" NAME=\"Beyond\" DEFAULT=\"1\"/>"
                "<KEY_PARAM_ID ID=\"15\" PARAM_ID_D_TYPE=\"-1\" NAME=\"Below\" DEFAULT=\"1\"/>";
        // Three definitions are returned. "All" has one message without a description and one with
        // it, to test the filtering of message lists; "Blank" has no description itself, to test
        // the filtering of the protocol list; "Three" has a small set of keys for the screenshot.
        return "<DEFINITION ID=\"2500011\" NAME=\"All\" DESC=\"all types\" MANUFACTURER=\"User Defined\" CUSTOM=\"TRUE\""
               " REMOTE_PORT=\"10\" TRANSPORT=\"0\">"
               + keys
               + "<MSG ID=\"3\" NAME=\"W\" DESC=\"\" IN_OUT=\"0\"/><MSG ID=\"4\" NAME=\"R\" DESC=\"read all\" IN_OUT=\"0\"/>"
                 "</DEFINITION>\n"
                 "<DEFINITION ID=\"2500012\" NAME=\"Blank\" DESC=\"\" MANUFACTURER=\"User Defined\" CUSTOM=\"TRUE\""
                 " REMOTE_PORT=\"11\" TRANSPORT=\"0\"/>\n"
                 "<DEFINITION ID=\"2500013\" NAME=\"Three\" DESC=\"three keys\" MANUFACTURER=\"User Defined\""
                 " CUSTOM=\"TRUE\" REMOTE_PORT=\"12\" TRANSPORT=\"0\">"
                 "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Address\" DEFAULT=\"01 a0\"/>"
                 "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"3\" NAME=\"Channel\" DEFAULT=\"12\"/>"
                 "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"12\" NAME=\"Label\" DEFAULT=\"Main\"/>"
                 "<MSG ID=\"1\" NAME=\"Set\" DESC=\"set gain\" IN_OUT=\"0\"/></DEFINITION>\n";
    }
}

// A control bound to a generic parameter id, the generic-protocol library
// with the embedded protocols and a user file of four custom protocols.
class GenericControlDialog : public BuilderLibraryFixture
{
protected:
    // The library is loaded before a test first asks for the dialog, because the screen already
    // lists the protocols when it is created. The control needs its generic parameter bound here,
    // or id() would have nothing to dereference.
    void SetUp() override
    {
        BuilderLibraryFixture::SetUp();
        loadLibrary (fixtureProtocols() + allTypesProtocol());
        control = std::make_unique<morixtest::fakes::FakeControl>();
        control->XbindNewGenericParameter();
    }

    // The dialog goes first because it holds plain pointers to the control and its parameter id.
    // Clearing the global listeners covers a test that a failed ASSERT ended early, before it
    // could unregister its recorder from the stack.
    void TearDown() override
    {
        XConsoleGenericControlDialog::XdeleteInstance();
        XgetModalDialogResultListeners().clear();
        control.reset();
        BuilderLibraryFixture::TearDown();
    }

    // Dereferences the cast without a check, so it requires that the first parameter of the
    // control is a generic one, as SetUp arranges.
    XDSPGenericParameterID& id() { return *dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID()); }
    XConsoleGenericControlDialog& dialog() { return *XConsoleGenericControlDialog::XgetInstance(); }

    // Binds the control and returns the screen, which is the same object at each call while the
    // dialog instance lives. Tests therefore keep using an earlier reference after binding again.
    // Changes made directly to id() reach the screen through a new call of this method.
    XConsoleGenericControlScreen& bind()
    {
        dialog().XsetControlObject (control.get(), &id());
        return dialog().XgetScreen();
    }

    // The id as a control bound to "Mine" would hold it: key values Zone 7 and Input 9.
    void bindToMine (int write = 2, int writeReply = 0, int read = 5, int readReply = 0)
    {
        bool c = false;
        id().XsetProtocolID (kMine);
        id().XsetWriteMessageID (write, c);
        id().XsetWriteReplyMessageID (writeReply, c);
        id().XsetReadMessageID (read, c);
        id().XsetReadReplyMessageID (readReply, c);
        // Values are added by position, so the old ones have to go first: 7 then lands at index 0
        // for Zone and 9 at index 1 for Input. Without the clearing, a second call in one test
        // would leave four values instead of two.
        id().XclearKeyValues();
        id().XaddKeyUInt8Value (7);
        id().XaddKeyUInt8Value (9);
    }

    // Commits a text as the Return key would, by calling the handler directly, so neither keyboard
    // focus nor a message loop is needed. The text is set without notification, which leaves the
    // Return handler as the one path that takes the value.
    static void enter (XConsoleGenericControlScreen& s, juce::TextEditor& editor, const juce::String& text)
    {
        editor.setText (text, juce::dontSendNotification);
        s.textEditorReturnKeyPressed (editor);
    }

    // The notification is synchronous so that the screen has already handled the choice when the
    // call returns and the next line can check the result. Ids are item ids, not list positions.
    static void pick (juce::ComboBox& box, int itemId) { box.setSelectedId (itemId, juce::sendNotificationSync); }

    // Joins text and item id, as in "set level=2", so one comparison covers the wording, the id
    // and the order of the entries.
    static juce::StringArray items (juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
        return texts;
    }

    // The order is write, write reply, read, read reply, the same as in messageSelections(), so
    // index 0 is the write list and index 3 the read reply list in both.
    static juce::StringArray messageLists (XConsoleGenericControlScreen& s)
    {
        juce::StringArray all;
        for (auto* box : { &s.writeBox, &s.writeReplyBox, &s.readBox, &s.readReplyBox })
            all.add (items (*box).joinIntoString (","));
        return all;
    }

    // A 0 means that no entry is selected, as JUCE defines for combo boxes, while -1 is the id of
    // the first entry, "None" or "Unknown".
    static juce::Array<int> messageSelections (XConsoleGenericControlScreen& s)
    {
        return { s.writeBox.getSelectedId(), s.writeReplyBox.getSelectedId(), s.readBox.getSelectedId(),
                 s.readReplyBox.getSelectedId() };
    }

    // Gives each row as "name|type|value", for example "Zone :|Unsigned 8 bit Integer|7". A
    // trailing bar with nothing after it is a row whose value editor is empty.
    static juce::StringArray rowTexts (XConsoleGenericControlScreen& s)
    {
        juce::StringArray texts;
        for (int i = 0; i < s.XgetNumRows(); ++i)
            texts.add (s.XgetRow (i).name.getText() + "|" + s.XgetRow (i).type.getText() + "|"
                       + s.XgetRow (i).value.getText());
        return texts;
    }

    // Owns the parameter id that the dialog is bound to, so it is released in TearDown after the
    // dialog is deleted.
    std::unique_ptr<morixtest::fakes::FakeControl> control;
};

TEST_F (GenericControlDialog, ProtocolListHoldsNoneThenEveryDescribedProtocolInLibraryOrder)
{
    // The screen is read here without binding anything, which checks the list and size it has from
    // its construction. The height is 370 at this point and becomes 360 plus the rows once an id
    // is bound.
    auto& s = dialog().XgetScreen();
    juce::StringArray expected { "None=1" };
    const auto ids = library().XgetDefinitionIDList();
    const auto descriptions = library().XgetDefinitionDescriptionList();
    // The two library lists run in parallel, so one index gives the id and the description of the
    // same protocol. The protocol id itself serves as the combo box item id.
    for (int i = 0; i < ids.size(); ++i)
        if (descriptions[i].isNotEmpty())
            expected.add (descriptions[i] + "=" + juce::String (ids[i]));
    EXPECT_EQ (items (s.protocolBox), expected);
    EXPECT_TRUE (expected.contains ("about Mine=2500003"));
    EXPECT_TRUE (expected.contains ("all types=2500011"));
    EXPECT_FALSE (items (s.protocolBox).joinIntoString (",").contains ("2500012"));   // no description
    EXPECT_GT (expected.size(), 4);                                                  // the embedded ones too
    EXPECT_EQ (s.getWidth(), 825);
    EXPECT_EQ (s.getHeight(), 370);

    // The next binding lists the library as it is then: emptied, only "None".
    XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
    bind();
    EXPECT_EQ (items (s.protocolBox), juce::StringArray { "None=1" });
}

TEST_F (GenericControlDialog, AProtocolTheBuilderSavesOrRenamesWhileTheDialogLivesIsListedAtTheNextOpening)
{
    bindToMine();
    auto& s = bind();
    ASSERT_TRUE (items (s.protocolBox).contains ("about Mine=2500003"));

    // In the builder: "Mine" gets a new description, and a new protocol is made.
    XConsole3rdPartyProtocolDetailScreen builder;
    builder.XsetProtocol (protocol (kMine), true, true, false);
    builder.descriptionEditor.setText ("Mine renamed", false);
    builder.XcommitTextEditor (builder.descriptionEditor);
    ASSERT_TRUE (builder.XsaveProtocol());
    auto* fresh = new XGenericProtocolDefinition();
    fresh->XsetCustom (true);
    // One above the highest custom id, so the new protocol cannot collide with one that is already
    // loaded.
    fresh->XsetID ((int) XGenericProtocolDefinition::XgetHighestCustomID() + 1);
    builder.XsetProtocol (fresh, true, false, true);
    builder.descriptionEditor.setText ("made just now", false);
    builder.XcommitTextEditor (builder.descriptionEditor);
    ASSERT_TRUE (builder.XsaveProtocol());
    // The id is read back from the builder after saving instead of being assumed, and the lookup
    // that follows makes sure the library really holds the protocol before the dialog is asked to
    // list it.
    const int freshId = builder.XgetWorkingDefinition()->XgetID();
    ASSERT_NE (protocol (freshId), nullptr);

    // The dialog opened again on the same control.
    bind();
    const auto listed = items (s.protocolBox);
    EXPECT_TRUE (listed.contains ("Mine renamed=2500003")) << listed.joinIntoString (",");
    EXPECT_FALSE (listed.contains ("about Mine=2500003"));
    EXPECT_TRUE (listed.contains ("made just now=" + juce::String (freshId))) << listed.joinIntoString (",");
    EXPECT_EQ (s.protocolBox.getSelectedId(), kMine);
    EXPECT_EQ (s.protocolBox.getText(), "Mine renamed");

    // The new protocol can be chosen; the working copy takes it.
    pick (s.protocolBox, freshId);
    EXPECT_EQ (s.XgetWorkingCopy().XgetProtocolID(), freshId);
}

TEST_F (GenericControlDialog, BindingShowsTheProtocolItsMessagesAndKeyRows)
{
    // PROTOCOL 0: "None" and four message lists holding only "None".
    auto& s = bind();
    EXPECT_EQ (dialog().XgetControlObject(), control.get());
    EXPECT_EQ (s.XgetParameterID(), &id());
    EXPECT_EQ (s.protocolBox.getSelectedId(), 1);
    EXPECT_EQ (messageLists (s), juce::StringArray ({ "None=-1", "None=-1", "None=-1", "None=-1" }));
    EXPECT_EQ (messageSelections (s), juce::Array<int> ({ -1, -1, -1, -1 }));
    EXPECT_EQ (s.XgetNumRows(), 0);
    EXPECT_EQ (s.getHeight(), 360);

    // A protocol: its messages (DESC, by id), the key values kept.
    bindToMine (2, 0, 5, 0);
    bind();
    EXPECT_EQ (s.protocolBox.getSelectedId(), kMine);
    EXPECT_EQ (messageLists (s)[0], "None=-1,set level=2,get level=5");
    EXPECT_EQ (messageSelections (s), juce::Array<int> ({ 2, -1, 5, -1 }));
    EXPECT_EQ (rowTexts (s), juce::StringArray ({ "Zone :|Unsigned 8 bit Integer|7", "Input :|Unsigned 8 bit Integer|9" }));
    // Each key row adds 25 pixels to the base height of 360, so the two rows of this protocol give
    // 410.
    EXPECT_EQ (s.getHeight(), 360 + 2 * 25);
    juce::uint8 zone = 0;
    EXPECT_TRUE (s.XgetWorkingCopy().XgetKeyUInt8Value (0, zone));
    EXPECT_EQ (zone, 7);

    // Messages with no DESC or id 0 are left out.
    id().XsetProtocolID (kAllTypes);
    bind();
    EXPECT_EQ (messageLists (s)[3], "None=-1,read all=4");

    // A protocol the library lacks: no selection, no rows, "Unknown" lists, values untouched.
    bindToMine();
    id().XsetProtocolID (kMissing);
    bind();
    EXPECT_EQ (s.protocolBox.getSelectedId(), 0);
    EXPECT_EQ (s.XgetNumRows(), 0);
    EXPECT_EQ (messageLists (s), juce::StringArray ({ "Unknown=-1", "Unknown=-1", "Unknown=-1", "Unknown=-1" }));
    EXPECT_EQ (s.XgetWorkingCopy().XgetKeyValues().XgetValueCount(), 2);
    EXPECT_EQ (s.XgetWorkingCopy().XgetWriteMessageID(), 2);
}

// Message ids survive a change of protocol even when the new protocol lacks them. They are then
// stored but not selected: ids 2, 7 and 5 show as 0 in the lists, and 2 and 5 are selected again
// once their protocol returns, while 7 is unknown there too.
TEST_F (GenericControlDialog, ChoosingAProtocolResetsKeyAndDeviceValuesAndKeepsTheMessageIds)
{
    bindToMine (2, 7, 5, 0);
    auto& s = bind();

    pick (s.protocolBox, kFramed);
    // Taken once and read after each later choice, so the screen has to change its working copy in
    // place.
    auto& w = s.XgetWorkingCopy();
    EXPECT_EQ (w.XgetProtocolID(), kFramed);
    EXPECT_EQ (w.XgetKeyValues().XgetValueCount(), 0);
    EXPECT_EQ (w.XgetDeviceValues().XgetValueCount(), 0);
    EXPECT_EQ (s.XgetNumRows(), 0);
    EXPECT_EQ (s.getHeight(), 360);
    EXPECT_EQ (messageLists (s)[0], "None=-1");
    EXPECT_EQ (messageSelections (s), juce::Array<int> ({ 0, 0, 0, -1 }));   // ids not among the messages
    EXPECT_EQ (juce::Array<int> ({ w.XgetWriteMessageID(), w.XgetWriteReplyMessageID(), w.XgetReadMessageID() }),
               juce::Array<int> ({ 2, 7, 5 }));

    pick (s.protocolBox, kMine);
    // The rows come back with the defaults 1 and 2 and not with the 7 and 9 set by bindToMine(),
    // because choosing a protocol discards the earlier key values.
    EXPECT_EQ (rowTexts (s), juce::StringArray ({ "Zone :|Unsigned 8 bit Integer|1", "Input :|Unsigned 8 bit Integer|2" }));
    juce::String unit;
    EXPECT_TRUE (w.XgetDeviceValues().XgetStringValue (0, unit));
    EXPECT_EQ (unit, "A");
    EXPECT_EQ (messageSelections (s), juce::Array<int> ({ 2, 0, 5, -1 }));
    EXPECT_EQ (s.getHeight(), 410);

    // Item id 1 is "None" and is stored as protocol id 0. The item cannot use 0 itself, since a
    // JUCE combo box reserves that id for no selection.
    pick (s.protocolBox, 1);
    EXPECT_EQ (w.XgetProtocolID(), 0);
    EXPECT_EQ (s.XgetNumRows(), 0);
    EXPECT_EQ (messageLists (s), juce::StringArray ({ "Unknown=-1", "Unknown=-1", "Unknown=-1", "Unknown=-1" }));
    EXPECT_EQ (messageSelections (s), juce::Array<int> ({ 0, 0, 0, -1 }));
    EXPECT_EQ (w.XgetWriteMessageID(), 2);

    // The message lists store their ids; "None" stores 0.
    pick (s.protocolBox, kMine);
    pick (s.readReplyBox, 2);
    pick (s.writeBox, -1);
    pick (s.readBox, 2);
    EXPECT_EQ (juce::Array<int> ({ w.XgetWriteMessageID(), w.XgetReadMessageID(), w.XgetReadReplyMessageID() }),
               juce::Array<int> ({ 0, 2, 2 }));
    EXPECT_EQ (id().XgetProtocolID(), kMine);   // nothing before Ok
    EXPECT_EQ (id().XgetReadReplyMessageID(), 0);
}

// Every value type read and shown as its row says; sized integers over their
// whole range, a text outside it refused with the definition check's message.
TEST_F (GenericControlDialog, KeyRowsReadAndShowEachValueType)
{
    id().XsetProtocolID (kAllTypes);
    XGenericProtocolDefinition* all = protocol (kAllTypes);
    ASSERT_NE (all, nullptr);
    // Gives the id one default value per known key type before binding, as the rows show stored
    // values and binding an id does not reset them.
    all->XgetProtocolDescription().XfillKeyParameterValues (&id());
    auto& s = bind();
    ASSERT_EQ (s.XgetNumRows(), 16);

    const char* labels[] = { "Binary Data (Hex)", "Unsigned 8 bit Integer", "Unsigend 16 bit Integer",
                             "Unsigned 32 bit Integer", "Unsigned 64 bit Integer", "Signed 8 bit Integer",
                             "Signed 16 bit Integer", "Signed 32 bit Integer", "Signed 64 bit Integer", "Double",
                             "Boolean (0/1)", "String", "Float 32 bit", "Unknown", "Unknown", "Unknown" };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (s.XgetRow (i).type.getText(), labels[i]) << i;
    EXPECT_EQ (s.XgetRow (0).name.getText(), "K1 :");
    EXPECT_EQ (s.XgetRow (0).value.getText(), "00");
    EXPECT_EQ (s.XgetRow (5).value.getText(), "-1");

    // The shown text is what the editor must hold after Return, and the refusal is the message box
    // text expected, empty when no box may appear.
    struct Case { int row; const char* text; const char* shown; const char* refusal; };
    // The cases run in order on one screen and build on each other. A refused or empty text brings
    // back the value of an earlier case: "256" shows 42 again, left by "  42abc", whose trailing
    // letters were dropped. In the binary row each token gives one byte, so "0x1F 123 ff" becomes
    // 1f 23 ff, with 123 cut to its low byte.
    const Case cases[] = {
        { 0, "0x1F 123 ff", "1f 23 ff", "" },
        { 0, "", "1f 23 ff", "" },
        { 1, "255", "255", "" },
        { 1, "  42abc", "42", "" },
        { 1, "256", "42", "Value cannot be greater than 255." },
        { 2, "65535", "65535", "" },
        { 2, "-1", "65535", "Value cannot be less than 0." },
        { 3, "4294967295", "4294967295", "" },
        { 3, "4294967296", "4294967295", "Value cannot be greater than 4294967296." },
        { 4, "18446744073709551615", "18446744073709551615", "" },
        { 4, "-3", "18446744073709551615", "Value cannot be less than 0." },
        { 5, "-128", "-128", "" },
        { 5, "128", "-128", "Value cannot be greater than 127." },
        { 6, "-32768", "-32768", "" },
        { 6, "40000", "-32768", "Value cannot be greater than 32768." },
        { 7, "-2147483648", "-2147483648", "" },
        { 7, "2147483648", "-2147483648", "Value cannot be greater than 2147483648." },
        { 8, "-9223372036854775808", "-9223372036854775808", "" },
        { 9, "12.25", "12.25", "" },
        { 10, "5", "1", "" },
        { 10, "0", "0", "" },
        { 11, "Zone A", "Zone A", "" },
        { 12, "0.5", "0.5", "" },
        { 13, "7", "", "" },
        { 14, "7", "", "" },
        { 15, "7", "", "" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.row) + " " + k.text);
        // Message boxes collect across the whole test, so they are emptied before each case to
        // leave just the ones that this text causes.
        boxes.clear();
        enter (s, s.XgetRow (k.row).value, k.text);
        EXPECT_EQ (s.XgetRow (k.row).value.getText(), k.shown);
        EXPECT_EQ (boxes.joinIntoString ("|"), k.refusal);
    }

    auto& w = s.XgetWorkingCopy();
    const juce::uint8* bytes = nullptr;
    int length = 0;
    ASSERT_TRUE (w.XgetKeyBytesValue (0, bytes, length));
    EXPECT_EQ (juce::String::toHexString (bytes, length, 1), "1f 23 ff");
    juce::uint32 u32 = 0;
    EXPECT_TRUE (w.XgetKeyUInt32Value (3, u32));
    EXPECT_EQ (u32, 4294967295u);
    bool flag = true;
    EXPECT_TRUE (w.XgetKeyBoolValue (10, flag));
    EXPECT_FALSE (flag);
    float f = 0;
    EXPECT_TRUE (w.XgetKeyFloatValue (12, f));
    EXPECT_EQ (f, 0.5f);
    EXPECT_EQ (w.XgetKeyValues().XgetValueCount(), 13);   // the rows of no type hold none

    // Escape shows the stored value again.
    s.XgetRow (1).value.setText ("9", juce::dontSendNotification);
    s.textEditorEscapeKeyPressed (s.XgetRow (1).value);
    EXPECT_EQ (s.XgetRow (1).value.getText(), "42");
}

TEST_F (GenericControlDialog, AStoredValueOfAnotherTypeShowsEmptyUntilATextReplacesIt)
{
    bindToMine();
    id().XclearKeyValues();
    id().XaddKeyStringValue ("old");   // Zone is an 8-bit value
    id().XaddKeyUInt8Value (9);
    auto& s = bind();
    EXPECT_EQ (rowTexts (s), juce::StringArray ({ "Zone :|Unsigned 8 bit Integer|", "Input :|Unsigned 8 bit Integer|9" }));
    // Refreshing the row texts must not write the empty editor back: the stored string has to
    // survive although the row cannot show it.
    s.XupdateValueTexts();
    juce::String old;
    EXPECT_TRUE (s.XgetWorkingCopy().XgetKeyStringValue (0, old));

    enter (s, s.XgetRow (0).value, "300");   // refused: the old value stays
    EXPECT_TRUE (s.XgetWorkingCopy().XgetKeyStringValue (0, old));
    enter (s, s.XgetRow (0).value, "12");
    EXPECT_EQ (rowTexts (s), juce::StringArray ({ "Zone :|Unsigned 8 bit Integer|12", "Input :|Unsigned 8 bit Integer|9" }));
    // Type 2 is the unsigned 8-bit integer, so the accepted text replaced the string with a value
    // of the row's own type.
    EXPECT_EQ (s.XgetWorkingCopy().XgetKeyValues().XgetValueType (0), 2);

    // A store shorter than the rows: the missing values before it take their defaults.
    id().XclearKeyValues();
    bind();
    // Entering row 1 while the store is empty needs a value at index 0 first, because values are
    // found by position. Zone is therefore filled with its default 1 before Input takes the 4.
    enter (s, s.XgetRow (1).value, "4");
    EXPECT_EQ (rowTexts (s), juce::StringArray ({ "Zone :|Unsigned 8 bit Integer|1", "Input :|Unsigned 8 bit Integer|4" }));
}

TEST_F (GenericControlDialog, DeviceIPAndRangeEditorsTakeOnlyValidTexts)
{
    auto& s = bind();
    auto& w = s.XgetWorkingCopy();
    struct Case { const char* editor; const char* text; const char* ip; int max, min; int box; };
    // Each case starts from the values the one before it left. Halves round upwards, so 12.5 gives
    // 13 and -12.5 gives -12. Minimum and maximum may be equal, as with -12 and -12, but a maximum
    // of -50 below that minimum brings message 145 and a minimum of 5 above that maximum brings
    // 146. An empty text or a word is dropped without a message.
    const Case cases[] = {
        { "ip", "192.168.1.50", "192.168.1.50", 1, 0, 0 },
        { "ip", "0.0.0.0", "192.168.1.50", 1, 0, 53 },
        { "ip", "256.1.1.1", "192.168.1.50", 1, 0, 53 },
        { "ip", "", "192.168.1.50", 1, 0, 0 },
        { "min", "-100", "192.168.1.50", 1, -100, 0 },
        { "max", "12.5", "192.168.1.50", 13, -100, 0 },
        { "max", "-12.5", "192.168.1.50", -12, -100, 0 },
        { "min", "-12", "192.168.1.50", -12, -12, 0 },
        { "max", "-50", "192.168.1.50", -12, -12, 145 },
        { "min", "5", "192.168.1.50", -12, -12, 146 },
        { "max", "ten", "192.168.1.50", -12, -12, 0 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.editor) + " " + k.text);
        boxes.clear();
        auto& editor = juce::String (k.editor) == "ip" ? s.ipEditor : juce::String (k.editor) == "max" ? s.maxEditor : s.minEditor;
        enter (s, editor, k.text);
        EXPECT_EQ (w.XgetIPAddress(), k.ip);
        EXPECT_EQ (w.XgetDSPMax(), k.max);
        EXPECT_EQ (w.XgetDSPMin(), k.min);
        EXPECT_EQ (boxes, k.box == 0 ? juce::StringArray() : juce::StringArray (XgetMessageText (k.box)));
        // The editors show the stored values again.
        EXPECT_EQ (s.ipEditor.getText(), k.ip);
        EXPECT_EQ (s.maxEditor.getText(), juce::String (k.max));
        EXPECT_EQ (s.minEditor.getText(), juce::String (k.min));
    }
    // The accepted address went to the working copy alone; the bound id keeps its own until Ok.
    EXPECT_EQ (id().XgetIPAddress(), "");

    // Nothing is taken while no parameter id is bound.
    XConsoleGenericControlScreen unbound;
    enter (unbound, unbound.ipEditor, "10.0.0.1");
    EXPECT_EQ (unbound.XgetWorkingCopy().XgetIPAddress(), "");
}

TEST_F (GenericControlDialog, DecimalsOutsideTheListAreShownAndKeptUntilAnEntryIsChosen)
{
    bool c = false;
    id().XsetNumberOfDecimals (4, c);
    auto& s = bind();
    EXPECT_EQ (s.decimalsBox.getText(), "4");
    EXPECT_EQ (s.decimalsBox.getSelectedId(), 0);
    // Neither a refresh of the selections nor a commit in another editor may store the state of
    // the decimals box, which has no entry for 4 and would otherwise lose it.
    s.XupdateSelections();
    enter (s, s.maxEditor, "20");
    EXPECT_EQ (s.XgetWorkingCopy().XgetNumberOfDecimals(), 4);
    // Entry ids are the number of decimals plus one, so id 3 stores 2 and id 1 stores 0. The shift
    // keeps 0 free for no selection.
    pick (s.decimalsBox, 3);
    EXPECT_EQ (s.XgetWorkingCopy().XgetNumberOfDecimals(), 2);
    EXPECT_EQ (s.decimalsBox.getText(), "2");
    pick (s.decimalsBox, 1);
    EXPECT_EQ (s.XgetWorkingCopy().XgetNumberOfDecimals(), 0);
}

TEST_F (GenericControlDialog, CancelLeavesTheControlAndOkCopiesAndCompletesItsRange)
{
    bool c = false;
    id().XsetDSPMax (500, c);
    id().XsetDSPMin (-20, c);
    ResultRecorder results;
    dialog().XaddResultListener (&results);

    auto& s = bind();
    enter (s, s.ipEditor, "10.0.0.9");
    enter (s, s.maxEditor, "900");
    control->XsetModified (false);
    // JUCE delivers triggerClick() through the message queue, so settle() has to run before the
    // effect can be checked. The dialog reports 1 for Cancel and 0 for Ok.
    dialog().cancelButton.triggerClick();
    settle();
    EXPECT_EQ (results.results, juce::Array<int> ({ 1 }));
    EXPECT_EQ (id().XgetIPAddress(), "");
    EXPECT_EQ (id().XgetDSPMax(), 500);
    EXPECT_EQ (control->XgetMax(), Control::XUNSET_MAX);
    EXPECT_FALSE (control->XisModified());

    struct Case { const char* name; int max, min, step; int wantMax, wantMin, wantStep; bool modified; };
    // Ok fills the unset parts of the control's range from the parameter id, here 900 and -20,
    // with a step of 1, and leaves parts that are set alone. The control counts as modified when a
    // part was filled; in "all set" it stays unmodified although the id itself received a new
    // address and maximum.
    const Case cases[] = {
        { "all unset", Control::XUNSET_MAX, Control::XUNSET_MIN, Control::XUNSET_STEP, 900, -20, 1, true },
        { "all set", 10, 0, 2, 10, 0, 2, false },
        { "only STEP unset", 10, 0, Control::XUNSET_STEP, 10, 0, 1, true },
        { "only MAX unset", Control::XUNSET_MAX, 0, 5, 900, 0, 5, true },
        { "only MIN unset", 10, Control::XUNSET_MIN, 5, 10, -20, 5, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        control->putRange (k.max, k.min, k.step);
        // The address is reset so that finding it after Ok proves this round copied it, not an
        // earlier one. The modified flag is cleared after putRange() for the same reason, and
        // binding and typing must not raise it either.
        id().XsetIPAddress ("");
        control->XsetModified (false);
        auto& screen = bind();
        enter (screen, screen.ipEditor, "10.0.0.9");
        enter (screen, screen.maxEditor, "900");
        results.results.clear();
        dialog().okButton.triggerClick();
        settle();
        EXPECT_EQ (results.results, juce::Array<int> ({ 0 }));
        EXPECT_EQ (id().XgetIPAddress(), "10.0.0.9");
        EXPECT_EQ (id().XgetDSPMax(), 900);
        EXPECT_EQ (control->XgetMax(), k.wantMax);
        EXPECT_EQ (control->XgetMin(), k.wantMin);
        EXPECT_EQ (control->XgetStep(), k.wantStep);
        EXPECT_EQ (control->XisModified(), k.modified);
    }
    // The recorder is local to this test while the dialog lives on until TearDown, so the dialog
    // must not keep its address.
    dialog().XremoveResultListener (&results);
}

TEST_F (GenericControlDialog, LaunchedWithKind5ItsResultReachesTheResultListeners)
{
    ResultRecorder results;
    XaddModalDialogResultListener (&results);
    // Both button addresses are taken before the first window opens. Closing that window must
    // therefore leave the dialog instance alive, because the second round launches the same
    // content and clicks the other button.
    for (auto* button : { &dialog().okButton, &dialog().cancelButton })
    {
        bind();
        XlaunchDialogWindow (dialog().XgetContent(), XgetUIText (XConsoleGenericControlDialog::XTITLE_TEXT), true, false,
                             XConsoleGenericControlDialog::XDIALOG_KIND);
        // Opening and closing take effect through the message loop, so each is awaited for at most
        // three seconds. An ASSERT ends the test if the window does not appear, before the code
        // looks up its parent.
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return dialog().isShowing(); }, 3000));
        auto* window = dialog().findParentComponentOfClass<juce::DialogWindow>();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "3rd Party Control Device Config");
        button->triggerClick();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! dialog().isShowing(); }, 3000));
    }
    EXPECT_EQ (results.kinds, juce::Array<int> ({ 5, 5 }));
    EXPECT_EQ (results.results, juce::Array<int> ({ 0, 1 }));
    XremoveModalDialogResultListener (&results);
}

TEST_F (GenericControlDialog, LayoutPlacesSectionsRowsAndButtons)
{
    auto& d = dialog();
    EXPECT_EQ (d.getName(), "3rd Party Control Device Config");
    EXPECT_EQ (d.getWidth(), 845);
    EXPECT_EQ (d.getHeight(), 610);
    EXPECT_EQ (d.okButton.getButtonText(), "Ok");
    EXPECT_EQ (d.cancelButton.getButtonText(), "Cancel");
    bindToMine();
    id().XsetProtocolID (kAllTypes);
    protocol (kAllTypes)->XgetProtocolDescription().XfillKeyParameterValues (&id());
    auto& s = bind();
    EXPECT_EQ (d.XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 0, 841, 556));
    // The buttons sit symmetrically around the middle of the scroll window, 841 / 2 = 420: Ok
    // spans 310 to 380 and Cancel 460 to 530, each 40 pixels from the centre.
    EXPECT_EQ (d.okButton.getBounds(), juce::Rectangle<int> (841 / 2 - 110, 571, 70, 30));
    EXPECT_EQ (d.cancelButton.getBounds(), juce::Rectangle<int> (841 / 2 + 40, 571, 70, 30));
    EXPECT_EQ (s.getWidth(), 825);
    EXPECT_EQ (s.getHeight(), 360 + 16 * 25);

    EXPECT_EQ (s.ipEditor.getBounds(), juce::Rectangle<int> (175, 35, 200, 20));
    EXPECT_EQ (s.ipLabel.getX(), 70);
    EXPECT_EQ (s.minLabel.getX(), 825 / 2 + 20);
    EXPECT_EQ (s.decimalsBox.getBounds(), juce::Rectangle<int> (175, 125, 200, 20));
    EXPECT_EQ (s.protocolBox.getBounds(), juce::Rectangle<int> (175, 190, 200, 20));
    EXPECT_EQ (s.readReplyBox.getBounds(), juce::Rectangle<int> (175, 290, 200, 20));
    // Rows start at y 350 and follow every 25 pixels, so rows 1 and 2 lie at 375 and 400. The
    // value editor takes the width left up to a margin of 20, here 460 pixels.
    EXPECT_EQ (s.XgetRow (0).name.getBounds(), juce::Rectangle<int> (70, 350, 100, 20));
    EXPECT_EQ (s.XgetRow (1).type.getBounds(), juce::Rectangle<int> (175, 375, 150, 20));
    EXPECT_EQ (s.XgetRow (2).value.getBounds(), juce::Rectangle<int> (345, 400, 825 - 20 - 345, 20));

    d.setSize (1000, 700);
    EXPECT_EQ (s.getWidth(), 976);
    // Back to the starting size, since the pixel positions and the screenshot below are meant for
    // it.
    d.setSize (845, 610);

    // The frames: the background between them, their outlines at the section tops.
    const auto image = snapshot (s);
    // Pixels are compared with the background colour alone: equal means nothing is drawn there,
    // different means a frame outline is. The outline colour itself is not pinned.
    EXPECT_EQ (image.getPixelAt (20, 20).getARGB(), 0xffbfc6cdu);
    EXPECT_NE (image.getPixelAt (s.getWidth() / 2, 10).getARGB(), 0xffbfc6cdu);
    EXPECT_NE (image.getPixelAt (s.getWidth() / 2, 75).getARGB(), 0xffbfc6cdu);
    EXPECT_NE (image.getPixelAt (s.getWidth() / 2, 165 + 155).getARGB(), 0xffbfc6cdu);
    EXPECT_NE (image.getPixelAt (50, 330 + 15 * 25).getARGB(), 0xffbfc6cdu);   // the last frame spans every row
    EXPECT_EQ (image.getPixelAt (30, 330 + 15 * 25).getARGB(), 0xffbfc6cdu);

    // Three key rows, as the user sees them.
    id().XsetProtocolID (2500013);
    // Filling replaces the 16 values left from the previous protocol. It has to come before
    // bind(), which copies the id into the screen.
    protocol (2500013)->XgetProtocolDescription().XfillKeyParameterValues (&id());
    bind();
    EXPECT_EQ (rowTexts (s), juce::StringArray ({ "Address :|Binary Data (Hex)|01 a0", "Channel :|Unsigend 16 bit Integer|12",
                                                  "Label :|String|Main" }));
    saveScreenshot (snapshot (d), "generic_control_dialog");
}

TEST_F (GenericControlDialog, TheConsoleShutdownDeletesTheDialog)
{
    auto& s = bind();
    // Uses the lookup that does not create an instance; XgetInstance() would make a new dialog and
    // hide the deletion. The screen reference is dead after XdestroyAllDialogs(), and TearDown
    // then deletes an instance that no longer exists, which has to be harmless.
    EXPECT_EQ (&XConsoleGenericControlDialog::XgetInstanceIfExists()->XgetScreen(), &s);
    XdestroyAllDialogs();
    EXPECT_EQ (XConsoleGenericControlDialog::XgetInstanceIfExists(), nullptr);
}
