/*
 * Drives the protocol detail screen through its own controls and checks what the widgets show,
 * what the working definition holds, and what a save leaves in the library and the user's XML
 * file. Tests open a protocol with XsetProtocol, act on it by typing, choosing or clicking, and
 * read the result back from the screen's row lists and the working definition; XsaveProtocol is
 * the step that carries the work outwards. Message box texts gather in the fixture's boxes, so
 * tests empty it where earlier texts would spoil the next check. The later group builds messages
 * with checksums worked out beforehand and compares the frames they generate before and after a
 * save and a reload.
 */
#include "BuilderLibraryFixture.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericValueChecks.h"
#include "text/XLocalisedText.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessagePolling.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"
#include "ui/protocolconfig/builder/XGUIBuilderStringLookupTable.h"
#include <regex>

using morixtest::settle;
using Screen = XConsole3rdPartyProtocolDetailScreen;

// Holds one screen over a library filled with the fixture's protocols. The ids, names and row
// counts in the tests below belong to that data: changing the fixture text means changing the
// expected numbers here.
class ProtocolDetailScreen : public BuilderLibraryFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the library must be loaded before a test body asks for a
        // protocol, since the tests open the screen on what protocol() finds there.
        BuilderLibraryFixture::SetUp();
        loadLibrary (fixtureProtocols());
    }

    // Edits "Mine" (a copy with its id and name), editable.
    void editMine() { screen.XsetProtocol (protocol (2500003), true, true, false); }

    // Types a value and confirms it. The Return key is what makes the screen check and store the
    // text; setting the text alone leaves the definition as it was.
    void commit (juce::TextEditor& editor, const juce::String& text)
    {
        // The false argument suppresses the text change notification, so the screen hears of the
        // new text through the key press and not twice.
        editor.setText (text, false);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        settle();
    }

    // Picks an item by its id, not its position. For the transport, item 1 goes with the stored
    // value 0 and item 2 with 1, because JUCE keeps id 0 for "nothing selected".
    void choose (juce::ComboBox& box, int id)
    {
        // setSelectedId tells its listeners asynchronously by default, so a check made before
        // settle() would still see the old state.
        box.setSelectedId (id);
        settle();
    }

    // triggerClick posts the click to the message queue instead of running the handler at once, so
    // the queue has to be worked off before a result can be checked.
    void click (juce::Button& button)
    {
        button.triggerClick();
        settle();
    }

    // Asks the screen for its working definition at each call, so it follows along when a test
    // opens another protocol. It needs an earlier XsetProtocol, as the pointer is dereferenced
    // unchecked.
    XGenericProtocolDescription& description() { return screen.XgetWorkingDefinition()->XgetProtocolDescription(); }

    Screen screen;
};

TEST_F (ProtocolDetailScreen, EachWayInSetsUpItsOwnWorkingDefinition)
{
    const auto* system = protocol ("PELCO-D");
    ASSERT_NE (system, nullptr);
    ASSERT_FALSE (system->XisCustom());

    // One row per way of opening the screen. The three flags go to XsetProtocol in this order: may
    // be edited, work on a copy instead of the source itself, and find a free name. The id and
    // name are what the working definition should have afterwards.
    struct Case { const char* what; XGenericProtocolDefinition* source; bool editable, copy, unique; int id; juce::String name; };
    // The highest custom id in the fixture is 2500007, so a definition that needs a new id gets
    // 2500008. Three rows expect that same number: opening a protocol does not use up an id, only
    // saving does. Editing keeps 2500003, because the save has to replace that very entry. A
    // unique name is made by adding a number, here "-1".
    const Case cases[] = {
        { "Details", protocol ("PELCO-D"), false, true, false, 2500008, "PELCO-D" },
        { "Edit", protocol (2500003), true, true, false, 2500003, "Mine" },
        { "Create Copy", protocol ("PELCO-D"), true, true, true, 2500008, "PELCO-D-1" },
        { "New", nullptr, true, false, true, 2500008, "NewProtocol" },
    };
    for (const auto& c : cases)
    {
        auto* source = c.source;
        if (source == nullptr)
        {
            // The caller prepares a new definition itself, setting the custom flag and the next
            // id, because without a copy the screen works on this very object. The name is left
            // for the screen to supply.
            source = new XGenericProtocolDefinition();
            source->XsetCustom (true);
            source->XsetID ((int) XGenericProtocolDefinition::XgetHighestCustomID() + 1);
        }
        screen.XsetProtocol (source, c.editable, c.copy, c.unique);
        auto* working = screen.XgetWorkingDefinition();
        ASSERT_NE (working, nullptr) << c.what;
        // Without a copy the working definition is the source object; with one it must be a
        // different object, or edits would reach the library before a save.
        EXPECT_EQ (working == source, ! c.copy) << c.what;
        EXPECT_TRUE (working->XisCustom()) << c.what;
        EXPECT_EQ (working->XgetID(), c.id) << c.what;
        EXPECT_EQ (working->XgetName(), c.name) << c.what;
        EXPECT_EQ (screen.idEditor.getText(), juce::String (c.id)) << c.what;
        EXPECT_EQ (screen.nameEditor.getText(), c.name) << c.what;
        // When a free name was asked for, the description is set to that same name.
        if (c.unique)
            EXPECT_EQ (working->XgetDescription(), c.name) << c.what;
        EXPECT_EQ (screen.XisEditable(), c.editable) << c.what;
    }
    // The library's own definitions were never touched.
    EXPECT_EQ (protocol ("PELCO-D")->XgetID(), system->XgetID());
    EXPECT_FALSE (protocol ("PELCO-D")->XisCustom());
}

