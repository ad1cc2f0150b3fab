/*
 * Follows a parameter value through a proxy in both directions. XupdateNetwork stores a user's
 * value and queues a write job, a worker takes the pending value and sends it, and
 * XsetValueFromNetwork applies what the device reports unless a user value is on its way. The
 * proxy's state decides whether a new value is stored, merged, queued again or dropped, so tests
 * either force the state or hold a worker at a gate to reach it. Jobs run on a shared pool: a test
 * opens its gates and then calls drainProxyPool before it checks the results. Change messages stay
 * pending until ChangeCounter delivers them on the test thread.
 */
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPCorvindaleProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "support/FakeClock.h"
#include "support/LogFileCapture.h"
#include "support/ProxyPool.h"
#include "support/fakes/FakeDSPProxies.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dspproxyclasstest
{

using morixtest::fakes::FakeDSPProxy;

namespace
{
    constexpr juce::int64 kDevice = 0x0011002200330044;

    // A proxy whose state a test can put in the window where a device value
    // is being applied.
    class ApplyingProxy : public FakeDSPProxy
    {
    public:
        using FakeDSPProxy::FakeDSPProxy;
        // Forces a stage without running a job. It takes the proxy's own lock, as `state` is
        // shared with the worker threads.
        void setState (int newState)
        {
            const juce::ScopedLock sl (lock);
            state = newState;
        }
    };

    // A parameter proxy whose write job waits at two gates, before it takes
    // the pending value and inside its send; both are open unless a test
    // closes them. A read applies `deviceValue` as the device's.
    class LatchedProxy : public XDSPProxy
    {
    public:
        // Both gates reset only by hand, so signalling them here leaves them open for each job
        // until a test calls reset().
        LatchedProxy()
        {
            takeGate.signal();
            sendGate.signal();
        }

        XDeviceID* XobtainDeviceID() override { return deviceRecord; }
        void XclearDeviceID() override { deviceRecord = nullptr; }

        void setState (int newState)
        {
            const juce::ScopedLock sl (lock);
            state = newState;
        }
        std::vector<int> sentValues() const
        {
            const std::lock_guard<std::mutex> g (sentLock);
            return sent;
        }

        // The gates are manual-reset events and stay open once signalled. `sendStarted` resets
        // itself, so one successful wait uses up one signal.
        juce::WaitableEvent takeGate { true }, sendGate { true }, sendStarted;
        std::atomic<int> writeJobs { 0 };
        std::atomic<bool> sendSucceeds { true };
        juce::var deviceValue;

    protected:
        bool xDSPWrite() override
        {
            // Counted before the gate: with `takeGate` closed, a count of 1 means that a worker
            // has started but has not taken the value yet.
            ++writeJobs;
            // The time limit lets a failed test end instead of blocking a pool thread for good.
            takeGate.wait (10000);
            return xrunWriteJob ([this] (const juce::var& pending)
            {
                {
                    // Held only for the push, so that sentValues() can be called while the send
                    // waits at its gate.
                    const std::lock_guard<std::mutex> g (sentLock);
                    sent.push_back ((int) pending);
                }
                sendStarted.signal();
                sendGate.wait (10000);
                // The value is already in `sent` by now, so a failed send shows up there too.
                return sendSucceeds.load();
            });
        }
        bool xDSPRead() override
        {
            // Applying the value goes through the same rules as any device value, so it is dropped
            // while a user's value is queued or being sent.
            XsetValueFromNetwork (deviceValue);
            XsetValueReceived();
            if (XfinishWrite())
                sendChangeMessage();
            return true;
        }

    private:
        mutable std::mutex sentLock;
        std::vector<int> sent;
    };

    // A parameter proxy whose first write job, once it has taken its value,
    // is held up before the value reaches the device (a worker the system
    // did not run for a while); later jobs send at once. Records what
    // reaches the device, in order.
    class HeldFirstSendProxy : public XDSPProxy
    {
    public:
        XDeviceID* XobtainDeviceID() override { return deviceRecord; }
        void XclearDeviceID() override { deviceRecord = nullptr; }

        std::vector<int> sentValues() const
        {
            const std::lock_guard<std::mutex> g (sentLock);
            return sent;
        }

        juce::WaitableEvent firstTaken, releaseFirst;
        std::atomic<int> writeJobs { 0 };

    protected:
        bool xDSPWrite() override
        {
            // The increment and the comparison use one atomic result, so exactly one job sees 1
            // even if two start together.
            const bool first = ++writeJobs == 1;
            return xrunWriteJob ([this, first] (const juce::var& pending)
            {
                if (first)
                {
                    // The job has its value in hand but has not recorded it, which is the gap in
                    // which a later job could overtake it.
                    firstTaken.signal();
                    releaseFirst.wait (10000);
                }
                // Locked only after the wait. Held across it, this mutex would itself keep a
                // second job from recording first and hide the ordering under test.
                const std::lock_guard<std::mutex> g (sentLock);
                sent.push_back ((int) pending);
                return true;
            });
        }
        bool xDSPRead() override { return true; }

    private:
        mutable std::mutex sentLock;
        std::vector<int> sent;
    };

    // Counts the change messages of a proxy; `take` delivers the pending one
    // at once (on the test thread, the message thread).
    struct ChangeCounter : juce::ChangeListener
    {
        // Registers with the proxy, and the destructor unregisters, so a counter has to be
        // declared after its proxy and be destroyed before it.
        explicit ChangeCounter (XDSPProxy& p) : proxy (p) { proxy.addChangeListener (this); }
        ~ChangeCounter() override { proxy.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int take()
        {
            // Messages sent since the last delivery are merged into one callback, so the result
            // tells whether something changed, not how many times.
            proxy.dispatchPendingMessages();
            return std::exchange (count, 0);
        }
        XDSPProxy& proxy;
        int count = 0;
    };

    // Polls for roughly ten seconds at most (5000 rounds of 2 ms). The condition is asked once
    // more at the end, so one met during the last sleep still counts.
    bool waitFor (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 5000 && ! condition(); ++i)
            juce::Thread::sleep (2);
        return condition();
    }

    std::vector<std::string> errorLines (const morixtest::LogFileCapture& log)
    {
        std::vector<std::string> lines;
        // rfind with position 0 tests for a prefix only. "ERROR|abc" matches, and dropping its
        // first six characters leaves "abc"; lines of other levels are skipped.
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind ("ERROR|", 0) == 0)
                lines.push_back (line.substr (6));
        return lines;
    }

    std::unique_ptr<XDSPBernowParameterID> makerId (juce::uint8 parameter, int protocol = 1)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetModuleName ("PEQ____0");
        id->XsetModuleID (147);
        id->XsetChannelID (255);
        id->XsetParameterNumber (parameter);
        // Set last because this setter computes and caches the key, which then covers the fields
        // set above.
        id->XsetDSPType (protocol);
        return id;
    }
}

