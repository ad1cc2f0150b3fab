// The current-family DSP proxy's current values, file status, status word,
// commands 7, 15 and 32 and the periodic re-sync on the network tick.
#include "DorvanDSPProxyFixture.h"
#include "net/XTCPDorvanClient.h"
#include "support/TestEnvironment.h"

using namespace dorvandsptest;

namespace
{
    // A value text as the device sends it: "/path:value" segments.
    std::string valueText (const std::vector<std::pair<std::string, std::string>>& values)
    {
        std::string text;
        for (const auto& [path, value] : values)
            text += (text.empty() ? "" : ";") + path + ":" + value;
        return text + "\r";
    }

    const std::string kGain = "/DSP/Gain/3/4/0/0/1";   // module type 1 would not be read back
    const std::string kMute = "/DSP/Mute/4/2/0/0/1";
    const std::string kLogic = "/CTL/Flag/7/5/0/0/1";
}

TEST_F (DorvanDSPTest, CurrentValuesNeedTheReadAllFlagOrAUsedParameter)
{
    fake.setBlock (0, "/Dev/CurrentValue", valueText ({ { kGain, "12" }, { kMute, "1" } }));
    auto& manager = XDSPProxyManager::getInstance();

    // Neither: no download, counters cleared, true.
    auto first = frameCount();
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/CurrentValue"), 0u);
    EXPECT_EQ (dsp->XgetNumHeldDSPProxies(), 0);

    // The read-all flag: every segment gets its proxy, made and held once.
    t->service.XsetReadAllFlag (true);
    first = frameCount();
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/CurrentValue"), 1u);
    EXPECT_EQ (dsp->XgetNumHeldDSPProxies(), 2);
    EXPECT_EQ (manager.XgetNumDevices(), 1);
    const auto gain = textId (kGain);
    ASSERT_NE (gain, nullptr);
    auto* proxy = manager.XfindDSPProxy (deviceId(), gain.get());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ ((int) proxy->XcopyValue(), 12);
    EXPECT_EQ (proxy->XgetUseCount(), 1);
    EXPECT_TRUE (dsp->XholdsDSPProxy (proxy));

    // Read again: the held proxies are held once, the values applied.
    fake.setBlock (0, "/Dev/CurrentValue", valueText ({ { kGain, "20" }, { kGain, "21" } }));
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES));
    EXPECT_EQ (dsp->XgetNumHeldDSPProxies(), 2);
    EXPECT_EQ (proxy->XgetUseCount(), 1);
    EXPECT_EQ ((int) proxy->XcopyValue(), 21);

    // Without the flag a used parameter is reason enough.
    t->service.XsetReadAllFlag (false);
    first = frameCount();
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/CurrentValue"), 1u);

    // The device proxy's end gives the uses back.
    dsp.reset();
    EXPECT_EQ (proxy->XgetUseCount(), 0);
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
    XDSPProxyManager::XclearProxyReleasedFlag();
}

TEST_F (DorvanDSPTest, ProxiesHeldBeforeTheManagerShutDownAreNotTouchedAtTheEnd)
{
    // As the application ends: the DSP proxy manager deletes every proxy
    // first, the device proxies go afterwards (the sanitizer sees a release
    // of a deleted proxy).
    t->service.XsetReadAllFlag (true);
    fake.setBlock (0, "/Dev/CurrentValue", valueText ({ { kGain, "12" }, { kMute, "1" } }));
    ASSERT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES));
    ASSERT_EQ (dsp->XgetNumHeldDSPProxies(), 2);
    XDSPProxyManager::getInstance().XshutdownManager();
    XDSPProxyManager::XclearProxyReleasedFlag();

    // Held again after the shutdown: only the new proxies are held and given back.
    ASSERT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES));
    EXPECT_EQ (dsp->XgetNumHeldDSPProxies(), 2);
    auto* proxy = XDSPProxyManager::getInstance().XfindDSPProxy (deviceId(), textId (kGain).get());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetUseCount(), 1);
    XDSPProxyManager::getInstance().XshutdownManager();
    dsp.reset();
    EXPECT_FALSE (XDSPProxyManager::XisProxyReleasedFlagSet());
}

