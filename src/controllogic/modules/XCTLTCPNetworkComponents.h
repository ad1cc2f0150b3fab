#pragma once
#include "controllogic/modules/XCTLNetworkModuleComponent.h"
#include "net/XGenericProtocolListener.h"
#include "net/XServerListener.h"
#include "records/XUniqueID.h"
#include <atomic>
#include <memory>

class XTCPControllerClient;
class XTCPServer;

// The TCP blocks of the control logic. What one read on a connection brings
// is one value on the Rx output (one per step); every updated Tx value is one
// write. Release stops the transport's threads, closes its sockets and
// empties the receive queue.

// BTCPIN_C (800002): a TCP server on "TCP Port" with controller connections.
// Each accepted connection gets a client id (1, 2, ...; given-back ids are
// reused first); Tx values go to every connection ("Tx Dest." 0) or only to
// the client that sent last (1; dropped silently while there is none).
// "Connection Timeout" 0 to 3 closes idle connections after 10 s, 1 min,
// 5 min or never; before any valid setting the server's 10 s hold.
class XCTLBTCPIN_CComponent : public XCTLNetworkModuleComponent,
                              public XServerListener
{
public:
    static constexpr int XINITIAL_PORT = 1024;
    static constexpr int XDEFAULT_TIMEOUT_MS = 10000;
    static constexpr int XSTOP_TIMEOUT_MS = 120000;

    XCTLBTCPIN_CComponent();
    ~XCTLBTCPIN_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    // While blocks are queued, or when the Tx input's buffer is flagged.
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    // Channel 255 only: 3 sets the destination, 4 the time-out (also on the
    // running server at once); every such write marks the module.
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int serverPort) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int serverPort) override;
    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& data, int length, juce::MemoryBlock& reply,
                             int& replyLength, bool& handled) override;
    void XudpMessageHandler (juce::MemoryBlock&, int, bool&) override {}

    // The time-out of "Connection Timeout" (0 to 3), or -1 for any other value.
    static int XtimeoutOf (int setting);

    // For tests and diagnostics.
    XTCPServer* XgetServer() const { return xserver.get(); }
    int XgetConnectionTimeout() const { return xtimeout.load(); }
    bool XsendsToAll() const { return xsendToAll.load(); }
    int XgetLastClientID() const { return xlastClient.load(); }
    // The client id of the connection, 0 when it has none.
    int XgetClientID (const XTCPProcessor* processor) const;
    int XgetNumClients() const;

private:
    juce::String xtxKey, xrxKey;
    juce::MemoryBlock xlastTx, xlastRx;
    int xserverPort = XINITIAL_PORT;
    std::atomic<bool> xsendToAll { false };
    std::atomic<int> xtimeout { XDEFAULT_TIMEOUT_MS };
    std::atomic<int> xlastClient { -1 };
    std::unique_ptr<XTCPServer> xserver;
    XUnique16BitID xclientIds;                                       // under xqueueLock
    juce::HashMap<int, XTCPProcessor*> xclients { 101 };             // under xqueueLock
};

// BTCPOUTC (800004): a TCP client connection to "IP Address" and "TCP Port",
// opened by the first send. Outputs: Rx, then "Connecting" (true in the step
// whose send had to attempt a connection) and "Connected". With "Keep
// Connected" 0 the client closes the connection once it has been idle past
// 2000 ms of network ticks; a host that refused is not tried again for 30
// ticks. Stepped on every cycle; each step ends with a level-1
// "Processing TCP Output" line naming the block's DYNAMIC_ID.
class XCTLBTCPOUTCComponent : public XCTLNetworkModuleComponent,
                              public XGenericProtocolListener
{
public:
    static constexpr int XIDLE_LIMIT_MS = 2000;

    XCTLBTCPOUTCComponent();
    ~XCTLBTCPOUTCComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    bool XisProcessRequired (const FlagTable&) override { return true; }
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

    // From the client's connection threads (status 0: a delivered chunk).
    void XgenericMessageHandler (int status, const juce::String& remoteAddress, int port, const juce::uint8* data,
                                 int length) override;

    XTCPControllerClient* XgetClient() const { return xclient.get(); }
    bool XkeepsConnected() const { return xkeepConnected; }

private:
    void xwriteState (XCTLRuntimeValues::XStep& step, int outputIndex, bool state, bool& last, const juce::String& key);

    juce::String xtxKey, xrxKey, xconnectingKey, xconnectedKey;
    juce::MemoryBlock xlastTx, xlastRx;
    bool xconnecting = false, xconnected = false;
    juce::String xremoteAddress;
    int xremotePort = 1024;
    bool xkeepConnected = true;
    std::unique_ptr<XTCPControllerClient> xclient;
};
