// The detail screen's rows added and deleted, and the save.
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessageField.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessagePolling.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"
#include "ui/protocolconfig/builder/XGUIBuilderStringLookupTable.h"
#include <map>

namespace
{
    // Picks the description's own list for a list number; the UDP list also serves as the fallback
    // for a number that is neither of the two TCP ones. The result is a reference to an owning
    // array, so adding to it hands the entry over and removeObject deletes it.
    juce::OwnedArray<XGenericOutMessage>& entriesOf (XGenericProtocolDescription& d, int list)
    {
        switch (list)
        {
            case XConsole3rdPartyProtocolDetailScreen::startUpList: return d.XgetEditableTCPStartMessages();
            case XConsole3rdPartyProtocolDetailScreen::tcpPeriodicList: return d.XgetEditableTCPPeriodicMessages();
            default: return d.XgetEditableUDPPeriodicMessages();
        }
    }

    // A value without an entry comes back unchanged, so a number that was not renumbered passes
    // through.
    int mapped (const std::map<int, int>& oldToNew, int value)
    {
        const auto it = oldToNew.find (value);
        return it != oldToNew.end() ? it->second : value;
    }
}

// The description's list owns the new definition; the row and the parallel arrays just point at
// it. The lists in the message editors are refilled last, when the new parameter is already in
// those arrays.
void XConsole3rdPartyProtocolDetailScreen::addParameter (bool key)
{
    auto* d = description();
    auto& highest = key ? highestKey : highestDevice;
    // The counter starts at -1 for an empty list, so the first parameter gets ID 0 and the name
    // "Parameter 1". Deleting does not lower it: with IDs 0, 1, 2 and 2 deleted, the next one is
    // 3, so a field that still holds 2 does not pick up the newcomer. The next save closes the
    // gaps.
    ++highest;
    auto* definition = new XGenericParamDefinition();
    definition->XsetID (highest);
    definition->XsetValueType (12);
    definition->XsetName ("Parameter " + juce::String (highest + 1));
    definition->XsetDefaultValue ("0");
    (key ? d->XgetEditableKeyParamDefinitions() : d->XgetEditableDeviceParamDefinitions()).add (definition);
    addParameterRow (key, definition);
    XupdateTestParameterID();
    if (key)
        XrefreshKeyParameterLists();
    else
        XrefreshDeviceParameterLists();
    XlayoutScreen();
}

// The rows, delete buttons, definitions and numbers run in parallel, so the same index has to
// leave all four. The definition goes last because removeObject deletes it, and the row was built
// on it.
void XConsole3rdPartyProtocolDetailScreen::deleteParameter (bool key, int row)
{
    auto* d = description();
    auto& rows = key ? keyRows : deviceRows;
    auto& definitions = key ? keyDefinitions : deviceDefinitions;
    // Fetched first, as the array entry is gone by the time the description is asked to remove the
    // object.
    auto* definition = definitions[row];
    // The rows lose their model before it goes.
    rows[row]->XclearModel();
    rows.remove (row);
    deleteButtonsFor (key).remove (row);
    definitions.remove (row);
    (key ? keyNumbers : deviceNumbers).remove (row);
    (key ? d->XgetEditableKeyParamDefinitions() : d->XgetEditableDeviceParamDefinitions()).removeObject (definition);
    XlayoutScreen();
    XupdateTestParameterID();
    if (key)
        XrefreshKeyParameterLists();
    else
        XrefreshDeviceParameterLists();
}

void XConsole3rdPartyProtocolDetailScreen::addTable()
{
    auto* table = new XGenericStringToValueTable();
    // The ID must be set before addTableRow, which copies it into tableIds. The counter starts at
    // 0, so the first table of an empty protocol gets ID 1, and the next save renumbers it to 0.
    table->XsetTableID (++highestTable);
    description()->XaddStringTable (table);
    addTableRow (table);
    XrefreshStringLookupTableLists();
    XlayoutScreen();
}

void XConsole3rdPartyProtocolDetailScreen::deleteTable (int row)
{
    // Read before the arrays shrink, because the description removes a table by its ID and not by
    // its row.
    const int id = tableIds[row];
    tableEditors.remove (row);
    tableDeleteButtons.remove (row);
    tableIds.remove (row);
    description()->XremoveStringTable (id);
    XlayoutScreen();
    XrefreshStringLookupTableLists();
}

