#pragma once
// The adapter's setup dialog against FakeKovraAdapter on 127.0.0.1: the
// adapter service broadcasts to the fake (its broadcast target), the fake's
// answers reach a Kovra proxy manager, and the physical device manager makes
// the adapter's physical device from its proxy, as at run time. Command 22
// runs on the proxy workers; what the adapter took is read back from the
// fake. Time runs on a FakeClock (the service's 100 ms wait before its
// discovery).
#include "devices/XKovraPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XThreadStop.h"
#include "net/XUDPKovraServer.h"
#include "protocols/generic/XKovraService.h"
#include "proxies/XKovraDeviceProxy.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "support/FakeClock.h"
#include "support/ProxyPool.h"
#include "support/fakes/FakeKovraAdapter.h"
#include "support/net/NetTestSupport.h"
#include "ui/setup/SetupFixture.h"
#include "ui/setup/adapter/XKovraDeviceSetupDialog.h"
#include "ui/setup/adapter/XKovraDeviceSetupGeneralScreen.h"
#include "ui/setup/adapter/XKovraDeviceSetupNetworkScreen.h"
#include "ui/setup/adapter/XKovraDeviceSetupSerialScreen.h"

namespace kovrasetuptest
{
    using KD = XKovraDeviceSetupDialog;
    using Settings = morixtest::fakes::FakeKovraAdapter::Settings;

    inline const std::string adapterCode { XKovraService::XDISCOVERY_AND_CODE + XKovraService::XCODE_OFFSET, XKovraService::XCODE_SIZE };

    inline juce::String dotted (const std::array<juce::uint8, 4>& a) { return XUtility::XipAddressToString (a.data()); }

    class KovraSetupTest : public setuptest::DeviceSetupDialogTest
    {
    protected:
        void SetUp() override
        {
            DeviceSetupDialogTest::SetUp();
            XKovraService::XEndpoints e;
            e.bindAddress = nettest::kLoopback;
            e.port = 0;
            e.broadcastAddress = nettest::kLoopback;
            e.targetPort = adapter.port();
            service = std::make_unique<XKovraService> (e);
            service->XprepareNetwork();
            ASSERT_TRUE (service->XcreateServer());
            adapter.answerPort = service->XgetServer()->XgetPort();
            service->XaddListener (&proxies);
            XKovraDeviceProxy::xuseServiceForTests (service.get());
            devices = XPhysicalDeviceManager::getInstance();
            proxies.XaddProxyListener (devices);
            proxies.XaddProxyRemovedListener (devices);
        }

        void TearDown() override
        {
            DeviceSetupDialogTest::TearDown();
            EXPECT_TRUE (morixtest::drainProxyPool());
            proxies.XremoveProxyListener (devices);
            proxies.XremoveProxyRemovedListener (devices);
            XPhysicalDeviceManager::deleteInstance();
            morixtest::settle();
            XKovraDeviceProxy::xuseServiceForTests (nullptr);
            service->XremoveListener (&proxies);
            service->XgetServer()->XstopServer();
            XThreadStop::XstopBounded (*service->XgetServer(), 10000);
            service->XdeleteServer();
            service->XstopNetworkClients();
            service.reset();
            // The cleanup thread stops the threads handed to it on the fixture's
            // clock: done before the clock goes with the fixture.
            EXPECT_TRUE (nettest::waitUntil ([] { return XNetworkThreadCleanupManager::getInstance()->XgetNumPending() == 0; }, 20000));
        }

        // The fake (with the settings) discovered: the adapter's physical device.
        XKovraPhysicalDevice& discover (const Settings& settings)
        {
            adapter.setSettings (settings);
            return discover();
        }
        XKovraPhysicalDevice& discover()
        {
            const auto mac = adapter.settings().mac;
            const juce::uint64 id = XUtility::XmacAddressToUInt64 (mac.data());
            const auto before = adapter.received().size();
            EXPECT_TRUE (service->xsendDiscoveryMessage());
            EXPECT_TRUE (adapter.waitForCount (before + 1));
            XPhysicalDevice* found = nullptr;
            EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] {
                found = devices->XgetPhysicalDevice (id);
                auto* record = found != nullptr ? found->XgetDeviceIDRecord() : nullptr;
                if (record == nullptr || record->XgetIPAddressText() != dotted (adapter.settings().ip))
                    return false;
                // A device found before keeps its address: wait until its answer to
                // this discovery (the adapter's current settings) has been taken.
                auto* taken = dynamic_cast<XKovraPhysicalDevice*> (found);
                const auto now = adapter.settings();
                return taken == nullptr
                    || (taken->XgetTargetPort() == now.targetPort && taken->XgetTargetIP() == now.targetIP
                        && taken->XgetDevicePort() == now.port);
            }));
            morixtest::settle();
            auto* kovra = dynamic_cast<XKovraPhysicalDevice*> (found);
            if (kovra == nullptr)
                throw std::runtime_error ("the fake adapter was not discovered");
            return *kovra;
        }

        // The dialog bound to the device in the test window (with the tab shown).
        KD& opened (XPhysicalDevice& device, int tab = -1)
        {
            auto* d = KD::XgetInstance();
            d->XsetPhysicalDevice (&device);
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (640, 540);
                d->setTopLeftPosition (0, 0);
                window->add (*d);
            }
            morixtest::settle();
            if (tab >= 0 && d->getCurrentTabIndex() != tab)
            {
                window->click (*d->getTabbedButtonBar().getTabButton (tab));
                morixtest::settle();
            }
            return *d;
        }

        // Lets the workers send what the dialog queued; then the adapter's
        // configuration (when one was expected) and its answer to the
        // discovery that follows it have arrived.
        void sent (int configurations)
        {
            ASSERT_TRUE (morixtest::drainProxyPool());
            ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return adapter.configurationsTaken() == configurations; }));
            morixtest::runMessageLoopFor (50);
            morixtest::settle();
        }

        FakeClock clock;
        morixtest::fakes::FakeKovraAdapter adapter { adapterCode };
        XKovraDeviceProxyManager proxies;
        std::unique_ptr<XKovraService> service;
        XPhysicalDeviceManager* devices = nullptr;
    };
}
