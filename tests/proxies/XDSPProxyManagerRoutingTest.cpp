// The DSP proxy manager without devices: the maps and their device entries,
// the services' values routed to the filed proxies, the creating generic and
// Lua updates, the subscription lists, reaping on the network tick (and what
// keeps a proxy alive meanwhile), the periodic 3rd-party reads and the
// data-type cache over both module libraries.
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "net/XNetworkTimerManager.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "ModuleLibraries.h"
#include "support/LogFileCapture.h"
#include "support/ProxyPool.h"
#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace dspproxymanagerroutingtest
{

using Lines = std::vector<std::string>;

namespace
{
    constexpr juce::int64 kCurrentDevice = 0x001122334455;
    constexpr juce::int64 kOlderDevice = 0x001B2C000001;

    // A parameter proxy of no family that counts its read jobs; a read, and
    // a device value being applied, can be made to wait at a gate of its own
    // (open unless a test closes it).
    class CountingProxy : public XDSPProxy
    {
    public:
        CountingProxy()
        {
            gate.signal();
            valueGate.signal();
        }
        XDeviceID* XobtainDeviceID() override { return nullptr; }
        void XclearDeviceID() override {}
        bool XsetValueFromNetwork (const juce::var& v) override
        {
            applying.signal();
            valueGate.wait (10000);
            return XDSPProxy::XsetValueFromNetwork (v);
        }

        std::atomic<int> reads { 0 };
        juce::WaitableEvent gate { true };     // manual reset: open until reset
        juce::WaitableEvent reading;            // signalled when a read began
        juce::WaitableEvent valueGate { true };
        juce::WaitableEvent applying;           // signalled when a device value arrived

    protected:
        bool xDSPWrite() override { return true; }
        bool xDSPRead() override
        {
            reading.signal();
            gate.wait (10000);
            ++reads;
            return true;
        }
    };

    // Puts a class in place of a key's constructor for the life of the object.
    template <class Made>
    struct ScopedProxyClass
    {
        explicit ScopedProxyClass (XClassKey k) : key (k), saved (XObjectFactory::XgetConstructor (k))
        {
            XObjectFactory::XregisterClass<Made> (key);
        }
        ~ScopedProxyClass() { XObjectFactory::XregisterConstructor (key, saved); }
        XClassKey key;
        XObjectFactory::XClassConstructor saved;
    };

    std::unique_ptr<XDSPBernowParameterID> makerId (int family, juce::int64 device, const juce::String& module, int moduleType,
                                                    int parameter, int kind = 0)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (family);
        id->XsetProcessorType (kind);
        id->XsetModuleName (module);
        id->XsetModuleID (3);
        id->XsetModuleType ((juce::uint8) moduleType);
        id->XsetParameterNumber ((juce::uint8) parameter);
        id->XsetDevicePhysicalID (device);
        id->XgetPackedID();
        return id;
    }

    std::unique_ptr<XDSPGenericParameterID> genericId (const juce::String& ip, int key)
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        id->XsetIPAddress (ip);
        id->XaddKeyInt32Value (key);
        id->XgetPackedID();
        return id;
    }

    std::unique_ptr<XDSP3rdPartyParameterID> thirdPartyId (const juce::String& ip, const juce::String& read)
    {
        auto id = std::make_unique<XDSP3rdPartyParameterID>();
        id->XsetIPAddress (ip);
        id->XsetPort (4001);
        bool changed = false;
        id->XsetReadRawString (read, changed);
        id->XgetPackedID();
        return id;
    }

    // An older-family service that is never started: its device registry only.
    XHalvorinService::XEndpoints unstarted()
    {
        XHalvorinService::XEndpoints e;
        e.bindAddress = "127.0.0.1";
        e.mainPort = e.dspPort = e.thirdPort = 0;
        return e;
    }

    class ManagerRouting : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XDSPProxyManager::xuseServicesForTests (nullptr, &halvorin);
            XDSPProxyManager::XclearProxyReleasedFlag();
        }
        void TearDown() override
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
        }

        Lines lines() const { return log.levelAndTextLines (true); }

        morixtest::LogFileCapture log { 1 };
        XHalvorinService halvorin { unstarted() };
        ScopedProxyClass<CountingProxy> generic { XClassKey::XDSPGenericProxy };
        ScopedProxyClass<CountingProxy> thirdParty { XClassKey::XDSP3rdPartyProxy };
        XDSPProxyManager manager;
    };
}

