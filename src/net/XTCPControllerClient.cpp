/*
 * Sends byte blocks to controllers over pooled connections, one per host and port. XsendMessage
 * and XisConnected both borrow a connection through xgetConnection, use it and release it, and
 * every path that got one must release it or the pool cannot retire it.
 */
#include "net/XTCPControllerClient.h"
#include "core/util/XUtility.h"

XTCPControllerClient::XTCPControllerClient()
    : XTCPFramedClient ("XTCPControllerClient")
{
}

XTCPControllerClient::~XTCPControllerClient() = default;

XTCPControllerClientConnection* XTCPControllerClient::xgetConnection (const juce::String& host, int port,
                                                                      bool closeWhenIdle, bool create, bool* created)
{
    // The factory runs under the pool's client lock and only when the key has no connection yet.
    auto* connection = xgetPooledConnection (xmakeKey (host, port), closeWhenIdle, create,
                                             [&]() -> XTCPClientConnectionBase*
                                             {
                                                 auto* c = new XTCPControllerClientConnection (host, port, &liveConnections);
                                                 // Only a connected object gets this client as
                                                 // listener; a failed one is discarded by the pool
                                                 // straight away.
                                                 if (c->XisActive())
                                                     c->XaddListener (this);
                                                 return c;
                                             },
                                             created);
    return static_cast<XTCPControllerClientConnection*> (connection);
}

bool XTCPControllerClient::XsendMessage (const juce::String& host, int port, bool closeWhenIdle,
                                         const void* data, int length, bool* created)
{
    auto* connection = xgetConnection (host, port, closeWhenIdle, true, created);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }
    // The send runs without the client lock, so a slow peer does not hold up callers for other
    // hosts.
    const bool sent = connection->XsendMessage (data, length);
    xreleaseConnection (connection);
    return sent;
}

bool XTCPControllerClient::XisConnected (const juce::String& host, int port, bool closeWhenIdle)
{
    // With create false, a missing connection gives null and so false.
    auto* connection = xgetConnection (host, port, closeWhenIdle, false);
    if (connection == nullptr)
        return false;
    const bool connected = connection->XisSocketConnected();
    xreleaseConnection (connection);
    return connected;
}
