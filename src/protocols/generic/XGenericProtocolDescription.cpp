/*
 * Owns a whole generic protocol: its connection and framing settings, parameter definitions,
 * lookup tables, messages and lists of messages to send. Loading builds these in dependency order,
 * because messages are linked to string tables, while the process list and the send lists are
 * linked to messages by id. The maps hold raw pointers that this class deletes, and the links are
 * plain pointers into them, so clearing and copying must respect the same order. Writing covers
 * only the settings that the transport and frame type use. The last methods fill parameter stores
 * from the defaults of the definitions.
 */
#include "protocols/generic/XGenericProtocolDescription.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericTableOrder.h"
#include "protocols/generic/XGenericValueChecks.h"
#include "protocols/generic/XGenericXml.h"

namespace
{
    // Counted in characters of the attribute text, blanks included, not in bytes: ten two-digit
    // bytes with single blanks between them take 29.
    constexpr int kMaxByteListLength = 30;

    // The map stores bare pointers and would not free them itself. Clearing it straight after the
    // deletions leaves no stale pointer to be found by a later lookup.
    template <class Table>
    void deleteValues (juce::HashMap<int, Table*>& map)
    {
        for (typename juce::HashMap<int, Table*>::Iterator i (map); i.next();)
            delete i.getValue();
        map.clear();
    }

    // The keys come in the map's own iteration order, so callers must not expect them sorted by
    // number.
    template <class Table>
    juce::Array<int> keysOf (const juce::HashMap<int, Table*>& map)
    {
        juce::Array<int> keys;
        for (typename juce::HashMap<int, Table*>::Iterator i (map); i.next();)
            keys.add (i.getKey());
        return keys;
    }

    // Writes the entries in the map's iteration order and stops at the first failure, leaving the
    // earlier ones in the stream.
    template <class Table>
    bool writeValues (juce::OutputStream& stream, const juce::HashMap<int, Table*>& map)
    {
        for (typename juce::HashMap<int, Table*>::Iterator i (map); i.next();)
            if (! i.getValue()->XwriteXML (stream))
                return false;
        return true;
    }

}

XGenericProtocolDescription::XGenericProtocolDescription()
{
    // A new description starts with this frame type, but XloadXML replaces it even when the
    // attribute is absent, then with 0.
    frameType = X_USE_IP_FRAME;
}

XGenericProtocolDescription::~XGenericProtocolDescription()
{
    // Needed because the three maps would not delete the objects they point to.
    XclearAll();
}

// Empties the lists and maps only. Ports, transport, framing and flags stay, which XcopyTo relies
// on and XloadXML makes up for with its own resets.
void XGenericProtocolDescription::XclearAll()
{
    keyParams.clear();
    deviceParams.clear();
    // The process list points into the messages.
    processMessages.clear();
    // The messages go before the string tables, because their fields were linked to those tables.
    deleteValues (messages);
    tcpStartMessages.clear();
    tcpPeriodicMessages.clear();
    udpPeriodicMessages.clear();
    deleteValues (valueTables);
    deleteValues (stringTables);
}

// Reads hex bytes separated by blanks. A false result means that one piece was above 0xFF, and the
// output is then empty.
bool XGenericProtocolDescription::XparseByteList (const juce::String& text, juce::MemoryBlock& bytes)
{
    bytes.reset();
    // A text of more than 30 characters counts as no bytes at all and still succeeds, so the
    // loader reads on.
    if (text.isEmpty() || text.length() > kMaxByteListLength)
        return true;

    // Bytes gather in a local block, so a bad piece late in the list does not hand back the ones
    // before it.
    juce::MemoryBlock parsed;
    for (const auto& piece : juce::StringArray::fromTokens (text, " ", {}))
    {
        // Two blanks in a row give an empty piece, which must not become a zero byte.
        if (piece.isEmpty())
            continue;
        int value = 0;
        for (auto p = piece.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (*p);
            // Characters that are not hex digits are skipped, so "0x1F" reads as 0, 1, F and gives
            // 31. A piece with no hex digit at all gives a byte 0.
            if (digit < 0)
                continue;
            value = value * 16 + digit;
            // Tested after each digit, so a long piece stops before the number can overflow: "1FF"
            // goes 1, 31, 511 and fails at the third digit. Leading zeros do no harm, as "001F"
            // stays at 31.
            if (value > 0xff)
                return false;
        }
        const auto byte = (juce::uint8) value;
        parsed.append (&byte, 1);
    }
    bytes = std::move (parsed);
    return true;
}

