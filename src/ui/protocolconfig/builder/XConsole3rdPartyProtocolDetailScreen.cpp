/*
 * Holds the protocol being edited and keeps the page's rows in step with it. XsetProtocol clears
 * the page, takes over or copies a definition, builds a row for each parameter, table, message and
 * polling entry, then fills and lays out the page. Edits to the header, transport and framing go
 * straight into that working definition, after which XloadValues shows what was really stored. The
 * description owns the items and the rows point at them, while parallel arrays tie together a row,
 * its number and its buttons. Rows must therefore go before the items they show, and a button's
 * index finds its row.
 */
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "protocols/generic/XGenericValueChecks.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessagePolling.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageProcessing.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"
#include "ui/protocolconfig/builder/XGUIBuilderStringLookupTable.h"

namespace
{
    // Number of the text commitPort shows for a port out of range.
    constexpr int invalidPortMessage = 143;

    // A decimal integer as a standard text-to-integer conversion reads it:
    // leading blanks and a sign, then digits up to the first other
    // character; 0 without digits. Far too large values stay far too large.
    juce::int64 readDecimal (const juce::String& text)
    {
        auto t = text.trimStart();
        bool negative = false;
        // One sign is taken and digits must follow it at once: "-12ab" gives -12, while "- 5"
        // gives 0.
        if (t.startsWithChar ('-') || t.startsWithChar ('+'))
        {
            negative = t[0] == '-';
            t = t.substring (1);
        }
        juce::int64 value = 0;
        for (auto c : t)
        {
            if (c < '0' || c > '9')
                break;
            // Capped at every digit, so a long run of digits cannot overflow: the value before the
            // step is at most 2^40, and ten times that still fits in 64 bits. The cap lies above
            // the port range and the int range, so callers still see the number as too large.
            value = juce::jmin<juce::int64> (value * 10 + (c - '0'), (juce::int64) 1 << 40);
        }
        return negative ? -value : value;
    }
}

// The order is fixed by paint, which reads these by index along with its own list of sections. The
// first two are short titles and get a narrower box there.
const juce::StringArray& XConsole3rdPartyProtocolDetailScreen::XgetSectionTexts()
{
    static const juce::StringArray texts {
        "Network Transport",
        "Network Packet Framing",
        "Parameter definition to uniquely identify each individual UI control object. Protocol layer will use this unique identity to pass value to and from UI.",
        "Parameter definition for each individual device. These device based parameters will be entered at device level and pass to all objects of this device.",
        "String to Integer lookup table Definition - will convert the UI control object value to a string representation, and vice versa",
        "Protocol Message Definition - Protocol consists of outgoing and incoming messages that can be associated with UI ob jects.",
        "TCP Startup Message Definition - message that will be sent when a new TCP connection is created to connect to remote device.",
        "TCP Periodic Message Definition - message that will be sent periodically to remote device as long as the TCP connection is still connected",
        "UDP Periodic Message Definition - message that will be sent periodically to remote device"
    };
    return texts;
}