TEST_F (ManagerRouting, OneProxyPerKeyAndTheFamiliesProxyKinds)
{
    auto current = makerId (1, kCurrentDevice, "Gain", 3, 1);
    auto* proxy = manager.XobtainDSPProxy (kCurrentDevice, current.get());
    ASSERT_NE (dynamic_cast<XDSPBernowProxy*> (proxy), nullptr);
    // Another id object of the same key: the same proxy.
    auto again = makerId (1, kCurrentDevice, "Gain", 3, 1);
    EXPECT_EQ (manager.XobtainDSPProxy (kCurrentDevice, again.get()), proxy);
    EXPECT_TRUE (manager.XhasDSPProxy (kCurrentDevice, again.get()));
    // The current family leaves the older-family service alone; the older family registers its device.
    EXPECT_FALSE (halvorin.XhasDSPDevice ((juce::uint64) kCurrentDevice));
    auto older = makerId (0, kOlderDevice, "Gain", 3, 1);
    ASSERT_NE (manager.XobtainDSPProxy (kOlderDevice, older.get()), nullptr);
    EXPECT_TRUE (halvorin.XhasDSPDevice ((juce::uint64) kOlderDevice));

    // Other makers' ids get the proxy of their kind, online.
    auto g = genericId ("192.168.1.30", 7);
    auto* genericProxy = manager.XobtainDSPProxy (g->XgetDevicePhysicalID(), g.get());
    ASSERT_NE (dynamic_cast<CountingProxy*> (genericProxy), nullptr);
    EXPECT_TRUE (genericProxy->XisOnline());
    // A maker's proxy of a device no device manager knows stays offline.
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (manager.XgetNumDevices(), 3);
}

TEST_F (ManagerRouting, ANullIdLogsEachListenersLineAndAnUnknownKeyIsIgnored)
{
    juce::var out ("kept");
    manager.XDSPHalvorinDataUpdated (1, nullptr, 5);
    manager.XDSP3rdPartyDataUpdated (nullptr, {});
    manager.XDSPGenericDataUpdated (nullptr, 5, true);
    manager.XLuaDeviceDriverDataUpdated (nullptr, 5, true);
    manager.XLuaDeviceDriverDataGetState (nullptr, out);
    EXPECT_EQ (lines(), (Lines {
        "ERROR|XDSPProxyManager->XDSPHalvorinDataUpdated: Parameter ID not valid",
        "ERROR|XDSPProxyManager->XDSP3rdPartyDataUpdated: 3rd Parameter Parameter ID not valid",
        "ERROR|XDSPProxyManager->XDSPGenericDataUpdated: Generic Parameter Parameter ID not valid",
        "ERROR|XDSPProxyManager->XLuaDeviceDriverDataUpdated: Generic Parameter Parameter ID not valid",
        "ERROR|XDSPProxyManager->XLuaDeviceDriverDataGetState: Generic Parameter Parameter ID not valid" }));
    EXPECT_EQ (manager.XgetNumDevices(), 0);

    // Values of parameters nobody holds a proxy for change nothing.
    auto id = makerId (1, kCurrentDevice, "Gain", 3, 1);
    manager.XDSPValueUpdateReceived ((juce::uint64) kCurrentDevice, id->XgetPackedID(), "5");
    manager.XDSPHalvorinDataUpdated ((juce::uint64) kCurrentDevice, id.get(), 5);
    auto g = genericId ("192.168.1.30", 7);
    manager.XDSPGenericDataUpdated (g.get(), 5, false);
    EXPECT_EQ (manager.XgetNumDevices(), 0);
    manager.XLuaDeviceDriverDataGetState (g.get(), out);
    EXPECT_EQ (out, juce::var (juce::String()));
}

