/*
 * Edits a loaded description in place: messages and string tables enter and leave their id maps,
 * and every pointer to them held elsewhere follows. Fields point at string tables, while the
 * process list and the out messages point at messages. A removal therefore clears those links
 * before it deletes the record. After ids have been changed inside records, XrebuildIndexes must
 * run, because the lookups by id use the map keys and not the ids in the records.
 */
#include "protocols/generic/XGenericProtocolDescription.h"

// The protocol builder's edits of a description.

namespace
{
    // Keys the map again by each value's own id; entries go back in reverse
    // order because the map puts a new key in front of its slot's chain.
    template <class Value, class IdOf>
    void rekey (juce::HashMap<int, Value*>& map, IdOf&& idOf)
    {
        // The pointers are gathered first because clearing the map loses them. If a slot iterates
        // as A, B, setting B and then A puts A in front again.
        juce::Array<Value*> values;
        for (typename juce::HashMap<int, Value*>::Iterator i (map); i.next();)
            values.add (i.getValue());
        map.clear();
        for (int i = values.size(); --i >= 0;)
            map.set (idOf (*values[i]), values[i]);
    }
}

XGenericMessageDescription* XGenericProtocolDescription::XgetEditableMessage (int messageId) const
{
    return messages[messageId];
}

XGenericStringToValueTable* XGenericProtocolDescription::XgetEditableStringTable (int tableId) const
{
    return stringTables[tableId];
}

bool XGenericProtocolDescription::XaddMessage (XGenericMessageDescription* message)
{
    if (message == nullptr || messages.contains (message->XgetID()))
        return false;
    // Links the fields of the new message to the tables already held. The process list and the out
    // messages are not touched here; XrebuildIndexes brings an incoming message into them.
    message->XresolveStringLookupTables (stringTables);
    messages.set (message->XgetID(), message);
    return true;
}

bool XGenericProtocolDescription::XremoveMessage (int messageId)
{
    auto* message = messages[messageId];
    if (message == nullptr)
        return false;
    // The message leaves the map, the process list and all three out lists before the delete, so
    // that none of them keeps a dangling pointer.
    messages.remove (messageId);
    processMessages.removeAllInstancesOf (message);
    for (auto* list : { &tcpStartMessages, &tcpPeriodicMessages, &udpPeriodicMessages })
        for (auto* out : *list)
            if (out->XgetMessage() == message)
                out->XsetMessage (nullptr);
    delete message;
    return true;
}

bool XGenericProtocolDescription::XaddStringTable (XGenericStringToValueTable* table)
{
    if (table == nullptr || stringTables.contains (table->XgetTableID()))
        return false;
    stringTables.set (table->XgetTableID(), table);
    // Messages added earlier may name this table's id, so all of them are linked again.
    for (juce::HashMap<int, XGenericMessageDescription*>::Iterator i (messages); i.next();)
        i.getValue()->XresolveStringLookupTables (stringTables);
    return true;
}

bool XGenericProtocolDescription::XremoveStringTable (int tableId)
{
    auto* table = stringTables[tableId];
    if (table == nullptr)
        return false;
    // The table must be out of the map before the fields are linked again, or they would find it
    // once more just before it is deleted.
    stringTables.remove (tableId);
    // The fields must not keep pointing at the table.
    for (juce::HashMap<int, XGenericMessageDescription*>::Iterator i (messages); i.next();)
        i.getValue()->XresolveStringLookupTables (stringTables);
    delete table;
    return true;
}

void XGenericProtocolDescription::XrebuildIndexes()
{
    // Both maps are keyed again before any linking, since the loops below look records up by their
    // current ids.
    rekey (messages, [] (const XGenericMessageDescription& m) { return m.XgetID(); });
    rekey (stringTables, [] (const XGenericStringToValueTable& t) { return t.XgetTableID(); });

    processMessages.clear();
    for (juce::HashMap<int, XGenericMessageDescription*>::Iterator i (messages); i.next();)
    {
        i.getValue()->XresolveStringLookupTables (stringTables);
        if (i.getValue()->XgetInOut() == XGenericMessageDescription::X_MESSAGE_IN)
            processMessages.add (i.getValue());
    }
    for (auto* list : { &tcpStartMessages, &tcpPeriodicMessages, &udpPeriodicMessages })
        for (auto* out : *list)
            out->XsetMessage (XgetMessage (out->XgetMessageID()));
}
