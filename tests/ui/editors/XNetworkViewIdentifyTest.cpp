// Identify from the network view down to the devices: two older-family
// devices on FakeHalvorinDevice behind the real service on 127.0.0.1, each
// over its real proxy; the Identify button of one tile makes that device's
// front panel flash and stops the other that was flashing.
#include "NetworkViewFixture.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/HalvorinProxyFixture.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "support/ProxyPool.h"
#include "support/fakes/FakeHalvorinDevice.h"
#include "support/net/NetTestSupport.h"

using namespace nvviewtest;

namespace
{
    // The key under which the fake device keeps the flashing value it received and counts the
    // commands that set it.
    constexpr juce::uint16 kFlashAction = 0x000D;

    // Runs the real service against the fake devices. The test reads its results from the fake,
    // since the real proxies have no recorder.
    class NetworkViewIdentifyOnLoopback : public NetworkViewFixture
    {
    protected:
        void SetUp() override
        {
            NetworkViewFixture::SetUp();
            juce::uint8 mac[6] {};
            XUtility::XparseMACAddress (halvorinproxytest::kSystemMac, mac);
            system.XsetMACAddress (mac);
            system.XsetDeviceID (XUtility::XmacAddressToUInt64 (mac));
            hall = fake.addDevice ("00-1B-2C-00-00-01", "Hall");
            stage = fake.addDevice ("00-1B-2C-00-00-02", "Stage");
            XHalvorinService::XEndpoints e;
            e.bindAddress = nettest::kLoopback;
            // Port 0 lets the system pick free ports. The one for the main connection is known
            // only once the network has started, which is why the fake is told it after that.
            e.mainPort = e.dspPort = e.thirdPort = 0;
            e.deviceUDPPort = fake.udpPort();
            e.deviceTCPPort = fake.tcpPort();
            e.broadcastAddress = nettest::kLoopback;
            service = std::make_unique<XHalvorinService> (e);
            service->XinitializeNetworkClients();
            juce::Array<int> failed;
            ASSERT_TRUE (service->XstartNetwork (&system, failed));
            fake.setServicePort (service->XgetMainPort());
            XHalvorinDeviceProxy::xuseServiceForTests (service.get());
            makeDisplay (1000, 600);
        }

        void TearDown() override
        {
            // The order matters: jobs still in the pool use the proxies and the service, so they
            // finish first. The fixture then goes while the service is still in place, and after
            // that the service is unhooked, stopped, given up to ten seconds for its thread, and
            // deleted.
            EXPECT_TRUE (morixtest::drainProxyPool());
            NetworkViewFixture::TearDown();
            XHalvorinDeviceProxy::xuseServiceForTests (nullptr);
            service->XstopNetwork();
            XThreadStop::XstopBounded (*service, 10000);
            service->XstopNetworkClients();
            service.reset();
        }

        // The fake's device over a real proxy, online, handed to the manager.
        Placed online (const char* mac, const char* name)
        {
            // The record goes to the proxy but is read again below for the id the manager files
            // the device under, so it has to outlive these steps.
            auto* record = new XHalvorinDeviceID();
            halvorinproxytest::setAddress (*record, mac);
            record->XsetName (name);
            auto* proxy = new XHalvorinDeviceProxy (record);
            proxy->XobjectInitialize();
            proxies.emplace_back (proxy);
            proxy->XsetOnlineFlag (true);
            auto* device = new XHalvorinPhysicalDevice (proxy);
            device->XobjectInitialize();
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (record->XgetDeviceID(), device));
            morixtest::runMessageLoopFor (20);
            return { device, proxy, nullptr };
        }

        // Gives -1 for an action the device has not received, which keeps "not told" apart from 0,
        // "told to stop".
        int flashAction (int index) const
        {
            // A copy, so the iterator below stays valid after the state it came from is gone.
            const auto actions = fake.state (index).actions;
            const auto it = actions.find (kFlashAction);
            return it != actions.end() ? it->second : -1;
        }

        XHalvorinDeviceID system;
        FakeHalvorinDevice fake;
        int hall = 0, stage = 0;
        std::unique_ptr<XHalvorinService> service;
    };
}

TEST_F (NetworkViewIdentifyOnLoopback, the_identified_device_flashes_and_the_flashing_one_stops)
{
    const auto hallDevice = online ("00-1B-2C-00-00-01", "Hall");
    const auto stageDevice = online ("00-1B-2C-00-00-02", "Stage");
    ASSERT_EQ (display->XgetNumTiles(), 2);
    // The stage device reports its front panel flashing.
    stageDevice.proxy->XsetDeviceStatusFlags (XNetworkViewDisplay::XFLASHING_BIT);
    morixtest::runMessageLoopFor (20);
    // The display stops only what its tiles show as flashing, so the bit has to have reached the
    // tile before the click.
    ASSERT_EQ (tileOf (stageDevice)->XgetStatusFlags(), XNetworkViewDisplay::XFLASHING_BIT);

    tileOf (hallDevice)->XgetIdentifyButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    // The commands travel through the proxy pool to the fake, so the pool has to be empty before
    // the fake's state is read.
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (flashAction (hall), 1);
    EXPECT_EQ (flashAction (stage), 0);
    // Exactly one command, so a start that was sent twice fails too.
    EXPECT_EQ (fake.state (hall).commandCounts.count (kFlashAction), 1u);
}