TEST_F (ProtocolDetailScreen, LoadsEveryRowOfTheProtocol)
{
    editMine();
    EXPECT_EQ (screen.XgetKeyRows().size(), 2);
    EXPECT_EQ (screen.XgetDeviceRows().size(), 1);
    EXPECT_EQ (screen.XgetKeyNumbers(), (juce::Array<int> { 0, 1 }));
    // Membership is checked here and not order. The save test reads the order from the screen,
    // because the new table numbers depend on it.
    EXPECT_EQ (screen.XgetTableIds().size(), 2);
    EXPECT_TRUE (screen.XgetTableIds().contains (4) && screen.XgetTableIds().contains (9));
    EXPECT_EQ (screen.XgetMessageIds(), (juce::Array<int> { 2, 5 }));
    EXPECT_EQ (screen.XgetPollingRows (Screen::startUpList).rows.size(), 1);
    EXPECT_EQ (screen.XgetPollingRows (Screen::tcpPeriodicList).rows.size(), 1);
    // Editable: a pink delete beside every row, copy and delete beside every message.
    EXPECT_EQ (screen.XgetKeyDeleteButtons().size(), 2);
    EXPECT_EQ (screen.XgetTableDeleteButtons().size(), 2);
    EXPECT_EQ (screen.XgetCopyMessageButtons().size(), 2);
    ASSERT_EQ (screen.XgetDeleteMessageButtons().size(), 2);
    EXPECT_EQ (screen.XgetKeyDeleteButtons()[0]->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
    EXPECT_EQ (screen.XgetDeleteMessageButtons()[0]->getButtonText(), "Delete Message");
    EXPECT_NE (screen.XgetCopyMessageButtons()[0]->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
    // The test parameter id holds the key defaults.
    EXPECT_EQ (screen.XgetTestParameterID().XgetKeyValues().XgetValueCount(), 2);

    EXPECT_EQ (screen.nameEditor.getText(), "Mine");
    EXPECT_EQ (screen.remotePortEditor.getText(), "23");
    // Selector ids and not stored values: transport item 1 is the stored 0. The stop bytes below
    // appear as lower-case hex pairs with one space between.
    EXPECT_EQ (screen.transportSelector.getSelectedId(), 1);
    EXPECT_EQ (screen.frameSelector.getSelectedId(), 3);
    EXPECT_EQ (screen.stopByteEditor.getText(), "0d 0a");
    EXPECT_TRUE (screen.tcpKeepToggle.getToggleState());
}

TEST_F (ProtocolDetailScreen, AReadOnlyScreenOffersNoEditing)
{
    // A system protocol with messages and key parameters.
    XGenericProtocolDefinition* system = nullptr;
    // Looks for a shipped protocol that has both messages and key parameters. The loop does not
    // stop at a match, so the last suitable one is used; which one that is does not matter for the
    // checks.
    for (int id : library().XgetDefinitionIDList())
        if (auto* p = protocol (id); p != nullptr && ! p->XisCustom() && ! p->XgetProtocolDescription().XgetMessageIDs().isEmpty()
                                     && ! p->XgetProtocolDescription().XgetKeyParamDefinitions().isEmpty())
            system = p;
    ASSERT_NE (system, nullptr);
    screen.XsetProtocol (system, false, true, false);
    // Without rows the button lists would be empty anyway and the checks further down would prove
    // nothing, so the test first makes sure that editors and key rows exist.
    ASSERT_FALSE (screen.XgetMessageEditors().isEmpty());
    ASSERT_FALSE (screen.XgetKeyRows().isEmpty());
    for (auto* b : { &screen.addKeyButton, &screen.addDeviceButton, &screen.addTableButton, &screen.addMessageButton,
                     &screen.addStartUpButton, &screen.addTCPPeriodicButton, &screen.addUDPPeriodicButton })
        EXPECT_FALSE (b->isVisible()) << b->getButtonText();
    EXPECT_TRUE (screen.XgetKeyDeleteButtons().isEmpty());
    EXPECT_TRUE (screen.XgetCopyMessageButtons().isEmpty());
    EXPECT_TRUE (screen.XgetDeleteMessageButtons().isEmpty());
    for (auto* e : { &screen.nameEditor, &screen.descriptionEditor, &screen.manufacturerEditor, &screen.remotePortEditor,
                     &screen.localPortEditor, &screen.serverPortEditor, &screen.startByteEditor, &screen.stopByteEditor,
                     &screen.lengthEditor, &screen.idEditor })
    {
        // A disabled editor must also look disabled, so the grey background is checked along with
        // the state.
        EXPECT_FALSE (e->isEnabled());
        EXPECT_EQ (background (*e), juce::Colour (0xffaaaaaa));
    }
    EXPECT_FALSE (screen.transportSelector.isEnabled());
    EXPECT_EQ (background (screen.frameSelector), juce::Colour (0xffaaaaaa));
    EXPECT_FALSE (screen.tcpKeepToggle.isEnabled());

    // Reopening the same screen object for editing shows that the read-only state and its colours
    // are undone, not just set once. The id editor is the exception and stays disabled and grey
    // even now, as the user does not choose ids.
    editMine();
    EXPECT_TRUE (screen.nameEditor.isEnabled());
    EXPECT_EQ (background (screen.nameEditor), juce::Colour (0xffededed));
    EXPECT_EQ (background (screen.transportSelector), juce::Colour (0xffededed));
    EXPECT_FALSE (screen.idEditor.isEnabled());
    EXPECT_EQ (background (screen.idEditor), juce::Colour (0xffaaaaaa));
}

TEST_F (ProtocolDetailScreen, TheNameMustNotBeAnotherProtocols)
{
    editMine();
    // The name belongs to a shipped protocol, so it is refused with a message, and both the
    // definition and the editor go back to the stored name.
    commit (screen.nameEditor, "PELCO-D");
    EXPECT_EQ (boxes, juce::StringArray { "Duplicate Protocol name detected. Please select a different name" });
    EXPECT_EQ (screen.XgetWorkingDefinition()->XgetName(), "Mine");
    EXPECT_EQ (screen.nameEditor.getText(), "Mine");

    // Escape brings the stored value back.
    screen.nameEditor.setText ("typed", false);
    screen.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (screen.nameEditor.getText(), "Mine");

    // Emptied so that the single isEmpty() check after the four commits below covers them
    // together.
    boxes.clear();
    commit (screen.nameEditor, "Mine");   // its own name, held by the library
    commit (screen.nameEditor, "Mine Two");
    commit (screen.descriptionEditor, "new words");
    commit (screen.manufacturerEditor, "Acme");
    EXPECT_TRUE (boxes.isEmpty());
    EXPECT_EQ (screen.XgetWorkingDefinition()->XgetName(), "Mine Two");
    EXPECT_EQ (screen.XgetWorkingDefinition()->XgetDescription(), "new words");
    EXPECT_EQ (screen.XgetWorkingDefinition()->XgetManufacturer(), "Acme");
}

TEST_F (ProtocolDetailScreen, PortsOutsideOneTo65535AreRefusedUnlessAlreadyStored)
{
    editMine();
    const auto invalid = XgetMessageText (143);
    ASSERT_EQ (invalid, "Invalid TCP/UDP port: must be between 1 - 65535. Please retry.");
    struct Case { const char* typed; int stored; bool refused; };
    // Covers both limits and both sides of them: 0 and 65536 are refused, 1 and 65535 are stored.
    // Text without a number and negative numbers are refused too, while a leading space and plus
    // sign are accepted, so " +8080" is stored as 8080 and shown without them.
    const Case cases[] = { { "0", 23, true }, { "65536", 23, true }, { "abc", 23, true }, { "-5", 23, true },
                           { " +8080", 8080, false }, { "65535", 65535, false }, { "1", 1, false } };
    for (const auto& c : cases)
    {
        boxes.clear();
        // Every round starts from 23 again, because an accepted value such as 8080 would otherwise
        // be the stored one in the next. The description is set directly, so XloadValues has to
        // bring the editor into line.
        description().XsetRemotePort (23);
        screen.XloadValues();
        commit (screen.remotePortEditor, c.typed);
        EXPECT_EQ (boxes.size(), c.refused ? 1 : 0) << c.typed;
        // Reading index 0 of an empty juce::StringArray gives an empty string and is no error,
        // which lets one line serve both the refused and the accepted cases.
        EXPECT_EQ (boxes[0], c.refused ? invalid : juce::String()) << c.typed;
        EXPECT_EQ (description().XgetRemotePort(), c.stored) << c.typed;
        // After a refusal the editor shows the stored 23 again; after an acceptance it shows the
        // number in its plain form.
        EXPECT_EQ (screen.remotePortEditor.getText(), juce::String (c.stored)) << c.typed;
    }

    // 0 typed while 0 is stored: no message.
    choose (screen.transportSelector, 2);
    boxes.clear();
    commit (screen.localPortEditor, "0");
    EXPECT_TRUE (boxes.isEmpty());
    // The exception for a stored 0 does not block later input: a port within the range still
    // replaces it.
    commit (screen.localPortEditor, "9000");
    EXPECT_EQ (description().XgetLocalUDPPort(), 9000);
}

TEST_F (ProtocolDetailScreen, ByteAndLengthEditorsCheckTheirText)
{
    editMine();
    choose (screen.frameSelector, 2);   // start-stop
    juce::String expected;
    // The expected text comes from the validator itself, which fills its second argument when it
    // returns false. The test therefore holds the screen to passing on that message and does not
    // depend on its wording.
    ASSERT_FALSE (XvalidateHexString ("zz", expected));
    commit (screen.startByteEditor, "zz");
    EXPECT_EQ (boxes, juce::StringArray { expected });
    EXPECT_EQ (description().XgetStartBytes().getSize(), 0u);

    boxes.clear();
    // Shows how freely bytes may be typed: a 0x prefix, upper-case digits and double spaces are
    // taken. "0x02 aa" becomes the two bytes 02 aa, and "03  0D" becomes 03 0d, which the editor
    // then shows in its normal form.
    commit (screen.startByteEditor, "0x02 aa");
    commit (screen.stopByteEditor, "03  0D");
    EXPECT_TRUE (boxes.isEmpty());
    // The size is passed explicitly because these are raw bytes and not text; the block compares
    // equal only if both length and content match.
    EXPECT_EQ (description().XgetStartBytes(), juce::MemoryBlock ("\x02\xaa", 2));
    EXPECT_EQ (description().XgetStopBytes(), juce::MemoryBlock ("\x03\x0d", 2));
    EXPECT_EQ (screen.stopByteEditor.getText(), "03 0d");

    commit (screen.lengthEditor, "0");
    EXPECT_EQ (boxes, juce::StringArray { "Message length cannot be less than 0" });
    commit (screen.lengthEditor, "12");
    EXPECT_EQ (description().XgetFixedLength(), 12);
}

TEST_F (ProtocolDetailScreen, TransportAndFrameChoicesResetWhatNoLongerApplies)
{
    editMine();
    // This protocol starts as TCP with its keep flag set, so finding the flag cleared after the
    // change to UDP shows a real reset.
    choose (screen.transportSelector, 2);
    EXPECT_EQ (description().XgetTransport(), 1);
    EXPECT_FALSE (description().XgetTCPKeep());
    EXPECT_TRUE (screen.localPortEditor.isVisible());
    EXPECT_FALSE (screen.tcpKeepToggle.isVisible());
    EXPECT_FALSE (screen.serverPortEditor.isVisible());

    // Gives the UDP settings values other than 0 first, so that the return to TCP has something to
    // clear. The server port editor appears only once the toggle is on, hence the click before the
    // second port is typed.
    commit (screen.localPortEditor, "7000");
    click (screen.needUDPServerToggle);
    EXPECT_TRUE (description().XgetNeedUDPServer());
    EXPECT_TRUE (screen.serverPortEditor.isVisible());
    commit (screen.serverPortEditor, "7001");

    // Back to TCP: both UDP ports return to 0 and the server flag is cleared, so a later save
    // carries no leftovers from the other transport.
    choose (screen.transportSelector, 1);
    EXPECT_EQ (description().XgetTransport(), 0);
    EXPECT_EQ (description().XgetLocalUDPPort(), 0);
    EXPECT_EQ (description().XgetUDPServerPort(), 0);
    EXPECT_FALSE (description().XgetNeedUDPServer());
    EXPECT_TRUE (screen.tcpKeepToggle.isVisible());

    // Set directly in the description, as the frame type in use so far is not the one with a fixed
    // length. The choice of no frame must clear it along with the stop bytes, while the length
    // position goes to -1 and not 0.
    description().XsetFixedLength (9);
    choose (screen.frameSelector, 1);   // NONE
    EXPECT_EQ (description().XgetFrameType(), 0);
    EXPECT_EQ (description().XgetStopBytes().getSize(), 0u);
    EXPECT_EQ (description().XgetStartBytes().getSize(), 0u);
    EXPECT_EQ (description().XgetFixedLength(), 0);
    EXPECT_EQ (description().XgetLengthStart(), -1);
    EXPECT_FALSE (screen.stopByteEditor.isVisible());
}

TEST_F (ProtocolDetailScreen, FrameTypesWithoutAnItemShowNoSelection)
{
    // This protocol's stored frame type has no entry in the selector. The selected id is then 0,
    // JUCE's value for no selection, yet the length editor still appears with the stored 8:
    // visibility follows the stored type and not the selector.
    screen.XsetProtocol (protocol (2500007), true, true, false);
    EXPECT_EQ (screen.frameSelector.getSelectedId(), 0);
    EXPECT_TRUE (screen.lengthEditor.isVisible());
    EXPECT_EQ (screen.lengthEditor.getText(), "8");
    for (int type : { 5, 6 })
    {
        // The type is changed behind the screen's back, so the test has to reload the values and
        // redo the layout itself; choosing an item would normally set this off.
        description().XsetFrameType (type);
        screen.XloadValues();
        screen.XlayoutScreen();
        EXPECT_EQ (screen.frameSelector.getSelectedId(), 0) << type;
        EXPECT_FALSE (screen.lengthEditor.isVisible()) << type;
        EXPECT_FALSE (screen.startByteEditor.isVisible()) << type;
    }
}

TEST_F (ProtocolDetailScreen, AddedRowsTakeTheNextIdsAndTheSelectorsFollow)
{
    auto* fresh = new XGenericProtocolDefinition();
    fresh->XsetCustom (true);
    fresh->XsetID (2500008);
    screen.XsetProtocol (fresh, true, false, true);
    // 0 means that there is no outgoing message. It cannot be mistaken for a message, as added
    // messages are numbered from 1.
    EXPECT_EQ (screen.XgetFirstOutgoingMessageID(), 0);

    click (screen.addStartUpButton);   // no outgoing message yet
    const auto& startUp = description().XgetTCPStartMessages();
    ASSERT_EQ (startUp.size(), 1);
    EXPECT_EQ (startUp[0]->XgetMessageID(), 0);
    // The two kinds of polling entry mark the setting they do not use with -1: a start-up entry
    // has no period but an offset of 0, and the periodic entry added further down has a period of
    // 1000 but no offset. Both start with a send gap of 50.
    EXPECT_EQ (startUp[0]->XgetPeriodicTime(), -1);
    EXPECT_EQ (startUp[0]->XgetStartOffset(), 0);
    EXPECT_EQ (startUp[0]->XgetSendGap(), 50);

    click (screen.addKeyButton);
    click (screen.addDeviceButton);
    ASSERT_EQ (description().XgetKeyParamDefinitions().size(), 1);
    // Key and device parameters are numbered separately, so the first of each list gets id 0. The
    // name shows the id plus one: id 0 is "Parameter 1", and the second key parameter is
    // "Parameter 2".
    for (auto* d : { description().XgetKeyParamDefinitions()[0], description().XgetDeviceParamDefinitions()[0] })
    {
        EXPECT_EQ (d->XgetID(), 0);
        EXPECT_EQ (d->XgetName(), "Parameter 1");
        EXPECT_EQ (d->XgetValueType(), 12);
        EXPECT_EQ (d->XgetDefault(), "0");
    }
    click (screen.addKeyButton);
    EXPECT_EQ (description().XgetKeyParamDefinitions()[1]->XgetName(), "Parameter 2");
    // Adding a key parameter must also extend the screen's test parameter id. The device parameter
    // added before does not count, so the result is 2 and not 3.
    EXPECT_EQ (screen.XgetTestParameterID().XgetKeyValues().XgetValueCount(), 2);

    click (screen.addTableButton);
    // The first table added gets id 1, although a save numbers tables from 0. Ids given while
    // editing need not be the final ones.
    ASSERT_EQ (screen.XgetTableIds(), juce::Array<int> { 1 });
    EXPECT_NE (description().XgetStringTable (1), nullptr);

    click (screen.addMessageButton);
    const auto* first = description().XgetMessage (1);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->XgetName(), "New Message 1");
    EXPECT_EQ (first->XgetDescription(), "New Description 1");
    // A new message has no lookup table, which is written as -1 because 0 is a valid table number.
    EXPECT_EQ (first->XgetLookupTable(), -1);
    EXPECT_EQ (first->XgetInOut(), 0);

    // The second button exists only after the first click has made message 2, so the list is
    // fetched again for the second click. That click copies the copy, which is why message 3
    // carries the suffix twice.
    click (*screen.XgetCopyMessageButtons()[0]);
    click (*screen.XgetCopyMessageButtons()[1]);
    ASSERT_EQ (screen.XgetMessageIds(), (juce::Array<int> { 1, 2, 3 }));
    EXPECT_EQ (description().XgetMessage (2)->XgetName(), "New Message 1 (copy)");
    EXPECT_EQ (description().XgetMessage (3)->XgetName(), "New Message 1 (copy) (copy)");
    EXPECT_EQ (description().XgetMessage (3)->XgetDescription(), "New Description 1 (copy) (copy)");

    click (screen.addTCPPeriodicButton);
    const auto& periodic = description().XgetTCPPeriodicMessages();
    ASSERT_EQ (periodic.size(), 1);
    // A polling entry takes the first outgoing message at the moment it is added. Message 1 exists
    // by now, whereas the start-up entry above was added without one and got 0.
    EXPECT_EQ (periodic[0]->XgetMessageID(), 1);
    EXPECT_EQ (periodic[0]->XgetPeriodicTime(), 1000);
    EXPECT_EQ (periodic[0]->XgetStartOffset(), -1);
    EXPECT_EQ (periodic[0]->XgetSendGap(), 50);

    // The start-up row's message selector lists the three messages now.
    EXPECT_EQ (screen.XgetPollingRows (Screen::startUpList).rows[0]->messageSelector.getNumItems(), 3);

    // A field added to a message offers both key parameters and the table.
    auto* editor = screen.XgetMessageEditors()[0];
    click (editor->addFieldButton);
    ASSERT_EQ (editor->XgetFieldRows().size(), 1);
    // The test keeps this pointer while it adds parameters and tables. The screen therefore has to
    // refresh the selectors of existing field rows in place; building the rows anew would leave
    // the pointer dangling.
    auto* field = editor->XgetFieldRows()[0];
    // Selectors may hold further items besides the parameters, so the count before the click is
    // compared with the count after it, and not with a fixed number.
    const int keysBefore = field->keyParameterSelector.getNumItems();
    click (screen.addKeyButton);
    EXPECT_EQ (field->keyParameterSelector.getNumItems(), keysBefore + 1);
    const int tablesBefore = field->stringTableSelector.getNumItems();
    click (screen.addTableButton);
    EXPECT_EQ (field->stringTableSelector.getNumItems(), tablesBefore + 1);
    const int devicesBefore = field->deviceParameterSelector.getNumItems();
    click (screen.addDeviceButton);
    EXPECT_EQ (field->deviceParameterSelector.getNumItems(), devicesBefore + 1);
    // A deleted message leaves the start-up row's selector.
    click (*screen.XgetDeleteMessageButtons()[2]);
    EXPECT_EQ (screen.XgetPollingRows (Screen::startUpList).rows[0]->messageSelector.getNumItems(), 2);

    // UDP shows the UDP list and hides the TCP ones.
    choose (screen.transportSelector, 2);
    click (screen.addUDPPeriodicButton);
    EXPECT_EQ (description().XgetUDPPeriodicMessages().size(), 1);
    // The TCP row is still in its list and only hidden, which is why rows[0] can be read here
    // after the change of transport.
    EXPECT_FALSE (screen.XgetPollingRows (Screen::startUpList).rows[0]->isVisible());
    EXPECT_TRUE (screen.XgetPollingRows (Screen::udpPeriodicList).rows[0]->isVisible());
}

TEST_F (ProtocolDetailScreen, DeletingRowsTakesThemOutOfTheDescription)
{
    editMine();
    click (*screen.XgetKeyDeleteButtons()[0]);
    ASSERT_EQ (description().XgetKeyParamDefinitions().size(), 1);
    EXPECT_EQ (description().XgetKeyParamDefinitions()[0]->XgetName(), "Input");
    // The remaining parameter keeps its number 1. Gaps are closed by the save and not by the
    // deletion, so references by number stay meaningful while the user is still editing.
    EXPECT_EQ (screen.XgetKeyNumbers(), juce::Array<int> { 1 });
    EXPECT_EQ (screen.XgetTestParameterID().XgetKeyValues().XgetValueCount(), 1);

    // The id is noted before the click, because afterwards index 0 refers to another table.
    const int table = screen.XgetTableIds()[0];
    click (*screen.XgetTableDeleteButtons()[0]);
    EXPECT_EQ (description().XgetStringTable (table), nullptr);
    EXPECT_FALSE (screen.XgetTableIds().contains (table));

    click (*screen.XgetDeleteMessageButtons()[0]);   // message 2
    EXPECT_EQ (description().XgetMessage (2), nullptr);
    EXPECT_EQ (screen.XgetMessageIds(), juce::Array<int> { 5 });
    // The start-up entry keeps naming the deleted message until the save.
    EXPECT_EQ (description().XgetTCPStartMessages()[0]->XgetMessageID(), 2);
    // The number and the resolved pointer are separate: the entry still says 2, but the pointer
    // must already be null, or it would lead to a message that has been deleted.
    EXPECT_EQ (description().XgetTCPStartMessages()[0]->XgetMessage(), nullptr);

    click (*screen.XgetPollingRows (Screen::tcpPeriodicList).deleteButtons[0]);
    EXPECT_TRUE (description().XgetTCPPeriodicMessages().isEmpty());
    EXPECT_TRUE (screen.XgetPollingRows (Screen::tcpPeriodicList).rows.isEmpty());
}

// --- saving ------------------------------------------------------------------------------------------

namespace
{
    // Looks up a field by message id and zero-based position in the message, so that field (d, 1,
    // 2) is the third field of message 1. A missing message gives null.
    const XGenericMessageField* field (const XGenericProtocolDescription& d, int message, int position)
    {
        auto* m = d.XgetMessage (message);
        return m != nullptr ? m->XgetField (position) : nullptr;
    }
}

TEST_F (ProtocolDetailScreen, SavingRenumbersInScreenOrderAndMovesTheReferences)
{
    editMine();
    click (screen.addMessageButton);   // message 6, after 2 and 5
    // Taken before the save, which gives the tables new numbers. The two old ids are 4 and 9, in
    // whatever order the screen shows them.
    const int firstTable = screen.XgetTableIds()[0];
    const int secondTable = screen.XgetTableIds()[1];

    ASSERT_TRUE (screen.XsaveProtocol());
    EXPECT_EQ (boxes, juce::StringArray { "Protocol saved successfully." });

    const auto& d = description();
    // Messages are numbered from 1 in screen order, so 2, 5 and 6 become 1, 2 and 3. Names stay as
    // they are: "New Message 6" keeps the number it was created with.
    EXPECT_EQ (screen.XgetMessageIds(), (juce::Array<int> { 1, 2, 3 }));
    EXPECT_EQ (d.XgetMessage (1)->XgetName(), "Set");
    EXPECT_EQ (d.XgetMessage (2)->XgetName(), "Get");
    EXPECT_EQ (d.XgetMessage (3)->XgetName(), "New Message 6");
    EXPECT_EQ (screen.XgetTableIds(), (juce::Array<int> { 0, 1 }));
    // Maps each old table id to its new number, counted from 0 in screen order. If the screen
    // shows 4 before 9, then 4 becomes 0 and 9 becomes 1. The checks below look up the old id that
    // a message or field used before the save.
    const std::map<int, int> tableMap { { firstTable, 0 }, { secondTable, 1 } };
    // Both the messages' and the fields' table references follow the tables.
    EXPECT_EQ (d.XgetMessage (1)->XgetLookupTable(), tableMap.at (9));
    EXPECT_EQ (field (d, 1, 1)->XgetStringTableID(), tableMap.at (9));
    EXPECT_EQ (d.XgetMessage (2)->XgetLookupTable(), tableMap.at (4));
    EXPECT_EQ (field (d, 2, 2)->XgetStringTableID(), tableMap.at (4));
    // A reference consists of the number and a resolved pointer, and both must move. Comparing
    // pointers catches a field that has the right number but still points to the old table.
    EXPECT_EQ (field (d, 1, 1)->XgetStringTable(), d.XgetStringTable (tableMap.at (9)));
    // The polling entries follow their messages in the same way: the start-up entry goes from 2 to
    // 1, the periodic one from 5 to 2.
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetMessageID(), 1);
    EXPECT_EQ (d.XgetTCPPeriodicMessages()[0]->XgetMessageID(), 2);
    EXPECT_EQ (d.XgetTCPPeriodicMessages()[0]->XgetMessage(), d.XgetMessage (2));

    // The library holds an equal copy and the file gives it back.
    auto* saved = protocol (2500003);
    ASSERT_NE (saved, nullptr);
    // The library must hold an object of its own. If it shared the screen's working definition,
    // further edits would change the library without a save.
    EXPECT_NE (saved, screen.XgetWorkingDefinition());
    EXPECT_EQ (written (*saved), written (*screen.XgetWorkingDefinition()));
    // A separate library object reads the file from disk, so the comparison cannot be satisfied by
    // what is still in memory.
    XGenericProtocolDefinitionLibrary reread;
    ASSERT_TRUE (reread.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    auto* back = dynamic_cast<XGenericProtocolDefinition*> (reread.XgetDefinition (2500003));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (written (*back), written (*saved));
    // The save writes the file with the user's other protocols too, so one that was not being
    // edited must still be found.
    EXPECT_NE (reread.XgetDefinition (2500007), nullptr);
    EXPECT_FALSE (configFolder().getChildFile ("temp_CustomGenericProtocolConf.xml").exists());

    // Has an independent parser confirm that the file is well-formed XML. The test needs xmllint
    // on the machine and stops here if it cannot be started.
    juce::ChildProcess lint;
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", customFile().getFullPathName() }));
    // Reading the output waits for the process to finish, so it comes before the exit code is
    // asked for, and it supplies the failure text.
    const auto output = lint.readAllProcessOutput();
    EXPECT_EQ (lint.getExitCode(), 0u) << output;
}

TEST_F (ProtocolDetailScreen, SavingSetsReferencesToDeletedItemsToNone)
{
    editMine();
    // Parameters: delete "Zone" (0); "Input" (1) becomes 0.
    click (*screen.XgetKeyDeleteButtons()[0]);
    // Tables: delete 4, which message 5 and one of its fields use.
    click (*screen.XgetTableDeleteButtons()[screen.XgetTableIds().indexOf (4)]);
    // Messages: delete 2, which the start-up entry names; a third message is added.
    click (*screen.XgetDeleteMessageButtons()[0]);
    click (screen.addMessageButton);   // 6

    ASSERT_TRUE (screen.XsaveProtocol());
    const auto& d = description();
    // Message 5 is now 1 and the added message 6 is 2. Old and new numbers overlap, so a reference
    // left unchanged could silently name the wrong item.
    ASSERT_EQ (screen.XgetMessageIds(), (juce::Array<int> { 1, 2 }));
    EXPECT_EQ (d.XgetMessage (1)->XgetName(), "Get");
    // Its key field named the deleted "Zone": not "Input" now, but none.
    EXPECT_EQ (field (d, 1, 0)->XgetParamNum(), -1);
    // Key and device parameters have separate numbers, so the removal of key parameter 0 must not
    // touch a field that names device parameter 0.
    EXPECT_EQ (field (d, 1, 1)->XgetParamNum(), 0);   // the device parameter stays
    // For tables and parameters "none" is -1, because their numbers start at 0. For messages it is
    // 0, because theirs start at 1.
    EXPECT_EQ (d.XgetMessage (1)->XgetLookupTable(), -1);
    EXPECT_EQ (field (d, 1, 2)->XgetStringTableID(), -1);
    EXPECT_EQ (d.XgetStringTable (0)->XgetEntryCount(), 1);   // table 9 became 0
    // The start-up entry named the deleted message: none, not message 1.
    EXPECT_EQ (d.XgetTCPStartMessages()[0]->XgetMessageID(), 0);
    // The periodic entry named message 5, which still exists, so it follows it to 1 and is not
    // cleared.
    EXPECT_EQ (d.XgetTCPPeriodicMessages()[0]->XgetMessageID(), 1);
    EXPECT_EQ (d.XgetKeyParamDefinitions()[0]->XgetName(), "Input");
    EXPECT_EQ (d.XgetKeyParamDefinitions()[0]->XgetID(), 0);
}

TEST_F (ProtocolDetailScreen, ANewProtocolIsSavedAndRaisesTheHighestId)
{
    auto* fresh = new XGenericProtocolDefinition();
    fresh->XsetCustom (true);
    fresh->XsetID ((int) XGenericProtocolDefinition::XgetHighestCustomID() + 1);
    screen.XsetProtocol (fresh, true, false, true);
    click (screen.addMessageButton);
    ASSERT_TRUE (screen.XsaveProtocol());
    // The save is what raises the highest id, from 2500007 to 2500008, so the next new protocol
    // gets 2500009.
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500008u);
    ASSERT_NE (protocol (2500008), nullptr);
    EXPECT_EQ (protocol (2500008)->XgetName(), "NewProtocol");
    EXPECT_TRUE (customFile().loadFileAsString().contains ("NAME=\"NewProtocol\""));
}