TEST_F (ManagerRouting, DeviceValuesReachTheFiledProxyAndOfflineKeepsTheValue)
{
    auto dsp = makerId (1, kCurrentDevice, "Gain", 3, 1);
    auto* proxy = manager.XobtainDSPProxy (kCurrentDevice, dsp.get());
    ASSERT_NE (proxy, nullptr);
    // A pushed path value: by the path's hash, converted by the data type (integer here).
    manager.XDSPValueUpdateReceived ((juce::uint64) kCurrentDevice, dsp->XgetTargetPath().hashCode64(), "-12");
    EXPECT_EQ (proxy->XcopyValue(), juce::var (-12));
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_TRUE (proxy->XisValueReceived());

    // Offline: the value stays, the received mark goes; back online it
    // returns only with the next device value.
    manager.XsetDeviceOnlineState (kCurrentDevice, false);
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_FALSE (proxy->XisValueReceived());
    EXPECT_EQ (proxy->XcopyValue(), juce::var (-12));
    manager.XsetDeviceOnlineState (kCurrentDevice, true);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_FALSE (proxy->XisValueReceived());
    manager.XDSPHalvorinDataUpdated ((juce::uint64) kCurrentDevice, dsp.get(), 7);
    EXPECT_EQ (proxy->XcopyValue(), juce::var (7));
    EXPECT_TRUE (proxy->XisValueReceived());

    // A 3rd-party read marks its proxy received, without a value.
    auto t = thirdPartyId ("192.168.1.20", "GET 1");
    auto* tp = manager.XobtainDSPProxy (t->XgetDevicePhysicalID(), t.get());
    ASSERT_NE (tp, nullptr);
    EXPECT_FALSE (tp->XisValueReceived());
    manager.XDSP3rdPartyDataUpdated (t.get(), juce::MemoryBlock ("12", 2));
    EXPECT_TRUE (tp->XisValueReceived());
    EXPECT_TRUE (tp->XcopyValue().isVoid());
}

TEST_F (ManagerRouting, ACreatingGenericOrLuaUpdateFilesAProxyMarkedReceived)
{
    struct Case { const char* name; bool lua; };
    for (const auto& c : { Case { "generic", false }, Case { "lua", true } })
    {
        SCOPED_TRACE (c.name);
        auto id = genericId (c.lua ? "192.168.1.41" : "192.168.1.40", 9);
        const auto device = id->XgetDevicePhysicalID();
        auto update = [&] (const juce::var& v, bool create) {
            if (c.lua)
                manager.XLuaDeviceDriverDataUpdated (id.get(), v, create);
            else
                manager.XDSPGenericDataUpdated (id.get(), v, create);
        };
        update (juce::var (3), true);
        auto* proxy = manager.XfindDSPProxy (device, id.get());
        ASSERT_NE (proxy, nullptr);
        EXPECT_TRUE (proxy->XisOnline());
        EXPECT_TRUE (proxy->XisValueReceived());
        EXPECT_EQ (proxy->XcopyValue(), juce::var (3));   // the first value is kept
        update (juce::var (4), true);
        EXPECT_EQ (manager.XfindDSPProxy (device, id.get()), proxy);
        EXPECT_EQ (proxy->XcopyValue(), juce::var (4));

        juce::var state;
        manager.XLuaDeviceDriverDataGetState (id.get(), state);
        EXPECT_EQ (state, juce::var (4));
    }
    EXPECT_TRUE (lines().empty());
}

TEST_F (ManagerRouting, ApplyingATextConvertsByTheMakersDataType)
{
    // The data type of a maker's proxy; a generic proxy takes a decimal integer.
    auto ctl = makerId (1, kCurrentDevice, "Logic", 3, 2, XDSPBernowProxy::XKIND_CTL);
    manager.XapplyDSPValueString (ctl.get(), "12.5");
    auto* proxy = manager.XfindDSPProxy (kCurrentDevice, ctl.get());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XcopyValue(), juce::var (12));   // not in the cache: an integer
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_TRUE (proxy->XisValueReceived());

    auto g = genericId ("192.168.1.30", 7);
    manager.XapplyDSPValueString (g.get(), "42");
    EXPECT_EQ (manager.XfindDSPProxy (g->XgetDevicePhysicalID(), g.get())->XcopyValue(), juce::var (42));
    manager.XapplyDSPIntValue (g.get(), 43);
    EXPECT_EQ (manager.XfindDSPProxy (g->XgetDevicePhysicalID(), g.get())->XcopyValue(), juce::var (43));
}

