// The Corvindale device proxies against a fake processor on 127.0.0.1: the
// parameter proxies built from the control list (once), the list kept as
// schematic and cache file, every value read and applied, the retries of a
// failed read, the element cap, the online flag and the commands that its
// changes queue, and the uses given back.
#include "HalvorinProxyFixture.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtilityAddress.h"
#include "net/XNetworkTimerManager.h"
#include "protocols/generic/XCorvindaleService.h"
#include "proxies/XCorvindaleDeviceProxy.h"
#include "proxies/XDSPCorvindaleProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XRemoteCommands.h"
#include "records/XCorvindaleDeviceID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XDeviceCacheFile.h"
#include "support/fakes/FakeCorvindaleProcessor.h"
#include <functional>
#include <mutex>

using halvorinproxytest::ActionRecorder;
using halvorinproxytest::error;
using halvorinproxytest::hasLine;
using morixtest::fakes::FakeCorvindaleProcessor;
using R = XRemoteCommands;

namespace
{
    // The record carries this id, and its juce::int64 form is the key under which the proxy
    // manager files the parameter proxies of this device.
    constexpr juce::uint64 kDevice = 0x001C2D000042ull;

    // Kept as one exact string because the schematic and the cache file are later compared with it
    // character by character, so any reformatting between device and disk would show.
    const std::string kList = R"([{"mod_name":"Gain1","classID":7,"ID":1,"ctrlList":[{"ctrl_name":"gain","handle":12,"mask":1,"size":"10"}]},)"
                              R"({"mod_name":"Mute","ctrlList":[{"ctrl_name":"on","size":"x1"}]}])";

    // Paths come from the same builder that the parameter ids use. The fake's values, its request
    // counts and the hash looked up in the manager therefore all speak of the same string.
    std::string pathOf (const char* module, const char* control, int offset)
    {
        return XDSPCorvindaleParameterID::XbuildControlPath (0, module, control, offset).toStdString();
    }

    XCorvindaleDeviceID* recordAtLoopback()
    {
        auto* record = new XCorvindaleDeviceID();
        record->XsetDeviceID (kDevice);
        juce::uint8 address[4] {};
        XUtilityAddress::XparseIPAddress ("127.0.0.1", address);
        record->XsetIPAddress (address);
        return record;
    }

    // Records the commands without arguments it runs (on the workers).
    template <class Proxy>
    struct CountingProxy : Proxy
    {
        using Proxy::Proxy;
        // The command is noted before it runs, so the list shows the order of starting and also
        // holds commands that fail. Overriding this overload hides the others of the same name,
        // which the using declaration below brings back.
        bool XperformRemoteCommand (int command) override
        {
            {
                const std::lock_guard<std::mutex> l (lock);
                commands.push_back (command);
            }
            // Runs after the inner block has released the lock, so a long command does not hold up
            // a call of ran().
            return Proxy::XperformRemoteCommand (command);
        }
        using Proxy::XperformRemoteCommand;
        // Returns a copy made under the lock, so the test can compare it while a worker may still
        // be adding commands.
        std::vector<int> ran()
        {
            const std::lock_guard<std::mutex> l (lock);
            return commands;
        }
        std::mutex lock;
        std::vector<int> commands;
    };
}

// Members are destroyed in reverse order, so the service goes before the processor whose port it
// uses, and the clock and log go last. The device proxy is already gone by then, because TearDown
// resets it.
class CorvindaleProxyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (processor.isListening());
        // The service is registered statically while it lives in the fixture, so TearDown has to
        // take the pointer back before the fixture is destroyed.
        XDSPCorvindaleProxy::xuseServiceForTests (&service);
        processor.setControlList (kList);
        // Each element gets its own value, twice its offset (offset 3 holds "6"), so a value
        // applied to the wrong proxy is noticed.
        for (int offset = 0; offset < 16; ++offset)
            processor.setValue (pathOf ("Gain1", "gain", offset), std::to_string (offset * 2));
        processor.setValue (pathOf ("Mute", "on", 0), "1");
        proxy = std::make_unique<XCorvindaleDSPDeviceProxy> (recordAtLoopback());
        proxy->XobjectInitialize();
    }

    // The order matters: queued jobs finish while the proxy and service still exist, the device
    // proxy then gives back its uses while the manager exists, and the manager goes last. The
    // released flag is static and would otherwise carry over into the next test.
    void TearDown() override
    {
        EXPECT_TRUE (morixtest::drainProxyPool());
        proxy.reset();
        XDSPCorvindaleProxy::xuseServiceForTests (nullptr);
        XDSPProxyManager::deleteInstance();
        XDSPProxyManager::XclearProxyReleasedFlag();
    }

    // Looks a proxy up by device id and path hash, without creating one: a path that was not in
    // the list gives nullptr.
    static XDSPProxy* parameterProxy (const std::string& path)
    {
        return XDSPProxyManager::getInstance().XfindDSPProxy ((juce::int64) kDevice, juce::String (path).hashCode64());
    }

    // Runs the online command on the calling thread instead of queueing it, so its result and its
    // effects can be checked right after the call.
    bool online() { return proxy->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_ONLINE); }

    FakeClock clock;
    morixtest::LogFileCapture log { 1 };
    FakeCorvindaleProcessor processor;
    // Takes the processor's port at construction, so the processor must be declared above it.
    XCorvindaleService service { XCorvindaleService::XEndpoints { processor.port() } };
    std::unique_ptr<XCorvindaleDSPDeviceProxy> proxy;
};