TEST_F (DorvanDSPTest, SegmentsThatNameNoParameterAreSkipped)
{
    // Names that are no parameter path are passed over; a segment without
    // its ":" ends the text.
    const std::string text = "/:5;/bogus:1;" + kMute + ":1;" + kGain + "\r";
    ASSERT_TRUE (dsp->xapplyDeviceCurrentValueToDSPProxy (text.data(), (juce::uint32) text.size()));
    EXPECT_EQ (dsp->XgetNumHeldDSPProxies(), 1);
    const auto mute = textId (kMute);
    ASSERT_NE (mute, nullptr);
    auto* proxy = XDSPProxyManager::getInstance().XfindDSPProxy (deviceId(), mute.get());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ ((int) proxy->XcopyValue(), 1);
}

TEST_F (DorvanDSPTest, FailedCurrentValueReadClearsTheProgressCounters)
{
    t->service.XsetReadAllFlag (true);
    fake.failOn (0, "Download /Dev/CurrentValue");
    dsp->XsetPushInProgress (true);
    dsp->XsetProgressSteps (7, 3);
    EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_CURRENT_VALUES));
    EXPECT_FALSE (dsp->XisPushInProgress());
    EXPECT_EQ (dsp->XgetProgressStepTotal(), 0);
    EXPECT_EQ (dsp->XgetProgressStepsDone(), 0);
}

TEST_F (DorvanDSPTest, RunningReadMakesTheNextReturnAtOnce)
{
    t->service.XsetReadAllFlag (true);
    fake.setBlock (0, "/Dev/CurrentValue", valueText ({ { kGain, "1" } }));
    juce::WaitableEvent inside, release;
    probe.setHook ([&] (bool end) { if (! end) { inside.signal(); release.wait (10000); } });
    std::thread reader ([&] { dsp->xreadDeviceCurrentValue(); });
    ASSERT_TRUE (inside.wait (10000));
    EXPECT_TRUE (dsp->XisCurrentValueReadRunning());
    const auto first = frameCount();
    EXPECT_TRUE (dsp->xreadDeviceCurrentValue());
    EXPECT_EQ (countFrom (first, ESC + "Download"), 0u);
    release.signal();
    reader.join();
    probe.setHook ({});
    EXPECT_FALSE (dsp->XisCurrentValueReadRunning());
}

TEST_F (DorvanDSPTest, PartialModeSplitsControlPathsFromDSPPaths)
{
    XProxyModes::XdorvanOnlineCheckMode() = 1;
    auto& manager = XDSPProxyManager::getInstance();
    for (const auto& path : { kGain, kLogic })
    {
        const auto id = textId (path);
        ASSERT_NE (id, nullptr);
        auto* proxy = manager.XobtainDSPProxy (deviceId(), id.get());
        ASSERT_NE (proxy, nullptr);
        proxy->XacquireProxy();
    }
    const auto first = frameCount();
    EXPECT_TRUE (dsp->xreadDeviceCurrentValue());
    const auto frames = framesFrom (first);
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_NE (frames[0].find (kGain), std::string::npos);
    EXPECT_EQ (frames[0].find (kLogic), std::string::npos);
    EXPECT_NE (frames[1].find (kLogic), std::string::npos);
    EXPECT_EQ (frames[1].find (kGain), std::string::npos);
}

