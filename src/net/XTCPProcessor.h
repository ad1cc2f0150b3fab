#pragma once
#include "core/Juce.h"
#include "net/XHandlerGate.h"
#include "net/XServerProcessListener.h"
#include <atomic>
#include <memory>

class XTCPStreamFramer;

// One accepted connection of an XTCPServer, served on a thread of its own
// ("TCP Processor Thread"). Each subclass cuts the byte stream into messages
// with its XTCPStreamFramer; every message goes with a reply buffer to the
// server (the process listener), and a reply that the owner filled in is
// written back on the same connection.
//
// The processor ends when its connection closes, when it is stopped, or when
// a peer sends a message longer than the framer's maximum (the connection is
// then closed with a level-1 line). The server's reaper removes an ended
// processor on its next tick.
//
// A processor retired to the clean-up manager may outlive its server: it calls
// the server only through the server's gate.
//
// Locks: the lock guards the flags, the idle time and sends (the owner's sends
// and the reply writes), so the two never interleave on the wire. Lock order:
// the server's lock, then a processor's lock.
class XTCPProcessor : public juce::Thread
{
public:
    static constexpr int XREAD_WAIT_MS = 20;
    static constexpr int XSEND_WAIT_MS = 3000;
    static constexpr int XIDLE_STEP_MS = 1000;

    // Takes ownership of the accepted socket. The port is the server's (an
    // accepted socket of a listener bound to port 0 reports 0).
    XTCPProcessor (juce::StreamingSocket* connection, XServerProcessListener* server, int port,
                   XHandlerGatePtr gate = std::make_shared<XHandlerGate>());
    // The thread has ended before; closes the connection.
    ~XTCPProcessor() override;

    // Sends the whole block; false when the connection is missing or gone, or
    // the socket did not take the data within 3000 ms.
    bool XsendMessage (const void* data, int length);

    // Asks the run loop to end and wakes it.
    void XstopProcessor();

    // The reaper's test with the server's idle limit: true when the processor
    // is to be removed (its loop ended or it was stopped now for idleness).
    bool xcheckIdle (int idleLimitMs);

    // Set by the accept loop once the thread was started: the reaper leaves a
    // processor alone before that.
    void xmarkLaunched();

    int XgetConnectionID() const { return connectionID.load(); }
    void XsetConnectionID (int id) { connectionID = id; }
    int XgetPort() const { return port; }
    bool XisStopRequested() const { return stopRequested.load(); }
    bool XisBusy() const;
    int XgetIdleMs() const;
    // Capacities of the loop's buffers now (0 before the loop runs).
    int XgetInputCapacity() const { return inputCapacity.load(); }
    int XgetReplyCapacity() const { return replyCapacity.load(); }

protected:
    // The frame of every processor's loop: reads with 20 ms waits, hands each
    // message of the framer to the server and writes the reply back. Log lines
    // begin with the class name.
    void xrunFramedLoop (XTCPStreamFramer& framer, const juce::String& className);

private:
    bool xisConnected() const;
    int xhandle() const;
    bool xsendLocked (const void* data, int length);
    // One read into the framer: bytes read, 0 for nothing, -1 when the peer is gone.
    int xread (XTCPStreamFramer& framer);
    void xhandleMessage (XTCPStreamFramer& framer, const juce::String& className);
    void xcloseForTooLong (XTCPStreamFramer& framer, const juce::String& className);

    std::unique_ptr<juce::StreamingSocket> connection;
    const int port;
    std::atomic<int> connectionID { -1 };
    std::atomic<bool> stopRequested { true };
    std::atomic<bool> peerGone { false };
    bool busy = false;              // under lock
    int idle = 0;                   // under lock
    bool launched = false;          // under lock
    mutable juce::CriticalSection lock;
    XServerProcessListener* const server;
    const XHandlerGatePtr gate;
    std::atomic<int> inputCapacity { 0 };
    std::atomic<int> replyCapacity { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPProcessor)
};

// Processor type 1: current-family text frames (ESC ... CR).
class XTCPDorvanProcessor : public XTCPProcessor
{
public:
    using XTCPProcessor::XTCPProcessor;
    void run() override;
};

// Processor type 4: each read of up to 1024 bytes is a message.
class XTCPControllerProcessor : public XTCPProcessor
{
public:
    using XTCPProcessor::XTCPProcessor;
    void run() override;
};

// Every type but 1, 4 and 5: older-family binary frames.
class XTCPHalvorinProcessor : public XTCPProcessor
{
public:
    using XTCPProcessor::XTCPProcessor;
    void run() override;
};