// With a null source this makes a blank outgoing message, otherwise a copy of the source marked
// "(copy)" in name and description.
void XConsole3rdPartyProtocolDetailScreen::addMessage (const XGenericMessageDescription* from)
{
    auto* message = new XGenericMessageDescription();
    const int id = ++highestMessage;
    if (from != nullptr)
    {
        from->XcopyTo (message);
        message->XsetName (from->XgetName() + " (copy)");
        message->XsetDescription (from->XgetDescription() + " (copy)");
    }
    else
    {
        message->XsetName ("New Message " + juce::String (id));
        message->XsetDescription ("New Description " + juce::String (id));
        // A negative number means no lookup table; the checks made at saving test for 0 and above.
        message->XsetLookupTable (-1);
        message->XsetInOut (XGenericMessageDescription::X_MESSAGE_OUT);
    }
    // Set after the copy, so the new number stands whichever branch ran, and before addMessageRow,
    // which records it in messageIds.
    message->XsetID (id);
    description()->XaddMessage (message);
    addMessageRow (message);
    XlayoutScreen();
    XrefreshPollingMessageLists();
}

void XConsole3rdPartyProtocolDetailScreen::deleteMessage (int row)
{
    // Taken while the row still exists; the description needs it after the editor has gone.
    // Polling entries that name this message keep the number until the next save sets them to 0.
    const int id = messageIds[row];
    // The polling rows hold the editor list: it shrinks before the editor goes.
    messageEditorList.remove (row);
    messageIds.remove (row);
    copyMessageButtons.remove (row);
    deleteMessageButtons.remove (row);
    messageEditors.remove (row);
    description()->XremoveMessage (id);
    XlayoutScreen();
    XrefreshPollingMessageLists();
}

// A start-up entry gets offset 0 and period -1, a periodic one period 1000 and offset -1, so the
// value its form has no use for is -1. The message is the first outgoing one, or number 0 if there
// is none.
void XConsole3rdPartyProtocolDetailScreen::addPollingEntry (int list)
{
    auto* entry = new XGenericOutMessage();
    entry->XsetMessageID (XgetFirstOutgoingMessageID());
    entry->XsetPeriodicTime (list == startUpList ? -1 : 1000);
    entry->XsetStartOffset (list == startUpList ? 0 : -1);
    entry->XsetSendGap (50);
    entry->XsetMessage (description()->XgetMessage (entry->XgetMessageID()));
    entriesOf (*description(), list).add (entry);
    addPollingRow (list, entry);
    XlayoutScreen();
}

// The entry is read from the row before the row is deleted, and deleted itself only after the row
// that points at it.
void XConsole3rdPartyProtocolDetailScreen::deletePollingEntry (int list, int row)
{
    auto& p = polling[(size_t) list];
    auto* entry = p.rows[row]->XgetOutMessage();
    p.rows.remove (row);
    p.deleteButtons.remove (row);
    entriesOf (*description(), list).removeObject (entry);
    XlayoutScreen();
}

// --- saving --------------------------------------------------------------------------------------

void XConsole3rdPartyProtocolDetailScreen::clearDanglingReferences()
{
    // A reference to an item deleted since the last save would otherwise take
    // the number the renumbering gives to another item.
    for (auto* editor : messageEditors)
    {
        auto* message = editor->XgetMessage();
        if (message == nullptr)
            continue;
        if (message->XgetLookupTable() >= 0 && ! tableIds.contains (message->XgetLookupTable()))
            message->XsetLookupTable (-1);
        for (int i = 0; i < message->XgetFieldCount(); ++i)
        {
            auto* field = message->XgetEditableField (i);
            // A key field is checked against the key numbers and a device field against the device
            // numbers. Fields of other kinds keep their number.
            const int number = field->XgetParamNum();
            if (number >= 0 && ((field->XisKey() && ! keyNumbers.contains (number))
                                || (field->XisDeviceKey() && ! deviceNumbers.contains (number))))
                field->XsetParamNum (-1);
            if (field->XgetStringTableID() >= 0 && ! tableIds.contains (field->XgetStringTableID()))
                field->XsetStringTableID (-1);
        }
    }
    // Messages are numbered from 1, which leaves 0 free to stand for no message.
    for (auto& p : polling)
        for (auto* row : p.rows)
            if (auto* entry = row->XgetOutMessage(); entry != nullptr && ! messageIds.contains (entry->XgetMessageID()))
                entry->XsetMessageID (0);
}

