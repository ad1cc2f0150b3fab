// Device reports through the proxy managers: the rate gate, proxies made
// from the model's definition (class, card ids, definition), replaced when
// the model changed while offline, the remote grace and the online check,
// the name map and its lines, removal reaching the parameter proxies, the
// older family's missed heartbeats, the adapters' status value and the
// order of deletion at shutdown.
#include "HalvorinProxyFixture.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDeviceModelDefinition.h"
#include "proxies/XCorvindaleDeviceProxy.h"
#include "proxies/XCorvindaleDeviceProxyManager.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDanteDeviceProxyManager.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "proxies/XHalvorinDeviceProxyManager.h"
#include "proxies/XKovraDeviceProxyManager.h"
#include "records/XCorvindaleDeviceID.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "records/XKovraDeviceID.h"
#include "support/FakeClock.h"
#include "support/fakes/FakeDSPProxies.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeProxyListener.h"
#include "support/net/RecordingUdpPeer.h"
#include <atomic>
#include <functional>
#include <thread>

namespace deviceproxymanagerreportstest
{

using namespace halvorinproxytest;
using namespace morixtest::fakes;
using Lines = std::vector<std::string>;

namespace
{
    // Models: a processor (class 300007) whose card codes 1 and 2 name
    // cards, a controller (300009) and a Corvindale processor (300016);
    // "NO-TABLE" finds no model. The older family's models are the shipped
    // libraries' (ShippedDefinitions).
    const std::string models =
        "    <DEFINITION ID=\"245200\" NAME=\"DVN-MODEL\" BOOT_ID=\"0x5020\" PROXY_ID=\"300007\" IO_BOARD_T_1=\"600101\" IO_BOARD_T_2=\"600102\"/>\n"
        "    <DEFINITION ID=\"245201\" NAME=\"CTL-MODEL\" BOOT_ID=\"0x5030\" PROXY_ID=\"300009\"/>\n"
        "    <DEFINITION ID=\"245203\" NAME=\"CORV-MODEL\" BOOT_ID=\"0x6010\" PROXY_ID=\"300016\"/>\n";
    const std::string devices =
        "    <DEFINITION ID=\"701960\" NAME=\"DVN-1\" BOOT_ID=\"0x5020\"/>\n"
        "    <DEFINITION ID=\"701961\" NAME=\"CTL-1\" BOOT_ID=\"0x5030\"/>\n"
        "    <DEFINITION ID=\"701963\" NAME=\"CORV-1\" BOOT_ID=\"0x6010\"/>\n"
        "    <DEFINITION ID=\"701964\" NAME=\"NO-TABLE\" BOOT_ID=\"0x5999\"/>\n";

    // The lines of the managers (the definition library's own lookup lines left out).
    Lines logLines (const morixtest::LogFileCapture& log)
    {
        Lines lines;
        for (const auto& line : log.levelAndTextLines (true))
            if (line.find ("XDefinitionLibraryManager") == std::string::npos)
                lines.push_back (line);
        return lines;
    }

    template <class Record>
    std::unique_ptr<Record> reportOf (juce::uint64 id, const juce::String& name, const juce::String& model)
    {
        auto record = std::make_unique<Record>();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName (model);
        return record;
    }

    XDorvanDeviceDefinition* definitionOf (const char* name)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (juce::String (name)));
    }

    // A proxy that notes its deletion in a shared list.
    struct NotingProxy : FakeDorvanDSPDeviceProxy
    {
        NotingProxy (juce::uint64 id, std::string n, std::vector<std::string>& d)
            : FakeDorvanDSPDeviceProxy (makeRecord (id, n)), name (std::move (n)), deleted (d) {}
        ~NotingProxy() override { deleted.push_back (name); }

        static XDorvanDeviceID* makeRecord (juce::uint64 id, const std::string& name)
        {
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID (id);
            record->XsetName (name);
            return record;
        }

        std::string name;
        std::vector<std::string>& deleted;
    };
}

class ProxyManagerReports : public testing::Test
{
protected:
    // Proxies going online or offline queue commands on workers: those end
    // before the managers delete the proxies.
    void TearDown() override { EXPECT_TRUE (morixtest::drainProxyPool()); }

    // A processor's online check sleeps between its attempts: on this clock.
    FakeClock clock;
    Definitions definitions { models, {}, devices };
    std::vector<std::string> journal;
    FakeProxyListener client { journal, "" };
    std::vector<std::string> deleted;   // names of deleted NotingProxy objects
    XDorvanDeviceProxyManager dorvan;
    XHalvorinDeviceProxyManager halvorin;
    XCorvindaleDeviceProxyManager corvindale;
    XKovraDeviceProxyManager kovra;
};