TEST_F (CorvindaleProxyTest, TheListMakesOneProxyPerElementOnceAndEveryValueIsRead)
{
    // One unreadable element must not fail the whole read: online() still returns true, the status
    // becomes 1, the other values are applied and a single error line names the path.
    processor.setFails (pathOf ("Gain1", "gain", 5), true);
    auto actions = std::make_unique<ActionRecorder> (*proxy);
    EXPECT_TRUE (online());
    EXPECT_EQ (proxy->XgetStatusValue(), 1);
    // The recorder gives "b" for the change of the status value from 0 to 1. The second read below
    // leaves it at 1 and gives nothing.
    EXPECT_EQ (actions->take(), "b");

    // "10" in hex: offsets 0 to 15; "x1": one element.
    EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 17);
    for (int offset = 0; offset < 16; ++offset)
    {
        SCOPED_TRACE (offset);
        auto* p = parameterProxy (pathOf ("Gain1", "gain", offset));
        ASSERT_NE (p, nullptr);
        EXPECT_TRUE (proxy->XholdsDSPProxy (p));
        EXPECT_EQ (p->XgetUseCount(), 1);
        if (offset != 5)
            EXPECT_EQ ((int) p->XcopyValue(), offset * 2);
        // The count is 1 for offset 5 too: a single value that fails is not asked for again within
        // the same read.
        EXPECT_EQ (processor.count ("GET " + pathOf ("Gain1", "gain", offset)), 1);
    }
    EXPECT_EQ (parameterProxy (pathOf ("Gain1", "gain", 16)), nullptr);
    ASSERT_NE (parameterProxy (pathOf ("Mute", "on", 0)), nullptr);
    EXPECT_EQ ((int) parameterProxy (pathOf ("Mute", "on", 0))->XcopyValue(), 1);
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { error ("XCorvindaleDSPDeviceProxy->XupdateAllDSPValueFromNetwork: error reading or applying Target : "
                                                 + pathOf ("Gain1", "gain", 5)) });

    // The list text is the device's schematic and its cache file.
    EXPECT_EQ (XDeviceCacheFile::XgetCacheFile (kDevice, XDeviceCacheFile::kSchematicSuffix).loadFileAsString().toStdString(), kList);
    int length = 0;
    // The length comes back through the reference argument, and the string is built from it,
    // without relying on a terminating zero.
    const auto* data = static_cast<const char*> (proxy->XgetDeviceSchematic().XgetData (length));
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (std::string (data, (size_t) length), kList);

    // A second read: no new proxies, no new uses; every value read again.
    EXPECT_TRUE (online());
    EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 17);
    EXPECT_EQ (parameterProxy (pathOf ("Gain1", "gain", 3))->XgetUseCount(), 1);
    EXPECT_EQ (processor.count ("GET " + pathOf ("Gain1", "gain", 3)), 2);
    EXPECT_EQ (actions->take(), "") << "the status value stayed 1";
    // The recorder was built on the device proxy, so it has to go before proxy.reset() below. That
    // is why it is held by a pointer here.
    actions.reset();

    // Offline: the device's parameter proxies go offline; the destructor gives the uses back.
    auto* held = parameterProxy (pathOf ("Gain1", "gain", 3));
    EXPECT_TRUE (held->XisOnline());
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XBaseProxy::XMODE_RUN, R::XDEVICE_OFFLINE));
    EXPECT_FALSE (held->XisOnline());
    // Cleared just before the destructor runs, so the check at the end proves that giving back the
    // uses set the flag, and not something earlier.
    XDSPProxyManager::XclearProxyReleasedFlag();
    proxy.reset();
    // The pointer is still good here: the manager keeps a parameter proxy whose use count has
    // dropped to 0 until it reaps it.
    EXPECT_EQ (held->XgetUseCount(), 0);
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
}