// Replaces the whole description by the element's content. The passes below must keep their order,
// since each links to objects that the earlier ones made.
void XGenericProtocolDescription::XloadXML (const juce::XmlElement& element)
{
    XclearAll();
    XsetStartBytes (nullptr, 0);
    XsetStopBytes (nullptr, 0);
    // Reset here because a bad byte list below can return before these are read. After such a
    // return lengthStart is -1, whereas a full read gives 0 when the attribute is absent.
    fixedLength = 0;
    lengthSize = 0;
    lengthStart = -1;

    remotePort = XGenericXml::XreadInteger (element, "REMOTE_PORT", 0);
    localUDPPort = XGenericXml::XreadInteger (element, "LOCAL_UDP_PORT", 0);
    udpServerPort = XGenericXml::XreadInteger (element, "UDP_SERVER_PORT", 0);
    transport = XGenericXml::XreadInteger (element, "TRANSPORT", 0);
    needUDPServer = XGenericXml::XreadFlag (element, "NEED_UDP_SERVER");
    tcpKeep = XGenericXml::XreadFlag (element, "TCP_KEEP");
    frameType = XGenericXml::XreadInteger (element, "FRAME_TYPE", 0);
    yvSpecialHandle = XGenericXml::XreadFlag (element, "YV_SPECIAL_HANDLE");

    // A byte above 0xFF ends the reading here: what came before stays.
    juce::MemoryBlock bytes;
    if (! XparseByteList (element.getStringAttribute ("START_BYTES"), bytes))
        return;
    XsetStartBytes (bytes.getData(), (int) bytes.getSize());
    // Failing here keeps the start bytes already set, but leaves no stop bytes, definitions,
    // tables or messages.
    if (! XparseByteList (element.getStringAttribute ("STOP_BYTES"), bytes))
        return;
    XsetStopBytes (bytes.getData(), (int) bytes.getSize());

    fixedLength = XGenericXml::XreadInteger (element, "FIXED_LENGTH", 0);
    lengthSize = XGenericXml::XreadInteger (element, "LENGTH_SIZE", 0);
    lengthStart = XGenericXml::XreadInteger (element, "LENGTH_START", 0);

    for (auto* child : element.getChildIterator())
    {
        // Both kinds of definition are read in one pass, and each list keeps the order of its
        // elements. That order matters later, because the default values are appended to the
        // stores in it.
        const bool key = XGenericXml::XisTag (*child, "KEY_PARAM_ID");
        if (! key && ! XGenericXml::XisTag (*child, "DEVICE_PARAM_ID"))
            continue;
        auto definition = std::make_unique<XGenericParamDefinition>();
        // A definition with a negative id is freed by its unique_ptr; otherwise release hands it
        // to the list. Repeated ids are not filtered here, unlike those of tables and messages.
        if (definition->XloadXML (*child) >= 0)
            (key ? keyParams : deviceParams).add (definition.release());
    }

    // Tables first, then messages, whatever their order in the file.
    for (auto* child : element.getChildIterator())
    {
        if (! XGenericXml::XisTag (*child, "VALUE_TABLE"))
            continue;
        auto table = std::make_unique<XGenericValueTable>();
        table->XloadXML (*child);
        // The id is taken out first because the table pointer is empty after release.
        const int id = table->XgetTableID();
        // The first table with an id wins, and a later one with the same id is dropped and logged.
        // Table ids may be 0, and a negative id takes the logging branch too.
        if (id >= 0 && ! valueTables.contains (id))
            valueTables.set (id, table.release());
        else
            XUtility::XwriteLogString (1, "XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :" + juce::String (id));
    }
    // The string tables must all be in the map before the next pass, where the messages look them
    // up.
    for (auto* child : element.getChildIterator())
    {
        if (! XGenericXml::XisTag (*child, "STRING_TO_INT_TABLE"))
            continue;
        auto table = std::make_unique<XGenericStringToValueTable>();
        table->XloadXML (*child);
        const int id = table->XgetTableID();
        if (id >= 0 && ! stringTables.contains (id))
            stringTables.set (id, table.release());
        else
            XUtility::XwriteLogString (1, "XGenericProtocolDescription->XloadXML: Duplicate string lookup table ID :" + juce::String (id));
    }
    for (auto* child : element.getChildIterator())
    {
        if (! XGenericXml::XisTag (*child, "MSG"))
            continue;
        auto message = std::make_unique<XGenericMessageDescription>();
        const int id = message->XloadXML (*child);
        // Message ids start at 1, so 0 is refused here although it is valid for a table. As with
        // tables, the first message with an id is kept.
        if (id >= 1 && ! messages.contains (id))
        {
            // Links the message to the string tables loaded above. It has to happen before
            // release, which empties the local pointer.
            message->XresolveStringLookupTables (stringTables);
            messages.set (id, message.release());
        }
        else
            XUtility::XwriteLogString (1, "XGenericProtocolDescription->XloadXML: Duplicate message ID :" + juce::String (id));
    }

    // The list can only be resolved once the messages are loaded. An id without a message is
    // passed over silently.
    const auto processList = element.getStringAttribute ("PROCESS_MESSAGE_ID_LIST");
    if (processList.isNotEmpty())
        for (const auto& piece : XGenericXml::XsplitList (processList))
            if (auto* message = XgetMessage (XGenericXml::XparseInteger (piece)))
                processMessages.add (message);

    // These lists also look up their messages by id, so they too must come after the message pass.
    xreadOutMessages (element, "TCP_START_MESSAGE", tcpStartMessages);
    xreadOutMessages (element, "TCP_PERIODIC_MESSAGE", tcpPeriodicMessages);
    xreadOutMessages (element, "UDP_PERIODIC_MESSAGE", udpPeriodicMessages);
}

