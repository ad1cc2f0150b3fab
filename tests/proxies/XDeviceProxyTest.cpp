// The device proxy base: presence by countdown on the network tick, updates
// of the identity record, status word, progress and alert flags with their
// action messages, the online-check guard and the tile defaults.
#include "core/app/XSystemSettings.h"
#include "core/object/XBaseObject.h"
#include "net/XNetworkTimerManager.h"
#include "proxies/XDeviceProxy.h"
#include "records/XDeviceID.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace deviceproxytest
{

namespace
{
    // This exceeds the largest signed 64-bit number, 9223372036854775807, so an id that passed
    // through a signed type on its way to the log would come out negative and fail the text
    // comparison below.
    constexpr juce::uint64 kDevice = 18446744073709551000ull;   // above the signed range

    // Returns a bare pointer: the tests hand it to a proxy and never delete it themselves, or hold
    // it in a unique_ptr when it merely plays a received report. The model text is always the
    // same, so a test that needs another model sets it afterwards.
    XDeviceID* recordOf (juce::uint64 id, const juce::String& name)
    {
        auto* record = new XDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName ("Model");
        return record;
    }

    // Sets the offline tolerance setting for the life of the object.
    struct ScopedTolerance
    {
        // The old value is read in the initialiser list, before the body overwrites it. The
        // destructor puts it back even when an ASSERT leaves the test early, so the setting does
        // not leak into the next test.
        explicit ScopedTolerance (int seconds)
            : saved (XSystemSettings::XgetSystemSettings().deviceTimeout.load())
        {
            XSystemSettings::XgetSystemSettings().deviceTimeout = seconds;
        }
        ~ScopedTolerance() { XSystemSettings::XgetSystemSettings().deviceTimeout = saved; }
        const int saved;
    };

    // The action messages a proxy sends, in order, and whether each arrived
    // on the message thread.
    struct ActionRecorder : juce::ActionListener
    {
        // The recorder keeps a reference to the proxy and deregisters in its destructor, so it
        // must be declared after the proxy and thereby be destroyed first.
        explicit ActionRecorder (XDeviceProxy& p) : proxy (p) { proxy.addActionListener (this); }
        ~ActionRecorder() override { proxy.removeActionListener (this); }
        void actionListenerCallback (const juce::String& message) override
        {
            // Messages are joined without a separator, which works because the expected ones are
            // single letters: three "f" messages read "fff", and the length gives the number
            // received.
            texts += message;
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        // Dispatches until `expected` arrived and a little longer, so that a
        // message too many would show.
        juce::String settle (const juce::String& expected)
        {
            // The wait ends on length, not content, so wrong letters still return and show in the
            // comparison. With an empty `expected` the condition holds at once, and the 30 ms of
            // dispatching below are left to catch an unwanted message.
            morixtest::runMessageLoopUntil ([&] { return texts.length() >= expected.length(); }, 5000);
            morixtest::runMessageLoopFor (30);
            return std::exchange (texts, {});
        }

        XDeviceProxy& proxy;
        juce::String texts;
        bool onMessageThread = true;
    };

    std::vector<std::string> debugLines (const morixtest::LogFileCapture& log)
    {
        std::vector<std::string> lines;
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind ("DEBUG|", 0) == 0)
                lines.push_back (line.substr (6));
        return lines;
    }

    XNetworkTimerManager& timer()
    {
        auto* manager = XNetworkTimerManager::getInstance();
        EXPECT_NE (manager, nullptr);
        return *manager;
    }
}

// The test calls timerCallback itself to play the network tick, so no real time has to pass. With
// tolerance 3 and grace 0 the countdown starts at 3, three ticks leave the proxy online, and the
// fourth takes it offline. With tolerance 12 and grace 10 it starts at 22 and ends on tick 23.
TEST (XDeviceProxyPresence, GoesOfflineOnTheTickAfterGracePlusToleranceTicks)
{
    auto& manager = timer();   // the proxies join and leave the tick only while it exists
    const juce::String offline = "XDeviceProxy->XsetDeviceOnlineStatus: Device " + juce::String (kDevice) + " Go OFFLINE";
    for (int tolerance : { 3, 6, 12 })
        for (int grace : { 0, 10 })
        {
            SCOPED_TRACE ("tolerance " + std::to_string (tolerance) + ", grace " + std::to_string (grace));
            morixtest::LogFileCapture log (XUtility::XLOG_DEBUG);
            // Tolerance and grace must both be set before the online report, because the report is
            // what loads them into the countdown.
            ScopedTolerance setting (tolerance);
            XDeviceProxy proxy (recordOf (kDevice, "Amp"));
            proxy.XobjectInitialize();
            proxy.XsetOnlineGrace (grace);

            proxy.XsetDeviceOnlineStatus (true);
            ASSERT_TRUE (proxy.XisOnline());
            EXPECT_TRUE (manager.XhasTimerListener (&proxy));
            EXPECT_EQ (proxy.XgetHeartbeatCountdown(), grace + tolerance);
            const int lastTick = grace + tolerance + 1;
            for (int tick = 1; tick < lastTick; ++tick)
                proxy.timerCallback();
            EXPECT_TRUE (proxy.XisOnline());
            proxy.timerCallback();
            EXPECT_FALSE (proxy.XisOnline());
            EXPECT_FALSE (manager.XhasTimerListener (&proxy));
            // -1 means that no countdown is running; a proxy never reported online shows the same
            // value.
            EXPECT_EQ (proxy.XgetHeartbeatCountdown(), -1);

            // A late tick changes nothing more.
            proxy.timerCallback();
            EXPECT_EQ (debugLines (log), (std::vector<std::string> {
                                             "XDeviceProxy->XsetDeviceOnlineStatus: Device " + juce::String (kDevice).toStdString() + " Go ONLINE",
                                             offline.toStdString() }));
        }
}

TEST (XDeviceProxyPresence, EveryOnlineReportRenewsTheCountdownAndANewToleranceWaitsForTheNextReport)
{
    morixtest::LogFileCapture log (XUtility::XLOG_DEBUG);
    auto& manager = timer();
    ScopedTolerance setting (3);
    XDeviceProxy proxy (recordOf (7, "Amp"));
    proxy.XobjectInitialize();

    proxy.XsetDeviceOnlineStatus (true);
    EXPECT_TRUE (manager.XhasTimerListener (&proxy));
    proxy.timerCallback();
    proxy.timerCallback();
    EXPECT_EQ (proxy.XgetHeartbeatCountdown(), 1);
    proxy.XsetDeviceOnlineStatus (true);   // second report: no new line, countdown renewed
    EXPECT_EQ (proxy.XgetHeartbeatCountdown(), 3);

    // Stored directly, yet ScopedTolerance still restores the value from before the test, which it
    // saved at construction. The countdown stands at 3 here, so the next tick must give 2; loading
    // the new setting early would give a higher number.
    XSystemSettings::XgetSystemSettings().deviceTimeout = 6;
    proxy.timerCallback();
    EXPECT_EQ (proxy.XgetHeartbeatCountdown(), 2);   // the running countdown keeps going
    proxy.XsetDeviceOnlineStatus (true);
    EXPECT_EQ (proxy.XgetHeartbeatCountdown(), 6);

    // A report on every tick keeps it online.
    for (int tick = 0; tick < 50; ++tick)
    {
        // Fifty ticks go far beyond the tolerance of 6, so a report that failed to renew the
        // countdown would show as an offline proxy and as extra log lines.
        proxy.timerCallback();
        proxy.XsetDeviceOnlineStatus (true);
    }
    EXPECT_TRUE (proxy.XisOnline());
    EXPECT_EQ (debugLines (log), std::vector<std::string> { "XDeviceProxy->XsetDeviceOnlineStatus: Device 7 Go ONLINE" });
    // An explicit offline report takes the proxy off the tick at once, with the countdown still at
    // 6.
    proxy.XsetDeviceOnlineStatus (false);
    EXPECT_FALSE (manager.XhasTimerListener (&proxy));
}

TEST (XDeviceProxyPresence, AnUnreportedProxyNeverJoinsTheTickAndADeletedOneLeavesIt)
{
    morixtest::LogFileCapture log (XUtility::XLOG_DEBUG);
    auto& manager = timer();
    {
        XDeviceProxy quiet (recordOf (8, "Quiet"));
        quiet.XobjectInitialize();
        // A new proxy is already offline, so this report changes nothing: no timer registration,
        // no countdown and, as the log comparison at the end shows, no line for device 8.
        quiet.XsetDeviceOnlineStatus (false);
        EXPECT_FALSE (manager.XhasTimerListener (&quiet));
        EXPECT_EQ (quiet.XgetHeartbeatCountdown(), -1);
    }
    XDeviceProxy* address = nullptr;
    {
        XDeviceProxy online (recordOf (9, "Online"));
        online.XsetDeviceOnlineStatus (true);
        address = &online;
        EXPECT_TRUE (manager.XhasTimerListener (address));
    }
    // The proxy must deregister when destroyed, or the manager would call timerCallback on a dead
    // object. The pointer serves here just as a key for the lookup.
    EXPECT_FALSE (manager.XhasTimerListener (address));
    EXPECT_EQ (debugLines (log), std::vector<std::string> { "XDeviceProxy->XsetDeviceOnlineStatus: Device 9 Go ONLINE" });
}

TEST (XDeviceProxyPresence, TheFactoryMakesTheBaseProxyInitialisedWithItsRecord)
{
    auto* record = recordOf (11, "Made");
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (300000, nullptr, record));
    auto* proxy = dynamic_cast<XDeviceProxy*> (object.get());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceID(), record);
    EXPECT_EQ (proxy->XgetHeartbeatCountdown(), -1);
    EXPECT_EQ (proxy->XgetStatusValue(), 0);
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetNetworkViewId(), 410000);
    EXPECT_EQ (proxy->XgetDeviceImageKey(), "device_default_png");
}

