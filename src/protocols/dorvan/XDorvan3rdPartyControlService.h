#pragma once
#include "core/Juce.h"
#include "net/XServerListener.h"
#include "records/XUniqueID.h"
#include <atomic>

class XDorvan3rdPartyControlCommandListener;

// The receiving end for outside control systems that send plain text lines
// over TCP. A TCP server of processor type 5 (XTCPServer::XPROCESSOR_3RD_PARTY_CONTROL)
// with this service as its listener delivers the connections; the service
// numbers them (1, 2, ...; ids of closed connections are given out again
// first) and hands every line to the command listeners, whose reply goes back
// on the same connection.
//
//     bool listening = false;
//     XTCPServer server (port, XTCPServer::XPROCESSOR_3RD_PARTY_CONTROL, listening, "127.0.0.1");
//     service.XaddCommandListener (&controller);
//     if (listening) { server.XaddServerListener (&service); server.startThread(); }
//
// One process-wide object exists from start-up to exit (getInstance); nothing
// in the system starts it, attaches a server or registers a listener, so it
// stays dormant. Its thread, when started, only waits.
//
// Listeners are called from the last registered to the first; connection
// notices run under the service's lock (on the accept thread and the network
// tick), commands without it (on each connection's processor thread).
class XDorvan3rdPartyControlService : public juce::Thread,
                                      public XServerListener
{
public:
    static constexpr int XREPLY_CAPACITY = 1024;
    static constexpr int XSLEEP_STEP_MS = 100;

    XDorvan3rdPartyControlService();
    // Ends the thread when it still runs.
    ~XDorvan3rdPartyControlService() override;

    // The start-up object; null before the start-up sequence built it.
    static XDorvan3rdPartyControlService* getInstance();

    // Adds a listener once (null ignored); removes the first equal entry.
    void XaddCommandListener (XDorvan3rdPartyControlCommandListener* listener);
    void XremoveCommandListener (XDorvan3rdPartyControlCommandListener* listener);

    // Connections in the map now.
    int XgetNumConnections() const;
    // The processor holding the id, or null.
    XTCPProcessor* XgetConnection (int connectionID) const;

    void run() override;

    // XServerListener
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& data, int length,
                             juce::MemoryBlock& reply, int& replyLength, bool& handled) override;
    void XudpMessageHandler (juce::MemoryBlock&, int, bool&) override {}

private:
    juce::Array<XDorvan3rdPartyControlCommandListener*> xlistenersCopy() const;

    std::atomic<bool> stopRequested { true };
    mutable juce::CriticalSection lock;                 // the allocator, the map and the listener list
    XUnique16BitID ids;
    juce::HashMap<int, XTCPProcessor*> connections;
    juce::Array<XDorvan3rdPartyControlCommandListener*> commandListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDorvan3rdPartyControlService)
};