// Valid JSON of the wrong shape is not a failed read: nothing is retried, the status becomes 1 and
// the manager gets no entry for the device.
TEST_F (CorvindaleProxyTest, AListThatIsNotAnArrayIsASuccessWithoutProxies)
{
    processor.setControlList (R"({"mod_name":"Gain1"})");
    EXPECT_TRUE (online());
    EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 0);
    EXPECT_EQ (proxy->XgetStatusValue(), 1);
    EXPECT_FALSE (XDSPProxyManager::getInstance().XhasDeviceDSPProxies ((juce::int64) kDevice));
}

TEST_F (CorvindaleProxyTest, ThreeFailedReadsFiveSecondsApartThenTheRetryLine)
{
    // A list the processor will not give, and one whose integer the JSON
    // check refuses (too long for the parser to add up): both a failed read.
    const std::function<void()> failures[] {
        [&] { processor.setListFails (true); },
        [&] { processor.setListFails (false); processor.setControlList ("[-" + std::string (400, '3') + ")5]"); },
    };
    for (size_t i = 0; i < std::size (failures); ++i)
    {
        SCOPED_TRACE (i);
        failures[i]();
        log.clear();
        // Both cases share the clock, the processor and the device proxy, so slept time and
        // requests are measured as differences.
        const auto sleptBefore = clock.totalSleptMs();
        const auto listRequestsBefore = processor.count ("GET /dspmodctrllist/0");
        ActionRecorder actions (*proxy);
        EXPECT_FALSE (online());
        // Three attempts cost three pauses, so the time slept is not just the two gaps between
        // them.
        EXPECT_EQ (clock.totalSleptMs() - sleptBefore, 3 * XCorvindaleDSPDeviceProxy::XRETRY_PAUSE_MS);
        const auto listLine = error ("XCorvindaleDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading control list from device.!");
        EXPECT_EQ (log.levelAndTextLines (true),
                   (std::vector<std::string> { listLine, listLine, listLine,
                                               error ("XCorvindaleDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.") }));
        EXPECT_EQ (processor.count ("GET /dspmodctrllist/0") - listRequestsBefore, 3);
        EXPECT_EQ (proxy->XgetStatusValue(), 0);
        EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 0);
        EXPECT_EQ (actions.take(), "");
    }
}

