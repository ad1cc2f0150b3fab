// Remote commands of the proxy base: run at once, queued on the worker pool
// (which holds references to object arguments until the command ran), and
// refused; the worker pool's reuse of finished workers.
#include "proxies/XBaseProxy.h"
#include "proxies/XProxyProcessorPool.h"
#include "support/LogFileCapture.h"
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

namespace
{
    std::vector<std::string> errorLines (const morixtest::LogFileCapture& log)
    {
        std::vector<std::string> lines;
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind ("ERROR|", 0) == 0)
                lines.push_back (line.substr (6));
        return lines;
    }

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

        bool XperformRemoteCommand (int command, XArg a1) override
        {
            if (command != 7)
                return XBaseProxy::XperformRemoteCommand (command, a1);
            started.signal();
            release.wait (10000);
            argumentWasToken = dynamic_cast<Token*> (a1.getObject()) != nullptr;
            runThread = std::this_thread::get_id();
            finished.signal();
            return true;
        }
        void XacquireProxy() override { hooks += "acquire "; }
        void XreleaseProxy() override { hooks += "release"; }

        juce::WaitableEvent started, release, finished;
        std::atomic<bool> argumentWasToken { false };
        std::thread::id runThread;
        juce::String hooks;   // written by the worker, read after `finished`
    };

    struct PoolRefusal
    {
        PoolRefusal() { XProxyProcessorPool::getInstance().xsetRefuseProcessorsForTests (true); }
        ~PoolRefusal() { XProxyProcessorPool::getInstance().xsetRefuseProcessorsForTests (false); }
    };
}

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
    proxy.release.signal();
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, 7, juce::var()));
    EXPECT_EQ (proxy.runThread, std::this_thread::get_id());
    EXPECT_TRUE (proxy.hooks.isEmpty());
}

TEST (XBaseProxy, AnyOtherModeRunsNothing)
{
    morixtest::LogFileCapture log;
    GateProxy proxy;
    proxy.release.signal();
    EXPECT_FALSE (proxy.XprocessRemoteCommand (2, 7, juce::var()));
    EXPECT_FALSE (proxy.started.wait (0));
    EXPECT_EQ (errorLines (log),
               std::vector<std::string> { "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!" });
}

TEST (XBaseProxy, AQueuedCommandHoldsItsObjectArgumentUntilItHasRun)
{
    std::atomic<int> live { 0 };
    GateProxy proxy;
    {
        juce::ReferenceCountedObjectPtr<Token> token (new Token (live));
        EXPECT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 7, juce::var (token.get())));
    }
    // The caller's reference is gone; the worker's keeps the token.
    ASSERT_TRUE (proxy.started.wait (10000));
    EXPECT_EQ (live.load(), 1);
    proxy.release.signal();
    ASSERT_TRUE (proxy.finished.wait (10000));
    EXPECT_TRUE (proxy.argumentWasToken);
    EXPECT_NE (proxy.runThread, std::this_thread::get_id());

    // Released once the command has run; the hooks ran around it.
    auto& pool = XProxyProcessorPool::getInstance();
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
    for (int i = 0; i < 1000 && pool.XgetNumBusyProcessors() != 0; ++i)
    {
        pool.timerCallback();
        juce::Thread::sleep (5);
    }
    ASSERT_EQ (pool.XgetNumBusyProcessors(), 0);
    const int idle = pool.XgetNumIdleProcessors();
    ASSERT_GE (idle, 1);

    auto* worker = pool.XgetProcessor();
    ASSERT_NE (worker, nullptr);
    EXPECT_EQ (pool.XgetNumIdleProcessors(), idle - 1);   // taken from the idle list, not made
    worker->XsetCommand (nullptr, 0, nullptr, 0);         // a worker without target runs nothing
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
        PoolRefusal refusal;
        juce::ReferenceCountedObjectPtr<Token> token (new Token (live));
        EXPECT_FALSE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 7, juce::var (token.get())));
    }
    EXPECT_EQ (live.load(), 0);   // nothing kept the argument
    EXPECT_FALSE (proxy.started.wait (0));
    EXPECT_EQ (errorLines (log),
               std::vector<std::string> { "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!" });
}

TEST (XBaseProxy, OnlineFlagReportsOnlyChangesAndCloningIsRefused)
{
    morixtest::LogFileCapture log;
    XBaseProxy proxy, target;
    EXPECT_FALSE (proxy.XsetOnlineFlag (false));
    EXPECT_TRUE (proxy.XsetOnlineFlag (true));
    EXPECT_TRUE (proxy.XisOnline());
    EXPECT_FALSE (proxy.XsetOnlineFlag (true));
    proxy.XobjectInitialize();
    EXPECT_FALSE (proxy.XisOnline());

    proxy.XobjectClone (&target, true);
    EXPECT_EQ (errorLines (log), std::vector<std::string> { "XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!" });
}