TEST_F (ProtocolDetailScreen, RefusedSavesSayWhy)
{
    // Not custom.
    auto* plain = new XGenericProtocolDefinition();
    // The custom flag is left unset on purpose. With the copy flag false the screen takes the
    // definition as it is, so the flag is still missing when the save checks for it.
    plain->XsetID (2000100);
    screen.XsetProtocol (plain, true, false, false);
    EXPECT_FALSE (screen.XsaveProtocol());
    EXPECT_EQ (boxes, juce::StringArray { "Not able to save non-custom protocol." });
    EXPECT_EQ (library().XgetDefinition (2000100), nullptr);

    // Details of a system protocol: its name under a new id.
    boxes.clear();
    // Kept to show that a refused save does not write the file at all.
    const auto before = customFile().loadFileAsString();
    // The working copy has the new id 2500008 but still the shipped protocol's name. That name
    // belongs to another id, so the save is refused and neither the library nor the highest id
    // changes.
    screen.XsetProtocol (protocol ("PELCO-D"), false, true, false);
    EXPECT_FALSE (screen.XsaveProtocol());
    EXPECT_EQ (boxes, juce::StringArray { "Not able to replace old protocol ID :2500008" });
    EXPECT_EQ (library().XgetDefinition (2500008), nullptr);
    EXPECT_EQ (XGenericProtocolDefinition::XgetHighestCustomID(), 2500007u);
    EXPECT_EQ (customFile().loadFileAsString(), before);
}