TEST_F (DorvanDSPTest, FileStatusPathsFollowTheMode)
{
    for (const auto* path : { "/root/report", "/root/tmp/bernow_runtime.log", "/root/data/ProjectFileBackup.xml",
                              "/root/data/VistapConfig.xml" })
        fake.setFile (0, path, std::string ("content of ") + path);
    const struct
    {
        int mode;
        size_t asked;
        bool report, backup, touch;
    } rows[] = { { 0, 4, true, true, true }, { 1, 1, false, false, true }, { 2, 0, false, false, false } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mode);
        XProxyModes::XdorvanDeviceFileCheckMode() = row.mode;
        const auto first = frameCount();
        bool changed = false;
        EXPECT_TRUE (dsp->xreadDeviceFileStatus (changed));
        EXPECT_EQ (countFrom (first, ESC + "GetFileInfo"), row.asked);
        EXPECT_EQ (dsp->XhasReportFile(), row.report);
        EXPECT_EQ (dsp->XhasRuntimeLog(), row.report);
        EXPECT_EQ (dsp->XhasProjectBackup(), row.backup);
        EXPECT_EQ (dsp->XhasTouchPanelConfig(), row.touch);
        EXPECT_TRUE (changed);
    }

    // Hashes stored with a change report; the same again reports none.
    XProxyModes::XdorvanDeviceFileCheckMode() = 0;
    bool changed = false;
    dsp->xreadDeviceFileStatus (changed);
    EXPECT_EQ (dspRecord().XgetProjectHash(), juce::String (FakeDorvanDevice::fileHash ("content of /root/data/ProjectFileBackup.xml")));
    EXPECT_EQ (dspRecord().XgetXTHash(), juce::String (FakeDorvanDevice::fileHash ("content of /root/data/VistapConfig.xml")));
    dsp->xreadDeviceFileStatus (changed);
    EXPECT_FALSE (changed);

    XDorvanDSPDeviceProxy otherFamily (new XHalvorinDeviceID());
    EXPECT_FALSE (otherFamily.xreadDeviceFileStatus (changed));
}

TEST_F (DorvanDSPTest, StatusWordFallingEdges)
{
    t->service.XsetReadAllFlag (true);
    fake.setBlock (0, "/Dev/CurrentValue", valueText ({ { kGain, "4" } }));
    auto* update = t->service.XgetUpdateClient();
    auto* control = t->service.XgetControlClient();
    const auto id = deviceId();
    const int updatePort = fake.updatePort(), controlPort = fake.controlPort();
    // A released connection leaves the pool at the client's next tick.
    const auto gone = [&] (XTCPDorvanClient* client, int port)
    {
        return nettest::waitUntil ([&] { client->timerCallback(); return ! client->XlookupConnection (id, "127.0.0.1", port); }, 5000);
    };
    const auto stays = [&] (XTCPDorvanClient* client, int port)
    {
        client->timerCallback();
        return client->XlookupConnection (id, "127.0.0.1", port);
    };
    ASSERT_TRUE (t->service.XopenDeviceUpdateConnection (&dspRecord()));
    EXPECT_TRUE (dsp->XsetDeviceStatusFlags (0xA0));
    // Rising bits do nothing.
    EXPECT_TRUE (stays (update, updatePort));

    // Bit 5 falls: the update connection is released and asked for again,
    // the file status and the values are read; the control connection stays.
    ActionRecorder actions (*dsp);
    fake.setFile (0, "/root/data/VistapConfig.xml", "touch");
    auto first = frameCount();
    EXPECT_TRUE (dsp->XsetDeviceStatusFlags (0x80));
    EXPECT_EQ (countFrom (first, ESC + "Download /Dev/CurrentValue"), 1u);
    EXPECT_EQ (countFrom (first, ESC + "GetFileInfo"), 4u);
    EXPECT_TRUE (dsp->XhasTouchPanelConfig());
    EXPECT_TRUE (actions.take().contains ("i"));
    EXPECT_EQ (dsp->XgetNumHeldDSPProxies(), 1);
    EXPECT_TRUE (gone (update, updatePort));
    EXPECT_TRUE (stays (control, controlPort));
    // Once gone, the next open connects afresh.
    EXPECT_TRUE (t->service.XopenDeviceUpdateConnection (&dspRecord()));

    // Bit 7 falls: both connections go, and nothing is read.
    first = frameCount();
    EXPECT_TRUE (dsp->XsetDeviceStatusFlags (0));
    EXPECT_EQ (countFrom (first, ESC + "Download"), 0u);
    EXPECT_TRUE (gone (update, updatePort));
    EXPECT_TRUE (gone (control, controlPort));

    // Bit 5 rising again and falling with bit 7 held: values read, control kept.
    EXPECT_TRUE (dsp->XsetDeviceStatusFlags (0xA0));
    EXPECT_TRUE (dsp->XsetDeviceStatusFlags (0x80));
    EXPECT_TRUE (stays (control, controlPort));
}

