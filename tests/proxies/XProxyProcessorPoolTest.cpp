// The proxy worker pool driven by its tick: hand-out without a cap, filing
// of finished workers only at a tick after their thread ended, deletion at
// the 30th idle tick, a bad argument count, and many commands in bursts.
// Pools made here are ticked by hand (the network tick runs only while a
// test dispatches messages, which these do not).
#include "proxies/XBaseProxy.h"
#include "proxies/XProxyProcessorPool.h"
#include "support/LogFileCapture.h"
#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace
{
    // Command 5 waits on the latch (open unless a test closes it); the hooks
    // and the command are counted.
    class CountingProxy : public XBaseProxy
    {
    public:
        CountingProxy() { latch.signal(); }

        using XBaseProxy::XperformRemoteCommand;
        bool XperformRemoteCommand (int command) override
        {
            if (command != 5)
                return XBaseProxy::XperformRemoteCommand (command);
            started.signal();
            latch.wait (10000);
            ++performed;
            return true;
        }
        void XacquireProxy() override { ++acquired; }
        void XreleaseProxy() override { ++released; }

        juce::WaitableEvent started, latch { true };
        std::atomic<int> acquired { 0 }, performed { 0 }, released { 0 };
    };

    // Starts the worker on the proxy's command 5 and waits until its thread has gone.
    void runToEnd (XProxyProcessor& worker, CountingProxy& proxy)
    {
        worker.XsetCommand (&proxy, 5, nullptr, 0);
        ASSERT_TRUE (worker.XstartProcessor());
        ASSERT_TRUE (worker.waitForThreadToExit (10000));
    }
}

TEST (XProxyProcessorPool, EveryHandOutWithoutAnIdleWorkerMakesANewNamedWorker)
{
    XProxyProcessorPool pool;
    CountingProxy proxy;
    std::set<XProxyProcessor*> workers;
    for (int i = 0; i < 40; ++i)
    {
        auto* worker = pool.XgetProcessor();
        ASSERT_NE (worker, nullptr);
        EXPECT_EQ (worker->getThreadName(), "Proxy_Processor");
        EXPECT_TRUE (worker->XisBusy());
        EXPECT_EQ (worker->XgetIdleBudget(), XProxyProcessor::XIDLE_BUDGET_MS);
        workers.insert (worker);
        runToEnd (*worker, proxy);
    }
    EXPECT_EQ (workers.size(), 40u);
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 40);
    EXPECT_EQ (proxy.performed.load(), 40);

    pool.timerCallback();
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 0);
    EXPECT_EQ (pool.XgetNumIdleProcessors(), 40);
}

TEST (XProxyProcessorPool, AWorkerThatFinishesAfterATickWaitsForTheNextOne)
{
    XProxyProcessorPool pool;
    CountingProxy proxy;
    proxy.latch.reset();
    auto* worker = pool.XgetProcessor();
    worker->XsetCommand (&proxy, 5, nullptr, 0);
    ASSERT_TRUE (worker->XstartProcessor());
    ASSERT_TRUE (proxy.started.wait (10000));

    pool.timerCallback();   // still running: stays busy
    proxy.latch.signal();
    ASSERT_TRUE (worker->waitForThreadToExit (10000));
    EXPECT_FALSE (worker->XisBusy());
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 1);
    EXPECT_EQ (pool.XgetNumIdleProcessors(), 0);

    // Not handed out before the next tick: a new worker comes instead.
    auto* other = pool.XgetProcessor();
    EXPECT_NE (other, worker);
    runToEnd (*other, proxy);

    pool.timerCallback();
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 0);
    EXPECT_EQ (pool.XgetNumIdleProcessors(), 2);
    EXPECT_EQ (pool.XgetProcessor(), worker);   // the first to become idle
    runToEnd (*worker, proxy);
    EXPECT_EQ (proxy.performed.load(), 3);
    pool.timerCallback();
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 0);
}

