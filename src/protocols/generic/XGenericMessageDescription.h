#pragma once
#include "core/Juce.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericProcessProxy.h"

class XGenericStringToValueTable;

// One message of a generic protocol (element MSG): its fields in order and,
// for an incoming message, the process proxies that turn a received message
// into parameter values. It says nothing about values: the message engine
// fills the fields and writes the bytes, or matches received bytes field by
// field. A field is addressed by its position in the field list.
//
// MSG attributes (absent value): ID (0), NAME, DESC, LOOKUP_TABLE (-1, the
// value table between the device's and the control's values), IN_OUT (0: the
// system sends it; 1: the system interprets it); FIELD and PROCESS_PROXY
// children. A process proxy's id byte is its position among all children of
// the MSG, whatever its ID attribute says.
//
// The message owns its fields and process proxies; the proxy field list
// refers to the fields with IS_PROXY, in field order.
class XGenericMessageDescription
{
public:
    // IN_OUT codes.
    enum XDirection
    {
        X_MESSAGE_OUT = 0,
        X_MESSAGE_IN = 1
    };

    XGenericMessageDescription() = default;
    ~XGenericMessageDescription();

    // Reads the attributes, the fields and the process proxies (call on a
    // new message) and returns the ID, whatever the children held. A field
    // in the checksum without a CS_TYPE of its own takes the CS_TYPE of the
    // message's (last) checksum field.
    int XloadXML (const juce::XmlElement& element);

    // MSG with ID, NAME and DESC (escaped, also when empty), LOOKUP_TABLE
    // when 0 or more, IN_OUT; the fields, the process proxies, a line feed
    // and "</MSG>". False at the first write the stream refuses.
    bool XwriteXML (juce::OutputStream& stream) const;

    // The target is cleared and becomes a copy (fields and proxies copied in
    // order, proxy field list rebuilt; the fields' string table links are
    // left to the copying description). Nothing when the target is null.
    void XcopyTo (XGenericMessageDescription* target) const;

    // Frees the fields and process proxies and empties the three lists; id,
    // texts, lookup table and direction stay.
    void XclearAll();

    // Rebuilds the proxy field list from the field list.
    void XcollectProxyFields();

    // Links every field to the string table of its STRING_LOOKUP_TABLE.
    void XresolveStringLookupTables (const juce::HashMap<int, XGenericStringToValueTable*>& stringTables);

    int XgetID() const { return id; }
    const juce::String& XgetName() const { return name; }
    const juce::String& XgetDescription() const { return description; }
    int XgetLookupTable() const { return lookupTable; }
    int XgetInOut() const { return inOut; }

    int XgetFieldCount() const { return fields.size(); }
    // Null for a position out of range; likewise below.
    const XGenericMessageField* XgetField (int position) const { return fields[position]; }
    int XgetProcessProxyCount() const { return processProxies.size(); }
    const XGenericProcessProxy* XgetProcessProxy (int index) const { return processProxies[index]; }
    const juce::Array<const XGenericMessageField*>& XgetProxyFields() const { return proxyFields; }

    // --- editing (the protocol builder) ------------------------------------------------------------
    // ID as given; a message held by a description is keyed again by XrebuildIndexes.
    void XsetID (int newId) { id = newId; }
    void XsetName (const juce::String& text) { name = text; }
    void XsetDescription (const juce::String& text) { description = text; }
    void XsetInOut (int direction) { inOut = direction; }
    void XsetLookupTable (int tableId) { lookupTable = tableId; }
    XGenericMessageField* XgetEditableField (int position) { return fields[position]; }
    XGenericProcessProxy* XgetEditableProcessProxy (int index) { return processProxies[index]; }
    // Takes the field as the last one; the proxy field list is rebuilt.
    void XaddField (XGenericMessageField* field);
    // Takes the field out of the list and destroys it; false when it is not
    // one of the message's.
    bool XremoveField (XGenericMessageField* field);
    // Takes the process proxy as the last one.
    void XaddProcessProxy (XGenericProcessProxy* proxy);
    // Takes the process proxy out and destroys it; false when it is not one
    // of the message's.
    bool XremoveProcessProxy (XGenericProcessProxy* proxy);

private:
    juce::OwnedArray<XGenericMessageField> fields;
    juce::OwnedArray<XGenericProcessProxy> processProxies;
    juce::Array<const XGenericMessageField*> proxyFields;
    int id = 0;
    juce::String name;
    juce::String description;
    int lookupTable = -1;
    int inOut = X_MESSAGE_OUT;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessageDescription)
};