TEST_F (ProxyManagerReports, TheRateGateDropsCloseReportsAndAsksForARefreshEveryTenSeconds)
{
    auto& manager = dorvan;
    auto* proxy = new FakeDorvanDSPDeviceProxy (NotingProxy::makeRecord (5, "Rack"));
    manager.xaddDeviceProxy (5, "Rack", proxy);
    const auto start = clock.now().toMilliseconds();
    proxy->XsetLastRefreshTime (start - 20000);

    struct Step { juce::int64 at; bool dropped, newDevice, refresh; };
    const Step steps[] {
        { 0, false, false, true },          // refresh due (20 s since the last); it becomes now
        { 50, true, false, false },         // 50 ms after the last report that passed
        { 150, false, false, false },       // passes, no refresh
        { 249, true, false, false },        // 99 ms after the last that passed
        { 250, false, false, false },       // exactly 100 ms: passes
        { 9900, false, false, false },      // 9,900 ms after the refresh: not yet
        { 10001, false, false, true },      // 10,001 ms after the refresh
        { 9000, true, false, false },       // the clock went back: dropped
    };
    for (const auto& s : steps)
    {
        clock.set (juce::Time (start + s.at));
        bool dropped = ! s.dropped, newDevice = ! s.newDevice, refresh = ! s.refresh;
        auto* got = manager.XcheckDeviceReportRate (5, dropped, newDevice, refresh);
        EXPECT_EQ (dropped, s.dropped) << s.at;
        EXPECT_EQ (newDevice, s.newDevice) << s.at;
        EXPECT_EQ (refresh, s.refresh) << s.at;
        EXPECT_EQ (got, s.dropped ? nullptr : proxy) << s.at;
    }
    EXPECT_EQ (proxy->XgetLastRefreshTime(), start + 10001);

    // Through the service's slot: a device without proxy is new, with a refresh due.
    bool drop = true, fresh = false, refresh = false;
    manager.XDeviceHeartBeatReceived (6, drop, fresh, refresh);
    EXPECT_FALSE (drop);
    EXPECT_TRUE (fresh && refresh);
    manager.XDeviceHeartBeatReceived (6, drop, fresh, refresh);
    EXPECT_TRUE (drop);
}

TEST_F (ProxyManagerReports, AnUnknownModelMakesNothingAndANewDeviceGetsTheClassItsModelNames)
{
    morixtest::LogFileCapture log (2);
    auto& manager = dorvan;
    manager.XaddProxyListener (&client);

    auto unknownHeld = reportOf<XDorvanDeviceID> (7, "n", "m");
    auto& unknown = *unknownHeld;
    manager.XDeviceInfoReceived (7, unknown, true, false);
    EXPECT_EQ (manager.XgetNumDeviceProxies(), 0);
    EXPECT_EQ (logLines (log), Lines { "ERROR|XDorvanDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created!"
                                       " Device Name=\"n\" device Model \"m\"" });
    // Its information comes again with every heartbeat: the log says it once.
    manager.XDeviceInfoReceived (7, unknown, true, false);
    manager.XDeviceInfoReceived (7, unknown, true, false);
    EXPECT_EQ (logLines (log).size(), 1u);
    EXPECT_TRUE (journal.empty());

    auto reportHeld = reportOf<XDorvanDeviceID> (8, "Rack", "DVN-1");
    auto& report = *reportHeld;
    report.XsetCardType (0, 1);
    report.XsetCardType (1, 2);
    report.XsetCardType (2, 23);
    report.XsetDanteCardType (2);
    manager.XDeviceInfoReceived (8, report, false, false);
    auto* proxy = dynamic_cast<XDorvanDSPDeviceProxy*> (manager.XgetDeviceProxy (8));
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetObjectID(), 300007);
    EXPECT_NE (proxy->XgetDeviceID(), &report);
    EXPECT_EQ (proxy->XgetDeviceDefinition(), definitionOf ("DVN-1"));
    auto* held = dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID());
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (held->XgetSlotCardID (0), 600101);
    EXPECT_EQ (held->XgetSlotCardID (1), 600102);
    EXPECT_EQ (held->XgetSlotCardID (2), XDorvanDeviceProxy::XNO_CARD);
    EXPECT_EQ (held->XgetDanteCardID(), 600102);
    EXPECT_EQ (manager.XgetDeviceProxyByName ("Rack"), proxy);
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (journal, Lines { "added 8" });

    // A model without a table: a proxy class of 0 makes nothing.
    auto bareHeld = reportOf<XDorvanDeviceID> (9, "Bare", "NO-TABLE");
    auto& bare = *bareHeld;
    manager.XDeviceInfoReceived (9, bare, false, false);
    EXPECT_EQ (manager.XgetDeviceProxy (9), nullptr);

    // The same device online: the held proxy takes the record.
    report.XsetName ("Rack 2");
    manager.XDeviceInfoReceived (8, report, true, false);
    EXPECT_EQ (manager.XgetDeviceProxy (8), proxy);
    EXPECT_EQ (proxy->XgetDeviceID()->XgetName(), "Rack 2");
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (journal, (Lines { "added 8", "updated 8" }));
}