TEST_F (ManagerRouting, UsedParameterIdsLeaveOutUnusedAndModuleType1)
{
    auto meter = makerId (1, kCurrentDevice, "Meter", 1, 1);
    auto gain = makerId (1, kCurrentDevice, "Gain", 3, 1);
    auto spare = makerId (1, kCurrentDevice, "Gain", 3, 2);
    auto* meterProxy = manager.XobtainDSPProxy (kCurrentDevice, meter.get());
    auto* gainProxy = manager.XobtainDSPProxy (kCurrentDevice, gain.get());
    ASSERT_NE (manager.XobtainDSPProxy (kCurrentDevice, spare.get()), nullptr);
    meterProxy->XacquireProxy();
    gainProxy->XacquireProxy();

    juce::Array<XDSPParameterID*> used;
    manager.XgetUsedParameterIDs (kCurrentDevice, used);
    ASSERT_EQ (used.size(), 1);
    EXPECT_EQ (used[0], gainProxy->XgetParameterID());
    EXPECT_TRUE (used[0]->XisSameParameter (gain.get()));
    meterProxy->XreleaseProxy();
    gainProxy->XreleaseProxy();
}

TEST_F (ManagerRouting, SubscriptionListsAndTheirLines)
{
    auto meter = makerId (1, kCurrentDevice, "Meter", 9, 1);
    auto level = makerId (1, kCurrentDevice, "Meter", 1, 2);
    auto* a = dynamic_cast<XDSPBernowProxy*> (manager.XobtainDSPProxy (kCurrentDevice, meter.get()));
    auto* b = dynamic_cast<XDSPBernowProxy*> (manager.XobtainDSPProxy (kCurrentDevice, level.get()));
    ASSERT_TRUE (a != nullptr && b != nullptr);
    EXPECT_TRUE (a->XhasListener (&manager));

    // Subscribing twice and unsubscribing once leaves the path listed once.
    a->XsetSubscription (true);
    a->XsetSubscription (true);
    b->XsetSubscription (true);
    a->XsetSubscription (false);
    EXPECT_EQ (a->XgetSubscriberCount(), 1);
    juce::StringArray paths;
    manager.XgetDSPSubscriptions ((juce::uint64) kCurrentDevice, paths);
    EXPECT_EQ (paths, juce::StringArray (a->XgetParameterPath(), b->XgetParameterPath()));
    b->XsetSubscription (false);
    EXPECT_EQ (manager.XgetSubscribedPaths (kCurrentDevice), juce::StringArray (a->XgetParameterPath()));

    // A device without a list leaves the array alone.
    juce::StringArray untouched ("x");
    manager.XgetDSPSubscriptions (99, untouched);
    EXPECT_EQ (untouched, juce::StringArray ("x"));

    const juce::String stray ("/DSP/Stray/1/1/0/0/1");
    manager.XDSPSubscriptionStateChangedHandler (99, stray, true);
    manager.XDSPSubscriptionStateChangedHandler (kCurrentDevice, stray, false);
    EXPECT_EQ (lines(), (Lines {
        "ERROR|XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list",
        "ERROR|XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe" }));
}

