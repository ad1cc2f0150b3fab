// How long a removed device proxy lives: a queued command that still runs
// on it keeps it until the command is done, and a service thread replacing
// an offline proxy while the message thread removes it never leaves the two
// waiting for each other.
#include "HalvorinProxyFixture.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XProxyProcessorPool.h"
#include "records/XDorvanDeviceID.h"
#include "support/fakes/FakeProxyListener.h"
#include <atomic>
#include <thread>

using namespace halvorinproxytest;

namespace
{
    // A device proxy whose command 77 waits at a gate; its deletion is noted.
    class GatedDeviceProxy : public XDeviceProxy
    {
    public:
        GatedDeviceProxy (juce::uint64 id, std::atomic<bool>& deletedFlag) : XDeviceProxy (makeRecord (id)), deleted (deletedFlag) {}
        ~GatedDeviceProxy() override { deleted = true; }

        bool XperformRemoteCommand (int command) override
        {
            if (command != 77)
                return XDeviceProxy::XperformRemoteCommand (command);
            running.signal();
            gate.wait (10000);
            ran = true;   // touches the proxy after the wait
            return true;
        }

        static XDeviceID* makeRecord (juce::uint64 id)
        {
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID (id);
            record->XsetName ("Gated");
            return record;
        }

        juce::WaitableEvent running;
        juce::WaitableEvent gate;
        std::atomic<bool> ran { false };
        std::atomic<bool>& deleted;
    };
}

TEST (DeviceProxyLifetime, ARemovedProxyLivesUntilItsQueuedCommandIsDone)
{
    ASSERT_TRUE (morixtest::drainProxyPool());
    auto& pool = XProxyProcessorPool::getInstance();
    const int retiredBefore = pool.XgetNumRetiredProxies();
    std::atomic<bool> deleted { false };
    XDeviceProxyManager manager ("TestManager");
    auto* proxy = new GatedDeviceProxy (5, deleted);
    manager.xaddDeviceProxy (5, "Gated", proxy);

    ASSERT_TRUE (proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 77));
    ASSERT_TRUE (proxy->running.wait (10000));
    EXPECT_EQ (proxy->XgetQueuedUses(), 1);

    // Offline and removed while its command runs: out of the manager, not deleted.
    EXPECT_TRUE (manager.XremoveOfflineProxy (5));
    EXPECT_EQ (manager.XgetDeviceProxy (5), nullptr);
    EXPECT_FALSE (deleted.load());
    EXPECT_EQ (pool.XgetNumRetiredProxies(), retiredBefore + 1);
    pool.timerCallback();
    EXPECT_FALSE (deleted.load());

    // The command ends; the pool's next tick deletes it.
    proxy->gate.signal();
    ASSERT_TRUE (morixtest::drainProxyPool());
    pool.timerCallback();
    EXPECT_TRUE (deleted.load());
    EXPECT_EQ (pool.XgetNumRetiredProxies(), retiredBefore);

    // Without a command out, removal deletes at once.
    std::atomic<bool> second { false };
    manager.xaddDeviceProxy (6, "Idle", new GatedDeviceProxy (6, second));
    EXPECT_TRUE (manager.XremoveOfflineProxy (6));
    EXPECT_TRUE (second.load());
}

TEST (DeviceProxyLifetime, AManagerDeletedWhileACommandRunsLeavesTheProxyToThePool)
{
    ASSERT_TRUE (morixtest::drainProxyPool());
    std::atomic<bool> deleted { false };
    GatedDeviceProxy* proxy = nullptr;
    {
        XDeviceProxyManager manager ("TestManager");
        proxy = new GatedDeviceProxy (9, deleted);
        manager.xaddDeviceProxy (9, "Gated", proxy);
        ASSERT_TRUE (proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, 77));
        ASSERT_TRUE (proxy->running.wait (10000));
    }
    EXPECT_FALSE (deleted.load());
    proxy->gate.signal();
    ASSERT_TRUE (morixtest::drainProxyPool());
    XProxyProcessorPool::getInstance().timerCallback();
    EXPECT_TRUE (deleted.load());
}

namespace
{
    const std::string models =
        "    <DEFINITION ID=\"245200\" NAME=\"DVN-MODEL\" BOOT_ID=\"0x5020\" PROXY_ID=\"300007\"/>\n"
        "    <DEFINITION ID=\"245201\" NAME=\"CTL-MODEL\" BOOT_ID=\"0x5030\" PROXY_ID=\"300009\"/>\n";
    const std::string devices =
        "    <DEFINITION ID=\"701960\" NAME=\"DVN-1\" BOOT_ID=\"0x5020\"/>\n"
        "    <DEFINITION ID=\"701961\" NAME=\"CTL-1\" BOOT_ID=\"0x5030\"/>\n";
}

// The service thread reports the device offline with a model that differs
// from the held proxy's, so each report replaces the proxy (it asks for the
// message-thread lock); meanwhile the message thread keeps removing the
// offline proxy (it takes the manager's lock). Both must get through.
TEST (DeviceProxyLifetime, ReplacingAnOfflineProxyWhileTheMessageThreadRemovesItNeverDeadlocks)
{
    morixtest::LogFileCapture log (1);
    Definitions definitions (models, {}, devices);
    std::vector<std::string> journal;
    morixtest::fakes::FakeProxyListener client { journal, "" };
    {
        XDorvanDeviceProxyManager manager;
        manager.XaddProxyListener (&client);
        manager.XaddProxyRemovedListener (&client);

        std::atomic<bool> done { false };
        std::atomic<int> reports { 0 };
        std::thread service ([&] {
            XDorvanDeviceID dsp, controller;
            for (auto* r : { &dsp, &controller })
            {
                r->XsetDeviceID (8);
                r->XsetName ("Rack");
            }
            dsp.XsetModelName ("DVN-1");
            controller.XsetModelName ("CTL-1");
            for (int i = 0; i < 200; ++i)
            {
                manager.XDeviceInfoReceived (8, i % 2 == 0 ? dsp : controller, false, false);
                ++reports;
            }
            done = true;
        });

        int removals = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (! done.load() && juce::Time::getMillisecondCounter() < deadline)
        {
            if (manager.XremoveOfflineProxy (8))
                ++removals;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        ASSERT_TRUE (done.load()) << "reports made: " << reports.load();
        service.join();
        EXPECT_EQ (reports.load(), 200);
        EXPECT_GT (removals, 0);
        // Every proxy that was added was removed again, except the one held now.
        const auto added = std::count_if (journal.begin(), journal.end(), [] (const std::string& l) { return l.rfind ("added", 0) == 0; });
        const auto removed = std::count_if (journal.begin(), journal.end(), [] (const std::string& l) { return l.rfind ("removed", 0) == 0; });
        EXPECT_EQ (added - removed, manager.XgetDeviceProxy (8) != nullptr ? 1 : 0);
        EXPECT_TRUE (morixtest::drainProxyPool());
    }
}
