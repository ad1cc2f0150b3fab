#pragma once
// The setup dialog over the real family proxies: an older-family device on
// FakeHalvorinDevice and a current-family DSP device on FakeDorvanDevice, each
// behind a service of its own on 127.0.0.1, with the commands run by the
// proxy workers and their results read back from the fakes. A relay plays
// the proxy manager's part for the older family (UDP test answers to the
// proxy). Time runs on a FakeClock.
#include "SetupFixture.h"
#include "core/app/XSystemSettings.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "proxies/HalvorinProxyFixture.h"
#include "protocols/dorvan/DorvanServiceFixture.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "proxies/XProxyModes.h"
#include "support/FakeClock.h"
#include "support/ProxyPool.h"
#include "support/fakes/FakeDorvanDevice.h"
#include "support/fakes/FakeHalvorinDevice.h"
#include "support/net/NetTestSupport.h"

namespace setuptest
{
    // A physical device over a real proxy, with a definition of the attributes.
    struct OnlineDevice
    {
        template <class PhysicalDevice, class Proxy>
        static std::unique_ptr<OnlineDevice> make (XDeviceID* record, const juce::String& attributes)
        {
            auto d = std::make_unique<OnlineDevice>();
            auto* p = new Proxy (record);
            p->XobjectInitialize();
            d->proxy.reset (p);
            d->definition = definitionFor (*p, attributes);
            d->device = std::make_unique<PhysicalDevice> (p);
            d->device->XobjectInitialize();
            p->XsetOnlineFlag (true);
            return d;
        }

        ~OnlineDevice()
        {
            device.reset();
            EXPECT_TRUE (morixtest::drainProxyPool());
            proxy.reset();
        }

        std::unique_ptr<XDorvanDeviceDefinition> definition;
        std::unique_ptr<XHalvorinDeviceProxy> proxy;
        std::unique_ptr<XPhysicalDevice> device;   // deleted before its proxy
    };

    // Plays the current-family proxy manager's part for one proxy: the device
    // information the service reads is taken into the proxy's record.
    class DorvanManagerRelay : public XDorvanDeviceServiceListener
    {
    public:
        void attach (XDorvanDeviceProxy* p) { proxy = p; }

        void XDeviceHeartBeatReceived (juce::uint64, bool&, bool&, bool&) override {}
        void XDeviceDiscovered (juce::uint64, const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                                bool) override {}
        void XDeviceNetworkInfoUpdate (juce::uint64, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XDeviceStatusReceived (juce::uint64, juce::int32) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDeviceInfoReceived (juce::uint64 id, XDorvanDeviceID& record, bool, bool) override
        {
            auto* p = proxy.load();
            if (p != nullptr && id == p->XgetDeviceID()->XgetDeviceID())
                p->XupdateDeviceID (record);
        }
        void XDeviceUDPTestResponse (juce::uint64) override {}
        void XDeviceUpdateReceived (juce::uint64) override {}

    private:
        std::atomic<XDorvanDeviceProxy*> proxy { nullptr };
    };

    class OnlineSetupTest : public DeviceSetupDialogTest
    {
    protected:
        static constexpr const char* kHalvorinMac = "00-1B-2C-00-00-01";

        void SetUp() override
        {
            DeviceSetupDialogTest::SetUp();
            // Older family: the service and the fake's device "Hall".
            juce::uint8 mac[6] {};
            XUtility::XparseMACAddress ("00-1B-2C-AA-BB-CC", mac);
            system.XsetMACAddress (mac);
            system.XsetDeviceID (XUtility::XmacAddressToUInt64 (mac));
            halvorinIndex = halvorinFake.addDevice (kHalvorinMac, "Hall");
            halvorinFake.setAnswerUdpTests (false);
            XHalvorinService::XEndpoints e;
            e.bindAddress = nettest::kLoopback;
            e.mainPort = e.dspPort = e.thirdPort = 0;
            e.deviceUDPPort = halvorinFake.udpPort();
            e.deviceTCPPort = halvorinFake.tcpPort();
            e.broadcastAddress = nettest::kLoopback;
            halvorinService = std::make_unique<XHalvorinService> (e);
            halvorinService->XinitializeNetworkClients();
            juce::Array<int> failed;
            ASSERT_TRUE (halvorinService->XstartNetwork (&system, failed));
            halvorinFake.setServicePort (halvorinService->XgetMainPort());
            halvorinService->XaddDeviceServiceListener (&relay);
            XHalvorinDeviceProxy::xuseServiceForTests (halvorinService.get());

            // Current family: the service and the fake's device.
            dorvanFake.setPCMac (dorvanservice::kPCMac);
            dorvanService = std::make_unique<dorvanservice::TestService> (dorvanFake.udpPort(), 19150, 5000, dorvanFake.controlPort());
            ASSERT_TRUE (dorvanService->started);
            dorvanService->service.XaddDeviceServiceListener (&dorvanRelay);
            XDorvanDeviceProxy::xuseDorvanServiceForTests (&dorvanService->service);
            XProxyModes::XdorvanOnlineCheckMode() = 0;
            XSystemSettings::XgetSystemSettings().dspPeriodicRead = 0;
            XDSPProxyManager::xuseServicesForTests (&dorvanService->service, nullptr);
        }