TEST (XDSPProxyUpdateNetwork, OnlyAChangedOrForcedValueQueuesAWrite)
{
    struct Case { const char* name; juce::var value; bool force; bool queued; };
    // A value counts as changed when its type differs, even if it compares equal: 3.0 and "3" both
    // replace the integer 3.
    const Case cases[] = {
        { "same integer", juce::var (3), false, false },
        { "same integer, forced", juce::var (3), true, true },
        { "other integer", juce::var (4), false, true },
        { "equal number of another type", juce::var (3.0), false, true },
        { "equal text of another type", juce::var ("3"), false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new proxy for each row, so that the job count starts at zero and the state at idle.
        FakeDSPProxy proxy (juce::var (3));
        EXPECT_TRUE (proxy.XupdateNetwork (c.value, c.force));
        EXPECT_EQ (proxy.queuedWriteJobs(), c.queued ? 1 : 0);
        EXPECT_EQ (proxy.XgetState(), c.queued ? XDSPProxy::XSTATE_WRITE_QUEUED : XDSPProxy::XSTATE_IDLE);
        // The type is checked because juce::var's == treats 3 and 3.0 as equal and would not show
        // which one is held.
        EXPECT_TRUE (proxy.XcopyValue().hasSameTypeAs (c.queued ? c.value : juce::var (3)));
    }
}

TEST (XDSPProxyUpdateNetwork, NewerValuesReplaceThePendingOneWithoutAnotherJob)
{
    FakeDSPProxy proxy (juce::var (0));
    // The value 1 moves the proxy from idle to queued and adds the job. The values 2 to 10 find it
    // queued and only overwrite the pending value.
    for (int v = 1; v <= 10; ++v)
        EXPECT_TRUE (proxy.XupdateNetwork (v, false));
    EXPECT_EQ (proxy.queuedWriteJobs(), 1);
    EXPECT_EQ ((int) proxy.XcopyValue(), 10);
    ASSERT_EQ (proxy.handedValues().size(), 10u);
    EXPECT_FALSE (proxy.handedValues().back().force);
}

TEST (XDSPProxyUpdateNetwork, AValueDuringTheSendQueuesOneMoreJobAndOneDuringAnApplyIsDropped)
{
    ApplyingProxy proxy (juce::var (0));
    proxy.setState (XDSPProxy::XSTATE_SENDING);
    EXPECT_TRUE (proxy.XupdateNetwork (5, false));
    // The job that is sending has already taken its value, so 5 needs a job of its own.
    EXPECT_EQ (proxy.queuedWriteJobs(), 1);
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_WRITE_QUEUED);

    proxy.setState (XDSPProxy::XSTATE_APPLYING_DEVICE_VALUE);
    // The result is true although 6 is dropped: the value stays 5 and no job is added. A true
    // result therefore doesn't prove that the value was stored.
    EXPECT_TRUE (proxy.XupdateNetwork (6, false));
    EXPECT_EQ ((int) proxy.XcopyValue(), 5);
    EXPECT_EQ (proxy.queuedWriteJobs(), 1);
}

