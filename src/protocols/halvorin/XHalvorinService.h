#pragma once
#include "net/XMessageFilterListener.h"
#include "net/XServerListener.h"
#include "protocols/halvorin/XHalvorinCPUMessages.h"
#include "protocols/halvorin/XHalvorinDSPServiceListener.h"
#include "protocols/halvorin/XHalvorinDeviceServiceListener.h"
#include <atomic>
#include <memory>
#include <set>

class XDeviceID;
class XHalvorinDeviceID;
class XTCPClient;
class XUDPClient;
class XUDPHalvorinServer;

// The process-wide service of the older device family ("Halvorin Network
// Service"): three UDP servers (device frames on 10002, DSP values on 10006,
// 10003), a UDP client that sends to the devices' port 10002 and a TCP client
// for requests to their port 10001.
//
//     auto* s = XHalvorinService::getInstance();   // start-up step halvorinService
//     s->XinitializeNetworkClients();
//     juce::Array<int> failed;
//     if (! s->XstartNetwork (systemDevice, failed)) ... // show the failed ports
//     s->startThread();
//     s->XsendDeviceInfoRequest();                 // devices answer with 0x800E
//     ...
//     s->XstopNetwork();  XThreadStop::XstopBounded (*s, 10000);  s->XstopNetworkClients();
//
// Frames from the devices are handled on the servers' processor threads and
// reported to the listeners, from the last registered to the first. Listener
// lists may change while the servers run: each call goes to a snapshot taken
// under the listener lock. A frame too short for the message its handler reads
// is dropped with a level-4 line. Tests build their own service with endpoints
// on 127.0.0.1 and ports the system picks.
class XHalvorinService : public juce::Thread,
                         public XServerListener,
                         public XMessageFilterListener
{
public:
    // Addresses and ports; the product's defaults.
    struct XEndpoints
    {
        juce::String bindAddress;                       // local servers; empty: every interface
        int mainPort = 10002;
        int dspPort = 10006;
        int thirdPort = 10003;
        int deviceUDPPort = 10002;                      // where the devices listen
        int deviceTCPPort = 10001;
        juce::String broadcastAddress { "255.255.255.255" };
    };

    // Result codes of the UDP handler (0: handled).
    static constexpr int XRESULT_NONE = -1;             // no result written (own echo, dropped frame)
    static constexpr int XRESULT_HANDLED = 0;
    static constexpr int XRESULT_REPLY_IGNORED = 128;
    static constexpr int XRESULT_DEVICE_INFO_MISMATCH = 129;
    static constexpr int XRESULT_UNKNOWN_PAYLOAD = 130;
    static constexpr int XRESULT_UNEXPECTED_COMMAND = 131;

    // The one service of the process (null before the start-up objects are built).
    static XHalvorinService* getInstance();

    XHalvorinService();
    explicit XHalvorinService (XEndpoints endpoints);
    // Stops the thread, the servers and the clients.
    ~XHalvorinService() override;

    // --- life ----------------------------------------------------------------------------
    void XinitializeNetworkClients();
    // Starts the three servers; false when one could not bind, its port then in failedPorts.
    bool XstartNetwork (XHalvorinDeviceID* systemDevice, juce::Array<int>& failedPorts);
    bool XstopNetwork();
    bool XstopNetworkClients();
    void XsetHeartBeatEnabled (bool enabled) { heartBeatEnabled = enabled; }
    bool XisHeartBeatEnabled() const { return heartBeatEnabled; }

    void XaddDeviceServiceListener (XHalvorinDeviceServiceListener* listener);
    void XremoveDeviceServiceListener (XHalvorinDeviceServiceListener* listener);
    void XaddDSPServiceListener (XHalvorinDSPServiceListener* listener);
    void XremoveDSPServiceListener (XHalvorinDSPServiceListener* listener);
    // The devices that have DSP proxies (the DSP port's filter lets only theirs through).
    void XaddDSPDevice (juce::uint64 deviceId);
    void XremoveDSPDevice (juce::uint64 deviceId);
    bool XhasDSPDevice (juce::uint64 deviceId) const;

    // --- discovery and sends -----------------------------------------------------------
    bool XsendDeviceInfoRequest();
    bool xsendSystemDeviceInfo();
    bool xsendSystemHeartBeat();
    // Command 0x8037 to the device, or broadcast without one.
    bool XsendDeviceUDPTestResponse (const XDeviceID* device);
    // Each prepares the header (destination, source, transport 2, length and
    // checksum) and sends to the devices' UDP port.
    bool xudpSendCommand (const XDeviceID* device, XHalvorinMessage& message);
    bool xudpSendCommandToAllInterfaces (const XDeviceID* device, XHalvorinMessage& message);
    bool xudpSendBroadcastCommandToSpecificInterfaces (const XDeviceID* device, const juce::String& interfaceAddress,
                                                       XHalvorinMessage& message);

    // --- received frames ----------------------------------------------------------------
    // One frame of length bytes (N + 2); the result code, XRESULT_NONE when none.
    int XhandleUDPFrame (juce::uint8* data, int length);

    // XServerListener
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& data, int length,
                             juce::MemoryBlock& reply, int& replyLength, bool& handled) override;
    void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;
    // XMessageFilterListener
    void XfilterMessage (int source, const void* data, int length, bool& drop) override;

    // juce::Thread: the heartbeat loop (only sleeps while the heartbeat is off).
    void run() override;

    // --- state for callers and tests ----------------------------------------------------------
    // The ports the servers are bound to (0 when not running).
    int XgetMainPort() const;
    int XgetDSPPort() const;
    int XgetThirdPort() const;
    bool XhasNetworkClients() const;
    const XEndpoints& XgetEndpoints() const { return endpoints; }
    XTCPClient* XgetTCPClient() const;

