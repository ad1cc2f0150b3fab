#pragma once
#include "net/XTCPClientConnectionBase.h"

// A pooled request connection of XTCPClient: no thread of its own; the caller
// sends and reads the reply on its own thread under the connection's lock, so
// one request at a time runs on it.
class XTCPClientConnection : public XTCPClientConnectionBase
{
public:
    static constexpr int XREPLY_TIMEOUT_MS = 55000;   // counted in 20 ms passes
    static constexpr int XREPLY_PASS_MS = 20;
    static constexpr int XFLUSH_CHUNK = 100;

    // Connects (3000 ms); XisActive tells whether that worked.
    XTCPClientConnection (const juce::String& host, int port);

    // Sends the message and reads the reply into the buffer: complete at the
    // capacity or, with stopAtTerminator, at the terminator byte. Returns the
    // bytes read (a reply still short when the counted time-out ran out, or the
    // peer closed, is returned as it is, with a log line, and closes the
    // connection), 0 on an inactive connection, -1 when the send failed.
    int XsendMessageAndGetReply (const void* message, int messageLength, void* reply, int replyCapacity,
                                 bool flushFirst, bool stopAtTerminator, juce::uint8 terminator,
                                 int replyTimeoutMs = XREPLY_TIMEOUT_MS);

protected:
    juce::String xclassName() const override { return "XTCPClientConnection"; }

private:
    void xflushPending();
};
