// Remote commands of the proxy base: run at once, queued on the worker pool
// (which holds references to object arguments until the command ran), and
// refused; the worker pool's reuse of finished workers.
#include "proxies/XBaseProxy.h"
#include "proxies/XProxyProcessorPool.h"
#include "support/LogFileCapture.h"
#include "support/ProxyPool.h"
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace
{
    // The messages of the log's error lines in log order, without their level: "ERROR|abc" gives
    // "abc", and lines of other levels are dropped. A test that compares the whole list therefore
    // also fails on an extra error.
    std::vector<std::string> errorLines (const morixtest::LogFileCapture& log)
    {
        std::vector<std::string> lines;
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind ("ERROR|", 0) == 0)
                lines.push_back (line.substr (6));
        return lines;
    }

    // Counts its living instances in a counter of the test, so the test can tell when the last
    // reference has gone. The counter must outlive each token, including one that a worker still
    // holds.
    struct Token : juce::ReferenceCountedObject
    {
        explicit Token (std::atomic<int>& alive) : live (alive) { ++live; }
        ~Token() override { --live; }
        std::atomic<int>& live;
    };

    // Command 7 with one argument: waits until released, then answers
    // whether its argument is a Token. Everything else goes to the base.
    class GateProxy : public XBaseProxy
    {
    public:
        using XBaseProxy::XperformRemoteCommand;

        // Signals that it was entered before it blocks, so a test can look at the state while the
        // command is under way. The wait ends after ten seconds even if no one releases it, which
        // keeps a failed test from hanging a worker for good.
        bool XperformRemoteCommand (int command, XArg a1) override
        {
            if (command != 7)
                return XBaseProxy::XperformRemoteCommand (command, a1);
            started.signal();
            release.wait (10000);
            // An empty var holds no object, so the cast gives null and the flag becomes false.
            argumentWasToken = dynamic_cast<Token*> (a1.getObject()) != nullptr;
            runThread = std::this_thread::get_id();
            // Signalled after the fields above are written, so a test that has waited for it can
            // read the plain thread id without a lock.
            finished.signal();
            return true;
        }
        void XacquireProxy() override { hooks += "acquire "; }
        // Runs after the command has returned, and so after the finished signal. A test that wants
        // to see both hooks has to wait until the pool has no busy worker.
        void XreleaseProxy() override { hooks += "release"; }

        // These events reset themselves when a wait succeeds. A release signalled ahead of time
        // lets one command pass without blocking.
        juce::WaitableEvent started, release, finished;
        std::atomic<bool> argumentWasToken { false };
        std::thread::id runThread;
        juce::String hooks;   // written by the worker, read after `finished`
    };

    // Command 7 with any argument count: waits on its latch, notes the count,
    // whether every argument is a Token and the thread, and answers `answer`.
    // The hooks and the command write one journal in the order they ran.
    class TableProxy : public XBaseProxy
    {
    public:
        // clang-format off
        bool XperformRemoteCommand (int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7, XArg a8) override { return c == 7 ? perform ({ a1, a2, a3, a4, a5, a6, a7, a8 }) : XBaseProxy::XperformRemoteCommand (c, a1, a2, a3, a4, a5, a6, a7, a8); }
        // Each override hands other commands to the base overload of the same argument count,
        // because the base names that count in its error message.
        bool XperformRemoteCommand (int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6, XArg a7) override { return c == 7 ? perform ({ a1, a2, a3, a4, a5, a6, a7 }) : XBaseProxy::XperformRemoteCommand (c, a1, a2, a3, a4, a5, a6, a7); }
        bool XperformRemoteCommand (int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5, XArg a6) override { return c == 7 ? perform ({ a1, a2, a3, a4, a5, a6 }) : XBaseProxy::XperformRemoteCommand (c, a1, a2, a3, a4, a5, a6); }
        bool XperformRemoteCommand (int c, XArg a1, XArg a2, XArg a3, XArg a4, XArg a5) override { return c == 7 ? perform ({ a1, a2, a3, a4, a5 }) : XBaseProxy::XperformRemoteCommand (c, a1, a2, a3, a4, a5); }
        bool XperformRemoteCommand (int c, XArg a1, XArg a2, XArg a3, XArg a4) override { return c == 7 ? perform ({ a1, a2, a3, a4 }) : XBaseProxy::XperformRemoteCommand (c, a1, a2, a3, a4); }
        bool XperformRemoteCommand (int c, XArg a1, XArg a2, XArg a3) override { return c == 7 ? perform ({ a1, a2, a3 }) : XBaseProxy::XperformRemoteCommand (c, a1, a2, a3); }
        bool XperformRemoteCommand (int c, XArg a1, XArg a2) override { return c == 7 ? perform ({ a1, a2 }) : XBaseProxy::XperformRemoteCommand (c, a1, a2); }
        bool XperformRemoteCommand (int c, XArg a1) override { return c == 7 ? perform ({ a1 }) : XBaseProxy::XperformRemoteCommand (c, a1); }
        bool XperformRemoteCommand (int c) override { return c == 7 ? perform ({}) : XBaseProxy::XperformRemoteCommand (c); }
        // clang-format on
        void XacquireProxy() override { note ("acquire"); }
        void XreleaseProxy() override { note ("release"); }

        // Returns a copy made under the lock, as a worker may still be adding entries.
        std::string journalText() const
        {
            const std::lock_guard<std::mutex> g (journalLock);
            return journal;
        }

        // The latch stays open once signalled, so a later command on the same proxy runs straight
        // through. The finished event resets with each successful wait.
        juce::WaitableEvent latch { true }, finished;
        std::atomic<bool> answer { true };
        std::atomic<bool> allTokens { false };
        std::atomic<int> ranCount { 0 };
        std::thread::id runThread;   // written by the command, read after `finished`

    private:
        // Shared body of the nine overrides; the length of the list tells which of them was
        // called.
        bool perform (std::initializer_list<juce::var> arguments)
        {
            latch.wait (10000);
            // Starts as true, so a command without arguments passes the token check like the
            // others.
            bool tokens = true;
            for (const auto& a : arguments)
                tokens = tokens && dynamic_cast<Token*> (a.getObject()) != nullptr;
            allTokens = tokens;
            runThread = std::this_thread::get_id();
            note ("perform " + std::to_string (arguments.size()));
            ++ranCount;
            // Comes after the other writes, so whoever waited for it sees the thread id, the flag
            // and the count of this run. The release hook has not run yet at this point.
            finished.signal();
            return answer.load();
        }
        void note (const std::string& what)
        {
            const std::lock_guard<std::mutex> g (journalLock);
            // Entries are joined in the order they ran, as in "acquire, perform 2, release".
            journal += journal.empty() ? what : ", " + what;
        }

        mutable std::mutex journalLock;
        std::string journal;
    };

    // XprocessRemoteCommand of `n` arguments, each a reference to the token.
    bool processWith (XBaseProxy& proxy, int mode, int command, int n, const juce::var& t)
    {
        switch (n)
        {
            case 0: return proxy.XprocessRemoteCommand (mode, command);
            case 1: return proxy.XprocessRemoteCommand (mode, command, t);
            case 2: return proxy.XprocessRemoteCommand (mode, command, t, t);
            case 3: return proxy.XprocessRemoteCommand (mode, command, t, t, t);
            case 4: return proxy.XprocessRemoteCommand (mode, command, t, t, t, t);
            case 5: return proxy.XprocessRemoteCommand (mode, command, t, t, t, t, t);
            case 6: return proxy.XprocessRemoteCommand (mode, command, t, t, t, t, t, t);
            case 7: return proxy.XprocessRemoteCommand (mode, command, t, t, t, t, t, t, t);
            // Takes eight arguments, the largest count there is an overload for.
            default: return proxy.XprocessRemoteCommand (mode, command, t, t, t, t, t, t, t, t);
        }
    }

}