private:
    int xhandleUDPCPUMessage (juce::uint8* data, int length);
    void xhandleDSPValue (juce::uint8* data, int length, juce::uint64 deviceId);
    void xhandleDSPMultiValues (juce::uint8* data, int length, juce::uint64 deviceId);
    // Destination, source, transport and completion; false when it cannot be completed.
    bool xprepareHeader (const XDeviceID* device, XHalvorinMessage& message) const;
    juce::String xdestinationOf (const XDeviceID* device) const;
    std::shared_ptr<XUDPClient> xudpClient() const;
    juce::Array<XHalvorinDeviceServiceListener*> xdeviceListeners() const;
    juce::Array<XHalvorinDSPServiceListener*> xdspListeners() const;
    XUDPHalvorinServer* xstartServer (int port, bool filtered, juce::Array<int>& failedPorts, bool& allBound);
    void xstopServer (std::unique_ptr<XUDPHalvorinServer>& server);

    const XEndpoints endpoints;

    std::atomic<XHalvorinDeviceID*> systemDevice { nullptr };
    std::atomic<bool> heartBeatEnabled { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> pcPanelServerEnabled { false };
    std::atomic<bool> answerDeviceInfoRequests { false };

    mutable juce::CriticalSection clientLock;          // swaps of the two client pointers
    std::shared_ptr<XTCPClient> tcpClient;
    std::shared_ptr<XUDPClient> udpClient;

    mutable juce::CriticalSection serverLock;          // the three server pointers
    std::unique_ptr<XUDPHalvorinServer> mainServer;
    std::unique_ptr<XUDPHalvorinServer> dspServer;
    std::unique_ptr<XUDPHalvorinServer> thirdServer;

    mutable juce::CriticalSection listenerLock;        // both listener arrays
    juce::Array<XHalvorinDeviceServiceListener*> deviceListeners;
    juce::Array<XHalvorinDSPServiceListener*> dspListeners;

    mutable juce::CriticalSection serviceLock;         // the DSP device set
    std::set<juce::uint64> dspDevices;

    juce::CriticalSection messageLock;                 // the two messages below
    XHalvorinCPUCommandMessage heartBeatMessage;
    XHalvorinCPUDeviceInfoMessage systemDeviceInfo;
    juce::int32 lastHeartBeatStatus = 0;

    JUCE_DECLARE_NON_COPYABLE (XHalvorinService)
};
