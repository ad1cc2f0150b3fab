#pragma once
#include "core/Juce.h"
#include "net/XGenericFraming.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "protocols/generic/XGenericProtocolRecords.h"

class XDSPGenericParameterID;
class XDeviceGenericParameterID;

// How to talk to another maker's device: transport and ports, framing, the
// key and device parameters, lookup tables, messages and the messages sent at
// connection start and periodically. Read from and written into the
// DEFINITION element of a generic protocol definition, whose own attributes
// (ID, NAME, ...) the definition reads and writes itself.
//
//     XGenericProtocolDescription d;
//     d.XloadXML (definitionElement);
//     if (auto* m = d.XgetMessage (5)) ...
//
// The framing part (frame type, start and stop bytes) is the one the
// transports read (XGenericFraming). The description owns everything it lists. Messages and tables are indexed
// by id in the framework's integer hash maps (101 slots); "table order" is
// their iteration order. No lock: filled once, then only read.
class XGenericProtocolDescription : public XGenericFraming
{
public:
    enum Transport
    {
        X_TRANSPORT_TCP = 0,
        X_TRANSPORT_UDP = 1
    };

    enum FrameType
    {
        X_FRAME_TYPE_NONE = 0,
        X_START_STOP_BYTE = 1,
        X_STOP_BYTE_ONLY = 2,
        X_FIXED_LENGTH = 3,
        X_USE_IP_FRAME = 4,
        X_LENGTH_IN_MESSAGE = 5,
        X_LENGTH_IN_MESSAGE_WITH_START_STOP = 6
    };

    XGenericProtocolDescription();
    ~XGenericProtocolDescription();

    // Fills the description from a DEFINITION element (what it held before is
    // dropped first). Never fails as a whole: duplicate tables and messages
    // are dropped with a log line, and a start or stop byte above 0xFF ends
    // the reading at that point, keeping what was read before.
    void XloadXML (const juce::XmlElement& element);

    // Writes the protocol attributes into an opened DEFINITION start tag, ends
    // the tag with ">" and writes the children. Attributes: REMOTE_PORT and
    // TRANSPORT; on UDP LOCAL_UDP_PORT, UDP_SERVER_PORT and NEED_UDP_SERVER
    // when set; on TCP TCP_KEEP when set and the three UDP ones when not 0 or
    // not set; FRAME_TYPE with the framing parameters its type uses (start
    // bytes for 1 and 6, stop bytes for 1, 2 and 6, FIXED_LENGTH for 3,
    // LENGTH_SIZE and LENGTH_START for 5 and 6); PROCESS_MESSAGE_ID_LIST with
    // every incoming message in table order (not the list read);
    // YV_SPECIAL_HANDLE when set. Children: the out-message lists, the key and
    // device parameters, the value tables, the string tables and the
    // messages. False at the first write the stream refuses.
    bool XwriteXML (juce::OutputStream& stream) const;

    // Makes the target an independent, equal copy; nothing when it is null.
    void XcopyTo (XGenericProtocolDescription* target) const;

    // Frees the parameter definitions, messages, tables and out messages (not
    // the start and stop bytes, not the process message list).
    void XclearAll();

    const XGenericMessageDescription* XgetMessage (int messageId) const;
    const XGenericValueTable* XgetValueTable (int tableId) const;
    const XGenericStringToValueTable* XgetStringTable (int tableId) const;

    // The message ids in table order.
    juce::Array<int> XgetMessageIDs() const;
    juce::Array<int> XgetValueTableIDs() const;
    juce::Array<int> XgetStringTableIDs() const;

    int XgetTransport() const { return transport; }
    int XgetRemotePort() const { return remotePort; }
    int XgetLocalUDPPort() const { return localUDPPort; }
    bool XgetTCPKeep() const { return tcpKeep; }
    bool XgetNeedUDPServer() const { return needUDPServer; }
    int XgetUDPServerPort() const { return udpServerPort; }
    int XgetFrameType() const { return frameType; }
    juce::MemoryBlock XgetStartBytes() const { return { startBytes.get(), (size_t) startLength }; }
    juce::MemoryBlock XgetStopBytes() const { return { stopBytes.get(), (size_t) stopLength }; }
    int XgetFixedLength() const { return fixedLength; }
    int XgetLengthSize() const { return lengthSize; }
    int XgetLengthStart() const { return lengthStart; }
    bool XisYVSpecialHandle() const { return yvSpecialHandle; }
    const juce::OwnedArray<XGenericParamDefinition>& XgetKeyParamDefinitions() const { return keyParams; }
    const juce::OwnedArray<XGenericParamDefinition>& XgetDeviceParamDefinitions() const { return deviceParams; }
    // The messages that received data is matched against, in order.
    const juce::Array<const XGenericMessageDescription*>& XgetProcessMessages() const { return processMessages; }
    const juce::OwnedArray<XGenericOutMessage>& XgetTCPStartMessages() const { return tcpStartMessages; }
    const juce::OwnedArray<XGenericOutMessage>& XgetTCPPeriodicMessages() const { return tcpPeriodicMessages; }
    const juce::OwnedArray<XGenericOutMessage>& XgetUDPPeriodicMessages() const { return udpPeriodicMessages; }

