#pragma once
#include "core/Juce.h"
#include "net/XServerListener.h"
#include <atomic>
#include <memory>

class XHalvorinDeviceID;
class XKovraDeviceServiceListener;
class XUDPClient;
class XUDPKovraServer;

// The process-wide service of the serial-to-Ethernet adapters ("Kovra Network
// Service"): a UDP client that sends from port 1500, a UDP server on port 1500
// that receives the adapters' answers, a discovery timer and the listener list
// (the adapter proxy manager).
//
// This is the part the console starts and stops:
//
//     service->XprepareNetwork();                   // the UDP client
//     service->XsetStopFlag (false);
//     service->XsetDiscoveryTimer (10000);          // the first pass discovers at once
//     if (service->XcreateServer())                 // replaces any old server
//         service->XsetSystemDevice (identity);
//     service->startThread();
//     ...
//     service->XgetServer()->XstopServer(); XThreadStop::XstopBounded (*server, 120000); service->XdeleteServer();
//     service->XsetStopFlag (true); XThreadStop::XstopBounded (*service, 10000);
//     service->XstopNetworkClients();
//
// The loop only runs the discovery timer so far: the discovery and
// configuration messages and the decoding of the answers come with the
// adapter protocol. Tests build their own service with a bind address and a
// port of their own.
class XKovraService : public juce::Thread,
                      public XServerListener
{
public:
    static constexpr int XDEFAULT_PORT = 1500;
    static constexpr int XDISCOVERY_PERIOD_MS = 10000;
    static constexpr int XLOOP_STEP_MS = 500;

    struct XEndpoints
    {
        juce::String bindAddress;           // empty: every interface
        int port = XDEFAULT_PORT;           // the server's and the client's local port
    };

    // The one service of the process (null before the start-up objects are built).
    static XKovraService* getInstance();

    XKovraService();
    explicit XKovraService (XEndpoints endpoints);
    // Stops the thread, the server and the client.
    ~XKovraService() override;

    const XEndpoints& XgetEndpoints() const { return endpoints; }
    void XsetEndpoints (XEndpoints e) { endpoints = std::move (e); }

    // Makes the UDP client (local port of the endpoints) when there is none.
    void XprepareNetwork();
    // Stops and deletes the UDP client.
    void XstopNetworkClients();
    XUDPClient* XgetUDPClient() const { return udpClient.get(); }

    // A new server on the endpoints' port replaces any old one. When it could
    // bind, the service becomes its listener and its thread starts; true then.
    // A port that cannot be bound is logged by the server only.
    bool XcreateServer();
    XUDPKovraServer* XgetServer() const { return server.get(); }
    // Deletes the server; its thread must have ended.
    void XdeleteServer();

    // Setting the flag also wakes the loop's wait.
    void XsetStopFlag (bool stop);
    bool XgetStopFlag() const { return stopFlag.load(); }
    void XsetDiscoveryTimer (int ms) { discoveryTimer = ms; }
    int XgetDiscoveryTimer() const { return discoveryTimer.load(); }

    // The station identity the console hands over (kept, not owned).
    void XsetSystemDevice (std::shared_ptr<XHalvorinDeviceID> device);
    std::shared_ptr<XHalvorinDeviceID> XgetSystemDevice() const;

    // Added once; not owned.
    void XaddListener (XKovraDeviceServiceListener* listener);
    void XremoveListener (XKovraDeviceServiceListener* listener);
    bool XhasListener (XKovraDeviceServiceListener* listener) const;

    // Clears the stop flag, then runs the discovery timer in 500 ms steps
    // until the thread is asked to exit or the stop flag is set.
    void run() override;

    // --- server listener ---------------------------------------------------------------
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& data, int length,
                             juce::MemoryBlock& reply, int& replyLength, bool& handled) override;
    void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;

private:
    XEndpoints endpoints;
    std::unique_ptr<XUDPClient> udpClient;
    std::unique_ptr<XUDPKovraServer> server;
    std::atomic<bool> stopFlag { false };
    std::atomic<int> discoveryTimer { 0 };

    mutable juce::CriticalSection lock;     // the listener list and the identity
    juce::Array<XKovraDeviceServiceListener*> listeners;
    std::shared_ptr<XHalvorinDeviceID> systemDevice;

    JUCE_DECLARE_NON_COPYABLE (XKovraService)
};
