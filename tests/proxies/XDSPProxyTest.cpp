#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "support/LogFileCapture.h"
#include "support/fakes/FakeDSPProxies.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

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
        void setState (int newState)
        {
            const juce::ScopedLock sl (lock);
            state = newState;
        }
    };

    std::unique_ptr<XDSPBernowParameterID> makerId (juce::uint8 parameter, int protocol = 1)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetModuleName ("PEQ____0");
        id->XsetModuleID (147);
        id->XsetChannelID (255);
        id->XsetParameterNumber (parameter);
        id->XsetDSPType (protocol);
        return id;
    }
}

TEST (XDSPProxyUpdateNetwork, OnlyAChangedOrForcedValueQueuesAWrite)
{
    struct Case { const char* name; juce::var value; bool force; bool queued; };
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
        FakeDSPProxy proxy (juce::var (3));
        EXPECT_TRUE (proxy.XupdateNetwork (c.value, c.force));
        EXPECT_EQ (proxy.queuedWriteJobs(), c.queued ? 1 : 0);
        EXPECT_EQ (proxy.XgetState(), c.queued ? XDSPProxy::XSTATE_WRITE_QUEUED : XDSPProxy::XSTATE_IDLE);
        EXPECT_TRUE (proxy.XcopyValue().hasSameTypeAs (c.queued ? c.value : juce::var (3)));
    }
}

TEST (XDSPProxyUpdateNetwork, NewerValuesReplaceThePendingOneWithoutAnotherJob)
{
    FakeDSPProxy proxy (juce::var (0));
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
    EXPECT_EQ (proxy.queuedWriteJobs(), 1);
    EXPECT_EQ (proxy.XgetState(), XDSPProxy::XSTATE_WRITE_QUEUED);

    proxy.setState (XDSPProxy::XSTATE_APPLYING_DEVICE_VALUE);
    EXPECT_TRUE (proxy.XupdateNetwork (6, false));
    EXPECT_EQ ((int) proxy.XcopyValue(), 5);
    EXPECT_EQ (proxy.queuedWriteJobs(), 1);
}

TEST (XDSPProxyUpdateNetwork, WithoutAWorkerTheValueStaysPendingAndTheFailureIsLogged)
{
    morixtest::LogFileCapture log;
    XDSPProxy proxy;
    EXPECT_FALSE (proxy.XupdateNetwork (7, false));
    EXPECT_EQ ((int) proxy.XcopyValue(), 7);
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
    id.reset();

    // Another id object of the same key gets the same proxy; another key and
    // another device get their own.
    auto same = makerId (1);
    EXPECT_EQ (manager.XobtainDSPProxy (kDevice, same.get()), proxy);
    auto other = makerId (2);
    auto* second = manager.XobtainDSPProxy (kDevice, other.get());
    EXPECT_NE (second, nullptr);
    EXPECT_NE (second, proxy);
    EXPECT_NE (manager.XobtainDSPProxy (kDevice + 1, same.get()), proxy);
}

TEST (XDSPProxyManagerObtain, NoProxyWithoutADeviceAnIdOrAProxyKind)
{
    XDSPProxyManager manager;
    auto id = makerId (1);
    XDSPCorvindaleParameterID otherFamily;
    EXPECT_EQ (manager.XobtainDSPProxy (0, id.get()), nullptr);
    EXPECT_EQ (manager.XobtainDSPProxy (kDevice, nullptr), nullptr);
    EXPECT_EQ (manager.XobtainDSPProxy (kDevice, &otherFamily), nullptr);
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (0));
    EXPECT_FALSE (manager.XhasDeviceDSPProxies (kDevice));
}

TEST (XDSPProxyManagerObtain, ACallerRacingForTheSamePairGetsTheSameProxy)
{
    XDSPProxyManager manager;
    constexpr int threads = 8;
    std::vector<XDSPProxy*> got (threads, nullptr);
    std::atomic<bool> go { false };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&, t]
        {
            auto id = makerId (5);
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
    EXPECT_EQ (proxy.XgetParameterID(), nullptr);
    const auto lines = log.levelAndTextLines (true);
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0], "ERROR|XDSPBernowProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
}