// Wires up the fixed controls, which live as long as the screen. The rows of a protocol come and
// go in XsetProtocol and XclearScreen.
XConsole3rdPartyProtocolDetailScreen::XConsole3rdPartyProtocolDetailScreen()
{
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (20.0f, juce::Font::bold));
    for (auto* c : std::initializer_list<juce::Component*> {
             &titleLabel, &nameLabel, &descriptionLabel, &manufacturerLabel, &idLabel, &nameEditor, &descriptionEditor,
             &manufacturerEditor, &idEditor, &transportLabel, &remotePortLabel, &localPortLabel, &serverPortLabel,
             &transportSelector, &remotePortEditor, &localPortEditor, &serverPortEditor, &needUDPServerToggle,
             &tcpKeepToggle, &frameLabel, &startByteLabel, &stopByteLabel, &lengthLabel, &frameSelector,
             &startByteEditor, &stopByteEditor, &lengthEditor, &addKeyButton, &addDeviceButton, &keyNameCaption,
             &keyTypeCaption, &keyDefaultCaption, &deviceNameCaption, &deviceTypeCaption, &deviceDefaultCaption,
             &addTableButton, &addMessageButton, &addStartUpButton, &addTCPPeriodicButton, &addUDPPeriodicButton })
        addAndMakeVisible (c);

    // One line for each list number: start-up, TCP periodic, UDP periodic. The start-up list shows
    // an offset where the others show a period.
    const char* pollingTexts[3][3] = { { "Message ID", "Start Offset", "Time Gap between messages" },
                                       { "Message ID", "Periodic Time", "Time Gap between messages" },
                                       { "Message ID", "Periodic Time", "Time Gap between messages" } };
    for (int list = 0; list < 3; ++list)
        for (int column = 0; column < 3; ++column)
        {
            pollingCaptions[(size_t) list][(size_t) column].setText (pollingTexts[list][column], juce::dontSendNotification);
            addAndMakeVisible (pollingCaptions[(size_t) list][(size_t) column]);
        }

    // Item IDs are the transport value plus one, because a combo box keeps ID 0 for no selection.
    transportSelector.addItem ("TCP", 1);
    transportSelector.addItem ("UDP", 2);
    // Item IDs are the frame type plus one. Type 3 would be ID 4, which is not offered, so a
    // protocol that already has that type shows its length editor with nothing chosen here.
    frameSelector.addItem ("NONE", 1);
    frameSelector.addItem ("Start-Stop Byte", 2);
    frameSelector.addItem ("Stop Byte Only", 3);
    frameSelector.addItem ("Use IP Frame", 5);

    for (auto* e : { &nameEditor, &descriptionEditor, &manufacturerEditor, &remotePortEditor, &localPortEditor,
                     &serverPortEditor, &startByteEditor, &stopByteEditor, &lengthEditor })
        e->addListener (this);
    transportSelector.addListener (this);
    frameSelector.addListener (this);
    for (auto* b : std::initializer_list<juce::Button*> { &needUDPServerToggle, &tcpKeepToggle, &addKeyButton, &addDeviceButton,
                                                          &addTableButton, &addMessageButton, &addStartUpButton,
                                                          &addTCPPeriodicButton, &addUDPPeriodicButton })
        b->addListener (this);

    // The ID is assigned by the code and is not open to editing, so this field also has no
    // listener.
    idEditor.setEnabled (false);
    idEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (disabledColour));
}

XConsole3rdPartyProtocolDetailScreen::~XConsole3rdPartyProtocolDetailScreen()
{
    // The rows go first, while the arrays they were given addresses of still exist.
    XclearScreen();
    for (auto* e : { &nameEditor, &descriptionEditor, &manufacturerEditor, &remotePortEditor, &localPortEditor,
                     &serverPortEditor, &startByteEditor, &stopByteEditor, &lengthEditor })
        e->removeListener (this);
    transportSelector.removeListener (this);
    frameSelector.removeListener (this);
    for (auto* b : std::initializer_list<juce::Button*> { &needUDPServerToggle, &tcpKeepToggle, &addKeyButton, &addDeviceButton,
                                                          &addTableButton, &addMessageButton, &addStartUpButton,
                                                          &addTCPPeriodicButton, &addUDPPeriodicButton })
        b->removeListener (this);
}

// Null when there is no library manager; callers have to test for it.
XGenericProtocolDefinitionLibrary* XConsole3rdPartyProtocolDetailScreen::library()
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    return manager != nullptr ? &manager->XgetGenericProtocolLibrary() : nullptr;
}

// Null when no protocol is loaded, which the event handlers use as their test for an empty page.
XGenericProtocolDescription* XConsole3rdPartyProtocolDetailScreen::description() const
{
    return working != nullptr ? &working->XgetProtocolDescription() : nullptr;
}

// --- setting up ----------------------------------------------------------------------------------