// Letter "a" tells of a changed id and "d" of a changed name, in that order when both change. A
// new model alone is copied and returned as a change but sends no message, so the return value and
// the letters are checked separately.
TEST (XDeviceProxyIdentity, AnUpdateSendsTheLettersOfWhatChanged)
{
    struct Case { const char* name; juce::uint64 id; const char* deviceName; const char* model; bool changed; const char* letters; };
    const Case cases[] = {
        { "equal record", 5, "Amp", "Model", false, "" },
        { "new name", 5, "Stage", "Model", true, "d" },
        { "new id", 6, "Amp", "Model", true, "a" },
        { "new id and name", 6, "Stage", "Model", true, "ad" },
        { "new model only", 5, "Amp", "Other", true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDeviceProxy proxy (recordOf (5, "Amp"));
        auto* held = proxy.XgetDeviceID();
        ActionRecorder actions (proxy);
        std::unique_ptr<XDeviceID> received (recordOf (c.id, c.deviceName));
        received->XsetModelName (c.model);
        // This has to come before the update: once the report is copied, the held model equals the
        // received one and the "Other" row would compare as the same.
        EXPECT_EQ (proxy.XisSameModel (*received), juce::String (c.model) == "Model");

        EXPECT_EQ (proxy.XupdateDeviceID (*received), c.changed);
        EXPECT_EQ (actions.settle (c.letters), c.letters);
        EXPECT_EQ (proxy.XgetDeviceID(), held);   // copied in place
        EXPECT_TRUE (held->XisEqual (*received));
        EXPECT_TRUE (actions.onMessageThread);
    }
}

TEST (XDeviceProxyIdentity, TheStatusWordIsAnnouncedOnlyWhenItChanges)
{
    XDeviceProxy proxy (recordOf (5, "Amp"));
    ActionRecorder actions (proxy);
    EXPECT_FALSE (proxy.XsetDeviceStatusFlags (0));
    EXPECT_EQ (actions.settle (""), "");

    // From a network thread; delivered on the message thread.
    std::thread service ([&] { EXPECT_TRUE (proxy.XsetDeviceStatusFlags (0x42)); });
    // The message thread is blocked in this join while the setter runs, so the setter must return
    // without waiting for delivery. The "e" arrives later, when settle dispatches messages.
    service.join();
    EXPECT_EQ (actions.settle ("e"), "e");
    EXPECT_TRUE (actions.onMessageThread);
    EXPECT_EQ (proxy.XgetDeviceID()->XgetStatusWord(), 0x42u);
    EXPECT_FALSE (proxy.XsetDeviceStatusFlags (0x42));
    EXPECT_EQ (actions.settle (""), "");

    // A proxy can be made without a record. Its updates then return false and its version is
    // empty, rather than reading through a null pointer.
    XDeviceProxy bare (nullptr);
    EXPECT_FALSE (bare.XsetDeviceStatusFlags (1));
    EXPECT_FALSE (bare.XupdateLocalProgress (false, "x", 0.5));
    EXPECT_FALSE (bare.XsetDeviceStatusBits (2, true));
    EXPECT_EQ (bare.XgetDeviceVersion(), "");
}

namespace
{
    // Command 1 reads the held record until released; command 2 hands a
    // report to the proxy's own update, as a reply handled on the command's
    // thread does.
    struct ReadingProxy : XDeviceProxy
    {
        explicit ReadingProxy (XDeviceID* record) : XDeviceProxy (record) {}
        using XDeviceProxy::XperformRemoteCommand;
        bool XperformRemoteCommand (int command) override
        {
            if (command != 1)
                return XDeviceProxy::XperformRemoteCommand (command);
            // Signalled from inside the command, so a test that has waited for it knows the
            // command is running and has its hold on the record.
            started.signal();
            // The body comes before the test so that the name is read at least once, even if
            // `release` was signalled early. The wait of 1 ms makes the reads repeat until then.
            do
                lastNameRead = XgetDeviceID()->XgetName();
            while (! release.wait (1));
            return true;
        }
        bool XperformRemoteCommand (int command, XArg argument) override
        {
            if (command != 2)
                return XDeviceProxy::XperformRemoteCommand (command, argument);
            return XupdateDeviceID (*pendingReport);
        }
        // These are juce events with the default automatic reset: a successful wait consumes the
        // signal, so one proxy can go through many commands in turn.
        juce::WaitableEvent started, release;
        juce::String lastNameRead;
        const XDeviceID* pendingReport = nullptr;
    };
}

TEST (XDeviceProxyIdentity, ARecordReadByARunningCommandIsNotCopiedIntoUntilTheNextReport)
{
    ReadingProxy proxy (recordOf (5, "Amp"));
    std::unique_ptr<XDeviceID> report (recordOf (5, "Stage"));

    std::thread worker ([&] { proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, 1); });
    // Without this wait the update below could run before the command took the record, and would
    // then be copied.
    ASSERT_TRUE (proxy.started.wait (5000));
    // The command reads the name on its thread all the while.
    EXPECT_FALSE (proxy.XupdateDeviceID (*report));
    // A refused report is not kept for later. After the command has ended the same report must be
    // handed in again, and it then still counts as a change.
    EXPECT_EQ (proxy.XgetDeviceID()->XgetName(), "Amp");
    proxy.release.signal();
    worker.join();
    EXPECT_EQ (proxy.lastNameRead, "Amp");

    // The next report, with no command running, is copied.
    EXPECT_TRUE (proxy.XupdateDeviceID (*report));
    EXPECT_EQ (proxy.XgetDeviceID()->XgetName(), "Stage");

    // A report handled on the command's own thread is copied there.
    std::unique_ptr<XDeviceID> again (recordOf (5, "Hall"));
    proxy.pendingReport = again.get();
    // The command runs on the calling thread, and so does the update inside it. The hold that
    // turns other threads away must let its own thread through, or this would return false. The
    // third argument leads to the overload that handles command 2.
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, 2, juce::var()));
    EXPECT_EQ (proxy.XgetDeviceID()->XgetName(), "Hall");
}

