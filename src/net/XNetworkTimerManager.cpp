/*
 * Drives a periodic tick over a list of listeners and guards it with a watchdog thread. The
 * framework timer calls timerCallback, which refills the credit and walks the list under the lock;
 * run lowers the credit each pass and restarts the timer when it falls below 0. The two sides
 * share only the atomics watchdog and stopped. For the process instance, exited is set at the end
 * and makes getInstance return null from then on.
 */
#include "net/XNetworkTimerManager.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include <cstdio>

namespace
{
    XNetworkTimerManager* instanceNetworkTimerManager = nullptr;   // guarded by the creation lock
    std::atomic<bool> exited { false };          // set for good when the process instance's watchdog ends

    juce::CriticalSection& creationLockNetworkTimerManager()
    {
        // The start-up sequence builds the lock; a process that never ran it
        // (a fuzz or bench program) gets one of its own.
        if (auto* l = XStartupObjects::XgetNetworkTimerCreationLock())
            return *l;
        static juce::CriticalSection fallback;
        return fallback;
    }

    void writeStandardOutput (const char* text)
    {
        // Flushed at once, as stdout may be fully buffered when it is not a terminal.
        std::fputs (text, stdout);
        std::fflush (stdout);
    }
}

XNetworkTimerManager::XNetworkTimerManager()
    : XNetworkTimerManager (XOptions())
{
}

XNetworkTimerManager::XNetworkTimerManager (XOptions o)
    : juce::Thread ("XNetworkTimerThrad"),
      options (std::move (o))
{
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    // Normally stopped already (XdeleteInstance); never deleted while running.
    if (isThreadRunning())
        XstopManager (XWATCHDOG_STOP_TIMEOUT_MS);
    stopTimer();
}

XNetworkTimerManager* XNetworkTimerManager::getInstance()
{
    const juce::ScopedLock sl (creationLockNetworkTimerManager());

    if (exited.load())
        return nullptr;

    if (instanceNetworkTimerManager == nullptr)
    {
        instanceNetworkTimerManager = new XNetworkTimerManager();
        // Set before XstartManager because run reads this plain bool on the watchdog thread.
        instanceNetworkTimerManager->isProcessInstance = true;
        instanceNetworkTimerManager->XstartManager();
    }

    return instanceNetworkTimerManager;
}

XNetworkTimerManager* XNetworkTimerManager::XgetInstanceIfExists()
{
    const juce::ScopedLock sl (creationLockNetworkTimerManager());
    return exited.load() ? nullptr : instanceNetworkTimerManager;
}

void XNetworkTimerManager::XdeleteInstance()
{
    XNetworkTimerManager* manager = nullptr;
    {
        const juce::ScopedLock sl (creationLockNetworkTimerManager());
        manager = instanceNetworkTimerManager;
        instanceNetworkTimerManager = nullptr;
    }

    if (manager == nullptr)
        return;

    if (manager->XstopManager (XWATCHDOG_STOP_TIMEOUT_MS))
    {
        delete manager;
    }
    else
    {
        // Deleting a running thread is worse than keeping its object.
        XUtility::XwriteLog (1, "XNetworkTimerManager::XdeleteInstance: watchdog thread did not stop, manager kept");
        // XstopManager leaves the timer running when the thread did not end, so the ticks are
        // ended here.
        manager->stopTimer();
    }
    exited = true;
}

void XNetworkTimerManager::xallowNewInstanceForTests()
{
    const juce::ScopedLock sl (creationLockNetworkTimerManager());
    if (instanceNetworkTimerManager == nullptr)
        exited = false;
}

void XNetworkTimerManager::XaddTimerListener (XNetworkTimerListener* listener)
{
    if (listener == nullptr)
        return;

    // The lock is re-entrant, so a listener may register others from inside its tick. A new entry
    // goes to the end, above the walk's position, and so waits for the next tick.
    const juce::ScopedLock sl (lock);
    listeners.addIfNotAlreadyThere (listener);
}

void XNetworkTimerManager::XremoveTimerListener (XNetworkTimerListener* listener)
{
    // The tick holds this lock for its whole walk, so when another thread returns from here no
    // call to the listener is in progress and it may be destroyed. A listener that is not in the
    // list is ignored.
    const juce::ScopedLock sl (lock);
    const int index = listeners.indexOf (listener);
    if (index < 0)
        return;

    listeners.remove (index);

    // Removed during the tick's walk below the listener being called: the
    // entries above it moved down by one, the walk's position with them.
    if (walkIndex >= 0 && index < walkIndex)
        --walkIndex;
}

int XNetworkTimerManager::XgetNumListeners() const
{
    const juce::ScopedLock sl (lock);
    return listeners.size();
}

bool XNetworkTimerManager::XhasTimerListener (XNetworkTimerListener* listener) const
{
    const juce::ScopedLock sl (lock);
    return listeners.contains (listener);
}

void XNetworkTimerManager::XstartManager()
{
    // The credit is set before the thread starts; from its initial 0 the first pass would already
    // restart the timer. Ticks that arrive before run clears stopped refill the credit but call no
    // listener.
    watchdog = XWATCHDOG_CREDIT;
    startTimer (options.tickPeriodMs);
    startThread();
}

bool XNetworkTimerManager::XstopManager (int timeoutMs)
{
    // Set before the wait, so that a tick starting meanwhile calls nobody.
    stopped = true;
    const bool ended = XThreadStop::XstopBounded (*this, timeoutMs);
    if (ended)
        stopTimer();
    return ended;
}

void XNetworkTimerManager::timerCallback()
{
    const juce::ScopedLock sl (lock);

    watchdog = XWATCHDOG_CREDIT;

    if (stopped.load())
        return;

    // XremoveTimerListener moves walkIndex when a listener removes an entry
    // below the one being called, so nobody is called twice or skipped.
    for (walkIndex = listeners.size() - 1; walkIndex >= 0; --walkIndex)
    {
        if (walkIndex >= listeners.size())
            walkIndex = listeners.size() - 1;
        if (walkIndex < 0)
            break;
        listeners.getUnchecked (walkIndex)->timerCallback();
    }
    // Tells XremoveTimerListener that no walk is under way.
    walkIndex = -1;
}

void XNetworkTimerManager::run()
{
    stopped = false;

    while (! threadShouldExit())
    {
        if (options.watchdogWait)
            options.watchdogWait (*this);
        else
            wait (options.watchdogPeriodMs);

        if (threadShouldExit())
            break;

        // fetch_sub gives the old value, so the step is taken off again to test the new one.
        // Without ticks, 4000 falls to 3000, 2000, 1000 and 0, and the fifth pass reaches -1000
        // and restarts the timer: about 5 seconds at the default period.
        if (watchdog.fetch_sub (XWATCHDOG_STEP) - XWATCHDOG_STEP < 0)
        {
            if (stopped.load())
                break;

            XUtility::XwriteLog (1, "***** Detected failed timer, need to restart timer");
            writeStandardOutput ("\n***** Detected failed timer, need to restart timer\n");
            stopTimer();
            startTimer (options.tickPeriodMs);
            // Gives the restarted timer the full credit to produce a tick; otherwise each
            // following pass would restart it again.
            watchdog = XWATCHDOG_CREDIT;
        }

        if (stopped.load())
            break;
    }

    stopTimer();
    writeStandardOutput ("****  XNetworkTimerManager exited\n");
    stopped = true;
    // Managers constructed directly do not set exited, so their end leaves getInstance usable.
    if (isProcessInstance)
        exited = true;
}