        void TearDown() override
        {
            DeviceSetupDialogTest::TearDown();
            EXPECT_TRUE (morixtest::drainProxyPool());
            relay.attach (nullptr);
            dorvanRelay.attach (nullptr);
            if (dorvanService != nullptr)
                dorvanService->service.XremoveDeviceServiceListener (&dorvanRelay);
            devices.clear();
            XDSPProxyManager::deleteInstance();
            XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
            XProxyModes::XdorvanDeviceFileCheckMode() = 1;
            XDorvanDeviceProxy::xuseDorvanServiceForTests (nullptr);
            dorvanService.reset();
            XHalvorinDeviceProxy::xuseServiceForTests (nullptr);
            halvorinService->XremoveDeviceServiceListener (&relay);
            halvorinService->XstopNetwork();
            XThreadStop::XstopBounded (*halvorinService, 10000);
            halvorinService->XstopNetworkClients();
            halvorinService.reset();
        }

        // The fake's older-family device "Hall" over a real proxy.
        OnlineDevice& halvorinDevice (const juce::String& attributes)
        {
            auto* record = new XHalvorinDeviceID();
            halvorinproxytest::setAddress (*record, kHalvorinMac);
            record->XsetName ("Hall");
            record->XsetModelName ("HX-8");
            devices.push_back (OnlineDevice::make<XHalvorinPhysicalDevice, XHalvorinDeviceProxy> (record, attributes));
            relay.attach (devices.back()->proxy.get());
            return *devices.back();
        }

        // The fake's current-family device "Stage" over a real DSP proxy.
        OnlineDevice& dorvanDevice (const juce::String& attributes)
        {
            auto record = dorvanservice::recordOf (dorvanFake.identity());
            juce::uint8 mac[6] {};
            XUtility::XparseMACAddress (dorvanFake.identity().mac, mac);
            record->XsetMACAddress (mac);
            record->XsetName ("Stage");
            record->XsetModelName ("DVN-8");
            devices.push_back (OnlineDevice::make<XDorvanDSPPhysicalDevice, XDorvanDSPDeviceProxy> (record.release(), attributes));
            return *devices.back();
        }

        // What the older-family fake holds of its device.
        juce::String halvorinName()
        {
            juce::String name;
            halvorinFake.modifyDevice (halvorinIndex, [&] (XHalvorinDeviceID& r) { name = r.XgetName(); });
            return name;
        }
        juce::String halvorinPassword()
        {
            juce::String password;
            halvorinFake.modifyDevice (halvorinIndex, [&] (XHalvorinDeviceID& r) { password = r.XgetPassword(); });
            return password;
        }
        int halvorinCommandCount (juce::uint16 command) const
        {
            const auto counts = halvorinFake.state (halvorinIndex).commandCounts;
            const auto it = counts.find (command);
            return it != counts.end() ? it->second : 0;
        }
        // The current-family fake's control frames that start with ESC + the text.
        size_t dorvanFrames (const std::string& start) const
        {
            size_t n = 0;
            for (const auto& f : dorvanFake.controlFrames (0))
                n += f.compare (0, start.size() + 1, dorvanservice::ESC + start) == 0 ? 1 : 0;
            return n;
        }

        // The device bound with the Network tab shown.
        XDeviceSetupNetworkScreen& networkOf (XPhysicalDevice& device)
        {
            auto& d = bound (device);
            window->click (*d.getTabbedButtonBar().getTabButton (1));
            morixtest::settle();
            return *d.XgetNetworkScreen();
        }

        // Lets the proxy workers finish what the dialog queued.
        static void finish()
        {
            ASSERT_TRUE (morixtest::drainProxyPool());
            morixtest::settle();
        }

        FakeClock clock { juce::Time (2026, 11, 15, 12, 0, 0, 0, false) };   // 15 December 2026
        XHalvorinDeviceID system;
        FakeHalvorinDevice halvorinFake;
        int halvorinIndex = 0;
        halvorinproxytest::ManagerRelay relay;
        std::unique_ptr<XHalvorinService> halvorinService;
        FakeDorvanDevice dorvanFake { "00-11-22-33-44-55" };
        std::unique_ptr<dorvanservice::TestService> dorvanService;
        DorvanManagerRelay dorvanRelay;
        std::vector<std::unique_ptr<OnlineDevice>> devices;
    };
}
