#pragma once
#include "core/Juce.h"
#include <atomic>
#include <memory>

// What every pooled outgoing TCP connection shares: one stream socket to one
// host and port, the idle and use counts the pool's tick reads, and the send
// with retries (3 attempts, each waiting at most 3000 ms for the socket to
// take the data, a reconnect after a lost connection). The request connection
// (XTCPClientConnection) and the reader connections of the device clients
// derive from it and differ in their log texts and in how replies are read.
//
// A connection in use (use count above 0) is never closed or removed by the
// tick; a connection once inactive only waits to be removed.
class XTCPClientConnectionBase
{
public:
    static constexpr int XCONNECT_TIMEOUT_MS = 3000;
    static constexpr int XSEND_WAIT_MS = 3000;
    static constexpr int XSEND_ATTEMPTS = 3;
    static constexpr int XIDLE_STEP_MS = 1000;

    virtual ~XTCPClientConnectionBase();

    // The send with retries, under the connection lock (false and log lines on
    // failure, after which the connection is inactive).
    bool XsendMessage (const void* data, int length);

    // The tick's test with the client's idle time-out (-1: never for idleness):
    // true when the connection is to be removed (an idle one is closed first).
    bool xcanBeRemoved (int idleTimeoutMs);
    // Clears active and closes and deletes the socket.
    void xcloseConnection();

    bool XisActive() const;
    void XsetCloseWhenIdle (bool close);
    void XclearActive();
    void xaddUse();
    void xreleaseUse();
    int XgetUseCount() const;
    int XgetIdleMs() const;
    const juce::String& XgetHost() const { return host; }
    int XgetPort() const { return port; }

protected:
    XTCPClientConnectionBase (const juce::String& host, int port);

    // Connects a new socket (3000 ms); logs the construction line and leaves
    // the connection inactive on failure. Derived constructors call it.
    void xconnect();

    // The class name at the head of the log lines, the target as the send's
    // lines write it, and the opening of the construction failure line.
    virtual juce::String xclassName() const = 0;
    virtual juce::String xlogTarget() const;
    virtual juce::String xconnectFailureLine() const;

    // True when the socket exists, is connected and the peer has not hung up.
    bool xisSocketConnected() const;
    int xhandle() const;

    const juce::String host;
    const int port;
    std::unique_ptr<juce::StreamingSocket> socket;    // under connectionLock
    int idle = 0;                                     // under connectionLock
    // Read without the connection lock, which a request may hold for long:
    // xgetConnection must not wait behind it while it holds the client lock.
    std::atomic<bool> active { false };               // changed under connectionLock
    std::atomic<bool> closeWhenIdle { true };
    mutable juce::CriticalSection connectionLock;     // serialises sending and reading
    mutable juce::CriticalSection useLock;            // the use count
    int useCount = 0;

    JUCE_DECLARE_NON_COPYABLE (XTCPClientConnectionBase)
};
