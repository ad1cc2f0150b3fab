#pragma once
#include "net/XDorvanProtocolListener.h"
#include "net/XTCPClientPool.h"
#include "net/XTCPDorvanClientConnection.h"
#include <atomic>

// The current family's text protocol over TCP: a pool of XTCPDorvanClientConnection
// threads, one per device id, host and port. A synchronous client's requests
// wait for the next frame as their reply; an asynchronous client's connections
// hand every frame to the listeners and refuse requests. Every connection sends
// the keep-alive given at start at once and every 5000 ms.
//
//     XTCPDorvanClient control;
//     control.XstartClient (false, keepAlive, keepAliveLength);
//     juce::MemoryBlock reply;
//     int length = 0;
//     if (control.XsendMessageAndGetReply (id, "10.0.0.5", port, frame, frameLength, reply, length) > 0) ...
//     control.XstopClient();
//
// A reply in which the device says it is busy ("Error" with "/Int/Error":"10")
// makes the request sleep 5000 ms (XClock) and send once more.
//
// Lock order (besides the pool's: client lock before a connection's locks):
//   connection lock -> this client's listener lock -> the listeners' locks.
// Keep-alive replies of a request connection reach the listeners while the
// connection's lock is held, and the Dorvan service then takes the update
// client's lock to open an update connection. So no code may take a request
// connection's lock (or its client's lock) while holding the update client's
// lock or the service's locks. A connection's own listener list is never held
// while it calls out, and the tick only flags a retired connection, so the
// tick's client lock never waits for a connection thread.
class XTCPDorvanClient : public XDorvanProtocolListener,
                         public XTCPClientPool
{
public:
    static constexpr int XREPLY_TIMEOUT_MS = 55000;
    static constexpr int XBUSY_WAIT_MS = 5000;
    static constexpr int XBUSY_ERROR = 10;
    static constexpr int XTHREAD_STOP_MS = 120000;

    XTCPDorvanClient();
    ~XTCPDorvanClient() override;

    // Registers with the tick and starts taking requests. The keep-alive bytes
    // are not copied and must outlive the client.
    void XstartClient (bool asynchronous, const void* keepAlive, int keepAliveLength);
    // Unregisters, refuses new requests, stops every connection's thread, waits
    // for the requests in progress and deletes every connection.
    void XstopClient();

    // The counted silence a request waits for its reply (default 55000 ms).
    void XsetReplyTimeout (int milliseconds);
    // The longest frame a connection takes (default 64 MiB); for new connections.
    void XsetMaxFrameBytes (int bytes);

    void XaddListener (XDorvanProtocolListener* listener);
    void XremoveListener (XDorvanProtocolListener* listener);

    // A connection with its use count raised (hand it back with xreleaseConnection)
    // and its thread started, or null. Created tells whether this call made it.
    XTCPDorvanClientConnection* xgetConnection (juce::int64 deviceID, const juce::String& host, int port,
                                                bool closeWhenIdle, bool create, bool* created = nullptr);

    bool XsendMessage (juce::int64 deviceID, const juce::String& host, int port, bool closeWhenIdle,
                       const void* data, int length);

    // The reply's length with the frame at the start of the block, or -1.
    int XsendMessageAndGetReply (juce::int64 deviceID, const juce::String& host, int port,
                                 const void* message, int messageLength, juce::MemoryBlock& reply, int& replyLength);

    // Sends only when this call opened the connection; true without sending
    // when it was open already.
    bool XsendStartupMessage (juce::int64 deviceID, const juce::String& host, int port, const void* data, int length);

    // True when running and a connection for the key exists; never creates one.
    bool XlookupConnection (juce::int64 deviceID, const juce::String& host, int port);

    // The next tick retires the connection(s).
    void XdeactivateConnection (juce::int64 deviceID, const juce::String& host, int port);

    // Passes a delivered frame on to the listeners, last registered first.
    void XdorvanMessageHandler (juce::int64 deviceID, const juce::String& host, int port,
                                juce::MemoryBlock& frame, int length) override;

    void timerCallback() override;

    // Connection objects not yet deleted, in the pool or retired.
    int XgetNumLiveConnections() const { return liveConnections.load(); }

    static juce::String xmakeKey (juce::int64 deviceID, const juce::String& host, int port);
    // Whether a reply says the device is busy (logs an unreadable value).
    static bool xisBusyReply (const void* frame, int length);

protected:
    void xdisposeConnection (XTCPClientConnectionBase* connection) override;
    void xonConnectionHandedOut (XTCPClientConnectionBase* connection) override;

private:
    bool asynchronous = false;
    const void* keepAlive = nullptr;
    int keepAliveLength = 0;
    std::atomic<int> replyTimeoutMs { XREPLY_TIMEOUT_MS };
    std::atomic<int> maxFrameBytes { XTCPDorvanClientConnection::XMAX_FRAME_BYTES };
    std::atomic<int> liveConnections { 0 };

    juce::CriticalSection listenerLock;
    juce::Array<XDorvanProtocolListener*> listeners;
};
