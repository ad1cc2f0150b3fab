#include "net/XTCPFramedClient.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XThreadStop.h"

namespace
{
    // Connections retired to the clean-up manager end within a few passes;
    // the stop waits for them (bounded).
    constexpr int kRetiredWaitMs = 20000;
}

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
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XgenericMessageHandler (context, host, port, data, length);
}

void XTCPFramedClient::xonConnectionHandedOut (XTCPClientConnectionBase* connection)
{
    auto* c = static_cast<XTCPFramedClientConnection*> (connection);
    if (! c->isThreadRunning())
        c->startThread();
}

void XTCPFramedClient::xdisposeConnection (XTCPClientConnectionBase* base)
{
    auto* connection = static_cast<XTCPFramedClientConnection*> (base);
    connection->XremoveListener (this);
    connection->signalThreadShouldExit();
    connection->notify();
    if (auto* cleanup = XNetworkThreadCleanupManager::getInstance())
        cleanup->XaddThread (connection);
    else if (XThreadStop::XstopBounded (*connection, XTHREAD_STOP_MS))
        delete connection;
}

void XTCPFramedClient::XdeactivateAllConnections()
{
    const juce::ScopedLock sl (clientLock);
    for (juce::HashMap<juce::String, XTCPClientConnectionBase*>::Iterator i (connections); i.next();)
        i.getValue()->XclearActive();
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
    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XremoveTimerListener (this);

    juce::Array<XTCPFramedClientConnection*> pooled;
    {
        const juce::ScopedLock sl (clientLock);
        running = false;
        for (juce::HashMap<juce::String, XTCPClientConnectionBase*>::Iterator i (connections); i.next();)
            pooled.add (static_cast<XTCPFramedClientConnection*> (i.getValue()));
    }

    // Nothing else removes connections now (not running, the tick skips), so
    // the threads are stopped without the client lock: a listener running on
    // one of them may still take this client's lock.
    for (auto* c : pooled)
    {
        c->signalThreadShouldExit();
        c->notify();
    }

    for (;;)
    {
        bool inUse = false;
        for (auto* c : pooled)
        {
            XThreadStop::XstopBounded (*c, XTHREAD_STOP_MS);
            inUse = inUse || c->XgetUseCount() > 0;
        }
        if (! inUse)
            break;
        XClock::XsleepMs (XSTOP_WAIT_STEP_MS);
    }

    {
        const juce::ScopedLock sl (clientLock);
        for (auto* c : pooled)
        {
            c->XremoveListener (this);
            if (c->isThreadRunning())
            {
                if (auto* cleanup = XNetworkThreadCleanupManager::getInstance())
                    cleanup->XaddThread (c);
            }
            else
            {
                delete c;
            }
        }
        connections.clear();
    }

    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) kRetiredWaitMs;
    while (liveConnections.load() > 0 && juce::Time::getMillisecondCounter() < until)
        juce::Thread::sleep (2);
    if (liveConnections.load() > 0)
        XUtility::XwriteLogString (1, className + "->XstopClient: Connection threads still ending after the stop");
}
