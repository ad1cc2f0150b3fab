#pragma once
#include "net/XGenericProtocolListener.h"
#include "net/XTCPClientPool.h"
#include "net/XTCPFramedClientConnection.h"
#include <atomic>

// What the generic-protocol and controller clients share: a pool of reader
// connections keyed by host and port, whose messages come to this client and
// go on to its listeners (last registered first), and the stop that ends
// every connection thread.
class XTCPFramedClient : public XGenericProtocolListener,
                         public XTCPClientPool
{
public:
    static constexpr int XTHREAD_STOP_MS = 120000;

    ~XTCPFramedClient() override;

    // Unregisters, refuses new requests, stops every connection's thread, waits
    // (1000 ms steps) for the requests in progress and deletes every connection.
    void XstopClient();

    void XaddListener (XGenericProtocolListener* listener);
    void XremoveListener (XGenericProtocolListener* listener);

    // Passes a delivered message on to the listeners, last registered first.
    void XgenericMessageHandler (int context, const juce::String& host, int port,
                                 const juce::uint8* data, int length) override;

    void timerCallback() override;

    // Connection objects not yet deleted, in the pool or retired.
    int XgetNumLiveConnections() const { return liveConnections.load(); }

    static juce::String xmakeKey (const juce::String& host, int port);

protected:
    explicit XTCPFramedClient (const char* className);

    void xdisposeConnection (XTCPClientConnectionBase* connection) override;
    void xonConnectionHandedOut (XTCPClientConnectionBase* connection) override;

    std::atomic<int> liveConnections { 0 };

private:
    juce::CriticalSection listenerLock;
    juce::Array<XGenericProtocolListener*> listeners;
};
