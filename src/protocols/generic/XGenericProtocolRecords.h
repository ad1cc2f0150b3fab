#pragma once
#include "core/Juce.h"
#include <memory>

// The children of a generic protocol description, as far as the definition
// libraries use them: each reads the values that the description and the
// definitions look at and keeps its element whole, so that writing and
// copying a description lose nothing. The message engine's own readings of
// fields, table entries and proxies grow into these classes.

// One message (element MSG): ID (absent 0), NAME, DESC, LOOKUP_TABLE (absent
// -1), IN_OUT (absent 0) and its fields, kept with the element.
class XGenericMessageDescription
{
public:
    // Reads the element and returns the message's ID.
    int XloadXML (const juce::XmlElement& element);
    bool XwriteXML (juce::OutputStream& stream) const;
    void XcopyTo (XGenericMessageDescription* target) const;

    int XgetID() const { return id; }
    const juce::String& XgetName() const { return name; }
    const juce::String& XgetDescription() const { return description; }
    int XgetLookupTable() const { return lookupTable; }
    int XgetInOut() const { return inOut; }
    const juce::XmlElement* XgetElement() const { return element.get(); }

private:
    int id = 0;
    juce::String name;
    juce::String description;
    int lookupTable = -1;
    int inOut = 0;
    std::unique_ptr<juce::XmlElement> element;
};

// A lookup table of a description, keyed by TABLE_ID (absent -1); the entries
// are kept with the element.
class XGenericLookupTable
{
public:
    virtual ~XGenericLookupTable() = default;

    // Reads the element and returns the table's TABLE_ID.
    int XloadXML (const juce::XmlElement& element);
    bool XwriteXML (juce::OutputStream& stream) const;
    void XcopyTo (XGenericLookupTable* target) const;

    int XgetTableID() const { return tableId; }
    const juce::XmlElement* XgetElement() const { return element.get(); }

private:
    int tableId = -1;
    std::unique_ptr<juce::XmlElement> element;
};

// A value table (element VALUE_TABLE): device values to control values.
class XGenericValueTable : public XGenericLookupTable
{
};

// A string table (element STRING_TO_INT_TABLE): device texts to integers.
class XGenericStringToValueTable : public XGenericLookupTable
{
};

// A message sent when a TCP connection starts or periodically (element
// OUT_MESSAGE): MESSAGE_ID, PERIODIC_TIME, MSG_START_OFFSET and MSG_SEND_GAP,
// each -1 when absent, and the message of that id in its description (null
// when there is none).
class XGenericOutMessage
{
public:
    bool XloadXML (const juce::XmlElement& element);
    // OUT_MESSAGE with MESSAGE_ID, PERIODIC_TIME, MSG_SEND_GAP and
    // MSG_START_OFFSET, each only when not -1, closed at once.
    bool XwriteXML (juce::OutputStream& stream) const;
    // The four numbers; the caller links the message.
    void XcopyTo (XGenericOutMessage* target) const;

    int XgetMessageID() const { return messageId; }
    int XgetPeriodicTime() const { return periodicTime; }
    int XgetStartOffset() const { return startOffset; }
    int XgetSendGap() const { return sendGap; }
    const XGenericMessageDescription* XgetMessage() const { return message; }
    void XsetMessage (const XGenericMessageDescription* m) { message = m; }

private:
    int messageId = -1;
    int periodicTime = -1;
    int startOffset = -1;
    int sendGap = -1;
    const XGenericMessageDescription* message = nullptr;
};