TEST (CorvindaleControlList, SizesAreHexDigitsAndAControlIsCappedWithItsLine)
{
    // Characters that are not hex digits add nothing: "x1" is 1 and "zz" is 0. The result stops at
    // 4097, one above the cap, so that "too many" can still be told from exactly 4096 and a very
    // long text cannot overflow.
    const struct
    {
        const char* text;
        juce::int64 count;
    } sizes[] = {
        { "10", 16 }, { "x1", 1 }, { "0x1F", 31 }, { "", 0 }, { "zz", 0 }, { "1000", 4096 }, { "1001", 4097 },
        { "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 4097 },
    };
    for (const auto& s : sizes)
        EXPECT_EQ (XCorvindaleDSPDeviceProxy::XreadControlSize (s.text), s.count) << s.text;

    morixtest::LogFileCapture log (1);
    juce::var list;
    // The module without a control list and the bare 7 are passed over without a log line.
    ASSERT_TRUE (juce::JSON::parse (R"([{"mod_name":"Big","ctrlList":[{"ctrl_name":"table","size":"FFFFFFFF"},{"ctrl_name":"two","size":"2"}]},)"
                                    R"({"mod_name":"NoControls"},7])",
                                    list).wasOk());
    XDSPCorvindaleParameterID id;
    std::vector<std::string> paths;
    XCorvindaleDSPDeviceProxy::XvisitControlList (list, id, [&] (XDSPCorvindaleParameterID& element)
    {
        // The cached packed id must equal the hash of the path, since that hash is what a proxy is
        // looked up by.
        EXPECT_EQ (element.XgetCachedPackedID(), element.XgetControlPath().hashCode64());
        paths.push_back (element.XgetControlPath().toStdString());
    });
    // The cap holds for one control and not for the list: 4096 elements of "table" plus both of
    // "two" make 4098. Index 4095 is the last of "table", and 4096 and 4097 belong to "two".
    ASSERT_EQ (paths.size(), (size_t) XCorvindaleDSPDeviceProxy::XMAX_CONTROL_ELEMENTS + 2);
    EXPECT_EQ (paths[4095], pathOf ("Big", "table", 4095));
    EXPECT_EQ (paths[4097], pathOf ("Big", "two", 1));
    EXPECT_EQ (log.levelAndTextLines (true),
               std::vector<std::string> { error ("XCorvindaleDSPDeviceProxy->XvisitControlList: control \"Big/table\" claims more than 4096 "
                                                 "elements, only 4096 taken") });
}

TEST (CorvindaleDeviceProxy, OnlineChangesQueueSixAndSevenAndTheFourthSilentTickSendsItOffline)
{
    FakeClock clock;
    morixtest::LogFileCapture log (1);
    FakeCorvindaleProcessor processor;
    processor.setControlList ("[]");
    XCorvindaleService service (XCorvindaleService::XEndpoints { processor.port() });
    XDSPCorvindaleProxy::xuseServiceForTests (&service);
    // Three ticks without a sign of life are tolerated, so the fourth one is the first to exceed
    // the limit.
    XSystemSettings::XgetSystemSettings().deviceTimeout = 3;
    auto* timer = XNetworkTimerManager::getInstance();
    {
        // The inner scope destroys the proxy and its recorder before the service is unregistered
        // and the manager deleted at the end.
        CountingProxy<XCorvindaleDSPDeviceProxy> proxy (recordAtLoopback());
        proxy.XobjectInitialize();
        ActionRecorder actions (proxy);
        EXPECT_FALSE (proxy.XsetOnlineFlag (false));

        proxy.XsetDeviceOnlineStatus (true);
        proxy.XsetDeviceOnlineStatus (true);   // a heartbeat: no change, nothing queued
        // The timer listener is there just while the device is online. Going offline removes it,
        // as checked after the fourth tick.
        EXPECT_TRUE (timer->XhasTimerListener (&proxy));
        EXPECT_TRUE (morixtest::drainProxyPool());
        EXPECT_EQ (proxy.ran(), std::vector<int> { R::XDEVICE_ONLINE });
        EXPECT_EQ (proxy.XgetStatusValue(), 1);

        // The ticks are called by hand, so the timeout is counted in calls and no real time has to
        // pass.
        for (int tick = 1; tick <= 3; ++tick)
            proxy.timerCallback();
        EXPECT_TRUE (proxy.XisOnline());
        proxy.timerCallback();
        EXPECT_FALSE (proxy.XisOnline());
        EXPECT_FALSE (timer->XhasTimerListener (&proxy));
        proxy.timerCallback();   // a late tick finds no change
        EXPECT_TRUE (morixtest::drainProxyPool());
        EXPECT_EQ (proxy.ran(), (std::vector<int> { R::XDEVICE_ONLINE, R::XDEVICE_OFFLINE }));
        // The first "c" is the flag going online, "b" the status value set by the queued list
        // read, and the last "c" the flag going offline. The repeated calls that change nothing
        // add no letter.
        EXPECT_EQ (actions.take(), "cbc");
    }

    // A plain device queues the same two, which are unknown to it.
    {
        XCorvindaleDeviceProxy plain (recordAtLoopback());
        plain.XobjectInitialize();
        log.clear();
        plain.XsetDeviceOnlineStatus (true);
        // Draining between the two changes lets the first command finish before the second is
        // queued, which fixes the order of the log lines.
        EXPECT_TRUE (morixtest::drainProxyPool());
        plain.XsetDeviceOnlineStatus (false);
        EXPECT_TRUE (morixtest::drainProxyPool());
        EXPECT_EQ (log.levelAndTextLines (true),
                   (std::vector<std::string> { error ("XBaseProxy->XperformRemoteCommand: unknown command with 0 argument :6"),
                                               error ("XBaseProxy->XperformRemoteCommand: unknown command with 0 argument :7") }));
    }
    XDSPCorvindaleProxy::xuseServiceForTests (nullptr);
    XDSPProxyManager::deleteInstance();
}