TEST_F (ProxyManagerReports, AModelChangedWhileOfflineReplacesTheProxyAndWhileOnlineOnlyUpdatesIt)
{
    auto& manager = dorvan;
    manager.XaddProxyListener (&client);
    manager.XaddProxyRemovedListener (&client);

    auto reportHeld = reportOf<XDorvanDeviceID> (8, "Rack", "DVN-1");
    auto& report = *reportHeld;
    manager.XDeviceInfoReceived (8, report, true, false);
    auto* first = manager.XgetDeviceProxy (8);
    ASSERT_NE (first, nullptr);
    // The online check of going online reads the record on a worker: it ends
    // before the next report is copied into the record.
    EXPECT_TRUE (morixtest::drainProxyPool());

    // Online: another model keeps the proxy.
    auto controllerHeld = reportOf<XDorvanDeviceID> (8, "Rack", "CTL-1");
    auto& controller = *controllerHeld;
    manager.XDeviceInfoReceived (8, controller, true, false);
    EXPECT_EQ (manager.XgetDeviceProxy (8), first);
    EXPECT_EQ (first->XgetDeviceID()->XgetModelName(), "CTL-1");

    // Offline with a model that differs from the held one: a new proxy of the new class.
    // (The new proxy may take the old one's address: a mark on the old one tells them apart.)
    first->XsetDeviceOnlineStatus (false);
    EXPECT_TRUE (morixtest::drainProxyPool());
    first->XsetStatusValue (3);
    manager.XDeviceInfoReceived (8, report, false, false);
    auto* second = manager.XgetDeviceProxy (8);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->XgetStatusValue(), 0);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*second, XClassKey::XDorvanDSPDeviceProxy));
    EXPECT_EQ (manager.XgetDeviceProxyByName ("Rack"), second);
    EXPECT_EQ (journal, (Lines { "added 8", "updated 8", "removed 8", "added 8" }));
}

TEST_F (ProxyManagerReports, ARemoteDeviceGetsGraceAndAnOnlineReportOfAFailedDeviceQueuesTheCheck)
{
    XSystemSettings::XgetSystemSettings().deviceTimeout = 3;
    auto& manager = dorvan;
    auto reportHeld = reportOf<XDorvanDeviceID> (8, "Rack", "DVN-1");
    auto& report = *reportHeld;
    manager.XDeviceInfoReceived (8, report, false, true);
    auto* proxy = manager.XgetDeviceProxy (8);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (report.XisRemote());
    EXPECT_TRUE (proxy->XisRemoteDevice());
    EXPECT_EQ (proxy->XgetOnlineGrace(), 10);
    EXPECT_EQ (proxy->XgetHeartbeatCountdown(), 13);
    EXPECT_FALSE (proxy->XisOnline());

    manager.XDeviceInfoReceived (8, report, true, true);
    EXPECT_EQ (proxy->XgetHeartbeatCountdown(), 13);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_TRUE (morixtest::drainProxyPool());

    // Online, already online, status 2: the online check (command 6) runs on
    // a worker. No device answers here: its three attempts fail, 5000 ms apart.
    proxy->XsetStatusValue (2);
    const auto slept = clock.totalSleptMs();
    manager.XDeviceInfoReceived (8, report, true, false);
    EXPECT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (clock.totalSleptMs() - slept, 15000);
    EXPECT_EQ (proxy->XgetStatusValue(), 2);
    EXPECT_EQ (proxy->XgetOnlineGrace(), 10) << "grace stays once given";

    // Offline with status 2: nothing queued.
    proxy->XsetStatusValue (2);
    manager.XDeviceInfoReceived (8, report, false, false);
    EXPECT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (proxy->XgetStatusValue(), 2);
    EXPECT_FALSE (proxy->XisOnline());
}