void XConsole3rdPartyProtocolDetailScreen::XsetProtocol (XGenericProtocolDefinition* definition, bool isEditable,
                                                         bool copy, bool uniqueName)
{
    // This deletes the current working definition, so the argument must not be the one the screen
    // already owns.
    XclearScreen();
    source = definition;
    if (definition == nullptr)
        return;

    if (copy)
    {
        working = std::make_unique<XGenericProtocolDefinition>();
        definition->XcopyDefinition (working.get());
        // A copied system protocol becomes a custom one with the next free custom ID, since
        // XsaveProtocol refuses any other kind. The highest ID is not raised here but at saving,
        // once the library has accepted the protocol. A copy of a custom protocol gets no new ID,
        // so saving replaces the entry with the ID it carries.
        if (! working->XisCustom())
        {
            working->XsetCustom (true);
            working->XsetID ((int) (XGenericProtocolDefinition::XgetHighestCustomID() + 1));
        }
    }
    else
    {
        // Without a copy the screen takes ownership: the definition is deleted when the page is
        // cleared, so the caller must not delete it or keep using it after that.
        working.reset (definition);
    }
    // Must be set before loadRows, because the rows take the flag when they are built and the
    // delete and copy buttons are made only if it is true.
    editable = isEditable;

    // An empty name starts from "NewProtocol". The name is made unique at least once and again for
    // as long as the library knows it; the result also replaces the description.
    if (uniqueName)
    {
        auto name = working->XgetName().isEmpty() ? juce::String ("NewProtocol") : working->XgetName();
        if (auto* lib = library())
        {
            name = lib->XmakeUniqueName (name);
            while (lib->XhasName (name))
                name = lib->XmakeUniqueName (name);
        }
        working->XsetName (name);
        working->XsetDescription (name);
    }

    loadRows();
    XupdateTestParameterID();
    XloadValues();
    XlayoutScreen();
    XupdateEditable();
}

// Needs a working definition. Parameters and tables come before the messages, whose editors choose
// among them, and messages before the polling rows, which choose among the messages.
void XConsole3rdPartyProtocolDetailScreen::loadRows()
{
    auto* d = description();
    // The counters are reset before the rows are added, since each added row raises its counter to
    // its own ID if that is higher. IDs 0, 5 and 3 leave the counter at 5, and the next parameter
    // gets 6.
    highestKey = highestDevice = -1;
    for (auto* p : d->XgetEditableKeyParamDefinitions())
        addParameterRow (true, p);
    for (auto* p : d->XgetEditableDeviceParamDefinitions())
        addParameterRow (false, p);

    highestTable = 0;
    for (int id : d->XgetStringTableIDs())
        addTableRow (d->XgetEditableStringTable (id));

    highestMessage = 0;
    for (int id : d->XgetMessageIDs())
        addMessageRow (d->XgetEditableMessage (id));

    for (auto* entry : d->XgetEditableTCPStartMessages())
        addPollingRow (startUpList, entry);
    for (auto* entry : d->XgetEditableTCPPeriodicMessages())
        addPollingRow (tcpPeriodicList, entry);
    for (auto* entry : d->XgetEditableUDPPeriodicMessages())
        addPollingRow (udpPeriodicList, entry);
}

// Also serves to empty the page before another protocol is loaded and at destruction, and may be
// called when nothing is loaded.
void XConsole3rdPartyProtocolDetailScreen::XclearScreen()
{
    source = nullptr;
    editable = false;
    // The polling rows and message editors point at each other's lists: the
    // rows that use the others go first.
    for (auto& p : polling)
    {
        p.deleteButtons.clear();
        p.rows.clear();
    }
    copyMessageButtons.clear();
    deleteMessageButtons.clear();
    // The plain list of editors is emptied before the owning one, so it does not hold pointers to
    // deleted editors.
    messageEditorList.clear();
    messageEditors.clear();
    messageIds.clear();
    tableDeleteButtons.clear();
    tableEditors.clear();
    tableIds.clear();
    keyDeleteButtons.clear();
    deviceDeleteButtons.clear();
    keyRows.clear();
    deviceRows.clear();
    // These arrays do not own the definitions; clearing them just drops pointers into the working
    // definition.
    keyDefinitions.clear();
    deviceDefinitions.clear();
    keyNumbers.clear();
    deviceNumbers.clear();
    highestKey = highestDevice = -1;
    highestTable = highestMessage = 0;
    // Last of all, because the rows and arrays above point at items inside it.
    working.reset();
}

juce::TextButton* XConsole3rdPartyProtocolDetailScreen::makeRowButton (juce::OwnedArray<juce::TextButton>& list,
                                                                        const juce::String& caption, bool pink)
{
    // The list owns the button, and its position there is how buttonClicked finds the row. The row
    // must therefore be added at the same time, at the end of its own list.
    auto* button = list.add (new juce::TextButton (caption));
    if (pink)
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (deleteColour));
    button->addListener (this);
    addAndMakeVisible (button);
    return button;
}

