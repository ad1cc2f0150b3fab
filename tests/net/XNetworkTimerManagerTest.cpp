/*
 * Drives a timer manager whose tick calls the registered listeners and refills a watchdog credit,
 * while a watchdog thread uses that credit up and restarts the timer when ticks stop coming.
 * Several tests replace the watchdog's wait with a hand-stepped one and call timerCallback
 * directly, so passes and ticks happen in a fixed order without real time. A tick sets the credit
 * to 4000 and a pass takes 1000 off; the pass that finds nothing left restarts the timer. One test
 * runs the real timer and needs the message loop, and the last covers the process-wide instance
 * and its deletion.
 */
#include "NetTestFixtures.h"
#include "support/TestMessageLoop.h"
#include <condition_variable>

namespace networktimermanagertest
{

using namespace nettest;
// Named here: the other files of the folder's batch see helpers of the same name.
using nettest::LogCapture;

namespace
{
    const std::string restartLine = "***** Detected failed timer, need to restart timer";

    // Replaces the watchdog's one-second wait: each step() lets exactly one
    // pass run and returns once it is done (the thread waits again or ended).
    class WatchdogStepper
    {
    public:
        // The lambda keeps a pointer to this stepper, so the stepper must outlive the manager
        // built from these options.
        XNetworkTimerManager::XOptions options()
        {
            XNetworkTimerManager::XOptions o;
            o.watchdogWait = [this] (juce::Thread& t) { waitForStep (t); };
            return o;
        }

        bool step()
        {
            std::unique_lock<std::mutex> l (lock);
            if (! changed.wait_for (l, std::chrono::seconds (5), [this] { return waiting; }))
                return false;
            // `waiting` is still true just after a permit is given, because the watchdog has not
            // woken yet. Comparing waitsEntered with its earlier value makes step() hold until the
            // thread has left, done its pass and come back to wait.
            const int entered = waitsEntered;
            ++permits;
            changed.notify_all();
            return changed.wait_for (l, std::chrono::seconds (5), [&] { return waitsEntered > entered && waiting; });
        }

        void steps (int n)
        {
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (step());
        }

    private:
        void waitForStep (juce::Thread& t)
        {
            std::unique_lock<std::mutex> l (lock);
            ++waitsEntered;
            waiting = true;
            changed.notify_all();
            // A stop request does not signal this condition variable, so the exit flag is polled
            // every 5 ms; a plain wait would leave XstopManager waiting for the thread.
            while (permits == 0 && ! t.threadShouldExit())
                changed.wait_for (l, std::chrono::milliseconds (5));
            if (permits > 0)
                --permits;
            waiting = false;
        }

        std::mutex lock;
        std::condition_variable changed;
        int permits = 0;
        int waitsEntered = 0;
        bool waiting = false;
    };

    // Records its ticks in a shared order list; can remove itself or another
    // listener during its tick.
    struct OrderListener : XNetworkTimerListener
    {
        OrderListener (int id, std::vector<int>& order) : id (id), order (order) {}
        void timerCallback() override
        {
            // The id is recorded before any removal, so a listener that removes itself still shows
            // up in that tick.
            order.push_back (id);
            ++ticks;
            if (removeOnTick != nullptr)
                manager->XremoveTimerListener (removeOnTick);
        }
        int id;
        std::vector<int>& order;
        std::atomic<int> ticks { 0 };
        XNetworkTimerManager* manager = nullptr;
        XNetworkTimerListener* removeOnTick = nullptr;
    };

    // A started manager whose watchdog is stepped by hand; the tick is called
    // directly (no message loop runs, so the framework timer delivers nothing).
    struct SteppedManager
    {
        SteppedManager() : manager (stepper.options())
        {
            manager.XstartManager();
            // Listeners are skipped while the manager is stopped, so the watchdog should be
            // running before a test ticks by hand.
            waitUntil ([this] { return ! manager.XisStopped(); });
        }
        ~SteppedManager() { EXPECT_TRUE (manager.XstopManager (2000)); }