TEST_F (ProxyManagerReports, TheNameMapItsLinesAndRemovalReachingTheParameterProxies)
{
    morixtest::LogFileCapture log (2);
    dorvan.XaddProxyRemovedListener (&client);

    auto* a = new NotingProxy (1, "A", deleted);
    auto* b = new NotingProxy (2, "A", deleted);
    EXPECT_TRUE (dorvan.xaddDeviceProxy (1, "A", a));
    EXPECT_TRUE (dorvan.xaddDeviceProxy (2, "A", b));
    EXPECT_EQ (dorvan.XgetDeviceProxyByName ("A"), b);
    // A negative high word: the name map only; an empty name: the id map only.
    auto* negative = new NotingProxy (0xFFFFFFFF00000003ull, "Neg", deleted);
    EXPECT_FALSE (dorvan.xaddDeviceProxy (0xFFFFFFFF00000003ull, "Neg", negative));
    EXPECT_EQ (dorvan.XgetDeviceProxy (0xFFFFFFFF00000003ull), nullptr);
    EXPECT_EQ (dorvan.XgetDeviceProxyByName ("Neg"), negative);
    auto* unnamed = new NotingProxy (4, "", deleted);
    EXPECT_TRUE (dorvan.xaddDeviceProxy (4, "", unnamed));
    EXPECT_EQ (dorvan.XgetDeviceProxyByName (""), nullptr);

    EXPECT_TRUE (halvorin.xaddDeviceProxy (5, "H", new NotingProxy (5, "H", deleted)));
    EXPECT_TRUE (halvorin.xaddDeviceProxy (6, "H", new NotingProxy (6, "H", deleted)));
    EXPECT_TRUE (corvindale.xaddDeviceProxy (7, "C", new NotingProxy (7, "C", deleted)));
    EXPECT_TRUE (corvindale.xaddDeviceProxy (8, "C", new NotingProxy (8, "C", deleted)));
    EXPECT_EQ (logLines (log), (Lines {
        "ERROR|XDorvanDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name for ID \"2\" device Name \"A\"",
        "ERROR|XHalvorinDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name \"6\" device Name \"H\"",
        "ERROR|XCorvindaleDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name \"8\" device Name \"C\"" }));

    // Removal: both maps, the removed listeners, the parameter proxies' cached record, the proxy.
    XDorvanDeviceID record;
    ScopedFakeDSPProxies parameters;
    auto* parameter = parameters.addWithKey (2, 77, juce::var (1));
    parameter->setDeviceRecord (&record);
    auto* other = parameters.addWithKey (1, 77, juce::var (1));
    other->setDeviceRecord (&record);
    EXPECT_TRUE (dorvan.xremoveDeviceProxy (2));
    EXPECT_EQ (dorvan.XgetDeviceProxyByName ("A"), nullptr);
    EXPECT_EQ (journal, Lines { "removed 2" });
    EXPECT_EQ (parameter->XobtainDeviceID(), nullptr);
    EXPECT_EQ (other->XobtainDeviceID(), &record);
    EXPECT_EQ (deleted, Lines { "A" });

    EXPECT_FALSE (corvindale.xremoveDeviceProxy (99));
    EXPECT_FALSE (corvindale.XremoveOfflineProxy (99));
    EXPECT_EQ (logLines (log).back(), "WARNING|XCorvindaleDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:99");
}

TEST_F (ProxyManagerReports, ShutdownDeletesTheProxiesReachableOnlyByNameFirst)
{
    std::vector<std::string> deleted;
    {
        XDanteDeviceProxyManager manager;
        manager.xaddDeviceProxy (1, "First", new NotingProxy (1, "First", deleted));
        manager.xaddDeviceProxy (0x8000000000000002ull, "NameOnly", new NotingProxy (0x8000000000000002ull, "NameOnly", deleted));
        manager.xaddDeviceProxy (3, "Third", new NotingProxy (3, "Third", deleted));
    }
    ASSERT_EQ (deleted.size(), 3u);
    EXPECT_EQ (deleted[0], "NameOnly");
}

