/*
 * Shares connections between callers by key: xgetPooledConnection finds or makes one and raises
 * its use count, and xreleaseConnection lowers it again. Between the two calls the timer tick
 * leaves the connection alone; afterwards it may delete it once it is inactive or idle too long.
 * Keys whose connect failed are kept in a second map that the tick counts down. clientLock guards
 * both maps and the running flag, and the stops release it while they wait, so that callers can
 * still hand their connections back.
 */
#include "net/XTCPClientPool.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XThreadStop.h"
#include "net/XTCPClientConnectionBase.h"

XTCPClientPool::XTCPClientPool (const char* name)
    : className (name)
{
}

XTCPClientPool::~XTCPClientPool()
{
    // XstopClient has emptied the pool.
    jassert (connections.size() == 0);
}

void XTCPClientPool::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XaddTimerListener (this);

    const juce::ScopedLock sl (clientLock);
    running = true;
}

void XTCPClientPool::XstopClient()
{
    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XremoveTimerListener (this);

    {
        const juce::ScopedLock sl (clientLock);
        running = false;
    }

    // Loops without an upper limit until every use count is 0, so a connection that is not
    // released keeps the stop waiting. The lock is dropped before each sleep because
    // xreleaseConnection needs it.
    for (;;)
    {
        {
            const juce::ScopedLock sl (clientLock);
            bool inUse = false;
            for (juce::HashMap<juce::String, XTCPClientConnectionBase*>::Iterator i (connections); i.next();)
                inUse = inUse || i.getValue()->XgetUseCount() > 0;

            if (! inUse)
            {
                // Disposing does not change the map, so the iterator stays valid; the pointers
                // left behind are cleared right after, under the same lock.
                for (juce::HashMap<juce::String, XTCPClientConnectionBase*>::Iterator i (connections); i.next();)
                    xdisposeConnection (i.getValue());
                connections.clear();
                return;
            }
        }
        XClock::XsleepMs (XSTOP_WAIT_STEP_MS);
    }
}

namespace
{
    // How long a stop waits for connections retired before it.
    constexpr int kRetiredWaitMs = 20000;
}

void XTCPClientPool::xstopReaderConnections (const std::function<juce::Thread& (XTCPClientConnectionBase*)>& threadOf,
                                             const std::function<void (XTCPClientConnectionBase*)>& detach,
                                             const std::atomic<int>& liveConnections, int threadStopMs)
{
    if (auto* timer = XNetworkTimerManager::getInstance())
        timer->XremoveTimerListener (this);

    // A copy of the pointers lets the waits below run without clientLock. It stays valid only as
    // long as nobody else deletes a pooled connection during the stop.
    juce::Array<XTCPClientConnectionBase*> pooled;
    {
        const juce::ScopedLock sl (clientLock);
        running = false;
        for (juce::HashMap<juce::String, XTCPClientConnectionBase*>::Iterator i (connections); i.next();)
            pooled.add (i.getValue());
    }

    // Nothing else removes connections now (not running, the tick skips), so
    // the threads are stopped without the client lock: a listener running on
    // one of them may still take this client's lock.
    for (auto* c : pooled)
    {
        // All threads are told to end before the first one is waited for, so they wind down side
        // by side instead of one after another. notify wakes a thread that sits in a wait, so it
        // sees the exit flag early.
        auto& thread = threadOf (c);
        thread.signalThreadShouldExit();
        thread.notify();
    }

    for (;;)
    {
        bool inUse = false;
        for (auto* c : pooled)
        {
            // The wait for each thread is bounded, so one may still be running afterwards; only
            // the use counts decide whether another round is needed.
            XThreadStop::XstopBounded (threadOf (c), threadStopMs);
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
            // Detached before being deleted or handed over, so a thread that outlives the stop no
            // longer has this client attached.
            detach (c);
            auto& thread = threadOf (c);
            // A connection whose thread still runs must not be deleted here, since the thread
            // would go on using freed memory. Without a clean-up manager it is left undeleted.
            if (thread.isThreadRunning())
            {
                if (auto* cleanup = XNetworkThreadCleanupManager::getInstance())
                    cleanup->XaddThread (&thread);
            }
            else
            {
                delete c;
            }
        }
        connections.clear();
    }

    // Connections retired before this stop are no longer in the map, so only the counter tells of
    // them. The wait ends after 20000 ms even if some remain.
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) kRetiredWaitMs;
    while (liveConnections.load() > 0 && juce::Time::getMillisecondCounter() < until)
        juce::Thread::sleep (2);
    if (liveConnections.load() > 0)
        XUtility::XwriteLogString (1, className + "->XstopClient: Connection threads still ending after the stop");
}