// The reporting thread reports as fast as it can, but stands aside while a
// command takes its hold of the record: a command waits for a moment without
// a writer, and a writer that takes the record again the moment it lets go
// kept one from starting for more than five seconds under ThreadSanitizer on
// a loaded machine. Between two commands a report at least is copied.
TEST (XDeviceProxyIdentity, ReportsFromAnotherThreadNeverTouchTheRecordACommandReads)
{
    ReadingProxy proxy (recordOf (5, "Amp"));
    std::atomic<bool> done { false }, starting { false };
    std::atomic<int> copied { 0 };
    std::thread reports ([&]
    {
        // Two reports with different names are needed because one equal to the record returns
        // false: sending a single report over and over would raise `copied` once and then stall.
        std::unique_ptr<XDeviceID> a (recordOf (5, "Stage left")), b (recordOf (5, "Stage right"));
        for (int i = 0; ! done.load(); ++i)
        {
            if (starting.load())
                std::this_thread::yield();
            else if (proxy.XupdateDeviceID (i % 2 == 0 ? *a : *b))
                ++copied;
        }
    });
    const auto within30s = [] (const std::function<bool()>& condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return true;
    };
    for (int i = 0; i < 50 && ! testing::Test::HasFailure(); ++i)
    {
        // The count is taken after the previous command was joined, so a rise shows that the
        // record is open to writers again between commands.
        const int before = copied.load();
        EXPECT_TRUE (within30s ([&] { return copied.load() > before; })) << "no report copied between two commands";
        starting = true;
        std::thread worker ([&] { proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, 1); });
        const bool started = proxy.started.wait (30000);
        // Lowered as soon as the command has its hold, so that the reports press against the held
        // record during the check below.
        starting = false;
        EXPECT_TRUE (started) << "command " << i << " did not start";
        if (started)
        {
            // Nothing is copied in while the command holds the record.
            const auto seen = proxy.XgetDeviceID()->XgetName();
            // Gives the reporting thread time to try its copies. `seen` was read while the command
            // already held the record, so a different name afterwards would mean that a write got
            // through.
            juce::Thread::sleep (1);
            EXPECT_EQ (proxy.XgetDeviceID()->XgetName(), seen);
        }
        else
            proxy.started.wait (-1);   // its thread must be done with the proxy before the proxy goes
        proxy.release.signal();
        worker.join();
    }
    // Reached after a failed expectation too. The thread uses the proxy and the flags by
    // reference, so it must be stopped and joined before they go out of scope.
    done = true;
    reports.join();
}

