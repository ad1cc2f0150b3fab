// The Kovra adapter proxy: its tile image, the online flag's "O" and the
// network tick, and remote command 22 through the adapter service to a fake
// adapter on 127.0.0.1.
#include "HalvorinProxyFixture.h"
#include "core/app/XSystemSettings.h"
#include "net/XNetworkTimerManager.h"
#include "protocols/generic/XKovraService.h"
#include "proxies/XKovraDeviceProxy.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "proxies/XRemoteCommands.h"
#include "records/XKovraDeviceID.h"
#include "support/fakes/FakeKovraAdapter.h"

using namespace halvorinproxytest;

namespace
{
    // An older-family record that a variant can hold.
    struct HeldHalvorinRecord : XHalvorinDeviceID, juce::ReferenceCountedObject {};

    // Built from a start pointer and a length, so a zero byte inside the code would not cut the
    // string short.
    const std::string adapterCode (XKovraService::XDISCOVERY_AND_CODE + XKovraService::XCODE_OFFSET, XKovraService::XCODE_SIZE);
}

TEST (XKovraDeviceProxy, AnAdapterThatAnswersOnceGoesOfflineOnTheFourteenthTick)
{
    // This timeout of 3 and the grace of 10 checked below make up the countdown of 13 that the
    // online report sets.
    XSystemSettings::XgetSystemSettings().deviceTimeout = 3;
    XNetworkTimerManager::getInstance();
    XKovraDeviceProxyManager manager;
    XKovraDeviceID record;
    record.XsetDeviceID (0x001122334455ull);
    // Reporting the device offline first creates the proxy, so the recorder can be attached before
    // the flag first changes.
    manager.XDeviceInfoReceived (0x001122334455ull, record, false);
    auto* proxy = dynamic_cast<XKovraDeviceProxy*> (manager.XgetDeviceProxy (0x001122334455ull));
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceImageKey(), "device_kovra_png");
    EXPECT_EQ (proxy->XgetOnlineGrace(), 10);

    ActionRecorder actions (*proxy);
    manager.XDeviceInfoReceived (0x001122334455ull, record, true);
    EXPECT_EQ (proxy->XgetHeartbeatCountdown(), 13);
    // The ticks are called by hand, so no real time passes. Thirteen of them use up the countdown
    // with the proxy still online, and only the next one turns it off.
    for (int tick = 1; tick <= 13; ++tick)
        proxy->timerCallback();
    EXPECT_TRUE (proxy->XisOnline());
    proxy->timerCallback();
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (actions.take(), "ObO");
}

TEST (XKovraDeviceProxy, CommandTwentyTwoSendsTheGivenRecordsConfigurationAndOnlyAnAdapterRecord)
{
    FakeClock clock;
    morixtest::fakes::FakeKovraAdapter adapter (adapterCode);
    XKovraService::XEndpoints e;
    e.bindAddress = nettest::kLoopback;
    // Port 0 lets the system pick a free port, so the test cannot clash with a socket already in
    // use.
    e.port = 0;
    e.broadcastAddress = nettest::kLoopback;
    e.targetPort = adapter.port();
    XKovraService service (e);
    service.XprepareNetwork();
    // This pointer is shared by the whole class and does not own the service, so it is set back to
    // null before the local service goes away.
    XKovraDeviceProxy::xuseServiceForTests (&service);

    auto* own = new XKovraDeviceID();
    XKovraDeviceProxy proxy (own);
    XKovraDeviceID::Ptr given (new XKovraDeviceID());
    const juce::uint8 mac[6] { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
    given->XsetMACAddress (mac);
    given->XsetTargetPort (4002);

    // The variant holds a real object of the wrong type here, while the 5 after it holds no object
    // at all. Both must be refused.
    juce::ReferenceCountedObjectPtr<HeldHalvorinRecord> other (new HeldHalvorinRecord());
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XSEND_ADAPTER_CONFIG, juce::var (other.get())));
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XSEND_ADAPTER_CONFIG, juce::var (5)));
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XBaseProxy::XMODE_RUN, XRemoteCommands::XSEND_ADAPTER_CONFIG, juce::var (given.get())));
    ASSERT_TRUE (adapter.waitForCount (2));
    // The extra 50 ms give a surplus datagram time to arrive, so the count of two below also
    // covers the refused calls.
    morixtest::runMessageLoopFor (50);
    const auto received = adapter.received();
    ASSERT_EQ (received.size(), 2u) << "nothing went out for the refused arguments";
    EXPECT_EQ (received[0].size(), 40u);
    EXPECT_EQ (received[1], "0123456789012345678901234567890123456789");
    EXPECT_EQ (clock.totalSleptMs(), 100);
    // The 4002 comes from the given record. The proxy's own record still has port 0, which shows
    // which of the two was sent.
    EXPECT_EQ (adapter.settings().targetPort, 4002);
    EXPECT_EQ (own->XgetTargetPort(), 0) << "the proxy's own record is not changed";

    XKovraDeviceProxy::xuseServiceForTests (nullptr);
    service.XstopNetworkClients();
}
