#pragma once
#include "core/Juce.h"
#include "net/XHandlerGate.h"
#include "net/XMessageFilterListener.h"
#include "net/XNetworkTimerListener.h"
#include "net/XServerListener.h"
#include "net/XServerProcessListener.h"
#include <atomic>
#include <memory>

class XUDPProcessor;
class XUDPReader;
struct XUDPProcessorFreed;

// The base of every UDP server: one datagram socket bound to a local port with
// a large receive buffer, a reader thread (XUDPReader) that only takes the
// datagrams off the socket into a bounded queue, a receive loop on the server's
// own thread ("UDP Server Thread :" and the port; each protocol server supplies
// the loop) that frames them from the queue, and a pool of XUDPProcessor
// threads that run the owner's handlers, so that a slow handler never holds up
// receiving.
//
// Owner's sequence:
//
//     bool bound = false;
//     auto server = std::make_unique<SomeUDPServer> (19153, bound, "127.0.0.1");
//     if (bound) { server->XaddServerListener (this); server->startThread(); }
//     ...
//     server->XstopServer();                            // retires the pool, ends the loop
//     XThreadStop::XstopBounded (*server, 120000);      // then delete the server
//
// Each message goes to the oldest idle processor, or to a new one when every
// processor is busy, up to XMAX_PROCESSORS. While the loop runs, a message that
// finds the pool full and busy waits for the first processor to finish (the
// reader goes on queueing meanwhile, and drops only when the queue is full);
// dispatched when the loop is not running (stopping, or by hand) it is dropped
// and counted (one log line a second at most). Idle processors are retired on
// the network tick after more than 10000 ms.
//
// Listeners and filters are registered before the thread starts and read
// without a lock afterwards; listeners are called from the last registered to
// the first, on the processor threads, several at once.
class XUDPServer : public juce::Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    static constexpr int XMAX_SEND_SIZE = 2048;
    static constexpr int XSEND_WAIT_MS = 3000;
    static constexpr int XRECEIVE_WAIT_MS = 20;
    static constexpr int XMAX_PROCESSORS = 32;
    static constexpr int XDROP_LOG_INTERVAL_MS = 1000;

    // Binds to the port (0: the system chooses; XgetPort reports it) on the
    // given local address ("" for every interface), with address reuse, and
    // asks for a receive buffer of XSocketWait::XRECEIVE_BUFFER_BYTES. The out
    // flag tells whether that worked; the object exists either way.
    XUDPServer (int port, bool& bound, const juce::String& bindAddress = {});
    // The owner has ended the thread before (a derived class stops it in its own
    // destructor). Waits for a handler call still in progress on a retired
    // processor, so that no processor calls into a deleted server.
    ~XUDPServer() override;

    int XgetPort() const { return port; }
    bool XisBound() const { return socket != nullptr; }

    void XaddServerListener (XServerListener* listener);
    void XremoveServerListener (XServerListener* listener);
    void XaddMessageFilterListener (XMessageFilterListener* filter);
    void XremoveMessageFilterListener (XMessageFilterListener* filter);
    void XenableMessageFiltering();

    // Sends the bytes from the server's own socket, so the peer answers to the
    // server's port. At most 2048 bytes; false (and a log line) on failure.
    bool XsendMessage (const juce::String& address, int remotePort, const void* data, int length);

    // Retires the pool and asks the receive loop to end; does not wait.
    void XstopServer();

    // XServerProcessListener
    void XincomingTCPMessageHandler (int connectionId, juce::MemoryBlock& data, int length,
                                     juce::MemoryBlock& reply, int& replyLength, bool& handled) override;
    void XincomingUDPMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;

    // XNetworkTimerListener: the pool reaper.
    void timerCallback() override;

    // A snapshot of the pool, oldest first.
    struct XProcessorState
    {
        bool busy = false;
        int idleMs = 0;
        size_t bufferSize = 0;
    };
    juce::Array<XProcessorState> XgetProcessorStates() const;
    int XgetNumProcessors() const;
    // Messages dropped because the pool was full and busy while the loop was
    // not running, since construction.
    int XgetNumDropped() const;

    // The receive buffer the system granted the socket (read back; 0 without
    // a socket).
    int XgetReceiveBufferSize() const { return receiveBufferSize; }
    // The reader's receive queue: its capacity in datagrams (a test makes it
    // small; set before the thread starts), the datagrams waiting in it, the
    // datagrams taken off the socket and those dropped because it was full.
    void XsetReceiveQueueCapacity (int datagrams);
    int XgetReceiveQueueCapacity() const;
    int XgetNumQueued() const;
    juce::int64 XgetNumReceived() const;
    juce::int64 XgetNumQueueDropped() const;

