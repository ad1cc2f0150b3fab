/*
 * Exercises the manager, which files proxies under a pair of device id and parameter key, and the
 * scoped helper that puts fake proxies into the process-wide manager for a while. Tests that file
 * proxies by hand use a local manager, so nothing leaks into the shared one. The
 * ScopedFakeDSPProxies tests go through getInstance() and therefore check after the scope that
 * their proxies or devices are gone. Ownership passes to the manager by unique_ptr, so tests keep
 * a raw pointer for comparison and a deletion counter to see when that ownership ends. Look-ups by
 * id use the key cached in the id, which makes the order of setters and key computation matter.
 */
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakeDSPProxies.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace dspproxymanagertest
{

using morixtest::fakes::FakeDSPProxy;
using morixtest::fakes::ScopedFakeDSPProxies;

namespace
{
    // A proxy that counts its deletions.
    class CountedProxy : public FakeDSPProxy
    {
    public:
        explicit CountedProxy (int& deletions) : FakeDSPProxy (juce::var()), deleted (deletions) {}
        // Runs even when the proxy is deleted through a base class pointer, because the destructor
        // it overrides is virtual.
        ~CountedProxy() override { ++deleted; }
        int& deleted;
    };

    // The two ids differ only in their last digit, so a look-up that ignored part of the device id
    // would mix them up.
    constexpr juce::int64 kDevice = 0x0001000200030004;
    constexpr juce::int64 kOtherDevice = 0x0001000200030005;
}

TEST (XDSPProxyManager, OneInstanceForTheProcess)
{
    EXPECT_EQ (&XDSPProxyManager::getInstance(), &XDSPProxyManager::getInstance());
}

TEST (XDSPProxyManager, FindsOnlyTheFiledPairAndCreatesNothing)
{
    XDSPProxyManager manager;
    int deletions = 0;
    auto proxy = std::make_unique<CountedProxy> (deletions);
    // Taken before the move below, which leaves the unique_ptr null.
    auto* filed = proxy.get();
    manager.XfileDSPProxy (kDevice, 77, std::move (proxy));

    struct Case { juce::int64 device, key; bool found; };
    // Against the filed pair, the second row changes only the key and the last two change only the
    // device, so both halves must match.
    const Case cases[] = {
        { kDevice, 77, true },
        { kDevice, 78, false },
        { kOtherDevice, 77, false },
        { 0, 77, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.device << "/" << c.key);
        EXPECT_EQ (manager.XfindDSPProxy (c.device, c.key), c.found ? filed : nullptr);
    }
    EXPECT_TRUE (manager.XhasDeviceDSPProxies (kDevice));
    // The table above has already asked for this device; a look-up that created an entry would
    // make this true.
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (kOtherDevice));
    EXPECT_EQ (deletions, 0);
}

TEST (XDSPProxyManager, ParameterIdIsLookedUpByItsCachedKey)
{
    XDSPProxyManager manager;
    XDSPBernowParameterID id;
    id.XsetModuleName ("Gain");
    id.XsetModuleID (12);
    id.XsetDSPType (0);   // computes and caches the key
    const auto key = id.XgetCachedPackedID();
    // The rest of the test means nothing unless a key was really computed, so it stops here if the
    // cached one is still -1.
    ASSERT_NE (key, -1);
    manager.XfileDSPProxy (kDevice, key, std::make_unique<FakeDSPProxy> (5));
    auto* filed = manager.XfindDSPProxy (kDevice, key);
    ASSERT_NE (filed, nullptr);

    EXPECT_EQ (manager.XfindDSPProxy (kDevice, &id), filed);

    // A field changed without recomputing: the cached key still answers.
    id.XsetModuleID (13);
    EXPECT_EQ (manager.XfindDSPProxy (kDevice, &id), filed);
    // Recomputed: another key, no proxy.
    id.XgetPackedID();
    EXPECT_EQ (manager.XfindDSPProxy (kDevice, &id), nullptr);

    // A null id finds nothing instead of being dereferenced. The cast spells out that the overload
    // taking an id is meant, not the one taking a key.
    EXPECT_EQ (manager.XfindDSPProxy (kDevice, (XDSPParameterID*) nullptr), nullptr);
}