TEST_F (ProxyManagerReports, OlderFamilyHeartbeatsWithoutProxyAskForDeviceInformationAtPowersOfTwo)
{
    // The DSP proxy that goes online below runs its online check on a
    // worker, which waits between attempts against a device that is not there.
    FakeClock clock;
    morixtest::LogFileCapture log (2);
    nettest::RecordingUdpPeer devices;
    XHalvorinService::XEndpoints e;
    e.bindAddress = nettest::kLoopback;
    e.mainPort = e.dspPort = e.thirdPort = 0;
    e.deviceUDPPort = devices.port();
    e.broadcastAddress = nettest::kLoopback;
    XHalvorinService service (e);
    service.XinitializeNetworkClients();

    // Datagrams of one request, as the service sends it.
    ASSERT_TRUE (service.XsendDeviceInfoRequest());
    ASSERT_TRUE (devices.waitForCount (1));
    morixtest::runMessageLoopFor (50);
    const auto perRequest = devices.received().size();

    auto& manager = halvorin;
    manager.xuseServiceForTests (&service);
    for (int i = 0; i < 384; ++i)
        manager.XDeviceHeartBeatReceived (21, 0);
    EXPECT_EQ (manager.XgetMissedHeartbeats (21), 384);
    // 1, 2, 4, ..., 128 with the line; 256 and 384 without.
    EXPECT_TRUE (devices.waitForCount (11 * perRequest));
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (devices.received().size(), 11 * perRequest);
    const auto lines = logLines (log);
    EXPECT_EQ (std::count (lines.begin(), lines.end(),
                           "ERROR|XHalvorinDeviceProxyManager::XDeviceHeartBeatReceived: *** Sending missed device info request!"), 8);

    // A known online device: the count is forgotten, the flags stored, the proxy online.
    ShippedDefinitions shipped;
    auto reportHeld = reportOf<XHalvorinDeviceID> (21, "Hal", "OLD_HV46900");
    auto& report = *reportHeld;
    manager.XaddProxyListener (&client);
    manager.XDeviceInfoReceived (21, report, false);
    auto* proxy = manager.XgetDeviceProxy (21);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*proxy, XClassKey::XHalvorinDSPDeviceProxy));
    // Offline with bit 0 set still counts as missed.
    manager.XDeviceHeartBeatReceived (21, 1);
    EXPECT_EQ (manager.XgetMissedHeartbeats (21), 385);
    EXPECT_FALSE (proxy->XisOnline());
    manager.XDeviceHeartBeatReceived (21, 0x20);
    EXPECT_EQ (manager.XgetMissedHeartbeats (21), 0);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetDeviceID()->XgetStatusWord(), 0x20u);

    // A held proxy is updated without telling the listeners.
    manager.XDeviceInfoReceived (21, report, true);
    EXPECT_EQ (journal, Lines { "added 21" });
    EXPECT_TRUE (morixtest::drainProxyPool());
    manager.xuseServiceForTests (nullptr);
    service.XstopNetworkClients();
}

TEST_F (ProxyManagerReports, AnOlderFamilyDeviceGetsTheProxyItsOwnDefinitionsModelNames)
{
    // Each model a device reports is the NAME of a shipped definition; the
    // proxy class is the one its device model row names.
    ShippedDefinitions shipped;
    morixtest::LogFileCapture log (2);
    auto& manager = halvorin;
    manager.XaddProxyListener (&client);
    const struct { const char* model; XClassKey proxyClass; bool older; } rows[] = {
        { "OLD_HV46900", XClassKey::XHalvorinDSPDeviceProxy, true },      // a processor
        { "OLD_HWP01", XClassKey::XHalvorinMiniDeviceProxy, true },       // a mini wall panel
        { "OLD_HSM01", XClassKey::XHalvorinSMDeviceProxy, true },         // a site manager
        { "OLD_DCT01", XClassKey::XDorvanControlDeviceProxy, true },      // a current-family control device of the older library
    };
    juce::uint64 id = 40;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        auto reportHeld = reportOf<XHalvorinDeviceID> (++id, juce::String ("Device ") + row.model, row.model);
        manager.XDeviceInfoReceived (id, *reportHeld, true);
        auto* proxy = dynamic_cast<XHalvorinDeviceProxy*> (manager.XgetDeviceProxy (id));
        ASSERT_NE (proxy, nullptr);
        EXPECT_TRUE (XObjectFactory::XisOfClass (*proxy, row.proxyClass));
        auto* definition = shipped.older (row.model);
        EXPECT_EQ (proxy->XgetHalvorinDefinition(), definition);
        EXPECT_EQ (proxy->XgetObjectDefinition(), definition);
        EXPECT_EQ (proxy->XgetDeviceDefinition(), nullptr);
        ASSERT_NE (definition->XgetDeviceModelDefinition(), nullptr);
        EXPECT_EQ (proxy->XgetNetworkViewId(), definition->XgetDeviceModelDefinition()->XgetNVGUIID());
        EXPECT_TRUE (proxy->XisOnline());
    }
    EXPECT_EQ (journal, (Lines { "added 41", "added 42", "added 43", "added 44" }));
    const auto unknownLines = [&log]
    {
        Lines found;
        for (const auto& line : logLines (log))
            if (line.find ("Unknown device model") != std::string::npos)
                found.push_back (line);
        return found;
    };
    EXPECT_EQ (unknownLines(), Lines {});

    // A name no library holds is still the unknown model.
    auto unknownHeld = reportOf<XHalvorinDeviceID> (50, "Odd", "OLD_NOTHING");
    manager.XDeviceInfoReceived (50, *unknownHeld, true);
    EXPECT_EQ (manager.XgetDeviceProxy (50), nullptr);
    EXPECT_EQ (unknownLines(), Lines { "ERROR|XHalvorinDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created!"
                                       " Device Name=\"Odd\" device Model \"OLD_NOTHING\"" });
    // The proxies' queued commands read the shipped definitions: they end
    // before the definitions go with this body.
    EXPECT_TRUE (morixtest::drainProxyPool());
}

