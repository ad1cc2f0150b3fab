#pragma once
#include "core/Juce.h"
#include "net/XServerListener.h"
#include <atomic>
#include <memory>

class XHalvorinDeviceID;
class XKovraDeviceID;
class XKovraDeviceServiceListener;
class XUDPClient;
class XUDPKovraServer;

// The process-wide service of the serial-to-Ethernet adapters ("Kovra Network
// Service"): a UDP client that sends from port 1500, a UDP server on port 1500
// that receives the adapters' answers, a discovery timer and the listener list
// (the adapter proxy manager).
//
// Every 10 s the loop broadcasts the 40-byte discovery message to port 1500;
// each adapter answers with a description of itself (at least 35 bytes),
// which becomes an XKovraDeviceID handed to every listener (last added
// first) as online. A configuration message (40 bytes, built from a record)
// changes an adapter's network and serial settings; a discovery follows it
// after 100 ms, so that the adapter answers with its new settings. Numbers
// travel least significant byte first; an IPv4 address as the 32-bit number
// whose most significant byte is the first octet (the last octet first on
// the wire); the MAC address in its usual order.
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
// Tests build their own service with a bind address, a port and a broadcast
// target of their own.
class XKovraService : public juce::Thread,
                      public XServerListener
{
public:
    static constexpr int XDEFAULT_PORT = 1500;
    static constexpr int XDISCOVERY_PERIOD_MS = 10000;
    static constexpr int XLOOP_STEP_MS = 500;

    static constexpr int XMESSAGE_SIZE = 40;
    static constexpr int XMIN_ANSWER_SIZE = 35;
    static constexpr int XCONFIG_DISCOVERY_DELAY_MS = 100;
    // The discovery text (40 digits) and the six-digit adapter code that the
    // adapters require in bytes 6 to 11 of a configuration message, as one
    // constant. Which code the adapters check is not known here: the six
    // digits below are a stand-in until the adapters' code is confirmed.
    static constexpr const char* XDISCOVERY_AND_CODE = "0123456789012345678901234567890123456789" "000000";
    static constexpr int XCODE_OFFSET = 40;
    static constexpr int XCODE_SIZE = 6;

    struct XEndpoints
    {
        juce::String bindAddress;                        // empty: every interface
        int port = XDEFAULT_PORT;                        // the server's and the client's local port
        juce::String broadcastAddress { "255.255.255.255" };
        int targetPort = XDEFAULT_PORT;                  // where the adapters listen
        int loopWaitMs = XLOOP_STEP_MS;                  // the real wait of one loop pass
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

    // Clears the stop flag, then runs loop passes 500 ms apart until the
    // thread is asked to exit or the stop flag is set. An exception ends the
    // loop with "XKovraService->run: Exception detected! Skipping...".
    void run() override;
    // One pass: when the timer has reached 10,000 it restarts at 0 and the
    // discovery goes out; then the timer grows by 500.
    void XrunLoopPass();

    // Broadcasts the discovery message; whether it was sent.
    bool xsendDiscoveryMessage();
    // Broadcasts the configuration message built from the record, then
    // (after 100 ms) the discovery: true. No record or no client, or a
    // failed send: an error line and false.
    bool XsendKovraConfig (const XKovraDeviceID* record);

    // The 40-byte configuration message of a record.
    static void XbuildConfigMessage (const XKovraDeviceID& record, juce::uint8 (&message)[XMESSAGE_SIZE]);
    // Decodes an adapter's answer (at least 35 bytes; later bytes are not
    // read) into the record (its derived addresses and texts refreshed) and
    // the id (the MAC as a 48-bit number); false for a shorter one.
    static bool XdecodeAnswer (const void* data, int length, XKovraDeviceID& record, juce::uint64& deviceId);

    // --- server listener ---------------------------------------------------------------
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& data, int length,
                             juce::MemoryBlock& reply, int& replyLength, bool& handled) override;
    // An answer of 35 bytes or more reaches every listener (last added
    // first) as an online adapter; shorter datagrams are dropped silently.
    void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;

private:
    bool xbroadcast (const juce::uint8* bytes, int length);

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