TEST_F (ManagerRouting, ReapingWaitsForAReleaseAndTakesEveryUnusedProxyOfEveryDevice)
{
    auto older = makerId (0, kOlderDevice, "Gain", 3, 1);
    auto kept = makerId (1, kCurrentDevice, "Gain", 3, 1);
    auto spare = makerId (1, kCurrentDevice, "Gain", 3, 2);
    auto meter = makerId (1, kCurrentDevice, "Meter", 1, 1);
    auto* olderProxy = manager.XobtainDSPProxy (kOlderDevice, older.get());
    auto* keptProxy = manager.XobtainDSPProxy (kCurrentDevice, kept.get());
    ASSERT_NE (manager.XobtainDSPProxy (kCurrentDevice, spare.get()), nullptr);
    auto* meterProxy = dynamic_cast<XDSPBernowProxy*> (manager.XobtainDSPProxy (kCurrentDevice, meter.get()));
    ASSERT_NE (meterProxy, nullptr);
    meterProxy->XsetSubscription (true);
    keptProxy->XacquireProxy();
    EXPECT_TRUE (halvorin.XhasDSPDevice ((juce::uint64) kOlderDevice));

    // Unused proxies stay while nothing was released.
    XDSPProxyManager::XclearProxyReleasedFlag();
    manager.timerCallback();
    EXPECT_NE (manager.XfindDSPProxy (kOlderDevice, older.get()), nullptr);
    EXPECT_NE (manager.XfindDSPProxy (kCurrentDevice, spare.get()), nullptr);

    // One release: every unused proxy of every device goes.
    olderProxy->XacquireProxy();
    olderProxy->XreleaseProxy();
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
    manager.timerCallback();
    EXPECT_FALSE (XDSPProxyManager::XisProxyReleasedFlagSet());
    EXPECT_EQ (manager.XfindDSPProxy (kOlderDevice, older.get()), nullptr);
    EXPECT_EQ (manager.XfindDSPProxy (kCurrentDevice, spare.get()), nullptr);
    EXPECT_EQ (manager.XfindDSPProxy (kCurrentDevice, meter.get()), nullptr);
    EXPECT_EQ (manager.XfindDSPProxy (kCurrentDevice, kept.get()), keptProxy);
    // The reaped subscribed proxy took its path along; the older device went whole.
    EXPECT_TRUE (manager.XgetSubscribedPaths (kCurrentDevice).isEmpty());
    EXPECT_EQ (manager.XgetNumDevices(), 1);
    EXPECT_FALSE (halvorin.XhasDSPDevice ((juce::uint64) kOlderDevice));
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (kOlderDevice));

    // The last proxy of the device takes its subscription list along.
    keptProxy->XreleaseProxy();
    manager.timerCallback();
    EXPECT_EQ (manager.XgetNumDevices(), 0);
    juce::StringArray paths ("untouched");
    manager.XgetDSPSubscriptions ((juce::uint64) kCurrentDevice, paths);
    EXPECT_EQ (paths, juce::StringArray ("untouched"));
}

TEST_F (ManagerRouting, AQueuedReadKeepsAnUnusedProxyUntilItHasRun)
{
    auto id = genericId ("192.168.1.30", 7);
    auto* proxy = dynamic_cast<CountingProxy*> (manager.XobtainDSPProxy (id->XgetDevicePhysicalID(), id.get()));
    ASSERT_NE (proxy, nullptr);
    proxy->gate.reset();
    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (proxy->reading.wait (10000));

    // The read's worker holds the proxy: a reaping pass leaves it filed.
    XDSPProxyManager::XsetProxyReleasedFlag();
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (id->XgetDevicePhysicalID(), id.get()), proxy);

    // Once the read gave the proxy back, the next pass takes it.
    proxy->gate.signal();
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (proxy->reads.load(), 1);
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (id->XgetDevicePhysicalID(), id.get()), nullptr);
}

TEST_F (ManagerRouting, AValueOnItsWayKeepsAnUnusedProxyUntilItIsApplied)
{
    auto id = genericId ("192.168.1.53", 4);
    const auto device = id->XgetDevicePhysicalID();
    auto* proxy = dynamic_cast<CountingProxy*> (manager.XobtainDSPProxy (device, id.get()));
    ASSERT_NE (proxy, nullptr);
    proxy->valueGate.reset();
    std::thread service ([&] { manager.XDSPGenericDataUpdated (id.get(), juce::var (8), false); });
    ASSERT_TRUE (proxy->applying.wait (10000));

    XDSPProxyManager::XsetProxyReleasedFlag();
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, id.get()), proxy);

    // Applied and given back: the next pass takes it.
    proxy->valueGate.signal();
    service.join();
    EXPECT_EQ (proxy->XcopyValue(), juce::var (8));
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, id.get()), nullptr);
}

