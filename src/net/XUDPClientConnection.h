#pragma once
#include "core/Juce.h"
#include <memory>

// One pooled sending socket of XUDPClient, for one remote address and port, one
// local port and optionally one local interface (no thread). Made inactive after
// a failed send, after the idle limit or at the client's stop, and then deleted
// by the client; a connection that failed once is never used again.
class XUDPClientConnection
{
public:
    static constexpr int XMAX_MESSAGE_SIZE = 2048;
    static constexpr int XSEND_WAIT_MS = 3000;
    static constexpr int XIDLE_STEP_MS = 1000;

    // Creates a socket with broadcast permission, address reuse and a receive
    // buffer of XSocketWait::XRECEIVE_BUFFER_BYTES, bound to the local port on
    // the interface (every interface when empty; an interface text
    // that is no IPv4 address fails like a taken port). XisValid tells whether
    // that worked.
    XUDPClientConnection (const juce::String& remoteAddress, const juce::String& localInterface,
                          int remotePort, int localPort);
    ~XUDPClientConnection();

    // The size line of every UDP client send.
    static bool xcheckSize (int length);

    // Sends the bytes (serialised with other sends on this connection); false
    // and log lines on failure, after which the connection is inactive.
    bool XsendMessage (const void* data, int length);

    // Deletes the socket and clears valid.
    void xinactivate();

    // The reaper's test: in use stays; a valid one ages by 1000 ms and past
    // maxIdle becomes inactive; true when the connection is to be removed.
    bool xcheckIdle (int maxIdle);

    void xaddUse();
    void xreleaseUse();
    int XgetUseCount() const;
    bool XisValid() const;
    int XgetIdleMs() const;
    int XgetLocalPort() const;
    // The receive buffer the system granted the socket (read back; 0 when unbound).
    int XgetReceiveBufferSize() const;

private:
    const juce::String remoteAddress;
    const juce::String localInterface;
    const int remotePort;
    std::unique_ptr<juce::DatagramSocket> socket;
    int idle = 0;
    int useCount = 0;
    bool valid = false;
    int receiveBufferSize = 0;
    int interfaceIndex = 0;             // of the local interface, for the send; 0 for none
    bool resolved = false;
    alignas (8) unsigned char remoteSockaddr[16] {};
    mutable juce::CriticalSection lock;     // the socket, valid, idle; serialises sends
    mutable juce::CriticalSection useLock;  // the use count

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPClientConnection)
};