// Used both for loading and for a newly added parameter. The definition must already have its ID,
// which is recorded here, and must belong to the description, as the row does not own it.
XGUIBuilderParameterKey* XConsole3rdPartyProtocolDetailScreen::addParameterRow (bool key, XGenericParamDefinition* definition)
{
    auto* row = (key ? keyRows : deviceRows).add (new XGUIBuilderParameterKey (definition, editable));
    row->XaddComponentListener (this);
    addAndMakeVisible (row);
    (key ? keyDefinitions : deviceDefinitions).add (definition);
    (key ? keyNumbers : deviceNumbers).add (definition->XgetID());
    auto& highest = key ? highestKey : highestDevice;
    highest = juce::jmax (highest, definition->XgetID());
    // On a read-only page the button list stays empty instead of parallel, so the layout tests for
    // null.
    if (editable)
        makeRowButton (deleteButtonsFor (key), "Delete", true);
    return row;
}

XGUIBuilderStringLookupTable* XConsole3rdPartyProtocolDetailScreen::addTableRow (XGenericStringToValueTable* table)
{
    auto* editor = tableEditors.add (new XGUIBuilderStringLookupTable (table));
    editor->XaddComponentListener (this);
    addAndMakeVisible (editor);
    tableIds.add (table->XgetTableID());
    // Keeps the counter at or above the IDs in use, so the next new table does not clash.
    highestTable = juce::jmax (highestTable, table->XgetTableID());
    if (editable)
        makeRowButton (tableDeleteButtons, "Delete Table", true);
    return editor;
}

XGUIBuilderMessage* XConsole3rdPartyProtocolDetailScreen::addMessageRow (XGenericMessageDescription* message)
{
    // The editor gets the addresses of the shared arrays, not copies, so it can see parameters and
    // tables added later. The arrays must stay where they are and outlive the editors.
    auto* editor = messageEditors.add (new XGUIBuilderMessage (message, &testParameterID, &keyNumbers, &keyDefinitions,
                                                               &deviceNumbers, &deviceDefinitions, &tableIds, editable));
    // A second list that does not own the editors, in the same order, handed to the polling rows.
    // deleteMessage has to shrink both.
    messageEditorList.add (editor);
    editor->XaddComponentListener (this);
    addAndMakeVisible (editor);
    messageIds.add (message->XgetID());
    highestMessage = juce::jmax (highestMessage, message->XgetID());
    // Both buttons are added together, so the copy and delete lists keep the same index as the
    // editors.
    if (editable)
    {
        makeRowButton (copyMessageButtons, "Copy Message", false);
        makeRowButton (deleteMessageButtons, "Delete Message", true);
    }
    return editor;
}

void XConsole3rdPartyProtocolDetailScreen::addPollingRow (int list, XGenericOutMessage* entry)
{
    auto& p = polling[(size_t) list];
    // The form decides between a start offset and a period, to match the captions above the list.
    const int form = list == startUpList ? XGUIBuilderMessagePolling::startUpForm : XGUIBuilderMessagePolling::periodicForm;
    // Gets the message lists by address, so a later refresh finds messages added or removed since.
    auto* row = p.rows.add (new XGUIBuilderMessagePolling (entry, form, &messageEditorList, &messageIds, editable));
    row->XaddComponentListener (this);
    addAndMakeVisible (row);
    if (editable)
        makeRowButton (p.deleteButtons, "Delete", true);
}

// --- shown values --------------------------------------------------------------------------------

