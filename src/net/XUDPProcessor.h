#pragma once
#include "core/Juce.h"
#include "net/XHandlerGate.h"
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// What a dispatch that found the whole pool busy waits on. A processor sets the
// event when it finishes a message only while a dispatch says it is waiting
// (waiting > 0): a busy pool that nobody waits for signals nothing. A dispatch
// counts itself before it looks at the processors, so a processor that
// finishes after the look always sees the count.
struct XUDPProcessorFreed
{
    juce::WaitableEvent event;
    std::atomic<int> waiting { 0 };
};

// A pooled worker of a UDP server: takes one datagram at a time from the
// server's receive thread and calls the server's handler with it on its own
// thread ("UDP Processor Thread"), so a slow handler never holds up receiving.
// Made busy with its first message; retired by the server's reaper after more
// than 10000 ms idle and then stopped and deleted by the clean-up manager.
//
// A retired processor may outlive its server, so it holds no pointer to the
// server object: the handler it calls is the server's forwarding to the
// owner's listeners, with state of its own, behind the server's gate.
//
// Hand-over: a message offered while the thread is still awake (finishing the
// last one) is seen by the thread before it sleeps, without a wake-up; only a
// sleeping thread is woken, once, after the offer has let go of the lock. A
// stop request or the thread's exit signal wakes it at once.
class XUDPProcessor : public juce::Thread,
                      private juce::Thread::Listener
{
public:
    static constexpr int XINITIAL_BUFFER_SIZE = 2048;
    static constexpr int XIDLE_WAIT_MS = 50;
    static constexpr int XIDLE_STEP_MS = 1000;
    static constexpr int XIDLE_LIMIT_MS = 10000;

    // The server's XincomingUDPMessageHandler, as a function that needs no
    // server object.
    using Handler = std::function<void (juce::MemoryBlock& data, int length, bool& handled)>;

    // The freed event, when given, is set each time a message is done while a
    // dispatch waits on it.
    XUDPProcessor (Handler handler, XHandlerGatePtr gate, std::shared_ptr<XUDPProcessorFreed> freed = {});
    ~XUDPProcessor() override;

    // Takes the message when alive and not busy (copying it, growing the buffer
    // when needed) and wakes the thread; false otherwise.
    bool xofferMessage (const void* data, int length);

    // Asks the run loop to end.
    void XstopProcessor();

    // The reaper's test, once a tick: a busy processor keeps its idle time; an
    // idle one gets 1000 ms more, and past 10000 ms it stops being alive and the
    // result is true (retire it).
    bool xcheckIdle();

    bool XisBusy() const;
    bool XisAlive() const;
    int XgetIdleMs() const;
    size_t XgetBufferSize() const;

    void run() override;

private:
    // juce::Thread::Listener: the exit signal wakes the idle wait.
    void exitSignalSent() override;
    // Sleeps up to the time unless a message, a stop or the exit signal is there.
    void xwaitForWork (int timeoutMs);
    void xwake();

    mutable std::mutex lock;             // every field below but the stop request and the wake-up
    bool alive = true;
    bool busy = false;
    bool sleeping = false;               // the thread waits in xwaitForWork
    int idle = 0;
    int length = 0;
    juce::MemoryBlock buffer;
    std::condition_variable woken;
    std::atomic<bool> stopRequested { true };
    const Handler handler;
    const XHandlerGatePtr gate;
    const std::shared_ptr<XUDPProcessorFreed> freed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPProcessor)
};