TEST_F (ManagerRouting, AProxyHeldAgainBeforeThePassStaysAndGoesAfterItsNextRelease)
{
    auto id = genericId ("192.168.1.50", 1);
    const auto device = id->XgetDevicePhysicalID();
    auto* proxy = manager.XobtainDSPProxy (device, id.get());
    ASSERT_NE (proxy, nullptr);
    proxy->XacquireProxy();
    proxy->XreleaseProxy();
    proxy->XacquireProxy();   // bound again before the tick

    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, id.get()), proxy);
    // Another proxy's release: the held one still stays.
    XDSPProxyManager::XsetProxyReleasedFlag();
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, id.get()), proxy);

    // Passes that found it held do not forget it: its next release takes it.
    proxy->XreleaseProxy();
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, id.get()), nullptr);
    EXPECT_EQ (manager.XgetNumDevices(), 0);
}

TEST_F (ManagerRouting, AKeyFiledAgainIsJudgedByTheProxyFiledUnderItAtThePass)
{
    auto id = genericId ("192.168.1.51", 2);
    const auto device = id->XgetDevicePhysicalID();
    const auto key = id->XgetCachedPackedID();

    // Reaped, then obtained again and held: the new proxy stays.
    ASSERT_NE (manager.XobtainDSPProxy (device, id.get()), nullptr);
    XDSPProxyManager::XsetProxyReleasedFlag();
    manager.timerCallback();
    ASSERT_EQ (manager.XfindDSPProxy (device, key), nullptr);
    auto* again = manager.XobtainDSPProxy (device, id.get());
    ASSERT_NE (again, nullptr);
    again->XacquireProxy();
    XDSPProxyManager::XsetProxyReleasedFlag();
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, key), again);

    // Released and then replaced by a held proxy before the tick: the
    // released one is gone with the filing, the held one stays.
    again->XreleaseProxy();
    auto replacement = std::make_unique<CountingProxy>();
    auto* held = replacement.get();
    held->XacquireProxy();
    manager.XfileDSPProxy (device, key, std::move (replacement));
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, key), held);

    // Removed and filed again unheld: the unheld one goes at the next pass.
    held->XreleaseProxy();
    ASSERT_TRUE (manager.XremoveDSPProxy (device, key));
    manager.XfileDSPProxy (device, key, std::make_unique<CountingProxy>());
    ASSERT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
    manager.timerCallback();
    EXPECT_EQ (manager.XfindDSPProxy (device, key), nullptr);
    EXPECT_EQ (manager.XgetNumDevices(), 0);
}

// Holders on several threads let go of their proxies at different times
// while values arrive and reaping passes run: a proxy goes only once every
// holder let go of it, and every proxy goes in the end.
TEST_F (ManagerRouting, ProxiesReleasedOnOtherThreadsGoOnlyOnceNobodyHoldsThem)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 48;
    constexpr int kRounds = 40;
    std::vector<std::unique_ptr<XDSPGenericParameterID>> ids;
    std::vector<XDSPProxy*> proxies;
    for (int k = 0; k < kKeys; ++k)
    {
        ids.push_back (genericId ("192.168.2." + juce::String (1 + k % 3), k));
        auto* proxy = manager.XobtainDSPProxy (ids.back()->XgetDevicePhysicalID(), ids.back().get());
        ASSERT_NE (proxy, nullptr);
        for (int t = 0; t < kThreads; ++t)
            proxy->XacquireProxy();
        proxies.push_back (proxy);
    }

    std::atomic<int> lost { 0 };
    std::atomic<int> running { kThreads };
    std::vector<std::thread> holders;
    for (int t = 0; t < kThreads; ++t)
        holders.emplace_back ([&, t] {
            for (int round = 0; round < kRounds; ++round)
                for (int k = 0; k < kKeys; ++k)
                {
                    const auto device = ids[(size_t) k]->XgetDevicePhysicalID();
                    const auto key = ids[(size_t) k]->XgetCachedPackedID();
                    const int lastHeldRound = (k * 7 + t * 13) % kRounds;
                    if (round <= lastHeldRound && manager.XfindDSPProxy (device, key) != proxies[(size_t) k])
                        ++lost;
                    manager.XDSPValueUpdateReceived ((juce::uint64) device, key, juce::String (round));
                    if (round == lastHeldRound)
                        proxies[(size_t) k]->XreleaseProxy();
                }
            --running;
        });
    while (running.load() > 0)
    {
        XDSPProxyManager::XsetProxyReleasedFlag();
        manager.timerCallback();
    }
    for (auto& h : holders)
        h.join();

    EXPECT_EQ (lost.load(), 0);
    XDSPProxyManager::XsetProxyReleasedFlag();
    manager.timerCallback();
    EXPECT_EQ (manager.XgetNumDevices(), 0);
}

