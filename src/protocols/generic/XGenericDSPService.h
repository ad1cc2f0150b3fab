#pragma once
#include "core/Juce.h"
#include "net/XGenericProtocolListener.h"
#include <atomic>
#include <map>
#include <memory>

class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XGenericDSPServiceListener;
class XGenericMessageDescription;
class XGenericMessageList;
class XGenericProtocolDescription;
class XTCPGenericClient;
class XUDPClient;
class XUDPGenericServer;

// The process-wide service of the devices driven by a generic protocol
// description ("Generic Control Network Service"). For every device address
// that goes online with a protocol it registers the protocol: its own UDP
// server when the protocol needs one, the messages to try on what the device
// sends unasked, the TCP start messages (sent whenever a new connection
// opens) and the periodic messages its loop sends every 200 ms pass. It sends
// the generic parameter proxies' commands and hands every value it learns to
// its listeners (the DSP proxy manager) as a parameter id and a value.
//
// The console's sequence:
//
//     service->XprepareNetwork();                 // clients made
//     service->XsetStopFlag (true); service->XclearRegisteredProtocols(); service->XsetStopFlag (false);
//     service->startThread();
//     ...
//     service->XreleaseNetwork(); XThreadStop::XstopBounded (*service, 10000);
//
// Addresses are "ip:port" texts: a TCP address uses the protocol's
// REMOTE_PORT, a UDP address its UDP_SERVER_PORT. The maps are keyed by the
// whole text, so two addresses never share an entry.
//
// Locks: the map lock guards the maps, the started flag and the lists' busy
// flags; the server lock the UDP servers while they start, stop or send. The
// map lock is never held while a message goes out on TCP or a listener is
// called; the map lock may be taken before the server lock, never after.
// Listeners are called from the most recently added to the first, on the
// thread that learned the value; a listener may not add or remove listeners
// from inside the call (it waits for the list's lock otherwise held only
// briefly).
class XGenericDSPService : public juce::Thread,
                           public XGenericProtocolListener
{
public:
    static constexpr int XLOOP_STEP_MS = 200;
    static constexpr int XCLEANUP_PERIOD_MS = 60000;
    static constexpr int XTCP_IDLE_TIMEOUT_MS = 500;
    static constexpr int XSERVER_STOP_MS = 120000;

    static XGenericDSPService* getInstance();

    // The protocols' UDP servers bind to the address ("" every interface).
    explicit XGenericDSPService (const juce::String& bindAddress = {});
    ~XGenericDSPService() override;

    // --- network ------------------------------------------------------------------------------
    // Starts the network: stops it first, then makes the TCP client (idle
    // time-out 500 ms for close-after-use connections, this service its
    // listener) and the UDP client (local port chosen by the system), both
    // on the network tick. True.
    bool XprepareNetwork();
    // Stops and deletes both clients; true.
    bool XreleaseNetwork();
    bool XisNetworkPrepared() const;
    // The TCP client while the network is prepared (tests shorten its reply
    // time-out through it).
    std::shared_ptr<XTCPGenericClient> XgetTCPClient() const;

    // --- registrations ------------------------------------------------------------------------
    // Registers the protocol for the device: true when registered now or
    // before; false with a user message in errorText.
    bool XregisterGenericProtocolProcessing (const juce::String& deviceIP, const XGenericProtocolDescription* protocol,
                                             const XDeviceGenericParameterID* deviceValues, juce::String& errorText);
    // Forgets every registration: TCP connections closed, UDP servers
    // stopped and deleted, every list obsolete and cleaned up; true.
    bool XresetGenericProtocolProcessing();
    // The console's name for the reset.
    void XclearRegisteredProtocols() { XresetGenericProtocolProcessing(); }
    // TCP and UDP addresses registered.
    int XgetNumRegisteredProtocols() const;
    bool XisStarted() const;
    // Starts the protocol's UDP server for the device: false when the
    // address has one already or it could not bind; the bound port in port.
    bool xstartUDPServer (const juce::String& deviceIP, const XGenericProtocolDescription* protocol, int& port);
    // The bound port of the UDP server of the address, or 0.
    int XgetUDPServerPort (const juce::String& deviceIP, const XGenericProtocolDescription* protocol) const;
    // Lists made and not yet deleted.
    int XgetNumLists() const;

    // --- commands (proxy workers) ---------------------------------------------------------
    bool XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                             const XDSPGenericParameterID* parameterId, const juce::Array<const juce::var*>* proxyValues,
                             const juce::var& value);
    bool XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                             const XGenericMessageDescription* replyMessage, const XDSPGenericParameterID* parameterId,
                             const juce::Array<const juce::var*>* proxyValues, const juce::var& value);

    // --- listeners ----------------------------------------------------------------------------
    // Held once each; null is ignored.
    void XaddListener (XGenericDSPServiceListener* listener);
    void XremoveListener (XGenericDSPServiceListener* listener);

    // --- received data ------------------------------------------------------------------------
    // Data that is not the reply of a command, from the UDP servers (context
    // 1) and the TCP connections (context 0).
    void XgenericMessageHandler (int context, const juce::String& deviceIP, int port,
                                 const juce::uint8* data, int length) override;
    void XgenericDataReceived (int transport, const juce::String& deviceIP, int port, const juce::uint8* data, int length)
    {
        XgenericMessageHandler (transport, deviceIP, port, data, length);
    }

    // --- the loop -----------------------------------------------------------------------------
    // Setting the flag also wakes the thread.
    void XsetStopFlag (bool stop);
    bool XgetStopFlag() const { return stopFlag.load(); }
    // One pass of the loop without its sleep: the due periodic messages of
    // every list go out, and the clean-up runs every 60,000 ms of passes.
    // The thread runs it after each 200 ms sleep (XClock); tests step it.
    void XrunLoopPass();
    // Deletes the lists that are obsolete and not busy.
    void XcleanUp();

    // Clears the stop flag, then sleeps and passes until asked to exit or
    // the stop flag is set; an exception ends it with a line.
    void run() override;

    static juce::String XmakeAddressKey (const juce::String& ip, int port);