protected:
    // Hands the message to a processor (server thread); with the pool full and
    // busy it waits for a processor while the loop runs. False when it was
    // dropped (pool full and busy, loop not running).
    virtual bool xdispatchMessage (const void* data, int length);

    // Receive-loop helpers for the protocol servers. xbeginReceiveLoop logs
    // "<className>->run: Not able to run UDP Server Thread on port <p>" and
    // returns false when there is no socket; otherwise it clears the stop
    // request, starts the reader and, when asked, registers with the network
    // timer manager. xendReceiveLoop undoes both.
    bool xbeginReceiveLoop (const char* className, bool registerWithTimer = true);
    void xendReceiveLoop();
    bool xkeepReceiving() const { return ! threadShouldExit() && ! stopRequested.load(); }
    // True when filtering is on and the filters, asked from the last registered
    // to the first with one shared drop flag, left it set.
    bool xisFilteredOut (const void* data, int length) const;
    juce::DatagramSocket* xgetSocket() const { return socket.get(); }

    // The loops' receive primitives, on the reader's queue: a readiness wait
    // (1 a datagram is there, 0 timed out, -1 the socket's wait failed) and one
    // datagram read of at most maxBytes (0 or less: nothing, also for a failed
    // socket read or a longer datagram, which is lost).
    int xwaitReadable (int timeoutMs) const;
    int xreadDatagram (void* buffer, int maxBytes) const;

    // The send with its log lines, each beginning with the class name: the
    // size line, the failed-write or exception line and, when asked, the
    // closing "Error sending to UDP port" line after either.
    bool xsendLogged (const char* className, const juce::String& address, int remotePort, const void* data,
                      int length, bool closingLine);

private:
    struct BoundSocket
    {
        std::unique_ptr<juce::DatagramSocket> socket;
        int port = 0;
        int receiveBufferSize = 0;
    };
    static BoundSocket xbindSocket (int port, const juce::String& bindAddress);
    XUDPServer (BoundSocket bound, int requestedPort, bool& ok);

    static void xforward (const juce::Array<XServerListener*>& listeners, juce::MemoryBlock& data, int length, bool& handled);
    bool xsendFromSocket (const juce::String& address, int remotePort, const void* data, int length, int& lastResult);
    bool xstopReader();
    void xnoteDropLocked();
    void xflushDropLogLocked();

    const int port;
    std::unique_ptr<juce::DatagramSocket> socket;
    const int receiveBufferSize;
    std::unique_ptr<XUDPReader> reader;            // made with the socket; its thread runs with the loop
    std::atomic<bool> stopRequested { true };
    bool filteringEnabled = false;
    juce::Array<XMessageFilterListener*> messageFilters;
    mutable juce::CriticalSection lock;            // the pool, the retired flag and the drop counts
    juce::Array<XUDPProcessor*> processors;        // oldest first, owned until retired
    bool poolRetired = false;
    int droppedTotal = 0;
    int droppedSinceLog = 0;
    juce::int64 lastDropLogMs = 0;
    bool dropLogged = false;
    // Shared with the processors' handler, which must not touch the server
    // object (a derived part may be going while a retired processor still runs).
    const std::shared_ptr<juce::Array<XServerListener*>> listeners;
    juce::CriticalSection sendLock;                // one XsendMessage at a time
    bool timerRegistered = false;                  // server thread only
    const XHandlerGatePtr gate;
    // Set by a processor when it finishes a message while the dispatch waits on it.
    const std::shared_ptr<XUDPProcessorFreed> processorFreed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPServer)
};
