#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPKovraServer.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XKovraDeviceServiceListener.h"
#include "protocols/generic/XKovraService.h"
#include "support/net/NetTestSupport.h"
#include "support/net/RecordingUdpPeer.h"
#include <gtest/gtest.h>

namespace
{
    struct NullKovraListener : XKovraDeviceServiceListener
    {
        void XDeviceInfoReceived (juce::uint64, XKovraDeviceID&, bool) override {}
    };

    XKovraService::XEndpoints loopback (int port = 0)
    {
        return { "127.0.0.1", port };
    }
}

TEST (XKovraService, the_console_starts_and_stops_it_on_a_port_of_its_own)
{
    XKovraService service (loopback());
    EXPECT_EQ (service.getThreadName(), "Kovra Network Service");
    EXPECT_EQ (service.XgetServer(), nullptr);
    EXPECT_EQ (service.XgetUDPClient(), nullptr);

    service.XprepareNetwork();
    auto* client = service.XgetUDPClient();
    ASSERT_NE (client, nullptr);
    service.XprepareNetwork();
    EXPECT_EQ (service.XgetUDPClient(), client) << "made once";

    ASSERT_TRUE (service.XcreateServer());
    auto* first = service.XgetServer();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->isThreadRunning());
    // A new server replaces the old one.
    ASSERT_TRUE (service.XcreateServer());
    EXPECT_TRUE (service.XgetServer()->isThreadRunning());

    // The loop clears the stop flag and takes the discovery at its first pass.
    service.XsetStopFlag (true);
    service.XsetDiscoveryTimer (XKovraService::XDISCOVERY_PERIOD_MS);
    service.startThread();
    EXPECT_TRUE (nettest::waitUntil ([&] { return service.XgetDiscoveryTimer() < XKovraService::XDISCOVERY_PERIOD_MS; }, 3000));
    EXPECT_FALSE (service.XgetStopFlag());
    EXPECT_TRUE (service.isThreadRunning());

    // The stop flag alone ends the loop at once (it wakes the 500 ms wait).
    service.XsetStopFlag (true);
    EXPECT_TRUE (nettest::waitUntil ([&] { return ! service.isThreadRunning(); }, 300));
    EXPECT_TRUE (XThreadStop::XstopBounded (service, 10000));

    service.XgetServer()->XstopServer();
    ASSERT_TRUE (XThreadStop::XstopBounded (*service.XgetServer(), 120000));
    service.XdeleteServer();
    service.XstopNetworkClients();
    EXPECT_EQ (service.XgetServer(), nullptr);
    EXPECT_EQ (service.XgetUDPClient(), nullptr);
}

TEST (XKovraService, a_taken_port_leaves_the_server_unbound_and_the_listeners_are_kept_once)
{
    nettest::RecordingUdpPeer taken;
    XKovraService service (loopback (taken.port()));
    EXPECT_FALSE (service.XcreateServer());
    ASSERT_NE (service.XgetServer(), nullptr);
    EXPECT_FALSE (service.XgetServer()->isThreadRunning());

    NullKovraListener a, b;
    service.XaddListener (&a);
    service.XaddListener (&a);
    service.XaddListener (nullptr);
    service.XaddListener (&b);
    EXPECT_TRUE (service.XhasListener (&a));
    service.XremoveListener (&a);
    EXPECT_FALSE (service.XhasListener (&a)) << "added once, so gone after one removal";
    EXPECT_TRUE (service.XhasListener (&b));
    // The destructor stops what is left.
}

TEST (XKovraService, tcp_data_is_not_expected)
{
    nettest::LogCapture log;
    XKovraService service (loopback());
    juce::MemoryBlock data ("x", 1), reply;
    int replyLength = 0;
    bool handled = false;
    service.XtcpMessageHandler (1, data, 1, reply, replyLength, handled);
    EXPECT_TRUE (log.waitFor ("XKovraService->XtcpMessageHandler: Do not expect TCP message received", 1000));
}

TEST (XEngineServices, threads_idle_until_their_stop_flag_and_keep_their_names)
{
    X3rdPartyService thirdParty;
    XGenericDSPService generic;
    EXPECT_EQ (thirdParty.getThreadName(), "3rd Party Network Service");
    EXPECT_EQ (generic.getThreadName(), "Generic Control Network Service");

    EXPECT_TRUE (thirdParty.XprepareNetwork());
    EXPECT_TRUE (generic.XprepareNetwork());
    EXPECT_TRUE (thirdParty.XisNetworkPrepared() && generic.XisNetworkPrepared());

    // The 3rd-party loop clears a stop flag left set; the generic loop honours it.
    thirdParty.XsetStopFlag (true);
    thirdParty.startThread();
    EXPECT_TRUE (nettest::waitUntil ([&] { return ! thirdParty.XgetStopFlag(); }, 3000));
    EXPECT_TRUE (thirdParty.isThreadRunning());

    generic.XsetStopFlag (true);
    generic.XclearRegisteredProtocols();
    generic.XsetStopFlag (false);
    generic.startThread();
    EXPECT_TRUE (nettest::waitUntil ([&] { return generic.isThreadRunning(); }, 3000));

    for (juce::Thread* t : std::initializer_list<juce::Thread*> { &thirdParty, &generic })
    {
        // The flag alone ends the 1000 ms idle wait at once.
        if (t == &thirdParty)
            thirdParty.XsetStopFlag (true);
        else
            generic.XsetStopFlag (true);
        EXPECT_TRUE (nettest::waitUntil ([t] { return ! t->isThreadRunning(); }, 500)) << t->getThreadName();
        EXPECT_TRUE (XThreadStop::XstopBounded (*t, 10000));
    }
    EXPECT_TRUE (thirdParty.XreleaseNetwork());
    EXPECT_TRUE (generic.XreleaseNetwork());
    EXPECT_FALSE (thirdParty.XisNetworkPrepared() || generic.XisNetworkPrepared());
    EXPECT_EQ (generic.XgetNumRegisteredProtocols(), 0);
}
