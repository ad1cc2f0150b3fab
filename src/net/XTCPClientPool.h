#pragma once
#include "core/Juce.h"
#include "net/XNetworkTimerListener.h"
#include <atomic>
#include <functional>

class XTCPClientConnectionBase;

// The pool every outgoing TCP client shares: one connection per key (host and
// port; the device clients add the device id), a connect that failed blocks
// its key for 30 network ticks, the tick removes connections that are inactive
// or idle past the time-out, and the stop waits for requests in progress.
//
// Connections are found by their whole key text (its hash only picks the
// bucket), so two keys never share a connection. Lock order: the client lock
// before a connection's use-count lock and before its connection lock; a
// connection's lock is never held while the client lock is taken.
class XTCPClientPool : public XNetworkTimerListener
{
public:
    static constexpr int XDEFAULT_IDLE_TIMEOUT_MS = 2000;
    static constexpr int XFAILED_HOST_TICKS = 30;
    static constexpr int XSTOP_WAIT_STEP_MS = 1000;

    ~XTCPClientPool() override;

    // Registers with the network timer manager and starts taking requests.
    void XstartClient();
    // Unregisters, refuses new requests, waits (1000 ms steps on XClock) until
    // no connection is in use, then disposes of every connection.
    void XstopClient();

    // -1: connections are never closed for idleness (only failures end them).
    void XsetIdleTimeout (int milliseconds);
    int XgetIdleTimeout() const;

    // Marks every pooled connection inactive under the client lock: sends
    // find none until the next tick retires them, then connect afresh.
    void XdeactivateAllConnections();

    // Hands a connection from xgetConnection back.
    void xreleaseConnection (XTCPClientConnectionBase* connection);

    // The tick: removes what xcanBeRemoved allows, counts blocked keys down.
    void timerCallback() override;

    int XgetNumConnections() const;
    bool XisKeyBlocked (const juce::String& key) const;
    bool XisRunning() const;

protected:
    explicit XTCPClientPool (const char* className);

    // A pooled connection for the key, made with the factory when there is
    // none and the key is not blocked; its use count raised and close-when-idle
    // set. Null (and the not-running line) when stopped, when blocked, when the
    // new connection could not connect (the key is then blocked) or when the
    // pooled one is inactive. Created tells whether it was made now.
    XTCPClientConnectionBase* xgetPooledConnection (const juce::String& key, bool closeWhenIdle, bool create,
                                                    const std::function<XTCPClientConnectionBase*()>& make,
                                                    bool* created = nullptr);

    // Ends a connection taken out of the pool (deleted here; the reader
    // connections go to the thread clean-up manager instead).
    virtual void xdisposeConnection (XTCPClientConnectionBase* connection);

    // Called under the client lock for every connection xgetPooledConnection
    // hands out (the reader connections start their thread here).
    virtual void xonConnectionHandedOut (XTCPClientConnectionBase*) {}

    // The stop of a client whose pooled connections are reader threads:
    // unregisters, refuses new requests, tells every thread to end, stops each
    // (bounded by threadStopMs) and waits in XSTOP_WAIT_STEP_MS steps until
    // none is in use; then each connection leaves the client (detach) and is
    // deleted, or handed to the thread clean-up manager when its thread still
    // runs. Last, it waits a while for connections retired earlier (counted
    // in liveConnections) and logs when some are still ending.
    void xstopReaderConnections (const std::function<juce::Thread& (XTCPClientConnectionBase*)>& threadOf,
                                 const std::function<void (XTCPClientConnectionBase*)>& detach,
                                 const std::atomic<int>& liveConnections, int threadStopMs);

    const juce::String className;
    mutable juce::CriticalSection clientLock;          // both maps, running, use-count changes through the client
    juce::HashMap<juce::String, XTCPClientConnectionBase*> connections { 101 };
    juce::HashMap<juce::String, int> failedHosts { 101 };
    int idleTimeout = XDEFAULT_IDLE_TIMEOUT_MS;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (XTCPClientPool)
};
