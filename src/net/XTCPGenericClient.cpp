/*
 * Runs each request in three steps: xgetConnection finds or opens the pooled connection for a host
 * and port and raises its use count, the connection does the work, and xreleaseConnection gives
 * the count back. This code holds clientLock only for the lookup or opening; sends, reply waits
 * and startup pauses come after it. A null connection ends the call and has nothing to release.
 */
#include "net/XTCPGenericClient.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"

XTCPGenericClient::XTCPGenericClient()
    : XTCPFramedClient ("XTCPGenericClient")
{
}

XTCPGenericClient::~XTCPGenericClient() = default;

void XTCPGenericClient::XsetReplyTimeout (int milliseconds)
{
    replyTimeoutMs = milliseconds;
}

XTCPGenericClientConnection* XTCPGenericClient::xgetConnection (const juce::String& host, int port,
                                                                const XGenericFraming* framing, bool closeWhenIdle,
                                                                bool create, bool* created)
{
    if (created != nullptr)
        *created = false;

    const auto key = xmakeKey (host, port);
    // Held across the check and the get (the lock is re-entrant).
    const juce::ScopedLock sl (clientLock);

    // Framings are compared by address, so a second object with the same contents counts as a
    // different protocol and is refused.
    if (running)
        if (auto* pooled = static_cast<XTCPGenericClientConnection*> (connections[key]))
            if (pooled->XgetFraming() != framing)
            {
                XUtility::XwriteLog (1, "XTCPGenericClient->xgetConnection: Detected a different protocol for connection. Abort!");
                return nullptr;
            }

    auto* connection = xgetPooledConnection (key, closeWhenIdle, create,
                                             [&]() -> XTCPClientConnectionBase*
                                             {
                                                 // The constructor connects, so clientLock stays held
                                                 // for as long as that takes. An active connection
                                                 // gets its listener here, before the pool call has
                                                 // it, so no message can be delivered ahead of that.
                                                 auto* c = new XTCPGenericClientConnection (host, port, framing, &liveConnections);
                                                 if (c->XisActive())
                                                     c->XaddListener (this);
                                                 return c;
                                             },
                                             created);
    return static_cast<XTCPGenericClientConnection*> (connection);
}

bool XTCPGenericClient::XsendMessage (const juce::String& host, int port, const XGenericFraming* framing,
                                      bool closeWhenIdle, const void* data, int length)
{
    auto* connection = xgetConnection (host, port, framing, closeWhenIdle, true);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPGenericClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    const bool sent = connection->XsendMessage (data, length);
    // Given back whether or not the send worked: each non-null result of xgetConnection needs one
    // release.
    xreleaseConnection (connection);
    return sent;
}

int XTCPGenericClient::XsendMessageAndGetReply (const juce::String& host, int port, const XGenericFraming* framing,
                                                bool closeWhenIdle, const void* message, int messageLength,
                                                juce::uint8* reply)
{
    auto* connection = xgetConnection (host, port, framing, closeWhenIdle, true);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPGenericClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
        return -1;
    }
    // The timeout is read once here, so XsetReplyTimeout during a wait affects only later
    // requests.
    const int result = connection->XsendMessageAndGetReply (message, messageLength, reply, replyTimeoutMs.load());
    xreleaseConnection (connection);
    return result;
}

bool XTCPGenericClient::XsendStartupMessage (const juce::String& host, int port, const XGenericFraming* framing,
                                             bool closeWhenIdle, const juce::Array<juce::MemoryBlock>& messages,
                                             const juce::Array<int>& lengths, const juce::Array<int>& gaps)
{
    bool created = false;
    auto* connection = xgetConnection (host, port, framing, closeWhenIdle, true, &created);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPGenericClient->XsendStartupMessage: Failed to get connection! Aborted!");
        return false;
    }

    bool result = true;
    if (created)
    {
        for (int i = 0; i < messages.size(); ++i)
        {
            // Never past the message's own bytes.
            const int length = juce::jlimit (0, (int) messages.getReference (i).getSize(), lengths[i]);
            // A failed send does not end the sequence: the remaining messages are still tried and
            // the result stays false. A block of 8 bytes with a length of 12 sends 8.
            if (! connection->XsendMessage (messages.getReference (i).getData(), length))
                result = false;

            // Gaps of 100, 0 and 50 for three messages give a single pause, 100 ms after the
            // first. The use count stays raised through the pauses.
            const int gap = gaps[i];
            if (i < messages.size() - 1 && gap > 0)
                XClock::XsleepMs (gap);
        }
    }
    xreleaseConnection (connection);
    return result;
}

void XTCPGenericClient::XdeactivateConnection (const juce::String& host, int port, const XGenericFraming* framing)
{
    // Create is false, so a host and port without a connection are not opened just to be retired.
    // In a running client, a connection pooled under another framing gives null here and is left
    // as it is.
    if (auto* connection = xgetConnection (host, port, framing, true, false))
    {
        connection->XclearActive();
        xreleaseConnection (connection);
    }
}
