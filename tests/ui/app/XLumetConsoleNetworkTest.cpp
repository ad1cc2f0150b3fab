// The console's start and stop of the network services, on 127.0.0.1 with
// ports the tests pick.
#include "ConsoleFixture.h"
#include "devices/XPhysicalDeviceManager.h"
#include "protocols/dorvan/XDorvanService.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "net/XUDPKovraServer.h"
#include "protocols/generic/XKovraService.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XCorvindaleDeviceProxyManager.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "proxies/XProxyModes.h"
#include "support/net/RecordingUdpPeer.h"

using Step = XStartupObjects::Step;

namespace
{
    // Holds the one peer that both broadcasting services are pointed at and swaps the makers of
    // the five services. The tests call installServices before they create a console, so the
    // console finds objects that are already built with loopback endpoints.
    class ConsoleNetworkTest : public ConsoleFixture
    {
    protected:
        // Services bound to 127.0.0.1; the older family broadcasts to the peer.
        void installServices (int halvorinMainPort = 0, int dorvanPort = 0)
        {
            // The port is copied into a local because [=] copies locals but would capture this for
            // a member. The makers then hold a plain number and do not reach back into the
            // fixture.
            const int peerPort = peer.port();
            services.XsetMaker (Step::halvorinService, [=]
            {
                XHalvorinService::XEndpoints e;
                e.bindAddress = "127.0.0.1";
                // With the default 0 the system picks a free port, so a plain installServices()
                // cannot collide with a port in use. The second test passes a port that is already
                // bound to force the error.
                e.mainPort = halvorinMainPort;
                e.dspPort = e.thirdPort = 0;
                e.deviceUDPPort = peerPort;
                e.deviceTCPPort = peerPort;
                e.broadcastAddress = "127.0.0.1";
                return std::make_unique<XStartupObjects::HolderOf<XHalvorinService>> (e);
            });
            services.XsetMaker (Step::dorvanService, [=]
            {
                XDorvanService::XEndpoints e;
                e.udpPort = dorvanPort;
                e.udpBindAddress = "127.0.0.1";
                e.broadcastAddress = "127.0.0.1";
                e.broadcastPort = peerPort;
                return std::make_unique<XStartupObjects::HolderOf<XDorvanService>> (e);
            });
            services.XsetMaker (Step::kovraService, [] { return std::make_unique<XStartupObjects::HolderOf<XKovraService>>(); });
            services.XsetMaker (Step::thirdPartyService, [] { return std::make_unique<XStartupObjects::HolderOf<X3rdPartyService>>(); });
            services.XsetMaker (Step::genericDSPService, [] { return std::make_unique<XStartupObjects::HolderOf<XGenericDSPService>>(); });
            // Building comes last, since a maker set after its object is built would have no part
            // in it.
            services.XbuildAll();
        }

        // These accessors ask the services container and not the console, so the same objects can
        // still be examined after console.reset().
        XHalvorinService* halvorin() const { return services.XgetObject<XHalvorinService> (Step::halvorinService); }
        XDorvanService* dorvan() const { return services.XgetObject<XDorvanService> (Step::dorvanService); }
        XKovraService* kovra() const { return services.XgetObject<XKovraService> (Step::kovraService); }
        X3rdPartyService* thirdParty() const { return services.XgetObject<X3rdPartyService> (Step::thirdPartyService); }
        XGenericDSPService* generic() const { return services.XgetObject<XGenericDSPService> (Step::genericDSPService); }

        nettest::RecordingUdpPeer peer;
    };
}