TEST_F (ProxyManagerReports, ACurrentFamilyDeviceGetsTheProxyItsShippedModelRowNames)
{
    // The processor and the amplifier report the NAME of their shipped
    // definitions; the model row found by the definition's boot id names
    // the proxy class: the amplifier gets the wall-panel I/O proxy, in its
    // amplifier mode, and the tile of its model.
    ShippedDefinitions shipped;
    morixtest::LogFileCapture log (2);
    auto& manager = dorvan;
    manager.XaddProxyListener (&client);
    const struct { const char* model; int proxyClass; bool amplifier; } rows[] = {
        { "DORVAN_569_16S", 300007, false },
        { "PIREL-AMP", 300013, true },
    };
    juce::uint64 id = 60;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        auto reportHeld = reportOf<XDorvanDeviceID> (++id, juce::String ("Device ") + row.model, row.model);
        manager.XDeviceInfoReceived (id, *reportHeld, false, false);
        auto* proxy = dynamic_cast<XDorvanDSPDeviceProxy*> (manager.XgetDeviceProxy (id));
        ASSERT_NE (proxy, nullptr);
        EXPECT_EQ (proxy->XgetObjectID(), row.proxyClass);
        auto* definition = definitionOf (row.model);
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (proxy->XgetDeviceDefinition(), definition);
        ASSERT_NE (definition->XgetDeviceModelDefinition(), nullptr);
        EXPECT_EQ (definition->XgetDeviceModelDefinition()->XgetProxyID(), row.proxyClass);
        EXPECT_EQ (proxy->XgetNetworkViewId(), definition->XgetDeviceModelDefinition()->XgetNVGUIID());
        auto* io = dynamic_cast<XDorvanDraskIODeviceProxy*> (proxy);
        EXPECT_EQ (io != nullptr, row.amplifier);
        if (io != nullptr)
            EXPECT_TRUE (io->XisAmplifierModel());
    }
    EXPECT_EQ (journal, (Lines { "added 61", "added 62" }));
    for (const auto& line : logLines (log))
    {
        EXPECT_EQ (line.find ("Unknown device model"), std::string::npos) << line;
        EXPECT_EQ (line.find ("Unexpected model name"), std::string::npos) << line;
    }
    // The proxies' queued commands read the shipped definitions: they end
    // before the definitions go with this body.
    EXPECT_TRUE (morixtest::drainProxyPool());
}

// A new device as the service reports it: its heartbeat (the model it
// announces) and then its information. A model of the shipped library gets
// its proxy; the wall-panel I/O device, whose model the shipped library has
// no definition of, is logged once with its name and its model.
TEST_F (ProxyManagerReports, ADiscoveredDeviceIsMadeFromItsInformationAndAnUnknownModelIsNamedRightly)
{
    ShippedDefinitions shipped;
    morixtest::LogFileCapture log (2);
    auto& manager = dorvan;
    const struct { const char* model; const char* name; bool known; } rows[] = {
        { "DORVAN_569_16S", "Main Hall DSP", true },
        { "PIREL-AMP", "Stage Amp", true },
        { "DRASK-IO-XLR", "Lobby Wall IO", false },
    };
    ASSERT_EQ (definitionOf ("DRASK-IO-XLR"), nullptr);
    // The lines of unknown models (a new processor proxy also logs its empty local caches).
    const auto unknownLines = [&log]
    {
        Lines found;
        for (const auto& line : logLines (log))
            if (line.find ("Unknown device model") != std::string::npos)
                found.push_back (line);
        return found;
    };
    juce::uint64 id = 80;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        ++id;
        manager.XDeviceDiscovered (id, row.model, "10.77.0.14", "10.77.0.1", "255.255.255.0", false);
        EXPECT_EQ (manager.XgetDeviceProxy (id), nullptr);
        EXPECT_EQ (logLines (log), Lines {}) << "nothing made of a model announced, nothing logged";

        auto report = reportOf<XDorvanDeviceID> (id, row.name, row.model);
        manager.XDeviceInfoReceived (id, *report, false, false);
        manager.XDeviceInfoReceived (id, *report, false, false);
        EXPECT_EQ (manager.XgetDeviceProxy (id) != nullptr, row.known);
        const Lines expected = row.known ? Lines {}
                                         : Lines { "ERROR|XDorvanDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object"
                                                   " NOT created! Device Name=\"" + std::string (row.name) + "\" device Model \""
                                                   + row.model + "\"" };
        EXPECT_EQ (unknownLines(), expected);
        log.clear();
        EXPECT_TRUE (morixtest::drainProxyPool());
    }
}

