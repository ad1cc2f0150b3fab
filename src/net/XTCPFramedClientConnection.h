#pragma once
#include "net/XGenericProtocolListener.h"
#include "net/XTCPClientConnectionBase.h"
#include <atomic>

// A pooled TCP connection with a reader thread that cuts what it receives into
// messages in a fixed 1024-byte buffer and hands each to its listeners
// (context 0, host, port, bytes): the generic-protocol and controller
// connections. Each pass of the thread reads one message within 10 ms under
// the connection lock, delivers it without the lock and pauses 50 ms, so a
// burst of messages comes one per pass.
//
// A message that does not fit the buffer is never delivered whole: the full
// buffer is emptied. A message whose bytes come in several reads waits in the
// buffer for the rest. A peer that hangs up closes the connection, which ends
// the thread.
class XTCPFramedClientConnection : public juce::Thread,
                                   public XTCPClientConnectionBase
{
public:
    static constexpr int XBUFFER_BYTES = 1024;
    static constexpr int XREAD_STEP_MS = 10;
    static constexpr int XPASS_PAUSE_MS = 50;

    ~XTCPFramedClientConnection() override;

    void run() override;

    // The next message by the connection's framing into out (at least 1024
    // bytes): its length, or -1 when none came within the counted wait.
    virtual int xreadNextMessage (juce::uint8* out, int timeoutMs) = 0;

    // The readers. Each returns the message's length, or -1.
    int xreadNextIPFramingMessage (juce::uint8* out, int timeoutMs);
    int xreadNextStopFramingMessage (juce::uint8* out, int timeoutMs, const juce::uint8* stopBytes, int stopLength);
    int xreadNextStartStopFramingMessage (juce::uint8* out, int timeoutMs, const juce::uint8* startBytes, int startLength,
                                          const juce::uint8* stopBytes, int stopLength);

    void XaddListener (XGenericProtocolListener* listener);
    void XremoveListener (XGenericProtocolListener* listener);

    bool XisStopped() const { return stop.load(); }
    // Whether the socket stands and the peer has not hung up.
    bool XisSocketConnected() const;

protected:
    XTCPFramedClientConnection (const juce::String& threadPrefix, const juce::String& host, int port,
                                std::atomic<int>* liveCount);

    juce::String xconnectFailureLine() const override;
    void xonClosed() override;

    // The head of the readers' exception lines, e.g. "XTCPGenericClientConnection::".
    juce::String xreaderPrefix (const char* reader) const;

    // Under the connection lock.
    juce::uint8 buffer[XBUFFER_BYTES] {};
    int held = 0;
    std::atomic<bool> stop { true };

private:
    enum class Step { bytes, nothing, gone };
    // Waits up to 10 ms and reads into the free rest of the buffer.
    Step xreadStep();
    // Takes length bytes from the front (after skipping drop bytes) into out.
    int xtake (juce::uint8* out, int drop, int length);
    // Gives up a read: -1, with the buffer emptied when it is full (a message
    // that cannot fit) and the connection closed when the peer went away.
    int xgiveUp (bool peerGone);
    // The loop of the three readers: reads until `find` names a whole message
    // among the held bytes (its start and length), the peer goes, the buffer
    // fills or the time runs out. With heldBytesFirst the held bytes are
    // looked at before each read too.
    template <typename FindMessage>
    int xreadFramedMessage (juce::uint8* out, int timeoutMs, const char* reader, bool heldBytesFirst, FindMessage&& find);

    std::atomic<int>* const liveCount;
    juce::CriticalSection listenerLock;
    juce::Array<XGenericProtocolListener*> listeners;
};