        // Declared ahead of the manager, so it is built first and destroyed after the watchdog
        // that calls into it.
        WatchdogStepper stepper;
        XNetworkTimerManager manager;
    };
}

TEST (XNetworkTimerManager, tickSetsCreditAlsoBeforeTheWatchdogRunsButCallsNoListener)
{
    XNetworkTimerManager manager;                 // not started: stopped
    std::vector<int> order;
    OrderListener a (1, order);
    manager.XaddTimerListener (&a);

    EXPECT_EQ (manager.XgetWatchdogCredit(), 0);
    manager.timerCallback();
    EXPECT_EQ (manager.XgetWatchdogCredit(), 4000);
    EXPECT_TRUE (order.empty());
}

TEST (XNetworkTimerManager, listenersAreCalledLastToFirstAndRegisterOnce)
{
    SteppedManager m;
    std::vector<int> order;
    OrderListener a (1, order), b (2, order), c (3, order);
    auto& manager = m.manager;

    manager.XaddTimerListener (&a);
    manager.XaddTimerListener (&b);
    manager.XaddTimerListener (&a);              // already there
    manager.XaddTimerListener (nullptr);
    manager.XaddTimerListener (&c);
    manager.XremoveTimerListener (nullptr);
    OrderListener unknown (9, order);
    manager.XremoveTimerListener (&unknown);
    EXPECT_EQ (manager.XgetNumListeners(), 3);

    manager.timerCallback();
    // The second add of 1 must not move it: the list stays 1, 2, 3 and is walked from the end.
    // Moving it would give 3, 1, 2.
    EXPECT_EQ (order, (std::vector<int> { 3, 2, 1 }));
    EXPECT_EQ (manager.XgetWatchdogCredit(), 4000);
}

TEST (XNetworkTimerManager, listenersRemovedDuringTheTickAreNotCalledAgain)
{
    // `remover` and `removed` are listener ids. In the case names, last, middle and first mean the
    // order of registration, so "last" is the first to be called.
    struct Case { const char* what; int remover; int removed; std::vector<int> expected; std::vector<int> nextTick; };
    // Example: 2 removes 3 from the list 1, 2, 3 during its own call, which leaves 2 at the end.
    // The walk must go on with 1 and not repeat 2, giving 3, 2, 1; the next tick gives 2, 1.
    const Case cases[] = {
        { "last removes itself", 3, 3, { 3, 2, 1 }, { 2, 1 } },
        { "middle removes itself", 2, 2, { 3, 2, 1 }, { 3, 1 } },
        { "first removes itself", 1, 1, { 3, 2, 1 }, { 3, 2 } },
        { "last removes a later-called one", 3, 2, { 3, 1 }, { 3, 1 } },
        { "middle removes an earlier-called one", 2, 3, { 3, 2, 1 }, { 2, 1 } },
        { "last removes the first registered", 3, 1, { 3, 2 }, { 3, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SteppedManager m;
        std::vector<int> order;
        OrderListener l1 (1, order), l2 (2, order), l3 (3, order);
        OrderListener* byId[] = { nullptr, &l1, &l2, &l3 };
        for (auto* l : { &l1, &l2, &l3 })
        {
            l->manager = &m.manager;
            m.manager.XaddTimerListener (l);
        }
        byId[c.remover]->removeOnTick = byId[c.removed];

        m.manager.timerCallback();
        EXPECT_EQ (order, c.expected);

        byId[c.remover]->removeOnTick = nullptr;
        order.clear();
        m.manager.timerCallback();
        EXPECT_EQ (order, c.nextTick);
    }
}

TEST (XNetworkTimerManager, watchdogRestartsTheTimerOnTheFifthPassWithoutTicks)
{
    LogCapture log;
    log.keepWatchdogLines();
    SteppedManager m;
    auto& manager = m.manager;
    manager.stopTimer();                          // the ticks stop

    testing::internal::CaptureStdout();
    m.stepper.steps (4);
    // Four passes take 4000 down to 0 without a restart; that comes on the fifth, which finds 0
    // and sets 4000 again.
    EXPECT_EQ (manager.XgetWatchdogCredit(), 0);
    EXPECT_EQ (log.count (restartLine), 0);
    EXPECT_FALSE (manager.isTimerRunning());

    m.stepper.steps (1);
    EXPECT_EQ (log.count (1, restartLine), 1);
    EXPECT_TRUE (manager.isTimerRunning());
    EXPECT_EQ (manager.getTimerInterval(), 1000);
    EXPECT_EQ (manager.XgetWatchdogCredit(), 4000);

    // Still no ticks: again every five passes.
    m.stepper.steps (4);
    EXPECT_EQ (log.count (restartLine), 1);
    m.stepper.steps (1);
    EXPECT_EQ (log.count (restartLine), 2);
    const auto out = testing::internal::GetCapturedStdout();
    // Each restart prints a newline, the text and a newline, so two in a row leave an empty line
    // between them. The exit line is absent because m is still running when the capture ends.
    EXPECT_EQ (out, "\n" + restartLine + "\n\n" + restartLine + "\n");
}

TEST (XNetworkTimerManager, ticksKeepTheWatchdogQuiet)
{
    LogCapture log;
    log.keepWatchdogLines();
    SteppedManager m;
    for (int i = 0; i < 12; ++i)
    {
        m.manager.timerCallback();
        m.stepper.steps (3);
        // A tick sets the credit and does not add to it: 4000 less three passes is 1000 in every
        // round, where adding would make it grow by 1000 a round.
        EXPECT_EQ (m.manager.XgetWatchdogCredit(), 1000);
    }
    EXPECT_EQ (log.count (restartLine), 0);
}

TEST (XNetworkTimerManager, leavingWritesTheExitLine)
{
    WatchdogStepper stepper;
    XNetworkTimerManager manager (stepper.options());
    manager.XstartManager();
    ASSERT_TRUE (waitUntil ([&] { return ! manager.XisStopped(); }));

    testing::internal::CaptureStdout();
    EXPECT_TRUE (manager.XstopManager (2000));
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "****  XNetworkTimerManager exited\n");
    EXPECT_TRUE (manager.XisStopped());
    EXPECT_FALSE (manager.isTimerRunning());
    EXPECT_EQ (manager.getThreadName(), "XNetworkTimerThrad");
}

// The real framework timer and watchdog thread, with the periods shortened to 20 ms.
TEST (XNetworkTimerManager, realTimerTicksAndIsRestartedWhenStoppedFromOutside)
{
    LogCapture log;
    log.keepWatchdogLines();
    XNetworkTimerManager::XOptions options;
    options.tickPeriodMs = 20;
    options.watchdogPeriodMs = 20;
    XNetworkTimerManager manager (options);
    std::vector<int> order;
    OrderListener a (1, order);
    manager.XaddTimerListener (&a);
    manager.XstartManager();

    // The framework delivers timer callbacks through the message loop, so without it `ticks` would
    // stay at 0.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return a.ticks >= 3; }));
    EXPECT_EQ (log.count (restartLine), 0);

    manager.stopTimer();
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return log.count (restartLine) > 0; }));
    const int before = a.ticks;
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return a.ticks >= before + 3; }));

    manager.XremoveTimerListener (&a);
    testing::internal::CaptureStdout();
    EXPECT_TRUE (manager.XstopManager (2000));
    testing::internal::GetCapturedStdout();
}

TEST (XNetworkTimerManager, processInstanceIsNullAfterDeletion)
{
    auto* first = XNetworkTimerManager::getInstance();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (XNetworkTimerManager::getInstance(), first);
    EXPECT_TRUE (first->isTimerRunning());
    EXPECT_EQ (first->getTimerInterval(), 1000);
    EXPECT_TRUE (waitUntil ([&] { return ! first->XisStopped(); }));

    testing::internal::CaptureStdout();
    XNetworkTimerManager::XdeleteInstance();
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "****  XNetworkTimerManager exited\n");
    // Deletion is final here, unlike that of the cleanup manager: getInstance answers null until
    // xallowNewInstanceForTests is called.
    EXPECT_EQ (XNetworkTimerManager::getInstance(), nullptr);
    XNetworkTimerManager::XdeleteInstance();      // nothing left to delete
    EXPECT_EQ (XNetworkTimerManager::getInstance(), nullptr);

    // The tests after this one in the same process get a manager again.
    XNetworkTimerManager::xallowNewInstanceForTests();
    EXPECT_NE (XNetworkTimerManager::getInstance(), nullptr);
}

} // namespace networktimermanagertest