TEST_F (ProxyManagerReports, TheCorvindaleManagerGivesTheDefinitionAndReportsUnknownDevices)
{
    morixtest::LogFileCapture log (2);
    auto& manager = corvindale;
    manager.XaddProxyListener (&client);
    bool unknown = false;
    manager.XisUnknownDevice (30, unknown);
    EXPECT_TRUE (unknown);

    // Texts alone carry no model.
    manager.XDeviceInfoTextReceived (30, "Corv", "10.0.0.7", "", "255.255.255.0", false);
    EXPECT_EQ (logLines (log), Lines { "ERROR|XCorvindaleDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created!"
                                       " Device Name=\"Corv\" device Model \"\"" });
    manager.XDeviceInfoTextReceived (30, "", "10.0.0.7", "", "", false);
    EXPECT_EQ (logLines (log).size(), 1u) << "an empty name reports nothing";

    auto reportHeld = reportOf<XCorvindaleDeviceID> (30, "Corv", "CORV-1");
    auto& report = *reportHeld;
    manager.XDeviceInfoReceived (30, report, false);
    auto* proxy = dynamic_cast<XCorvindaleDSPDeviceProxy*> (manager.XgetDeviceProxy (30));
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceDefinition(), definitionOf ("CORV-1"));
    manager.XisUnknownDevice (30, unknown);
    EXPECT_FALSE (unknown);

    manager.XDeviceHeartBeatReceived (30, 4);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetDeviceID()->XgetStatusWord(), 4u);
    manager.XDeviceInfoReceived (30, report, true);
    EXPECT_EQ (journal, (Lines { "added 30", "updated 30" }));
}

TEST_F (ProxyManagerReports, TheDorvanServiceSlotsReachTheProxy)
{
    morixtest::LogFileCapture log (2);
    auto& manager = dorvan;
    // A new device's heartbeat names its model only: nothing is made of it
    // and nothing logged; its information, read next, makes the proxy.
    manager.XDeviceDiscovered (0x001B2C000102ull, "DVN-1", "10.1.2.3", "bad", "255.255.0.0", true);
    EXPECT_EQ (logLines (log), Lines {});
    EXPECT_EQ (manager.XgetDeviceProxy (0x001B2C000102ull), nullptr);

    auto reportHeld = reportOf<XDorvanDeviceID> (0x001B2C000102ull, "Wall", "DVN-1");
    auto& report = *reportHeld;
    manager.XDeviceInfoReceived (0x001B2C000102ull, report, true, false);
    auto* proxy = dynamic_cast<XDorvanDeviceProxy*> (manager.XgetDeviceProxy (0x001B2C000102ull));
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (morixtest::drainProxyPool());   // the online check of going online (no device answers)

    proxy->XsetStatusValue (1);
    ActionRecorder actions (*proxy);
    manager.XDeviceNetworkInfoUpdate (0x001B2C000102ull, "10.1.2.9", "10.1.2.1", "255.255.255.0", false);
    EXPECT_EQ (proxy->XgetDeviceIPText(), "10.1.2.9");
    EXPECT_EQ (proxy->XgetStatusValue(), 2);
    manager.XDeviceStatusReceived (0x001B2C000102ull, 0x10);
    EXPECT_EQ (proxy->XgetDeviceID()->XgetStatusWord(), 0x10u);
    EXPECT_FALSE (manager.XDeviceStatusWordReceived (0x001B2C000102ull, 0x10)) << "the same word";
    EXPECT_FALSE (manager.XDeviceStatusWordReceived (77, 1));
    EXPECT_EQ (actions.take(), "abe");

    juce::Array<XDorvanDSPDeviceProxy*> list;
    EXPECT_TRUE (manager.XgetDSPDeviceProxyList (list));
    EXPECT_EQ (list.size(), 1);
    manager.XDeviceUpdateReceived (0x001B2C000102ull);   // returns: no read running

    manager.XDeviceLocalProgressUpdate (77, false, true, "x", 0.5);
    EXPECT_EQ (logLines (log).back(), "ERROR|XDorvanDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object");
}

TEST_F (ProxyManagerReports, AnAdaptersStatusValueMirrorsItsOnlineFlag)
{
    auto& manager = kovra;
    XKovraDeviceID record;
    record.XsetDeviceID (44);
    manager.XDeviceInfoReceived (44, record, true);
    auto* proxy = manager.XgetDeviceProxy (44);
    ASSERT_NE (proxy, nullptr);
    ActionRecorder actions (*proxy);
    manager.XDeviceInfoReceived (44, record, true);
    EXPECT_EQ (actions.take(), "") << "no change";
    manager.XDeviceInfoReceived (44, record, false);
    EXPECT_EQ (proxy->XgetStatusValue(), 0);
    EXPECT_EQ (actions.take(), "Ob");
}