// A device back from a firmware upgrade has its information, and with it
// the new firmware's version, read into the record once, as the proxy
// manager hands a device-information reply to the proxy: when the upgrading
// bit falls while it stays online, or by the online check when it went
// offline while it restarted; not while it still upgrades. The read is
// tried again after the check's pause when it could not be made (back
// before the network tick retired the connection released when it went
// offline) or the record was busy with another thread when the reply came.
TEST_F (DorvanDSPTest, ADeviceBackFromAnUpgradeHasItsNewVersionRead)
{
    using R = XRemoteCommands;
    // The replies' way to the record, as the proxy manager's; a reply that
    // reaches it on the thread named waits for the release first.
    struct ToTheProxy : dorvanservice::RecordingListener
    {
        ToTheProxy (XDorvanService& s, XDeviceProxy& p) : service (s), proxy (p) { service.XaddDeviceServiceListener (this); }
        ~ToTheProxy() override { service.XremoveDeviceServiceListener (this); }
        void XDeviceInfoReceived (juce::uint64, XDorvanDeviceID& record, bool, bool) override
        {
            if (std::this_thread::get_id() == heldThread.load())
            {
                inside.signal();
                release.wait (10000);
            }
            proxy.XupdateDeviceID (record);
        }
        XDorvanService& service;
        XDeviceProxy& proxy;
        std::atomic<std::thread::id> heldThread {};
        juce::WaitableEvent inside, release { true };
    } manager (t->service, *dsp);
    auto* control = t->service.XgetControlClient();
    const auto id = deviceId();
    const int controlPort = fake.controlPort();
    dsp->XsetDeviceOnlineStatus (true);
    ASSERT_TRUE (morixtest::drainProxyPool());

    const struct
    {
        const char* what;
        bool restarts;            // offline while it restarts, back online
        bool retiredBeforeBack;   // the network tick retired the released connection before it came back
        bool recordBusy;          // a command of another thread holds the record when the reply comes
        size_t requests;          // information requests that reach the device
    } rows[] = { { "online throughout", false, false, false, 1 },
                 { "offline while restarting", true, true, false, 1 },
                 { "back before the tick", true, false, false, 1 },
                 { "record busy", false, false, true, 2 } };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const std::string version = "9.1." + std::to_string (++n);
        const auto old = dspRecord().XgetVersion();
        ASSERT_NE (old, juce::String (version));
        EXPECT_TRUE (dsp->XsetDeviceStatusFlags (0x40));
        EXPECT_TRUE (dspRecord().XisUpgrading());

        // A rename on another thread: its own information read, with the
        // old version, holds the record until the release.
        juce::WaitableEvent renamed { true };
        struct Joined
        {
            ~Joined()
            {
                clock.setOnSleep ({});
                release.signal();
                if (thread.joinable())
                    thread.join();
            }
            FakeClock& clock;
            juce::WaitableEvent& release;
            std::thread thread;
        } renamer { clock, manager.release, {} };
        manager.release.reset();
        if (row.recordBusy)
        {
            renamer.thread = std::thread ([&]
            {
                manager.heldThread = std::this_thread::get_id();
                dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XSET_DEVICE_NAME, juce::var ("Rack"));
                renamed.signal();
            });
            ASSERT_TRUE (manager.inside.wait (10000));
        }
        const auto first = frameCount();
        fake.editDevice (0, [&] (FakeDorvanFarm::Device& d) { d.version = version; });
        // The retry pause: the network ticks pass and the rename ends.
        clock.setOnSleep ([&, busy = row.recordBusy] (int)
        {
            control->timerCallback();
            if (busy && std::this_thread::get_id() != manager.heldThread.load())
            {
                manager.release.signal();
                renamed.wait (10000);
            }
        });

        if (row.restarts)
        {
            dsp->XsetDeviceOnlineStatus (false);
            ASSERT_TRUE (morixtest::drainProxyPool());
            // Going offline cleared the word: nothing is read while it is away.
            EXPECT_FALSE (dspRecord().XisUpgrading());
            EXPECT_EQ (countFrom (first, ESC + "DevInfo"), 0u) << "read while offline";
            // The released connection leaves the pool at a tick at which nobody
            // holds it (its own keep-alive may).
            const auto pooled = [&] { return control->XlookupConnection (id, "127.0.0.1", controlPort); };
            if (row.retiredBeforeBack)
                EXPECT_TRUE (nettest::waitUntil ([&] { control->timerCallback(); return ! pooled(); }, 5000)) << "not retired";
            else
                EXPECT_TRUE (pooled()) << "the released connection already gone";
            dsp->XsetDeviceOnlineStatus (true);
        }
        else
        {
            // An online check while it still upgrades reads nothing.
            if (! row.recordBusy)
                dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE);
            EXPECT_EQ (countFrom (first, ESC + "DevInfo"), 0u) << "read while upgrading";
            EXPECT_TRUE (dsp->XsetDeviceStatusFlags (0));
        }
        EXPECT_TRUE (morixtest::drainProxyPool());
        EXPECT_EQ (countFrom (first, ESC + "DevInfo"), row.requests);
        EXPECT_EQ (dspRecord().XgetVersion(), juce::String (version)) << "the old version " << old;
        EXPECT_FALSE (dsp->XisUpgradeInfoDue());

        // Read once: the next online check (the fake holds no design, so
        // the check itself fails) does not ask again.
        manager.heldThread = std::thread::id();
        dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE);
        EXPECT_EQ (countFrom (first, ESC + "DevInfo"), row.requests) << "read again";
    }
}

