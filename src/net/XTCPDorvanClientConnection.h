#pragma once
#include "net/XDorvanProtocolListener.h"
#include "net/XTCPClientConnectionBase.h"
#include <atomic>

// One pooled connection of XTCPDorvanClient: a thread named "TCP_Dorvan_<port>"
// that, on an asynchronous connection, reads every frame (ESC .. CR) and hands
// it to the listeners, and on every connection sends the keep-alive at once
// and every 5000 ms (XClock). A request connection answers requests on the
// caller's thread under the connection lock: the next frame is the reply.
//
// Frames are read from a receive buffer that starts at 1024 bytes, doubles for
// a longer frame (at most the frame limit; a frame beyond it closes the
// connection) and returns to 1024 bytes ten frames later. Waiting counts
// silence: each empty 20 ms poll adds 20 ms, any new byte restarts the count.
// A partial frame stays in the buffer across reads until its CR arrives; it is
// dropped only when the connection closes or stops, or at the frame limit.
//
// Every wait is at most 20 ms and every loop also ends when the thread is asked
// to exit, so a bounded stop always ends the thread.
//
// Locks: the connection lock serialises sending and frame reading; keep-alive
// replies reach the listeners while it is held (see XTCPDorvanClient for the
// order this makes). An asynchronous connection's reader waits for the
// device's next bytes without it, so a send (a subscription, a value) never
// waits for a reader that is only listening. The listener list has a lock of
// its own that is never held while a listener runs.
class XTCPDorvanClientConnection : public juce::Thread,
                                   public XTCPClientConnectionBase
{
public:
    static constexpr int XBUFFER_BYTES = 1024;
    static constexpr int XSHRINK_FRAMES = 10;
    static constexpr int XPOLL_MS = 20;
    static constexpr int XKEEP_ALIVE_PERIOD_MS = 5000;
    static constexpr int XKEEP_ALIVE_REPLY_MS = 3000;
    // Whole netlists, schematics and current values come in one frame.
    static constexpr int XMAX_FRAME_BYTES = 64 * 1024 * 1024;

    // Connects (3000 ms); XisActive tells whether that worked. The keep-alive
    // bytes are not copied (null or 0: none). liveCount, when given, is raised
    // here and lowered by the destructor.
    XTCPDorvanClientConnection (juce::int64 deviceID, const juce::String& host, int port, bool asynchronous,
                                const void* keepAlive, int keepAliveLength,
                                int maxFrameBytes = XMAX_FRAME_BYTES, std::atomic<int>* liveCount = nullptr);
    ~XTCPDorvanClientConnection() override;

    void run() override;

    // The next frame into the block (enlarged to the frame when smaller), its
    // length in the out length; -1 when none came within the counted silence,
    // when stopped or closed. Bytes before the ESC are dropped; bytes after the
    // frame stay for the next call.
    int xreadNextStartStopFramingMessage (juce::MemoryBlock& frame, int& length, int timeoutMs);
    // The reader's pass on an asynchronous connection: waits up to 20 ms for
    // the socket to be readable without holding the connection lock, then
    // reads the next frame as above (20 ms of silence) under it. -1 when no
    // frame came.
    int xreadNextFrameOnceReadable (juce::MemoryBlock& frame, int& length);

    // Sends and reads the next frame as the reply (its length, or -1 with a
    // line; a failure closes the connection). Refused on an asynchronous one.
    int XsendMessageAndGetReply (const void* data, int length, juce::MemoryBlock& reply, int& replyLength, int timeoutMs);

    // A device answers every command on the control connection, also those
    // sent without waiting for the answer. Such an answer is owed: the next
    // request on this (synchronous) connection first reads and drops the
    // answers still owed, each waited for at most XOWED_REPLY_WAIT_MS, so that
    // it never takes a late answer to an earlier command for its own reply.
    static constexpr int XOWED_REPLY_WAIT_MS = 500;
    void XnoteReplyOwed();
    int XgetOwedReplies() const;

    void XaddListener (XDorvanProtocolListener* listener);
    void XremoveListener (XDorvanProtocolListener* listener);

    bool XisAsynchronous() const { return asynchronous; }
    juce::int64 XgetDeviceID() const { return deviceID; }
    bool XisStopped() const { return stop.load(); }
    // The receive buffer's capacity now.
    int XgetBufferCapacity() const;

protected:
    juce::String xclassName() const override { return "XTCPDorvanClientConnection"; }
    juce::String xlogTarget() const override;
    void xonClosed() override;

private:
    // Waits up to 20 ms and reads what came: the count, 0 for an empty poll
    // (the silence count goes up by 20), -1 when the peer closed or failed.
    int xpoll (int& waited);
    int xfind (char byte, int from) const;
    void xdeliver (juce::MemoryBlock& frame, int length);

    const juce::int64 deviceID;
    const bool asynchronous;
    const char* const keepAlive;
    const int keepAliveLength;
    const int maxFrameBytes;
    std::atomic<int>* const liveCount;

    // Under the connection lock.
    juce::HeapBlock<char> buffer;
    int capacity = XBUFFER_BYTES;
    short shrinkCountdown = -1;
    int held = 0;
    int scanned = 0;            // bytes after the frame's ESC already searched for CR
    int owedReplies = 0;        // answers to sends that did not wait for them

    std::atomic<bool> stop { true };
    std::atomic<int> capacityNow { XBUFFER_BYTES };

    juce::CriticalSection listenerLock;
    juce::Array<XDorvanProtocolListener*> listeners;
};