TEST_F (ProtocolDetailScreen, AFailedWriteLeavesTheOldFileAsItWas)
{
    const auto before = fileBytes (customFile());
    // The temporary file cannot be made: its name is taken by a folder that is not empty.
    const auto blocker = configFolder().getChildFile ("temp_CustomGenericProtocolConf.xml");
    // create() also makes missing parent folders, so this one call produces both the folder that
    // blocks the name and the file that keeps it from being empty.
    ASSERT_TRUE (blocker.getChildFile ("inside").create());

    editMine();
    commit (screen.descriptionEditor, "changed");
    EXPECT_FALSE (screen.XsaveProtocol());
    EXPECT_EQ (boxes, juce::StringArray { "Error saving custom XML file" });
    // Compared byte by byte. The new content goes to the temporary file first, so a failure at
    // that point cannot leave the real file half written.
    EXPECT_EQ (fileBytes (customFile()), before);
    // The library holds the new definition all the same.
    EXPECT_EQ (protocol (2500003)->XgetDescription(), "changed");
}

// --- checksum types through the builder's save and reopen ---------------------------------------

namespace
{
    // One message per case: a start byte 02, the text abc in the checksum with
    // the case's CS_TYPE, the checksum field of that type (before the text
    // where the case says so) and a stop byte 03. The frames are worked by
    // hand: the bytes 61 62 63 sum to 0x126, their XOR is 0x60, their CRC-16
    // (reflected polynomial 0xA001 from 0) is 0x9738, and the YV byte is
    // 0x26 mod 96 + 32 = 0x46.
    struct ChecksumCase
    {
        const char* name;
        // type is the CS_TYPE value and width the checksum field's size in bytes. With width 1 the
        // sum 0x126 is cut to its low byte 26; with width 2 it is written high byte first as 01
        // 26.
        int type, width;
        // Decides the positions too: the text is field 1 and the checksum field 2, or the other
        // way round when this is true.
        bool checksumFirst;
        std::vector<int> frame;
    };