TEST (XDSPProxyManager, FilingAgainReplacesAndDeletesTheOldProxy)
{
    // Declared outside the block so that it outlives the manager and can be read after the
    // manager's destructor has run.
    int deletions = 0;
    {
        XDSPProxyManager manager;
        manager.XfileDSPProxy (kDevice, 1, std::make_unique<CountedProxy> (deletions));
        auto second = std::make_unique<CountedProxy> (deletions);
        auto* kept = second.get();
        manager.XfileDSPProxy (kDevice, 1, std::move (second));
        // The replaced proxy is deleted during the filing call, not when the manager ends.
        EXPECT_EQ (deletions, 1);
        EXPECT_EQ (manager.XfindDSPProxy (kDevice, 1), kept);

        // Filing null is accepted: the look-up still answers nullptr and no deletion is counted.
        manager.XfileDSPProxy (kDevice, 2, nullptr);
        EXPECT_EQ (manager.XfindDSPProxy (kDevice, 2), nullptr);
        // One proxy was deleted by the replacement; the manager's end adds `kept` and this one,
        // which gives 3.
        manager.XfileDSPProxy (kOtherDevice, 2, std::make_unique<CountedProxy> (deletions));
    }
    // The manager deletes what it still holds.
    EXPECT_EQ (deletions, 3);
}

TEST (XDSPProxyManager, RemovingTheLastProxyForgetsTheDevice)
{
    XDSPProxyManager manager;
    int deletions = 0;
    manager.XfileDSPProxy (kDevice, 1, std::make_unique<CountedProxy> (deletions));
    manager.XfileDSPProxy (kDevice, 2, std::make_unique<CountedProxy> (deletions));

    // A miss in either half of the pair returns false and deletes nothing, so the count below is 1
    // and comes from the successful removal alone.
    EXPECT_FALSE (manager.XremoveDSPProxy (kDevice, 3));
    EXPECT_FALSE (manager.XremoveDSPProxy (kOtherDevice, 1));
    EXPECT_TRUE (manager.XremoveDSPProxy (kDevice, 1));
    EXPECT_EQ (deletions, 1);
    // Gone from the look-ups too, while the device's other proxy is still found.
    EXPECT_EQ (manager.XfindDSPProxy (kDevice, 1), nullptr);
    EXPECT_NE (manager.XfindDSPProxy (kDevice, 2), nullptr);
    EXPECT_TRUE (manager.XhasDeviceDSPProxies (kDevice));
    EXPECT_TRUE (manager.XremoveDSPProxy (kDevice, 2));
    EXPECT_EQ (deletions, 2);
    // The device disappears with its last proxy; no separate call is needed to forget it.
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (kDevice));
    EXPECT_FALSE (manager.XremoveDSPProxy (kDevice, 2));
}

// The test thread holds the proxy's lock while a second thread calls XcopyValue. If the copy takes
// the same lock, the reader can't finish until the block ends, and it then sees the value set in
// the meantime.
TEST (XDSPProxyManager, ValueIsCopiedUnderTheProxyLock)
{
    FakeDSPProxy proxy (juce::var (1));
    std::atomic<bool> copied { false };
    juce::var seen;
    // Declared outside the block because the join has to come after the lock is released; joining
    // while holding it would deadlock with the waiting reader.
    std::thread reader;
    {
        const juce::ScopedLock held (proxy.XgetLock());
        reader = std::thread ([&] { seen = proxy.XcopyValue(); copied = true; });
        // Long enough for an unguarded read to happen; a guarded one waits.
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (copied.load());
        proxy.setValue (juce::var ("after"));   // the lock is reentrant for its holder
    }
    reader.join();
    EXPECT_TRUE (copied.load());
    // `seen` is a plain variable written by the reader, so it is read only after the join. "after"
    // instead of 1 shows that the copy was made once the lock was free.
    EXPECT_EQ (seen.toString(), "after");
}

TEST (ScopedFakeDSPProxies, FilesChosenProxiesAndRemovesThemAfterwards)
{
    XDSPBernowParameterID id;
    id.XsetModuleName ("Mixer");
    id.XsetModuleID (4);
    id.XsetParameterNumber (9);
    auto& manager = XDSPProxyManager::getInstance();
    {
        ScopedFakeDSPProxies proxies;
        auto* proxy = proxies.add (kDevice, id, 42);
        ASSERT_NE (proxy, nullptr);
        EXPECT_EQ (manager.XfindDSPProxy (kDevice, &id), proxy);
        EXPECT_EQ ((int) proxy->XcopyValue(), 42);
        proxy->setValue (-3);
        EXPECT_EQ ((int) manager.XfindDSPProxy (kDevice, &id)->XcopyValue(), -3);
    }
    // The helper's destructor has removed the proxy, so `proxy` may no longer be used; the check
    // goes through the id instead.
    EXPECT_EQ (manager.XfindDSPProxy (kDevice, &id), nullptr);
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (kDevice));
}