void XConsole3rdPartyProtocolDetailScreen::XloadValues()
{
    // Shows the stored values again, which also discards text that was refused. It does not touch
    // the rows.
    auto* d = description();
    if (d == nullptr)
        return;
    // The second argument stops a change message, as dontSendNotification does below; otherwise
    // loading a value would count as an edit and come back here.
    nameEditor.setText (working->XgetName(), false);
    descriptionEditor.setText (working->XgetDescription(), false);
    manufacturerEditor.setText (working->XgetManufacturer(), false);
    idEditor.setText (juce::String (working->XgetID()), false);
    // Stored values start at 0 and item IDs at 1.
    transportSelector.setSelectedId (d->XgetTransport() + 1, juce::dontSendNotification);
    remotePortEditor.setText (juce::String (d->XgetRemotePort()), false);
    localPortEditor.setText (juce::String (d->XgetLocalUDPPort()), false);
    serverPortEditor.setText (juce::String (d->XgetUDPServerPort()), false);
    needUDPServerToggle.setToggleState (d->XgetNeedUDPServer(), juce::dontSendNotification);
    tcpKeepToggle.setToggleState (d->XgetTCPKeep(), juce::dontSendNotification);
    frameSelector.setSelectedId (d->XgetFrameType() + 1, juce::dontSendNotification);
    const auto start = d->XgetStartBytes();
    const auto stop = d->XgetStopBytes();
    startByteEditor.setText (XUtility::XbytesToHexString (start.getData(), (int) start.getSize()), false);
    stopByteEditor.setText (XUtility::XbytesToHexString (stop.getData(), (int) stop.getSize()), false);
    lengthEditor.setText (juce::String (d->XgetFixedLength()), false);
}

void XConsole3rdPartyProtocolDetailScreen::XupdateEditable()
{
    // The colour follows the flag as well, so a read-only page looks disabled.
    const auto colour = juce::Colour (editable ? enabledColour : disabledColour);
    for (auto* e : { &nameEditor, &descriptionEditor, &manufacturerEditor, &remotePortEditor, &localPortEditor,
                     &serverPortEditor, &startByteEditor, &stopByteEditor, &lengthEditor })
    {
        e->setEnabled (editable);
        e->setColour (juce::TextEditor::backgroundColourId, colour);
    }
    for (auto* c : { &transportSelector, &frameSelector })
    {
        c->setEnabled (editable);
        c->setColour (juce::ComboBox::backgroundColourId, colour);
    }
    for (auto* t : { &needUDPServerToggle, &tcpKeepToggle })
    {
        t->setEnabled (editable);
        t->setColour (juce::TextButton::buttonColourId, colour);
    }
    // Stays off on an editable page too.
    idEditor.setEnabled (false);
    idEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (disabledColour));
}

// Fills the sample values that the message editors were given a pointer to. It runs after
// parameters are added, deleted or renumbered, so the sample matches the definitions.
void XConsole3rdPartyProtocolDetailScreen::XupdateTestParameterID()
{
    if (auto* d = description())
    {
        d->XfillKeyParameterValues (&testParameterID);
        d->XfillDeviceParameterValues (&testParameterID.XgetDeviceValues());
    }
}

// Key parameters can be chosen in the field rows and in the processing rows, so both are refilled.
void XConsole3rdPartyProtocolDetailScreen::XrefreshKeyParameterLists()
{
    for (auto* editor : messageEditors)
    {
        for (auto* row : editor->XgetFieldRows())
            row->XfillKeyParameterList();
        for (auto* row : editor->XgetProcessingRows())
            row->XupdateKeyParameterRows();
    }
}

// Device parameters are refilled in the field rows alone.
void XConsole3rdPartyProtocolDetailScreen::XrefreshDeviceParameterLists()
{
    for (auto* editor : messageEditors)
        for (auto* row : editor->XgetFieldRows())
            row->XfillDeviceParameterList();
}

void XConsole3rdPartyProtocolDetailScreen::XrefreshStringLookupTableLists()
{
    for (auto* editor : messageEditors)
        for (auto* row : editor->XgetFieldRows())
            row->XfillStringLookupTableList();
}

// Called after messages are added, deleted or renumbered. All three lists are refilled, including
// those hidden by the present transport.
void XConsole3rdPartyProtocolDetailScreen::XrefreshPollingMessageLists()
{
    for (auto& p : polling)
        for (auto* row : p.rows)
            row->XfillMessageList();
}

void XConsole3rdPartyProtocolDetailScreen::XparameterNameChanged()
{
    XrefreshKeyParameterLists();
    XrefreshDeviceParameterLists();
    XrefreshStringLookupTableLists();
}