    // The order matters: a message's id is its position here counted from 1. "Sum" is therefore
    // message 1 and "CRC16" message 5, and the file text expected further down contains those
    // numbers.
    const ChecksumCase checksumCases[] = {
        { "Sum", 0, 1, false, { 0x02, 'a', 'b', 'c', 0x26, 0x03 } },
        { "WideSum", 0, 2, false, { 0x02, 'a', 'b', 'c', 0x01, 0x26, 0x03 } },
        { "YV", 1, 1, false, { 0x02, 'a', 'b', 'c', 0x46, 0x03 } },
        // Here the text's own type is the last one seen, and it decides.
        { "YVFirst", 1, 1, true, { 0x02, 0x46, 'a', 'b', 'c', 0x03 } },
        { "CRC16", 2, 2, false, { 0x02, 'a', 'b', 'c', 0x97, 0x38, 0x03 } },
        { "XOR", 3, 1, false, { 0x02, 'a', 'b', 'c', 0x60, 0x03 } },
    };

    // Writes one case as a MSG element with four fields. The start and stop bytes are ordinary
    // fields without CS_REQ, so they stay out of the checksum.
    juce::String checksumMessage (int id, const ChecksumCase& c)
    {
        const juce::String type (c.type);
        // CS_REQ puts this field into the checksum. The "_" id is a placeholder, as the field's
        // position is not known until the order has been settled.
        const juce::String covered = "<FIELD ID=\"_\" WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" CS_TYPE=\"" + type
                                   + "\" DEFINED_V=\"abc\"/>";
        const juce::String sum = "<FIELD ID=\"_\" WIDTH=\"" + juce::String (c.width) + "\" FIELD_D_TYPE=\"100\" CS_TYPE=\""
                               + type + "\"/>";
        juce::String fields = "<FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\"/>"
                            + (c.checksumFirst ? sum + covered : covered + sum)
                            + "<FIELD ID=\"3\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"03\"/>";
        // Fills in the two placeholders from left to right: the first call uses up one, so the
        // second finds the other. For "YVFirst" the checksum field gets id 1 and the text id 2;
        // otherwise it is the reverse.
        fields = fields.replaceFirstOccurrenceOf ("\"_\"", "\"1\"").replaceFirstOccurrenceOf ("\"_\"", "\"2\"");
        return "<MSG ID=\"" + juce::String (id) + "\" NAME=\"" + c.name + "\" DESC=\"\" IN_OUT=\"0\">" + fields + "</MSG>";
    }
}

