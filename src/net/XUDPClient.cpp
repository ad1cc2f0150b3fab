/*
 * Keeps a map of sending sockets by destination and passes each send through one of them. A send
 * looks up or creates its connection under the client lock, raises its use count, writes with that
 * lock released and lowers the count again. The network tick and XstopClient delete only
 * connections whose count is zero, so the count is what keeps a connection alive during a write.
 * The lock is taken before a connection's own locks, in that order throughout.
 */
#include "net/XUDPClient.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkTimerManager.h"
#include "net/XUDPClientConnection.h"

XUDPClient::XUDPClient (int port)
    : localPort (port)
{
}

XUDPClient::~XUDPClient()
{
    const juce::ScopedLock sl (lock);
    // The loop below deletes without looking at use counts, so it relies on XstopClient having
    // emptied the map.
    jassert (connections.size() == 0);
    for (juce::HashMap<juce::String, XUDPClientConnection*>::Iterator i (connections); i.next();)
        delete i.getValue();
    connections.clear();
    recent = {};
}

void XUDPClient::XstartClient()
{
    // A tick that arrives before running is set finds only what the map already holds.
    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XaddTimerListener (this);

    const juce::ScopedLock sl (lock);
    running = true;
}

void XUDPClient::XstopClient()
{
    // Done before the lock is taken, since timerCallback needs the same lock.
    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XremoveTimerListener (this);

    {
        const juce::ScopedLock sl (lock);
        // From here xgetConnection returns null, so use counts can only fall and the wait below
        // can end.
        running = false;
    }

    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);
            bool inUse = false;
            for (juce::HashMap<juce::String, XUDPClientConnection*>::Iterator i (connections); i.next();)
            {
                // With a limit of 0 an unused connection closes its socket at once (1000 > 0),
                // while one in use is left alone. The result is not needed, because deletion waits
                // until no connection is in use.
                i.getValue()->xcheckIdle (0);
                inUse = inUse || i.getValue()->XgetUseCount() > 0;
            }

            if (! inUse)
            {
                for (juce::HashMap<juce::String, XUDPClientConnection*>::Iterator i (connections); i.next();)
                    delete i.getValue();
                connections.clear();
                recent = {};
                return;
            }
        }
        // The lock is released during the sleep; otherwise a sender could not enter
        // xreleaseConnection to lower its count.
        XClock::XsleepMs (XSTOP_WAIT_STEP_MS);
    }
}

juce::String XUDPClient::xmakeKey (const juce::String& remoteAddress, const juce::String& localInterface,
                                   int remotePort, int port)
{
    return remoteAddress + ":" + localInterface + ":" + juce::String (remotePort) + ":" + juce::String (port);
}

XUDPClientConnection* XUDPClient::xgetConnection (const juce::String& remoteAddress, const juce::String& localInterface,
                                                  int remotePort, int port)
{
    const juce::ScopedLock sl (lock);

    if (! running)
    {
        XUtility::XwriteLog (2, "XUDPClient->xgetConnection: UDP client service NOT running or exiting!");
        return nullptr;
    }

    // Equal parts make an equal key, so the recent connection is the one the
    // map holds for it.
    auto* connection = recent.connection;
    if (connection == nullptr || recent.remotePort != remotePort || recent.localPort != port
        || recent.remoteAddress != remoteAddress || recent.localInterface != localInterface)
    {
        const auto key = xmakeKey (remoteAddress, localInterface, remotePort, port);
        // HashMap's lookup gives a null pointer for an absent key and inserts nothing.
        connection = connections[key];
        if (connection == nullptr)
        {
            // Stored even when its bind failed: sends to this key are then refused until the next
            // tick removes the connection, and the send after that tries a new socket.
            connection = new XUDPClientConnection (remoteAddress, localInterface, remotePort, port);
            connections.set (key, connection);
        }
        recent = { connection, remoteAddress, localInterface, remotePort, port };
    }

    if (! connection->XisValid())
        return nullptr;

    // Raised while the client lock is still held, so the tick cannot delete the connection between
    // its lookup and its use.
    connection->xaddUse();
    return connection;
}

void XUDPClient::xreleaseConnection (XUDPClientConnection* connection)
{
    if (connection == nullptr)
        return;
    const juce::ScopedLock sl (lock);
    connection->xreleaseUse();
}

bool XUDPClient::xsend (const juce::String& remoteAddress, const juce::String& localInterface, int remotePort,
                        int port, const void* data, int length, const char* failLine)
{
    // Refused before a connection is taken (none is made for it).
    if (! XUDPClientConnection::xcheckSize (length))
        return false;

    auto* connection = xgetConnection (remoteAddress, localInterface, remotePort, port);
    if (connection == nullptr)
    {
        XUtility::XwriteLog (1, failLine);
        return false;
    }

    // Runs without the client lock; the raised use count protects the pointer until
    // xreleaseConnection, after which it must not be touched.
    const bool sent = connection->XsendMessage (data, length);
    xreleaseConnection (connection);
    return sent;
}

bool XUDPClient::XsendMessage (const juce::String& remoteAddress, int remotePort, int port, const void* data, int length)
{
    return xsend (remoteAddress, {}, remotePort, port, data, length,
                  "XUDPClient->XsendMessage: Failed to get connection! Aborted!");
}

bool XUDPClient::XsendMessage (const juce::String& remoteAddress, int remotePort, const void* data, int length)
{
    return XsendMessage (remoteAddress, remotePort, localPort, data, length);
}

bool XUDPClient::XsendMessageToInterface (const juce::String& remoteAddress, const juce::String& localInterface,
                                          int remotePort, const void* data, int length)
{
    return xsend (remoteAddress, localInterface, remotePort, localPort, data, length,
                  "XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!");
}

void XUDPClient::timerCallback()
{
    const juce::ScopedLock sl (lock);

    // Keys are gathered first because removing entries while iterating would upset the iterator.
    juce::StringArray removed;
    for (juce::HashMap<juce::String, XUDPClientConnection*>::Iterator i (connections); i.next();)
        if (i.getValue()->xcheckIdle (maxIdle))
            removed.add (i.getKey());

    for (auto& key : removed)
    {
        // The shortcut holds a bare pointer, so it must be cleared before the connection it names
        // is deleted.
        if (connections[key] == recent.connection)
            recent = {};
        // The object is deleted while its key still finds it; removing the key first would lose
        // the pointer.
        delete connections[key];
        connections.remove (key);
    }
}

int XUDPClient::XgetNumConnections() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

bool XUDPClient::XisRunning() const
{
    const juce::ScopedLock sl (lock);
    return running;
}
