#pragma once
#include "net/XGenericFraming.h"
#include "net/XTCPFramedClientConnection.h"

// A connection of the generic-protocol client: messages framed by the frame
// type of the protocol it was opened for (start and stop sequences, stop
// sequence only, or one read per message; other types give no message), and
// requests that take the next message as their reply.
class XTCPGenericClientConnection : public XTCPFramedClientConnection
{
public:
    // Connects (3000 ms); XisActive tells whether that worked. Without framing
    // the connection closes its socket and stays inactive. The framing is not
    // owned and must outlive the connection.
    XTCPGenericClientConnection (const juce::String& host, int port, const XGenericFraming* framing,
                                 std::atomic<int>* liveCount = nullptr);

    int xreadNextMessage (juce::uint8* out, int timeoutMs) override;

    // Sends and reads the next message into reply (at least 1024 bytes): its
    // length, or -1 with a line (the connection closes on every failure but
    // an inactive connection).
    int XsendMessageAndGetReply (const void* data, int length, juce::uint8* reply, int timeoutMs);

    const XGenericFraming* XgetFraming() const { return framing; }

protected:
    juce::String xclassName() const override { return "XTCPGenericClientConnection"; }

private:
    const XGenericFraming* const framing;
};