// Goes by the order of the rows, not by the lowest ID. Returns 0 when no message is outgoing,
// which matches the number for no message used at saving.
int XConsole3rdPartyProtocolDetailScreen::XgetFirstOutgoingMessageID() const
{
    for (auto* editor : messageEditors)
        if (auto* m = editor->XgetMessage(); m != nullptr && m->XgetInOut() == XGenericMessageDescription::X_MESSAGE_OUT)
            return m->XgetID();
    return 0;
}

// --- header, transport and framing edits ---------------------------------------------------------

void XConsole3rdPartyProtocolDetailScreen::XcommitTextEditor (juce::TextEditor& editor)
{
    // Each branch either stores the text or warns and leaves the old value, and the reload at the
    // end puts the stored value back into the editor in both cases.
    auto* d = description();
    if (d == nullptr)
        return;
    const auto text = editor.getText();

    if (&editor == &nameEditor)
    {
        auto* lib = library();
        // An unchanged name is not looked up, because the library may hold this very protocol
        // under it and would report a duplicate.
        if (text != working->XgetName() && lib != nullptr && lib->XhasName (text))
            XshowWarningOkCancelBox ("Duplicate Protocol name detected. Please select a different name");
        else
            working->XsetName (text);
    }
    else if (&editor == &descriptionEditor)
        working->XsetDescription (text);
    else if (&editor == &manufacturerEditor)
        working->XsetManufacturer (text);
    else if (&editor == &remotePortEditor || &editor == &localPortEditor || &editor == &serverPortEditor)
        commitPort (editor);
    else if (&editor == &startByteEditor || &editor == &stopByteEditor)
    {
        juce::String message;
        // Start and stop bytes pass the same check. After that the description parses the start
        // bytes itself, while the stop bytes are parsed here.
        if (! XvalidateHexString (text, message))
            XshowWarningOkCancelBox (message);
        else if (&editor == &startByteEditor)
            d->XconvertHexStringToBytes (text);
        else
        {
            juce::MemoryBlock bytes;
            // Pieces are split at white space and empty ones skipped, so "0D  0A" with two blanks
            // gives the two bytes 13 and 10. Empty text gives an empty block, which clears the
            // stop bytes.
            for (const auto& piece : juce::StringArray::fromTokens (text, " \n\r\t", {}))
                if (piece.isNotEmpty())
                {
                    const auto byte = (juce::uint8) (piece.getHexValue32() & 0xff);
                    bytes.append (&byte, 1);
                }
            d->XsetStopBytes (bytes.getData(), (int) bytes.getSize());
        }
    }
    else if (&editor == &lengthEditor)
    {
        // Text without digits reads as 0 and is refused like a negative number. A value beyond the
        // int range is stored as 2147483647, since the reader's own cap is higher than that.
        const auto value = readDecimal (text);
        if (value <= 0)
            XshowWarningOkCancelBox ("Message length cannot be less than 0");
        else
            d->XsetFixedLength ((int) juce::jmin<juce::int64> (value, std::numeric_limits<int>::max()));
    }
    // Reloads every fixed field, not just the edited one.
    XloadValues();
}

// Stores a port from 1 to 65535 in the field that belongs to the editor. Showing the result again
// is left to XcommitTextEditor.
void XConsole3rdPartyProtocolDetailScreen::commitPort (juce::TextEditor& editor)
{
    auto* d = description();
    const auto value = readDecimal (editor.getText());
    const int stored = &editor == &remotePortEditor ? d->XgetRemotePort()
                       : &editor == &localPortEditor ? d->XgetLocalUDPPort()
                                                     : d->XgetUDPServerPort();
    if (value < 1 || value > 65535)
    {
        // An unchanged value gives no warning. The UDP ports are 0 after a switch to TCP, so
        // leaving such a field alone with its 0 stays silent, while typing 70000 warns.
        if (value != stored)
            XshowWarningOkCancelBox (XgetMessageText (invalidPortMessage));
        return;
    }
    if (&editor == &remotePortEditor)
        d->XsetRemotePort ((int) value);
    else if (&editor == &localPortEditor)
        d->XsetLocalUDPPort ((int) value);
    else
        d->XsetUDPServerPort ((int) value);
}

void XConsole3rdPartyProtocolDetailScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (description() == nullptr)
        return;
    if (box == &transportSelector)
        transportChosen();
    else if (box == &frameSelector)
        frameChosen();
    // The choice decides which fields and lists are visible, so the layout follows the stored
    // change.
    XlayoutScreen();
}

// Resets the settings that belong to the other transport. The remote port serves both and is kept,
// and so are the polling entries, which the layout merely hides.
void XConsole3rdPartyProtocolDetailScreen::transportChosen()
{
    auto* d = description();
    const int id = transportSelector.getSelectedId();
    if (id == 1)
    {
        d->XsetTransport (XGenericProtocolDescription::X_TRANSPORT_TCP);
        d->XsetLocalUDPPort (0);
        d->XsetUDPServerPort (0);
        // Cleared along with the ports, so a later return to UDP starts without a server.
        d->XsetNeedUDPServer (false);
    }
    else if (id == 2)
    {
        d->XsetTransport (XGenericProtocolDescription::X_TRANSPORT_UDP);
        d->XsetTCPKeep (false);
    }
    XloadValues();
}

void XConsole3rdPartyProtocolDetailScreen::frameChosen()
{
    auto* d = description();
    // No selection gives -1 and is ignored by the range check below.
    const int type = frameSelector.getSelectedId() - 1;
    if (type < 0 || type > 4)
        return;
    d->XsetFrameType (type);
    // Framing data the new type has no use for is dropped: going from type 1 to type 2 clears the
    // start bytes and keeps the stop bytes, while type 0 clears both and the length.
    if (type != 1)
        d->XsetStartBytes (nullptr, 0);
    if (type != 1 && type != 2)
        d->XsetStopBytes (nullptr, 0);
    if (type != 3)
        d->XsetFixedLength (0);
    // Reset for every type, including one chosen again.
    d->XsetLengthSize (0);
    d->XsetLengthStart (-1);
    XloadValues();
}

// Handles the fixed buttons first and then looks the button up in the row lists, whose index is
// the row number.
void XConsole3rdPartyProtocolDetailScreen::buttonClicked (juce::Button* button)
{
    auto* d = description();
    if (d == nullptr)
        return;

    if (button == &needUDPServerToggle || button == &tcpKeepToggle)
    {
        // The toggle has already changed state when the click arrives, so its state is the new
        // value.
        if (button == &needUDPServerToggle)
            d->XsetNeedUDPServer (needUDPServerToggle.getToggleState());
        else
            d->XsetTCPKeep (tcpKeepToggle.getToggleState());
        // The server toggle shows or hides the server port fields.
        XlayoutScreen();
        return;
    }
    if (button == &addKeyButton || button == &addDeviceButton)
        return addParameter (button == &addKeyButton);
    if (button == &addTableButton)
        return addTable();
    if (button == &addMessageButton)
        return addMessage (nullptr);
    if (button == &addStartUpButton)
        return addPollingEntry (startUpList);
    if (button == &addTCPPeriodicButton)
        return addPollingEntry (tcpPeriodicList);
    if (button == &addUDPPeriodicButton)
        return addPollingEntry (udpPeriodicList);

    // Null for a button of another kind; no list holds a null, so the lookups below then find
    // nothing.
    auto* text = dynamic_cast<juce::TextButton*> (button);
    // Each match returns at once, which matters because the delete methods destroy the clicked
    // button and later lookups would compare a stale pointer.
    if (const int row = keyDeleteButtons.indexOf (text); row >= 0)
        return deleteParameter (true, row);
    if (const int row = deviceDeleteButtons.indexOf (text); row >= 0)
        return deleteParameter (false, row);
    if (const int row = tableDeleteButtons.indexOf (text); row >= 0)
        return deleteTable (row);
    // The copy is appended after the last message, not next to its source.
    if (const int row = copyMessageButtons.indexOf (text); row >= 0)
        return addMessage (messageEditors[row]->XgetMessage());
    if (const int row = deleteMessageButtons.indexOf (text); row >= 0)
        return deleteMessage (row);
    // The list number found here also tells deletePollingEntry which of the description's lists to
    // change.
    for (int list = 0; list < 3; ++list)
        if (const int row = polling[(size_t) list].deleteButtons.indexOf (text); row >= 0)
            return deletePollingEntry (list, row);
}
