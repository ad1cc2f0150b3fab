// The project view panel's device monitor across threads: a physical device
// tells its deletion from the thread that deletes it while the message
// thread works out the progress (run under ThreadSanitizer as well).
#include "ui/editors/ProjectPanelFixture.h"
#include <atomic>
#include <thread>

using namespace projectpaneltest;

class ProjectPanelThreads : public ProjectPanelFixture
{
};

// A physical device goes on another thread while the message thread works
// out the progress: it leaves the list under the lock.
TEST_F (ProjectPanelThreads, a_device_deleted_on_another_thread_leaves_the_list)
{
    constexpr int kept = 4, deleted = 40;
    for (int i = 0; i < kept; ++i)
        device ("Kept " + juce::String (i), 0xC00 + (juce::uint64) i);
    // The devices that go have no proxy: their end touches no broadcaster.
    std::vector<std::unique_ptr<XPhysicalDevice>> going;
    std::vector<FakeProjectDevice*> mappedToGoing;
    for (int i = 0; i < deleted; ++i)
    {
        going.push_back (std::make_unique<morixtest::fakes::FakePhysicalDevice> (nullptr));
        auto* d = new FakeProjectDevice();
        d->XobjectInitialize();
        d->XsetName ("Going " + juce::String (i));
        d->mapTo (going.back().get(), 0xD00 + (juce::uint64) i);
        project->XaddChild (d);
        mappedToGoing.push_back (d);
    }
    project->XsetModified (false);
    goOnlineWith (0);
    ASSERT_EQ (panel->XgetMonitoredDevices().size(), kept + deleted);
    // Only the panel follows them now (project devices are unmapped on the message thread).
    for (auto* d : mappedToGoing)
        d->XunmapPhysicalDevice();

    std::atomic<bool> finished { false };
    std::thread remover ([&going, &finished] {
        for (auto& d : going)
            d.reset();
        finished = true;
    });
    while (! finished)
        panel->XphysicalDeviceFlagsChanged (nullptr);
    remover.join();

    const auto left = panel->XgetMonitoredDevices();
    ASSERT_EQ (left.size(), kept);
    for (int i = 0; i < kept; ++i)
        EXPECT_EQ (left[i], physicalOf (i));
    panel->XphysicalDeviceFlagsChanged (nullptr);
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), 1.0);
}