// A queued read holds an unused proxy past its manager's end: giving the
// proxy back afterwards touches nothing of the manager that is gone, and the
// proxy is deleted once the read is done.
TEST_F (ManagerRouting, AProxyGivenBackAfterItsManagerWentIsStillDeleted)
{
    struct Deleted : CountingProxy
    {
        explicit Deleted (std::atomic<int>& n) : deletions (n) {}
        ~Deleted() override { ++deletions; }
        std::atomic<int>& deletions;
    };
    std::atomic<int> deletions { 0 };
    auto own = std::make_unique<XDSPProxyManager>();
    auto made = std::make_unique<Deleted> (deletions);
    auto* proxy = made.get();
    own->XfileDSPProxy (kCurrentDevice, 5, std::move (made));
    proxy->gate.reset();
    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (proxy->reading.wait (10000));
    own.reset();
    EXPECT_EQ (deletions.load(), 0);

    XDSPProxyManager::XclearProxyReleasedFlag();
    proxy->gate.signal();
    ASSERT_TRUE (morixtest::drainProxyPool());
    XProxyProcessorPool::getInstance().timerCallback();
    EXPECT_EQ (deletions.load(), 1);
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
}

TEST_F (ManagerRouting, PeriodicReadsGoToThirdPartyProxiesEveryPeriod)
{
    ScopedProxyClass<CountingProxy> maker { XClassKey::XDSPBernowProxy };
    auto& settings = XSystemSettings::XgetSystemSettings();
    const int saved = settings.thirdPartyPeriodicRead.load();

    auto t = thirdPartyId ("192.168.1.20", "GET 1");
    auto g = genericId ("192.168.1.30", 7);
    auto m = makerId (1, kCurrentDevice, "Gain", 3, 1);
    ASSERT_NE ((((juce::uint64) t->XgetDevicePhysicalID() >> 48) & 0xff), 0u);
    std::array<CountingProxy*, 3> proxies {
        dynamic_cast<CountingProxy*> (manager.XobtainDSPProxy (t->XgetDevicePhysicalID(), t.get())),
        dynamic_cast<CountingProxy*> (manager.XobtainDSPProxy (g->XgetDevicePhysicalID(), g.get())),
        dynamic_cast<CountingProxy*> (manager.XobtainDSPProxy (kCurrentDevice, m.get())) };
    for (auto* p : proxies)
    {
        ASSERT_NE (p, nullptr);
        p->XacquireProxy();   // bound, as a control holds them
    }

    struct Case { const char* name; int setting; bool online; std::vector<int> ticksWithRead; };
    const Case cases[] {
        { "every fifth tick", 5, true, { 5, 10 } },
        { "setting 0", 0, true, {} },
        { "manager offline", 5, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settings.thirdPartyPeriodicRead = c.setting;
        manager.XsetManagerOnline (c.online);
        for (auto* p : proxies)
            p->reads = 0;
        std::vector<int> ticksWithRead;
        for (int tick = 1; tick <= 10; ++tick)
        {
            const int before = proxies[0]->reads.load();
            manager.timerCallback();
            ASSERT_TRUE (morixtest::drainProxyPool());
            if (proxies[0]->reads.load() != before)
                ticksWithRead.push_back (tick);
        }
        EXPECT_EQ (ticksWithRead, c.ticksWithRead);
        EXPECT_EQ (proxies[1]->reads.load(), 0);
        EXPECT_EQ (proxies[2]->reads.load(), 0);
    }
    settings.thirdPartyPeriodicRead = saved;
    for (auto* p : proxies)
        p->XreleaseProxy();
}

TEST_F (ManagerRouting, StartJoinsTheTickAndTheLuaDriversOnce)
{
    auto* timer = XNetworkTimerManager::getInstance();
    ASSERT_NE (timer, nullptr);
    manager.XstartProxyManager();
    manager.XstartProxyManager();
    EXPECT_TRUE (timer->XhasTimerListener (&manager));
    EXPECT_FALSE (manager.XisManagerOnline());

    // The Lua drivers' relay reaches the manager once: one proxy, one value.
    auto id = genericId ("192.168.1.50", 1);
    XLuaDeviceDriverManager::getInstance()->XLuaDeviceDriverDataUpdated (id.get(), juce::var (8), true);
    auto* proxy = manager.XfindDSPProxy (id->XgetDevicePhysicalID(), id.get());
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XcopyValue(), juce::var (8));

    manager.XstopProxyManager();
    EXPECT_FALSE (timer->XhasTimerListener (&manager));
    XLuaDeviceDriverManager::getInstance()->XLuaDeviceDriverDataUpdated (id.get(), juce::var (9), true);
    EXPECT_EQ (proxy->XcopyValue(), juce::var (8));
}

