/*
 * Sends messages over pooled connections found by a "host:port" key. Both send calls take a
 * connection with its use count raised, let it work on the calling thread and hand it back
 * whatever the result. XtestConnection bypasses the pool.
 */
#include "net/XTCPClient.h"
#include "core/util/XUtility.h"
#include "net/XTCPClientConnection.h"

XTCPClient::XTCPClient()
    : XTCPClientPool ("XTCPClient"),
      replyTimeoutMs (XTCPClientConnection::XREPLY_TIMEOUT_MS)
{
}

XTCPClient::~XTCPClient() = default;

void XTCPClient::XsetReplyTimeout (int milliseconds)
{
    replyTimeoutMs = milliseconds;
}

juce::String XTCPClient::xmakeKey (const juce::String& host, int port)
{
    // The host is used as written, so two spellings of one machine give two keys.
    return host + ":" + juce::String (port);
}

XTCPClientConnection* XTCPClient::xgetConnection (const juce::String& host, int port, bool closeWhenIdle)
{
    // The cast relies on the factory below making this type. The factory captures host and port by
    // reference, so it must run before this call returns.
    return static_cast<XTCPClientConnection*> (
        xgetPooledConnection (xmakeKey (host, port), closeWhenIdle, true,
                              [&] { return new XTCPClientConnection (host, port); }));
}

bool XTCPClient::XsendMessage (const juce::String& host, int port, bool closeWhenIdle, const void* data, int length)
{
    auto* connection = xgetConnection (host, port, closeWhenIdle);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    const bool sent = connection->XsendMessage (data, length);
    // Needed after a failed send too, or the use count would stay raised.
    xreleaseConnection (connection);
    return sent;
}

int XTCPClient::XsendMessageAndGetReply (const juce::String& host, int port, bool closeWhenIdle,
                                         const void* message, int messageLength, void* reply, int replyCapacity,
                                         bool flushFirst, bool stopAtTerminator, juce::uint8 terminator)
{
    auto* connection = xgetConnection (host, port, closeWhenIdle);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
        return -1;
    }

    // The limit is read once per request, so XsetReplyTimeout affects later requests, not one
    // already waiting.
    const int result = connection->XsendMessageAndGetReply (message, messageLength, reply, replyCapacity, flushFirst,
                                                            stopAtTerminator, terminator, replyTimeoutMs.load());
    xreleaseConnection (connection);
    return result;
}

bool XTCPClient::XtestConnection (const juce::String& host, int port)
{
    juce::StreamingSocket socket;
    const bool connected = socket.connect (host, port, XTCPClientConnection::XCONNECT_TIMEOUT_MS);
    socket.close();
    return connected;
}