TEST_F (ConsoleNetworkTest, services_start_in_order_and_stop_within_their_limits)
{
    installServices();
    auto console = std::make_unique<XLumetConsole> (options());
    runStartup (*console);

    const std::vector<std::string> order {
        "start older-family service", "start current-family service", "start adapter service timer 10000",
        "start 3rd-party service", "start generic service", "generic stop flag 1", "generic stop flag 0",
        "proxy managers", "physical device manager", "DSP proxy manager", "device information request", "first view" };
    std::vector<std::string> seen;
    // The steps list also holds entries this test does not name. Filtering it by the expected list
    // keeps the order of the run and any repeats, so a step that is late, absent or done twice
    // makes seen differ from order.
    for (const auto& s : steps)
        if (std::find (order.begin(), order.end(), s) != order.end())
            seen.push_back (s);
    EXPECT_EQ (seen, order);
    EXPECT_TRUE (boxes.empty());

    // Every service runs; the adapter service's server listens on its port.
    for (juce::Thread* t : std::initializer_list<juce::Thread*> { halvorin(), dorvan(), kovra(), thirdParty(), generic() })
        EXPECT_TRUE (t->isThreadRunning()) << t->getThreadName();
    EXPECT_TRUE (dorvan()->XisNetworkRunning());
    // ASSERT ends the test here on null, because the next check calls a method on the server.
    ASSERT_NE (kovra()->XgetServer(), nullptr);
    EXPECT_TRUE (kovra()->XgetServer()->isThreadRunning());
    EXPECT_NE (kovra()->XgetUDPClient(), nullptr);
    EXPECT_EQ (kovra()->XgetSystemDevice(), XSystemSettings::XgetSystemSettings().systemDeviceID.get());
    EXPECT_FALSE (generic()->XgetStopFlag());
    EXPECT_TRUE (thirdParty()->XisNetworkPrepared());

    // The managers: the adapter manager listens to its service once, the
    // physical device manager to the proxy managers, the modes are full checks.
    auto* kovraManager = XKovraDeviceProxyManager::XgetInstanceIfExists();
    ASSERT_NE (kovraManager, nullptr);
    EXPECT_TRUE (kovra()->XhasListener (kovraManager));
    ASSERT_NE (XDanteDeviceProxyManager::XgetInstanceIfExists(), nullptr);
    auto* devices = XPhysicalDeviceManager::XgetInstanceIfExists();
    ASSERT_NE (devices, nullptr);
    EXPECT_TRUE (XHalvorinDeviceProxyManager::getInstance()->XhasProxyListener (devices));
    EXPECT_TRUE (XDorvanDeviceProxyManager::getInstance()->XhasProxyListener (devices));
    EXPECT_EQ (XProxyModes::XhalvorinOnlineCheckMode().load(), 0);
    EXPECT_EQ (XProxyModes::XdorvanOnlineCheckMode().load(), 0);
    EXPECT_EQ (XProxyModes::XdorvanDeviceFileCheckMode().load(), 0);
    EXPECT_NE (XNetworkTimerManager::XgetInstanceIfExists(), nullptr);
    // The DSP proxy manager listens to both families' services and the tick.
    auto* dspManager = XDSPProxyManager::XgetInstanceIfExists();
    ASSERT_NE (dspManager, nullptr);
    EXPECT_TRUE (XNetworkTimerManager::XgetInstanceIfExists()->XhasTimerListener (dspManager));
    // The Corvindale manager, made on first use by the DSP side, goes at shutdown too.
    ASSERT_NE (XCorvindaleDeviceProxyManager::getInstance(), nullptr);

    // The older family's device-information request reached the peer.
    ASSERT_TRUE (peer.waitForCount (1, 3000));
    // Index 0 exists because the wait before it has returned true for at least one packet, within
    // 3000 ms. The size check that follows guards the read of byte 20, which needs 21 bytes or
    // more.
    const auto request = peer.received()[0].bytes;
    ASSERT_GT (request.size(), 20u);
    EXPECT_EQ ((juce::uint8) request[20], 0x0E);

    // Clearing the start's entries leaves only shutdown steps for hasStep and stepIndex to find
    // below.
    steps.clear();
    // Destroying the console is what runs the shutdown. The service objects stay in their
    // container, which lets the checks below look at stopped threads.
    console.reset();

    // The adapter's server thread is named after its port.
    ASSERT_EQ (stops.size(), 6u);
    // An entry in stops is the thread's name, a space and the time limit of the stop. The list
    // position gives the order, so the adapter's server has to stop before the adapter service
    // itself.
    EXPECT_EQ (stops[0], "Halvorin Network Service 10000");
    EXPECT_EQ (stops[1], "Dorvan Network Service 10000");
    // rfind with position 0 matches only at the start, so this is a prefix test and the port in
    // the name may be any number.
    EXPECT_EQ (stops[2].rfind ("UDP Server Thread :", 0), 0u) << stops[2];
    // Cutting at the last space leaves the limit with its leading space, so a name ending in the
    // port 5000 would still compare as " 120000". This thread gets twelve times the 10000 of the
    // others.
    EXPECT_EQ (stops[2].substr (stops[2].rfind (' ')), " 120000");
    EXPECT_EQ (stops[3], "Kovra Network Service 10000");
    EXPECT_EQ (stops[4], "3rd Party Network Service 10000");
    EXPECT_EQ (stops[5], "Generic Control Network Service 10000");
    EXPECT_TRUE (hasStep ("stop network timer manager 2000"));

    // The device manager leaves the proxy managers before any service stops.
    EXPECT_LT (stepIndex ("detach physical device manager"), stepIndex ("stop older-family service"));
    // Together with the line before, this fixes a chain of three: unsubscribe the proxy managers,
    // detach the device manager, then stop the older-family service.
    EXPECT_LT (stepIndex ("unsubscribe proxy managers"), stepIndex ("detach physical device manager"));

    for (juce::Thread* t : std::initializer_list<juce::Thread*> { halvorin(), dorvan(), kovra(), thirdParty(), generic() })
        EXPECT_FALSE (t->isThreadRunning()) << t->getThreadName();
    EXPECT_EQ (kovra()->XgetServer(), nullptr);
    EXPECT_EQ (kovra()->XgetUDPClient(), nullptr);
    // The flag is up again after the shutdown. For the generic service it went to 1 and back to 0
    // during the start, and read false while the service ran.
    EXPECT_TRUE (kovra()->XgetStopFlag());
    EXPECT_TRUE (generic()->XgetStopFlag());
    EXPECT_EQ (XKovraDeviceProxyManager::XgetInstanceIfExists(), nullptr);
    // XgetInstanceIfExists is needed here, because getInstance would make a new manager on the
    // spot and the check for null could not succeed.
    EXPECT_EQ (XCorvindaleDeviceProxyManager::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XPhysicalDeviceManager::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XDSPProxyManager::XgetInstanceIfExists(), nullptr);
    // Nothing keeps the console's identity past the shutdown.
    EXPECT_EQ (kovra()->XgetSystemDevice(), nullptr);
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().systemDeviceID.get(), nullptr);
}