private:
    using ListMap = std::map<juce::String, XGenericMessageList*>;

    XGenericMessageList* xmakeList (const juce::String& ip, int port, int localPort, const XGenericProtocolDescription* protocol,
                                    const XDeviceGenericParameterID* deviceValues);
    XGenericMessageList* xmakeProcessingList (const juce::String& ip, int port, int localPort,
                                              const XGenericProtocolDescription* protocol,
                                              const XDeviceGenericParameterID* deviceValues);
    XGenericMessageList* xmakePeriodicList (const juce::String& ip, int port, int localPort,
                                            const XGenericProtocolDescription* protocol,
                                            const XDeviceGenericParameterID* deviceValues, bool tcp);
    XGenericMessageList* xmakeStartList (const juce::String& ip, const juce::String& key,
                                         const XGenericProtocolDescription* protocol,
                                         const XDeviceGenericParameterID* deviceValues);
    bool xsendStartMessages (const juce::String& key, const juce::String& ip, const XGenericProtocolDescription* protocol);
    bool xstartUDPServerLocked (const juce::String& deviceIP, const XGenericProtocolDescription* protocol, int& port);
    juce::Array<XGenericDSPServiceListener*> xlistenersNewestFirst() const;
    void xtellListeners (const XDSPGenericParameterID* id, const juce::var& value, bool createProxy) const;
    void xreadYVFrame (XDSPGenericParameterID* id, const juce::uint8* data, int length) const;
    void xsendPeriodicLists (bool tcp);
    void xmarkAllObsoleteLocked();

    const juce::String bindAddress;
    std::atomic<bool> stopFlag { false };

    mutable juce::CriticalSection mapLock;       // maps, started, the lists' busy flags, the clients' pointers
    juce::CriticalSection serverLock;            // the UDP servers while starting, stopping, sending
    std::shared_ptr<XTCPGenericClient> tcpClient;
    std::shared_ptr<XUDPClient> udpClient;
    bool started = false;
    std::map<juce::String, const XGenericProtocolDescription*> tcpProtocols, udpProtocols;
    std::map<juce::String, int> tcpSequence, udpSequence;
    std::map<juce::String, std::unique_ptr<XUDPGenericServer>> udpServers;
    std::map<juce::String, int> udpServerPorts;
    std::map<int, XUDPGenericServer*> serversByPort;
    // "ip:bound port" of a server to its UDP address key (differs when the
    // system chose the port).
    std::map<juce::String, juce::String> udpKeyOfBoundAddress;
    ListMap tcpProcessing, tcpStart, tcpPeriodic, udpProcessing, udpPeriodic;
    juce::OwnedArray<XGenericMessageList> allLists;
    int cleanupTimer = 0;                        // loop thread and tests stepping it

    mutable juce::CriticalSection listenerLock;
    juce::Array<XGenericDSPServiceListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XGenericDSPService)
};
