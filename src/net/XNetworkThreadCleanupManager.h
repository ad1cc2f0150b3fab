#pragma once
#include "core/Juce.h"
#include <atomic>

// Takes over network threads that their owner has retired (pooled UDP and TCP
// processors, client connection threads), stops each in the background and
// deletes it, so that the code that retires a thread (often the network tick)
// never waits for it to end.
//
//     XNetworkThreadCleanupManager::getInstance()->XaddThread (processor.release());
//
// Threads are stopped one at a time, in the order they were handed over, each
// with a bounded stop of 10000 ms; a stop that took more than 200 ms is logged.
// A thread that still runs after its bounded stop is never deleted: it is kept
// aside and deleted once it has ended (or left alone at shutdown, with a log line).
class XNetworkThreadCleanupManager : public juce::Thread
{
public:
    static constexpr int XTHREAD_STOP_TIMEOUT_MS = 10000;
    static constexpr int XSLOW_STOP_MS = 200;
    static constexpr int XIDLE_WAIT_MS = 1000;

    // The time-out of each thread's bounded stop (shorter in tests).
    explicit XNetworkThreadCleanupManager (int stopTimeoutMs = XTHREAD_STOP_TIMEOUT_MS);
    ~XNetworkThreadCleanupManager() override;

    // The process-wide manager, created and started by the first call.
    static XNetworkThreadCleanupManager* getInstance();
    // Stops the manager's thread, then stops and deletes what is still queued.
    static void XdeleteInstance();

    // Takes ownership of the thread (null is ignored) and wakes the manager.
    // The caller must not touch the thread afterwards.
    void XaddThread (juce::Thread* thread);

    // Stops the manager's own thread, then every queued thread in order, then
    // waits for those kept aside; true when everything ended (the manager may
    // then be deleted). Each wait is bounded by the time-out.
    bool XstopManager (int timeoutMs);

    // Threads handed over and not yet deleted (queued, being stopped or kept aside).
    int XgetNumPending() const;

    void run() override;

private:
    juce::Thread* xtakeOldest();
    void xstopAndDelete (juce::Thread* thread);
    void xdeleteEndedStragglers();
    bool xstopStragglers (int timeoutMs);

    const int stopTimeoutMs;
    juce::CriticalSection lock;              // the queue and the stragglers
    juce::Array<juce::Thread*> queue;        // oldest first, owned
    juce::Array<juce::Thread*> stragglers;   // did not stop in time; deleted once ended
    std::atomic<int> inProgress { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkThreadCleanupManager)
};
