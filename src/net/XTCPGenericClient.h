#pragma once
#include "net/XGenericFraming.h"
#include "net/XTCPFramedClient.h"
#include "net/XTCPGenericClientConnection.h"

// User-defined generic protocols over TCP to other makers' devices: one
// XTCPGenericClientConnection thread per host and port, framing by the
// protocol the connection was opened for; every message goes to the
// listeners, and requests can take the next message as their reply.
//
//     XTCPGenericClient client;
//     client.XsetIdleTimeout (500);
//     client.XaddListener (&service);
//     client.XstartClient();
//     juce::uint8 reply[1024];
//     const int n = client.XsendMessageAndGetReply ("10.0.0.9", 4001, &framing, true, data, length, reply);
//     client.XstopClient();
//
// A host and port stay with the framing they were opened for until their
// connection is retired.
class XTCPGenericClient : public XTCPFramedClient
{
public:
    static constexpr int XREPLY_TIMEOUT_MS = 10000;

    XTCPGenericClient();
    ~XTCPGenericClient() override;

    // The counted silence a request waits for its reply (default 10000 ms).
    void XsetReplyTimeout (int milliseconds);

    // A connection with its use count raised (hand it back with
    // xreleaseConnection) and its thread started, or null (also when the host
    // and port are pooled under another framing). Created tells whether this
    // call made it.
    XTCPGenericClientConnection* xgetConnection (const juce::String& host, int port, const XGenericFraming* framing,
                                                 bool closeWhenIdle, bool create, bool* created = nullptr);

    bool XsendMessage (const juce::String& host, int port, const XGenericFraming* framing, bool closeWhenIdle,
                       const void* data, int length);

    // The reply's length in reply (at least 1024 bytes), or -1.
    int XsendMessageAndGetReply (const juce::String& host, int port, const XGenericFraming* framing, bool closeWhenIdle,
                                 const void* message, int messageLength, juce::uint8* reply);

    // Sends the messages in order only when this call opened the connection,
    // pausing (XClock) the gap after each but the last; true without sending
    // when it was open already. A length or gap missing counts as 0.
    bool XsendStartupMessage (const juce::String& host, int port, const XGenericFraming* framing, bool closeWhenIdle,
                              const juce::Array<juce::MemoryBlock>& messages, const juce::Array<int>& lengths,
                              const juce::Array<int>& gaps);

    // The next tick retires the connection.
    void XdeactivateConnection (const juce::String& host, int port, const XGenericFraming* framing);

private:
    std::atomic<int> replyTimeoutMs { XREPLY_TIMEOUT_MS };
};