TEST (XDSPProxyUpdateNetwork, WithoutAWorkerTheValueStaysPendingAndTheFailureIsLogged)
{
    morixtest::LogFileCapture log;
    // Makes the request for a worker fail for as long as it is in scope.
    morixtest::ScopedProcessorRefusal refusal;
    LatchedProxy proxy;
    EXPECT_FALSE (proxy.XupdateNetwork (7, false));
    EXPECT_EQ ((int) proxy.XcopyValue(), 7);
    // No job exists, yet the state says queued: the value is stored and the state set even though
    // no worker could be had.
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_WRITE_QUEUED);
    const auto lines = log.levelAndTextLines (true);
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0], "ERROR|XDSPProxy->XupdateNetwork: Cannot get processor.");
}

TEST (XDSPProxyManagerObtain, CreatesOneMakerProxyPerPairWithItsOwnCopyOfTheId)
{
    XDSPProxyManager manager;
    auto id = makerId (1);
    auto* proxy = manager.XobtainDSPProxy (kDevice, id.get());
    ASSERT_NE (proxy, nullptr);
    ASSERT_NE (dynamic_cast<XDSPBernowProxy*> (proxy), nullptr);
    EXPECT_EQ (manager.XfindDSPProxy (kDevice, id->XgetPackedID()), proxy);

    // The proxy's id is its own copy of the caller's.
    const auto* copy = dynamic_cast<const XDSPBernowParameterID*> (proxy->XgetParameterID());
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, id.get());
    EXPECT_EQ (copy->XgetTargetPath(), "/DSP/PEQ____0/147/0/255/0/1");
    // Destroys the caller's id before the further look-ups, so a proxy that only pointed at it
    // would be left dangling.
    id.reset();

    // Another id object of the same key gets the same proxy; another key and
    // another device get their own.
    auto same = makerId (1);
    EXPECT_EQ (manager.XobtainDSPProxy (kDevice, same.get()), proxy);
    auto other = makerId (2);
    auto* second = manager.XobtainDSPProxy (kDevice, other.get());
    EXPECT_NE (second, nullptr);
    EXPECT_NE (second, proxy);
    // The same id on the next device number gets another proxy, since the device is half of the
    // pair.
    EXPECT_NE (manager.XobtainDSPProxy (kDevice + 1, same.get()), proxy);
}