TEST (XProxyProcessorPool, AnIdleWorkerDiesAtItsThirtiethIdleTickUnlessHandedOutBefore)
{
    XProxyProcessorPool pool;
    CountingProxy proxy;

    // Filed idle, then 29 ticks: alive with 1000 left; the 30th deletes it.
    auto* first = pool.XgetProcessor();
    runToEnd (*first, proxy);
    pool.timerCallback();
    ASSERT_EQ (pool.XgetNumIdleProcessors(), 1);
    EXPECT_EQ (first->XgetIdleBudget(), 30000);
    for (int tick = 1; tick <= 29; ++tick)
        pool.timerCallback();
    ASSERT_EQ (pool.XgetNumIdleProcessors(), 1);
    EXPECT_EQ (first->XgetIdleBudget(), 1000);
    pool.timerCallback();
    EXPECT_EQ (pool.XgetNumIdleProcessors(), 0);

    // Handed out at its 29th idle tick: it lives on with a fresh budget.
    auto* second = pool.XgetProcessor();
    runToEnd (*second, proxy);
    pool.timerCallback();
    for (int tick = 1; tick <= 29; ++tick)
        pool.timerCallback();
    ASSERT_EQ (pool.XgetProcessor(), second);
    EXPECT_EQ (second->XgetIdleBudget(), 30000);
    runToEnd (*second, proxy);
    for (int tick = 1; tick <= 30; ++tick)
    {
        pool.timerCallback();
        ASSERT_EQ (pool.XgetNumIdleProcessors(), 1) << tick;   // filed at tick 1, 29 idle ticks after
    }
    EXPECT_EQ (second->XgetIdleBudget(), 1000);
    pool.timerCallback();
    EXPECT_EQ (pool.XgetNumIdleProcessors(), 0);
}

TEST (XProxyProcessorPool, ANinthArgumentCountIsLoggedAndSkippedButTheHooksRun)
{
    morixtest::LogFileCapture log;
    XProxyProcessorPool pool;
    CountingProxy proxy;
    const juce::var values[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    auto* worker = pool.XgetProcessor();
    worker->XsetCommand (&proxy, 5, values, 9);
    ASSERT_TRUE (worker->XstartProcessor());
    ASSERT_TRUE (worker->waitForThreadToExit (10000));

    pool.timerCallback();
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 0);
    EXPECT_EQ (proxy.acquired.load(), 1);
    EXPECT_EQ (proxy.performed.load(), 0);
    EXPECT_EQ (proxy.released.load(), 1);
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { "ERROR|XProxyProcessor->run: Invalid number of argument :9 Operation Skipped" });
}

TEST (XProxyProcessorPool, AThousandCommandsQueuedInBurstsAcrossTicksEachRunOnce)
{
    // Command 3 with one argument counts its argument's number.
    class TallyProxy : public XBaseProxy
    {
    public:
        using XBaseProxy::XperformRemoteCommand;
        bool XperformRemoteCommand (int command, XArg a1) override
        {
            if (command != 3)
                return XBaseProxy::XperformRemoteCommand (command, a1);
            ++tally[(size_t) (int) a1];
            ++done;
            return true;
        }
        std::array<std::atomic<int>, 1000> tally {};
        std::atomic<int> done { 0 };
    };

    auto& pool = XProxyProcessorPool::getInstance();
    TallyProxy proxy;
    constexpr int bursts = 10, perBurst = 100;
    for (int burst = 0; burst < bursts; ++burst)
    {
        for (int i = 0; i < perBurst; ++i)
            ASSERT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 3, juce::var (burst * perBurst + i)));
        pool.timerCallback();
    }
    for (int i = 0; i < 4000 && (proxy.done.load() < bursts * perBurst || pool.XgetNumBusyProcessors() != 0); ++i)
    {
        pool.timerCallback();
        juce::Thread::sleep (2);
    }
    ASSERT_EQ (proxy.done.load(), bursts * perBurst);
    for (size_t i = 0; i < proxy.tally.size(); ++i)
        ASSERT_EQ (proxy.tally[i].load(), 1) << i;
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 0);
    EXPECT_GT (pool.XgetNumIdleProcessors(), 0);   // kept for reuse
}
