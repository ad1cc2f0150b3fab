/*
 * Connects a pool of framed reader connections to one client's listeners. Handing out a connection
 * starts its thread, and messages read there reach XgenericMessageHandler, which passes them on
 * under listenerLock. A retired connection is unhooked from the client before its thread is ended,
 * and XstopClient does the same for the whole pool.
 */
#include "net/XTCPFramedClient.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XThreadStop.h"

XTCPFramedClient::XTCPFramedClient (const char* name)
    : XTCPClientPool (name)
{
}

XTCPFramedClient::~XTCPFramedClient() = default;

juce::String XTCPFramedClient::xmakeKey (const juce::String& host, int port)
{
    return host + ":" + juce::String (port);
}

void XTCPFramedClient::XaddListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XTCPFramedClient::XremoveListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void XTCPFramedClient::XgenericMessageHandler (int context, const juce::String& host, int port,
                                               const juce::uint8* data, int length)
{
    // Held while the listeners run, so that a listener removed is never called
    // afterwards.
    const juce::ScopedLock sl (listenerLock);
    // The lock is re-entrant, so a listener may remove itself or others during its call. The
    // second check skips an index that the shortened list no longer has.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XgenericMessageHandler (context, host, port, data, length);
}

void XTCPFramedClient::xonConnectionHandedOut (XTCPClientConnectionBase* connection)
{
    auto* c = static_cast<XTCPFramedClientConnection*> (connection);
    // A connection can be handed out many times, but its thread must be started only while it is
    // not running.
    if (! c->isThreadRunning())
        c->startThread();
}

void XTCPFramedClient::xdisposeConnection (XTCPClientConnectionBase* base)
{
    auto* connection = static_cast<XTCPFramedClientConnection*> (base);
    connection->XremoveListener (this);
    connection->signalThreadShouldExit();
    // Wakes the thread from its pause between passes so that it sees the exit request at once.
    connection->notify();
    // The manager, when there is one, takes over the connection. Otherwise this call blocks for up
    // to 120000 ms and deletes only after the thread has ended.
    if (auto* cleanup = XNetworkThreadCleanupManager::getInstance())
        cleanup->XaddThread (connection);
    else if (XThreadStop::XstopBounded (*connection, XTHREAD_STOP_MS))
        delete connection;
}

void XTCPFramedClient::timerCallback()
{
    // A tick that comes while the client stops leaves its connections alone.
    const juce::ScopedLock sl (clientLock);
    if (running)
        XTCPClientPool::timerCallback();
}

void XTCPFramedClient::XstopClient()
{
    xstopReaderConnections ([] (XTCPClientConnectionBase* c) -> juce::Thread& { return *static_cast<XTCPFramedClientConnection*> (c); },
                            [this] (XTCPClientConnectionBase* c) { static_cast<XTCPFramedClientConnection*> (c)->XremoveListener (this); },
                            liveConnections, XTHREAD_STOP_MS);
}