TEST (XDSPProxyManagerObtain, NoProxyWithoutADeviceAnIdOrAProxyKind)
{
    XDSPProxyManager manager;
    auto id = makerId (1);
    XDSPCorvindaleParameterID otherFamily;
    EXPECT_EQ (manager.XobtainDSPProxy (0, id.get()), nullptr);
    EXPECT_EQ (manager.XobtainDSPProxy (kDevice, nullptr), nullptr);
    // The Corvindale kind is built: its id makes a proxy of its own.
    EXPECT_NE (dynamic_cast<XDSPCorvindaleProxy*> (manager.XobtainDSPProxy (kDevice, &otherFamily)), nullptr);
    // Removes the proxy just made, so that the last check shows whether the refused calls left an
    // entry behind.
    manager.XremoveDSPProxy (kDevice, otherFamily.XgetCachedPackedID());
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (0));
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (kDevice));
}

TEST (XDSPProxyManagerObtain, ACallerRacingForTheSamePairGetsTheSameProxy)
{
    XDSPProxyManager manager;
    constexpr int threads = 8;
    // Sized in advance and written one slot per thread, so the threads need no lock among
    // themselves.
    std::vector<XDSPProxy*> got (threads, nullptr);
    std::atomic<bool> go { false };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&, t]
        {
            auto id = makerId (5);
            // The threads spin until all have been created, which makes their calls likely to
            // overlap.
            while (! go.load()) {}
            got[(size_t) t] = manager.XobtainDSPProxy (kDevice, id.get());
        });
    go = true;
    for (auto& w : workers)
        w.join();
    for (auto* p : got)
        EXPECT_EQ (p, got[0]);
    auto id = makerId (5);
    EXPECT_EQ (manager.XfindDSPProxy (kDevice, id->XgetPackedID()), got[0]);
}

TEST (XDSPBernowProxy, RefusesAnIdOfAnotherFamily)
{
    morixtest::LogFileCapture log;
    XDSPBernowProxy proxy;
    XDSPCorvindaleParameterID otherFamily;
    proxy.XinitializeDSPProxyObject (&otherFamily);
    // The wrong family is refused before anything is stored, so the proxy remains without a
    // parameter id.
    EXPECT_EQ (proxy.XgetParameterID(), nullptr);
    const auto lines = log.levelAndTextLines (true);
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0], "ERROR|XDSPBernowProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
}

TEST (XDSPProxyWriteJob, TenValuesMergeIntoOneSendAndValuesDuringTheSendIntoExactlyOneMore)
{
    FakeClock clock;
    LatchedProxy proxy;
    // Both gates are closed before the first value; otherwise a worker could take 1 before the
    // other nine arrive.
    proxy.takeGate.reset();
    proxy.sendGate.reset();
    for (int v = 1; v <= 10; ++v)
        ASSERT_TRUE (proxy.XupdateNetwork (v, false));
    // The first job now waits ahead of the take, so the ten values have merged and it will pick up
    // 10.
    ASSERT_TRUE (waitFor ([&] { return proxy.writeJobs.load() == 1; }));

    proxy.takeGate.signal();
    ASSERT_TRUE (proxy.sendStarted.wait (10000));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_SENDING);

    // While the tenth value is on its way: three more, one new job.
    proxy.takeGate.reset();
    for (int v = 11; v <= 13; ++v)
        ASSERT_TRUE (proxy.XupdateNetwork (v, false));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_WRITE_QUEUED);
    // The second job starts while the first is still inside its send, so two jobs of one proxy can
    // be running at once.
    ASSERT_TRUE (waitFor ([&] { return proxy.writeJobs.load() == 2; }));
    proxy.takeGate.signal();
    proxy.sendGate.signal();
    // Both gates have to be open before this, or the drain would wait for jobs that are held up.
    ASSERT_TRUE (morixtest::drainProxyPool());

    EXPECT_EQ (proxy.writeJobs.load(), 2);
    EXPECT_EQ (proxy.sentValues(), (std::vector<int> { 10, 13 }));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_EQ ((int) proxy.XcopyValue(), 13);
    EXPECT_EQ (proxy.XgetUseCount(), 0);   // each job held the proxy while it ran
}