TEST (ScopedFakeDSPProxies, MakersProxiesAreMadeByTheManagerAndValuedAsTheDevicesValue)
{
    auto& manager = XDSPProxyManager::getInstance();
    // The type is set first here, so a key cached at that point doesn't cover the fields set after
    // it. Both ids need XgetPackedID before they are used for a look-up.
    const auto current = [] (XDSPBernowParameterID& id, int moduleType) {
        id.XsetDSPType (1);
        id.XsetModuleName ("Meter");
        id.XsetModuleID (4);
        id.XsetModuleType ((juce::uint8) moduleType);
        id.XsetParameterNumber (2);
        id.XsetDevicePhysicalID (kDevice);
    };
    XDSPBernowParameterID subscribable;   // module type 1: pushed by subscription
    current (subscribable, 1);
    XDSPBernowParameterID plain;
    current (plain, 3);
    // The ids differ only in module type, so this shows that the type is part of the key and that
    // the two get separate proxies. The calls also refresh both cached keys.
    ASSERT_NE (subscribable.XgetPackedID(), plain.XgetPackedID());
    {
        ScopedFakeDSPProxies proxies;
        auto* recording = proxies.addBernow (kDevice, subscribable, 7, XDSPProxyManager::XDATA_INTEGER);
        ASSERT_NE (recording, nullptr);
        // Filed by the manager under the id's key, with the id's own copy and the manager listening.
        EXPECT_EQ (manager.XfindDSPProxy (kDevice, &subscribable), recording);
        EXPECT_EQ ((int) recording->XcopyValue(), 7);
        EXPECT_TRUE (recording->XgetParameterPath().isNotEmpty());
        EXPECT_TRUE (recording->XhasListener (&manager));

        // The real class for every other call.
        auto* real = proxies.obtain (kDevice, plain, juce::String ("5"));
        ASSERT_NE (real, nullptr);
        EXPECT_EQ (dynamic_cast<morixtest::fakes::FakeDSPBernowProxy*> (real), nullptr);
        EXPECT_NE (dynamic_cast<XDSPBernowProxy*> (real), nullptr);
        EXPECT_EQ (manager.XobtainDSPProxy (kDevice, &plain), real);
        EXPECT_EQ (real->XcopyValue().toString(), "5");
        // The manager listens to the proxy of module type 1 above, but not to this one of type 3.
        EXPECT_FALSE (dynamic_cast<XDSPBernowProxy*> (real)->XhasListener (&manager));
    }
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (kDevice));
}

TEST (ScopedFakeDSPProxies, OtherMakersProxiesAreMadeByTheManagerAsRecordingOnes)
{
    auto& manager = XDSPProxyManager::getInstance();
    XDSPGenericParameterID generic;
    generic.XsetIPAddress ("10.0.0.3");
    generic.XaddKeyInt32Value (7);
    // Called for its effect: it caches the key after the last field is set.
    generic.XgetPackedID();
    XDSP3rdPartyParameterID thirdParty;
    thirdParty.XsetIPAddress ("10.0.0.2");
    thirdParty.XsetPort (23);
    bool changed = false;
    thirdParty.XsetReadRawString ("GET 1", changed);
    thirdParty.XgetPackedID();
    // The casts give both pointers one type, which the braced list needs to deduce its element
    // type.
    for (XDSPParameterID* id : { (XDSPParameterID*) &generic, (XDSPParameterID*) &thirdParty })
    {
        // The device half of the pair comes from the id itself, not from kDevice.
        const auto device = id->XgetDevicePhysicalID();
        {
            ScopedFakeDSPProxies proxies;
            auto* proxy = proxies.add (device, *id, 4);
            ASSERT_NE (proxy, nullptr);
            // The manager made it: online as it makes other makers' proxies, and found again by the id.
            EXPECT_TRUE (proxy->XisOnline());
            EXPECT_EQ (manager.XobtainDSPProxy (device, id), proxy);
            EXPECT_EQ ((int) proxy->XcopyValue(), 4);
            proxy->XupdateNetwork (5, false);
            // A recording proxy keeps what XupdateNetwork was handed, which is how the test
            // recognises one.
            EXPECT_EQ (proxy->handedValues().size(), 1u);
        }
        EXPECT_EQ (manager.XfindDSPProxy (device, id), nullptr);
    }
}

} // namespace dspproxymanagertest
