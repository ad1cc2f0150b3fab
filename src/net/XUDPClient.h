#pragma once
#include "core/Juce.h"
#include "net/XNetworkTimerListener.h"

class XUDPClientConnection;

// Sends datagrams through pooled per-destination sockets. A connection is made
// on the first send to its key (remote address, local interface, remote port,
// local port), reused while busy or recently used, and closed by the network
// tick on the third tick after its last send. Any thread may send; the client
// only sends, answers arrive at the owners' UDP servers.
//
//     XUDPClient client;           // local port 0: the system chooses
//     client.XstartClient();
//     client.XsendMessage ("192.168.1.20", 19153, data, size);
//     client.XstopClient();        // waits for sends in progress
//
// Connections are found by their whole key text (its hash only picks the
// bucket), so two keys never share a connection.
class XUDPClient : public XNetworkTimerListener
{
public:
    static constexpr int XMAX_IDLE_MS = 2000;
    static constexpr int XSTOP_WAIT_STEP_MS = 1000;

    explicit XUDPClient (int localPort = 0);
    // Frees the map; the owner has called XstopClient.
    ~XUDPClient() override;

    // Registers with the network timer manager and starts taking sends.
    void XstartClient();
    // Unregisters, refuses new sends, waits (1000 ms steps on XClock) until no
    // connection is in use, then deletes every connection.
    void XstopClient();

    bool XsendMessage (const juce::String& remoteAddress, int remotePort, int localPort, const void* data, int length);
    bool XsendMessage (const juce::String& remoteAddress, int remotePort, const void* data, int length);
    // Through the local interface with that address (the all-interfaces broadcasts).
    bool XsendMessageToInterface (const juce::String& remoteAddress, const juce::String& localInterface,
                                  int remotePort, const void* data, int length);

    // The connection reaper (network tick).
    void timerCallback() override;

    // Internal, public for tests: a connection with its use count raised, or
    // null; xreleaseConnection lowers the count again.
    XUDPClientConnection* xgetConnection (const juce::String& remoteAddress, const juce::String& localInterface,
                                          int remotePort, int localPort);
    void xreleaseConnection (XUDPClientConnection* connection);

    static juce::String xmakeKey (const juce::String& remoteAddress, const juce::String& localInterface,
                                  int remotePort, int localPort);

    int XgetNumConnections() const;
    bool XisRunning() const;

private:
    bool xsend (const juce::String& remoteAddress, const juce::String& localInterface, int remotePort,
                int localPort, const void* data, int length, const char* failLine);

    // The connection of the key looked up last, with that key's parts: a run
    // of sends to one destination neither builds nor hashes a key text. It is
    // forgotten whenever a connection leaves the map.
    struct RecentKey
    {
        XUDPClientConnection* connection = nullptr;
        juce::String remoteAddress, localInterface;
        int remotePort = 0, localPort = 0;
    };

    mutable juce::CriticalSection lock;                              // the map, the recent key and running
    juce::HashMap<juce::String, XUDPClientConnection*> connections { 101 };
    RecentKey recent;
    const int maxIdle = XMAX_IDLE_MS;
    bool running = false;
    const int localPort;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPClient)
};
