#pragma once
#include "net/XTCPClientPool.h"
#include <atomic>

class XTCPClientConnection;

// A pool of outgoing TCP request connections, one per host and port, in which
// the calling thread sends a message and reads the answer itself (the older
// family's requests to port 10001, the raw 3rd-party commands).
//
//     XTCPClient client;
//     client.XstartClient();
//     juce::uint8 reply[18];
//     int n = client.XsendMessageAndGetReply (host, 10001, true, request, size, reply, 18, false, false, 0);
//     client.XstopClient();
class XTCPClient : public XTCPClientPool
{
public:
    XTCPClient();
    ~XTCPClient() override;

    // The counted reply limit (default 55000 ms in 20 ms passes).
    void XsetReplyTimeout (int milliseconds);

    // A connection with its use count raised (hand it back with
    // xreleaseConnection), or null.
    XTCPClientConnection* xgetConnection (const juce::String& host, int port, bool closeWhenIdle);

    bool XsendMessage (const juce::String& host, int port, bool closeWhenIdle, const void* data, int length);

    // The reply's length (see XTCPClientConnection), -1 without a connection.
    int XsendMessageAndGetReply (const juce::String& host, int port, bool closeWhenIdle,
                                 const void* message, int messageLength, void* reply, int replyCapacity,
                                 bool flushFirst, bool stopAtTerminator, juce::uint8 terminator);

    // Connects a socket of its own (3000 ms) and closes it; never touches a pool.
    static bool XtestConnection (const juce::String& host, int port);

    static juce::String xmakeKey (const juce::String& host, int port);

private:
    std::atomic<int> replyTimeoutMs;
};
