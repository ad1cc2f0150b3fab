/*
 * Hands running threads to a cleanup manager and checks that it stops and deletes them in the
 * order they came. Each retired thread writes "asked", "ended" and "deleted" to a shared event
 * log, so a test proves the order by comparing the whole list. The manager does this work from its
 * own thread, from XstopManager when that thread was not started, or from XdeleteInstance for the
 * process-wide instance. The log has to outlive the manager, since the threads it deletes still
 * write to it.
 */
#include "NetTestFixtures.h"
#include "support/FakeClock.h"

namespace networkthreadcleanupmanagertest
{

using namespace nettest;
// Named here: the other files of the folder's batch see helpers of the same name.
using nettest::LogCapture;

namespace
{
    const std::string slowStopPrefix = "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : ";

    struct EventLog
    {
        void add (const std::string& e)
        {
            // Retired threads, the thread that deletes them and the test all use the list, so each
            // access takes the lock.
            std::lock_guard<std::mutex> l (lock);
            events.push_back (e);
        }
        std::vector<std::string> get() const
        {
            std::lock_guard<std::mutex> l (lock);
            return events;
        }
        mutable std::mutex lock;
        std::vector<std::string> events;
    };

    // A retired thread: waits for its stop request, then takes stopCostMs (on
    // the injectable clock) to end; records what happens to it.
    class RetiredThread : public juce::Thread
    {
    public:
        // The base is initialised before the members, so juce::String (n) reads the name before
        // std::move empties it.
        RetiredThread (std::string n, EventLog& log, int stopCostMs = 0)
            : juce::Thread ("Retired " + juce::String (n)), name (std::move (n)), log (log), stopCostMs (stopCostMs) {}

        ~RetiredThread() override
        {
            jassert (! isThreadRunning());
            log.add (name + " deleted");
        }

        void run() override
        {
            // wait (-1) can return on any notify, so the exit flag is tested again before the
            // thread goes on.
            while (! threadShouldExit())
                wait (-1);
            log.add (name + " asked");
            XClock::XsleepMs (stopCostMs);
            // A thread that ignores its stop request until the test lets it go.
            waitUntil ([this] { return ! holdAfterStop.load(); }, 20000);
            // Written while the thread is still running: seeing "ended" does not yet mean that it
            // can be deleted.
            log.add (name + " ended");
        }

        std::atomic<bool> holdAfterStop { false };

    private:
        std::string name;
        EventLog& log;
        int stopCostMs;
    };

    // The caller gets an owning raw pointer; XaddThread passes it to the manager, which deletes
    // the thread.
    RetiredThread* startedThread (std::string name, EventLog& log, int stopCostMs = 0)
    {
        auto* t = new RetiredThread (std::move (name), log, stopCostMs);
        t->startThread();
        return t;
    }
}

TEST (XNetworkThreadCleanupManager, stopsHandedOverThreadsOneAtATimeInOrder)
{
    FakeClock clock;
    EventLog events;
    XNetworkThreadCleanupManager manager;
    EXPECT_EQ (manager.getThreadName(), "XNetworkCleanupThrad");
    manager.startThread();

    manager.XaddThread (startedThread ("A", events, 50));
    manager.XaddThread (startedThread ("B", events, 50));
    manager.XaddThread (nullptr);
    // The count has to reach 0 only after the last deletion, or the list below could lack "B
    // deleted".
    ASSERT_TRUE (waitUntil ([&] { return manager.XgetNumPending() == 0; }));

    // Asking both threads at once could put "B asked" ahead of "A deleted".
    EXPECT_EQ (events.get(), (std::vector<std::string> { "A asked", "A ended", "A deleted",
                                                         "B asked", "B ended", "B deleted" }));
    EXPECT_TRUE (manager.XstopManager (2000));
}

TEST (XNetworkThreadCleanupManager, logsStopsLongerThan200Ms)
{
    struct Case { int stopCostMs; int lines; };
    // The limit is exclusive: 200 gives no line, 201 gives one, and 5000 still gives just one.
    for (const auto c : { Case { 0, 0 }, Case { 200, 0 }, Case { 201, 1 }, Case { 5000, 1 } })
    {
        SCOPED_TRACE (c.stopCostMs);
        LogCapture log;
        FakeClock clock;
        EventLog events;
        XNetworkThreadCleanupManager manager;
        manager.startThread();

        manager.XaddThread (startedThread ("A", events, c.stopCostMs));
        ASSERT_TRUE (waitUntil ([&] { return manager.XgetNumPending() == 0; }));
        EXPECT_TRUE (manager.XstopManager (2000));

        EXPECT_EQ (log.countStartingWith (slowStopPrefix), c.lines);
        EXPECT_EQ (log.count (1, slowStopPrefix + std::to_string (c.stopCostMs)), c.lines);
    }
}

TEST (XNetworkThreadCleanupManager, stoppingTheManagerStopsWhatIsStillQueued)
{
    EventLog events;
    XNetworkThreadCleanupManager manager;        // its own thread never ran: all stays queued
    manager.XaddThread (startedThread ("A", events));
    manager.XaddThread (startedThread ("B", events));
    EXPECT_EQ (manager.XgetNumPending(), 2);

    // With no worker running, the stop call itself has to empty the queue, in the same order.
    EXPECT_TRUE (manager.XstopManager (2000));
    EXPECT_EQ (manager.XgetNumPending(), 0);
    EXPECT_EQ (events.get(), (std::vector<std::string> { "A asked", "A ended", "A deleted",
                                                         "B asked", "B ended", "B deleted" }));
}

TEST (XNetworkThreadCleanupManager, processInstanceStopsQueuedThreadsWhenDeleted)
{
    EventLog events;
    auto* manager = XNetworkThreadCleanupManager::getInstance();
    EXPECT_EQ (XNetworkThreadCleanupManager::getInstance(), manager);
    manager->XaddThread (startedThread ("A", events));

    XNetworkThreadCleanupManager::XdeleteInstance();
    EXPECT_EQ (events.get(), (std::vector<std::string> { "A asked", "A ended", "A deleted" }));

    // A later request makes a new one.
    EXPECT_NE (XNetworkThreadCleanupManager::getInstance(), nullptr);
}

// A thread that outlives its bounded stop is kept, never deleted while it runs.
TEST (XNetworkThreadCleanupManager, threadThatDoesNotStopInTimeIsKeptUntilItEnds)
{
    LogCapture log;
    EventLog events;
    XNetworkThreadCleanupManager manager (50);
    auto* stubborn = startedThread ("S", events);
    // Set before the hand-over; otherwise S could end within its stop limit and nothing would be
    // kept.
    stubborn->holdAfterStop = true;
    manager.startThread();
    manager.XaddThread (stubborn);

    ASSERT_TRUE (log.waitFor ("XNetworkThreadCleanupManager::run: Thread did not stop, kept: Retired S"));
    EXPECT_EQ (manager.XgetNumPending(), 1);
    EXPECT_EQ (events.get(), (std::vector<std::string> { "S asked" }));

    stubborn->holdAfterStop = false;
    // At least 2, not exactly 2, as the manager may already have added "S deleted" once S ended.
    ASSERT_TRUE (waitUntil ([&] { return events.get().size() >= 2; }));
    EXPECT_TRUE (manager.XstopManager (2000));
    EXPECT_EQ (manager.XgetNumPending(), 0);
    EXPECT_EQ (events.get(), (std::vector<std::string> { "S asked", "S ended", "S deleted" }));
}

} // namespace networkthreadcleanupmanagertest
