#pragma once
#include "controllogic/modules/XCTLRuntimeValues.h"
#include <atomic>
#include <deque>

// What the network blocks (UDP and TCP servers and clients) share: the bind
// address of the transports they open, the receive queue that transport
// threads fill and process steps drain, one block per step, and the reading
// of the Tx input.
//
// Reception: a transport thread hands over a datagram or a chunk; under the
// queue lock a copy is appended (nothing for length 0), then the module
// listeners are told (also for length 0). A step takes the oldest block onto
// the Rx output and reports it; at its end, under the queue lock, the
// listeners are told again while blocks remain.
//
// The queue is bounded by XMAX_QUEUED_BLOCKS blocks and XMAX_QUEUED_BYTES
// bytes, so that no host can grow it until memory runs out: beyond either
// bound a newly received block is dropped and counted, with one level-2 line
// per burst of drops (a burst ends when a block is accepted again); accepted
// blocks keep their order.
//
// Threads: the queue and its counters are guarded by the queue lock, held only
// while a block is appended, removed or counted (the TCP server block also
// guards its client map with it). A step of a network block takes the module
// lock only to clear the process-required flag.
class XCTLNetworkModuleComponent : public XCTLCompilableComponent
{
public:
    static constexpr int XMAX_QUEUED_BLOCKS = 1024;
    static constexpr size_t XMAX_QUEUED_BYTES = 1024 * 1024;

    // The local address the block's servers bind ("" every interface); set
    // before XinitializeProcessControl.
    void XsetBindAddress (const juce::String& address) { xbindAddress = address; }
    const juce::String& XgetBindAddress() const { return xbindAddress; }

    int XgetNumQueued() const;
    size_t XgetNumQueuedBytes() const;
    juce::int64 XgetNumDropped() const;

protected:
    // The class name that begins the block's log lines.
    explicit XCTLNetworkModuleComponent (const char* className) : xclassName (className) {}

    // From a transport thread: queues a copy and tells the listeners.
    void xreceive (const void* data, int length);
    // The Rx part of a step: the oldest block, if any, becomes the last Rx
    // block and the output's value, and is reported.
    void xtakeReceived (XCTLRuntimeValues::XStep& step, int outputIndex, const juce::String& rxKey,
                        juce::MemoryBlock& lastRx);
    // The Tx part of a step: true with the bytes when the input is valid and
    // updated and holds a stream, which then becomes the last Tx block and
    // is reported.
    bool xreadTx (XCTLRuntimeValues::XStep& step, int inputIndex, const juce::String& txKey, juce::MemoryBlock& lastTx);
    // The end of a step: the flag cleared under the module lock, then the
    // listeners told under the queue lock while blocks remain.
    void xendStep();
    bool xisQueueEmpty() const;
    void xclearQueue();

    // Ports are read from the stored settings by integer conversion, texts as text.
    int xstoredPort (int parameter) const;
    juce::String xstoredText (int parameter) const;

    const char* const xclassName;
    juce::String xbindAddress;
    mutable juce::CriticalSection xqueueLock;

private:
    std::deque<juce::MemoryBlock> xqueue;     // under xqueueLock, oldest first
    size_t xqueuedBytes = 0;                  // under xqueueLock
    juce::int64 xdropped = 0;                 // under xqueueLock
    bool xdropping = false;                   // under xqueueLock: in a burst of drops
};