TEST_F (ConsoleNetworkTest, taken_ports_give_one_box_per_family_and_the_threads_start_anyway)
{
    nettest::RecordingUdpPeer takenHalvorin;
    nettest::RecordingUdpPeer takenDorvan;
    installServices (takenHalvorin.port(), takenDorvan.port());
    auto console = std::make_unique<XLumetConsole> (options());
    runStartup (*console);

    const juce::String head = "Error on setting server on the following Network Ports\n\n";
    // The tail opens with its own line break. After the indented port and its line break this
    // gives one blank line before "The application might not work properly."
    const juce::String tail = "\nThe application might not work properly.\nMaybe some other application is using these ports.\n\nPlease check your network setup and retry.";
    // One box per family, the older one first, each listing just the port that was taken. The size
    // is asserted before boxes[0] and boxes[1] are read.
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].kind, XDialogs::Kind::okCancel);
    EXPECT_EQ (boxes[0].message, head + "    " + juce::String (takenHalvorin.port()) + "\n" + tail);
    EXPECT_EQ (boxes[1].message, head + "    " + juce::String (takenDorvan.port()) + "\n" + tail);
    EXPECT_TRUE (halvorin()->isThreadRunning());
    EXPECT_TRUE (dorvan()->isThreadRunning());
    EXPECT_TRUE (kovra()->isThreadRunning());
    // A thread that started without its port must still end with the console, so the shutdown is
    // checked in this state too.
    console.reset();
    EXPECT_FALSE (halvorin()->isThreadRunning());
}