// A value that comes while a job sends queues a second job; that job may
// not take the newer value and reach the device before the first job's
// value, however long the first is held up on its way: the device ends
// with the value the proxy holds.
TEST (XDSPProxyWriteJob, AJobQueuedDuringASendCannotOvertakeIt)
{
    FakeClock clock;
    HeldFirstSendProxy proxy;
    ASSERT_TRUE (proxy.XupdateNetwork (1, false));
    // Value 1 is taken from here on, so 2 can't merge with it and has to queue a second job.
    ASSERT_TRUE (proxy.firstTaken.wait (10000));
    ASSERT_TRUE (proxy.XupdateNetwork (2, false));
    // The count rises on entry to the job, before it tries to take a value, so this shows only
    // that the second job is running. That is why a wait follows.
    ASSERT_TRUE (waitFor ([&] { return proxy.writeJobs.load() == 2; }));
    // Time for the second job to send, were it let through.
    juce::Thread::sleep (300);
    proxy.releaseFirst.signal();
    ASSERT_TRUE (morixtest::drainProxyPool());

    EXPECT_EQ (proxy.sentValues(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ ((int) proxy.XcopyValue(), 2);
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
}

TEST (XDSPProxyWriteJob, AnUnchangedValueSendsNothingUnlessForced)
{
    FakeClock clock;
    LatchedProxy proxy;
    ASSERT_TRUE (proxy.XupdateNetwork (4, false));
    // Lets the write finish and the proxy go idle; otherwise the second 4 would meet a queued job
    // and not test the comparison with the held value.
    ASSERT_TRUE (morixtest::drainProxyPool());
    ASSERT_TRUE (proxy.XupdateNetwork (4, false));
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (proxy.sentValues(), std::vector<int> { 4 });
    ASSERT_TRUE (proxy.XupdateNetwork (4, true));
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (proxy.sentValues(), (std::vector<int> { 4, 4 }));
}

TEST (XDSPProxyWriteJob, TheNetworkDelaySpacesWritesOnlyWithinItsRange)
{
    struct Case { int delay; int kept; int spacing; };
    // Delays from 100 to 2000 are kept, both ends included. Others leave the stored delay at -1,
    // and writes are then spaced by 100 ms.
    const Case cases[] = {
        { 50, -1, 100 }, { 100, 100, 100 }, { 500, 500, 500 }, { 2000, 2000, 2000 }, { 3000, -1, 100 }, { -1, -1, 100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.delay);
        FakeClock clock;
        LatchedProxy proxy;
        ASSERT_TRUE (proxy.XupdateNetwork (1, false, c.delay));
        EXPECT_EQ (proxy.XgetNetworkDelay(), c.kept);
        ASSERT_TRUE (morixtest::drainProxyPool());
        EXPECT_EQ (clock.totalSleptMs(), 200);   // the first write is not spaced
        // The write time is noted before the 200 ms sleep that ends the job, so it lies 200 ms
        // behind the clock.
        EXPECT_EQ (proxy.XgetLastWriteTime(), clock.now().toMilliseconds() - 200);

        // The second write lies 200 ms after the first: a spacing above that
        // sleeps its whole length.
        ASSERT_TRUE (proxy.XupdateNetwork (2, false, c.delay));
        ASSERT_TRUE (morixtest::drainProxyPool());
        // With a delay of 500 this is 200 + 500 + 200 = 900 ms. With 100 the gap of 200 ms is
        // already long enough, so it is 200 + 0 + 200 = 400 ms.
        EXPECT_EQ (clock.totalSleptMs(), 200 + (c.spacing > 200 ? c.spacing : 0) + 200);
        EXPECT_EQ (proxy.sentValues(), (std::vector<int> { 1, 2 }));
    }
}

TEST (XDSPProxyWriteJob, AFailedSendLeavesTheValuePendingForTheNextUserValue)
{
    FakeClock clock;
    LatchedProxy proxy;
    ChangeCounter changes (proxy);
    proxy.sendSucceeds = false;
    ASSERT_TRUE (proxy.XupdateNetwork (8, false));
    ASSERT_TRUE (morixtest::drainProxyPool());
    // After a failed send the state stays at sending instead of returning to idle, and no change
    // message goes out.
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_EQ (changes.take(), 0);

    proxy.sendSucceeds = true;
    ASSERT_TRUE (proxy.XupdateNetwork (9, false));   // treated as idle: one new job
    ASSERT_TRUE (morixtest::drainProxyPool());
    // 8 appears because the proxy records a value before it reports the failure. It is not sent
    // again; 9 takes its place.
    EXPECT_EQ (proxy.sentValues(), (std::vector<int> { 8, 9 }));
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_EQ (changes.take(), 1);
}

TEST (XDSPProxyDeviceValue, AppliedOnlyWhenNoUserValueIsOnItsWay)
{
    struct Case { const char* name; int state; bool stored; int changes; int stateAfter; };
    const Case cases[] = {
        { "idle", XDSPProxy::XSTATE_IDLE, true, 1, XDSPProxy::XSTATE_IDLE },
        { "write queued", XDSPProxy::XSTATE_WRITE_QUEUED, false, 0, XDSPProxy::XSTATE_WRITE_QUEUED },
        { "applying", XDSPProxy::XSTATE_APPLYING_DEVICE_VALUE, true, 0, XDSPProxy::XSTATE_APPLYING_DEVICE_VALUE },
        { "sending", XDSPProxy::XSTATE_SENDING, false, 0, XDSPProxy::XSTATE_SENDING },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LatchedProxy proxy;
        ChangeCounter changes (proxy);
        ASSERT_TRUE (proxy.XsetValueFromNetwork (5));
        // Delivers the message for the starting value 5, so the next count belongs to 6 alone.
        ASSERT_EQ (changes.take(), 1);
        proxy.setState (c.state);

        // Returns true in the rows where the value is dropped as well, so only the held value
        // tells the cases apart.
        EXPECT_TRUE (proxy.XsetValueFromNetwork (6));
        EXPECT_EQ ((int) proxy.XcopyValue(), c.stored ? 6 : 5);
        EXPECT_EQ (changes.take(), c.changes);
        EXPECT_EQ (proxy.XgetState(), c.stateAfter);
    }

    // An equal value of the same type changes nothing; another type does.
    LatchedProxy proxy;
    ChangeCounter changes (proxy);
    proxy.XsetValueFromNetwork (5);
    changes.take();
    proxy.XsetValueFromNetwork (5);
    EXPECT_EQ (changes.take(), 0);
    // 5.0 equals 5 as a number, but the change of type alone makes it a new value with a message.
    proxy.XsetValueFromNetwork (5.0);
    EXPECT_TRUE (proxy.XcopyValue().isDouble());
    EXPECT_EQ (changes.take(), 1);
}

// Text and block parameters hold byte blocks; a device answers an unset one
// with an empty block, and the console's own value may be one too.
TEST (XDSPProxyDeviceValue, ByteBlocksAreComparedByTheirBytesEmptyOnesIncluded)
{
    // The length comes from strlen, so block ("") is a block of no bytes rather than one holding a
    // terminator.
    const auto block = [] (const char* bytes) { return juce::var (juce::MemoryBlock (bytes, std::strlen (bytes))); };
    struct Case { const char* name; juce::var held, arriving; bool differs; };
    const Case cases[] = {
        { "two empty blocks", block (""), block (""), false },
        { "the same bytes", block ("ab"), block ("ab"), false },
        { "other bytes", block ("ab"), block ("ac"), true },
        { "bytes after an empty block", block (""), block ("ab"), true },
        { "an empty block after bytes", block ("ab"), block (""), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LatchedProxy proxy;
        ChangeCounter changes (proxy);
        ASSERT_TRUE (proxy.XsetValueFromNetwork (c.held));
        // A new proxy holds no value, so even an empty block counts as a change the first time.
        ASSERT_EQ (changes.take(), 1);
        EXPECT_TRUE (proxy.XsetValueFromNetwork (c.arriving));
        EXPECT_EQ (changes.take(), c.differs ? 1 : 0);

        // The user's value: sent only when it is not the one held.
        LatchedProxy user;
        ASSERT_TRUE (user.XsetValueFromNetwork (c.held));
        // Keeps a worker from taking the value before the queued state has been checked.
        user.takeGate.reset();
        ASSERT_TRUE (user.XupdateNetwork (c.arriving, false));
        EXPECT_EQ (user.XgetState(), c.differs ? XDSPProxy::XSTATE_WRITE_QUEUED : XDSPProxy::XSTATE_IDLE);
        user.takeGate.signal();
        // Waits for the job before `user` is destroyed at the end of the round.
        ASSERT_TRUE (morixtest::drainProxyPool());
        EXPECT_EQ (user.writeJobs.load(), c.differs ? 1 : 0);
    }
}

TEST (XDSPProxyDeviceValue, AReadJobAppliesTheDevicesValueAndMarksItReceived)
{
    LatchedProxy proxy;
    ChangeCounter changes (proxy);
    proxy.deviceValue = 42;
    // The flag is shared by the whole process and may still be set by an earlier job, so it is
    // cleared before the read that is meant to raise it.
    XDSPProxyManager::XclearProxyReleasedFlag();
    ASSERT_TRUE (proxy.XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ ((int) proxy.XcopyValue(), 42);
    EXPECT_TRUE (proxy.XisValueReceived());
    EXPECT_GE (changes.take(), 1);
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());   // the job released its hold

    morixtest::LogFileCapture log;
    // Created only after the successful read, so that just the second request is refused a worker.
    morixtest::ScopedProcessorRefusal refusal;
    EXPECT_FALSE (proxy.XreadProxyDSPValueFromNetwork());
    EXPECT_EQ (errorLines (log), std::vector<std::string> { "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get processor." });
}

TEST (XDSPProxyOnline, GoingOfflineClearsTheReceivedFlagWithAChangeMessage)
{
    LatchedProxy proxy;
    ChangeCounter changes (proxy);
    proxy.XsetValueReceived();
    EXPECT_TRUE (proxy.XisValueReceived());
    EXPECT_EQ (changes.take(), 1);
    // Marking the value as received a second time changes nothing and sends no message.
    proxy.XsetValueReceived();
    EXPECT_EQ (changes.take(), 0);

    // The result tells whether the flag changed, not whether the proxy is online: repeating the
    // same value returns false.
    EXPECT_TRUE (proxy.XsetOnlineFlag (true));
    EXPECT_EQ (changes.take(), 1);
    EXPECT_TRUE (proxy.XisValueReceived());
    EXPECT_FALSE (proxy.XsetOnlineFlag (true));
    EXPECT_EQ (changes.take(), 0);
    EXPECT_TRUE (proxy.XsetOnlineFlag (false));
    EXPECT_FALSE (proxy.XisValueReceived());
    // Going offline changes both the online and the received flag, but the listener gets a single
    // message.
    EXPECT_EQ (changes.take(), 1);
    EXPECT_FALSE (proxy.XsetOnlineFlag (false));
    EXPECT_EQ (changes.take(), 0);
}

TEST (XDSPProxyCommands, OnlyWorkerCommands100And101AreTakenAndTheStringsAreNotDefinedHere)
{
    morixtest::LogFileCapture log;
    LatchedProxy proxy;
    const juce::var v (1);
    const std::string refused = "XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!";
    std::vector<std::string> expected;
    for (int mode : { XBaseProxy::XMODE_QUEUE, XBaseProxy::XMODE_RUN })
    {
        // Covers the overloads with no value up to eight. A braced list is evaluated from left to
        // right, so the log lines come in this order.
        const bool results[] = {
            proxy.XprocessRemoteCommand (mode, 100),
            proxy.XprocessRemoteCommand (mode, 101, v),
            proxy.XprocessRemoteCommand (mode, 100, v, v),
            proxy.XprocessRemoteCommand (mode, 100, v, v, v),
            proxy.XprocessRemoteCommand (mode, 100, v, v, v, v),
            proxy.XprocessRemoteCommand (mode, 100, v, v, v, v, v),
            proxy.XprocessRemoteCommand (mode, 100, v, v, v, v, v, v),
            proxy.XprocessRemoteCommand (mode, 100, v, v, v, v, v, v, v),
            proxy.XprocessRemoteCommand (mode, 100, v, v, v, v, v, v, v, v),
        };
        for (bool r : results)
        {
            EXPECT_FALSE (r);
            // One line is expected per call: nine calls in two modes make 18 lines.
            expected.push_back (refused);
        }
    }
    EXPECT_FALSE (proxy.XperformRemoteCommand (102));
    expected.push_back ("XDSPProxy->XperformRemoteCommand: DSPProxy does not support this calling method!");
    // With an argument the refusal comes from the base class, as its different log text shows.
    EXPECT_FALSE (proxy.XperformRemoteCommand (100, v));
    expected.push_back ("XBaseProxy->XperformRemoteCommand: unknown command with 1 argument :100");

    // Filled beforehand so that the check can tell a cleared string from one left untouched.
    juce::String text ("left over");
    proxy.XobtainDSPWriteCommandString (v, text);
    EXPECT_TRUE (text.isEmpty());
    text = "left over";
    proxy.XobtainDSPReadCommandString (text);
    EXPECT_TRUE (text.isEmpty());
    expected.push_back ("XDSPProxy::XobtainDSPWriteCommandString: obtain string method not defined yet!");
    expected.push_back ("XDSPProxy::XobtainDSPReadCommandString: obtain string method not defined yet!");
    // Compares the full list in order: 18 refusals, two failed commands and two undefined strings,
    // 22 lines in all.
    EXPECT_EQ (errorLines (log), expected);
    // Commands 100 and 101 given through these calls must not have started a write.
    EXPECT_EQ (proxy.writeJobs.load(), 0);
}

TEST (XDSPProxyUse, AReleaseToZeroRaisesTheProxyReleasedFlagAndTheCountStopsAtZero)
{
    LatchedProxy proxy;
    XDSPProxyManager::XclearProxyReleasedFlag();
    proxy.XacquireProxy();
    proxy.XacquireProxy();
    EXPECT_TRUE (proxy.XisInUse());
    proxy.XreleaseProxy();
    // The first release takes the count from 2 to 1, and the flag is raised only when it reaches
    // 0.
    EXPECT_FALSE (XDSPProxyManager::XisProxyReleasedFlagSet());
    proxy.XreleaseProxy();
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
    EXPECT_FALSE (proxy.XisInUse());
    proxy.XreleaseProxy();
    // One release too many leaves the count at 0 instead of -1, so a later acquire still counts
    // from zero.
    EXPECT_EQ (proxy.XgetUseCount(), 0);

    proxy.XacquireProxy();
    // Initialising discards the outstanding hold, so the count falls from 1 to 0 without a
    // release.
    proxy.XinitializeDSPProxyObject (nullptr);
    EXPECT_EQ (proxy.XgetUseCount(), 0);
}

TEST (XDSPProxyUse, ResetLeavesAnIdleOfflineProxyWithoutValue)
{
    LatchedProxy proxy;
    proxy.XsetValueFromNetwork (3);
    proxy.XsetValueReceived();
    proxy.XsetOnlineFlag (true);
    // Sets the last of the fields to something other than its reset value, so each check below
    // would fail if the reset skipped that field. No job stands behind this queued state.
    proxy.setState (XDSPProxy::XSTATE_WRITE_QUEUED);
    proxy.XobjectInitialize();
    EXPECT_TRUE (proxy.XcopyValue().isVoid());
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_FALSE (proxy.XisValueReceived());
    EXPECT_FALSE (proxy.XisOnline());
    EXPECT_EQ (proxy.XgetParameterID(), nullptr);
}

TEST (XDSPBernowProxy, WithoutADeviceRecordAWriteJobLogsAndLeavesTheValuePending)
{
    morixtest::LogFileCapture log;
    FakeClock clock;
    XDSPBernowProxy proxy;
    auto id = makerId (3);
    proxy.XinitializeDSPProxyObject (id.get());
    // True means only that a job was queued. Its failure shows up later, in the log and in the
    // state.
    ASSERT_TRUE (proxy.XupdateNetwork (5, false));
    ASSERT_TRUE (morixtest::drainProxyPool());
    // The job had begun its send when it found no device record, so the proxy is left as after any
    // failed send: still at sending, not idle.
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_EQ (errorLines (log), std::vector<std::string> { "XDSPBernowProxy->xDSPWrite: Null device ID object or Null parameter ID." });
}

} // namespace dspproxyclasstest