// The command numbers run along with the argument counts, 90 for none up to 98 for eight. A call
// that lost or gained an argument on its way would show as a mismatch: three arguments must log
// count 3 with command 93.
TEST (XBaseProxy, EveryArgumentCountReachesTheBaseAsAnUnknownCommand)
{
    morixtest::LogFileCapture log;
    XBaseProxy proxy;
    const juce::var v (1);
    const bool results[] = {
        proxy.XprocessRemoteCommand (1, 90),
        proxy.XprocessRemoteCommand (1, 91, v),
        proxy.XprocessRemoteCommand (1, 92, v, v),
        proxy.XprocessRemoteCommand (1, 93, v, v, v),
        proxy.XprocessRemoteCommand (1, 94, v, v, v, v),
        proxy.XprocessRemoteCommand (1, 95, v, v, v, v, v),
        proxy.XprocessRemoteCommand (1, 96, v, v, v, v, v, v),
        proxy.XprocessRemoteCommand (1, 97, v, v, v, v, v, v, v),
        proxy.XprocessRemoteCommand (1, 98, v, v, v, v, v, v, v, v),
    };
    std::vector<std::string> expected;
    for (int n = 0; n <= 8; ++n)
    {
        EXPECT_FALSE (results[n]) << n;
        expected.push_back ("XBaseProxy->XperformRemoteCommand: unknown command with " + std::to_string (n) + " argument :"
                            + std::to_string (90 + n));
    }
    EXPECT_EQ (errorLines (log), expected);
}