// Unlike the fixture above, this one loads nothing during set-up. Each test loads its own user
// file and says whether it wants the shipped libraries as well.
class ProtocolChecksums : public BuilderLibraryFixture
{
protected:
    // Has to agree with the ID written in the DEFINITION strings, both in sumsProtocol() and in
    // the test that builds its own text.
    static constexpr int sumsId = 2500004;

    static juce::String sumsProtocol()
    {
        juce::String messages;
        int id = 0;
        for (const auto& c : checksumCases)
            messages << checksumMessage (++id, c);
        // FRAME_TYPE 0 means no frame, so the start and stop bytes in the results come from the
        // messages' own fields and nothing is added around them.
        return "<DEFINITION ID=\"2500004\" NAME=\"Sums\" DESC=\"checksums\" MANUFACTURER=\"User Defined\" CUSTOM=\"TRUE\""
               " REMOTE_PORT=\"23\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">"
               + messages + "</DEFINITION>\n";
    }

    // The bytes message `id` of the protocol generates.
    static std::vector<int> frame (const XGenericProtocolDefinition& protocol, int id)
    {
        // An unknown id gives an empty vector and so a readable comparison failure instead of a
        // crash.
        const auto* description = protocol.XgetProtocolDescription().XgetMessage (id);
        if (description == nullptr)
            return {};
        XGenericMessage message (description);
        // An empty parameter id is enough for the checksum cases, because their field values are
        // fixed by DEFINED_V.
        XDSPGenericParameterID parameter;
        int sequence = 0, length = 0;
        EXPECT_TRUE (message.XloadMessageParamID (&parameter, nullptr, {}, {}, sequence));
        const auto* bytes = message.XgenerateMessageBuffer (length);
        // Copies the bytes out while the message object still exists. Widening them to int lets
        // them be compared directly with the frames in the table and has a failure print numbers
        // instead of characters.
        return bytes == nullptr ? std::vector<int>() : std::vector<int> (bytes, bytes + length);
    }

    // The libraries emptied and the user file read again, as at a new start.
    void reopen()
    {
        // Clearing comes first, so whatever is found afterwards must have come from the file. The
        // empty text in the next call leaves the file as the save wrote it.
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        loadLibrary ({}, false);
    }