// Collects the entries of every holder element with this tag into one list, so two
// TCP_START_MESSAGE elements simply add up.
void XGenericProtocolDescription::xreadOutMessages (const juce::XmlElement& element, const char* tagName,
                                                    juce::OwnedArray<XGenericOutMessage>& list)
{
    for (auto* holder : element.getChildIterator())
    {
        if (! XGenericXml::XisTag (*holder, tagName))
            continue;
        for (auto* child : holder->getChildIterator())
        {
            // Text between the elements is skipped. Any other child is read as an entry, whatever
            // its tag.
            if (child->isTextElement())
                continue;
            auto* out = list.add (new XGenericOutMessage());
            out->XloadXML (*child);
            // The pointer is borrowed from the message map and is null when no message has the id.
            // The entry stays in the list even then.
            out->XsetMessage (XgetMessage (out->XgetMessageID()));
        }
    }
}

bool XGenericProtocolDescription::xwriteOutMessages (juce::OutputStream& stream, const char* tagName,
                                                     const juce::OwnedArray<XGenericOutMessage>& list)
{
    // An empty list writes nothing, not even an empty pair of tags.
    if (list.isEmpty())
        return true;
    if (! XUtility::XwriteStringToStream (stream, juce::String ("\n<") + tagName + ">"))
        return false;
    for (auto* out : list)
        if (! out->XwriteXML (stream))
            return false;
    return XUtility::XwriteStringToStream (stream, juce::String ("\n</") + tagName + ">");
}

