#pragma once
#include "core/Juce.h"

class XGenericMessageDescription;

// A message sent when a TCP connection starts or periodically (element
// OUT_MESSAGE, or any child of TCP_START_MESSAGE, TCP_PERIODIC_MESSAGE and
// UDP_PERIODIC_MESSAGE): MESSAGE_ID, PERIODIC_TIME (ms; 0 or less: sent once,
// after its start offset), MSG_START_OFFSET (ms before the first sending) and
// MSG_SEND_GAP (ms to wait before the next message of the list), each -1 when
// absent, and the message of that id in its description (null when there is
// none; the description links it).
class XGenericOutMessage
{
public:
    // Always true.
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

    // The builder's edits; -1 stands for a value that is not set.
    void XsetMessageID (int newId) { messageId = newId; }
    void XsetPeriodicTime (int ms) { periodicTime = ms; }
    void XsetStartOffset (int ms) { startOffset = ms; }
    void XsetSendGap (int ms) { sendGap = ms; }

private:
    int messageId = -1;
    int periodicTime = -1;
    int startOffset = -1;
    int sendGap = -1;
    const XGenericMessageDescription* message = nullptr;
};