void XTCPClientPool::XsetIdleTimeout (int milliseconds)
{
    const juce::ScopedLock sl (clientLock);
    idleTimeout = milliseconds;
}

int XTCPClientPool::XgetIdleTimeout() const
{
    const juce::ScopedLock sl (clientLock);
    return idleTimeout;
}

// Runs wholly under clientLock, which keeps the tick from deleting the connection between the
// lookup and the raised use count, and keeps two callers from making the same key twice. A
// non-null result must be given back with xreleaseConnection.
XTCPClientConnectionBase* XTCPClientPool::xgetPooledConnection (const juce::String& key, bool closeWhenIdle, bool create,
                                                                const std::function<XTCPClientConnectionBase*()>& make,
                                                                bool* created)
{
    if (created != nullptr)
        *created = false;

    const juce::ScopedLock sl (clientLock);

    if (! running)
    {
        XUtility::XwriteLogString (2, className + "->xgetConnection: TCP client service NOT running or exiting!");
        return nullptr;
    }

    // A missing key gives a null pointer and adds nothing to the map.
    auto* connection = connections[key];
    if (connection == nullptr)
    {
        if (failedHosts.contains (key) || ! create)
            return nullptr;

        // The connect (up to 3000 ms) runs under the client lock.
        connection = make();
        if (created != nullptr)
            *created = true;

        // A connection that failed to connect does not enter the map: its key is blocked, and the
        // object is disposed of at once.
        if (! connection->XisActive())
        {
            if (! failedHosts.contains (key))
                failedHosts.set (key, XFAILED_HOST_TICKS);
            xdisposeConnection (connection);
            return nullptr;
        }
        connections.set (key, connection);
    }

    // An inactive pooled connection is not replaced here. It stays until a tick finds it unused
    // and removes it, and a later call then connects again.
    if (! connection->XisActive())
        return nullptr;

    connection->xaddUse();
    // The latest caller's choice replaces the earlier one for everybody sharing this connection.
    connection->XsetCloseWhenIdle (closeWhenIdle);
    xonConnectionHandedOut (connection);
    return connection;
}

void XTCPClientPool::XdeactivateAllConnections()
{
    const juce::ScopedLock sl (clientLock);
    for (juce::HashMap<juce::String, XTCPClientConnectionBase*>::Iterator i (connections); i.next();)
        i.getValue()->XclearActive();
}

// Accepts null. After this call the pointer must not be used, because the next tick may delete the
// connection.
void XTCPClientPool::xreleaseConnection (XTCPClientConnectionBase* connection)
{
    const juce::ScopedLock sl (clientLock);
    if (connection != nullptr)
        connection->xreleaseUse();
}

void XTCPClientPool::xdisposeConnection (XTCPClientConnectionBase* connection)
{
    delete connection;
}

void XTCPClientPool::timerCallback()
{
    const juce::ScopedLock sl (clientLock);

    // Keys are collected first and removed afterwards, since the map must not change under its
    // iterator.
    juce::StringArray removed;
    for (juce::HashMap<juce::String, XTCPClientConnectionBase*>::Iterator i (connections); i.next();)
        if (i.getValue()->xcanBeRemoved (idleTimeout))
            removed.add (i.getKey());

    for (auto& key : removed)
    {
        auto* connection = connections[key];
        connections.remove (key);
        xdisposeConnection (connection);
    }

    // A new entry starts at 30 and loses 1 per tick, so it stands at 1 after 29 ticks and is
    // removed by the 30th, which frees the key for another connect.
    juce::StringArray lowered, expired;
    for (juce::HashMap<juce::String, int>::Iterator i (failedHosts); i.next();)
        (i.getValue() >= 2 ? lowered : expired).add (i.getKey());
    for (auto& key : lowered)
        failedHosts.set (key, failedHosts[key] - 1);
    for (auto& key : expired)
        failedHosts.remove (key);
}

int XTCPClientPool::XgetNumConnections() const
{
    const juce::ScopedLock sl (clientLock);
    return connections.size();
}

bool XTCPClientPool::XisKeyBlocked (const juce::String& key) const
{
    const juce::ScopedLock sl (clientLock);
    return failedHosts.contains (key);
}

bool XTCPClientPool::XisRunning() const
{
    const juce::ScopedLock sl (clientLock);
    return running;
}
