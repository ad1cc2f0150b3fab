#pragma once
#include "core/Juce.h"
#include "net/XNetworkTimerListener.h"
#include <atomic>
#include <functional>

// The network tick: calls every registered XNetworkTimerListener once a period
// (1000 ms) on the message thread. A watchdog thread of its own restarts the
// framework timer when the ticks stop coming (a credit that each tick sets to
// 4000 and the watchdog lowers by 1000 a pass; below 0 the timer is restarted).
//
// One process-wide instance, made by the first getInstance() and ended by
// XdeleteInstance() at shutdown; after that getInstance() returns null for the
// rest of the process, and callers then skip their registration:
//
//     if (auto* timer = XNetworkTimerManager::getInstance())
//         timer->XaddTimerListener (this);
//
// Listener list promise: listeners are called from the last registered to the
// first. A listener may remove itself or others during its call: a removed
// listener is not called (again) in that tick, every other one is called once,
// and one added during the tick is called from the next tick on.
class XNetworkTimerManager : public juce::Timer,
                             public juce::Thread
{
public:
    static constexpr int XTICK_PERIOD_MS = 1000;
    static constexpr int XWATCHDOG_CREDIT = 4000;
    static constexpr int XWATCHDOG_STEP = 1000;
    static constexpr int XWATCHDOG_STOP_TIMEOUT_MS = 2000;

    // Periods and the watchdog's wait, replaceable so that tests run the tick
    // fast or step the watchdog pass by pass. The wait gets the watchdog thread
    // and must return soon after that thread is asked to exit.
    struct XOptions
    {
        int tickPeriodMs = XTICK_PERIOD_MS;
        int watchdogPeriodMs = 1000;
        std::function<void (juce::Thread&)> watchdogWait;
    };

    XNetworkTimerManager();
    explicit XNetworkTimerManager (XOptions options);
    ~XNetworkTimerManager() override;

    // The process-wide manager, created and started on the first call; null once
    // XdeleteInstance has run.
    static XNetworkTimerManager* getInstance();
    // The process-wide manager when one is running; never makes one (for
    // objects that leave the tick while shutting down, or join it only when
    // the manager is there).
    static XNetworkTimerManager* XgetInstanceIfExists();
    // Stops the watchdog (2000 ms at most) and deletes the manager.
    static void XdeleteInstance();
    // For tests: lets the next getInstance() make a new manager again after
    // XdeleteInstance, as at the start of a process.
    static void xallowNewInstanceForTests();

    void XaddTimerListener (XNetworkTimerListener* listener);
    void XremoveTimerListener (XNetworkTimerListener* listener);

    // Starts the framework timer and the watchdog thread and sets the credit.
    void XstartManager();
    // Sets stopped and stops the watchdog thread within the time-out; true when
    // it ended (the manager must not be deleted otherwise).
    bool XstopManager (int timeoutMs);

    int XgetWatchdogCredit() const { return watchdog.load(); }
    bool XisStopped() const { return stopped.load(); }
    int XgetNumListeners() const;
    bool XhasTimerListener (XNetworkTimerListener* listener) const;

    // The tick (message thread).
    void timerCallback() override;
    // The watchdog loop (own thread).
    void run() override;

private:
    const XOptions options;
    juce::CriticalSection lock;                       // the listener list, held during the tick's walk
    juce::Array<XNetworkTimerListener*> listeners;
    int walkIndex = -1;                               // entry being called by the tick, -1 outside it
    std::atomic<bool> stopped { true };               // shared with the watchdog thread
    std::atomic<int> watchdog { 0 };
    bool isProcessInstance = false;                   // set once by getInstance, before the thread starts

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkTimerManager)
};