TEST_F (ManagerRouting, TheDataTypeCacheCoversBothModuleLibrariesAndTheFirstEntryWins)
{
    // "Gain" 13 and "Gain1" 3 share the text "Gain13"; "Gain" 3 is in both libraries.
    dspproxytest::ModuleLibraries libraries (
        "    <DEFINITION ID=\"810001\" NAME=\"Gain\"><CTL_PARAMETER ID=\"3\" NAME=\"on\" VT=\"1\"/>"
        "<CTL_PARAMETER ID=\"13\" NAME=\"f\" VT=\"2\"/><DSP_PARAMETER ID=\"4\" NAME=\"d\" VT=\"3\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"810002\" NAME=\"Gain1\"><CTL_PARAMETER ID=\"3\" NAME=\"t\" VT=\"3\"/></DEFINITION>\n",
        "    <DEFINITION ID=\"7101\" NAME=\"Gain\"><CTL_PARAMETER ID=\"3\" NAME=\"i\" VT=\"0\"/></DEFINITION>\n"
        "    <DEFINITION ID=\"7102\" NAME=\"Mixer\"><CTL_PARAMETER ID=\"2\" NAME=\"b\" VT=\"4\"/></DEFINITION>\n");
    log.clear();
    manager.XconstructParamDataTypeCache();
    EXPECT_EQ (lines(), (Lines {
        "ERROR|XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID Gain1 : 3",
        "ERROR|XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID Gain : 3" }));

    struct Case { const char* module; int number; bool cached; int code; };
    const Case cases[] {
        { "Gain", 3, true, 1 },     // the control-logic library came first
        { "Gain", 13, true, 2 },
        { "Gain1", 3, true, 2 },    // the same text as Gain 13
        { "Mixer", 2, true, 4 },
        { "Gain", 4, false, 0 },    // a DSP parameter is not cached
        { "Other", 1, false, 0 },
    };
    for (const auto& c : cases)
    {
        int code = -1;
        EXPECT_EQ (manager.XgetParamDataType (c.module, c.number, code), c.cached) << c.module << c.number;
        if (c.cached)
            EXPECT_EQ (code, c.code) << c.module << c.number;
    }
    EXPECT_EQ (manager.XgetNumCachedDataTypes(), 3);

    // A maker's proxy takes its data type from the cache, and device texts convert by it.
    auto flag = makerId (1, kCurrentDevice, "Gain", 3, 3, XDSPBernowProxy::XKIND_CTL);
    manager.XapplyDSPValueString (flag.get(), "1");
    auto* proxy = dynamic_cast<XDSPBernowProxy*> (manager.XfindDSPProxy (kCurrentDevice, flag.get()));
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDataType(), 1);
    EXPECT_EQ (proxy->XcopyValue(), juce::var (true));
    manager.XDSPValueUpdateReceived ((juce::uint64) kCurrentDevice, flag->XgetTargetPath().hashCode64(), "0");
    EXPECT_EQ (proxy->XcopyValue(), juce::var (false));
}

} // namespace dspproxymanagerroutingtest