// An online device as the offline command finds it: its report file read,
// status bit 5 set and a live value (the Gain) online. The files the device
// holds besides the report are given.
class DorvanDSPOfflineTest : public DorvanDSPTest
{
protected:
    XDSPProxy* onlineWithAReportAndALiveValue (std::initializer_list<const char*> otherFiles)
    {
        fake.setFile (0, "/root/report", "r");
        for (const auto* path : otherFiles)
            fake.setFile (0, path, "l");
        bool changed = false;
        dsp->xreadDeviceFileStatus (changed);
        dsp->XsetDeviceStatusFlags (0x20);
        auto& manager = XDSPProxyManager::getInstance();
        gain = textId (kGain);
        auto* proxy = gain != nullptr ? manager.XobtainDSPProxy (deviceId(), gain.get()) : nullptr;
        manager.XsetDeviceOnlineState (deviceId(), true);
        return proxy;
    }

    std::unique_ptr<XDSPBernowParameterID> gain;
};

TEST_F (DorvanDSPOfflineTest, OfflineCommandReleasesConnectionsAndTheFlags)
{
    auto* proxy = onlineWithAReportAndALiveValue ({ "/root/tmp/bernow_runtime.log" });
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (dsp->XhasReportFile());
    ASSERT_TRUE (proxy->XisOnline());

    const auto first = frameCount();
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_OFFLINE));
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (dspRecord().XgetStatusWord(), 0u);
    EXPECT_FALSE (dsp->XhasReportFile());
    EXPECT_FALSE (dsp->XhasRuntimeLog());
    // Going offline does not reconnect for the falling bit 5.
    EXPECT_EQ (countFrom (first, ESC + "Download"), 0u);

    XDorvanDSPDeviceProxy otherFamily (new XHalvorinDeviceID());
    EXPECT_FALSE (otherFamily.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_OFFLINE));
    EXPECT_TRUE (hasLine (log, error (kCommand + "Error performing device offline action")));
}

