/*
 * Stops and deletes retired threads on a background thread. XaddThread queues a thread; the loop
 * in run takes the oldest, stops it and either deletes it or moves it to the stragglers, which
 * later passes look through again. The lock covers only moves between the lists, not the stops and
 * deletes, so handing over a thread does not wait for another one to end. At shutdown XstopManager
 * first ends the loop and then does the remaining work on the calling thread.
 */
#include "net/XNetworkThreadCleanupManager.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include <mutex>

namespace
{
    std::mutex& creationLock()
    {
        static std::mutex m;
        return m;
    }

    XNetworkThreadCleanupManager* instanceNetworkThreadCleanupManager = nullptr;   // guarded by creationLock
}

XNetworkThreadCleanupManager::XNetworkThreadCleanupManager (int stopTimeout)
    : juce::Thread ("XNetworkCleanupThrad"),
      stopTimeoutMs (stopTimeout)
{
}

XNetworkThreadCleanupManager::~XNetworkThreadCleanupManager()
{
    // Normally stopped already (XdeleteInstance); never deleted while running.
    XstopManager (stopTimeoutMs);
}

XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::getInstance()
{
    std::lock_guard<std::mutex> l (creationLock());

    if (instanceNetworkThreadCleanupManager == nullptr)
    {
        // Created and started under the lock, so threads racing for the first call all get the
        // same running manager.
        instanceNetworkThreadCleanupManager = new XNetworkThreadCleanupManager();
        instanceNetworkThreadCleanupManager->startThread();
    }
    return instanceNetworkThreadCleanupManager;
}

void XNetworkThreadCleanupManager::XdeleteInstance()
{
    // The pointer is taken and cleared under the lock but the stop runs outside it, since that can
    // last many seconds and would hold up getInstance.
    XNetworkThreadCleanupManager* manager = nullptr;
    {
        std::lock_guard<std::mutex> l (creationLock());
        manager = instanceNetworkThreadCleanupManager;
        instanceNetworkThreadCleanupManager = nullptr;
    }

    if (manager == nullptr)
        return;

    if (manager->XstopManager (XTHREAD_STOP_TIMEOUT_MS))
        delete manager;
    else
        XUtility::XwriteLog (1, "XNetworkThreadCleanupManager::XdeleteInstance: threads still running, manager kept");
}

void XNetworkThreadCleanupManager::XaddThread (juce::Thread* thread)
{
    if (thread == nullptr)
        return;

    {
        const juce::ScopedLock sl (lock);
        queue.add (thread);
    }
    // A notify that comes before the manager starts to wait is remembered by the thread's event,
    // so a thread added between the empty check and the wait in run is still picked up at once.
    notify();
}

int XNetworkThreadCleanupManager::XgetNumPending() const
{
    const juce::ScopedLock sl (lock);
    return queue.size() + stragglers.size() + inProgress.load();
}

bool XNetworkThreadCleanupManager::XstopManager (int timeoutMs)
{
    // The loop must have ended before the queue is drained here, or two threads would be taking
    // from it. The waits add up: three queued threads that refuse to end cost three times
    // stopTimeoutMs, then three times timeoutMs as stragglers.
    if (! XThreadStop::XstopBounded (*this, timeoutMs))
        return false;

    // The manager's thread has ended: what is still queued is stopped here, in order.
    while (auto* t = xtakeOldest())
        xstopAndDelete (t);

    return xstopStragglers (timeoutMs);
}

bool XNetworkThreadCleanupManager::xstopStragglers (int timeoutMs)
{
    juce::Array<juce::Thread*> waiting;
    {
        const juce::ScopedLock sl (lock);
        // Swapped out so that the stops below run without the lock; those still running are put
        // back at the end, where a later call can try them again.
        waiting.swapWith (stragglers);
    }

    juce::Array<juce::Thread*> running;
    for (auto* t : waiting)
    {
        if (XThreadStop::XstopBounded (*t, timeoutMs))
            delete t;
        else
            running.add (t);
    }

    if (running.isEmpty())
        return true;

    XUtility::XwriteLogString (1, "XNetworkThreadCleanupManager::XstopManager: threads still running: "
                                      + juce::String (running.size()));
    const juce::ScopedLock sl (lock);
    stragglers.addArray (running);
    return false;
}

juce::Thread* XNetworkThreadCleanupManager::xtakeOldest()
{
    const juce::ScopedLock sl (lock);
    if (queue.isEmpty())
        return nullptr;
    // Counted under the same lock that removes it from the queue, so XgetNumPending does not lose
    // the thread between the two.
    ++inProgress;
    return queue.removeAndReturn (0);
}

void XNetworkThreadCleanupManager::xstopAndDelete (juce::Thread* thread)
{
    const auto start = XClock::XgetMillisecondCounter();
    const bool ended = XThreadStop::XstopBounded (*thread, stopTimeoutMs);
    const auto elapsed = XClock::XgetMillisecondCounter() - start;

    if (elapsed > XSLOW_STOP_MS)
        XUtility::XwriteLogString (1, "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : "
                                          + juce::String (elapsed));

    if (ended)
    {
        delete thread;
    }
    else
    {
        XUtility::XwriteLogString (1, "XNetworkThreadCleanupManager::run: Thread did not stop, kept: "
                                          + thread->getThreadName());
        const juce::ScopedLock sl (lock);
        stragglers.add (thread);
    }
    // Lowered only after the thread is deleted or listed as a straggler: a count taken in between
    // may include it twice, but does not miss it.
    --inProgress;
}

void XNetworkThreadCleanupManager::xdeleteEndedStragglers()
{
    juce::Array<juce::Thread*> ended;
    {
        const juce::ScopedLock sl (lock);
        // Walks backwards because each removal shifts the entries above it, which have been
        // visited already.
        for (int i = stragglers.size(); --i >= 0;)
            if (! stragglers.getUnchecked (i)->isThreadRunning())
                ended.add (stragglers.removeAndReturn (i));
    }
    for (auto* t : ended)
        delete t;
}

void XNetworkThreadCleanupManager::run()
{
    while (! threadShouldExit())
    {
        bool empty = false;
        {
            const juce::ScopedLock sl (lock);
            empty = queue.isEmpty();
        }
        if (empty)
            wait (XIDLE_WAIT_MS);

        xdeleteEndedStragglers();

        // Whatever is still queued at exit is left for XstopManager.
        if (threadShouldExit())
            break;

        if (auto* t = xtakeOldest())
            xstopAndDelete (t);
    }
}