TEST (XBaseProxy, RunAtOnceGivesTheCommandsResultOnTheCallersThreadWithoutHooks)
{
    GateProxy proxy;
    // Must come first: the command runs on this very thread, so nobody could release it once it
    // blocks, and it would sit out its ten seconds.
    proxy.release.signal();
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, 7, juce::var()));
    EXPECT_EQ (proxy.runThread, std::this_thread::get_id());
    EXPECT_TRUE (proxy.hooks.isEmpty());
}

TEST (XBaseProxy, AnyOtherModeRunsNothing)
{
    morixtest::LogFileCapture log;
    GateProxy proxy;
    // Released ahead so that a command run by mistake would fail the checks below quickly instead
    // of stalling.
    proxy.release.signal();
    EXPECT_FALSE (proxy.XprocessRemoteCommand (2, 7, juce::var()));
    // A wait of zero only polls: false means the command was not entered.
    EXPECT_FALSE (proxy.started.wait (0));
    EXPECT_EQ (errorLines (log),
               std::vector<std::string> { "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!" });
}

TEST (XBaseProxy, AQueuedCommandHoldsItsObjectArgumentUntilItHasRun)
{
    std::atomic<int> live { 0 };
    GateProxy proxy;
    {
        // The test's own reference lives in this inner block, so after the brace only what the
        // queue kept can hold the token.
        juce::ReferenceCountedObjectPtr<Token> token (new Token (live));
        EXPECT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 7, juce::var (token.get())));
    }
    // The caller's reference is gone; the worker's keeps the token.
    ASSERT_TRUE (proxy.started.wait (10000));
    // The command is blocked on its release here, so the count is read while the worker still
    // needs its argument.
    EXPECT_EQ (live.load(), 1);
    proxy.release.signal();
    ASSERT_TRUE (proxy.finished.wait (10000));
    EXPECT_TRUE (proxy.argumentWasToken);
    EXPECT_NE (proxy.runThread, std::this_thread::get_id());

    // Released once the command has run; the hooks ran around it.
    auto& pool = XProxyProcessorPool::getInstance();
    // Ticks the pool directly instead of waiting for its timer, for at most 1000 rounds of 5 ms,
    // about five seconds of sleep. Both conditions are needed: the argument may be dropped and the
    // worker counted as done at different moments.
    for (int i = 0; i < 1000 && (live.load() != 0 || pool.XgetNumBusyProcessors() != 0); ++i)
    {
        pool.timerCallback();
        juce::Thread::sleep (5);
    }
    EXPECT_EQ (live.load(), 0);
    EXPECT_EQ (proxy.hooks, "acquire release");
}

TEST (XBaseProxy, AFinishedWorkerIsHandedOutAgainAfterTheNextTick)
{
    auto& pool = XProxyProcessorPool::getInstance();
    GateProxy proxy;
    proxy.release.signal();
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 7, juce::var()));
    ASSERT_TRUE (proxy.finished.wait (10000));
    // The finished signal comes from inside the command, so the worker may still be busy for a
    // moment. Ticks go on until the pool has taken it back.
    for (int i = 0; i < 1000 && pool.XgetNumBusyProcessors() != 0; ++i)
    {
        pool.timerCallback();
        juce::Thread::sleep (5);
    }
    ASSERT_EQ (pool.XgetNumBusyProcessors(), 0);
    // At least one idle worker is the precondition for the reuse check: with 3 idle, handing one
    // out must leave 2, while making a new one would leave 3.
    const int idle = pool.XgetNumIdleProcessors();
    ASSERT_GE (idle, 1);

    auto* worker = pool.XgetProcessor();
    ASSERT_NE (worker, nullptr);
    EXPECT_EQ (pool.XgetNumIdleProcessors(), idle - 1);   // taken from the idle list, not made
    worker->XsetCommand (nullptr, 0, nullptr, 0);         // a worker without target runs nothing
    // Runs the borrowed worker to its end, so the pool, which the other tests share, is not left
    // with a worker in use.
    ASSERT_TRUE (worker->XstartProcessor());
    for (int i = 0; i < 1000 && pool.XgetNumBusyProcessors() != 0; ++i)
    {
        pool.timerCallback();
        juce::Thread::sleep (5);
    }
    EXPECT_EQ (pool.XgetNumBusyProcessors(), 0);
}

TEST (XBaseProxy, WithoutAWorkerTheCommandIsRefused)
{
    morixtest::LogFileCapture log;
    std::atomic<int> live { 0 };
    GateProxy proxy;
    {
        // Lasts until the end of the block, so later tests get workers again.
        morixtest::ScopedProcessorRefusal refusal;
        juce::ReferenceCountedObjectPtr<Token> token (new Token (live));
        EXPECT_FALSE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 7, juce::var (token.get())));
    }
    // Both the token pointer and the temporary var are gone by now, so a count above zero would
    // mean that the refused call had kept a reference.
    EXPECT_EQ (live.load(), 0);   // nothing kept the argument
    EXPECT_FALSE (proxy.started.wait (0));
    EXPECT_EQ (errorLines (log),
               std::vector<std::string> { "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!" });
}

