#pragma once
#include "core/Juce.h"
#include "net/XHandlerGate.h"
#include <atomic>
#include <functional>
#include <memory>

// A pooled worker of a UDP server: takes one datagram at a time from the
// server's receive thread and calls the server's handler with it on its own
// thread ("UDP Processor Thread"), so a slow handler never holds up receiving.
// Made busy with its first message; retired by the server's reaper after more
// than 10000 ms idle and then stopped and deleted by the clean-up manager.
//
// A retired processor may outlive its server, so it holds no pointer to the
// server object: the handler it calls is the server's forwarding to the
// owner's listeners, with state of its own, behind the server's gate.
class XUDPProcessor : public juce::Thread
{
public:
    static constexpr int XINITIAL_BUFFER_SIZE = 2048;
    static constexpr int XIDLE_WAIT_MS = 50;
    static constexpr int XIDLE_STEP_MS = 1000;
    static constexpr int XIDLE_LIMIT_MS = 10000;

    // The server's XincomingUDPMessageHandler, as a function that needs no
    // server object.
    using Handler = std::function<void (juce::MemoryBlock& data, int length, bool& handled)>;

    // The freed event, when given, is set each time a message is done.
    XUDPProcessor (Handler handler, XHandlerGatePtr gate, std::shared_ptr<juce::WaitableEvent> freed = {});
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
    mutable juce::CriticalSection lock;   // every field below but the stop request
    bool alive = true;
    bool busy = false;
    int idle = 0;
    int length = 0;
    juce::MemoryBlock buffer;
    std::atomic<bool> stopRequested { true };
    const Handler handler;
    const XHandlerGatePtr gate;
    const std::shared_ptr<juce::WaitableEvent> freed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPProcessor)
};