    // The shipped libraries and the user file read again: the shipped YV
    // protocol and the builder's copy of it by its name (null when missing).
    std::pair<const XGenericProtocolDefinition*, const XGenericProtocolDefinition*> reopenShippedAndCopy (const juce::String& copyName)
    {
        // Definitions fetched before this point belong to the emptied libraries, so the tests go
        // on with the returned pair and not with their earlier pointer.
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        loadLibrary ({}, true);
        return { protocol ("GENERIC_PROTOCOL_YV_YW"), protocol (copyName) };
    }

    // The builder numbers the messages of what it saves anew: a copy's message
    // is found by its name. Answers its id and description, or 0 and null.
    static std::pair<int, const XGenericMessageDescription*> messageNamed (const XGenericProtocolDefinition& protocol,
                                                                          const juce::String& name)
    {
        // Returns the first match, so the lookup depends on names being distinct within a
        // protocol. The id 0 is free to mean "not found", because saved messages are numbered from
        // 1.
        for (const int id : protocol.XgetProtocolDescription().XgetMessageIDs())
            if (const auto* m = protocol.XgetProtocolDescription().XgetMessage (id); m != nullptr && m->XgetName() == name)
                return { id, m };
        return { 0, nullptr };
    }

    Screen screen;
};

TEST_F (ProtocolChecksums, EveryChecksumTypeSurvivesTheBuildersSaveAndReopen)
{
    loadLibrary (sumsProtocol(), false);
    ASSERT_NE (protocol (sumsId), nullptr);
    int id = 0;
    // Checks the frames before the screen is involved. If this fails, the fault lies in reading or
    // generating; if only the later loop fails, it lies in the save.
    for (const auto& c : checksumCases)
        EXPECT_EQ (frame (*protocol (sumsId), ++id), c.frame) << c.name << " as the user wrote it";

    // Opened for editing as a copy with its own id and name, so the save replaces the entry and
    // sumsId still finds it after reopening.
    screen.XsetProtocol (protocol (sumsId), true, true, false);
    ASSERT_TRUE (screen.XsaveProtocol());
    EXPECT_EQ (boxes, juce::StringArray { "Protocol saved successfully." });
    const auto saved = customFile().loadFileAsString();

    reopen();
    auto* back = protocol (sumsId);
    ASSERT_NE (back, nullptr);
    id = 0;
    for (const auto& c : checksumCases)
    {
        // The save numbers messages from 1 in screen order. These already had the numbers 1 to 6,
        // so counting along with the table still finds the right one, which the name check
        // confirms.
        const auto* m = back->XgetProtocolDescription().XgetMessage (++id);
        ASSERT_NE (m, nullptr) << c.name;
        ASSERT_EQ (m->XgetName(), c.name);
        // Picks the text and the checksum field by position, which the two "first" conditions swap
        // for the "YVFirst" case.
        const auto* covered = m->XgetField (c.checksumFirst ? 2 : 1);
        const auto* sum = m->XgetField (c.checksumFirst ? 1 : 2);
        EXPECT_EQ (covered->XgetChecksumType(), c.type) << c.name;
        EXPECT_TRUE (covered->XisInChecksum()) << c.name;
        EXPECT_EQ (sum->XgetDataType(), XGenericMessageField::X_FIELD_CHECKSUM) << c.name;
        EXPECT_EQ (sum->XgetChecksumType(), c.type) << c.name;
        EXPECT_EQ (frame (*back, id), c.frame) << c.name << " saved and reopened";
    }

    // The file's form: CS_TYPE beside CS_REQ, that of the normal sum too.
    EXPECT_TRUE (saved.contains ("\n<MSG ID=\"5\" NAME=\"CRC16\" DESC=\"\" IN_OUT=\"0\">"
                                 "\n<FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\"></FIELD>"
                                 "\n<FIELD ID=\"1\" WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" CS_TYPE=\"2\" DEFINED_V=\"abc\"></FIELD>"
                                 "\n<FIELD ID=\"2\" WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"></FIELD>"
                                 "\n<FIELD ID=\"3\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"03\"></FIELD>"
                                 "\n</MSG>"))
        << saved;
    EXPECT_TRUE (saved.contains ("\n<MSG ID=\"1\" NAME=\"Sum\" DESC=\"\" IN_OUT=\"0\">"
                                 "\n<FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\"></FIELD>"
                                 "\n<FIELD ID=\"1\" WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" CS_TYPE=\"0\" DEFINED_V=\"abc\"></FIELD>"
                                 "\n<FIELD ID=\"2\" WIDTH=\"1\" FIELD_D_TYPE=\"100\" CS_TYPE=\"0\"></FIELD>"))
        << saved;

    // Opened in the builder again and saved, the file stays as it was.
    boxes.clear();
    // Saving what was just read must reproduce the same text. Otherwise the file would drift a
    // little each time a user opens and saves a protocol.
    screen.XsetProtocol (back, true, true, false);
    ASSERT_TRUE (screen.XsaveProtocol());
    EXPECT_EQ (boxes, juce::StringArray { "Protocol saved successfully." });
    EXPECT_EQ (customFile().loadFileAsString(), saved);
}