TEST (XBaseProxy, OnlineFlagReportsOnlyChangesAndCloningIsRefused)
{
    morixtest::LogFileCapture log;
    XBaseProxy proxy, target;
    // The target is online and the proxy will be offline when cloned, so a copied flag would show
    // as a change in the target.
    target.XsetOnlineFlag (true);
    // A new proxy is offline already, so this is no change and answers false. The next call is a
    // change and answers true.
    EXPECT_FALSE (proxy.XsetOnlineFlag (false));
    EXPECT_TRUE (proxy.XsetOnlineFlag (true));
    EXPECT_TRUE (proxy.XisOnline());
    EXPECT_FALSE (proxy.XsetOnlineFlag (true));
    // Initializing takes the proxy back to offline.
    proxy.XobjectInitialize();
    EXPECT_FALSE (proxy.XisOnline());

    proxy.XobjectClone (&target, true);
    EXPECT_TRUE (target.XisOnline());   // nothing copied into the target
    EXPECT_EQ (errorLines (log), std::vector<std::string> { "XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!" });
}

TEST (XBaseProxy, EveryArgumentCountQueuesRunsAtOnceOrRefusesAndAlwaysReleasesItsArguments)
{
    // Each round has its own log, counter and proxy, so the expected journal and error list start
    // empty for every argument count.
    for (int n = 0; n <= XBaseProxy::XMAX_ARGUMENTS; ++n)
    {
        SCOPED_TRACE (n);
        morixtest::LogFileCapture log;
        std::atomic<int> live { 0 };
        TableProxy proxy;
        {
            // The test's own reference, dropped at the end of the block. The count checked after
            // it then covers what the queued, immediate and refused calls may have kept.
            const juce::var token (new Token (live));

            // Queued: true while the command still waits on its latch; then
            // acquire, the command and release run on a worker.
            EXPECT_TRUE (processWith (proxy, XBaseProxy::XMODE_QUEUE, 7, n, token));
            // Still zero because the latch is closed: the true above reports that the command was
            // queued, not what it answered.
            EXPECT_EQ (proxy.ranCount.load(), 0);
            proxy.latch.signal();
            ASSERT_TRUE (proxy.finished.wait (10000));
            // Waiting for the finished signal is not enough here, since the release hook runs
            // after it and must be in the journal before that is compared.
            ASSERT_TRUE (morixtest::drainProxyPool());
            const auto perform = "perform " + std::to_string (n);
            EXPECT_EQ (proxy.journalText(), "acquire, " + perform + ", release");
            EXPECT_NE (proxy.runThread, std::this_thread::get_id());
            EXPECT_TRUE (proxy.allTokens);

            // At once: the command's own answer, here, without the hooks.
            proxy.answer = false;
            EXPECT_FALSE (processWith (proxy, XBaseProxy::XMODE_RUN, 7, n, token));
            EXPECT_EQ (proxy.runThread, std::this_thread::get_id());
            // Only the command is added, without a second acquire or release: for two arguments
            // the journal ends in "release, perform 2".
            EXPECT_EQ (proxy.journalText(), "acquire, " + perform + ", release, " + perform);

            // Another mode runs nothing; unknown numbers reach the base at
            // once and on a worker.
            EXPECT_FALSE (processWith (proxy, 2, 7, n, token));
            // One queued run and one immediate run make two; the refused mode added none.
            EXPECT_EQ (proxy.ranCount.load(), 2);
            EXPECT_FALSE (processWith (proxy, XBaseProxy::XMODE_RUN, 90, n, token));
            // Queueing answers true even for a command the base does not know, as the error comes
            // up later on the worker. The drain below makes sure that it is logged, and the worker
            // done with the proxy, before the block ends.
            EXPECT_TRUE (processWith (proxy, XBaseProxy::XMODE_QUEUE, 91, n, token));
            ASSERT_TRUE (morixtest::drainProxyPool());
        }
        EXPECT_EQ (live.load(), 0);   // no path kept a reference
        const auto unknown = [n] (int command)
        {
            return "XBaseProxy->XperformRemoteCommand: unknown command with " + std::to_string (n) + " argument :"
                   + std::to_string (command);
        };
        // The order is fixed: the refused mode and command 90 log on this thread before command 91
        // is queued.
        EXPECT_EQ (errorLines (log), (std::vector<std::string> {
                                         "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!",
                                         unknown (90), unknown (91) }));
    }
}