    // Sets up an id's values for this protocol: empties both its stores, then
    // appends one key value per KEY_PARAM_ID definition, in list order, from
    // its DEFAULT text (XGenericParamDefinition::XappendDefaultTo; a
    // definition of an unknown type adds none, so later values take lower
    // indexes), then fills the device store as XfillDeviceParameterValues
    // does. Null does nothing.
    void XfillKeyParameterValues (XDSPGenericParameterID* id) const;
    // Empties the store and appends one value per DEVICE_PARAM_ID definition
    // the same way. Null does nothing.
    void XfillDeviceParameterValues (XDeviceGenericParameterID* store) const;

    // The start bytes become those of a byte-list text as the protocol
    // screen takes it (XGenericValueChecks::XhexListToBytes; no length
    // limit, the low 8 bits of each piece). An empty text leaves none. The
    // screen checks the text with XvalidateHexString first.
    void XconvertHexStringToBytes (const juce::String& text);

    // A byte list of at most 30 characters, cut at blanks, each piece read as
    // hexadecimal (other characters skipped). False when a piece is above
    // 0xFF; an empty or longer text gives no bytes and true.
    static bool XparseByteList (const juce::String& text, juce::MemoryBlock& bytes);

    // --- editing (the protocol builder) ------------------------------------------------------------
    // The plain values, as given.
    void XsetTransport (int value) { transport = value; }
    void XsetRemotePort (int port) { remotePort = port; }
    void XsetLocalUDPPort (int port) { localUDPPort = port; }
    void XsetTCPKeep (bool keep) { tcpKeep = keep; }
    void XsetNeedUDPServer (bool need) { needUDPServer = need; }
    void XsetUDPServerPort (int port) { udpServerPort = port; }
    void XsetFrameType (int type) { frameType = type; }
    void XsetFixedLength (int length) { fixedLength = length; }
    void XsetLengthSize (int size) { lengthSize = size; }
    void XsetLengthStart (int start) { lengthStart = start; }

    // The lists themselves: the builder adds, removes and reorders entries.
    juce::OwnedArray<XGenericParamDefinition>& XgetEditableKeyParamDefinitions() { return keyParams; }
    juce::OwnedArray<XGenericParamDefinition>& XgetEditableDeviceParamDefinitions() { return deviceParams; }
    juce::OwnedArray<XGenericOutMessage>& XgetEditableTCPStartMessages() { return tcpStartMessages; }
    juce::OwnedArray<XGenericOutMessage>& XgetEditableTCPPeriodicMessages() { return tcpPeriodicMessages; }
    juce::OwnedArray<XGenericOutMessage>& XgetEditableUDPPeriodicMessages() { return udpPeriodicMessages; }

    XGenericMessageDescription* XgetEditableMessage (int messageId) const;
    XGenericStringToValueTable* XgetEditableStringTable (int tableId) const;

    // Takes the message under its own ID; refused (false, the caller keeps
    // it) for null or an ID already held.
    bool XaddMessage (XGenericMessageDescription* message);
    // Destroys the message of that ID; the process list and the out messages
    // stop pointing at it (their MESSAGE_ID stays). False when there is none.
    bool XremoveMessage (int messageId);
    // Takes the table under its own id; refused as XaddMessage.
    bool XaddStringTable (XGenericStringToValueTable* table);
    // Destroys the table of that id; the fields that used it lose their link
    // (their STRING_LOOKUP_TABLE stays). False when there is none.
    bool XremoveStringTable (int tableId);

    // After ids were changed in place: the message and string table maps are
    // keyed again by each record's own id (keeping their iteration order for
    // entries whose id stays), the process list becomes every incoming
    // message in table order, the out messages and the fields' string tables
    // are linked again.
    void XrebuildIndexes();

private:
    void xreadOutMessages (const juce::XmlElement& element, const char* tagName,
                           juce::OwnedArray<XGenericOutMessage>& list);
    static bool xwriteOutMessages (juce::OutputStream& stream, const char* tagName,
                                   const juce::OwnedArray<XGenericOutMessage>& list);

    int transport = X_TRANSPORT_TCP;
    int remotePort = 0;
    int localUDPPort = 0;
    bool tcpKeep = true;
    bool needUDPServer = false;
    int udpServerPort = 0;
    int fixedLength = 0;
    int lengthSize = 0;
    int lengthStart = -1;
    juce::OwnedArray<XGenericParamDefinition> keyParams;
    juce::OwnedArray<XGenericParamDefinition> deviceParams;
    juce::HashMap<int, XGenericMessageDescription*> messages { 101 };
    juce::Array<const XGenericMessageDescription*> processMessages;
    juce::OwnedArray<XGenericOutMessage> tcpStartMessages;
    juce::OwnedArray<XGenericOutMessage> tcpPeriodicMessages;
    juce::OwnedArray<XGenericOutMessage> udpPeriodicMessages;
    juce::HashMap<int, XGenericValueTable*> valueTables { 101 };
    juce::HashMap<int, XGenericStringToValueTable*> stringTables { 101 };
    bool yvSpecialHandle = false;

    JUCE_DECLARE_NON_COPYABLE (XGenericProtocolDescription)
};
