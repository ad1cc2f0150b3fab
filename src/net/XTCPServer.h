#pragma once
#include "core/Juce.h"
#include "net/XHandlerGate.h"
#include "net/XNetworkTimerListener.h"
#include "net/XServerListener.h"
#include "net/XServerProcessListener.h"
#include <atomic>
#include <functional>
#include <memory>

class XTCPProcessor;

// Listens on a local TCP port and serves each accepted connection on an
// XTCPProcessor thread of its own. The processor type given at construction
// fixes how every connection's bytes are cut into messages:
//   1 current-family text frames (XTCPDorvanProcessor),
//   4 whatever one read brings (XTCPControllerProcessor),
//   5 3rd-party control lines (registered by the 3rd-party control service),
//   any other: older-family binary frames (XTCPHalvorinProcessor).
//
// Owner's sequence:
//
//     bool listening = false;
//     auto server = std::make_unique<XTCPServer> (port, XTCPServer::XPROCESSOR_CONTROLLER, listening);
//     if (listening) { server->XaddServerListener (this); server->startThread(); }
//     ...
//     server->XstopServer();                          // stops every processor, wakes the accept
//     XThreadStop::XstopBounded (*server, 10000);     // then delete the server
//
// The owner is told of every new connection (it may tag the processor with a
// connection id) and every removed one, gets every message with a reply buffer,
// and may send to one connection by id or to all. Connections idle for longer
// than the idle limit (10000 ms; 0 or less: never) are closed on the network
// tick. Listeners are registered before the thread starts and are called from
// the last registered to the first.
//
// Locks: the accept lock (making and starting a processor, and the stop) comes
// before the server's lock, which comes before a processor's lock. Sends to
// connections hold the server's lock; handlers run without it.
class XTCPServer : public juce::Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    static constexpr int XPROCESSOR_DORVAN = 1;
    static constexpr int XPROCESSOR_CONTROLLER = 4;
    static constexpr int XPROCESSOR_3RD_PARTY_CONTROL = 5;
    static constexpr int XPROCESSOR_HALVORIN = 2;      // any type but 1, 4 and 5
    static constexpr int XLISTEN_ATTEMPTS = 3;
    static constexpr int XLISTEN_RETRY_MS = 1000;
    static constexpr int XDEFAULT_IDLE_LIMIT_MS = 10000;
    static constexpr int XPROCESSOR_STOP_MS = 120000;
    static constexpr int XWAKE_CONNECT_MS = 3000;
    static constexpr int XACCEPT_POLL_MS = 100;

    // Makes the processor of a type that a higher layer supplies.
    using ProcessorMaker = std::function<XTCPProcessor* (juce::StreamingSocket* connection, XServerProcessListener* server,
                                                         int port, XHandlerGatePtr gate)>;
    // Registers the maker of a type other than 1 and 4 (once per type).
    static bool XregisterProcessorType (int type, ProcessorMaker maker);

    // Listens on the port (0: the system chooses; XgetPort reports it) on the
    // given local address ("" for every interface), with up to three attempts
    // 1000 ms apart (XClock). The out flag tells whether it listens.
    XTCPServer (int port, int processorType, bool& listening, const juce::String& bindAddress = {});
    // Stops what the owner left running, then closes the listening socket.
    ~XTCPServer() override;

    void XaddServerListener (XServerListener* listener);
    void XremoveServerListener (XServerListener* listener);
    void XsetIdleLimit (int milliseconds);
    int XgetIdleLimit() const { return idleLimit.load(); }

    bool XsendMessageToConnection (int connectionID, const void* data, int length);
    bool XsendMessageToAllConnections (const void* data, int length);

    // Stops and deletes every processor (no removal notice), then wakes the
    // accept loop with a connection of its own. Does not wait for the thread.
    void XstopServer();

    int XgetPort() const { return port; }
    int XgetProcessorType() const { return processorType; }
    bool XisListening() const { return socket != nullptr; }
    int XgetNumProcessors() const;
    // The processors now, in order of acceptance (for tests and diagnostics).
    juce::Array<XTCPProcessor*> XgetProcessors() const;

    // The accept loop.
    void run() override;

    // XServerProcessListener
    void XincomingTCPMessageHandler (int connectionID, juce::MemoryBlock& data, int length,
                                     juce::MemoryBlock& reply, int& replyLength, bool& handled) override;
    void XincomingUDPMessageHandler (juce::MemoryBlock& data, int length, bool& handled) override;

    // XNetworkTimerListener: the idle reaper.
    void timerCallback() override;

protected:
    // A new, not yet started processor of the server's type, appended and
    // announced to the listeners; null when the type has no processor.
    virtual XTCPProcessor* xcreateProcessor (juce::StreamingSocket* connection);
    virtual void xremoveProcessor (XTCPProcessor* processor);

private:
    struct ListenResult
    {
        std::unique_ptr<juce::StreamingSocket> socket;
        int port = 0;
    };
    static ListenResult xlisten (int port, const juce::String& bindAddress, bool& listening);
    XTCPServer (ListenResult listened, int processorType, const juce::String& bindAddress);

    void xacceptOne();
    XTCPProcessor* xmakeProcessor (juce::StreamingSocket* connection);

    const int port;
    const int processorType;
    const juce::String bindAddress;
    std::unique_ptr<juce::StreamingSocket> socket;
    juce::Array<XTCPProcessor*> processors;             // under lock; owned until removed
    juce::Array<XServerListener*> listeners;            // filled before the thread starts
    mutable juce::CriticalSection lock;                 // the processors
    juce::CriticalSection acceptLock;                   // a processor being made and started; the stop
    std::atomic<bool> stopRequested { true };
    std::atomic<int> idleLimit { XDEFAULT_IDLE_LIMIT_MS };
    bool timerRegistered = false;                       // server thread only
    const XHandlerGatePtr gate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPServer)
};