// A user file as the builder wrote it before a field in the checksum kept its
// CS_TYPE: the FIELD elements below are in that writer's form, CS_TYPE only on
// the checksum field. Read now, every message makes the frame worked by hand,
// and saved again the fields in the checksum carry the type.
TEST_F (ProtocolChecksums, AFileTheBuilderWroteBeforeFieldsKeptTheirChecksumTypeMakesTheRightFrames)
{
    juce::String messages;
    int id = 0;
    for (const auto& c : checksumCases)
    {
        // The text field lacks a CS_TYPE here. The checksum field built below is the sole place
        // where the type is given.
        const juce::String covered = "\n<FIELD ID=\"_\" WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" DEFINED_V=\"abc\"></FIELD>";
        const juce::String sum = "\n<FIELD ID=\"_\" WIDTH=\"" + juce::String (c.width) + "\" FIELD_D_TYPE=\"100\" CS_TYPE=\""
                               + juce::String (c.type) + "\"></FIELD>";
        juce::String fields = "\n<FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\"></FIELD>"
                            + (c.checksumFirst ? sum + covered : covered + sum)
                            + "\n<FIELD ID=\"3\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"03\"></FIELD>";
        fields = fields.replaceFirstOccurrenceOf ("\"_\"", "\"1\"").replaceFirstOccurrenceOf ("\"_\"", "\"2\"");
        messages << "\n<MSG ID=\"" << ++id << "\" NAME=\"" << c.name << "\" DESC=\"\" IN_OUT=\"0\">" << fields << "\n</MSG>";
    }
    loadLibrary ("<DEFINITION ID=\"2500004\" NAME=\"Sums\" DESC=\"checksums\" MANUFACTURER=\"User Defined\" CUSTOM=\"TRUE\""
                 " REMOTE_PORT=\"23\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">" + messages + "\n</DEFINITION>\n", false);
    ASSERT_NE (protocol (sumsId), nullptr);
    id = 0;
    for (const auto& c : checksumCases)
    {
        EXPECT_EQ (frame (*protocol (sumsId), ++id), c.frame) << c.name << " as the builder wrote it before";
        const auto* m = protocol (sumsId)->XgetProtocolDescription().XgetMessage (id);
        ASSERT_NE (m, nullptr) << c.name;
        // The text field must have taken the type from the checksum field. For "YVFirst" the
        // checksum field stands before the text, for the others after it, so the rule has to work
        // in both directions.
        EXPECT_EQ (m->XgetField (c.checksumFirst ? 2 : 1)->XgetChecksumType(), c.type) << c.name;
    }

    screen.XsetProtocol (protocol (sumsId), true, true, false);
    ASSERT_TRUE (screen.XsaveProtocol());
    // The CRC-16 pair shows the result in the file: the text field had no CS_TYPE when it was
    // loaded and is now written with the value 2, the same as its checksum field.
    EXPECT_TRUE (customFile().loadFileAsString().contains (
        "\n<FIELD ID=\"1\" WIDTH=\"3\" FIELD_D_TYPE=\"30\" CS_REQ=\"TRUE\" CS_TYPE=\"2\" DEFINED_V=\"abc\"></FIELD>"
        "\n<FIELD ID=\"2\" WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"></FIELD>"));
    reopen();
    ASSERT_NE (protocol (sumsId), nullptr);
    id = 0;
    for (const auto& c : checksumCases)
        EXPECT_EQ (frame (*protocol (sumsId), ++id), c.frame) << c.name << " saved again and reopened";
}

// The shipped YV protocol, copied in the builder, saved and read back: every
// message of the copy makes the frame the shipped one makes, and each field
// keeps whether it is in the checksum and its checksum type.
TEST_F (ProtocolChecksums, TheShippedYVProtocolsCopyMakesTheSameFramesAfterSaveAndReopen)
{
    loadLibrary ({}, true);
    const auto* shipped = protocol ("GENERIC_PROTOCOL_YV_YW");
    ASSERT_NE (shipped, nullptr);
    ASSERT_FALSE (shipped->XisCustom());

    // XsetProtocol takes a non-const pointer. The cast does no harm to the shipped definition,
    // since the copy flag makes the screen work on an object of its own.
    screen.XsetProtocol (const_cast<XGenericProtocolDefinition*> (shipped), true, true, true);
    ASSERT_TRUE (screen.XsaveProtocol());
    const auto copyName = screen.XgetWorkingDefinition()->XgetName();
    // The copy is looked up by name after the reload, so a name equal to the shipped one would
    // make the test compare the protocol with itself.
    ASSERT_NE (copyName, shipped->XgetName());
    EXPECT_EQ (boxes, juce::StringArray { "Protocol saved successfully." });

    const auto [original, copy] = reopenShippedAndCopy (copyName);
    ASSERT_NE (original, nullptr);
    ASSERT_NE (copy, nullptr);
    ASSERT_TRUE (copy->XisCustom());

    const auto ids = original->XgetProtocolDescription().XgetMessageIDs();
    ASSERT_FALSE (ids.isEmpty());
    EXPECT_EQ (copy->XgetProtocolDescription().XgetMessageIDs().size(), ids.size());
    int checksummed = 0;
    for (const int id : ids)
    {
        const auto* from = original->XgetProtocolDescription().XgetMessage (id);
        // Ids cannot be used to pair the messages, because the save has numbered the copy's
        // messages afresh.
        const auto [backId, back] = messageNamed (*copy, from->XgetName());
        ASSERT_NE (back, nullptr) << from->XgetName();
        // Has to hold before the loop, which uses the same index on both messages.
        ASSERT_EQ (back->XgetFieldCount(), from->XgetFieldCount()) << from->XgetName();
        for (int f = 0; f < from->XgetFieldCount(); ++f)
        {
            EXPECT_EQ (back->XgetField (f)->XisInChecksum(), from->XgetField (f)->XisInChecksum()) << from->XgetName() << " field " << f;
            EXPECT_EQ (back->XgetField (f)->XgetChecksumType(), from->XgetField (f)->XgetChecksumType()) << from->XgetName() << " field " << f;
            // Counts the checksum fields met. Without any, the comparisons would pass while saying
            // nothing about checksums, which the last check rules out.
            checksummed += from->XgetField (f)->XgetDataType() == XGenericMessageField::X_FIELD_CHECKSUM ? 1 : 0;
        }
        // Frames are generated for outgoing messages; the others are compared by their fields
        // alone.
        if (from->XgetInOut() == XGenericMessageDescription::X_MESSAGE_OUT)
        {
            const auto shippedFrame = frame (*original, id);
            // Two empty vectors would be equal, so the shipped message must first be shown to
            // generate something.
            EXPECT_FALSE (shippedFrame.empty()) << from->XgetName();
            EXPECT_EQ (frame (*copy, backId), shippedFrame) << from->XgetName();
        }
    }
    EXPECT_GT (checksummed, 0) << "the shipped YV protocol has messages with a checksum";
}

// The shipped YV protocol's copy as the builder wrote it before a field in the
// checksum kept its CS_TYPE (the type on the checksum fields only): read
// again, every outgoing message makes the frame the shipped protocol makes.
// Its fields in a checksum now take the checksum field's type: this holds the
// shipped data to that rule. (The fault the rule mends shows on CRC-16 and XOR
// checksums, which only a user's own protocol has: the test above.)
TEST_F (ProtocolChecksums, TheShippedYVProtocolsCopyInTheOldWritersFormMakesTheShippedFrames)
{
    loadLibrary ({}, true);
    const auto* shipped = protocol ("GENERIC_PROTOCOL_YV_YW");
    ASSERT_NE (shipped, nullptr);
    screen.XsetProtocol (const_cast<XGenericProtocolDefinition*> (shipped), true, true, true);
    ASSERT_TRUE (screen.XsaveProtocol());
    const auto copyName = screen.XgetWorkingDefinition()->XgetName();

    // The old writer's form: no CS_TYPE beside a field's CS_REQ.
    const auto saved = customFile().loadFileAsString().toStdString();
    // [^>]* keeps the match inside one FIELD element. A field with CS_REQ="TRUE" CS_TYPE="1" keeps
    // just its CS_REQ, while a checksum field has no CS_REQ before its type and so is left
    // unchanged.
    const std::regex coveredType ("(<FIELD [^>]*CS_REQ=\"TRUE\") CS_TYPE=\"[0-9]+\"");
    const auto old = std::regex_replace (saved, coveredType, "$1");
    ASSERT_NE (old, saved) << "the copy has fields in a checksum";
    // Written before the libraries are read again, so the reload below sees the altered text and
    // not what the save produced.
    ASSERT_TRUE (customFile().replaceWithText (juce::String (old)));

    const auto [original, copy] = reopenShippedAndCopy (copyName);
    ASSERT_NE (original, nullptr);
    ASSERT_NE (copy, nullptr);

    int compared = 0;
    for (const int id : original->XgetProtocolDescription().XgetMessageIDs())
    {
        const auto* from = original->XgetProtocolDescription().XgetMessage (id);
        if (from->XgetInOut() != XGenericMessageDescription::X_MESSAGE_OUT)
            continue;
        // A message without a counterpart is passed over here; the test above is the one that
        // demands a partner for each. The count at the end makes sure that at least one pair was
        // compared.
        if (const auto [copyId, m] = messageNamed (*copy, from->XgetName()); m != nullptr)
        {
            const auto shippedFrame = frame (*original, id);
            EXPECT_FALSE (shippedFrame.empty()) << from->XgetName();
            EXPECT_EQ (frame (*copy, copyId), shippedFrame) << from->XgetName();
            ++compared;
        }
    }
    EXPECT_GT (compared, 0);
}