// Offline and straight back online: the offline command and the online
// check go to workers of their own. An offline command that comes to run
// only after the device is back finds it online and leaves it as the online
// check has it: its live values on, its connection, its status and files.
TEST_F (DorvanDSPOfflineTest, AnOfflineCommandRunAfterTheDeviceCameBackLeavesItOnline)
{
    auto* proxy = onlineWithAReportAndALiveValue ({});
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (dsp->XhasReportFile());
    dsp->XsetOnlineFlag (true);
    auto* control = t->service.XgetControlClient();
    ASSERT_TRUE (control->XlookupConnection (deviceId(), "127.0.0.1", fake.controlPort()));

    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_OFFLINE));
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (dspRecord().XgetStatusWord(), 0x20u);
    EXPECT_TRUE (dsp->XhasReportFile());
    control->timerCallback();
    EXPECT_TRUE (control->XlookupConnection (deviceId(), "127.0.0.1", fake.controlPort()));

    // Offline by the time it runs: it does its work.
    dsp->XsetOnlineFlag (false);
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XDEVICE_OFFLINE));
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (dspRecord().XgetStatusWord(), 0u);
    EXPECT_FALSE (dsp->XhasReportFile());
}

TEST_F (DorvanDSPTest, ResourceFiguresAreStoredAndAnnounced)
{
    const std::pair<const char*, int> figures[] = { { "/CPU/PMDA/Used/1", 11 }, { "/CPU/PMDA/Used/2", 12 }, { "/CPU/DMDA/Used/1", 21 },
                                                    { "/CPU/DMDA/Used/2", 22 }, { "/CPU/ExtMem/Used/1", 31 },
                                                    { "/CPU/ExtMem/Used/2", 32 }, { "/CPU/Temperature", 45 },
                                                    { "/CPU/DspErr/Write", 3 } };
    for (const auto& [path, value] : figures)
        fake.setValue (0, path, std::to_string (value));
    ActionRecorder actions (*dsp);
    EXPECT_TRUE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_RESOURCES));
    using D = XDorvanDeviceID;
    EXPECT_EQ (dspRecord().XgetResourceReading (D::XPROGRAM_MEMORY_CORE_1), 11);
    EXPECT_EQ (dspRecord().XgetResourceReading (D::XDATA_MEMORY_CORE_2), 22);
    EXPECT_EQ (dspRecord().XgetResourceReading (D::XEXTERNAL_MEMORY_CORE_2), 32);
    EXPECT_EQ (dspRecord().XgetResourceReading (D::XTEMPERATURE), 45);
    EXPECT_TRUE (actions.take().contains ("e"));

    fake.failOn (0, "Get /CPU");
    EXPECT_FALSE (dsp->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XREAD_RESOURCES));
    EXPECT_TRUE (hasLine (log, error (kCommand + "Error reading device usage info")));
}

TEST_F (DorvanDSPTest, ResyncReadsEveryIntervalPlusTwoTicksWhileOnline)
{
    XSystemSettings::XgetSystemSettings().dspPeriodicRead = 3;
    dsp->XsetHeartbeatCountdown (1000);
    dsp->XsetResyncCounter (0);
    std::vector<int> queuedAt;
    for (int tick = 1; tick <= 10; ++tick)
    {
        dsp->timerCallback();
        if (dsp->XgetResyncCounter() == 0)
            queuedAt.push_back (tick);
    }
    EXPECT_EQ (queuedAt, (std::vector<int> { 5, 10 }));
    EXPECT_TRUE (morixtest::drainProxyPool());

    // Offline or interval 0: a positive counter restarts at a non-positive value.
    const struct
    {
        int interval, countdown, bound;
    } rows[] = { { 3, -1, 3 }, { 0, 1000, 60 } };
    for (const auto& row : rows)
    {
        XSystemSettings::XgetSystemSettings().dspPeriodicRead = row.interval;
        dsp->XsetHeartbeatCountdown (row.countdown);
        for (int i = 0; i < 20; ++i)
        {
            dsp->XsetResyncCounter (2);
            dsp->timerCallback();
            EXPECT_LE (dsp->XgetResyncCounter(), 0);
            EXPECT_GT (dsp->XgetResyncCounter(), -row.bound);
        }
        // A counter at or below 0 is left alone.
        dsp->XsetResyncCounter (-1);
        dsp->XsetHeartbeatCountdown (row.countdown);
        dsp->timerCallback();
        EXPECT_EQ (dsp->XgetResyncCounter(), -1);
    }
}