// A report that meets a proxy while a command on another thread reads its
// record (the proxy cannot take it then) is not lost: it is taken with the
// device's next heartbeat once the command ended. A newer report taken in
// between is not undone by the one kept before it. Both families: an
// older-family processor sends its information unasked only once, when it
// is back from a firmware upgrade.
namespace
{
    template <class FakeProxy>
    struct BusyProxy : FakeProxy
    {
        using FakeProxy::FakeProxy;
        juce::ReadWriteLock& identityLock() { return this->xgetIdentityLock(); }
    };

    // report (ip) gives the manager a report of the device with that address;
    // heartbeat() the device's next heartbeat.
    template <class Proxy>
    void expectReportsMetWhileBusyAreTakenLater (Proxy& proxy, const std::function<void (const char*)>& report,
                                                  const std::function<void()>& heartbeat)
    {
        const auto ipOf = [&] { return proxy.XgetDeviceID()->XgetIPAddressText(); };

        // A command holds the record on a worker until released.
        std::atomic<bool> holding { false }, release { false };
        std::thread command;
        const auto commandRuns = [&]
        {
            holding = false;
            release = false;
            command = std::thread ([&] { proxy.identityLock().enterRead(); holding = true;
                                         while (! release) std::this_thread::sleep_for (std::chrono::milliseconds (1));
                                         proxy.identityLock().exitRead(); });
            while (! holding)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        };
        const auto commandEnds = [&] { release = true; command.join(); };

        report ("10.77.0.11");
        ASSERT_EQ (ipOf(), "10.77.0.11");

        commandRuns();
        report ("10.77.0.21");
        EXPECT_EQ (ipOf(), "10.77.0.11") << "taken while a command read the record";
        heartbeat();
        EXPECT_EQ (ipOf(), "10.77.0.11") << "taken while a command read the record";
        commandEnds();
        heartbeat();
        EXPECT_EQ (ipOf(), "10.77.0.21") << "the report met while busy was lost";

        commandRuns();
        report ("10.77.0.22");
        commandEnds();
        report ("10.77.0.23");
        EXPECT_EQ (ipOf(), "10.77.0.23");
        heartbeat();
        EXPECT_EQ (ipOf(), "10.77.0.23") << "an older kept report undid a newer one";
    }

    template <class Record>
    void setAddress (Record& record, const char* ip)
    {
        juce::uint8 address[4];
        EXPECT_TRUE (XUtility::XparseIPAddress (ip, address));
        record.XsetIPAddress (address);
    }
}

TEST_F (ProxyManagerReports, AReportMetWhileACommandReadsTheRecordIsTakenWithTheNextHeartbeat)
{
    auto& manager = dorvan;
    auto* held = NotingProxy::makeRecord (9, "Rack");
    held->XsetModelName ("DVN-1");
    auto* proxy = new BusyProxy<FakeDorvanDSPDeviceProxy> (held);
    ASSERT_TRUE (manager.xaddDeviceProxy (9, "Rack", proxy));
    expectReportsMetWhileBusyAreTakenLater (
        *proxy,
        [&] (const char* ip)
        {
            auto r = reportOf<XDorvanDeviceID> (9, "Rack", "DVN-1");
            setAddress (*r, ip);
            manager.XDeviceInfoReceived (9, *r, false, false);
        },
        [&]
        {
            clock.advance (1000);
            bool dropped = true, newDevice = true, refresh = true;
            manager.XDeviceHeartBeatReceived (9, dropped, newDevice, refresh);
            EXPECT_FALSE (dropped);
        });
}

TEST_F (ProxyManagerReports, AnOlderFamilyReportMetWhileACommandReadsTheRecordIsTakenWithTheNextHeartbeat)
{
    ShippedDefinitions shipped;
    auto& manager = halvorin;
    auto* held = new XHalvorinDeviceID();
    held->XsetDeviceID (21);
    held->XsetName ("Hal");
    held->XsetModelName ("OLD_HV46900");
    auto* proxy = new BusyProxy<FakeHalvorinDSPDeviceProxy> (held);
    ASSERT_TRUE (manager.xaddDeviceProxy (21, "Hal", proxy));
    expectReportsMetWhileBusyAreTakenLater (
        *proxy,
        [&] (const char* ip)
        {
            auto r = reportOf<XHalvorinDeviceID> (21, "Hal", "OLD_HV46900");
            setAddress (*r, ip);
            manager.XDeviceInfoReceived (21, *r, true);
        },
        [&] { manager.XDeviceHeartBeatReceived (21, 0); });
    EXPECT_TRUE (proxy->XisOnline());
}

} // namespace deviceproxymanagerreportstest
