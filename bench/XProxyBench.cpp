// The parameter proxy's hot path and the worker pool's cost per command.
//   XupdateNetwork while a write job is queued (the merge path: lock, type
//   test, compare, replace the pending value) against a plain lock, compare
//   and assign of a juce::var;
//   one command queued on the pool and run to its end against starting a bare
//   juce::Thread that does the same and joining it. The pool is ticked after
//   every command, so that its workers are reused as in the application.
#include "proxies/XBaseProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XProxyProcessorPool.h"
#include "BenchRatio.h"

namespace
{
    // Stays in state 1 (a write queued) for ever: no job is ever queued.
    class MergingProxy : public XDSPProxy
    {
    public:
        MergingProxy()
        {
            const juce::ScopedLock sl (lock);
            state = XSTATE_WRITE_QUEUED;
            value = 0;
        }
        XDeviceID* XobtainDeviceID() override { return nullptr; }
        void XclearDeviceID() override {}

    protected:
        bool xDSPWrite() override { return true; }
        bool xDSPRead() override { return true; }
    };

    void XupdateNetworkMerge (benchmark::State& state)
    {
        MergingProxy proxy;
        const juce::var values[2] = { 1, 2 };
        int i = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize (proxy.XupdateNetwork (values[++i & 1], false));
    }
    BENCHMARK (XupdateNetworkMerge);

    void PlainLockCompareAssign (benchmark::State& state)
    {
        juce::CriticalSection lock;
        juce::var stored (0);
        const juce::var values[2] = { 1, 2 };
        int i = 0;
        for (auto _ : state)
        {
            const juce::ScopedLock sl (lock);
            const auto& next = values[++i & 1];
            if (next != stored)
                stored = next;
            benchmark::DoNotOptimize (stored);
        }
    }
    BENCHMARK (PlainLockCompareAssign);

    // Command 1 signals that it ran.
    class SignallingProxy : public XBaseProxy
    {
    public:
        using XBaseProxy::XperformRemoteCommand;
        bool XperformRemoteCommand (int command) override
        {
            if (command != 1)
                return XBaseProxy::XperformRemoteCommand (command);
            ran.signal();
            return true;
        }
        juce::WaitableEvent ran;
    };

    void PooledCommand (benchmark::State& state)
    {
        auto& pool = XProxyProcessorPool::getInstance();
        SignallingProxy proxy;
        for (auto _ : state)
        {
            proxy.XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 1);
            proxy.ran.wait (10000);
            pool.timerCallback();
        }
        while (pool.XgetNumBusyProcessors() != 0)
        {
            juce::Thread::sleep (1);
            pool.timerCallback();
        }
    }
    BENCHMARK (PooledCommand)->UseRealTime();

    class BareThread : public juce::Thread
    {
    public:
        BareThread() : juce::Thread ("Bare") {}
        void run() override { ran.signal(); }
        juce::WaitableEvent ran;
    };

    void BareThreadStartJoin (benchmark::State& state)
    {
        BareThread thread;
        for (auto _ : state)
        {
            thread.startThread();
            thread.ran.wait (10000);
            thread.waitForThreadToExit (10000);
        }
    }
    BENCHMARK (BareThreadStartJoin)->UseRealTime();
}

// The merge path adds a virtual call, the type test and the state switch to
// the plain copy; a pooled command adds the hand-out under the pool lock and
// the argument slots to a thread start, and saves the join (the tick files
// the worker later). The limits are guides; the printed ratios are what count.
int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "XupdateNetworkMerge", "PlainLockCompareAssign", 3.0 },
                                                   { "PooledCommand/real_time", "BareThreadStartJoin/real_time", 2.0 } });
}