TEST (XDeviceProxyProgress, StepsShowTheirShareAndTheLastStepClears)
{
    XDeviceProxy proxy (recordOf (5, "Amp"));
    auto* record = proxy.XgetDeviceID();
    ActionRecorder actions (proxy);

    // The value shown is (finished steps + fraction) / total. With two steps that is (0 + 0.5) / 2
    // = 0.25, then (1 + 0) / 2 = 0.5 after the first finished step. The second finished step
    // reaches the total and clears flag, value and text, and this clearing sends its "f" as well.
    proxy.XsetProgressSteps (2, 0);
    EXPECT_TRUE (proxy.XupdateLocalProgress (false, "Loading Netlist", 0.5));
    EXPECT_DOUBLE_EQ (record->XgetStateValue(), 0.25);   // half of the first of two steps
    EXPECT_TRUE (proxy.XupdateLocalProgress (true, "Loading Netlist", 0.0));
    EXPECT_DOUBLE_EQ (record->XgetStateValue(), 0.5);
    EXPECT_TRUE (record->XisStateFlagSet (0));
    EXPECT_EQ (record->XgetStateText(), "Loading Netlist");
    EXPECT_TRUE (proxy.XupdateLocalProgress (true, "Loading Netlist", 0.0));
    EXPECT_FALSE (record->XisStateFlagSet (0));
    EXPECT_DOUBLE_EQ (record->XgetStateValue(), 0.0);
    EXPECT_EQ (record->XgetStateText(), "");
    EXPECT_EQ (actions.settle ("fff"), "fff");

    // Without a step total the fraction shows as given, and a step clears.
    proxy.XsetProgressSteps (0, 0);
    proxy.XupdateLocalProgress (false, "Reading Preset", 0.3);
    EXPECT_DOUBLE_EQ (record->XgetStateValue(), 0.3);
    proxy.XupdateLocalProgress (true, "Reading Preset", 0.9);
    EXPECT_FALSE (record->XisStateFlagSet (0));
    EXPECT_EQ (actions.settle ("ff"), "ff");
}