// Begins with attributes, so the caller must already have written the opening of the tag, and must
// write the end tag afterwards. A false result can leave a partly written element.
bool XGenericProtocolDescription::XwriteXML (juce::OutputStream& stream) const
{
    if (! XGenericXml::XwriteAttribute (stream, "REMOTE_PORT", juce::String (remotePort))
        || ! XGenericXml::XwriteAttribute (stream, "TRANSPORT", juce::String (transport)))
        return false;

    // Here both UDP ports are written even when they are 0, and the TCP_KEEP setting is not
    // written at all.
    if (transport != X_TRANSPORT_TCP)
    {
        if (! XGenericXml::XwriteAttribute (stream, "LOCAL_UDP_PORT", juce::String (localUDPPort))
            || ! XGenericXml::XwriteAttribute (stream, "UDP_SERVER_PORT", juce::String (udpServerPort))
            || (needUDPServer && ! XGenericXml::XwriteAttribute (stream, "NEED_UDP_SERVER", "TRUE")))
            return false;
    }
    else
    {
        // A TCP protocol may still listen for UDP from the device: its ports
        // are kept when they are set.
        if ((tcpKeep && ! XGenericXml::XwriteAttribute (stream, "TCP_KEEP", "TRUE"))
            || (localUDPPort != 0 && ! XGenericXml::XwriteAttribute (stream, "LOCAL_UDP_PORT", juce::String (localUDPPort)))
            || (udpServerPort != 0 && ! XGenericXml::XwriteAttribute (stream, "UDP_SERVER_PORT", juce::String (udpServerPort)))
            || (needUDPServer && ! XGenericXml::XwriteAttribute (stream, "NEED_UDP_SERVER", "TRUE")))
            return false;
    }

    // The framing parameters of the frame type.
    const bool startBytesUsed = frameType == X_START_STOP_BYTE || frameType == X_LENGTH_IN_MESSAGE_WITH_START_STOP;
    // Only what the frame type uses is written, so other framing values are lost on a save and
    // reload. With X_STOP_BYTE_ONLY, for example, STOP_BYTES is written but START_BYTES is not.
    const bool stopBytesUsed = startBytesUsed || frameType == X_STOP_BYTE_ONLY;
    const bool lengthUsed = frameType == X_LENGTH_IN_MESSAGE || frameType == X_LENGTH_IN_MESSAGE_WITH_START_STOP;
    if (! XGenericXml::XwriteAttribute (stream, "FRAME_TYPE", juce::String (frameType))
        || (startBytesUsed && ! XGenericXml::XwriteAttribute (stream, "START_BYTES", XGenericXml::XhexPairs (startBytes, startLength)))
        || (stopBytesUsed && ! XGenericXml::XwriteAttribute (stream, "STOP_BYTES", XGenericXml::XhexPairs (stopBytes, stopLength)))
        || (frameType == X_FIXED_LENGTH && ! XGenericXml::XwriteAttribute (stream, "FIXED_LENGTH", juce::String (fixedLength)))
        || (lengthUsed && ! XGenericXml::XwriteAttribute (stream, "LENGTH_SIZE", juce::String (lengthSize)))
        || (lengthUsed && ! XGenericXml::XwriteAttribute (stream, "LENGTH_START", juce::String (lengthStart))))
        return false;

    // Every incoming message is listed, whatever the read list held.
    juce::StringArray incoming;
    // The ids come from the map, so their order in the written list follows the map and not the
    // list that was read.
    for (juce::HashMap<int, XGenericMessageDescription*>::Iterator i (messages); i.next();)
        if (i.getValue()->XgetInOut() == XGenericMessageDescription::X_MESSAGE_IN)
            incoming.add (juce::String (i.getKey()));
    if (! incoming.isEmpty() && ! XGenericXml::XwriteAttribute (stream, "PROCESS_MESSAGE_ID_LIST", incoming.joinIntoString (" ")))
        return false;

    if (yvSpecialHandle && ! XGenericXml::XwriteAttribute (stream, "YV_SPECIAL_HANDLE", "TRUE"))
        return false;
    // This ends the start tag, so every attribute has to be written above and every child element
    // below.
    if (! XUtility::XwriteStringToStream (stream, ">"))
        return false;

    if (! xwriteOutMessages (stream, "TCP_START_MESSAGE", tcpStartMessages)
        || ! xwriteOutMessages (stream, "TCP_PERIODIC_MESSAGE", tcpPeriodicMessages)
        || ! xwriteOutMessages (stream, "UDP_PERIODIC_MESSAGE", udpPeriodicMessages))
        return false;

    for (auto* p : keyParams)
        if (! p->XwriteXML (stream, "KEY_PARAM_ID"))
            return false;
    for (auto* p : deviceParams)
        if (! p->XwriteXML (stream, "DEVICE_PARAM_ID"))
            return false;

    // The order of these three groups is free for the reader, which makes a separate pass for each
    // kind.
    return writeValues (stream, valueTables) && writeValues (stream, stringTables) && writeValues (stream, messages);
}

