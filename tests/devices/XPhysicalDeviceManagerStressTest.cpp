// Four worker threads add, update and remove proxies (with Dante modules
// parked and paired) while the message thread looks the devices up, reads
// them and maps project devices to them. Run under ThreadSanitizer too.
#include "PhysicalDeviceManagerFixture.h"
#include "support/fakes/FakeProjectDevice.h"
#include <thread>

using namespace physicaltest;
using namespace morixtest::fakes;

// The workers drive the proxy managers directly while this thread, the message thread, keeps
// dispatching and reading. Each round undoes what it added, so whatever the interleaving,
// everything must be empty at the end and one removal must have been told for each round.
TEST_F (PhysicalDeviceManagerTest, FourWorkersChangeDevicesWhileTheMessageThreadReadsAndMapsThem)
{
    constexpr int workerCount = 4;
    constexpr int rounds = 20;
    // Keeps the ids of all workers apart: worker 0 uses 1000 to 1019 and worker 3 uses 4000 to
    // 4019. The Dante proxies take the same id plus 500, such as 1500 to 1519, so they meet no
    // host id either.
    const auto hostId = [] (int w, int r) { return (juce::uint64) (1000 * (w + 1) + r); };

    std::atomic<int> finished { 0 };
    std::atomic<int> pairedSeen { 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < workerCount; ++w)
        workers.emplace_back ([&, w] {
            for (int r = 0; r < rounds; ++r)
            {
                const auto id = hostId (w, r);
                // Worker and round go into the address, so a Dante proxy can match just the host
                // of its own round. Worker 1 in round 10 gets 00-1d-c1-01-0a-01.
                const auto mac = juce::String::formatted ("00-1d-c1-%02x-%02x-01", w, r);
                auto* host = managers.dorvanDSP (id, "Host " + juce::String (id), mac);
                // Names differ: the Dante manager files its proxies by name too.
                auto* dante = managers.dante (id + 500, "NAME=\"Module " + juce::String (id + 500) + "\" DANTE_PRODUCT_TYPE=\"Dorvan Module\" "
                                                        "DANTE_NUM_INTERFACE=\"1\" DANTE_MAC_ADDRESS_0=\"" + mac + "\"");
                // Even rounds park the module before its device comes; odd rounds pair it at once.
                if (r % 2 == 0)
                    FakeProxyManagers::add (*managers.danteManager, dante);
                FakeProxyManagers::add (*managers.dorvan, host);
                if (r % 2 == 1)
                    FakeProxyManagers::add (*managers.danteManager, dante);
                managers.dorvan->xtellProxyUpdated (host);
                host->sendActionMessage ("i");
                managers.danteManager->xremoveDeviceProxy (id + 500);
                managers.dorvan->xremoveDeviceProxy (id);
            }
            ++finished;
        });

    int reads = 0;
    // Keeps dispatching for as long as a worker is still running.
    while (finished.load() < workerCount)
    {
        // Added notices and device deletions run as messages on this thread, so they happen here
        // and not during the reads below. A device found by the lookup therefore stays alive until
        // the next pass.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        for (int w = 0; w < workerCount; ++w)
            for (int r = 0; r < rounds; ++r)
                if (auto* device = manager->XgetPhysicalDevice (hostId (w, r)))
                {
                    FakeProjectDevice mapped (device);
                    if (device->XgetDeviceName() != "Host " + juce::String (hostId (w, r)))
                        ADD_FAILURE() << "name of " << hostId (w, r);
                    if (device->XhasDanteProxy() && device->XgetDanteDeviceName().startsWith ("Module "))
                        ++pairedSeen;
                    ++reads;
                }
        juce::Array<juce::uint64> ids;
        manager->XgetDeviceIDListByModel ("FAKE_DSP", ids);
    }
    for (auto& worker : workers)
        worker.join();
    settle();

    EXPECT_EQ (manager->XgetNumDevices(), 0);
    EXPECT_EQ (manager->XgetNumParkedDanteProxies(), 0);
    EXPECT_EQ (managers.dorvan->XgetNumDeviceProxies(), 0);
    EXPECT_FALSE (listener.offMessageThread);
    int removed = 0;
    // A match at position 0 means the line starts with "removed". Removals are counted rather than
    // additions, because a device removed before its added notice is dispatched is not announced.
    // The total is 4 * 20 = 80.
    for (const auto& line : journal)
        removed += line.rfind ("removed", 0) == 0 ? 1 : 0;
    EXPECT_EQ (removed, workerCount * rounds);
    EXPECT_EQ (errorLines (log), Lines {});
    // How many reads and pairs were seen depends on thread timing, so both are recorded and not
    // checked.
    RecordProperty ("reads", reads);
    RecordProperty ("pairedSeen", pairedSeen.load());
}