// Setting 0x3 on flags 0x6 is dropped as a whole because bit 1 overlaps, so bit 0 is not added
// either; clearing 0x4 from 0x6 leaves 0x2. A call that changes nothing still returns true and
// sends "f", hence three letters for two changes.
TEST (XDeviceProxyProgress, AlertBitsAreSetWhenNoneIsSetAndClearedWhenAnyIsAlwaysWithF)
{
    XDeviceProxy proxy (recordOf (5, "Amp"));
    auto* record = proxy.XgetDeviceID();
    ActionRecorder actions (proxy);
    EXPECT_TRUE (proxy.XsetDeviceStatusBits (0x6, true));
    EXPECT_EQ (record->XgetStateFlags(), 0x6u);
    EXPECT_TRUE (proxy.XsetDeviceStatusBits (0x3, true));   // bit 1 already set: nothing added
    EXPECT_EQ (record->XgetStateFlags(), 0x6u);
    EXPECT_TRUE (proxy.XsetDeviceStatusBits (0x4, false));
    EXPECT_EQ (record->XgetStateFlags(), 0x2u);
    EXPECT_EQ (actions.settle ("fff"), "fff");
}

TEST (XDeviceProxyOnlineCheck, ASecondStartWhileOneRunsIsRefusedWithAWarning)
{
    morixtest::LogFileCapture log (XUtility::XLOG_WARNING);
    XDeviceProxy proxy (recordOf (5, "Amp"));
    EXPECT_TRUE (proxy.xstartOnlineCheckProcess());
    EXPECT_FALSE (proxy.xstartOnlineCheckProcess());
    EXPECT_TRUE (proxy.XisOnlineCheckRunning());
    // The false is not a failure here: the next line shows that the check has ended, and a new
    // start is admitted without a second warning.
    EXPECT_FALSE (proxy.xstopOnlineCheckProcess());
    EXPECT_FALSE (proxy.XisOnlineCheckRunning());
    EXPECT_TRUE (proxy.xstartOnlineCheckProcess());
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { "WARNING|XDeviceProxy->xstartOnlineCheckProcess: --- Online checking already in progress! Skip this one." });
}

// Testing the running mark and setting it must be one indivisible step. If two threads could both
// find it clear, more than one would be admitted and fewer than seven of the eight would warn.
TEST (XDeviceProxyOnlineCheck, ConcurrentStartsLetExactlyOneThrough)
{
    morixtest::LogFileCapture log (XUtility::XLOG_WARNING);
    XDeviceProxy proxy (recordOf (5, "Amp"));
    std::atomic<int> admitted { 0 };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back ([&] { admitted += proxy.xstartOnlineCheckProcess() ? 1 : 0; });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (admitted.load(), 1);
    EXPECT_EQ (log.levelAndTextLines (true).size(), 7u);
}

} // namespace deviceproxytest