void XGenericProtocolDescription::XcopyTo (XGenericProtocolDescription* target) const
{
    // Copying onto itself must stop here, since clearing the target below would empty the source
    // as well.
    if (target == nullptr || target == this)
        return;

    target->transport = transport;
    target->remotePort = remotePort;
    target->localUDPPort = localUDPPort;
    target->tcpKeep = tcpKeep;
    target->needUDPServer = needUDPServer;
    target->udpServerPort = udpServerPort;
    target->frameType = frameType;
    target->XsetStartBytes (startBytes.get(), startLength);
    target->XsetStopBytes (stopBytes.get(), stopLength);
    target->fixedLength = fixedLength;
    target->lengthSize = lengthSize;
    target->lengthStart = lengthStart;
    target->yvSpecialHandle = yvSpecialHandle;

    // Clears the lists and maps but not the settings copied above. It has to come before the
    // adding below, or old entries would mix with the new ones.
    target->XclearAll();
    for (auto* p : keyParams)
        p->XcopyTo (target->keyParams.add (new XGenericParamDefinition()));
    for (auto* p : deviceParams)
        p->XcopyTo (target->deviceParams.add (new XGenericParamDefinition()));

    // Copies keep the table order of their source.
    XGenericTableOrder::XcopyMap (messages, target->messages, [] (const XGenericMessageDescription* m)
    {
        auto* copy = new XGenericMessageDescription();
        m->XcopyTo (copy);
        return copy;
    });
    // Each entry is looked up again by id in the target, since the source's pointers would dangle
    // once the source is gone. The messages must therefore be copied first.
    for (auto* m : processMessages)
        target->processMessages.add (target->XgetMessage (m->XgetID()));

    // Pairs each send list with its counterpart, so that one loop copies and links all three in
    // the same way.
    const std::pair<const juce::OwnedArray<XGenericOutMessage>*, juce::OwnedArray<XGenericOutMessage>*> lists[] = {
        { &tcpStartMessages, &target->tcpStartMessages },
        { &tcpPeriodicMessages, &target->tcpPeriodicMessages },
        { &udpPeriodicMessages, &target->udpPeriodicMessages },
    };
    for (const auto& [from, to] : lists)
        for (auto* out : *from)
        {
            auto* copy = to->add (new XGenericOutMessage());
            out->XcopyTo (copy);
            // Links the copy to the target's own message, or to null when the target has none with
            // that id.
            copy->XsetMessage (target->XgetMessage (copy->XgetMessageID()));
        }

    XGenericTableOrder::XcopyMap (valueTables, target->valueTables, [] (const XGenericValueTable* t)
    {
        auto* copy = new XGenericValueTable();
        t->XcopyTo (copy);
        return copy;
    });
    XGenericTableOrder::XcopyMap (stringTables, target->stringTables, [] (const XGenericStringToValueTable* t)
    {
        auto* copy = new XGenericStringToValueTable();
        t->XcopyTo (copy);
        return copy;
    });

    // The copied fields point at the copy's own string tables.
    for (juce::HashMap<int, XGenericMessageDescription*>::Iterator i (target->messages); i.next();)
        i.getValue()->XresolveStringLookupTables (target->stringTables);
}

const XGenericMessageDescription* XGenericProtocolDescription::XgetMessage (int messageId) const
{
    // The map gives a null pointer for an unknown id and adds no entry. The two table lookups
    // below behave the same way, so callers must check the result.
    return messages[messageId];
}

const XGenericValueTable* XGenericProtocolDescription::XgetValueTable (int tableId) const
{
    return valueTables[tableId];
}

const XGenericStringToValueTable* XGenericProtocolDescription::XgetStringTable (int tableId) const
{
    return stringTables[tableId];
}

juce::Array<int> XGenericProtocolDescription::XgetMessageIDs() const { return keysOf (messages); }
juce::Array<int> XGenericProtocolDescription::XgetValueTableIDs() const { return keysOf (valueTables); }
juce::Array<int> XGenericProtocolDescription::XgetStringTableIDs() const { return keysOf (stringTables); }

// Refills both the key values and the device values of the id with the defaults of this protocol,
// dropping what it held.
void XGenericProtocolDescription::XfillKeyParameterValues (XDSPGenericParameterID* id) const
{
    if (id == nullptr)
        return;
    id->XclearKeyValues();
    // Values are appended in the order of the definitions. One whose type is not supported appends
    // nothing and leaves no gap, so a definition after it gets an index lower than its own
    // position.
    for (const auto* definition : keyParams)
        definition->XappendDefaultTo (id->XgetKeyValues());
    XfillDeviceParameterValues (&id->XgetDeviceValues());
}

void XGenericProtocolDescription::XfillDeviceParameterValues (XDeviceGenericParameterID* store) const
{
    if (store == nullptr)
        return;
    // Without clearing first, a second call would append the defaults behind the old values.
    store->Xclear();
    for (const auto* definition : deviceParams)
        definition->XappendDefaultTo (*store);
}

// The bytes become the new start bytes, replacing the old ones, and nothing is returned; the stop
// bytes stay. The text is read by a different function than the one XloadXML uses, so do not
// assume the rules of XparseByteList here.
void XGenericProtocolDescription::XconvertHexStringToBytes (const juce::String& text)
{
    const auto bytes = XGenericValueChecks::XhexListToBytes (text);
    XsetStartBytes (bytes.getData(), (int) bytes.getSize());
}