// Closes the gaps left by deletions: each item takes its row position as its number, and an
// old-to-new map carries the references along. Keys, devices and tables count from 0, messages
// from 1.
void XConsole3rdPartyProtocolDetailScreen::renumber()
{
    // Must run while the arrays hold the old numbers. With keys 0, 1, 2 and key 1 deleted, key 2
    // becomes 1, and a field still holding 1 would suddenly mean that key.
    clearDanglingReferences();

    // Complete before the editors see it: IDs 0, 2, 3 give 0 to 0, 2 to 1 and 3 to 2.
    std::map<int, int> keyMap;
    for (int i = 0; i < keyDefinitions.size(); ++i)
    {
        keyMap[keyDefinitions[i]->XgetID()] = i;
        keyDefinitions[i]->XsetID (i);
        // Changed in place, since the message editors were given the address of this array.
        keyNumbers.set (i, i);
    }
    // An empty list gives -1 again, so the next parameter gets ID 0.
    highestKey = keyDefinitions.size() - 1;
    for (auto* editor : messageEditors)
        editor->XremapKeyParameterNumbers (keyMap);

    std::map<int, int> deviceMap;
    for (int i = 0; i < deviceDefinitions.size(); ++i)
    {
        deviceMap[deviceDefinitions[i]->XgetID()] = i;
        deviceDefinitions[i]->XsetID (i);
        deviceNumbers.set (i, i);
    }
    highestDevice = deviceDefinitions.size() - 1;
    for (auto* editor : messageEditors)
        editor->XremapDeviceParameterNumbers (deviceMap);

    std::map<int, int> tableMap;
    for (int i = 0; i < tableEditors.size(); ++i)
    {
        tableMap[tableIds[i]] = i;
        tableEditors[i]->XgetTable()->XsetTableID (i);
        tableIds.set (i, i);
    }
    // Kept at 0 or above, as in loadRows, so the next table after an empty list gets 1.
    highestTable = juce::jmax (0, tableEditors.size() - 1);
    for (auto* editor : messageEditors)
    {
        editor->XremapLookupTable (tableMap);
        // The fields' tables follow as well.
        if (auto* message = editor->XgetMessage())
            for (int i = 0; i < message->XgetFieldCount(); ++i)
                if (auto* field = message->XgetEditableField (i); field->XgetStringTableID() >= 0)
                    field->XsetStringTableID (mapped (tableMap, field->XgetStringTableID()));
    }

    std::map<int, int> messageMap;
    for (int i = 0; i < messageEditors.size(); ++i)
    {
        // Messages with IDs 4 and 7 become 1 and 2.
        messageMap[messageIds[i]] = i + 1;
        if (auto* message = messageEditors[i]->XgetMessage())
            message->XsetID (i + 1);
        messageIds.set (i, i + 1);
        messageEditors[i]->XrenumberFields();
    }
    highestMessage = messageEditors.size();
    for (auto& p : polling)
        for (auto* row : p.rows)
            row->XremapMessageId (messageMap);

    // The IDs were written straight into the items, so the description has to bring its indexes up
    // to date before the rows reload.
    description()->XrebuildIndexes();

    for (auto* row : keyRows)
        row->XloadFromParameter();
    for (auto* row : deviceRows)
        row->XloadFromParameter();
    for (auto* editor : messageEditors)
        editor->XloadFromMessage();
    XrefreshKeyParameterLists();
    XrefreshDeviceParameterLists();
    XrefreshStringLookupTableLists();
    XrefreshPollingMessageLists();
    XupdateTestParameterID();
}

// Renumbering comes before the checks, so a refused save also leaves the working copy with new
// numbers. False keeps the dialog open.
bool XConsole3rdPartyProtocolDetailScreen::XsaveProtocol()
{
    if (working == nullptr)
        return false;
    renumber();

    if (! working->XisCustom())
    {
        XshowInformationBox ("Not able to save non-custom protocol.");
        return false;
    }

    auto* lib = library();
    const int id = working->XgetID();
    // The library gets a copy of its own, so later edits on screen do not reach it until the next
    // save. The pointer is released once the library has accepted it; on a refusal it is freed
    // here.
    auto saved = std::make_unique<XGenericProtocolDefinition>();
    working->XcopyDefinition (saved.get());
    if (lib == nullptr || ! lib->XreplaceDefinition (id, saved.get()))
    {
        XshowInformationBox ("Not able to replace old protocol ID :" + juce::String (id));
        return false;
    }
    saved.release();
    // The working copy stays on screen; the library holds the saved one.
    source = nullptr;
    XGenericProtocolDefinition::XraiseHighestCustomID ((juce::uint32) id);

    // A failure here comes after the replacement, so the library already holds the new definition
    // in memory although the XML was not written.
    if (! lib->XupdateCustomGenericProtocolXML())
    {
        XshowInformationBox ("Error saving custom XML file");
        return false;
    }
    XshowInformationBox ("Protocol saved successfully.");
    return true;
}
