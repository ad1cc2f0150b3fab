#pragma once
#include "controllogic/modules/XCTLNetworkModuleComponent.h"
#include "net/XServerListener.h"
#include <memory>

class XUDPClient;
class XUDPControllerServer;

// The UDP blocks of the control logic. Every received datagram is one value
// on the Rx output (one per step); every updated Tx value is one datagram.
// Initialisation first releases what a previous one opened; release stops
// the transport's threads, closes its socket and empties the receive queue.
//
// A server is detached by deleting it after its stop: the deletion waits
// for a handler call still in progress on its processors, so nothing reaches
// the block afterwards (taking the block out of a running server's listener
// list would race with those threads).

// BUDPIN_C (800003): a UDP server on "UDP Port" whose datagrams come out on
// the Rx output. Port 0 or less opens nothing.
class XCTLBUDPIN_CComponent : public XCTLNetworkModuleComponent,
                              public XServerListener
{
public:
    static constexpr int XINITIAL_PORT = 1024;
    static constexpr int XSTOP_TIMEOUT_MS = 120000;

    XCTLBUDPIN_CComponent();
    ~XCTLBUDPIN_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    // Only while blocks are queued.
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

    // XServerListener: datagrams are queued; the rest is not used.
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&) override {}
    void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;

    // For tests and diagnostics: the open server (null when none) and its port.
    XUDPControllerServer* XgetServer() const { return xserver.get(); }
    int XgetServerPort() const { return xserverPort; }

private:
    juce::String xrxKey;
    juce::MemoryBlock xlastRx;
    int xserverPort = XINITIAL_PORT;
    std::unique_ptr<XUDPControllerServer> xserver;
};

// BUDPOUTC (800005): a UDP client that sends each Tx value to "IP Address"
// and "UDP Remote Port" from "UDP Local Port" (0: the system chooses).
class XCTLBUDPOUTCComponent : public XCTLNetworkModuleComponent
{
public:
    XCTLBUDPOUTCComponent();
    ~XCTLBUDPOUTCComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

    XUDPClient* XgetClient() const { return xclient.get(); }

private:
    juce::String xtxKey;
    juce::MemoryBlock xlastTx;
    juce::String xremoteAddress;
    int xremotePort = 1024;
    int xlocalPort = 0;
    std::unique_ptr<XUDPClient> xclient;
};

// BUDPIO_C (800007): a UDP server on "UDP Local/Server Port" whose datagrams
// come out on Rx, and which sends each non-empty Tx value from its own socket
// to "Remote IP Address" and "UDP Remote Port", so that answers to the
// sender's port come back on Rx.
class XCTLBUDPIO_CComponent : public XCTLNetworkModuleComponent,
                              public XServerListener
{
public:
    XCTLBUDPIO_CComponent();
    ~XCTLBUDPIO_CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    // While blocks are queued, or as the frame.
    bool XisProcessRequired (const FlagTable& updated) override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;

    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&) override {}
    void XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;

    XUDPControllerServer* XgetServer() const { return xserver.get(); }

private:
    juce::String xtxKey, xrxKey;
    juce::MemoryBlock xlastTx, xlastRx;
    juce::String xremoteAddress;
    int xremotePort = 1024;
    int xlocalPort = 0;
    std::unique_ptr<XUDPControllerServer> xserver;
};
